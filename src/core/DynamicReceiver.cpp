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

// SetId files every id, a peer's null or unregistered kind included, so leaving goes by the
// pointer whatever the id: a node left behind would point at a freed receiver.
bool CDynamicReceiver::Unregister()
{
    if (!DynamicRegistry)
        return false;
    const bool removed = DynamicRegistry->Remove(this);
    id = kNullId;
    return removed;
}

int32_t CDynamicReceiver::HandleEvent(CKVEvent* event)
{
    (void)event;
    return 0;
}
