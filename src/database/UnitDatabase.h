// The unit database: division and brigade types with their models and the brigades a type may take.
#pragma once
#include <cstdint>
#include <vector>

/** Division types 0 to 140; 140 is none. */
constexpr int32_t kDivisionTypeCount = 141;

/** The values a division takes from its model. */
struct CDivisionModel {
    float max_strength = 0.0f;
    float supply_consumption = 0.0f;
    float fuel_consumption = 0.0f;
    float transport_capability = 0.0f;
    float weight = 0.0f;
};

struct CDivisionTypeRecord {
    int32_t base_type = 140;
    std::vector<CDivisionModel> models;
    /** One mark per brigade type. */
    uint8_t allowed_brigades[kDivisionTypeCount] = {};
};

extern CDivisionTypeRecord DivisionTypes[kDivisionTypeCount];

/** 140 for a type outside the table. */
int32_t GetDivisionBaseType(uint32_t divisionType);
/** Null for a type or model outside the database. */
const CDivisionModel* GetDivisionModelRecord(uint32_t divisionType, uint32_t model);
/** False for types outside the table. */
bool IsBrigadeAllowedForDivisionType(uint32_t brigadeType, uint32_t divisionType);
/** Forgets every type's models and marks. */
void ClearUnitDatabase();
#include <memory>

#include "units/DivisionModel.h"

inline constexpr int kUnitTypeSlots = 140;
inline constexpr int kUpgradeTemplateSize = 51;
/** No division or brigade type. */
inline constexpr int kNoUnitType = 140;

struct CDivisionTypeInfo {
    int32_t base_type = 0;
    uint8_t allowed_by_default = 0;
    uint16_t upgrade_template[kUpgradeTemplateSize] = {};
    std::vector<std::unique_ptr<CUnitModelRecord>> models;
};

struct CBrigadeTypeInfo {
    /** 0 land, 1 air, 2 naval. */
    int32_t kind = 0;
    uint16_t upgrade_template[kUpgradeTemplateSize] = {};
    std::vector<std::unique_ptr<CUnitModelRecord>> models;
};

class CUnitDatabase {
public:
    /** At most kUnitTypeSlots each. */
    std::vector<CDivisionTypeInfo> division_types;
    std::vector<CBrigadeTypeInfo> brigade_types;
    int32_t model_picture_count = 0;

    /** Null for a type outside the table or a type without models; the first model past the end. */
    CUnitModelRecord* GetDivisionModel(uint32_t type, int32_t model) const;
    CUnitModelRecord* GetBrigadeModel(uint32_t type, int32_t model) const;
    void Clear();
};

extern CUnitDatabase UnitDatabase;
