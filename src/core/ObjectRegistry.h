// The static and dynamic registries, the numbering of run-time objects and the receiver lookups.
#pragma once
#include <cstdint>

#include "core/IdHashMap.h"
#include "core/ObjectId.h"

class CEventReceiver;
class CRegisteredReceiver;
class CDynamicReceiver;

constexpr uint32_t kRegistryBucketCount = 8191;

extern CIdHashMap<CRegisteredReceiver>* StaticRegistry;
extern CIdHashMap<CDynamicReceiver>* DynamicRegistry;
extern bool RegistriesPresent;
/** {dynamic kind, last number used}; the null id until a game starts. */
extern CObjectId DynamicIdState;

/** Kinds kept in the static registry: 6, 7, 17 and every kind from 4712 up. */
inline bool IsRegistrableKind(uint16_t kind)
{
    return kind == kKindLeader || kind == kKindScriptedEvent || kind == kKindDatabaseObject ||
           kind >= kKindDynamicBase;
}

/** The next number of this player's dynamic kind; the first of a game is 1. */
CObjectId NewDynamicId();

/** Static registry for registrable kinds, the province record for kind 4, else null. */
CRegisteredReceiver* FindRegisteredObject(const CObjectId& id);
CDynamicReceiver* FindDynamicObject(const CObjectId& id);
/** Asks for the static registry's entry of a registrable id ahead of FindRegisteredObject. */
inline void PrefetchRegisteredObject(const CObjectId& id)
{
    if (StaticRegistry && IsRegistrableKind(id.kind))
        StaticRegistry->Prefetch(id);
}
/** An id a new object may take from an event: not null, not the system receiver (results sent to
 *  the object would be broadcast back to whoever sent them) and held by no object yet. */
bool IsFreeObjectId(const CObjectId& id);

// The host gives every new object its id. A client's message that names a new object under an id
// of its own has it replaced on the host; later messages of that client naming its own id reach
// the object under the host's. Kept for one game, on the host only.
/** Records that the host gave `given` where a client proposed `proposed`. */
void NoteHostIdInPlaceOf(const CObjectId& proposed, const CObjectId& given);
/** The id the host gave in place of `id`; `id` itself when it replaced none. */
CObjectId HostIdInPlaceOf(const CObjectId& id);
/** The game server for kind 2 (any id), the country table entry for kind 3, else null. */
CEventReceiver* FindPlainReceiver(const CObjectId& id);

/** Null saved id: a new game for that player; otherwise restores this player's counter. */
void ResetObjectRegistries(const CObjectId& saved, uint32_t playerIndex);
void FreeObjectRegistries();
/** ids[i] = {4712 + i, highest number of that kind in either registry}. */
void CollectHighestDynamicIds(CObjectId* ids, int32_t n);

// Ids given while a game file is read: one kind-4712 counter that every machine keeps alike,
// seeded by the header's id, apart from the player's own runtime kind.
/** {4712, last number given while a file was read}. */
extern CObjectId FileIdState;
/** While set, NewDynamicId hands out the file counter's numbers. */
extern bool FileIdsOpen;
CObjectId NewFileId();
void OpenFileIds();
/** Raises a 4712 runtime counter past the file's ids, then runs what was held back. */
void CloseFileIds();
/** What only the host does while a file is read takes runtime ids: it waits for the close. */
void RunAfterFileIds(void (*action)(void*), void* context);

/** Reports a second registration under one id (carried out anyway). */
void ReportDuplicateId(const CObjectId& id, bool dynamic);
