/*
 * Finds event receivers by id and numbers new dynamic objects. Lookups go to two hash maps or to
 * resolver functions installed per kind. New numbers come from DynamicIdState, or from FileIdState
 * between OpenFileIds and CloseFileIds, which bring the two counters level when this machine
 * numbers under the shared kind. ResetObjectRegistries has to run before ids are drawn, because it
 * creates the maps and gives DynamicIdState the player's kind.
 */
#include "core/ObjectRegistry.h"

#include <map>
#include <vector>

#include "core/DynamicReceiver.h"
#include "core/EventReceiver.h"
#include "core/KindResolvers.h"
#include "core/Log.h"
#include "core/NewObjectCountries.h"
#include "core/RegisteredReceiver.h"

// Both maps are created together by ResetObjectRegistries; while they are null, lookups in them
// answer null.
CIdHashMap<CRegisteredReceiver>* StaticRegistry = nullptr;
CIdHashMap<CDynamicReceiver>* DynamicRegistry = nullptr;
bool RegistriesPresent = false;
CObjectId DynamicIdState;

namespace {
// A handful of kinds at most; a kind without a resolver finds nothing.
constexpr int kResolverSlots = 8;
struct RegisteredSlot {
    uint16_t kind;
    RegisteredResolver resolve;
};
struct PlainSlot {
    uint16_t kind;
    PlainResolver resolve;
};
RegisteredSlot gRegisteredResolvers[kResolverSlots] = {};
PlainSlot gPlainResolvers[kResolverSlots] = {};

// Looks through all slots for the kind before taking an empty one: installing null empties a slot,
// so a free slot can precede the kind's own. When other kinds fill all eight, nothing is
// installed.
template <typename Slot, typename Fn> void Install(Slot (&slots)[kResolverSlots], uint16_t kind, Fn resolve)
{
    for (Slot& slot : slots)
        if (slot.resolve && slot.kind == kind) {
            slot.resolve = resolve;
            return;
        }
    for (Slot& slot : slots)
        if (!slot.resolve) {
            slot = Slot{kind, resolve};
            return;
        }
}

template <typename Slot> auto Resolve(const Slot (&slots)[kResolverSlots], const CObjectId& id)
    -> decltype(slots[0].resolve(0))
{
    for (const Slot& slot : slots)
        if (slot.resolve && slot.kind == id.kind)
            return slot.resolve(id.id);
    return nullptr;
}
}  // namespace

void SetRegisteredResolver(uint16_t kind, RegisteredResolver resolver) { Install(gRegisteredResolvers, kind, resolver); }
void SetPlainResolver(uint16_t kind, PlainResolver resolver) { Install(gPlainResolvers, kind, resolver); }

// Holds the last number given, not the next one.
CObjectId FileIdState(kKindDynamicBase, 0);
bool FileIdsOpen = false;

namespace {
struct HeldBackAction {
    void (*action)(void*);
    void* context;
};
std::vector<HeldBackAction> gHeldBack;
}  // namespace

CObjectId NewFileId()
{
    ++FileIdState.id;
    return CObjectId(kKindDynamicBase, FileIdState.id);
}

void OpenFileIds()
{
    // What every machine made under the shared kind before the file keeps its numbers.
    if (DynamicIdState.kind == kKindDynamicBase && FileIdState.id < DynamicIdState.id)
        FileIdState.id = DynamicIdState.id;
    FileIdsOpen = true;
}

void CloseFileIds()
{
    FileIdsOpen = false;
    // Only a machine whose own kind is the shared one has to continue after the file's numbers:
    // with its counter at 80 and the file's at 120, the next number tried is 121.
    if (DynamicIdState.kind == kKindDynamicBase && DynamicIdState.id < FileIdState.id)
        DynamicIdState.id = FileIdState.id;
    // The flag is already down, so the actions draw ordinary ids. The swap keeps the walk valid if
    // an action opens the file ids again and queues another.
    std::vector<HeldBackAction> due;
    due.swap(gHeldBack);
    for (const HeldBackAction& held : due)
        held.action(held.context);
}

// Held-back actions run in the order of the calls, so context must stay valid until CloseFileIds.
// DestroyRegistries drops waiting actions without running them.
void RunAfterFileIds(void (*action)(void*), void* context)
{
    if (!action)
        return;
    if (FileIdsOpen)
        gHeldBack.push_back(HeldBackAction{action, context});
    else
        action(context);
}

CObjectId NewDynamicId()
{
    // Here the id gets the shared kind, whatever this player's own kind is.
    if (FileIdsOpen)
        return NewFileId();
    // The scenario's own numbers share the host's kind: a new id passes over one an object holds, or
    // the new object would be found as the old one.
    do
        ++DynamicIdState.id;
    while (FindDynamicObject(DynamicIdState));
    return CObjectId(DynamicIdState.kind, DynamicIdState.id);
}

CRegisteredReceiver* FindRegisteredObject(const CObjectId& id)
{
    // For a registrable kind the map's answer is final; an installed resolver is not asked.
    if (IsRegistrableKind(id.kind))
        return StaticRegistry ? StaticRegistry->Find(id) : nullptr;
    return Resolve(gRegisteredResolvers, id);
}

CDynamicReceiver* FindDynamicObject(const CObjectId& id)
{
    return DynamicRegistry ? DynamicRegistry->Find(id) : nullptr;
}

bool IsFreeObjectId(const CObjectId& id)
{
    // The null id and the system kind, which addresses broadcasts, never count as free.
    return !id.IsNull() && id.kind != kKindSystem && !FindDynamicObject(id);
}

CEventReceiver* FindPlainReceiver(const CObjectId& id)
{
    return Resolve(gPlainResolvers, id);
}

namespace {
std::map<uint64_t, CObjectId> gHostIdsInPlace;
std::map<uint64_t, uint32_t> gCountriesOfNewObjects;

// The kind sits above the 32 bits of the number, so different ids never share a key: {3, 5} gives
// 0x300000005.
uint64_t IdKey(const CObjectId& id) { return (uint64_t(id.kind) << 32) | id.id; }

void DestroyRegistries()
{
    delete StaticRegistry;
    StaticRegistry = nullptr;
    delete DynamicRegistry;
    DynamicRegistry = nullptr;
    // The null id has no player kind; ResetObjectRegistries sets one before new ids are drawn.
    DynamicIdState = kNullId;
    FileIdState = CObjectId(kKindDynamicBase, 0);
    gHeldBack.clear();
    gHostIdsInPlace.clear();
    gCountriesOfNewObjects.clear();
    FileIdsOpen = false;
    RegistriesPresent = false;
}
}  // namespace

void NoteHostIdInPlaceOf(const CObjectId& proposed, const CObjectId& given)
{
    // Identical pairs need no entry, since HostIdInPlaceOf returns an id it does not know
    // unchanged. A later note for the same proposed id replaces the earlier one.
    if (!proposed.IsNull() && proposed != given)
        gHostIdsInPlace[IdKey(proposed)] = given;
}

CObjectId HostIdInPlaceOf(const CObjectId& id)
{
    const auto it = gHostIdsInPlace.find(IdKey(id));
    return it == gHostIdsInPlace.end() ? id : it->second;
}

void NoteCountryOfNewObject(const CObjectId& given, uint32_t country)
{
    if (!given.IsNull())
        gCountriesOfNewObjects[IdKey(given)] = country;
}

bool CountryOfNewObject(const CObjectId& given, uint32_t& country)
{
    const auto it = gCountriesOfNewObjects.find(IdKey(given));
    // On false, country keeps the caller's value.
    if (it == gCountriesOfNewObjects.end())
        return false;
    country = it->second;
    return true;
}

void ResetObjectRegistries(const CObjectId& saved, uint32_t playerIndex)
{
    gHostIdsInPlace.clear();
    gCountriesOfNewObjects.clear();
    // A null saved id starts afresh. The player's kind is set after DestroyRegistries, which would
    // wipe it. With a saved id, existing maps and their contents stay.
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
    // A saved number counts only for its own kind: for player 2, whose kind is 4714, {4714, 300}
    // makes 301 the next number tried, while {4712, 300} moves only the file counter.
    if (DynamicIdState.kind == saved.kind)
        DynamicIdState.id = saved.id;
    // Every machine, whatever its own kind, numbers the file's objects alike.
    if (saved.kind == kKindDynamicBase)
        FileIdState.id = saved.id;
}

void FreeObjectRegistries()
{
    DestroyRegistries();
}

// Entry i ends as the highest number found under kind 4712 + i, or 0 if there is none. With n = 2,
// objects {4713, 7} and {4713, 12} leave 12 in entry 1, and kind 4714 is passed over.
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
        StaticRegistry->ForEach([&](CRegisteredReceiver* r) {
            // Static objects can carry dynamic kinds too, so both maps are scanned; transient ones
            // do not raise the number.
            if (!r->IsTransient())
                raise(r->GetId());
        });
    if (DynamicRegistry)
        DynamicRegistry->ForEach([&](CDynamicReceiver* r) { raise(r->GetId()); });
}

// The log line and the error count do not depend on ErrorDialogSwitch. The dialog comes first, and
// choosing Abort there ends the process before either happens.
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
