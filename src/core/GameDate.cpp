/*
 * Calendar arithmetic on a year of twelve 30-day months, the text form of a date, and its reading
 * from and writing to script blocks. Most arithmetic flattens the fields to a count of hours and
 * splits the result again through FromHours, so carries between fields need no code of their own.
 * Text comes from expanding one of two global patterns; LoadDatePatterns has to run before
 * formatting for the localised layout to show.
 */
#include "core/GameDate.h"

#include "core/ScriptNode.h"

#include <charconv>
#include <cstring>

#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"

char DatePattern[kDatePatternSize] = "M D, Y";
char TimePattern[kDatePatternSize] = "H:00 M D, Y";

// Keys into the text database, not display text. The short key for May is MAYS, since MAY is the
// long table's key and would fetch the long name.
const char* const MonthShortTags[12] = {"JAN", "FEB", "MAR", "APR", "MAYS", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char* const MonthLongTags[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                       "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

namespace {
const char* GameText(const char* key) { return TextDB.GetText(key); }

constexpr int32_t kHoursPerDay = 24;
constexpr int32_t kHoursPerMonth = 720;
constexpr int32_t kHoursPerYear = 8640;

// Totals wrap like the 32-bit arithmetic they stand for, without signed overflow.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Takes wider fields than CGameDate holds, so AddDays and AddMonths can pass a day or month far
// past the int8_t range. The sum is cut to 32 bits only at the end.
int32_t Total(int32_t hour, int32_t day, int32_t month, int32_t year)
{
    return Wrap(int64_t(hour) + 24 * (int64_t(day) + 30 * (int64_t(month) + 12 * int64_t(year))));
}

void CopyPattern(char* pattern, const char* text)
{
    // A null text leaves the current pattern, built-in or loaded earlier, in place.
    if (!text)
        return;
    size_t n = std::strlen(text);
    if (n >= kDatePatternSize)
        n = kDatePatternSize - 1;
    std::memcpy(pattern, text, n);
    pattern[n] = 0;
}

class Output {
public:
    Output(char* out, size_t size) : out_(out), size_(size) {}
    void Put(char c)
    {
        // One byte is held back for the NUL that End writes; with size 0 nothing is stored, and
        // surplus characters are dropped silently.
        if (used_ + 1 < size_)
            out_[used_++] = c;
    }
    void Put(const char* text)
    {
        while (text && *text)
            Put(*text++);
    }
    void PutInt(int32_t v)
    {
        char buffer[16];
        auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
        *r.ptr = 0;
        Put(buffer);
    }
    void End()
    {
        if (size_)
            out_[used_] = 0;
    }

private:
    char* out_;
    size_t size_;
    size_t used_ = 0;
};

// Expands D, H, M and Y and copies other characters, so a pattern's literal text cannot contain
// those capitals. Days are stored from 0 but shown from 1: "M D, Y" with day 0, month 0, year 1936
// gives the JANUARY text followed by " 1, 1936". Inserted month names are not scanned again.
void Format(char* out, size_t size, const CGameDate& date, const char* pattern, const char* const* tags)
{
    Output o(out, size);
    for (const char* p = pattern; *p; ++p) {
        switch (*p) {
        case 'D': o.PutInt(date.day + 1); break;
        case 'H': o.PutInt(date.hour); break;
        case 'M': {
            // A span may hold a negative month; keep the index inside the table.
            int m = date.month % 12;
            if (m < 0)
                m += 12;
            o.Put(GameText(tags[m]));
            break;
        }
        case 'Y': o.PutInt(date.year); break;
        default: o.Put(*p); break;
        }
    }
    o.End();
}
}  // namespace

// 9000 hours is year 1 with 360 left, which makes month 0, day 15, hour 0. For -25 the result is
// day -1, hour -1, which TotalHours turns back into -25.
void CGameDate::FromHours(int32_t t)
{
    year = static_cast<int16_t>(t / kHoursPerYear);
    const int32_t r = t % kHoursPerYear;
    month = static_cast<int8_t>(r / kHoursPerMonth);
    const int32_t r2 = r % kHoursPerMonth;
    day = static_cast<int8_t>(r2 / kHoursPerDay);
    hour = static_cast<int8_t>(r2 % kHoursPerDay);
}

void CGameDate::AddHours(int32_t hours) { FromHours(Wrap(int64_t(TotalHours()) + hours)); }

void CGameDate::AddDays(int32_t days) { FromHours(Total(hour, Wrap(int64_t(day) + days), month, year)); }

void CGameDate::AddMonths(int32_t months) { FromHours(Total(hour, day, Wrap(int64_t(month) + months), year)); }

// There is no trip through FromHours, so the other fields keep their values even when out of
// range. The sum wraps at 16 bits: 1936 plus 65535 gives 1935.
void CGameDate::AddYears(uint16_t years) { year = static_cast<int16_t>(static_cast<uint16_t>(year) + years); }

void CGameDate::SubtractSpan(const CGameDate& span)
{
    FromHours(Wrap(int64_t(TotalHours()) - span.TotalHours()));
}

void CGameDate::Sum(CGameDate& out, const CGameDate& span) const
{
    // Assigning a fresh date also zeroes the reserved byte of out, which FromHours alone would
    // leave as it was. out may be this object or span, as both totals are taken before it is
    // written.
    CGameDate result;
    result.FromHours(Wrap(int64_t(TotalHours()) + span.TotalHours()));
    out = result;
}

void CGameDate::Difference(CGameDate& out, const CGameDate& other) const
{
    CGameDate result;
    result.FromHours(Wrap(int64_t(TotalHours()) - other.TotalHours()));
    out = result;
}

// Compares from the year down, so it agrees with TotalHours only while the fields are in range:
// day 30 of month 0 counts as earlier than day 0 of month 1, although both total 720 hours.
bool CGameDate::IsAfter(const CGameDate& o) const
{
    if (year != o.year)
        return year > o.year;
    if (month != o.month)
        return month > o.month;
    if (day != o.day)
        return day > o.day;
    return hour > o.hour;
}

// Equal dates give true, since neither is after the other.
bool CGameDate::IsAtOrAfter(const CGameDate& o) const { return !o.IsAfter(*this); }

const char* CGameDate::GetMonthName() const
{
    int m = month % 12;
    if (m < 0)
        m += 12;
    return GameText(MonthShortTags[m]);
}

void LoadDatePatterns()
{
    CopyPattern(DatePattern, GameText("DATE"));
    CopyPattern(TimePattern, GameText("TIME"));
}

void FormatGameDate(char* out, size_t size, const CGameDate& d) { Format(out, size, d, DatePattern, MonthLongTags); }
void FormatGameDateShort(char* out, size_t size, const CGameDate& d) { Format(out, size, d, DatePattern, MonthShortTags); }
void FormatGameDateAlt(char* out, size_t size, const CGameDate& d) { Format(out, size, d, TimePattern, MonthLongTags); }
void FormatGameDateAltShort(char* out, size_t size, const CGameDate& d) { Format(out, size, d, TimePattern, MonthShortTags); }

namespace {
int32_t Clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : (value > high ? high : value); }

void ReportDateValue(CStatementReader& reader, const char* format)
{
    LogDebug(format, reader.rhs.text, reader.FileName(), reader.MessageLine());
    ++ExternalErrorCount;
}

// Day and hour: a number is clamped; another kind of value keeps the field. Both are reported.
void ReadDayOrHour(CStatementReader& reader, int8_t& field, int32_t high, const char* message)
{
    // The value is clamped whether or not ValidationSwitch is set; the switch governs only the
    // message and the error count.
    const bool number = reader.rhs.kind == kTokenNumber;
    const int32_t value = TextToInt(reader.rhs.text);
    if (ValidationSwitch && (!number || value < 0 || value > high))
        ReportDateValue(reader, message);
    if (number)
        field = static_cast<int8_t>(Clamp(value, 0, high));
}
}  // namespace

// Keys may come in any order; a repeated key overwrites the earlier value and a missing one leaves
// its field as it was. Fields read before an error or the end of input stay changed.
int32_t CGameDate::Read(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return r;
        switch (reader.lhs.kind) {
        case kKeyYear:
            // The calendar's year is 16 bits and never before year 0: a value outside is clamped
            // rather than wrapped into some other year.
            if (reader.rhs.kind == kTokenNumber) {
                const int32_t value = TextToInt(reader.rhs.text);
                if (ValidationSwitch && (value < 0 || value > INT16_MAX))
                    ReportDateValue(reader, "\tERROR : Incorrect value [%s] for Year (numbers from 0-32767 are "
                                            "accepted) in '%s', line %d.\n");
                year = static_cast<int16_t>(Clamp(value, 0, int32_t(INT16_MAX)));
            }
            break;
        case kKeyMonth:
            // Relies on the twelve month keywords having consecutive values from kKeyJanuary, as
            // Write does. Numbers count from 0, so 11 is December and 12 is clamped to it.
            if (reader.rhs.kind >= kKeyJanuary && reader.rhs.kind < kKeyJanuary + 12) {
                month = static_cast<int8_t>(reader.rhs.kind - kKeyJanuary);
            } else {
                // Unlike day and hour, a value that is no number still counts by its digits.
                const int32_t value = TextToInt(reader.rhs.text);
                if (ValidationSwitch && (reader.rhs.kind != kTokenNumber || value < 0 || value > 11))
                    ReportDateValue(reader, "\tERROR : Incorrect value [%s] for Month (month name or number "
                                            "0-11 are accepted) in '%s', line %d.\n");
                month = static_cast<int8_t>(Clamp(value, 0, 11));
            }
            break;
        case kKeyDay:
            ReadDayOrHour(reader, day, 29,
                          "\tERROR : Incorrect value [%s] for Day (a game month has 30 days, strating from 0, "
                          "i.e. numbers from 0-29 are accepted) in '%s', line %d.\n");
            break;
        case kKeyHour:
            ReadDayOrHour(reader, hour, 23,
                          "\tERROR : Incorrect value [%s] for Hour (a game day has 24 hous, strating from 0, "
                          "i.e. numbers from 0-23 are accepted) in '%s', line %d.\n");
            break;
        default: reader.ReportError("Date : Unexpected field"); return -2;
        }
    }
}

CBlockNode* CGameDate::Write() const
{
    auto* block = new CBlockNode();
    block->AppendChild(new CPairNode(kKeyYear, new CIntNode(year)));
    // A month outside 0-11, which a span can have, is written as January, because kKeyJanuary + m
    // must stay a month keyword.
    const int32_t m = month >= 0 && month < 12 ? month : 0;
    block->AppendChild(new CPairNode(kKeyMonth, new CTokenNode(kKeyJanuary + m)));
    block->AppendChild(new CPairNode(kKeyDay, new CIntNode(day)));
    block->AppendChild(new CPairNode(kKeyHour, new CIntNode(hour)));
    return block;
}
