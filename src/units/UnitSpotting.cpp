// Fleets and air groups finding enemy units: the host's spotting rolls.
#include <cstdint>

#include "core/Rounding.h"
#include "country/Country.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "map/WeatherPattern.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

// Gives the neutral 1.0 for a missing country or a kind outside the table, so callers can multiply
// or divide by it without a test of their own.
float SpotMissionEfficiency(const CCountry* country, int32_t kind)
{
    if (!country || kind < 0 || kind >= kMissionKindCount)
        return 1.0f;
    return country->mission_efficiency[kind];
}

// A hider's mission: the constant over the hider's own efficiency; a zero efficiency leaves v alone.
float SpotHiderMissionFactor(const CUnit& target)
{
    const int32_t kind = target.mission.type;
    float constant = 0.0f;
    switch (kind) {
    case MISSION_REBASE: constant = GameConstants.mission.value[5]; break;
    case MISSION_CONVOY_RAIDING: constant = GameConstants.mission.value[63]; break;
    case MISSION_SEA_TRANSPORT: constant = GameConstants.mission.value[76]; break;
    case MISSION_SNEAK_MOVE: constant = GameConstants.mission.value[86]; break;
    default: return 1.0f;
    }
    // A better hider is harder to find: with a constant of 2, efficiency 1 gives a factor of 2 and
    // efficiency 4 gives 0.5.
    const float efficiency = SpotMissionEfficiency(target.owner, kind);
    return efficiency != 0.0f ? constant / efficiency : 1.0f;
}

float SpotWeatherFactor(const CProvince* where)
{
    if (!where)
        return 1.0f;
    switch (where->weather) {
    case WEATHER_RAINING:
    case WEATHER_SNOWING: return 0.5f;
    case WEATHER_STORM:
    case WEATHER_BLIZZARD: return 0.1f;
    default: return 1.0f;
    }
}

// kind indexes the table unchecked, so callers must pass a valid one; CanEngage uses 3 for the
// seeker and 4 for the target's owner. A missing country adds nothing.
float SpotArmyDetection(const CCountry* country, int32_t kind)
{
    return country ? country->army_detection_values[kind] : 0.0f;
}

}  // namespace

bool CNavalUnit::CanEngage(CUnit* target, int32_t flag) const
{
    if (!target)
        return false;
    // Exposed targets and those already in combat need no roll. This comes before the host test,
    // so clients get the same answer for them.
    if (target->IsExposedTo(owner, flag != 0) || target->currentCombat)
        return true;
    if (target->divisions.IsEmpty() || divisions.IsEmpty())
        return false;
    const int32_t own = mission.type;
    if (own > 1 && mission.IsBelowThresholds(this))
        return false;
    if (own == MISSION_SEA_TRANSPORT || own == MISSION_REBASE || own == MISSION_AMPHIBOUS_ASSAULT ||
        own == MISSION_CONVOY_RAIDING)
        return false;
    const bool submarines = target->IsSubmarineGroup();
    const bool hunting = own == MISSION_ASW;
    const bool raider = target->mission.type == MISSION_CONVOY_RAIDING;
    // An ASW fleet passes over targets that are neither convoy raiders nor submarine groups.
    if (hunting && !raider && !submarines)
        return false;
    const CProvince* here = GetProvince();
    // A true result of DaylightTestNow is taken as night here. Without a province it counts as
    // day.
    const bool night = here && here->DaylightTestNow();
    if (!mission.day && !night)
        return false;
    if (!mission.night && night)
        return false;
    // The roll decides the world: only the host draws, and a client never finds by chance.
    if (!IsHost())
        return false;

    // For the final chance a multiplies and b adds, while r scales the target's visibility. They
    // stay neutral unless an ASW fleet meets a convoy raider.
    float a = 1.0f, b = 0.0f, r = 1.0f;
    if (hunting && raider) {
        a = 1.0f + SpotMissionEfficiency(owner, MISSION_ASW);
        // A raider stays easier to find for six hours after its last activity: 2 hours later h is
        // 4 and b is 80, and from 6 hours on b stays 0.
        const int32_t h = 6 - (Today().TotalHours() - target->lastActiveDate.TotalHours());
        if (h > 0)
            b = 20.0f * static_cast<float>(h);
        // A raider smaller than the hunting fleet is harder to see: 3 divisions against 6 give
        // 0.5. The divisor cannot be zero, because empty fleets returned above.
        r = static_cast<float>(target->divisions.GetCount()) / static_cast<float>(divisions.GetCount());
        if (r > 1.0f)
            r = 1.0f;
    }
    float m = 1.0f;
    // Only the part of both values above 120 counts: 80 and 70 leave 30, so m is 1.3. A lower sum
    // brings no penalty.
    const float x = SpotArmyDetection(owner, 3) + SpotArmyDetection(target->owner, 4) - 120.0f;
    if (x > 0.0f)
        m = 1.0f + x * 0.01f;
    const float hider = SpotHiderMissionFactor(*target);
    const float weather = SpotWeatherFactor(target->GetProvince());
    const CCountry* controller = GetController();
    const float halve = target->movePath.IsEmpty() ? 0.5f : 1.0f / 3.0f;

    // Each pair of ships gets its own roll and the first success ends the search, so larger groups
    // on either side raise the total chance.
    for (const CLinkedListNode<CDivision*>* tn = target->divisions.head; tn; tn = tn->next) {
        const auto* seen = dynamic_cast<const CNavalDivision*>(tn->value);
        if (!seen || !seen->flags[kFlagNaval])
            continue;
        for (const CLinkedListNode<CDivision*>* on = divisions.head; on; on = on->next) {
            const auto* ship = dynamic_cast<const CNavalDivision*>(on->value);
            if (!ship || !ship->flags[kFlagNaval])
                continue;
            const float s = seen->visibility * r;
            const float t = s * m;
            float v;
            // The detection bonus m is held back in two cases: against a submarine unless the
            // fleet is on ASW, and against a surface ship when the seeker is itself a submarine.
            if (seen->flags[kFlagSubmarine])
                v = ship->sub_detection * (hunting ? t : s);
            else
                v = ship->surface_detection * (ship->flags[kFlagSubmarine] ? s : t);
            v *= halve;
            v *= hider;
            if (controller)
                v *= controller->naval_spotting_modifier;
            v *= weather;
            // b is added after weather and the hider's mission have been applied, so they do not
            // shrink the bonus for recent activity.
            v = v * a + b;
            if (submarines)
                v *= GameConstants.combat.value[140];
            // Keeps at least one chance in 10000 for each pair, however bad the conditions.
            if (v < 1.0f)
                v = 1.0f;
            // v counts in ten-thousandths: 250 means 2.5 percent, and 10000 or more always
            // succeeds.
            if (plat::Random() % 10000 < RoundHalfEven(v))
                return true;
        }
    }
    return false;
}

// An exposed target is found without a roll, on clients too. Otherwise the host rolls for each
// pair of air division and ship, so a target without naval divisions is never found by chance.
bool CAirUnit::CanSpot(CUnit* target) const
{
    if (!target)
        return false;
    if (target->IsExposedTo(owner, false))
        return true;
    if (!IsHost())
        return false;
    for (const CLinkedListNode<CDivision*>* tn = target->divisions.head; tn; tn = tn->next) {
        const auto* seen = dynamic_cast<const CNavalDivision*>(tn->value);
        if (!seen || !seen->flags[kFlagNaval])
            continue;
        for (const CLinkedListNode<CDivision*>* on = divisions.head; on; on = on->next) {
            const auto* wing = dynamic_cast<const CAirDivision*>(on->value);
            if (!wing || !wing->flags[kFlagAir])
                continue;
            // The product is rounded first and then halved as an integer, in thousandths: 3 times
            // 7 gives 21, then 10, which is 1 percent. The floor below keeps at least 1 in 1000.
            int32_t chance = RoundHalfEven(wing->surface_detection * seen->visibility) / 2;
            if (chance < 1)
                chance = 1;
            if (plat::Random() % 1000 < chance)
                return true;
        }
    }
    return false;
}
