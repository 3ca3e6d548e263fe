// Numbers the command rows post, kept as data: made once from the rules and checked by a test.
#pragma once
#include <cstdint>

struct CommandNumber {
    int16_t code;    // a command code, or an event type for the sizes
    int16_t number;  // the attribute, the modifier or the data size
};

inline constexpr int kUnitAttributeCount = 36;
inline constexpr int kUnitModifierCount = 51;
inline constexpr int kLoadTimeCommandCount = 182;
inline constexpr int kGenericEventCount = 41;

/** Codes 105..140 and the attribute each posts. */
extern const CommandNumber kUnitAttributeTable[kUnitAttributeCount];
/** Codes 169..214 (not 185) and 298..303 and the modifier each posts. */
extern const CommandNumber kUnitModifierTable[kUnitModifierCount];
/** The types a scenario's starting technology applies while its country is read. */
extern const int16_t kLoadTimeCommandTypes[kLoadTimeCommandCount];
/** The event types built by the generic constructors and their data sizes. */
extern const CommandNumber kGenericEventSizes[kGenericEventCount];
extern const int32_t kStrengthClassCodes[4];
extern const int32_t kDemobilizeClassCodes[3];
extern const uint16_t kAutoTradeBases[6];

/** -1 for a code without one. */
int32_t UnitAttributeOfCode(int32_t code);
int32_t UnitModifierOfCode(int32_t code);
bool IsLoadTimeCommand(int32_t type);
/** 0 for a type no generic constructor builds. */
int32_t GenericEventSize(int32_t type);
