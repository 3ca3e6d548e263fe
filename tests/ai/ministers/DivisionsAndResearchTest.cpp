// The division step (series sizes, brigade bands, the family shares and the transmute walk) and the
// research minister's scores, goals and its choice of team and slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ai/ministers/EconomyMinister.h"
#include "ai/ministers/ProductionMinister.h"
#include "ai/ministers/ResearchMinister.h"
#include "core/ObjectRegistry.h"
#include "country/CountryFixture.h"
#include "database/GlobalData.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "database/UnitDatabase.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "map/Building.h"
#include "platform/Random.h"
#include "units/Development.h"
#include "units/DivisionModel.h"

namespace {

struct CHeard {
    uint16_t type;
    uint8_t kind, divisionType, count;
    CObjectId a, b;
};
std::vector<CHeard> Heard;

void Listen(const CKVEvent& e)
{
    const uint16_t t = e.GetType();
    if (t == _CKVEVT_START_DEVELOPMENT_)
        Heard.push_back({t, uint8_t(e.GetU32(118)), e.GetU8(26), e.GetU8(104), {}, {}});
    else if (t == _CKVEVT_START_PROJECT_)
        Heard.push_back({t, 0, 0, 0, e.GetId(20), e.GetId(32)});
    else if (t == _CKVEVT_ACTIVATE_TEAM_)
        Heard.push_back({t, 0, 0, uint8_t(e.GetU32(20)), e.GetId(14), {}});
    else if (t == _CKVEVT_PRIO_DEVELOPMENT_)
        Heard.push_back({t, 0, 0, 0, {}, {}});
}

class DivisionsAndResearchTest : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        ResetObjectRegistries(CObjectId(), 0);
        savedMisc = GlobalData.misc;
        savedEnd = GlobalData.endDate;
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
        DivisionTypeCount = 31;
        BrigadeTypeCount = 5;
        // The preferences' default mix and chances would mix with the cases' own.
        for (int32_t t = 0; t < kUnitTypeSlots; ++t)
            c->ai_prefs.military.division_shares[t] = c->ai_prefs.military.brigade_chances[t] = 0.0f;
        production = new CAIProductionMinister(nullptr);
        production->country = c;
        research = new CAIResearchMinister(nullptr);
        research->country = c;
    }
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
    for (const CHeard& h : Heard)
        if (h.type == _CKVEVT_START_DEVELOPMENT_ && h.kind == 0) {
            ++series;
            EXPECT_EQ(h.divisionType, 9);
            EXPECT_EQ(h.count, 3);
        }
    // A budget of 100 at 10 a day: ten series.
    EXPECT_EQ(series, 10);

    // A series that costs nothing ends the step at once.
    Heard.clear();
    mods->cost = 0.0f;
    for (CLinkedListNode<CDevelopment*>* n = c->production_queue.head; n; n = n->next)
        delete n->value;
    c->production_queue.RemoveAll();
    production->RunProduction(1.0f);
    EXPECT_TRUE(Heard.empty());
}

TEST_F(DivisionsAndResearchTest, BrigadeBandsPassOverWhatTheDivisionMayNotTake)
{
    const int32_t t = 2;
    LandType(t, 0, 100.0f);
    MaxAllowedBrigades[t] = 1;
    for (int32_t b = 1; b <= 3; ++b) {
        c->allowed_brigades[b] = 1;
        BrigadeKinds[b] = 0;
        c->ai_prefs.military.brigade_chances[b] = b == 3 ? 40.0f : 30.0f;
    }
    AllowedBrigades[t][1] = AllowedBrigades[t][3] = 1;  // not brigade 2
    // Rolls 0..29 take brigade 1; 30..59 fall in 2's band and pass on to 3; 60..99 are 3's own.
    int32_t seen[3] = {};
    for (uint32_t seed = 1; seed < 400; ++seed) {
        plat::SeedRandom(seed);
        const int32_t roll = plat::Random() % 100;
        plat::SeedRandom(seed);
        uint32_t types[kBrigadeSlotCount] = {};
        int32_t models[kBrigadeSlotCount] = {-1, -1, -1, -1, -1};
        ASSERT_EQ(production->ChooseBrigades(t, types, models), 1);
        const uint32_t expected = roll < 30 ? 1u : 3u;
        EXPECT_EQ(types[0], expected) << "roll " << roll;
        ++seen[roll < 30 ? 0 : roll < 60 ? 1 : 2];
    }
    EXPECT_GT(seen[1], 0);
    // Slots after the walk ran out still draw their number.
    MaxAllowedBrigades[t] = 4;
    plat::SeedRandom(5);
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
    for (const Case& k : {Case{70, 30, 13}, Case{60, 40, 1}}) {
        production->unitCount[3] = k.land;
        production->unitCount[14] = k.air;
        production->unitTotal = 100;
        EXPECT_EQ(production->ChooseDivisionType(), k.chosen) << k.land << " land";
    }

    // A transmute cycle that reaches nothing buildable stops and adds nothing.
    for (int32_t t : {1, 13, 25})
        c->ai_prefs.military.division_shares[t] = 0.0f;
    LandType(5, 0, 50.0f);
    LandType(6, 0, 0.0f);
    c->allowed_divisions[5] = c->allowed_divisions[6] = 0;
    DivisionTransmuteTypes[5] = 6;
    DivisionTransmuteTypes[6] = 5;
    AIProductionClasses[11] = 11;
    LandType(11, 11, 0.0f);
    production->unitTotal = 100;
    EXPECT_EQ(production->ChooseDivisionType(), kNoUnitType);
    for (int32_t t = 0; t < kUnitTypeSlots; ++t)
        EXPECT_EQ(production->unitTarget[t], 0.0f) << t;
    // No province: no occupied share.
    CCountry empty(2);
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
    EXPECT_FLOAT_EQ(base, 5.5f);
    EXPECT_FLOAT_EQ(research->ScoreCandidate(fiveAhead, areaCount, known, 1936), base / 155.0f);
    EXPECT_FLOAT_EQ(research->ScoreCandidate(twoAhead, areaCount, known, 1936), base / 22.0f);
    known[0] = 0.0f;
    EXPECT_EQ(research->ScoreCandidate(fiveAhead, areaCount, known, 1936), std::numeric_limits<float>::infinity());
    c->ai_prefs.research_weights[0] = 0.0f;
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
    c->known_technologies.AddTail(known0->GetId());
    auto* team = new CTechTeam;
    team->AssignNewId();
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
    EXPECT_EQ(projects[0].type, _CKVEVT_ACTIVATE_TEAM_);
    EXPECT_EQ(projects[0].a, team->GetId());
    EXPECT_EQ(projects[1].a, armour->GetId());
    EXPECT_EQ(projects[1].b, team->GetId());
    GameConstants = savedConstants;
    c->tech_teams.RemoveAll();
    delete team;
}

std::vector<uint8_t> SlotOrder;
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
    RouteObserver = Listen;
    // Nothing to research: the one order empties slot 1.
    ASSERT_EQ(Heard.size(), 1u);
    EXPECT_EQ(Heard[0].type, _CKVEVT_ACTIVATE_TEAM_);
    EXPECT_TRUE(Heard[0].a.IsNull());
    EXPECT_EQ(Heard[0].count, 1u);
    CObjectId held;
    c->GetResearchSlot(&held, 1);
    EXPECT_TRUE(held.IsNull()) << "the host's own slot";

    // A client whose slot still holds the team takes the host's message.
    c->SetResearchSlot(1, idle->GetId());
    ASSERT_FALSE(SlotOrder.empty());
    std::vector<uint8_t> message(2 + SlotOrder.size() + 3, 0);
    WriteLE16(message.data(), uint16_t(SlotOrder.size() + 2));
    std::copy(SlotOrder.begin(), SlotOrder.end(), message.begin() + 2);
    CNetworkEvent arrived(message.data(), uint32_t(message.size()));
    CNetworkSender host;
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
    static std::vector<int32_t> days;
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
    ASSERT_EQ(tickDays().size(), 1u);
    EXPECT_GE(days[0], 2);
    EXPECT_LE(days[0], 4);
    // Before the AI start flag the routine sends nothing; in trade panic the next tick is in two days.
    c->trade_panic_any = 1;
    const uint32_t before = plat::RandomState();
    economy.OnTimer(0);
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

}  // namespace
