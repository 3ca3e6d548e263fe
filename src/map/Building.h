// A province's building of one type; empty slots point at one shared empty building. The cost
// table of db\building_costs.txt.
#pragma once
#include <cstdint>
#include <vector>

#include "core/LinkedList.h"
#include "core/NamedObject.h"
#include "core/ObjectId.h"

class CAIAirPlan;

enum BuildingType : int32_t {
    kBuildingNone = 0,
    kBuildingIndustry = 1,
    kBuildingCoastalFort = 2,
    kBuildingLandFort = 3,
    kBuildingAntiAir = 4,
    kBuildingInfrastructure = 5,
    kBuildingAirBase = 6,
    kBuildingNavalBase = 7,
    kBuildingRadarStation = 8,
    kBuildingNuclearReactor = 9,
    kBuildingRocketTestSite = 10,
};
constexpr int32_t kBuildingSlotCount = 11;

class CBuilding : public CNamedObject, public CScriptWritable {
public:
    CBuilding() = default;
    explicit CBuilding(int32_t buildingType) : type(buildingType) {}
    ~CBuilding() override = default;

    /** Reads the inside of a building block (either saved form) up to its closing brace; 0. */
    int32_t LoadFromScript(CStatementReader& reader) override;
    /** The short form: size and current_size, empty while size is 0 or below. */
    virtual CScriptNode* WriteSizes() const;
    virtual bool IsAirBase() const { return false; }
    virtual bool IsNavalBase() const { return false; }
    /** The full form: type, location, size, current_size. */
    CScriptNode* Write() override;

    /** Nuclear reactors and rocket test sites never work below 0.001. */
    void SetType(int32_t buildingType);
    /** Tooltip text in a static buffer that the next call overwrites. */
    const char* GetDescription() const;

    /** The province that owns the building. */
    int32_t location = 0;
    /** Built size. */
    float size = 0.0f;
    /** Working size; below size while damaged. */
    float current_size = 0.0f;
    int32_t type = kBuildingNone;

    /** Counts the air bases made and ended, the types set and the slots filled or emptied, so that
     *  a list of the air or naval bases found in provinces can tell it is stale. */
    static inline uint64_t air_base_changes = 0;
};

class CAirBase : public CBuilding {
public:
    static constexpr int32_t kMaxSortedProvinces = 10000;

    CAirBase() : CBuilding(kBuildingAirBase) { ++air_base_changes; }
    ~CAirBase() override { ++air_base_changes; }
    bool IsAirBase() const override { return true; }

    void RecountDivisions();
    /** The provinces by distance from the base (sorted on the first call); count is about how many lie in range. */
    const int32_t* GetProvincesInRange(float range, int32_t& count);
    void AddPlan(CAIAirPlan* plan) { plans.AddTail(plan); }
    void RemovePlan(CAIAirPlan* plan) { plans.Remove(plan); }

    bool IsThreatened() const { return threatened != 0; }

    CLinkedList<CObjectId> based_units;
    float division_count = 0.0f;
    /** Not owned. */
    CLinkedList<CAIAirPlan*> plans;
    /** Set by its controller's air commander: no plan should count on the base. */
    uint8_t threatened = 0;
    uint8_t provinces_sorted = 0;
    /** As long as the map needs (at most kMaxSortedProvinces), grown by GetProvincesInRange and
     *  never shrunk: a cell not yet sorted reads 0, as a full table's did. */
    std::vector<int32_t> provinces_by_distance;

    /** A range GetProvincesInRange searched and the count it found. */
    struct RangeAnswer {
        float range = 0.0f;
        /** -1: none kept. */
        int32_t count = -1;
    };
    static constexpr int32_t kKeptRangeAnswers = 4;
    /** The last ranges searched, valid while the search would read the same: the same base
     *  province, province records and count, and the same distances (see GetProvincesInRange). */
    RangeAnswer range_answers[kKeptRangeAnswers] = {};
    int32_t answers_location = -1;
    int32_t answers_provinces = -1;
    const void* answers_province_array = nullptr;
    uint32_t answers_distance_generation = 0;
    uint8_t answers_air_distances = 0;
    uint8_t next_range_answer = 0;
};

class CNavalBase : public CBuilding {
public:
    CNavalBase() : CBuilding(kBuildingNavalBase) {}
    bool IsNavalBase() const override { return true; }

    CLinkedList<CObjectId> based_units;
};

/** Type 0, every value 0: what a slot without a building points at. */
extern CBuilding EmptyBuilding;

/** The four cost tables by building type; 0 until the costs file is read. */
struct CBuildingCostTables {
    float cost[kBuildingSlotCount] = {};
    int16_t buildtime[kBuildingSlotCount] = {};
    float manpower[kBuildingSlotCount] = {};
    float size[kBuildingSlotCount] = {};
};
extern CBuildingCostTables BuildingCosts;

/** Reads db\building_costs.txt into BuildingCosts. */
void LoadBuildingCosts();
/** 10; 1 for infrastructure; 100 for industry and any other value. */
float GetBuildingMaxLevel(int32_t type);
/** The localised name; null outside 1 to 10. */
const char* GetBuildingTypeName(int32_t type);
/** The costs-file keyword; none outside 1 to 10. */
int32_t BuildingCostsToken(int32_t type);
/** The reverse; 0 for any other keyword. */
int32_t BuildingTypeFromCostsToken(int32_t keyword);
/** The class of the type (air base, naval base or plain) with SetType applied. */
CBuilding* CreateBuilding(int32_t type);
