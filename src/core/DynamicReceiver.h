// Receiver base of the objects numbered at run time and kept in the dynamic registry
// (units, divisions, production items, construction orders, convoys, wars, battles).
#pragma once
#include <cstdint>

#include "core/ObjectId.h"

class CKVEvent;

class CDynamicReceiver {
public:
    CDynamicReceiver() = default;
    explicit CDynamicReceiver(const CObjectId& objectId);
    CDynamicReceiver(const CDynamicReceiver&) = delete;
    CDynamicReceiver& operator=(const CDynamicReceiver&) = delete;

    /** Leaves the dynamic registry. */
    virtual ~CDynamicReceiver();
    /** Any kind is accepted; a taken id is reported, then shared. */
    virtual bool SetId(const CObjectId& objectId);
    virtual bool AssignNewId();
    virtual bool Unregister();
    /** 0 not handled, 3 consumed, 1 delete the receiver. */
    virtual int32_t HandleEvent(CKVEvent* event);

    const CObjectId& GetId() const { return id; }

protected:
    CObjectId id;
};
