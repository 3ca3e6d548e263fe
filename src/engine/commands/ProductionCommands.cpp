// Orders of the production queue, research, the budget, constructions and convoys.
#include <climits>
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "engine/commands/CountryCommands.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "map/Province.h"
#include "units/Unit.h"

// --- Production items ---

void CCountryCommands::SendStartDevelopmentEvent(const CDevelopmentOrder& order, bool withGroups)
{
    // Shared last step of the start orders below; they set the kind and the unused fields, and
    // this only packs and posts. With withGroups the event also carries group28 and group100,
    // otherwise a shorter constructor leaves both out.
    const CObjectId self = Self()->GetId();
    CKVEvent122* event = nullptr;
    if (withGroups)
        event = new CKVEvent122(_CKVEVT_START_DEVELOPMENT_, kCountryServerId, self, order.item, order.division_type,
                                order.model, order.group28, order.province, order.name, order.type98, order.model99,
                                order.group100, order.count, order.kind, order.value106, order.value110,
                                order.value114);
    else
        event = new CKVEvent122(_CKVEVT_START_DEVELOPMENT_, kCountryServerId, self, order.item, order.division_type,
                                order.model, order.province, order.name, order.type98, order.model99, order.count,
                                order.kind, order.value106, order.value110, order.value114);
    SendEventNowHostOrClient(event);
}

// Passes the order on as given, so kind and all other fields are the caller's to fill in.
void CCountryCommands::SendStartDevelopmentGeneral(const CDevelopmentOrder& order)
{
    SendStartDevelopmentEvent(order, false);
}

// The one start order here that sends the two group fields along.
void CCountryCommands::SendStartDivisionDevelopment(const CDevelopmentOrder& order)
{
    SendStartDevelopmentEvent(order, true);
}

// Changes a copy, so the caller can go on using its order. Kind 1 marks the brigade, and 0xFF
// overrides whatever division type the order held.
void CCountryCommands::SendStartBrigadeDevelopment(const CDevelopmentOrder& order)
{
    CDevelopmentOrder brigade = order;
    brigade.kind = 1;
    brigade.division_type = 0xFF;
    SendStartDevelopmentEvent(brigade, false);
}

// Province and count come from the arguments and replace those in the order. An id outside the map
// sends nothing.
void CCountryCommands::SendStartDevelopment(const CDevelopmentOrder& order, uint32_t province, uint8_t count)
{
    if (!IsProvinceIdInMap(static_cast<int32_t>(province)))
        return;
    CDevelopmentOrder building = order;
    building.kind = 2;
    // Narrowing to 16 bits is done only after the full value has passed the map check; done
    // earlier, 65537 would turn into 1 and name another province.
    building.province = static_cast<uint16_t>(province);
    building.name = "";
    building.type98 = building.model99 = 0xFF;
    // A count of 0 is raised to 1, while 5 stays 5, so the order asks for at least one.
    building.count = count < 1 ? 1 : count;
    SendStartDevelopmentEvent(building, false);
}

// Sets kind 3 and blanks name, type98 and model99 as the building order does, but leaves province
// and count as the caller set them.
void CCountryCommands::SendStartConvoyDevelopment(const CDevelopmentOrder& order)
{
    CDevelopmentOrder convoy = order;
    convoy.kind = 3;
    convoy.name = "";
    convoy.type98 = convoy.model99 = 0xFF;
    SendStartDevelopmentEvent(convoy, false);
}

// The item id alone says what is meant: the event names no country.
void CCountryCommands::SendPrioDevelopment(const CObjectId& item, uint32_t priority)
{
    auto* event = new CKVEvent24C(_CKVEVT_PRIO_DEVELOPMENT_, kCountryServerId);
    event->SetId(14, item);
    event->SetU32(20, priority);
    SendEventNowHostOrClient(event);
}

// The values are packed unchanged. The byte at 25 is not written here, since b takes only 24 and c
// starts at 26.
void CCountryCommands::SendUpdateDevelopment(const CObjectId& item, uint32_t a, uint8_t b, uint32_t c)
{
    auto* event = new CKVEvent30C(_CKVEVT_UPDATE_DEVELOPMENT_, kCountryServerId);
    event->SetId(14, item);
    event->SetU32(20, a);
    event->SetU8(24, b);
    event->SetU32(26, c);
    SendEventNowHostOrClient(event);
}

// Names the item only; the second field is fixed at 0.
void CCountryCommands::SendCancelDevelopment(const CObjectId& item)
{
    auto* event = new CKVEvent24(_CKVEVT_CANCEL_DEVELOPMENT_, kCountryServerId);
    event->SetId(14, item);
    event->SetU32(20, 0);
    SendEventNowHostOrClient(event);
}

// The id of the coming unit is made here, before posting, so the request already names it. The
// carrier is the null id and the place is the effective capital.
void CCountryCommands::SendDeployToPool(const CObjectId& item)
{
    const CObjectId unit = NewDynamicId();
    const uint32_t capital = static_cast<uint32_t>(Self()->GetEffectiveCapitalId());
    SendEventNowHostOrClient(
        new CKVEvent42C(_CKVEVT_DEPLOY_TO_POOL_, kCountryServerId, Self()->GetId(), item, kNullId, unit, capital));
}

void CCountryCommands::SendDeployDevelopment(const CObjectId& item, const CObjectId& unitId, CUnit* carrier,
                                             uint32_t province)
{
    if (!IsProvinceIdInMap(static_cast<int32_t>(province)))
        return;
    // A null unit id means a new unit and gets a fresh id. A missing carrier also gets a fresh id,
    // unlike in SendDeployToPool, which sends the null id in that field.
    const CObjectId unit = unitId.IsNull() ? NewDynamicId() : unitId;
    const CObjectId carrierId = carrier ? carrier->GetId() : NewDynamicId();
    SendEventNowHostOrClient(new CKVEvent42C(_CKVEVT_DEPLOY_DEVELOPMENT_, kCountryServerId, Self()->GetId(), item,
                                             carrierId, unit, province));
}

// --- Research ---

void CCountryCommands::SendStartProject(const CObjectId& technology, const CObjectId& team)
{
    // The sender makes the project's id, so the request carries it next to the technology and the
    // team.
    const CObjectId project = NewDynamicId();
    SendEventNowHostOrClient(
        new CKVEvent38C(_CKVEVT_START_PROJECT_, kCountryServerId, Self()->GetId(), technology, project, team));
}

// Sends the country's id ahead of the project's, whereas SendCancelProject sends the project
// alone.
void CCountryCommands::SendPrioProject(const CObjectId& project)
{
    auto* event = new CKVEvent26F(_CKVEVT_PRIO_PROJECT_, kCountryServerId);
    event->SetId(14, Self()->GetId());
    event->SetId(20, project);
    SendEventNowHostOrClient(event);
}

void CCountryCommands::SendCancelProject(const CObjectId& project)
{
    auto* event = new CKVEvent24(_CKVEVT_CANCEL_PROJECT_, kCountryServerId);
    event->SetId(14, project);
    event->SetU32(20, 0);
    SendEventNowHostOrClient(event);
}

// Addressed to this country itself and not to the country server, unlike the other research orders
// here.
void CCountryCommands::SendActivateTeam(const CObjectId& team, uint32_t value)
{
    auto* event = new CKVEvent24(_CKVEVT_ACTIVATE_TEAM_, Self()->GetId());
    event->SetId(14, team);
    event->SetU32(20, value);
    SendEventNow(event);
}

// --- Budget, constructions and convoys ---

void CCountryCommands::SendInvestmentChange(float consumerGoods, float supplies, float productionShare,
                                            float reinforcementShare, float upgrade)
{
    // The packing order is not the parameter order: productionShare goes at 22 and supplies at 26.
    // Since all are floats, swapping them would compile and go unnoticed. The values are sent as
    // given, without scaling or limits.
    auto* event = new CKVEvent38(_CKVEVT_REQUEST_INVESTMENT_CHANGE_, kCountryServerId);
    event->SetU32(14, Self()->GetIndex());
    event->SetF32(18, consumerGoods);
    event->SetF32(22, productionShare);
    event->SetF32(26, supplies);
    event->SetF32(30, reinforcementShare);
    event->SetF32(34, upgrade);
    SendEventNowHostOrClient(event);
}

void CCountryCommands::SendCancelConstruction(const CObjectId& construction)
{
    // Goes to all sub-servers, where cancelling a development or a project goes to the country
    // server.
    auto* event = new CKVEvent24(_CKVEVT_REQUEST_CANCEL_CONSTRUCTION_, kAllSubServersId);
    event->SetId(14, construction);
    event->SetU32(20, 0);
    SendEventNow(event);
}

// Posts two events, the convoy's creation and then a request for its path, both under the id the
// caller supplies. An end point off the map stops both.
void CCountryCommands::SendCreateConvoy(const CObjectId& convoy, uint32_t fromProvince, uint32_t toProvince,
                                        uint32_t a, uint32_t b, uint8_t c, uint32_t countryA, uint32_t countryB)
{
    if (!IsProvinceIdInMap(static_cast<int32_t>(fromProvince)) || !IsProvinceIdInMap(static_cast<int32_t>(toProvince)))
        return;
    const uint32_t self = Self()->GetIndex();
    // Index 0 stands for this country: when it is country 12, the pair 0 and 5 is sent as 12 and
    // 5. The table limit below is tested after this, so it covers the filled-in values as well.
    if (countryA == 0)
        countryA = self;
    if (countryB == 0)
        countryB = self;
    if (countryA >= static_cast<uint32_t>(kCountryTableSize) || countryB >= static_cast<uint32_t>(kCountryTableSize))
        return;
    auto* create = new CKVEvent46(_CKVEVT_CREATE_CONVOY_, Self()->GetId());
    create->SetId(14, convoy);
    create->SetU32(20, a);
    create->SetU32(24, b);
    create->SetU32(28, fromProvince);
    create->SetU32(32, toProvince);
    create->SetU8(36, c);
    create->SetU32(38, countryA);
    create->SetU32(42, countryB);
    QueueEventBroadcast(create);
    // Queued after the creation, because it refers to the convoy which that event introduces.
    auto* path = new CKVEvent24B(_CKVEVT_CONVOY_REQ_PATH_, kAllSubServersId);
    path->SetId(14, convoy);
    path->SetU32(20, 1);
    QueueEventHostOrClient(path);
}

// Builds the request without posting it, so each caller picks immediate or queued delivery.
CKVEvent* CCountryCommands::NewConvoyRequest(uint16_t type, const CObjectId& convoy, uint32_t n)
{
    auto* request = new CKVEvent24B(type, kAllSubServersId);
    request->SetIdAt14(convoy);
    request->SetU32At20(n);
    return request;
}

// Counts work in 64 bits (pools and convoys from a file may be huge); an event carries at most
// the largest i32.
void CCountryCommands::SendConvoyShips(uint16_t type, const CObjectId& convoy, int64_t count)
{
    // The range test relies on the escort and transport event types being numbered in one run from
    // _CKVEVT_ADD_ESCORTS_ to _CKVEVT_REM_TRANSPORTS_; a type inserted between them would be let
    // through. Zero or negative counts send nothing.
    if (type < _CKVEVT_ADD_ESCORTS_ || type > _CKVEVT_REM_TRANSPORTS_ || count <= 0)
        return;
    // The limit must come before the cast: 3000000000 is sent as 2147483647, while an unlimited
    // 4294967297 would be cut down to 1.
    if (count > INT32_MAX)
        count = INT32_MAX;
    SendEventNowHostOrClient(NewConvoyRequest(type, convoy, static_cast<uint32_t>(count)));
}

void CCountryCommands::SendConvoyCargo(uint16_t type, const CObjectId& convoy, uint32_t on)
{
    if (type < _CKVEVT_CONVOY_TOGGLE_OIL_ || type > _CKVEVT_CONVOY_TOGGLE_SUPPLIES_)
        return;
    // Any nonzero value is sent as 1, so 7 and 1 mean the same.
    SendEventNowHostOrClient(NewConvoyRequest(type, convoy, on ? 1u : 0u));
}

void CCountryCommands::SendConvoyCancel(const CObjectId& convoy)
{
    // Queued, while the ship and cargo requests are sent at once; the number field is unused and
    // set to 0.
    QueueEventHostOrClient(NewConvoyRequest(_CKVEVT_CONVOY_CANCEL_, convoy, 0));
}
