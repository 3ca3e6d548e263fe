// The air commander of a computer-led country: every game hour it chooses the plan each air unit
// flies, keeps the country's air divisions sorted into planned task forces, the threat flags of
// its air bases, the airdrop requests of its invasions and the per-province weights that reweigh
// the country's air mission scores.
#pragma once
#include <cstdint>
#include <vector>

#include "ai/AIAgent.h"
#include "ai/air/AirUnitNodes.h"
#include "core/GameDate.h"

class CAICountry;
class CAIAirPlan;
class CAIAirStrikePlan;
class CAIMissionTypePrefs;
class CAITaskForcePlanner;
class CAIUnitTaskForce;
class CAirBase;

/** A drop of paratroopers wished on a province; the airborne plan serving it fills the rest. */
struct AirdropRequest {
    void ClearPlan() { plan = nullptr; }

    uint32_t province = 0;
    CGameDate wished{0, 0, 0, 0};
    CGameDate scheduled{0, 0, 0, 0};
    /** Not owned; null while no plan serves it. */
    CAIAirPlan* plan = nullptr;
};

/** A timed weight on one province, in force from its start day to its end day. */
struct ProvinceModifier {
    uint32_t province = 0;
    CGameDate start{0, 0, 0, 0};
    CGameDate end{0, 0, 0, 0};
    float multiplier = 1.0f;
    float addend = 0.0f;
};

/** The most timed weights of one kind kept at once; a new one beyond drops the oldest. */
inline constexpr int32_t kMaxProvinceModifiers = 20;
/** The AI mark of a unit given its plan in the current pass. */
inline constexpr float kJustPlannedMark = -1000.1f;

/** Score = base × multiplier + addend. */
struct CAIScoreWeight {
    float multiplier = 1.0f;
    float addend = 0.0f;
};

/** A commander's weights of one kind by province: the few provinces given one, in the order they
 *  were first given it; every other province reads as untouched. The timed weights number at most
 *  kMaxProvinceModifiers, so a table by province of the map (20 KiB at 2,600 provinces, for every
 *  commander) would hold nearly nothing but untouched entries. */
class CProvinceWeights {
public:
    CAIScoreWeight Get(int32_t provinceId) const
    {
        for (const Entry& e : entries)
            if (e.province == provinceId)
                return e.weight;
        return CAIScoreWeight{};
    }
    /** The province's entry, made untouched when it has none. */
    CAIScoreWeight& Edit(int32_t provinceId)
    {
        for (Entry& e : entries)
            if (e.province == provinceId)
                return e.weight;
        entries.push_back({provinceId, CAIScoreWeight{}});
        return entries.back().weight;
    }
    /** Every province untouched again. */
    void Clear() { entries.clear(); }
    /** The provinces given a weight. */
    size_t GetCount() const { return entries.size(); }

private:
    struct Entry {
        int32_t province;
        CAIScoreWeight weight;
    };
    std::vector<Entry> entries;
};

class CAIAirCommander : public CAIPeon {
public:
    /** The weight tables take one entry per province of the map once one is set. */
    explicit CAIAirCommander(CAIAgent* king);
    CAIAirCommander(const CAIAirCommander&) = delete;
    CAIAirCommander& operator=(const CAIAirCommander&) = delete;
    ~CAIAirCommander() override;

    /** Sorts the divisions once, then wakes every game hour. */
    void Start() override;
    /** Drops the planner, sends the airdrop plans home, frees every request and timed weight and
     *  disposes of the plans of the country's air units, so that nothing names it afterwards. */
    void Stop() override;
    /** The hourly pass: base threats, then the reserve pass that starts plans and the review pass
     *  that proposes better ones; at peace only one full pass a week. */
    void OnTimer(uint32_t param) override;
    const char* GetTypeName() const override { return "AirCommander"; }
    void OnChildFinished(CAIAgent*) override {}
    void OnChildCancelled(CAIAgent*) override {}
    CUnitList* GetAirList() override { return &air_forces; }
    /** Takes command of an air unit that is not being destroyed while active. */
    bool AssignAirUnit(CAirUnit* air) override;
    void ReleaseAirUnit(CAirUnit* air) override;

    /** Creates the planner when there is none and updates it; also after the country's AI
     *  preferences were read or replaced. */
    int32_t RefreshPlanner();
    /** The planner's best type for a unit that is not one of its task forces; null without one. */
    CAIMissionTypePrefs* PickMissionType(CAirUnit* unit);
    CAITaskForcePlanner* GetPlanner() const { return planner; }

    // Airdrop requests, at most one per province, in the order of filing.
    /** Replaces any request for the province. */
    void AddAirdropRequest(uint32_t provinceId, const CGameDate& wished);
    /** The plan serving the last request for the province flies home and waits for its troops to leave. */
    void RemoveAirdropRequest(uint32_t provinceId);
    /** The first request no plan serves; null when none. */
    AirdropRequest* FirstFreeAirdropRequest() const;
    bool HasFreeAirdropRequest() const { return FirstFreeAirdropRequest() != nullptr; }

    // Timed weights of the naval-strike and air-superiority scores.
    void AddNavalStrikeModifier(uint32_t provinceId, const CGameDate& start, const CGameDate& end, float multiplier,
                                float addend);
    void AddAirSuperiorityModifier(uint32_t provinceId, const CGameDate& start, const CGameDate& end,
                                   float multiplier, float addend);
    /** Support targets from the fronts and the invasions, then the weights in force today; ended
     *  weights are deleted. */
    void RefreshProvinceTables();
    /** Every air base of the country: threatened by a lost battle, an enemy landing or march on it,
     *  or a supply line that does not reach it. */
    void AssessAirBaseThreats();
    bool IsAirBaseThreatened(CAirBase* base) const;

    // The plan choice.
    /** The better of the best strike plan and the best support plan, built but not started. */
    CAIAirPlan* ChoosePlan(CAIUnitTaskForce& group);
    /** The bases tried are the allied air bases, given or else looked up. */
    CAIAirPlan* ChooseStrikePlan(CAIUnitTaskForce& group, const std::vector<CAirBase*>* bases = nullptr);
    CAIAirPlan* ChooseSupportPlan(CAIUnitTaskForce& group, const std::vector<CAirBase*>* bases = nullptr);
    /** The unthreatened air bases of the country's alliance (or of the country alone), members in
     *  list order. */
    std::vector<CAirBase*> GetAlliedAirBases() const;

    /** Every weight back to {1.0, 0.0} and every flag to 0, the flags sized anew from the province
     *  count. */
    void ResetProvinceTables();
    /** An id outside the tables gives the untouched weight. */
    CAIScoreWeight GetNavalStrikeModifier(int32_t provinceId) const;
    CAIScoreWeight GetAirSuperiorityModifier(int32_t provinceId) const;
    /** 0 for an id outside the table. */
    uint32_t IsSupportTarget(int32_t provinceId) const;
    /** The air superiority weights by province; empty while none may differ from the untouched. */
    const CProvinceWeights& GetAirSuperiorityWeights() const;
    /** False for an id outside the tables: nothing changes. */
    bool SetNavalStrikeModifier(int32_t provinceId, CAIScoreWeight weight);
    bool SetAirSuperiorityModifier(int32_t provinceId, CAIScoreWeight weight);
    bool SetSupportTarget(int32_t provinceId, uint32_t flag);

    CUnitList air_forces;
    // Written only through the setters and the refresh, which note the entries they set.
    CProvinceWeights naval_strike_modifiers;
    CProvinceWeights air_superiority_modifiers;
    /** By province of the map, 0 or 1, once one is set. */
    std::vector<uint8_t> support_targets;
    /** Owned; null before the start and after the stop. */
    CAITaskForcePlanner* planner = nullptr;
    /** The first wake-up after construction plans nothing. */
    uint8_t first_wake = 1;
    /** Owned. */
    CLinkedList<AirdropRequest*> airdrop_requests;
    CLinkedList<ProvinceModifier*> naval_strike_records;
    CLinkedList<ProvinceModifier*> air_superiority_records;

private:
    /** Notes a province whose entries were set; true. */
    bool Touch(int32_t provinceId);
    /** False while every entry of the table is as the last putting back left it (untouched): the
     *  getters then answer without reading the table, whose entries lie far apart in memory. Set
     *  by every write of an entry, cleared where the tables are put back or emptied. */
    bool naval_strike_set = false;
    bool air_superiority_set = false;
    bool support_set = false;
    /** The provinces whose support flags may have been set since they were last put back. */
    std::vector<int32_t> touched_provinces;
    /** The country's air units for the hourly walks. */
    CAirUnitNodes air_unit_nodes;

    /** A King commands the unit (it is not yet this commander's). */
    bool KingCommands(CAirUnit* air) const;
    void ReservePass(int32_t hours, bool atWar, bool fullPass, bool& refreshed);
    void ReviewPass(int32_t hours, bool fullPass, bool& refreshed);
    void AbortAirdropPlan(AirdropRequest* request);
};

/** The country's air commander looked up once for the scope, when no outer scope holds it:
 *  weighing plans sends nothing, so the King's children stay as they are. */
class CHeldAirCommander {
public:
    explicit CHeldAirCommander(CCountry* country);
    CHeldAirCommander(const CHeldAirCommander&) = delete;
    CHeldAirCommander& operator=(const CHeldAirCommander&) = delete;
    ~CHeldAirCommander();

private:
    CAICountry* held = nullptr;
};

/** The country's controlled provinces' air bases, in province order. */
std::vector<CAirBase*> GetCountryAirBases(CCountry* country);
/** The same bases, kept from the last walk while it would find them again; valid until the next
 *  call for a country of the same slot. Empty without a country. */
const std::vector<CAirBase*>& KeptCountryAirBases(CCountry* country);
