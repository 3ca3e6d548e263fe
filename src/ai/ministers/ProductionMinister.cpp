// The production minister's wake-ups, its pass, the budget split and the division series.
#include "ai/ministers/ProductionMinister.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "ai/AICountry.h"
#include "ai/AIKing.h"
#include "combat/UnitServer.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/ResourceIndex.h"
#include "database/GlobalData.h"
#include "engine/commands/CountryCommands.h"
#include "engine/GameTimer.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Development.h"
#include "units/DivisionModel.h"

namespace {

// Decides how a computer-led country spends its IC and which divisions it orders. Each timer tick
// posts the next one and runs Update, which gets the five shares from ComputeBudgetShares, lets
// RunProduction place orders against the production share, then hands unused IC to the other
// shares and sends the split. ComputeBudgetShares also sets the flag that lets RunProduction order
// divisions at all. CountUnitsByType has to run before ChooseDivisionType, which compares its
// counts with the wanted shares; RunProduction adds each order to those counts, so the next choice
// in the same pass takes it into account.
const float* AiConstants() { return GlobalData.misc.ai; }

/** The family of a division type by its class: 0 land, 1 air (also no class), 2 naval. */
int32_t FamilyOf(int32_t type)
{
    // By these bounds class 11 is land, 12 and 20 are air, and 21 is naval.
    const int32_t c = GetDivisionBaseType(uint32_t(type));
    if (c < 12)
        return 0;
    if (c <= 20 || c == kNoUnitType)
        return 1;
    return 2;
}

bool MayBuildDivision(const CCountry* c, int32_t type)
{
    // The range test has to come first, as callers pass in type numbers that were not checked
    // before.
    return type >= 0 && type < kUnitTypeSlots && c->allowed_divisions[type] != 0;
}

/** Days counted in 30-day months, the hour ignored. */
int32_t DayNumber(const CGameDate& d) { return int32_t(d.day) + 30 * int32_t(d.month) + 360 * int32_t(d.year); }

bool HasNavalBase(const CCountry* c)
{
    // Controlled provinces count, not owned ones, and any size above 0 is enough. The id is tested
    // before it is used to fetch the province.
    for (const CLinkedListNode<uint32_t>* n = c->controlled_provinces.head; n; n = n->next)
        if (IsProvinceIdInMap(int32_t(n->value)) && GetProvince(n->value)->buildings[kBuildingNavalBase]->size > 0.0f)
            return true;
    return false;
}

bool HasAirBase(const CCountry* c)
{
    for (const CLinkedListNode<uint32_t>* n = c->controlled_provinces.head; n; n = n->next)
        if (IsProvinceIdInMap(int32_t(n->value)) && GetProvince(n->value)->buildings[kBuildingAirBase]->size > 0.0f)
            return true;
    return false;
}

/** A node next to the capital's node held by a country at war with c. */
bool IsHomeFront(const CCountry* c)
{
    // Without a capital node there is no home front, so RunProduction falls back to the ordinary
    // war batch limit.
    const CGraphNode* capital = c->GetCapitalGraphNode();
    if (!capital)
        return false;
    for (const CLinkedListNode<CGraphEdge*>* e = capital->edges.head; e; e = e->next) {
        if (!e->value || !e->value->target)
            continue;
        const CCountry* holder = e->value->target->GetController();
        if (holder && c->IsAtWarWith(holder->GetIndex()))
            return true;
    }
    return false;
}

}  // namespace

// A null owner is accepted: the country is then null too, and Update, RunProduction and
// ComputeBudgetShares return at once.
CAIProductionMinister::CAIProductionMinister(CAIAgent* ownerAgent)
    : CAIAgent(ownerAgent ? ownerAgent->country : nullptr), owner(ownerAgent)
{
}

void CAIProductionMinister::Start()
{
    CAIAgent::Start();
    PostAITick(1, 0);
}

void CAIProductionMinister::OnTimer(uint32_t)
{
    // Leaving here posts no further tick, so with the rule switched off this method does not keep
    // itself going.
    if (!GameRuleSwitches[kRuleProduction])
        return;
    // The next tick comes after a delay of 1 or 2, drawn at random. It is posted before the pass,
    // so an early return inside Update cannot break the chain.
    PostAITick(uint32_t(plat::Random() % 2 + 1), 0);
    Update();
}

void CAIProductionMinister::Update()
{
    CCountry* c = country;
    if (!c)
        return;
    float cg = 0.0f, s = 0.0f, p = 0.0f, r = 0.0f, u = 0.0f;
    // The callee takes the shares in the order p, r, u, c, s, while SendInvestmentChange below
    // takes cg, s, p, r, u. All are floats, so the compiler would not notice a swap.
    ComputeBudgetShares(p, r, u, cg, s);
    RunProduction(p);
    const float icf = std::max(float(c->GetIC()), 1.0f);
    // The queue is measured after RunProduction, which was given the full share. With 100 IC, p at
    // 0.4 and a queue costing 25, p drops to 0.25 and 0.15 is left for the branches below.
    const float queued = c->GetProductionQueueIC() / icf;
    if (queued < p)
        p = queued;
    // With dissent above 0.5 everything left over goes to consumer goods, ahead of reinforcement,
    // upgrades and supplies.
    if (c->dissent > 0.5f) {
        cg = 1.0f - s - p - r - u;
    } else {
        // Reinforcement and upgrades are raised above their planned shares only once the supplies
        // stockpile has reached the desired level.
        if (c->GetLine(CCountry::kLineDesiredStockpile, kResourceSupplies) <= c->GetStockpile(kResourceSupplies)) {
            if (c->IsAtWar() && c->manpower >= 5.0f) {
                const float need = c->reinforce_ic_need / icf;
                // The upper bound is what the other four shares leave. With s 0.2, p 0.25, u 0.05
                // and cg 0.2, r can rise to 0.3 at most. Upgrades are worked out next and see the
                // raised r.
                if (need > r)
                    r = std::min(need, 1.0f - s - p - u - cg);
            }
            const float need = c->upgrade_ic_need / icf;
            if (need > u)
                u = std::min(need, 1.0f - s - p - r - cg);
        }
        // One share takes the remainder so that the five add up to 1. It is normally supplies, but
        // consumer goods when supplies are already being lost over the stockpile limit.
        if (c->GetLine(CCountry::kLineOverLimitLoss, kResourceSupplies) > 0.0f)
            cg = 1.0f - s - p - r - u;
        else
            s = 1.0f - cg - p - r - u;
    }
    c->SendInvestmentChange(cg, s, p, r, u);
}

void CAIProductionMinister::ComputeBudgetShares(float& p, float& r, float& u, float& c, float& s)
{
    CCountry* k = country;
    if (!k)
        return;
    const float* ai = AiConstants();
    const float icf = std::max(float(k->GetIC()), 1.0f);
    // The supplies that the whole IC would yield; perFull turns an amount of supplies into a share
    // of IC by dividing by it.
    const float full = icf * k->supplies_factors[0] * k->supplies_factors[1] * GlobalData.misc.economy[1];
    // Without any supplies output the shares of it are 0 rather than a division by zero.
    auto perFull = [full](float v) { return full != 0.0f ? v / full : 0.0f; };
    const float* used = k->unit_consumption[1];
    // The net supplies needed: the larger of two measures of consumption, plus what trade takes
    // away, minus what trade, free resources and puppets bring in. It turns negative when the
    // inflow exceeds the use.
    const float n = std::max(used[CCountry::kUsedByOwnTroops] + used[CCountry::kUsedByAlliedTroops],
                             used[CCountry::kDrawnFromHome] + used[CCountry::kDrawnFromDepots]) +
                    k->GetLine(CCountry::kLineTradeOut, kResourceSupplies) -
                    k->GetLine(CCountry::kLineTradeIn, kResourceSupplies) -
                    k->free_resources.GetResource(kResourceSupplies) -
                    k->GetLine(CCountry::kLineFromPuppets, kResourceSupplies);
    const float sup = k->GetStockpile(kResourceSupplies);
    const float desired = k->GetLine(CCountry::kLineDesiredStockpile, kResourceSupplies);
    const float critical = k->GetLine(CCountry::kLineCriticalStockpile, kResourceSupplies);
    const float demand = k->GetConsumerGoodsDemand();
    const bool war = k->IsAtWar();

    c = demand;
    // Both flags change only while the startup flag is set and keep their values afterwards.
    // unitsAllowed starts at 0, so no division is ordered before this block has run.
    if (StartupPeriodFlag) {
        unitsAllowed = 1;
        industryFirst = 0;
        // A value of 1 in ai[7] turns the test off. Otherwise a country whose largest supplies
        // need would take more than that share of its IC orders no divisions.
        if (ai[7] != 1.0f && perFull(k->max_daily_supplies_need) > ai[7]) {
            unitsAllowed = 0;
            industryFirst = Today().year <= k->ai_prefs.construction.ic_end_year ? 1 : 0;
        }
    }
    if (ai[2] * full < sup || k->GetLine(CCountry::kLineOverLimitLoss, kResourceSupplies) > 0.0f) {
        s = 0.0f;
    } else if (sup < desired) {
        float m = ai[0];
        if (war)
            m *= ai[1];
        // The margin on top of the need grows as the stock shrinks. Take m 0.2, a desired stock of
        // 1000 and a critical one of 300: a stock of 200 gives 0.2 * 1.8 = 0.36, a stock of 600
        // gives 0.2 - 0.06 = 0.14.
        const float m2 = sup <= critical ? m * (1.0f + (desired - sup) / desired) : m - 0.5f * m * sup / desired;
        const float x = (m2 + 1.0f) * n;
        // When inflows cover the need, x is not positive; the share for a single unit of supplies
        // is used instead.
        s = x > 0.0f ? perFull(x) : perFull(1.0f);
    } else {
        s = perFull(n);
    }
    // At war the addition is a hundredth of the dissent but at least 0.1: dissent 5 adds 0.1,
    // dissent 15 adds 0.15. In peace the share is doubled.
    if (k->dissent > 1.0f) {
        if (war)
            c += std::max(0.1f, k->dissent * 0.01f);
        else
            c *= 2.0f;
    }
    if (c + s > 1.0f) {
        s = std::min(s, 1.0f);
        c = std::min(c, 1.0f);
        // Here supplies go first and consumer goods keep only the rest, though not less than the
        // demand. With c 0.5, s 0.7 and demand 0.2 the result is c 0.3 and s 0.7; the other branch
        // would give 0.5 and 0.5.
        if ((war && k->dissent < 35.0f) || sup < critical) {
            c = std::max(1.0f - s, demand);
            s = 1.0f - c;
        } else {
            s = 1.0f - c;
        }
    }
    // What remains is served in order: reinforcement, upgrades, production. The first two are each
    // capped by their need, the country's preference and the remainder, so production absorbs
    // whatever they leave.
    float rem = 1.0f - (c + s);
    r = std::max(std::min({k->reinforce_ic_need / icf, k->ai_prefs.reinforcement, rem}), 0.0f);
    rem -= r;
    u = std::max(std::min({k->upgrade_ic_need / icf, k->ai_prefs.upgrading, rem}), 0.0f);
    rem -= u;
    p = rem;
    const float tot = p + r + u + c + s;
    if (c / tot < demand)
        c = tot * demand;
    // p was computed as the remainder, so the total differs from 1 only by rounding unless c was
    // just raised; this makes up a small loss.
    if (tot < 1.0f)
        p = 1.0f - s - c - r - u;
}

void CAIProductionMinister::RunProduction(float p)
{
    CCountry* c = country;
    if (!c)
        return;
    // Deployment and construction come before the tests below, so they go on even when no
    // divisions may be ordered.
    DeployNewUnits();
    PlanConstruction(p);
    if (!unitsAllowed)
        return;
    const float* ai = AiConstants();
    const bool war = c->IsAtWar();
    const float f = c->IsMajorPower() ? ai[10] : 1.0f;
    const float limit = war ? ai[9] : ai[8];
    // A limit of -1 means none. Otherwise ordering stops once the military score per IC passes the
    // limit: with limit 2, factor 1.5 and 100 IC, above a score of 300. Testing for zero IC first
    // avoids the division.
    if (limit != -1.0f) {
        const float strength = c->army_score + c->naval_score + c->air_score;
        if (c->GetIC() == 0 || strength / float(c->GetIC()) > limit * f)
            return;
    }
    CountUnitsByType();
    const float occ = c->GetOccupiedIndustryShare();
    // In an emergency the family and share logic is skipped and the first series is militia.
    const bool emergency = occ > c->ai_prefs.desperation;
    const int32_t militia = AIProductionTypeOf(11);
    int32_t t = emergency ? militia : ChooseDivisionType();
    if (t < 0 || t >= kUnitTypeSlots)
        return;

    float queued = 0.0f;
    // Finished entries are left out, as only unfinished ones still claim IC.
    for (const CLinkedListNode<CDevelopment*>* n = c->production_queue.head; n; n = n->next)
        if (n->value && !n->removed && !n->value->IsFinished())
            queued += n->value->cost;
    const float budget = float(c->GetIC()) * p;
    const float reserve = c->reinforce_manpower_need * ai[5];
    if (budget <= queued)
        return;

    const CAIMilitaryPrefs& military = c->ai_prefs.military;
    const CGameDate today = Today();
    const CGameDate& end = GetEndDate();
    // The last 90 days before the end date are not planned for: with the end 720 days away,
    // daysLeft is 630.
    const int32_t daysLeft = DayNumber(end) - 90 - DayNumber(today);
    do {
        if (war && c->manpower < reserve)
            return;

        // Both arrays start afresh for each series because ChooseBrigades writes only the slots it
        // fills. Type 0 is also a real brigade type, so the model -1 is what marks an empty slot.
        uint32_t types[kBrigadeSlotCount] = {};
        int32_t models[kBrigadeSlotCount] = {-1, -1, -1, -1, -1};
        ChooseBrigades(t, types, models);

        const int32_t model = c->GetLatestDivisionModel(uint32_t(t));
        // This is a starting value that the loop below shrinks to fit the time limit. Types
        // represented by 9 or 11 start from ai[3] instead, which also overrides the single unit
        // set for low IC.
        int32_t count = 99;
        if (float(c->GetIC()) < ai[4] && GetDivisionBaseType(uint32_t(t)) >= 12)
            count = 1;
        const int32_t representative = AIProductionTypeOf(t);
        if (representative == 9 || representative == 11)
            count = int32_t(ai[3]);

        int32_t batch = military.max_batch_peace;
        if (war)
            batch = IsHomeFront(c) ? military.max_batch_home_front : military.max_batch_war;
        // The batch preferences are lengths in days, not numbers of divisions. If a series took
        // 100 days per division and the limit were 360, the count would fall from 99 to 3.
        const int32_t dlim = std::min(daysLeft, batch);
        auto time = [&](int32_t n) { return c->GetDivisionBuildTime(uint32_t(t), types[0], model, models[0], n); };
        while (count > 0 && time(count) > dlim)
            --count;
        // When even one division exceeds the batch limit, a single one is still ordered if it is
        // ready within daysLeft. Otherwise count stays 0 and the pass ends below.
        if (count <= 0)
            count = time(1) < daysLeft ? 1 : 0;

        const float mp = c->GetDivisionManpower(uint32_t(t), types[0], model, models[0]);
        if (c->manpower < mp || count < 1)
            return;
        const int32_t days = time(count);
        const float daily =
            c->GetDivisionDailyCost(uint32_t(t), types[0], model, models[0], types + 1, models + 1, count);
        // The series time is at least a day; the type's own time tells whether it can be built at all.
        const CDivisionModel* record = c->GetDivisionModelRecord(uint32_t(t), int16_t(model));
        const CDivisionModel* mods = c->GetDivisionTypeModifiers(uint32_t(t));
        const int32_t ownDays = (record ? record->build_time : 0) + (mods ? mods->build_time : 0);
        // A series that costs nothing would never use the budget up, one that takes no time would be
        // ready at once, and one without manpower is no unit.
        if (!(daily > 0.0f) || !(mp > 0.0f) || ownDays <= 0) {
            if (!reportedDivision[t]) {
                reportedDivision[t] = 1;
                LogDebug("\tWARNING : %s orders no division of type %d: build time %d, daily cost %.2f, manpower %.2f\n",
                         c->GetName() ? c->GetName() : "", t, ownDays, double(daily), double(mp));
            }
            // The whole pass ends instead of trying again: the counts have not changed, so
            // ChooseDivisionType would pick the same type.
            return;
        }

        // A naval series with more than 5 free slots also brings orders for naval brigades: a
        // series of five for each permitted type that has no order in the queue yet.
        if (FamilyOf(t) == 2 && GetDivisionBaseType(uint32_t(t)) != kNoUnitType && c->GetFreeBrigadeSlots(2) > 5) {
            for (int32_t nb = 0; nb < BrigadeTypeCount && nb < kUnitTypeSlots; ++nb) {
                if (BrigadeKinds[nb] != 2 || !c->allowed_brigades[nb] ||
                    !IsBrigadeAllowedForDivisionType(uint32_t(nb), uint32_t(t)))
                    continue;
                bool queuedAlready = false;
                for (const CLinkedListNode<CDevelopment*>* n = c->production_queue.head; n && !queuedAlready; n = n->next) {
                    const auto* order = dynamic_cast<const CBrigadeDevelopment*>(n->value);
                    queuedAlready = order && !n->removed && order->brigade_type == uint32_t(nb);
                }
                if (queuedAlready)
                    continue;
                const int32_t bm = c->GetLatestBrigadeModel(uint32_t(nb));
                CDevelopmentOrder order;
                order.item = NewDynamicId();
                // In a brigade order this field holds the brigade type and type98 its model. In
                // the division order below it holds the type of the first brigade, and type98 the
                // division's model.
                order.model = uint8_t(nb);
                order.province = uint16_t(c->GetEffectiveCapitalId());
                order.name = c->GetBrigadeModelName(uint32_t(nb), int16_t(bm));
                order.type98 = uint8_t(bm);
                order.count = 5;
                order.value106 = uint32_t(c->GetBrigadeBuildTime(uint32_t(nb), bm, 5));
                // The 32-bit integer field carries the bit pattern of a float, so a plain
                // conversion would send a different value.
                order.value110 = std::bit_cast<uint32_t>(c->GetBrigadeProductionCost(uint32_t(nb), bm));
                order.value114 = std::bit_cast<uint32_t>(0.0f);
                c->SendStartBrigadeDevelopment(order);
            }
        }
        if (c->manpower < mp)
            return;

        // This count survives the pass: without the relative scheme CountUnitsByType takes it as
        // the number of units already built.
        orderedCount[t] += count;
        // The id is drawn here so that the priority request further down can name this same order.
        const CObjectId id = NewDynamicId();
        const std::string name = count > 1 ? std::string() : UnitServer::MakeDivisionName(c, t);
        CDevelopmentOrder order;
        order.item = id;
        order.division_type = uint8_t(t);
        order.model = uint8_t(types[0]);
        // The first brigade travels in model and model99, the other four in these groups. An empty
        // slot's model -1 is sent as 255.
        for (int32_t i = 0; i < 4; ++i) {
            order.group28[i] = uint8_t(types[i + 1]);
            order.group100[i] = uint8_t(models[i + 1]);
        }
        order.province = uint16_t(c->GetEffectiveCapitalId());
        order.name = name.c_str();
        order.type98 = uint8_t(model);
        order.model99 = uint8_t(models[0]);
        order.count = uint8_t(count);
        order.value106 = uint32_t(std::max(days, 1));
        order.value110 = std::bit_cast<uint32_t>(daily);
        order.value114 = std::bit_cast<uint32_t>(mp);
        c->SendStartDivisionDevelopment(order);
        unitTotal += count;
        unitCount[t] += count;
        // daily was checked to be above 0, so each round brings queued closer to the budget and
        // the loop ends.
        queued += daily;

        if (emergency || FamilyOf(t) == 0) {
            const CDevelopment* first = c->production_queue.head ? c->production_queue.head->value : nullptr;
            // Only a queue whose first entry is dated far enough ahead is reordered: a 90-day
            // series is raised when that entry lies 120 days off, but not when it lies 60 days
            // off.
            if (first && DayNumber(first->date) - DayNumber(today) >= days)
                c->SendPrioDevelopment(id, 999);
        }
        if (c->manpower < ai[6])
            return;

        if (emergency) {
            const float roll = float(plat::Random() % 100) * 0.01f;
            // With an occupied share of 0.4, a roll below 0.2 gives militia and one from 0.2 up to
            // 0.4 gives infantry, or militia if infantry is not permitted. A higher roll repeats
            // the previous type.
            if (roll < occ * 0.5f) {
                t = militia;
            } else if (roll < occ) {
                const int32_t infantry = AIProductionTypeOf(0);
                t = MayBuildDivision(c, infantry) ? infantry : militia;
            }
        } else {
            t = ChooseDivisionType();
        }
        if (t < 0 || t >= kUnitTypeSlots)
            return;
    } while (budget > queued);
}

// Fills the arrays from index 0 and leaves unused slots untouched, so the caller has to preset
// them. With chances 30 and 20 for types 0 and 1, a roll of 45 misses type 0, drops to 15 and
// takes type 1.
int32_t CAIProductionMinister::ChooseBrigades(int32_t t, uint32_t types[kBrigadeSlotCount],
                                              int32_t models[kBrigadeSlotCount])
{
    CCountry* c = country;
    const CAIMilitaryPrefs& military = c->ai_prefs.military;
    // The chances are consecutive bands of 0..99; the walk position stays between slots, and every
    // slot draws its number even after the walk ran out.
    int32_t chosen = 0;
    int32_t b = 0;
    const int32_t slots = t >= 0 && t < kUnitTypeSlots ? MaxAllowedBrigades[t] : 0;
    const int32_t brigadeTypes = std::clamp(BrigadeTypeCount, 0, int32_t(kUnitTypeSlots));
    for (int32_t slot = 0; slot < slots; ++slot) {
        int32_t roll = plat::Random() % 100;
        while (b < brigadeTypes) {
            const float chance = military.brigade_chances[b];
            bool taken = false;
            // The walk does not move on after a choice, so the next slot meets the same type
            // again; this test keeps it from being chosen twice.
            for (int32_t i = 0; i < chosen; ++i)
                taken = taken || types[i] == uint32_t(b);
            // The last condition guards the arrays, since the slot number comes from a table and
            // might exceed their size.
            if (chance > 0.0f && c->allowed_brigades[b] && IsBrigadeAllowedForDivisionType(uint32_t(b), uint32_t(t)) &&
                float(roll) < chance && !taken && chosen < kBrigadeSlotCount) {
                types[chosen] = uint32_t(b);
                models[chosen] = c->GetLatestBrigadeModel(uint32_t(b));
                ++chosen;
                break;
            }
            // A type that is refused although the roll fell in its band pushes the roll below
            // zero, so the next permitted type with a chance above 0 takes its place.
            roll = int32_t(std::trunc(float(roll) - chance));
            ++b;
        }
    }
    return chosen;
}

void CAIProductionMinister::CountUnitsByType()
{
    CCountry* c = country;
    // With the relative scheme the units are counted from the country's tallies; without it, from
    // what this minister has ordered since the last reset.
    const bool relative = c && c->ai_prefs.military.relative_build_scheme != 0;
    unitTotal = 0;
    for (int32_t i = 0; i < kUnitTypeSlots; ++i) {
        unitTarget[i] = 0.0f;
        if (relative) {
            orderedCount[i] = 0;
            unitCount[i] = int32_t(c->division_tally_a[i] + c->division_tally_b[i]);
        } else {
            unitCount[i] = orderedCount[i];
        }
        unitTotal += unitCount[i];
    }
}

int32_t CAIProductionMinister::ChooseDivisionType()
{
    CCountry* c = country;
    if (!c)
        return kNoUnitType;
    const CAIMilitaryPrefs& military = c->ai_prefs.military;
    const bool relative = military.relative_build_scheme != 0;
    const int32_t typeCount = std::clamp(DivisionTypeCount, 0, int32_t(kUnitTypeSlots));
    float share[3] = {};
    for (int32_t i = 0; i < typeCount; ++i) {
        const int32_t family = FamilyOf(i);
        // Naval shares are not summed. The naval part is what land and air leave: 0.6 and 0.25
        // give 0.15.
        if (family != 2)
            share[family] += military.division_shares[i] / 100.0f;
    }
    float sL = share[0], sA = share[1];
    float sN = 1.0f - sL - sA;
    const bool navalOK = HasNavalBase(c);
    const bool airOK = HasAirBase(c);
    // A family without a base passes its share on. Shares of 0.6 land, 0.2 air and 0.2 naval
    // become 0.75 and 0.25 when there is no naval base. The tiny value left behind keeps the
    // division further down away from zero.
    if (!navalOK) {
        if (airOK) {
            sL += 0.75f * sN;
            sA += 0.25f * sN;
        } else {
            sL += sN;
        }
        sN = 0.000001f;
    }
    if (!airOK) {
        if (navalOK) {
            sL += 0.75f * sA;
            sN += 0.25f * sA;
        } else {
            sL += sA;
        }
        sA = 0.000001f;
    }
    int32_t cL = 0, cA = 0;
    for (int32_t i = 0; i < typeCount; ++i) {
        const int32_t family = FamilyOf(i);
        if (family == 0)
            cL += unitCount[i];
        else if (family == 1)
            cA += unitCount[i];
    }
    const int32_t cN = unitTotal - cL - cA;
    const float t = float(std::max(unitTotal, 1));
    // The floor lets shares decide while nothing is built: with all three fractions equal, the
    // family with the largest share gets the lowest ratio and comes first.
    auto floorFraction = [](float v) { return v <= 0.000001f ? 0.000001f : v; };
    // Each ratio is the existing fraction over the wanted one, and the lowest is furthest behind.
    // Land at 0.5 of a wanted 0.6 gives 0.83, air at 0.1 of 0.2 gives 0.5, so air is next.
    const float rL = floorFraction(float(cL) / t) / sL;
    const float rA = floorFraction(float(cA) / t) / sA;
    const float rN = floorFraction(float(cN) / t) / sN;

    int32_t family = 0;
    if (navalOK && airOK) {
        // Land is tested first and with <=, so it wins ties.
        if (rL <= rA && rN >= rL)
            family = 0;
        else if (sA > 0.0001f && rA <= rN && rA <= rL)
            family = 1;
        else if (sN > 0.0001f && rN <= rA && rN <= rL)
            family = 2;
    } else if (airOK) {
        family = sA > 0.0001f && rA < rL ? 1 : 0;
    } else if (navalOK) {
        family = sN > 0.0001f && rN < rL ? 2 : 0;
    }
    // With more than a tenth of the industry occupied, land is built whatever the ratios say.
    if (c->GetOccupiedIndustryShare() > 0.1f)
        family = 0;

    const int32_t militia = AIProductionTypeOf(11);
    auto usable = [&](int32_t i) {
        if (!MayBuildDivision(c, i))
            return false;
        const int32_t f = FamilyOf(i);
        return !(f == 2 && !navalOK) && !(f == 1 && !airOK);
    };
    // relative_build_scheme on: the targets were cleared by CountUnitsByType and are again here.
    if (relative)
        for (float& target : unitTarget)
            target = 0.0f;
    for (int32_t type = 0; type < typeCount; ++type) {
        const float s = military.division_shares[type];
        if (s == 0.0f)
            continue;
        // The substitution table may lead back to a type already visited; the marks end the walk
        // then.
        uint8_t seen[kUnitTypeSlots] = {};
        int32_t i = type;
        while (i >= 0 && i < kUnitTypeSlots && !seen[i]) {
            seen[i] = 1;
            if (usable(i)) {
                // With the relative scheme a share is a percentage: 20 with 50 units gives a
                // target of 10. Without it the share is itself the number of units, so 20 means
                // 20.
                unitTarget[i] += relative ? s * 0.01f * float(unitTotal) : float(RoundHalfEven(double(s)));
                break;
            }
            i = DivisionTransmuteTypes[i];
            // A chain that runs out falls back to militia. If militia is not permitted either, the
            // share is dropped.
            if (i < 0 || i >= kUnitTypeSlots)
                i = militia;
            if (i == militia && !MayBuildDivision(c, militia))
                break;
        }
    }

    float best = -1.0f;
    int32_t chosen = kNoUnitType;
    for (int32_t i = 0; i < typeCount; ++i) {
        if (FamilyOf(i) != family || military.division_shares[i] / 100.0f < 0.01f ||
            float(unitCount[i]) > unitTarget[i] || !MayBuildDivision(c, i))
            continue;
        // The type furthest behind wins: a target of 10 with 7 units scores 3 in the relative
        // scheme, a target of 20 with 4 units scores 5 in the other. The >= below lets the later
        // type win a tie.
        const float v = relative ? unitTarget[i] - float(unitCount[i]) : unitTarget[i] / float(std::max(unitCount[i], 1));
        if (v >= best) {
            best = v;
            chosen = i;
        }
    }
    if (chosen != kNoUnitType)
        return chosen;
    if (c->ai_prefs.construction.max_factor == 1.0f)
        return kNoUnitType;
    if (!relative) {
        // Nothing in the family is below its target, so the tally of orders is cleared. Nothing is
        // built now, and the next CountUnitsByType starts a new round from zero.
        for (int32_t& n : orderedCount)
            n = 0;
        return kNoUnitType;
    }
    return MayBuildDivision(c, 0) && military.division_shares[0] > 0.0f ? 0 : kNoUnitType;
}

CAIProductionMinister* FindProductionMinister(CCountry* country)
{
    CAIKing* king = GetKingOf(country);
    if (!king)
        return nullptr;
    // The first child of this type that is not marked removed is returned; the cast gives null for
    // other agents.
    for (CLinkedListNode<CAIAgent*>* n = king->children.head; n; n = n->next)
        if (!n->removed)
            if (auto* m = dynamic_cast<CAIProductionMinister*>(n->value))
                return m;
    return nullptr;
}
