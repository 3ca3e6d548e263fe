#include "country/Country.h"

#include "country/Alliance.h"
#include "country/Diplomacy.h"
#include "database/GlobalData.h"
#include "map/Convoy.h"
#include "database/Minister.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

CCountry* CountryAt(uint32_t index)
{
    return index < static_cast<uint32_t>(kCountryTableSize) ? CountryTable[index] : nullptr;
}

}  // namespace

CCountry::CCountry(uint32_t countryIndex)
    : CEventReceiver(CObjectId(kKindCountry, countryIndex)), diplomacy(new CDiplomacy(countryIndex))
{
    for (int32_t i = 0; i < kMissionValueCount; ++i)
        mission_values[i] = GlobalData.mission_initial_values[i];
}

CCountry::~CCountry()
{
    for (CLinkedListNode<CConvoy*>* n = convoys.head; n; n = n->next)
        delete n->value;
    delete diplomacy;
}

bool CCountry::IsAtWar() const
{
    return diplomacy && diplomacy->at_war;
}

bool CCountry::IsAlliedWith(uint32_t countryIndex) const
{
    // A country's alliance pointer names the alliance whose member list holds it.
    CCountry* other = CountryAt(countryIndex);
    if (alliance && other && other->alliance == alliance)
        return true;
    return diplomacy && diplomacy->GetSharedAlliance(countryIndex);
}

bool CCountry::IsFriendly(uint32_t countryIndex) const
{
    if (countryIndex == GetIndex())
        return true;
    CCountry* other = CountryAt(countryIndex);
    if (!other)
        return false;
    if (!IsAtWarWith(countryIndex) && IsAlliedWith(countryIndex))
        return true;
    if (diplomacy && diplomacy->puppet_master == countryIndex)
        return true;
    return other->diplomacy && other->diplomacy->puppet_master == GetIndex();
}

bool CCountry::CanTraverseProvince(const CProvince* province, uint8_t) const
{
    const CCountry* c = province->controller;
    if (province->IsOcean() || !c)
        return !province->IsStraitClosedTo(this);
    const uint32_t cId = c->GetIndex();
    if (c == this || !province->owner)
        return true;
    if (diplomacy && diplomacy->HasMilitaryAccess(cId))
        return true;
    if (c->diplomacy && c->diplomacy->puppet_master == GetIndex())
        return true;
    return alliance && alliance == c->alliance;
}

bool CCountry::IsHumanControlled() const
{
    return GetIndex() < static_cast<uint32_t>(kCountryTableSize) &&
           CountryControllerKind[GetIndex()] == kControllerLocalHuman;
}

bool CCountry::IsComputerControlled() const
{
    return GetIndex() < static_cast<uint32_t>(kCountryTableSize) &&
           CountryControllerKind[GetIndex()] == kControllerComputer;
}

bool CCountry::IsMajorPower() const
{
    switch (GetIndex()) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
    case 11:
    case 49:
        return true;
    default:
        return false;
    }
}

bool CCountry::IsUnderMilitaryControl() const
{
    for (uint8_t mark : military_control)
        if (mark)
            return true;
    return false;
}

int32_t CCountry::GetEffectiveCapitalId() const
{
    if (IsValidProvinceId(capital) && GetProvince(static_cast<uint32_t>(capital))->controller == this)
        return capital;
    return fallback_capital;
}

CGraphNode* CCountry::GetCapitalGraphNode() const
{
    int32_t id = GetEffectiveCapitalId();
    return IsValidProvinceId(id) ? GetProvince(static_cast<uint32_t>(id))->graph_node : nullptr;
}

// --- Orders, government and shared accessors ---

int32_t CCountry::HandleEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    switch (event->GetType()) {
    case _CKVEVT_DIG_IN_MAX_LEVEL_:
        return OnDigInMaxLevel(event);
    case _CKVEVT_DIG_IN_DAILY_INCREASE_:
        return OnDigInDailyIncrease(event);
    default:
        return 0;
    }
}

int32_t CCountry::OnDigInMaxLevel(CKVEvent* event)
{
    const float value = event ? event->GetF32(14) : 0.0f;
    max_dig_in_level = value < 0.0f ? 0.0f : value;
    return 0;
}

int32_t CCountry::OnDigInDailyIncrease(CKVEvent* event)
{
    const float value = event ? event->GetF32(14) : 0.0f;
    daily_dig_in_increase = value < 0.0f ? 0.0f : value;
    return 0;
}

void CCountry::SetAlliance(CAlliance* newAlliance)
{
    alliance = newAlliance;
    if (!newAlliance || (IsHumanControlled() && IsMultiplayerGame()))
        return;
    for (CLinkedListNode<uint32_t>* n = newAlliance->members.head; n; n = n->next)
        if (CountryAt(n->value))
            country_bytes[n->value] = 1;
}

void CCountry::SetMinister(uint32_t position, const CObjectId& minister)
{
    if (position >= 10)
        return;
    ministers[position] = minister;
    RecomputeMinisterModifiers();
}

bool CCountry::CanRedeployUnit(const CUnit* unit) const
{
    if (!unit || unit->divisions.IsEmpty() || unit->IsMoving() || unit->GetController() != this || unit->IsBusy())
        return false;
    if (unit->IsNavalUnit() && !unit->carried.IsEmpty())
        return false;
    // The supply-route test: the unit must stand on ground this country or a friend holds.
    const CProvince* province = unit->GetProvince();
    if (!province || !province->controller)
        return false;
    return IsFriendly(province->controller->GetIndex());
}

namespace {
constexpr float kOffensiveDivisor = 1.0f;

template <typename Need>
float OffensiveCost(const CLinkedList<CUnit*>* unitList, Need need)
{
    if (!unitList)
        return 0.0f;
    float sum = 0.0f;
    for (CLinkedListNode<CUnit*>* u = unitList->head; u; u = u->next)
        for (CLinkedListNode<CDivision*>* d = u->value->divisions.head; d; d = d->next)
            sum += need(d->value) / kOffensiveDivisor;
    return sum * GlobalData.offensive_cost_factor * 2.0f;
}
}  // namespace

float CCountry::GetOffensiveSupplyCost(const CLinkedList<CUnit*>* unitList) const
{
    return OffensiveCost(unitList, [](const CDivision* d) { return d->supply_consumption; });
}

float CCountry::GetOffensiveOilCost(const CLinkedList<CUnit*>* unitList) const
{
    return OffensiveCost(unitList, [](const CDivision* d) {
        if (d->max_strength <= 0.0f)
            return 0.0f;
        return d->strength / d->max_strength * d->fuel_consumption * d->max_strength * 0.01f;
    });
}

void CCountry::FillVacantMinisters(uint32_t)
{
    for (uint32_t position = 0; position < 10; ++position) {
        if (!ministers[position].IsNull())
            continue;
        for (CLinkedListNode<CMinister*>* n = available_ministers.head; n; n = n->next)
            if (n->value->GetPosition() == static_cast<int32_t>(position) && !n->value->dormant) {
                SetMinister(position, n->value->GetId());
                break;
            }
    }
}
