#include "core/ObjectRegistry.h"

#include "combat/GameServer.h"
#include "core/DynamicReceiver.h"
#include "core/EventReceiver.h"
#include "core/Log.h"
#include "core/RegisteredReceiver.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "map/Province.h"

CIdHashMap<CRegisteredReceiver>* StaticRegistry = nullptr;
CIdHashMap<CDynamicReceiver>* DynamicRegistry = nullptr;
bool RegistriesPresent = false;
CObjectId DynamicIdState;

CObjectId NewDynamicId()
{
    ++DynamicIdState.id;
    return CObjectId(DynamicIdState.kind, DynamicIdState.id);
}

CRegisteredReceiver* FindRegisteredObject(const CObjectId& id)
{
    if (IsRegistrableKind(id.kind))
        return StaticRegistry ? StaticRegistry->Find(id) : nullptr;
    if (id.kind == kKindProvince) {
        if (!ProvinceArray || ProvinceCount <= 0 || id.id >= static_cast<uint32_t>(ProvinceCount))
            return nullptr;
        return &ProvinceArray[id.id];
    }
    return nullptr;
}

CDynamicReceiver* FindDynamicObject(const CObjectId& id)
{
    return DynamicRegistry ? DynamicRegistry->Find(id) : nullptr;
}

CEventReceiver* FindPlainReceiver(const CObjectId& id)
{
    if (id.kind == kKindGameServer)
        return GameServer;
    if (id.kind == kKindCountry)
        return id.id < static_cast<uint32_t>(kCountryTableSize) ? CountryTable[id.id] : nullptr;
    return nullptr;
}

namespace {
void DestroyRegistries()
{
    delete StaticRegistry;
    StaticRegistry = nullptr;
    delete DynamicRegistry;
    DynamicRegistry = nullptr;
    DynamicIdState = kNullId;
    RegistriesPresent = false;
}
}  // namespace

void ResetObjectRegistries(const CObjectId& saved, uint32_t playerIndex)
{
    if (saved.IsNull()) {
        if (RegistriesPresent)
            DestroyRegistries();
        DynamicIdState = CObjectId(static_cast<uint16_t>(kKindDynamicBase + playerIndex), 0);
    }
    if (!StaticRegistry) {
        delete DynamicRegistry;
        StaticRegistry = new CIdHashMap<CRegisteredReceiver>(kRegistryBucketCount);
        DynamicRegistry = new CIdHashMap<CDynamicReceiver>(kRegistryBucketCount);
        RegistriesPresent = true;
    }
    if (DynamicIdState.kind == saved.kind)
        DynamicIdState.id = saved.id;
}

void FreeObjectRegistries()
{
    DestroyRegistries();
}

void CollectHighestDynamicIds(CObjectId* ids, int32_t n)
{
    if (!ids || n <= 0)
        return;
    for (int32_t i = 0; i < n; ++i)
        ids[i] = CObjectId(static_cast<uint16_t>(kKindDynamicBase + i), 0);
    auto raise = [ids, n](const CObjectId& id) {
        if (id.kind >= kKindDynamicBase && id.kind < kKindDynamicBase + n) {
            CObjectId& slot = ids[id.kind - kKindDynamicBase];
            if (id.id > slot.id)
                slot.id = id.id;
        }
    };
    if (StaticRegistry)
        StaticRegistry->ForEach([&](CRegisteredReceiver* r) { raise(r->GetId()); });
    if (DynamicRegistry)
        DynamicRegistry->ForEach([&](CDynamicReceiver* r) { raise(r->GetId()); });
}

void ReportDuplicateId(const CObjectId& id, bool dynamic)
{
    int kind = id.kind;
    int number = static_cast<int>(id.id);
    if (dynamic) {
        if (ErrorDialogSwitch)
            CriticalError("Database Mismatch (type = %d / id %d ) already used! [Dynamic]", kind, number);
        LogDebug("\tERROR : Database Mismatch (type = %d / id %d ) already used! [Dynamic]\n", kind, number);
    } else {
        if (ErrorDialogSwitch)
            CriticalError("Database Mismatch (type = %d / id %d ) already used!", kind, number);
        LogDebug("\tERROR : Database Mismatch (type = %d / id %d ) already used!\n", kind, number);
    }
    ++ExternalErrorCount;
}
