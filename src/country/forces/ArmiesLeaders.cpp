// The country's handlers that create, rename, delete and disband its map units, hand leaders
// between units, move what transports carry, hand a pool division to another country and put a
// unit on the offensive. Every machine runs them alike; the host made the events.
#include <vector>

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

/** A unit that may still be acted on: it exists, is not being deleted and has an owner. */
CUnit* LiveUnitAt(const CKVEvent* event, int offset)
{
    auto* unit = dynamic_cast<CUnit*>(FindDynamicObject(event->GetId(offset)));
    return unit && !unit->deleting && unit->GetOwner() ? unit : nullptr;
}

/** A new unit's identifier must be free: a shared one would give two objects one address. */
bool IsFreeUnitId(const CObjectId& unitId) { return IsFreeObjectId(unitId); }

std::vector<CUnit*> LiveCargo(const CLinkedList<CUnit*>& list)
{
    std::vector<CUnit*> out;
    for (const CLinkedListNode<CUnit*>* n = list.head; n; n = n->next)
        if (n->value && !n->removed)
            out.push_back(n->value);
    return out;
}

/** Out of every country's leader list but `kept`'s, so that the next place is its only one. */
void TakeLeaderOffLists(CLeader* leader, const CCountry* kept = nullptr)
{
    for (CCountry* country : CountryTable)
        if (country && country != kept)
            while (country->leaders.Remove(leader)) {
            }
}

/** The leader leaves the unit it commands, if any. */
void TakeLeaderOffUnit(CLeader* leader)
{
    if (CUnit* held = leader->unit; held && held->leader == leader)
        held->SetLeader(nullptr);
    leader->SetUnit(nullptr);
}

/** A leader without a unit waits in the country's list. */
void ParkLeader(CLeader* leader, CCountry* country)
{
    TakeLeaderOffUnit(leader);
    if (!country)
        return;
    TakeLeaderOffLists(leader, country);
    if (!country->leaders.Contains(leader))
        country->leaders.AddTail(leader);
    leader->SetCountry(country);
}

/** The unit's present commander goes to its controller's list; the unit is left without one. */
void ParkCommanderOf(CUnit* unit)
{
    if (CLeader* commander = unit->leader) {
        unit->SetLeader(nullptr);
        ParkLeader(commander, unit->GetController());
    }
}

/** The leader commands the unit and stands in no list. */
void PutInCommand(CLeader* leader, CUnit* unit)
{
    if (unit->leader == leader && leader->unit == unit)
        return;
    TakeLeaderOffUnit(leader);
    ParkCommanderOf(unit);
    TakeLeaderOffLists(leader);
    unit->SetLeader(leader);
    leader->SetUnit(unit);
    leader->SetCountry(unit->GetOwner());
    leader->dormant = 0;
    NoteLeaderInputs(leader);
}

CGameDate DaysAfterToday(int32_t days)
{
    CGameDate date = Today();
    date.AddDays(days);
    return date;
}

}  // namespace

int32_t CCountry::OnUnitDelete(CKVEvent* event)
{
    if (CUnit* unit = LiveUnitAt(event, 14))
        // The owner's operation: its list is the one that must let go of the unit.
        unit->GetOwner()->DeleteUnit(unit->GetId(), event->GetI32(22), event->GetId(26));
    return 0;
}

int32_t CCountry::OnDisbandUnit(CKVEvent* event)
{
    CUnit* unit = LiveUnitAt(event, 14);
    if (!unit)
        return 3;
    if (unit->divisions.IsEmpty())
        unit->quietRemoval = 1;
    ParkCommanderOf(unit);
    unit->GetOwner()->DeleteUnit(unit->GetId(), 0, kNullId);
    return 3;
}

int32_t CCountry::OnRenameObject(CKVEvent* event)
{
    const CObjectId target = event->GetId(14);
    const char* text = event->GetText(20, 64);
    if (target.kind == kKindProvince) {
        if (CProvince* province = ProvinceAt(static_cast<int32_t>(target.id)))
            province->SetName(text);
        return 3;
    }
    if (auto* unit = dynamic_cast<CUnit*>(FindDynamicObject(target)))
        unit->name = text;
    else if (auto* division = dynamic_cast<CDivision*>(FindDynamicObject(target)))
        division->name = text;
    return 3;
}

int32_t CCountry::OnActivateLeader(CKVEvent* event)
{
    CLeader* leader = FindLeaderById(event->GetId(20));
    if (!leader)
        return 3;
    if (CUnit* unit = LiveUnitAt(event, 14)) {
        PutInCommand(leader, unit);
    } else {
        leader->dormant = 0;
        ParkLeader(leader, this);
    }
    // Out of the table that owned it: the game data's pool keeps it from now on. The event may
    // name a leader of another country's table; left there, that table would free it under us.
    bool fromTable = leader_table && leader_table->Remove(leader);
    for (CCountry* country : CountryTable)
        if (country && country != this && country->leader_table)
            while (country->leader_table->Remove(leader))
                fromTable = true;
    if (fromTable)
        GlobalData.AddDormantLeader(leader);
    if (CLinkedList<CObjectId>* dormant = GlobalData.GetDormantLeaders())
        while (dormant->Remove(leader->GetId())) {
        }
    return 3;
}

int32_t CCountry::OnTransferOneLeader(CKVEvent* event)
{
    CUnit* source = LiveUnitAt(event, 14);
    CUnit* target = LiveUnitAt(event, 20);
    if (!source || !target)
        return 3;
    const CObjectId leaderId = event->GetId(26);
    source->ClearLeaderIfId(leaderId);
    CLeader* leader = FindLeaderById(leaderId);
    if (!leader || target->leader == leader)
        return 3;
    // The target's commander and any other unit the leader still held let go first.
    TakeLeaderOffUnit(leader);
    ParkCommanderOf(target);
    TakeLeaderOffLists(leader);
    target->SetLeaderById(leaderId);
    return 3;
}

int32_t CCountry::OnTransferAllLeaders(CKVEvent* event)
{
    CUnit* source = LiveUnitAt(event, 14);
    CUnit* target = LiveUnitAt(event, 20);
    if (!source || !target || source == target || !source->leader)
        return 3;
    CLeader* mover = source->leader;
    const CLeader* held = target->GetLeader();
    const bool outranks = mover->rank < held->rank || (mover->rank == held->rank && mover->skill > held->skill);
    if (!outranks)
        return 3;
    ParkCommanderOf(target);
    source->SetLeader(nullptr);
    TakeLeaderOffLists(mover);
    target->SetLeader(mover);
    mover->SetUnit(target);
    mover->SetCountry(target->GetOwner());
    return 3;
}

int32_t CCountry::OnTransferAllArmies(CKVEvent* event)
{
    CUnit* source = LiveUnitAt(event, 14);
    CUnit* target = LiveUnitAt(event, 20);
    if (!source || !target || source == target)
        return 3;
    // Walks over copies: each embark takes the unit off the source's list.
    if (CNavalUnit* from = source->AsNavalUnit()) {
        CNavalUnit* to = target->AsNavalUnit();
        if (!to)
            return 3;
        for (CUnit* army : LiveCargo(from->carriedLand)) {
            from->RemoveLandUnit(army);
            if (!to->EmbarkLandUnit(army)) {
                // Not an army after all: it stays where it was.
                from->carriedLand.AddTail(army);
                army->carrier = from;
            }
        }
        for (CUnit* wing : LiveCargo(from->carriedAir)) {
            from->RemoveAirUnit(wing->AsAirUnit());
            to->EmbarkAirUnit(wing->AsAirUnit());
        }
    } else if (CAirUnit* from = source->AsAirUnit()) {
        CAirUnit* to = target->AsAirUnit();
        if (!to)
            return 3;
        for (CUnit* army : LiveCargo(from->carriedLand)) {
            from->carriedLand.Remove(army);
            if (army->carrier == from)
                army->carrier = nullptr;
            to->LoadParatroopers(army);
        }
    }
    return 3;
}

namespace {

/** Creates the kind's unit from the event, or nothing for a taken id or a place off the map. */
template <typename Create>
int32_t CreateUnitOfEvent(CCountry* country, CKVEvent* event, Create create)
{
    const uint32_t provinceId = event->GetU32(14);
    const CObjectId unitId = event->GetId(24);
    if (!IsProvinceIdInMap(static_cast<int32_t>(provinceId)) || !IsFreeUnitId(unitId))
        return 3;
    const CObjectId agentId = event->GetId(18);
    const CObjectId leaderId = event->GetId(30);
    if (CUnit* unit = (country->*create)(provinceId, &unitId, Today(), &leaderId, &agentId, event->GetText(36, 64)))
        unit->UpdateStatusBars();
    return 3;
}

}  // namespace

int32_t CCountry::OnCreateArmy(CKVEvent* event) { return CreateUnitOfEvent(this, event, &CCountry::CreateLandUnit); }

int32_t CCountry::OnCreateAir(CKVEvent* event) { return CreateUnitOfEvent(this, event, &CCountry::CreateAirUnit); }

int32_t CCountry::OnCreateFleet(CKVEvent* event)
{
    return CreateUnitOfEvent(this, event, &CCountry::CreateNavalUnit);
}

int32_t CCountry::OnCreateArmyOnFleet(CKVEvent* event)
{
    CUnit* carrier = LiveUnitAt(event, 30);
    CNavalUnit* fleet = carrier ? carrier->AsNavalUnit() : nullptr;
    const CObjectId unitId = event->GetId(24);
    if (!fleet || !IsFreeUnitId(unitId))
        return 3;
    CLandUnit* army = CreateLandUnit(0, &unitId, Today(), &kNullId, &kNullId, "");
    if (army) {
        fleet->EmbarkLandUnit(army);
        army->UpdateStatusBars();
    }
    return 3;
}

int32_t CCountry::OnTransferDivision(CKVEvent* event)
{
    auto* division = dynamic_cast<CDivision*>(FindDynamicObject(event->GetId(14)));
    const int32_t receiverId = event->GetI32(20);
    CCountry* receiver = receiverId >= 0 ? GetCountry(static_cast<uint32_t>(receiverId)) : nullptr;
    if (!division || !receiver || !division_pool.Contains(division))
        return 3;
    const float strengthBefore = division->strength;
    const float organisationBefore = division->organisation;
    division_pool.Remove(division);
    division->owner = receiver;
    if (!division->keep_model && division->type >= 0 && division->type < int32_t(kNoDivisionType))
        division->SetModel(receiver->GetDivisionModelRecord(static_cast<uint32_t>(division->type),
                                                            static_cast<int16_t>(division->model)),
                           kNoDivisionType, 0, false, false);
    division->SetStrength(strengthBefore);
    division->SetOrganisation(organisationBefore);
    division->redeploy_leader = kNullId;
    division->redeploy_id = kNullId;
    division->redeploy_target = 0;
    division->SetRedeployUnitName("");
    receiver->division_pool.AddTail(division);
    return 3;
}

int32_t CCountry::OnStartOffensive(CKVEvent* event)
{
    CUnit* unit = LiveUnitAt(event, 14);
    if (!unit)
        return 3;
    const CGameDate until = DaysAfterToday(GameConstants.combat.integer[162]);
    for (CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
        if (n->value && !n->removed)
            n->value->offensive_until = until;
    return 3;
}
