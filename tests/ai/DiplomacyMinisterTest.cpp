// The diplomacy minister on a small world: what it performs and logs, its scores, its peace moves
// with their draws, the answers of a computer-led country and its liberations.
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/AICountry.h"
#include "ai/AIKing.h"
#include "ai/diplomacy/DiplomacyMinister.h"
#include "ai/garrison/GarrisonAI.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "country/CountryTags.h"
#include "country/DiplomacyFixture.h"
#include "country/diplomacy/Alliance.h"
#include "country/espionage/Espionage.h"
#include "country/war/Peace.h"
#include "country/war/RevoltDefinition.h"
#include "country/war/War.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/Scheduler.h"
#include "map/ProvinceGraph.h"
#include "platform/Random.h"
#include "support/TempDir.h"
#include "units/SmallWorldFixture.h"

namespace {

// Table slot of the country whose minister is tested. The tests name the other countries by plain
// numbers, mostly 2 as the partner or enemy.
constexpr uint32_t kUs = 1;

// A routed event kept by value: the payload is copied, so a test can read it after the event
// itself is deleted. Offsets are the same ones the event's own GetU32 and GetU8 take, so the
// action of a diplomatic event is at 14 in both.
struct Heard {
    uint16_t type;
    uint32_t receiver;
    std::vector<uint8_t> data;
    uint32_t U32(int at) const
    {
        // A read that would run past the payload gives 0, so a short event looks like one with a
        // zero field. The copy by memcpy is needed because offsets such as 14 are not aligned for
        // a 32-bit load.
        uint32_t v = 0;
        if (at + 4 <= int(data.size()))
            std::memcpy(&v, data.data() + at, 4);
        return v;
    }
    uint8_t U8(int at) const { return at < int(data.size()) ? data[size_t(at)] : 0; }
};
std::vector<Heard> gHeard;

// Installed as RouteObserver, so it sees events when they are routed, not when they are queued. A
// test whose event waits in the queue has to call Scheduler.RunDue before it looks in gHeard.
void Note(const CKVEvent& e)
{
    Heard h{e.GetType(), e.GetReceiver().id, {}};
    h.data.assign(e.data, e.data + e.blockSize);
    gHeard.push_back(std::move(h));
}

size_t Count(uint16_t type)
{
    size_t n = 0;
    for (const Heard& h : gHeard)
        n += h.type == type;
    return n;
}

// The pointer leads into gHeard and goes stale once the list is cleared or grows, so read what is
// needed before the next demand, pass or RunDue.
const Heard* First(uint16_t type)
{
    for (const Heard& h : gHeard)
        if (h.type == type)
            return &h;
    return nullptr;
}

/** Draws the generator makes from one state to another (at most `limit`). */
int DrawsBetween(uint32_t from, uint32_t to, int limit = 64)
{
    // Replays the generator from the seed and counts steps until its state matches, testing before
    // the first draw, so equal states give 0. The generator is left moved: callers pass
    // RandomState() as the argument, which is read before this reseeding, and must seed again
    // before drawing further.
    plat::SeedRandom(from);
    for (int n = 0; n <= limit; ++n) {
        if (plat::RandomState() == to)
            return n;
        plat::Random();
    }
    // No match within the limit. As -1 equals no expected count, the caller's check fails instead
    // of passing by chance.
    return -1;
}

// A small world in which country 1 is led by the computer, with a King and a minister wired by
// hand. Tests call the minister directly, let the Scheduler route what was queued, and then read
// the outcome from gHeard, the minister's fields or the generator's state.
class DiplomacyMinisterTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        delete CountryTable[kUs];
        ai = new CAICountry(kUs);
        CountryTable[kUs] = ai;
        // Both directions of the link are set, the province's pointers and the country's lists.
        // The annexation test counts on 1, 6 and 7 being all the land we control.
        for (uint32_t p : {1u, 6u, 7u}) {
            provinces[p].owner = provinces[p].controller = ai;
            ai->owned_provinces.AddTail(p);
            ai->controlled_provinces.AddTail(p);
        }
        for (uint32_t i = 1; i <= 5; ++i)
            CountryControllerKind[i] = kControllerComputer;
        king = ai->GetKing();
        king->active = 1;
        // The minister is tied in from both ends: it knows its parent, and the King has it both as
        // a child and as diplomacy_minister. It is made active by hand, as no normal start of the
        // King runs here.
        minister = new CAIDiplomacyMinister(king);
        minister->SetParent(king);
        king->AddChild(minister);
        king->diplomacy_minister = minister;
        minister->active = 1;
        // The list and the observer are globals that outlive a test, so the list is emptied before
        // Note starts to fill it.
        gHeard.clear();
        RouteObserver = Note;
        EspionageAcceptAll = 0;
        plat::SeedRandom(1);
    }
    // The observer goes first so that nothing routed during the clean-up is recorded. Queued
    // events, offers, wars and alliances are then dropped while the countries still stand, and the
    // base tear-down comes last.
    void TearDown() override
    {
        RouteObserver = nullptr;
        Scheduler.DeleteAll();
        GlobalData.peaceOffers.DeleteAll();
        GlobalData.wars.DeleteAll();
        GlobalData.alliances.DeleteAll();
        // Tests switch rules on through the mod and ai entries; without this reset a setting would
        // carry over into the next test.
        GlobalData.misc = CMiscBlocks{};
        EspionageAcceptAll = 0;
        for (uint32_t i = 1; i <= 5; ++i)
            CountryControllerKind[i] = kControllerComputer;
        // An annexation makes land nodes for the provinces that change hands.
        DestroyProvinceGraph();
        SmallWorldFixture::TearDown();
    }
    static CCountry* C(uint32_t id) { return CountryTable[id]; }
    /** A plain country in an empty slot. */
    static CCountry* Make(uint32_t id)
    {
        // An occupied slot is returned as it is, so Make(3) can be used to set a field whether or
        // not the world already holds country 3.
        if (!CountryTable[id])
            CountryTable[id] = new CCountry(id);
        return CountryTable[id];
    }

    CAICountry* ai = nullptr;
    CAIKing* king = nullptr;
    CAIDiplomacyMinister* minister = nullptr;
};

// --- Performing, ties and the log row ---

TEST_F(DiplomacyMinisterTest, PerformsOnlyAboveFiftyWhatItCanPayAndNotWhileASpyIsWanted)
{
    struct Case {
        const char* what;
        int32_t action;
        float score, cost, money;
        bool spyHeld;
        bool sent;
    };
    // Sending needs a score strictly above 50 and a cost that the money covers. A cost of 0 passes
    // even with money at -10, though -10 is less than 0. A wanted spy then holds back a paid
    // action, but not a free one and not action 18, the trade.
    const Case cases[] = {
        {"exactly 50 performs nothing", 6, 50.0f, 0.0f, 100.0f, false, false},
        {"50.5 at cost 0 with money -10", 6, 50.5f, 0.0f, -10.0f, false, true},
        {"cost above the money", 6, 60.0f, 30.0f, 20.0f, false, false},
        {"cost equal to the money", 6, 60.0f, 30.0f, 30.0f, false, true},
        {"a spy wanted holds a paid action", 6, 60.0f, 30.0f, 30.0f, true, false},
        {"a spy wanted lets a free one go", 6, 60.0f, 0.0f, 30.0f, true, true},
        {"a trade goes even with a spy wanted", 18, 60.0f, 5.0f, 30.0f, true, true},
    };
    for (const Case& c : cases) {
        gHeard.clear();
        // Cleared for each case, since otherwise the 2 left by an earlier passing case would hide
        // one that stores nothing.
        minister->last_target = minister->last_action = 0;
        minister->best = DiploCandidate{c.action, 0, 2, c.score, c.cost};
        ai->stockpile[kResourceMoney] = c.money;
        minister->PerformBest(c.spyHeld);
        Scheduler.RunDue();
        bool sent = false;
        for (const Heard& h : gHeard)
            sent = sent || (h.type == _CKVEVT_DIPLOMATIC_EVENT_ && h.U32(14) == uint32_t(c.action));
        EXPECT_EQ(c.sent, sent) << c.what;
        // The score and money test alone decides the memory of the last action.
        const bool passed = c.score > 50.0f && (c.money >= c.cost || c.cost == 0.0f);
        // The memory is written even when the spy holds the action back: in the fifth case the
        // score is 60 and money 30 covers cost 30, so last_target becomes 2 although nothing was
        // sent.
        EXPECT_EQ(passed ? 2 : 0, minister->last_target) << c.what;
    }
    // A trade whose partner vanished sends nothing.
    gHeard.clear();
    minister->best = DiploCandidate{18, 0, 9, 60.0f, 0.0f};
    minister->PerformBest(false);
    Scheduler.RunDue();
    EXPECT_EQ(0u, Count(_CKVEVT_DIPLOMATIC_EVENT_));
}

TEST_F(DiplomacyMinisterTest, EqualScoresKeepTheFirstCandidate)
{
    Make(3);
    // A candidate must beat the best strictly. The second 60 leaves target 2 in place, 60.5
    // replaces it, and -1, the value the scoring methods give a target they rule out, changes
    // nothing.
    minister->RecordCandidate(6, 2, 60.0f);
    minister->RecordCandidate(6, 3, 60.0f);
    EXPECT_EQ(2, minister->best.target);
    minister->RecordCandidate(17, 3, 60.5f);
    EXPECT_EQ(3, minister->best.target);
    EXPECT_EQ(17, minister->best.action);
    minister->RecordCandidate(4, 1, -1.0f);
    EXPECT_EQ(17, minister->best.action);
}

TEST_F(DiplomacyMinisterTest, TheLogRowIsWrittenOnlyWhileModZeroIsExactlyOne)
{
    // The log is opened by a relative name, so the test moves into a directory of its own, named
    // by process id to keep parallel runs apart. The checks in between are all EXPECT, which carry
    // on after a failure, so the old directory is restored at the end.
    const auto previous = std::filesystem::current_path();
    const auto dir = std::filesystem::temp_directory_path() / ("qv_diplo_log_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    detail::ResetLogState();

    ai->stockpile[kResourceMoney] = -10.0f;
    GlobalData.misc.mod[0] = 0.99f;
    minister->best = DiploCandidate{6, 0, 2, 50.5f, 0.0f};
    minister->PerformBest(false);
    EXPECT_EQ("", qvtest::ReadFile("LogDiploAI.csv"));

    GlobalData.misc.mod[0] = 1.0f;
    GlobalData.misc.mod[1] = 1.0f;  // a neighbour read would not tell them apart
    minister->best = DiploCandidate{6, 0, 2, 50.5f, 0.0f};
    minister->PerformBest(false);
    // The score is written as a whole number, 50.5 as 50, while money and cost keep two decimals.
    // The file must equal this single row, which also shows that the call at 0.99 added none.
    const std::string row = std::string("1940-01-01;S: ") + ai->GetName() + ";DIP_INFLUENCE_NATION;T: " +
                            GetCountryName(2) + ";Score: 50;Money: -10.00;Cost: 0.00;\n";
    EXPECT_EQ(row, qvtest::ReadFile("LogDiploAI.csv"));

    detail::ResetLogState();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}

int gTicks = 0;
void CountTick(CKVEvent* e) { gTicks += e->GetType() == _CKVEVT_AI_TICK_; }
int Ticks()
{
    // Counts wake-ups still waiting in the queue without running them. ForEach is handed a plain
    // function, so the count lives in a global that has to be zeroed first.
    gTicks = 0;
    Scheduler.ForEach(CountTick);
    return gTicks;
}

TEST_F(DiplomacyMinisterTest, WithTheDiplomacyRuleOffTheMinisterNeverWakesAgain)
{
    // The switches are global and the fixture's TearDown does not touch them, so the test saves
    // and restores them itself.
    const uint8_t rules[2] = {GameRuleSwitches[kRuleDiplomacy], GameRuleSwitches[kRuleIntelligence]};
    GameRuleSwitches[kRuleIntelligence] = 0;
    // The off case has to come first: the wake-up queued by the second OnTimer stays in the queue
    // and would spoil a later count of 0. Intelligence is off in both halves, so diplomacy is the
    // one difference.
    GameRuleSwitches[kRuleDiplomacy] = 0;
    minister->OnTimer(0);
    EXPECT_EQ(0, Ticks());
    GameRuleSwitches[kRuleDiplomacy] = 1;
    minister->OnTimer(0);
    EXPECT_EQ(1, Ticks()) << "the next wake-up";
    GameRuleSwitches[kRuleDiplomacy] = rules[0];
    GameRuleSwitches[kRuleIntelligence] = rules[1];
}

// --- Scores and the war goal ---

TEST_F(DiplomacyMinisterTest, TerritoryDemandLosesForAlliancesAndWithoutABorder)
{
    CCountry* t = C(2);
    if (!ai->policy)
        ai->policy = new CDomesticPolicy(ai);
    ai->policy->effects[2] = 1.0f;
    ai->army_score = t->army_score = 10.0f;
    ai->ai_prefs.demand_claims.AddTail(2);
    minister->core_owners.AddTail(2);
    t->border_countries[kUs] = 1;
    // Seeding with the same number before each call gives any random part the same draw, so a
    // difference between two results comes from what the test changed.
    auto score = [&] {
        plat::SeedRandom(7);
        return minister->ScoreDemandTerritory(2);
    };
    const float alone = score();
    EXPECT_GT(alone, 0.0f);

    CAlliance* other = qvtest::ListAlliance(C, new CAlliance(), {2});
    EXPECT_FLOAT_EQ(alone - 25.0f, score());
    // The first alliance is emptied and 2's pointer cleared before the next one is listed, so 2
    // does not count as a member of both. Being in some alliance costs 25; sharing ours costs 225.
    other->members.RemoveAll();
    t->SetAlliance(nullptr);
    qvtest::ListAlliance(C, new CAlliance(), {kUs, 2});
    EXPECT_FLOAT_EQ(alone - 225.0f, score()) << "a member of our own alliance";
    ai->SetAlliance(nullptr);
    t->SetAlliance(nullptr);

    t->border_countries[kUs] = 0;
    EXPECT_FLOAT_EQ(alone - 300.0f, score());
    // Without the claim the result is exactly -1, the mark of a target that is ruled out, and not
    // a further deduction from the score.
    ai->ai_prefs.demand_claims.RemoveAll();
    EXPECT_EQ(-1.0f, score()) << "not in demand_claims";
}

TEST_F(DiplomacyMinisterTest, LeavingForAMasterOutsideTheAllianceScoresTenToTheTen)
{
    Make(4);
    qvtest::ListAlliance(C, new CAlliance(), {kUs, 2});
    ai->diplomacy->puppet_master = 4;
    EXPECT_EQ(1.0e10f, minister->ScoreLeaveAlliance(int32_t(kUs)));
    // A float cannot hold ten to the thirteenth exactly; the nearest value is 9999999827968, so
    // both literals are the same number.
    EXPECT_EQ(9999999827968.0f, 1.0e13f) << "the cancel-pact score as stored";
    ai->diplomacy->puppet_master = 2;  // the master is a member
    const float plain = minister->ScoreLeaveAlliance(int32_t(kUs));
    EXPECT_GE(plain, -20.0f);
    EXPECT_LT(plain, -10.0f);
}

TEST_F(DiplomacyMinisterTest, TheLeaveRuleIsAiTwentyOneAtExactlyOne)
{
    qvtest::ListAlliance(C, new CAlliance(), {2, kUs});
    ai->diplomacy->GetRelation(2)->SetValue(100.0f);
    auto score = [&] {
        plat::SeedRandom(4);
        return minister->ScoreLeaveAlliance(2);
    };
    // The entries on either side are held at 1 throughout. If the rule were read from one of them,
    // both scores would come out equal and the expected drop of 25, a quarter of the relation of
    // 100, would not appear.
    GlobalData.misc.ai[20] = 1.0f;
    GlobalData.misc.ai[22] = 1.0f;
    GlobalData.misc.ai[21] = 0.99f;
    const float off = score();
    GlobalData.misc.ai[21] = 1.0f;
    EXPECT_FLOAT_EQ(off - 25.0f, score()) << "a quarter of the relation toward the leader";
}

TEST_F(DiplomacyMinisterTest, OutsideAWakeUpEachAllianceScoreSeesTheWarsAsTheyAreThen)
{
    ai->ai_prefs.neutrality = 0.0f;
    Make(3)->ai_prefs.neutrality = 0.0f;
    Make(4);
    ai->diplomacy->relations[4].allied = 1;
    // Scored once before the war exists, so that anything remembered from this call would show up
    // as a wrong answer in the second one.
    const float before = minister->ScoreAlliance(3);
    qvtest::ListWarAtWar(C, std::vector<uint32_t>{3}, std::vector<uint32_t>{4});
    EXPECT_NE(-1.0f, before);
    EXPECT_EQ(-1.0f, minister->ScoreAlliance(3)) << "3 now fights our ally";
}

TEST_F(DiplomacyMinisterTest, OutsideAWakeUpEachAllianceScoreCountsOurDivisionsAsTheyAreThen)
{
    ai->ai_prefs.neutrality = 0.0f;
    Make(3)->ai_prefs.neutrality = 0.0f;
    Make(4);
    qvtest::ListWarAtWar(C, std::vector<uint32_t>{3}, std::vector<uint32_t>{4});
    qvtest::ListWarAtWar(C, std::vector<uint32_t>{kUs}, std::vector<uint32_t>{4});
    EXPECT_EQ(-1.0f, minister->ScoreAlliance(3)) << "a war beside 3 without a land division";
    auto* army = new CLandUnit(ai);
    AddDivision(*army, 0);
    ai->units.AddTail(army);
    EXPECT_NE(-1.0f, minister->ScoreAlliance(3)) << "the division counts at once";
    // The country's list must let go of the army before it is deleted, or the tear-down would meet
    // a dangling pointer.
    ai->units.RemoveAll();
    delete army;
}

TEST_F(DiplomacyMinisterTest, ANewWarGoalNeedsMoreThanFiftyAndFortyOverTheStoredValue)
{
    struct Case {
        float stored, desire;
        bool taken;
    };
    // Both limits are strict. With 0 stored the 50 decides: 50 fails and 50.5 passes. With 20
    // stored the limit is 20 + 40, so 60 fails and 60.5 passes. With -1 stored, 51 clears both 50
    // and 39.
    const Case cases[] = {{0.0f, 50.0f, false}, {0.0f, 50.5f, true}, {20.0f, 60.0f, false},
                          {20.0f, 60.5f, true}, {-1.0f, 51.0f, true}};
    for (const Case& c : cases) {
        // Set again for each case, because a desire that is taken replaces both the goal and its
        // value, while a refused one must leave both as they were.
        minister->war_goal = 3;
        minister->war_goal_value = c.stored;
        minister->OfferWarGoal(2, c.desire);
        EXPECT_EQ(c.taken ? 2 : 3, minister->war_goal) << c.stored << " " << c.desire;
        EXPECT_EQ(c.taken ? c.desire : c.stored, minister->war_goal_value);
    }
}

TEST_F(DiplomacyMinisterTest, AWarPreparedByTheKingStartsOnceTheGarrisonsAreReadyForIt)
{
    auto* garrison = new CAIGarrisonAIPlan(king);
    garrison->SetParent(king);
    king->AddChild(garrison);
    king->garrison_ai = garrison;
    // Joins our province 1 to province 2, which gives us a border with country 2 that has to be
    // garrisoned before that war may start.
    Link(provinces[1], provinces[2]);
    king->SetWarTarget(2, 10000.0f);
    minister->StartPreparedWar();
    Scheduler.RunDue();
    EXPECT_EQ(0u, Count(_CKVEVT_REQ_SETUP_WAR_)) << "the border with 2 is unguarded";
    // A later target that borders us nowhere is ready: the walk takes the first ready one.
    king->SetWarTarget(3, 50.0f);
    minister->StartPreparedWar();
    Scheduler.RunDue();
    ASSERT_EQ(1u, Count(_CKVEVT_REQ_SETUP_WAR_));
    EXPECT_EQ(3u, First(_CKVEVT_REQ_SETUP_WAR_)->U32(36));
    gHeard.clear();
    auto* army = new CLandUnit(ai);
    AddDivision(*army, 0);
    // One army listed in province 1 is enough to make the border count as held. It is taken off
    // the list again before it is deleted.
    provinces[1].units.AddTail(army);
    minister->StartPreparedWar();
    Scheduler.RunDue();
    ASSERT_EQ(1u, Count(_CKVEVT_REQ_SETUP_WAR_));
    EXPECT_EQ(2u, First(_CKVEVT_REQ_SETUP_WAR_)->U32(36)) << "2's border held, 2 comes first";
    provinces[1].units.RemoveAll();
    delete army;
}

// --- Peace moves ---

class PeaceMovesTest : public DiplomacyMinisterTest {
protected:
    /** We lead the attackers and 2 the defenders, the war `months` old. */
    CWar* StartWar(int32_t months)
    {
        CWar* war = qvtest::ListWarAtWar(C, std::vector<uint32_t>{kUs}, std::vector<uint32_t>{2});
        war->start_date = Today();
        // The start is moved back from today's date, and end_date is set to the same day, so the
        // war's age is the same whichever of the two it is measured from.
        war->start_date.AddMonths(-months);
        war->end_date = war->start_date;
        return war;
    }
};

TEST_F(PeaceMovesTest, ACloseYoungWarMakesNoMoveAndDrawsOnlyTheWait)
{
    StartWar(3);
    // Checks the premise: a war score of 0 is what makes this war a close one.
    ASSERT_EQ(0, FindWar(GlobalData.wars.head->value->GetId())->ComputeWarScore(kUs, 0, 0, 0));
    // Seeded after the war is set up, so that the count below covers the draws of ConsiderPeace
    // alone. The number must match the one given to DrawsBetween.
    plat::SeedRandom(11);
    EXPECT_FALSE(minister->ConsiderPeace(2));
    EXPECT_EQ(1, DrawsBetween(11, plat::RandomState())) << "R(4) + 6 alone, never R(100)";
    Scheduler.RunDue();
    EXPECT_EQ(0u, Count(_CKVEVT_REQ_CREATE_PEACE_OFFER_));
}

TEST_F(PeaceMovesTest, ABudgetOfSeventyOneBuysThePuppetTermAndSeventyDoesNot)
{
    StartWar(12);
    // S is 0, so the budget comes from the white peace 2 offered us: 63 + R(17).
    minister->received_peace_offer = PeaceOfferMemory{71.0f, 2, 0};
    // Searches for a seed whose first draw gives the wanted part of the budget and whose second is
    // below 50. This mirrors the order in which DemandPeaceTerms draws, so an extra draw put
    // before either of them there would make the found seeds useless.
    auto seedFor = [](int32_t wantedDraw) {
        for (uint32_t seed = 1; seed < 100000; ++seed) {
            plat::SeedRandom(seed);
            const int first = plat::Random() % 17;
            const int second = plat::Random() % 100;
            if (first == wantedDraw && second < 50)
                return seed;
        }
        return 0u;
    };
    // A draw of 8 makes the budget 63 + 8 = 71 and the offer carries the puppet term; a draw of 7
    // makes it 70 and the term is left out.
    for (const auto& [draw, puppet] : {std::pair{8, true}, std::pair{7, false}}) {
        gHeard.clear();
        plat::SeedRandom(seedFor(draw));
        EXPECT_TRUE(minister->DemandPeaceTerms(2, false, false, false));
        // The request is found without a RunDue, so it is routed during the call itself.
        const Heard* offer = First(_CKVEVT_REQ_CREATE_PEACE_OFFER_);
        ASSERT_NE(nullptr, offer);
        EXPECT_EQ(puppet ? 1 : 0, offer->U8(63)) << "budget " << 63 + draw;
        EXPECT_EQ(0, offer->U8(64)) << "no land route: no access term";
        EXPECT_EQ(1, offer->U8(48)) << "demanding";
        EXPECT_EQ(2, minister->sent_peace_offer.country);
        EXPECT_EQ(1, minister->sent_peace_offer.demanding);
        // The value the minister remembers travels with the offer, at +58.
        EXPECT_EQ(uint32_t(minister->sent_peace_offer.value), offer->U32(58));
    }
}

TEST_F(PeaceMovesTest, AnOffersValueArrivesAndADemandIsJudgedByItWhileAWhitePeaceIsNot)
{
    CWar* war = StartWar(12);
    CCountry* them = C(2);
    // 2 holds its capital: an offer from a country that lost it is refused unseen.
    const int32_t capitalBefore = them->capital;
    CCountry* const controllerBefore = provinces[3].controller;
    them->capital = 3;
    provinces[3].controller = them;
    // An offer from 2 as its execution reaches us: demanding and worth 70, or a white peace.
    auto arrive = [&](uint8_t demanding, uint32_t value) {
        // Each offer gets an id of its own, returned so that the minister can be asked about
        // exactly that one later.
        const CObjectId id = NewDynamicId();
        CPeaceOfferEvent e(_CKVEVT_EXEC_CREATE_PEACE_OFFER_, CObjectId(kKindCountry, kUs), id, war->GetId(), 2, kUs,
                           {}, {});
        e.SetU8(48, demanding);
        e.SetU32(58, value);
        EXPECT_EQ(3, them->OnExecCreatePeaceOffer(&e));
        return id;
    };
    const int32_t S = war->ComputeWarScore(kUs, 0, 0, 0);
    const int32_t V = ai->GetWarConfidence();
    const double bias = them->GetDiplomaticActionBias(24, kUs);
    const int32_t M = 12;  // whole months since the war's last change, its start
    const double k = ai->border_countries[2] ? 2.5 : 5.0;
    // The chance of taking a white peace grows with the war's age: 12 months add 60 points, or 30
    // when we border the enemy. The demand's formula has no such term; it subtracts a third of 70
    // + S + 100 in whole numbers, so with S at 0 that is 170 / 3 = 56.
    const int32_t caseB = RoundHalfEven(100.0 - double((70 + S + 100) / 3) - double(V) + bias);
    const int32_t caseA = RoundHalfEven(double(100 - V) + k * double(M) + bias);
    ASSERT_NE(caseA, caseB);
    const CObjectId demand = arrive(1, 70);
    const CObjectId white = arrive(0, 0);
    int32_t telling = 0;  // draws the two cases answer differently
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        plat::SeedRandom(seed);
        plat::Random();  // the wait of a close war
        // Predicts the roll that AcceptsPeaceOffer will make, the second draw after the seed. The
        // same seed is set again before each call, so both offers are judged against the same r.
        const int32_t r = plat::Random() % 100;
        telling += (r < caseA) != (r < caseB);
        plat::SeedRandom(seed);
        EXPECT_EQ(r < caseB, minister->AcceptsPeaceOffer(2, demand));
        EXPECT_EQ(70.0f, minister->received_peace_offer.value);
        EXPECT_EQ(1, minister->received_peace_offer.demanding);
        plat::SeedRandom(seed);
        EXPECT_EQ(r < caseA, minister->AcceptsPeaceOffer(2, white));
    }
    // At least one roll has to fall between the two limits; otherwise both formulas would give the
    // same answers and the loop would prove nothing.
    EXPECT_GT(telling, 0) << "case A " << caseA << ", case B " << caseB;
    provinces[3].controller = controllerBefore;
    them->capital = capitalBefore;
}

// --- Answers ---

TEST_F(DiplomacyMinisterTest, ADemandForEverythingWeControlPostsOurAnnexationByTheDemander)
{
    CCountry* s = C(2);
    CountryControllerKind[2] = kControllerLocalHuman;
    EspionageAcceptAll = 1;  // the human's demand is granted for certain
    // Cores and claims are counted together by province: 1 and 6 make two of the three we control.
    // Counting province 1 twice would reach three and set off the annexation too early.
    for (uint32_t p : {1u, 6u})
        s->core_provinces.AddTail(p);
    s->claimed_provinces.AddTail(1);  // a claim that is a core counts once
    auto demand = [&] {
        CKVEvent232 e(_CKVEVT_DIPLOMATIC_EVENT_, CObjectId(kKindCountry, kUs), 17, 0, 2, kUs, 0, kNullId);
        gHeard.clear();
        EXPECT_EQ(3, ai->OnDiplomaticEvent(&e));
        Scheduler.RunDue();
    };
    demand();
    EXPECT_EQ(0u, Count(_CKVEVT_EXEC_SET_ANNEXATION_)) << "province 7 stays ours: an ordinary acceptance";
    bool accepted = false;
    for (const Heard& h : gHeard)
        accepted = accepted || (h.type == _CKVEVT_DIPLOMATIC_EVENT_ && h.U32(14) == 17 && h.U32(18) == 2);
    EXPECT_TRUE(accepted);

    // Last: the annexation is carried out at once.
    s->claimed_provinces.AddTail(7);
    demand();
    // The event goes to the demander and names the annexing country at 14 and the annexed one at
    // 18.
    const Heard* annex = First(_CKVEVT_EXEC_SET_ANNEXATION_);
    ASSERT_NE(nullptr, annex);
    EXPECT_EQ(2u, annex->receiver);
    EXPECT_EQ(2u, annex->U32(14));
    EXPECT_EQ(kUs, annex->U32(18));
    EXPECT_EQ(0u, Count(_CKVEVT_DIPLOMATIC_EVENT_)) << "no acceptance beside it";
}

TEST_F(DiplomacyMinisterTest, AcceptAllTakesAHumansTradeAndPeaceAndJudgesAComputers)
{
    CWar* war = qvtest::ListWarAtWar(C, std::vector<uint32_t>{kUs}, std::vector<uint32_t>{2});
    auto* peace = new CPeace(NewDynamicId());
    peace->war = war->GetId();
    peace->from = 2;
    peace->to = kUs;
    // Once listed here the offer is freed by TearDown, which deletes all peace offers.
    GlobalData.peaceOffers.AddTail(peace);
    EspionageAcceptAll = 1;
    CountryControllerKind[2] = kControllerLocalHuman;
    CTradeOffer generous;
    generous.money = -1000.0f;  // we would pay: judged normally it is refused
    plat::SeedRandom(5);
    EXPECT_TRUE(minister->AcceptsTradeOffer(2, generous));
    EXPECT_TRUE(minister->AcceptsPeaceOffer(2, peace->GetId()));
    EXPECT_EQ(0, DrawsBetween(5, plat::RandomState())) << "no draw for a certain answer";
    EXPECT_FALSE(minister->AcceptsPeaceOffer(2, NewDynamicId())) << "no such offer";
    EXPECT_FALSE(minister->AcceptsTradeOffer(9, generous)) << "no such sender";

    // EspionageAcceptAll is still 1, so this shows that it covers a human's offer and not a
    // computer's. The answer itself is ignored; what counts is that one draw was made.
    CountryControllerKind[2] = kControllerComputer;
    plat::SeedRandom(5);
    minister->AcceptsTradeOffer(2, generous);
    EXPECT_EQ(1, DrawsBetween(5, plat::RandomState())) << "a computer's offer is drawn against";
}

TEST_F(DiplomacyMinisterTest, APeaceOfferThatIsNotThereGetsOneDeclineAndNothingChanges)
{
    qvtest::ListWarAtWar(C, std::vector<uint32_t>{kUs}, std::vector<uint32_t>{2});
    CKVEvent28B e(_CKVEVT_OFFER_PEACE_, CObjectId(kKindCountry, kUs), NewDynamicId(), 2);
    EXPECT_EQ(3, ai->OnOfferPeace(&e));
    Scheduler.RunDue();
    EXPECT_EQ(1u, Count(_CKVEVT_REQ_DECLINE_PEACE_));
    EXPECT_EQ(0u, Count(_CKVEVT_REQ_ACCEPT_PEACE_));
    EXPECT_EQ(0, minister->received_peace_offer.country);

    gHeard.clear();
    CKVEvent28B stray(_CKVEVT_OFFER_PEACE_, CObjectId(kKindCountry, kUs), NewDynamicId(), 500);
    EXPECT_EQ(3, ai->OnOfferPeace(&stray));
    Scheduler.RunDue();
    EXPECT_EQ(0u, Count(_CKVEVT_REQ_ACCEPT_PEACE_)) << "an offerer past the table is never accepted";
}

// --- Liberation ---

class LiberationTest : public DiplomacyMinisterTest {
protected:
    void SetUp() override
    {
        DiplomacyMinisterTest::SetUp();
        // Two nations to set free and two puppets to release are on offer, so that a pass limited
        // to one of each can be told from one that takes all it finds.
        for (uint32_t nation : {4u, 5u}) {
            CRevoltDefinition& r = RevoltDefinitions[nation];
            r.expiry_date = CGameDate(0, 0, 0, 1999);
            r.value = -1.0f;
            r.capital = 2;
            ai->ai_prefs.liberate.AddTail(nation);
        }
        for (uint32_t puppet : {2u, 3u}) {
            C(puppet)->diplomacy->puppet_master = kUs;
            ai->ai_prefs.liberate_nation.AddTail(puppet);
        }
        // Plenty of money, so that cost does not decide whether a liberation goes ahead.
        ai->stockpile[kResourceMoney] = 1.0e6f;
    }
    void TearDown() override
    {
        // RevoltDefinitions is a global table that the base tear-down does not reset here, so the
        // changed entries are put back by hand.
        for (uint32_t nation : {4u, 5u}) {
            RevoltDefinitions[nation].expiry_date = CGameDate();
            RevoltDefinitions[nation].value = 0.51f;
            RevoltDefinitions[nation].capital = 0;
        }
        DiplomacyMinisterTest::TearDown();
    }
    /** Liberations sent and releases queued by one pass. */
    std::pair<size_t, size_t> Pass()
    {
        gHeard.clear();
        minister->UpdateLiberations();
        // The releases wait in the queue; routing them would let the puppets go.
        const size_t liberations = Count(_CKVEVT_LIBERATE_VASSAL_);
        size_t releases = 0;
        // Popping hands the event over, so it is deleted here. The queue is drained completely,
        // which keeps one pass's releases out of the next pass's count.
        while (CKVEvent* e = Scheduler.Pop()) {
            releases += e->GetType() == _CKVEVT_DIPLOMATIC_EVENT_ && e->GetU32(14) == 25 && e->GetU32(18) == 2;
            delete e;
        }
        return {liberations, releases};
    }
};

TEST_F(LiberationTest, ModeOnSetsFreeAndReleasesAtMostOneEach)
{
    GlobalData.misc.ai[22] = 1.0f;
    GlobalData.misc.ai[21] = 2.0f;  // neighbours of the mode hold other values
    GlobalData.misc.ai[23] = 3.0f;
    size_t freed = 0, released = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        plat::SeedRandom(seed);
        const auto [l, r] = Pass();
        EXPECT_LE(l, 1u) << seed;
        EXPECT_LE(r, 1u) << seed;
        freed += l;
        released += r;
    }
    // Without these totals the limit of one per pass would also hold for a minister that does
    // nothing at all.
    EXPECT_GT(freed, 0u);
    EXPECT_GT(released, 0u);

    ai->ai_prefs.liberate_nation.RemoveAll();
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        plat::SeedRandom(seed);
        EXPECT_EQ(0u, Pass().second) << "a puppet outside liberate_nation stays";
    }
}

TEST_F(LiberationTest, ModeOffAtWarDoesNothingAndDrawsNothing)
{
    GlobalData.misc.ai[22] = 0.0f;
    // The neighbouring entries are on, so reading the wrong one would switch the mode on and show
    // up as a liberation, a release or a draw.
    GlobalData.misc.ai[21] = 1.0f;
    GlobalData.misc.ai[23] = 1.0f;
    Make(4 + 2);
    SmallWorldFixture::War(kUs, 6);
    // Refreshes the country's war flag after the war is set up; the assertion then makes sure the
    // test really runs in wartime.
    ai->diplomacy->UpdateAtWarFlag();
    ASSERT_TRUE(ai->IsAtWar());
    plat::SeedRandom(3);
    EXPECT_EQ((std::pair<size_t, size_t>{0, 0}), Pass());
    EXPECT_EQ(0, DrawsBetween(3, plat::RandomState()));
}

}  // namespace
