// Divisions removed by type from a province, an area, a region or a continent (carried ones and
// pool divisions waiting to deploy there included), and a division's combat losses booked into the
// game's loss tables, its own records and its unit.
#include <algorithm>
#include <vector>

#include "combat/Combat.h"
#include "combat/CombatServer.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "map/Geography.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Handles two events sent to a country: removal of divisions from a place, and equipment losses.
// Removal turns a selector into a table of type flags and a place into a list of provinces, then
// makes one pass per province that gathers land, fleet and air units before it sends kill,
// redeploy and disband events. A second sweep covers every country's division pool, whose
// divisions are matched by where they are bound. Events go out immediately and can change units
// and lists, so the code collects ids or copies first and looks objects up again afterwards.
// Losses go into the global tables and, for codes below 3, into the division's tallies as well.
constexpr uint32_t kLossTotalsCountry = 164;

/** The division types a selector names: one type, all, or the land, air or naval ones. */
std::vector<uint8_t> SelectedTypes(int32_t selector)
{
    // All flags start at 0, so a selector below -4, or one at or past kUnitTypeSlots, selects
    // nothing.
    std::vector<uint8_t> selected(size_t(kUnitTypeSlots), 0);
    for (int32_t t = 0; t < kUnitTypeSlots; ++t) {
        // The group selectors test the base type, while a selector of 0 or more is compared with
        // the slot number itself. With selector -3, a slot whose base type is 12 or 20 is switched
        // on and one with 21 is not.
        const int32_t base = GetDivisionBaseType(uint32_t(t));
        bool on = false;
        if (selector >= 0)
            on = t == selector;
        else if (selector == -1)
            on = true;
        else if (selector == -2)
            on = base < 12;
        else if (selector == -3)
            on = base >= 12 && base <= 20;
        else if (selector == -4)
            on = base > 20 && base != 140;
        selected[size_t(t)] = on ? 1 : 0;
    }
    return selected;
}

// The range check comes first, so a division type outside the table counts as not selected instead
// of reading past the vector.
bool IsTypeSelected(const std::vector<uint8_t>& selected, int32_t type)
{
    return type >= 0 && type < kUnitTypeSlots && selected[size_t(type)] != 0;
}

/** The provinces of the place; a kind past 3 or an index outside its table gives none. */
std::vector<CProvince*> PlaceProvinces(int32_t kind, int32_t index)
{
    std::vector<CProvince*> out;
    const CLinkedList<CProvince*>* list = nullptr;
    // Kind 0 yields at most one province and returns at once. Kinds 1 to 3 only pick a list, which
    // the shared loop below copies, leaving out null and removed nodes.
    switch (kind) {
    case 0:
        if (CProvince* p = ProvinceAt(index))
            out.push_back(p);
        return out;
    case 1:
        if (index >= 0 && index < kAreaCount)
            list = &AreaProvinces[index];
        break;
    case 2:
        if (index >= 0 && index < kRegionCount)
            list = &RegionProvinces[index];
        break;
    case 3:
        if (index >= 0 && index < kContinentCount)
            list = &ContinentProvinces[index];
        break;
    default:
        break;
    }
    if (list)
        for (const CLinkedListNode<CProvince*>* n = list->head; n; n = n->next)
            if (n->value && !n->removed)
                out.push_back(n->value);
    return out;
}

// Copies the live entries so that callers can send events while looping, even if those events
// unlink nodes from the list. The copy holds plain pointers and doesn't keep the units alive.
std::vector<CUnit*> RemovalSnapshot(const CLinkedList<CUnit*>& list)
{
    std::vector<CUnit*> out;
    for (const CLinkedListNode<CUnit*>* n = list.head; n; n = n->next)
        if (n->value && !n->removed)
            out.push_back(n->value);
    return out;
}

bool HoldsDivisions(const CUnit* unit) { return unit && !unit->deleting && !unit->divisions.IsEmpty(); }

// Keeps each unit once, at the position where it was first found, since the same unit can be
// reached through more than one list.
void AddRemovalCandidate(std::vector<CUnit*>& list, CUnit* unit)
{
    if (std::find(list.begin(), list.end(), unit) == list.end())
        list.push_back(unit);
}

// The kill goes out immediately, so the division's unit and the list that held it may have changed
// on return. Callers gather all their ids before the first call.
void RemovalKillDivision(CCountry* to, const CObjectId& division)
{
    auto* event = new CKVEvent32B(_CKVEVT_KILL_DIVISION_, to->GetId());
    event->SetId(14, division);
    event->SetId(20, kNullId);
    event->SetU8(26, 0);
    event->SetU32(28, 0);
    SendEventNow(event);
}

void RemovalDisbandUnit(CCountry* to, const CObjectId& unit)
{
    auto* event = new CKVEvent32(_CKVEVT_DISBAND_UNIT_, to->GetId());
    event->SetId(14, unit);
    event->SetU8(20, 1);
    event->SetU8(21, 0);
    event->SetU32(22, 0);
    event->SetId(26, kNullId);
    SendEventNow(event);
}

/** One removal pass over a province's units; the lists live for this province only. */
class CProvinceRemoval {
public:
    // Keeps a reference to the type table, so the caller's vector must outlive this object. A null
    // country means no filter.
    CProvinceRemoval(const CCountry* only, const std::vector<uint8_t>& types) : only_(only), types_(types) {}

    // The filter compares the unit's controller, not its owner; the pool sweep in OnRemoveUnits
    // goes by the division's owner instead.
    bool Passes(CUnit* unit) const { return !only_ || unit->GetController() == only_; }

    /** A transport's armies that pass go to L; the transport itself when one went or it passes. */
    void TakeTransport(CUnit* transport)
    {
        bool took = false;
        const CLinkedList<CUnit*>* cargo = nullptr;
        if (CNavalUnit* fleet = transport->AsNavalUnit())
            cargo = &fleet->carriedLand;
        else if (CAirUnit* air = transport->AsAirUnit())
            cargo = &air->carriedLand;
        // Armies are tested one by one, because a transport and its cargo may have different
        // controllers.
        if (cargo)
            for (CUnit* army : RemovalSnapshot(*cargo))
                if (HoldsDivisions(army) && Passes(army)) {
                    AddRemovalCandidate(land_, army);
                    took = true;
                }
        if (took || Passes(transport))
            AddRemovalCandidate(transport->IsNavalUnit() ? fleets_ : air_, transport);
    }

    void Gather(CProvince* province)
    {
        // Fleets in port sit in a separate holder, which may be null. Units there that aren't
        // naval are passed over.
        if (province->port_units)
            for (CUnit* unit : RemovalSnapshot(province->port_units->units))
                if (HoldsDivisions(unit) && unit->IsNavalUnit())
                    TakeTransport(unit);
        for (CUnit* unit : RemovalSnapshot(province->units)) {
            if (!HoldsDivisions(unit))
                continue;
            if (unit->IsLandUnit()) {
                if (Passes(unit))
                    AddRemovalCandidate(land_, unit);
            } else if (unit->IsNavalUnit() || unit->IsAirUnit()) {
                TakeTransport(unit);
            }
        }
    }

    // Call after Gather. Land units go first so that carried armies have already lost their
    // divisions when a transport's capacity is checked; the other way round, armies could be sent
    // home over an overload that their own removal would have ended.
    void Process()
    {
        for (CUnit* unit : land_)
            RemoveFrom(unit->GetId(), false);
        for (CUnit* unit : fleets_)
            RemoveFrom(unit->GetId(), true);
        for (CUnit* unit : air_)
            RemoveFrom(unit->GetId(), true);
    }

private:
    static CUnit* Find(const CObjectId& unitId) { return dynamic_cast<CUnit*>(FindDynamicObject(unitId)); }

    // Compares what is left of the transport with what it still carries. A fleet with 3 transports
    // and 3 carried divisions that loses one transport has 2 < 3 and is overloaded; an aircraft
    // unit is overloaded once its free capacity drops below zero.
    static bool IsOverloaded(CUnit* transport)
    {
        if (CNavalUnit* fleet = transport->AsNavalUnit())
            return fleet->HasLandUnitsAboard() && fleet->CountTransports() < fleet->CountTransportedDivisions();
        if (CAirUnit* air = transport->AsAirUnit())
            return !air->carriedLand.IsEmpty() && air->GetFreeTransportCapacity() < 0;
        return false;
    }

    /** The unit's selected divisions go; an overloaded transport sends its armies home first. */
    void RemoveFrom(const CObjectId& unitId, bool transport)
    {
        CUnit* unit = Find(unitId);
        if (!unit || unit->deleting || !Passes(unit) || !unit->GetOwner())
            return;
        // The owner is read before any kill, as it receives the kill events and stands in for the
        // disband if the unit no longer has one.
        CCountry* owner = unit->GetOwner();
        std::vector<CObjectId> doomed;
        for (const CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
            if (n->value && !n->removed && IsTypeSelected(types_, n->value->type))
                doomed.push_back(n->value->GetId());
        for (const CObjectId& division : doomed)
            RemovalKillDivision(owner, division);
        // A unit with no division of a selected type is left as it is: no overload check and no
        // disband.
        if (doomed.empty())
            return;
        // The kills may have removed the unit, so the old pointer is dropped and the id looked up
        // again.
        unit = Find(unitId);
        if (!unit)
            return;
        if (transport && IsOverloaded(unit)) {
            const CLinkedList<CUnit*>& cargo =
                unit->AsNavalUnit() ? unit->AsNavalUnit()->carriedLand : unit->AsAirUnit()->carriedLand;
            // Must come before the disband below, so that the armies have their redeploy orders
            // while their transport still exists. They are passed by id because each order may
            // change the cargo list.
            for (CUnit* army : RemovalSnapshot(cargo))
                SendHome(army->GetId());
            unit = Find(unitId);
            if (!unit)
                return;
        }
        // Only a unit emptied by the kills is disbanded, and not one whose deletion has already
        // begun.
        if (unit->divisions.IsEmpty() && !unit->deleting)
            RemovalDisbandUnit(unit->GetOwner() ? unit->GetOwner() : owner, unitId);
    }

    static void SendHome(const CObjectId& armyId)
    {
        CUnit* army = Find(armyId);
        if (!HoldsDivisions(army))
            return;
        // The army is taken out of its battles before it is moved, so no battle keeps a unit that
        // has left for the capital.
        if (army->IsInBattle())
            CCombatServer::RemoveFromAllBattles(army);
        CCountry* controller = army->GetController();
        if (!controller)
            return;
        auto* event = new CKVEvent22B(_CKVEVT_REDEPLOY_UNIT_, controller->GetId());
        event->SetId(14, armyId);
        event->SetU16(20, static_cast<uint16_t>(controller->GetEffectiveCapitalId()));
        SendEventNow(event);
    }

    const CCountry* only_;
    const std::vector<uint8_t>& types_;
    std::vector<CUnit*> land_, fleets_, air_;
};

// Starts a new row with figures for one kind only. The kind indexes both arrays unchecked, so it
// must be a valid equipment kind.
void AddTally(CDivision* division, int32_t countryId, int32_t kind, int32_t inflicted, int32_t suffered)
{
    CDivision::LossTally tally;
    tally.country_id = countryId;
    tally.inflicted[kind] = inflicted;
    tally.suffered[kind] = suffered;
    division->loss_tallies.push_back(tally);
}

/** One kind's losses in the division's records: the other side's, this country's and the totals. */
void BookDivisionLosses(CDivision* division, int32_t self, int32_t other, int32_t code, int32_t kind, int32_t n)
{
    // An opponent of 0, or one equal to this country, gets no row of its own, though the suffered
    // and totals rows are still booked.
    const bool otherCounts = other != 0 && other != self;
    const int32_t totals = int32_t(kLossTotalsCountry);
    bool hasSelf = false, hasOther = false, hasTotals = false;
    for (CDivision::LossTally& tally : division->loss_tallies) {
        if (otherCounts && tally.country_id == other) {
            tally.inflicted[kind] += n;
            hasOther = true;
        }
        if (tally.country_id == self) {
            tally.suffered[kind] += n;
            hasSelf = true;
        }
        // The totals row is kept under a reserved id in the same list. With self 7, other 12 and n
        // = 5, row 12 gains 5 inflicted and row 7 gains 5 suffered whatever the code; the totals
        // row gains 5 suffered for code 1 or 5 inflicted for code 2.
        if (tally.country_id == totals) {
            if (code == 1)
                tally.suffered[kind] += n;
            else if (code == 2)
                tally.inflicted[kind] += n;
            hasTotals = true;
        }
    }
    // Missing rows are added after the loop, since adding to the vector during it would invalidate
    // the iteration.
    if (!hasSelf)
        AddTally(division, self, kind, 0, n);
    if (otherCounts && !hasOther)
        AddTally(division, other, kind, n, 0);
    if (!hasTotals)
        AddTally(division, totals, kind, code == 2 ? n : 0, code == 1 ? n : 0);
}

}  // namespace

int32_t CCountry::OnRemoveUnits(CKVEvent* event)
{
    // Only the host carries out the removal; elsewhere the event does nothing.
    if (!IsHost())
        return 0;
    const int32_t selector = event->GetI32(14);
    const int32_t countryId = event->GetI32(18);
    CCountry* only = nullptr;
    // A negative id means all countries. An id that names no country ends the call, because going
    // on with a null filter would remove everybody's divisions.
    if (countryId >= 0) {
        only = countryId <= int32_t(kHighestCountryId) ? GetCountry(uint32_t(countryId)) : nullptr;
        if (!only)
            return 0;
    }
    const std::vector<uint8_t> types = SelectedTypes(selector);
    const std::vector<CProvince*> place = PlaceProvinces(event->GetI32(22), event->GetI32(26));
    if (place.empty())
        return 0;

    for (CProvince* province : place) {
        if (province->ignored)
            continue;
        CProvinceRemoval removal(only, types);
        removal.Gather(province);
        removal.Process();
    }

    // These ids let pool divisions be matched by destination, as they stand in no province. The
    // list covers the whole place, including provinces the loop above skipped as ignored.
    std::vector<uint32_t> placeIds;
    for (const CProvince* province : place)
        placeIds.push_back(province->identifier);
    const auto inPlace = [&placeIds](uint32_t id) {
        return id != 0 && std::find(placeIds.begin(), placeIds.end(), id) != placeIds.end();
    };
    for (CCountry* holder : CountryTable) {
        if (!holder)
            continue;
        const int32_t capitalId = holder->GetEffectiveCapitalId();
        const bool capitalIn = capitalId > 0 && inPlace(uint32_t(capitalId));
        std::vector<CDivision*> pool;
        for (const CLinkedListNode<CDivision*>* n = holder->division_pool.head; n; n = n->next)
            if (n->value && !n->removed)
                pool.push_back(n->value);
        std::vector<CObjectId> doomed;
        for (CDivision* d : pool) {
            // Dormant divisions and those marked keep_model stay in the pool whatever their type.
            if (d->flags[kFlagDormant] || d->keep_model || !IsTypeSelected(types, d->type))
                continue;
            // A pool division without an owner counts as its holder's.
            const uint32_t ownerId = d->owner ? d->owner->GetIndex() : holder->GetIndex();
            if (countryId > 0 && ownerId != uint32_t(countryId))
                continue;
            // A target of 0 is read as the holder's capital. If the capital is province 300 and
            // lies in the place, a division with target 0 is removed, while one bound for 512
            // outside it stays.
            int32_t target = d->redeploy_target;
            if (target == 0 && capitalIn)
                target = capitalId;
            if (target > 0 && inPlace(uint32_t(target)))
                doomed.push_back(d->GetId());
        }
        // Kills are sent once the pool has been walked, and to the holder, whose pool contains the
        // division, even when another country owns it.
        for (const CObjectId& division : doomed)
            RemovalKillDivision(holder, division);
    }
    return 0;
}

int32_t CCountry::OnLosses(CKVEvent* event)
{
    const int32_t code = event->GetI32(kLossesSideOffset);
    const int32_t other = event->GetI32(kLossesCountryOffset);
    int32_t lost[kEquipmentKinds];
    // Each kind takes four bytes, so kind 2 is read 8 bytes past the start of the block.
    for (int32_t i = 0; i < kEquipmentKinds; ++i)
        lost[i] = event->GetI32(int(kLossesEquipmentOffset) + 4 * i);
    auto* division = dynamic_cast<CDivision*>(FindDynamicObject(event->GetId(kLossesSourceOffset)));

    // Codes from 3 up are charged to the division's unit, which also remembers the code; code 8 is
    // passed on to the unit as an event too. The global tables below are booked for these codes as
    // well.
    if (code >= 3) {
        if (division && division->unit) {
            CUnit* unit = division->unit;
            unit->AddEquipmentLosses(lost);
            unit->lossReportKind = code;
            if (code == 8) {
                auto* report = new CKVEvent176(_CKVEVT_LOSSES_, unit->GetId());
                report->SetI32(14, 8);
                RouteEventNow(report);
            }
        }
        division = nullptr;  // the records count battles, not their ends
    }

    const int32_t self = int32_t(GetIndex());
    // An id outside the table credits nobody.
    const bool otherValid = other > 0 && other <= int32_t(kHighestCountryId);
    for (int32_t i = 0; i < kEquipmentKinds; ++i) {
        const int32_t n = lost[i];
        // Zero needs no entry, and a negative figure would wrap to a huge value in the unsigned
        // tables.
        if (n <= 0)
            continue;
        if (self >= 0 && self < kCountryTableSize)
            GlobalData.losses[self][i] += uint32_t(n);
        // The loss counts as the opponent's kill, but never as a country's kill against itself.
        if (otherValid && other != self)
            GlobalData.kills[other][i] += uint32_t(n);
        if (division)
            BookDivisionLosses(division, self, otherValid ? other : 0, code, i, n);
    }
    return 0;
}
