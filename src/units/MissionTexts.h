// A mission in words: the kind's description, the target's name, the unit's status line and the
// mission panel. The composed texts are valid until the next call.
#pragma once
#include <cstdint>

class CMission;
class CUnit;

/** The text key of a kind ("MISSION_ATTACK"); null outside 0..33. */
const char* GetMissionKindKey(int32_t kind);
/** Null for kind 0 and kinds above 33. */
const char* GetMissionDescription(int32_t kind, bool naval);
const char* GetMissionTargetText(const CMission& mission);
const char* GetMissionStatusText(const CMission& mission, const CUnit& unit);
const char* GetMissionPanelText(const CMission& mission, const CUnit& unit);
