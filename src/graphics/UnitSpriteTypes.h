// The names of the map's unit sprite types, as unit type files name them.
#pragma once
#include <cstdint>

/** The sprite type of the first name equal to the text, case aside; 140 when none is. */
int32_t GetSpriteTypeByName(const char* name);
