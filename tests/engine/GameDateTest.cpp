/*
 * Checks calendar dates as plain arithmetic on a year of 12 months of 30 days, with hour, day and
 * month counted from zero, and then as text. The arithmetic tests work on local values, while the
 * tick and text tests go through shared globals: the start date, the game timer, the text database
 * and the two patterns. Those globals have to be set before the call that reads them, and patterns
 * stay loaded until they are overwritten.
 */
#include "core/GameDate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "core/TextDB.h"

namespace {

struct Fields {
    int hour, day, month, year;
};

void ExpectDate(const CGameDate& d, Fields f)
{
    EXPECT_EQ(d.hour, f.hour);
    EXPECT_EQ(d.day, f.day);
    EXPECT_EQ(d.month, f.month);
    EXPECT_EQ(d.year, f.year);
}

TEST(GameDate, LayoutAndConstruction)
{
    CGameDate d(5, 13, 2, 1936);
    unsigned char bytes[6];
    std::memcpy(bytes, &d, 6);
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(bytes[1], 13);
    EXPECT_EQ(bytes[2], 2);
    // The year is read from bytes 4 and 5, low byte first; byte 3 is left unchecked.
    EXPECT_EQ(bytes[4] | (bytes[5] << 8), 1936);
    EXPECT_EQ(d.GetDay(), 13);
    ExpectDate(CGameDate(), {0, 0, 0, 0});
}

TEST(GameDate, ArithmeticWrapsThroughTotalHours)
{
    CGameDate d(23, 29, 11, 1936);
    d.AddHours(1);
    ExpectDate(d, {0, 0, 0, 1937});

    CGameDate e(7, 0, 0, 1937);
    e.AddDays(-1);
    ExpectDate(e, {7, 29, 11, 1936});

    CGameDate m(3, 4, 11, 1936);
    // Month 11 plus 13 is 24, which is two whole years and month 0, so 1936 becomes 1938.
    m.AddMonths(13);
    ExpectDate(m, {3, 4, 0, 1938});

    CGameDate y(3, 4, 5, 1936);
    y.AddYears(2);
    ExpectDate(y, {3, 4, 5, 1938});

    CGameDate total(0, 0, 0, 1);
    // One year is 12 * 30 * 24 = 8640 hours.
    EXPECT_EQ(total.TotalHours(), 8640);
    CGameDate from;
    from.FromHours(-1);
    // A negative total borrows nothing from the larger fields: -1 hour stays hour -1, which lets a
    // date also hold a signed span.
    ExpectDate(from, {-1, 0, 0, 0});
}

TEST(GameDate, SpansSumAndDifference)
{
    CGameDate a(0, 10, 3, 1940), b(1, 10, 3, 1940), span;
    // The result is the object minus the second argument, written to the first: 0:00 less 1:00
    // gives -1 hour.
    a.Difference(span, b);
    ExpectDate(span, {-1, 0, 0, 0});
    a.Difference(span, a);
    ExpectDate(span, {0, 0, 0, 0});

    CGameDate sum;
    a.Sum(sum, CGameDate(0, 0, 6, 1));
    ExpectDate(sum, {0, 10, 9, 1941});
    ExpectDate(a, {0, 10, 3, 1940});

    CGameDate s(0, 0, 0, 1941);
    s.SubtractSpan(CGameDate(1, 0, 0, 0));
    ExpectDate(s, {23, 29, 11, 1940});
}

TEST(GameDate, Comparisons)
{
    CGameDate a(4, 5, 6, 1939), same(4, 5, 6, 1939);
    EXPECT_FALSE(a.IsAfter(same));
    EXPECT_TRUE(a.IsAtOrAfter(same));
    CGameDate newYear(0, 0, 0, 1937), lastHour(23, 29, 11, 1936);
    EXPECT_TRUE(newYear.IsAfter(lastHour));
    EXPECT_FALSE(lastHour.IsAfter(newYear));
    EXPECT_FALSE(lastHour.IsAtOrAfter(newYear));
    CGameDate reservedDiffers = same;
    // Were this field part of the comparison, 9 against 0 would make the date count as later.
    reservedDiffers.reserved = 9;
    EXPECT_FALSE(reservedDiffers.IsAfter(same));
}

TEST(GameDate, TicksCountFromTheStartDate)
{
    GlobalData.startDate = CGameDate(0, 0, 0, 1936);
    CGameTimer timer;
    timer.ticksPerHour = 25;
    GameTimer = &timer;
    EXPECT_EQ(GlobalData.startDate.ToTicks(), 0);
    EXPECT_EQ(CGameDate(2, 0, 0, 1936).ToTicks(), 50);
    // One hour before the start at 25 ticks an hour gives -25, so earlier dates count below zero.
    EXPECT_EQ(CGameDate(23, 29, 11, 1935).ToTicks(), -25);
    // Clears the pointer to the local timer before it goes out of scope; with no timer, an hour
    // counts as 66 ticks.
    GameTimer = nullptr;
    EXPECT_EQ(CGameDate(1, 0, 0, 1936).ToTicks(), 66);
    GlobalData.startDate = CGameDate();
}

TEST(GameDate, MonthTags)
{
    EXPECT_STREQ(MonthShortTags[4], "MAYS");
    EXPECT_STREQ(MonthLongTags[4], "MAY");
    EXPECT_STREQ(MonthLongTags[2], "MARCH");
    EXPECT_STREQ(MonthShortTags[11], "DEC");
}

void SetText(const char* tag, const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    TextDB.Set(tag, copy);
}

TEST(GameDate, TextsFollowThePatterns)
{
    TextDB.Clear();
    SetText("MARCH", "March");
    SetText("MAR", "Mar");
    SetText("MAY", "May");
    SetText("MAYS", "May.");
    const CGameDate date(5, 13, 2, 1936);
    char out[kGameDateTextSize];
    FormatGameDate(out, date);
    EXPECT_STREQ(out, "March 14, 1936");
    FormatGameDateShort(out, date);
    EXPECT_STREQ(out, "Mar 14, 1936");
    FormatGameDateAlt(out, date);
    EXPECT_STREQ(out, "5:00 March 14, 1936");
    FormatGameDateAltShort(out, date);
    EXPECT_STREQ(out, "5:00 Mar 14, 1936");
    EXPECT_STREQ(CGameDate(0, 0, 4, 1936).GetMonthName(), "May.");
    FormatGameDate(out, CGameDate(0, 0, 4, 1936));
    EXPECT_STREQ(out, "May 1, 1936");

    // Localised patterns replace the defaults; only D, H, M and Y are special.
    SetText("DATE", "d/D-M-Y x");
    SetText("TIME", std::string(300, 'H').c_str());
    LoadDatePatterns();
    FormatGameDate(out, date);
    EXPECT_STREQ(out, "d/14-March-1936 x");
    EXPECT_EQ(std::strlen(TimePattern), 255u);
    FormatGameDateAlt(out, date);
    EXPECT_EQ(std::strlen(out), 255u);  // cut to the output buffer

    char small[6];
    FormatGameDate(small, date);
    // The limit is the size of the array passed in: five characters and the terminator.
    EXPECT_STREQ(small, "d/14-");

    // A missing key gives the database's missing-key text; a span's negative month stays in the table.
    TextDB.Clear();
    // Clearing the texts leaves the loaded patterns as they were, so both are put back by hand.
    std::strcpy(DatePattern, "M D, Y");
    std::strcpy(TimePattern, "H:00 M D, Y");
    FormatGameDate(out, CGameDate(0, 0, -1, 0));
    EXPECT_EQ(std::string(out), "UNKNOWN STRING WANTED\n 1, 0");
}

}  // namespace
