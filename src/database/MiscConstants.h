// The game constants of db\misc.txt: eleven blocks of numbers named by section and position, and
// the tuning constants derived from them once at start-up.
#pragma once
#include <cstdint>

enum class MiscSection : uint8_t {
    Economy, Intelligence, Diplomacy, Combat, Research, Trade, Ai, Mod, Mission, Map, Country, Count
};
inline constexpr int kMiscSectionCount = 11;
inline constexpr int kMiscSectionSize[kMiscSectionCount] = {87, 16, 16, 263, 15, 25, 37, 51, 90, 5, 45};
inline constexpr int kMiscTotalPositions = 650;

/** The section keyword of the file ("economy" ... "country"). */
const char* MiscSectionName(MiscSection section);

/** The raw blocks, adjacent in section order; zero until the file gives a value. */
struct CMiscBlocks {
    float economy[87];
    float intelligence[16];
    float diplomacy[16];
    float combat[263];
    float research[15];
    float trade[25];
    float ai[37];
    float mod[51];
    float mission[90];
    float map[5];
    float country[45];

    float* Section(MiscSection section);
    const float* Section(MiscSection section) const;
    /** 0.0 for a position outside the section. */
    float At(MiscSection section, int position) const;
};
static_assert(sizeof(CMiscBlocks) == kMiscTotalPositions * sizeof(float), "blocks are adjacent");

/** What one section yields: per position a float, an integer and up to two switches. */
template <int N>
struct CMiscDerived {
    float value[N] = {};
    int32_t integer[N] = {};
    uint8_t on[N] = {};
    uint8_t on2[N] = {};
};

/** The derived tuning constants; users read them as plain values. */
struct CGameConstants {
    CMiscDerived<87> economy;
    CMiscDerived<16> intelligence;
    CMiscDerived<16> diplomacy;
    CMiscDerived<263> combat;
    CMiscDerived<15> research;
    CMiscDerived<25> trade;
    CMiscDerived<37> ai;
    CMiscDerived<51> mod;
    CMiscDerived<90> mission;
    CMiscDerived<5> map;
    CMiscDerived<45> country;
    /** combat 155 + combat 156 (integers): chance of firing at the weakest or the best ship. */
    int32_t combatTargetChanceSum = 0;
    /** mod 7, the third and fourth level switches (3 or more; exactly 4). */
    uint8_t modLevel3 = 0;
    uint8_t modLevel4 = 0;
    /** Autosaves under dated names in place of autosave.kvg; no number of db\misc.txt sets it yet. */
    uint8_t datedAutosaves = 0;

    constexpr CGameConstants()
    {
        trade.value[19] = 9999999.0f;
        // Combat events until the file is read: 8 hours, and their loss factors from 233.
        combat.integer[232] = 8;
        constexpr float kEventLossFactors[28] = {1.5f, 1.0f,  1.0f, 1.25f, 1.0f, 1.25f, 1.5f, 1.0f, 0.9f,  1.0f,
                                                 1.0f, 1.75f, 0.8f, 0.8f,  1.2f, 1.2f,  1.0f, 1.0f, 1.0f,  0.5f,
                                                 0.75f, 0.5f, 0.25f, 0.5f, 1.0f, 0.8f, 1.5f, 1.0f};
        for (int i = 0; i < 28; ++i)
            combat.value[233 + i] = kEventLossFactors[i];
    }
};
extern CGameConstants GameConstants;

/** One rule of the derivation table. */
enum class MiscRule : uint8_t {
    Float,              // the value itself
    FloatX100,          // value * 100 (single precision)
    FloatX001,          // value * 0.01
    FloatPlus1,         // value + 1
    FloatOfInt,         // the integer part as a float
    FloatOfIntClamp100, // the integer part clamped to 0..100, as a float
    FloatPositive,      // the value, 0 when it is 0 or less
    FloatAbs,           // the magnitude
    FloatUnitOrOne,     // below 0 or above 1 becomes 1
    Int,                // truncation toward zero
    IntPlus1,           // truncation + 1
    IntOfX100,          // (value * 100) truncated
    IntNegative,        // truncation when the value is negative, else 0
    IntClamp100,        // truncation clamped to 0..100
    IntMax10000,        // truncation, at most 10000
    IntMinusOneBig,     // truncation; -1 becomes 10000000
    SwEq, SwNe, SwGt, SwGe, SwLt,  // switch against the argument; slot 0 is `on`, 1 is `on2`
};

struct MiscRuleRow {
    MiscSection section;
    uint16_t first, last;  // positions, inclusive
    MiscRule rule;
    int16_t argument;      // the comparison value of a switch
    uint8_t slot;          // 0 `on`, 1 `on2`
};
extern const MiscRuleRow kMiscRules[];
extern const int kMiscRuleCount;

/** Truncation toward zero, saturated at the 32-bit range (a huge value must not be undefined). */
int32_t MiscTruncate(float value);

/** Derives every constant from the blocks, in one pass (the positions that depend on two come last). */
void DeriveGameConstants(const CMiscBlocks& blocks, CGameConstants& out);

/** A random whole number 0..range-1 for a damage range read from the constants; no random part
 *  when the range is 0 or less (a file may give any value). */
int32_t MiscRandomPart(int32_t range);
