// The naval command of a computer-led country: it gives its fleets roles and home ports, shapes them
// by moving ships between them, sends wolfpacks against enemy convoys, directs its attack fleets,
// protects its own convoy routes with ASW patrols and decides whether its ships leave a losing battle.
// It acts only through the requests a player's orders make, on the host.
#pragma once
#include <cstdint>
#include <vector>

#include "ai/AIAgent.h"

class CAIForcePlan;
class CDivision;
class CGraphNode;
class CNavalUnit;
class CProvince;
class Combat;

/** A sea area needing protection and how much. */
struct SeaAreaCandidate {
    int32_t area = 0;
    float score = 0.0f;
    bool operator==(const SeaAreaCandidate& other) const { return area == other.area; }
};

/** One sea area's wolfpack score; an area of 453 marks an entry already given out. */
struct SeaAreaScore {
    int32_t area = 0;
    float score = 0.0f;
};
/** Descending by score: the nearest integer to b − a. */
int CompareSeaAreaScores(const void* a, const void* b);

class CAIAdmiral : public CAIPeon {
public:
    /** The sea areas the Admiral examines; 453 is the lakes' area and never one of them. */
    static constexpr int32_t kFirstSeaArea = 454;
    static constexpr int32_t kLastSeaArea = 605;
    static constexpr int32_t kTakenArea = 453;

    explicit CAIAdmiral(CAIAgent* king) : CAIPeon(king) {}
    ~CAIAdmiral() override = default;

    // The agent interface
    const char* GetTypeName() const override { return "Admiral"; }
    /** Not a peon to the interface's queries, though it works for the King. */
    CAIPeon* AsPeon() override { return nullptr; }
    bool IsPeon() const override { return false; }
    /** The two wake-up chains: param 0 the day chain, anything else the hour chain. */
    void OnTimer(uint32_t param) override;
    /** An enemy fleet next to the coast draws the nearby ships and, with troops aboard, a scramble. */
    void OnFleetMoved(CNavalUnit* fleet) override;
    /** A raid on the country's convoys puts its area among the ASW candidates. */
    void OnConvoyRaided(CCountry* convoyOwner, CProvince* province) override;
    void Stop() override;
    void Start() override;
    /** Armies go to the King. */
    bool AssignArmy(CLandUnit* army) override;
    CUnitList* GetFleetList() override { return &fleets; }
    /** Takes command and gives the fleet its role; false only while inactive. */
    bool AssignFleet(CNavalUnit* fleet) override;
    /** Out of every list, the role lists included. */
    void ReleaseFleet(CNavalUnit* fleet) override;
    CAIPeon* AsGeneral() override { return nullptr; }
    void* Reserved124() override { return this; }
    bool Reserved125() override { return true; }

    bool IsNavalPower() const;

    // Roles, home ports and returns
    void ComputeFleetTargets();
    void ChooseHomePorts();
    int32_t NearestOwnPort(int32_t provinceId) const;
    int32_t NearestHomePort(const CNavalUnit* fleet, bool coreOnly) const;
    CProvince* NearestControlledProvince(int32_t provinceId, bool coreOnly) const;
    bool IsNearCoreSea(int32_t provinceId) const;
    void ManageBaseFleets();
    CNavalUnit* FindBaseFleetAt(int32_t provinceId) const;
    /** A ship below its share of organisation or strength kept by the `return_org` and
     *  `return_dmg` percentages; the first ship in order decides. */
    bool NeedsRepair(const CNavalUnit* fleet) const;
    void ReturnFleets();
    void FreeStrandedFleets();

    // Building fleets and moving ships between them
    /** A new empty fleet of the country in the province, found at once on the host; null when none. */
    CNavalUnit* CreateFleetAt(int32_t provinceId);
    CDivision* PickDivision(const CNavalUnit* fleet, bool preferSubmarines, bool escortsOnly, bool keepCarriers) const;
    float GetEscortBalance(const CNavalUnit* fleet) const;
    CNavalUnit* FindSupplyingBaseFleet(const CNavalUnit* fleet, bool escortWanted) const;
    void RebalanceFleet(CNavalUnit* fleet, CNavalUnit* baseFleet);
    void ManageAttackFleets();
    void ManageASWFleets();
    void ManageTransportFleets();
    void ManageSubmarineFleets();
    /** The escort count scaled by the escort factor: nearest, 1 for a result of 0. */
    static int32_t ScaleEscorts(int32_t count);
    /** The most ships a fleet of c capital ships keeps before it gives the rest back. */
    int32_t ShipLimit(int32_t capitals) const;

    // Wolfpacks
    void ManageWolfpacks();

    // Attack fleets
    void DirectAttackFleets();
    bool TryHunt(CNavalUnit* fleet, const CUnitList& units, int32_t provinceId);
    bool HuntAdjacent(CNavalUnit* fleet);
    bool HuntNearby(CNavalUnit* fleet);
    bool HuntDown(CNavalUnit* fleet);
    bool ShoreBombard(CNavalUnit* fleet);
    bool StrikePort(CNavalUnit* fleet);
    void RequestAirCover(CNavalUnit* fleet);
    float GetSeaStrength(const CUnitList& units) const;
    float GetSeaStrength(const CNavalUnit* fleet) const;
    CNavalUnit* FindAttackFleetFor(int32_t provinceId) const;

    // ASW patrols
    /** The convoys of the country and its allies through the area, the raiders among them and the
     *  last five days' attacks. */
    float GetSeaAreaThreat(int32_t area) const;
    void ConsiderSeaArea(int32_t area);
    void StartASWPatrols();
    void RecallASWFleets();
    /** Moves the patrol to the most threatened area when that one needs it more, or cancels it when
     *  nothing is listed and its own area has cooled off. */
    void RetargetASWPatrol(CAIForcePlan* plan);

    // Scrambles and retreat
    /** Attack fleets, and with `useBaseFleets` ships of the base fleets, sail to defend the province. */
    void Scramble(int32_t provinceId, bool useBaseFleets);
    /** True when it ordered its side of the naval battle to retreat. */
    bool ConsiderRetreat(Combat* battle);
    void CheckNavalBattles();

    /** Provinces where attack fleets stand or head, and the targets of this run's hunts. */
    CLinkedList<int32_t> huntTargets;
    /** Not owned, as every list below. */
    CUnitList fleets;
    CUnitList baseFleets;
    CUnitList attackFleets;
    CUnitList aswFleets;
    CUnitList transportFleets;
    CUnitList subFleets;
    int32_t attackFleetSize = 0;
    int32_t spareShips = 0;
    int32_t attackFleetsWanted = 0;
    int32_t aswPatrolsWanted = 0;
    int32_t homePortCountPlusOne = 0;
    CLinkedList<int32_t> homePorts;
    /** By descending score. */
    CLinkedList<SeaAreaCandidate> seaAreaCandidates;
    /** The attack fleet last sent to a base fleet to be merged; cleared when it leaves the Admiral. */
    CNavalUnit* mergingFleet = nullptr;

private:
    /** The provinces with a port of the capital's node, in its list's order, for the home port
     *  chosen there. Kept while the node stays on the country's list of nodes (a node leaves every
     *  list before it is freed) and that list, the node's provinces, the ports and the province
     *  array stand: none of them changed since it was taken. */
    struct CCapitalPorts {
        const CGraphNode* node = nullptr;
        int32_t nodesCount = -1;
        uint32_t nodesRemovals = 0;
        int32_t provincesCount = -1;
        uint32_t provincesRemovals = 0;
        uint32_t epoch = 0;
        const CProvince* array = nullptr;
        int32_t arrayCount = 0;
        std::vector<const CProvince*> ports;
    };
    /** The capital node's provinces with a port, taken again when the kept ones may be stale. */
    const std::vector<const CProvince*>& CapitalPorts(const CGraphNode* capital);
    CCapitalPorts capitalPorts;

    void ConsiderAllSeaAreas();
    void DisbandEmptyFleets();
    bool IsUnderHumanControl() const;
    /** The move of a fleet by the naval path search; codes as SendUnit. */
    int32_t MoveBySea(CUnit* fleet, int32_t provinceId);
    int32_t MoveTo(CUnit* fleet, int32_t provinceId);
    /** The mission order of the Admiral's fleets. */
    void OrderMission(CUnit* fleet, int32_t kind, int32_t target, uint8_t day, uint8_t night);
    /** A fleet leaves the Admiral to be merged into another. */
    void MergeInto(CNavalUnit* fleet, CNavalUnit* into);
    void MoveDivision(CDivision* division, CNavalUnit* into);
    /** A home port list or preference id, when it names a province of the map. */
    static bool IsUsableProvince(int32_t provinceId);
};

/** After a naval round on the host: the computer-led first side's Admiral decides whether to
 *  retreat, then, when it stays, the second side's. True when one of them retreated. */
bool AskAdmiralsAfterNavalRound(Combat* battle);
