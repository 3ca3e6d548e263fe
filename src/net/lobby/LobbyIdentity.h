// Lobby objects addressed by identity: every object a remote call can reach registers in a registry
// that maps {site, serial} to the live object. A process has one; a test or a service may keep more.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/Thread.h"

namespace lobby {

struct KNId {
    uint32_t site = 0;
    uint32_t serial = 0;
    bool IsNull() const { return site == 0 && serial == 0; }
    friend bool operator==(const KNId&, const KNId&) = default;
};

inline constexpr uint32_t kUserSite = 3334;                       // the service's user objects
inline constexpr KNId kConnectionId{3333, 666};                   // a client's connection object

class CKNIdentity;

class CKNRegistry {
public:
    static constexpr uint32_t kBuckets = 8191;
    CKNRegistry();
    CKNRegistry(const CKNRegistry&) = delete;
    CKNRegistry& operator=(const CKNRegistry&) = delete;
    /** The registry of the process. */
    static CKNRegistry& Process();
    static uint32_t Bucket(KNId id) { return ((id.site << 16) + id.serial) % kBuckets; }

    /** Sets the own identity counter and empties the table. */
    void Init(KNId own);
    /** The next identity of the own site. */
    KNId Allocate();
    /** The object last registered under `id`, or null. */
    CKNIdentity* Find(KNId id);
    uint32_t Count();

private:
    friend class CKNIdentity;
    void Insert(CKNIdentity* object, KNId id);
    bool Remove(CKNIdentity* object);

    plat::Mutex mutex;  // "CKNIdentity Mutex"
    KNId own;
    uint32_t entries = 0;
    std::vector<std::vector<CKNIdentity*>> buckets;  // each newest first
};

class CKNIdentity {
public:
    explicit CKNIdentity(CKNRegistry& registry = CKNRegistry::Process()) : registry(&registry) {}
    virtual ~CKNIdentity() { Unregister(); }
    CKNIdentity(const CKNIdentity&) = delete;
    CKNIdentity& operator=(const CKNIdentity&) = delete;

    /** Registers under a new identity, leaving the old one first. */
    virtual void SetId(uint32_t site, uint32_t serial);
    virtual void Register(uint32_t site, uint32_t serial) { SetId(site, serial); }
    virtual void AssignNewId();
    /** Removes this object from the registry; true when it was there. */
    virtual bool Unregister();
    KNId Id();
    CKNRegistry& Registry() { return *registry; }

private:
    friend class CKNRegistry;
    CKNRegistry* registry;
    KNId id;  // guarded by the registry's mutex
};

}  // namespace lobby
