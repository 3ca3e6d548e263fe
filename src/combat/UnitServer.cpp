/*
 * Sorts incoming events by type: moves and the monthly timer go to the server's own routines,
 * while patrol, loading and control requests become new events sent on to the unit they name. Unit
 * ids from events are resolved by ServerFindUnit before use, so a request naming no unit is
 * dropped in the forwarding cases and reaches SetDestination as a null unit.
 */
#include "combat/UnitServer.h"

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "units/Unit.h"

UnitServer::UnitServer() : CEventReceiver(kUnitServerId) {}

namespace {

CUnit* ServerFindUnit(const CObjectId& id) { return dynamic_cast<CUnit*>(FindDynamicObject(id)); }

/** A new control holder for a unit: the country takes the unit over, then the unit learns its owner. */
void ServerSetUnitControl(CKVEvent* event)
{
    const uint32_t countryId = event->GetU32(20);
    // The range test comes first, so an id above the highest never reaches GetCountry and ends in
    // the null test below.
    CCountry* country = countryId <= kHighestCountryId ? GetCountry(countryId) : nullptr;
    CUnit* unit = ServerFindUnit(event->GetId(14));
    if (!country || !unit || unit->deleting || !unit->owner)
        return;
    auto* change = new CKVEvent32(_CKVEVT_SWITCH_ALLEGIANCE_, country->GetId());
    change->SetId(14, unit->GetId());
    change->SetU8(20, 1);
    change->SetU8(21, 0);
    change->SetU32(22, 0);
    change->SetId(26, kNullId);
    SendEventNow(change);
    // Built after the allegiance event has been sent, so owner is read with any change that event
    // made; building both events first would fix the earlier owner's index.
    auto* control = new CKVEvent26E(_CKVEVT_SET_UNIT_CONTROL_, unit->GetId());
    control->SetId(14, unit->GetId());
    control->SetU32(20, unit->owner->GetIndex());
    control->SetU8(24, event->GetU8(24));
    SendEventNow(control);
}

}  // namespace

int32_t UnitServer::HandleEvent(CKVEvent* event)
{
    switch (event->GetType()) {
    case _CKVEVT_TIMER_MONTH_:
        OnMonth();
        return 0;
    case _CKVEVT_UNIT_PATROL_: {
        // Only to a unit: an id of the servers themselves would send it round again for ever.
        const CObjectId unitId = event->GetId(14);
        if (!ServerFindUnit(unitId))
            return 3;
        auto* patrol = new CCatalogueEvent(_CKVEVT_UNIT_PATROL_, unitId);
        patrol->SetId(14, unitId);
        patrol->SetU8(20, event->GetU8(20));
        SendEventNow(patrol);
        return 3;
    }
    case _CKVEVT_UNITMOVE_ADD_DEST_:
        return SetDestination(ServerFindUnit(event->GetId(14)), event->GetU16(20), event->GetU8(22) != 0,
                              event->GetDate(24), false);
    case _CKVEVT_GOTO_FRIENDLY_PROVINCE_: return OnGotoFriendlyProvince(event);
    case _CKVEVT_UNITSERVERUPDATE_: return MoveUpdate(event);
    case _CKVEVT_SET_UNIT_CONTROL_:
        ServerSetUnitControl(event);
        return 3;
    case _CKVEVT_LOAD_ON_SHIP_:
    case _CKVEVT_LOAD_PARATROOPER_:
    case _CKVEVT_UNLOAD_PARATROOPER_: {
        // The receiver here is the unit at 20, not 14. The forward keeps the incoming type, so, as
        // with patrols, it may go only to a real unit.
        if (!ServerFindUnit(event->GetId(20)))
            return 3;
        auto* forward = new CKVEvent26D(event->GetType(), event->GetId(20));
        forward->SetId(14, event->GetId(14));
        forward->SetId(20, event->GetId(20));
        SendEventNow(forward);
        return 0;
    }
    default: return 0;
    }
}
