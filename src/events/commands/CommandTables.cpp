// Numbers the command rows post: unit-model attributes, terrain and weather modifiers, class
// codes, automatic-trade bases, the load-time types and the data sizes of the generic events.
#include "events/commands/CommandTables.h"

const CommandNumber kUnitAttributeTable[kUnitAttributeCount] = {
    {105, 0},  // soft_attack
    {106, 1},  // hard_attack
    {107, 2},  // air_attack
    {108, 3},  // sub_attack
    {109, 4},  // convoy_attack
    {110, 5},  // naval_attack
    {111, 7},  // strategic_attack
    {112, 8},  // defensiveness
    {113, 9},  // toughness
    {114, 10},  // softness
    {115, 11},  // suppression
    {116, 14},  // morale
    {117, 12},  // air_defense
    {118, 13},  // naval_defense
    {119, 16},  // build_cost
    {120, 15},  // build_time
    {121, 17},  // manpower
    {122, 18},  // speed
    {123, 19},  // max_organization
    {124, 20},  // transport_weight
    {125, 21},  // supply_consumption
    {126, 22},  // fuel_consumption
    {127, 23},  // range
    {128, 24},  // visibility
    {129, 26},  // air_detection
    {130, 27},  // sub_detection
    {131, 25},  // surface_detection
    {132, 28},  // aircraft_capacity
    {133, 29},  // transport_capacity
    {134, 30},  // speed_cap_art
    {135, 31},  // speed_cap_eng
    {136, 33},  // speed_cap_aa
    {137, 32},  // speed_cap_at
    {138, 34},  // out_of_fuel_speed
    {139, 35},  // no_fuel_combat_mod
    {140, 36},  // no_supplies_combat_mod
};

const CommandNumber kUnitModifierTable[kUnitModifierCount] = {
    {169, 1},  // blizzard_attack
    {170, 2},  // snow_attack
    {171, 3},  // frozen_attack
    {172, 4},  // rain_attack
    {173, 5},  // storm_attack
    {174, 6},  // muddy_attack
    {175, 7},  // night_attack
    {176, 9},  // desert_attack
    {177, 10},  // mountain_attack
    {178, 11},  // hill_attack
    {179, 12},  // forest_attack
    {180, 13},  // jungle_attack
    {181, 14},  // swamp_attack
    {182, 15},  // urban_attack
    {183, 16},  // river_attack
    {184, 17},  // shore_attack
    {186, 18},  // fort_attack
    {187, 20},  // blizzard_defense
    {188, 21},  // snow_defense
    {189, 22},  // frozen_defense
    {190, 23},  // rain_defense
    {191, 24},  // storm_defense
    {192, 25},  // muddy_defense
    {193, 26},  // night_defense
    {194, 28},  // desert_defense
    {195, 29},  // mountain_defense
    {196, 30},  // hill_defense
    {197, 31},  // forest_defense
    {198, 32},  // jungle_defense
    {199, 33},  // swamp_defense
    {200, 34},  // urban_defense
    {201, 36},  // blizzard_move
    {202, 37},  // snow_move
    {203, 38},  // frozen_move
    {204, 39},  // rain_move
    {205, 40},  // storm_move
    {206, 41},  // muddy_move
    {207, 42},  // night_move
    {208, 44},  // desert_move
    {209, 45},  // mountain_move
    {210, 46},  // hill_move
    {211, 47},  // forest_move
    {212, 48},  // jungle_move
    {213, 49},  // swamp_move
    {214, 50},  // urban_move
    {298, 0},  // clear_attack
    {299, 8},  // plain_attack
    {300, 19},  // clear_defense
    {301, 27},  // plain_defense
    {302, 35},  // clear_move
    {303, 43},  // plain_move
};

const int16_t kLoadTimeCommandTypes[kLoadTimeCommandCount] = {
    11, 12, 56, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 105, 106, 107,
    108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
    124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139,
    140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155,
    156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171,
    172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 186, 187, 188,
    189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204,
    205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 222, 225, 226, 227, 228,
    229, 230, 231, 232, 233, 234, 235, 246, 247, 248, 249, 250, 256, 257, 258, 259,
    260, 261, 262, 263, 264, 265, 266, 268, 269, 270, 271, 272, 273, 274, 275, 276,
    277, 278, 279, 288, 289, 290, 292, 293, 294, 295, 296, 297, 298, 299, 300, 301,
    302, 303, 304, 307, 308, 309,
};

const CommandNumber kGenericEventSizes[kGenericEventCount] = {
    {59, 84},
    {140, 24},
    {278, 22},
    {293, 30},
    {361, 22},
    {363, 32},
    {364, 32},
    {365, 24},
    {366, 20},
    {368, 18},
    {369, 18},
    {370, 18},
    {371, 22},
    {372, 22},
    {373, 22},
    {374, 18},
    {379, 22},
    {380, 22},
    {381, 18},
    {383, 18},
    {392, 26},
    {393, 14},
    {403, 22},
    {404, 22},
    {405, 22},
    {406, 22},
    {407, 22},
    {408, 22},
    {409, 22},
    {410, 22},
    {423, 22},
    {441, 18},
    {444, 18},
    {501, 26},
    {509, 28},
    {511, 24},
    {512, 24},
    {515, 82},
    {516, 30},
    {517, 18},
    {518, 18},
};

/** By unit kind 0 land, 1 naval, 2 air, then any other kind. */
const int32_t kStrengthClassCodes[4] = {-2, -4, -3, -1};
/** The same for "demobilize" and "strength_cap"; any other kind sends which unchanged. */
const int32_t kDemobilizeClassCodes[3] = {-1, -2, -3};
/** Set stockpile, export and import, then clear stockpile, export and import; plus the resource. */
const uint16_t kAutoTradeBases[6] = {465, 471, 477, 483, 489, 495};
