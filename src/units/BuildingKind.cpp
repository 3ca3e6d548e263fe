#include "units/BuildingKind.h"

namespace {
// Keyword ids of the full form, indexed by building type 2 to 10.
constexpr int32_t kKindKeywords[11] = {0, 0, 1047, 1048, 1045, 1046, 1049, 1050, 1051, 1052, 1053};
constexpr int32_t kKeyIc = 226;
}  // namespace

int32_t BuildingKindToken(int32_t type)
{
    return type >= 2 && type <= 10 ? kKindKeywords[type] : kKeyIc;
}

int32_t BuildingKindFromToken(int32_t keyword)
{
    if (keyword == kKeyIc)
        return 1;
    for (int32_t type = 2; type <= 10; ++type)
        if (kKindKeywords[type] == keyword)
            return type;
    return 0;
}
