// Command rows of military units, production orders, combat chances and weather patterns.
#include <algorithm>
#include <cstring>
#include <string>

#include "combat/UnitServer.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/commands/CountryCommands.h"
#include "events/EventCommand.h"
#include "events/commands/CommandRun.h"
#include "events/commands/CommandTables.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Positions in the misc file's country section, read through CountryConstant when a dig-in row
// asks for the file's own level.
constexpr uint32_t kDigInMaxConstant = 43;
constexpr uint32_t kDigInDailyConstant = 44;

CObjectId Owner(const CCountry* c) { return CountryAddressOf(c->GetIndex()); }

CDivision* FindDivision(const CObjectId& id) { return dynamic_cast<CDivision*>(FindDynamicObject(id)); }

/** The misc-file switch under which AI files are handled on every machine. */
bool AIFileSwitchOn() { return GameConstants.mod.on[4] != 0; }

// Finds the division a row names by the two halves of its id. The bounds matter because the casts
// would otherwise wrap: kind 65537 would become 1. Null also when the id belongs to an object that
// is not a division, so each caller tests the result.
CDivision* DivisionNamed(int32_t kind, int32_t number)
{
    if (kind <= 0 || kind > 0xFFFF || number < 0)
        return nullptr;
    return FindDivision(CObjectId(uint16_t(kind), uint32_t(number)));
}

// The null id is answered without a search, which is the usual case when no earlier row of the run
// has set currentUnit.
CUnit* MapUnit(const CObjectId& id)
{
    return id.IsNull() ? nullptr : dynamic_cast<CUnit*>(FindDynamicObject(id));
}

// Division and unit must be of the same branch: land with land, naval with naval, air with air.
bool Fits(const CDivision* d, const CUnit* u)
{
    return (d->IsLandDivision() && u->IsLandUnit()) || (d->IsNavalDivision() && u->IsNavalUnit()) ||
           (d->IsAirDivision() && u->IsAirUnit());
}

// The class code for the strength and unit-removal rows. A unit kind becomes a negative code, so
// naval (1) sends -4 and a kind outside 0..2 sends -1; a row without a unit kind sends which
// unchanged.
int32_t StrengthClass(const CEventCommand& c)
{
    if (!c.IsUnitKind())
        return c.which;
    return kStrengthClassCodes[c.which >= 0 && c.which <= 2 ? c.which : 3];
}

// Uses other codes than StrengthClass, so the two can't be swapped: naval (1) sends -2 here. The
// table has three entries, so the range is tested before it is read.
int32_t DemobilizeClass(const CEventCommand& c)
{
    if (!c.IsUnitKind())
        return c.which;
    return c.which >= 0 && c.which <= 2 ? kDemobilizeClassCodes[c.which] : c.which;
}

/** The model asked for (when >= 0) or the latest, kept below the type's model count. */
int32_t ChosenModel(int32_t latest, int32_t when, int32_t count)
{
    // A when of 0 asks for model 0; only a negative one means the latest. With 4 models, when 9
    // gives 3. With a count of 0 the model becomes -1 and the last step lifts it to 0.
    int32_t model = when >= 0 ? when : latest;
    if (model >= count)
        model = count - 1;
    return std::max(model, 0);
}

int32_t ModelCount(const int32_t* counts, int32_t type) { return type >= 0 && type < kUnitTypeSlots ? counts[type] : 0; }

// Takes absolute amounts, not percentages; callers scale by the division's maximum first. The
// event is addressed to the division itself, not to its country.
void Losses(CCommandRun& run, CDivision* d, float strength, float organisation, uint8_t a, uint8_t b)
{
    CKVEvent* e = NewCommandEvent(_CKVEVT_DIVISION_LOSSES_, d->GetId());
    e->SetF32(14, strength);
    e->SetF32(18, organisation);
    e->SetU8(22, a);
    e->SetU8(23, b);
    run.Send(e);
}

void UnitDelete(CCommandRun& run, CUnit* u)
{
    // The event is addressed to the owner, so a unit without one can't be deleted this way.
    if (!u->GetOwner())
        return;
    CKVEvent* e = NewCommandEvent(_CKVEVT_UNITDELETE_, Owner(u->GetOwner()));
    e->SetId(14, u->GetId());
    e->SetU8(20, 1);
    e->SetU8(21, 0);
    e->SetI32(22, 0);
    e->SetId(26, kNullId);
    run.Queue(e);
}

// Any kind other than 0 or 1 makes an air unit.
void CreateUnitFor(CCountry* country, const CObjectId& id, int32_t kind, uint32_t province, const CObjectId& leader,
                   const char* name)
{
    if (kind == 0)
        country->SendCreateArmy(id, province, leader, name);
    else if (kind == 1)
        country->SendCreateFleet(id, province, leader, name);
    else
        country->SendCreateAir(id, province, leader, name);
}

// An order of n at the capital, its days, cost and manpower as the row gives them; a new id.
CDevelopmentOrder CommandOrder(CCountry* self, int32_t n, int32_t days, float cost, float manpower)
{
    CDevelopmentOrder order;
    order.item = NewDynamicId();
    // A country without a capital (a negative id) places its order in province 0.
    order.province = uint16_t(std::max(self->GetEffectiveCapitalId(), 0));
    // The count is held in one byte: 300 becomes 255 instead of wrapping to 44.
    order.count = uint8_t(std::clamp(n, 1, 255));
    // Days may be negative; the cast keeps the bits, so -30 is stored as 4294967266.
    order.value106 = uint32_t(days);
    // Cost and manpower are copied as raw float bits, not converted to whole numbers, so a reader
    // has to take them back as floats.
    std::memcpy(&order.value110, &cost, 4);
    std::memcpy(&order.value114, &manpower, 4);
    return order;
}

// Orders n divisions of type which at the latest model, with the brigade named by value. Returns
// without an order for a type out of range or too little manpower; the capital, id and count are
// filled in by CommandOrder.
void BuildDivision(CCommandRun& run, const CEventCommand& c)
{
    CCountry* self = run.country;
    if (c.which < 0 || c.which >= kUnitTypeSlots)
        return;
    const uint32_t t = uint32_t(c.which);
    const int32_t m = self->GetLatestDivisionModel(t);
    uint32_t b = 0;
    int32_t bm = 0;
    // A negative value means no brigade was asked for, which leaves type 0 and model 0; otherwise
    // the nearest whole number is the brigade type.
    if (c.value >= 0.0f) {
        const int32_t asked = CommandNearest(c.value);
        if (asked >= kUnitTypeSlots)
            return;
        b = uint32_t(asked);
        bm = self->GetLatestBrigadeModel(b);
    }
    const int32_t n = c.when > 0 ? c.when : 1;
    // A cost of 0 in the row means the country's own production cost, so a row can't order a free
    // division.
    const float cost = c.cost != 0.0f ? c.cost : self->GetDivisionProductionCost(t, b, m, bm, nullptr, nullptr, 0);
    int32_t days = 0;
    // Days given by the row are stored negative, which sets them apart from a computed time. They
    // are held between 1 and the build time of a single division: with a build time of 90, 30
    // gives -30 and 200 gives -90. Without them the positive time for all n is used.
    if (c.whereAsRead > 0)
        days = -std::max(std::min(c.whereAsRead, self->GetDivisionBuildTime(t, b, m, bm, 1)), 1);
    else
        days = std::max(self->GetDivisionBuildTime(t, b, m, bm, n), 1);
    const float manpower = self->GetDivisionManpower(t, b, m, bm);
    // Tested before the order is made, so a refused row uses up no new id.
    if (self->manpower < manpower)
        return;
    std::string name;
    // Only a single division gets a name, the row's own or a made one; a series is sent with an
    // empty name. The string is declared outside the branch so that the text behind c_str() lasts
    // until the order is sent.
    if (n < 2)
        name = c.name[0] ? std::string(c.name) : UnitServer::MakeDivisionName(self, int32_t(t));
    CDevelopmentOrder order = CommandOrder(self, n, days, cost, manpower);
    // The fields don't hold what their names suggest: model takes the brigade type, type98 the
    // division's model and model99 the brigade's model.
    order.division_type = uint8_t(t);
    order.model = uint8_t(b);
    order.name = name.c_str();
    order.type98 = uint8_t(m);
    order.model99 = uint8_t(bm);
    self->SendStartDivisionDevelopment(order);
}

void BuildBrigade(CCommandRun& run, const CEventCommand& c)
{
    CCountry* self = run.country;
    // A brigade is required here, so a negative number ends the row, unlike in BuildDivision. The
    // test follows the rounding: -0.4 becomes 0 and is accepted.
    const int32_t asked = CommandNearest(c.value);
    if (asked < 0 || asked >= kUnitTypeSlots)
        return;
    const uint32_t b = uint32_t(asked);
    const int32_t bm = self->GetLatestBrigadeModel(b);
    const int32_t n = c.when > 0 ? c.when : 1;
    const float cost = c.cost != 0.0f ? c.cost : self->GetBrigadeProductionCost(b, bm);
    const int32_t time = self->GetBrigadeBuildTime(b, bm, 1);
    // Same rule as for divisions: days from the row are negative and capped at the build time,
    // computed ones positive.
    const int32_t days = c.whereAsRead > 0 ? -std::max(std::min(c.whereAsRead, time), 1) : std::max(time, 1);
    const float manpower = self->GetBrigadeManpower(b, bm);
    if (self->manpower < manpower)
        return;
    CDevelopmentOrder order = CommandOrder(self, n, days, cost, manpower);
    // As in a division order, model holds the brigade type; type98 holds the brigade's model.
    order.model = uint8_t(b);
    order.name = self->GetBrigadeModelName(b, int16_t(bm));
    order.type98 = uint8_t(bm);
    self->SendStartBrigadeDevelopment(order);
}

void AddCorps(CCommandRun& run, const CEventCommand& c)
{
    // Kept in the run so that later rows of the same list, AddDivision and ActivateDivision, can
    // find this unit and put divisions in it.
    run.currentUnit = NewDynamicId();
    const CObjectId leader = c.when > 0 ? CObjectId(kKindLeader, uint32_t(c.when)) : kNullId;
    // Only exactly 0 and exactly 1 mean land and naval; any other value, such as 0.5, makes an air
    // unit.
    const int32_t kind = c.value == 0.0f ? 0 : (c.value == 1.0f ? 1 : 2);
    CreateUnitFor(run.country, run.currentUnit, kind, uint32_t(std::max(c.where, 0)), leader, c.text);
}

void AddBrigade(CCommandRun& run, const CEventCommand& c)
{
    const int32_t b = CommandInt(c.value);
    if (b < 0 || b >= kUnitTypeSlots)
        return;
    const int32_t model = ChosenModel(run.country->GetLatestBrigadeModel(uint32_t(b)), c.when, ModelCount(BrigadeModelCounts, b));
    // A brigade on its own is created as a division whose type is kNoUnitType, with the brigade in
    // the second place.
    run.country->SendCreateDivision(NewDynamicId(), uint8_t(kNoUnitType), uint8_t(b), uint8_t(model), "");
}

// Creates a division and, if it fits, puts it into the unit an earlier row of the run made. One
// that doesn't fit is still created but joins no unit.
void AddDivision(CCommandRun& run, const CEventCommand& c)
{
    CUnit* u = MapUnit(run.currentUnit);
    const int32_t t = CommandInt(c.value);
    if (t < 0 || t >= kUnitTypeSlots)
        return;
    // The field where has two uses by its sign: above 0 it is the brigade type to attach, below 0
    // the percentage of strength to take off. So -30 gives no brigade, and with a maximum of 100 a
    // loss of 30.
    const int32_t b = c.where > 0 && c.where < kUnitTypeSlots ? c.where : 0;
    const int32_t m = ChosenModel(run.country->GetLatestDivisionModel(uint32_t(t)), c.when, ModelCount(DivisionModelCounts, t));
    const CObjectId id = NewDynamicId();
    run.country->SendCreateDivision(id, uint8_t(t), uint8_t(b), uint8_t(m), c.text);
    // The losses and the joining need the object itself, so both are skipped if the new id can't
    // be found right after the create call.
    CDivision* d = FindDivision(id);
    if (!d)
        return;
    // Taken back, the new division keeps its full strength.
    if (c.where < 0 && !run.IsUndo())
        Losses(run, d, float(-c.where) * d->max_strength * 0.01f, 0.0f, 0, 0);
    if (u && Fits(d, u))
        run.country->SendAddDivision(u->GetId(), d);
}

void RemoveDivision(CCommandRun& run, const CEventCommand& c)
{
    CDivision* d = DivisionNamed(c.which, CommandInt(c.value));
    if (!d)
        return;
    // When the owner pointer is not set, the country is looked up by the division's owner index;
    // with neither there is nobody to address.
    CCountry* owner = d->owner ? d->owner : CommandCountry(int32_t(d->GetOwnerIndex()));
    if (!owner)
        return;
    // Read before the kill is sent, because the division may not exist afterwards.
    CUnit* u = d->unit;
    // While a scenario is read the country being read takes the kill, and its units stay.
    CKVEvent* e = NewCommandEvent(_CKVEVT_KILL_DIVISION_, run.IsLoad() ? run.CountryAddress() : Owner(owner));
    e->SetId(14, d->GetId());
    e->SetId(20, kNullId);
    e->SetU8(26, 0);
    e->SetI32(28, 0);
    run.Send(e);
    if (!run.IsLoad() && u && FindDynamicObject(u->GetId()) == u && u->divisions.IsEmpty())
        UnitDelete(run, u);
}

// Puts an existing division on the map and then activates it. It joins the run's current unit
// where possible, otherwise a new unit made for its owner, who need not be the country running the
// list.
void ActivateDivision(CCommandRun& run, const CEventCommand& c)
{
    CDivision* d = DivisionNamed(c.which, CommandInt(c.value));
    if (!d)
        return;
    CCountry* owner = d->owner ? d->owner : CommandCountry(int32_t(d->GetOwnerIndex()));
    if (!owner)
        return;
    int32_t where = c.where;
    const CProvince* p = ProvinceAt(where);
    // A province held by an enemy of the owner is dropped unless when is 1 or more. With where
    // then 0, the division can still join the current unit, wherever that stands.
    if (p && p->controller && owner->IsAtWarWith(p->controller->GetIndex()) && c.when < 1)
        where = 0;
    CUnit* u = MapUnit(run.currentUnit);
    if (where > 0 || u) {
        const bool elsewhere = where > 0 && u && u->GetProvince() != ProvinceAt(where);
        // A new unit is made if there is none, if the current one stands in another province than
        // the one asked for, or if it is of the wrong branch. It replaces currentUnit, so later
        // rows add to it. With no province and no unit this whole step is skipped and only the
        // activation is posted.
        if (!u || elsewhere || !Fits(d, u)) {
            run.currentUnit = NewDynamicId();
            const int32_t kind = d->IsLandDivision() ? 0 : (d->IsNavalDivision() ? 1 : 2);
            CreateUnitFor(owner, run.currentUnit, kind, uint32_t(std::max(where, 0)), kNullId, "");
        }
        // Looked up again because the id may have just changed. A unit of the wrong branch ends
        // the row before the activation; one that isn't found doesn't, since the division is added
        // by id.
        u = MapUnit(run.currentUnit);
        if (u && !Fits(d, u))
            return;
        owner->SendAddDivision(run.currentUnit, d);
    }
    CKVEvent* e = NewCommandEvent(_CKVEVT_ACTIVATE_DIVISION_, d->GetId());
    e->SetI32(14, where);
    run.Send(e);
}

void AiFile(CCommandRun& run, const CEventCommand& c)
{
    // Countries not run by the computer ignore the row.
    if (!run.country->IsComputerControlled())
        return;
    // With the switch on, the file name travels as an event; with it off, the country looks for
    // the file directly and nothing is posted.
    if (AIFileSwitchOn()) {
        CKVEvent* e = NewCommandEvent(_CKVEVT_AI_FILE_SWITCH_, run.CountryAddress());
        e->SetText(14, 64, c.text);
        // The text fills bytes 14 to 77, and zeroing the last one keeps a name of 64 characters or
        // more terminated.
        e->SetU8(77, 0);
        e->SetU32(78, run.CountryIndex());
        run.Send(e);
    } else {
        run.country->FindAIFile(c.text);
    }
}

void DigIn(CCommandRun& run, const CEventCommand& c, bool maximum)
{
    const float current = maximum ? run.country->max_dig_in_level : run.country->daily_dig_in_increase;
    float level = current;
    // Mode 0 adds to the level, 1 sets it and 2 takes the misc file's value; any other mode posts
    // the current level again. Only mode 0 is reversed on an undo: from 20, a value of 5 gives 25
    // and the undo gives 20.
    switch (c.when) {
    case 0: level = current + c.value * run.Sign(); break;
    case 1: level = c.value; break;
    case 2: level = CountryConstant(maximum ? kDigInMaxConstant : kDigInDailyConstant); break;
    default: break;
    }
    CKVEvent* e = NewCommandEvent(maximum ? _CKVEVT_DIG_IN_MAX_LEVEL_ : _CKVEVT_DIG_IN_DAILY_INCREASE_,
                                  run.CountryAddress());
    // The event carries the resulting level, not the change.
    e->SetF32(14, level);
    run.Send(e);
}

// Posts a weather-pattern event to the province in where. The pattern's id is built from which and
// value, each held in range so that no cast wraps; a negative number becomes 0.
void Pattern(CCommandRun& run, const CEventCommand& c, uint16_t type, int32_t a, int32_t b, bool send)
{
    CKVEvent* e = NewCommandEvent(type, CObjectId(kKindProvince, uint32_t(c.where)));
    const int32_t number = CommandInt(c.value);
    e->SetId(14, CObjectId(uint16_t(std::clamp(c.which, 0, 0xFFFF)), uint32_t(std::max(number, 0))));
    e->SetI32(20, a);
    e->SetI32(24, b);
    send ? run.Send(e) : run.Queue(e);
}

void Chance(CCommandRun& run, uint16_t type, float value)
{
    CKVEvent* e = NewCommandEvent(type, run.CountryAddress());
    e->SetF32(14, value);
    run.Queue(e);
}

}  // namespace

// Runs the row for one command code. True means only that the code has a row here: a row that
// finds no division or is refused for lack of manpower still returns true, and false is left for
// codes of other groups.
bool RunMilitaryCommand(CCommandRun& run, const CEventCommand& c)
{
    const CObjectId me = run.CountryAddress();
    switch (c.type) {
    case 215: {
        // Taken back, a deactivated technology comes off the country's list again.
        if (run.IsUndo()) {
            run.Send(NewReactivateTechEvent(me, uint32_t(c.which)));
        } else {
            CKVEvent* e = NewCommandEvent(_CKVEVT_DEACTIVATE_TECH_, me);
            e->SetI32(14, c.which);
            run.Send(e);
        }
        return true;
    }
    case 216: AiFile(run, c); return true;
    case 217: BuildDivision(run, c); return true;
    case 306: BuildBrigade(run, c); return true;
    case 218: {
        CKVEvent* e = NewCommandEvent(_CKVEVT_ADD_BUILDING_, me);
        e->SetI32(14, c.which);
        e->SetF32(18, c.value);
        e->SetI32(22, c.where);
        run.Queue(e);
        return true;
    }
    case 219: AddDivision(run, c); return true;
    case 220: AddCorps(run, c); return true;
    case 305: AddBrigade(run, c); return true;
    case 221: case 224:
        // Both codes read where as a percentage of the division's maximum: 25 with a maximum
        // strength of 80 takes off 20. Code 221 lowers strength; 224 lowers organisation and sets
        // the second flag.
        if (CDivision* d = DivisionNamed(c.which, CommandInt(c.value))) {
            if (c.type == 221)
                Losses(run, d, float(c.where) * d->max_strength * 0.01f, 0.0f, 0, 0);
            else
                Losses(run, d, 0.0f, float(c.where) * d->GetMaxOrganisation() * 0.01f, 0, 1);
        }
        return true;
    case 222: RemoveDivision(run, c); return true;
    case 223: ActivateDivision(run, c); return true;
    case 280: case 281:
        if (CDivision* d = DivisionNamed(c.which, CommandInt(c.value)))
            run.Queue(NewCommandEvent(_CKVEVT_LOCK_DIVISION_, d->GetId()));
        return true;
    case 295: {
        CKVEvent* e = NewCommandEvent(_CKVEVT_DIVISION_STRENGTH_, me);
        e->SetF32(14, c.value);
        e->SetF32(18, c.org);
        e->SetI32(22, StrengthClass(c));
        // Both flags are inverted: a field read as 0 sends 1, anything else sends 0.
        e->SetU8(26, c.whereAsRead == 0 ? 1 : 0);
        e->SetU8(27, c.whenAsRead == 0 ? 1 : 0);
        run.Send(e);
        return true;
    }
    case 296: case 297: {
        CKVEvent* e = NewCommandEvent(c.type == 296 ? _CKVEVT_DEMOBILIZE_ : _CKVEVT_STRENGTH_CAP_, me);
        e->SetI32(14, DemobilizeClass(c));
        e->SetU8(18, c.whenAsRead == 0 ? 1 : 0);
        e->SetU8(19, c.whereAsRead == 0 ? 1 : 0);
        // The two events share their layout up to byte 20, where one holds a whole number and the
        // other a float; writing the wrong kind would leave bits the receiver misreads.
        if (c.type == 296)
            e->SetI32(20, CommandInt(c.value));
        else
            e->SetF32(20, c.value);
        run.Send(e);
        return true;
    }
    case 304: {
        CKVEvent* e = NewCommandEvent(_CKVEVT_REMOVE_UNITS_, me);
        e->SetI32(14, StrengthClass(c));
        e->SetI32(18, c.where);
        e->SetI32(22, c.whenAsRead);
        e->SetI32(26, CommandInt(c.value));
        run.Send(e);
        return true;
    }
    case 225: case 226: case 227: case 228: case 229: case 230: case 231:
        // Codes 225 to 231 map onto seven event types in a row, so 227 posts the first type plus
        // 2. Both sequences have to keep the same order.
        Chance(run, uint16_t(_CKVEVT_COUNTERATTACK_CHANCE_ + (c.type - 225)), c.value * run.Sign());
        return true;
    case 232: case 307: {
        // Enabling posts the task, disabling its negation; taking either back posts the other.
        const bool negate = (c.type == 307) != run.IsUndo();
        CKVEvent* e = NewCommandEvent(_CKVEVT_ENABLE_TASK_, me);
        e->SetI32(14, negate ? -c.which : c.which);
        run.Queue(e);
        return true;
    }
    case 308: DigIn(run, c, true); return true;
    case 309: DigIn(run, c, false); return true;
    case 276: Pattern(run, c, _CKVEVT_START_PATTERN_, c.where, c.when, true); return true;
    case 277: Pattern(run, c, _CKVEVT_ADD_TO_PATTERN_, c.where, c.when, false); return true;
    case 278: Pattern(run, c, _CKVEVT_END_PATTERN_, -1, 7, false); return true;
    case 279: {
        CKVEvent* e = NewCommandEvent(_CKVEVT_SET_GROUND_, CObjectId(kKindProvince, uint32_t(c.which)));
        e->SetI32(14, c.which);
        // The fraction is dropped before the value goes back to a float, so 2.9 is posted as 2.0.
        e->SetF32(18, float(CommandInt(c.value)));
        run.Queue(e);
        return true;
    }
    default: return false;
    }
}
