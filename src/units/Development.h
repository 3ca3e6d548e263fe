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
};

/** A building for one province. */
class CProvinceDevelopment : public CDevelopment {
public:
    bool IsProvinceOrder() const override { return true; }

    /** The province that receives the building; 0 when none. */
    uint32_t location = 0;
};
