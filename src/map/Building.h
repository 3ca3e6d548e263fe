// A province's building of one type; empty slots point at one shared empty building.
#pragma once
#include <cstdint>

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

class CBuilding {
public:
    CBuilding() = default;
    explicit CBuilding(int32_t buildingType) : type(buildingType) {}
    virtual ~CBuilding() = default;

    int32_t type = kBuildingNone;
    /** Built size. */
    float size = 0.0f;
    /** Working value. */
    float current_size = 0.0f;
    int32_t location = 0;
};

class CAirBase : public CBuilding {
public:
    CAirBase() : CBuilding(kBuildingAirBase) {}
};

class CNavalBase : public CBuilding {
public:
    CNavalBase() : CBuilding(kBuildingNavalBase) {}
};

/** Type 0, every value 0: what a slot without a building points at. */
extern CBuilding EmptyBuilding;
