#include "map/Province.h"

#include "core/LinkedList.h"
#include "country/Country.h"
#include "map/PortUnitHolder.h"
#include "map/ProvinceGraph.h"
#include "map/WorldMap.h"
#include "units/Unit.h"

CProvince* ProvinceArray = nullptr;
int32_t ProvinceCount = 0;
int32_t ProvinceRecordCount = 0;
std::vector<float> NavalDistanceTable;
int32_t NavalDistanceSize = 0;

CProvince::CProvince()
{
    for (CBuilding*& slot : buildings)
        slot = &EmptyBuilding;
}

CProvince::~CProvince()
{
    for (CBuilding*& slot : buildings) {
        if (slot != &EmptyBuilding)
            delete slot;
        slot = &EmptyBuilding;
    }
    delete port_units;
}

int32_t CProvince::HandleEvent(CKVEvent* event)
{
    return CRegisteredReceiver::HandleEvent(event);
}

void CreateProvinceArray(int32_t count)
{
    DestroyProvinceArray();
    if (count < 1)
        count = 1;
    const int32_t records = count + kBorderPseudoProvinces;
    ProvinceArray = new CProvince[static_cast<size_t>(records)];
    for (int32_t i = 0; i < records; ++i)
        ProvinceArray[i].SetIdentifier(static_cast<uint32_t>(i));
    ProvinceCount = count;
    ProvinceRecordCount = records;
}

void DestroyProvinceArray()
{
    delete[] ProvinceArray;
    ProvinceArray = nullptr;
    ProvinceCount = 0;
    ProvinceRecordCount = 0;
}

void CProvince::SetIdentifier(uint32_t provinceId)
{
    identifier = provinceId;
    SetIdKind(kKindProvince, provinceId);
}

bool ProvincesHaveSameId(const CProvince* a, const CProvince* b)
{
    if (!a || !b)
        return a == b;
    return a->identifier == b->GetId().id;
}

void CProvince::SetPort(int32_t seaZone)
{
    delete port_units;
    port_units = nullptr;
    sea_zone = seaZone > 0 ? seaZone : 0;
    if (sea_zone > 0)
        port_units = new CPortUnitHolder(sea_zone);
}

void CProvince::SetBuilding(CBuilding* building)
{
    if (!building || building->type <= kBuildingNone || building->type >= kBuildingSlotCount) {
        delete building;
        return;
    }
    CBuilding*& slot = buildings[building->type];
    if (slot != &EmptyBuilding && slot != building)
        delete slot;
    slot = building;
    building->location = static_cast<int32_t>(identifier);
}

int32_t CProvince::GetAALevel() const
{
    if (!owner)
        return 0;
    return static_cast<int32_t>(buildings[kBuildingAntiAir]->size);
}

CBuilding* CProvince::GetNavalBase() const
{
    CBuilding* base = buildings[kBuildingNavalBase];
    return base->type == kBuildingNavalBase ? base : nullptr;
}

bool CProvince::HasEnemyUnits(uint32_t countryId) const
{
    for (CLinkedListNode<CUnit*>* n = units.head; n; n = n->next) {
        const CUnit* u = n->value;
        if (!u->retreating && u->GetOwner() && u->GetOwner()->IsAtWarWith(countryId))
            return true;
    }
    return false;
}

float CProvince::GetNavalDistance(int32_t otherId) const
{
    if (!IsProvinceIdInMap(otherId))
        return 0.0f;
    int32_t a = naval_index;
    int32_t b = GetProvince(static_cast<uint32_t>(otherId))->naval_index;
    if (a < 0 || b < 0 || a >= NavalDistanceSize || b >= NavalDistanceSize)
        return 0.0f;
    size_t at = static_cast<size_t>(a) * static_cast<size_t>(NavalDistanceSize) + static_cast<size_t>(b);
    return at < NavalDistanceTable.size() ? NavalDistanceTable[at] : 0.0f;
}

bool CProvince::IsStraitClosedTo(const CCountry* country) const
{
    if (!country)
        return false;
    int32_t guard;
    bool friendRule = false;
    switch (identifier) {
    case 2430:
        guard = 348;
        break;
    case 2453:
        guard = 900;
        break;
    case 2575:
        guard = 889;
        break;
    case 290:
        guard = 294;
        break;
    case 397:
        guard = 409;
        friendRule = true;
        break;
    default:
        return false;
    }
    // A smaller map has no such guard: the strait stays open.
    if (!IsValidProvinceId(guard))
        return false;
    const CCountry* holder = GetProvince(static_cast<uint32_t>(guard))->controller;
    if (!holder)
        return false;
    if (friendRule)
        return !holder->IsFriendly(country->GetIndex());
    return holder->IsAtWarWith(country->GetIndex());
}

namespace {

bool IsStraitOpen(int32_t strait, const CCountry* country)
{
    return !IsValidProvinceId(strait) || !GetProvince(static_cast<uint32_t>(strait))->IsStraitClosedTo(country);
}

}  // namespace

bool CProvince::CanSailTo(const CCountry* country, int32_t targetId) const
{
    if (!IsProvinceIdInMap(targetId))
        return false;
    const int32_t r = region;
    const int32_t t = GetProvince(static_cast<uint32_t>(targetId))->region;
    if (t == r || r < 99 || r > 103)
        return true;
    const bool tMed = t >= 101 && t <= 103;
    if (r == 99) {
        if (!IsStraitOpen(397, country))
            return false;
        if (tMed)
            return true;
        return IsStraitOpen(2430, country) || IsStraitOpen(2453, country);
    }
    if (r == 100)
        return IsStraitOpen(290, country);
    if (tMed)
        return true;
    if (t == 99)
        return IsStraitOpen(397, country);
    return IsStraitOpen(2430, country) || IsStraitOpen(2453, country);
}

bool CProvince::IsSeaPassageOpen(const CCountry* country, int32_t otherId) const
{
    if (!IsProvinceIdInMap(otherId))
        return false;
    const CProvince* other = GetProvince(static_cast<uint32_t>(otherId));
    if (!IsWater() || !other->IsWater())
        return false;
    return other->CanSailTo(country, static_cast<int32_t>(identifier)) && CanSailTo(country, otherId);
}

uint32_t CProvince::SetController(CCountry* newController, uint8_t)
{
    CCountry* old = controller;
    if (old == newController)
        return 0;
    controller = newController;
    if (old)
        old->controlled_provinces.Remove(identifier);
    if (newController)
        newController->controlled_provinces.AddTail(identifier);
    InvalidateMap();
    OnProvinceControllerChanged(this, newController, old);
    return 1;
}

void CProvince::SetOwner(CCountry* newOwner, uint8_t)
{
    CCountry* old = owner;
    if (old == newOwner)
        return;
    owner = newOwner;
    if (old)
        old->owned_provinces.Remove(identifier);
    if (newOwner)
        newOwner->owned_provinces.AddTail(identifier);
}

void CProvince::UpdateSupplySource()
{
    // The supply search belongs to the supply system; without it the source stays as it is.
    if (IsWater() || !controller)
        return;
}
