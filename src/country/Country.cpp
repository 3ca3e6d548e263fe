#include "country/Country.h"

#include "country/Alliance.h"
#include "country/CountryTags.h"
#include "country/Diplomacy.h"
#include "database/GlobalData.h"
#include "gamescreen/HumanCountry.h"
#include "map/Convoy.h"
#include "map/Province.h"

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
           GlobalData.controller_kinds[GetIndex()] == kControllerLocalHuman;
}

bool CCountry::IsComputerControlled() const
{
    return GetIndex() < static_cast<uint32_t>(kCountryTableSize) &&
           GlobalData.controller_kinds[GetIndex()] == kControllerComputer;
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

const char* CCountry::GetName() const
{
    return name.empty() ? GetCountryTag(GetIndex()) : name.c_str();
}

bool CCountry::GetPlayerMilitaryControl() const
{
    return HumanCountry && HumanCountry->GetIndex() < static_cast<uint32_t>(kCountryTableSize) &&
           military_control[HumanCountry->GetIndex()] != 0;
}
