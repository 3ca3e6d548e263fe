/*
 * Keeps the running figures of a production item and predicts its dates from them.
 * AddDailyProduction books a day's supply share into two counters: progress, a small reserve of
 * supplied days, and total_progress, the finished fraction of the unit in work. CompleteUnit then
 * takes one whole unit off total_progress and raises the gearing for the next, leaving done
 * untouched. The date and text methods work from total_progress, gearing_bonus, days_for_first and
 * the last booked rate, so a change to one of these leaves the stored date stale until it is
 * computed again.
 */
#include "units/Development.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Format.h"
#include "core/ScriptKeywords.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/DomesticPolicy.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/GameTimer.h"
#include "map/Province.h"

namespace {
constexpr int kEconomyGearingAllowance = 7;
constexpr int kEconomyGearingStep = 8;
constexpr int32_t kPolicyGearingBonus = 6;
constexpr int32_t kBuildingIc = 1;
// Below this a day's supply share counts as none and predictions stay undivided.
constexpr float kMinimumRate = 0.0005f;

bool DevelopmentOwnerIsHuman(const CCountry* owner)
{
    if (!owner)
        return false;
    const uint32_t index = owner->GetIndex();
    // The range test has to come first, as it guards the table lookup.
    return index < uint32_t(kCountryTableSize) && CountryControllerKind[index] != 0;
}

CGameDate DevelopmentToday()
{
    const CGameDate* now = GetCurrentGameDate();
    return now ? *now : CGameDate();
}

int32_t DevelopmentCeilDays(float t)
{
    const double days = std::ceil(double(t));
    // Part of a day counts as a whole one: 0.2 gives 1 day, while zero or a negative time gives 0.
    return days > 0.0 ? int32_t(days) : 0;
}

// Appends what fits of piece to the ended text in out (a long translation is cut, never written past
// the buffer).
void DevelopmentAppend(char* out, size_t size, const char* piece)
{
    const size_t used = std::strlen(out);
    // Leaving here on a full buffer also keeps the unsigned size - 1 - used below from wrapping
    // round.
    if (used + 1 >= size)
        return;
    const size_t n = std::min(size - 1 - used, std::strlen(piece));
    std::memcpy(out + used, piece, n);
    out[used + n] = '\0';
}

}  // namespace

float CDevelopment::GetGearingCap() const
{
    // Without an owner or a policy the maximum is 0 and the result is negative, which is why
    // DevComplete raises it to 0 before checking a loaded bonus.
    const float maximum = owner && owner->policy ? owner->policy->GetEffect(kPolicyGearingBonus) : 0.0f;
    return maximum - GameConstants.economy.value[kEconomyGearingAllowance];
}

bool CDevelopment::IsIcBuilding() const
{
    // The cast holds only because IsProvinceOrder is tested first.
    return IsProvinceOrder() && static_cast<const CProvinceDevelopment*>(this)->building_type == kBuildingIc;
}

bool CDevelopment::AddDailyProduction(float share)
{
    rate = share;
    // A full share adds 1.2 but a supplied day uses up 1.0, so good days build a reserve. The
    // limit of 3 leaves at most 2.0 after the day is paid, which carries two days without any
    // supply before the third returns false.
    progress += 1.2f * share;
    total_progress += share / (float(days_for_first) * (1.0f - gearing_bonus));
    if (total_progress > 1.0f)
        total_progress = 1.0f;
    if (progress > 3.0f)
        progress = 3.0f;
    if (progress > 0.999f) {
        progress -= 1.0f;
        if (progress < 0.0f)
            progress = 0.0f;
        return true;
    }
    // A human player's series loses its gearing on every under-supplied day.
    if (DevelopmentOwnerIsHuman(owner))
        gearing_bonus = 0.0f;
    return false;
}

void CDevelopment::CompleteUnit()
{
    total_progress -= 1.0f;
    if (total_progress < 0.0f)
        total_progress = 0.0f;
    // Set for every finished unit, building or not; only the gearing step below passes over ic
    // buildings.
    halted = 1;
    if (!IsIcBuilding()) {
        gearing_bonus += GameConstants.economy.value[kEconomyGearingStep];
        const float cap = GetGearingCap();
        if (gearing_bonus > cap)
            gearing_bonus = cap;
    }
}

void CDevelopment::RecalculateCompletionDate()
{
    const float d = float(days_for_first);
    // With 100 days, half done, no bonus, size 3, done 0, step 0.05 and cap 0.10, the unit in work
    // needs 50 days and the next two 95 and 90, so 235 in all. At a rate of 0.5 that becomes 470
    // days.
    float t = (1.0f - total_progress) * (1.0f - gearing_bonus) * d;
    float g = gearing_bonus;
    const float step = GameConstants.economy.value[kEconomyGearingStep];
    const float cap = GetGearingCap();
    const bool ic = IsIcBuilding();
    for (int32_t unit = done + 1; unit < size; ++unit) {
        g += step;
        if (g > cap)
            g = cap;
        const float f = ic ? 1.0f : 1.0f - g;
        t += f * d;
    }
    // With no work left the old date stays as it is.
    if (t > 0.0f) {
        date = DevelopmentToday();
        if (rate > kMinimumRate)
            t /= rate;
        date.AddDays(DevelopmentCeilDays(t));
        date.hour = 0;
    }
}

void CDevelopment::GetFirstUnitDate(CGameDate& out) const
{
    float t = (1.0f - total_progress) * (1.0f - gearing_bonus) * float(days_for_first);
    if (rate > kMinimumRate)
        t /= rate;
    out = DevelopmentToday();
    out.AddDays(DevelopmentCeilDays(t));
}

const char* CDevelopment::GetSeriesText()
{
    static char text[1024];
    text[0] = '\0';
    // Returning early also protects the division by rate further down.
    if (rate <= kMinimumRate)
        return text;
    char when[kGameDateTextSize];
    if (size <= 1) {
        FormatGameDate(when, date);
        std::snprintf(text, sizeof text, "%s", when);
        return text;
    }
    const float t = (1.0f - gearing_bonus) * (1.0f - total_progress) * float(days_for_first) / rate;
    CGameDate next = DevelopmentToday();
    next.AddDays(DevelopmentCeilDays(t));
    FormatGameDate(when, next);
    FormatText(text, sizeof text, TextDB.GetText("NEXTPART"), when);
    // With one unit left, the next part and the whole series end together, so the stored date is
    // brought into line and both texts agree. This makes a text getter change the item.
    if (size == done + 1 && std::memcmp(&next, &date, sizeof next) != 0)
        date = next;
    FormatGameDate(when, date);
    char part[512];
    FormatText(part, sizeof part, TextDB.GetText("SERIESFINISHED"), when);
    DevelopmentAppend(text, sizeof text, part);
    DevelopmentAppend(text, sizeof text, "\n");
    FormatText(part, sizeof part, TextDB.GetText("CURR_GEARINGBONUS"), double(gearing_bonus) * 100.0,
               double(GetGearingCap()) * 100.0);
    DevelopmentAppend(text, sizeof text, part);
    return text;
}

CProvinceDevelopment::~CProvinceDevelopment()
{
    // Location 0 means no province. Otherwise the item must leave the province's list before it
    // dies, or the list would keep a dangling pointer.
    if (location == 0)
        return;
    if (CProvince* p = GetProvince(location))
        p->developments.Remove(this);
}

bool CDivisionDevelopment::IsLandType() const { return GetDivisionBaseType(division_type) < 12; }

bool CBrigadeDevelopment::IsLandBrigade() const
{
    return brigade_type < uint32_t(kUnitTypeSlots) && BrigadeKinds[brigade_type] == 0;
}

bool CBrigadeDevelopment::IsAirBrigade() const
{
    return brigade_type < uint32_t(kUnitTypeSlots) && BrigadeKinds[brigade_type] == 1;
}

ConvoyKind ConvoyKindFromToken(int32_t keyword)
{
    if (keyword == 268)
        return 0;
    if (keyword == 269)
        return 1;
    return 2;
}

// Kind 2 is written as the transports keyword too, so an unknown kind comes back as 0 after a save
// and load.
int32_t ConvoyKindToken(ConvoyKind kind) { return kind == 1 ? 269 : 268; }

const char* GetProvinceBuildingText(int32_t kind)
{
    static const char* const kKeys[11] = {nullptr, "HPROV_IC", "HPROV_CFORT", "HPROV_FORT", "HPROV_AA",
        "HPROV_INFRA", "HPROV_AIR_BASE", "HPROV_NAVAL_BASE", "HPROV_RADAR_STATION", "HPROV_NUCLEAR_REACTOR",
        "HPROV_ROCKET_TEST"};
    // The range test also keeps the null entry at index 0 from reaching GetText.
    return kind >= 1 && kind <= 10 ? TextDB.GetText(kKeys[kind]) : "";
}

const char* GetConvoyKindText(ConvoyKind kind)
{
    if (kind == 0)
        return TextDB.GetText("CIW_TRANSPORTS");
    if (kind == 1)
        return TextDB.GetText("CIW_ESCORTS");
    return "";
}
