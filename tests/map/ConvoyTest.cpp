// Convoys: their route and ship need, saved form, events, delivery and losses.
#include <gtest/gtest.h>

#include <memory>

#include "core/DynamicReceiver.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "country/LedgerCountryStats.h"
#include "map/Convoy.h"
#include "map/MapScriptFixture.h"
#include "map/Province.h"

namespace {

using qvtest::MapScriptFixture;

// These tests build a small map with a sea route between two provinces of one country and drive
// convoys along it. Events go straight to a convoy's handler, which changes the convoy and, with
// it, its owner's ship pools, the provinces' convoy lists, the scheduler, the posted messages and
// the ledger. The messages and ledger counts are shared between tests, so they are emptied before
// and after each one. A derived fixture adds an enemy raider and named provinces for the loss
// reports. Convoys made by the helper sit on their owner's list and on the lists of the provinces
// they pass.
class ConvoyTest : public MapScriptFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to be up before provinces and countries are made; TearDown runs the
        // other way round and calls it last.
        MapScriptFixture::SetUp();
        MakeProvinces(50);
        owner_ = Country(5);
        // Land 1, sea 2 and 3, land 4: the owner holds both ends.
        Sea(2);
        Sea(3);
        Hold(1, owner_);
        Hold(4, owner_);
        qvtest::PostedMessages().clear();
        ClearLedgerCountryStats();
    }
    void TearDown() override
    {
        qvtest::PostedMessages().clear();
        ClearLedgerCountryStats();
        MapScriptFixture::TearDown();
    }
    /** A convoy of the owner along 1, 2, 3, 4. */
    CConvoy* MakeConvoy(int32_t transports = 0)
    {
        CConvoy* c = new CConvoy(owner_);
        // The number is raised before use, so a test's first convoy is 1, which the saved text in
        // the round-trip test spells out.
        c->SetId(CObjectId(4712, static_cast<uint32_t>(++numbers_)));
        CLinkedList<int32_t> ids;
        for (int32_t id : {1, 2, 3, 4})
            ids.AddTail(id);
        c->SetPath(ids);
        // The ends are set by hand here, whereas loading takes them from the first and last
        // entries of the path.
        c->start_province = 1;
        c->end_province = 4;
        c->transports = transports;
        owner_->convoys.AddTail(c);
        return c;
    }
    // Handles the event at once, without the scheduler, so a test can check the result on the next
    // line. The value travels as unsigned bits at offset 20, and a negative one such as -1 is
    // still recognised as no province on the other side.
    static int32_t Send(CConvoy* c, uint16_t type, int32_t value)
    {
        CKVEvent24B e(type, c->GetId());
        e.SetIdAt14(c->GetId());
        e.SetU32At20(static_cast<uint32_t>(value));
        return c->HandleEvent(&e);
    }

    CCountry* owner_ = nullptr;
    int numbers_ = 0;
};

TEST_F(ConvoyTest, ShipsNeededAndWhetherItRuns)
{
    CConvoy* c = MakeConvoy(9);
    EXPECT_EQ(c->GetTransportNeed(), 5);
    c->carry_supplies = 1;
    // Carrying supplies takes the need on this route from 5 to 10.
    EXPECT_EQ(c->GetTransportNeed(), 10);
    EXPECT_FALSE(c->CanOperate());  // 9 transports, need 10
    // Having exactly the need is enough to run, though the delivery test shows that it leaves no
    // room for cargo.
    c->transports = 10;
    EXPECT_TRUE(c->CanOperate());
    c->carry_supplies = 0;

    CCountry* enemy = Country(7);
    War(owner_, enemy);
    P(4).SetOwner(enemy, 0);
    // An end owned by the enemy raises the need by half: 5 becomes 7.5, and with both ends 11.25.
    // The fraction is cut just once, at the end; cutting 7.5 to 7 first would give 10 instead of
    // 11.
    EXPECT_EQ(c->GetTransportNeed(), 7);   // 7.5
    P(1).SetOwner(enemy, 0);
    EXPECT_EQ(c->GetTransportNeed(), 11);  // 11.25
    P(4).controller = enemy;
    EXPECT_FALSE(c->CanOperate());  // the end's controller is not friendly
    // Being unable to run is not the same as having no route: the path is still there, and
    // province 3 is still on it.
    EXPECT_FALSE(c->HasNoRoute());
    EXPECT_TRUE(c->IsOnPath(3));
    EXPECT_FALSE(c->IsOnPath(5));
}

TEST_F(ConvoyTest, SavedPathDropsRepeatsAndBadIds)
{
    std::unique_ptr<CStatementReader> r(Reader("id = { type = 4712 id = 40 } transports = 3 path = { 12 40 40 900 41 } }"));
    CConvoy c(owner_);
    EXPECT_EQ(c.LoadFromScript(*r), 0);
    // Of the five ids, the second 40 and 900 are dropped, leaving 12, 40, 41. The ends then come
    // from what was kept, and province 40 lists the convoy once.
    ASSERT_EQ(c.path.GetCount(), 3);
    EXPECT_EQ(c.path.head->value, 12);
    EXPECT_EQ(c.path.head->next->value, 40);
    EXPECT_EQ(c.path.tail->value, 41);
    EXPECT_EQ(c.start_province, 12);
    EXPECT_EQ(c.end_province, 41);
    EXPECT_EQ(c.transports, 3);
    EXPECT_EQ(P(40).convoys.GetCount(), 1);
    EXPECT_EQ(ExternalErrorCount, 2);  // the repeat and the province outside the map

    // A path of one province has no separate start and end, so the load is refused.
    std::unique_ptr<CStatementReader> shortPath(Reader("path = { 12 } }"));
    CConvoy refused(owner_);
    EXPECT_EQ(refused.LoadFromScript(*shortPath), -2);
}

TEST_F(ConvoyTest, CarryFlagsAndTheRoundTrip)
{
    CConvoy* c = MakeConvoy();
    // A convoy with no ships, no attack and default cargo flags writes just its id and path.
    EXPECT_EQ(Print(c->Write()), "{ id = { type = 4712 id = 1 } path = { 1 2 3 4 } } ");
    c->MakeSupplyConvoy();
    c->transports = 6;
    c->escorts = 2;
    c->last_attack = CGameDate(3, 4, 5, 1941);
    Country(9);
    c->to_country = 9;
    const std::string text = Print(c->Write());
    // The flags appear now because they differ from those of a plain convoy, which carries metal,
    // energy and rare materials but no supplies.
    EXPECT_NE(text.find("rare_materials = no \n\tenergy = no \n\tmetal = no \n\tsupplies = yes "), std::string::npos)
        << text;
    EXPECT_EQ(text.find("oil"), std::string::npos);
    EXPECT_EQ(text.find("from"), std::string::npos);

    std::unique_ptr<CStatementReader> r(Reader(text.substr(1)));
    CConvoy copy(owner_);
    EXPECT_EQ(copy.LoadFromScript(*r), 0);
    EXPECT_EQ(copy.GetId(), c->GetId());
    owner_->convoys.AddTail(&copy);
    // The copy is a local object and the list holds pointers, so it must come off again before the
    // test ends.
    owner_->convoys.Remove(&copy);
    EXPECT_EQ(Print(copy.Write()), text);
}

TEST_F(ConvoyTest, LoadedWithoutIdGetsItsOwnKind)
{
    // Convoys loaded without an id are numbered from 1 within a kind of their own. The first one
    // stays alive on the owner's list, so the second gets 2.
    for (uint32_t expected : {1u, 2u}) {
        std::unique_ptr<CStatementReader> r(Reader("path = { 1 2 } }"));
        CConvoy* c = new CConvoy(owner_);
        owner_->convoys.AddTail(c);
        EXPECT_EQ(c->LoadFromScript(*r), 0);
        EXPECT_EQ(c->GetId(), CObjectId(kKindLoadedWithoutId, expected));
    }
}

TEST_F(ConvoyTest, Events)
{
    // This convoy goes in ahead of the other so that the priority event has something to overtake,
    // and it later shows that a new path for one convoy leaves its neighbour alone.
    CConvoy* first = MakeConvoy();
    CConvoy* c = MakeConvoy();
    owner_->transport_pool = 10.0f;
    // Ships move between convoy and pool: adding 4 transports takes the pool from 10 to 6, and
    // removing 2 escorts below puts 2 into the escort pool.
    Send(c, _CKVEVT_ADD_TRANSPORTS_, 4);
    EXPECT_EQ(c->transports, 4);
    EXPECT_EQ(owner_->transport_pool, 6.0f);
    Send(c, _CKVEVT_REM_ESCORTS_, 2);
    EXPECT_EQ(c->escorts, -2);  // not clamped here
    EXPECT_EQ(owner_->escort_pool, 2.0f);
    // Despite the name, the value decides the state: 0 turns the flag off and a non-zero value
    // such as 5 turns it on, so sending the same event twice is harmless.
    Send(c, _CKVEVT_CONVOY_TOGGLE_METAL_, 0);
    EXPECT_FALSE(c->carry_metal);
    Send(c, _CKVEVT_CONVOY_TOGGLE_METAL_, 5);
    EXPECT_TRUE(c->carry_metal);
    Send(c, _CKVEVT_CONVOY_SET_START_, 7);
    Send(c, _CKVEVT_CONVOY_SET_END_, 5000);  // no such province: ignored
    EXPECT_EQ(c->start_province, 7);
    EXPECT_EQ(c->end_province, 4);
    Send(c, _CKVEVT_CONVOY_ADD_WAYPOINT_, 9);
    Send(c, _CKVEVT_CONVOY_ADD_WAYPOINT_, -1);
    EXPECT_EQ(c->waypoints.GetCount(), 1);
    Send(c, _CKVEVT_CONVOY_REM_WAYPOINT_, 9);
    EXPECT_TRUE(c->waypoints.IsEmpty());

    EXPECT_EQ(owner_->convoys.head->value, first);
    Send(c, _CKVEVT_PRIO_CONVOY_, 0);
    EXPECT_EQ(owner_->convoys.head->value, c);
    // Still two entries, so the convoy was moved to the front and not added a second time.
    EXPECT_EQ(owner_->convoys.GetCount(), 2);

    // A path event claiming more provinces than it carries reads only those it has.
    CKVEvent26I path(_CKVEVT_CONVOY_PATH_, c->GetId());
    // The count claims 500, but the event has room for one province id at offset 24. The path
    // becomes 8 alone, and the convoy leaves the lists of its old provinces.
    path.SetU16At22(500);
    path.SetU16(24, 8);
    c->HandleEvent(&path);
    ASSERT_EQ(c->path.GetCount(), 1);
    EXPECT_EQ(c->path.head->value, 8);
    EXPECT_TRUE(P(2).convoys.Contains(first));
    EXPECT_FALSE(P(2).convoys.Contains(c));
    EXPECT_TRUE(P(8).convoys.Contains(c));
}

TEST_F(ConvoyTest, DeliveryCapacity)
{
    GlobalData.misc.economy[57] = 1000.0f;  // depot caps
    GlobalData.misc.economy[58] = 1000.0f;
    GlobalData.misc.economy[59] = 10.0f;
    GlobalData.misc.economy[61] = 1.0f;     // cargo unit
    P(1).metal_pool = 100.0f;
    P(4).oil_need = 50.0f;
    CConvoy* c = MakeConvoy(5);
    // A figure left over from an earlier update; it must drop to 0 even when nothing is shipped.
    c->delivered_energy = 9.0f;
    c->Update();
    EXPECT_EQ(c->delivered_metal, 0.0f);  // exactly the need: capacity 0
    EXPECT_EQ(c->delivered_energy, 0.0f);
    EXPECT_EQ(P(1).metal_pool, 100.0f);

    c->transports = 8;  // three spare: (2 * 3 + 5) * 1
    c->Update();
    EXPECT_EQ(c->delivered_metal, 11.0f);
    // The 11 units leave the start province and arrive at the end, 100 to 89 and 0 to 11, and the
    // owner's balance books them as sent out.
    EXPECT_EQ(P(1).metal_pool, 89.0f);
    EXPECT_EQ(P(4).metal_pool, 11.0f);
    EXPECT_EQ(owner_->balance[CCountry::kLineConvoyOut][kResourceMetal], 11.0f);

    c->ComputeTransportsWanted();
    // The wish is at least one above the need, since a convoy with exactly its need delivers
    // nothing.
    EXPECT_GE(c->transports_wanted, c->GetTransportNeed() + 1);
}

TEST_F(ConvoyTest, EscortsWanted)
{
    CConvoy* c = MakeConvoy(12);
    EXPECT_EQ(c->ComputeEscortsWanted(), 0);  // at peace
    War(owner_, Country(7));
    GameTimer->date = CGameDate(6, 20, 3, 1941);
    c->last_attack = CGameDate(20, 15, 3, 1941);
    EXPECT_EQ(c->ComputeEscortsWanted(), 13);  // 12 / 2 + 1 + 4 + 1 + 1
    // The result is stored on the convoy as well as returned.
    EXPECT_EQ(c->escorts_wanted, 13);
    c->last_attack = CGameDate();
    // The same 12 transports ask for two escorts fewer when no attack is on record.
    EXPECT_EQ(c->ComputeEscortsWanted(), 11);  // never attacked
}

class ConvoyLossTest : public ConvoyTest {
protected:
    void SetUp() override
    {
        ConvoyTest::SetUp();
        GlobalData.misc.mod[7] = 1.0f;
        raiderOwner_ = Country(7);
        // The raider stands in province 2, the same province the loss event names.
        raider_ = Unit<CNavalUnit>(raiderOwner_, 2);
        raider_->name = "U-47";
        raider_->SetId(CObjectId(4712, 900));
        P(1).SetName("Start");
        P(4).SetName("End");
        P(2).SetName("Sea");
        GameTimer->date = CGameDate(2, 3, 4, 1940);
    }
    // Fills in the loss event by offset: escorts at 20, transports at 24, the province at 28 and
    // the raider's id at 32. The raider must already carry that id.
    void Hit(CConvoy* c, int32_t escorts, int32_t transports)
    {
        CKVEvent38B e(_CKVEVT_CONVOY_LOSSES_, c->GetId());
        e.SetIdAt14(c->GetId());
        e.SetU32At20(static_cast<uint32_t>(escorts));
        e.SetU32At24(static_cast<uint32_t>(transports));
        e.SetU32At28(2);
        e.SetId(32, raider_->GetId());
        c->HandleEvent(&e);
    }
    CCountry* raiderOwner_ = nullptr;
    CNavalUnit* raider_ = nullptr;
};

TEST_F(ConvoyLossTest, LossesAreKeptReportedAndCounted)
{
    CountryControllerKind[5] = kControllerLocalHuman;
    CConvoy* c = MakeConvoy(10);
    c->escorts = 3;
    // Five escorts are claimed but three are there, so three are lost. The message and both
    // countries' ledgers use the capped figure, not the claimed one.
    Hit(c, 5, 4);
    EXPECT_EQ(c->escorts, 0);
    EXPECT_EQ(c->transports, 6);
    EXPECT_EQ(c->last_attack.year, 1940);
    EXPECT_EQ(c->last_attack.month, 4);
    ASSERT_EQ(qvtest::PostedMessages().size(), 1u);
    const qvtest::PostedMessage& m = qvtest::PostedMessages().back();
    EXPECT_EQ(m.number, 109);
    EXPECT_EQ(m.country, 7u);
    EXPECT_EQ(m.texts[1], "Convoy from Start to End attacked in Sea");
    EXPECT_EQ(m.texts[2], "4 transports and 3 escorts lost");
    EXPECT_EQ(m.target, CObjectId(kKindProvince, 2));

    ASSERT_EQ(Scheduler.GetTotalCount(), 1u);  // the host asks for a new path
    CKVEvent* request = Scheduler.Peek();
    EXPECT_EQ(request->GetType(), _CKVEVT_CONVOY_REQ_PATH_);
    EXPECT_EQ(request->GetReceiver(), kAllSubServersId);
    EXPECT_EQ(request->GetId(14), c->GetId());
    EXPECT_EQ(request->GetI32(20), 1);

    EXPECT_EQ(GetLedgerCountryStats(5)->transports_lost, 4);
    EXPECT_EQ(GetLedgerCountryStats(5)->escorts_lost, 3);
    EXPECT_EQ(GetLedgerCountryStats(7)->transports_sunk, 4);
    EXPECT_EQ(GetLedgerCountryStats(7)->escorts_sunk, 3);

    Hit(c, -5, -3);  // a raider's figures below 0 sink nothing and add nothing
    EXPECT_EQ(c->transports, 6);
    EXPECT_EQ(c->escorts, 0);
}

TEST_F(ConvoyLossTest, MessageChoice)
{
    GlobalData.misc.mod[7] = 2.0f;  // combined reports
    CountryControllerKind[7] = kControllerLocalHuman;
    raider_->pending_report = {{"held back 0", "held back 1"}, 0, 4, 1};
    CConvoy* c = MakeConvoy(10);
    Hit(c, 0, 2);  // the player's raider sinks ships of a computer convoy
    ASSERT_EQ(qvtest::PostedMessages().size(), 1u);
    EXPECT_EQ(qvtest::PostedMessages()[0].number, 111);
    // The message names the opposing side: the convoy's country when the raider's player reads it,
    // and the raider's country, 7, in the test above.
    EXPECT_EQ(qvtest::PostedMessages()[0].country, 5u);
    EXPECT_EQ(qvtest::PostedMessages()[0].texts[3], "held back 1");
    // The held-back report is used up by being shown, so the next hit finds nothing to add.
    EXPECT_EQ(raider_->pending_report.flag, 0);
    EXPECT_EQ(raider_->pending_report.kind, 0);

    // No ship is lost this time, and the raider's player gets a different message number than for
    // a sinking.
    Hit(c, 0, 0);
    EXPECT_EQ(qvtest::PostedMessages().back().number, 112);
    EXPECT_EQ(qvtest::PostedMessages().back().texts[4], "");  // nothing pending any more

    CountryControllerKind[7] = kControllerComputer;
    const size_t before = qvtest::PostedMessages().size();
    Hit(c, 0, 0);  // computer against computer: no message, the date and the request still follow
    EXPECT_EQ(qvtest::PostedMessages().size(), before);
    // With the convoy's owner as the player, a hit without losses gives 113 instead of the
    // raider's 112, and its text names the province.
    CountryControllerKind[5] = kControllerLocalHuman;
    Hit(c, 0, 0);
    EXPECT_EQ(qvtest::PostedMessages().back().number, 113);
    EXPECT_EQ(qvtest::PostedMessages().back().texts[1], "Sea");
}

}  // namespace
