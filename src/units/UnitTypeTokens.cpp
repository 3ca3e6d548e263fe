/*
 * Turns a division or brigade type number into the id of its script keyword. The first request
 * builds the keyword map and fills one table per kind; later requests only index those tables. Low
 * numbers take their word from the name lists, while the rest get a word made from a prefix and a
 * number.
 */
#include "units/UnitTypeTokens.h"

#include <cstdio>

#include "core/ScriptKeywords.h"

namespace {
constexpr uint32_t kTypeSlots = 140;

// The position in the list is the type number, so an entry added or moved in the middle shifts the
// keywords of all types after it.
const char* const kNamedDivisions[] = {
    "infantry",       "cavalry",        "motorized",       "mechanized",      "light_armor",
    "armor",          "paratrooper",    "marine",          "bergsjaeger",     "garrison",
    "hq",             "militia",        "multi_role",      "interceptor",     "strategic_bomber",
    "tactical_bomber", "naval_bomber",  "cas",             "transport_plane", "flying_bomb",
    "flying_rocket",  "battleship",     "light_cruiser",   "heavy_cruiser",   "battlecruiser",
    "destroyer",      "carrier",        "escort_carrier",  "submarine",       "nuclear_submarine",
    "transport",      "light_carrier",  "rocket_interceptor"};

// Ordered by type number like the divisions; index 0 is also the fallback for a number out of
// range.
const char* const kNamedBrigades[] = {
    "none",                  "artillery",             "sp_artillery",          "rocket_artillery",
    "sp_rct_artillery",      "anti_tank",             "tank_destroyer",        "light_armor_brigade",
    "heavy_armor",           "super_heavy_armor",     "armored_car",           "anti_air",
    "police",                "engineer",              "cag",                   "escort",
    "naval_asw",             "naval_anti_air_s",      "naval_radar_s",         "naval_fire_controll_s",
    "naval_improved_hull_s", "naval_torpedoes_s",     "naval_anti_air_l",      "naval_radar_l",
    "naval_fire_controll_l", "naval_improved_hull_l", "naval_torpedoes_l",     "cavalry_brigade",
    "sp_anti_air",           "medium_armor",          "floatplane",            "light_cag",
    "amph_armor",            "glider_armor",          "glider_artillery",      "super_heavy_artillery"};

constexpr uint32_t kNamedDivisionCount = sizeof kNamedDivisions / sizeof kNamedDivisions[0];
constexpr uint32_t kNamedBrigadeCount = sizeof kNamedBrigades / sizeof kNamedBrigades[0];

/** Named types first, then the reserved ones, then the numbered ones from index 41. */
int32_t TypeToken(uint32_t type, const char* const* named, uint32_t namedCount, char prefix)
{
    char word[32];
    if (type < namedCount)
        return LookupKeywordId(named[type]);
    // The 33 division names leave d_rsv_33 to d_rsv_40, the 36 brigade names b_rsv_36 to b_rsv_40.
    // Type 41 then becomes d_01 and the last one, 139, d_99.
    if (type <= 40)
        std::snprintf(word, sizeof word, "%c_rsv_%u", prefix, type);
    else
        std::snprintf(word, sizeof word, "%c_%02u", prefix, type - 40);
    return LookupKeywordId(word);
}

// The keyword table never changes: each type's token is looked up once. Readers ask for every
// type's token in turn to find the type of a key.
struct TypeTokens {
    int32_t division[kTypeSlots];
    int32_t brigade[kTypeSlots];
};

const TypeTokens& Tokens()
{
    // A static local is initialised once, on the first call, even if several threads ask together.
    static const TypeTokens tokens = [] {
        // The map has to exist before the loop looks up its words.
        BuildKeywordMap();
        TypeTokens made{};
        for (uint32_t t = 0; t < kTypeSlots; ++t) {
            made.division[t] = TypeToken(t, kNamedDivisions, kNamedDivisionCount, 'd');
            made.brigade[t] = TypeToken(t, kNamedBrigades, kNamedBrigadeCount, 'b');
        }
        return made;
    }();
    return tokens;
}
}  // namespace

int32_t DivisionTypeToken(uint32_t type) { return Tokens().division[type < kTypeSlots ? type : 0]; }

int32_t BrigadeTypeToken(uint32_t type) { return Tokens().brigade[type < kTypeSlots ? type : 0]; }
