// What becomes of the foreign ships in a taken port, and the record of a nuclear strike.
#include <string>
#include <vector>

#include "combat/Battles.h"
#include "combat/Combat.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "country/LocalPlayer.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

constexpr int32_t kMessageNuked = 181;

// Both halves of an entry must match, so port 409 counts as closed only while its sea zone is 397.
struct CClosedStrait {
    uint32_t port;
    int32_t seaZone;
};
// Ships may not sail out of these ports past a controller that is not friendly with the taker.
constexpr CClosedStrait kClosedStraits[] = {{409, 397}, {294, 290}, {348, 2430}, {889, 2575}, {900, 2453}};

bool PortIsClosedStrait(uint32_t port, int32_t seaZone)
{
    for (const CClosedStrait& s : kClosedStraits)
        if (s.port == port && s.seaZone == seaZone)
            return true;
    return false;
}

// Builds the payload shared by the deletion and allegiance events: the unit's id at 14, bytes a
// and b at 20 and 21, value at 22 and a null id at 26. The receiver depends on the type: a capture
// is addressed to the taker, a deletion to the ship's owner.
CKVEvent32* PortUnitEvent(uint16_t type, uint32_t receiver, const CUnit* unit, uint8_t a, uint8_t b, uint32_t value)
{
    auto* event = new CKVEvent32(type, CObjectId(kKindCountry, receiver));
    event->SetId(14, unit->GetId());
    event->SetU8(20, a);
    event->SetU8(21, b);
    event->SetU32(22, value);
    event->SetId(26, kNullId);
    return event;
}

// The cast gives null for a unit that is not naval, so such a unit answers false.
bool PortCarriesLandUnits(const CUnit* unit)
{
    const auto* fleet = dynamic_cast<const CNavalUnit*>(unit);
    return fleet && fleet->HasLandUnitsAboard();
}

/** The local player sees the losses of a strike on its own side. */
bool NukeConcernsLocalPlayer(const CCountry* country)
{
    if (country->GetPlayerMilitaryControl() || country->IsHumanControlled())
        return true;
    // The null test comes first, so without a local player country a computer-run country answers
    // false.
    return LocalPlayerCountry() && country->IsFriendly(LocalPlayerCountry()->GetIndex());
}

}  // namespace

// Settles each ship in the port on the host alone, because the fates hang on random rolls that
// separate machines could not be relied on to repeat. Every path returns 3.
int32_t CCountry::OnPortTakeover(CKVEvent* event)
{
    if (!IsHost())
        return 3;
    const uint32_t portId = event->GetU32(14);
    const uint32_t takerId = event->GetU32(18);
    CProvince* port = IsProvinceIdInMap(int32_t(portId)) ? GetProvince(portId) : nullptr;
    CCountry* taker = takerId < uint32_t(kCountryTableSize) ? GetCountry(takerId) : nullptr;
    // The port must still be under this country's control when the event is handled. If it has
    // changed hands, or either id is out of range, no ship is touched.
    if (!port || !port->port_units || port->controller != this || !taker)
        return 3;
    const int32_t seaZone = port->port_units->sea_zone;
    const bool strait = !IsFriendly(takerId) && PortIsClosedStrait(port->identifier, seaZone);
    CProvince* sea = IsProvinceIdInMap(seaZone) ? GetProvince(uint32_t(seaZone)) : nullptr;
    const CGameDate today = Today();

    // Captures and losses take ships out of the port at once: walk a copy, in the port's order.
    std::vector<CUnit*> ships;
    for (const CLinkedListNode<CUnit*>* n = port->port_units->units.head; n; n = n->next)
        if (!n->removed && n->value)
            ships.push_back(n->value);
    for (CUnit* ship : ships) {
        // An event sent for an earlier ship may have removed this one too. The list test stands
        // first so that a pointer no longer in the port is not followed.
        if (!port->port_units->units.Contains(ship) || ship->deleting || ship->destroyed)
            continue;
        CCountry* owner = ship->GetOwner();
        if (!owner)
            continue;
        const uint32_t ownerId = owner->GetIndex();
        // A unit with no divisions left is deleted whoever owns it, before friendship or war with
        // the taker is considered.
        if (ship->divisions.IsEmpty()) {
            QueueEventBroadcast(PortUnitEvent(_CKVEVT_UNITDELETE_, ownerId, ship, 1, 0, 0));
            continue;
        }
        if (taker->IsFriendly(ownerId))
            continue;
        const bool war = taker->IsAtWarWith(ownerId);
        const bool master = war && taker->SharesMasterWith(ownerId);
        const bool canLeave = sea && ship->CanMoveTo(sea) && !strait;

        enum { kStay, kSailOut, kCapture, kDestroy } fate = kStay;
        if (!war) {
            // Without a war nothing is captured or sunk: a ship that has no way out simply stays
            // in port.
            fate = canLeave ? kSailOut : kStay;
        } else {
            // Each division adds 5 to a roll of 0 to 99, so larger units fare better. With one
            // division and no land units aboard, rolls 0 to 4 give 5 to 9 and mean capture, and
            // rolls 5 to 9 give 10 to 14 and mean destruction if the ship could leave. With three
            // divisions the sum is at least 15, so a ship that can leave gets away. One that
            // cannot leave is lost at any higher sum, captured instead of sunk when the owner
            // shares a master with the taker.
            const int32_t v = plat::Random() % 100 + 5 * ship->divisions.GetCount();
            if (v < 10 && !PortCarriesLandUnits(ship))
                fate = kCapture;
            else if (!canLeave)
                fate = master ? kCapture : kDestroy;
            else
                fate = v < 15 && !master ? kDestroy : kSailOut;
        }

        if (fate == kSailOut) {
            CMission::Order(ship, 1, seaZone, 0.0f, 1, 1, today, CGameDate(), 1, -1, 0, 1, 0, -1.0f, 1);
        } else if (fate == kCapture) {
            SendEventNow(PortUnitEvent(_CKVEVT_SWITCH_ALLEGIANCE_, takerId, ship, 0, 1, 0));
        } else if (fate == kDestroy) {
            SendEventNow(PortUnitEvent(_CKVEVT_UNITDELETE_, ownerId, ship, 1, 0,
                                       GameConstants.modLevel3 ? takerId : 0u));
        }
    }
    return 3;
}

// Records the strike before any check on the countries, so the global list gets an entry even when
// no message follows.
int32_t CCountry::OnCountryNuked(CKVEvent* event)
{
    NukedRecord record;
    record.firstCountry = event->GetU32(14);
    record.secondCountry = event->GetU32(18);
    record.province = event->GetU32(22);
    record.date = event->GetDate(26);
    GlobalData.nuked.AddTail(record);

    // Every machine clears the spent bomb as the host did, whoever the countries are.
    auto* combat = dynamic_cast<Combat*>(FindDynamicObject(event->GetId(32)));
    if (auto* strike = dynamic_cast<Bombardment*>(combat))
        strike->ClearSpentBomb();

    const CCountry* bomber = record.firstCountry < uint32_t(kCountryTableSize) ? GetCountry(record.firstCountry) : nullptr;
    const CCountry* struck =
        record.secondCountry < uint32_t(kCountryTableSize) ? GetCountry(record.secondCountry) : nullptr;
    // The message below needs both names, so a missing country ends the handling here.
    if (!bomber || !struck)
        return 0;

    std::string losses;
    if (GameConstants.mod.on2[7] && combat) {
        // The combat is marked nuclear before its report is built, and also when the report is not
        // wanted on this machine.
        combat->nuclear = 1;
        if (NukeConcernsLocalPlayer(struck) || NukeConcernsLocalPlayer(bomber))
            losses = combat->BuildLossesReport();
    }
    // A province off the map still gets its message, with an empty name.
    const bool onMap = IsProvinceIdInMap(int32_t(record.province));
    const CProvince* province = onMap ? GetProvince(record.province) : nullptr;
    const char* provinceName = province && province->GetName() ? province->GetName() : "";
    CGameMessages::PostSplit5WithTarget(kMessageNuked, record.secondCountry, "", bomber->GetName(), struck->GetName(),
                                        provinceName, losses.c_str(), CObjectId(kKindProvince, record.province));
    return 0;
}
