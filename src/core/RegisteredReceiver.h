// Receiver base of the objects kept in the static registry (leaders, scripted events, database
// objects, run-time kinds), of the provinces and of the time server.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"

class CKVEvent;

class CRegisteredReceiver {
public:
    CRegisteredReceiver() = default;
    explicit CRegisteredReceiver(const CObjectId& objectId);
    CRegisteredReceiver(const CRegisteredReceiver&) = delete;
    CRegisteredReceiver& operator=(const CRegisteredReceiver&) = delete;

    /** Leaves the static registry. */
    virtual ~CRegisteredReceiver();
    /** Registers under the id when its kind is registrable; a taken id is reported, then shared. */
    virtual bool SetId(const CObjectId& objectId);
    virtual bool SetIdKind(uint16_t kind, uint32_t number);
    virtual bool AssignNewId();
    virtual bool Unregister();
    /** 0 not handled, 3 consumed, 1 delete the receiver. */
    virtual int32_t HandleEvent(CKVEvent* event);
    /** Lives on one machine only and is never saved: its number is left out of the saved counters. */
    virtual bool IsTransient() const { return false; }

    const CObjectId& GetId() const { return id; }

protected:
    CObjectId id;
};
