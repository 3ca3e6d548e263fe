// The battle modifiers a round records on each division, and the land round's pure arithmetic.
#pragma once
#include <cstdint>

#include "combat/Combat.h"

// Columns of a division's 51 combat modifiers that the land round reads: the attack group from 0,
// the defence group from 19 (weather, night and terrain only).
inline constexpr int32_t kAttackNightColumn = 7;
inline constexpr int32_t kDefenceNightColumn = 26;
inline constexpr int32_t kRiverCrossingColumn = 16;
inline constexpr int32_t kAmphibiousColumn = 17;
inline constexpr int32_t kFortificationColumn = 18;
/** No column: the weather or terrain is outside its table. */
inline constexpr int32_t kNoModifierColumn = 51;

/** The column of a province terrain 0..7 for the attacker or the defender; 51 for any other. */
int32_t GetTerrainModifierIndex(int32_t terrain, bool attacker);
/** The battle modifier of terrain 0..7; -1 for any other. */
int32_t TerrainBattleModifier(int32_t terrain);
/** The battle modifier of weather 0..6; -1 for any other. */
int32_t WeatherBattleModifier(int32_t weather);
/** The leader's bonus x in terrain 0..7: combat 82 with the first trait, else 83 with the second. */
float LeaderTerrainBonus(int32_t terrain, uint32_t traits, float firstBonus, float secondBonus);
/** The winter specialist's weather bonus: 0.2 frozen, 0.25 snow and blizzard, else 0. */
float WinterSpecialistBonus(int32_t weather);

/**
 * The minister modifier of a division by combat constant 163: v its type's value, the brigades'
 * values those of its attached brigade types. Modes 2 to 5 leave v as it is without brigades.
 */
float CombineMinisterModifiers(int32_t mode, float v, const float* brigadeValues, int32_t brigadeCount);

/** An efficiency is never below 0.01: every division fires and defends a little. */
inline float FloorEfficiency(float e) { return e < 0.01f ? 0.01f : e; }
