// The computer opponent's event hub: the world's code reports each change through engine/AIEvents.h,
// whose table the hub fills, and on the host the hub calls the matching hook of the unit's commanding
// agent, then of every subscriber of the type.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "engine/AIEvents.h"

class CAIObject;

// Membership (agents call CAIObject::Subscribe and Unsubscribe).
void SubscribeAIObject(int32_t type, CAIObject* object, bool atHead);
/** Nulls the first entry of the type naming the object; the node goes at the list's next walk. */
void UnsubscribeAIObject(int32_t type, CAIObject* object);
/** Nulls every entry naming the object (it is being destroyed). */
void ForgetAISubscriber(CAIObject* object);
/** Frees every node of the 37 lists; run when a game is torn down. */
void ClearAllSubscriptions();
/** The type's list, for inspection; null outside 0 to 36. */
const CLinkedList<CAIObject*>* GetAISubscribers(int32_t type);
