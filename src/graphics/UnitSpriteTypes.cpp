/*
 * Turns a unit sprite name into its type number: the named table is searched first, then names
 * generated from the number, and 140 stands for null or no match.
 */
#include "graphics/UnitSpriteTypes.h"

#include <cstdio>
#include <strings.h>

namespace {

struct SpriteName {
    const char* name;
    int32_t type;
};

const SpriteName kNamedSprites[] = {
    {"infantry", 0},       {"cavalry", 1},        {"motorized", 2},      {"mechanized", 3},
    {"l_panzer", 4},       {"panzer", 5},         {"paratrooper", 6},    {"marine", 7},
    {"bergsjaeger", 8},    {"fighter", 12},       {"interceptor", 13},   {"bomber", 14},
    {"tactical", 15},      {"cas", 16},           {"naval", 17},         {"transportplane", 18},
    {"battleship", 19},    {"battlecruiser", 21}, {"heavy_cruiser", 20}, {"light_cruiser", 22},
    {"destroyer", 23},     {"carrier", 24},       {"submarine", 25},     {"transport", 26},
    {"militia", 9},        {"garrison", 10},      {"hq", 11},            {"rocket", 27},
    {"nuclear_submarine", 28}, {"escort_carrier", 29}, {"flying_bomb", 30}, {"light_carrier", 31},
    {"rocket_interceptor", 32}};

}  // namespace

int32_t GetSpriteTypeByName(const char* name)
{
    if (!name)
        return 140;
    for (const SpriteName& s : kNamedSprites)
        if (strcasecmp(s.name, name) == 0)
            return s.type;
    char word[16];
    // Types 33 to 40 carry their own number and the later ones count from 1: 33 is d_rsv_33, 41 is
    // d_01 and 139 is d_99. The number is padded to two digits, so d_1 matches nothing.
    for (int32_t i = 33; i < 140; ++i) {
        if (i <= 40)
            std::snprintf(word, sizeof word, "d_rsv_%d", i);
        else
            std::snprintf(word, sizeof word, "d_%02d", i - 40);
        if (strcasecmp(word, name) == 0)
            return i;
    }
    return 140;
}
