// What the combat code asks of a unit about its mission: whether it strikes a province or a port
// now, what its mission is worth in a combat, the flying bombs it used up and the trait its
// battles teach its leader.
#include "combat/Combat.h"
#include "combat/Combat.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

constexpr int32_t kNoTrait = 31;

CProvince* QueryProvince(uint32_t id)
{
    return IsProvinceIdInMap(static_cast<int32_t>(id)) ? ::GetProvince(id) : nullptr;
}

/** The leader trait a combat's terrain teaches; kNoTrait for terrain that teaches none. */
int32_t TerrainTrait(int32_t terrain)
{
    switch (terrain) {
    case TERRAIN_DESERT: return 18;
    case TERRAIN_JUNGLE: return 19;
    case TERRAIN_URBAN: return 20;
    case TERRAIN_FOREST: return 21;
    case TERRAIN_MOUNTAIN: return 22;
    case TERRAIN_HILLS: return 23;
    default: return kNoTrait;
    }
}

}  // namespace

// A strike mission counts as striking the province its location names, not its target. Away from
// the base that match is enough. When the province is also the base, the unit may just be standing
// there, so the rest asks whether it could really fly.
bool CUnit::IsStrikingProvince(uint32_t provinceId)
{
    if (!mission.IsStrikeMission() || mission.location != static_cast<int32_t>(provinceId))
        return false;
    if (provinceId != base)
        return true;
    if (mission.type != MISSION_GROUND_ATTACK && mission.type != MISSION_INTERDICTION)
        return false;
    if (!IsAirUnit() || divisions.IsEmpty())
        return false;
    // A single division without fuel keeps the whole group from counting.
    for (auto* n = divisions.head; n; n = n->next)
        if (n->value && n->value->flags[kFlagNoFuel])
            return false;
    if (!mission.HasStarted() || mission.HasExpired())
        return false;
    const CProvince* here = QueryProvince(province);
    if (!here || IsBadFlyingWeather(here))
        return false;
    if (here->DaylightTestNow() ? !mission.night : !mission.day)
        return false;
    return !mission.IsBelowThresholds(this);
}

// The port is the mission's target, and seaZoneId must be the sea zone that port opens on. Timing
// is judged at the province where the unit itself is, not at the port.
bool CUnit::IsStrikingPortFrom(uint32_t seaZoneId) const
{
    if (mission.type != MISSION_NAVAL_PORT_STRIKE && mission.type != MISSION_NAVAL_AIRBASE_STRIKE)
        return false;
    const CProvince* port = mission.target > 0 ? QueryProvince(static_cast<uint32_t>(mission.target)) : nullptr;
    // A sea_zone of zero or less is ruled out before the cast, since a negative value would turn
    // into a huge unsigned one.
    if (!port || port->sea_zone <= 0 || static_cast<uint32_t>(port->sea_zone) != seaZoneId)
        return false;
    return mission.AllowsCombatNow(this, QueryProvince(province));
}

// The efficiency comes from the unit's controller, not its owner. The check on mission.type keeps
// the index within mission_efficiency; a missing combat or controller gives 0.0.
double CUnit::GetMissionCombatModifier(const Combat* combat, uint8_t flag) const
{
    const CCountry* controller = GetController();
    if (!combat || !controller || mission.type < 0 || mission.type >= kMissionKindCount)
        return 0.0;
    const float efficiency = controller->mission_efficiency[mission.type];
    return static_cast<double>(
        GlobalData.GetMissionEfficiencyEffect(combat->kind, mission.type, efficiency, flag != 0));
}

// Deletes the divisions that carry the rocket flag and keeps the others. If none is left, the
// unit's own deletion is queued as an event rather than done here, so the object still exists when
// the caller gets control back.
void CUnit::ExpendFlyingBombs()
{
    auto* n = divisions.head;
    while (n) {
        // The successor is read first because the node may be removed below.
        auto* next = n->next;
        CDivision* d = n->value;
        if (d && d->flags[kFlagRocket]) {
            divisions.RemoveNode(n);
            NoteLeaderInputs(this);
            // The division is detached from the unit before it is deleted.
            d->unit = nullptr;
            delete d;
            if (divisions.IsEmpty()) {
                if (owner) {
                    auto* event = new CKVEvent32(_CKVEVT_UNITDELETE_, owner->GetId());
                    event->SetId(14, GetId());
                    event->SetU8(20, 1);
                    event->SetU8(21, 0);
                    event->SetI32(22, 0);
                    QueueEvent(event);
                }
                return;
            }
        }
        n = next;
    }
    UpdateCounterPicture();
}

// Later combats in the list override earlier ones, and within one combat a matching tactic
// overrides the terrain. The result is true when a trait was chosen and survived the check against
// those the leader already has.
bool CUnit::ChooseCombatTrait(int32_t& trait)
{
    bool found = false;
    const CLeader* commander = GetLeader();
    for (auto* n = combats.head; n; n = n->next) {
        const Combat* combat = n->value;
        if (!combat)
            continue;
        if (combat->kind != kCombatAir) {
            if (const CProvince* where = QueryProvince(combat->provinceId)) {
                const int32_t t = TerrainTrait(where->terrain);
                if (t != kNoTrait) {
                    trait = t;
                    found = true;
                }
            }
            const int32_t tactic = combat->combatEvent ? static_cast<int32_t>(combat->combatEvent->index) : -1;
            if (tactic >= 0 && tactic <= 6) {
                bool ownOnSecond = false;
                const CUnitList* second = combat->defender->Units();
                for (auto* u = second ? second->head : nullptr; u && !ownOnSecond; u = u->next)
                    ownOnSecond = u->value && u->value->ownerId == ownerId;
                const bool defensive = tactic == 0 || tactic == 4 || tactic == 5;
                // Tactics 0, 4 and 5 count for the defender's side, the others for the opposite
                // one. Tactic 4 gives trait 28 if the owner has a unit among the defenders; tactic
                // 1 gives 25 if it has none there.
                if (ownOnSecond == defensive) {
                    trait = 24 + tactic;
                    found = true;
                }
            }
        }
        // A trait the leader already has is dropped, so a later combat in the list can still
        // supply a new one.
        if (trait >= 0 && trait < 32 && (commander->traits & (1u << trait))) {
            trait = kNoTrait;
            found = false;
        }
    }
    return found && trait != kNoTrait;
}
