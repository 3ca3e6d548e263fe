#include <vector>

#include "combat/Combat.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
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

// Whether a land province's unit list holds a partisan unit, as asked since the last change. The
// answer reads only the province's terrain, the nodes of its unit list and those units' owner
// indexes: it holds while no list of units changed anywhere, no unit's owner index was set, no unit
// was made or ended and the map stands. Garrisons next to one another ask of the same provinces,
// and mostly no unit moves between their hours. After a change somewhere, what was seen of a
// province still holds while its own list shows the count and removals it had then: every node
// added raises the count and every node taken off or marked so raises the removals, so the two
// stand still only while its nodes do. Units move somewhere every hour, mostly not next to a
// garrison.
class CPartisanPresence {
public:
    bool HeldIn(int32_t id)
    {
        if (ownerChanges_ != CUnitOwnerId::Changes() || epoch_ != SeaGeographyEpoch || array_ != ProvinceArray ||
            known_.size() != static_cast<size_t>(ProvinceCount)) {
            known_.assign(static_cast<size_t>(ProvinceCount), kUnknown);
            seen_.assign(static_cast<size_t>(ProvinceCount), Seen{});
            unitListChanges_ = CLinkedList<CUnit*>::changes;
            ownerChanges_ = CUnitOwnerId::Changes();
            epoch_ = SeaGeographyEpoch;
            array_ = ProvinceArray;
        } else if (unitListChanges_ != CLinkedList<CUnit*>::changes) {
            known_.assign(known_.size(), kUnknown);
            unitListChanges_ = CLinkedList<CUnit*>::changes;
        }
        uint8_t& known = known_[static_cast<size_t>(id)];
        if (known == kUnknown) {
            const CProvince* p = GetProvince(static_cast<uint32_t>(id));
            Seen& seen = seen_[static_cast<size_t>(id)];
            if (seen.state == kUnknown || seen.count != p->units.count || seen.removals != p->units.removals) {
                seen.state = Look(p) ? kHeld : kNotHeld;
                seen.count = p->units.count;
                seen.removals = p->units.removals;
            }
            known = seen.state;
        }
        return known == kHeld;
    }

private:
    static constexpr uint8_t kUnknown = 0, kNotHeld = 1, kHeld = 2;
    // The answer last looked up for a province, with its list's count and removals then.
    struct Seen {
        uint32_t removals = 0;
        int32_t count = 0;
        uint8_t state = kUnknown;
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
    uint64_t unitListChanges_ = 0;
    uint64_t ownerChanges_ = 0;
    uint32_t epoch_ = 0;
    const CProvince* array_ = nullptr;
    std::vector<uint8_t> known_;  // since the last change of any unit list
    std::vector<Seen> seen_;
};

CPartisanPresence PartisanPresence;

uint32_t FindPartisanNeighbour(const CProvince* here)
{
    // Without a partisan unit anywhere the walk finds none.
    if (CUnitOwnerId::NoLiveUnitsWith(kLandPartisanId))
        return 0;
    for (const CNeighbourRecord& record : here->neighbours)
        if (IsProvinceIdInMap(record.id) && PartisanPresence.HeldIn(record.id))
            return static_cast<uint32_t>(record.id);
    return 0;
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
