// The Garrison AI of a computer-led country: it keeps the land forces spread over the territory.
// Each pass rates the neighbours and the provinces, works out every area's need and lack, spreads
// the area's armies by the provinces' values, releases what the area does not need and sends it to
// the areas that lack divisions, or to an ally. It also gathers divisions for the King and answers
// the diplomacy minister whether a war is possible.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "ai/AIForceHolder.h"
#include "ai/AIPlan.h"
#include "core/LinkedList.h"
#include "core/ObjectId.h"

class CAIKing;
class CAIFrontPlan;
class CGraphNode;
class CProvince;

/** How dangerous a bordering country is, and how often the pass has drawn on it. */
struct NeighbourThreat {
    uint32_t country = 0;
    float threat = 0.0f;
    /** Pairs of an owned province and a neighbour owned by that country. */
    int32_t border_count = 0;
    int32_t use_count = 0;
};

/** Garrison reason bits, stored on the province beside its garrison value. */
enum GarrisonReason : uint32_t {
    kGarrisonRevolt = 0x01,
    kGarrisonForeignBorder = 0x02,
    kGarrisonWarTarget = 0x04,
    kGarrisonPriority = 0x08,
    kGarrisonBeach = 0x10,
    kGarrisonCapital = 0x20,
    kGarrisonBattle = 0x40,
    kGarrisonNearFront = 0x80,
};

class CAIGarrisonAIPlan : public CAIForceHolder<CAIPlan> {
public:
    explicit CAIGarrisonAIPlan(CAIAgent* parentAgent) : CAIForceHolder<CAIPlan>(parentAgent) {}
    ~CAIGarrisonAIPlan() override;

    int32_t GetPlanType() const override { return 12; }
    bool IsGarrisonAI() const override { return true; }
    /** Score 100 and the first wake-up a day ahead. */
    void Start() override;
    /** The garrison pass and anti-partisan duty, then the next wake-up in 1 or 2 days. */
    void OnTimer(uint32_t param) override;
    void OnChildFinished(CAIAgent* child) override { DropChild(child); }
    void OnChildCancelled(CAIAgent* child) override { DropChild(child); }
    /** Refuses an army with a locked division; calls off the mission and the march of one it takes. */
    bool AssignArmy(CLandUnit* army) override;
    bool AssignAirUnit(CAirUnit* air) override;
    bool AssignFleet(CNavalUnit* fleet) override;

    /** Hands its armies to the King; with keepHome those in the effective capital or on a beach stay. */
    void ReturnUnitsToKing(bool keepHome);
    /** The area's garrison need and lack in divisions, as the last pass left them; 0 without an area. */
    int32_t GetAreaNeed(const CGraphNode* area) const;
    int32_t GetAreaLack(const CGraphNode* area) const;
    void AddToAreaLack(CGraphNode* area, int32_t divisions);

    /** Garrison moves keep inside one connectivity group: misc `ai` 26 at 1.0. */
    static bool MovesStayInGroup();

    /** Every border with the country held, and in every area at least the war target's divisions beside it. */
    bool IsReadyForWarWith(uint32_t countryId) const;

    // The garrison pass (ai/garrison/GarrisonPass.cpp).
    void UpdateGarrisons();
    void RebuildThreatList();
    /** The threat the country sees in c; 0 for none or the country itself, -1 when vetoed. */
    float GetNeighbourThreat(const CCountry* c) const;
    /** The province's garrison value; stores it and the reason bits unless every link is impassable. */
    float RateProvince(CProvince* province);
    /** The source's standing units at the province, and with includeMoving those bound there; with
     *  fromProvince and not includeMoving the province's own standing units of this agent. */
    void CollectUnitsAt(CUnitList& out, CUnitList& source, uint32_t provinceId, bool includeMoving,
                        bool fromProvince);
    /** Whether the army is one the area could release, and its score (the lowest goes first). */
    bool ReleaseScore(CUnit* unit, const CGraphNode* area, bool frontierArea, float& score) const;

    // Services to the King.
    /** Armies worth `count` divisions around the province into `out`, split where one is too big. */
    void GatherDivisions(int32_t count, uint32_t provinceId, CUnitList* out);
    CLandUnit* FindSpareUnit(uint32_t provinceId, CUnitList* skip);
    /** An empty army at the province under this agent; split off for another controller it keeps
     *  that tie. Null when the army was not made. */
    CLandUnit* CreateArmy(CObjectId& outId, uint32_t provinceId, CCountry* controller);

    /** Owned, rebuilt at the start of every pass. */
    CLinkedList<NeighbourThreat*> threats;

private:
    void ClearThreats();
    /** The owners of the foreign provinces beside the owned ones over passable links, in the order
     *  first met, each with its pairs of provinces. They follow the owners, the neighbour records
     *  and the country table (ProvinceOwnersEpoch) and the owned list alone: kept while the key
     *  stands. */
    struct BorderOwnersKey {
        const CProvince* provinces = nullptr;
        int32_t provinceCount = -1;
        uint64_t ownersEpoch = 0;
        uint64_t countrySerial = 0;
        uint32_t removals = 0;
        int32_t count = -1;
        bool operator==(const BorderOwnersKey&) const = default;
    };
    BorderOwnersKey border_owners_key;
    std::vector<std::pair<uint32_t, int32_t>> border_owners;
    /** Need, lack, distribution and release of one area. */
    void UpdateArea(CGraphNode* area);
    void SortMixedArmies(CUnitList& armies);
    void DistributeInArea(CGraphNode* area, CUnitList& armies, std::vector<CProvince*>& needy, float sum,
                          int32_t arriving, std::vector<int32_t>& arrivingTargets);
    void ReleaseSurplus(CGraphNode* area);
    /** The released armies to the lacking areas, largest lack first (ai/garrison/GarrisonTransfers.cpp). */
    void TransferBetweenAreas();
    /** What is left over sails to the King's allied area, up to the country's share abroad. */
    void SendExpeditionaryForces();

    // The pass state.
    CUnitList surplus;
    std::vector<CGraphNode*> frontier;
    std::vector<CGraphNode*> lack_list;
    bool home_only = true;
    bool war_target_border = false;
    CGraphNode* ally_target = nullptr;
    /** While an area's provinces are rated: the King's fronts with their nodes, so that asking whether
     *  a province is on a front looks for no front's node again. */
    std::vector<std::pair<CAIFrontPlan*, const CGraphNode*>> front_nodes;
    bool front_nodes_taken = false;
    /** Meanwhile the provinces the fronts list are marked with this stamp (ai/garrison/GarrisonPass.cpp). */
    uint32_t front_mark_stamp = 0;
    void MarkFrontProvinces();
    bool IsOnFront(CAIKing* king, const CProvince* p) const;
};
