/*
 * Checks small helpers: the sine table and point rotation, upper-casing, bounded copying, number
 * parsing and the stopwatch. BuildMathTables runs before the table is read, and upper-casing picks
 * its code page through the global UserConfig, which the test points at a local object and clears
 * again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/MathTables.h"
#include "core/Stopwatch.h"
#include "core/TextUtilities.h"
#include "frontend/UserConfig.h"

namespace {

TEST(MathTables, SinesAndRotations)
{
    BuildMathTables();
    EXPECT_FLOAT_EQ(SineTable[0], 0.0f);
    EXPECT_FLOAT_EQ(SineTable[90], 1.0f);
    EXPECT_FLOAT_EQ(SineTable[30], 0.5f);
    // Index 449 is 359 + 90, the farthest entry needed when a cosine is read as the sine 90
    // degrees further on.
    EXPECT_FLOAT_EQ(SineTable[449], static_cast<float>(std::sin(449 * 0.017453292519444445)));
    struct Case {
        int16_t x, y, angle;
        int32_t ox, oy, wantX, wantY;
    };
    // Angles wrap, so 450 acts as 90. The offset is added after turning: (10, 0) by 180 about (5,
    // 5) gives (-5, 5). In the last row 40000 - 65536 = -25536.
    const Case cases[] = {
        {10, 0, 90, 0, 0, 0, 10},      {10, 0, 0, 0, 0, 10, 0},     {10, 0, 450, 0, 0, 0, 10},
        {10, 0, -90, 0, 0, 0, -10},    {10, 0, 180, 5, 5, -5, 5},   {7, 3, 360, 0, 0, 7, 3},
        {10, 10, 45, 0, 0, 0, 14},     {0, 0, 0, 40000, -40000, -25536, 25536},  // cut to 16 bits
    };
    for (const Case& c : cases) {
        // No case expects 99, so an output left unwritten shows up.
        int32_t x = 99, y = 99;
        RotatePoint(&x, &y, c.x, c.y, c.angle, c.ox, c.oy);
        EXPECT_EQ(x, c.wantX) << c.x << "," << c.y << " by " << c.angle;
        EXPECT_EQ(y, c.wantY) << c.x << "," << c.y << " by " << c.angle;
    }
}

TEST(TextUtilities, UpperCasingFollowsTheCodePageFlag)
{
    CUserConfig config;
    UserConfig = &config;
    char out[16];
    ToUpperText("abc \xE9\xFF\x9A\xF7z", out);
    EXPECT_STREQ(out, "ABC \xC9\x9F\x8A\xF7Z");
    config.SetCodePageFlag(1);
    // With the flag set, ASCII letters keep their case and only the upper half of the code page
    // changes.
    ToUpperText("abc\xE0\xB8\xFF\xB9", out);
    EXPECT_STREQ(out, "abc\xC0\xA8\xDF\xB9");
    UserConfig = nullptr;  // no settings yet: CP-1252
    char small[4];
    // Four bytes hold three letters and the terminator.
    ToUpperText("abcdef", small);
    EXPECT_STREQ(small, "ABC");
}

TEST(TextUtilities, CopiesAndNumbers)
{
    char out[5];
    CopyString("abc", out);
    EXPECT_STREQ(out, "abc");
    CopyString("abcdefgh", out);
    EXPECT_STREQ(out, "abcd");
    CopyString(nullptr, out);
    EXPECT_STREQ(out, "");
    EXPECT_DOUBLE_EQ(ParseDouble(" -12.5x"), -12.5);
    EXPECT_DOUBLE_EQ(ParseDouble("1e2"), 100.0);
    EXPECT_DOUBLE_EQ(ParseDouble("abc"), 0.0);
    EXPECT_DOUBLE_EQ(ParseDouble(nullptr), 0.0);
}

TEST(Stopwatch, CountsForward)
{
    CStopwatch w;
    w.Start();
    // Volatile keeps the compiler from dropping the loop, which would leave nothing to time.
    volatile unsigned sink = 0;
    for (int i = 0; i < 100000; ++i)
        sink = sink + static_cast<unsigned>(i);
    uint32_t e = w.Stop();
    EXPECT_EQ(e, w.elapsed);
    EXPECT_GT(e, 0u);
}

}  // namespace
