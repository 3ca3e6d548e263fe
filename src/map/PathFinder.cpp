#include "map/PathFinder.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/ProvinceDistance.h"
#include "database/GlobalData.h"
#include "map/PathFinderCache.h"
#include "map/PathFinderRules.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "units/Division.h"
#include "units/Unit.h"

CPathOpenList PathOpenList;
CPathSearchCache PathSearchCache;


namespace {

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

// Set while an earlier search may have left search fields behind; the walk from the start then
// stays the only reset.
bool StaleFieldsPossible = false;

bool AllSearchFieldsClear()
{
    for (int32_t id = 0; id < GetProvinceCount(); ++id) {
        const CProvince* p = GetProvince(static_cast<uint32_t>(id));
        if (p->path_parent || p->path_cost != 0.0f || p->path_estimate != 0.0f || p->path_in_open || p->path_by_sea)
            return false;
    }
    return true;
}

// The same reset as the walk from the start (ResetSearch), without walking every neighbour.
// The walk clears the start and every province reached from it over neighbour records through
// provinces whose estimate is above kNoPathKnown. With all fields zero before the search, the
// provinces with such an estimate are touched ones, and every touched province hangs by a chain
// of touched provinces from the start (each was met as a neighbour of one taken from the open
// list). So when every touched province still has its estimate above kNoPathKnown, the walk
// clears exactly the touched list, and clearing, which sets constants, does not depend on order.
// Otherwise (a province reached at an estimate of about 0) the walk itself runs, as before.
void ClearTouched(std::vector<CProvince*>& Touched, CProvince* start)
{
    bool exact = !StaleFieldsPossible;
    for (size_t i = 1; exact && i < Touched.size(); ++i)
        if (Touched[i] != start && !(Touched[i]->path_estimate > pathrules::kNoPathKnown))
            exact = false;
    if (exact) {
        for (CProvince* p : Touched)
            pathrules::ClearSearchFields(p);
    } else {
        CPathFinder::ResetSearch(start);
        StaleFieldsPossible = !AllSearchFieldsClear();
    }
    Touched.clear();
}

}  // namespace

std::vector<CProvince*> CPathFinder::touched_;

bool CPathFinder::SearchFieldsClear()
{
    return !StaleFieldsPossible;
}

bool CPathFinder::IsValidRequest(CUnit* mover, CProvince* start, CProvince* goal)
{
    return pathrules::CommonIsValidRequest(mover, start, goal);
}

bool CPathFinder::IsGoal(CUnit* mover, CProvince* goal, CProvince* node)
{
    return pathrules::CommonIsGoal(mover, goal, node);
}

void CPathFinder::OnNodeReached(CProvince*) {}

bool CPathFinder::AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                             const CNeighbourRecord& record)
{
    return pathrules::CommonAcceptStep(mover, goal, current, nb, record);
}

float CPathFinder::StepCost(CUnit* mover, CProvince* current, CProvince* nb, const CNeighbourRecord& record)
{
    return pathrules::CommonStepCost(mover, current, nb, record);
}

float CPathFinder::EstimateCost(CUnit* mover, CProvince* node, CProvince* goal)
{
    return pathrules::CommonEstimateCost(mover, node, goal);
}

void CPathFinder::EndSearch(CProvince* start)
{
    ClearTouched(touched_, start);
    PathOpenList.count = 0;
}

bool CPathFinder::Search(CUnit* mover, CProvince* start, CProvince* goal)
{
    return SearchAs<CPathFinder, false>(mover, start, goal);
}

bool CPathFinder::FindPath(CUnit* mover, CProvince* start, CProvince* goal)
{
    RemoveAll();
    // Country answers are kept for this search only.
    struct CacheScope {
        explicit CacheScope(CUnit* mover) { PathSearchCache.Begin(mover); }
        ~CacheScope() { PathSearchCache.End(); }
    } cacheScope(mover);
    if (!IsValidRequest(mover, start, goal))
        return false;
    return Search(mover, start, goal);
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
    pathrules::ClearSearchFields(start);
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
        if (q->path_estimate > pathrules::kNoPathKnown) {
            pathrules::ClearSearchFields(q);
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
    const uint32_t ownerId = owner ? pathrules::IdOf(owner) : 0;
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
    // The neighbour's distance as GetProvinceDistance gives it, from the table of neighbour steps.
    float d = static_cast<float>(GetNeighbourStepDistance(from, to, record) * 100.0);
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
    const int32_t mission = unit->mission.type;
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
