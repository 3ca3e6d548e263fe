// A unit's mission.
#pragma once
#include <cstdint>

enum MissionKind : int32_t {
    MISSION_NONE = 0,
    MISSION_ATTACK = 1,
    MISSION_REBASE = 2,
    MISSION_SUPPORT_ATTACK = 4,
    MISSION_SUPPORT_DEFENSE = 5,
    MISSION_RESERVES = 6,
    MISSION_CONVOY_RAIDING = 23,
    MISSION_NAVAL_SCRAMBLE = 33,
};

class CMission {
public:
    int32_t kind = MISSION_NONE;
};
