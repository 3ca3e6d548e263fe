// How likely a country is to accept a trade offer: what it receives against what it gives, weighed
// by its trade plan, its preferences, its transport and supplies and its relation to the proposer.
#include <algorithm>
#include <cstdint>

#include "country/prefs/AIPrefsSections.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/espionage/Espionage.h"
#include "country/trade/TradeOffer.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/Technology.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// The offer's lists, as the action block orders them.
enum TradeEvalList {
    // The values index offer.id_lists directly, so their order is part of the data layout. "In"
    // and "out" are seen from the evaluating country: in is what it would receive. The kind lists
    // pair with the division lists slot by slot.
    kOfferProvincesIn, kOfferProvincesOut, kOfferTechsIn, kOfferTechsOut,
    kOfferDivisionsIn, kOfferDivisionKindsIn, kOfferDivisionsOut, kOfferDivisionKindsOut
};

bool TradeEvalIsComputer(const CCountry* c)
{
    // The index is checked before it reaches the controller table; a country outside the table
    // counts as not computer-led.
    const uint32_t id = c->GetIndex();
    return id < uint32_t(kCountryTableSize) && CountryControllerKind[id] == kControllerComputer;
}

bool TradeEvalCoreOrClaim(const CCountry* c, uint32_t province)
{
    return c->core_provinces.Contains(province) || c->claimed_provinces.Contains(province);
}

// What the division costs to make: its daily cost over its build time, by its holder's figures.
float TradeEvalDivisionWorth(const CCountry& holder, const CDivision& d)
{
    // Only the first brigade slot enters the price; further brigades add nothing to the worth.
    const uint32_t type = uint32_t(d.type);
    const float daily = holder.GetDivisionCostRate(type, uint32_t(d.brigade_types[0]), d.model, d.brigade_models[0]);
    const int32_t days = holder.GetDivisionBuildTime(type, uint32_t(d.brigade_types[0]), d.model, d.brigade_models[0], 1);
    return daily * float(days);
}

// Calls `visit` for every division of the holder's units that carries the id.
template <class F>
void TradeEvalForDivisions(const CCountry& holder, int32_t id, int32_t kind, F visit)
{
    // The kind must fit 16 bits before it is narrowed below, or a larger one could match a
    // different division. An id of zero or less is an empty slot.
    if (id <= 0 || kind < 0 || kind > 0xFFFF)
        return;
    const CObjectId wanted{uint16_t(kind), uint32_t(id)};
    for (const CLinkedListNode<CUnit*>* u = holder.units.head; u; u = u->next) {
        if (u->removed || !u->value)
            continue;
        for (const CLinkedListNode<CDivision*>* n = u->value->divisions.head; n; n = n->next)
            if (!n->removed && n->value && n->value->GetId() == wanted)
                visit(*n->value);
    }
}

// The worth of a province's industry and resources to the evaluator.
float TradeEvalProvinceValue(const CProvince& p, const CCountry& evaluator)
{
    // Industry below 10 counts as 10, so this part is at least 5000. The trade value enters
    // squared below: an oil output of 2 at a value of 1.5 adds 2 * 2.25 * 500 = 2250, making 7250
    // for a province with little industry and no other output.
    float value = std::max(p.GetIndustryCurrent(), 10.0f) * 500.0f;
    const struct {
        float output;
        int32_t good;
    } outputs[4] = {{p.GetOilOutput(), kResourceOil},
                    {p.GetRareMaterialsOutput(), kResourceRareMaterials},
                    {p.GetMetalOutput(), kResourceMetal},
                    {p.GetEnergyOutput(), kResourceEnergy}};
    for (const auto& o : outputs) {
        const float w = evaluator.GetResourceTradeValue(o.good);
        value += o.output * w * w * 500.0f;
    }
    return value;
}

// Turns an invalid id into null, so callers can skip empty and bad slots with a single pointer
// test.
const CProvince* TradeEvalProvince(int32_t id) { return IsValidProvinceId(id) ? GetProvince(uint32_t(id)) : nullptr; }

}  // namespace

float CCountry::GetResourceTradeValue(int32_t good) const
{
    if (good < 0 || good >= kResourceCount)
        return 0.0f;
    // Controller kind, not IsAI: the daily plan runs alike on every machine.
    if (TradeEvalIsComputer(this) && ai_prefs.trade.goods[good] >= 0.0f)
        return ai_prefs.trade.goods[good];
    // Also reached by a computer-led country whose preference for the good is negative: a negative
    // entry means no preference of its own.
    return GlobalData.resourceValues[good];
}

int32_t CCountry::GetTechSharingPriority(int32_t technology) const
{
    return ai_prefs.tech_sharing.GetPrioritizedValue(technology);
}

float CCountry::GetDailySupplyNeed() const { return supplies_need; }

// `this` is the proposer and `evaluator` the country that answers. The result is a chance from 0
// to 100, found by adding up what the evaluator receives and gives and comparing the two sums.
// Several conditions end the work early with 0 or 100, so the order of the checks matters.
int32_t CCountry::EvaluateTradeOffer(CCountry* evaluator, const CTradeOffer& offer) const
{
    if (!evaluator)
        return 0;
    CCountry& e = *evaluator;
    const uint32_t selfId = GetIndex();
    const uint32_t evalId = e.GetIndex();
    // Stands ahead of the embargo test, so this switch overrides an embargo.
    if (EspionageAcceptAll && !IsAI())
        return 100;
    if (e.HasTradeEmbargoAgainst(selfId))
        return 0;
    const bool bothComputer = TradeEvalIsComputer(this) && TradeEvalIsComputer(&e);
    const bool evalComputer = TradeEvalIsComputer(&e);
    const bool agreement = offer.flag != 0;

    // Economic size as a factor for received technologies: industry and oil income of 150 or more
    // give 1.0, 75 gives 0.5, and small countries are held at 0.1.
    const float scale = std::clamp((float(e.GetIC()) + e.GetDailyIncome(kResourceOil)) * 0.006666667f, 0.1f, 1.0f);
    float received = 0.0f, given = 0.0f;
    const bool evalAtWar = e.IsAtWar();

    for (int32_t i = 0; i < kResourceCount; ++i) {
        // Positive amounts go to the evaluator, negative ones are asked of it.
        const float a = offer.GetResource(i);
        if (a == 0.0f)
            continue;
        const float v = e.resource_value[i];
        const float d = e.desired_correction[i];
        const float s = e.GetStockpile(i);
        const float c = e.GetLine(kLineCriticalStockpile, i);
        const float t = e.GetLine(kLineDesiredStockpile, i);
        // Relies on the resource order, in which the raw materials come before money and supplies.
        const bool raw = i <= kResourceRareMaterials;
        if (agreement) {
            if (a > 0.0f) {
                // An unwanted import is worth nothing but does not sink the offer, unlike a
                // forbidden export, which ends it at once.
                float w = e.import_wanted[i] ? v : 0.0f;
                float q = a;
                if (raw) {
                    // Without a positive correction a raw material counts a quarter, and a stock
                    // above the desired line quarters it again, to a sixteenth. With a correction
                    // of 3, an offer of 8 is valued as 3.
                    if (d <= 0.0f)
                        w *= 0.25f;
                    else
                        q = std::min(a, d);
                    if (s > t)
                        w *= 0.25f;
                }
                received += q * w;
            } else {
                if (!e.export_allowed[i])
                    return 0;
                const float g = -a;
                // The evaluator gives no more than its negative correction covers: at -5 a request
                // for 5 passes and one for 6 ends with 0.
                if (g > -d)
                    return 0;
                given += g * v;
            }
            // Agreements are judged by corrections alone; the stock rules below are for one-off
            // deals.
            continue;
        }
        float vv = d >= 0.0f ? v * 1.1f : v * 0.9f;
        if (evalAtWar && (i == kResourceOil || i == kResourceSupplies))
            vv *= 1.1f;
        if (a > 0.0f) {
            const float w = e.import_wanted[i] ? vv : 0.0f;
            // A raw material counts up to the room left below the desired line, but at least a
            // tenth of the offer. For 100 offered and a line of 500, a stock of 450 counts 50 and
            // a stock of 600 counts 10.
            const float q = raw ? std::min(a, std::max(t - s, 0.1f * a)) : a;
            // Below the critical line goods weigh 1.5 times. Between the lines the weight is
            // desired over stock, at most 1.2, with an empty stock handled apart to avoid dividing
            // by zero.
            if (s < c)
                received += q * w * 1.5f;
            else if (s > t)
                received += raw ? q * w * 0.1f : q * w;
            else
                received += q * w * (s == 0.0f ? 1.2f : std::min(t / s, 1.2f));
        } else {
            if (!e.export_allowed[i])
                return 0;
            const float g = -a;
            if (i == kResourceMoney) {
                // Money has no stock line test here; the wish for more home spies takes its place
                // as the reason to refuse.
                if (e.WantsMoreHomeSpies())
                    return 0;
                given += g * vv;
            } else {
                const float rest = s - g;
                // A deal may not push the stock below the critical line.
                if (rest < c)
                    return 0;
                // Giving becomes dearer as the rest shrinks: from 300 with 100 given and a desired
                // line of 250, the factor is 300 / 200 = 1.5. It is capped at 2, which also stands
                // in when nothing is left.
                if (rest < t)
                    given += g * vv * (rest == 0.0f ? 2.0f : std::min(s / rest, 2.0f));
                else
                    given += g * vv;
            }
        }
    }

    // Set when a technology, division or province is asked for. Offers of goods alone, and all
    // agreements, skip the adjustment for relations further down.
    bool givesMore = false;
    if (agreement) {
        const uint32_t selfMaster = MasterIdOf(this), evalMaster = MasterIdOf(&e);
        // The test against 0 keeps "no master" from matching country index 0. This comes after the
        // goods loop, so a refused resource still wins over the bond between master and subject.
        if (bothComputer && ((selfMaster != 0 && selfMaster == evalId) || (evalMaster != 0 && evalMaster == selfId)))
            return 100;
    } else {
        float divisionValue = 0.0f, supplyNeed = 0.0f;
        int32_t divisionsIn = 0;
        const bool selfIsMaster = MasterIdOf(&e) == selfId;
        for (int32_t k = 0; k < kTradeOfferListLength; ++k) {
            const int32_t techIn = offer.id_lists[kOfferTechsIn][k];
            if (techIn > 0) {
                // A sharing priority of 50 raises the factor to 1.5. Countries not led by the
                // computer use 1.0.
                float f = evalComputer ? 1.0f + float(e.GetTechSharingPriority(techIn)) * 0.01f : 1.0f;
                if (e.province_counters[0] < 1 && e.province_counters[1] < 1) {
                    const auto* tech =
                        dynamic_cast<const CTechApplication*>(FindRegisteredObject(CObjectId(kKindTechnology, uint32_t(techIn))));
                    if (tech && (tech->category == 2 || tech->category == 7))
                        f = 0.0f;
                }
                received += f * scale * 2500.0f;
            }
            const int32_t techOut = offer.id_lists[kOfferTechsOut][k];
            if (techOut > 0) {
                if (!selfIsMaster) {
                    // The surcharge is a refusal in effect: it drowns ordinary gains in the final
                    // ratio without leaving the loop. Master countries are exempt from both
                    // surcharges.
                    if (e.HasTechEmbargoAgainst(selfId))
                        given += 10000000.0f;
                    if (e.ai_prefs.tech_sharing.not_list.Contains(techOut))
                        given += 10000000.0f;
                }
                given += 5000.0f;
                givesMore = true;
            }
            TradeEvalForDivisions(*this, offer.id_lists[kOfferDivisionsIn][k], offer.id_lists[kOfferDivisionKindsIn][k],
                                  [&](const CDivision& d) {
                                      // Held aside instead of added to `received`, because its
                                      // worth depends on transport and supplies, known only after
                                      // all slots are counted.
                                      divisionValue += 2.0f * TradeEvalDivisionWorth(*this, d);
                                      ++divisionsIn;
                                      supplyNeed += d.supply_consumption * d.max_strength * 0.01f;
                                  });
            const int32_t divisionOut = offer.id_lists[kOfferDivisionsOut][k];
            if (divisionOut > 0) {
                TradeEvalForDivisions(e, divisionOut, offer.id_lists[kOfferDivisionKindsOut][k],
                                      [&](const CDivision& d) { given += 100.0f * TradeEvalDivisionWorth(e, d); });
                givesMore = true;
            }
            const int32_t provinceIn = offer.id_lists[kOfferProvincesIn][k];
            if (const CProvince* p = TradeEvalProvince(provinceIn)) {
                float value = TradeEvalProvinceValue(*p, e);
                if (TradeEvalCoreOrClaim(&e, uint32_t(provinceIn)))
                    value *= 2.0f;
                // Without a neighbouring province of its own, the evaluator values an inland
                // province at nothing, an island at half and other coast at a quarter.
                if (!p->HasNeighbourOwnedBy(&e)) {
                    if (!p->coastal)
                        value = 0.0f;
                    else if (p->IsIsland())
                        value *= 0.5f;
                    else
                        value *= 0.25f;
                }
                // The cap holds per province, after the doubling for cores and claims. Provinces
                // given away have no such cap.
                received += std::min(value, 10000.0f);
            }
            const int32_t provinceOut = offer.id_lists[kOfferProvincesOut][k];
            if (const CProvince* p = TradeEvalProvince(provinceOut)) {
                float value = TradeEvalProvinceValue(*p, e) * 33.0f;
                if (TradeEvalCoreOrClaim(&e, uint32_t(provinceOut)))
                    value *= 3.0f;
                // Land not connected to the capital in the map graph is given up a quarter
                // cheaper.
                if (p->graph_node != e.GetCapitalGraphNode())
                    value *= 0.75f;
                given += value;
                givesMore = true;
            }
        }
        // Divisions are worth something only to a country that can carry and feed them.
        const float transportNeed = float(divisionsIn) * GameConstants.economy.value[16];
        if (divisionValue != 0.0f && e.transport_capacity > 0 &&
            e.GetSuppliesFromIC(0.5f, false) > e.GetDailySupplyNeed() + supplyNeed) {
            const float capacity = float(e.transport_capacity);
            // The share of transport left once the new divisions are loaded. With capacity 100,
            // load 80 and a need of 40 it is -0.2, and the divisions count for 0.8 of their value.
            const float r = (capacity - (float(e.transport_load) + transportNeed)) / capacity;
            received += r > 0.0f ? divisionValue : (1.0f + r) * divisionValue;
        }
    }

    // Tested before `given`, so an offer with nothing of worth on either side yields 0, not 100.
    if (received <= 0.0f)
        return 0;
    // Besides accepting a gift, this keeps the division below away from zero.
    if (given <= 0.0f)
        return 100;

    if (givesMore) {
        const CRelation* relation = diplomacy ? diplomacy->GetRelation(evalId) : nullptr;
        float rel = (relation ? relation->GetValue() : 0.0f) * 0.01f;
        // The penalty for differing ideology groups is waived between two computer-led countries.
        if (!bothComputer && GetIdeologyGroup() != e.GetIdeologyGroup())
            rel -= 1.0f;
        if (e.IsAlliedWith(selfId))
            rel += 0.5f;
        const float m = rel - std::min(belligerence * 0.02f, 2.0f);
        // Good standing lowers the price by m / 6, at most a third: 1.2 takes off 20 percent. Bad
        // standing bites harder, at four times m: -0.5 triples `given`.
        if (m > 0.0f && m <= 2.0f)
            given -= given * m / 6.0f;
        else if (m > 2.0f)
            given -= given * 2.0f / 6.0f;
        else
            given -= given * m * 4.0f;
    }

    // A tiny `given` saturates the ratio; the sum is taken wide before the limits.
    const float share = (received / given - 0.5f) * 2.0f * 100.0f;
    // Equal sums make a share of 100, a ratio of 0.75 makes 50 and a ratio of 0.5 or less makes
    // nothing. The bias is truncated on its own and added in whole points, so it can lift or sink
    // the result before the limits apply.
    const int64_t raw = int64_t(RoundHalfEven(double(share))) +
                        int64_t(TruncateToInt(GetDiplomaticActionBias(18, evalId)));
    int32_t chance = int32_t(std::clamp<int64_t>(raw, 0, 100));
    // A computer-led evaluator does not gamble on poor offers: with a threshold of 30, a chance of
    // 29 becomes 0 and 30 stays.
    if (evalComputer && chance < GameConstants.trade.integer[18])
        chance = 0;
    return chance;
}
