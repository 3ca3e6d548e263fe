// The battle modifier keys and the land round's table lookups.
#include "combat/BattleModifiers.h"

namespace {

// Indexed directly by the BM_ values, so a new key must take the same place here as in the enum. A
// string left out shifts those after it and leaves a null at the end; one too many does not
// compile.
const char* const kBmKeys[BM_COUNT] = {
    "BM_AMPH_PENALTY",         "BM_BASE_PROXIMITY",     "BM_BLIZZARD",           "BM_CARRIER_DOCTRINE",
    "BM_DISSENT",              "BM_DIVISION_PENALTY",   "BM_DUGIN_MODIFIER",     "BM_ENCIRCLEMENT_PENALTY",
    "BM_ENVELOPMENT_PENALTY",  "BM_FOREST",             "BM_FORT_MODIFIER",      "BM_FROZEN",
    "BM_HQ_NEARBY",            "BM_JUNGLE",             "BM_LEADER_BONUS",       "BM_MARSH",
    "BM_MOUNTAIN",             "BM_HILLS",              "BM_MUDDY",              "BM_NIGHT_MODIFIER",
    "BM_PARATROOP_PENALTY",    "BM_RAIN",               "BM_RIVER_PENALTY",      "BM_SNOW",
    "BM_STORM_MODIFIER",       "BM_URBAN",              "BM_SHORE_BOMBARD",      "BM_NIGHT_FLYER",
    "BM_OFFENSIVE_DOCTRINE",   "BM_DEFENSIVE_DOCTRINE", "BM_SUPERIOR_TACTITIAN", "BM_STACKING_PENALTY",
    "BM_DIFFICULTY",           "BM_LACK_OF_SUPPLIES",   "BM_OUT_OF_FUEL",        "BM_DESERT",
    "BM_WEATHER_EQ",           "BM_MINISTER_MODS",      "BM_PANZER_LEADER",      "BM_COMMANDO",
    "BM_SEAWOLF",              "BM_MULTIPLE",           "BM_SURPRISE",           "BM_RADAR_STATION",
    "BM_COMBINED_ARMS",        "BM_BETTER_COMBINED_ARMS", "BM_EXPERIENCE",       "BM_INTERCEPT",
    "BM_MISSION_EFFICIENCY",   "BM_ESE",                "BM_AIRCOMBAT",          "BM_INTEL_ADVANTAGE",
    "BM_FLEET_DESTROYER",      "BM_TANK_BUSTER",        "BM_CARPET_BOMBER",      "BM_CLEAR",
    "BM_PLAIN",
};

// Province terrain 0..7 (plain, forest, mountain, desert, marsh, hills, jungle, urban) to the
// attack columns, which run plain, desert, mountain, hills, forest, jungle, marsh, urban from 8.
constexpr int32_t kBmTerrainAttackColumn[8] = {8, 12, 10, 9, 14, 11, 13, 15};
// Added to an attack column to reach the same column of the defence group: forest is 12 for the
// attacker and 12 + 19 = 31 for the defender.
constexpr int32_t kBmDefenceGroupOffset = 19;

// Indexed by province terrain in the same order as kBmTerrainAttackColumn; a change to one table
// has to be made in both.
constexpr int32_t kBmTerrainModifier[8] = {BM_PLAIN, BM_FOREST, BM_MOUNTAIN, BM_DESERT,
                                         BM_MARSH, BM_HILLS,  BM_JUNGLE,   BM_URBAN};
// Indexed by weather 0..6. WinterSpecialistBonus relies on the same numbering: 1 frozen, 3 snow, 5
// blizzard.
constexpr int32_t kBmWeatherModifier[7] = {BM_CLEAR, BM_FROZEN,        BM_RAIN, BM_SNOW,
                                         BM_STORM_MODIFIER, BM_BLIZZARD, BM_MUDDY};

// Leader trait bits of the terrain specialists; -1 none.
constexpr int32_t kBmTraitDesertFox = 18, kBmTraitJungle = 19, kBmTraitUrban = 20, kBmTraitForest = 21,
                  kBmTraitMountain = 22, kBmTraitHills = 23;
// One row for each terrain: the trait in the first place earns the first bonus, the one in the
// second place the second bonus.
constexpr int32_t kBmTerrainTraits[8][2] = {
    {-1, -1},                      // plain
    {kBmTraitForest, kBmTraitJungle},  // forest
    {kBmTraitMountain, kBmTraitHills}, // mountain
    {kBmTraitDesertFox, -1},         // desert
    {kBmTraitJungle, kBmTraitForest},  // marsh
    {kBmTraitHills, kBmTraitMountain}, // hills
    {kBmTraitJungle, kBmTraitForest},  // jungle
    {kBmTraitUrban, -1},             // urban
};

// The range test has to come before the shift: the tables hold -1 for no trait, and shifting by a
// negative count is undefined.
bool BmHasTraitBit(uint32_t traits, int32_t bit) { return bit >= 0 && bit < 32 && (traits & (1u << bit)) != 0; }

} // namespace

// Gives the key string, not a display text; null for an index outside the table.
const char* Combat::GetModifierName(int32_t index)
{
    return index >= 0 && index < BM_COUNT ? kBmKeys[index] : nullptr;
}

// The 51 returned for an unknown terrain lies one past a division's last column (0..50), so a
// caller must test for it before indexing. Forest gives 12 or 31.
int32_t GetTerrainModifierIndex(int32_t terrain, bool attacker)
{
    if (terrain < 0 || terrain > 7)
        return kNoModifierColumn;
    return kBmTerrainAttackColumn[terrain] + (attacker ? 0 : kBmDefenceGroupOffset);
}

int32_t TerrainBattleModifier(int32_t terrain) { return terrain >= 0 && terrain <= 7 ? kBmTerrainModifier[terrain] : -1; }

int32_t WeatherBattleModifier(int32_t weather) { return weather >= 0 && weather <= 6 ? kBmWeatherModifier[weather] : -1; }

// The bonuses do not add up. In forest a leader with both the forest and the jungle trait gets
// firstBonus alone; with the jungle trait alone, secondBonus.
float LeaderTerrainBonus(int32_t terrain, uint32_t traits, float firstBonus, float secondBonus)
{
    if (terrain < 0 || terrain > 7)
        return 0.0f;
    if (BmHasTraitBit(traits, kBmTerrainTraits[terrain][0]))
        return firstBonus;
    if (BmHasTraitBit(traits, kBmTerrainTraits[terrain][1]))
        return secondBonus;
    return 0.0f;
}

float WinterSpecialistBonus(int32_t weather)
{
    if (weather == 1)
        return 0.2f;
    if (weather == 3 || weather == 5)
        return 0.25f;
    return 0.0f;
}

float CombineMinisterModifiers(int32_t mode, float v, const float* brigadeValues, int32_t brigadeCount)
{
    if (!brigadeValues || brigadeCount <= 0) {
        // Without brigades every mode but 1 keeps the type's value; mode 1 only falls back to them.
        return v;
    }
    switch (mode) {
    case 1: {
        // The brigades are summed only when the type itself has no modifier.
        if (v != 0.0f)
            return v;
        float sum = 0.0f;
        for (int32_t i = 0; i < brigadeCount; ++i)
            sum += brigadeValues[i];
        return sum;
    }
    case 2: {
        float sum = v;
        // The mean runs over the nonzero values alone, since zero stands for no modifier: v 0.1
        // with brigades 0 and 0.3 gives 0.4 / 2 = 0.2.
        int32_t n = v != 0.0f ? 1 : 0;
        for (int32_t i = 0; i < brigadeCount; ++i)
            if (brigadeValues[i] != 0.0f) {
                sum += brigadeValues[i];
                ++n;
            }
        return n > 0 ? sum / static_cast<float>(n) : 0.0f;
    }
    case 3: {
        float sum = v;
        for (int32_t i = 0; i < brigadeCount; ++i)
            sum += brigadeValues[i];
        return sum;
    }
    case 4:
    case 5: {
        // Mode 4 picks the lowest and mode 5 the highest nonzero value. The flag lets the first
        // nonzero brigade replace a v of zero; otherwise v 0 with brigades -0.1 and -0.2 would
        // give 0 in mode 5 instead of -0.1.
        bool any = v != 0.0f;
        float best = v;
        for (int32_t i = 0; i < brigadeCount; ++i) {
            const float b = brigadeValues[i];
            if (b == 0.0f)
                continue;
            if (!any || (mode == 4 ? b < best : b > best))
                best = b;
            any = true;
        }
        return any ? best : 0.0f;
    }
    default:
        return v;
    }
}
