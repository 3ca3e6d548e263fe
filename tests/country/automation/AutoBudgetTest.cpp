// The local player's automatic budget: the five shares worked out from the country's needs and the
// request that carries them to the host, caught at the game server.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "country/CountryFixture.h"
#include "combat/GameServer.h"
#include "core/ObjectRegistry.h"
#include "country/automation/AutomationOptions.h"
#include "country/Country.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "support/ScriptBlock.h"
#include "units/Development.h"

namespace {

// Holds one byte vector for each event the country sends to the host, in order of arrival. It is a
// global, so SetUp empties it for each test and Run empties it before each measurement; a test
// that calls AutoBudget directly sees the requests add up.
std::vector<std::vector<uint8_t>> gRequests;

// Stands in for the host: GameServer points at it, so a request ends here as raw bytes instead of
// changing the country. The bytes are copied, which lets a test read them after the call without
// relying on how long the event lives.
struct CRequestServer : CGameServer {
    int32_t HandleEvent(CKVEvent* event) override
    {
        gRequests.emplace_back(event->data, event->data + event->GetDataSize());
        return 0;
    }
};

// Reads one share from its byte offset in a request. The copy through memcpy matters because
// offsets such as 18 and 22 are not multiples of four. at() checks the first byte only, so the
// caller must pass an offset with four bytes behind it.
float RequestShare(const std::vector<uint8_t>& data, size_t at)
{
    float f;
    std::memcpy(&f, &data.at(at), 4);
    return f;
}

// The order here is consumer goods, supplies, production, reinforcement, upgrade. The request puts
// production before supplies, so Run has to swap the two. The struct is five floats and nothing
// else, which is what lets a test compare two of them with memcmp.
struct Shares {
    float c, s, p, r, u;
};

constexpr uint32_t kPlayer = 5;

// Sets up a local human country with 10 IC, so one IC is a share of 0.1, and catches its budget
// requests. The tests change needs and modes, call Run and compare the shares.
class AutoBudgetTest : public qvtest::CountryFixture {
public:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        ResetObjectRegistries(kNullId, 0);
        ASSERT_NO_FATAL_FAILURE(qvtest::StartStoppedClock());
        gRequests.clear();
        GameServer = &server;
        // These globals outlive the test, so their values are kept here and put back in TearDown.
        savedMisc = GlobalData.misc;
        savedStartup = StartupPeriodFlag;
        // One supplies and ten money per IC at a full share; consumer demand divided by 1.
        GlobalData.misc.economy[1] = 1.0f;
        GlobalData.misc.economy[2] = 1.0f;
        GlobalData.misc.economy[3] = 1.0f;
        StartupPeriodFlag = false;
        country = new CCountry(kPlayer);
        CountryTable[kPlayer] = country;
        CountryControllerKind[kPlayer] = kControllerLocalHuman;
        country->ic = 10;
        country->policy->effects[7] = 1.0f;   // demand 0.2 at peace
        country->policy->effects[16] = 1.0f;  // consumer goods output 10 for the whole IC
        // Plenty of money keeps the rule for a money shortage out of play until a test calls
        // MoneyShort.
        country->stockpile[kResourceMoney] = 1000.0f;
        // The two marks give the supplies rows their ranges: a stock of 30 is below critical, 70
        // lies between the marks and 100 is exactly the desired level.
        country->SetLine(CCountry::kLineDesiredStockpile, kResourceSupplies, 100.0f);
        country->SetLine(CCountry::kLineCriticalStockpile, kResourceSupplies, 50.0f);
        SetAutomationOption(kOptAutoBudget, 1);
    }
    void TearDown() override
    {
        ClearAutomationOptions();
        // Only the items are deleted in this loop; the list nodes stay whole, so n->next can still
        // be read. RemoveAll drops the nodes afterwards, when they hold dangling pointers.
        for (auto* n = country->production_queue.head; n; n = n->next)
            delete n->value;
        country->production_queue.RemoveAll();
        GlobalData.misc = savedMisc;
        StartupPeriodFlag = savedStartup;
        // The server is a member of the fixture and dies with it, so the global pointer must not
        // keep its address.
        GameServer = nullptr;
        qvtest::EndStoppedClock();
        FreeObjectRegistries();
        qvtest::CountryFixture::TearDown();
    }

    /** Modes of consumer goods, supplies, production, reinforcement and upgrade. */
    static void Modes(int32_t c, int32_t s, int32_t p, int32_t r, int32_t u)
    {
        SetAutomationOption(kOptBudgetModeConsumer, c);
        SetAutomationOption(kOptBudgetModeSupplies, s);
        SetAutomationOption(kOptBudgetModeProduction, p);
        SetAutomationOption(kOptBudgetModeReinforcement, r);
        SetAutomationOption(kOptBudgetModeUpgrade, u);
    }
    // Adds an item of the given cost to the production queue. At 10 IC a cost of 3 asks for a
    // share of 0.3. The fixture has to delete the item itself, as TearDown and the row loop do.
    void Queue(float cost)
    {
        auto* item = new CDevelopment;
        item->cost = cost;
        item->size = 1;
        country->production_queue.AddTail(item);
    }
    /** Money wanted beyond the stock: the money traded away counts against it. */
    void MoneyShort(float deficit)
    {
        // With no stock left, the whole deficit must come from consumer goods. They yield 10 money
        // at a full share, so a deficit of 5 asks for a share of 0.5.
        country->stockpile[kResourceMoney] = 0.0f;
        country->SetLine(CCountry::kLineTradeOut, kResourceMoney, deficit);
    }
    // Runs the budget once and decodes the single request it must send. Without a request it
    // returns -1 for each share, so the comparisons fail too and the empty vector is not indexed.
    Shares Run()
    {
        gRequests.clear();
        country->AutoBudget();
        EXPECT_EQ(gRequests.size(), 1u);
        if (gRequests.empty())
            return {-1, -1, -1, -1, -1};
        const std::vector<uint8_t>& d = gRequests[0];
        // The country number takes bytes 14 to 17 and the shares follow from 18 in steps of four.
        // Supplies at 26 are read before production at 22 to match the order in Shares.
        return {RequestShare(d, 18), RequestShare(d, 26), RequestShare(d, 22), RequestShare(d, 30),
                RequestShare(d, 34)};
    }

    CRequestServer server;
    CCountry* country = nullptr;
    CMiscBlocks savedMisc;
    bool savedStartup = false;
};

TEST_F(AutoBudgetTest, SharesFollowTheNeedsStepByStep)
{
    constexpr float e = 0.000001f;  // what consumer goods and production take on top
    struct Case {
        const char* what;
        std::function<void(AutoBudgetTest&)> setUp;
        Shares expected;
    };
    // In these rows -1 is a manual mode, 0 an automatic one and 1 a priority. Each expected set
    // follows from 10 IC, an output of one supply per IC and a base consumer demand of 0.2.
    const Case cases[] = {
        {"every mode manual: all to supplies", [](AutoBudgetTest&) { Modes(-1, -1, -1, -1, -1); }, {0, 1, 0, 0, 0}},
        {"every mode manual with supplies lost over the limit: nowhere",
         [](AutoBudgetTest& f) {
             Modes(-1, -1, -1, -1, -1);
             f.country->SetLine(CCountry::kLineOverLimitLoss, kResourceSupplies, 3.0f);
         },
         {0, 0, 0, 0, 0}},
        {"all automatic without needs: the rest to consumer goods", [](AutoBudgetTest&) { Modes(0, 0, 0, 0, 0); },
         {1 - e, 0, e, 0, 0}},
        {"supplies below twice the need: twice the need",
         [](AutoBudgetTest& f) {
             Modes(0, 0, 0, 0, 0);
             f.country->supplies_need = 9.0f;  // not read before the trade opening
             // Twice the need of 2 is 4 supplies a day, and 4 of 10 IC is 0.4. Consumer goods take
             // the remaining 0.6 less the sliver for production.
             f.country->daily_supplies_expense = 2.0f;
             f.country->stockpile[kResourceSupplies] = 1.0f;
         },
         {0.6f - e, 0.4f, e, 0, 0}},
        {"after the trade opening the usage row's need",
         [](AutoBudgetTest& f) {
             Modes(0, 0, 0, 0, 0);
             StartupPeriodFlag = true;
             // Twice 1.5 is 3, a share of 0.3. The expense of 9 set below would ask for far more,
             // so the result shows which of the two fields was read.
             f.country->supplies_need = 1.5f;
             f.country->daily_supplies_expense = 9.0f;
             f.country->stockpile[kResourceSupplies] = 1.0f;
         },
         {0.7f - e, 0.3f, e, 0, 0}},
        {"income lowers the supplies share",
         [](AutoBudgetTest& f) {
             Modes(0, 0, 0, 0, 0);
             f.country->daily_supplies_expense = 2.0f;
             f.country->stockpile[kResourceSupplies] = 1.0f;
             // Income adds up to 0.5 + 1 + 0.25 + 0.5 less 0.25 traded away, which is 2. Twice the
             // need is 4, so 2 supplies remain to be made: 0.2.
             f.country->free_resources.supplies = 0.5f;
             f.country->SetLine(CCountry::kLineTradeIn, kResourceSupplies, 1.0f);
             f.country->SetLine(CCountry::kLineConvoyedFromPuppets, kResourceSupplies, 0.25f);
             f.country->SetLine(CCountry::kLineFromPuppets, kResourceSupplies, 0.5f);
             f.country->SetLine(CCountry::kLineTradeOut, kResourceSupplies, 0.25f);
         },
         {0.8f - e, 0.2f, e, 0, 0}},
        {"below the critical stock: 1.2 of the need raised to 1.5",
         [](AutoBudgetTest& f) {
             Modes(0, 0, 0, 0, 0);
             // A need of 2 raised by 1.5 is 3, or 0.3 of the IC. The stock of 30 is well over
             // twice the need, so the stronger rule of the earlier rows does not apply.
             f.country->daily_supplies_expense = 2.0f;
             f.country->stockpile[kResourceSupplies] = 30.0f;
         },
         {0.7f - e, 0.3f, e, 0, 0}},
        {"below the desired stock: the need raised to 1.2",
         [](AutoBudgetTest& f) {
             Modes(0, 0, 0, 0, 0);
             // 2 x 1.2 is 2.4 supplies, a share of 0.24.
             f.country->daily_supplies_expense = 2.0f;
             f.country->stockpile[kResourceSupplies] = 70.0f;
         },
         {0.76f - e, 0.24f, e, 0, 0}},
        {"dissent of 10 keeps the plain need",
         [](AutoBudgetTest& f) {
             Modes(0, 0, 0, 0, 0);
             f.country->dissent = 10.0f;
             f.country->daily_supplies_expense = 2.0f;
             f.country->stockpile[kResourceSupplies] = 30.0f;
         },
         {0.8f - e, 0.2f, e, 0, 0}},
        {"consumer goods first keep the plain need",
         [](AutoBudgetTest& f) {
             Modes(1, 0, 0, 0, 0);
             f.country->daily_supplies_expense = 2.0f;
             f.country->stockpile[kResourceSupplies] = 30.0f;
         },
         {0.8f - e, 0.2f, e, 0, 0}},
        {"stocked to the desired level: no base share, the former base comes back as the raised level",
         [](AutoBudgetTest& f) {
             Modes(0, 0, 0, 0, 0);
             f.country->daily_supplies_expense = 2.0f;
             f.country->stockpile[kResourceSupplies] = 100.0f;
         },
         {0.8f - e, 0.2f, e, 0, 0}},
        {"dissent raises consumer goods by a fifth; with supplies first the rest is the supplies'",
         [](AutoBudgetTest& f) {
             // Production is manual here and takes no sliver. Consumer demand is (0.2 + 0.000001)
             // x 1.2 = 0.2400012, and supplies, being first, get all the rest.
             Modes(0, 1, -1, -1, -1);
             f.country->daily_supplies_expense = 2.0f;
             f.country->stockpile[kResourceSupplies] = 100.0f;
             f.country->dissent = 1.0f;
         },
         {0.2400012f, 0.7599988f, 0, 0, 0}},
        {"supplies lost over the limit: no supplies, the rest to consumer goods",
         [](AutoBudgetTest& f) {
             Modes(0, 0, 0, 0, 0);
             f.country->daily_supplies_expense = 2.0f;
             // A stock of 1 against a need of 2 would normally ask for 0.4; the loss over the
             // limit overrules that.
             f.country->stockpile[kResourceSupplies] = 1.0f;
             f.country->SetLine(CCountry::kLineOverLimitLoss, kResourceSupplies, 3.0f);
         },
         {1 - e, 0, e, 0, 0}},
        {"dissent raises consumer goods by a fifth and gives them the rest before reinforcement",
         [](AutoBudgetTest& f) {
             Modes(0, 0, 0, 0, 0);
             f.country->dissent = 5.0f;
             f.country->reinforce_ic_need = 1.0f;
         },
         {1 - e, 0, e, 0, 0}},
        {"without dissent automatic reinforcement is served",
         [](AutoBudgetTest& f) {
             Modes(0, 0, 0, 0, 0);
             f.country->reinforce_ic_need = 1.0f;
         },
         {0.9f - e, 0, e, 0.1f, 0}},
        {"short of money: consumer goods rise to the deficit over the output in the second pass",
         [](AutoBudgetTest& f) {
             Modes(0, 1, 0, 0, 0);
             f.MoneyShort(5.0f);
         },
         {0.5f, 0.5f - e, e, 0, 0}},
        {"short of money and first: already in the first pass, before supplies",
         [](AutoBudgetTest& f) {
             Modes(1, 0, 0, 0, 0);
             // Consumer goods take 8 / 10 = 0.8 first. Supplies want twice 5, the whole IC, but
             // only 0.2 is left, and production does not even get its sliver.
             f.MoneyShort(8.0f);
             f.country->daily_supplies_expense = 5.0f;
             f.country->stockpile[kResourceSupplies] = 1.0f;
         },
         {0.8f, 0.2f, 0, 0, 0}},
        {"short of money without any consumer goods output: no raise",
         [](AutoBudgetTest& f) {
             Modes(1, 1, 0, 0, 0);
             f.MoneyShort(5.0f);
             // The deficit is divided by this output, so zero is the edge case: consumer goods
             // stay at their base demand and the shares stay finite.
             f.country->policy->effects[16] = 0.0f;
         },
         {0.200001f, 0.799999f - e, e, 0, 0}},
        {"priority production before the second consumer pass",
         [](AutoBudgetTest& f) {
             Modes(0, 0, 1, 0, 0);
             // The shortage asks for ten times the whole IC, so consumer goods would leave nothing
             // if they were served before production. Production still has its 0.3.
             f.MoneyShort(100.0f);
             f.Queue(3.0f);
         },
         {0.7f - e, 0, 0.3f + e, 0, 0}},
        {"priority reinforcement before the raised supplies",
         [](AutoBudgetTest& f) {
             Modes(0, 0, 0, 1, 0);
             f.country->reinforce_ic_need = 2.0f;
             // The raised supplies level asks for the whole IC. Base consumer demand and the 0.2
             // for reinforcement are taken off first, which leaves just under 0.6.
             f.country->daily_supplies_expense = 10.0f;
             f.country->stockpile[kResourceSupplies] = 100.0f;
         },
         {0.200001f, 0.6f - e, 0, 0.2f, 0}},
        {"automatic production and reinforcement after them",
         [](AutoBudgetTest& f) {
             Modes(0, 0, 0, 0, 0);
             // Same shortage as in the priority row, but with automatic production: consumer goods
             // now reach the full share first, and neither the queue nor reinforcement gets
             // anything.
             f.MoneyShort(100.0f);
             f.Queue(3.0f);
             f.country->reinforce_ic_need = 2.0f;
         },
         {1, 0, 0, 0, 0}},
        {"priority upgrade, and a paused item costs nothing",
         [](AutoBudgetTest& f) {
             Modes(0, 0, 0, 0, 1);
             f.country->upgrade_ic_need = 4.0f;
             f.Queue(3.0f);
             // Without the halt the item would ask for 0.3; production keeps only its sliver.
             f.country->production_queue.head->value->halted = 1;
         },
         {0.6f - e, 0, e, 0, 0.4f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // All rows share one country, so whatever a row may change is set back before its setUp
        // runs. A new row that touches another field needs a reset here as well.
        Modes(0, 0, 0, 0, 0);
        for (auto* n = country->production_queue.head; n; n = n->next)
            delete n->value;
        country->production_queue.RemoveAll();
        // This wipes the stockpile marks along with the trade lines, so the marks must be set
        // again after it.
        std::memset(country->balance, 0, sizeof country->balance);
        country->SetLine(CCountry::kLineDesiredStockpile, kResourceSupplies, 100.0f);
        country->SetLine(CCountry::kLineCriticalStockpile, kResourceSupplies, 50.0f);
        country->free_resources = CTradeOffer();
        country->stockpile[kResourceMoney] = 1000.0f;
        country->stockpile[kResourceSupplies] = 0.0f;
        country->supplies_need = country->daily_supplies_expense = 0.0f;
        country->reinforce_ic_need = country->upgrade_ic_need = 0.0f;
        country->dissent = 0.0f;
        country->policy->effects[16] = 1.0f;
        StartupPeriodFlag = false;
        k.setUp(*this);
        const Shares got = Run();
        // The tolerance is a fifth of the 0.000001 sliver, so a sliver that goes missing or lands
        // in the wrong share still fails.
        EXPECT_NEAR(got.c, k.expected.c, 2e-7f);
        EXPECT_NEAR(got.s, k.expected.s, 2e-7f);
        EXPECT_NEAR(got.p, k.expected.p, 2e-7f);
        EXPECT_NEAR(got.r, k.expected.r, 2e-7f);
        EXPECT_NEAR(got.u, k.expected.u, 2e-7f);
        // A share of -0.0000001 would pass as 0 within the tolerance, so the sign is checked on
        // its own.
        for (float share : {got.c, got.s, got.p, got.r, got.u})
            EXPECT_TRUE(std::isfinite(share) && share >= 0.0f);
    }
}

TEST_F(AutoBudgetTest, TheRequestCarriesTheSharesByte)
{
    // Consumer goods 4 money short of 10 per full share, supplies twice a need of 1 over 10 per
    // share plus the rest, production just under 0.2, reinforcement 1 IC of 10.
    Modes(1, 1, 1, 1, -1);
    MoneyShort(4.0f);
    country->daily_supplies_expense = 1.0f;
    // The cost gives 0.199998999, and the 0.000001 that production takes on top brings it to 0.2
    // as a float. The other claims leave 0.1 over, which lifts supplies from 0.2 to 0.3.
    Queue(1.99998999f);
    country->reinforce_ic_need = 1.0f;
    const Shares got = Run();
    // Exact comparison is intended: the golden bytes below hold only if each float is right to the
    // last bit.
    EXPECT_EQ(got.c, 0.4f);
    EXPECT_EQ(got.s, 0.3f);
    EXPECT_EQ(got.p, 0.2f);
    EXPECT_EQ(got.r, 0.1f);
    EXPECT_EQ(got.u, 0.0f);
    ASSERT_EQ(gRequests.size(), 1u);
    // Numbers are little-endian, so 0.4, which is 0x3ECCCCCD, appears as CD CC CC 3E. Production
    // stands before supplies.
    const std::vector<uint8_t> golden = {
        0x9A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // type 154, stamp
        0x02, 0x00, 0x06, 0x00, 0x00, 0x00,              // to the country sub-server
        0x05, 0x00, 0x00, 0x00,                          // country 5
        0xCD, 0xCC, 0xCC, 0x3E,                          // consumer goods 0.4
        0xCD, 0xCC, 0x4C, 0x3E,                          // production 0.2
        0x9A, 0x99, 0x99, 0x3E,                          // supplies 0.3
        0xCD, 0xCC, 0xCC, 0x3D,                          // reinforcement 0.1
        0x00, 0x00, 0x00, 0x00,                          // upgrade 0
    };
    EXPECT_EQ(gRequests[0], golden);
}

TEST_F(AutoBudgetTest, AnICBelowOneCountsAsOne)
{
    // The whole IC below 1 is stored as 0; every division by it takes 1.
    Modes(0, 0, 0, 1, 0);
    country->reinforce_ic_need = 0.5f;
    Queue(0.25f);
    country->ic = 1;
    const Shares one = Run();
    country->ic = 0;
    const Shares none = Run();
    // 0.5 divided by 1 stays 0.5, and production is 0.25 plus its sliver.
    EXPECT_FLOAT_EQ(none.r, 0.5f);
    EXPECT_FLOAT_EQ(none.p, 0.250001f);
    // Compares the bits, so an IC of 0 must take exactly the same path as an IC of 1.
    EXPECT_EQ(std::memcmp(&one, &none, sizeof one), 0);
}

TEST_F(AutoBudgetTest, OnlyTheLocalPlayerWithTheSwitchOnAsks)
{
    CountryControllerKind[kPlayer] = kControllerComputer;
    country->AutoBudget();
    CountryControllerKind[kPlayer] = kControllerRemoteHuman;
    country->AutoBudget();
    CountryControllerKind[kPlayer] = kControllerLocalHuman;
    SetAutomationOption(kOptAutoBudget, 0);
    country->AutoBudget();
    EXPECT_TRUE(gRequests.empty());
    // The last call is the counter-check: the same country does send a request once kind and
    // switch are both right, so the silence before came from them.
    SetAutomationOption(kOptAutoBudget, 1);
    country->AutoBudget();
    EXPECT_EQ(gRequests.size(), 1u);
}

TEST_F(AutoBudgetTest, TheDaysProductionBalancesTheSharesFirstWhileTheSwitchIsOn)
{
    country->AdvanceProduction();
    EXPECT_EQ(gRequests.size(), 1u);
    SetAutomationOption(kOptAutoBudget, 0);
    country->AdvanceProduction();
    // The list is not emptied in between, so a count still at 1 means the second day added no
    // request.
    EXPECT_EQ(gRequests.size(), 1u);
}

}  // namespace
