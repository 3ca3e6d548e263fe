// The country's division and brigade handlers: divisions moved between units and the pool,
// brigades attached and detached, divisions destroyed or disbanded, and a unit dissolved for
// strategic redeployment.
#include <cfloat>
#include <vector>

#include "combat/Battles.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Rounding.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTags.h"
#include "country/forces/BrigadeRemoval.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "map/Building.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Leader.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

constexpr int32_t kMessageDivisionDeployed = 107;

// The cast gives null when the identifier belongs to an object of another class, so handlers need
// a single null test for a wrong identifier.
CDivision* DivisionOfEvent(const CKVEvent* event, int offset)
{
    return dynamic_cast<CDivision*>(FindDynamicObject(event->GetId(offset)));
}

CUnit* UnitOfEvent(const CKVEvent* event, int offset)
{
    return dynamic_cast<CUnit*>(FindDynamicObject(event->GetId(offset)));
}

const char* DivisionEventProvinceName(uint32_t provinceId)
{
    const CProvince* p = IsProvinceIdInMap(static_cast<int32_t>(provinceId)) ? GetProvince(provinceId) : nullptr;
    return p && p->GetName() ? p->GetName() : "";
}

bool ShowsPlayer(const CCountry* country) { return country->IsLocalHuman() || country->GetPlayerMilitaryControl(); }

CGameDate DaysFromToday(int32_t days)
{
    CGameDate date = Today();
    date.AddDays(days);
    return date;
}

/** The loss and kill column of a ship's base type; -1 for a base type that is no ship. */
int32_t ShipTallyColumn(int32_t baseType)
{
    // Indexed by base type minus 21, so base type 21 falls in column 28 and base type 30 in column
    // 27.
    static const int32_t kColumns[10] = {28, 33, 30, 29, 34, 31, 32, 35, 36, 27};
    return baseType >= 21 && baseType <= 30 ? kColumns[baseType - 21] : -1;
}

/** The country a sinker stands for: itself for a country id, a division's controller. */
CCountry* SunkByCountry(const CDivision* d)
{
    // The identifier is bounded before the lookup; a sinker that is no longer a division in the
    // registry gives null, so callers must test the result.
    if (d->sunk_by.kind == kKindCountry)
        return d->sunk_by.id <= kHighestCountryId ? GetCountry(d->sunk_by.id) : nullptr;
    const auto* sinker = dynamic_cast<const CDivision*>(FindDynamicObject(d->sunk_by));
    return sinker ? sinker->GetController() : nullptr;
}

void AddSunkShip(Combat* battle, const CObjectId& ship)
{
    // A ship can be reported to the same battle twice, once through the unit's combat list and
    // once as its current combat, so it is entered once. A null battle is ignored.
    if (battle && !battle->killedDivisions.Contains(ship))
        battle->killedDivisions.AddTail(ship);
}

float BrigadeTypeManpowerModifier(const CCountry* country, uint32_t type)
{
    const CDivisionModel* m = country->GetBrigadeTypeModifiers(type);
    return m ? m->manpower : 0.0f;
}

float DivisionTypeManpowerModifier(const CCountry* country, uint32_t type)
{
    const CDivisionModel* m = country->GetDivisionTypeModifiers(type);
    return m ? m->manpower : 0.0f;
}

/** Equipment losses of a dying division sent to its controller: on the host, once. */
void SendDivisionEquipmentLosses(CDivision* d, CUnit* o, int32_t v)
{
    uint32_t lost[kEquipmentKinds] = {};
    bool any = false;
    for (int32_t k = 0; k < kEquipmentKinds; ++k) {
        const int32_t n = d->GetEquipment(k);
        // Negative amounts are stored as 0, and they don't count towards having something to
        // report.
        lost[k] = n > 0 ? uint32_t(n) : 0u;
        any = any || n > 0;
    }
    CCountry* controller = d->GetController();
    if (!any || !controller)
        return;
    auto* event = new CKVEvent176(_CKVEVT_LOSSES_, CObjectId(kKindCountry, controller->GetIndex()));
    // The sign of v selects the form of the report. A positive v is sent as a country, with the
    // unit's first listed battle as source, or its current battle if the list gives none.
    // Otherwise the division itself is the source and the value is sent negated as the side, so -3
    // arrives as side 3.
    if (v > 0) {
        CObjectId source = kNullId;
        if (o && o->combats.head && o->combats.head->value)
            source = o->combats.head->value->GetId();
        else if (o && o->currentCombat)
            source = o->currentCombat->GetId();
        event->SetId(kLossesSourceOffset, source);
        event->SetI32(kLossesCountryOffset, v);
        event->SetU32(kLossesSideOffset, 0);
    } else {
        event->SetId(kLossesSourceOffset, d->GetId());
        event->SetI32(kLossesCountryOffset, 0);
        // Widening to 64 bits before negating keeps the lowest 32-bit value from overflowing.
        event->SetU32(kLossesSideOffset, uint32_t(-int64_t(v)));
    }
    for (int32_t k = 0; k < kEquipmentKinds; ++k)
        event->SetU32(kLossesEquipmentOffset + 4 * k, lost[k]);
    SendEventNow(event);
}

}  // namespace

// Moves a division into a unit, either from another unit or from the pool. The event carries the
// unit at offset 14, the division at 20 and an arrival mark at 26. A transfer between units in
// different provinces is refused with 0; the other paths return 3.
int32_t CCountry::OnAddDivision(CKVEvent* event)
{
    CUnit* u = UnitOfEvent(event, 14);
    CDivision* d = DivisionOfEvent(event, 20);
    if (!u || !d)
        return 3;
    // A fleet whose base no longer has a naval base gets its base cleared here, which lets it take
    // over the old unit's base further down.
    if (CNavalUnit* fleet = u->AsNavalUnit())
        if (!fleet->GetBaseNavalBase())
            fleet->SetBase(0);
    CUnit* o = d->unit;
    // The locations are compared before anything changes: a refused transfer leaves the
    // division with its unit and its country.
    if (o && o->province != u->province) {
        if (ValidationSwitch)
            LogDebug("%s: Unable to transfer division (%s) as old unit location (%s at %s - #%d) differs from the new "
                     "one (%s at %s - #%d)\n",
                     GetName() ? GetName() : "", d->name.c_str(), o->GetName(), DivisionEventProvinceName(o->province),
                     int32_t(o->province), u->GetName(), DivisionEventProvinceName(u->province), int32_t(u->province));
        return 0;
    }
    d->owner = this;
    d->NoteForceInputChange();
    uint32_t oldBase = 0;
    if (o) {
        o->divisions.Remove(d);
        NoteLeaderInputs(o);
        o->UpdateCounterPicture();
        // Kept now because the fallback below needs it after the division has left its old unit.
        oldBase = o->base;
        if (ShowsPlayer(this))
            o->UpdateStatusBars();
    }
    // Remove also tells whether the division was waiting in the pool. If so, it arrives with half
    // its organisation, for example 60 becomes 30; a transfer between units costs nothing, and
    // rebels are exempt.
    if (division_pool.Remove(d) && GetIndex() != kRebelCountryId)
        d->SetOrganisation(d->organisation * 0.5f);
    if (CLandUnit* land = u->AsLandUnit()) {
        const float a = o && o->AsLandUnit() ? o->AsLandUnit()->dig_in : 0.0f;
        const float n = float(u->divisions.GetCount());
        // The unit's dig-in becomes the average including the newcomer, which brings its old land
        // unit's value or 0. Three divisions at 8 joined by one at 0 give 8 + (0 - 8) / 4 = 6. The
        // count must be taken before the division is appended, or the newcomer would be weighed
        // twice.
        land->dig_in = land->dig_in + (a - land->dig_in) / (n + 1.0f);
    }
    if (u->base == 0 && !u->IsLandUnit())
        u->SetBase(oldBase);
    // With this mark, a land unit's previous province is set to its present one.
    if (event->GetU16(26) == kAddDivisionArrivesHere && u->IsLandUnit())
        u->prevProvince = u->province;
    u->divisions.AddTail(d);
    NoteLeaderInputs(u);
    d->location = 0;
    // A redeployment ends here on every machine; the deciding machine cleared the rest before sending.
    d->redeploy_target = 0;
    d->redeploy_leader = kNullId;
    d->redeploy_id = kNullId;
    d->redeploy_unit_name.clear();
    u->UpdateCounterPicture();
    d->date = CGameDate();
    // The link is replaced late because the old unit is still held in o for the message below.
    d->unit = u;
    if (ShowsPlayer(this)) {
        const char* from = TextDB.GetText("DIVFROM");
        char f[kCountryTextSize] = {};
        // A division from the pool comes from no unit: no " from" clause then, not one naming nothing.
        if (o && o->GetName() && o->GetName()[0])
            FormatText(f, sizeof f, from ? from : "", o->GetName());
        CGameMessages::PostSplit4WithTarget(kMessageDivisionDeployed, GetIndex(), "", d->name.c_str(), u->GetName(), f,
                                            d->GetId());
        u->UpdateStatusBars();
    }
    return 3;
}

// Takes a division out of its unit and puts it in the pool until a set date. The division is read
// from offset 20, the target province from 26 and the travel days from 28. A target of 0 means
// plain removal without redeployment.
int32_t CCountry::OnRemoveDivision(CKVEvent* event)
{
    CDivision* d = DivisionOfEvent(event, 20);
    if (!d)
        return 3;
    const uint32_t t = event->GetU16(26);
    // The target must be on the map because its naval base is looked up further down without
    // another test.
    if (!IsProvinceIdInMap(static_cast<int32_t>(t))) {
        LogDebug("REMOVE_DIVISION: target province %u is not on the map, ignored\n", t);
        return 3;
    }
    if (CUnit* u = d->unit) {
        u->divisions.Remove(d);
        NoteLeaderInputs(u);
        if (CCountry* controller = u->GetController())
            d->country_id = controller->GetIndex();
        u->UpdateCounterPicture();
        d->location = static_cast<int32_t>(u->province);
        CCountry* owner = u->GetOwner();
        const CProvince* at = u->GetProvince();
        // A unit standing on the capital's graph node is recorded under the owner's effective
        // capital province.
        if (owner && at && at->graph_node && at->graph_node == owner->GetCapitalGraphNode())
            d->location = owner->GetEffectiveCapitalId();
        CProvince* here = IsProvinceIdInMap(d->location) ? GetProvince(uint32_t(d->location)) : nullptr;
        // The starting location is kept just when the unit could move there and its controller is
        // not at war with this country; otherwise 0 is stored.
        if (!here || !u->CanMoveTo(here) || !here->controller || here->controller->IsAtWarWith(GetIndex()))
            d->location = 0;
        if (t > 0) {
            // The division remembers its unit's name, leader and identifier along with the target.
            // OnAddDivision wipes the target, leader and name again when the redeployment ends.
            d->redeploy_target = static_cast<int32_t>(t);
            d->SetRedeployUnitName(u->GetName());
            if (u->leader)
                d->redeploy_leader = u->leader->GetId();
            d->SetSecondRefId(u->GetId());
            // These settings are copied in one direction: a unit that forbids upgrades or
            // reinforcements clears the flag, but one that allows them leaves the division's own
            // choice alone.
            if (!u->can_upgrade)
                d->flags[kFlagCanUpgrade] = 0;
            if (!u->can_reinforce)
                d->flags[kFlagCanReinforce] = 0;
            if (u->prioritized)
                d->flags[kFlagPrioritized] = 1;
        }
    }
    int32_t days = 7;
    // A ship spends its time in the pool on repairs. A base of size 5 gives f = 2.5, so 60 missing
    // strength takes 60 / 2.5 + 1 = 25 days; without a target or base it takes 61.
    if (d->flags[kFlagNaval]) {
        const float missing = d->max_strength - d->strength;
        float f = 1.0f;
        if (t > 0)
            if (const CBuilding* base = GetProvince(t)->GetNavalBase())
                f = base->current_size * 0.3f + 1.0f;
        days = TruncateToInt(missing / f + 1.0f);
        // Strength is restored at once and the wait lies in the date alone, so the missing amount
        // has to be measured before this.
        d->strength = d->max_strength;
        d->NoteForceInputChange();
    } else if (t > 0) {
        days = event->GetI32(28);
    }
    tc_breakdown[2] += 2.0f;
    transport_load += 2;
    d->date = DaysFromToday(days);
    // Cleared after the block above, which still reads the unit.
    d->unit = nullptr;
    // A division already waiting in the pool is listed once.
    if (!division_pool.Contains(d))
        division_pool.AddTail(d);
    return 3;
}

// Dissolves a whole unit: it is stopped, taken off its carrier, its divisions are sent to the pool
// one by one through remove events, and then it is deleted.
int32_t CCountry::OnRedeployUnit(CKVEvent* event)
{
    CUnit* u = UnitOfEvent(event, 14);
    if (!u)
        return 3;
    const uint32_t t = event->GetU16(20);
    if (!IsProvinceIdInMap(static_cast<int32_t>(t))) {
        LogDebug("REDEPLOY_UNIT: target province %u is not on the map, ignored\n", t);
        return 3;
    }
    // Every machine routes this: the host's cancellation travels to all, a client's would be refused.
    if (IsHost())
        CMission::Cancel(u);
    u->StopAllMovement();
    if (u->IsLandUnit()) {
        // Both sides of the link must go: the carrier's list entry first, then the unit's pointer.
        // A list entry left behind would point to a deleted unit.
        if (CNavalUnit* fleet = u->GetCarryingFleet())
            fleet->carriedLand.Remove(u);
        if (CAirUnit* air = u->GetCarryingAirUnit())
            air->carriedLand.Remove(u);
        u->carrier = nullptr;
    }
    // Worked out once while the unit still has its divisions, so they all share the same travel
    // time.
    const int32_t travel = GetStrategicRedeploymentTime(u, t);
    CCountry* owner = u->GetOwner() ? u->GetOwner() : this;
    // Identifiers are collected first because handling a remove event takes the division out of
    // the very list being walked.
    std::vector<CObjectId> ids;
    for (CLinkedListNode<CDivision*>* n = u->divisions.head; n; n = n->next)
        if (n->value && !n->removed)
            ids.push_back(n->value->GetId());
    // Each division leaves for the pool at once, before its unit is gone.
    for (const CObjectId& division : ids) {
        auto* remove = new CKVEvent32(_CKVEVT_REMOVE_DIVISION_, CObjectId(kKindCountry, owner->GetIndex()));
        remove->SetStamp(Today());
        // OnRemoveDivision reads the division from offset 20.
        remove->SetId(14, division);
        remove->SetId(20, division);
        remove->SetU16(26, static_cast<uint16_t>(t));
        remove->SetI32(28, travel);
        RouteEventNow(remove);
    }
    // Must be set before the deletion below, which ends the unit's life.
    u->quietRemoval = 1;
    owner->DeleteUnit(u->GetId(), 0, kNullId);
    return 3;
}

// Ends a division, either disbanded with a manpower refund or destroyed. Offset 14 holds the
// division, 20 the killer, 26 the disband mark and 28 the value passed on with equipment losses. A
// destroyed ship is kept as a record; anything else is deleted.
int32_t CCountry::OnKillDivision(CKVEvent* event)
{
    CDivision* d = DivisionOfEvent(event, 14);
    if (!d)
        return 3;
    const CObjectId killerId = event->GetId(20);
    if (killerId.kind == kKindCountry && killerId.id > kHighestCountryId) {
        LogDebug("KILL_DIVISION: killer country %u is past the table, ignored\n", killerId.id);
        return 3;
    }
    // The killer may be a country instead of a division; then k stays null and the country is
    // found later through sunk_by.
    CDivision* k = killerId.kind == kKindCountry ? nullptr : DivisionOfEvent(event, 20);
    const bool disband = event->GetU8(26) != 0;
    const int32_t v = event->GetI32(28);

    CUnit* o = d->unit;
    if (o) {
        o->divisions.Remove(d);
        NoteLeaderInputs(o);
        o->UpdateCounterPicture();
    }
    if (disband && d->IsStandAloneBrigade() && d->brigade_types[0] > 0) {
        const uint32_t bt = uint32_t(d->brigade_types[0]);
        // A disbanded stand-alone brigade is refunded at the manpower of the latest model, not of
        // the model it holds, and regardless of its strength.
        const CDivisionModel* latest = GetBrigadeModelRecord(bt, GetLatestBrigadeModel(bt));
        AddManpower((latest ? latest->manpower : 0.0f) + BrigadeTypeManpowerModifier(this, bt));
    }
    if (d->strength > 0.0f) {
        const CDivisionModel* record =
            d->type >= 0 ? GetDivisionModelRecord(uint32_t(d->type), int16_t(d->model)) : nullptr;
        if (disband && record) {
            // The refund goes to whoever controls the unit, and that country's records and
            // modifiers set the amount.
            CCountry* p = this;
            if (o && o->GetController() && o->GetController() != this)
                p = o->GetController();
            const float m = record->manpower + DivisionTypeManpowerModifier(p, uint32_t(d->type));
            float b = 0.0f;
            for (int32_t s = 0; s < kBrigadeSlotCount; ++s) {
                if (d->brigade_types[s] <= 0)
                    continue;
                const uint32_t bt = uint32_t(d->brigade_types[s]);
                const CDivisionModel* brigade = p->GetBrigadeModelRecord(bt, d->brigade_models[s]);
                b += (brigade ? brigade->manpower : 0.0f) + BrigadeTypeManpowerModifier(p, bt);
            }
            // The switch decides whether brigades are scaled by strength. With m 10, b 2 and
            // strength 50, the refund is 12 * 0.5 = 6 when it is off and 10 * 0.5 + 2 = 7 when it
            // is on.
            float refund = !GameConstants.mod.on[49] ? (m + b) * d->strength * 0.01f : m * d->strength * 0.01f + b;
            // Out of supply, three quarters of the manpower is lost, so a refund of 6 shrinks to
            // 1.5.
            if (o && !o->IsInSupply())
                refund *= 0.25f;
            p->AddManpower(refund);
        }
        if (GameConstants.mod.on2[7] && IsHost() && v != 0)
            SendDivisionEquipmentLosses(d, o, v);
    }
    // The division may be waiting in its owner's pool while another country handles the event, so
    // both pools are cleared before the object can be deleted.
    if (d->owner && d->owner != this)
        d->owner->division_pool.Remove(d);
    division_pool.Remove(d);
    d->unit = nullptr;

    if (d->flags[kFlagNaval] && !disband) {
        d->country_id = GetIndex();
        // The list keeps the pointer, so this branch must return before the delete at the end.
        if (!GlobalData.sunk_ships.Contains(d))
            GlobalData.sunk_ships.AddTail(d);
        // Set before the tally below, because SunkByCountry reads it from the division.
        d->sunk_by = killerId;
        d->owner = nullptr;
        CUnit* ku = k ? k->unit : nullptr;
        if (ku && o) {
            // With a known killing unit, the loss is entered in the battles that hold both sides.
            // A killer that is no division can't be matched that way, so the current battle alone
            // gets it.
            for (CLinkedListNode<Combat*>* n = o->combats.head; n; n = n->next)
                if (n->value && n->value->Holds(ku))
                    AddSunkShip(n->value, d->GetId());
            if (o->currentCombat && o->currentCombat->Holds(ku))
                AddSunkShip(o->currentCombat, d->GetId());
        } else if (!k && o && o->currentCombat) {
            AddSunkShip(o->currentCombat, d->GetId());
        }
        const int32_t column = ShipTallyColumn(d->base_type);
        if (GameConstants.mod.on[7] && !GameConstants.mod.on2[7] && column >= 0) {
            ++GlobalData.losses[GetIndex()][column];
            // The killing unit's controller gets the credit; without such a unit, the country
            // behind sunk_by does. The loss is counted even when no killer can be found.
            CCountry* killer = ku ? ku->GetController() : SunkByCountry(d);
            if (killer && killer->GetIndex() < uint32_t(kCountryTableSize))
                ++GlobalData.kills[killer->GetIndex()][column];
        }
        return 3;
    }
    delete d;
    return 3;
}

// Merges a stand-alone brigade, offset 20, into the division at offset 14. The brigade's own
// object is used up, so it must be a different division from the receiver.
int32_t CCountry::OnAddBrigade(CKVEvent* event)
{
    CDivision* d = DivisionOfEvent(event, 14);
    CDivision* s = DivisionOfEvent(event, 20);
    if (!d || !s || d == s || d->type < 0 || d->CountBrigades() >= GetMaxBrigades(uint32_t(d->type)))
        return 3;
    if (!s->IsStandAloneBrigade() || s->brigade_types[0] <= 0) {
        LogDebug("ADD_BRIGADE: %u holds no stand-alone brigade, ignored\n", s->GetId().id);
        return 3;
    }
    division_pool.Remove(s);
    if (!d->AttachBrigade(s->brigade_types[0], s->brigade_models[0], -1)) {
        // Refused by the division itself: the brigade goes back where it waited.
        division_pool.AddTail(s);
        return 3;
    }
    // Taking in a brigade costs a tenth of the current organisation, for example 80 becomes 72.
    d->SetOrganisation(d->organisation * 0.9f);
    // The newcomer is taken to be in the last filled slot: a count of 2 after attaching means slot
    // 1. Its strength is copied there before the source is deleted.
    const int32_t slot = d->CountBrigades() - 1;
    if (slot >= 0 && slot < kBrigadeSlotCount)
        d->brigade_strength[slot] = s->brigade_strength[0];
    delete s;
    return 3;
}

// Tells in advance whether OnRemoveBrigade would yield a new division, without changing anything.
// It reads the same offsets and tests the slot, the right to the division and the model's kind, as
// the handler can build just land, air and naval divisions.
bool RemovalMakesBrigade(const CCountry& country, const CKVEvent& event)
{
    const CDivision* d = DivisionOfEvent(&event, 20);
    const uint32_t s = event.GetU16(26);
    if (!d || s >= uint32_t(kBrigadeSlotCount) || d->brigade_types[s] <= 0)
        return false;
    // Another country's division is not this country's to break up.
    if (d->GetOwnerIndex() != country.GetIndex() && !(d->unit && d->unit->GetController() == &country))
        return false;
    const CDivisionModel* m = country.GetBrigadeModelRecord(uint32_t(d->brigade_types[s]), d->brigade_models[s]);
    return m && (m->IsLand() || m->IsAir() || m->IsNaval());
}

// Splits a brigade off as a stand-alone division in the pool. The identifier for it comes with the
// event at offset 14 and must still be free, since two objects can't share one.
int32_t CCountry::OnRemoveBrigade(CKVEvent* event)
{
    CDivision* d = DivisionOfEvent(event, 20);
    if (!d)
        return 3;
    const uint32_t s = event->GetU16(26);
    if (s >= uint32_t(kBrigadeSlotCount) || d->brigade_types[s] <= 0) {
        LogDebug("REMOVE_BRIGADE: slot %u of division %u holds no brigade, ignored\n", s, d->GetId().id);
        return 3;
    }
    const CObjectId newId = event->GetId(14);
    if (!IsFreeObjectId(newId)) {
        LogDebug("REMOVE_BRIGADE: identifier %u/%u is taken, ignored\n", unsigned(newId.kind), newId.id);
        return 3;
    }
    // Type and model are copied out first, as they are needed again for the detaching at the end.
    const int32_t bt = d->brigade_types[s];
    const int32_t bm = d->brigade_models[s];
    const CDivisionModel* m = GetBrigadeModelRecord(uint32_t(bt), bm);
    CDivision* n = nullptr;
    if (m && m->IsLand()) {
        n = new CLandDivision();
    } else if (m && m->IsAir()) {
        auto* air = new CAirDivision();
        air->air_limit = FLT_MAX;
        n = air;
    } else if (m && m->IsNaval()) {
        n = new CNavalDivision();
    } else {
        // A missing model or one of no known kind ends here, before anything has changed.
        return 0;
    }
    n->owner = this;
    n->SetId(newId);
    n->SetModel(m, bt, bm, false, true);
    // The new division starts at its maximum strength, but at no more than 100.
    n->strength = n->max_strength < 100.0f ? n->max_strength : 100.0f;
    // A division in the pool has no unit, so its brigade gets location 0.
    n->location = d->unit ? static_cast<int32_t>(d->unit->province) : 0;
    n->brigade_strength[0] = d->brigade_strength[s];
    int32_t days = 7;
    if (n->flags[kFlagNaval]) {
        // A naval brigade waits one day plus one for each point below 100: a maximum strength of
        // 60 gives 41 days, and 100 gives 1. Other kinds wait 7 days.
        days = int32_t(100.0f - n->strength + 1.0f);
        n->strength = n->max_strength < 100.0f ? n->max_strength : 100.0f;
    }
    n->date = DaysFromToday(days);
    division_pool.AddTail(n);
    // Detached last, because the brigade's strength is read from this slot above.
    d->DetachBrigade(bt, bm, int32_t(s));
    return 3;
}
