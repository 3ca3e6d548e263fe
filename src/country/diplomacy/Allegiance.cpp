// A map unit changes hands with its divisions: the receiving country becomes its owner, its leader
// goes along or stays behind, and with a full transfer it loses its controller and its divisions
// become the new owner's. Every machine runs it alike; only the computer opponent's side is the
// host's.
#include <utility>
#include <vector>

#include "country/ComputerOpponent.h"
#include "core/ObjectRegistry.h"
#include "core/RegisteredReceiver.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/AIEvents.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

std::vector<CUnit*> AllegianceCargo(const CLinkedList<CUnit*>& list)
{
    std::vector<CUnit*> out;
    for (const CLinkedListNode<CUnit*>* n = list.head; n; n = n->next)
        if (n->value && !n->removed)
            out.push_back(n->value);
    return out;
}

/** A node marked removed during a walk of the list does not count. */
bool ListsUnit(const CLinkedList<CUnit*>& list, const CUnit* unit)
{
    for (const CLinkedListNode<CUnit*>* n = list.head; n; n = n->next)
        if (n->value == unit && !n->removed)
            return true;
    return false;
}

/** The carried unit's own switch, handled by the fleet's owner before the fleet changes hands. */
void RouteCargoSwitch(CCountry* oldOwner, CUnit* cargo, uint8_t leaderGoesAlong, uint8_t fullTransfer)
{
    auto* event = new CKVEvent32(_CKVEVT_SWITCH_ALLEGIANCE_, *oldOwner->GetObjectId());
    event->SetId(14, cargo->GetId());
    event->SetU8(20, leaderGoesAlong);
    event->SetU8(21, fullTransfer);
    event->SetU32(22, 0);
    event->SetId(26, kNullId);
    RouteEventNow(event);
}

/** A leader left behind waits in the old owner's list, in that list only. */
void LeaveLeaderWith(CUnit* unit, CCountry* oldOwner)
{
    CLeader* leader = unit->leader;
    if (!leader)
        return;
    unit->SetLeader(nullptr);
    leader->SetUnit(nullptr);
    for (CCountry* country : CountryTable)
        if (country && country != oldOwner)
            while (country->leaders.Remove(leader)) {
            }
    if (!oldOwner->leaders.Contains(leader))
        oldOwner->leaders.AddTail(leader);
    leader->SetCountry(oldOwner);
}

/** The host's computer opponent lets go of the unit, and a running King of the new owner takes it. */
void HandOverToComputer(CUnit* unit, CCountry* newOwner)
{
    // The old owner's agents must not keep listing a unit that is no longer theirs.
    ReleaseUnitFromAI(unit);
    if (const CObjectId king = RunningKingOf(newOwner); !king.IsNull())
        unit->ai_agent = king;
}

}  // namespace

int32_t CCountry::OnSwitchAllegiance(CKVEvent* event)
{
    auto* unit = dynamic_cast<CUnit*>(FindDynamicObject(event->GetId(14)));
    if (!unit || unit->deleting || !unit->GetOwner())
        return 3;
    CCountry* const oldOwner = unit->GetOwner();
    const uint8_t leaderGoesAlong = event->GetU8(20);
    const uint8_t fullTransfer = event->GetU8(21);

    // The cargo stays with the old owner: its switches are handled before the fleet's own.
    if (CNavalUnit* fleet = unit->AsNavalUnit()) {
        for (CUnit* army : AllegianceCargo(fleet->carriedLand))
            RouteCargoSwitch(oldOwner, army, leaderGoesAlong, fullTransfer);
        for (CUnit* wing : AllegianceCargo(fleet->carriedAir))
            RouteCargoSwitch(oldOwner, wing, leaderGoesAlong, fullTransfer);
        if (fullTransfer)
            fleet->FindNewBase();
    }

    if (!leaderGoesAlong)
        LeaveLeaderWith(unit, oldOwner);
    else if (unit->leader)
        unit->leader->SetCountry(this);

    oldOwner->units.Remove(unit);
    if (CountryControllerKind[oldOwner->GetIndex()] != kControllerComputer)
        oldOwner->EmptyHookA(unit);

    if (!fullTransfer) {
        CCountry* controller = unit->GetController();
        if (controller != this)
            unit->SetControllerId(controller->GetIndex());
    }

    // The owner change renames every division's owner; only a full transfer with a model record
    // makes a division the new owner's, so the others get theirs back.
    std::vector<std::pair<CDivision*, CCountry*>> divisionOwners;
    for (CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
        if (n->value && !n->removed)
            divisionOwners.emplace_back(n->value, n->value->owner);
    unit->SetOwner(this);
    if (fullTransfer)
        unit->controllerId = kNoCountryId;
    NoteLeaderInputs(unit);
    for (auto& [division, formerOwner] : divisionOwners) {
        const CDivisionModel* record =
            fullTransfer && division->type >= 0 && division->type < int32_t(kNoDivisionType)
                ? GetDivisionModelRecord(static_cast<uint32_t>(division->type), static_cast<int16_t>(division->model))
                : nullptr;
        if (!record) {
            division->owner = formerOwner;
            continue;
        }
        const float strengthBefore = division->strength;
        const float organisationBefore = division->organisation;
        division->owner = this;
        division->country_id = 0;
        division->SetModel(record, kNoDivisionType, 0, false, false);
        division->SetStrength(strengthBefore);
        division->SetOrganisation(organisationBefore);
    }

    if (!ListsUnit(units, unit))
        units.AddTail(unit);

    if (IsHost())
        HandOverToComputer(unit, this);

    // The unit arrives again where it stands, as if it had come from there.
    const uint32_t previous = unit->prevProvince;
    unit->prevProvince = unit->province;
    unit->SetLocation(unit->province);
    unit->prevProvince = previous;
    // The combat server's check of a unit standing in a province comes with the combat server;
    // until then a unit out of combat starts none here.
    return 3;
}
