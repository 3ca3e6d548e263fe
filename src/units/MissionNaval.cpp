/*
 * ExecuteNaval carries a naval unit's mission one step further each time it is called. It first
 * settles missions that are over: a rebase that has arrived, a transport with nothing aboard, an
 * end date that has passed. After that the patrol kinds score the provinces of MissionZone partly
 * by chance and sail to the best one, while the other kinds head for the target, its sea zone or
 * the base. Where CanExecute refuses, IsBelowThresholds usually decides whether the unit goes home
 * or waits.
 */
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {
constexpr int32_t kNavalSeaAreaLimit = 453;
constexpr int32_t kNavalFinishedMessage = 103;

// Gives a whole number below the modulus, so NavalDraw(8) is at most 7.
float NavalDraw(int32_t modulus) { return static_cast<float>(plat::Random() % modulus); }

bool IsConvoyOwnerAtWar(const CCountry* owner, uint32_t convoyOwner) { return owner->IsAtWarWith(convoyOwner); }

float PatrolScore(int32_t kind, const CProvince* p, const CUnit* unit)
{
    const CCountry* owner = unit->GetOwner();
    float score = 0.0f;
    switch (kind) {
    case MISSION_CONVOY_RAIDING:
        // An empty province scores 1 to 8 and one enemy convoy adds 20 to 29, so a province with
        // such a convoy beats any without, and chance only decides among equals.
        score = NavalDraw(8) + 1.0f;
        for (auto* n = p->convoy_owner_ids.head; n; n = n->next)
            if (owner && IsConvoyOwnerAtWar(owner, n->value))
                score += NavalDraw(10) + 20.0f;
        break;
    case MISSION_ASW:
        score = NavalDraw(3) + 1.0f;
        for (auto* n = p->convoy_owner_ids.head; n; n = n->next) {
            // Own convoys add 25 to 44 and friendly ones 20 to 29, so own routes are favoured but
            // not certain to win.
            if (n->value == unit->ownerId)
                score += NavalDraw(20) + 25.0f;
            else if (owner && owner->IsFriendly(n->value))
                score += NavalDraw(10) + 20.0f;
        }
        break;
    case MISSION_NAVAL_INTERDICTION:
        score = NavalDraw(8) + 1.0f;
        // Enemy ships add a fixed factor of their kind, without a draw; only the base score of 1
        // to 8 is left to chance.
        for (auto* n = p->units.head; n; n = n->next)
            if (n->value && n->value->IsNavalUnit() && owner && owner->IsAtWarWith(n->value->ownerId))
                score += n->value->GetKindFactor2();
        break;
    default:
        score = NavalDraw(10) + 1.0f;
        break;
    }
    return score;
}

// Used when CanExecute has refused. A unit on task 1 at its mission's location only has the task
// ended this time; going home is left to a later call. A unit that is above its thresholds gets no
// order and waits where it is.
void ResetTaskOrGoHome(CMission& mission, CUnit* unit)
{
    if (mission.task == 1 && mission.location == static_cast<int32_t>(unit->province)) {
        // The host alone runs missions: the task's end travels, or the machines' saves part.
        SendSetTask(unit, 0, static_cast<int32_t>(unit->province));
        return;
    }
    if (mission.IsBelowThresholds(unit))
        ReturnToBaseIfIdle(unit);
}

bool IsIdleForOrders(const CUnit* unit)
{
    return !unit->IsMoving() && unit->combats.IsEmpty() && !unit->retreating && !unit->currentCombat;
}

// Returns 0 for a target off the map, which MoveTo takes as no order.
uint32_t SeaZoneOf(int32_t target)
{
    return IsProvinceIdInMap(target) ? static_cast<uint32_t>(GetProvince(static_cast<uint32_t>(target))->sea_zone)
                                     : 0;
}

void MoveTo(CUnit* unit, uint32_t province)
{
    if (province)
        SendMissionMove(unit, province);
}

// The unit must have an owner, since it is read without a test; ExecuteNaval returns earlier when
// there is none.
bool ScrambleSpots(const CUnit* unit, const CUnit* enemy, const CProvince* where)
{
    const CGameDate now = Today();
    // An enemy in battle, or one that fought less than four hours ago, is spotted without a roll.
    if (!enemy->combats.IsEmpty() || enemy->currentCombat ||
        now.TotalHours() - enemy->lastCombatDate.TotalHours() < 4)
        return true;
    const CCountry* owner = unit->GetOwner();
    const CCountry* other = enemy->GetOwner();
    float c = 1.0f;
    // Only detection above 120 in total helps. Values of 100 and 60 leave 40 and give a factor of
    // 1.4; a lower sum leaves the factor at 1.
    const float x = owner->army_detection + (other ? other->enemy_army_detection : 0.0f) - 120.0f;
    if (x > 0.0f)
        c = 1.0f + x * 0.01f;
    float n = static_cast<float>(enemy->divisions.GetCount()) * c;
    if (where->weather == 2 || where->weather == 3)
        n *= 0.5f;
    else if (where->weather == 4 || where->weather == 5)
        n *= 0.1f;
    if (!enemy->IsMoving())
        n *= 2.0f;
    // Five divisions at a factor of 1.4 make 7; weather 2 halves that to 3.5 and standing still
    // doubles it back to 7. With an efficiency of 0.5 the chance is 35, which succeeds on rolls of
    // 0 to 35 out of 0 to 100.
    const int32_t k =
        static_cast<int32_t>(RoundHalfEven(owner->mission_efficiency[MISSION_NAVAL_SCRAMBLE] * n * 10.0f));
    return k >= plat::Random() % 101;
}
}  // namespace

void CMission::ExecuteNaval(CNavalUnit* navalUnit)
{
    CUnit* unit = navalUnit;
    if (!unit)
        return;
    const int32_t here = static_cast<int32_t>(unit->province);
    // Arrival must be caught before the switch, whose rebase case only gives sailing orders. The
    // target becomes the new base here.
    if (type == MISSION_REBASE && here == target) {
        type = MISSION_NONE;
        unit->SetBase(static_cast<uint32_t>(target));
        return;
    }
    CCountry* owner = unit->GetOwner();
    const bool inView = owner && (owner->IsHumanControlled() || owner->GetPlayerMilitaryControl());
    if ((type == MISSION_AMPHIBOUS_ASSAULT || type == MISSION_SEA_TRANSPORT) && !navalUnit->HasLandUnitsAboard()) {
        // The mission is kept while the empty transport sails home, and ends on a later call once
        // it is at its base. A player's unit without rb set ends its mission where it stands.
        if (unit->province != unit->base && (rb || (owner && owner->IsAI()))) {
            SendMissionMove(unit, unit->base);
            return;
        }
        if (inView)
            CGameMessages::PostSplit3WithTarget(kNavalFinishedMessage, unit->ownerId, "", unit->GetName(),
                                                GetMissionKindName(type), unit->GetId());
        type = MISSION_NONE;
        return;
    }
    if (!IsHost() || !owner)
        return;
    // A unit away from base is sent home with its mission still set, and a later call at the base
    // cancels it. Kinds numbered 2 or less are cancelled on the spot.
    if (type != MISSION_NONE && enddate.year != 0 && !enddate.IsAfter(Today())) {
        if (unit->province != unit->base && !unit->IsMoving() && type > 2)
            SendMissionMove(unit, unit->base);
        else
            Cancel(unit);
        return;
    }
    const bool rangeLimited = IsMissionRangeLimited(unit);
    switch (type) {
    case MISSION_CONVOY_RAIDING:
    case MISSION_ASW:
    case MISSION_NAVAL_INTERDICTION:
    case MISSION_NAVAL_COMBAT_PATROL: {
        if (!CanExecute(unit)) {
            ResetTaskOrGoHome(*this, unit);
            return;
        }
        const std::vector<CProvince*>& zone = MissionZone(tz, target, type);
        CProvince* best = nullptr;
        float bestScore = 0.0f;
        for (CProvince* p : zone) {
            // Skipped provinces make no draw at all, so these filters also affect how many random
            // numbers are used.
            if (p->ignored)
                continue;
            if (rangeLimited && !navalUnit->IsInRangeFromBase(p->identifier, type))
                continue;
            const float score = PatrolScore(type, p, unit);
            // The comparison is strict, so the first of equal scores wins. If every province was
            // skipped, best stays null and no order is sent.
            if (score > bestScore) {
                bestScore = score;
                best = p;
            }
        }
        if (best)
            SendMissionMove(unit, best->identifier);
        break;
    }
    case MISSION_ATTACK: {
        // An attack does not ask CanExecute, so daylight and the strength thresholds do not hold
        // it back; here it waits only for its start date and for the unit to be free.
        const bool ready = unit->combats.IsEmpty() && !unit->IsMoving() && !unit->retreating;
        if (ready && Today().IsAtOrAfter(startdate))
            SendMissionMove(unit, static_cast<uint32_t>(target));
        if (here == target)
            Cancel(unit);
        break;
    }
    case MISSION_REBASE: {
        const CProvince* baseProvince = IsProvinceIdInMap(static_cast<int32_t>(unit->base))
                                            ? GetProvince(unit->base)
                                            : nullptr;
        // If the current base province has a naval base and the unit is elsewhere, it goes there
        // first; otherwise it makes for the target.
        if (!unit->IsMoving() && baseProvince && baseProvince->GetNavalBase() && unit->province != unit->base) {
            SendMissionMove(unit, unit->base);
            return;
        }
        if (here != target && !unit->IsMoving())
            SendMissionMove(unit, static_cast<uint32_t>(target));
        break;
    }
    case MISSION_SHORE_BOMBARDMENT:
        // Ships cannot enter the land target, so they take station in its sea zone.
        if (CanExecute(unit))
            MoveTo(unit, SeaZoneOf(target));
        else if (IsBelowThresholds(unit))
            ReturnToBaseIfIdle(unit);
        break;
    case MISSION_AMPHIBOUS_ASSAULT:
        if (CanExecute(unit)) {
            // The assault has two stages: the fleet sails to the target's sea zone, and on a later
            // call, once there, it orders the armies aboard to land.
            const uint32_t seaZone = SeaZoneOf(target);
            if (seaZone && unit->province == seaZone) {
                // Armies may land or leave while the list is walked: walk a copy.
                std::vector<CUnit*> cargo;
                for (auto* n = navalUnit->carriedLand.head; n; n = n->next)
                    cargo.push_back(n->value);
                for (CUnit* carried : cargo) {
                    if (!carried || carried->retreating || !carried->IsReadyToAttack())
                        continue;
                    // An army already on its way ashore is not ordered again.
                    if (!carried->IsMoving())
                        SendMissionMove(carried, static_cast<uint32_t>(target));
                }
                return;
            }
            if (navalUnit->HasLandUnitsAboard())
                MoveTo(unit, seaZone);
        } else if (IsBelowThresholds(unit)) {
            ReturnToBaseIfIdle(unit);
        }
        break;
    case MISSION_SEA_TRANSPORT:
        if (CanExecute(unit)) {
            // Unlike the assault, the fleet sails to the target itself rather than to its sea
            // zone.
            if (navalUnit->HasLandUnitsAboard())
                SendMissionMove(unit, static_cast<uint32_t>(target));
        } else if (IsBelowThresholds(unit)) {
            ReturnToBaseIfIdle(unit);
        }
        break;
    case MISSION_NAVAL_PORT_STRIKE:
    case MISSION_NAVAL_AIRBASE_STRIKE: {
        const CProvince* p = GetTargetProvince();
        // The strike is dropped as soon as the target is no longer held by an enemy, for instance
        // after peace or capture by a friend.
        if (!p || !p->controller || !p->controller->IsAtWarWith(unit->ownerId)) {
            Cancel(unit);
            return;
        }
        if (CanExecute(unit))
            MoveTo(unit, SeaZoneOf(target));
        else if (IsBelowThresholds(unit))
            ReturnToBaseIfIdle(unit);
        break;
    }
    case MISSION_SNEAK_MOVE:
        if (here == target) {
            Cancel(unit);
            return;
        }
        if (CanExecute(unit)) {
            if (!unit->IsMoving())
                SendMissionMove(unit, static_cast<uint32_t>(target));
        } else if (IsBelowThresholds(unit)) {
            ReturnToBaseIfIdle(unit);
        }
        break;
    case MISSION_NAVAL_SCRAMBLE: {
        // The base is looked up further down without another test, so an invalid one has to end
        // the mission here.
        if (unit->base == 0 || !IsProvinceIdInMap(static_cast<int32_t>(unit->base))) {
            Cancel(unit);
            return;
        }
        if (!CanExecute(unit)) {
            // Ending the task takes this call; the way home is ordered on a later one.
            if (task == 1 && location == here) {
                SendSetTask(unit, 0, here);
                return;
            }
            if (unit->province != unit->base && IsIdleForOrders(unit))
                SendMissionMove(unit, unit->base);
            return;
        }
        if (unit->IsMoving() || !unit->combats.IsEmpty())
            return;
        const CProvince* baseProvince = GetProvince(unit->base);
        std::vector<CProvince*> candidates;
        if (baseProvince->area >= 0 && baseProvince->area < kAreaCount) {
            for (auto* a = AreaNeighbours[baseProvince->area].head; a; a = a->next) {
                // The limit itself is excluded: area 453 is skipped and 454 is the first one
                // searched.
                if (a->value <= kNavalSeaAreaLimit || a->value >= kAreaCount)
                    continue;
                for (auto* n = AreaProvinces[a->value].head; n; n = n->next) {
                    CProvince* p = n->value;
                    if (!p || p->ignored || p->IsStraitClosedTo(owner))
                        continue;
                    if (rangeLimited && !navalUnit->IsInRangeFromBase(p->identifier, MISSION_NAVAL_SCRAMBLE))
                        continue;
                    candidates.push_back(p);
                }
            }
        }
        bool found = false;
        bool stopped = false;
        for (CProvince* p : candidates) {
            if (found || stopped)
                break;
            // Each enemy at war with the owner gets its own spotting test, so a province with
            // several is more likely to draw the unit out. The first one spotted settles the
            // search.
            for (auto* n = p->units.head; n; n = n->next) {
                CUnit* enemy = n->value;
                if (!enemy || !enemy->IsNavalUnit() || !owner->IsAtWarWith(enemy->ownerId))
                    continue;
                if (!ScrambleSpots(unit, enemy, p))
                    continue;
                if (navalUnit->CanAttackTarget(enemy)) {
                    SendMissionMove(unit, p->identifier);
                    found = true;
                } else {
                    // A spotted enemy that cannot be attacked ends the whole search, so provinces
                    // further down the list are not tried and the unit turns for home.
                    stopped = true;
                }
                break;
            }
        }
        // Reached also when the search was stopped, so a unit without prey does not linger at sea.
        // One already at its base stays there.
        if (!found && unit->province != unit->base && IsIdleForOrders(unit))
            SendMissionMove(unit, unit->base);
        break;
    }
    default:
        break;
    }
}
