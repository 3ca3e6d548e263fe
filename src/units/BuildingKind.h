// The building vocabulary of the full saved form of a building (its `type` key).
#pragma once
#include <cstdint>

/** coastal_fort 2 ... rocket_test 10; ic for every other type. */
int32_t BuildingKindToken(int32_t type);
/** The reverse: ic gives 1, any other keyword 0. */
int32_t BuildingKindFromToken(int32_t keyword);
