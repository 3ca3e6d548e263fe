// Wholesale changes to a country's divisions: strength raised or cut, divisions demobilised,
// strength caps changed and upgrade paths set. The host picks the divisions and does the sums;
// every change travels as further events so that all players apply the same result.
#include <cmath>
#include <vector>

#include "core/ObjectId.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

namespace {

// The two numberings of the negative type selectors.
enum class StrengthSelector { Strength, DemobiliseOrCap };

// Base types 12 to 20 are air and those above 20 naval, but kNoDivisionType is claimed by the air
// test and shut out of the naval one, so the two groups never overlap.
bool IsStrengthAirBase(int32_t base) { return (base >= 12 && base <= 20) || base == kNoDivisionType; }
bool IsStrengthNavalBase(int32_t base) { return base > 20 && base != kNoDivisionType; }

/** One yes/no entry per division type of the unit database. */
struct SelectedTypes {
    bool on[kUnitTypeSlots] = {};
    bool Has(int32_t type) const { return type >= 0 && type < kUnitTypeSlots && on[type]; }
};

// A selector of 0 or more names one type; a negative one names a group whose meaning depends on
// the numbering. For example, -2 picks base types below 12 in the strength numbering but naval
// types in the other. An unknown negative selector or a type beyond the table gives an empty
// selection, so the callers find no divisions.
SelectedTypes SelectStrengthTypes(int32_t selector, StrengthSelector numbering)
{
    SelectedTypes table;
    if (selector >= 0) {
        if (selector < kUnitTypeSlots)
            table.on[selector] = true;
        return table;
    }
    // The database count is capped at the table size, so the loop cannot write past the end of the
    // array.
    const int32_t count = DivisionTypeCount < kUnitTypeSlots ? DivisionTypeCount : kUnitTypeSlots;
    for (int32_t t = 0; t < count; ++t) {
        const int32_t base = GetDivisionBaseType(uint32_t(t));
        bool yes = false;
        if (numbering == StrengthSelector::Strength) {
            switch (selector) {
            case -1: yes = true; break;
            case -2: yes = base < 12; break;
            case -3: yes = IsStrengthAirBase(base); break;
            case -4: yes = IsStrengthNavalBase(base); break;
            default: break;
            }
        } else {
            switch (selector) {
            case -1: yes = base < 12; break;
            case -2: yes = IsStrengthNavalBase(base); break;
            case -3: yes = base >= 12 && !IsStrengthNavalBase(base); break;
            default: break;
            }
        }
        table.on[t] = yes;
    }
    return table;
}

bool IsStrengthDormant(const CDivision* d) { return d->flags[kFlagDormant] != 0; }

enum class StrengthOrder { ByPriority, ByDemobilisation };

/** The three sources in their order: this country's divisions held by others, its own map units,
 *  its pool. Only divisions of a selected type count. */
std::vector<CCountry::RankedDivision> CollectStrengthCandidates(const CCountry& self, const SelectedTypes& types,
                                                                StrengthOrder order, bool withDormant)
{
    std::vector<CCountry::RankedDivision> list;
    // Filters by type and inserts at the ranked place, so the list is sorted at every moment and
    // needs no sort at the end. Ranking by demobilisation value also stores that value in the
    // division.
    auto take = [&](CDivision* d) {
        if (!d || !types.Has(d->type))
            return;
        if (order == StrengthOrder::ByPriority)
            self.InsertByStrengthPriority(d, list);
        else
            self.InsertByDemobilisationValue(d, list, true);
    };
    const uint32_t me = self.GetIndex();
    // Units listed under another country count when this country controls them, except naval
    // units. In the other country's pool the owner index decides instead, as pool divisions have
    // no unit to ask for a controller.
    for (uint32_t c = 0; c < uint32_t(kCountryTableSize); ++c) {
        const CCountry* other = CountryTable[c];
        if (!other || other == &self)
            continue;
        for (const CLinkedListNode<CUnit*>* n = other->units.head; n; n = n->next) {
            const CUnit* u = n->value;
            if (n->removed || !u || u->IsNavalUnit() || u->GetController() != &self)
                continue;
            for (const CLinkedListNode<CDivision*>* m = u->divisions.head; m; m = m->next)
                if (m->value && (withDormant || !IsStrengthDormant(m->value)))
                    take(m->value);
        }
        for (const CLinkedListNode<CDivision*>* m = other->division_pool.head; m; m = m->next)
            if (m->value && m->value->GetOwnerIndex() == me && (withDormant || !IsStrengthDormant(m->value)))
                take(m->value);
    }
    for (const CLinkedListNode<CUnit*>* n = self.units.head; n; n = n->next) {
        const CUnit* u = n->value;
        if (n->removed || !u || u->GetController() != &self)
            continue;
        for (const CLinkedListNode<CDivision*>* m = u->divisions.head; m; m = m->next)
            take(m->value);
    }
    for (const CLinkedListNode<CDivision*>* m = self.division_pool.head; m; m = m->next) {
        CDivision* d = m->value;
        if (!d || d->type == kNoDivisionType)
            continue;
        // In the country's own pool an owner index of 0 counts as its own; in a foreign pool the
        // index must match exactly.
        const uint32_t holder = d->GetOwnerIndex();
        if ((holder == me || holder == 0) && (withDormant || !IsStrengthDormant(d)))
            take(d);
    }
    return list;
}

/** Before the first element with a smaller key, else at the end. */
void InsertStrengthRanked(std::vector<CCountry::RankedDivision>& list, CDivision* division, float key)
{
    auto at = list.begin();
    // Walking past equal keys keeps ties in the order they were found: inserting 3 into 5, 3, 1
    // gives 5, 3, 3, 1 with the new one second of the two. The result therefore depends on the
    // order in which the sources are walked.
    while (at != list.end() && !(at->key < key))
        ++at;
    list.insert(at, CCountry::RankedDivision{division, key});
}

/** A province beside one whose controller is at war with this one's controller. */
bool BordersWarOfController(const CProvince* p)
{
    const CCountry* holder = p ? p->controller : nullptr;
    if (!holder)
        return false;
    // Impassable connections, ocean, rivers and neighbours without a controller are skipped, so
    // the border must be one with held land. The war test is between the two controllers; owners
    // play no part.
    for (const CNeighbourRecord& record : p->neighbours) {
        if (record.kind == kConnectionImpassable)
            continue;
        const CProvince* q = NeighbourOf(record);
        if (!q || q->terrain == TERRAIN_OCEAN || q->terrain == TERRAIN_RIVER || !q->controller)
            continue;
        if (q->controller->IsAtWarWith(holder->GetIndex()))
            return true;
    }
    return false;
}

/** The manpower a division of this type and model takes per strength point. */
float ManpowerPerStrengthPoint(const CCountry& country, const CDivision* d)
{
    if (d->type < 0 || d->type >= kUnitTypeSlots)
        return 0.0f;
    const CDivisionModel* mods = country.GetDivisionTypeModifiers(uint32_t(d->type));
    const CDivisionModel* record = country.GetDivisionModelRecord(uint32_t(d->type), int16_t(d->model));
    return ((mods ? mods->manpower : 0.0f) + (record ? record->manpower : 0.0f)) * 0.01f;
}

float ClampStrengthOrganisation(float g, float maximum)
{
    // Written as a negated comparison so that a NaN also ends as 0 instead of being sent on.
    if (!(g > 0.0f))
        return 0.0f;
    return g > maximum ? maximum : g;
}

// Both numbers are the new totals, not the amounts lost, which is why OnDivisionStrength can use
// the same event for gains. The numeric arguments are byte positions in the payload and have to
// match what the receiver of the event reads.
void SendStrengthLosses(CDivision* d, float strength, float organisation)
{
    auto* event = new CKVEvent24J(_CKVEVT_DIVISION_LOSSES_, d->GetId());
    event->SetF32(14, strength);
    event->SetF32(18, organisation);
    event->SetU8(22, 1);
    event->SetU8(23, 1);
    SendEventNow(event);
}

// The flag carries the caller's manpower choice: withManpower from OnDivisionStrength or
// keepManpower from OnDemobilize.
void SendStrengthKill(const CCountry& self, const CObjectId& division, uint8_t flag)
{
    auto* event = new CKVEvent32B(_CKVEVT_KILL_DIVISION_, *self.GetObjectId());
    event->SetId(14, division);
    event->SetId(20, kNullId);
    event->SetU8(26, flag);
    event->SetU32(28, 0);
    SendEventNow(event);
}

void SendStrengthDisband(const CCountry& self, const CObjectId& unit)
{
    auto* event = new CKVEvent32(_CKVEVT_DISBAND_UNIT_, *self.GetObjectId());
    event->SetId(14, unit);
    event->SetU8(20, 1);
    event->SetU8(21, 0);
    event->SetU32(22, 0);
    event->SetId(26, kNullId);
    SendEventNow(event);
}

void SendStrengthManpower(const CCountry& self, float amount)
{
    auto* event = new CKVEvent18E(_CKVEVT_GAIN_MANPOWER_, *self.GetObjectId());
    event->SetF32(14, amount);
    SendEventNow(event);
}

/** Kills the division; a unit it leaves empty is disbanded. Everything is read before sending. */
void RemoveStrengthCandidate(const CCountry& self, CDivision* d, uint8_t flag)
{
    const CObjectId divisionId = d->GetId();
    CUnit* unit = d->unit;
    const CObjectId unitId = unit ? unit->GetId() : kNullId;
    SendStrengthKill(self, divisionId, flag);
    // The test comes after the kill has been sent and counts on it having taken effect, so that
    // the unit's last division leaves an empty list here.
    if (unit && unit->divisions.IsEmpty())
        SendStrengthDisband(self, unitId);
}

}  // namespace

// Builds a key in which larger means served earlier. Priority adds 1000, which outweighs the
// branch, border and base type bonuses together, at most 300. As an example, a land division of
// base type 5 and model 3 with experience 5 on a war border gets 10 + 5 + 200 + 50 + 50 - 3 = 312.
void CCountry::InsertByStrengthPriority(CDivision* division, std::vector<RankedDivision>& list) const
{
    if (!division)
        return;
    float p = 10.0f;
    // A division in a unit takes its priority from the unit; its own flag is read just when it
    // sits in the pool.
    if (division->unit) {
        if (division->unit->prioritized)
            p = 1010.0f;
    } else if (division->flags[kFlagPrioritized]) {
        p += 1000.0f;
    }
    p += division->experience;
    if (division->flags[kFlagLand])
        p += 200.0f;
    else if (division->flags[kFlagAir])
        p += 100.0f;
    if (division->unit && division->unit->province != 0 && BordersWarOfController(division->unit->GetProvince()))
        p += 50.0f;
    switch (division->base_type) {
    case 5: p += 50.0f; break;
    case 3: p += 30.0f; break;
    case 9:
    // Cancels the starting 10 and the land bonus of 200, which puts such land divisions behind
    // ordinary ones.
    case 11: p -= 210.0f; break;
    default: break;
    }
    // Subtracting the model number places the older model first when everything else is equal.
    InsertStrengthRanked(list, division, p - float(division->model));
}

// Values a division by cost times build time, its brigades included, and then adds a small bonus
// for model, experience and strength. With a base of 1000, model 1 of latest 3, experience 20 and
// strength 100, the ratio is 0.5 and the value 1000 + 10 * 1.5 * 1.2 * 2 = 1036. The most valuable
// division ends up first in the list.
void CCountry::InsertByDemobilisationValue(CDivision* division, std::vector<RankedDivision>& list,
                                           bool doublePrioritized) const
{
    if (!division)
        return;
    float b = 0.0f;
    if (division->type >= 0 && division->type < kUnitTypeSlots) {
        if (const CDivisionModel* record = GetDivisionModelRecord(uint32_t(division->type), int16_t(division->model)))
            b = record->cost * float(record->build_time);
    }
    for (int32_t s = 0; s < kBrigadeSlotCount; ++s) {
        if (division->brigade_types[s] <= 0)
            continue;
        if (const CDivisionModel* brigade =
                GetBrigadeModelRecord(uint32_t(division->brigade_types[s]), division->brigade_models[s]))
            b += brigade->cost * float(brigade->build_time);
    }
    if (doublePrioritized && division->unit && division->unit->prioritized)
        b *= 2.0f;
    const int32_t model = division->model;
    int32_t latest = division->type >= 0 ? GetLatestDivisionModel(uint32_t(division->type)) : -1;
    // No listed model of the type: the division's own model stands in, so the ratio is 1.
    if (latest < 0)
        latest = model;
    // Models count from 0, so both sides are raised by one; model 0 then still gives a ratio above
    // 0.
    const float ratio = float(model + 1) / float(latest + 1);
    const float value = b + b * 0.01f * (ratio + 1.0f) * (division->experience * 0.01f + 1.0f) *
                                (division->strength * 0.01f + 1.0f);
    division->demobilisation_value = value;
    InsertStrengthRanked(list, division, value);
}

// The host works out a new strength and organisation for each selected division and sends them
// out. In absolute mode the amount is the strength to reach, otherwise it is added to the present
// strength. The payload holds a fraction, so 0.2 becomes 20 points.
int32_t CCountry::OnDivisionStrength(CKVEvent* event)
{
    if (!event || !IsHost())
        return 0;
    const float amount = event->GetF32(14) * 100.0f;
    const float organisationFactor = event->GetF32(18);
    const int32_t selector = event->GetI32(22);
    const bool withManpower = event->GetU8(26) != 0;
    const bool absolute = event->GetU8(27) != 0;
    if (!std::isfinite(amount) || !std::isfinite(organisationFactor))
        return 0;
    const SelectedTypes types = SelectStrengthTypes(selector, StrengthSelector::Strength);
    // The priority order matters when manpower is short, because the divisions at the front are
    // paid from the pool first.
    const std::vector<RankedDivision> list = CollectStrengthCandidates(*this, types, StrengthOrder::ByPriority, false);

    // An absolute strength of 0 removes the divisions outright. Other amounts cannot do so, as the
    // target is held at 1 or more further down.
    if (absolute && amount == 0.0f) {
        for (const RankedDivision& entry : list)
            RemoveStrengthCandidate(*this, entry.division, withManpower ? 1 : 0);
        return 0;
    }

    // A running copy tracks what the changes would cost or return; the country's real manpower is
    // adjusted once, after the loop.
    float pool = manpower;
    // Without an amount there is no share to scale the organisation by.
    const float rate = amount != 0.0f ? std::fabs(organisationFactor / amount) : 0.0f;
    // In relative mode a factor of exactly 1 means that organisation is left alone, not that it is
    // removed entirely.
    const bool changeOrganisation = organisationFactor != 1.0f;
    for (const RankedDivision& entry : list) {
        CDivision* d = entry.division;
        const float current = d->strength;
        // Without the manpower option the price is 0, so losses return nothing and gains are free.
        const float perPoint = withManpower ? ManpowerPerStrengthPoint(*this, d) : 0.0f;
        const float maxOrganisation = d->GetMaxOrganisation();
        float target = 0.0f;
        float organisation = 0.0f;
        if (!absolute) {
            target = current + amount < d->max_strength ? current + amount : d->max_strength;
            organisation = d->organisation;
        } else {
            target = d->max_strength < amount ? d->max_strength : amount;
            // In absolute mode the factor is a share of the maximum: above 1 gives the full
            // maximum, 0 or less gives none.
            if (organisationFactor > 1.0f)
                organisation = maxOrganisation;
            else if (organisationFactor > 0.0f)
                organisation = maxOrganisation * organisationFactor;
        }
        if (target < 1.0f)
            target = 1.0f;
        if (current > target) {
            pool += (current - target) * perPoint;
            if (!absolute && changeOrganisation)
                organisation = ClampStrengthOrganisation((1.0f - (current - target) * rate) * organisation, maxOrganisation);
            SendStrengthLosses(d, target, organisation);
        } else if (current < target) {
            const float need = (target - current) * perPoint;
            // A gain the pool cannot pay for is cut to what it pays; free strength is never cut.
            if (perPoint > 0.0f && need > pool) {
                // Example: from 40 to 60 at 0.1 per point needs 2. With 1 left in the pool the
                // target becomes 1 / 0.1 + 40 = 50 and the pool is used up.
                target = pool / perPoint + current;
                pool = 0.0f;
            } else {
                pool -= need;
            }
            // Uses the target after the cut above, so organisation falls in proportion to the
            // strength really gained.
            if (!absolute && changeOrganisation)
                organisation = ClampStrengthOrganisation((1.0f - (target - current) * rate) * organisation, maxOrganisation);
            SendStrengthLosses(d, target, organisation);
        } else if (absolute) {
            SendStrengthLosses(d, target, organisation);
        }
    }
    if (withManpower && pool != manpower)
        SendStrengthManpower(*this, pool - manpower);
    return 0;
}

// Has no host test, so the change is made wherever the event is handled.
int32_t CCountry::OnDivUpgradePathChange(CKVEvent* event)
{
    if (!event)
        return 0;
    // The cast turns both an unknown id and an object of another kind into null, and the event is
    // then ignored.
    CDivision* d = dynamic_cast<CDivision*>(FindDynamicObject(event->GetId(14)));
    if (!d)
        return 0;
    // Any type outside the table reads as no upgrade.
    const int32_t type = event->GetI32(20);
    d->upgrade_target_type = type >= 0 && type < kNoDivisionType ? type : kNoDivisionType;
    d->upgrade_target_model = event->GetI32(24);
    d->upgrade_cost_factor = event->GetF32(28);
    d->upgrade_time_factor = event->GetF32(32);
    d->flags[kFlagUpgradeBoost] = event->GetU8(36) != 0 ? 1 : 0;
    // Progress was made towards the former target and must not count towards the new one.
    d->upgrade_progress = 0.0f;
    return 0;
}

// The sign of the count sets its meaning: a negative count says how many divisions to remove,
// while 0 or more says how many to keep. With 10 candidates, -3 removes 3 and 3 removes 7.
int32_t CCountry::OnDemobilize(CKVEvent* event)
{
    if (!event || !IsHost())
        return 0;
    const int32_t selector = event->GetI32(14);
    const bool fromWeakest = event->GetU8(18) != 0;
    const uint8_t keepManpower = event->GetU8(19) != 0 ? 1 : 0;
    const int32_t count = event->GetI32(20);
    const SelectedTypes types = SelectStrengthTypes(selector, StrengthSelector::DemobiliseOrCap);
    const std::vector<RankedDivision> list =
        CollectStrengthCandidates(*this, types, StrengthOrder::ByDemobilisation, false);
    const int64_t length = int64_t(list.size());
    // The 64-bit type lets the lowest 32-bit count be negated without overflow.
    const int64_t n = count < 0 ? -int64_t(count) : length - int64_t(count);
    if (n <= 0)
        return 0;
    const float before = manpower;
    // Asking for more than exist, such as -20 with 10 candidates, removes the 10 and stops.
    const int64_t removals = n < length ? n : length;
    for (int64_t i = 0; i < removals; ++i) {
        // The list runs from most to least valuable, so counting from the end takes the weakest
        // first. It is a separate vector, so removals do not shift its indexes.
        const RankedDivision& entry = fromWeakest ? list[size_t(length - 1 - i)] : list[size_t(i)];
        RemoveStrengthCandidate(*this, entry.division, keepManpower);
    }
    // Cancels whatever the removals did to the pool: if manpower rose by 30, the amount sent is
    // -30. The balance from before the loop is needed for that, and the kills must have taken
    // effect by now.
    if (!keepManpower)
        SendStrengthManpower(*this, before - manpower);
    return 0;
}

// Works in two stages. Stored caps and queued orders are changed wherever the event is handled,
// while the changes to existing divisions are worked out by the host and sent as events.
int32_t CCountry::OnStrengthCap(CKVEvent* event)
{
    if (!event)
        return 0;
    const int32_t selector = event->GetI32(14);
    const bool set = event->GetU8(18) != 0;
    const bool apply = event->GetU8(19) != 0;
    const float value = event->GetF32(20);
    if (!std::isfinite(value))
        return 0;
    const SelectedTypes types = SelectStrengthTypes(selector, StrengthSelector::DemobiliseOrCap);

    if (apply) {
        for (int32_t t = 0; t < kUnitTypeSlots; ++t) {
            if (!types.on[t])
                continue;
            // The value either replaces the cap or is added to it: a cap of 100 with -30 becomes
            // 70. The result is kept at 1 or more.
            float cap = set ? value : strength_cap[t] + value;
            strength_cap[t] = cap < 1.0f ? 1.0f : cap;
        }
        for (CLinkedListNode<CDevelopment*>* n = production_queue.head; n; n = n->next) {
            // Entries marked as removed and orders for something other than a division both end up
            // as null and are skipped.
            auto* order = n->removed ? nullptr : dynamic_cast<CDivisionDevelopment*>(n->value);
            if (!order || !types.Has(int32_t(order->division_type)))
                continue;
            float cost = GetDivisionManpower(order->division_type, 0, order->division_model, 0);
            if (order->brigade_type != 0)
                cost += GetBrigadeManpower(order->brigade_type, order->brigade_model);
            for (int32_t s = 0; s < 4; ++s)
                if (order->brigade_types[s] != 0)
                    cost += GetBrigadeManpower(order->brigade_types[s], order->brigade_models[s]);
            // An order still waiting for its manpower pays the new cost when it gets it.
            if (!order->halted) {
                // The order has already paid its old cost, so just the difference is settled. From
                // 10 to 7 returns 3; from 10 to 12 takes 2 more if the country has them. Otherwise
                // the full 10 goes back and the order is halted, so it holds no part payment.
                const float difference = order->manpower - cost;
                if (difference >= 0.0f || manpower >= -difference) {
                    AddManpower(difference);
                } else {
                    AddManpower(order->manpower);
                    order->halted = 1;
                }
            }
            // Stored for halted orders too, as this is the amount a later change will be compared
            // with.
            order->manpower = cost;
        }
    }

    if (!IsHost())
        return 0;
    // Dormant divisions are included when the stored caps change as well; otherwise the dormant
    // filter stays on.
    const std::vector<RankedDivision> list =
        CollectStrengthCandidates(*this, types, StrengthOrder::ByDemobilisation, apply);
    float refund = 0.0f;
    for (const RankedDivision& entry : list) {
        CDivision* d = entry.division;
        // Starts from the division's own maximum, not from the stored cap of its type, so
        // divisions of one type can end with different caps.
        float cap = set ? value : d->max_strength + value;
        if (cap < 1.0f)
            cap = 1.0f;
        float strength = d->strength;
        if (strength > cap) {
            // Strength above the cap is cut and paid back: from 100 to 70 at 0.1 per point returns
            // 3. The sum is collected over the loop and sent as one event at the end.
            refund += (strength - cap) * ManpowerPerStrengthPoint(*this, d);
            strength = cap;
        }
        // Sent even when the strength stays the same, because the new cap has to reach the
        // division in either case.
        auto* change = new CKVEvent22D(_CKVEVT_DIVISION_STRENGTH_CAP_, d->GetId());
        change->SetF32(14, strength);
        change->SetF32(18, cap);
        SendEventNow(change);
    }
    SendStrengthManpower(*this, refund);
    return 0;
}
