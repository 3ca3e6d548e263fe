// Model records of division and brigade types; a country keeps one per type with its additions.
#pragma once
#include <cstdint>

class CUnitModelRecord {
public:
    virtual ~CUnitModelRecord() = default;
    virtual bool IsLand() const { return false; }
    virtual bool IsNaval() const { return false; }
    virtual bool IsAir() const { return false; }

    int32_t type_index = -1;
    float cost = 0.0f;
    int32_t build_time = 0;
    float manpower = 0.0f;
    float supply_consumption = 0.0f;
};

class LandDivision : public CUnitModelRecord {
public:
    bool IsLand() const override { return true; }
};

class NavalDivision : public CUnitModelRecord {
public:
    bool IsNaval() const override { return true; }
};

class AirDivision : public CUnitModelRecord {
public:
    bool IsAir() const override { return true; }
};
