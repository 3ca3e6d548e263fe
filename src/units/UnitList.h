// Units kept together: a province's stack, a country's forces, a carrier's cargo, a selection.
#pragma once
#include <cstdint>

#include <string>

#include "core/LinkedList.h"

class Combat;
class CCountry;
class CLeader;
class CImage;
class CKVEvent;
class CProvince;
class CUnit;
class CVisual;
struct CGameDate;

/** Screens one screen ship counts for against capital ships; 0 compares plain counts. */
extern float ScreeningFactor;

/** How well the observer knows the target's forces: the stack labels' and the composition text's score. */
float GetIntelligenceScore(const CCountry* observer, const CCountry* target);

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
    /** AddMoveDestination replacing every path. */
    void OrderMove(uint32_t province, const CGameDate& start) const { AddMoveDestination(province, start, 1); }
    /** Each land unit of the list alone against the full free room of the fleets; true for an empty list. */
    bool HasFleetRoomForAll(const CUnitList& armies) const;
    /** An idle air group at its base with room for every division of the unit. */
    bool HasAirTransportFor(const CUnit* unit) const;
    /** A fleet of the list that can take the land unit aboard. */
    bool HasFleetToCarry(CUnit* unit) const;
    /** Every fleet of the list may put its cargo ashore in the province; true for an empty list. */
    bool CanAllUnloadInto(uint32_t province) const;
    /** At least one unit, all in one province. */
    bool AllInSameProvince() const;

    // The player's selection (this list is the selection)
    /** Full control; else the player's, its military control's or its controller's unit, and of the first
     *  unit's kind while Shift or a drag selection adds to the selection. */
    bool CanJoinSelection(const CUnit* unit) const;
    void SelectUnit(CUnit* unit);
    void DeselectUnit(CUnit* unit);

    // Stacks on the map, one per counter mode (0, 1, 2, 4), as the local player sees them
    virtual void DrawFlags(uint32_t mode, bool small, bool lowered);
    virtual int32_t DrawSprites(uint32_t mode, bool small, bool markersOnly);
    virtual int32_t DrawCounters(uint32_t mode, bool ignored, bool selectedOnly);
    /** The modes 0, 2, 1, 4 as sprites, or as counters in the counter view; mode 3 never. */
    virtual int32_t Draw(CImage* target, bool restricted);
    /** The map's animation events to the flags and pictures, tail first, a fleet's cargo too. */
    virtual int32_t Update(CKVEvent* event);
    virtual int32_t DrawMarkers(CImage* target, const CUnitList* filter, CVisual* marker);
    virtual CUnit* HitTestMarker(int32_t x, int32_t y);
    virtual CUnit* HitTestCargo(int32_t x, int32_t y);
    /** The seen unit that stands for the stack, a selected one first; null when none. */
    CUnit* GetTopUnit(uint32_t mode) const;
    void CountDivisionsInMode(uint32_t mode, int32_t* ground, int32_t* air) const;
    /** The label's text ("1?/6?") as the local player's intelligence allows; empty when nothing shows. */
    std::string GetDivisionCountLabel(uint32_t mode) const;
    void DrawDivisionCountLabel(uint32_t mode, int32_t mapX, int32_t mapY) const;
    /** Who stands here with what, as the observer knows it; valid until the next call. */
    const char* GetCompositionText(const CCountry* observer) const;
    /** Set while drawing when a selected unit stands in the list. */
    uint8_t hasSelectedUnit = 0;
    /** One counter stacking offset for every list: the counters of mode 2 go on from mode 0's. */
    static int32_t StackOffsetX;
    static int32_t StackOffsetY;
    // Equipment list text of the whole stack
    /** The equipment lines over every unit's divisions; a buffer that the next call overwrites. */
    const char* GetEquipmentListText() const;
};
