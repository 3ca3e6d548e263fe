// Sines in whole degrees and the point rotation built on them.
#pragma once
#include <cstdint>

inline constexpr int kSineTableSize = 450;  // 360 degrees and a quarter turn, so cos(a) = entry a + 90

extern float SineTable[kSineTableSize];

/** Fills the sine table; start-up calls it once. */
void BuildMathTables();

/** Rotates (x, y) by angle degrees about the origin; each result is cut to a signed 16-bit value. */
void RotatePoint(int32_t* outX, int32_t* outY, int16_t x, int16_t y, int16_t angle, int32_t originX, int32_t originY);
