// A country created during play: the refusals, what it takes from the receiving and the source
// country, its government and its technologies.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CountryFixture.h"
#include "core/ObjectRegistry.h"
#include "country/war/RevoltDefinition.h"
#include "database/DomesticPolicy.h"
#include "database/MiscConstants.h"
#include "database/Technology.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/Scheduler.h"
#include "events/EventAction.h"
#include "events/EventCommandExecutor.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "map/Building.h"
#include "map/ProvinceGraph.h"
#include "core/CheatSwitches.h"
#include "country/CountryTable.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "platform/Random.h"

namespace {

// The country that handles the creation event. It starts with provinces 1 to 39, and in most tests
// it is the source country as well.
constexpr uint32_t kReceiving = 2;
constexpr int32_t kPlainKind = 3;  // the factory's plain class: no opponent starts in a test

// EventCommandObserver takes a plain function, which can't carry state of its own, so the pairs of
// command and country are collected here. SetUp empties the list.
std::vector<std::pair<int32_t, uint32_t>> ExecutedCommands;
void RecordCommand(const CEventCommand& command, uint32_t country) { ExecutedCommands.push_back({command.which, country}); }

std::vector<uint8_t> SentCreation;
void HearCreation(const CKVEvent& event)
{
    // Other events pass the observer too and are ignored. The bytes are copied so that they can
    // still be examined after the event is gone.
    if (event.GetType() == _CKVEVT_CREATE_COUNTRY_)
        SentCreation.assign(event.data, event.data + event.GetDataSize());
}

class CountryCreationTest : public qvtest::CountryFixture {
public:
    void SetUp() override
    {
        CountryFixture::SetUp();
        ResetObjectRegistries(kNullId, 0);
        // The tests write to these global tables, so copies are taken before the first change and
        // put back in TearDown.
        savedConstants = GameConstants;
        savedMisc = GlobalData.misc;
        std::memcpy(savedMatrix, IdeologyMatrix, sizeof savedMatrix);
        std::memcpy(savedRules, PolicySliderRule, sizeof savedRules);
        gameClock.Start(CGameDate(6, 3, 2, 1938));
        MakeProvinces(40);
        // The kind decides which class a country gets at the moment it is made, so the table has
        // to be filled before the first Make.
        for (int32_t id = 0; id < kCountryTableSize; ++id)
            CountryControllerKind[id] = kPlainKind;
        receiving = Make(kReceiving);
        // Province 0 stays without an owner. The 39 given out here are the number the first case
        // of WhatTheNewCountryTakes relies on.
        for (int32_t p = 1; p < 40; ++p) {
            ProvinceArray[p].SetOwnerQuiet(receiving);
            ProvinceArray[p].SetControllerQuiet(receiving);
        }
        // As a cap on handed-over goods, 1000 lies far above the tenths the cases give away, so it
        // stays out of the way until a case lowers it.
        GameConstants.trade.value[21] = 1000.0f;
        GameConstants.trade.on[21] = 0;
        ExecutedCommands.clear();
        EventCommandObserver = RecordCommand;
        qvtest::PostedMessages().clear();
    }
    void TearDown() override
    {
        EventCommandObserver = nullptr;
        Scheduler.DeleteAll();
        // Tests that play a client leave this pointing at a session on their own stack, which no
        // longer exists by now.
        DirectPlaySession = nullptr;
        // The revolt definitions are a global table. Only the entries fetched through Definition
        // are put back, with 4 as the neutral government.
        for (uint32_t id : definitions) {
            CRevoltDefinition& d = RevoltDefinitions[id];
            d.capital = 0;
            d.regular_id = 0;
            d.intrinsic_gov = 4;
            d.minimum.RemoveAll();
            d.extra.RemoveAll();
            d.claims.RemoveAll();
        }
        // The countries hold technologies by id, so the objects belong to the test and are deleted
        // here, before the registries are freed.
        for (CTechApplication* t : techs)
            delete t;
        gameClock.PutBack();
        GameConstants = savedConstants;
        GlobalData.misc = savedMisc;
        std::memcpy(IdeologyMatrix, savedMatrix, sizeof savedMatrix);
        std::memcpy(PolicySliderRule, savedRules, sizeof savedRules);
        qvtest::PostedMessages().clear();
        // Provinces that changed hands built their graph nodes.
        DestroyProvinceGraph();
        CountryFixture::TearDown();
        FreeObjectRegistries();
    }

    /** Sends the creation to the receiving country; its handler's answer. */
    int32_t Create(uint32_t newId, uint32_t source, std::array<uint8_t, 4> flags, const std::vector<uint32_t>& provinces,
                   int32_t countOverride = -1)
    {
        // Of the four flags, the second transfers the source's government, the third asks for the
        // standard one and the fourth spares the source its dissent.
        CCreateCountryEvent event(*receiving->GetObjectId(), newId, source, flags.data(), provinces);
        // The count is overwritten after the event was built, so the data keeps its size while the
        // count claims more. Nine with two listed provinces points past the block.
        if (countOverride >= 0)
            event.SetU16(26, uint16_t(countOverride));
        // Refusals and creations both answer 3, so a test has to look at CountryTable to learn
        // which of the two happened.
        return receiving->HandleEvent(&event);
    }
    CRevoltDefinition& Definition(uint32_t id)
    {
        // Fetching an entry through this method is what gets it reset in TearDown; one changed
        // directly would leak into later tests.
        definitions.push_back(id);
        return RevoltDefinitions[id];
    }
    // Makes a technology that the receiving country knows, which is where a new country takes its
    // own from. The order of calls is the order of the known list, and later checks depend on it.
    // effectWhich comes back as the number RecordCommand notes, so a case can tell whose effect
    // ran; -1 gives the technology no effect.
    CTechApplication* Tech(uint32_t number, int32_t category, std::vector<int32_t> componentTypes = {},
                           int32_t effectWhich = -1)
    {
        auto* t = new CTechApplication;
        t->SetId(CObjectId(kKindTechnology, number));
        t->category = category;
        for (int32_t type : componentTypes) {
            auto* c = new CTechComponent;
            c->researchType = type;
            t->components[t->componentCount++] = c;
        }
        if (effectWhich >= 0) {
            // A victory-point change: a row that always applies.
            auto* command = new CEventCommand(19, effectWhich, 0.0f);
            t->effects.commands.AddTail(command);
        }
        receiving->known_technologies.AddTail(t->GetId());
        techs.push_back(t);
        return t;
    }
    static void Build(int32_t province, int32_t type, float size = 1.0f)
    {
        auto* b = new CBuilding(type);
        // Both sizes are set, so the building counts at full strength and not as damaged.
        b->size = b->current_size = size;
        ProvinceArray[province].SetBuilding(b);
    }
    void BeClient(CDirectPlaySession& session)
    {
        // An open session without the host role is what makes this machine a client. The session
        // has to outlive its use, since only its address is stored.
        session.isOpen = 1;
        session.isHost = 0;
        DirectPlaySession = &session;
    }

    CCountry* receiving = nullptr;
    std::vector<uint32_t> definitions;
    std::vector<CTechApplication*> techs;
    CGameConstants savedConstants;
    CMiscBlocks savedMisc;
    int32_t savedMatrix[100] = {};
    PolicySliderRuleFlags savedRules[kPolicySliderCount];
    qvtest::OwnGameClock gameClock;
};

TEST_F(CountryCreationTest, RefusalsLeaveTheWorldUnchanged)
{
    // Occupies id 60 for the first case.
    Make(60);
    struct Case {
        const char* label;
        uint32_t newId;
        uint32_t source;
        int32_t countOverride;
    };
    // Each row breaks one condition: ids 0, 343 and 344 can't be given to a new country, 77 names
    // no existing source, and a count of 9 doesn't fit the two provinces sent.
    const Case cases[] = {
        {"new id taken", 60, kReceiving, -1}, {"id 0", 0, kReceiving, -1},
        {"id 343", 343, kReceiving, -1},
        {"id 344", 344, kReceiving, -1},      {"no source", 61, 77, -1},
        {"count past the block", 61, kReceiving, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Comparing the whole table by its pointers catches a slot that was filled, emptied or
        // exchanged, not just the one asked for.
        CCountry* before[kCountryTableSize];
        std::memcpy(before, CountryTable, sizeof before);
        EXPECT_EQ(Create(c.newId, c.source, {0, 0, 0, 0}, {5, 6}, c.countOverride), 3);
        EXPECT_EQ(std::memcmp(before, CountryTable, sizeof before), 0);
        EXPECT_EQ(ProvinceArray[5].owner, receiving);
        EXPECT_EQ(ProvinceArray[6].owner, receiving);
    }
}

// Country 163 is the console's cheat country: made alone and where a network game allows cheats,
// refused in a network game that does not.
TEST_F(CountryCreationTest, TheCheatCountryComesOnlyWhereCheatsAreAllowed)
{
    CDirectPlaySession session;
    CNetworkInterface net(0);
    session.isOpen = 1;
    session.playerCount = 2;
    struct Case {
        const char* label;
        bool network;
        uint8_t cheatsThere;
        bool made;
    };
    const Case cases[] = {
        {"alone", false, 0, true},
        {"network game without cheats", true, 0, false},
        {"network game with cheats", true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Session and interface are set or cleared together, so the first row plays alone and the
        // other two in a network game.
        DirectPlaySession = c.network ? &session : nullptr;
        NetworkInterface = c.network ? &net : nullptr;
        cheatsInMultiplayer = c.cheatsThere;
        EXPECT_EQ(Create(kSpecialCountryId, kReceiving, {1, 0, 0, 0}, {5}), 3);
        CCountry* made = CountryTable[kSpecialCountryId];
        EXPECT_EQ(made != nullptr, c.made);
        EXPECT_EQ(ProvinceArray[5].owner, c.made ? made : receiving);
        // The next row uses the same id and the same province. Province 5 goes back first, as it
        // would otherwise point to a deleted country, and the slot is cleared so that the id is
        // free again.
        if (made) {
            ProvinceArray[5].SetOwnerQuiet(receiving);
            ProvinceArray[5].SetControllerQuiet(receiving);
            CountryList.Remove(made);
            CountryTable[kSpecialCountryId] = nullptr;
            delete made;
        }
    }
    cheatsInMultiplayer = 0;
    DirectPlaySession = nullptr;
    NetworkInterface = nullptr;
}

TEST_F(CountryCreationTest, TheSenderLaysOutTheEventAndTheCountryIsBuiltAtOnce)
{
    SentCreation.clear();
    // The observer is a global hook and is removed right after the one call it should hear.
    RouteObserver = HearCreation;
    receiving->SendCreateCountry(55, kReceiving, {1, 0, 0, 0}, {5, 6, 7});
    RouteObserver = nullptr;
    // 34 fixed bytes and four for each of the three provinces make 46. The check is fatal because
    // the reads below index into the copy.
    ASSERT_EQ(SentCreation.size(), 34u + 4u * 3u);
    // Puts a number together from single bytes, lowest first, so the result depends neither on
    // alignment nor on the machine's byte order.
    auto u32 = [](size_t at) {
        return uint32_t(SentCreation[at]) | uint32_t(SentCreation[at + 1]) << 8 | uint32_t(SentCreation[at + 2]) << 16 |
               uint32_t(SentCreation[at + 3]) << 24;
    };
    // The new id stands at 14, the source at 18, the four flags at 22, the 16-bit count at 26 and
    // the province ids from 28 on. The third province is therefore at 28 + 2 * 4 = 36.
    EXPECT_EQ(u32(14), 55u);
    EXPECT_EQ(u32(18), kReceiving);
    EXPECT_EQ(std::vector<uint8_t>(SentCreation.begin() + 22, SentCreation.begin() + 26),
              (std::vector<uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(SentCreation[26] | SentCreation[27] << 8, 3);
    EXPECT_EQ(u32(28), 5u);
    EXPECT_EQ(u32(36), 7u);
    // Sending also handles the event on the spot: the country exists as soon as the call returns.
    ASSERT_NE(CountryTable[55], nullptr);
    EXPECT_EQ(ProvinceArray[6].owner, CountryTable[55]);
}

TEST_F(CountryCreationTest, WhatTheNewCountryTakes)
{
    struct Case {
        const char* label;
        std::vector<uint32_t> provinces;
        std::array<uint8_t, 4> flags;
        std::function<void(CountryCreationTest&)> before;
        std::function<void(CountryCreationTest&, CCountry& created)> check;
    };
    // Ids are given out by position, starting at 51, and two rows name their own id when they set
    // up a definition: 52 in the second and 53 in the third. A row inserted ahead of them has to
    // shift these numbers.
    const Case cases[] = {
        {"n = 0: a capital of its own choosing", {}, {0, 0, 0, 0}, nullptr,
         [](CountryCreationTest& t, CCountry& n) {
             EXPECT_TRUE(n.owned_provinces.IsEmpty());
             EXPECT_EQ(n.capital, n.fallback_capital);
             // This needs the row to come first: the loop doesn't take back provinces, so after
             // any later row the receiving country would own fewer than 39.
             EXPECT_EQ(t.receiving->owned_provinces.GetCount(), 39);
         }},
        {"the definition's capital when owned", {8, 9}, {0, 0, 0, 0},
         [](CountryCreationTest& t) { t.Definition(52).capital = 9; },
         [](CountryCreationTest&, CCountry& n) {
             // Province 8 is listed first, but the definition names 9 and the new country owns it,
             // so 9 wins.
             EXPECT_EQ(n.capital, 9);
             EXPECT_EQ(n.fallback_capital, 9);
             EXPECT_EQ(ProvinceArray[8].owner, &n);
             EXPECT_EQ(ProvinceArray[8].unrest, 0);
             EXPECT_EQ(ProvinceArray[8].nationalism_date.year, 0);
             EXPECT_FLOAT_EQ(n.manpower, 10.0f + 2.0f);
         }},
        {"else the first listed; off-map ids skipped", {0, 99, 10, 11}, {0, 0, 0, 0},
         [](CountryCreationTest& t) {
             // Province 3 isn't in the list and stays with the receiving country, so the
             // definition's capital can't be used. Of the listed ids, 0 and 99 are no provinces of
             // this map, which leaves 10 as the first valid one.
             CRevoltDefinition& d = t.Definition(53);
             d.capital = 3;
             d.minimum.AddTail(10);
             d.minimum.AddTail(12);
             d.claims.AddTail(13);
             d.regular_id = 7;
         },
         [](CountryCreationTest&, CCountry& n) {
             EXPECT_EQ(n.capital, 10);
             EXPECT_EQ(n.owned_provinces.GetCount(), 2);
             EXPECT_EQ(n.regular_id, 7u);
             // Cores and claims come from the definition and need no ownership: 12 and 13 were not
             // handed over.
             EXPECT_TRUE(n.core_provinces.Contains(12));
             EXPECT_TRUE(n.claimed_provinces.Contains(13));
         }},
        {"transfer: belligerence falls by n, never below 0", {14, 15, 16}, {0, 1, 0, 0},
         [](CountryCreationTest& t) { t.receiving->belligerence = 1.0f; },
         [](CountryCreationTest& t, CCountry&) { EXPECT_EQ(t.receiving->belligerence, 0.0f); }},
        {"transfer: belligerence 10 less 2", {17, 18}, {0, 1, 0, 0},
         [](CountryCreationTest& t) { t.receiving->belligerence = 10.0f; },
         [](CountryCreationTest& t, CCountry&) { EXPECT_EQ(t.receiving->belligerence, 8.0f); }},
        {"no transfer: belligerence stays", {19}, {0, 0, 0, 0},
         [](CountryCreationTest& t) { t.receiving->belligerence = 10.0f; },
         [](CountryCreationTest& t, CCountry&) { EXPECT_EQ(t.receiving->belligerence, 10.0f); }},
        {"spies 0 give 1", {20}, {0, 0, 0, 0}, [](CountryCreationTest& t) { t.receiving->spies[kReceiving] = 0; },
         [](CountryCreationTest&, CCountry& n) { EXPECT_EQ(n.spies[n.GetIndex()], 1u); }},
        {"spies 1 give 1", {20}, {0, 0, 0, 0}, [](CountryCreationTest& t) { t.receiving->spies[kReceiving] = 1; },
         [](CountryCreationTest& t, CCountry& n) {
             // The four spy rows fit one rule: one less than the receiving country has at home,
             // held between 1 and 10. So 1 - 1 = 0 is lifted to 1, 5 gives 4, and 20 - 1 = 19 is
             // held at 10.
             EXPECT_EQ(n.spies[n.GetIndex()], 1u);
             EXPECT_EQ(t.receiving->spies[kReceiving], 1u);
         }},
        {"spies 5 give 4", {20}, {0, 0, 0, 0}, [](CountryCreationTest& t) { t.receiving->spies[kReceiving] = 5; },
         [](CountryCreationTest&, CCountry& n) { EXPECT_EQ(n.spies[n.GetIndex()], 4u); }},
        {"spies 20 give 10", {20}, {0, 0, 0, 0}, [](CountryCreationTest& t) { t.receiving->spies[kReceiving] = 20; },
         [](CountryCreationTest&, CCountry& n) { EXPECT_EQ(n.spies[n.GetIndex()], 10u); }},
        {"one port: 35 transports, 11 escorts", {21, 22}, {0, 0, 0, 0},
         [](CountryCreationTest&) { ProvinceArray[21].SetPort(3); },
         [](CountryCreationTest&, CCountry& n) {
             EXPECT_EQ(n.transport_pool, 35.0f);
             EXPECT_EQ(n.escort_pool, 11.0f);
         }},
        {"twelve ports: 80 and 20", {23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34}, {0, 0, 0, 0},
         [](CountryCreationTest&) {
             for (int32_t p = 23; p <= 34; ++p)
                 ProvinceArray[p].SetPort(3);
         },
         [](CountryCreationTest&, CCountry& n) {
             EXPECT_EQ(n.transport_pool, 80.0f);
             EXPECT_EQ(n.escort_pool, 20.0f);
         }},
        {"a tenth of each stock, supplies at most 200", {35}, {0, 0, 0, 0},
         [](CountryCreationTest& t) {
             // A tenth of 5000 would be 500, so this stock reaches the limit of 200 for supplies,
             // while 300 oil gives its plain tenth of 30.
             t.receiving->stockpile[kResourceSupplies] = 5000.0f;
             t.receiving->stockpile[kResourceOil] = 300.0f;
             t.receiving->stockpile[kResourceMetal] = 50.0f;
             t.receiving->stockpile[kResourceEnergy] = 0.0f;
             t.receiving->stockpile[kResourceRareMaterials] = 20.0f;
         },
         [](CountryCreationTest& t, CCountry& n) {
             EXPECT_FLOAT_EQ(n.GetStockpile(kResourceSupplies), 200.0f);
             EXPECT_FLOAT_EQ(n.GetStockpile(kResourceOil), 30.0f);
             EXPECT_FLOAT_EQ(n.GetStockpile(kResourceMetal), 5.0f);
             EXPECT_FLOAT_EQ(n.GetStockpile(kResourceEnergy), 0.0f);
             EXPECT_FLOAT_EQ(n.GetStockpile(kResourceRareMaterials), 2.0f);
             // The giver loses exactly what was handed over: 5000 - 200 = 4800, and not 5000 less
             // a tenth.
             EXPECT_FLOAT_EQ(t.receiving->GetStockpile(kResourceSupplies), 4800.0f);
             EXPECT_FLOAT_EQ(t.receiving->GetStockpile(kResourceOil), 270.0f);
             EXPECT_FLOAT_EQ(t.receiving->GetStockpile(kResourceRareMaterials), 18.0f);
         }},
        {"positive trade 21 caps every good but supplies", {38}, {0, 0, 0, 0},
         [](CountryCreationTest& t) {
             // A tenth of 300 oil is 30 and gets cut to 4; a tenth of 10 metal is 1, which is
             // below the cap and passes whole.
             GameConstants.trade.value[21] = 4.0f;
             t.receiving->stockpile[kResourceOil] = 300.0f;
             t.receiving->stockpile[kResourceMetal] = 10.0f;
         },
         [](CountryCreationTest&, CCountry& n) {
             EXPECT_FLOAT_EQ(n.GetStockpile(kResourceOil), 4.0f);
             EXPECT_FLOAT_EQ(n.GetStockpile(kResourceMetal), 1.0f);
         }},
        {"negative trade 21: oil 100, metal K x I, energy 2 K I, rare 0.5 K I", {36, 37}, {0, 0, 0, 0},
         [](CountryCreationTest& t) {
             GameConstants.trade.on[21] = 1;
             GameConstants.trade.value[8] = 2.0f;
             Build(36, kBuildingIndustry, 1.0f);
             Build(37, kBuildingIndustry, 2.0f);  // I = 3
             for (int32_t g : {kResourceOil, kResourceMetal, kResourceEnergy, kResourceRareMaterials})
                 t.receiving->stockpile[g] = 5000.0f;
         },
         [](CountryCreationTest&, CCountry& n) {
             // With K = 2 and I = 1 + 2 = 3, metal gets 2 * 3 = 6, energy 2 * 6 = 12 and rare
             // materials 0.5 * 6 = 3, while oil has its fixed 100. The plain tenth of 5000 would
             // be 500, so all four results come from the limits.
             EXPECT_FLOAT_EQ(n.GetStockpile(kResourceOil), 100.0f);
             EXPECT_FLOAT_EQ(n.GetStockpile(kResourceMetal), 6.0f);
             EXPECT_FLOAT_EQ(n.GetStockpile(kResourceEnergy), 12.0f);
             EXPECT_FLOAT_EQ(n.GetStockpile(kResourceRareMaterials), 3.0f);
         }},
    };
    uint32_t newId = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ++newId;
        // Stocks, constants and home spies go back to neutral values, so a row sees only its own
        // settings. Belligerence isn't reset, and a row that checks it has to set it.
        for (int32_t g = 0; g < kResourceCount; ++g)
            receiving->stockpile[g] = 0.0f;
        GameConstants = savedConstants;
        // The saved constants were copied before SetUp wrote its trade values, so restoring them
        // also undoes those values and they are written again.
        GameConstants.trade.value[21] = 1000.0f;
        GameConstants.trade.on[21] = 0;
        receiving->spies[kReceiving] = 3;
        if (c.before)
            c.before(*this);
        qvtest::PostedMessages().clear();
        ASSERT_EQ(Create(newId, kReceiving, c.flags, c.provinces), 3);
        CCountry* created = CountryTable[newId];
        ASSERT_NE(created, nullptr);
        c.check(*this, *created);
        // The list was emptied just before the creation, so the last message belongs to this row.
        // The fatal check guards back(), which is undefined on an empty vector.
        ASSERT_FALSE(qvtest::PostedMessages().empty());
        EXPECT_EQ(qvtest::PostedMessages().back().number, 44);
        EXPECT_EQ(qvtest::PostedMessages().back().country, newId);
    }
}

TEST_F(CountryCreationTest, TechnologiesPassByBasesAndSwitches)
{
    Tech(101, 3, {}, 11);   // air: needs an air base among the listed provinces
    Tech(102, 2, {}, 12);   // naval: needs a naval base
    Tech(103, 6);           // research 13
    Tech(104, 0, {9});      // a component of type 9: research 11
    Tech(105, 0, {10});     // type 10: research 12
    Tech(106, 0, {6});      // type 6: research 10
    Tech(107, 0, {1}, 17);  // always
    // The receiving country doesn't know this technology, yet each new country must end up with it
    // in its deactivated list. It joins techs only to be deleted in TearDown.
    auto* deactivated = new CTechApplication;
    deactivated->SetId(CObjectId(kKindTechnology, 15500));
    techs.push_back(deactivated);
    // Bases count through the listed provinces alone: a row that leaves out 5 gets no air
    // technology although the base still stands.
    Build(5, kBuildingAirBase);
    Build(7, kBuildingNavalBase);

    struct Case {
        const char* label;
        std::vector<uint32_t> provinces;
        std::array<float, 4> research;  // 10..13
        bool host;
        std::vector<uint32_t> known;
        std::vector<int32_t> executed;
    };
    // In the third row province 7 lets 102 pass and the four switches let 103 to 106 pass, while
    // 101 fails for want of an air base. Only 101, 102 and 107 carry an effect, so the executed
    // list is shorter than the known one.
    const Case cases[] = {
        {"no bases, switches off", {4}, {0, 0, 0, 0}, true, {107}, {17}},
        {"an air base: category 3 passes", {4, 5}, {0, 0, 0, 0}, true, {101, 107}, {11, 17}},
        {"a naval base and every switch", {7}, {1, 1, 1, 1}, true, {102, 103, 104, 105, 106, 107}, {12, 17}},
        {"a client adds them but runs no effects", {5, 7}, {0, 0, 0, 1}, false, {101, 102, 103, 107}, {}},
    };
    uint32_t newId = 70;
    CDirectPlaySession session;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ++newId;
        for (int32_t i = 0; i < 4; ++i)
            GlobalData.misc.research[10 + i] = c.research[size_t(i)];
        // Each row starts without a session, so a host row doesn't inherit the client role from an
        // earlier one.
        DirectPlaySession = nullptr;
        if (!c.host)
            BeClient(session);
        ExecutedCommands.clear();
        ASSERT_EQ(Create(newId, kReceiving, {0, 0, 0, 0}, c.provinces), 3);
        CCountry* n = CountryTable[newId];
        ASSERT_NE(n, nullptr);
        std::vector<uint32_t> known;
        // Walks the list from its head, so the comparison fixes the order in which technologies
        // are added as well as their selection.
        for (auto* k = n->known_technologies.head; k; k = k->next)
            known.push_back(uint32_t(k->value.id));
        EXPECT_EQ(known, c.known);
        std::vector<int32_t> executed;
        for (const auto& [which, country] : ExecutedCommands) {
            executed.push_back(which);
            // The effects have to run for the new country and not for the receiving one, from
            // which the technologies were taken.
            EXPECT_EQ(country, newId);
        }
        EXPECT_EQ(executed, c.executed);
        EXPECT_TRUE(n->deactivated_technologies.Contains(CObjectId(kKindTechnology, 15500)));
        // The provinces stay the new country's; give them back for the next row.
        for (uint32_t p : c.provinces)
            ProvinceArray[p].SetOwner(receiving, 0);
    }
}

TEST_F(CountryCreationTest, GovernmentOfTheNewCountry)
{
    CCountry* source = Make(9);
    uint32_t newId = 80;
    // Captures newId by reference, so the code below can name the next id as newId + 1, or step
    // back to use an id twice.
    auto create = [&](std::array<uint8_t, 4> flags) {
        ++newId;
        EXPECT_EQ(Create(newId, 9, flags, {}), 3);
        return CountryTable[newId];
    };

    // Slider 1 mirrors the source's at a distance of at least 3; slider 0 is drawn 3 or more away.
    const uint32_t expectedSlider1[10] = {9, 8, 7, 6, 7, 2, 3, 2, 1, 0};
    for (uint32_t c = 0; c < 10; ++c) {
        SCOPED_TRACE(c);
        source->policy->SetSlider(1, int32_t(c));
        source->policy->SetSlider(0, int32_t(c));
        CCountry* n = create({0, 0, 0, 0});
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->GetPolicySlider(1), expectedSlider1[c]);
        // The sliders are unsigned, so both are converted before subtracting; 2 less 7 would
        // otherwise wrap to a huge number.
        const int32_t d = int32_t(n->GetPolicySlider(0)) - int32_t(c);
        EXPECT_GE(d < 0 ? -d : d, 3);
    }

    // Two machines with the same state build the same sliders: the draw is seeded from shared state.
    source->policy->SetAllSliders(5, 5, 3, 4, 5, 6, 7);
    CCountry* first = create({0, 0, 0, 0});
    const uint32_t firstId = newId;
    std::vector<uint32_t> firstSliders;
    for (uint32_t i = 0; i < 7; ++i)
        firstSliders.push_back(first->GetPolicySlider(i));
    // The id has to be free for the second creation, which would be refused otherwise. Deleting
    // the country is expected to empty its table slot, and the check below confirms it.
    CountryList.Remove(first);
    delete first;
    ASSERT_EQ(CountryTable[firstId], nullptr);
    plat::SeedRandom(12345);  // the thread's generator takes no part
    // The second country must get the same id, since the id is part of the state that two machines
    // would share.
    --newId;
    CCountry* second = create({0, 0, 0, 0});
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(second->GetPolicySlider(i), firstSliders[i]) << i;
    // Only sliders 0 and 1 are worked out anew. The remaining five pass from the source unchanged,
    // shown here by the third and the last.
    EXPECT_EQ(firstSliders[2], 3u);
    EXPECT_EQ(firstSliders[6], 7u);

    // Transfer without the standard flag copies the source's seven sliders.
    CCountry* copied = create({0, 1, 0, 0});
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(copied->GetPolicySlider(i), source->GetPolicySlider(i)) << i;

    // The standard flag: the first pair of the matrix that gives ideology 4; none gives 9, 9.
    IdeologyMatrix[2 * 10 + 5] = 4;
    IdeologyMatrix[3 * 10 + 0] = 4;
    CCountry* standard = create({0, 1, 1, 0});
    EXPECT_EQ(standard->GetPolicySlider(0), 2u);
    EXPECT_EQ(standard->GetPolicySlider(1), 5u);
    // The lambda raises newId before creating, hence the + 1. No flag is set for this country: a
    // definition with a government other than the neutral 4 is enough to send it to the matrix,
    // where 7 isn't found.
    Definition(newId + 1).intrinsic_gov = 7;
    CCountry* unmatched = create({0, 0, 0, 0});
    EXPECT_EQ(unmatched->GetPolicySlider(0), 9u);
    EXPECT_EQ(unmatched->GetPolicySlider(1), 9u);

    // A slider whose rule is closed ends at 0.
    PolicySliderRule[4].open = 0;
    CCountry* closed = create({0, 1, 0, 0});
    EXPECT_EQ(closed->GetPolicySlider(4), 0u);
}

TEST_F(CountryCreationTest, TheSourcesDissentOnHostAndClient)
{
    CCountry* source = Make(9);
    // This is the full rise in dissent; the rows expect all of it, half of it or none.
    source->policy->effects[35] = 6.0f;
    // Province 30 reaches the limit of 4 victory points and province 31 doesn't, which decides
    // between the full rise and half of it.
    ProvinceArray[30].victory_points = 5;
    struct Case {
        const char* label;
        int32_t sourceKind;
        uint8_t noDissent;
        std::vector<uint32_t> provinces;
        float rise;
    };
    const Case cases[] = {
        {"a human source, 5 victory points", kControllerRemoteHuman, 0, {30}, 6.0f},
        {"fewer than 4 victory points: half", kControllerLocalHuman, 0, {31}, 3.0f},
        {"the no-dissent flag", kControllerRemoteHuman, 1, {30}, 0.0f},
        {"a computer-led source", kControllerComputer, 0, {30}, 0.0f},
    };
    uint32_t newId = 90;
    CDirectPlaySession session;
    // Both rounds expect the same figures, so a client has to work out the dissent itself and
    // arrive at the host's result.
    for (bool host : {true, false}) {
        DirectPlaySession = nullptr;
        if (!host)
            BeClient(session);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (host ? " (host)" : " (client)"));
            ++newId;
            CountryControllerKind[9] = c.sourceKind;
            // Starting from 10 each time keeps the rises from adding up: the first row ends at 16
            // and the second at 13.
            source->dissent = 10.0f;
            ASSERT_EQ(Create(newId, 9, {0, 0, 0, c.noDissent}, c.provinces), 3);
            EXPECT_FLOAT_EQ(source->dissent, 10.0f + c.rise);
            // Three of the four rows hand over province 30, so it has to be back with the
            // receiving country before the next creation.
            for (uint32_t p : c.provinces)
                ProvinceArray[p].SetOwner(receiving, 0);
        }
    }
}

}  // namespace
