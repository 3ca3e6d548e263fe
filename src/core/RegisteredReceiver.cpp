#include "core/RegisteredReceiver.h"

#include "core/ObjectRegistry.h"

CRegisteredReceiver::CRegisteredReceiver(const CObjectId& objectId)
{
    CRegisteredReceiver::SetId(objectId);
}

CRegisteredReceiver::~CRegisteredReceiver()
{
    CRegisteredReceiver::Unregister();
}

bool CRegisteredReceiver::SetId(const CObjectId& objectId)
{
    if (!IsRegistrableKind(objectId.kind)) {
        // Leave the registry first, so that no node is left behind pointing at this object.
        if (!id.IsNull() && IsRegistrableKind(id.kind))
            Unregister();
        id = objectId;
        return true;
    }
    if (StaticRegistry && StaticRegistry->Find(objectId))
        ReportDuplicateId(objectId, false);
    if (!id.IsNull())
        Unregister();
    id = objectId;
    if (StaticRegistry)
        StaticRegistry->Insert(this);
    return true;
}

bool CRegisteredReceiver::SetIdKind(uint16_t kind, uint32_t number)
{
    return SetId(CObjectId(kind, number));
}

bool CRegisteredReceiver::AssignNewId()
{
    return SetId(NewDynamicId());
}

bool CRegisteredReceiver::Unregister()
{
    if (!IsRegistrableKind(id.kind)) {
        id.kind = kKindUnregistered;
        return true;
    }
    if (!StaticRegistry || id.IsNull())
        return false;
    // A file or a peer may name the unregistered kind itself, which is filed like any other:
    // such a receiver must leave too, or its node would outlive it.
    const bool removed = StaticRegistry->Remove(this);
    if (id.kind == kKindUnregistered)
        return removed;
    id.kind = kKindUnregistered;
    return true;
}

int32_t CRegisteredReceiver::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}
