#include <algorithm>
#include <cstdint>
#include <vector>

#include "combat/Combat.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "map/ProvinceListGains.h"
#include "map/SeaGeographyEpoch.h"
#include "scenario/GameSession.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {
constexpr uint32_t kLandPartisanId = 343;
// Our share of a neighbouring battle must fall below this before a reserve joins it.
constexpr float kReserveShare = 0.4f;

bool IsSideOurs(const CCombatSide& side, const CCountry* owner)
{
    if (!owner)
        return false;
    for (auto* n = side.countries.head; n; n = n->next) {
        const CCountry* c = GetCountry(n->value);
        if (!c)
            continue;
        if (c == owner || (c->GetAlliance() && c->GetAlliance() == owner->GetAlliance()))
            return true;
    }
    return false;
}

bool SideHasUnitOf(const CCombatSide& side, const CCountry* owner)
{
    const CUnitList* units = side.Units();
    for (auto* n = units ? units->head : nullptr; n; n = n->next)
        if (n->value && n->value->GetOwner() == owner)
            return true;
    return false;
}

// The last land battle of the province whose given side is ours.
Combat* LastOwnLandCombat(const CProvince* province, int32_t sideIndex, const CCountry* owner)
{
    Combat* kept = nullptr;
    if (!province || !province->combats)
        return nullptr;
    for (auto* n = province->combats->head; n; n = n->next)
        if (n->value && n->value->kind == kCombatLand && IsSideOurs(*(sideIndex ? n->value->defender : n->value->attacker), owner))
            kept = n->value;
    return kept;
}

// A controller-less target is neither at war nor friendly.
bool IsControllerAtWarWith(const CProvince* province, const CUnit* unit)
{
    return province && province->controller && province->controller->IsAtWarWith(unit->ownerId);
}

bool HasCombatIn(int32_t provinceId)
{
    return IsProvinceIdInMap(provinceId) && GetProvince(static_cast<uint32_t>(provinceId))->HasCombat();
}

// The first neighbour of a province whose unit list holds a partisan unit. Whether a list holds one
// reads only the province's terrain, the nodes of its list and those units' owner indexes. A
// neighbour found without one is kept so, with the count of partisan nodes its list had gained by
// then (ProvinceListGains.h; the stack's own insertions count them): while that count stands and no
// unit's owner index was set to the partisans' anywhere, every node its list gained since is
// another's, so it holds none still.
// One found holding one is looked at again each time. Garrisons ask each hour and partisans are
// rarely next door; the gain counts sit in one array where the neighbours' own lines and records are
// cold, so the neighbour ids of each province asked from are kept too, while the map's records stand
// (every change of a neighbour record moves SeaGeographyEpoch).
static_assert(kLandPartisanId == kHighestCountryId, "partisan gains are counted for the highest country's units");
class CPartisanPresence {
public:
    uint32_t FirstNeighbourHolding(const CProvince* here)
    {
        if (partisanSets_ != CUnitOwnerId::SetsTo(kLandPartisanId) || epoch_ != SeaGeographyEpoch ||
            array_ != ProvinceArray || rows_.size() != static_cast<size_t>(std::max(ProvinceCount, 0))) {
            rows_.assign(static_cast<size_t>(std::max(ProvinceCount, 0)), Row{});
            entries_.clear();
            partisanSets_ = CUnitOwnerId::SetsTo(kLandPartisanId);
            epoch_ = SeaGeographyEpoch;
            array_ = ProvinceArray;
        }
        if (!ProvinceArray || here < ProvinceArray || here >= ProvinceArray + rows_.size())
            return FirstNeighbourLooked(here);
        Row& row = rows_[static_cast<size_t>(here - ProvinceArray)];
        if (row.size == kUnbuilt) {
            row.begin = static_cast<uint32_t>(entries_.size());
            for (const CNeighbourRecord& record : here->neighbours)
                if (IsProvinceIdInMap(record.id))
                    entries_.push_back(Entry{.id = static_cast<uint32_t>(record.id)});
            row.size = static_cast<uint32_t>(entries_.size()) - row.begin;
        }
        for (Entry* e = entries_.data() + row.begin, *last = e + row.size; e != last; ++e) {
            const uint32_t gains = ProvincePartisanGainsOf(e->id);
            if (e->seenEmpty && e->gains == gains)
                continue;
            e->seenEmpty = !Look(GetProvince(e->id));
            e->gains = gains;
            if (!e->seenEmpty)
                return e->id;
        }
        return 0;
    }

private:
    static constexpr uint32_t kUnbuilt = UINT32_MAX;
    struct Row {
        uint32_t begin = 0;
        uint32_t size = kUnbuilt;
    };
    struct Entry {
        uint32_t id = 0;
        uint32_t gains = 0;      // the province's partisan gains when last looked at
        bool seenEmpty = false;  // no partisan unit then
    };
    static bool Look(const CProvince* p)
    {
        if (p->IsWater())
            return false;
        for (auto* n = p->units.head; n; n = n->next)
            if (n->value && n->value->ownerId == kLandPartisanId)
                return true;
        return false;
    }
    static uint32_t FirstNeighbourLooked(const CProvince* here)
    {
        for (const CNeighbourRecord& record : here->neighbours)
            if (IsProvinceIdInMap(record.id) && Look(GetProvince(static_cast<uint32_t>(record.id))))
                return static_cast<uint32_t>(record.id);
        return 0;
    }
    uint64_t partisanSets_ = 0;
    uint32_t epoch_ = 0;
    const CProvince* array_ = nullptr;
    std::vector<Row> rows_;  // by place in the province array
    std::vector<Entry> entries_;
};

CPartisanPresence PartisanPresence;

uint32_t FindPartisanNeighbour(const CProvince* here)
{
    // Without a partisan unit anywhere the walk finds none.
    if (CUnitOwnerId::NoLiveUnitsWith(kLandPartisanId))
        return 0;
    return PartisanPresence.FirstNeighbourHolding(here);
}

// The last neighbouring land battle of ours where our share is below the threshold.
uint32_t FindFailingNeighbourBattle(const CProvince* here, const CCountry* owner)
{
    uint32_t kept = 0;
    for (const CNeighbourRecord& record : here->neighbours) {
        if (!IsProvinceIdInMap(record.id))
            continue;
        const CProvince* p = GetProvince(static_cast<uint32_t>(record.id));
        if (p->IsWater() || !p->HasCombat())
            continue;
        for (auto* n = p->combats->head; n; n = n->next) {
            const Combat* c = n->value;
            if (!c || c->kind != kCombatLand)
                continue;
            const bool first = SideHasUnitOf(*c->attacker, owner);
            if (!first && !SideHasUnitOf(*c->defender, owner))
                continue;
            const float share = first ? c->GetBalance() : 1.0f - c->GetBalance();
            if (share < kReserveShare)
                kept = static_cast<uint32_t>(record.id);
        }
    }
    return kept;
}
}  // namespace

void CMission::ExecuteLand(CLandUnit* landUnit)
{
    CUnit* unit = landUnit;
    if (!unit || !IsHost())
        return;
    if (unit->retreating) {
        Cancel(unit);
        return;
    }
    CCountry* owner = unit->GetOwner();
    const CProvince* targetProvince = GetTargetProvince();
    const bool ready = unit->combats.IsEmpty() && !unit->IsMoving() && !unit->retreating;
    const bool started = Today().IsAtOrAfter(startdate);
    const bool atTarget = static_cast<int32_t>(unit->province) == target;
    switch (type) {
    case MISSION_ATTACK:
        if (started && ready)
            SendMissionMove(unit, static_cast<uint32_t>(target));
        if (atTarget)
            Cancel(unit);
        break;
    case MISSION_SUPPORT_ATTACK:
        if (ready && started) {
            if (LastOwnLandCombat(targetProvince, 0, owner))
                SendMissionMove(unit, static_cast<uint32_t>(target));
        } else if (unit->IsMoving() && !unit->retreating && location == target && !HasCombatIn(target)) {
            SendClearTask(unit);
        }
        if (!IsControllerAtWarWith(targetProvince, unit))
            Cancel(unit);
        break;
    case MISSION_SUPPORT_DEFENSE:
        if (ready && started) {
            if (LastOwnLandCombat(targetProvince, 1, owner))
                SendMissionMove(unit, static_cast<uint32_t>(target));
            else if (atTarget)
                Cancel(unit);
            return;
        }
        if (unit->IsMoving() && !unit->retreating) {
            if (location == target && !HasCombatIn(target))
                SendClearTask(unit);
            return;
        }
        if (IsControllerAtWarWith(targetProvince, unit))
            Cancel(unit);
        break;
    case MISSION_RESERVES:
        if (ready && started) {
            const CProvince* here = unit->GetProvince();
            if (!here)
                return;
            if (!atTarget) {
                if (!here->HasCombat())
                    SendMissionMove(unit, static_cast<uint32_t>(target));
                return;
            }
            if (const uint32_t battle = FindFailingNeighbourBattle(here, owner))
                SendMissionMove(unit, battle);
        } else if (unit->IsMoving() && !unit->retreating && location != target && !HasCombatIn(location)) {
            SendClearTask(unit);
        }
        break;
    case MISSION_ANTI_PARTISAN_DUTY: {
        if (!unit->combats.IsEmpty())
            return;
        if (unit->IsMoving()) {
            if (atTarget)
                SendMissionMove(unit, unit->province);
            return;
        }
        const CProvince* here = unit->GetProvince();
        const uint32_t partisans = here ? FindPartisanNeighbour(here) : 0;
        if (partisans)
            SendMissionMove(unit, partisans);
        else if (!atTarget)
            SendMissionMove(unit, static_cast<uint32_t>(target));
        break;
    }
    case MISSION_PLANNED_DEFENSE:
        if (atTarget)
            Cancel(unit);
        if (IsControllerAtWarWith(targetProvince, unit))
            Cancel(unit);
        break;
    default:
        break;
    }
}
