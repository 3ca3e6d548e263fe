// The garrison pass: province ratings and their reason bits, the needy provinces and an area's need,
// the sorting of mixed armies, and the King's placing of new divisions and balance with the fronts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ai/AIHub.h"
#include "ai/AIKing.h"
#include "ai/fronts/FrontsFixture.h"
#include "ai/garrison/GarrisonAI.h"
#include "combat/Battles.h"
#include "country/ResourceIndex.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "map/GraphNode.h"
#include "units/Mission.h"

namespace {

/** 1 (capital) - 2 - 3 | 6 enemy; 2 - 4 ~ 7 enemy (impassable); 1 - 5; at war. */
class GarrisonPassTest : public qvtest::FrontsFixture {
public:
    using FrontsFixture::Front;
    using FrontsFixture::Roads;
    using MapFixture::P;
    void SetUp() override
    {
        FrontsFixture::SetUp();
        king = MakeKing(home);
        garrison = new CAIGarrisonAIPlan(king);
        garrison->SetParent(king);
        king->AddChild(garrison);
        king->garrison_ai = garrison;
        garrison->Start();
        home->stockpile[kResourceSupplies] = 1000.0f;
        CAIGarrisonPrefs& g = prefs();
        g.human_border = 0;  // the enemy of the fixture is not computer-led
        g.opposing_alliance = g.claim_threat = g.unstable_border = 0;
    }
    void TearDown() override
    {
        king->Stop();
        for (Combat* c : battles)
            delete c;
        for (int32_t i = 0; i < 12; ++i) {
            delete P(i).combats;
            P(i).combats = nullptr;
        }
        FrontsFixture::TearDown();
    }
    CAIGarrisonPrefs& prefs() { return home->ai_prefs.garrison; }
    void LandBattle(int32_t where)
    {
        if (!P(where).combats)
            P(where).combats = new CLinkedList<Combat*>;
        auto* c = new Landcombat(nullptr, CObjectId());
        P(where).combats->AddTail(c);
        battles.push_back(c);
    }
    /** An army of the Garrison AI. */
    CLandUnit* Garrison(int32_t where, std::initializer_list<int32_t> baseTypes)
    {
        CLandUnit* u = Army(where, 0);
        for (int32_t type : baseTypes) {
            auto* d = new CLandDivision;
            d->base_type = type;
            d->unit = u;
            d->owner = home;
            d->organisation = d->default_organisation = 100.0f;
            d->max_speed = 4.0f;
            d->AssignNewId();
            u->divisions.AddTail(d);
        }
        garrison->AssignArmy(u);
        return u;
    }
    CGraphNode* HomeNode() { return P(1).graph_node; }

    CAIKing* king = nullptr;
    CAIGarrisonAIPlan* garrison = nullptr;
    std::vector<Combat*> battles;
};

struct RatingCase {
    const char* name;
    int32_t province;
    std::function<void(GarrisonPassTest&)> setup;
    float value;
    uint32_t reasons;
};

void PrintTo(const RatingCase& c, std::ostream* os) { *os << c.name; }

class ProvinceRatingTest : public GarrisonPassTest, public testing::WithParamInterface<RatingCase> {};

TEST_P(ProvinceRatingTest, RatesTheProvinceAndStoresItsReasons)
{
    const RatingCase& row = GetParam();
    row.setup(*this);
    garrison->RebuildThreatList();
    CProvince& p = P(row.province);
    EXPECT_FLOAT_EQ(garrison->RateProvince(&p), row.value);
    EXPECT_FLOAT_EQ(p.ai_value, row.value);
    EXPECT_EQ(static_cast<uint32_t>(p.ai_mark_b), row.reasons);
}

auto Nothing = [](GarrisonPassTest&) {};
auto Target = [](GarrisonPassTest& t) { t.king->SetWarTarget(2, 50.0f); };

const RatingCase kRatings[] = {
    {"CapitalOffAFront", 1, Nothing, 100.0f, 0x20},
    {"CapitalOnAHomeFront", 1, [](GarrisonPassTest& t) { t.Front(t.king, {1}); }, 0.0f, 0x20},
    {"NextToAWarTarget", 3, Target, 100.0f, 0x02 | 0x04},
    {"ThreatBonus", 3,
     [](GarrisonPassTest& t) { t.prefs().country_priorities.AddTail(new CountryListEntry{2, 30}); }, 32.0f, 0x02},
    {"VetoedThreatGivesNoBonus", 3,
     [](GarrisonPassTest& t) { t.prefs().country_priorities.AddTail(new CountryListEntry{2, -5}); }, 0.0f, 0x02},
    {"Ignored", 3, [](GarrisonPassTest& t) { Target(t), t.prefs().ignore.AddTail(3); }, 0.0f, 0x06},
    {"NoInfrastructure", 3, [](GarrisonPassTest& t) { Target(t), t.Roads(3, 0.0f); }, 0.0f, 0x06},
    {"TwoLandBattles", 5, [](GarrisonPassTest& t) { t.LandBattle(5), t.LandBattle(5); }, 400.0f, 0x40},
    {"HomeBeach", 5, [](GarrisonPassTest& t) { t.P(5).beach = 1; }, 50.0f, 0x10},
    {"NextToAFront", 2, [](GarrisonPassTest& t) { t.Front(t.king, {3}); }, 20.0f, 0x80},
    {"Priority", 5,
     [](GarrisonPassTest& t) { t.prefs().province_priorities.AddTail(new ProvinceValueEntry{5, 7}); }, 7.0f, 0x08},
    {"Vetoed", 5,
     [](GarrisonPassTest& t) {
         t.P(5).beach = 1;
         t.prefs().province_priorities.AddTail(new ProvinceValueEntry{5, -1});
     },
     0.0f, 0x10},
    {"VetoedNextToAWarTargetKeepsItsValue", 3,
     [](GarrisonPassTest& t) { Target(t), t.prefs().province_priorities.AddTail(new ProvinceValueEntry{3, -1}); },
     100.0f, 0x06},
    {"RevoltRisk", 5,
     [](GarrisonPassTest& t) {
         t.P(5).revolt_risk = 2.0f;
         t.prefs().revolt_risk_mult = 3.0f;
     },
     6.0f, 0x01},
};

INSTANTIATE_TEST_SUITE_P(Garrison, ProvinceRatingTest, testing::ValuesIn(kRatings),
                         [](const testing::TestParamInfo<RatingCase>& info) { return std::string(info.param.name); });

TEST_F(GarrisonPassTest, ImpassableBordersGiveNoThreatAndNoRating)
{
    // Only the impassable 4 ~ 7 and the passable 3 - 6 touch the enemy: one border pair.
    prefs().country_priorities.AddTail(new CountryListEntry{2, 30});
    garrison->RebuildThreatList();
    ASSERT_EQ(garrison->threats.GetCount(), 1);
    EXPECT_EQ(garrison->threats.head->value->border_count, 1);
    EXPECT_FLOAT_EQ(garrison->threats.head->value->threat, 30.0f);
    // A veto of -5 reads as -1.
    prefs().country_priorities.head->value->value = -5;
    EXPECT_FLOAT_EQ(garrison->GetNeighbourThreat(enemy), -1.0f);
    EXPECT_FLOAT_EQ(garrison->GetNeighbourThreat(home), 0.0f);
    EXPECT_FLOAT_EQ(garrison->GetNeighbourThreat(nullptr), 0.0f);
    // Every third consultation of a threat below 50 doubles it instead of adding the borders.
    prefs().country_priorities.head->value->value = 30;
    garrison->RebuildThreatList();
    EXPECT_FLOAT_EQ(garrison->RateProvince(&P(3)), 32.0f);
    EXPECT_FLOAT_EQ(garrison->RateProvince(&P(3)), 32.0f);
    EXPECT_FLOAT_EQ(garrison->RateProvince(&P(3)), 60.0f);
    // A province whose every link is impassable keeps what it had.
    for (CNeighbourRecord& r : P(4).neighbours)
        r.kind = kConnectionImpassable;
    P(4).ai_value = 7.5f;
    P(4).ai_mark_b = 0x10;
    EXPECT_FLOAT_EQ(garrison->RateProvince(&P(4)), 0.0f);
    EXPECT_FLOAT_EQ(P(4).ai_value, 7.5f);
    EXPECT_EQ(P(4).ai_mark_b, 0x10);
}

TEST_F(GarrisonPassTest, ThreatsFollowTheBordersAsOwnersAndLinksChange)
{
    using Borders = std::vector<std::pair<uint32_t, int32_t>>;
    auto borders = [this] {
        garrison->RebuildThreatList();
        Borders out;
        for (auto* t = garrison->threats.head; t; t = t->next)
            out.emplace_back(t->value->country, t->value->border_count);
        return out;
    };
    EXPECT_EQ(borders(), (Borders{{2, 1}}));
    EXPECT_EQ(borders(), (Borders{{2, 1}})) << "a second pass over the same borders";
    // A third country beside 5, then a second passable link to the enemy.
    CCountry* third = Country(3);
    Hold(8, third);
    Link(5, 8);
    EXPECT_EQ(borders(), (Borders{{2, 1}, {3, 1}}));
    Link(2, 7);
    EXPECT_EQ(borders(), (Borders{{2, 2}, {3, 1}}));
    // Taking 6 ends the border 3 | 6 and opens 6 - 7.
    Hold(6, home);
    EXPECT_EQ(borders(), (Borders{{2, 2}, {3, 1}}));
    // Losing 2 makes it a border itself (1 - 2, 3 - 2, 4 - 2) and ends 2 - 7.
    Hold(2, enemy);
    EXPECT_EQ(borders(), (Borders{{2, 4}, {3, 1}}));
    // Losing 1 to the third country: 5 borders it twice.
    Hold(1, third);
    EXPECT_EQ(borders(), (Borders{{2, 3}, {3, 2}}));
}

TEST_F(GarrisonPassTest, EachPassSeesTheKingsFrontsAsTheyAreThen)
{
    // 2 lies next to the front's 3: near a front while the front holds 3, and no longer once it is
    // gone or holds another province.
    CAIFrontPlan* front = Front(king, {3});
    garrison->UpdateGarrisons();
    EXPECT_FLOAT_EQ(P(2).ai_value, 20.0f);
    EXPECT_EQ(P(2).ai_mark_b & 0x80, 0x80);
    front->head->value->provinceId = 5;
    garrison->UpdateGarrisons();
    EXPECT_EQ(P(2).ai_mark_b & 0x80, 0) << "the front holds 5 now";
    front->head->value->provinceId = 3;
    king->fronts.Remove(front);
    garrison->UpdateGarrisons();
    EXPECT_EQ(P(2).ai_mark_b & 0x80, 0) << "the King has no front";
    king->fronts.AddTail(front);
}

TEST_F(GarrisonPassTest, AProvinceIsOnAFrontOnlyWhereAFrontOfItsOwnNodeListsIt)
{
    // 3 borders 2 and the enemy's 6: near a front exactly when a front lying in 6's node lists 6. A
    // front lies in the node of its first province.
    using Fronts = std::vector<std::vector<int32_t>>;
    struct Case {
        Fronts fronts;
        bool nearFront;
    };
    for (const Case& c : {Case{{{5, 6}}, false}, Case{{{6}}, true}, Case{{{5, 6}, {6}}, true},
                          Case{{{6}, {5, 6}}, true}, Case{{{5}, {7, 6}}, true}, Case{{{7}, {5}}, false}}) {
        std::vector<CAIFrontPlan*> made;
        for (const std::vector<int32_t>& ids : c.fronts) {
            CAIFrontPlan* f = Front(king, {});
            for (int32_t id : ids) {
                auto* r = new CAIFrontProvince();
                r->provinceId = id;
                f->AddTail(r);
            }
            made.push_back(f);
        }
        garrison->UpdateGarrisons();
        EXPECT_EQ(P(3).ai_mark_b & 0x80, c.nearFront ? 0x80 : 0) << made.size() << " fronts, the first of "
                                                                   << c.fronts.front().size() << " provinces";
        for (CAIFrontPlan* f : made) {
            king->fronts.Remove(f);
            f->Stop();
            delete f;
        }
    }
}

TEST_F(GarrisonPassTest, FewerDivisionsThanNeedyProvincesDropTheLowest)
{
    // Values 100 (capital), 40, 30, 20, 10; three one-division armies in the capital.
    for (auto [id, v] : {std::pair{2, 40}, {3, 30}, {4, 20}, {5, 10}})
        prefs().province_priorities.AddTail(new ProvinceValueEntry{static_cast<uint32_t>(id), v});
    CLandUnit* a = Garrison(1, {0});
    CLandUnit* b = Garrison(1, {0});
    CLandUnit* c = Garrison(1, {0});
    qvtest::FrontOrders.clear();
    const int32_t saved = GameConstants.ai.integer[24];
    GameConstants.ai.integer[24] = 1000000;  // short moves march
    garrison->UpdateGarrisons();
    GameConstants.ai.integer[24] = saved;
    // Among three provinces the third gets its division; among five it would get none.
    // The steps of each march, by army: the last one is its goal. The agent lists its latest army first.
    std::vector<std::pair<CObjectId, uint32_t>> goals;
    for (const qvtest::CFrontOrder& o : qvtest::FrontOrders)
        if (!goals.empty() && goals.back().first == o.unit)
            goals.back().second = o.value;
        else
            goals.emplace_back(o.unit, o.value);
    EXPECT_EQ(goals, (std::vector<std::pair<CObjectId, uint32_t>>{{c->GetId(), 2}, {b->GetId(), 3}}));
    (void)a;
    EXPECT_EQ(HomeNode()->words[2], 3) << "nDivisions";
}

TEST_F(GarrisonPassTest, ThePassRatesByTheFrontsAsTheyStandAtEachPass)
{
    Garrison(1, {0});
    CAIFrontPlan* f = Front(king, {3});
    garrison->UpdateGarrisons();
    EXPECT_FLOAT_EQ(P(2).ai_value, 20.0f) << "next to the front";
    EXPECT_EQ(P(2).ai_mark_b, 0x80);
    EXPECT_FLOAT_EQ(P(3).ai_value, 0.0f) << "on a home front";
    EXPECT_FLOAT_EQ(P(1).ai_value, 100.0f);
    EXPECT_EQ(P(1).ai_mark_b, 0x20);
    // The front takes province 5 too: the capital beside it is near a front at the next pass.
    auto* r = new CAIFrontProvince();
    r->provinceId = 5;
    f->AddTail(r);
    garrison->UpdateGarrisons();
    EXPECT_EQ(P(1).ai_mark_b, 0x20 | 0x80);
    EXPECT_FLOAT_EQ(P(5).ai_value, 0.0f) << "on a home front";
}

TEST_F(GarrisonPassTest, AtPeaceTheHomeAreaNeedsNoMoreThanItsCap)
{
    // Weight 5 (five provinces with roads) × 10 = 50 divisions, capped at 3 in peace.
    prefs().home_multiplier = 10.0f;
    prefs().home_peace_cap = 3;
    home->diplomacy->relations[2].at_war = enemy->diplomacy->relations[1].at_war = 0;
    home->diplomacy->UpdateAtWarFlag();
    enemy->diplomacy->UpdateAtWarFlag();
    Garrison(1, {0});
    garrison->UpdateGarrisons();
    EXPECT_EQ(garrison->GetAreaNeed(HomeNode()), 3);
    EXPECT_EQ(garrison->GetAreaLack(HomeNode()), 2);
    War(home, enemy);
    garrison->UpdateGarrisons();
    EXPECT_GE(garrison->GetAreaNeed(HomeNode()), 50) << "at war the cap does not hold";
}

TEST_F(GarrisonPassTest, AFrontierAreaLacksTwiceTheEnemyDivisionsBesideIt)
{
    // Need 1 and one division at home; across the border the enemy's 6 touches 3, its 7 only 6 and,
    // over an impassable link, 4.
    prefs().home_multiplier = 0.0f;
    Garrison(1, {0});
    struct Case {
        int32_t inSix;
        int32_t inSeven;
        int32_t lack;
    };
    for (const Case c : {Case{0, 0, 0}, Case{0, 4, 0}, Case{3, 0, 5}, Case{3, 4, 5}}) {
        std::vector<CLandUnit*> enemies;
        if (c.inSix)
            enemies.push_back(Army(6, c.inSix, enemy));
        if (c.inSeven)
            enemies.push_back(Army(7, c.inSeven, enemy));
        garrison->UpdateGarrisons();
        EXPECT_EQ(garrison->GetAreaLack(HomeNode()), c.lack) << c.inSix << " in 6, " << c.inSeven << " in 7";
        for (CLandUnit* u : enemies) {
            P(static_cast<int32_t>(u->province)).units.Remove(u);
            enemy->units.Remove(u);
        }
    }
}

TEST_F(GarrisonPassTest, MixedArmiesHandTheirOddDivisionsOver)
{
    // Two infantry and a motorized division beside an infantry army; infantry and armour alone.
    CLandUnit* mixed = Garrison(2, {0, 0, 2});
    CLandUnit* infantry = Garrison(2, {0});
    CLandUnit* armoured = Garrison(5, {0, 5});
    CDivision* motorized = mixed->divisions.tail->value;
    CDivision* armour = armoured->divisions.tail->value;
    garrison->UpdateGarrisons();
    EXPECT_EQ(motorized->unit, infantry);
    EXPECT_EQ(mixed->GetDivisionCount(), 2);
    ASSERT_NE(armour->unit, nullptr);
    EXPECT_NE(armour->unit, armoured);
    EXPECT_EQ(armour->unit->GetDivisionCount(), 1);
    EXPECT_EQ(GetCommandingAgent(armour->unit), garrison);
    EXPECT_EQ(armoured->GetDivisionCount(), 1);
}

TEST_F(GarrisonPassTest, IdleGarrisonsGoOnAntiPartisanDutyWhereTheyStand)
{
    CLandUnit* u = Garrison(1, {0});
    garrison->OnTimer(0);
    EXPECT_EQ(u->mission.GetKind(), MISSION_ANTI_PARTISAN_DUTY);
    EXPECT_EQ(u->mission.target, 1);
}

TEST_F(GarrisonPassTest, GatheringSplitsOffWhatIsAskedFromABiggerArmy)
{
    CLandUnit* big = Garrison(2, {0, 0, 0, 0, 0});
    CUnitList out;
    garrison->GatherDivisions(0, 1, &out);
    garrison->GatherDivisions(2, 1, nullptr);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(big->GetDivisionCount(), 5);
    garrison->GatherDivisions(2, 1, &out);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_NE(out.head->value, big);
    EXPECT_EQ(out.head->value->GetDivisionCount(), 2);
    EXPECT_EQ(out.head->value->province, 2u);
    EXPECT_EQ(big->GetDivisionCount(), 3);
}

// --- The King's placing of new divisions ---

TEST_F(GarrisonPassTest, NewDivisionsJoinTheNearestGarrisonAGarrisonDivisionStartsANewOne)
{
    CLandUnit* near = Garrison(1, {0});
    Garrison(3, {0});
    auto pool = [&](int32_t type, int32_t location) {
        auto* d = new CLandDivision;
        d->base_type = type;
        d->location = location;
        d->date = Today();
        d->owner = home;
        d->AssignNewId();
        home->division_pool.AddTail(d);
        return d;
    };
    CDivision* first = pool(0, 3);
    CDivision* garrisonType = pool(9, 3);
    CDivision* after = pool(0, 3);
    CDivision* untimely = pool(0, 3);
    untimely->date = CGameDate(0, 1, 1, 1950);
    CDivision* nowhere = pool(0, 0);
    king->DistributeLandForces();
    EXPECT_EQ(first->unit, near) << "the garrison nearest the capital";
    ASSERT_NE(garrisonType->unit, nullptr);
    EXPECT_NE(garrisonType->unit, near);
    EXPECT_EQ(garrisonType->unit->province, 1u) << "a new army in the capital";
    EXPECT_EQ(after->unit, garrisonType->unit) << "the next ones join the new army";
    EXPECT_EQ(nowhere->unit, garrisonType->unit) << "without a location, placed in the capital's node";
    EXPECT_EQ(untimely->unit, nullptr);
    EXPECT_TRUE(home->division_pool.Contains(untimely));
}

TEST_F(GarrisonPassTest, AFrontFacingAHumanWeighsMoreAndTheOthersLess)
{
    // Two fronts of five one-division armies in one province each; need 3 each, ratio 2.
    home->ai_prefs.max_front_ratio = 2.0f;
    home->ai_prefs.min_garrison_prop = 0.0f;
    CAIFrontPlan* human = Front(king, {3});
    CAIFrontPlan* other = Front(king, {2});
    for (CAIFrontPlan* f : {human, other})
        for (int32_t i = 0; i < 5; ++i)
            f->AssignArmy(Army(f->head->value->provinceId, 1));
    king->DistributeLandForces();
    EXPECT_EQ(human->landUnits.GetCount(), 5);
    EXPECT_EQ(other->landUnits.GetCount(), 5) << "5/3 below 2 × 0.5 × 1.2 + 1";
    human->facesHuman = 1;
    king->DistributeLandForces();
    EXPECT_EQ(human->landUnits.GetCount(), 5) << "weight 2.5";
    EXPECT_EQ(other->landUnits.GetCount(), 4) << "weight 1: 5/3 reaches 1.6, then 4/3 stays below 2.2";
    EXPECT_EQ(garrison->armies.GetCount(), 1);
}

}  // namespace

// An annexation used to drop the commanding link of the annexed country's armies and then delete them:
// the Garrison AI kept the freed armies and the next deployment read them.
TEST_F(GarrisonPassTest, AnArmyLeavingTheComputerLeavesTheGarrisonsLists)
{
    CLandUnit* unlinked = Garrison(1, {0});
    CLandUnit* released = Garrison(3, {0});
    CLandUnit* kept = Garrison(5, {0});
    ASSERT_EQ(garrison->armies.GetCount(), 3);

    unlinked->ai_agent = kNullId;  // nobody commands it, the list still holds it
    home->DeleteUnit(unlinked->GetId(), 0, kNullId);
    EXPECT_FALSE(garrison->armies.Contains(unlinked)) << "deleted without a commander";

    ReleaseUnitFromAI(released);
    EXPECT_FALSE(garrison->armies.Contains(released)) << "released from the computer";
    EXPECT_TRUE(released->ai_agent.IsNull());

    EXPECT_TRUE(garrison->armies.Contains(kept));
    EXPECT_EQ(kept->ai_agent, garrison->GetId());
}
