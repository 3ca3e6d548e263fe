/*
 * Checks how a country picks, prices and requests spy missions, by watching the events it routes
 * rather than their effects. SetUp builds three countries on fixed constants, costs, date and
 * random seed, and installs an observer that copies each spy request into SpyRequestsSeen, where
 * the tests read back its type, flags and bytes. Much of the input is global (GameConstants,
 * SpyCostList, the random generator, the session), so TearDown has to put it back. Table tests run
 * TearDown and SetUp between rows so that no row inherits another's state. Expected draws are
 * found by reseeding and repeating them, which makes the number and order of random calls part of
 * what is checked. The last fixture instead reads the sample country files and checks that their
 * preferences can lead to missions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "country/CountryFixture.h"
#include "country/DiplomacyFixture.h"
#include "core/StatementReader.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "country/espionage/Espionage.h"
#include "country/espionage/EspionageEvents.h"
#include "database/MiscConstants.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "net/DirectPlaySession.h"
#include "platform/Random.h"

using qvtest::CountryFixture;

namespace {

// One routed spy request. The bytes are copied out of the event, so a test can read them after the
// mission call has returned. Offsets passed to U32 and U8 count from the first byte of event.data.
struct CSpyRequestSeen {
    uint16_t type;
    std::vector<uint8_t> data;
    uint8_t local, network;
    CObjectId receiver;
    uint32_t U32(int at) const { return ReadLE32(&data.at(size_t(at))); }
    uint8_t U8(int at) const { return data.at(size_t(at)); }
};
// Outside the fixture because SeeSpyRequest is a free function with no access to it. Requests
// stand in the order they were routed; SetUp and TearDown both empty the list.
std::vector<CSpyRequestSeen> SpyRequestsSeen;

// Installed as RouteObserver. Events of other types are skipped, so the counts in the tests are
// counts of spy requests alone.
void SeeSpyRequest(const CKVEvent& event)
{
    if (IsSpyActionType(event.GetType()))
        SpyRequestsSeen.push_back({event.GetType(), std::vector<uint8_t>(event.data, event.data + event.blockSize),
                                   event.local, event.network, event.GetReceiver()});
}

// Country ids, also used as indexes into CountryTable, spies, country_dates and relations. kA is
// the country that acts, kT the usual target and kU a second target.
constexpr uint32_t kA = 1, kT = 2, kU = 3;

// SetUp and TearDown must stay repeatable within one test, because the table tests call the pair
// once per row. Any further global a test changes has to be restored here too, or it leaks into
// the next row.
class AutoSpyTest : public CountryFixture {
public:
    void SetUp() override
    {
        CountryFixture::SetUp();
        savedIntelligence = GameConstants.intelligence;
        savedAi = GameConstants.ai;
        savedMod = GameConstants.mod;
        savedRandom = plat::RandomState();
        // Everything is zeroed before the few needed values are set. Rows rely on those zeros: the
        // war row with ai 15 at 0 sets nothing itself, and the spy log stays off until a test
        // turns on mod 0.
        GameConstants.intelligence = {};
        GameConstants.intelligence.value[4] = -1000.0f;  // no range rule
        GameConstants.intelligence.value[15] = 100.0f;
        GameConstants.intelligence.integer[2] = 50;
        GameConstants.ai = {};
        GameConstants.ai.value[16] = 1.0f;  // computer countries pay the listed costs
        GameConstants.mod = {};
        SpyCostList.RemoveAll();
        // The low half's 10 is the price the tests count on: stealing technology costs 10, and
        // recruiting with four spies at home costs 10 x (4 + 1) = 50.
        for (int i = 0; i < 24; ++i)
            SpyCostList.AddTail(i < 12 ? 10.0f : 30.0f);
        MakeProvinces(4);
        a = Make(kA);
        t = Make(kT);
        u = Make(kU);
        ASSERT_TRUE(a && t && u);
        a->SetName("Aland");
        t->SetName("Borea");
        // With the reserve of 50 this leaves 950 to spend, so money stops a mission only in tests
        // that lower it.
        a->stockpile[kResourceMoney] = 1000.0f;
        a->spies[kA] = 4;
        a->intelligence = 80.0f;
        t->enemy_intelligence = 50.0f;
        u->enemy_intelligence = 50.0f;
        a->ai_prefs.spyprefs.percentage_on_spies = 0.5f;  // reserve 50
        // Hour, day, month, year, with day and month counted from 0: this is midnight on 11 May
        // 1938, which the spy log prints as 1938-05-11.
        clock.Start(CGameDate(0, 10, 4, 1938));
        SpyRequestsSeen.clear();
        RouteObserver = SeeSpyRequest;
        // Makes the espionage chance 100, so success doesn't depend on the draw. Tests of real
        // chances, or of a chance of 0, must switch it off first.
        EspionageAcceptAll = 1;
        plat::SeedRandom(1);
    }
    void TearDown() override
    {
        RouteObserver = nullptr;
        EspionageAcceptAll = 0;
        // The countries let go of the alliance before it is freed below, so none is left holding a
        // dangling pointer. A pointer is null here if SetUp stopped at its assertion.
        for (CCountry* c : {a, t, u})
            if (c)
                c->SetAlliance(nullptr);
        alliance.reset();
        Scheduler.DeleteAll();
        DirectPlaySession = nullptr;
        clock.PutBack();
        GameConstants.intelligence = savedIntelligence;
        GameConstants.ai = savedAi;
        GameConstants.mod = savedMod;
        SpyCostList.RemoveAll();
        // The saved generator state is itself a valid seed, so later tests draw as if this one had
        // not run.
        plat::SeedRandom(savedRandom);
        SpyRequestsSeen.clear();
        CountryFixture::TearDown();
    }

    // Creates the entry on the first call and returns the same one afterwards, so a row can apply
    // a shared setup and then adjust a single field.
    CAISpyPrefsEntry* HomeEntry()
    {
        CAISpyPrefs& p = a->ai_prefs.spyprefs;
        if (!p.home_defence) {
            p.home_defence = new CAISpyPrefsEntry();
            p.home_defence->home_defence = 1;
            p.home_defence->country = kA;
        }
        return p.home_defence;
    }
    // Appends, so the order of calls is the order in which the running sums of priorities are
    // built. The same country may be added more than once.
    CAISpyPrefsEntry* Target(uint32_t country, float priority)
    {
        auto* e = new CAISpyPrefsEntry();
        e->country = country;
        e->country_priorities = priority;
        a->ai_prefs.spyprefs.entries.AddTail(e);
        return e;
    }
    // Only the acting country is given the alliance pointer; the target is found through the
    // member list. This is separate from the relations[].allied flag that the AutoSpyMission rows
    // set.
    void AllyWithTarget()
    {
        alliance = std::make_unique<CAlliance>();
        alliance->members.AddTail(kA);
        alliance->members.AddTail(kT);
        a->SetAlliance(alliance.get());
    }
    void AtWarWithTarget()
    {
        qvtest::MarkAtWar([](uint32_t id) { return CountryTable[id]; }, {kA}, {kT});
    }
    // Type of the latest request, or 0 for none, which matches the 0 that the tables use for
    // "nothing requested".
    uint16_t SentType() const { return SpyRequestsSeen.empty() ? 0 : SpyRequestsSeen.back().type; }

    CCountry* a = nullptr;
    CCountry* t = nullptr;
    CCountry* u = nullptr;
    std::unique_ptr<CAlliance> alliance;
    qvtest::OwnGameClock clock;
    CMiscDerived<16> savedIntelligence;
    CMiscDerived<37> savedAi;
    CMiscDerived<51> savedMod;
    uint32_t savedRandom = 1;
};

// One call of TrySpyMission and the event type it should route. The rows give these pairs of
// mission code and type: 0 to 456, 1 to 462, 2 to 451, 3 to 461, 4 to 452, 5 to 458, 6 to 453, 7
// to 454, 8 to 457, 9 to 450 and 10 to 455. Code 12 means no mission.
struct TryCase {
    const char* name;
    std::function<void(AutoSpyTest&)> setUp;
    uint32_t mission;
    uint32_t target;
    uint16_t sent;  // 0: nothing requested
};

}  // namespace

// Each row opens or closes one gate of TrySpyMission: a valid target, money, alliance, war policy,
// the preference entry's conditions and the chance.
TEST_F(AutoSpyTest, WhichMissionsAreRequested)
{
    using T = AutoSpyTest;
    auto none = [](T&) {};
    auto human = [](T&) { CountryControllerKind[kA] = kControllerLocalHuman; };
    // At 1 a computer country at war gives up missions 1, 3, 5 and 6 against the enemy, while 4
    // and 8 still go.
    auto war1 = [](T& f) {
        f.AtWarWithTarget();
        GameConstants.ai.integer[15] = 1;
    };
    // At 2 missions 4 and 8 are refused too, though stealing technology (0) still goes.
    auto war2 = [](T& f) {
        f.AtWarWithTarget();
        GameConstants.ai.integer[15] = 2;
    };
    auto warOff = [](T& f) { f.AtWarWithTarget(); };
    auto ally = [](T& f) { f.AllyWithTarget(); };
    auto allyHuman = [](T& f) {
        f.AllyWithTarget();
        CountryControllerKind[kA] = kControllerLocalHuman;
    };
    auto home = [](T& f) { f.HomeEntry(); };
    auto homeNuke = [](T& f) {
        f.HomeEntry();
        f.t->nuke = 1;
    };
    // The target has no entry of its own, so the home entry serves as the default. Here the
    // mission's field is read as the lowest acceptable chance, whereas PickSpyMission reads the
    // same field as a weight.
    auto minChance100 = [](T& f) { f.HomeEntry()->smear_campaign = 100.0f; };
    auto minChance101 = [](T& f) { f.HomeEntry()->smear_campaign = 101.0f; };
    auto minChanceOther = [](T& f) { f.HomeEntry()->coup = 101.0f; };
    // The inner lambda captures m by value because it runs after money has returned. With 50 held
    // back, 60 leaves exactly the cost of 10 and is refused, while 60.5 leaves 10.5 and goes.
    auto money = [](float m) {
        return [m](T& f) { f.a->stockpile[kResourceMoney] = m; };
    };
    // The override has to be off, or the chance would read 100 even without spies. Without an
    // entry a chance of 0 stops the mission, even recruitment; with a home entry, recruitment
    // still goes.
    auto noSpies = [](T& f) {
        EspionageAcceptAll = 0;
        f.a->spies[kA] = 0;
    };
    auto noSpiesHome = [](T& f) {
        EspionageAcceptAll = 0;
        f.a->spies[kA] = 0;
        f.HomeEntry();
    };

    const std::vector<TryCase> cases = {
        {"no such target", none, 0, 9, 0},
        {"no mission", none, 12, kT, 0},
        {"spare money equal to the cost", money(60.0f), 0, kT, 0},
        {"spare money above the cost", money(60.5f), 0, kT, 456},
        {"an ally of a computer country", ally, 2, kT, 0},
        {"a computer country's own recruitment despite the alliance", ally, 9, kA, 450},
        {"an ally of a human player", allyHuman, 2, kT, 451},
        {"war, ai 15 at 0: the coup", warOff, 3, kT, 461},
        {"war, ai 15 at 1: assassination", war1, 1, kT, 0},
        {"war, ai 15 at 1: coup", war1, 3, kT, 0},
        {"war, ai 15 at 1: nuclear sabotage", war1, 5, kT, 0},
        {"war, ai 15 at 1: partisans", war1, 6, kT, 0},
        {"war, ai 15 at 1: industry", war1, 4, kT, 452},
        {"war, ai 15 at 1: tech teams", war1, 8, kT, 457},
        {"war, ai 15 at 2: industry", war2, 4, kT, 0},
        {"war, ai 15 at 2: tech teams", war2, 8, kT, 0},
        {"war, ai 15 at 2: steal tech", war2, 0, kT, 456},
        {"war, ai 15 at 2, a human player", [](T& f) {
             f.AtWarWithTarget();
             GameConstants.ai.integer[15] = 2;
             CountryControllerKind[kA] = kControllerLocalHuman;
         }, 1, kT, 462},
        {"human player at war, ai 15 at 1: partisans", [](T& f) {
             f.AtWarWithTarget();
             GameConstants.ai.integer[15] = 1;
             // The controller is the one difference from the computer country's partisans row
             // above, which is refused, so this row isolates the human player's exemption from the
             // war policy.
             CountryControllerKind[kA] = kControllerLocalHuman;
         }, 6, kT, 453},
        {"no entry: assassination goes without a post", none, 1, kT, 462},
        {"no entry: partisans go without an area", none, 6, kT, 453},
        {"no entry: nuclear sabotage of a country without bombs", none, 5, kT, 458},
        {"entry: nuclear sabotage of a country without bombs", home, 5, kT, 0},
        {"entry: nuclear sabotage of a country with one", homeNuke, 5, kT, 458},
        {"entry: no minister to strike", home, 1, kT, 0},
        {"entry: no area for partisans", home, 6, kT, 0},
        {"default entry: chance 100 meets a minimum of 100", minChance100, 2, kT, 451},
        {"default entry: chance 100 below a minimum of 101", minChance101, 2, kT, 0},
        {"default entry: another mission's minimum", minChanceOther, 2, kT, 451},
        {"no entry, chance 0", noSpies, 2, kU, 0},
        {"no entry, no spies at home: recruitment needs a chance too", noSpies, 9, kA, 0},
        {"entry, no spies at home: recruitment", noSpiesHome, 9, kA, 450},
        {"counter-espionage", none, 10, kT, 455},
        {"a code above 10 goes as recruitment", none, 11, kT, 450},
        {"human with no entry", human, 7, kT, 454},
    };
    for (const TryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case from the fixture's starting point.
        TearDown();
        // The framework has already run SetUp once before the test body and runs TearDown once
        // after it, so tearing down first keeps the calls paired.
        SetUp();
        c.setUp(*this);
        a->TrySpyMission(c.mission, c.target);
        EXPECT_EQ(c.sent, SentType());
        // SentType looks at the last request alone, so a duplicate would otherwise go unnoticed.
        EXPECT_LE(SpyRequestsSeen.size(), 1u);
    }
}

// All requests share a head: target at 14, sender at 18, success at 22 and undetected at 23. What
// follows from 24 depends on the mission and sets the size: four bytes at 24 end the assassination
// at 28, four at 26 end the partisans' request at 30.
TEST_F(AutoSpyTest, RequestLayouts)
{
    a->TrySpyMission(0, kT);
    a->TrySpyMission(1, kT);
    a->TrySpyMission(6, kT);
    a->TrySpyMission(9, kA);
    // Stops the test before the fixed indexes below can run past the end of the list.
    ASSERT_EQ(4u, SpyRequestsSeen.size());
    const CSpyRequestSeen& steal = SpyRequestsSeen[0];
    EXPECT_EQ(26u, steal.data.size());
    EXPECT_EQ(kT, steal.U32(14));
    EXPECT_EQ(kA, steal.U32(18));
    EXPECT_EQ(1, steal.U8(22));  // chance 100
    EXPECT_EQ(1, steal.U8(24));
    EXPECT_EQ(CObjectId(2, 10), steal.receiver) << "to the espionage sub-server";
    const CSpyRequestSeen& kill = SpyRequestsSeen[1];
    EXPECT_EQ(28u, kill.data.size());
    EXPECT_EQ(10u, kill.U32(24)) << "no post";
    const CSpyRequestSeen& partisans = SpyRequestsSeen[2];
    EXPECT_EQ(30u, partisans.data.size());
    EXPECT_EQ(0, partisans.U8(24));
    EXPECT_EQ(0u, partisans.U32(26)) << "no area";
    const CSpyRequestSeen& recruit = SpyRequestsSeen[3];
    EXPECT_EQ(kA, recruit.U32(14));
    EXPECT_EQ(1, recruit.U8(22));
    EXPECT_EQ(0, recruit.U8(23)) << "a recruitment at home is always sent undetected 0";
    for (const CSpyRequestSeen& r : SpyRequestsSeen) {
        EXPECT_EQ(1, r.local) << "handled at once in a game without a session";
        EXPECT_EQ(0, r.network);
    }
}

// The observer still records a request that is marked for the network and not for local handling,
// so it sees events as they are routed, not as they are carried out.
TEST_F(AutoSpyTest, AClientOnlySendsTheRequestToTheHost)
{
    CDirectPlaySession session;
    session.isOpen = 1;
    session.isHost = 0;
    DirectPlaySession = &session;
    a->TrySpyMission(2, kT);
    // Cleared before the assertion can leave the function, since the global points at a local
    // object.
    DirectPlaySession = nullptr;
    ASSERT_EQ(1u, SpyRequestsSeen.size());
    EXPECT_EQ(0, SpyRequestsSeen[0].local);
    EXPECT_EQ(1, SpyRequestsSeen[0].network);
}

TEST_F(AutoSpyTest, SuccessAndDetectionComeFromTheTwoDraws)
{
    // Chance 19: (4 x 3.5 + 10) against nothing gives base 0.62, 30 x 0.62 = 18.6.
    EspionageAcceptAll = 0;
    // The expectations below are built on 19, so a changed formula or fixture value shows up here
    // first.
    ASSERT_EQ(19, a->GetEspionageChance(0, int32_t(kT)));
    for (uint32_t seed : {1u, 2u, 3u, 7u, 42u, 1000u}) {
        SCOPED_TRACE(seed);
        plat::SeedRandom(seed);
        int32_t r = plat::Random();
        // A first draw of 0 is counted as 1. At chance 19 both succeed; the difference would show
        // at a chance of 1, where 0 is below it and 1 is not.
        if (r == 0)
            r = 1;
        const int32_t q = plat::Random();
        // Reseeding makes the mission draw the same r and q again. Any extra draw inside
        // TrySpyMission ahead of them would shift both and break the match.
        plat::SeedRandom(seed);
        SpyRequestsSeen.clear();
        a->TrySpyMission(0, kT);
        ASSERT_EQ(1u, SpyRequestsSeen.size());
        EXPECT_EQ((r % 100) < 19 ? 1 : 0, SpyRequestsSeen[0].U8(22));
        // Byte 23 is set when the mission goes undetected. With seed 1, r is 41, not below 19, so
        // it fails; q is 18467, giving 67 + 1 = 68, above 50, so it is undetected.
        EXPECT_EQ((q % 100) + 1 > 50 ? 1 : 0, SpyRequestsSeen[0].U8(23));
    }
}

// RecruitSpiesAtHome returns true when a wanted spy can't be paid for. It returns false both when
// a request went out and when none was wanted, so each row checks the sent type as well.
TEST_F(AutoSpyTest, RecruitingAtHome)
{
    struct Case {
        const char* name;
        std::function<void(AutoSpyTest&)> setUp;
        bool shortOfMoney;
        uint16_t sent;
    };
    auto wants = [](float n) {
        return [n](AutoSpyTest& f) { f.HomeEntry()->number_of_spies = n; };
    };
    const std::vector<Case> cases = {
        {"no entry", [](AutoSpyTest&) {}, false, 0},
        {"enough spies", wants(4.0f), false, 0},
        {"one more wanted", wants(4.5f), false, 450},
        {"the country's own date not passed", [](AutoSpyTest& f) {
             f.HomeEntry()->number_of_spies = 10.0f;
             f.a->country_dates[kA] = CGameDate(1, 10, 4, 1938);
         }, false, 0},
        {"the country's own date is now", [](AutoSpyTest& f) {
             // A date equal to the clock already allows recruiting. Missions abroad differ: there
             // the target's date must lie in the past.
             f.HomeEntry()->number_of_spies = 10.0f;
             f.a->country_dates[kA] = CGameDate(0, 10, 4, 1938);
         }, false, 450},
        {"20 at home, whatever the preferences", [](AutoSpyTest& f) {
             f.HomeEntry()->number_of_spies = 30.0f;
             f.a->spies[kA] = 20;
         }, false, 0},
        {"19 at home", [](AutoSpyTest& f) {
             f.HomeEntry()->number_of_spies = 30.0f;
             f.a->spies[kA] = 19;
         }, false, 450},
        {"money short", [](AutoSpyTest& f) {
             f.HomeEntry()->number_of_spies = 10.0f;
             // 60 less the reserve of 50 leaves 10, short of the 50 that a fifth spy costs.
             f.a->stockpile[kResourceMoney] = 60.0f;
         }, true, 0},
        {"a per-country entry of its own", [](AutoSpyTest& f) {
             // An entry in the target list that names the country itself serves as its home entry,
             // even with priority 0 and no home_defence set.
             f.Target(kA, 0.0f)->number_of_spies = 10.0f;
         }, false, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.setUp(*this);
        EXPECT_EQ(c.shortOfMoney, a->RecruitSpiesAtHome());
        EXPECT_EQ(c.sent, SentType());
        if (c.sent) {
            EXPECT_EQ(kA, SpyRequestsSeen.back().U32(14));
        }
    }
}

// PickSpyMission truncates the sum of the weights to a total, rolls below it, then adds the
// weights up in a fixed order and takes the first mission whose truncated running sum exceeds the
// roll. It returns 12 when no sum does.
TEST_F(AutoSpyTest, MissionsAreDrawnByTheirWeightsInTheirOrder)
{
    CAISpyPrefsEntry e;
    const uint32_t before = plat::RandomState();
    EXPECT_EQ(12u, CCountry::PickSpyMission(e));
    EXPECT_EQ(before, plat::RandomState()) << "no draw for weights below 1";

    // One weight each: the roll picks the mission at its place in the order.
    e.steal_blueprint = e.minister_assassination = e.smear_campaign = e.coup = e.sabotage_industry =
        e.nuclear_sabotage = e.found_partisans = e.massmedia = e.disrupt_techteam = 1.0f;
    // If these were counted, the total would be 109 instead of 9 and the rolls computed below
    // would no longer match.
    e.send_spy = e.counter_espionage = 50.0f;  // not counted
    // Mission codes in the order their weights are added up, which is not numeric order.
    // Reordering them changes which mission a given seed produces.
    const uint32_t order[9] = {3, 8, 6, 7, 1, 5, 4, 0, 2};
    for (uint32_t seed = 1; seed < 40; ++seed) {
        plat::SeedRandom(seed);
        const int32_t roll = plat::Random() % 9;
        plat::SeedRandom(seed);
        EXPECT_EQ(order[roll], CCountry::PickSpyMission(e)) << seed;
    }

    struct Case {
        const char* name;
        std::function<void(CAISpyPrefsEntry&)> weights;
        uint32_t expected;
    };
    const std::vector<Case> cases = {
        {"all zero", [](CAISpyPrefsEntry&) {}, 12},
        {"a sum of 0.9", [](CAISpyPrefsEntry& w) { w.coup = 0.9f; }, 12},
        {"one weight", [](CAISpyPrefsEntry& w) { w.smear_campaign = 3.0f; }, 2},
        // 0.6 + 0.6 makes a total of 1, but each running sum is truncated to 0.
        {"fractions that never pass the roll", [](CAISpyPrefsEntry& w) { w.coup = w.steal_blueprint = 0.6f; }, 12},
        // Total 2, roll 1: the coup's -5 keeps steal tech's running sum at -2.
        {"a negative weight lowers the running sums", [](CAISpyPrefsEntry& w) {
             w.coup = -5.0f;
             w.steal_blueprint = 3.0f;
             w.smear_campaign = 4.0f;
         }, 2},
        {"the first in the order wins a tie of one", [](CAISpyPrefsEntry& w) {
             w.steal_blueprint = 1.0f;
             w.massmedia = 1.0f;
             // Brings the total to 1 + 1 - 1 = 1, so the roll can only be 0. Mass media comes
             // before the other two in the order, and its running sum of 1 passes the roll at
             // once.
             w.nuclear_sabotage = -1.0f;
         }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAISpyPrefsEntry w;
        c.weights(w);
        // Seed 1 draws 41 first, so a total of 3 rolls 2 and a total of 2 rolls 1.
        plat::SeedRandom(1);
        EXPECT_EQ(c.expected, CCountry::PickSpyMission(w));
    }
}

// The first four entries must add nothing: no country, the country itself, one not in play, and a
// priority of 0. Counting any of the tens would change both the sum and the target picked.
TEST_F(AutoSpyTest, TargetsAndTheirRunningSums)
{
    CAISpyPrefs& p = a->ai_prefs.spyprefs;
    Target(0, 10.0f);
    Target(kA, 10.0f);
    Target(9, 10.0f);  // not in play
    Target(kU, 0.0f);
    CAISpyPrefsEntry* first = Target(kT, 2.7f);
    CAISpyPrefsEntry* second = Target(kU, 3.6f);
    // The sum is cut to a whole number after each addition: 2.7 becomes 2, then 5.6 becomes 5.
    // Adding first and cutting once would give 6.
    EXPECT_EQ(5, a->SumSpyPriorities(p.entries)) << "2, then 2 + 3.6 truncated";
    struct Case {
        uint32_t roll;
        const CAISpyPrefsEntry* expected;
    };
    // A target is taken when its running sum exceeds the roll: 0 and 1 fall to the first, 2 to 4
    // to the second. A roll equal to the full sum finds none, so callers must roll below it.
    for (const Case& c : {Case{0, first}, Case{1, first}, Case{2, second}, Case{4, second}, Case{5, nullptr}}) {
        SCOPED_TRACE(c.roll);
        EXPECT_EQ(c.expected, a->PickSpyTarget(p.entries, c.roll));
    }
    // A weight no float holds as an integer saturates rather than overflowing.
    Target(kT, 3.0e10f);
    EXPECT_EQ(INT32_MAX, a->SumSpyPriorities(p.entries));
}

// CanAffordSpyAction accepts spare money equal to the cost, while TrySpyMission refuses exactly
// that amount, so the two checks are not interchangeable.
TEST_F(AutoSpyTest, WhatTheReserveLeaves)
{
    a->stockpile[kResourceMoney] = 60.0f;  // 10 to spare, the cost
    EXPECT_TRUE(a->CanAffordSpyAction(0, kT));
    a->stockpile[kResourceMoney] = 59.9f;
    EXPECT_FALSE(a->CanAffordSpyAction(0, kT));
    // With nothing held back, the same 59.9 covers the cost of 10.
    a->ai_prefs.spyprefs.percentage_on_spies = 0.0f;
    EXPECT_TRUE(a->CanAffordSpyAction(0, kT));
}

TEST_F(AutoSpyTest, AutomaticMissionStopsAndTargets)
{
    struct Case {
        const char* name;
        std::function<void(AutoSpyTest&)> setUp;
        uint32_t target;  // 0: nothing requested
    };
    // Ready: half the hours abroad, one spy needed at home, one target with one mission.
    auto ready = [](AutoSpyTest& f) {
        f.a->ai_prefs.spyprefs.percentage_foreign_mission = 1.0f;
        // Exactly the four spies the fixture puts at home, so meeting the minimum is enough; the
        // row asking for 4.5 fails.
        f.HomeEntry()->min_number_of_spies = 4.0f;
        f.Target(kT, 5.0f)->smear_campaign = 1.0f;
    };
    const std::vector<Case> cases = {
        {"ready", ready, kT},
        {"never abroad", [&](AutoSpyTest& f) {
             ready(f);
             f.a->ai_prefs.spyprefs.percentage_foreign_mission = 0.0f;
         }, 0},
        {"no money", [&](AutoSpyTest& f) {
             ready(f);
             f.a->stockpile[kResourceMoney] = 0.0f;
         }, 0},
        {"no entry of its own", [](AutoSpyTest& f) {
             f.a->ai_prefs.spyprefs.percentage_foreign_mission = 1.0f;
             f.Target(kT, 5.0f)->smear_campaign = 1.0f;
         }, 0},
        {"too few spies at home", [&](AutoSpyTest& f) {
             ready(f);
             f.HomeEntry()->min_number_of_spies = 4.5f;
         }, 0},
        {"priorities summing below 1", [](AutoSpyTest& f) {
             f.a->ai_prefs.spyprefs.percentage_foreign_mission = 1.0f;
             f.HomeEntry();
             // Truncated to a whole number the priorities sum to 0, which leaves no range to roll
             // in.
             f.Target(kT, 0.5f);
         }, 0},
        {"the target's date is now", [&](AutoSpyTest& f) {
             ready(f);
             // The target's date has to be strictly past: equal to the clock still blocks, while
             // the next row's date, one hour earlier, lets the mission go.
             f.a->country_dates[kT] = CGameDate(0, 10, 4, 1938);
         }, 0},
        {"the target's date has passed", [&](AutoSpyTest& f) {
             ready(f);
             f.a->country_dates[kT] = CGameDate(23, 9, 4, 1938);
         }, kT},
        {"a friend of a computer country", [&](AutoSpyTest& f) {
             ready(f);
             f.a->GetDiplomacy()->relations[kT].allied = 1;
         }, 0},
        {"a friend of a human player", [&](AutoSpyTest& f) {
             ready(f);
             f.a->GetDiplomacy()->relations[kT].allied = 1;
             CountryControllerKind[kA] = kControllerLocalHuman;
         }, kT},
        {"a friend is passed over for another target", [&](AutoSpyTest& f) {
             ready(f);
             // Both targets weigh 5, so rolls 0 to 4 mean the friend and 5 to 9 this one, the only
             // one a computer country may act against.
             f.Target(kU, 5.0f)->smear_campaign = 1.0f;
             f.a->GetDiplomacy()->relations[kT].allied = 1;
         }, kU},
        {"a target without missions", [](AutoSpyTest& f) {
             f.a->ai_prefs.spyprefs.percentage_foreign_mission = 1.0f;
             f.HomeEntry();
             f.Target(kT, 5.0f);
         }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.setUp(*this);
        a->AutoSpyMission();
        if (c.target == 0) {
            EXPECT_TRUE(SpyRequestsSeen.empty());
        } else {
            ASSERT_EQ(1u, SpyRequestsSeen.size());
            EXPECT_EQ(451, SpyRequestsSeen[0].type);
            EXPECT_EQ(c.target, SpyRequestsSeen[0].U32(14));
        }
    }
}

// Fixes how many random numbers a run consumes, by comparing the generator's state with that after
// a known number of plain draws. Adding or dropping a draw changes what later code gets from the
// same seed.
TEST_F(AutoSpyTest, AutomaticMissionDrawOrder)
{
    // Share, then up to five targets, then the mission, r and q.
    a->ai_prefs.spyprefs.percentage_foreign_mission = 1.0f;
    HomeEntry();
    Target(kT, 5.0f)->smear_campaign = 1.0f;
    a->country_dates[kT] = CGameDate(0, 10, 4, 1938);  // every attempt fails
    plat::SeedRandom(7);
    a->AutoSpyMission();
    EXPECT_TRUE(SpyRequestsSeen.empty());
    // Taken before the reseed below overwrites the generator. Six draws are the share and five
    // failed target attempts; no mission is drawn without a target.
    const uint32_t afterSix = plat::RandomState();
    plat::SeedRandom(7);
    for (int i = 0; i < 6; ++i)
        plat::Random();
    EXPECT_EQ(plat::RandomState(), afterSix);

    // A default date lifts the block, so the first target drawn is accepted.
    a->country_dates[kT] = CGameDate();
    plat::SeedRandom(7);
    a->AutoSpyMission();
    ASSERT_EQ(1u, SpyRequestsSeen.size());
    const uint32_t afterFive = plat::RandomState();
    plat::SeedRandom(7);
    for (int i = 0; i < 5; ++i)
        plat::Random();
    EXPECT_EQ(plat::RandomState(), afterFive) << "share, target, mission, r, q";
}

// The three forms are recruitment, with neither chance nor result; counter-espionage, with a
// chance but no result; and a mission abroad, with both. The whole file is compared, so an extra
// line fails the test too.
TEST_F(AutoSpyTest, SpyLogLinesInTheirThreeForms)
{
    qvtest::PutText("SPY_INCREASE_INTELLIGENCE_FOUNDING", "Increase intelligence funding");
    qvtest::PutText("SPY_COUNTER_ESPIONAGE", "Counter-espionage");
    qvtest::PutText("SPY_STEAL_TECH", "Steal technology");
    EspionageAcceptAll = 0;
    // Recruiting costs 10 per spy at home and one more. Chance 18: (4 x 3.5 + 10) against one spy's 7 gives base 0.585, 30 x 0.585 = 17.55.
    t->spies[kT] = 1;
    ASSERT_EQ(18, a->GetEspionageChance(0, int32_t(kT)));
    a->TrySpyMission(0, kT);  // written only while mod 0 is on
    // Turned on after the first mission, which is why eight requests leave seven lines in the log.
    GameConstants.mod.on[0] = 1;
    a->TrySpyMission(9, kA);
    a->TrySpyMission(10, kT);
    // r and q by seed: 1 gives 41 and 18467, 2 gives 45 and 29216, 20 and 22 give r % 100 of 3 and 10
    // with q % 100 + 1 of 80 and 9.
    for (uint32_t seed : {1u, 2u, 20u, 22u}) {
        plat::SeedRandom(seed);
        a->TrySpyMission(0, kT);
    }
    // The reserve doesn't grow with the stockpile: 1000 leaves 950, and 1234.567 leaves 1184.567,
    // printed to two decimals.
    a->stockpile[kResourceMoney] = 1234.567f;
    a->TrySpyMission(9, kA);
    EXPECT_EQ(8u, SpyRequestsSeen.size());
    // The part before and the part after the result, shared by the four mission lines. Money and
    // level repeat from line to line, so within this test a request by itself neither takes the
    // cost nor adds a spy.
    const std::string steal = "1938-05-11;Steal technology;S: Aland;T: Borea;Chance: 18;";
    const std::string levels = ";A. level: 4;D. level: 1;Cost: 10.00;Money: 1000.00;Spy $: 950.00;\n";
    EXPECT_EQ("1938-05-11;Increase intelligence funding;S: Aland;Home;;;;Level: 4;;Cost: 50.00;Money: 1000.00;"
              "Spy $: 950.00;\n"
              "1938-05-11;Counter-espionage;S: Aland;Home;Chance: 18;;;Level: 4;;Cost: 10.00;Money: 1000.00;"
              "Spy $: 950.00;\n" +
                  steal + "Failed;Undetected" + levels + steal + "Failed;Detected" + levels + steal +
                  "Succeeded;Undetected" + levels + steal + "Succeeded;Detected" + levels +
                  "1938-05-11;Increase intelligence funding;S: Aland;Home;;;;Level: 4;;Cost: 50.00;Money: 1234.57;"
                  "Spy $: 1184.57;\n",
              qvtest::ReadFile("LogSpyAI.csv"));
}

namespace {

// Works on the sample data instead of hand-built countries, so the country table must be loaded
// before a tag can be turned into an id.
class AutoSpySampleTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        // The target path is relative, so the base SetUp has to run first and the copy has to be
        // in place before LoadCountryTable.
        std::filesystem::copy(std::filesystem::path(QV_DATA_DIR) / "db", "db",
                              std::filesystem::copy_options::recursive);
        ASSERT_TRUE(LoadCountryTable());
    }
    void TearDown() override
    {
        // The loaded tag records and the log state are global, so they are cleared here and not
        // left for later tests.
        ResetCountryTagRecords();
        detail::ResetLogState();
        qvtest::TempDirTest::TearDown();
    }
};

}  // namespace

// Guards the data against the rules tested above: values that parse correctly can still leave a
// country unable to send a single mission.
TEST_F(AutoSpySampleTest, TheSampleCountriesWantSpiesAndTargets)
{
    // The puppets U01 and U03 want no spies at home: a computer puppet that does keeps its money.
    for (const char* tag : {"U00", "U01", "U02", "U03"}) {
        SCOPED_TRACE(tag);
        const bool puppet = std::string(tag) == "U01" || std::string(tag) == "U03";
        CAIPrefs prefs;
        CStatementReader reader((std::filesystem::path(QV_DATA_DIR) / "ai" / (std::string(tag) + ".ai")).string().c_str(),
                                "r");
        // Read works through the lexer, so a reader without one ends the test here.
        ASSERT_NE(nullptr, reader.lexer);
        prefs.Read(reader);
        const uint32_t self = GetCountryIdByTag(tag);
        const CAISpyPrefsEntry* home = prefs.spyprefs.GetCountryEntry(self, true);
        ASSERT_NE(nullptr, home);
        EXPECT_EQ(puppet ? 0.0f : 3.0f, home->number_of_spies) << "spies wanted at home";
        // Recruiting stops once number_of_spies is reached, and missions abroad wait for
        // min_number_of_spies at home. A larger minimum would not be reached by recruiting.
        EXPECT_LE(home->min_number_of_spies, home->number_of_spies) << "goes abroad once recruited";
        EXPECT_GT(prefs.spyprefs.percentage_foreign_mission, 0.0f);
        int targets = 0;
        // Counts entries that AutoSpyMission could use: another real country, a priority that is
        // still at least 1 after truncation, and weights that yield a mission rather than 12.
        for (auto* n = prefs.spyprefs.entries.head; n; n = n->next)
            if (n->value->country != self && n->value->country != 0 && n->value->country_priorities >= 1.0f &&
                CCountry::PickSpyMission(*n->value) != 12)
                ++targets;
        EXPECT_GE(targets, 1);
    }
}
