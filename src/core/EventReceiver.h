// Receiver base of the objects that are found without a registry (countries, the game server).
#pragma once
#include <cstdint>

#include "core/ObjectId.h"

class CKVEvent;

class CEventReceiver {
public:
    CEventReceiver() = default;
    explicit CEventReceiver(const CObjectId& objectId) : id(objectId) {}
    CEventReceiver(const CEventReceiver&) = delete;
    CEventReceiver& operator=(const CEventReceiver&) = delete;

    virtual ~CEventReceiver() { id = kNullId; }
    virtual bool SetId(const CObjectId& objectId)
    {
        id = objectId;
        return true;
    }
    virtual bool ClearId()
    {
        id = kNullId;
        return true;
    }
    /** 0 not handled, 3 consumed, 1 delete the receiver. */
    virtual int32_t HandleEvent(CKVEvent* event)
    {
        (void)event;
        return 0;
    }

    const CObjectId& GetId() const { return id; }
    CObjectId* GetIdRef() { return &id; }

protected:
    CObjectId id;
};
