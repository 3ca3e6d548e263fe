#include "core/DynamicReceiver.h"

#include "core/ObjectRegistry.h"

CDynamicReceiver::CDynamicReceiver(const CObjectId& objectId)
{
    CDynamicReceiver::SetId(objectId);
}

CDynamicReceiver::~CDynamicReceiver()
{
    CDynamicReceiver::Unregister();
}

bool CDynamicReceiver::SetId(const CObjectId& objectId)
{
    if (DynamicRegistry && DynamicRegistry->Find(objectId))
        ReportDuplicateId(objectId, true);
    if (!id.IsNull() && id.kind != kKindUnregistered)
        CDynamicReceiver::Unregister();
    id = objectId;
    if (DynamicRegistry)
        DynamicRegistry->Insert(this);
    return true;
}

bool CDynamicReceiver::AssignNewId()
{
    return SetId(NewDynamicId());
}

bool CDynamicReceiver::Unregister()
{
    if (!DynamicRegistry || id.IsNull() || id.kind == kKindUnregistered)
        return false;
    DynamicRegistry->Remove(this);
    id = kNullId;
    return true;
}

int32_t CDynamicReceiver::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}
