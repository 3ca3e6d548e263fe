/*
 * Keeps the table that turns an identity into a live object, and the calls by which an object
 * enters, changes and leaves it. Table, serial counter and the objects' ids share the registry's
 * mutex, which each step takes for itself. SetId is therefore two steps, and between them the
 * object has no identity. The table holds plain pointers and owns nothing.
 */
#include "net/lobby/LobbyIdentity.h"

#include <algorithm>

namespace lobby {

CKNRegistry::CKNRegistry() : buckets(kBuckets) {}

CKNRegistry& CKNRegistry::Process()
{
    static CKNRegistry registry;
    return registry;
}

void CKNRegistry::Init(KNId ownId)
{
    plat::MutexLock lock(mutex);
    own = ownId;
    for (auto& chain : buckets) {
        // A surviving object's id goes null, so its later Unregister stops at the null check.
        for (CKNIdentity* object : chain)
            object->id = {};
        chain.clear();
    }
    entries = 0;
}

KNId CKNRegistry::Allocate()
{
    plat::MutexLock lock(mutex);
    ++own.serial;
    return own;
}

CKNIdentity* CKNRegistry::Find(KNId id)
{
    plat::MutexLock lock(mutex);
    for (CKNIdentity* object : buckets[Bucket(id)])
        if (object->id == id)
            return object;
    return nullptr;
}

uint32_t CKNRegistry::Count()
{
    plat::MutexLock lock(mutex);
    return entries;
}

// The newest object goes in front, so Find returns it before an older one with the same id.
// Example: {3334, 1} falls in bucket 2100.
void CKNRegistry::Insert(CKNIdentity* object, KNId id)
{
    plat::MutexLock lock(mutex);
    object->id = id;
    auto& chain = buckets[Bucket(id)];
    chain.insert(chain.begin(), object);
    ++entries;
    // Never hand out a serial already seen for the own site.
    if (id.site == own.site && own.serial < id.serial)
        own.serial = id.serial;
}

bool CKNRegistry::Remove(CKNIdentity* object)
{
    plat::MutexLock lock(mutex);
    if (object->id.IsNull())
        return false;
    // The bucket is computed from the id, so it must be found before the id is cleared.
    auto& chain = buckets[Bucket(object->id)];
    object->id = {};
    auto at = std::find(chain.begin(), chain.end(), object);
    if (at == chain.end())
        return false;
    chain.erase(at);
    --entries;
    return true;
}

void CKNIdentity::SetId(uint32_t site, uint32_t serial)
{
    Unregister();
    if (site == 0 && serial == 0)
        return;  // the null identity is never registered
    registry->Insert(this, {site, serial});
}

void CKNIdentity::AssignNewId()
{
    KNId next = registry->Allocate();
    SetId(next.site, next.serial);
}

bool CKNIdentity::Unregister() { return registry->Remove(this); }

KNId CKNIdentity::Id()
{
    plat::MutexLock lock(registry->mutex);
    return id;
}

}  // namespace lobby
