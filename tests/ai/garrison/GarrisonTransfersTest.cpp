// The end of the garrison pass: released armies marching, redeploying or sailing to the areas that
// lack divisions, and what is left over sailing to an ally.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai/AIKing.h"
#include "ai/AgentWorldFixture.h"
#include "ai/garrison/GarrisonAI.h"
#include "ai/transport/TransportMinister.h"
#include "country/ResourceIndex.h"
#include "country/StrategicRedeployment.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "map/GraphNode.h"
#include "map/ProvinceGraph.h"
#include "support/TestProvinces.h"

namespace {

std::vector<std::pair<CObjectId, uint32_t>> Steps;

void NoteStep(const CKVEvent& e)
{
    if (e.GetType() == _CKVEVT_UNITMOVE_ADD_DEST_)
        Steps.emplace_back(e.GetId(14), e.GetU16(20));
}

std::vector<std::pair<CObjectId, uint32_t>> Redeploys;

void NoteRedeploy(CKVEvent* e)
{
    if (e && e->GetType() == _CKVEVT_REDEPLOY_UNIT_)
        Redeploys.emplace_back(e->GetId(14), e->GetU16(20));
}

/** Home areas, each its own node because the ally's 3 lies between them:
 *  H = 1 (capital) - 2 - 3 (ally) - 4 - 5 = A;  3 - 6 = S (port);  3 - 7 = B (port);  3 - 11 = B2 (port);
 *  7 - 10 (enemy) - 11;  islands 9 (no port) = J and 8 (port) = I, which touches only the ally's
 *  port 12 overseas;  12 - 13 (enemy);  sea zone 20. */
class GarrisonTransfersTest : public qvtest::AgentWorldFixture {
public:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        Steps.clear();
        Redeploys.clear();
        RouteObserver = NoteStep;
        saved = GameConstants;
        GameConstants.ai.integer[24] = 1000000;  // marches, unless a case redeploys
        MakeProvinces(21);
        home = Country(1);
        enemy = Country(2);
        ally = Country(3);
        CountryStrategicRedeployment[1] = 0;
        for (int32_t i : {1, 2, 4, 5, 6, 7, 8, 9, 11})
            Hold(i, home);
        Hold(3, ally);
        Hold(12, ally);
        Hold(10, enemy);
        Hold(13, enemy);
        for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 5}, {3, 6}, {3, 7}, {3, 11}, {7, 10}, {11, 10}, {12, 13}, {8, 12}})
            Link(a, b);
        Sea(20);
        Link(8, 20, kConnectionSea);
        for (int32_t i : {6, 7, 8, 11, 12}) {
            P(i).sea_zone = 20;
            P(i).coastal = 1;
        }
        Ally({home, ally});
        home->capital = 1;
        for (int32_t i = 1; i <= 13; ++i) {
            CBuilding& b = qvtest::OwnBuilding(P(i), kBuildingInfrastructure);
            b.current_size = b.size = 1.0f;
        }
        BuildProvinceGraph();
        king = new CAIKing(home);
        king->AssignNewId();
        king->active = 1;
        garrison = new CAIGarrisonAIPlan(king);
        garrison->SetParent(king);
        king->AddChild(garrison);
        king->garrison_ai = garrison;
        garrison->Start();
        home->stockpile[kResourceSupplies] = 1000.0f;
        CAIGarrisonPrefs& g = prefs();
        g.human_border = g.opposing_alliance = g.claim_threat = g.unstable_border = 0;
        g.war_zone_odds = 1.0f;
        g.home_multiplier = 0.5f;  // the two home provinces need one division: the capital's
        g.overseas_multiplier = 0.0f;  // the other areas need what a case gives them
        capitalGuard = Garrison(1, 1);
    }
    void TearDown() override
    {
        king->Stop();
        if (minister)
            minister->shipping_fleets.RemoveAll();
        CountryStrategicRedeployment[1] = 0;
        GameConstants = saved;
        AgentWorldFixture::TearDown();
    }
    CAIGarrisonPrefs& prefs() { return home->ai_prefs.garrison; }
    /** The area of the province needs this many divisions per province with roads. */
    void Need(int32_t province, float multiplier)
    {
        prefs().area_multiplier.AddTail(new CAIProvincePriority{province, multiplier});
    }
    CLandUnit* Garrison(int32_t where, int32_t divisions, int32_t baseType = 0, CCountry* owner = nullptr)
    {
        auto* u = Placed<CLandUnit>(owner ? owner : home, where, divisions, baseType);
        for (CLinkedListNode<CDivision*>* n = u->divisions.head; n; n = n->next) {
            n->value->unit = u;
            n->value->owner = owner ? owner : home;
            n->value->max_speed = 4.0f;
            n->value->AssignNewId();
        }
        if (owner && owner != home)
            u->controllerId = home->GetIndex();
        garrison->AssignArmy(u);
        return u;
    }
    void AtWar(int32_t enemyDivisions)
    {
        War(home, enemy);
        if (enemyDivisions > 0)
            Placed<CLandUnit>(enemy, 10, enemyDivisions);
    }
    AITransportMinister* Minister()
    {
        minister = new AITransportMinister(king);
        minister->SetParent(king);
        king->AddChild(minister);
        minister->Start();
        king->transport_minister = minister;
        minister->shipping_fleets.AddTail(Placed<CNavalUnit>(home, 6, 1, kDivisionBaseTransport));
        return minister;
    }
    /** The ally fights the enemy overseas, where 4 enemy divisions face its port 12: the King's
     *  choice for expeditionary forces, short of 6 divisions. */
    void AllyInNeed()
    {
        AtWar(0);
        War(ally, enemy);
        prefs().home_multiplier = 9.0f;  // 18 / 3 / 3 beside the fronts, halved for the ally: the capital's one
        Placed<CLandUnit>(enemy, 13, 4);
        Minister();
    }
    /** An army of the ally under the country's control, commanded by nobody. */
    void Lent(int32_t where, int32_t divisions)
    {
        Placed<CLandUnit>(ally, where, divisions)->controllerId = home->GetIndex();
    }
    void Redeploying()
    {
        CountryStrategicRedeployment[1] = 1;
        GameConstants.ai.integer[24] = 0;
    }
    /** Every land unit of the country but the capital's guard, in the country's order: its
     *  divisions, then where it went ("march", "redeploy", "ship") or where it stayed. */
    std::vector<std::string> Outcome()
    {
        Redeploys.clear();
        Scheduler.ForEach(NoteRedeploy);
        std::vector<std::string> out;
        for (CLinkedListNode<CUnit*>* n = home->units.head; n; n = n->next) {
            CUnit* u = n->removed ? nullptr : n->value;
            if (!u || !u->IsLandUnit() || u == capitalGuard)
                continue;
            std::string how = "stay";
            uint32_t where = u->province;
            for (const auto& s : Steps)
                if (s.first == u->GetId())
                    how = "march", where = s.second;
            for (const auto& r : Redeploys)
                if (r.first == u->GetId())
                    how = "redeploy", where = r.second;
            if (u->AsLandUnit()->target > 0)
                how = "ship", where = static_cast<uint32_t>(u->AsLandUnit()->target);
            out.push_back(std::to_string(u->GetDivisionCount()) + " " + how + " " + std::to_string(where));
        }
        return out;
    }
    CGraphNode* Area(int32_t province) { return P(province).graph_node; }

    CCountry* home = nullptr;
    CCountry* enemy = nullptr;
    CCountry* ally = nullptr;
    CAIKing* king = nullptr;
    CAIGarrisonAIPlan* garrison = nullptr;
    AITransportMinister* minister = nullptr;
    CLandUnit* capitalGuard = nullptr;
    CGameConstants saved;
};

struct TransferCase {
    const char* name;
    /** Needs, war, the ways open; then the armies of S, all of them surplus there. */
    std::function<void(GarrisonTransfersTest&)> setup;
    std::vector<std::string> outcome;
};

void PrintTo(const TransferCase& c, std::ostream* os) { *os << c.name; }

class TransferTableTest : public GarrisonTransfersTest, public testing::WithParamInterface<TransferCase> {};

TEST_P(TransferTableTest, SendsTheSurplusToTheLackingAreas)
{
    GetParam().setup(*this);
    garrison->UpdateGarrisons();
    EXPECT_EQ(Outcome(), GetParam().outcome);
}

const TransferCase kTransfers[] = {
    // At peace, with no other area lacking, the home area asks for a hundred: nothing is held back.
    {"NoAreaLacksAllGoHome", [](GarrisonTransfersTest& t) { t.Garrison(6, 5); }, {"5 march 1"}},
    {"OnlyHomeLacksAndTakesMoreThanItsLack",
     [](GarrisonTransfersTest& t) {
         t.prefs().home_multiplier = 1.5f;  // need 3, lack 2
         t.Garrison(6, 5);
     },
     {"5 march 1"}},
    {"SplitsOffWhatTheAreaLacks",
     [](GarrisonTransfersTest& t) {
         t.Need(4, 1.0f);  // A lacks 2
         t.Garrison(6, 5);
     },
     {"2 march 4", "3 stay 6"}},
    {"TheRestServesTheNextArea",
     [](GarrisonTransfersTest& t) {
         t.Need(4, 1.0f);  // A lacks 2
         t.Need(7, 2.0f);  // B lacks 2, after A in the country's order
         t.Garrison(6, 5);
     },
     {"2 march 4", "2 march 7", "1 stay 6"}},
    {"NoRouteNoPortTriesTheNextArea",
     [](GarrisonTransfersTest& t) {
         t.Need(9, 3.0f);  // the island without a port lacks 3, first
         t.Need(4, 1.0f);
         t.Garrison(6, 2);
     },
     {"2 march 4"}},
    {"NoRouteShipsToThePort",
     [](GarrisonTransfersTest& t) {
         t.Need(8, 3.0f);
         t.Minister();
         t.Garrison(6, 2);
     },
     {"2 ship 8"}},
    {"AShippingRefusalTriesTheNextArea",
     [](GarrisonTransfersTest& t) {
         t.Need(8, 3.0f);  // no transport minister
         t.Need(4, 1.0f);
         t.Garrison(6, 2);
     },
     {"2 march 4"}},
    {"AnImmobileArmyNeverMarches",
     [](GarrisonTransfersTest& t) {
         t.Need(4, 1.0f);
         t.Garrison(6, 2, 9);
     },
     {"2 stay 6"}},
    {"AnImmobileArmyIsRedeployedButNotToAFarFront",
     [](GarrisonTransfersTest& t) {
         t.AtWar(1);  // B and B2 border the enemy: far fronts lacking 2, ahead of A
         t.Need(4, 3.0f);  // A lacks 6 / 3 / 3 = 1: B and B2 lie beyond the ally
         t.Redeploying();
         GameConstants.ai.value[26] = 1.0f;  // no path for it: one land mass is route enough
         t.Minister();
         t.Garrison(6, 2, 9);
         t.Garrison(8, 1);  // released after it: the island's army sails to B
     },
     {"1 redeploy 4", "1 ship 7", "1 stay 6"}},
    {"ASpentMobileCountSkipsTheNextFarFront",
     [](GarrisonTransfersTest& t) {
         t.AtWar(1);
         t.Need(4, 3.0f);
         t.Garrison(6, 3);
     },
     // B takes 2 and the mobile count is spent: B2 gets nothing, A the split-off rest.
     {"2 march 7", "1 march 4"}},
};

INSTANTIATE_TEST_SUITE_P(Garrison, TransferTableTest, testing::ValuesIn(kTransfers),
                         [](const testing::TestParamInfo<TransferCase>& info) { return std::string(info.param.name); });

const TransferCase kExpeditions[] = {
    // B, a far front, takes 1 of the 5 divisions; the other 4 are left for the ally: 6 × 0.66 rounds to 4.
    {"TheRestSailsToTheAlly", [](GarrisonTransfersTest& t) { t.AllyInNeed(), t.Garrison(6, 5); },
     {"1 march 7", "4 ship 12"}},
    {"NoShareAbroadNoExpedition",
     [](GarrisonTransfersTest& t) {
         t.AllyInNeed();
         t.home->ai_prefs.exp_force_ratio = 0.0f;
         t.Garrison(6, 5);
     },
     {"1 march 7", "4 stay 6"}},
    {"AnArmySailsWholeWhileTheShareIsNotFull",
     [](GarrisonTransfersTest& t) {
         t.AllyInNeed();
         t.home->ai_prefs.exp_force_ratio = 0.5f;  // 6 × 0.5 = 3
         t.Garrison(6, 5);
     },
     {"1 march 7", "4 ship 12"}},
    {"ForeignDivisionsUnderOurControlFillTheShare",
     [](GarrisonTransfersTest& t) {
         t.AllyInNeed();
         t.home->ai_prefs.exp_force_ratio = 0.5f;  // (6 + 6 lent) × 0.5 = 6: the lent ones fill it
         t.Lent(3, 6);
         t.Garrison(6, 5);
     },
     {"1 march 7", "4 stay 6"}},
    {"AnArmyNextToTheAllyDoesNotSail",
     [](GarrisonTransfersTest& t) {
         t.AllyInNeed();
         t.Garrison(8, 4);  // B is shipped its 1, the rest stands beside the ally
     },
     {"1 ship 7", "3 stay 8"}},
};

INSTANTIATE_TEST_SUITE_P(Expeditions, TransferTableTest, testing::ValuesIn(kExpeditions),
                         [](const testing::TestParamInfo<TransferCase>& info) { return std::string(info.param.name); });

TEST_F(GarrisonTransfersTest, EveryChangeOfLackIsWrittenAtOnce)
{
    Need(4, 1.0f);
    Need(7, 2.0f);
    Garrison(6, 5);
    garrison->UpdateGarrisons();
    EXPECT_EQ(garrison->GetAreaLack(Area(6)), -1) << "-5, then 2 to A and 2 to B";
    EXPECT_EQ(garrison->GetAreaLack(Area(4)), 2) << "the receiving area's lack stays as counted";
}

}  // namespace
