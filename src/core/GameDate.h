// Game time: 24 hours, 30 days, 12 months; also used as a span of time.
#pragma once
#include <cstddef>
#include <cstdint>

class CStatementReader;
class CBlockNode;

#pragma pack(push, 1)
/** {i8 hour, i8 day, i8 month, reserved byte, i16 year}: 6 bytes, also the event stamp's layout. */
struct CGameDate {
    int8_t hour = 0;
    int8_t day = 0;
    int8_t month = 0;
    uint8_t reserved = 0;
    int16_t year = 0;

    CGameDate() = default;
    /** Fields as given, not normalised. */
    CGameDate(int8_t h, int8_t d, int8_t m, int16_t y) : hour(h), day(d), month(m), year(y) {}

    int8_t GetDay() const { return day; }

    /** hour + 24 * (day + 30 * (month + 12 * year)), wrapping like 32-bit arithmetic. Inline: asked
     *  in nearly every walk of the hour. */
    int32_t TotalHours() const
    {
        const int64_t total = int64_t(hour) + 24 * (int64_t(day) + 30 * (int64_t(month) + 12 * int64_t(year)));
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(total)));
    }
    /** Days since year 0 in the game's calendar of twelve 30-day months. */
    int32_t TotalDays() const { return day + 30 * (month + 12 * year); }
    /** Sets the fields from a total; divisions truncate, so negative totals give non-positive fields. */
    void FromHours(int32_t hours);

    void AddHours(int32_t hours);
    void AddDays(int32_t days);
    void AddMonths(int32_t months);
    /** The year field only. */
    void AddYears(uint16_t years);
    void SubtractSpan(const CGameDate& span);
    void Sum(CGameDate& out, const CGameDate& span) const;
    /** out = this - other, normalised. */
    void Difference(CGameDate& out, const CGameDate& other) const;

    bool IsAfter(const CGameDate& other) const;
    bool IsAtOrAfter(const CGameDate& other) const;

    /** Timer ticks since the scenario's start date at the clock's current rate. */
    int32_t ToTicks() const;

    /** The localised short name of the month; owned by the text database. */
    const char* GetMonthName() const;

    /**
     * Reads the keys year, month, day and hour of a date block up to and including its closing
     * brace: 0 when read, -1 at the end of input, -2 after an unexpected key (reported).
     */
    int32_t Read(CStatementReader& reader);
    /** year, month (keyword), day and hour, in that order. */
    CBlockNode* Write() const;
};
#pragma pack(pop)
static_assert(sizeof(CGameDate) == 6, "CGameDate travels and is saved as 6 bytes");

inline constexpr int kDatePatternSize = 256;
/** "M D, Y" until the text database replaces it with "DATE". */
extern char DatePattern[kDatePatternSize];
/** "H:00 M D, Y" until the text database replaces it with "TIME". */
extern char TimePattern[kDatePatternSize];
/** Replaces both patterns by the localised "DATE" and "TIME" texts (cut to 255 characters). */
void LoadDatePatterns();

extern const char* const MonthShortTags[12];
extern const char* const MonthLongTags[12];

/** Output of the date texts: never more than outSize bytes, NUL included. */
inline constexpr size_t kGameDateTextSize = 256;
void FormatGameDate(char* out, size_t outSize, const CGameDate& date);
void FormatGameDateShort(char* out, size_t outSize, const CGameDate& date);
void FormatGameDateAlt(char* out, size_t outSize, const CGameDate& date);
void FormatGameDateAltShort(char* out, size_t outSize, const CGameDate& date);

template <size_t N> void FormatGameDate(char (&out)[N], const CGameDate& d) { FormatGameDate(out, N, d); }
template <size_t N> void FormatGameDateShort(char (&out)[N], const CGameDate& d) { FormatGameDateShort(out, N, d); }
template <size_t N> void FormatGameDateAlt(char (&out)[N], const CGameDate& d) { FormatGameDateAlt(out, N, d); }
template <size_t N> void FormatGameDateAltShort(char (&out)[N], const CGameDate& d) { FormatGameDateAltShort(out, N, d); }
