// The unit database: division and brigade types with their models, as the unit loader fills it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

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
