// The endless-war country: topped up every day, given free units while small, pressing every war.
#include <algorithm>

#include "ai/AICountry.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "database/GlobalData.h"
#include "database/Technology.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "events/EventCommandExecutor.h"
#include "map/Building.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

constexpr int32_t kTransportClass = 30, kCarrierClass = 26, kDestroyerClass = 25;
constexpr int32_t kInterceptorClass = 13, kStrategicBomberClass = 14, kArmorClass = 5;
constexpr int32_t kCarrierType = 26, kCagBrigade = 14;

int32_t DrawnDivisionType(int32_t r, bool hasNavalBase)
{
    switch (r) {
    case 0: return hasNavalBase ? AIProductionTypeOf(kTransportClass) : 0;
    case 1: return hasNavalBase ? AIProductionTypeOf(kCarrierClass) : 0;
    case 2: return hasNavalBase ? AIProductionTypeOf(kDestroyerClass) : 0;
    case 3:
    case 4: return AIProductionTypeOf(kInterceptorClass);
    case 5:
    case 6: return AIProductionTypeOf(kStrategicBomberClass);
    case 7:
    case 8: return AIProductionTypeOf(kArmorClass);
    default: return 0;
    }
}

CProvince* ProvinceOrNull(int32_t id) { return IsProvinceIdInMap(id) ? GetProvince(uint32_t(id)) : nullptr; }

/** The port the capital's land mass offers the country; null when it has none with a harbour. */
CProvince* CapitalPort(CCountry& country)
{
    const CGraphNode* node = country.GetCapitalGraphNode();
    if (!node)
        return nullptr;
    CProvince* port = ProvinceOrNull(node->FindNearestPort(&country, country.GetEffectiveCapitalId()));
    return port && port->port_units ? port : nullptr;
}

float BaseSize(int32_t type)
{
    const float size = std::min(CAIEndlessWarCountry::kBaseSize, GetBuildingMaxLevel(type));
    return size > 0.0f ? size : 0.0f;
}

template <typename Base>
void BuildBase(CProvince& province, int32_t type, int32_t provinceId)
{
    auto* base = new Base;
    base->SetType(type);
    base->location = provinceId;
    base->current_size = base->size = BaseSize(type);
    province.SetBuilding(type, base);
}

}  // namespace

int32_t CAIEndlessWarCountry::StartAI()
{
    // What the grant decides travels as requests from the host; a client makes none of its own. A
    // saved game holds the units granted when its scenario started: it gets none again.
    const bool saved = GlobalData.scenario && GlobalData.scenario->saved;
    if (IsHost() && !saved)
        GrantRandomUnits(kStartUnits);
    CAICountry::StartAI();
    return 0;
}

int32_t CAIEndlessWarCountry::OnOfferPeace(CKVEvent* event)
{
    if (!event)
        return 3;
    CCountry::OnOfferPeace(event);
    // The host's refusal travels; a client's own would be one the host refuses to take from it.
    if (IsHost())
        SendDeclinePeace(event->GetU32(24), event->GetId(18));
    return 3;
}

int32_t CAIEndlessWarCountry::OnTimerDay(CKVEvent* event)
{
    if (GetStockpile(kResourceSupplies) < kStockFloor)
        AddSupplies(kStockFloor);
    if (GetStockpile(kResourceOil) < kStockFloor)
        AddOil(kStockFloor);
    if (nuke < 1)
        nuke = 1;

    CProvince* capital = GetCapitalProvince();
    if (capital && !capital->GetAirBase())
        BuildBase<CAirBase>(*capital, kBuildingAirBase, GetEffectiveCapitalId());
    if (CProvince* port = CapitalPort(*this); port && !port->GetNavalBase())
        BuildBase<CNavalBase>(*port, kBuildingNavalBase, static_cast<int32_t>(port->identifier));

    // Each area's list is taken before any of it is granted: what a grant opens waits for a later
    // area or the next day.
    for (CTechArea& area : TechAreaTable) {
        CLinkedList<CTechApplication*>* researchable = area.GetResearchableApplications(this);
        if (!researchable)
            continue;
        for (CLinkedListNode<CTechApplication*>* n = researchable->head; n; n = n->next) {
            CTechApplication* application = n->removed ? nullptr : n->value;
            if (!application)
                continue;
            AddKnownTechnology(application->GetId());
            if (IsHost())
                ExecuteEventCommand(application->effects.commands, this, nullptr, nullptr);
        }
        delete researchable;
    }

    if (IsHost()) {
        if (units.SumDivisionCounts() < kDivisionLimit)
            GrantRandomUnits(1 + plat::Random() % 2);
        const uint32_t self = GetIndex();
        for (uint32_t id = 0; id < uint32_t(kCountryTableSize); ++id) {
            const CCountry* other = CountryTable[id];
            if (!other)
                continue;
            const bool pressed =
                other->border_countries[self] != 0 || plat::Random() % 100 < kPressChance || other->GetAlliance();
            if (pressed && diplomacy && diplomacy->relations[id].at_war)
                SendSetupWar(id, 1);
        }
    }
    return CCountry::OnTimerDay(event);
}

void CAIEndlessWarCountry::GrantRandomUnits(int32_t count)
{
    if (!IsHost())
        return;
    for (int32_t i = 0; i < count; ++i) {
        const CObjectId divisionId = NewDynamicId();
        const int32_t type = DrawnDivisionType(plat::Random() % 20, province_counters[1] > 0);
        const int32_t model = GetLatestDivisionModel(uint32_t(type));
        if (type < 0 || type >= kUnitTypeSlots || model < 0) {
            LogDebug("%s: no free unit of division type %d\n", GetName() ? GetName() : "", type);
            continue;
        }
        // A fleet without a harbour to lie in would leave its division in no unit.
        CProvince* port = IsNavalDivisionType(uint8_t(type)) ? CapitalPort(*this) : nullptr;
        if (IsNavalDivisionType(uint8_t(type)) && !port) {
            LogDebug("%s: no harbour for a free fleet\n", GetName() ? GetName() : "");
            continue;
        }
        // The carrier's cag comes with the request, so every machine makes the same division. In a
        // network game the host's own requests may wait behind the event being handled: the new
        // division cannot be read back then, and the unit's kind comes from the model's record.
        const bool waits = HostOwnBroadcastsWait();
        const bool carrier = port && type == kCarrierType;
        SendCreateDivision(divisionId, uint8_t(type), carrier ? uint8_t(kCagBrigade) : 0, uint8_t(model), "");
        auto* division = waits ? nullptr : dynamic_cast<CDivision*>(FindDynamicObject(divisionId));
        const CDivisionModel* record = GetDivisionModelRecord(uint32_t(type), int16_t(model));
        if (!waits && !division) {
            LogDebug("%s: free division %u of type %d not created\n", GetName() ? GetName() : "",
                     uint32_t(divisionId.id), type);
            continue;
        }
        const CObjectId unitId = NewDynamicId();
        if (port) {
            SendCreateFleet(unitId, port->identifier, CObjectId(), "");
        } else if (division ? division->IsAirDivision() : record && record->IsAir()) {
            SendCreateAir(unitId, uint32_t(GetEffectiveCapitalId()), CObjectId(), "");
        } else {
            SendCreateArmy(unitId, uint32_t(GetEffectiveCapitalId()), CObjectId(), "");
        }
        SendAddDivision(unitId, divisionId);
    }
}
