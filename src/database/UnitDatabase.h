// The unit database: per division type its base type, its models and the brigades it may take.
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
