// The transport minister: the sea-transport agent of a computer-led country. It commands the armies
// bound overseas and the transport fleets that carry them; an army whose journey ends goes back to
// the King. The transport pass that gathers, launches and lands them comes with its own work.
#pragma once
#include <cstdint>
#include <vector>

#include "ai/AIPlan.h"

class CGraphNode;

/** Per sea zone, the transports there or sailing there and the divisions waiting to embark there. */
struct SeaZoneTally {
    int32_t seaZone = 0;
    int32_t transports = 0;
    int32_t divisionsWaiting = 0;
};

/** The armies bound for an invasion from one staging province. */
struct InvasionGroup {
    int32_t stagingProvince = 0;
    int32_t divisionsAtStaging = 0;
    int32_t divisionsTotal = 0;
    int32_t transportsAtStaging = 0;
    int32_t transportsBound = 0;
    int32_t targetProvince = 0;
    CNavalUnit* escortFleet = nullptr;
};

class AITransportMinister : public CAIPlan {
public:
    static constexpr int32_t kPlanType = 6;
    static constexpr float kPriority = 50.0f;

    explicit AITransportMinister(CAIAgent* king);

    /** Priority 50, then the first wake-up a day ahead. */
    void Start() override;
    /** The escorts go back to the King, then the agent's stop. */
    void Stop() override;
    /** The transport pass, then the next wake-up: 2 days in a combat scenario, else 4. */
    void OnTimer(uint32_t param) override;
    bool IsTransportMinister() const override { return true; }
    /** Tracking: an army moving on or arriving pushes its fleet's next leg; one whose journey
     *  ends or fails goes back to the King. */
    void OnArmyMoved(CLandUnit* army) override;
    /** Tracking: a fleet arriving in port parts from its damaged ships, then merges with idle ones. */
    void OnFleetMoved(CNavalUnit* fleet) override;
    void OnChildFinished(CAIAgent*) override {}
    void OnChildCancelled(CAIAgent*) override {}
    CUnitList* GetArmyList() override { return &cargo_armies; }
    /** False while inactive or for a unit being destroyed; the army's mission is cancelled. */
    bool AssignArmy(CLandUnit* army) override { return AssignArmy(army, true); }
    /** As above; without `cancelOrders` (a loaded game's army) its march goes on as saved. */
    bool AssignArmy(CLandUnit* army, bool cancelOrders);
    /** The army's transport fields are cleared. */
    void ReleaseArmy(CLandUnit* army) override;
    CUnitList* GetFleetList() override { return &shipping_fleets; }
    /** Takes the fleet in fresh: its mission is called off; it keeps its transports and one light
     *  escort per two transports, and the rest sails on as a new fleet. */
    bool AssignFleet(CNavalUnit* fleet) override { return TakeFleet(fleet, true); }
    /** Without `fresh` (a loaded game's start) the fleet is taken in as it was saved. */
    bool TakeFleet(CNavalUnit* fleet, bool fresh);
    void ReleaseFleet(CNavalUnit* fleet) override;
    int32_t GetPlanType() const override { return kPlanType; }

    /** Whether the minister can carry the army to the province: transports on hand, a port there,
     *  and an open sea passage from a port of the army's area. */
    bool CanShip(CUnit* army, int32_t provinceId) const;
    /** The armies, then the fleets, go back to the King. */
    void ReturnUnitsToKing();
    /** The pass of the sea transport: gathers, launches, lands and rebases. */
    void RunTransportPass();

    // Queries for the King's invasion set-up.
    bool HasArmyBoundFor(int32_t provinceId) const;
    bool HasArmyBoundForNode(const CGraphNode* node) const;
    int32_t CountInvasionGroups() const { return int32_t(invasion_groups.size()); }
    bool IsStagingProvince(int32_t provinceId) const;

    /** The army leaves the minister (its transport fields cleared) and joins the King. */
    void ReturnArmyToKing(CLandUnit* army);
    /** The one way the minister and the King set an army's three transport fields, so that
     *  every machine keeps the same ones. */
    static void SetTransportFields(CLandUnit* army, int32_t stagingProvince, int32_t target, uint8_t invasion);

    /** The staging province while the army has not reached it, else its target. */
    static int32_t GetNextLeg(const CLandUnit* army);
    /** 0 for ids below 1 and sea provinces, else the province's port sea zone (0 when none). */
    static int32_t PortSeaZoneOf(int32_t provinceId);

    // Invasion launch.
    void LaunchInvasion(InvasionGroup& group);

    // Fleet operations the tracking, the pass and the launch share.
    int32_t SendFleetTo(CNavalUnit* fleet, int32_t provinceId);
    CNavalUnit* SplitTransports(CNavalUnit* fleet, int32_t count);
    void MergeIdleFleets(CNavalUnit* fleet);
    bool NeedsRebase(CNavalUnit* fleet);
    int32_t ChooseBase(CNavalUnit* fleet);
    int32_t FindGatheringPoint();
    bool IsBeingBoarded(CNavalUnit* fleet) const;
    bool IsUnloading(CNavalUnit* fleet) const;
    CObjectId CreateArmy(int32_t provinceId, CCountry* controller);
    bool HasEnemyArmyIn(int32_t provinceId) const;

    std::vector<SeaZoneTally> sea_zone_tallies;
    std::vector<InvasionGroup> invasion_groups;

    CUnitList cargo_armies;
    CUnitList shipping_fleets;
    CUnitList escort_fleets;
    CLinkedList<int32_t> invasion_provinces;
};
