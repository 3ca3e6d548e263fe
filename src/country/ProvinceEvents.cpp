// The country's handlers of a province changing hands: control taken, ownership with a fresh
// start, and a province given with its history.
#include <vector>

#include "core/Log.h"
#include "country/Country.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/war/War.h"
#include "database/MiscConstants.h"
#include "engine/AIEvents.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "engine/HostOnlySection.h"
#include "country/LocalPlayer.h"
#include "map/Building.h"
#include "map/Construction.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "scenario/GameSession.h"

namespace {

constexpr int32_t kMessageProvinceOccupied = 117;

/** The payload's province, or null (logged) for an id off the map or the no-province 0. */
CProvince* ProvinceOfChangeEvent(CKVEvent* event, const char* what)
{
    const uint32_t provinceId = event->GetU32(14);
    if (provinceId == 0 || !IsProvinceIdInMap(static_cast<int32_t>(provinceId))) {
        LogDebug("%s: province %u is not on the map, ignored\n", what, provinceId);
        return nullptr;
    }
    return GetProvince(provinceId);
}

/** Tells the old controller that fleets lie in the port; only on this machine, at once. */
void SendPortTakeover(const CProvince* province, const CCountry* oldController, uint32_t taker)
{
    if (!oldController || !province->port_units || province->port_units->units.IsEmpty() || !IsHost())
        return;
    // The host's alone: no step of the hour, which a client would not count.
    const CHostOnlySection hostOnly;
    auto* event = new CKVEvent24G(_CKVEVT_PORT_TAKEOVER_, oldController->GetId());
    event->SetU32(14, province->identifier);
    event->SetU32(18, taker);
    event->SetU8(22, 0);
    RouteEventNow(event);
}

}  // namespace

int32_t CCountry::OnProvChangeControl(CKVEvent* event)
{
    CProvince* province = ProvinceOfChangeEvent(event, "PROVCHANGECONTROL");
    if (!province)
        return 3;
    // Every machine makes the trade's hand-over itself and also sends it: the copy that arrives
    // later finds the province already ours and must not cancel its orders again. (The rebels'
    // event for a province they hold hands it back to its owner.)
    if (province->controller == this && GetIndex() != kRebelCountryId)
        return 3;
    const uint8_t quiet = event->GetU8(18);
    const uint32_t self = GetIndex();
    CCountry* oldController = province->controller;

    if (CAirBase* base = dynamic_cast<CAirBase*>(province->GetAirBase()))
        base->based_units.RemoveAll();

    // A cancel may take the order out of the list: the ids are gathered first. The host asks for
    // the cancels, whose results reach every machine; a client may not send the request.
    std::vector<CObjectId> orders;
    if (IsHost())
        for (CLinkedListNode<CConstruction*>* n = province->constructions.head; n; n = n->next)
            if (n->value)
                orders.push_back(n->value->GetId());
    for (const CObjectId& order : orders)
        SendCancelConstruction(order);

    CWar* war = oldController && diplomacy ? FindWar(diplomacy->GetWarIdWith(oldController->GetIndex())) : nullptr;
    if (war) {
        war->end_date = Today();
        // Taking a province adds nothing to the score; it is only kept within the ceiling.
        CWarScoreRecord& record = war->GetParticipantRecord(self);
        record.SetScore(oldController->GetIndex(), record.GetScore(oldController->GetIndex()));
        SendPortTakeover(province, oldController, self);
    } else if (self == kRebelCountryId) {
        SendPortTakeover(province, oldController, self);
    }

    CCountry* owner = province->owner;
    CCountry* newController = this;
    if (self == kRebelCountryId && owner && owner != province->controller) {
        newController = owner;
    } else if (owner && owner != this && diplomacy) {
        const CRelation* relation = diplomacy->GetRelation(owner->GetIndex());
        if (relation && relation->allied && !relation->at_war)
            if (CCountry* capturer = province->DetermineCapturer(this))
                newController = capturer;
    }

    if (oldController && oldController->IsLocalHuman() && newController != oldController)
        CGameMessages::PostSplit3WithTarget(kMessageProvinceOccupied, oldController->GetIndex(), "",
                                            province->GetName(), GetName(), CObjectId(kKindProvince, province->identifier));

    province->SetController(newController, quiet == 0 ? 1 : 0);
    // The map's colours are for the eye alone; the headless observer's map is never drawn.
    if (!LocalPlayerCountry() || LocalPlayerView()->LeadsACountry()) {
        RecolorMap(MapViewerId, CurrentMapMode);
        InvalidateMap();
    }

    if (IsHost() && province->port_units)
        province->port_units->units.AddMoveDestination(static_cast<uint32_t>(province->port_units->sea_zone),
                                                       CGameDate(), 1);
    // Heard on the host alone, but a step of the hour on every machine.
    NotifyProvinceControlChanged(oldController, province);
    return 3;
}

int32_t CCountry::OnProvChangeOwner(CKVEvent* event)
{
    CProvince* province = ProvinceOfChangeEvent(event, "PROVCHANGEOWNER");
    if (!province || province->owner == this)
        return 3;
    province->SetOwner(this, 0);
    province->revolt_risk = 0.0f;
    province->nationalism_date = CGameDate();
    return 3;
}

int32_t CCountry::OnProvGiven(CKVEvent* event)
{
    CProvince* province = ProvinceOfChangeEvent(event, "PROVGIVEN");
    if (!province || province->owner == this)
        return 3;
    const float risk = province->revolt_risk;
    const CGameDate since = province->nationalism_date;
    province->SetOwner(this, 0);
    province->nationalism_date = since;
    const float ceiling = GameConstants.economy.value[43];
    province->revolt_risk = province->IsCoreOf(this) ? 0.0f : (risk <= ceiling ? risk : ceiling);
    return 3;
}
