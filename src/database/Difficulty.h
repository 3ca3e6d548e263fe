// Difficulty modifiers: a percentage per group of countries, rule and difficulty level.
#pragma once
#include <cstdint>

class CCountry;

inline constexpr int kDifficultyGroups = 6;     // HUMAN, AI, AXIS, ALLIES, COMINTERN, NEUTRAL
inline constexpr int kDifficultyModifiers = 11; // INDUSTRY .. STOCKPILES
inline constexpr int kDifficultyLevels = 5;

enum DifficultyModifier : int32_t {
    kDifficultyIndustry, kDifficultyResources, kDifficultyManpower, kDifficultyResearch,
    kDifficultyOrganisation, kDifficultyCombat, kDifficultyMoveSpeed, kDifficultyDissent,
    kDifficultyDiplomacy, kDifficultyIntelligence, kDifficultyStockpiles
};

/** ((group * 11) + modifier) * 5 + level; percentages. */
extern int16_t DifficultyTable[kDifficultyGroups * kDifficultyModifiers * kDifficultyLevels];

/** Reads db\difficulty.csv into the table. */
void LoadDifficultyTable();

/** The level chosen for the game, as the user settings hold it (0..4 when valid). */
int32_t GetDifficultyLevel();

/** The factor of one rule for a country, never below -0.99; 0 for a null country. */
double GetDifficultyModifier(const CCountry* country, int32_t modifier);
