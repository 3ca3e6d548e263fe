#include "map/PathFinder.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "country/Country.h"
#include "country/Diplomacy.h"
#include "country/ProvinceDistance.h"
#include "database/GlobalData.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "units/Division.h"
#include "units/Unit.h"

CPathOpenList PathOpenList;

bool CPathOpenList::Before(CProvince* a, CProvince* b) const
{
    return a->path_estimate < b->path_estimate;
}

namespace {

// At or below this an estimated total means "no path known yet".
constexpr double kNoPathKnown = 0.0001;

CCountry* OwnerOf(CUnit* mover)
{
    return mover ? mover->GetOwner() : nullptr;
}

uint32_t IdOf(const CCountry* country)
{
    return country->GetIndex();
}

void ClearSearchFields(CProvince* p)
{
    p->path_parent = nullptr;
    p->path_cost = 0.0f;
    p->path_estimate = 0.0f;
    p->path_in_open = 0;
    p->path_by_sea = 0;
}

// A naval unit that closes a river or sea crossing: not retreating, at war with the mover's owner,
// with at least one division and not only transports.
bool BlocksCrossing(const CUnit* unit, uint32_t ownerId)
{
    if (!unit->IsNavalUnit() || unit->retreating)
        return false;
    const CCountry* owner = unit->GetOwner();
    if (!owner || !owner->IsAtWarWith(ownerId))
        return false;
    int32_t divisions = unit->divisions.GetCount();
    return divisions >= 1 && unit->CountDivisionsOfBaseType(kDivisionBaseTransport) < divisions;
}

bool BlocksCanal(const CUnit* unit, uint32_t ownerId)
{
    if (!unit->IsLandUnit() || unit->retreating)
        return false;
    const CCountry* owner = unit->GetOwner();
    return owner && owner->IsAtWarWith(ownerId) && unit->divisions.GetCount() >= 1;
}

// The ratio of the game's reference value for a mission kind to the owner's own; 1 for an owner
// value of 0.
double MissionFactor(const CCountry* owner, int32_t missionKind)
{
    int slot = MissionValueSlot(missionKind);
    if (slot < 0)
        return 1.0;
    float own = owner->mission_values[slot];
    if (own == 0.0f)
        return 1.0;
    return GlobalData.mission_reference_values[slot] / own;
}

int32_t HoursFrom(double hours)
{
    if (!(hours < CPathFinder::kNoSpeedHours))
        return CPathFinder::kNoSpeedHours;
    if (hours <= -CPathFinder::kNoSpeedHours)
        return -CPathFinder::kNoSpeedHours;
    return static_cast<int32_t>(hours);  // toward zero
}

}  // namespace

bool CPathFinder::IsValidRequest(CUnit*, CProvince* start, CProvince* goal)
{
    if (!start || !goal)
        return false;
    return !goal->ignored && start->identifier != goal->identifier && start->identifier != 0 && goal->identifier != 0;
}

bool CPathFinder::IsGoal(CUnit*, CProvince* goal, CProvince* node)
{
    return node->identifier == goal->identifier;
}

void CPathFinder::OnNodeReached(CProvince*) {}

bool CPathFinder::AcceptStep(CUnit* mover, CProvince*, CProvince* current, CProvince* nb,
                             const CNeighbourRecord& record)
{
    if (nb == current->path_parent || nb->identifier == 0 || nb->ignored)
        return false;
    CCountry* owner = OwnerOf(mover);
    if (!owner)
        return true;
    const uint32_t ownerId = IdOf(owner);
    if (mover->IsLandUnit() && record.kind == kConnectionImpassable)
        return false;
    if ((record.kind == kConnectionRiver || record.kind == kConnectionSea) && IsValidProvinceId(record.through)) {
        for (CLinkedListNode<CUnit*>* n = GetProvince(record.through)->units.head; n; n = n->next)
            if (BlocksCrossing(n->value, ownerId))
                return false;
    }
    if (record.kind == kConnectionCanal && IsValidProvinceId(record.through)) {
        CProvince* through = GetProvince(record.through);
        if (through->controller && through->controller->IsAtWarWith(ownerId))
            return false;
        for (CLinkedListNode<CUnit*>* n = through->units.head; n; n = n->next)
            if (BlocksCanal(n->value, ownerId))
                return false;
    }
    CCountry* from = current->controller;
    CCountry* to = nb->controller;
    if (from && to && to->IsAtWarWith(ownerId) && !from->IsAtWarWith(ownerId) && from != to &&
        !from->IsAtWarWith(IdOf(to)))
        return false;
    if (to) {
        const uint32_t toId = IdOf(to);
        if (!owner->IsAtWarWith(toId) && !owner->IsFriendly(toId) &&
            !(owner->diplomacy && owner->diplomacy->HasMilitaryAccess(toId)))
            return false;
    }
    return true;
}

float CPathFinder::StepCost(CUnit* mover, CProvince*, CProvince* nb, const CNeighbourRecord& record)
{
    float c = static_cast<float>(GetTerrainMovementCost(nb->terrain));
    if (c <= 0.00001f)
        c = 1.0f;
    if (record.kind == kConnectionRiver)
        c += 0.5f;
    else if (record.kind == kConnectionSea || record.kind == kConnectionCanal)
        c += 0.75f;
    CCountry* owner = OwnerOf(mover);
    if (nb->controller && owner && mover->IsLandUnit() && nb->controller->IsAtWarWith(IdOf(owner))) {
        c = static_cast<float>(c + 0.1);
        if (nb->visible && mover->AsLandUnit()->IsEnemyInProvince(nb))
            return c + 10.0f;
    }
    return c;
}

float CPathFinder::EstimateCost(CUnit*, CProvince* node, CProvince* goal)
{
    double d = GetProvinceDistance(node->identifier, goal->identifier);
    return static_cast<float>(d * (node->IsWater() ? 0.002 : 0.012));
}

bool CPathFinder::FindPath(CUnit* mover, CProvince* start, CProvince* goal)
{
    RemoveAll();
    if (!IsValidRequest(mover, start, goal))
        return false;

    start->path_parent = nullptr;
    OnNodeReached(start);
    start->path_cost = 0.0f;
    start->path_estimate = EstimateCost(mover, start, goal);
    PathOpenList.Push(start);
    start->path_in_open = 1;

    while (!PathOpenList.IsEmpty()) {
        CProvince* current = PathOpenList.Pop();
        current->path_in_open = 0;
        if (IsGoal(mover, goal, current)) {
            // Parents lead back to the start; the bound keeps a bad parent chain from looping.
            int32_t guard = GetProvinceCount();
            for (CProvince* p = current; p->path_parent && p != start && guard-- > 0; p = p->path_parent)
                AddHead(p);
            ResetSearch(start);
            PathOpenList.count = 0;
            return true;
        }
        for (const CNeighbourRecord& record : current->neighbours) {
            if (!IsProvinceIdInMap(record.id))
                continue;
            CProvince* nb = GetProvince(record.id);
            if (!AcceptStep(mover, goal, current, nb, record))
                continue;
            float g = current->path_cost + StepCost(mover, current, nb, record);
            if (nb->path_estimate <= kNoPathKnown || g < nb->path_cost) {
                nb->path_parent = current;
                OnNodeReached(nb);
                nb->path_cost = g;
                nb->path_estimate = g + EstimateCost(mover, nb, goal);
                // An entry already in the open list keeps its place.
                if (!nb->path_in_open) {
                    PathOpenList.Push(nb);
                    nb->path_in_open = 1;
                }
            }
        }
    }
    ResetSearch(start);
    PathOpenList.count = 0;
    return false;
}

void CPathFinder::ResetSearch(CProvince* start)
{
    // Depth first over the touched provinces, with a stack of (province, next record) in place of
    // recursion: the same visiting order without the depth.
    struct Frame {
        CProvince* province;
        size_t next;
    };
    static std::vector<Frame> stack;
    stack.clear();
    ClearSearchFields(start);
    stack.push_back({start, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.province->neighbours.size()) {
            stack.pop_back();
            continue;
        }
        const CNeighbourRecord& record = top.province->neighbours[top.next++];
        if (!IsProvinceIdInMap(record.id))
            continue;
        CProvince* q = GetProvince(record.id);
        if (q->path_estimate > kNoPathKnown) {
            ClearSearchFields(q);
            stack.push_back({q, 0});
        }
    }
}

const CNeighbourRecord* CPathFinder::FindStepRecord(CUnit* unit, CProvince* from, CProvince* to)
{
    for (const CNeighbourRecord& record : from->neighbours) {
        if (record.id != static_cast<int32_t>(to->identifier))
            continue;
        if (unit->IsLandUnit()) {
            if (record.kind == kConnectionImpassable)
                continue;
            return &record;
        }
        if (!unit->IsNavalUnit())
            return &record;
        const bool fromSea = from->area > kLakeArea;
        const bool toSea = to->area > kLakeArea;
        if ((fromSea && toSea) || (fromSea && !to->IsWater() && to->sea_zone == static_cast<int32_t>(from->identifier)) ||
            (!from->IsWater() && toSea && from->sea_zone == static_cast<int32_t>(to->identifier)))
            return &record;
    }
    return nullptr;
}

int32_t CPathFinder::GetStepTime(CUnit* unit, CProvince* from, CProvince* to, const CNeighbourRecord& record)
{
    CCountry* owner = unit->GetOwner();
    const uint32_t ownerId = owner ? IdOf(owner) : 0;
    const bool land = unit->IsLandUnit();
    const bool computer = owner && owner->IsComputerControlled();
    auto atWar = [&](const CCountry* c) { return owner && c && c->IsAtWarWith(ownerId); };
    auto friendly = [&](const CCountry* c) { return owner && c && c->IsFriendly(ownerId); };

    if (unit->IsNavalUnit() && (from->IsOcean() != to->IsOcean())) {
        float speed = unit->GetSpeed(to);
        if (!(speed > 0.0f))
            return kNoSpeedHours;
        return HoursFrom(100.0 / speed);
    }
    if (land && computer) {
        if (to->IsOcean())
            return 1;
        if (from->IsOcean() && !to->IsWater() && friendly(to->controller))
            return 1;
    }
    float d = static_cast<float>(GetProvinceDistance(from->identifier, to->identifier) * 100.0);
    if (land && !to->IsWater()) {
        d = static_cast<float>(d * (2.4 - to->GetInfrastructure()));
        if (record.kind == kConnectionRiver)
            d = static_cast<float>(d * 1.25);
        else if (record.kind == kConnectionSea || record.kind == kConnectionCanal)
            d = static_cast<float>(d * 1.33);
    }
    if (d < 1.0f)
        d = 1.0f;
    float s;
    if (land && (from->IsWater() != to->IsWater())) {
        s = 4.0f;
        d = 100.0f;
        if (from->port_units) {
            if (friendly(from->controller))
                d = 50.0f;
        } else if (to->port_units) {
            if (friendly(to->controller))
                d = 50.0f;
        }
        if (atWar(to->controller))
            d = static_cast<float>(2.0 * d * (1.0 + 0.1 * unit->divisions.GetCount()));
    } else {
        s = unit->GetSpeed(to);
    }
    if (land && !from->IsWater() && !to->IsWater() && atWar(to->controller))
        d = static_cast<float>(d * 1.25);
    const int32_t mission = unit->mission.kind;
    if (owner) {
        if (!unit->retreating && (mission == MISSION_RESERVES || mission == MISSION_SUPPORT_DEFENSE) &&
            to->controller && !to->controller->IsAtWarWith(ownerId))
            d = static_cast<float>(d * MissionFactor(owner, mission));
        if (mission == MISSION_ATTACK || mission == MISSION_SUPPORT_ATTACK || mission == MISSION_NAVAL_SCRAMBLE)
            d = static_cast<float>(d * MissionFactor(owner, mission));
    }
    if (!unit->retreating && unit->HasDivisionWithoutOil() && !(unit->IsNavalUnit() && computer))
        d = static_cast<float>(d * GlobalData.no_oil_movement_factor);
    if (!(s > 0.0f))
        return kNoSpeedHours;
    int32_t hours = HoursFrom(static_cast<double>(d) / s);
    return hours < 1 ? 1 : hours;
}

int32_t CPathFinder::GetTravelTime(CUnit* unit, CProvince* from, CProvince* to)
{
    if (!unit || !from || !to)
        return 1;
    if (const CNeighbourRecord* record = FindStepRecord(unit, from, to))
        return GetStepTime(unit, from, to, *record);
    if (!FindPath(unit, from, to))
        return 1;
    // Sum over a copy: a step's time must not start another search on this finder.
    std::vector<CProvince*> path;
    path.reserve(static_cast<size_t>(GetCount()));
    for (CLinkedListNode<CProvince*>* n = head; n; n = n->next)
        path.push_back(n->value);
    int64_t total = 0;
    CProvince* prev = from;
    for (CProvince* p : path) {
        const CNeighbourRecord* record = FindStepRecord(unit, prev, p);
        if (!record) {
            // A pair no record counts as a step (two sea zones of the lake area): any record
            // between them, else one hour.
            for (const CNeighbourRecord& r : prev->neighbours)
                if (r.id == static_cast<int32_t>(p->identifier)) {
                    record = &r;
                    break;
                }
        }
        int32_t t = record ? GetStepTime(unit, prev, p, *record) : 1;
        total += t < 1 ? 1 : t;
        prev = p;
    }
    return total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}
