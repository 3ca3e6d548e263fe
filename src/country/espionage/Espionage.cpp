// Espionage values, chances, the intelligence level and whether an action may be ordered now.
#include "country/espionage/Espionage.h"

#include "core/Rounding.h"
#include "country/CountryTable.h"
#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "country/ProvinceDistance.h"
#include "database/Difficulty.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "country/LocalPlayer.h"
#include "map/Province.h"
#include "units/Unit.h"

namespace {

// These numbers follow the action numbering of SpyActionOf, where event 450 maps to 9 and events
// 455 and 463 to 10.
constexpr int32_t kSpyActionSendSpy = 9;
constexpr int32_t kSpyActionWithdraw = 10;
constexpr int32_t kMostSpiesAtHome = 20;
constexpr int32_t kMostSpiesAbroad = 10;

float SpyIntelligence(int index) { return GameConstants.intelligence.value[index]; }

// A country whose index lies outside the table counts as not player-led, so the unpaid-spies rule
// does not touch it.
bool SpyIsPlayerLed(const CCountry& c)
{
    const uint32_t id = c.GetIndex();
    return id < uint32_t(kCountryTableSize) && CountryControllerKind[id] != kControllerComputer;
}

// Spies kept at home are stored under the country's own index.
uint32_t SpiesAtHome(const CCountry& c) { return c.GetSpiesIn(c.GetIndex()); }

// Rounded halves to even and kept within 0..100.
int32_t SpyPercentOf(float x)
{
    // Rounding comes before the clamp: 0.5 gives 0, 1.5 gives 2 and -3 ends at 0.
    const int32_t v = int32_t(RoundHalfEven(x));
    return v < 0 ? 0 : (v > 100 ? 100 : v);
}

}  // namespace

float CCountry::GetEspionageStrength() const
{
    const uint32_t s = SpiesAtHome(*this);
    if (s == 0)
        return 0.0f;
    // A player-led country that has not paid its spies has no strength, which makes
    // GetEspionageChance return 0 unless every action is set to be accepted.
    if (SpyIsPlayerLed(*this) && !spies_paid)
        return 0.0f;
    // Intelligence of 50 or less adds nothing, 80 adds 10, and 125 or more adds the full 25.
    float i = (intelligence - 50.0f) * (1.0f / 3.0f);
    i = i < 0.0f ? 0.0f : (i > 25.0f ? 25.0f : i);
    // Ten spies with intelligence 80 and no network bonus give 35 + 10 = 45.
    const float v = float(s) * 3.5f + (foreign_network_bonus + i);
    return v <= 0.0f ? 0.0f : (v > 100.0f ? 100.0f : v);
}

float CCountry::GetCounterEspionage() const
{
    uint32_t s = SpiesAtHome(*this);
    // Spies beyond the tenth add nothing to the defence, so their term ends at 70.
    if (s > 10)
        s = 10;
    float spyTerm = float(s) * 7.0f;
    if (SpyIsPlayerLed(*this) && !spies_paid)
        spyTerm = 0.0f;
    // Low enemy intelligence helps the defender: 20 adds 5, 50 or more adds nothing, and -10 or
    // less adds the full 10.
    float e = (50.0f - enemy_intelligence) * (1.0f / 6.0f);
    e = e < 0.0f ? 0.0f : (e > 10.0f ? 10.0f : e);
    const float v = e + national_network_bonus + PolicyEffect(this, 33) + spyTerm - dissent * 0.1f;
    return v < 0.0f ? 0.0f : (v > 100.0f ? 100.0f : v);
}

int32_t CCountry::GetEspionageChance(uint32_t action, int32_t target) const
{
    const CCountry* t = GetCountry(uint32_t(target));
    if (!t)
        return 0;
    if (EspionageAcceptAll)
        return 100;
    const float own = GetEspionageStrength();
    if (own == 0.0f)
        return 0;
    const float def = t->GetCounterEspionage();
    const double d = (GetDifficultyModifier(this, kDifficultyIntelligence) + 1.0) -
                     GetDifficultyModifier(t, kDifficultyIntelligence);
    // Strength 45 against a defence of 25 gives 120 * 0.005 = 0.6.
    const double base = double(own + 100.0f - def) * 0.005;
    double r = 1.0;
    const float baseRange = SpyIntelligence(4);
    // A base range of -1000 switches distance off: the factor stays 1 and no capital is needed.
    if (baseRange != -1000.0f) {
        const int32_t mine = GetEffectiveCapitalId(), theirs = t->GetEffectiveCapitalId();
        if (mine == 0 || theirs == 0)
            return 0;
        const int32_t n = int32_t(float(SpiesAtHome(*this)) + PolicyEffect(this, 34));
        double range = baseRange;
        // Spies past the tenth extend the range at their own rate. With 14, ten count at value 6
        // and four at value 7; if value 7 is not positive, all 14 count at value 6.
        if (n > 10 && SpyIntelligence(7) > 0.0f)
            range += double(n - 10) * SpyIntelligence(7) + double(SpyIntelligence(6)) * 10.0;
        else if (n > 0)
            range += double(n) * SpyIntelligence(6);
        const double dist = GetProvinceDistance(uint32_t(mine), uint32_t(theirs));
        // The factor falls in a straight line to zero at the edge of the range, so a target
        // halfway out gives 0.5. A range of zero is not divided by.
        r = range > dist ? (range - dist) / range : 0.0;
        // A bordering target is lifted towards 1 and keeps a minimum. With value 5 at 0.2, a
        // factor of 0.5 becomes 0.6 and one of 0 becomes 0.2.
        if (uint32_t(target) < uint32_t(kCountryTableSize) && border_countries[target])
            r = (1.0 - SpyIntelligence(5)) * r + SpyIntelligence(5);
        if (r <= 0.0)
            return 0;
    }
    double x;
    // Action 12 is the bare chance, without action value or modifier. GetIntelligenceLevel and
    // CanStartSpyAction ask for it.
    if (action == 12) {
        x = r * base * d * 100.0;
    } else {
        double extra = 0.0;
        if (action == 3) {
            // This action needs existing dissent in the target, and more of it raises the chance
            // when the divisor is positive.
            if (t->dissent <= 0.0f)
                return 0;
            const float divisor = GetSpyActionSecondValue(11);
            if (divisor != 0.0f)
                extra = double(t->dissent) / divisor;
        }
        // The modifier and the action's value are both cut to whole numbers before they enter the
        // sum.
        const double m = double(int32_t(GetEspionageModifier(action, 2, uint32_t(target))));
        x = (double(int32_t(GetSpyActionSecondValue(int32_t(action)))) + extra) * r * base * d + m;
    }
    return SpyPercentOf(float(x));
}

int32_t CCountry::GetIntelligenceLevel(uint32_t target, uint8_t landAndAir, uint8_t naval) const
{
    const CCountry* t = GetCountry(target);
    float v = 0.0f;
    if (t) {
        const uint32_t self = GetIndex();
        // Full sight is reported as 100, outside the 0 to 10 scale of the estimates below.
        if (t->IsFriendly(self) || !FogOfWar ||
            (self < uint32_t(kCountryTableSize) && t->military_control[self]) ||
            (diplomacy && diplomacy->HasMilitaryAccess(target)))
            return 100;
        const int32_t c = GetEspionageChance(12, int32_t(target));
        if (c == 0)
            return 0;
        const bool close = IsAtWarWith(target) || (target < uint32_t(kCountryTableSize) && border_countries[target]);
        const float slider = float(GetPolicySlider(6)) * 0.11111111f;
        if (landAndAir || naval) {
            // The two slopes meet at 50, where both give 6. A chance of 40 gives 4.8 and one of
            // 100 gives 10.
            v = c <= 50 ? float(c) * 0.12f : float(c - 50) * 0.08f + 6.0f;
            v += close ? 1.0f : slider;
            v += naval ? naval_report : land_report;
        } else {
            v = float(c) * 0.1f;
            if (IsAtWarWith(target))
                v = v - 1.0f + production_report;
            else
                v = slider + v + production_report;
        }
    }
    // When the target is no country, v is still 0 and this constant alone sets the level.
    const float x = SpyIntelligence(8) + v;
    if (x <= 0.0f)
        return 0;
    if (x > 10.0f)
        return 10;
    return int32_t(RoundHalfEven(x));
}

bool CCountry::CanStartSpyAction(int32_t action, uint32_t costArgument, uint32_t target,
                                 const CCountry* player) const
{
    const CCountry* p = player ? player : LocalPlayerCountry();
    if (!p || !p->diplomacy || target >= uint32_t(kCountryTableSize))
        return false;
    const CGameDate today = Today();
    const CGameDate& next = p->country_dates[target];
    const bool dateOk = !next.IsAfter(today);
    const float money = p->stockpile[kResourceMoney];
    // At home a spy can only be sent or withdrawn, and the money may equal the cost exactly.
    if (target == GetIndex()) {
        if (action != kSpyActionSendSpy && action != kSpyActionWithdraw)
            return false;
        const float cost = p->diplomacy->GetSpyActionCost(uint32_t(action), costArgument, target);
        if (action == kSpyActionSendSpy)
            return cost <= money && dateOk && SpiesAtHome(*p) < uint32_t(kMostSpiesAtHome);
        return cost <= money && SpiesAtHome(*p) >= 1;
    }
    if (action < 0 || action > kSpyActionWithdraw)
        return false;
    const float cost = p->diplomacy->GetSpyActionCost(uint32_t(action), costArgument, target);
    const CCountry* t = GetCountry(target);
    // Sending abroad is stricter than dateOk: the stored date must lie before today, and the money
    // must exceed the cost.
    if (action == kSpyActionSendSpy)
        return today.IsAfter(next) && !p->GetCountryMark(target) && money > cost &&
               p->GetSpiesIn(target) < uint32_t(kMostSpiesAbroad);
    const bool ok = dateOk && p->GetEspionageChance(12, int32_t(target)) > 0;
    if (!(cost < money && ok))
        return false;
    // These two actions also need something to act on: a controlled province for 6, a nuclear
    // weapon for 5.
    if (action == 6)
        return t && !t->controlled_provinces.IsEmpty();
    if (action == 5)
        return target != 0 && t && t->nuke > 0;
    return true;
}
