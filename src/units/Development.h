// A production item of a country's production queue.
#pragma once
#include <cstdint>

class CDevelopment {
public:
    virtual ~CDevelopment() = default;
    virtual bool IsFinished() const { return finished != 0; }

    float daily_ic = 0.0f;
    uint8_t paused = 0;
    uint8_t finished = 0;
};
