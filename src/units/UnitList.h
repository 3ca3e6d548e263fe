// Units kept together: a province's stack, a country's forces, a carrier's cargo, a selection.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"

class Combat;
class CCountry;
class CLeader;
class CProvince;
class CUnit;
struct CGameDate;

/** Screens one screen ship counts for against capital ships; 0 compares plain counts. */
extern float ScreeningFactor;

/** Never owns its units: emptying or destroying it frees only the nodes. */
class CUnitList : public CLinkedList<CUnit*> {
public:
    /** Screens against capital ships, 0 .. 1; 1 for a list without ships. */
    float GetScreeningRatio() const;
    bool AreAllSubmarineGroups() const;
    bool HasNoSurfaceCombatant() const;
    bool HasImmobileUnit() const;
    bool HasLockedUnit() const;
    int32_t CountLandDivisions(bool controlledOnly) const;
    int32_t CountAirDivisions(bool controlledOnly) const;
    int32_t CountNavalDivisions(bool controlledOnly) const;
    /** The counted divisions of its land units. */
    int32_t CountStackingDivisions() const;
    int32_t GetDivisionCount() const;
    int32_t SumDivisionCounts() const;
    int32_t CountDivisionsAtWarWith(const CCountry* country) const;
    int32_t CountTransports() const;
    /** Transport room left on the country's fleets in the list. */
    int32_t GetFreeTransportCapacity(const CCountry* country) const;
    /** The country's land divisions in the province's land neighbours whose next step is the province. */
    int32_t CountIncomingDivisions(const CCountry* country, const CProvince* province) const;
    float GetAverageOrganisation() const;
    float GetAverageSpeed() const;
    float GetTotalStrength() const;
    /** The number of units. */
    float SumKindFactor2() const;
    /** Rank 0 is the highest; the first of equal ranks wins. */
    CLeader* GetHighestRankingLeader(const CLeader* excluded) const;
    /** The one province all its units stand in (carried ones ahead of the first count); null otherwise. */
    CProvince* GetCommonProvince() const;
    bool HasUnitOfCountry(const CCountry* country) const;
    // Boarding in a sea zone
    /** A fleet of the army's owner, not in battle, led like it, in its province or that
     *  province's port sea zone, with free room for all its divisions. */
    bool HasTransportRoomFor(const CUnit* landUnit) const;
    /** Same computer agent, or an owner not led by the computer or under a human's military control. */
    static bool IsLedLike(const CUnit* fleet, const CUnit* landUnit);
    bool HasHQUnitOf(const CCountry* country) const;
    bool HasUnitInCombat() const;
    bool HasRetreatingUnit() const;
    bool HasLandUnit() const;
    bool HasAirUnit() const;
    bool HasNavalUnit() const;
    bool HasHostileUnit(const CUnit* unit) const;
    bool CanAllEngage(const CUnit* unit, const Combat* combat) const;
    /** A fleet of the land unit's owner here, out of combat, at its location or in its harbour, with room. */
    bool HasFleetRoomFor(const CUnit* landUnit) const;
    /** Orders the mission to every unit that is not retreating. */
    void OrderMission(int32_t kind, int32_t target, int32_t percentage, uint8_t day, uint8_t night,
                      const CGameDate& start, const CGameDate& end, uint8_t firstMove) const;
    void RefreshFlags();
    void AddUnit(CUnit* unit) { AddTail(unit); }
    void RemoveUnit(CUnit* unit);
    /** Deselects every unit, then empties the list; the units stay. */
    void DeselectAll();
    void OnNotify(int32_t argument) { (void)argument; }
    // Province control changes: the fleets of a taken port
    /** An add-destination request to the unit server, at once, for each unit not retreating. */
    void AddMoveDestination(uint32_t province, const CGameDate& start, uint8_t replace) const;
    // Equipment list text of the whole stack
    /** The equipment lines over every unit's divisions; a buffer that the next call overwrites. */
    const char* GetEquipmentListText() const;
};
