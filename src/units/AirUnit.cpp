// An air group: its paratroopers, its base and range, where it may fly and where it falls back to.
#include <algorithm>
#include <cmath>

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/ProvinceDistance.h"
#include "database/Difficulty.h"
#include "engine/GameTimer.h"
#include "map/Building.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Ids are unsigned here while ProvinceAt takes a signed one, so an id above 0x7fffffff, which
// would turn negative in the cast, gives null instead.
CProvince* AirProvinceAt(uint32_t id)
{
    return id <= 0x7fffffffu ? ProvinceAt(static_cast<int32_t>(id)) : nullptr;
}

/** The second alliance flag of the country's relation toward the other. */
bool AirCoAllied(const CCountry* country, const CCountry* other)
{
    // The other's index is tested against the table size before it picks a relation. A missing
    // country or missing diplomacy counts as not allied, so callers may pass the null owner or
    // controller of a province.
    if (!country || !other || !country->GetDiplomacy() || other->GetIndex() >= uint32_t(kCountryTableSize))
        return false;
    const CRelation* r = country->GetDiplomacy()->GetRelation(other->GetIndex());
    return r && r->same_side;
}

bool AirHasBaseType(const CUnit& unit, int32_t baseType)
{
    for (const CLinkedListNode<CDivision*>* n = unit.divisions.head; n; n = n->next)
        if (n->value && n->value->base_type == baseType)
            return true;
    return false;
}

// Gives a unit that has just boarded an empty mission at its carrier's province.
void AirResetMissionAboard(CUnit* unit, uint32_t location)
{
    unit->mission.Set(MISSION_NONE, static_cast<int32_t>(location), 0.02f, 1, 0, CGameDate(), CGameDate(), -1, 0, 1, 0,
                      -1.0f, 1);
}

}  // namespace

CAirUnit::CAirUnit(CCountry* unitOwner) : CUnit(unitOwner) {}

CAirUnit::~CAirUnit()
{
    // Paratroopers still aboard die with the group. Each leaves the list and loses its carrier
    // link before it is deleted, so neither side points at the other during the deletion.
    while (carriedLand.head) {
        CUnit* cargo = carriedLand.head->value;
        carriedLand.RemoveNode(carriedLand.head);
        if (cargo) {
            if (cargo->carrier == this)
                cargo->carrier = nullptr;
            delete cargo;
        }
    }
    if (CNavalUnit* fleet = GetCarryingFleet())
        fleet->RemoveAirUnit(this);
    if (CAirBase* home = GetBaseAirBase())
        home->based_units.Remove(GetId());
}

CCountry* CAirUnit::SetOwner(CCountry* country)
{
    if (country)
        RefreshCounter();
    return CUnit::SetOwner(country);
}

// --- Paratroopers ---

int32_t CAirUnit::GetFreeTransportCapacity() const
{
    // Summed as a float so that fractions of several wings add up, and cut to a whole number only
    // at the end: three wings of 0.5 with one division aboard leave 0.5, which gives 0. An
    // overloaded group gives a negative number, such as 1 - 3 = -2.
    float capacity = 0.0f;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value)
            capacity += n->value->transport_capability;
    int32_t carried = 0;
    for (const CLinkedListNode<CUnit*>* n = carriedLand.head; n; n = n->next)
        if (n->value)
            carried += n->value->GetDivisionCount();
    return static_cast<int32_t>(capacity - static_cast<float>(carried));
}

bool CAirUnit::CanCarry(const CUnit* landUnit) const
{
    // A unit already aboard any carrier is refused. LoadParatroopers itself tests no capacity, so
    // the limit holds only where this is asked first.
    if (!landUnit || landUnit->carrier)
        return false;
    return GetFreeTransportCapacity() >= landUnit->GetCountedDivisions();
}

void CAirUnit::LoadParatroopers(CUnit* landUnit)
{
    CLandUnit* army = landUnit ? landUnit->AsLandUnit() : nullptr;
    if (!army || carriedLand.Contains(army))
        return;
    // Off any other carrier first: a unit stands in one carrier list only.
    if (CNavalUnit* fleet = army->GetCarryingFleet())
        fleet->RemoveLandUnit(army);
    else if (CAirUnit* other = army->GetCarryingAirUnit())
        other->carriedLand.Remove(army);
    army->carrier = nullptr;
    carriedLand.AddTail(army);
    if (CProvince* was = AirProvinceAt(army->province))
        was->RemoveUnit(army);
    army->carrier = this;
    army->dig_in = 0.0f;
    // Copied while the army still has its old province, before DisembarkAt is given province 0.
    army->prevProvince = army->province;
    army->DisembarkAt(0, nullptr);
    AirResetMissionAboard(army, province);
}

void CAirUnit::DropParatroopers(CUnit* landUnit)
{
    CLandUnit* army = landUnit ? landUnit->AsLandUnit() : nullptr;
    if (!army || !carriedLand.Contains(army))
        return;
    carriedLand.Remove(army);
    army->prevProvince = 0;
    army->dig_in = 0.0f;
    // The army comes down wherever the group is at this moment, not at its base.
    army->DisembarkAt(province, nullptr);
    // The link is cleared only if it still names this group, so a different carrier would be left
    // in place.
    if (army->carrier == this)
        army->carrier = nullptr;
}

bool CAirUnit::AreTransportsReady() const
{
    // Only wings able to transport must be at full organisation, give or take 0.01: with a maximum
    // of 80, 79.995 is ready and 79.9 is not. A group without such wings is ready.
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value && n->value->transport_capability > 0.0f &&
            std::fabs(n->value->organisation - n->value->GetMaxOrganisation()) > 0.01f)
            return false;
    return true;
}

float CAirUnit::GetAirSupplyAmount() const
{
    float amount = 0.0f;
    // Strength works as a percentage: a wing with capability 2 at strength 50 adds 2 * 50 * 0.01 =
    // 1.
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value)
            amount += n->value->transport_capability * n->value->strength * 0.01f;
    return amount;
}

// --- Placement, speed and attrition ---

void CAirUnit::LandAt(uint32_t provinceId, CNavalUnit* fleet)
{
    // Taking it off the fleet clears prevProvince, so the fleet's location is set after it.
    if (fleet && province == 0) {
        fleet->RemoveAirUnit(this);
        prevProvince = fleet->province;
    } else if (!fleet && provinceId != 0 && province == 0) {
        // The caller named no fleet, so the group's own carrier link tells which one it is
        // leaving.
        if (CNavalUnit* carrying = GetCarryingFleet()) {
            carrying->RemoveAirUnit(this);
            prevProvince = carrying->province;
        }
    }
    SetLocation(provinceId);
}

float CAirUnit::GetSpeed(CProvince*) const
{
    // The slowest wing sets the pace. The flag lets the first wing replace the starting value
    // whatever its speed, and an empty group keeps 200000 before the difficulty modifier.
    float slowest = 200000.0f;
    bool any = false;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value && (!any || n->value->max_speed < slowest)) {
            slowest = n->value->max_speed;
            any = true;
        }
    return static_cast<float>(slowest * (1.0 + GetDifficultyModifier(owner, kDifficultyMoveSpeed)));
}

bool CAirUnit::CarriesNuclearBomb() const
{
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value && n->value->flags[kFlagCarriesNuke])
            return true;
    return false;
}

CUnitList* CAirUnit::GetStackList()
{
    // Aboard a fleet the group is stacked with the other groups that fleet carries, not with the
    // units of a province.
    if (CNavalUnit* fleet = GetCarryingFleet())
        return &fleet->carriedAir;
    return CUnit::GetStackList();
}

float CAirUnit::GetAttrition() const
{
    if (const CNavalUnit* fleet = GetCarryingFleet())
        return fleet->GetAttrition();
    return GetAttritionIn(AirProvinceAt(province));
}

float CAirUnit::GetAttritionIn(const CProvince* where) const
{
    if (!where || GetCountedDivisions() <= 0)
        return 0.0f;
    // Land divisions in the province count whoever owns them, each adding 0.01: five give a rate
    // of 0.05, and a group of four counted wings then loses 4 * 0.05 = 0.2 in GetAttritionLoss.
    int32_t land = 0;
    for (const CLinkedListNode<CUnit*>* n = where->units.head; n; n = n->next)
        if (n->value && n->value->IsLandUnit())
            land += n->value->GetCountedDivisions();
    return 0.01f * static_cast<float>(land);
}

float CAirUnit::GetAttritionLoss() const
{
    const float r = GetAttrition();
    return r > 0.0f ? static_cast<float>(GetCountedDivisions()) * r : 0.0f;
}

bool CAirUnit::AdjustMorale()
{
    // Morale moves toward 1.0 by at most 0.3 and never passes it: 0.8 becomes 1.0 and 1.5 becomes
    // 1.2. At exactly 1.0 nothing changes and the result is false.
    const float before = morale;
    if (morale >= 1.0f)
        morale = std::max(1.0f, morale - 0.3f);
    else
        morale = std::min(1.0f, morale + 0.3f);
    UpdateStatusBars();
    return morale != before;
}

// --- Where it may fly ---

bool CAirUnit::CanEnterProvince(uint32_t provinceId) const
{
    const CProvince* p = AirProvinceAt(provinceId);
    if (!p || ownerId == kHighestCountryId || !owner)
        return false;
    // A province lacking an owner or a controller is open. Otherwise the controller decides, not
    // the owner: military access, friendship or war with it lets the group in, and a neutral
    // holder keeps it out.
    if (p->owner && p->controller) {
        const uint32_t holder = p->controller->GetIndex();
        if (owner->GetDiplomacy() && owner->GetDiplomacy()->HasMilitaryAccess(holder))
            return true;
        return p->controller->IsFriendly(owner->GetIndex()) || p->controller->IsAtWarWith(owner->GetIndex());
    }
    return true;
}

uint32_t CAirUnit::FindRetreatProvince(bool)
{
    if (!IsHost() || ownerId == kHighestCountryId)
        return 0;
    // The base comes before any neighbour; the scoring below runs only when the group has no base
    // or is already standing in it.
    if (base != 0 && base != province)
        return base;
    const CProvince* here = AirProvinceAt(province);
    if (!here)
        return 0;
    uint32_t best = 0;
    int32_t bestScore = 0;
    for (const CNeighbourRecord& r : here->neighbours) {
        const CProvince* n = NeighbourOf(r);
        if (!n)
            continue;
        // The highest score wins. Land scores 102 to 116 and so beats any sea province. Control
        // weighs more than ownership: land the group's country only controls gets 112, land it
        // only owns at most 110.
        int32_t score = 0;
        if (n->IsLand() && CanMoveTo(const_cast<CProvince*>(n))) {
            const CCountry* o = n->owner;
            const CCountry* c = n->controller;
            if (!o)
                score = 104;
            else if (o == owner && c == owner)
                score = 116;
            else if (AirCoAllied(owner, o) && AirCoAllied(owner, c))
                score = 114;
            else if (c == owner)
                score = 112;
            else if (AirCoAllied(owner, c))
                score = 110;
            else if (o == owner)
                score = 108;
            else if (AirCoAllied(owner, o))
                score = 106;
            else
                score = 102;
        } else {
            // Land that CanMoveTo refuses comes here too. An ocean province scores 50 only if
            // friendly carriers there have a place left after those already on their way: with
            // room for 3 and 2 incoming, 2 + 1 <= 3 passes, while a third incoming division fails
            // it.
            const int32_t room = n->IsOcean() ? n->units.GetFreeTransportCapacity(owner) : 0;
            if (n->IsOcean() && n->HasNeighbour(static_cast<int32_t>(province)) && room >= 1 &&
                n->units.CountIncomingDivisions(owner, n) + 1 <= room)
                score = 50;
            else if (n->area > kLakeArea)
                score = 45;
            else
                continue;
        }
        // Only a strictly higher score replaces the best, so on a tie the earlier neighbour stays.
        if (best == 0 || score > bestScore) {
            best = n->identifier;
            bestScore = score;
        }
    }
    return best;
}

// --- Range and base ---

float CAirUnit::GetRange() const
{
    // Each wing counts with the smaller of its range and its air limit, and the shortest wing
    // binds the group. Wings of 80000 and 50000 give 50000 * 0.01 = 500; an empty group gives
    // 1000.
    float r = 100000.0f;
    bool any = false;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next) {
        if (!n->value)
            continue;
        float own = n->value->range[0];
        if (const auto* wing = dynamic_cast<const CAirDivision*>(n->value))
            own = std::min(own, wing->air_limit);
        if (!any || own < r) {
            r = own;
            any = true;
        }
    }
    return r * 0.01f;
}

bool CAirUnit::IsInRange(uint32_t provinceId) const
{
    return IsInRange(provinceId, GetRange());
}

bool CAirUnit::IsInRange(uint32_t provinceId, float range) const
{
    // Distance is measured from the base, not from where the group is now, so without a valid base
    // nothing is in range.
    if (!AirProvinceAt(provinceId) || !AirProvinceAt(base))
        return false;
    return GetProvinceDistance(base, provinceId) <= static_cast<double>(range);
}

bool CAirUnit::IsWithinThirdRange(uint32_t provinceId) const
{
    if (!AirProvinceAt(provinceId) || !AirProvinceAt(base))
        return false;
    // The distance is divided, not the range: with a range of 500, a target 1500 away still
    // passes.
    return static_cast<double>(GetRange()) >= GetProvinceDistance(base, provinceId) / 3.0;
}

CAirBase* CAirUnit::GetBaseAirBase() const
{
    // Null when the base id has no province or the province has no air base.
    const CProvince* home = AirProvinceAt(base);
    return home ? dynamic_cast<CAirBase*>(home->GetAirBase()) : nullptr;
}

void CAirUnit::SetBase(uint32_t provinceId)
{
    // The old base's list first, so the group is never listed at two bases.
    if (CAirBase* old = GetBaseAirBase())
        old->based_units.Remove(GetId());
    // GetBaseAirBase reads the base id, so this call must stand between removing from the old list
    // and adding to the new one. The Contains test below keeps the id from being listed twice.
    CUnit::SetBase(provinceId);
    if (CAirBase* now = GetBaseAirBase())
        if (!now->based_units.Contains(GetId()))
            now->based_units.AddTail(GetId());
}

bool CAirUnit::IsAtBaseIdle() const
{
    // The mission is not looked at here; StandsIdleAtBase asks for that as well.
    return province == base && combats.IsEmpty() && movePath.IsEmpty();
}

void CAirUnit::FindNewBase()
{
    // The present base is kept while it has an air base and its controller is not at war with the
    // owner.
    if (const CProvince* home = AirProvinceAt(base))
        if (home->GetAirBase() && home->controller && owner && !home->controller->IsAtWarWith(owner->GetIndex()))
            return;
    int32_t found = 0;
    double best = 99999.0;
    for (int32_t id = 1; id < GetProvinceCount(); ++id) {
        const CProvince* p = ::GetProvince(static_cast<uint32_t>(id));
        if (!p->GetAirBase() || !owner || !owner->CanTraverseProvince(p, 0))
            continue;
        double d = 0.0;
        // Distances are cut to whole numbers, so 120.9 and 120.2 tie and the lower id wins. The
        // province the group stands in counts as 0. A group in no valid province gets 99999 for
        // each candidate, which is not below the starting best, so its base stays unchanged.
        if (static_cast<uint32_t>(id) != province)
            d = AirProvinceAt(province) ? std::trunc(GetProvinceDistance(province, static_cast<uint32_t>(id))) : 99999.0;
        if (d < best) {
            best = d;
            found = id;
        }
    }
    if (found > 0)
        SetBase(static_cast<uint32_t>(found));
}

CNavalUnit* CAirUnit::GetCarrierById() const
{
    // The id may belong to no object or to one that is no unit; both give null.
    auto* unit = dynamic_cast<CUnit*>(FindDynamicObject(carrierId));
    return unit ? unit->AsNavalUnit() : nullptr;
}

// --- Make-up ---

bool CAirUnit::IsStrategicStrikeGroup() const
{
    // The first wing alone decides; the others are not looked at.
    const CDivision* first = divisions.head ? divisions.head->value : nullptr;
    return first && (first->base_type == 14 || first->base_type == 19 || first->base_type == 20);
}

bool CAirUnit::IsFighterGroup() const
{
    // Without this test the loop would call an empty group a fighter group.
    if (divisions.IsEmpty())
        return false;
    // Every wing must be of type 12 or 13, and an empty list entry also fails the group, whereas
    // AirHasBaseType skips such entries.
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (!n->value || (n->value->base_type != 12 && n->value->base_type != 13))
            return false;
    return true;
}

bool CAirUnit::HasNavalBomber() const
{
    // One wing of the type is enough, whatever else flies in the group.
    return AirHasBaseType(*this, 16);
}

bool CAirUnit::HasTacticalBomber() const
{
    return AirHasBaseType(*this, 15);
}
