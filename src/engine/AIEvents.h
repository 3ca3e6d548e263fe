// What the world tells the computer opponent's hub: the world calls these where a change happens, on
// every machine, and each call reaches the hub at once through the table the hub fills at start-up.
// The hub keeps its own rules (most act on the host only). Before it registers, a call does nothing:
// no agent exists to hear it.
#pragma once
#include <cstdint>

class CAirUnit;
class CAlliance;
class CCountry;
class CGraphNode;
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

/** The hub's entries, one per call below; an empty entry does nothing. */
struct CAIEvents {
    void (*unitMoved)(CUnit*) = nullptr;
    void (*unitStopped)(CUnit*) = nullptr;
    void (*unitCombatStarted)(CUnit*) = nullptr;
    void (*unitCombatEnded)(CUnit*) = nullptr;
    void (*armyMoved)(CLandUnit*) = nullptr;
    void (*armyArrived)(CLandUnit*) = nullptr;
    void (*fleetArrived)(CNavalUnit*) = nullptr;
    void (*airUnitArrived)(CAirUnit*) = nullptr;
    void (*unitReleased)(CUnit*) = nullptr;
    void (*armyDeleted)(CLandUnit*) = nullptr;
    void (*fleetDeleted)(CNavalUnit*) = nullptr;
    void (*airUnitDeleted)(CAirUnit*) = nullptr;
    void (*combatResult)(CUnit*, Combat*, int32_t outcome, bool first) = nullptr;
    void (*warsAtGameStart)() = nullptr;
    void (*peace)(CCountry*, CCountry*) = nullptr;
    void (*war)(CCountry*, CCountry*) = nullptr;
    void (*provinceControlChanged)(CCountry* previousController, CProvince*) = nullptr;
    void (*provinceOwnerChanged)(CCountry* previousOwner, CProvince*) = nullptr;
    void (*placeholderArmyRaised)(CProvince*) = nullptr;
    void (*allianceJoined)(CCountry*, CAlliance*) = nullptr;
    void (*allianceLeft)(CCountry*, CAlliance*) = nullptr;
    void (*leaderArrived)(CCountry*, int32_t category) = nullptr;
    void (*convoyRaided)(CCountry* convoyOwner, CProvince*) = nullptr;
    void (*graphNodeRemoved)(CGraphNode*) = nullptr;
    void (*seaAccessGained)(CGraphNode* landNode, CGraphNode* seaNode) = nullptr;
    void (*seaAccessLost)(CGraphNode* landNode, CGraphNode* seaNode) = nullptr;
    void (*gameTornDown)() = nullptr;
};
extern CAIEvents AIEvents;

// Unit notifications, by the unit's kind: army, fleet, air unit.
/** It entered a province it was not in, or finished its move (0, 1, 2). */
inline void NotifyUnitMoved(CUnit* unit)
{
    if (AIEvents.unitMoved)
        AIEvents.unitMoved(unit);
}
/** It cancelled all its movement (3, 4, 5). */
inline void NotifyUnitStopped(CUnit* unit)
{
    if (AIEvents.unitStopped)
        AIEvents.unitStopped(unit);
}
inline void NotifyUnitCombatStarted(CUnit* unit)
{
    if (AIEvents.unitCombatStarted)
        AIEvents.unitCombatStarted(unit);
}
inline void NotifyUnitCombatEnded(CUnit* unit)
{
    if (AIEvents.unitCombatEnded)
        AIEvents.unitCombatEnded(unit);
}
/** An army went aboard a fleet (0). */
inline void NotifyArmyMoved(CLandUnit* army)
{
    if (AIEvents.armyMoved)
        AIEvents.armyMoved(army);
}
/** Its move-finished event on the host: the commander takes it back, else an active King. */
inline void NotifyArmyArrived(CLandUnit* army)
{
    if (AIEvents.armyArrived)
        AIEvents.armyArrived(army);
}
inline void NotifyFleetArrived(CNavalUnit* fleet)
{
    if (AIEvents.fleetArrived)
        AIEvents.fleetArrived(fleet);
}
inline void NotifyAirUnitArrived(CAirUnit* air)
{
    if (AIEvents.airUnitArrived)
        AIEvents.airUnitArrived(air);
}
/** The unit leaves the computer's command (a change of owner, an annexation, a human taking over):
 *  no agent lists it any more. */
inline void ReleaseUnitFromAI(CUnit* unit)
{
    if (AIEvents.unitReleased)
        AIEvents.unitReleased(unit);
}
/** While the unit still exists: its commander releases it (armies and fleets lose the link first)
 *  and every other agent's lists forget it. */
inline void NotifyArmyDeleted(CLandUnit* army)
{
    if (AIEvents.armyDeleted)
        AIEvents.armyDeleted(army);
}
inline void NotifyFleetDeleted(CNavalUnit* fleet)
{
    if (AIEvents.fleetDeleted)
        AIEvents.fleetDeleted(fleet);
}
inline void NotifyAirUnitDeleted(CAirUnit* air)
{
    if (AIEvents.airUnitDeleted)
        AIEvents.airUnitDeleted(air);
}
/** Outcome 0 won, 1 lost, 2 undecided; `first` for the combat's very first call. */
inline void NotifyCombatResult(CUnit* unit, Combat* combat, int32_t outcome, bool first)
{
    if (AIEvents.combatResult)
        AIEvents.combatResult(unit, combat, outcome, first);
}

// Countries, provinces, leaders, convoys.
/** After game start on the host: every pair of countries on opposite sides of a war. */
inline void NotifyWarsAtGameStart()
{
    if (AIEvents.warsAtGameStart)
        AIEvents.warsAtGameStart();
}
inline void NotifyAIPeace(CCountry* a, CCountry* b)
{
    if (AIEvents.peace)
        AIEvents.peace(a, b);
}
inline void NotifyAIWar(CCountry* a, CCountry* b)
{
    if (AIEvents.war)
        AIEvents.war(a, b);
}
inline void NotifyProvinceControlChanged(CCountry* previousController, CProvince* province)
{
    if (AIEvents.provinceControlChanged)
        AIEvents.provinceControlChanged(previousController, province);
}
inline void NotifyProvinceOwnerChanged(CCountry* previousOwner, CProvince* province)
{
    if (AIEvents.provinceOwnerChanged)
        AIEvents.provinceOwnerChanged(previousOwner, province);
}
/** The placeholder country 343 raised an army there. */
inline void NotifyPlaceholderArmyRaised(CProvince* province)
{
    if (AIEvents.placeholderArmyRaised)
        AIEvents.placeholderArmyRaised(province);
}
inline void NotifyAllianceJoined(CCountry* country, CAlliance* alliance)
{
    if (AIEvents.allianceJoined)
        AIEvents.allianceJoined(country, alliance);
}
inline void NotifyAllianceLeft(CCountry* country, CAlliance* alliance)
{
    if (AIEvents.allianceLeft)
        AIEvents.allianceLeft(country, alliance);
}
/** Category 0 air, 1 navy, 2 army. */
inline void NotifyLeaderArrived(CCountry* country, int32_t category)
{
    if (AIEvents.leaderArrived)
        AIEvents.leaderArrived(country, category);
}
inline void NotifyConvoyRaided(CCountry* convoyOwner, CProvince* province)
{
    if (AIEvents.convoyRaided)
        AIEvents.convoyRaided(convoyOwner, province);
}

// The province graph.
/** A land node is about to be destroyed. */
inline void NotifyAIGraphNodeRemoved(CGraphNode* node)
{
    if (AIEvents.graphNodeRemoved)
        AIEvents.graphNodeRemoved(node);
}
/** A land node has come to touch a sea node. */
inline void NotifyAISeaAccessGained(CGraphNode* landNode, CGraphNode* seaNode)
{
    if (AIEvents.seaAccessGained)
        AIEvents.seaAccessGained(landNode, seaNode);
}
/** A land node no longer touches a sea node. */
inline void NotifyAISeaAccessLost(CGraphNode* landNode, CGraphNode* seaNode)
{
    if (AIEvents.seaAccessLost)
        AIEvents.seaAccessLost(landNode, seaNode);
}

/** The game is being torn down: the hub forgets every subscriber. */
inline void NotifyAIGameTornDown()
{
    if (AIEvents.gameTornDown)
        AIEvents.gameTornDown();
}
