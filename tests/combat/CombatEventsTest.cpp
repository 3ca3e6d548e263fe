// Combat events: who may start which, how long they last, what the others hear, the loss factors
// and the saved block.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "combat/Battles.h"
#include "combat/CombatEvents.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "map/Province.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "platform/Random.h"
#include "support/ScriptBlock.h"
#include "support/SentMessages.h"
#include "support/TempDir.h"
#include "support/TestProvinces.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

using CEventSession = qvtest::CSentMessagesSession;

// Sets up one land battle in province 1, where country 2 defends against country 1 coming from
// province 2, and calls its methods directly. A side's `TryCombatEvent` may put a record in
// `battle->combatEvent`, `ExpireCombatEvent` takes it away again, and while one is set neither
// side can start another. The tests therefore clear the record themselves whenever they need a
// further attempt.
class CombatEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        provinces = qvtest::InstallTestProvinces(4);
        for (uint32_t i = 1; i <= 2; ++i)
            CountryTable[i] = new CCountry(i);
        // `3 - a` names the other country: 1 gives 2 and 2 gives 1, so both sides are at war.
        for (uint32_t a : {1u, 2u})
            CountryTable[a]->GetDiplomacy()->GetRelation(3 - a)->at_war = 1;
        provinces[1].owner = provinces[1].controller = CountryTable[2];
        provinces[2].owner = provinces[2].controller = CountryTable[1];
        provinces[1].AddNeighbour(2);
        provinces[2].AddNeighbour(1);
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(5, 3, 4, 1940);
        battle = std::make_unique<Landcombat>(&provinces[1], CObjectId(4713, 7));
        Command(battle->attacker, 1, 2);
        Command(battle->defender, 2, 1);
    }
    void TearDown() override
    {
        // The sides hold plain pointers to units that the fixture owns. Emptying their lists first
        // means the battle is destroyed without units, and the units after it.
        static_cast<CLandCombatSide*>(battle->attacker)->units.RemoveAll();
        static_cast<CLandCombatSide*>(battle->defender)->units.RemoveAll();
        battle.reset();
        units.clear();
        Scheduler.DeleteAll();
        DirectPlaySession = nullptr;
        qvtest::RemoveTestWorld(provinces, 4);
        GameConstants = CGameConstants();
        delete GameTimer;
        GameTimer = nullptr;
        FreeObjectRegistries();
    }
    /** A one-division army of the country in the province commands the side. */
    void Command(CCombatSide* side, uint32_t country, uint32_t province)
    {
        // Fills in by hand what joining a battle would otherwise arrange: the side's unit list,
        // its commander and its country.
        auto unit = std::make_unique<CLandUnit>(CountryTable[country]);
        unit->province = province;
        auto* d = new CLandDivision;
        d->base_type = 0;
        d->owner = CountryTable[country];
        d->unit = unit.get();
        unit->divisions.AddTail(d);
        auto leader = std::make_unique<CLeader>();
        leader->rank = 0;
        unit->SetLeader(leader.get());
        static_cast<CLandCombatSide*>(side)->units.AddTail(unit.get());
        side->commander = leader.get();
        side->countryId = static_cast<int32_t>(country);
        leaders.push_back(std::move(leader));
        // Moving the pointer does not move the unit, so the addresses already stored in the side
        // and the division stay valid.
        units.push_back(std::move(unit));
    }
    static void Skill(CCombatSide* side, int32_t skill)
    {
        side->commander->skill = skill;
        // Experience is set to the threshold of the same skill, so the two fields agree.
        side->commander->experience = LeaderSkillThreshold(skill);
    }
    // Turns a missing record into `kCombatEventNone`. The counting test uses the result as an
    // array index, so that value must not exceed `kCombatEventCount`.
    uint32_t EventIndex() const { return battle->combatEvent ? battle->combatEvent->index : kCombatEventNone; }
    void ClearEvent()
    {
        // The battle owns its record, so it is deleted here. Calling this without a record is
        // harmless, as deleting null does nothing.
        delete battle->combatEvent;
        battle->combatEvent = nullptr;
    }

    CProvince* provinces = nullptr;
    std::unique_ptr<Landcombat> battle;
    // Still filled after `TearDown` has cleared `units`, so the leaders outlive the units that
    // point at them.
    std::vector<std::unique_ptr<CLeader>> leaders;
    std::vector<std::unique_ptr<CLandUnit>> units;
};

// All chances are at 1, so skill alone can hold the events back. Both sides together make 4000
// attempts.
TEST_F(CombatEventsTest, ACommanderOfSkillZeroNeverStartsOne)
{
    for (uint32_t i = 0; i < kCombatEventCount; ++i)
        CountryTable[1]->combat_event_chance[i] = CountryTable[2]->combat_event_chance[i] = 1.0f;
    Skill(battle->attacker, 0);
    Skill(battle->defender, 0);
    plat::SeedRandom(11);
    for (int phase = 0; phase < 2000; ++phase) {
        battle->attacker->TryCombatEvent();
        battle->defender->TryCombatEvent();
    }
    EXPECT_EQ(battle->combatEvent, nullptr);
}

TEST_F(CombatEventsTest, EachSideStartsOnlyItsOwnEventsAndTheFirstEligibleMostOften)
{
    for (uint32_t i = 0; i < kCombatEventCount; ++i)
        CountryTable[1]->combat_event_chance[i] = CountryTable[2]->combat_event_chance[i] = 0.5f;
    Skill(battle->attacker, 10);
    Skill(battle->defender, 10);
    plat::SeedRandom(3);
    // One column per event and a last one for attempts that started nothing.
    int32_t counts[2][kCombatEventCount + 1] = {};
    for (int side = 0; side < 2; ++side)
        for (int phase = 0; phase < 20000; ++phase) {
            (side == 0 ? battle->attacker : battle->defender)->TryCombatEvent();
            ++counts[side][EventIndex()];
            // Without this the first success would block every later attempt and be counted again
            // each time.
            ClearEvent();
        }
    for (uint32_t i = 0; i < kCombatEventCount; ++i) {
        if (IsDefenderCombatEvent(i))
            EXPECT_EQ(counts[0][i], 0) << "attacker started " << i;
        else
            EXPECT_EQ(counts[1][i], 0) << "defender started " << i;
    }
    // All chances are equal, so the falling counts reflect the order in which a side tries its
    // events, not their settings.
    EXPECT_GT(counts[0][kCombatEventAssault], counts[0][kCombatEventEncirclement]);
    EXPECT_GT(counts[0][kCombatEventEncirclement], counts[0][kCombatEventAmbush]);
    EXPECT_GT(counts[1][kCombatEventCounterattack], counts[1][kCombatEventDelay]);
    EXPECT_GT(counts[1][kCombatEventDelay], counts[1][kCombatEventTacticalWithdrawal]);
    // The last in the order must still come up at times, or the comparison before it could hold
    // with a count of zero.
    EXPECT_GT(counts[1][kCombatEventTacticalWithdrawal], 0);
}

TEST_F(CombatEventsTest, OnceSetNobodyStartsAnotherAndNoDrawIsMade)
{
    for (uint32_t i = 0; i < kCombatEventCount; ++i)
        CountryTable[1]->combat_event_chance[i] = CountryTable[2]->combat_event_chance[i] = 1.0f;
    Skill(battle->attacker, 10);
    Skill(battle->defender, 10);
    battle->combatEvent = MakeCombatEventRecord(kCombatEventAmbush);
    plat::SeedRandom(5);
    // An unchanged generator state proves that no number was drawn. An extra draw would shift
    // every later random result.
    const uint32_t state = plat::RandomState();
    for (int phase = 0; phase < 100; ++phase) {
        battle->attacker->TryCombatEvent();
        battle->defender->TryCombatEvent();
    }
    EXPECT_EQ(EventIndex(), kCombatEventAmbush);
    EXPECT_EQ(plat::RandomState(), state);

    // A side without a commander makes no attempt either.
    ClearEvent();
    // Chances and skill are still at their highest, so the missing commander is the only thing in
    // the way.
    battle->defender->commander = nullptr;
    for (int phase = 0; phase < 100; ++phase)
        battle->defender->TryCombatEvent();
    EXPECT_EQ(plat::RandomState(), state);
}

TEST_F(CombatEventsTest, AnEventSetAtHourHIsGoneAtTheFirstHourAfterHPlusEight)
{
    // Set before the record is made, so the duration is in place whichever step reads it.
    GameConstants.combat.integer[232] = 8;
    battle->combatEvent = MakeCombatEventRecord(kCombatEventDelay);
    // The event survives the checks at one to eight hours, the eighth included. The ninth hour is
    // the first past the limit and removes it.
    for (int h = 1; h <= 8; ++h) {
        GameTimer->date.AddHours(1);
        battle->ExpireCombatEvent();
        ASSERT_NE(battle->combatEvent, nullptr) << "hour " << h;
    }
    GameTimer->date.AddHours(1);
    battle->ExpireCombatEvent();
    EXPECT_EQ(battle->combatEvent, nullptr);
}

TEST_F(CombatEventsTest, TheOtherMachinesHearOneEighteenByteEvent)
{
    CEventSession session;
    session.isOpen = 1;
    session.isHost = 1;
    DirectPlaySession = &session;
    // Only the attacker's country gets chances, as only the attacker makes attempts here.
    for (uint32_t i = 0; i < kCombatEventCount; ++i)
        CountryTable[1]->combat_event_chance[i] = 1.0f;
    Skill(battle->attacker, 10);
    plat::SeedRandom(1);
    // An attempt can fail even with every chance at 1, so it is repeated until an event is set, at
    // most 1000 times.
    for (int phase = 0; phase < 1000 && !battle->combatEvent; ++phase)
        battle->attacker->TryCombatEvent();
    ASSERT_NE(battle->combatEvent, nullptr);
    EXPECT_EQ(EventIndex(), kCombatEventAssault);
    EXPECT_EQ(Scheduler.GetTotalCount(), 0u);  // nothing for this machine
    // The message waits in the outgoing queue until this call; before it the session has been sent
    // nothing.
    Scheduler.FlushOutgoing();
    ASSERT_EQ(session.sent.size(), 1u);
    const std::vector<uint8_t>& data = session.sent[0];
    // The type takes the first two bytes and the event index the four bytes from offset 14, so the
    // event ends at 14 + 4 = 18.
    ASSERT_EQ(data.size(), 18u);
    EXPECT_EQ(ReadLE16(data.data()), 122);
    EXPECT_EQ(ReadLE32(&data[14]), kCombatEventAssault);
    DirectPlaySession = nullptr;
}

TEST_F(CombatEventsTest, LossFactorsByIndexAndSide)
{
    // {strength if the target attacks, strength if it defends, organisation likewise}
    const float expected[kCombatEventCount][4] = {
        {1.0f, 1.25f, 1.5f, 1.0f},  {1.25f, 1.0f, 1.0f, 1.5f}, {1.0f, 1.75f, 0.9f, 1.0f}, {0.8f, 1.2f, 0.8f, 1.2f},
        {1.0f, 0.5f, 1.0f, 1.0f},   {0.5f, 0.5f, 0.75f, 0.25f}, {0.8f, 1.0f, 1.0f, 1.5f},
    };
    GameConstants = CGameConstants();
    EXPECT_EQ(GameConstants.combat.integer[232], 8);
    // Runs one step past the last event on purpose: an index without an event must leave all
    // losses unchanged, with a factor of 1. For index 2 a defending target loses 1.75 times the
    // strength, an attacking one 0.9 times the organisation.
    for (uint32_t i = 0; i <= kCombatEventCount; ++i) {
        CombatEventRecord r;
        r.index = i;
        const bool known = i < kCombatEventCount;
        EXPECT_FLOAT_EQ(r.GetStrengthFactor(true), known ? expected[i][0] : 1.0f) << i;
        EXPECT_FLOAT_EQ(r.GetStrengthFactor(false), known ? expected[i][1] : 1.0f) << i;
        EXPECT_FLOAT_EQ(r.GetOrganisationFactor(true), known ? expected[i][2] : 1.0f) << i;
        EXPECT_FLOAT_EQ(r.GetOrganisationFactor(false), known ? expected[i][3] : 1.0f) << i;
    }
    EXPECT_STREQ(CombatEventToToken(kCombatEventAmbush), "ambush");
    // An index out of range gives the token "breakthrough" but an empty name. Code that writes a
    // token must therefore deal with a missing event before asking for one.
    EXPECT_STREQ(CombatEventToToken(9), "breakthrough");
    EXPECT_STREQ(GetCombatEventName(7), "");
}

TEST_F(CombatEventsTest, HeadquartersLoseNoStrengthWhileProtectedButInABreakthrough)
{
    auto& c = GameConstants.combat;
    for (int k : {72, 73, 74, 76, 77, 78, 89, 125})
        c.value[k] = 0.0f;  // every shot hits; no organisation base; no strength floor
    c.value[92] = 5.0f;
    c.value[120] = c.value[124] = 1.0f;
    c.integer[90] = c.integer[93] = 1;
    // With the switch at 0, headquarters are spared except in a breakthrough. With it at 1 they
    // lose strength with or without an event.
    struct Case {
        uint8_t switchOn261;  // the file value of 261 is 1 exactly when this is 0
        uint32_t event;
        bool strengthLost;
    } cases[] = {
        {0, kCombatEventNone, false},
        {0, kCombatEventAssault, false},
        {0, kCombatEventBreakthrough, true},
        {1, kCombatEventNone, true},
        {1, kCombatEventDelay, true},
    };
    for (const Case& k : cases) {
        c.on[261] = k.switchOn261;
        // Removes the record of the case before, which would otherwise count for this one too.
        ClearEvent();
        if (k.event != kCombatEventNone)
            battle->combatEvent = MakeCombatEventRecord(k.event);
        CLandDivision firer;
        firer.soft_attack = 10.0f;
        CLandDivision hq;
        // This base type makes the target a headquarters.
        hq.base_type = 10;
        hq.softness = 100.0f;
        hq.organisation = 30.0f;
        // Seeding again gives every case the same draws, so only the switch and the event can
        // change the outcome.
        plat::SeedRandom(9);
        firer.Fire(1.0f, 1.0f, &hq, true, battle.get());
        EXPECT_EQ(hq.pending_strength_loss > 0.0f, k.strengthLost) << int(k.switchOn261) << " " << k.event;
    }
}

TEST_F(CombatEventsTest, TheSurpriseRollRoundsHalvesToEven)
{
    // A seed whose first draw is 12 modulo 1000: a difference of 12.5 rounds to 12 and surprises
    // nobody, where rounding half away from zero would make it 13.
    uint32_t seed = 1;
    // Looks for the seed instead of fixing one, so the test states which draw it needs and does
    // not depend on a known sequence.
    for (;; ++seed) {
        plat::SeedRandom(seed);
        if (plat::Random() % 1000 == 12)
            break;
    }
    for (CUnit* u : {static_cast<CUnit*>(units[0].get()), static_cast<CUnit*>(units[1].get())})
        u->SetLeader(nullptr);  // the built-in leaders: rank 25, no skill, no traits
    // 1.125 is exact in binary, so (1.125 - 1) * 100 is truly 12.5 and rounds to 12. The draw must
    // be below that, and 12 is not.
    CountryTable[1]->land_surprise = 1.125f;
    CountryTable[2]->land_surprise = 1.0f;
    plat::SeedRandom(seed);
    EXPECT_EQ(battle->RunSurpriseTest(), nullptr);
    CountryTable[1]->land_surprise = 1.135f;  // about 13.5: the draw of 12 is below it
    // Each test uses up a draw, so the seed is set again to bring back the 12. Against 13 or 14 it
    // is low enough, and the defender is surprised.
    plat::SeedRandom(seed);
    EXPECT_EQ(battle->RunSurpriseTest(), battle->defender);

    // The other way round the attacker is surprised; a missing country surprises nobody and draws nothing.
    CountryTable[1]->land_surprise = 1.0f;
    CountryTable[2]->land_surprise = 1.135f;
    plat::SeedRandom(seed);
    EXPECT_EQ(battle->RunSurpriseTest(), battle->attacker);
    // `SetUp` creates countries 1 and 2 only, so the table has none at 99.
    battle->defender->countryId = 99;
    plat::SeedRandom(seed);
    const uint32_t state = plat::RandomState();
    EXPECT_EQ(battle->RunSurpriseTest(), nullptr);
    EXPECT_EQ(plat::RandomState(), state);
}

// Needs only a directory for the file and the logs, since reading and writing a record involves no
// battle or map.
class CombatEventBlockTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        qvtest::StartValidatedLogs();
    }
    void TearDown() override
    {
        qvtest::EndValidatedLogs();
        qvtest::TempDirTest::TearDown();
    }
    // Supplies the opening `event = {`, so `body` must bring its own closing brace. The return
    // value is the reader's code.
    static int32_t Read(const std::string& body, CombatEventRecord& record)
    {
        qvtest::WriteFile("in.txt", "event = { " + body + "\n");
        CStatementReader reader("in.txt", "r");
        // An `EXPECT` because the function returns a value, and a fatal assertion works only in
        // functions returning void.
        EXPECT_EQ(1, reader.ReadStatement());
        return ReadCombatEventBlock(reader, record);
    }
};

TEST_F(CombatEventBlockTest, WrittenThenReadAndAnUnknownKeywordGivesNone)
{
    CombatEventRecord written;
    written.index = kCombatEventTacticalWithdrawal;
    written.until = CGameDate(7, 12, 3, 1941);
    const std::string text = qvtest::Flat(qvtest::PrintedPair("event", WriteCombatEventBlock(written)));
    EXPECT_NE(text.find("type = tactical_withdrawal"), std::string::npos) << text;
    // The printed text has its own head, so it is cut off behind the brace before `Read` puts one
    // in front again.
    const size_t brace = text.find('{');
    ASSERT_NE(brace, std::string::npos);
    CombatEventRecord read;
    EXPECT_EQ(Read(text.substr(brace + 1), read), 0);
    EXPECT_EQ(read.index, kCombatEventTacticalWithdrawal);
    EXPECT_EQ(read.until.TotalHours(), written.until.TotalHours());

    CombatEventRecord odd;
    // Starts from a real event to show that an unknown keyword overwrites it. If index 2 survived,
    // the strength factor checked below would be 1.75 and not 1.
    odd.index = 2;
    EXPECT_EQ(Read("type = sidestep }", odd), 0);
    EXPECT_EQ(odd.index, kCombatEventNone);
    EXPECT_FLOAT_EQ(odd.GetStrengthFactor(false), 1.0f);

    // A record without an event reads back as none, not as a breakthrough.
    const std::string none = qvtest::Flat(qvtest::PrintedPair("event", WriteCombatEventBlock(odd)));
    CombatEventRecord again;
    EXPECT_EQ(Read(none.substr(none.find('{') + 1), again), 0);
    EXPECT_EQ(again.index, kCombatEventNone);

    CombatEventRecord bad;
    // An unknown statement is an error, whereas an unknown event name above still returned 0.
    EXPECT_EQ(Read("type = delay colour = 3 }", bad), -2);
}

}  // namespace
