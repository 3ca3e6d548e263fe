// The computer-led country's land masses, new divisions and air target scores.
#include "ai/air/AirCommander.h"
#include "ai/AICountry.h"
#include "ai/AIKing.h"
#include "map/GraphNode.h"
#include "map/Province.h"

void CAICountry::AddGraphNode(CLandGraphNode* node)
{
    // The King is told before the country's own handler runs, and only while active; the base call
    // follows in either case.
    if (king && king->IsActive())
        king->OnGraphNodeAdded(node);
    CCountry::AddGraphNode(node);
}

void CAICountry::RemoveGraphNode(CLandGraphNode* node)
{
    // As with adding, the King hears of the loss first, before the base handler takes its turn
    // with the node.
    if (king && king->IsActive())
        king->OnGraphNodeRemoved(node);
    CCountry::RemoveGraphNode(node);
}

int32_t CAICountry::OnAddDivision(CKVEvent* event)
{
    // The base handler runs first and its result is returned unchanged, whether or not there is a
    // commander to notify.
    const int32_t result = CCountry::OnAddDivision(event);
    if (CAIAirCommander* commander = GetAirCommander())
        commander->RefreshPlanner();
    return result;
}

CAIAirCommander* CAICountry::GetAirCommander() const
{
    // A held null is an answer too: if no commander existed when the hold began, none is looked up
    // until it ends.
    if (air_commander_held)
        return held_air_commander;
    return king ? king->GetAirCommander() : nullptr;
}

void CAICountry::HoldAirCommander(bool hold)
{
    // The flag is dropped before the lookup so that GetAirCommander asks the King afresh.
    // Otherwise a second hold would just copy the pointer kept by the first. Ending the hold also
    // clears that pointer.
    air_commander_held = false;
    held_air_commander = hold ? GetAirCommander() : nullptr;
    air_commander_held = hold;
}

namespace {

// A null province becomes -1, which the commander's tables reject, so it gets the neutral weight
// or a support flag of 0.
int32_t ProvinceIdOf(const CProvince* p) { return p ? static_cast<int32_t>(p->identifier) : -1; }

bool IsSeaTerrain(const CProvince* p) { return p && p->IsWater(); }

}  // namespace

float CAICountry::ScoreAirSupremacy(const CForceSummary& attacking, CForceSummary& defending, CProvince* target)
{
    const float base = CCountry::ScoreAirSupremacy(attacking, defending, target);
    const CAIAirCommander* commander = GetAirCommander();
    if (!commander)
        return base;
    const CAIScoreWeight w = commander->GetAirSuperiorityModifier(ProvinceIdOf(target));
    // A base score of 8 with multiplier 1.5 and addend 2 gives 14. An untouched entry of {1.0,
    // 0.0} leaves the score as it was.
    return base * w.multiplier + w.addend;
}

float CAICountry::SumAirSupremacyScores(const CForceSummary& attacking, const CForceSummary& defending,
                                        CProvince* target, int32_t rounds)
{
    // ScoreAirSupremacy's rounds: the commander and its weight of the target stay the same.
    const CAIAirCommander* commander = GetAirCommander();
    // A null weight stands for no commander, so the rounds are summed without reweighing.
    // Otherwise the weight is looked up once and handed down for all the rounds.
    if (!commander)
        return SumOwnAirSupremacyScores(attacking, defending, target, rounds, nullptr);
    const CAIScoreWeight w = commander->GetAirSuperiorityModifier(ProvinceIdOf(target));
    const float weight[2] = {w.multiplier, w.addend};
    return SumOwnAirSupremacyScores(attacking, defending, target, rounds, weight);
}

CCountry::CAirSupremacyRound CAICountry::GetAirSupremacyRound(const CForceSummary& attacking,
                                                              const CForceSummary& defending, CProvince* target)
{
    // ScoreAirSupremacy's weight of the target by the commander, asked once.
    CAirSupremacyRound round = CCountry::GetAirSupremacyRound(attacking, defending, target);
    if (const CAIAirCommander* commander = GetAirCommander()) {
        const CAIScoreWeight w = commander->GetAirSuperiorityModifier(ProvinceIdOf(target));
        // The weight travels with the round instead of being applied here, and the flag tells that
        // the two numbers were set.
        round.weighed = true;
        round.multiplier = w.multiplier;
        round.addend = w.addend;
    }
    return round;
}

float CAICountry::ScoreInterdiction(const CForceSummary& attacking, CForceSummary& defending, CProvince* target)
{
    const float base = CCountry::ScoreInterdiction(attacking, defending, target);
    const CAIAirCommander* commander = GetAirCommander();
    if (!commander)
        return base;
    // Provinces that are not support targets are halved, not left alone: a base score of 6 becomes
    // 12 for a target and 3 elsewhere. With a freshly reset table every province is therefore
    // halved.
    return commander->IsSupportTarget(ProvinceIdOf(target)) ? base * 2.0f : base * 0.5f;
}

float CAICountry::ScoreLogisticalStrike(const CForceSummary& attacking, CForceSummary& defending, CProvince* target)
{
    const float base = CCountry::ScoreLogisticalStrike(attacking, defending, target);
    const CAIAirCommander* commander = GetAirCommander();
    if (!commander)
        return base;
    // Unlike interdiction, this only raises: 6 becomes 60 for a support target and stays 6
    // elsewhere.
    return commander->IsSupportTarget(ProvinceIdOf(target)) ? base * 10.0f : base;
}

float CAICountry::ScoreNavalStrike(const CForceSummary& attacking, CForceSummary& defending, CProvince* target)
{
    // Leaves before the weight is applied, so no multiplier or addend can lift a land or null
    // target above -1000.
    if (!IsSeaTerrain(target))
        return -1000.0f;
    const float base = CCountry::ScoreNavalStrike(attacking, defending, target);
    const CAIAirCommander* commander = GetAirCommander();
    if (!commander)
        return base;
    const CAIScoreWeight w = commander->GetNavalStrikeModifier(ProvinceIdOf(target));
    return base * w.multiplier + w.addend;
}
