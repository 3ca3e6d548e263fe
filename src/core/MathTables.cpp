/*
 * Tabulates the sines of whole degrees once and rotates points by lookup, so RotatePoint needs
 * BuildMathTables to have run.
 */
#include "core/MathTables.h"

#include <cmath>

float SineTable[kSineTableSize];

void BuildMathTables()
{
    // The degree-to-radian factor is 3.1415926535 / 180, not the exact one.
    for (int i = 0; i < kSineTableSize; ++i)
        SineTable[i] = static_cast<float>(std::sin(i * 0.017453292519444445));
}

void RotatePoint(int32_t* outX, int32_t* outY, int16_t x, int16_t y, int16_t angle, int32_t originX, int32_t originY)
{
    int a = angle % 360;
    // The remainder keeps the sign of angle: -90 becomes 270, and a + 90 never passes 449.
    if (a < 0)
        a += 360;
    double s = SineTable[a];
    double c = SineTable[a + 90];
    double rx = x * c - y * s + originX;
    double ry = x * s + y * c + originY;
    *outX = static_cast<int16_t>(static_cast<int64_t>(rx));
    *outY = static_cast<int16_t>(static_cast<int64_t>(ry));
}
