// What an air mission against a province is worth to the country: the exchange of losses the
// mission promises and the worth of what the target holds, by the country's air preferences.
#include <algorithm>
#include <cmath>

#include "units/ForceSummary.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "map/Building.h"
#include "map/Convoy.h"
#include "map/GraphNode.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "platform/RandomSteps.h"
#include "units/Unit.h"

namespace {

// Far below ordinary scores, so a ruled-out target also loses to one with a negative score. It is
// finite and passes through AirFinite unchanged.
constexpr float kAirTargetRuledOut = -1000000.0f;

// A tolerance of 0 or less (or not a number) from an AI file would divide by zero.
float AirTolerance(float t) { return t > 0.0f ? t : 0.001f; }

// Scores never hand the planner a NaN or an infinity, whatever the summaries or files hold.
float AirFinite(float v) { return std::isfinite(v) ? v : 0.0f; }

// What a destroys minus what it loses, with its own losses divided by the tolerance: the higher
// the tolerance, the less they count. With 10 * 3 gained, 4 * 5 lost and a tolerance of 2, the
// result is 30 - 10 = 20.
float AirExchange(const CForceSummary& a, const CForceSummary& d, float tolerance)
{
    return d.air_loss_value * a.air_attack - a.air_loss_value * d.air_attack / AirTolerance(tolerance);
}

// True also guarantees that p and p->controller are not null; the scores below dereference both
// after this test without checking again.
bool AirTargetAtWar(const CProvince* p, const CForceSummary& a)
{
    return p && p->controller && p->controller->IsAtWarWith(a.country_id);
}

float AirBuildingCurrent(const CProvince* p, int32_t type) { return p->buildings[type]->current_size; }

// Ground attack and interdiction share their steps.
float AirGroundStrike(const CCountry* c, const CForceSummary& a, const CForceSummary& d, const CProvince* p,
                      bool weighted, float tolerance, float desirability)
{
    // Returned before any weighting, so the ruled-out value keeps its size whatever the
    // desirability.
    if (p->terrain == TERRAIN_OCEAN || p->terrain == TERRAIN_RIVER)
        return kAirTargetRuledOut;
    const int32_t n = p->units.CountDivisionsAtWarWith(c);
    if (!(static_cast<float>(n) > 0.1f))
        return kAirTargetRuledOut;
    const float s = d.hard_loss_value * a.hard_attack + d.soft_loss_value * a.soft_attack;
    // Without weighting, neither tolerance nor desirability counts: losses to anti-air fire are
    // subtracted in full.
    if (weighted)
        return (s - a.ground_fire_loss_value * d.anti_air_fire / AirTolerance(tolerance)) * desirability;
    return s - a.ground_fire_loss_value * d.anti_air_fire;
}

// The fleets at the target that are at war with the attacker join the defenders.
void AirMergeEnemyFleets(const CUnitList& units, const CForceSummary& a, CForceSummary& d)
{
    // The fleets are added to the caller's own summary. Scoring a second time with the same d
    // would count them twice, so start from a fresh copy for another call.
    for (const CLinkedListNode<CUnit*>* n = units.head; n; n = n->next) {
        CUnit* unit = n->value;
        if (unit && unit->IsNavalUnit() && unit->owner && unit->owner->IsAtWarWith(a.country_id))
            d.Add(unit->GetForceSummary());
    }
}

float AirShipStrike(const CForceSummary& a, const CForceSummary& d, float tolerance, float desirability)
{
    // Unlike the ground strike, this weighs by tolerance and desirability for player-controlled
    // countries too.
    const float t = AirTolerance(tolerance);
    return (AirExchange(a, d, tolerance) + d.naval_loss_value * a.naval_attack -
            a.ground_fire_loss_value * d.anti_air_fire / t) *
           desirability;
}

// One port in the node with something in its arrivals is enough; provinces without port units are
// passed over.
bool AirNodeHasArrivals(const CGraphNode* node)
{
    for (const CLinkedListNode<CProvince*>* n = node->provinces.head; n; n = n->next)
        if (n->value && n->value->port_units && !n->value->port_units->arrivals.IsEmpty())
            return true;
    return false;
}

// The air superiority score but its draw: the exchange of losses weighed, and the anti-air part.
struct AirSupremacyTerms {
    float exchange;
    float anti_air;
};

// Everything here stays the same from round to round, so it can be worked out once and scored many
// times. Without a province the anti-air part is 0; a level of 5 adds 0.05.
AirSupremacyTerms GetAirSupremacyTerms(const CAIAirMarshalPrefs& m, const CForceSummary& a, const CForceSummary& d,
                                       const CProvince* p)
{
    const float aa = p ? p->GetAALevel() : 0.0f;
    return {AirExchange(a, d, m.airsuperioritylosstolerance) * m.airsuperioritydesirability, aa * 0.01f};
}

// Takes one number from the generator per call and adds 0.00 to 0.99 to the score. An extra or
// skipped call shifts the draws that follow.
float ScoreAirSupremacyTerms(const AirSupremacyTerms& t)
{
    // The opponent plans on the host alone: its draw comes from the game's generator, in call order.
    const float draw = static_cast<float>(plat::Random() % 100) * 0.01f;
    return AirFinite(t.exchange + draw + t.anti_air);
}

}  // namespace

float CCountry::ScoreAirSupremacy(const CForceSummary& a, CForceSummary& d, CProvince* p)
{
    return ScoreAirSupremacyTerms(GetAirSupremacyTerms(ai_prefs.air_marshal, a, d, p));
}

float CCountry::SumAirSupremacyScores(const CForceSummary& a, const CForceSummary& d, CProvince* p, int32_t rounds)
{
    float sum = 0.0f;
    for (int32_t i = 0; i < rounds; ++i) {
        // ScoreAirSupremacy takes the defenders by non-const reference, so a copy per round keeps
        // the caller's summary as it was.
        CForceSummary defending = d;
        sum += ScoreAirSupremacy(a, defending, p);
    }
    return sum;
}

float CCountry::SumOwnAirSupremacyScores(const CForceSummary& a, const CForceSummary& d, const CProvince* p,
                                         int32_t rounds, const float* weight) const
{
    // Nothing but the draw differs from round to round. The rounds' draws are the generator's
    // state stepped on from one copy, several at once, so that the steps do not wait on one
    // another, and written back after; the scores are summed in round order.
    const AirSupremacyTerms t = GetAirSupremacyTerms(ai_prefs.air_marshal, a, d, p);
    // A batch may not exceed the step table, which the assertion below checks. Twenty rounds run
    // as a batch of 16 and one of 4.
    constexpr int32_t kAtATime = 16;
    static_assert(kAtATime <= int32_t(plat::kRandomSteps.size()));
    float sum = 0.0f;
    // From here until SeedRandom writes the state back, nothing may draw from the generator: its
    // draws would be repeated here and then overwritten.
    uint32_t state = plat::RandomState();
    for (int32_t i = 0; i < rounds; i += kAtATime) {
        const int32_t batch = std::min(rounds - i, kAtATime);
        float scores[kAtATime];
        for (int32_t k = 0; k < batch; ++k) {
            // Entry k of the table moves the state on by k + 1 steps at once, so each draw depends
            // on the batch's starting state and not on the draw before it.
            const uint32_t next = state * plat::kRandomSteps[size_t(k)].mul + plat::kRandomSteps[size_t(k)].add;
            // Bits 16 to 30 of the state give 0 to 32767, which is then reduced to 0.00 to 0.99.
            // This has to stay in line with the draw in ScoreAirSupremacyTerms, or the two ways of
            // summing would differ.
            const float draw = static_cast<float>(static_cast<int>((next >> 16) & 0x7FFFu) % 100) * 0.01f;
            scores[k] = AirFinite(t.exchange + draw + t.anti_air);
        }
        // When given, weight points to two floats, a multiplier and an addend, applied to each
        // finished score. Float sums depend on their order, hence a separate loop that adds one
        // score after another.
        for (int32_t k = 0; k < batch; ++k)
            sum += weight ? scores[k] * weight[0] + weight[1] : scores[k];
        // Moves on by the size of the batch, to the state of its last draw, where the next batch
        // starts.
        state = state * plat::kRandomSteps[size_t(batch - 1)].mul + plat::kRandomSteps[size_t(batch - 1)].add;
    }
    // With no rounds the generator is left untouched, as the plain loop would leave it.
    if (rounds > 0)
        plat::SeedRandom(state);
    return sum;
}

// Draws nothing itself: it stores the fixed terms, and the draw comes with each call of Score. The
// fields weighed, multiplier and addend are not filled in here.
CCountry::CAirSupremacyRound CCountry::GetAirSupremacyRound(const CForceSummary& a, const CForceSummary& d,
                                                            CProvince* p)
{
    const AirSupremacyTerms t = GetAirSupremacyTerms(ai_prefs.air_marshal, a, d, p);
    CAirSupremacyRound round;
    round.exchange = t.exchange;
    round.anti_air = t.anti_air;
    return round;
}

// The multiplier and addend are applied after the draw, so they scale the random part along with
// the rest.
float CCountry::CAirSupremacyRound::Score() const
{
    const float score = ScoreAirSupremacyTerms({exchange, anti_air});
    return weighed ? score * multiplier + addend : score;
}

// A missing province scores 0, while sea, river or a province without enemy divisions gets the
// ruled-out value. Tolerance and desirability are applied when the country is not
// player-controlled.
float CCountry::ScoreGroundAttack(const CForceSummary& a, CForceSummary& d, CProvince* p)
{
    if (!p)
        return 0.0f;
    const CAIAirMarshalPrefs& m = ai_prefs.air_marshal;
    return AirFinite(AirGroundStrike(this, a, d, p, !IsPlayerControlled(), m.groundattacklosstolerance,
                                     m.groundattackdesirability));
}

// Same formula as the ground attack, with the interdiction preferences in place of the others.
float CCountry::ScoreInterdiction(const CForceSummary& a, CForceSummary& d, CProvince* p)
{
    if (!p)
        return 0.0f;
    const CAIAirMarshalPrefs& m = ai_prefs.air_marshal;
    return AirFinite(AirGroundStrike(this, a, d, p, !IsPlayerControlled(), m.interdictionlosstolerance,
                                     m.inderdictiondesirability));
}

// Scores unrepaired damage, scaled by infrastructure. With infrastructure 0.5, weighted damage 12
// and a penalty of 2, the result is (2 * 0.5 * 12 - 2) * k = 10 * k; strong anti-air can make it
// negative.
float CCountry::ScoreLogisticalStrike(const CForceSummary& a, CForceSummary&, CProvince* p)
{
    if (!AirTargetAtWar(p, a) || a.strategic_attack == 0.0f)
        return 0.0f;
    const float i = p->GetInfrastructure();
    if (!(i > 0.05f))
        return 0.0f;
    const CAIAirMarshalPrefs& m = ai_prefs.air_marshal;
    // A player-controlled country keeps these neutral values and so gets the plain worth of the
    // target.
    float k = 1.0f, penalty = 0.0f;
    if (!IsPlayerControlled()) {
        k = m.logisticalstrikedesirability;
        if (k == 0.0f)
            return 0.0f;
        penalty = p->GetAALevel() / AirTolerance(m.logisticalstrikelosstolerance);
    }
    // Damage worth repairing, by building type; infrastructure counts through i instead.
    static const float kWeight[kBuildingSlotCount] = {0, 4, 1, 1, 3, 0, 1, 1, 3, 16, 8};
    float b = 0.0f;
    // Walks the building types by number, so kWeight must follow the order of the enum.
    for (int32_t type = kBuildingIndustry; type <= kBuildingRocketTestSite; ++type) {
        const float gap = p->buildings[type]->size - p->buildings[type]->current_size;
        if (gap > 0.0f)
            b += kWeight[type] * gap;
    }
    if (!(b > 0.0f))
        return 0.0f;
    return AirFinite((2.0f * i * b - penalty) * k);
}

float CCountry::ScoreRunwayCratering(const CForceSummary& a, CForceSummary&, CProvince* p)
{
    if (!AirTargetAtWar(p, a) || a.strategic_attack == 0.0f)
        return 0.0f;
    const CBuilding* base = p->GetAirBase();
    // The cast relies on IsAirBase having confirmed the type first.
    const auto* airBase = base && base->IsAirBase() ? static_cast<const CAirBase*>(base) : nullptr;
    if (!airBase)
        return 0.0f;
    const float c = airBase->division_count;
    if (c == 0.0f)
        return 0.0f;
    const float r = airBase->current_size;
    if (!(r > 0.25f) || !(c > 0.0f))
        return 0.0f;
    // A base of size 4 with 3 divisions is worth 24. For a country that is not player-controlled,
    // anti-air 5 at tolerance 0.5 takes off 10, leaving 14 times the desirability.
    const float s = 2.0f * r * c;
    if (IsPlayerControlled())
        return AirFinite(s);
    const CAIAirMarshalPrefs& m = ai_prefs.air_marshal;
    const float k = m.runwaycrateringdesirability;
    if (k == 0.0f)
        return 0.0f;
    return AirFinite((s - p->GetAALevel() / AirTolerance(m.runwaycrateringlosstolerance)) * k);
}

float CCountry::ScoreStrategicStrike(const CForceSummary& a, CForceSummary&, CProvince* p)
{
    if (!GameRuleSwitches[kRuleProduction] || !AirTargetAtWar(p, a) || a.strategic_attack == 0.0f)
        return 0.0f;
    const CAIAirMarshalPrefs& m = ai_prefs.air_marshal;
    float k = 1.0f, base = 0.0f;
    if (!IsPlayerControlled()) {
        k = m.strategicstrikedesirability;
        if (k == 0.0f)
            return 0.0f;
        // The penalty goes into the sum before the test for a positive score, so heavy anti-air
        // brings the result to 0 and not below it.
        base = -(p->GetAALevel() / AirTolerance(m.strategicstriketolerance));
    }
    const CCountry* v = p->controller;
    // Resources count at one hundredth of their worth, priced by what the controller trades them
    // for.
    float s = 2.0f * p->GetIndustrySize() +
              0.01f * (v->GetTradeValue(kResourceOil) * p->base_oil +
                       v->GetTradeValue(kResourceRareMaterials) * p->base_rare_materials +
                       v->GetTradeValue(kResourceEnergy) * p->base_energy +
                       v->GetTradeValue(kResourceMetal) * p->base_metal) +
              base;
    if (!(s > 0.0f))
        return 0.0f;
    s *= k;
    // A core province of its controller keeps the full score. Otherwise one constant applies if
    // the controller also owns it, and another if it is merely held.
    if (!p->IsCoreOf(v))
        s *= p->owner == v ? GameConstants.economy.value[9] : GameConstants.economy.value[10];
    return AirFinite(s);
}

float CCountry::ScoreNukeStrike(const CForceSummary& a, CForceSummary&, CProvince* p)
{
    if (!AirTargetAtWar(p, a) || p->controller->GetIndex() == 343)
        return 0.0f;
    const CAIAirMarshalPrefs& m = ai_prefs.air_marshal;
    const float k = m.nukestrikedesirability;
    if (!(k > 0.0f))
        return 0.0f;
    const CCountry* v = p->controller;
    // Here the tolerance is a starting score that is added, not a divisor as in the other
    // missions, so it does not go through AirTolerance.
    float s = m.nukestriketolerance;
    if (p->IsCoreOf(v))
        s += 10.0f * (0.5f * p->GetIndustrySize() + static_cast<float>(p->manpower));
    s += 20.0f * AirBuildingCurrent(p, kBuildingNuclearReactor) +
         0.5f * static_cast<float>(p->units.SumDivisionCounts());
    if (!(s > 0.0f))
        return 0.0f;
    // The controller's industry scales the score by its square root: 100 multiplies by 10, and 0
    // makes the target worthless. Negative values are raised to 0, since their root would be NaN.
    const int32_t ic = v->GetIC();
    s *= std::sqrt(static_cast<float>(ic > 0 ? ic : 0));
    // The owner can differ from the controller. An owner not at war with the attacker halves the
    // score, and an alliance cuts it to a fifth on top, so an allied owner at peace leaves a
    // tenth.
    if (p->owner) {
        if (!p->owner->IsAtWarWith(a.country_id))
            s *= 0.5f;
        if (p->owner->IsAlliedWith(a.country_id))
            s *= 0.2f;
    }
    return AirFinite(s * k);
}

float CCountry::ScoreInstallationStrike(const CForceSummary& a, CForceSummary&, CProvince* p)
{
    if (!AirTargetAtWar(p, a) || a.strategic_attack == 0.0f)
        return 0.0f;
    const float aa = p->GetAALevel();
    // Anti-air counts as a target here and, below, as a danger too. Level 5 and a reactor of size
    // 1 give 21, doubled to 42; at tolerance 1 the penalty leaves 37 times the desirability.
    float s = aa + 8.0f * AirBuildingCurrent(p, kBuildingRocketTestSite) +
              16.0f * AirBuildingCurrent(p, kBuildingNuclearReactor) + AirBuildingCurrent(p, kBuildingRadarStation);
    if (!(s > 0.0f))
        return 0.0f;
    s *= 2.0f;
    if (IsPlayerControlled())
        return AirFinite(s);
    const CAIAirMarshalPrefs& m = ai_prefs.air_marshal;
    const float k = m.installationstrikedesirability;
    if (k == 0.0f)
        return 0.0f;
    return AirFinite((s - aa / AirTolerance(m.installationstriketolerance)) * k);
}

float CCountry::ScoreNavalStrike(const CForceSummary& a, CForceSummary& d, CProvince* p)
{
    if (!p || p->area <= kLakeArea)
        return 0.0f;
    // Must come before the scoring, which reads the naval and anti-air values the fleets bring.
    // The caller gets d back enlarged.
    AirMergeEnemyFleets(p->units, a, d);
    const CAIAirMarshalPrefs& m = ai_prefs.air_marshal;
    return AirFinite(AirShipStrike(a, d, m.navalstriketolerance, m.navalstrikedesirability));
}

float CCountry::ScorePortStrike(const CForceSummary& a, CForceSummary& d, CProvince* p)
{
    if (!p || !p->port_units)
        return 0.0f;
    // Fleets in port are held in the port's own list, apart from p->units, so this score and the
    // naval strike look at different ships.
    AirMergeEnemyFleets(p->port_units->units, a, d);
    const CAIAirMarshalPrefs& m = ai_prefs.air_marshal;
    return AirFinite(AirShipStrike(a, d, m.portstriketolerance, m.portstrikedesirability));
}

float CCountry::ScoreBombConvoys(const CForceSummary& a, CForceSummary& d, CProvince* p)
{
    if (!p || (p->terrain != TERRAIN_OCEAN && p->terrain != TERRAIN_RIVER))
        return 0.0f;
    int32_t n = 0;
    float escorts = 0.0f, transports = 0.0f;
    for (const CLinkedListNode<CConvoy*>* c = p->convoys.head; c; c = c->next) {
        const CConvoy* convoy = c->value;
        // War is tested against this country's own index, not the attacker summary's country_id.
        // Convoys without a country or a route do not enter the averages.
        if (!convoy || !convoy->country || !convoy->country->IsAtWarWith(GetIndex()) || convoy->HasNoRoute())
            continue;
        ++n;
        escorts += static_cast<float>(convoy->escorts);
        transports += static_cast<float>(convoy->transports);
    }
    if (n == 0)
        return 0.0f;
    // Averages per convoy, not totals: two convoys with 10 and 20 transports give 15. The test for
    // n == 0 above keeps the division valid.
    const float e = escorts / static_cast<float>(n), t = transports / static_cast<float>(n);
    const CAIAirMarshalPrefs& m = ai_prefs.air_marshal;
    const float tol = AirTolerance(m.convoyraidtolerance);
    // AirExchange gets the raw tolerance because it guards against zero itself; tol is for the
    // escorts' term. Average escorts stand in for anti-air fire.
    return AirFinite(3.0f * m.convoyraiddesirability *
                     (100.0f * std::max(a.naval_attack, t) + 50.0f * std::max(a.naval_attack, e) -
                      a.ground_fire_loss_value * e / tol + AirExchange(a, d, m.convoyraidtolerance)));
}

float CCountry::ScoreAirSupply(const CForceSummary& a, CForceSummary&, CProvince* p)
{
    // Written as a negated comparison so that a NaN capacity is turned away as well.
    if (!(a.transport_capacity >= 0.1f) || !p)
        return 0.0f;
    if (p->terrain == TERRAIN_OCEAN || p->terrain == TERRAIN_RIVER || !p->controller ||
        p->controller->GetIndex() != a.country_id)
        return 0.0f;
    // An entry id of 0 or less means none was found, and the province's local entry is tried
    // instead.
    int32_t qId = p->GetSupplyEntryProvince(this);
    if (qId <= 0)
        qId = p->GetLocalSupplyEntry();
    const CProvince* q = ProvinceAt(qId);
    // Supplies count at the entry province q, so q has to lie in the same graph node as the
    // target.
    if (!q || !q->graph_node || p->graph_node != q->graph_node)
        return 0.0f;
    // A node that holds the controller's capital gets no airlift score, nor, below, does one where
    // a port has arrivals.
    if (!q->controller || q->controller->GetCapitalGraphNode() == q->graph_node)
        return 0.0f;
    const float demand = q->supplies_need;
    if (!(demand >= 0.01f))
        return 0.0f;
    if (AirNodeHasArrivals(q->graph_node))
        return 0.0f;
    // A stock above this cap is treated as enough. The cap grows with demand up to a fixed limit.
    const float cap = std::min(GameConstants.economy.value[59] * demand, GameConstants.economy.value[58]);
    if (q->supply_pool > cap)
        return 0.0f;
    // The emptier the pool and the more of the demand the planes can carry, the higher the score.
    // Capacity 5, demand 8 and a pool of 20 give (500 + 1000 - 20) * 10 = 14800, provided 20 is
    // within the cap.
    return AirFinite((100.0f * std::min(a.transport_capacity, demand) + 1000.0f - q->supply_pool) * 10.0f);
}
