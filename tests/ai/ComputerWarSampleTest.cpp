// The computer's land, sea and air war in one played game: the sample's seeded 240 days with every
// country the computer's. Its new divisions are deployed and garrisons fill the provinces they rate,
// a front's attackers set out together, battles open and ground changes hands; its fleets take their
// roles and patrol against submarines, its air units fly their plans, and a naval battle's computer
// side decides to break off.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "ai/AIAgent.h"
#include "ai/AICountry.h"
#include "ai/AIKing.h"
#include "ai/admiral/Admiral.h"
#include "ai/air/AirPlans.h"
#include "ai/garrison/GarrisonAI.h"
#include "combat/Combat.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "app/headless/HeadlessRun.h"
#include "map/Province.h"
#include "support/SampleWorldRun.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

struct CWarRun {
    int32_t deployed = 0;
    // By the hour and the dates carried: the armies told.
    std::map<std::string, std::set<uint32_t>> arrivals;
    int32_t landBattles = 0;
    int32_t aswPatrols = 0;
    int32_t computerNavalRetreats = 0;
};

CWarRun* CurrentWarRun = nullptr;

CAICountry* ComputerCountry(uint32_t id)
{
    auto* c = dynamic_cast<CAICountry*>(GetCountry(id));
    return c && !c->IsMilitarilyControlledByHuman() ? c : nullptr;
}

void NoteWarEvent(const CKVEvent& e)
{
    const uint16_t t = e.GetType();
    if (t == _CKVEVT_ADD_DIVISION_) {
        // A division of the pool going into an army (the endless-war country tops itself up).
        CCountry* c = ComputerCountry(uint32_t(e.GetReceiver().id));
        auto* d = dynamic_cast<CDivision*>(FindDynamicObject(e.GetId(20)));
        if (c && d && c->division_pool.Contains(d) && !dynamic_cast<CAIEndlessWarCountry*>(c))
            ++CurrentWarRun->deployed;
    } else if (t == _CKVEVT_UNITMOVEDATE_ && e.GetDataSize() == 26 && e.local) {
        std::string key = std::to_string(Today().TotalHours());
        for (int i = 14; i < 26; ++i)
            key += " " + std::to_string(e.GetU8(i));
        CurrentWarRun->arrivals[key].insert(uint32_t(e.GetReceiver().id));
    } else if (t == _CKVEVT_COMBAT_CREATE_) {
        CurrentWarRun->landBattles += e.GetU32(14) == kCombatLand;
    } else if (t == _CKVEVT_SET_MISSION_ && e.GetU16(14) == MISSION_ASW) {
        const auto* fleet = dynamic_cast<CUnit*>(FindDynamicObject(e.GetReceiver()));
        CurrentWarRun->aswPatrols += fleet && fleet->IsNavalUnit() && fleet->GetOwner() &&
                               ComputerCountry(fleet->GetOwner()->GetIndex()) && fleet->GetOwner()->IsAtWar();
    } else if (t == _CKVEVT_COMBAT_RETREAT_) {
        // The side's own losses order a retreat only below the organisation floor or without
        // strength, and a commanding plan that is losing calls its side back to the province; the
        // Admiral's order names none.
        const Combat* battle = FindCombat(e.GetReceiver());
        if (!battle || battle->kind != kCombatNaval || e.GetU32(20) != 0 ||
            battle->hours < battle->GetMinHoursBeforeRetreat())
            return;
        const CCombatSide* side = e.GetU8(24) ? battle->attacker : battle->defender;
        bool agentWantsOut = false;
        for (const auto* n = side->Units() ? side->Units()->head : nullptr; n; n = n->next)
            if (const CAIAgent* agent = n->value ? GetCommandingAgent(n->value) : nullptr)
                agentWantsOut = agentWantsOut || agent->IsLosingBattle();
        if (ComputerCountry(static_cast<uint32_t>(side->countryId)) && !agentWantsOut &&
            !(side->GetAverageOrganisation() < GameConstants.combat.value[227]) && side->GetTotalStrength() >= 1.0f)
            ++CurrentWarRun->computerNavalRetreats;
    }
}

using ComputerWarSampleTest = qvtest::SampleWorldTest;

TEST_F(ComputerWarSampleTest, TheComputerFightsOnLandAtSeaAndInTheAir)
{
    CWarRun run;
    CurrentWarRun = &run;
    HeadlessOptions options = qvtest::RunOptions("scenarios\\sample.kvg", 240, "");
    // A seed whose 240 days hold every kind of the computer's war, a fleet's retreat among them.
    options.seed = 5;
    std::map<uint32_t, const CCountry*> before;
    int32_t changed = 0;
    // Where each army of the garrisons last stood.
    std::map<uint32_t, uint32_t> standing;
    int32_t garrisonsArrived = 0;
    size_t baseFleets = 0, attackFleets = 0, submarineFleets = 0, aswFleets = 0;
    std::set<int32_t> airPlansFlown;
    options.beforeDays = [&](const HeadlessSummary&) {
        for (uint32_t id = 1; IsProvinceIdInMap(static_cast<int32_t>(id)); ++id)
            before[id] = GetProvince(id)->controller;
    };
    options.afterFrame = [&]() {
        for (uint32_t id = 0; id < kCountryTableSize; ++id) {
            CAICountry* c = ComputerCountry(id);
            CAIKing* king = c ? c->GetKing() : nullptr;
            if (!king || !c->IsAtWar())
                continue;
            // An air unit flying the mission of its strike or support plan.
            for (auto* n = c->units.head; n; n = n->next) {
                CAirUnit* air = !n->removed && n->value ? n->value->AsAirUnit() : nullptr;
                auto* plan = air ? dynamic_cast<CAIAirStrikePlan*>(air->GetActiveAirPlan()) : nullptr;
                if (plan && air->mission.GetKind() == plan->GetMissionKind() && air->mission.GetKind() != MISSION_NONE)
                    airPlansFlown.insert(plan->GetPlanType());
            }
        }
        if (Today().hour != 0)
            return;
        for (uint32_t id = 0; id < kCountryTableSize; ++id) {
            CAICountry* c = ComputerCountry(id);
            CAIKing* king = c ? c->GetKing() : nullptr;
            if (!king)
                continue;
            if (const CAIAdmiral* admiral = king->GetAdmiral()) {
                baseFleets = std::max(baseFleets, static_cast<size_t>(admiral->baseFleets.GetCount()));
                attackFleets = std::max(attackFleets, static_cast<size_t>(admiral->attackFleets.GetCount()));
                submarineFleets = std::max(submarineFleets, static_cast<size_t>(admiral->subFleets.GetCount()));
                aswFleets = std::max(aswFleets, static_cast<size_t>(admiral->aswFleets.GetCount()));
            }
            const CAIGarrisonAIPlan* garrison = king->GetGarrisonAI();
            for (auto* n = c->units.head; garrison && n; n = n->next) {
                const CUnit* u = n->removed ? nullptr : n->value;
                if (!u || !u->IsLandUnit() || u->IsMoving() || GetCommandingAgent(u) != garrison)
                    continue;
                const CProvince* at = u->GetProvince();
                const auto last = standing.find(uint32_t(u->GetId().id));
                if (last != standing.end() && last->second != u->province && at && at->ai_value > 0.0f &&
                    at->controller == c)
                    ++garrisonsArrived;
                standing[uint32_t(u->GetId().id)] = u->province;
            }
        }
    };
    options.afterDays = [&](const HeadlessSummary&) {
        for (const auto& [id, controller] : before)
            changed += GetProvince(id)->controller != controller;
    };
    RouteObserver = NoteWarEvent;
    const HeadlessSummary summary = RunHeadless(options);
    RouteObserver = nullptr;
    CurrentWarRun = nullptr;
    ASSERT_TRUE(summary.started) << summary.startError;

    // On land.
    EXPECT_GE(run.deployed, 1);
    EXPECT_GE(garrisonsArrived, 1);
    size_t together = 0;
    for (const auto& [key, armies] : run.arrivals)
        together += armies.size() >= 2;
    EXPECT_GE(together, 1u);
    EXPECT_GE(run.landBattles, 3);
    EXPECT_GE(changed, 1);
    // At sea.
    EXPECT_GE(baseFleets, 1u);
    EXPECT_GE(attackFleets, 1u);
    EXPECT_GE(submarineFleets, 1u);
    EXPECT_GE(aswFleets, 1u);
    EXPECT_GE(run.aswPatrols, 1);
    EXPECT_GE(run.computerNavalRetreats, 1);
    // In the air: a strike or support plan flown at war.
    EXPECT_FALSE(airPlansFlown.empty());
}

}  // namespace
