// The one draw of an invasion's launch: which used landing an army left behind sails for later.
#pragma once
#include <cstdint>

/** truncate(draw × count / 32767), in 64 bits, at most count − 1; 0 without landings. */
int32_t PickLandingIndex(int32_t draw, int32_t count);
