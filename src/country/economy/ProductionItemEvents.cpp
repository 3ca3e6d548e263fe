// The country's handlers that put a production item into its queue and deliver what it produced:
// divisions to units or the pool, brigades, buildings and convoy ships.
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "combat/UnitServer.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/ConvoyCosts.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "map/Building.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

namespace {

// Carries out the events that open production orders and those that deliver their output.
// OnStartDevelopment checks the payload, builds the order object for its kind and queues it under
// the event's id. The deploy handlers find the order again by that id, add the output to a unit, a
// province, a division or a pool, and end the order when it is used up. Payload fields are read at
// fixed byte offsets, so the checks and the handlers must agree on them.
constexpr uint8_t kItemLatestModel = 0xFF;
constexpr int32_t kItemMessageBuilt = 3;

CGameDate ItemToday()
{
    const CGameDate* now = GetCurrentGameDate();
    return now ? *now : CGameDate();
}

/** A division object of the record's kind; null for a record of none of the three. */
CDivision* ItemNewDivisionOfKind(const CDivisionModel* record)
{
    // A failed record lookup can be passed straight in. The caller owns the new object until it
    // joins a unit or the pool.
    if (!record)
        return nullptr;
    if (record->IsLand())
        return new CLandDivision();
    if (record->IsAir())
        return new CAirDivision();
    if (record->IsNaval())
        return new CNavalDivision();
    return nullptr;
}

float ItemNewExperience(const CCountry* country)
{
    // A policy effect of 1.15 gives new divisions 15 experience; an effect of 1 or less gives
    // none.
    const float e = (country->GetProductionPolicyEffect(23) - 1.0f) * 100.0f;
    return e < 0.0f ? 0.0f : e;
}

// Adds a signed step and stops at zero, so lowering a counter that is already 0 leaves it at 0.
void ItemRaise(int32_t& field, int32_t by)
{
    field += by;
    if (field < 0)
        field = 0;
}

/** The database's lookup gives the first model for any number past the last: counted here. */
bool ItemModelInDatabase(bool brigade, uint32_t type, int32_t model)
{
    if (type >= uint32_t(kUnitTypeSlots) || model < 0)
        return false;
    // Divisions have their own, separate type bound, which must hold before DivisionModels is
    // subscripted.
    if (!brigade && type >= uint32_t(DivisionTypeCount))
        return false;
    // Models are numbered from 0: a type with three models accepts 0 to 2.
    return model < (brigade ? BrigadeModels[type] : DivisionModels[type]).GetCount();
}

/** The model byte of a start order: the marker, or a model the database has for the type. */
bool ItemModelKnown(bool brigade, uint32_t type, uint8_t model)
{
    // The marker passes without a lookup because it names no particular model; the start handler
    // translates it later.
    if (model == kItemLatestModel)
        return true;
    if (model >= 0x80)  // a negative i8 other than the marker
        return false;
    return ItemModelInDatabase(brigade, type, model);
}

// Type 0 stands for no brigade and is refused here, so callers that allow an empty slot test for 0
// first.
bool ItemBrigadeTypeKnown(uint8_t type) { return type > 0 && type < kUnitTypeSlots; }

/** Checks a start order's payload; the reason for a refusal, or null. */
const char* ItemStartRefusal(CKVEvent* event)
{
    // The kinds are 0 for a division, 1 for a brigade, 2 for a building and 3 for convoy ships.
    const uint32_t kind = event->GetU32(118);
    if (kind > 3)
        return "kind outside 0..3";
    const uint8_t type = event->GetU8(26);
    // Province 0 means the order has no location and passes; any other number must be on the map,
    // since the start handler uses the province without a further check.
    const uint16_t province = event->GetU16(32);
    if (province != 0 && !IsProvinceIdInMap(int32_t(province)))
        return "province outside the map";
    // Deliveries raise done before comparing it with size, so an order of size 0 would not meet
    // its end.
    if (event->GetU8(104) == 0)
        return "series size 0";
    if (kind == 0) {
        if (type >= kUnitTypeSlots)
            return "division type outside the unit database";
        if (!ItemModelKnown(false, type, event->GetU8(98)))
            return "division model not of its type";
        for (int32_t slot = 0; slot < 5; ++slot) {
            // The five brigade types lie in bytes 27 to 31 and their models in bytes 99 to 103. An
            // empty slot's model byte is not looked at.
            const uint8_t bt = event->GetU8(slot == 0 ? 27 : 27 + slot);
            if (bt == 0)
                continue;
            if (!ItemBrigadeTypeKnown(bt))
                return "brigade type outside the unit database";
            if (!ItemModelKnown(true, bt, event->GetU8(slot == 0 ? 99 : 99 + slot)))
                return "brigade model not of its type";
        }
    } else if (kind == 1) {
        const uint8_t bt = event->GetU8(27);
        if (!ItemBrigadeTypeKnown(bt))
            return "brigade type outside the unit database";
        // A lone brigade's model is in byte 98, where a division order keeps the division's model.
        if (!ItemModelKnown(true, bt, event->GetU8(98)))
            return "brigade model not of its type";
    } else if (kind == 2) {
        if (type < 1 || type >= kBuildingSlotCount)
            return "building type outside 1..10";
    } else if (type > 1) {
        // Just kind 3 gets this far: type 0 is transports and type 1 escorts.
        return "convoy type outside 0..1";
    }
    return nullptr;
}

// The marker is widened to 0xFFFF and stored that way in the order, while a division's marker is
// replaced by the latest model number at once.
int32_t ItemBrigadeModelOf(uint8_t model) { return model == kItemLatestModel ? 0xFFFF : int32_t(model); }

// Gives null both for an unknown id and for an object that is not an order, so the caller has to
// test the result.
CDevelopment* ItemFind(const CObjectId& id) { return dynamic_cast<CDevelopment*>(FindDynamicObject(id)); }

void ItemDestroy(CCountry* country, CDevelopment* item)
{
    // The queue holds a bare pointer, so the order leaves it before being deleted. The province's
    // list is not touched here: a building order must be taken off that one by the caller.
    country->production_queue.Remove(item);
    delete item;
}

// One pair's walk along the model upgrades; the steps it took, 0 when it did not move.
struct CItemModelTables {
    // Picks the brigade tables when true and the division tables when false, so that one walk
    // serves both.
    bool brigade;
    const CCountry* country;
    CDivisionModel* Record(int32_t t, int32_t m) const
    {
        if (t < 0 || t >= kUnitTypeSlots || m < 0)
            return nullptr;
        return brigade ? GlobalData.GetBrigadeModel(uint32_t(t), m) : GlobalData.GetDivisionModel(uint32_t(t), m);
    }
    // Subscripts the country's lists without a range check; call it only after Record has accepted
    // the same type.
    bool Holds(int32_t t, int32_t m) const
    {
        const auto& list = brigade ? country->brigade_models[t] : country->division_models[t];
        return list.Contains(uint16_t(m));
    }
    bool Allowed(int32_t t) const { return (brigade ? country->allowed_brigades[t] : country->allowed_divisions[t]) != 0; }
    int32_t Latest(int32_t t) const
    {
        return brigade ? country->GetLatestBrigadeModel(uint32_t(t)) : country->GetLatestDivisionModel(uint32_t(t));
    }
};

// Type and model are both input and output, and are written back only when at least one step was
// made. The caller turns the returned step count into lost gearing bonus.
int32_t ItemWalkUpgrades(const CItemModelTables& tables, int32_t& type, int32_t& model)
{
    int32_t t = type, m = model, s = 0;
    // A cycle in the upgrade targets would never end: a pair met again ends the walk.
    std::set<std::pair<int32_t, int32_t>> visited{{t, m}};
    const CDivisionModel* record = tables.Record(t, m);
    bool chainEnd = true;
    // A negative target model marks the end of the chain. The loop follows the records, so the
    // type may change on the way.
    while (record && record->upgrade_target_model >= 0) {
        const int32_t t2 = record->upgrade_target_type, m2 = record->upgrade_target_model;
        const CDivisionModel* next = tables.Record(t2, m2);
        // The order of the tests matters: Record proves the type in range before Holds and Allowed
        // subscript with it. The allowed flag matters only when the step changes the type. A
        // refused step also clears chainEnd, which rules out the jump to the latest model below.
        if (!next || !tables.Holds(t2, m2) || (t2 != t && !tables.Allowed(t2)) || !visited.insert({t2, m2}).second) {
            chainEnd = false;
            break;
        }
        ++s;
        t = t2;
        m = m2;
        record = next;
    }
    if (chainEnd && t >= 0 && t < kUnitTypeSlots) {
        // At the end of the chain the walk jumps to the country's latest model, and each number
        // skipped counts as a step. One chain step to model 2 with a latest model of 4 makes 1 + 2
        // = 3 steps.
        const int32_t latest = tables.Latest(t);
        if (latest > m) {
            s += latest - m;
            m = latest;
        }
    }
    if (s > 0) {
        type = t;
        model = m;
    }
    return s;
}

// Moves the rest of a series on to newer models and charges the steps against its gearing bonus.
// Building and convoy orders pass through unchanged.
void ItemUpgradeSeries(CCountry* country, CDevelopment* item)
{
    float delay = 0.0f;
    const float divisionStep = GameConstants.economy.value[79];
    const float brigadeStep = GameConstants.economy.value[80];
    const CItemModelTables divisions{false, country}, brigades{true, country};
    if (auto* d = dynamic_cast<CDivisionDevelopment*>(item)) {
        int32_t t = int32_t(d->division_type), m = d->division_model;
        delay += float(ItemWalkUpgrades(divisions, t, m)) * divisionStep;
        d->division_type = uint32_t(t);
        d->division_model = m;
        for (int32_t slot = 0; slot < 5; ++slot) {
            // These are references into the order, so the assignments below change the order
            // itself.
            uint32_t& bt = slot == 0 ? d->brigade_type : d->brigade_types[slot - 1];
            int32_t& bm = slot == 0 ? d->brigade_model : d->brigade_models[slot - 1];
            if (bt == 0)
                continue;
            // The walk takes signed references while the order stores the type unsigned, hence the
            // copies and the write back.
            int32_t tt = int32_t(bt), mm = bm;
            delay += float(ItemWalkUpgrades(brigades, tt, mm)) * brigadeStep;
            bt = uint32_t(tt);
            bm = mm;
        }
    } else if (auto* b = dynamic_cast<CBrigadeDevelopment*>(item)) {
        int32_t t = int32_t(b->brigade_type), m = b->brigade_model;
        const int32_t steps = ItemWalkUpgrades(brigades, t, m);
        delay += float(steps) * brigadeStep;
        b->brigade_type = uint32_t(t);
        b->brigade_model = m;
    }
    if (delay > 0.0f) {
        // Two division steps at 0.03 and one brigade step at 0.02 take 0.08, so a bonus of 0.20
        // drops to 0.12. It never goes below zero.
        item->gearing_bonus -= delay;
        if (item->gearing_bonus < 0.0f)
            item->gearing_bonus = 0.0f;
    }
}

/** The strength rules of a new pool object: a division by its type's cap, a brigade at 100. */
void ItemSetPoolStrength(const CCountry* country, CDivision* d, bool brigade)
{
    // A division type outside the slots falls back to a cap of 100 instead of reading past the
    // table.
    const float cap = !brigade && d->type >= 0 && d->type < kUnitTypeSlots ? country->strength_cap[d->type] : 100.0f;
    // The strength is taken from the old maximum, so this must come before the maximum is
    // overwritten. An old maximum of 80 with a cap of 90 gives strength 80 of 90.
    d->strength = cap < d->max_strength ? cap : d->max_strength;
    d->max_strength = cap;
}

}  // namespace

int32_t CCountry::OnStartDevelopment(CKVEvent* event)
{
    // The whole payload is checked before anything is allocated or queued, so a refusal leaves the
    // country unchanged.
    if (const char* refusal = ItemStartRefusal(event)) {
        LogDebug("\tWARNING : start of production item %u of %s refused: %s\n", event->GetId(20).id,
                 GetName() ? GetName() : "", refusal);
        return 3;
    }
    const uint32_t kind = event->GetU32(118);
    const uint8_t type = event->GetU8(26);
    const uint32_t province = event->GetU16(32);
    const std::string name(event->GetText(34, 64));
    const int32_t size = event->GetU8(104);
    int32_t days = event->GetI32(106);
    const float cost = event->GetF32(110);
    const float manpowerNeeded = event->GetF32(114);

    CDevelopment* item = nullptr;
    if (kind == 0) {
        auto* d = new CDivisionDevelopment(name.c_str());
        d->division_type = type;
        const uint8_t model = event->GetU8(98);
        d->division_model = model == kItemLatestModel ? GetLatestDivisionModel(type) : int32_t(model);
        d->brigade_type = event->GetU8(27);
        d->brigade_model = ItemBrigadeModelOf(event->GetU8(99));
        for (int32_t i = 0; i < 4; ++i) {
            d->brigade_types[i] = event->GetU8(28 + i);
            d->brigade_models[i] = ItemBrigadeModelOf(event->GetU8(100 + i));
        }
        // This is the time of the first unit alone, hence the count of 1; the series as a whole is
        // dated further down.
        d->days_for_first = GetDivisionBuildTime(d->division_type, d->brigade_type, d->division_model,
                                                 d->brigade_model, 1);
        item = d;
    } else if (kind == 1) {
        auto* b = new CBrigadeDevelopment(name.c_str());
        b->brigade_type = event->GetU8(27);
        b->brigade_model = ItemBrigadeModelOf(event->GetU8(98));
        b->days_for_first = GetBrigadeBuildTime(b->brigade_type, b->brigade_model, 1);
        item = b;
    } else if (kind == 2) {
        float first = float(GetBuildingBuildTime(type, 1));
        if (province != 0) {
            CProvince* p = GetProvince(province);
            // These building types take longer where infrastructure is poor. The value is scaled
            // and held to 1 to 10, which also keeps the division below away from zero.
            // Infrastructure 0.5 gives 1 / 5 + 0.9 = 1.1, ten per cent longer; 1.0 gives no
            // change, and 0.1 or less gives 1.9.
            if (type == 1 || type == 2 || type == 3 || type == 5) {
                float i = p->GetInfrastructure() * 10.0f;
                i = i < 1.0f ? 1.0f : (i > 10.0f ? 10.0f : i);
                const float f = 1.0f / i + 0.9f;
                days = int32_t(float(days) * f);
                first *= f;
            }
            // A second order of the same building for the province joins the first.
            for (CLinkedListNode<CDevelopment*>* n = production_queue.head; n; n = n->next) {
                auto* other = dynamic_cast<CProvinceDevelopment*>(n->value);
                if (!other || other->location != province || other->building_type != type)
                    continue;
                const int32_t joined = size + other->size;
                // When the joined series would exceed the province's maximum level, the event ends
                // here: the existing order stays as it was and no second one is made.
                if (float(joined) * BuildingCosts.size[type] > GetBuildingMaxLevel(type))
                    return 3;
                other->size = joined < 0 ? 0 : joined;
                // The time is worked out anew for the joined size, not added up from the two
                // orders, while the due date moves on by the new order's days.
                const int32_t series = GetBuildingBuildTime(type, joined);
                other->days = series < 0 ? 0 : series;
                other->date.AddDays(days);
                return 3;
            }
        }
        auto* building = new CProvinceDevelopment();
        building->building_type = type;
        building->days_for_first = int32_t(first);
        item = building;
    } else {
        auto* convoy = new CConvoyDevelopment();
        convoy->convoy_kind = type;
        convoy->days_for_first = GetConvoyBuildTime(type, 1);
        item = convoy;
    }
    if (item->days_for_first < 1)
        item->days_for_first = 1;  // the progress divides by it
    item->manpower = manpowerNeeded;
    item->size = size;
    CGameDate date = ItemToday();
    // Negative days say how many the first unit still needs. With 40 days for the first, 100 for
    // the series and days -10, the rest is 100 - 40 + 10 = 70 and the progress (40 - 10) / 40 =
    // 0.75. Building and convoy orders have no such calculation and keep a rest of 0.
    if (days < 0) {
        int32_t rest = 0;
        if (auto* d = dynamic_cast<CDivisionDevelopment*>(item))
            rest = GetDivisionBuildTime(d->division_type, d->brigade_type, d->division_model, d->brigade_model, size) -
                   item->days_for_first - days;
        else if (auto* b = dynamic_cast<CBrigadeDevelopment*>(item))
            rest = GetBrigadeBuildTime(b->brigade_type, b->brigade_model, size) - item->days_for_first - days;
        date.AddDays(rest);
        item->days = rest < 0 ? 0 : rest;
        item->total_progress = float(item->days_for_first + days) / float(item->days_for_first);
    } else {
        date.AddDays(days);
        item->days = days;
    }
    item->date = date;
    // The sign carries a flag: a negative cost is stored as its positive amount with unitcost
    // cleared. RefreshOrderFigures then leaves the figures of a player's order alone.
    if (cost < 0.0f) {
        item->cost = -cost;
        item->unitcost = 0;
    } else {
        item->cost = cost;
    }
    item->location = province;
    item->owner = this;
    item->SetId(event->GetId(20));
    // Every machine runs this: the controller kind decides, never the host's computer opponent.
    const uint32_t self = GetIndex();
    const bool computer = self < uint32_t(kCountryTableSize) && CountryControllerKind[self] == 0;
    // A computer-led country's order with a negative cost goes to the front, so walks from the
    // head meet it before the older orders.
    if (cost < 0.0f && computer)
        production_queue.AddHead(item);
    else
        production_queue.AddTail(item);
    // The province's list shares the pointer with the queue, so a building order has to leave both
    // before it is deleted.
    if (item->IsProvinceOrder() && province != 0)
        GetProvince(province)->developments.AddTail(item);
    // The automatic budget of the player's production window has no home here yet.
    if (manpower >= manpowerNeeded)
        AddManpower(-manpowerNeeded);
    else
        item->halted = 1;
    return 3;
}

int32_t CCountry::OnDeployDevelopment(CKVEvent* event)
{
    CDevelopment* item = ItemFind(event->GetId(20));
    if (!item)
        return 3;
    const uint32_t where = event->GetU32(38);
    if (auto* d = dynamic_cast<CDivisionDevelopment*>(item)) {
        const CDivisionModel* record = GetDivisionModelRecord(d->division_type, int16_t(d->division_model));
        CDivision* division = ItemNewDivisionOfKind(record);
        if (!division)
            return 0;
        const CObjectId unitId = event->GetId(32);
        // The id names either a unit that already exists, which the division joins, or the one to
        // be created for it.
        CUnit* unit = dynamic_cast<CUnit*>(FindDynamicObject(unitId));
        // The new division's id, and a new unit's, come from the message: a null or taken one would
        // share a registry slot with another object.
        if (!IsFreeObjectId(event->GetId(26)) || (!unit && !IsFreeObjectId(unitId))) {
            LogDebug("\tWARNING : delivery of item %u under a null or taken id: ignored\n", item->GetId().id);
            // Nothing else holds the division yet, so it has to be freed on this way out and the
            // next.
            delete division;
            return 3;
        }
        if (!unit) {
            // The province matters only for a new unit; a division joining an existing one ignores
            // it.
            if (!IsProvinceIdInMap(int32_t(where))) {
                LogDebug("\tWARNING : delivery of item %u: province %u is not on the map\n", item->GetId().id, where);
                delete division;
                return 3;
            }
            const CGameDate today = ItemToday();
            if (record->IsLand())
                unit = CreateLandUnit(where, &unitId, today, nullptr, nullptr, "");
            else if (record->IsAir())
                unit = CreateAirUnit(where, &unitId, today, nullptr, nullptr, "");
            else
                unit = CreateNavalUnit(where, &unitId, today, nullptr, nullptr, "");
        }
        division->owner = this;
        division->SetId(event->GetId(26));
        division->SetModel(record, 0, 0, true, false);
        division->name = item->GetName() ? item->GetName() : "";
        division->model = uint8_t(d->division_model);
        if (unit) {
            unit->divisions.AddTail(division);
            NoteLeaderInputs(unit);
            division->unit = unit;
        } else {
            // If no unit came back from the creation call, the division still gets a holder by
            // going to the pool.
            division_pool.AddTail(division);
        }
        // Starts at full strength but at no more than 100: a maximum of 80 gives 80, one of 120
        // gives 100.
        division->strength = division->max_strength < 100.0f ? division->max_strength : 100.0f;
        division->organisation = 0.0f;
        division->experience = ItemNewExperience(this);
        ItemRaise(item->done, 1);
        if (unit)
            unit->UpdateCounterPicture();
        // d and item point to the same object, and neither may be used after this.
        if (item->done == item->size)
            ItemDestroy(this, item);
        return 3;
    }
    if (auto* b = dynamic_cast<CBrigadeDevelopment*>(item)) {
        // A brigade whose division is gone changes nothing.
        auto* division = dynamic_cast<CDivision*>(FindDynamicObject(event->GetId(26)));
        // The order is not counted as delivered either, so done and size keep their values.
        if (!division)
            return 3;
        division->AttachBrigade(int32_t(b->brigade_type), b->brigade_model, -1);
        ItemRaise(item->done, 1);
        if (item->done == item->size)
            ItemDestroy(this, item);
        return 3;
    }
    if (auto* c = dynamic_cast<CConvoyDevelopment*>(item)) {
        // One delivery adds a whole batch, whose size comes from the database.
        if (c->convoy_kind == 0)
            transport_pool += float(ConvoyCosts.size[0]);
        else if (c->convoy_kind == 1)
            escort_pool += float(ConvoyCosts.size[1]);
        ItemRaise(item->done, 1);
        ItemRaise(item->state, -1);
        // The state counter falls with each delivery, and the order lives on until it is back at 0
        // as well as done having reached size.
        if (item->done == item->size && item->state == 0)
            ItemDestroy(this, item);
        return 3;
    }
    auto* building = dynamic_cast<CProvinceDevelopment*>(item);
    if (!building || !IsProvinceIdInMap(int32_t(where)))
        return 3;
    const int32_t type = building->building_type;
    // The type subscripts both the province's buildings and the cost tables below, so it is
    // checked first.
    if (type < 1 || type >= kBuildingSlotCount)
        return 3;
    CProvince* v = GetProvince(where);
    CBuilding* b = v->buildings[type];
    // An empty slot gets a new building here, which the growth below then enlarges.
    if (!b || b->type == kBuildingNone) {
        b = CreateBuilding(type);
        v->SetBuilding(b);
        b->location = int32_t(v->identifier);
    }
    const float maxLevel = GetBuildingMaxLevel(type);
    const float room = maxLevel - b->size;
    // Growth is cut to the room left: with a maximum of 10, a level of 9.5 and a step of 1, only
    // 0.5 is added.
    const float a = room < BuildingCosts.size[type] ? room : BuildingCosts.size[type];
    if (a > 0.0f) {
        float s = b->size + a;
        const float cap = GetBuildingMaxLevel(b->type);
        s = s > cap ? cap : s;
        b->size = s < 0.0f ? 0.0f : s;
        // Only an order tied to a province counts its delivery here and moves its date on by one
        // unit's time.
        if (item->location != 0) {
            ItemRaise(item->done, 1);
            item->date.AddDays(item->days_for_first);
        }
        ItemRaise(item->state, -1);
    } else {
        // With no room left nothing is built and neither counter moves. The order is unlinked from
        // its province and goes on without a location.
        if (item->location != 0)
            if (CProvince* p = GetProvince(item->location))
                p->developments.Remove(item);
        item->location = 0;
    }
    if (item->done == item->size) {
        // Must come before the destruction, as ItemDestroy clears the queue alone. An order whose
        // state is above 0 leaves the province's list but stays in the queue.
        v->developments.Remove(item);
        if (item->state == 0)
            ItemDestroy(this, item);
    }
    return 3;
}

int32_t CCountry::OnDeployToPool(CKVEvent* event)
{
    CDevelopment* item = ItemFind(event->GetId(20));
    auto* d = dynamic_cast<CDivisionDevelopment*>(item);
    auto* b = dynamic_cast<CBrigadeDevelopment*>(item);
    // Only division and brigade orders can go to the pool; from here on exactly one of d and b is
    // set.
    if (!d && !b)
        return 3;
    const CDivisionModel* record = d ? GetDivisionModelRecord(d->division_type, int16_t(d->division_model))
                                     : GetBrigadeModelRecord(b->brigade_type, b->brigade_model);
    // Tested before the division is made, so there is nothing to free on refusal.
    if (!IsFreeObjectId(event->GetId(26))) {
        LogDebug("\tWARNING : pool delivery of item %u under a null or taken id: ignored\n", item->GetId().id);
        return 3;
    }
    CDivision* division = ItemNewDivisionOfKind(record);
    if (!division)
        return 0;
    division->owner = this;
    division->SetId(event->GetId(26));
    if (d) {
        division->SetModel(record, 0, 0, true, false);
        // Slot 0 is the order's main brigade and slots 1 to 4 come from its arrays, attached in
        // that order.
        for (int32_t slot = 0; slot < 5; ++slot) {
            const uint32_t bt = slot == 0 ? d->brigade_type : d->brigade_types[slot - 1];
            const int32_t bm = slot == 0 ? d->brigade_model : d->brigade_models[slot - 1];
            if (bt != 0)
                division->AttachBrigade(int32_t(bt), bm, -1);
        }
    } else {
        // A lone brigade waits in the pool inside a division object of its own, built from the
        // brigade's record.
        division->SetModel(record, int32_t(b->brigade_type), b->brigade_model, false, true);
    }
    const char* itemName = item->GetName() ? item->GetName() : "";
    division->name = itemName;
    // A division name of no or one character is replaced by a generated one; a brigade keeps the
    // order's name whatever its length.
    if (d && std::strlen(itemName) < 2)
        division->name = UnitServer::MakeDivisionName(this, division->type);
    ItemSetPoolStrength(this, division, b != nullptr);
    division->location = 0;
    division_pool.AddTail(division);
    division->organisation = 0.0f;
    division->experience = ItemNewExperience(this);
    ItemRaise(item->done, 1);
    const std::string builtName = division->name;
    const CObjectId builtId = division->GetId();
    if (item->done == item->size) {
        ItemDestroy(this, item);
        // The production minister of a computer-led country updates here once it exists.
    } else if (item->upgrade) {
        // Runs after the delivery, so the finished unit keeps the model it was built as and only
        // the remaining ones change.
        ItemUpgradeSeries(this, item);
    }
    if (IsHumanControlled())
        CGameMessages::PostSplit2WithIdTarget(kItemMessageBuilt, this, "", builtName.c_str(), builtId);
    return 3;
}

int32_t CCountry::OnDeployToConvoys(CKVEvent* event)
{
    auto* d = dynamic_cast<CDivisionDevelopment*>(ItemFind(event->GetId(20)));
    // A division order alone can be turned into convoy ships; other orders are left as they are.
    if (!d)
        return 3;
    if (d->division_type == 25)
        escort_pool += 10.0f;
    else if (d->division_type == 30)
        transport_pool += 20.0f;
    // The order is used up by a single event, whatever its size and the number already delivered.
    ItemDestroy(this, d);
    return 3;
}

int32_t CCountry::OnCreateDivision(CKVEvent* event)
{
    const uint8_t type = event->GetU8(20);
    const uint8_t brigadeType = event->GetU8(21);
    const uint8_t model = event->GetU8(22);
    // This type value marks a lone brigade; the model byte then belongs to the brigade instead of
    // a division.
    const bool alone = type == kNoDivisionType;
    // Checked before anything is made: a peer's bytes name the type and model.
    const char* refusal = nullptr;
    if (!alone && type >= kUnitTypeSlots)
        refusal = "division type outside the unit database";
    else if (alone && !ItemBrigadeTypeKnown(brigadeType))
        refusal = "brigade type outside the unit database";
    else if (!alone && brigadeType != 0 && !ItemBrigadeTypeKnown(brigadeType))
        refusal = "brigade type outside the unit database";
    const CDivisionModel* record = nullptr;
    if (!refusal) {
        record = alone ? GetBrigadeModelRecord(brigadeType, model) : GetDivisionModelRecord(type, int16_t(model));
        // The second test is needed because a record also comes back for a model number past the
        // last one.
        if (!record || !ItemModelInDatabase(alone, alone ? brigadeType : type, model))
            refusal = "no model record";
    }
    // A refused payload and a record of no known kind both end as null here and share one way out.
    CDivision* division = refusal ? nullptr : ItemNewDivisionOfKind(record);
    if (!division) {
        LogDebug("\tWARNING : division %u for %s not created: %s\n", event->GetId(14).id, GetName() ? GetName() : "",
                 refusal ? refusal : "model record of no known kind");
        return 3;
    }
    division->owner = this;
    division->SetId(event->GetId(14));
    if (!alone) {
        // The event carries one model byte, and here it is the division's, so the brigade gets the
        // country's latest model.
        division->SetModel(record, brigadeType, GetLatestBrigadeModel(brigadeType), true, false);
        const std::string name(event->GetText(23, 65));
        division->name = name.empty() ? UnitServer::MakeDivisionName(this, division->type) : name;
        division->unit = nullptr;
        division->model = model;
        division->experience = ItemNewExperience(this);
    } else {
        division->SetModel(record, brigadeType, model, false, true);
        // A lone brigade is named after its type, and any text in the event is not read.
        const char* typeName = GetBrigadeTypeName(brigadeType);
        division->name = typeName ? typeName : "";
        division->unit = nullptr;
        division->location = 0;
        division->organisation = 0.0f;
    }
    // Passing alone keeps a brigade's cap at 100, while a division takes the cap of its type.
    ItemSetPoolStrength(this, division, alone);
    division_pool.AddTail(division);
    // Comes last, when the owner, model, strength and experience have been set.
    division->RecalculateModifiers();
    return 3;
}
