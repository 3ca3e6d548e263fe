// Unit type value updates: one statistic of a division or brigade type changes for a country, in
// its per-type modifier record and, unless only future divisions are meant, in the divisions it has.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/Log.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/KVEvent.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

namespace {

// Byte positions of the update's fields in the event. They adjoin: four values of four bytes from
// 14 to 29, then a single byte at 30, so the width of each read has to match its position.
constexpr int kUpdateAmountAt = 14;
constexpr int kUpdateFutureOnlyAt = 18;
constexpr int kUpdateTypeAt = 22;
constexpr int kUpdateStatisticAt = 26;
constexpr int kUpdatePercentageAt = 30;

constexpr int32_t kStatisticCount = 37;
// Statistics 30 to 36 lie past this limit, so a brigade update with one of them is dropped before
// the tables are consulted.
constexpr int32_t kBrigadeStatisticCount = 30;

// Bits, so that a table row can name several classes and a single AND tells whether a division or
// record is among them.
enum UnitClassMask : uint8_t { kL = 1, kN = 2, kA = 4, kAll = kL | kN | kA };

// Per statistic: the classes whose divisions change and the classes whose record changes.
struct StatisticRow {
    // A zero here beside a non-zero record mask, as for build time, cost and manpower, means that
    // existing divisions keep their state and the type's record alone changes.
    uint8_t divisions;
    uint8_t records;
};

// Indexed directly by the statistic number from the event, so the row order is part of the event's
// meaning. The same numbers are the case labels in DivisionValue and RecordValue; a new statistic
// needs its row here, its cases there and a higher count.
constexpr StatisticRow kStatisticRows[kStatisticCount] = {
    {kAll, kAll},   // 0 soft attack
    {kAll, kAll},   // 1 hard attack
    {kAll, kAll},   // 2 air attack
    {kN, kN},       // 3 sub attack
    {kN, kN},       // 4 convoy attack
    {kN | kA, kN | kA},  // 5 naval attack
    {kN, kN},       // 6 shore bombardment
    {kA, kA},       // 7 strategic attack
    {kL, kL},       // 8 defensiveness
    {kL, kL},       // 9 toughness
    {kL, kL},       // 10 softness
    {kL, kL},       // 11 suppression
    {kAll, kAll},   // 12 air defence
    {kN, kN},       // 13 naval defence
    {kAll, kAll},   // 14 morale
    {0, kAll},      // 15 build time
    {0, kAll},      // 16 build cost
    {0, kAll},      // 17 manpower
    {kAll, kAll},   // 18 speed
    {kAll, kAll},   // 19 maximum organisation
    {kL, kL},       // 20 transport weight
    {kAll, kAll},   // 21 supply consumption
    {kAll, kAll},   // 22 fuel consumption
    {kN | kA, kN | kA},  // 23 range
    {kN, kN},       // 24 visibility
    {kN | kA, kN | kA},  // 25 surface detection
    {kN | kA, kN | kA},  // 26 air detection
    {kN, kN},       // 27 sub detection
    {0, 0},         // 28 aircraft capacity
    {kN, kN},       // 29 transport capacity
    {kL, kL},       // 30 speed cap of artillery
    {kL, kL},       // 31 speed cap of engineers
    {kL, kL},       // 32 speed cap of anti-tank
    {kL, kL},       // 33 speed cap of anti-air
    {kAll, kAll},   // 34 out-of-fuel speed
    {kAll, kAll},   // 35 combat factor without fuel
    {kAll, kAll},   // 36 combat factor without supplies
};

// Zero for a division of no known class matches no mask, so such a division is left unchanged.
// RecordClass falls back the other way.
uint8_t DivisionClass(const CDivision& d)
{
    if (d.IsLandDivision())
        return kL;
    if (d.IsAirDivision())
        return kA;
    if (d.IsNavalDivision())
        return kN;
    return 0;
}

uint8_t RecordClass(const CDivisionModel& r)
{
    if (r.IsLand())
        return kL;
    if (r.IsNaval())
        return kN;
    if (r.IsAir())
        return kA;
    // A record of no particular class passes each row whose record mask is not zero, since the
    // mask test needs one common bit.
    return kAll;
}

// The division's own current value of statistic s, where its class keeps one.
float* DivisionValue(CDivision& d, int32_t s)
{
    // These statistics are read from CDivision itself, so they need no cast. The remaining ones
    // are looked up in the derived class, where one number can lead to differently named fields: 5
    // is sea_attack on a ship and naval_attack on an aircraft.
    switch (s) {
    case 2: return &d.air_attack;
    case 11: return &d.suppression;
    case 12: return &d.air_defence;
    case 14: return &d.morale;
    case 19: return &d.default_organisation;
    case 20: return &d.weight;
    case 29: return &d.transport_capability;
    case 34: return &d.out_of_fuel_speed;
    case 35: return &d.no_fuel_combat_factor;
    case 36: return &d.no_supplies_combat_factor;
    // Speed (18), supply (21) and fuel (22) have no case in this function, because ApplyToDivision
    // computes them itself and returns before it asks for a pointer.
    default: break;
    }
    if (auto* l = dynamic_cast<CLandDivision*>(&d)) {
        switch (s) {
        case 0: return &l->soft_attack;
        case 1: return &l->hard_attack;
        case 8: return &l->defensiveness;
        case 9: return &l->toughness;
        case 10: return &l->softness;
        case 30: return &l->speed_cap_art;
        case 31: return &l->speed_cap_eng;
        case 32: return &l->speed_cap_at;
        case 33: return &l->speed_cap_aa;
        default: return nullptr;
        }
    }
    if (auto* n = dynamic_cast<CNavalDivision*>(&d)) {
        switch (s) {
        case 3: return &n->sub_attack;
        case 4: return &n->convoy_attack;
        case 5: return &n->sea_attack;
        case 6: return &n->shore_bombardment;
        case 13: return &n->sea_defence;
        // Range is an array in the division, and its first element is the one that changes; the
        // record has a single range value.
        case 23: return &n->range[0];
        case 24: return &n->visibility;
        case 25: return &n->surface_detection;
        case 26: return &n->air_detection;
        case 27: return &n->sub_detection;
        default: return nullptr;
        }
    }
    if (auto* a = dynamic_cast<CAirDivision*>(&d)) {
        switch (s) {
        case 0: return &a->soft_attack;
        case 1: return &a->hard_attack;
        case 5: return &a->naval_attack;
        case 7: return &a->strategic_attack;
        case 23: return &a->range[0];
        case 25: return &a->surface_detection;
        case 26: return &a->air_detection;
        default: return nullptr;
        }
    }
    return nullptr;
}

// Expects s to be a valid row number, which UpdateTypeValue has checked. Three statistics have
// formulas of their own, and the others go through the pointer from DivisionValue.
void ApplyToDivision(CDivision& d, int32_t s, float amount, bool brigade)
{
    // Comes before the class test, so the division is notified even when its class does not use
    // the statistic and nothing else changes.
    d.NoteForceInputChange();
    if (!(kStatisticRows[s].divisions & DivisionClass(d)))
        return;
    // Keeps a reduction from pushing a value below its least: 3 with an amount of -5 and a least
    // of 0 gives 0, not -2.
    auto floorAt = [](float v, float least) { return v < least ? least : v; };
    switch (s) {
    case 18:
        d.max_speed = floorAt(d.GetMaxSpeed() + amount, 0.0f);
        return;
    case 21:
        d.supply_consumption = floorAt(d.supply_consumption * d.max_strength * 0.01f + amount, 0.0f);
        return;
    case 22:
        d.fuel_consumption = floorAt(d.fuel_consumption * d.max_strength * 0.01f + amount, 0.0f);
        return;
    case 23:
        // A range change from a brigade goes to an air division's limit through SetAirLimit, not
        // into its range. Other divisions leave the switch and take the ordinary path below.
        if (brigade) {
            if (auto* a = dynamic_cast<CAirDivision*>(&d)) {
                a->SetAirLimit(a->air_limit + amount);
                return;
            }
        }
        break;
    default: break;
    }
    float* v = DivisionValue(d, s);
    // The table may allow a class for which DivisionValue has no field; the update then ends here
    // without a change.
    if (!v)
        return;
    // Morale and the two combat factors have no lower bound here, so they may go below zero.
    // Softness stops at a configured minimum, and what remains stops at zero.
    if (s == 14 || s == 35 || s == 36)
        *v += amount;
    else if (s == 10)
        *v = floorAt(*v + amount, GameConstants.combat.value[226]);
    else
        *v = floorAt(*v + amount, 0.0f);
}

// The record's field of statistic s; naval attack is the sea attack of a ship record.
float* RecordValue(CDivisionModel& r, int32_t s)
{
    switch (s) {
    case 0: return &r.soft_attack;
    case 1: return &r.hard_attack;
    case 2: return &r.air_attack;
    case 3: return &r.sub_attack;
    case 4: return &r.convoy_attack;
    case 5: return r.IsNaval() ? &r.sea_attack : &r.naval_attack;
    case 6: return &r.shore_bombardment;
    case 7: return &r.strategic_attack;
    case 8: return &r.defensiveness;
    case 9: return &r.toughness;
    case 10: return &r.softness;
    case 11: return &r.suppression;
    case 12: return &r.air_defence;
    case 13: return &r.sea_defence;
    case 14: return &r.morale;
    case 16: return &r.cost;
    case 17: return &r.manpower;
    case 18: return &r.max_speed;
    case 19: return &r.default_organisation;
    case 20: return &r.transport_weight;
    case 21: return &r.supply_consumption;
    case 22: return &r.fuel_consumption;
    case 23: return &r.range;
    case 24: return &r.visibility;
    case 25: return &r.surface_detection;
    case 26: return &r.air_detection;
    case 27: return &r.sub_detection;
    case 29: return &r.transport_capability;
    case 30: return &r.speed_cap_art;
    case 31: return &r.speed_cap_eng;
    case 32: return &r.speed_cap_at;
    case 33: return &r.speed_cap_aa;
    case 34: return &r.out_of_fuel_speed;
    case 35: return &r.no_fuel_combat_mod;
    case 36: return &r.no_supplies_combat_mod;
    default: return nullptr;
    }
}

// Changes what later divisions of the type start from. Unlike the division path it sets no floor,
// because a record holds modifiers and a negative sum is a valid reduction.
void ApplyToRecord(CDivisionModel* record, const CDivisionModel* base, int32_t s, float amount, bool percentage)
{
    if (!record || !(kStatisticRows[s].records & RecordClass(*record)))
        return;
    if (s == 15) {
        // A percentage is taken from the base model, not from the running modifier, so repeated
        // updates do not compound. With a base build time of 120, an amount of -10 adds -12 each
        // time. Without a base model a percentage adds nothing.
        const double add = percentage ? (base ? double(base->build_time) * amount * 0.01 : 0.0) : double(amount);
        // Summed in 64 bits and clamped afterwards, so a large amount cannot overflow the 32-bit
        // field.
        const int64_t sum = int64_t(record->build_time) + RoundHalfEven(add);
        record->build_time = int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
        return;
    }
    // Build time and cost are the two statistics that honour the percentage flag. For the others
    // the amount is added as it stands.
    if (s == 16 && percentage) {
        record->cost += base ? base->cost * amount * 0.01f : 0.0f;
        return;
    }
    if (float* v = RecordValue(*record, s))
        *v += amount;
}

// Shared by the division and brigade handlers, which differ in the tables they use and in the
// number of statistics allowed. The divisions are changed before the record, and the result is 3
// whether or not anything changed.
int32_t UpdateTypeValue(CCountry& country, CKVEvent& event, bool brigade)
{
    const float amount = event.GetF32(kUpdateAmountAt);
    const bool futureOnly = event.GetU32(kUpdateFutureOnlyAt) != 0;
    // Type and statistic are read unsigned, so a negative number in the event becomes a huge one
    // and fails the single upper bound below.
    const uint32_t type = event.GetU32(kUpdateTypeAt);
    const uint32_t s = event.GetU32(kUpdateStatisticAt);
    const bool percentage = event.GetU8(kUpdatePercentageAt) != 0;
    const uint32_t statistics = uint32_t(brigade ? kBrigadeStatisticCount : kStatisticCount);
    if (type >= uint32_t(kUnitTypeSlots) || s >= statistics)
        return 3;
    if (!futureOnly) {
        // The divisions are gathered first and changed afterwards, so no list is being walked
        // while ApplyToDivision runs.
        std::vector<CDivision*> divisions;
        country.CollectDivisionsForUpdate(int32_t(type), brigade, divisions);
        for (CDivision* d : divisions)
            ApplyToDivision(*d, int32_t(s), amount, brigade);
    }
    CDivisionModel* record = brigade ? country.GetBrigadeTypeModifiers(type) : country.GetDivisionTypeModifiers(type);
    // Model 0 serves as the base for percentages whichever models the country has.
    const CDivisionModel* base = brigade ? GlobalData.GetBrigadeModel(type, 0) : GlobalData.GetDivisionModel(type, 0);
    ApplyToRecord(record, base, int32_t(s), amount, percentage);
    return 3;
}

bool HasUpdatedType(const CDivision& d, int32_t type, bool brigade)
{
    return brigade ? d.HasBrigadeOfType(uint8_t(type)) : d.type == type;
}

// A division can be reached both through a unit and through a pool. Without this check the amount
// would be added to it twice.
void AddOnce(std::vector<CDivision*>& out, CDivision* d)
{
    if (d && std::find(out.begin(), out.end(), d) == out.end())
        out.push_back(d);
}

}  // namespace

// Walks the whole country table, since a unit in another country's list may be controlled by this
// country and a division in another country's pool may belong to it. Units are matched by
// controller, pooled divisions by owner.
void CCountry::CollectDivisionsForUpdate(int32_t type, bool brigade, std::vector<CDivision*>& out) const
{
    const uint32_t self = GetIndex();
    for (int32_t i = 0; i < kCountryTableSize; ++i) {
        const CCountry* c = CountryTable[i];
        if (!c)
            continue;
        for (const CLinkedListNode<CUnit*>* n = c->units.head; n; n = n->next) {
            const CUnit* unit = n->value;
            if (!unit || n->removed || unit->GetController() != this)
                continue;
            for (const CLinkedListNode<CDivision*>* dn = unit->divisions.head; dn; dn = dn->next)
                if (dn->value && !dn->removed && HasUpdatedType(*dn->value, type, brigade))
                    AddOnce(out, dn->value);
        }
        for (const CLinkedListNode<CDivision*>* dn = c->division_pool.head; dn; dn = dn->next) {
            CDivision* d = dn->value;
            if (!d || dn->removed || !HasUpdatedType(*d, type, brigade))
                continue;
            const uint32_t holder = d->GetOwnerIndex();
            // Owner index 0 is accepted in this country's own pool, where the pool itself shows
            // whose division it is. In another country's pool the index has to match.
            if (holder == self || (c == this && holder == 0))
                AddOnce(out, d);
        }
    }
}

int32_t CCountry::OnUpdateDivisionValue(CKVEvent* event) { return UpdateTypeValue(*this, *event, false); }

int32_t CCountry::OnUpdateExtraValue(CKVEvent* event) { return UpdateTypeValue(*this, *event, true); }

// The model list stays in descending order; a listed but scrapped model stays scrapped.
int32_t CCountry::OnNewUnitModel(CKVEvent* event)
{
    const uint16_t model = event->GetU16(14);
    const uint32_t type = event->GetU32(18);
    const bool brigade = event->GetU8(22) != 0;
    if (type >= uint32_t(kUnitTypeSlots)) {
        LogDebug("New unit model %u: no unit type %u\n", unsigned(model), type);
        return 3;
    }
    // A model the unit database lacks would be saved and refused when the game is read again.
    const int32_t known = brigade ? (type < uint32_t(BrigadeTypeCount) ? BrigadeModelCounts[type] : 0)
                                  : (type < uint32_t(DivisionTypeCount) ? DivisionModelCounts[type] : 0);
    if (int32_t(model) >= known) {
        LogDebug("New unit model %u: type %u has %d models\n", unsigned(model), type, known);
        return 3;
    }
    // An available model needs no entry. The list is searched separately afterwards, because a
    // model can be listed and still not be available.
    if (brigade ? IsBrigadeModelAvailable(type, model) : IsDivisionModelAvailable(type, model))
        return 3;
    CLinkedList<uint16_t>& list = brigade ? brigade_models[type] : division_models[type];
    if (list.Contains(model))
        return 3;
    // Inserts before the first smaller number. With 7, 5, 2 in the list, model 4 goes before 2 and
    // gives 7, 5, 4, 2; model 1 finds nothing smaller and goes to the tail.
    for (CLinkedListNode<uint16_t>* n = list.head; n; n = n->next)
        if (n->value < model) {
            list.InsertBefore(model, n);
            return 3;
        }
    list.AddTail(model);
    return 3;
}

int32_t CCountry::OnActivateUnitType(CKVEvent* event)
{
    const uint32_t type = event->GetU32(14);
    // The byte at 19 picks the brigade or division table and the byte at 18 is stored as the new
    // state, so the same event can also withdraw a type.
    if (type < uint32_t(kUnitTypeSlots))
        (event->GetU8(19) ? allowed_brigades : allowed_divisions)[type] = event->GetU8(18);
    else
        LogDebug("Activate unit type: no unit type %u\n", type);
    return 3;
}
