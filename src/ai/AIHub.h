// The computer opponent's event hub: the world's code reports each change here, and on the host the
// hub calls the matching hook of the unit's commanding agent, then of every subscriber of the type.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"

class CAIObject;
class CAirUnit;
class CAlliance;
class CCountry;
class CLandUnit;
class CNavalUnit;
class CProvince;
class CUnit;
class Combat;

/** Hub types 0 to 36; 12 to 14, 24, 28 and 31 to 34 are never fired. */
enum AIHubType : int32_t {
    kAIHubArmyMoved = 0,
    kAIHubFleetMoved = 1,
    kAIHubAirUnitMoved = 2,
    kAIHubArmyStopped = 3,
    kAIHubFleetStopped = 4,
    kAIHubAirUnitStopped = 5,
    kAIHubArmyArrived = 6,
    kAIHubFleetArrived = 7,
    kAIHubAirUnitArrived = 8,
    kAIHubArmyDeleted = 9,
    kAIHubFleetDeleted = 10,
    kAIHubAirUnitDeleted = 11,
    kAIHubArmyCombatStarted = 15,
    kAIHubFleetCombatStarted = 16,
    kAIHubAirCombatStarted = 17,
    kAIHubArmyCombatEnded = 18,
    kAIHubFleetCombatEnded = 19,
    kAIHubAirCombatEnded = 20,
    kAIHubCombatResult = 21,
    kAIHubPeace = 22,
    kAIHubWar = 23,
    kAIHubProvinceControlChanged = 25,
    kAIHubProvinceOwnerChanged = 26,
    kAIHubPlaceholderArmyRaised = 27,
    kAIHubAllianceJoined = 29,
    kAIHubAllianceLeft = 30,
    kAIHubLeaderArrived = 35,
    kAIHubConvoyRaided = 36,
};
inline constexpr int32_t kAIHubTypeCount = 37;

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

// Unit notifications, by the unit's kind: army, fleet, air unit.
/** It entered a province it was not in, or finished its move (0, 1, 2). */
void NotifyUnitMoved(CUnit* unit);
/** It cancelled all its movement (3, 4, 5). */
void NotifyUnitStopped(CUnit* unit);
void NotifyUnitCombatStarted(CUnit* unit);
void NotifyUnitCombatEnded(CUnit* unit);
/** An army went aboard a fleet (0). */
void NotifyArmyMoved(CLandUnit* army);
/** Its move-finished event on the host: the commander takes it back, else an active King. */
void NotifyArmyArrived(CLandUnit* army);
void NotifyFleetArrived(CNavalUnit* fleet);
void NotifyAirUnitArrived(CAirUnit* air);
/** The unit leaves the computer's command (a change of owner, an annexation, a human taking over):
 *  no agent lists it any more. */
void ReleaseUnitFromAI(CUnit* unit);
/** While the unit still exists: its commander releases it (armies and fleets lose the link first)
 *  and every other agent's lists forget it. */
void NotifyArmyDeleted(CLandUnit* army);
void NotifyFleetDeleted(CNavalUnit* fleet);
void NotifyAirUnitDeleted(CAirUnit* air);
/** Outcome 0 won, 1 lost, 2 undecided; `first` for the combat's very first call. */
void NotifyCombatResult(CUnit* unit, Combat* combat, int32_t outcome, bool first);

// Countries, provinces, leaders, convoys.
/** After game start on the host: every pair of countries on opposite sides of a war. */
void NotifyWarsAtGameStart();
void NotifyAIPeace(CCountry* a, CCountry* b);
void NotifyAIWar(CCountry* a, CCountry* b);
void NotifyProvinceControlChanged(CCountry* previousController, CProvince* province);
void NotifyProvinceOwnerChanged(CCountry* previousOwner, CProvince* province);
/** The placeholder country 343 raised an army there. */
void NotifyPlaceholderArmyRaised(CProvince* province);
void NotifyAllianceJoined(CCountry* country, CAlliance* alliance);
void NotifyAllianceLeft(CCountry* country, CAlliance* alliance);
/** Category 0 air, 1 navy, 2 army. */
void NotifyLeaderArrived(CCountry* country, int32_t category);
void NotifyConvoyRaided(CCountry* convoyOwner, CProvince* province);
