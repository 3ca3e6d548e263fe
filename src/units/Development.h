// A production item of a country's production queue.
#pragma once
#include <cstdint>

#include "core/DynamicReceiver.h"

// Orders about an item (priority, update, cancel) name it by its id in the dynamic registry.
class CDevelopment : public CDynamicReceiver {
public:
    CDevelopment() = default;
    ~CDevelopment() override = default;
    virtual bool IsFinished() const { return finished != 0; }
    /** A building order for a province. */
    virtual bool IsProvinceOrder() const { return false; }

    float daily_ic = 0.0f;
    uint8_t paused = 0;
    uint8_t finished = 0;

    // Production order kinds and the counts the deployment rules read
    virtual bool IsDivisionOrder() const { return false; }
    virtual bool IsBrigadeOrder() const { return false; }
    virtual bool IsConvoyOrder() const { return false; }
    /** Parts still to be built. */
    int32_t quantity = 0;
    /** Parts finished and waiting in the pool for deployment. */
    int32_t ready = 0;
};

/** A building for one province. */
class CProvinceDevelopment : public CDevelopment {
public:
    bool IsProvinceOrder() const override { return true; }

    /** The province that receives the building; 0 when none. */
    uint32_t location = 0;
    // Production order kinds and the counts the deployment rules read
    /** Province building slot 1 to 10. */
    int32_t building_type = 0;
};

// Production order kinds and the counts the deployment rules read
/** A new division of a type and model. */
class CDivisionDevelopment : public CDevelopment {
public:
    bool IsDivisionOrder() const override { return true; }
    bool IsNavalType() const;
    bool IsAirType() const;

    /** Division type; 140 none. */
    uint32_t division_type = 140;
    int32_t division_model = 0;
};

/** A brigade waiting to be attached to a division. */
class CBrigadeDevelopment : public CDevelopment {
public:
    bool IsBrigadeOrder() const override { return true; }
    /** The brigade type's kind is naval. */
    bool IsNavalBrigade() const;

    uint32_t brigade_type = 0;
    int32_t brigade_model = 0;
    /** Where the brigade is to join its division; 0: the capital. */
    int32_t target_province = 0;
};

/** Transports or escorts for the convoy pools. */
class CConvoyDevelopment : public CDevelopment {
public:
    bool IsConvoyOrder() const override { return true; }

    uint32_t convoy_kind = 0;
};
