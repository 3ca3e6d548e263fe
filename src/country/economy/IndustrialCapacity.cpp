// The country's daily formulas: IC with its breakdown, the cap by what the stocks feed and the
// conversion of energy into oil; supplies, consumer goods, manpower and dissent; transport capacity.
#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/Difficulty.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "core/GameSettings.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Derives the country's daily figures from its provinces, units, policy, difficulty and the
// economy constants. ComputeIC sets ic with its breakdown and may then turn energy into oil, so
// calling it changes the stocks. The formulas for supplies, consumer goods, dissent and transport
// capacity start from GetIC and scale it by their own factors. DataDivisor stands in front of four
// divisions whose divisor comes from data, so that a zero there acts as 1.
constexpr int kAutoConversionOffset = 1002;
constexpr int kFullProvinceIndustryOption = 6;  // `ictakeover`, byte 1026
// Large enough that the limits at the end of ComputeIC, and not this figure, normally decide what
// is converted.
constexpr float kPlayerConversion = 100000.0f;

const float* Economy() { return GlobalData.misc.economy; }

bool RuleOn(GameRule rule) { return GameRuleSwitches[rule] != 0; }

// Puts the word together from single bytes, lowest first, so neither alignment nor the machine's
// byte order matters. Without settings it answers 1, which leaves the automatic conversion
// switched on.
uint32_t UserConfigWord(int offset)
{
    if (!GameSettings || !GameSettings->block)
        return 1;
    const uint8_t* b = GameSettings->block + offset;
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// A divisor taken from data: 0 counts as 1, and the validation log hears of it once per kind.
float DataDivisor(float value, bool& reported, const char* what)
{
    if (value != 0.0f)
        return value;
    // The flag is set only when the line is written, so a zero met while validation is off can
    // still be logged later.
    if (!reported && ValidationSwitch) {
        LogDebug("\tERROR : %s is 0; 1 is used in its place.\n", what);
        ++ExternalErrorCount;
        reported = true;
    }
    return 1.0f;
}

// The flags are shared by all countries, so a zero in the constants is not logged again for each
// of them.
bool gDemandDivisorReported = false;
bool gDissentDivisorReported = false;
bool gSensitivityReported = false;
bool gOccupationDivisorReported = false;

CProvince* ControlledProvince(uint32_t id) { return IsProvinceIdInMap(int32_t(id)) ? GetProvince(id) : nullptr; }

}  // namespace

// Takes the whole stock, where GetSupportableIC first subtracts what is set aside. Energy 90,
// metal 60 and rare materials 20 feed the least of 45, 60 and 40, so 40.
float CCountry::GetFeedableIC() const
{
    const float feed = std::min(std::min(stockpile[kResourceEnergy] / 2.0f, stockpile[kResourceMetal]),
                                2.0f * stockpile[kResourceRareMaterials]);
    return feed > 0.0f ? feed : 0.0f;
}

// Rebuilds everything from zero: province sum, factors, guaranteed minimum, resource cap, then the
// oil conversion. Each factor is applied to the province sum and not to the running total, so
// bonuses add: 10% and 20% on 100 make 130, not 132.
void CCountry::ComputeIC()
{
    const float* economy = Economy();
    const bool production = RuleOn(kRuleProduction);
    for (int32_t good = 0; good < kResourceCount; ++good) {
        balance[kLineConverted][good] = 0.0f;
        balance[kLineFullICNeed][good] = 0.0f;
    }
    ic = 0;
    for (float& b : ic_breakdown)
        b = 0.0f;

    // Two sums run side by side: t ignores unrest and ends up in base_ic, while p has revolt risk
    // taken off and feeds the rest of the calculation.
    float p = production ? offmap_ic : 0.0f;
    float t = p;
    const bool fullIndustry = PlayerGameOption(kFullProvinceIndustryOption) != 0;
    for (const CLinkedListNode<uint32_t>* n = controlled_provinces.head; n; n = n->next) {
        const CProvince* province = ControlledProvince(n->value);
        if (!province)
            continue;
        float x = province->GetIndustrySize();
        // A province that is not a core counts for a share of its industry, one share if owned and
        // another if just controlled, plus the country's modifier. The share is floored at 0, and
        // the full-industry option skips the cut.
        if (x > 0.0f && !fullIndustry && !province->IsCoreOf(this)) {
            const float f = (province->owner == this ? economy[9] : economy[10]) + noncore_ic_modifier;
            x = f < 0.0f ? 0.0f : f * x;
        }
        t += x;
        // Revolt risk is a percentage: a risk of 20 on industry 10 gives -2, so p gains 8 while t
        // gains 10.
        const float u = province->revolt_risk * x * -0.01f;
        ic_breakdown[kICDissent] += u;
        p += x + u;
    }
    if (p < 0.0f)
        p = 0.0f;
    if (t < 0.0f)
        t = 0.0f;
    province_ic_sum = p;
    base_ic = float(RoundHalfEven(t));

    const float w = p;
    float v = w;
    const uint32_t self = GetIndex();
    // National dissent lowers IC for player-led countries and leaves computer-led ones alone. It
    // shares its breakdown entry with the provinces' unrest.
    const bool playerLed = self < uint32_t(kCountryTableSize) && CountryControllerKind[self] != kControllerComputer;
    if (playerLed) {
        const float d = dissent * w * -0.01f;
        ic_breakdown[kICDissent] += d;
        v = w + d;
    }
    ic_breakdown[kICMinister] = minister_ic_factor * w - w;
    ic_breakdown[kICTechnology] = (industrial_modifier - 1.0f) * w;
    ic_breakdown[kICPolicy] = (policy ? policy->GetEffect(15) : 0.0f) * w - w;
    ic_breakdown[kICDifficulty] = float(GetDifficultyModifier(this, kDifficultyIndustry)) * w;
    v += ic_breakdown[kICMinister] + ic_breakdown[kICTechnology] + ic_breakdown[kICPolicy] +
         ic_breakdown[kICDifficulty];
    if (IsAtWar()) {
        ic_breakdown[kICWartime] = wartime_ic_mod * w - w;
        v += ic_breakdown[kICWartime];
    } else {
        ic_breakdown[kICPeacetime] = peacetime_ic_mod * w - w;
        v += ic_breakdown[kICPeacetime];
    }
    if (diplomacy && diplomacy->GetMasterId() != 0) {
        ic_breakdown[kICPuppet] = economy[11] * w - w;
        v += ic_breakdown[kICPuppet];
    }

    ic = RoundHalfEven(v);
    int32_t cap = TruncateToInt(GetFeedableIC());
    if (production) {
        const float m = economy[4] * v;
        // The minimum is the larger of a fixed amount and a share of the IC before the cap;
        // negative off-map IC lowers the fixed part alone. With 10 fixed, a share of 0.1, IC 60
        // and off-map IC -3, it is the larger of 7 and 6.
        int32_t minimum = offmap_ic < 0.0f ? RoundHalfEven(std::max(economy[5] + offmap_ic, m))
                                           : RoundHalfEven(std::max(economy[5], m));
        if (minimum < 0)
            minimum = 0;
        // Raising the cap as well keeps empty stocks from pushing IC below the minimum.
        if (cap < minimum)
            cap = minimum;
        if (ic < minimum) {
            ic_breakdown[kICFree] = float(minimum - ic);
            ic = minimum;
        }
    }
    // Recorded before the cap, so the line shows what full IC would need and not what the capped
    // IC uses.
    const float whole = float(ic);
    balance[kLineFullICNeed][kResourceEnergy] = 2.0f * whole;
    balance[kLineFullICNeed][kResourceMetal] = whole;
    balance[kLineFullICNeed][kResourceRareMaterials] = 0.5f * whole;
    if (ic > cap) {
        ic_breakdown[kICResource] = float(cap - ic);
        ic = cap;
    }

    // Energy into oil: enough that tomorrow's energy stands at twice the oil.
    const float icf = float(ic);
    // The energy left once the IC has taken its 2 per point; the conversion below may not exceed
    // it.
    const float left = stockpile[kResourceEnergy] - 2.0f * icf;
    const float k = std::max(0.1f * icf, 1.0f);
    const float netE = GetDailyIncome(kResourceEnergy) - GetDailyExpense(kResourceEnergy);
    const float inO = GetDailyIncome(kResourceOil);
    // Replaces the oil actually drawn by the stated need, so a shortage at the units still counts
    // in full.
    const float outO = GetDailyExpense(kResourceOil) - (oil_allied_usage + oil_usage) + oil_need;
    const float rate = energy_to_oil;
    // Solves for the energy x that leaves twice as much energy as oil after the exchange. With 300
    // energy, 50 oil, no other flows and a rate of 0.5, x is 200 / 2 = 100, which leaves 200
    // energy and 100 oil before the limits below apply.
    float x = (stockpile[kResourceEnergy] + netE - 2.0f * (stockpile[kResourceOil] + inO - outO)) / (1.0f + 2.0f * rate);
    const int32_t kind = self < uint32_t(kCountryTableSize) ? CountryControllerKind[self] : kControllerComputer;
    if (kind == kControllerLocalHuman || kind == kControllerRemoteHuman) {
        // Every machine sees a player-led country alike; the setting stops it only in a game of one machine.
        if (UserConfigWord(kAutoConversionOffset) == 0 && !IsMultiplayerGame())
            return;
        x = kPlayerConversion;
    } else if (x <= 0.0f) {
        return;
    }
    // Has to come before the limit below, which divides by the rate.
    if (rate <= 0.0f)
        return;
    // The daily limit is a tenth of the IC but at least 1, stretched by 1 / rate when the rate is
    // below 1. IC 50 at a rate of 0.5 allows 5 * 2 = 10 energy, which makes 5 oil.
    x = std::min(std::min(x, std::max(1.0f / rate, 1.0f) * k), left);
    if (x <= 0.0f)
        return;
    AddOil(rate * x);
    AddEnergy(-x);
    balance[kLineConverted][kResourceEnergy] -= x;
    balance[kLineConverted][kResourceOil] += rate * x;
}

// With apply false this is a mere estimate; with true it also charges the resources for the IC
// share. The output is the same either way.
float CCountry::GetSuppliesFromIC(float share, bool apply)
{
    const float s = float(GetIC()) * share;
    if (apply)
        ConsumeICResources(s);
    return supplies_factors[0] * supplies_factors[1] * Economy()[1] * s;
}

float CCountry::GetConsumerGoodsOutput(float share) const
{
    const float effect = policy ? policy->GetEffect(16) : 0.0f;
    return effect * float(GetIC()) * consumer_goods_factors[0] * consumer_goods_factors[1] * Economy()[3] * share;
}

// Returns the demanded share of IC, comparable with the consumer share. Peace doubles the base.
// Without a policy the effect is 0 and the lower bound makes the result 0.01.
float CCountry::GetConsumerGoodsDemand() const
{
    const float base = IsAtWar() ? 0.1f : 0.2f;
    const float effect = policy ? policy->GetEffect(7) : 0.0f;
    const float divisor = DataDivisor(Economy()[2], gDemandDivisorReported, "economy 2 (consumer goods demand)");
    const float demand = base * effect * (1.0f - float(GetDifficultyModifier(this, kDifficultyDissent))) / divisor *
                         consumer_goods_demand_factor;
    return std::clamp(demand, 0.01f, 0.9f);
}

float CCountry::GetDailyManpowerGrowth() const
{
    const float* economy = Economy();
    const bool atWar = IsAtWar();
    const CProvince* capitalProvince = GetCapitalProvince();
    const CGraphNode* capitalNode = capitalProvince ? capitalProvince->graph_node : nullptr;
    float sum = 0.0f;
    for (const CLinkedListNode<uint32_t>* n = controlled_provinces.head; n; n = n->next) {
        const CProvince* province = ControlledProvince(n->value);
        if (!province || province->manpower == 0)
            continue;
        const float q = float(province->manpower);
        const bool away = capitalProvince && province->continent != capitalProvince->continent &&
                          province->graph_node != capitalNode;
        float g;
        // In war, provinces outside the capital's node are weighted by economy 29, or skipped if
        // that is not positive, and weighted again if they are on another continent. In peace, and
        // within the capital's node, just the continent weight can apply.
        if (atWar && province->graph_node != capitalNode) {
            if (economy[29] <= 0.0f)
                continue;
            g = economy[29];
            if (away)
                g *= economy[27];
        } else {
            g = away ? economy[27] : 1.0f;
        }
        if (province->IsCoreOf(this)) {
            sum += economy[25] * q * g;
        } else {
            sum += economy[26] * q * g;
            // Provinces that are not cores may earn part of the core weight on top of their own.
            // For 10 manpower, core weight 0.1, other weight 0.02 and factor 0.5, that is 0.2 +
            // 0.5 = 0.7 when g is 1.
            if (manpower_noncore_factor > 0.0f)
                sum += economy[25] * q * manpower_noncore_factor * g;
        }
    }
    const float effect = policy ? policy->GetEffect(24) : 0.0f;
    float growth = sum * manpower_all_factor * effect *
                   (float(GetDifficultyModifier(this, kDifficultyManpower)) + 1.0f) * manpower_final_factor;
    growth *= atWar ? economy[31] : economy[30];
    if (diplomacy && diplomacy->GetMasterId() != 0)
        growth *= economy[28];
    // A share of the manpower already held is lost, subtracted after the multipliers so that they
    // do not scale it. A large reserve can thus make the growth negative.
    if (manpower > 0.0f)
        growth -= manpower * economy[32];
    return growth + daily_manpower_increment;
}

float CCountry::GetDailyDissentChange() const { return GetDissentChangeForShare(consumer); }

// A share above demand lowers dissent and one below raises it; sensitivity divides the fall and
// multiplies the rise. With demand 0.2, sensitivity 2 and economy 6 at 0.5, a share of 0.3 gives
// -(0.1 / 0.5) / 2 = -0.1, while a share of 0.1 gives +0.2.
float CCountry::GetDissentChangeForShare(float share) const
{
    if (!RuleOn(kRuleProduction))
        return 0.0f;
    const float* economy = Economy();
    const float demand = GetConsumerGoodsDemand();
    float d = share - demand;
    const uint32_t self = GetIndex();
    const bool computerLed = self < uint32_t(kCountryTableSize) && CountryControllerKind[self] == kControllerComputer;
    // Countries not led by the computer are also charged when stock, income and output of supplies
    // together fall short of the need. The charge is half the unused part of the possible output,
    // up to economy 82: making 30 where 60 were possible costs (1 - 0.5) * 0.5 = 0.25.
    if (!computerLed && economy[82] > 0.0f) {
        const float factors = supplies_factors[0] * supplies_factors[1];
        const float icf = float(GetIC());
        const float made = economy[1] * factors * icf * supply;
        const float in = free_resources.supplies + GetLine(kLineConvoyedFromPuppets, kResourceSupplies) +
                         GetLine(kLineTradeIn, kResourceSupplies) + GetLine(kLineFromPuppets, kResourceSupplies) -
                         GetLine(kLineTradeOut, kResourceSupplies);
        const float need = StartupPeriodFlag ? supplies_need : daily_supplies_expense;
        if (stockpile[kResourceSupplies] + in + made < need) {
            const float full = icf * (1.0f - demand) * economy[1] * factors;
            // Without IC there is no full output to measure the shortfall by.
            if (in + made < full && full > 0.0f)
                d -= std::min((1.0f - made / full) * 0.5f, economy[82]);
        }
    }
    const float effect = policy ? policy->GetEffect(8) : 0.0f;
    const float sensitivity = DataDivisor(effect * dissent_sensitivity, gSensitivityReported,
                                          "policy effect 8 x dissent sensitivity");
    if (d >= 0.0f)
        return -(d / DataDivisor(economy[6], gDissentDivisorReported, "economy 6 (dissent)")) / sensitivity;
    return -(sensitivity * d);
}

// The IC part counts for at least 10, so a country with hardly any industry still has a base to
// which extra_tc and the factors apply. The load is then rebuilt from units, pool and provinces,
// and GetTransportEfficiency sets the two against each other.
void CCountry::ComputeTransportCapacity()
{
    const float* economy = Economy();
    transport_capacity = RoundHalfEven((extra_tc + std::max(float(GetIC()) * economy[0], 10.0f)) * tc_minister_factor *
                                       tc_mod);
    for (float& part : tc_breakdown)
        part = 0.0f;
    // What is neither a land nor a naval division gets the third weight, economy 19.
    auto weight = [economy](const CDivision* d) {
        return d->IsLandDivision() ? economy[18] : d->IsNavalDivision() ? economy[20] : economy[19];
    };
    for (const CLinkedListNode<CUnit*>* u = units.head; u; u = u->next) {
        if (!u->value)
            continue;
        for (const CLinkedListNode<CDivision*>* n = u->value->divisions.head; n; n = n->next)
            if (const CDivision* d = n->value)
                tc_breakdown[kLoadUnits] += (d->fuel_consumption + d->supply_consumption) * weight(d);
    }
    for (const CLinkedListNode<CDivision*>* n = division_pool.head; n; n = n->next) {
        const CDivision* d = n->value;
        if (!d)
            continue;
        tc_breakdown[kLoadUnits] += (d->fuel_consumption + d->supply_consumption) * weight(d);
        // Pool divisions weigh twice: by consumption like divisions in units, and by a flat amount
        // for being undeployed, which economy 47 scales for a lone brigade.
        tc_breakdown[kLoadUndeployed] += d->IsStandAloneBrigade() ? economy[16] * economy[47] : economy[16];
    }
    for (const CLinkedListNode<uint32_t>* n = controlled_provinces.head; n; n = n->next) {
        const CProvince* province = ControlledProvince(n->value);
        if (!province)
            continue;
        if (province->owner != this)
            tc_breakdown[kLoadOccupied] += economy[17];
        tc_breakdown[kLoadPartisans] += province->revolt_risk * economy[21] * 0.01f;
    }
    // Applied once after the loop, to the whole sum: a divisor of 2 halves the load of occupied
    // provinces.
    tc_breakdown[kLoadOccupied] *=
        1.0f / DataDivisor(tc_occupied_mod, gOccupationDivisorReported, "occupation transport divisor");
    // The parts keep their fractions and just the sum is rounded, so rounded parts need not add up
    // to the load.
    transport_load = RoundHalfEven(tc_breakdown[kLoadPartisans] + tc_breakdown[kLoadUnits] +
                                   tc_breakdown[kLoadOccupied] + tc_breakdown[kLoadDevelopments] +
                                   tc_breakdown[kLoadBases] + tc_breakdown[kLoadUndeployed]);
}
