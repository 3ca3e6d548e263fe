// The division step (series sizes, brigade bands, the family shares and the transmute walk) and the
// research minister's scores, goals and its choice of team and slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ai/AICountry.h"
#include "ai/AIKing.h"
#include "ai/ministers/EconomyMinister.h"
#include "ai/ministers/ProductionMinister.h"
#include "ai/ministers/ResearchMinister.h"
#include "core/ObjectRegistry.h"
#include "country/CountryFixture.h"
#include "database/GlobalData.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "map/Building.h"
#include "platform/Random.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/DivisionModel.h"

namespace {

// One routed event cut down to what the tests compare; fields its event type doesn't fill stay
// zero or null. For a started development, kind, divisionType and count hold the order's numbers.
// For a started project, a is the technology and b the team. For a team activation, a is the team,
// null when the slot is emptied, and count holds the slot number.
struct CHeard {
    uint16_t type;
    uint8_t kind, divisionType, count;
    CObjectId a, b;
};
std::vector<CHeard> Heard;

// Hooked in as RouteObserver, this runs for routed events and appends one record for each of the
// five types it knows. The rest are dropped, so tests may assert an exact size or an empty list
// without minding unrelated traffic.
void Listen(const CKVEvent& e)
{
    const uint16_t t = e.GetType();
    if (t == _CKVEVT_START_DEVELOPMENT_)
        Heard.push_back({t, uint8_t(e.GetU32(118)), e.GetU8(26), e.GetU8(104), {}, {}});
    else if (t == _CKVEVT_START_PROJECT_)
        Heard.push_back({t, 0, 0, 0, e.GetId(20), e.GetId(32)});
    else if (t == _CKVEVT_ACTIVATE_TEAM_)
        Heard.push_back({t, 0, 0, uint8_t(e.GetU32(20)), e.GetId(14), {}});
    else if (t == _CKVEVT_PRIO_DEVELOPMENT_ || t == _CKVEVT_REQUEST_INVESTMENT_CHANGE_)
        Heard.push_back({t, 0, 0, 0, {}, {}});
}

class DivisionsAndResearchTest : public qvtest::CountryFixture {
protected:
    // Sets the globals the ministers read: rules, dates, type counts and the country table. The
    // values overwritten in misc and endDate are saved first, because TearDown must put them back
    // for tests outside this fixture.
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        ResetObjectRegistries(CObjectId(), 0);
        savedMisc = GlobalData.misc;
        savedEnd = GlobalData.endDate;
        // Each AI rule gets its own large value, so code that reads a wrong index gives a result
        // far from the expected one. The rules' names count from one: ai4 is ai[3].
        for (int i = 0; i < kMiscSectionSize[int(MiscSection::Ai)]; ++i)
            GlobalData.misc.ai[i] = 1000.0f + float(i);
        GlobalData.misc.ai[3] = 3.0f;   // ai4: garrison series
        GlobalData.misc.ai[4] = 20.0f;  // ai5
        GlobalData.misc.ai[5] = 0.0f;   // ai6
        GlobalData.misc.ai[6] = 0.0f;   // ai7
        GlobalData.misc.ai[8] = -1.0f;  // ai9
        GlobalData.misc.ai[9] = -1.0f;  // ai10
        GlobalData.endDate = CGameDate(0, 0, 0, 1948);
        clock.Start(CGameDate(0, 0, 0, 1936));
        Heard.clear();
        RouteObserver = Listen;
        MakeProvinces(4);
        c = new CCountry(1);
        CountryTable[1] = c;
        CountryControllerKind[1] = kControllerComputer;
        c->ic = 100.0f;
        c->manpower = 1000.0f;
        // Type numbers used by the cases must stay below these counts: division types go up to 25
        // and brigades up to 3.
        DivisionTypeCount = 31;
        BrigadeTypeCount = 5;
        // The preferences' default mix and chances would mix with the cases' own.
        for (int32_t t = 0; t < kUnitTypeSlots; ++t)
            c->ai_prefs.military.division_shares[t] = c->ai_prefs.military.brigade_chances[t] = 0.0f;
        // With no parent to take it from, the minister has no country until one is set by hand;
        // the same goes for the research minister.
        production = new CAIProductionMinister(nullptr);
        production->country = c;
        research = new CAIResearchMinister(nullptr);
        research->country = c;
    }
    // Takes things down in the reverse sense of SetUp. The observer goes first so that nothing
    // routed during the cleanup lands in Heard, and the registries go last, after the objects that
    // were registered in them.
    void TearDown() override
    {
        RouteObserver = nullptr;
        delete production;
        delete research;
        Scheduler.DeleteAll();
        for (int32_t id = 0; id < ProvinceCount; ++id)
            for (CBuilding*& b : ProvinceArray[id].buildings)
                if (b != &EmptyBuilding) {
                    delete b;
                    b = &EmptyBuilding;
                }
        // RemoveAll follows the loop because the loop still walks the nodes while it deletes the
        // developments they point to.
        for (CLinkedListNode<CDevelopment*>* n = c->production_queue.head; n; n = n->next)
            delete n->value;
        c->production_queue.RemoveAll();
        for (CTechArea& area : TechAreaTable)
            area.Clear();
        GlobalData.misc = savedMisc;
        GlobalData.endDate = savedEnd;
        ClearUnitDatabase();
        clock.PutBack();
        qvtest::CountryFixture::TearDown();
        FreeObjectRegistries();
    }
    // Makes type t buildable for the country, gives it a base class and sets its wanted share in
    // percent. Despite the name it also serves the air types 13 and 14 and the naval type 25. It
    // switches the type on, so a case that wants it forbidden must clear allowed_divisions
    // afterwards.
    void LandType(int32_t t, int32_t cls, float share)
    {
        DivisionBaseTypes[t] = cls;
        c->allowed_divisions[t] = 1;
        c->ai_prefs.military.division_shares[t] = share;
    }

    CMiscBlocks savedMisc{};
    CGameDate savedEnd;
    qvtest::OwnGameClock clock;
    CCountry* c = nullptr;
    CAIProductionMinister* production = nullptr;
    CAIResearchMinister* research = nullptr;
};

TEST_F(DivisionsAndResearchTest, GarrisonSeriesHaveAi4Divisions)
{
    // Type 9 is built for class 9 (garrison): every series of it holds ai4 divisions.
    LandType(9, 9, 100.0f);
    AIProductionClasses[9] = 9;
    // The country's table keeps this pointer, so the broken cases below can change cost and build
    // time through it without setting up the type again.
    auto* mods = new LandDivision;
    mods->build_time = 30;
    mods->cost = 10.0f;
    mods->manpower = 1.0f;
    c->division_type_modifiers[9] = mods;
    c->strength_cap[9] = 100.0f;
    c->division_type_factors[9][0] = c->division_type_factors[9][1] = 1.0f;
    production->unitsAllowed = 1;
    production->RunProduction(1.0f);
    int32_t series = 0;
    // Kind 0 picks out the division series among the started developments.
    for (const CHeard& h : Heard)
        if (h.type == _CKVEVT_START_DEVELOPMENT_ && h.kind == 0) {
            ++series;
            EXPECT_EQ(h.divisionType, 9);
            EXPECT_EQ(h.count, 3);
        }
    // A budget of 100 at 10 a day: ten series.
    EXPECT_EQ(series, 10);

    // A series that costs nothing, takes no time or needs no men ends the step at once; the type is
    // reported once, however often it is tried.
    struct Broken {
        const char* what;
        float cost;
        int32_t days;
        float cap;
    };
    // Each case zeroes one factor and keeps the other two valid. The manpower case does it through
    // the country's strength cap, not through the modifier's own manpower, which stays 1.
    for (const Broken& k : {Broken{"daily cost 0", 0.0f, 30, 100.0f}, Broken{"build time 0", 10.0f, 0, 100.0f},
                            Broken{"manpower 0", 10.0f, 30, 0.0f}}) {
        SCOPED_TRACE(k.what);
        for (CLinkedListNode<CDevelopment*>* n = c->production_queue.head; n; n = n->next)
            delete n->value;
        c->production_queue.RemoveAll();
        mods->cost = k.cost;
        mods->build_time = k.days;
        c->strength_cap[9] = k.cap;
        // A new minister for each case: the memory of a type already reported must not carry over,
        // or the second and third cases would find no report. Two runs of the same minister then
        // have to give one line, not two.
        CAIProductionMinister fresh(nullptr);
        fresh.country = c;
        fresh.unitsAllowed = 1;
        // The log may already hold text from earlier cases, so only what is appended after this
        // length is searched.
        const size_t before = qvtest::ReadFile("savedebug.txt").size();
        Heard.clear();
        fresh.RunProduction(1.0f);
        fresh.RunProduction(1.0f);
        EXPECT_TRUE(Heard.empty());
        const std::string log = qvtest::ReadFile("savedebug.txt").substr(before);
        size_t reports = 0;
        for (size_t at = log.find("division of type 9:"); at != std::string::npos;
             at = log.find("division of type 9:", at + 1))
            ++reports;
        EXPECT_EQ(reports, 1u) << log;
    }
}

TEST_F(DivisionsAndResearchTest, BrigadeBandsPassOverWhatTheDivisionMayNotTake)
{
    const int32_t t = 2;
    LandType(t, 0, 100.0f);
    // One slot means one draw per call, which lets the loop below foretell the result from a
    // single number.
    MaxAllowedBrigades[t] = 1;
    for (int32_t b = 1; b <= 3; ++b) {
        c->allowed_brigades[b] = 1;
        BrigadeKinds[b] = 0;
        // The chances 30, 30 and 40 add up to 100, so the bands cover each roll from 0 to 99 and
        // no roll leaves the slot empty.
        c->ai_prefs.military.brigade_chances[b] = b == 3 ? 40.0f : 30.0f;
    }
    AllowedBrigades[t][1] = AllowedBrigades[t][3] = 1;  // not brigade 2
    // Rolls 0..29 take brigade 1; 30..59 fall in 2's band and pass on to 3; 60..99 are 3's own.
    int32_t seen[3] = {};
    // The first draw after seeding is the one ChooseBrigades will use. The loop takes it to learn
    // the roll, then seeds again so the minister sees the same number. This holds only while
    // ChooseBrigades draws nothing before its roll.
    for (uint32_t seed = 1; seed < 400; ++seed) {
        plat::SeedRandom(seed);
        const int32_t roll = plat::Random() % 100;
        plat::SeedRandom(seed);
        uint32_t types[kBrigadeSlotCount] = {};
        int32_t models[kBrigadeSlotCount] = {-1, -1, -1, -1, -1};
        ASSERT_EQ(production->ChooseBrigades(t, types, models), 1);
        // A roll of 12 gives brigade 1. A roll of 45 lies in brigade 2's band, which this division
        // type may not take, and so gives 3, as does a roll of 80.
        const uint32_t expected = roll < 30 ? 1u : 3u;
        EXPECT_EQ(types[0], expected) << "roll " << roll;
        ++seen[roll < 30 ? 0 : roll < 60 ? 1 : 2];
    }
    // Guards the case the test is about: without at least one roll from 30 to 59 the loop would
    // pass and prove nothing about the passing on.
    EXPECT_GT(seen[1], 0);
    // Slots after the walk ran out still draw their number.
    MaxAllowedBrigades[t] = 4;
    plat::SeedRandom(5);
    // Four draws for four slots give the generator state to expect. If ChooseBrigades stopped
    // drawing once no brigade was left, the state would differ and later random results in the
    // game would shift.
    for (int i = 0; i < 4; ++i)
        plat::Random();
    const uint32_t after = plat::RandomState();
    plat::SeedRandom(5);
    uint32_t types[kBrigadeSlotCount] = {};
    int32_t models[kBrigadeSlotCount] = {-1, -1, -1, -1, -1};
    production->ChooseBrigades(t, types, models);
    EXPECT_EQ(plat::RandomState(), after);
}

TEST_F(DivisionsAndResearchTest, FamilySharesWithoutANavalBaseAndTheTransmuteWalk)
{
    // Land 20 %, air 20 %, naval 60 %; with an air base but no naval base three quarters of the
    // naval share go to land: land 0.65, air 0.35.
    c->controlled_provinces.AddTail(1);
    ProvinceArray[1].controller = c;
    CBuilding*& slot = ProvinceArray[1].buildings[kBuildingAirBase];
    slot = CreateBuilding(kBuildingAirBase);
    slot->size = slot->current_size = 1.0f;
    LandType(1, 0, 20.0f);
    LandType(3, 0, 0.0f);
    LandType(13, 13, 20.0f);
    LandType(14, 14, 0.0f);
    LandType(25, 25, 60.0f);
    struct Case {
        int32_t land, air, chosen;
    };
    // Of the naval 60, 45 go to land and 15 to air: 20 + 45 = 65 and 20 + 15 = 35. With 70 land
    // and 30 air units the air is short, so type 13 is chosen; with 60 and 40 the land is short,
    // so type 1.
    for (const Case& k : {Case{70, 30, 13}, Case{60, 40, 1}}) {
        // The existing units are counted on types 3 and 14, whose own share is 0. They still weigh
        // in their family's total, while the types to be chosen, 1 and 13, have none yet.
        production->unitCount[3] = k.land;
        production->unitCount[14] = k.air;
        // The total is set by hand and must equal the sum of the counts, since the shares are
        // measured against it.
        production->unitTotal = 100;
        EXPECT_EQ(production->ChooseDivisionType(), k.chosen) << k.land << " land";
    }

    // A transmute cycle that reaches nothing buildable stops and adds nothing.
    for (int32_t t : {1, 13, 25})
        c->ai_prefs.military.division_shares[t] = 0.0f;
    LandType(5, 0, 50.0f);
    LandType(6, 0, 0.0f);
    // LandType has just allowed both types, so this has to come after it. With both forbidden and
    // each transmuting into the other, the walk goes 5, 6, 5 and must notice the circle instead of
    // running on.
    c->allowed_divisions[5] = c->allowed_divisions[6] = 0;
    DivisionTransmuteTypes[5] = 6;
    DivisionTransmuteTypes[6] = 5;
    AIProductionClasses[11] = 11;
    LandType(11, 11, 0.0f);
    production->unitTotal = 100;
    EXPECT_EQ(production->ChooseDivisionType(), kNoUnitType);
    // The targets are checked for each type, those with shares in the cases above included, so a
    // target left over from an earlier choice would show here.
    for (int32_t t = 0; t < kUnitTypeSlots; ++t)
        EXPECT_EQ(production->unitTarget[t], 0.0f) << t;
    // No province: no occupied share.
    CCountry empty(2);
    // With no provinces there is nothing to divide by; the share must be a plain 0, and a NaN
    // would fail this comparison.
    EXPECT_EQ(empty.GetOccupiedIndustryShare(), 0.0f);
}

TEST_F(DivisionsAndResearchTest, ResearchScoresAndTheChoice)
{
    CTechApplication now, fiveAhead, twoAhead;
    now.year = 1936;
    fiveAhead.year = 1941;
    twoAhead.year = 1938;
    float areaCount[kTechAreaCount], known[kTechAreaCount];
    for (int i = 0; i < kTechAreaCount; ++i) {
        areaCount[i] = 11.0f;
        known[i] = 2.0f;
    }
    const float base = research->ScoreCandidate(now, areaCount, known, 1936);
    // 11 over 2 is 5.5, for a technology of the current year at weight 1. Those ahead of their
    // year are divided further: two years give 5.5 / 22 = 0.25 and five years about 0.035.
    EXPECT_FLOAT_EQ(base, 5.5f);
    EXPECT_FLOAT_EQ(research->ScoreCandidate(fiveAhead, areaCount, known, 1936), base / 155.0f);
    EXPECT_FLOAT_EQ(research->ScoreCandidate(twoAhead, areaCount, known, 1936), base / 22.0f);
    known[0] = 0.0f;
    // Nothing known means dividing by 0. The result is infinity, and the penalty for being five
    // years ahead cannot lower it, so a category without any known technology outranks the others.
    EXPECT_EQ(research->ScoreCandidate(fiveAhead, areaCount, known, 1936), std::numeric_limits<float>::infinity());
    c->ai_prefs.research_weights[0] = 0.0f;
    // Written as "not above zero" on purpose: weight 0 times infinity is NaN, and any comparison
    // with NaN is false. The check accepts both 0 and NaN, as neither may win a choice.
    EXPECT_FALSE(research->ScoreCandidate(now, areaCount, known, 1936) > 0.0f);
    c->ai_prefs.research_weights[0] = 1.0f;

    // The choice: an infantry technology with infantry known, an armour one with no armour known.
    auto* known0 = new CTechApplication;
    auto* infantry = new CTechApplication;
    auto* armour = new CTechApplication;
    for (CTechApplication* a : {known0, infantry, armour}) {
        a->AssignNewId();
        a->year = 1936;
    }
    armour->category = 1;
    TechAreaTable[0].category = 0;
    TechAreaTable[1].category = 1;
    TechAreaTable[0].applications.AddTail(known0);
    TechAreaTable[0].applications.AddTail(infantry);
    TechAreaTable[1].applications.AddTail(armour);
    // Infantry now has one of two technologies known, and armour none of one. By the count plus
    // one over the known, that is 3 / 1 against 2 / 0, so armour scores infinity and must be
    // taken.
    c->known_technologies.AddTail(known0->GetId());
    auto* team = new CTechTeam;
    team->AssignNewId();
    // The team's years must enclose the clock's 1936, or it would not be available for work.
    team->startYear = 1900;
    team->endYear = 2000;
    team->skill = 3.0f;
    c->tech_teams.AddTail(team);
    const CGameConstants savedConstants = GameConstants;
    GameConstants.research.integer[8] = 2;
    GameConstants.research.integer[9] = 0;
    ASSERT_GE(c->GetResearchSlotCount(), 2);
    research->ChooseResearch();
    std::vector<CHeard> projects;
    for (const CHeard& h : Heard)
        if (h.type == _CKVEVT_START_PROJECT_ || h.type == _CKVEVT_ACTIVATE_TEAM_)
            projects.push_back(h);
    // Two free slots and one idle team: one project, the unknown category's.
    ASSERT_EQ(projects.size(), 2u);
    // The order matters: the team is put into its slot before the project that names it starts.
    EXPECT_EQ(projects[0].type, _CKVEVT_ACTIVATE_TEAM_);
    EXPECT_EQ(projects[0].a, team->GetId());
    EXPECT_EQ(projects[1].a, armour->GetId());
    EXPECT_EQ(projects[1].b, team->GetId());
    GameConstants = savedConstants;
    // The country's list holds plain pointers, so the team leaves it before being deleted.
    c->tech_teams.RemoveAll();
    delete team;
}

std::vector<uint8_t> SlotOrder;
// Records the event as Listen does and also copies the raw bytes of a slot order, so they can be
// replayed later as a network message. A further order replaces the earlier one.
void KeepSlotOrder(const CKVEvent& e)
{
    Listen(e);
    if (e.GetType() == _CKVEVT_ACTIVATE_TEAM_)
        SlotOrder.assign(e.data, e.data + e.blockSize);
}

// The minister empties the slot of an idle team by the slot order a player's dialog sends, so a
// client's slot follows the host's: the client takes the host's message and empties it too.
TEST_F(DivisionsAndResearchTest, AnIdleTeamLeavesItsSlotByTheOrderEveryMachineTakes)
{
    const CGameConstants savedConstants = GameConstants;
    GameConstants.research.integer[8] = 2;
    GameConstants.research.integer[9] = 0;
    auto* idle = new CTechTeam;
    idle->AssignNewId();
    idle->startYear = 1900;
    idle->endYear = 2000;
    c->tech_teams.AddTail(idle);
    c->SetResearchSlot(1, idle->GetId());
    SlotOrder.clear();
    RouteObserver = KeepSlotOrder;
    research->ChooseResearch();
    // Put back before the replay below, so the routed copy cannot overwrite the bytes it was made
    // from.
    RouteObserver = Listen;
    // Nothing to research: the one order empties slot 1.
    ASSERT_EQ(Heard.size(), 1u);
    EXPECT_EQ(Heard[0].type, _CKVEVT_ACTIVATE_TEAM_);
    EXPECT_TRUE(Heard[0].a.IsNull());
    // For this event type count is the slot number, so this checks that slot 1 is the one emptied.
    EXPECT_EQ(Heard[0].count, 1u);
    CObjectId held;
    c->GetResearchSlot(&held, 1);
    EXPECT_TRUE(held.IsNull()) << "the host's own slot";

    // A client whose slot still holds the team takes the host's message.
    c->SetResearchSlot(1, idle->GetId());
    ASSERT_FALSE(SlotOrder.empty());
    // The message is a two-byte length, the event's bytes and three zero bytes. The length counts
    // itself but not the three at the end: an order of 30 bytes gives a length of 32 in a buffer
    // of 35.
    std::vector<uint8_t> message(2 + SlotOrder.size() + 3, 0);
    WriteLE16(message.data(), uint16_t(SlotOrder.size() + 2));
    std::copy(SlotOrder.begin(), SlotOrder.end(), message.begin() + 2);
    CNetworkEvent arrived(message.data(), uint32_t(message.size()));
    CNetworkSender host;
    // The sender is marked as the host, since a client takes such an order as coming from there.
    // The event made from the message belongs to the caller, who routes and then deletes it.
    host.fromHost = true;
    CKVEvent* taken = CreateEventFromNetwork(arrived, host);
    ASSERT_NE(taken, nullptr);
    taken->Route();
    delete taken;
    c->GetResearchSlot(&held, 1);
    EXPECT_TRUE(held.IsNull()) << "the client's slot";
    GameConstants = savedConstants;
    c->tech_teams.RemoveAll();
    delete idle;
}

TEST_F(DivisionsAndResearchTest, EconomyTicksRunWithoutTradeBeforeTheStartFlag)
{
    const bool savedStartup = StartupPeriodFlag;
    StartupPeriodFlag = false;
    CAIEconomyMinister economy(nullptr);
    economy.country = c;
    c->trade_flag = 1;
    // Static so that the lambda can use it without a capture and the checks can read days[0] after
    // the call.
    static std::vector<int32_t> days;
    // Collects how many days ahead each AI tick is scheduled, then empties the scheduler so the
    // next call sees only newer ticks. Hours are cut to whole days: a tick 50 hours away counts as
    // 2.
    auto tickDays = [] {
        days.clear();
        Scheduler.ForEach([](CKVEvent* e) {
            if (e->GetType() == _CKVEVT_AI_TICK_)
                days.push_back((e->GetStamp().TotalHours() - Today().TotalHours()) / 24);
        });
        Scheduler.DeleteAll();
        return days;
    };
    plat::SeedRandom(3);
    economy.Start();
    // Exactly one tick must be waiting. The assertion also protects the reads of days[0] that
    // follow.
    ASSERT_EQ(tickDays().size(), 1u);
    EXPECT_GE(days[0], 2);
    EXPECT_LE(days[0], 4);
    // Before the AI start flag the routine sends nothing; in trade panic the next tick is in two days.
    c->trade_panic_any = 1;
    const uint32_t before = plat::RandomState();
    economy.OnTimer(0);
    // The unchanged generator state shows that the wait of two days in panic is fixed and not
    // drawn, and that the skipped trade routine used no random number either.
    EXPECT_EQ(plat::RandomState(), before);
    EXPECT_TRUE(Heard.empty());
    ASSERT_EQ(tickDays().size(), 1u);
    EXPECT_EQ(days[0], 2);
    c->trade_panic_any = 0;
    economy.OnTimer(0);
    ASSERT_EQ(tickDays().size(), 1u);
    EXPECT_GE(days[0], 3);
    EXPECT_LE(days[0], 7);
    StartupPeriodFlag = savedStartup;
}

TEST_F(DivisionsAndResearchTest, FinishedWorkRunsTheMinistersWhileTheirRulesAreOff)
{
    const uint8_t savedRules[2] = {GameRuleSwitches[kRuleProduction], GameRuleSwitches[kRuleTechnology]};
    // Both rules are off for the whole test. That stops the timers, while finished work calls the
    // ministers by another way, which the two later parts check.
    GameRuleSwitches[kRuleProduction] = GameRuleSwitches[kRuleTechnology] = 0;
    const CGameConstants savedConstants = GameConstants;
    GameConstants.research.integer[8] = 2;
    GameConstants.research.integer[9] = 0;
    CountryControllerKind[2] = kControllerComputer;
    auto* ai = new CAICountry(2);
    CountryTable[2] = ai;
    CAIKing* king = ai->GetKing();
    king->active = 1;
    auto* production2 = new CAIProductionMinister(king);
    auto* research2 = new CAIResearchMinister(king);
    // The link is needed in both directions: the parent pointer lets a minister reach its king,
    // and the king's child list is what the two Find functions below depend on.
    for (CAIAgent* m : {static_cast<CAIAgent*>(production2), static_cast<CAIAgent*>(research2)}) {
        m->SetParent(king);
        king->AddChild(m);
        m->active = 1;
    }
    ASSERT_EQ(FindProductionMinister(ai), production2);
    ASSERT_EQ(FindResearchMinister(ai), research2);

    // With the rules off a tick does nothing and schedules none.
    production2->OnTimer(0);
    research2->OnTimer(0);
    // A tick under a switched-off rule must not book its successor, so the scheduler stays empty
    // here and still is at the end of the test.
    EXPECT_TRUE(Scheduler.IsAllEmpty());
    EXPECT_TRUE(Heard.empty());

    // A project that finishes hands its team the next technology.
    auto* done = new CTechApplication;
    auto* next = new CTechApplication;
    for (CTechApplication* a : {done, next}) {
        a->AssignNewId();
        a->year = 1936;
        TechAreaTable[0].applications.AddTail(a);
    }
    TechAreaTable[0].category = 0;
    auto* team = new CTechTeam;
    team->AssignNewId();
    team->startYear = 1930;
    team->endYear = 1950;
    ai->tech_teams.AddTail(team);
    // A running project is tied together by hand: project and team point to each other, the
    // country lists the project, and slot 0 holds the team's id. The progress tick needs this to
    // finish the work and free the team.
    auto* project = new CTechProject(ai);
    project->application = done;  // no components: finished after its first day
    project->team = team;
    team->project = project;
    ai->research_projects.AddTail(project);
    ai->research_slots[0] = team->GetId();
    ai->OnTickProgress(nullptr);
    std::vector<CHeard> started;
    for (const CHeard& h : Heard)
        if (h.type == _CKVEVT_START_PROJECT_)
            started.push_back(h);
    ASSERT_EQ(started.size(), 1u);
    // The finished technology must not be started again, though it is still in the area's list and
    // of the same year.
    EXPECT_EQ(started[0].a, next->GetId());
    EXPECT_EQ(started[0].b, team->GetId());

    // The last division of an order reaches the pool: the production pass runs and sends the budget.
    auto* model = new LandDivision;
    model->type = 1;
    model->build_time = 10;
    DivisionModels[1].AddTail(model);
    ai->AddDivisionModel(1, 0);
    ai->allowed_divisions[1] = 1;
    ai->manpower = 100.0f;
    // Starts a series of a single division under the id 500. With a count of 1 the first delivery
    // is also the last of the order, which is what calls the production minister.
    CKVEvent122 start(_CKVEVT_START_DEVELOPMENT_, ai->GetId());
    start.SetId(14, ai->GetId());
    start.SetId(20, CObjectId(kKindDynamicBase, 500));
    start.SetU8(26, 1);
    start.SetText(34, 64, "Series");
    start.SetU8(104, 1);
    start.SetI32(106, 10);
    start.SetF32(110, 2.0f);
    start.SetF32(114, 1.0f);
    ai->OnStartDevelopment(&start);
    ASSERT_NE(FindDynamicObject(CObjectId(kKindDynamicBase, 500)), nullptr);
    // Cleared here so that only what the delivery itself sets off is counted.
    Heard.clear();
    CKVEvent42C deploy(_CKVEVT_DEPLOY_TO_POOL_, ai->GetId());
    deploy.SetId(14, ai->GetId());
    // Must be the id of the series started above; the id after it belongs to the new division.
    deploy.SetId(20, CObjectId(kKindDynamicBase, 500));
    deploy.SetId(26, CObjectId(kKindDynamicBase, 710));
    deploy.SetU32(38, 1);
    ai->OnDeployToPool(&deploy);
    EXPECT_EQ(ai->division_pool.GetCount(), 1u);
    int32_t budgets = 0;
    for (const CHeard& h : Heard)
        budgets += h.type == _CKVEVT_REQUEST_INVESTMENT_CHANGE_;
    EXPECT_EQ(budgets, 1);
    EXPECT_TRUE(Scheduler.IsAllEmpty());

    for (CAIAgent* m : {static_cast<CAIAgent*>(production2), static_cast<CAIAgent*>(research2)}) {
        king->children.Remove(m);
        delete m;
    }
    for (CLinkedListNode<CDivision*>* n = ai->division_pool.head; n; n = n->next)
        delete n->value;
    ai->division_pool.RemoveAll();
    for (CLinkedListNode<CTechTeam*>* n = ai->tech_teams.head; n; n = n->next)
        delete n->value;
    ai->tech_teams.RemoveAll();
    GameConstants = savedConstants;
    GameRuleSwitches[kRuleProduction] = savedRules[0];
    GameRuleSwitches[kRuleTechnology] = savedRules[1];
}

TEST_F(DivisionsAndResearchTest, GoalsBlueprintsAndTheTeamThatSuits)
{
    // The end goal G needs B (and A, known); B needs C; G may instead have D. The goal list holds
    // each missing one once, depth first.
    CTechApplication apps[5];
    for (int32_t i = 0; i < 5; ++i) {
        apps[i].SetId(CObjectId(17, uint32_t(3000 + i)));
        apps[i].year = 1936;
    }
    CTechApplication &a = apps[0], &b = apps[1], &cc = apps[2], &d = apps[3], &g = apps[4];
    // Goals refer to each other by id alone, so setting an id must also register the object, or
    // the walk could not get from one requirement to the next.
    ASSERT_EQ(FindRegisteredObject(g.GetId()), &g);
    g.required.AddTail(a.GetId());
    g.required.AddTail(b.GetId());
    g.required.AddTail(cc.GetId());
    b.required.AddTail(cc.GetId());
    g.orRequired.AddTail(d.GetId());
    c->known_technologies.AddTail(a.GetId());
    research->AddGoal(g.GetId());
    // Adding the same goal again must leave the list as it is.
    research->AddGoal(g.GetId());
    std::vector<uint32_t> goals;
    for (CLinkedListNode<CObjectId>* n = research->goals.head; n; n = n->next)
        goals.push_back(uint32_t(n->value.id));
    // G comes first, then B and, through B, C. G's own mention of C adds nothing more, A is left
    // out as known, and D follows from the alternatives.
    EXPECT_EQ(goals, (std::vector<uint32_t>{3004, 3001, 3002, 3003}));

    // A preferred goal that is also a blueprint scores 20 times its base.
    float areaCount[kTechAreaCount], known[kTechAreaCount];
    for (int i = 0; i < kTechAreaCount; ++i) {
        areaCount[i] = 11.0f;
        known[i] = 2.0f;
    }
    // Technology a has the same year and default category as g, so its score of 5.5 is g's base;
    // as goal, blueprint and preference together g reaches 110.
    const float base = research->ScoreCandidate(a, areaCount, known, 1936);  // no goal
    c->blueprints.AddTail(g.GetId());
    c->ai_prefs.preference.AddTail(g.GetId());
    EXPECT_FLOAT_EQ(research->ScoreCandidate(g, areaCount, known, 1936), 20.0f * base);
    research->goals.RemoveAll();

    // The team good at three of the technology's four research types wins with its skill + 30 over
    // a more skilled one; of equal teams the first gets the work.
    auto* next = new CTechApplication;
    next->AssignNewId();
    next->year = 1936;
    const int32_t types[4] = {1, 2, 3, 4};
    for (int32_t k = 0; k < 4; ++k) {
        next->components[k] = new CTechComponent;
        next->components[k]->researchType = types[k];
    }
    next->componentCount = 4;
    TechAreaTable[0].applications.AddTail(next);
    // Makes a team good at the given research types and adds it to the country's list. The loop
    // below takes it out and deletes it, so a case meets only its own teams.
    auto team = [&](float skill, std::vector<int32_t> good) {
        auto* t = new CTechTeam;
        t->AssignNewId();
        t->startYear = 1930;
        t->endYear = 1950;
        t->skill = skill;
        for (int32_t r : good)
            t->researchTypes[r] = 1;
        c->tech_teams.AddTail(t);
        return t;
    };
    const CGameConstants savedConstants = GameConstants;
    GameConstants.research.integer[8] = 1;
    GameConstants.research.integer[9] = 0;
    struct Case {
        const char* what;
        std::vector<float> skills;
        std::vector<std::vector<int32_t>> good;
        size_t winner;
    };
    const Case cases[] = {
        {"three types beat skill", {9.0f, 3.0f}, {{1}, {1, 2, 4}}, 1},
        {"equal scores: the first", {3.0f, 3.0f}, {{2}, {4}}, 0},
    };
    // In the first case the second team scores 3 + 30 = 33 and beats the team of skill 9 that
    // knows one type. In the second both have skill 3 and one fitting type, so the order in the
    // list decides.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<CTechTeam*> teams;
        for (size_t i = 0; i < k.skills.size(); ++i)
            teams.push_back(team(k.skills[i], k.good[i]));
        Heard.clear();
        research->ChooseResearch();
        // Stays null when no project is started, which then fails the comparison instead of
        // passing unseen.
        CObjectId chosen;
        for (const CHeard& h : Heard)
            if (h.type == _CKVEVT_START_PROJECT_)
                chosen = h.b;
        EXPECT_EQ(chosen, teams[k.winner]->GetId());
        for (CTechTeam* t : teams) {
            c->tech_teams.Remove(t);
            delete t;
        }
    }
    GameConstants = savedConstants;
}

TEST_F(DivisionsAndResearchTest, AChosenCategoryScoresHalfForTheNextSlot)
{
    // Infantry: one of three known, 4 / 1 each; armour: two of four known, 5 / 2. The first slot
    // takes infantry; halved to 4 / 2 the second infantry one loses to armour.
    auto app = [](int32_t area) {
        auto* a = new CTechApplication;
        a->AssignNewId();
        a->year = 1936;
        a->category = area;
        TechAreaTable[area].applications.AddTail(a);
        return a;
    };
    // Each area is given its own index as category, so the technologies put into area 0 or 1 are
    // counted for the category they carry.
    int32_t savedCategories[kTechAreaCount];
    for (int32_t k = 0; k < kTechAreaCount; ++k) {
        savedCategories[k] = TechAreaTable[k].category;
        TechAreaTable[k].category = k;
    }
    c->known_technologies.AddTail(app(0)->GetId());
    // Both unknown infantry technologies score the same, so the one added first is expected. The
    // order of these app calls is therefore part of the test.
    CTechApplication* firstInfantry = app(0);
    app(0);
    c->known_technologies.AddTail(app(1)->GetId());
    c->known_technologies.AddTail(app(1)->GetId());
    CTechApplication* armour = app(1);
    app(1);
    std::vector<CTechTeam*> teams;
    for (int32_t i = 0; i < 2; ++i) {
        auto* t = new CTechTeam;
        t->AssignNewId();
        t->startYear = 1930;
        t->endYear = 1950;
        c->tech_teams.AddTail(t);
        teams.push_back(t);
    }
    // Equal weights leave the counts alone to decide: 4 for infantry against 2.5 for armour, then
    // 2 against 2.5 once infantry has been chosen.
    c->ai_prefs.research_weights[0] = c->ai_prefs.research_weights[1] = 1.0f;
    const CGameConstants savedConstants = GameConstants;
    GameConstants.research.integer[8] = 2;
    GameConstants.research.integer[9] = 0;
    research->ChooseResearch();
    std::vector<CObjectId> started;
    for (const CHeard& h : Heard)
        if (h.type == _CKVEVT_START_PROJECT_)
            started.push_back(h.a);
    // The order counts as well: infantry goes to the first slot and armour to the second. Without
    // the halving both would be infantry.
    EXPECT_EQ(started, (std::vector<CObjectId>{firstInfantry->GetId(), armour->GetId()}));
    for (CTechTeam* t : teams) {
        c->tech_teams.Remove(t);
        delete t;
    }
    GameConstants = savedConstants;
    for (int32_t k = 0; k < kTechAreaCount; ++k)
        TechAreaTable[k].category = savedCategories[k];
}

}  // namespace
