// The country's convoy handlers: a convoy opened, a convoy closed, and a ship division broken up
// into pool ships.
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/Convoy.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Turns three kinds of incoming events into changes of the country's convoy list, ship pools and
// units. Each handler reads its fields from the event by byte offset, tests them before it changes
// anything, and returns 3 whether or not it acted. Opening a convoy lists it through CreateConvoy;
// cancelling one unlinks it, gives its ships back to the pools and deletes it. Breaking up a
// division credits a pool, takes the division out of its unit, and queues a unit deletion if the
// unit is left empty.
bool ConvoyEndInMap(uint32_t provinceId)
{
    return provinceId <= uint32_t(INT32_MAX) && IsProvinceIdInMap(static_cast<int32_t>(provinceId));
}

bool ConvoyCountryInRange(uint32_t countryId) { return countryId <= kHighestCountryId; }

}  // namespace

int32_t CCountry::OnCreateConvoy(CKVEvent* event)
{
    const CObjectId convoyId = event->GetId(14);
    const uint32_t from = event->GetU32(28);
    const uint32_t to = event->GetU32(32);
    const uint32_t fromCountry = event->GetU32(38);
    const uint32_t toCountry = event->GetU32(42);
    // A peer's convoy between provinces off the map or countries past the table would be walked
    // by every hourly pass: it is never made.
    if (!ConvoyEndInMap(from) || !ConvoyEndInMap(to) || !ConvoyCountryInRange(fromCountry) ||
        !ConvoyCountryInRange(toCountry) || !IsFreeObjectId(convoyId)) {
        LogDebug("CREATE_CONVOY: refused (convoy %u/%u, provinces %u to %u, countries %u and %u)\n",
                 unsigned(convoyId.kind), convoyId.id, from, to, fromCountry, toCountry);
        return 3;
    }
    // CreateConvoy also appends the convoy to this country's list, so the ranges and the free id
    // have to be settled before this point.
    CConvoy* convoy = CreateConvoy(convoyId);
    convoy->start_province = static_cast<int32_t>(from);
    convoy->end_province = static_cast<int32_t>(to);
    convoy->escorts = static_cast<int32_t>(event->GetU32(20));
    convoy->transports = static_cast<int32_t>(event->GetU32(24));
    convoy->from_country = fromCountry;
    convoy->to_country = toCountry;
    if (event->GetU8(36))
        convoy->MakeSupplyConvoy();
    return 3;
}

int32_t CCountry::OnConvoyCancel(CKVEvent* event)
{
    // Whatever object the id leads to, anything that is not a convoy ends as null and the event
    // has no effect.
    auto* convoy = dynamic_cast<CConvoy*>(FindDynamicObject(event->GetId(14)));
    if (!convoy)
        return 3;
    // Another country's convoy would hand its ships to this pool and stay in its owner's list.
    if (!convoys.Contains(convoy)) {
        LogDebug("CONVOY_CANCEL: convoy %u is not one of %s's convoys\n", convoy->CDynamicReceiver::GetId().id,
                 GetName() ? GetName() : "");
        return 3;
    }
    // Unlinked before the delete, so the list does not keep a pointer to a freed convoy; the ship
    // counts are read while the object still exists.
    convoys.Remove(convoy);
    escort_pool += float(convoy->escorts);
    transport_pool += float(convoy->transports);
    delete convoy;
    return 3;
}

int32_t CCountry::OnSendToConvoys(CKVEvent* event)
{
    auto* division = dynamic_cast<CDivision*>(FindDynamicObject(event->GetId(14)));
    if (!division)
        return 3;
    // A division of another country's fleet is not this country's to scrap.
    if (division->unit && division->unit->GetOwner() != this) {
        LogDebug("SEND_TO_CONVOYS: division %u is not in a unit of %s\n", division->GetId().id, GetName() ? GetName() : "");
        return 3;
    }
    // These four base types yield pool ships. A division of another type that sits in a unit is
    // still deleted below, without credit.
    switch (division->base_type) {
    case 22: escort_pool += float(GameConstants.economy.integer[76]); break;
    case 25: escort_pool += float(GameConstants.economy.integer[75]); break;
    case 27: escort_pool += float(GameConstants.economy.integer[77]); break;
    case kDivisionBaseTransport: transport_pool += float(GameConstants.economy.integer[74]); break;
    default: break;
    }
    CUnit* unit = division->unit;
    if (!unit)
        return 3;
    // The division leaves the unit's list first, so the leader inputs and the counter picture are
    // refreshed from what remains.
    unit->divisions.Remove(division);
    NoteLeaderInputs(unit);
    unit->UpdateCounterPicture();
    division->unit = nullptr;
    delete division;
    // An emptied unit is marked destroyed at once, while the unit deletion itself is left to the
    // queued event.
    if (unit->divisions.IsEmpty()) {
        unit->destroyed = 1;
        auto* gone = new CKVEvent32(_CKVEVT_UNITDELETE_, id);
        gone->network = 0;
        gone->local = 1;
        gone->SetStamp(Today());
        gone->SetId(14, unit->GetId());
        gone->SetU8(20, 1);
        gone->SetU8(21, 0);
        gone->SetU32(22, 0);
        gone->SetId(26, kNullId);
        QueueEvent(gone);
    }
    return 3;
}
