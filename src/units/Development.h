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

    float daily_ic = 0.0f;
    uint8_t paused = 0;
    uint8_t finished = 0;
};
