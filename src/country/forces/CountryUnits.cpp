// A country's units: creation, deletion and the check after a change of war and peace.
#include <vector>

#include "combat/Combat.h"
#include "combat/CombatServer.h"
#include "combat/UnitServer.h"
#include "core/ObjectRegistry.h"
#include "core/RegisteredReceiver.h"
#include "country/Country.h"
#include "engine/AIEvents.h"
#include "engine/GameMessages.h"
#include "country/LocalPlayer.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "graphics/MapSprite.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

// Messages about this country's units go to the local player when it leads or commands it.
bool UnitLossReportsToPlayer(const CCountry* country)
{
    // The index is checked before the table is read. A country outside the table can still qualify
    // through military control.
    const uint32_t id = country->GetIndex();
    return (id < uint32_t(kCountryTableSize) && CountryControllerKind[id] == 1) ||
           country->GetPlayerMilitaryControl() != 0;
}

const char* UnitLossProvinceName(uint32_t provinceId)
{
    // An id that is not on the map gives an empty name, so the message is still posted without a
    // lookup by a bad id.
    return IsProvinceIdInMap(static_cast<int32_t>(provinceId)) ? GetProvince(provinceId)->GetName() : "";
}

std::vector<CUnit*> CountryUnitsLive(const CLinkedList<CUnit*>& list)
{
    // Callers delete units or send events while they loop, which changes the list. Working on a
    // copy keeps them from stepping through nodes that have gone; nodes already marked removed are
    // left out.
    std::vector<CUnit*> out;
    for (const CLinkedListNode<CUnit*>* n = list.head; n; n = n->next)
        if (n->value && !n->removed)
            out.push_back(n->value);
    return out;
}

// The common steps after the kind's constructor: owner, morale, agent, leader, list, placement.
template <typename Unit>
Unit* FinishNewUnit(CCountry* country, Unit* unit, uint32_t provinceId, const CObjectId* unitId, CGameDate date,
                    const CObjectId* leaderId, const CObjectId* agentId, const char* name)
{
    const uint32_t self = country->GetIndex();
    // The notice goes to the province's controller if its kind is 1. Otherwise it goes to the
    // owner, but only while the raising country itself holds the province and the owner's kind is
    // 1.
    if (self == 343 && IsProvinceIdInMap(static_cast<int32_t>(provinceId))) {
        const CProvince* where = GetProvince(provinceId);
        CCountry* player = nullptr;
        if (where->controller && CountryControllerKind[where->controller->GetIndex()] == 1)
            player = where->controller;
        else if (where->controller == country && where->owner && CountryControllerKind[where->owner->GetIndex()] == 1)
            player = where->owner;
        if (player)
            CGameMessages::PostSplit2(154, player, where->GetName(), "");
    }
    // A null or missing id leaves the unit with the id it already has. This must precede the
    // events below, which address the unit by its id.
    if (unitId && !unitId->IsNull())
        unit->SetId(*unitId);
    unit->date = date;
    unit->SetOwner(country);
    unit->SetMorale(IsRealCountryId(self) ? 0.5f : 1.0f);
    // The agent is kept only on the host and only while its id is still registered; elsewhere the
    // field stays as the constructor left it.
    if (IsHost() && agentId && !agentId->IsNull() && FindRegisteredObject(*agentId))
        unit->ai_agent = *agentId;
    // Listed and placed before the leader comes: the replace-leader handler looks the unit up there.
    country->units.AddTail(unit);
    if (CLandUnit* army = unit->AsLandUnit()) {
        army->DisembarkAt(provinceId, nullptr);
    } else {
        unit->SetLocation(provinceId);
        unit->SetBase(provinceId);
    }
    if (leaderId && !leaderId->IsNull()) {
        auto* replace = new CKVEvent26C(_CKVEVT_REPLACE_LEADER_, *country->GetObjectId());
        replace->SetId(14, unit->GetId());
        replace->SetId(20, *leaderId);
        replace->local = 1;
        RouteEventNow(replace);
    }
    auto* finish = new CKVEvent32(_CKVEVT_UNIT_FINISH_, unit->GetId());
    finish->local = 1;
    RouteEventNow(finish);
    // A null name and an empty one are treated alike: the unit gets a generated name.
    if (name && name[0])
        unit->name = name;
    else
        UnitServer::MakeUnitName(unit);
    if (self == 343 && unit->IsLandUnit())
        NotifyPlaceholderArmyRaised(ProvinceAt(static_cast<int32_t>(provinceId)));
    return unit;
}

// The losses the unit's divisions still had to take, booked on the host.
// True when nobody is credited: a loss without killer.
bool BookDeletionLosses(CUnit* unit, int32_t cause, const CObjectId& killer)
{
    // An id alone is not enough: if none of the three lookups finds the object, the killer counts
    // as unknown, just like a null id.
    const bool withoutKiller = killer.IsNull() || (!FindDynamicObject(killer) && !FindRegisteredObject(killer) &&
                                                   !FindPlainReceiver(killer));
    for (const CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next) {
        CDivision* d = n->value;
        if (!d || n->removed)
            continue;
        // Strength that was already missing is booked under the cause and then filled up, so the
        // full maximum is lost below. With a maximum of 100 and 60 left, 40 goes into the record,
        // strength rises to 100, and the pending loss becomes 100.
        if (d->strength < d->max_strength) {
            const float missing = d->max_strength - d->strength;
            bool listed = false;
            for (CDivisionLossRecord& record : d->loss_records)
                if (record.cause == cause) {
                    record.amount += missing;
                    listed = true;
                }
            // An existing record for the cause grows; a new one is added only when none matched,
            // so this code adds no second record for the same cause.
            if (!listed)
                d->loss_records.push_back({cause, missing});
            d->strength += missing;
        }
        // The whole division goes down with its unit.
        d->pending_strength_loss = d->strength;
        // Without a known killer, 7 replaces the cause in both calls. With one, the damage is
        // booked under the cause and ApplyLosses gets 0.
        d->AddDamageBy(withoutKiller ? 7u : static_cast<uint32_t>(cause), d->strength);
        d->ApplyLosses(false, nullptr, withoutKiller ? 7 : 0);
        d->strength = 0.0f;
        d->max_strength = 0.0f;
        d->NoteForceInputChange();
        d->pending_strength_loss = 0.0f;
    }
    return withoutKiller;
}

void PostLossMessages(CCountry* country, CUnit* unit, int32_t cause, bool withoutKiller, bool wasAboardShip,
                      uint32_t provinceId)
{
    const char* where = UnitLossProvinceName(provinceId);
    if (UnitLossReportsToPlayer(country)) {
        // Number 0 means no message, as for a land unit that goes down aboard a ship by a known
        // hand. Cause -6 is tested first for land and naval units, so it gives 159 or 161 even
        // when no killer is known; air units have no such case.
        int32_t number = 0;
        if (unit->IsLandUnit())
            number = cause == -6 ? 159 : withoutKiller ? 140 : wasAboardShip ? 0 : 158;
        else if (unit->IsNavalUnit())
            number = cause == -6 ? 161 : withoutKiller ? 141 : 160;
        else if (unit->IsAirUnit())
            number = withoutKiller ? 142 : 162;
        // Only 140 to 142 carry the unit's name; the other numbers get an empty second text.
        if (number >= 140 && number <= 142)
            CGameMessages::PostSplit2(number, country, where, unit->GetName());
        else if (number != 0)
            CGameMessages::PostSplit2(number, country, where, "");
    }
    // A positive cause is read as a country index here. That country is told with 143 if its
    // messages reach the player; otherwise the unit's own country gets 153, unless its kind is 1.
    if (withoutKiller && cause > 0) {
        CCountry* causer = GetCountry(static_cast<uint32_t>(cause));
        if (!causer)
            return;
        if (UnitLossReportsToPlayer(causer))
            CGameMessages::PostSplit2(143, causer, where, unit->GetName());
        else if (!(country->GetIndex() < uint32_t(kCountryTableSize) &&
                   CountryControllerKind[country->GetIndex()] == 1))
            CGameMessages::PostSplit2(153, country, where, unit->GetName());
    }
}

}  // namespace

// Only the constructor differs between the three creation methods. When they return, the unit is
// already listed, placed and named, and its finish event has been routed.
CLandUnit* CCountry::CreateLandUnit(uint32_t provinceId, const CObjectId* unitId, CGameDate date,
                                    const CObjectId* leaderId, const CObjectId* agentId, const char* name)
{
    return FinishNewUnit(this, new CLandUnit(this), provinceId, unitId, date, leaderId, agentId, name);
}

CNavalUnit* CCountry::CreateNavalUnit(uint32_t provinceId, const CObjectId* unitId, CGameDate date,
                                      const CObjectId* leaderId, const CObjectId* agentId, const char* name)
{
    return FinishNewUnit(this, new CNavalUnit(this), provinceId, unitId, date, leaderId, agentId, name);
}

CAirUnit* CCountry::CreateAirUnit(uint32_t provinceId, const CObjectId* unitId, CGameDate date,
                                  const CObjectId* leaderId, const CObjectId* agentId, const char* name)
{
    return FinishNewUnit(this, new CAirUnit(this), provinceId, unitId, date, leaderId, agentId, name);
}

int32_t CCountry::DeleteUnit(const CObjectId& unitId, int32_t cause, const CObjectId& killer)
{
    // An unknown id, or one that belongs to something other than a unit, ends the call with no
    // effect. The result is 0 on every path, so it tells the caller nothing about success.
    auto* unit = dynamic_cast<CUnit*>(FindDynamicObject(unitId));
    if (!unit)
        return 0;
    if (cause == -6)
        unit->lostToAttrition = 1;

    // The cargo goes down first, for the same cause and by the same hand.
    std::vector<CUnit*> cargo;
    // The cargo is copied first because deleting a carried unit takes it out of the very lists
    // read here.
    if (CNavalUnit* fleet = unit->AsNavalUnit()) {
        cargo = CountryUnitsLive(fleet->carriedLand);
        for (CUnit* air : CountryUnitsLive(fleet->carriedAir))
            cargo.push_back(air);
    } else if (CAirUnit* air = unit->AsAirUnit()) {
        cargo = CountryUnitsLive(air->carriedLand);
    }
    // Each carried unit is deleted through its own owner, which need not be this country, so it
    // leaves the right unit list. An air unit aboard a fleet takes its own land cargo down by the
    // same recursion.
    for (CUnit* carried : cargo) {
        const CObjectId carriedId = carried->GetId();
        if (CCountry* holder = carried->GetOwner())
            holder->DeleteUnit(carriedId, cause, killer);
    }

    // Place and carriage are noted now, because the carrier link is cleared below and the messages
    // still need both. A carried land unit is reported where its carrier is.
    uint32_t provinceId = unit->province;
    const bool wasAboardShip = unit->GetCarryingFleet() != nullptr;
    if (unit->IsLandUnit() && unit->carrier)
        provinceId = unit->carrier->province;

    units.Remove(unit);
    if (unit->IsLandUnit()) {
        if (CNavalUnit* fleet = unit->GetCarryingFleet())
            fleet->carriedLand.Remove(unit);
        if (CAirUnit* air = unit->GetCarryingAirUnit())
            air->carriedLand.Remove(unit);
        unit->carrier = nullptr;
    }

    // This stays false on a client, with the option below 1, for a cause of 0 or less, and for a
    // unit without divisions. PostLossMessages then picks its numbers as if the killer were known.
    bool withoutKiller = false;
    if (GameConstants.mod.integer[7] >= 1 && IsHost() && cause > 0 && !unit->divisions.IsEmpty())
        withoutKiller = BookDeletionLosses(unit, cause, killer);

    // A quiet removal skips only the picture and the messages; every other step still runs.
    // ResolveUnitsAfterDiplomaticChange sets the flag for units it dissolves.
    if (!unit->quietRemoval) {
        // The unit's end on the map; a ship only out at sea.
        const CProvince* where = IsProvinceIdInMap(static_cast<int32_t>(provinceId)) ? GetProvince(provinceId) : nullptr;
        if (unit->mapSprite && where && !(unit->IsNavalUnit() && where->area <= kLakeArea))
            ShowFadingUnitPicture(*unit->mapSprite, static_cast<int32_t>(provinceId));
        PostLossMessages(this, unit, cause, withoutKiller, wasAboardShip, provinceId);
    }

    unit->Deselect();
    // The player's screen lets go of it before it is freed.
    if (LocalPlayerCountry())
        LocalPlayerCountry()->OnUnitDeselected(unit);
    if (IsProvinceIdInMap(static_cast<int32_t>(unit->province)))
        GetProvince(unit->province)->RemoveUnit(unit);

    // The leader outlives the unit: he returns to the controller's list unless he is already in
    // it, and the link is cut on both sides so that neither keeps a pointer to the other.
    if (unit->leader) {
        CLeader* commander = unit->leader;
        CCountry* controller = unit->GetController();
        if (controller && !controller->leaders.Contains(commander))
            controller->leaders.AddTail(commander);
        commander->SetUnit(nullptr);
        unit->leader = nullptr;
        NoteLeaderInputs(unit);
    }

    CCombatServer::RemoveFromAllBattles(unit);
    if (IsProvinceIdInMap(static_cast<int32_t>(unit->province)))
        GetProvince(unit->province)->RemoveUnit(unit);

    // The commanding agent and the watchers let go of it before it is freed.
    if (CLandUnit* army = unit->AsLandUnit())
        NotifyArmyDeleted(army);
    else if (CNavalUnit* fleet = unit->AsNavalUnit())
        NotifyFleetDeleted(fleet);
    else if (CAirUnit* air = unit->AsAirUnit())
        NotifyAirUnitDeleted(air);
    unit->ai_agent = kNullId;

    // The kill is queued, not run here, so the unit is still valid until this method returns. The
    // flag keeps a repeated call from queuing a second kill.
    if (!unit->deleting) {
        unit->deleting = 1;
        QueueEvent(new CKVEvent24(_CKVEVT_KILL_, unit->GetId()));
    }
    return 0;
}

// Settles the units in the field first, then the foreign divisions in the pool. Changes to units
// go out as events from the host alone, while the pool is changed directly wherever this runs.
void CCountry::ResolveUnitsAfterDiplomaticChange()
{
    for (CUnit* unit : CountryUnitsLive(units)) {
        // A unit cut off abroad with nowhere to go: exiled, not carried, standing still, not retreating.
        if (unit->exiled && !unit->carrier && unit->movePath.IsEmpty() && !unit->retreating) {
            // Set outside the host check, so the deletion that follows is silent on every machine
            // that runs this.
            unit->quietRemoval = 1;
            if (IsHost()) {
                // The members are copied because each removal event may change the unit's list.
                // The divisions are taken out before the unit's own deletion is sent.
                std::vector<CDivision*> members;
                for (const CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
                    if (n->value && !n->removed)
                        members.push_back(n->value);
                for (CDivision* d : members) {
                    auto* remove = new CKVEvent32(_CKVEVT_REMOVE_DIVISION_, unit->GetId());
                    remove->SetId(14, d->GetId());
                    SendEventNow(remove);
                }
                auto* gone = new CKVEvent32(_CKVEVT_UNITDELETE_, id);
                gone->SetId(14, unit->GetId());
                gone->SetU8(20, 1);
                SendEventNow(gone);
            }
            continue;
        }
        CCountry* controller = unit->GetController();
        if (IsHost() && controller && controller != this && !IsFriendly(controller->GetIndex())) {
            // Sent home: the same redeploy request the hourly update makes for a unit on forbidden ground.
            auto* redeploy = new CKVEvent22B(_CKVEVT_REDEPLOY_UNIT_, id);
            redeploy->SetId(14, unit->GetId());
            redeploy->SetU16(20, static_cast<uint16_t>(unit->GetHome()));
            SendEventNow(redeploy);
        }
    }

    // Copied first, since the loop below moves divisions out of this pool.
    std::vector<CDivision*> lent;
    for (const CLinkedListNode<CDivision*>* n = division_pool.head; n; n = n->next)
        if (n->value && !n->removed)
            lent.push_back(n->value);
    for (CDivision* d : lent) {
        const uint32_t home = d->country_id;
        CCountry* homeCountry = home < uint32_t(kCountryTableSize) ? GetCountry(home) : nullptr;
        // Divisions of this country, of a friendly one, or with a home that cannot be found stay
        // in the pool.
        if (!homeCountry || homeCountry == this || IsFriendly(home))
            continue;
        division_pool.Remove(d);
        d->owner = homeCountry;
        // The division takes the model record from the global data again unless it is marked to
        // keep its own or has no type. If no record is found, the present model stays.
        if (!d->keep_model && d->type != int32_t(kNoDivisionType)) {
            if (const CDivisionModel* record = GlobalData.GetDivisionModel(static_cast<uint32_t>(d->type), d->model))
                d->SetModel(record, 0, 0, false, false);
        }
        // Each value is passed back through its setter, so the setter runs once more under the new
        // owner and model.
        d->SetStrength(d->strength);
        d->SetOrganisation(d->organisation);
        // The old request is wiped along with its target: PlaceDivisionPool passes over a target
        // of 0, so the home country will not carry out an order given by this one.
        d->redeploy_id = kNullId;
        d->redeploy_leader = kNullId;
        d->redeploy_target = 0;
        d->redeploy_unit_name.clear();
        homeCountry->division_pool.AddTail(d);
    }
}
