// The game server's own requests: disbanding and merging units, the convoy orders and the
// cancelling of a construction. The host checks each against the world and sends the results that
// every machine carries out; a request that fails a check is dropped without an answer.
#include "combat/GameServer.h"

#include <cstdint>
#include <vector>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "map/Construction.h"
#include "map/Convoy.h"
#include "map/PathFinders.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Lookups are typed: an id of an object of another class finds nothing.
CUnit* RequestedUnit(const CKVEvent* event, int32_t offset)
{
    const CObjectId id = event->GetId(offset);
    return id.IsNull() ? nullptr : dynamic_cast<CUnit*>(FindDynamicObject(id));
}

CConvoy* RequestedConvoy(const CKVEvent* event)
{
    const CObjectId id = event->GetId(14);
    return id.IsNull() ? nullptr : dynamic_cast<CConvoy*>(FindDynamicObject(id));
}

CConstruction* RequestedConstruction(const CKVEvent* event)
{
    const CObjectId id = event->GetId(14);
    return id.IsNull() ? nullptr : dynamic_cast<CConstruction*>(FindDynamicObject(id));
}

void SendDisband(CUnit* unit)
{
    auto* result = new CKVEvent32(_CKVEVT_DISBAND_UNIT_, unit->GetOwner()->GetId());
    result->SetIdAt14(unit->GetId());
    result->SetU8At20(1);
    result->SetU8At21(0);
    result->SetU32At22(0);
    result->SetId(26, CObjectId());
    SendEventNow(result);
}

void SendTransferAll(uint16_t type, CUnit* from, CUnit* to)
{
    auto* result = new CCatalogueEvent(type, from->GetOwner()->GetId());
    result->SetId(14, from->GetId());
    result->SetId(20, to->GetId());
    result->SetU32(26, 0);
    SendEventNow(result);
}

int64_t GrantedFromPool(const CCountry& country, bool escorts)
{
    int64_t sum = 0;
    for (const CLinkedListNode<CConvoy*>* n = country.convoys.head; n; n = n->next)
        sum += escorts ? n->value->granted.addedEscorts : n->value->granted.addedTransports;
    return sum;
}

void SendConvoyResult(uint16_t type, const CObjectId& receiver, const CConvoy* convoy, uint32_t value)
{
    auto* result = new CKVEvent24B(type, receiver);
    result->SetId(14, convoy->GetId());
    result->SetU32(20, value);
    SendEventNow(result);
}

bool SameKind(const CUnit* a, const CUnit* b)
{
    return a->IsLandUnit() == b->IsLandUnit() && a->IsNavalUnit() == b->IsNavalUnit() &&
           a->IsAirUnit() == b->IsAirUnit();
}

int32_t MergeUnits(CKVEvent* event)
{
    CUnit* staying = RequestedUnit(event, 14);
    CUnit* dissolved = RequestedUnit(event, 20);
    if (!dissolved || dissolved->IsInBattle() || !staying || staying->IsInBattle())
        return 0;
    if (!dissolved->GetOwner() || dissolved->GetOwner() != staying->GetOwner())
        return 0;
    // A unit merged into itself would disband the very unit that was to take its divisions, and
    // an army's divisions cannot go aboard a fleet as its own.
    if (staying == dissolved || !SameKind(staying, dissolved)) {
        LogDebug("merge of unit %u into %u refused\n", unsigned(dissolved->GetId().id), unsigned(staying->GetId().id));
        return 0;
    }
    if (staying->deleting || dissolved->deleting)
        return 3;
    CCountry* owner = dissolved->GetOwner();
    CLinkedList<CDivision*>& divisions = dissolved->divisions;
    // Each move is carried out at once and takes the division out of this list: the walk only marks.
    const uint8_t outer = divisions.iterating;
    divisions.iterating = 1;
    for (CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (!n->removed)
            owner->SendAddDivisionById(n->value, staying);
    divisions.iterating = outer;
    if (!outer)
        divisions.RemoveMarkedNodes();
    NoteLeaderInputs(dissolved);
    SendTransferAll(_CKVEVT_TRANSFER_ALL_LEADERS_, dissolved, staying);
    SendTransferAll(_CKVEVT_TRANSFER_ALL_ARMIES_, dissolved, staying);
    SendDisband(dissolved);
    return 0;
}

void SendConvoyPath(CConvoy* convoy)
{
    CProvince* start = ProvinceAt(convoy->start_province);
    CProvince* end = ProvinceAt(convoy->end_province);
    if (!start || !end || !convoy->country)
        return;
    CConvoyPathFinder finder;
    finder.country = convoy->country->GetIndex();
    if (!finder.FindPath(nullptr, start, end))
        return;
    std::vector<uint16_t> ids;
    ids.push_back(static_cast<uint16_t>(start->identifier));
    for (CLinkedListNode<CProvince*>* n = finder.head; n; n = n->next)
        ids.push_back(static_cast<uint16_t>(n->value->identifier));
    SendEventNow(new CConvoyPathEvent(convoy->GetId(), 1, ids));
}

}  // namespace

int32_t CGameServer::HandleUnitRequests(CKVEvent* event)
{
    if (!event || !IsHost())
        return 0;
    const uint16_t type = event->GetType();
    switch (type) {
    case _CKVEVT_REQUEST_DISBAND_UNIT_: {
        CUnit* unit = RequestedUnit(event, 14);
        if (unit && !unit->IsInBattle() && unit->GetOwner())
            SendDisband(unit);
        return 0;
    }
    case _CKVEVT_REQUEST_MERGE_: return MergeUnits(event);
    case _CKVEVT_REQUEST_TRANSFER_OVERLOAD_FIX_:
        // Nothing to fix on the host: the carrier's own checks already keep the load within room.
        return 0;
    case _CKVEVT_ADD_ESCORTS_:
    case _CKVEVT_ADD_TRANSPORTS_: {
        CConvoy* convoy = RequestedConvoy(event);
        if (!convoy || !convoy->country)
            return 0;
        const bool escorts = type == _CKVEVT_ADD_ESCORTS_;
        const uint32_t count = event->GetU32(20);
        const float pool = escorts ? convoy->country->escort_pool : convoy->country->transport_pool;
        // A part of a ship is no ship: the pool counts whole, and a pool beyond any count (or not a
        // number, from a file) holds every count a request may carry.
        const int64_t whole = !(pool > 0.0f) ? 0 : pool >= 4294967296.0f ? int64_t(1) << 32 : static_cast<int64_t>(pool);
        // Ships granted to the country's convoys and not yet moved have left the pool already.
        const int64_t left = whole - GrantedFromPool(*convoy->country, escorts);
        // The convoy reads the count as a signed number: one past its range would take ships away.
        if (left >= static_cast<int64_t>(count) && count <= uint32_t(INT32_MAX)) {
            (escorts ? convoy->granted.addedEscorts : convoy->granted.addedTransports) += count;
            SendConvoyResult(type, convoy->GetId(), convoy, count);
        }
        return 0;
    }
    case _CKVEVT_REM_ESCORTS_:
    case _CKVEVT_REM_TRANSPORTS_: {
        CConvoy* convoy = RequestedConvoy(event);
        if (!convoy)
            return 0;
        const bool escorts = type == _CKVEVT_REM_ESCORTS_;
        const uint32_t count = event->GetU32(20);
        // Removals granted and not yet carried out have taken their ships already: several arriving
        // together never take the convoy below none.
        int64_t& granted = escorts ? convoy->granted.removedEscorts : convoy->granted.removedTransports;
        const int64_t left = int64_t(escorts ? convoy->escorts : convoy->transports) - granted;
        if (left >= static_cast<int64_t>(count)) {
            granted += count;
            SendConvoyResult(type, convoy->GetId(), convoy, count);
        } else {
            LogDebug("convoy %u: removal of %u ships refused, %lld left\n", unsigned(convoy->GetId().id), count,
                     static_cast<long long>(left));
        }
        return 0;
    }
    case _CKVEVT_CONVOY_SET_START_:
    case _CKVEVT_CONVOY_SET_END_:
    case _CKVEVT_CONVOY_ADD_WAYPOINT_:
    case _CKVEVT_CONVOY_REM_WAYPOINT_: {
        CConvoy* convoy = RequestedConvoy(event);
        const int32_t value = event->GetI32(20);
        // The value names a province: one outside the map would be indexed by every machine.
        if (!convoy || !IsValidProvinceId(value))
            return 0;
        SendConvoyResult(type, convoy->GetId(), convoy, static_cast<uint32_t>(value));
        return 0;
    }
    case _CKVEVT_CONVOY_TOGGLE_OIL_:
    case _CKVEVT_CONVOY_TOGGLE_METAL_:
    case _CKVEVT_CONVOY_TOGGLE_RARE_MATERIALS_:
    case _CKVEVT_CONVOY_TOGGLE_ENERGY_:
    case _CKVEVT_CONVOY_TOGGLE_SUPPLIES_: {
        CConvoy* convoy = RequestedConvoy(event);
        if (convoy)
            SendConvoyResult(type, convoy->GetId(), convoy, event->GetU32(20));
        return 0;
    }
    case _CKVEVT_CONVOY_CANCEL_: {
        CConvoy* convoy = RequestedConvoy(event);
        if (convoy && convoy->country)
            SendConvoyResult(type, convoy->country->GetId(), convoy, event->GetU32(20));
        return 0;
    }
    case _CKVEVT_CONVOY_REQ_PATH_: {
        CConvoy* convoy = RequestedConvoy(event);
        if (convoy)
            SendConvoyPath(convoy);
        return 0;
    }
    case _CKVEVT_REQUEST_CANCEL_CONSTRUCTION_: {
        CConstruction* order = RequestedConstruction(event);
        if (!order)
            return 0;
        auto* result = new CKVEvent24(_CKVEVT_CANCEL_CONSTRUCTION_, CObjectId(kKindCountry, order->country));
        result->SetId(14, order->GetId());
        result->SetU32(20, 0);
        SendEventNow(result);
        return 0;
    }
    default: return 0;
    }
}
