// Wars from set-up to split, observed as the events the countries hear and the wars left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/War.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/Scheduler.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "map/Province.h"
#include "platform/Random.h"

namespace {

// Runs war events against live country objects and checks what they leave in shared game state. A
// test builds alliances if it needs them, routes a set-up, join, leave or split event, and then
// reads WarTrace, the war list, both sides' members, relations and scores. RouteEventNow carries
// an event out at once, while the allies' joins wait in the queue, so a test that needs them in
// the war calls Scheduler.RunDue() first. The fixture fills global tables before each test and
// empties them afterwards in an order that leaves no pointer to freed objects in use.
struct CWarHeard {
    uint16_t type;
    uint32_t country;
    bool operator==(const CWarHeard& o) const { return type == o.type && country == o.country; }
};
// Shared by all the tracing countries, so its order is the order of hearing across countries.
// SetUp empties it, and a test may empty it again to look at one later step alone.
std::vector<CWarHeard> WarTrace;

struct CWarTraceCountry : CCountry {
    using CCountry::CCountry;
    int32_t HandleEvent(CKVEvent* event) override
    {
        // Recorded before the base handler runs, because that handler can route further events
        // from inside itself. Recorded afterwards, a set-up would be listed behind the
        // declarations it caused.
        WarTrace.push_back({event->GetType(), GetIndex()});
        return CCountry::HandleEvent(event);
    }
};

// Ids 20 and up: none of them is a major power.
constexpr uint32_t kA = 20, kA2 = 21, kD = 22, kD2 = 23, kThird = 24, kFourth = 25, kFifth = 26;

class WarEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WarTrace.clear();
        ResetObjectRegistries(CObjectId(), 0);
        GameTimer = new CGameTimer;
        // A fixed start date, which matters for joins: one made on the war's first date is treated
        // differently from one made 24 hours later.
        GameTimer->date = CGameDate(0, 0, 0, 1940);
        for (uint32_t i = kA; i <= kFifth; ++i) {
            // The loop covers 20 to 26, so the seven country constants must stay consecutive. The
            // table owns these objects until TearDown deletes them.
            CountryTable[i] = new CWarTraceCountry(i);
            CountryTable[i]->diplomacy->SetOwner(i);
        }
        qvtest::PostedMessages().clear();
        // Category 0 for all: no democratic discount on belligerence.
        std::copy(std::begin(IdeologyMatrix), std::end(IdeologyMatrix), savedMatrix);
        for (int32_t& v : IdeologyMatrix)
            v = 0;
    }
    void TearDown() override
    {
        // Waiting events go first, while the countries and wars they name still exist.
        Scheduler.DeleteAll();
        GlobalData.wars.DeleteAll();
        // The alliance pointers are cut before the alliances are deleted, so no country holds a
        // dangling one when its own turn comes.
        for (CCountry* country : CountryTable)
            if (country)
                country->alliance = nullptr;
        for (CAlliance* a : ownAlliances)
            delete a;
        // Taken by reference so that the table slot itself becomes null; the next test then starts
        // with no stale entries. Deleting an empty slot is harmless.
        for (CCountry*& country : CountryTable) {
            delete country;
            country = nullptr;
        }
        // Only the value is deleted here. The node stays until RemoveAll, which keeps n->next
        // readable during the walk.
        for (auto* n = GlobalData.treaties.head; n; n = n->next)
            delete n->value;
        GlobalData.treaties.RemoveAll();
        delete GameTimer;
        GameTimer = nullptr;
        FreeObjectRegistries();
        // The matrix is global and outlives the fixture, so the values saved in SetUp are put back
        // for whatever test follows.
        std::copy(std::begin(savedMatrix), std::end(savedMatrix), IdeologyMatrix);
    }

    // Dereferences without a check, so it serves only ids 20 to 26, which SetUp fills. Tests with
    // ids such as 344 put them into events and never pass them here.
    CCountry& C(uint32_t i) { return *CountryTable[i]; }

    /** An ordinary alliance of the countries, the first leading. */
    CAlliance* Ally(std::initializer_list<uint32_t> members)
    {
        auto* alliance = new CAlliance();
        alliance->AssignNewId();
        for (uint32_t m : members) {
            // Membership is kept twice, in the alliance's list and in the country's pointer, and
            // both must agree. AddTail keeps the given order, which makes the first id the leader.
            alliance->members.AddTail(m);
            C(m).alliance = alliance;
        }
        ownAlliances.push_back(alliance);
        return alliance;
    }

    /** Routes a host set-up of a war between the two; the ids are drawn here as the host would. */
    CObjectId SetUpWar(uint32_t attacker, uint32_t defender, uint8_t quiet = 0)
    {
        // The id is returned even when the set-up is refused, so a caller must ask FindWar whether
        // the war exists.
        const CObjectId war = NewDynamicId();
        const CObjectId attackers = NewDynamicId();
        const CObjectId defenders = NewDynamicId();
        RouteEventNow(new CKVEvent42(_CKVEVT_EXEC_SETUP_WAR_, C(attacker).GetId(), war, attackers, defenders,
                                     attacker, defender, quiet, 1));
        return war;
    }

    static std::vector<uint32_t> Members(const CAlliance* side)
    {
        std::vector<uint32_t> out;
        // Copies from head to tail, so a comparison checks the order of joining as well as who is
        // there.
        for (auto* n = side->members.head; n; n = n->next)
            out.push_back(n->value);
        return out;
    }

    std::vector<CAlliance*> ownAlliances;
    // Must be at least as large as IdeologyMatrix, since SetUp copies the whole matrix into it.
    int32_t savedMatrix[100] = {};
};

TEST_F(WarEventsTest, SetUpDeclaresToBothAtOnceThenTheAlliesJoinInQueueOrder)
{
    Ally({kA, kA2});
    Ally({kD, kD2});
    const CObjectId warId = SetUpWar(kA, kD);
    // The declaration runs nested; the joins wait behind it.
    EXPECT_EQ(WarTrace, (std::vector<CWarHeard>{{_CKVEVT_EXEC_SETUP_WAR_, kA},
                                                {_CKVEVT_WE_DECLARE_WAR_, kA},
                                                {_CKVEVT_THEY_DECLARE_WAR_, kD}}));
    Scheduler.RunDue();
    EXPECT_EQ(WarTrace.size(), 5u);
    EXPECT_EQ(WarTrace[3], (CWarHeard{_CKVEVT_JOIN_WAR_, kA2}));
    EXPECT_EQ(WarTrace[4], (CWarHeard{_CKVEVT_JOIN_WAR_, kD2}));
    CWar* war = FindWar(warId);
    ASSERT_NE(war, nullptr);
    EXPECT_EQ(GlobalData.wars.GetCount(), 1);
    EXPECT_EQ(Members(war->attackers), (std::vector<uint32_t>{kA, kA2}));
    EXPECT_EQ(Members(war->defenders), (std::vector<uint32_t>{kD, kD2}));
    // Covers the four pairs 20-22, 20-23, 21-22 and 21-23 in both directions, because each country
    // keeps its own at_war flag for the other.
    for (uint32_t a : {kA, kA2})
        for (uint32_t d : {kD, kD2})
            EXPECT_TRUE(C(a).diplomacy->relations[d].at_war && C(d).diplomacy->relations[a].at_war) << a << d;
    EXPECT_EQ(C(kA).diplomacy->relations[kD].GetValue(), -200.0f);
    EXPECT_EQ(C(kD).diplomacy->relations[kA].GetValue(), -200.0f);

    // Between countries already at war a set-up does nothing.
    WarTrace.clear();
    SetUpWar(kA, kD);
    Scheduler.RunDue();
    EXPECT_EQ(WarTrace, (std::vector<CWarHeard>{{_CKVEVT_EXEC_SETUP_WAR_, kA}}));
    EXPECT_EQ(GlobalData.wars.GetCount(), 1);
}

TEST_F(WarEventsTest, TheQuietFlagKeepsOnlyTheRelationPenalties)
{
    for (uint8_t quiet : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(quiet);
        // Each pass takes a fresh pair. With the first pair again, the second set-up would find
        // the two already at war and do nothing.
        const uint32_t a = quiet ? kThird : kA, d = quiet ? kFourth : kD;
        C(a).belligerence = 0.0f;
        // The non-zero start leaves room for the drop of 5, from 20 to 15, to show.
        C(d).belligerence = 20.0f;
        C(a).dissent = 10.0f;
        SetUpWar(a, d, quiet);
        EXPECT_EQ(C(a).diplomacy->relations[d].GetValue(), -200.0f);
        if (quiet) {
            EXPECT_EQ(C(a).belligerence, 0.0f);
            EXPECT_EQ(C(d).belligerence, 20.0f);
            EXPECT_EQ(C(a).dissent, 10.0f);
        } else {
            // Declaring on a small country: +10; being declared on by one: -5.
            EXPECT_EQ(C(a).belligerence, 10.0f);
            EXPECT_EQ(C(d).belligerence, 15.0f);
        }
    }
}

TEST_F(WarEventsTest, ThirdCountriesResentADeclarationByTheIdeologyGap)
{
    // Category of each country from its two first sliders; the attacker's is 4.
    IdeologyMatrix[0 * 10 + 0] = 4;
    IdeologyMatrix[1 * 10 + 1] = 6;
    for (uint32_t i = kA; i <= kFifth; ++i)
        C(i).policy->sliders[0] = C(i).policy->sliders[1] = 0;
    C(kFourth).policy->sliders[0] = C(kFourth).policy->sliders[1] = 1;
    C(kFifth).policy->sliders[0] = C(kFifth).policy->sliders[1] = 1;
    C(kA).border_countries[kFifth] = 1;
    struct Case {
        uint32_t third;
        float expected;
    };
    // Same category 0; a gap of 2 costs 6, doubled for a neighbour.
    for (const Case& c : {Case{kThird, 0.0f}, Case{kFourth, -6.0f}, Case{kFifth, -12.0f}}) {
        // Both directions start from zero, so the value read after the set-up is the penalty
        // alone.
        C(kA).diplomacy->relations[c.third].SetValue(0.0f);
        C(c.third).diplomacy->relations[kA].SetValue(0.0f);
    }
    SetUpWar(kA, kD, 1);
    for (const Case& c : {Case{kThird, 0.0f}, Case{kFourth, -6.0f}, Case{kFifth, -12.0f}}) {
        EXPECT_EQ(C(kA).diplomacy->relations[c.third].GetValue(), c.expected) << c.third;
        EXPECT_EQ(C(c.third).diplomacy->relations[kA].GetValue(), c.expected) << c.third;
    }
}

TEST_F(WarEventsTest, JoiningTheAttackersAtTheStartCountsAsDeclaringLaterNot)
{
    const CObjectId warId = SetUpWar(kA, kD, 1);
    CWar* war = FindWar(warId);
    ASSERT_NE(war, nullptr);
    auto join = [&](uint32_t country) {
        RouteEventNow(new CKVEvent42(_CKVEVT_JOIN_WAR_, C(country).GetId(), warId, war->attackers->GetId(), kNullId,
                                     country, kD, 0, 1));
    };
    // Still on the date of the set-up, so this join costs the same 10 belligerence as declaring on
    // a small country.
    join(kA2);
    EXPECT_EQ(C(kA2).belligerence, 10.0f);
    GameTimer->date.AddHours(24);
    join(kThird);
    EXPECT_EQ(C(kThird).belligerence, 0.0f);
    EXPECT_EQ(Members(war->attackers), (std::vector<uint32_t>{kA, kA2, kThird}));
    EXPECT_TRUE(C(kThird).diplomacy->relations[kD].at_war && C(kD).diplomacy->relations[kThird].at_war);
    // Each joining country was told, with its name twice.
    ASSERT_FALSE(qvtest::PostedMessages().empty());
    EXPECT_EQ(qvtest::PostedMessages().back().number, 40);
}

TEST_F(WarEventsTest, TheLastLeaverOfASideEndsTheWar)
{
    Ally({kA, kA2});
    const CObjectId warId = SetUpWar(kA, kD, 1);
    Scheduler.RunDue();
    auto leave = [&](uint32_t country) {
        // The leave event carries the war's id at offset 14, the same place the split event uses.
        auto* event = new CKVEvent20(_CKVEVT_LEAVE_WAR_, C(country).GetId());
        event->SetId(14, warId);
        RouteEventNow(event);
    };
    leave(kA2);
    ASSERT_NE(FindWar(warId), nullptr);
    EXPECT_EQ(Members(FindWar(warId)->attackers), (std::vector<uint32_t>{kA}));
    EXPECT_FALSE(C(kA2).diplomacy->relations[kD].at_war);
    EXPECT_FALSE(C(kD).diplomacy->relations[kA2].at_war);
    // kD is the only defender, so its side is now empty and the war is removed. The test looks the
    // war up by id each time, as a kept pointer would dangle here.
    leave(kD);
    EXPECT_EQ(FindWar(warId), nullptr);
    EXPECT_EQ(GlobalData.wars.GetCount(), 0);
    EXPECT_FALSE(C(kA).diplomacy->relations[kD].at_war);
    // A war that is gone, or a country on neither side, changes nothing.
    leave(kThird);
    leave(kD);
}

TEST_F(WarEventsTest, ASplitOfTwoAgainstTwoLeavesThreeWarsWithScoresCapped)
{
    Ally({kA, kA2});
    Ally({kD, kD2});
    const CObjectId warId = SetUpWar(kA, kD, 1);
    Scheduler.RunDue();
    CWar* war = FindWar(warId);
    ASSERT_NE(war, nullptr);
    // Raw scores above the ceiling, as a damaged file could give.
    war->attacker_scores.records[kA].score[kD2] = 120;
    war->defender_scores.records[kD2].score[kA] = 7;
    war->defender_scores.records[kD].score[kA2] = 200;
    war->attacker_scores.records[kA2].score[kD] = 3;
    auto* split = new CKVEventBlock(64, _CKVEVT_SPLIT_WAR_, C(kD).GetId());
    split->SetId(14, warId);
    std::vector<CObjectId> ids;
    // Ids take 6 bytes each: the old war at 14, then six new ones at 20, 26, 32, 38, 44 and 50.
    // The two country numbers follow at 56 and 60, which fills the 64 bytes.
    for (int offset = 20; offset <= 50; offset += 6) {
        ids.push_back(NewDynamicId());
        split->SetId(offset, ids.back());
    }
    split->SetU32(56, kD);  // the defender first: the split finds the attacker itself
    split->SetU32(60, kA);
    RouteEventNow(split);

    EXPECT_EQ(GlobalData.wars.GetCount(), 3);
    // The old war object survives the split with the two countries that did not make peace, so the
    // earlier pointer is still good.
    EXPECT_EQ(Members(war->attackers), (std::vector<uint32_t>{kA2}));
    EXPECT_EQ(Members(war->defenders), (std::vector<uint32_t>{kD2}));
    CWar* first = FindWar(ids[0]);
    CWar* second = FindWar(ids[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->attackers->GetId(), ids[2]);
    EXPECT_EQ(first->defenders->GetId(), ids[4]);
    EXPECT_EQ(Members(first->attackers), (std::vector<uint32_t>{kA}));
    EXPECT_EQ(Members(first->defenders), (std::vector<uint32_t>{kD2}));
    EXPECT_EQ(first->attacker_scores.records[kA].GetScore(kD2), 95);
    EXPECT_EQ(first->defender_scores.records[kD2].GetScore(kA), 7);
    // kD changes sides: a defender in the old war, it attacks in this one. Its old defender score
    // is therefore looked for among the attacker scores.
    EXPECT_EQ(Members(second->attackers), (std::vector<uint32_t>{kD}));
    EXPECT_EQ(Members(second->defenders), (std::vector<uint32_t>{kA2}));
    EXPECT_EQ(second->attacker_scores.records[kD].GetScore(kA2), 95);
    EXPECT_EQ(second->defender_scores.records[kA2].GetScore(kD), 3);
    // The two peacemakers are at peace with each other, and at war with the rest.
    EXPECT_FALSE(C(kA).diplomacy->relations[kD].at_war);
    EXPECT_TRUE(C(kA).diplomacy->relations[kD2].at_war);
}

TEST_F(WarEventsTest, CountriesOutsideTheTableChangeNothing)
{
    RouteEventNow(new CKVEvent42(_CKVEVT_EXEC_SETUP_WAR_, C(kA).GetId(), NewDynamicId(), NewDynamicId(),
                                 NewDynamicId(), kA, 344, 0, 1));
    RouteEventNow(new CKVEvent42(_CKVEVT_WE_DECLARE_WAR_, C(kA).GetId(), NewDynamicId(), NewDynamicId(),
                                 NewDynamicId(), kA, 0xFFFFFFFFu, 0, 1));
    EXPECT_EQ(GlobalData.wars.GetCount(), 0);
    EXPECT_EQ(C(kA).diplomacy->relations[kD].GetValue(), 0.0f);
    // A join or a split naming a country outside the table leaves the war as it was.
    const CObjectId warId = SetUpWar(kA, kD, 1);
    CWar* war = FindWar(warId);
    ASSERT_NE(war, nullptr);
    // The joining country is valid and only the enemy, 344, is not, so the refusal must come from
    // checking the enemy.
    RouteEventNow(new CKVEvent42(_CKVEVT_JOIN_WAR_, C(kThird).GetId(), warId, war->attackers->GetId(), kNullId,
                                 kThird, 344, 0, 1));
    auto* split = new CKVEventBlock(64, _CKVEVT_SPLIT_WAR_, C(kA).GetId());
    split->SetId(14, warId);
    for (int offset = 20; offset <= 50; offset += 6)
        split->SetId(offset, NewDynamicId());
    split->SetU32(56, kA);
    split->SetU32(60, 400);
    RouteEventNow(split);
    EXPECT_EQ(GlobalData.wars.GetCount(), 1);
    EXPECT_EQ(Members(war->attackers), (std::vector<uint32_t>{kA}));
    EXPECT_EQ(Members(war->defenders), (std::vector<uint32_t>{kD}));
}

// Which insult the declared-on player reads is this screen's own: being declared on leaves the
// game's generator where a computer country's declaration leaves it, and the message is shown.
TEST_F(WarEventsTest, TheDeclaredOnPlayersMessageLeavesTheGamesGeneratorAlone)
{
    uint32_t after[2] = {};
    for (int human = 0; human < 2; ++human) {
        SCOPED_TRACE(human);
        const uint32_t a = human ? kThird : kA, d = human ? kFourth : kD;
        // The fixture does not reset controller kinds, so the old one is kept and put back within
        // the pass.
        const int32_t kind = CountryControllerKind[d];
        if (human)
            CountryControllerKind[d] = kControllerLocalHuman;
        qvtest::PostedMessages().clear();
        // Both passes start from the same seed, so equal end states mean that equal use was made
        // of the generator.
        plat::SeedRandom(4242);
        SetUpWar(a, d, 0);
        // Queued events run before the state is read, so their draws count too.
        Scheduler.RunDue();
        after[human] = plat::RandomState();
        CountryControllerKind[d] = kind;
        constexpr int32_t kDeclaredOnUs = 18;
        const bool toThePlayer =
            std::any_of(qvtest::PostedMessages().begin(), qvtest::PostedMessages().end(),
                        [](const qvtest::PostedMessage& m) { return m.number == kDeclaredOnUs; });
        // Proves that the two passes really differ: without the message in the human pass, equal
        // generator states would show nothing.
        EXPECT_EQ(toThePlayer, human == 1);
    }
    EXPECT_EQ(after[0], after[1]);
}

}  // namespace
