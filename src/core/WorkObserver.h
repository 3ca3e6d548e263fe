// Where a benchmark sees a game hour's time go: the computer's agents and the units report the
// start and end of each wake-up, hook and unit hour. Null outside benchmarks, and it only watches.
#pragma once
#include <cstdint>

enum class WorkKind : uint8_t {
    AgentWakeUp,  // an agent's or plan's tick (the object is a CAIObject)
    AgentHook,    // a hub hook of an agent (a CAIObject)
    UnitHour,     // a unit's hourly event (a CUnit)
};

extern void (*WorkObserver)(const void* object, WorkKind kind, bool begin);

/** Reports the work's start now and its end when it goes out of scope. */
class CWorkScope {
public:
    CWorkScope(const void* object, WorkKind kind) : object_(object), kind_(kind)
    {
        if (WorkObserver)
            WorkObserver(object_, kind_, true);
    }
    ~CWorkScope()
    {
        if (WorkObserver)
            WorkObserver(object_, kind_, false);
    }
    CWorkScope(const CWorkScope&) = delete;
    CWorkScope& operator=(const CWorkScope&) = delete;

private:
    const void* object_;
    WorkKind kind_;
};
