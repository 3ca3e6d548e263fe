// The puppet regime, leaving a war and answered trade offers, driven through the executor's branches
// with raw 232-byte blocks: goods, treaties and agreements, handed-over divisions, provinces and
// technologies, the refusal record, and what a puppet gives up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "country/DiplomacyFixture.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/ResourceIndex.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/Technology.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/Scheduler.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "map/ProvinceGraph.h"
#include "net/DirectPlaySession.h"
#include "units/DivisionModel.h"
#include "units/SmallWorldFixture.h"

namespace {

constexpr uint32_t kR = 1;  // the receiver of the answer
constexpr uint32_t kS = 2;  // its sender

// A session that reports each send as delivered without sending it, so a test can act as host or
// client just by setting isOpen and isHost.
struct PuppetTradeSession : CDirectPlaySession {
    bool SendToAll(uint16_t, const uint8_t*) override { return true; }
};

/** What was routed, by type and receiver. */
struct RoutedEvent {
    uint16_t type;
    uint32_t receiver;
};
// The log is global and outlives a single test. SetUp empties it, and a test that wants only the
// later events clears it again halfway.
std::vector<RoutedEvent> gRouted;
// Keeps only the id of the receiver and drops its kind, so receivers of two kinds with the same
// number look alike here.
void NoteRouted(const CKVEvent& event) { gRouted.push_back({event.GetType(), event.GetReceiver().id}); }
size_t CountRouted(uint16_t type)
{
    // The comparison adds 1 for a match and 0 otherwise.
    size_t n = 0;
    for (const RoutedEvent& e : gRouted)
        n += e.type == type;
    return n;
}

// Extends the small world by what the executor's branches need: countries 4 to 6, one land
// division model, a trade divisor and an observer of routed events. Objects made by the helpers
// end up in global lists or in the fixture's own members, and TearDown empties these, so a test
// body deletes nothing itself unless it resets a list between its cases.
class PuppetAndTradeTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        for (uint32_t i = 4; i <= 6; ++i)
            CountryTable[i] = new CCountry(i);
        // Two types make index 1 valid, the type that the model, Army and Division all use.
        DivisionTypeCount = 2;
        landModel = new LandDivision;
        landModel->type = 1;
        // The base of the manpower sums below: a division at strength 60 is worth 20 x 0.6 = 12.
        landModel->manpower = 20.0f;
        DivisionModels[1].AddTail(landModel);
        qvtest::PostedMessages().clear();
        gRouted.clear();
        RouteObserver = NoteRouted;
        // A divisor of 1 makes an accepted trade a one-off exchange. The goods test overwrites it
        // for each case.
        GameConstants.trade.value[16] = 1.0f;
    }
    void TearDown() override
    {
        // Unhooked first, so that nothing done during the clean-up is recorded.
        RouteObserver = nullptr;
        // The sessions are locals of the test bodies and no longer exist at this point, so the
        // global pointer must be cleared before any later step could use it.
        DirectPlaySession = nullptr;
        Scheduler.DeleteAll();
        GlobalData.treaties.DeleteAll();
        GlobalData.wars.DeleteAll();
        GlobalData.alliances.DeleteAll();
        qvtest::PostedMessages().clear();
        for (CTechApplication* t : techs)
            delete t;
        // The model is deleted by hand, and RemoveAll then drops the list node that pointed to it.
        delete landModel;
        DivisionModels[1].RemoveAll();
        DivisionTypeCount = 0;
        // Puts back every misc constant at once, among them the economy value that the division
        // test changes.
        GlobalData.misc = CMiscBlocks{};
        DestroyProvinceGraph();  // the hand-overs built land nodes for the provinces they moved
        SmallWorldFixture::TearDown();
    }

    // Indexes the table directly without a range check, so the id must name a slot that the
    // fixture has filled.
    static CCountry* C(uint32_t id) { return CountryTable[id]; }

    /** An answer from S to R: action, reply, and the goods by resource index. */
    static std::unique_ptr<CKVEvent232> Answer(uint32_t action, uint32_t reply,
                                               std::vector<std::pair<int, float>> goods = {})
    {
        // The id 777 is the one a treaty made from this answer takes over. In these tests reply 0
        // is a request, 1 a refusal and 2 an acceptance.
        auto e = std::make_unique<CKVEvent232>(_CKVEVT_DIPLOMATIC_EVENT_, CObjectId(kKindCountry, kR), action, reply,
                                               kS, kR, 0, CObjectId(kKindDynamicBase, 777));
        // Byte offsets of the amounts, indexed by resource. The block does not keep the goods in
        // index order: index 5 lies first, at 200, and index 2, at 216, lies after index 3, at
        // 212. A new resource needs an entry here in the place of its index.
        static constexpr int kOffsets[kResourceCount] = {204, 208, 216, 212, 220, 200};
        for (auto [good, amount] : goods)
            e->SetF32(kOffsets[good], amount);
        return e;
    }

    // Creates the unit without adding divisions. A test that needs them calls Division, and the
    // number it adds decides whether the unit outlives a hand-over.
    CUnit* Army(uint32_t country)
    {
        const CObjectId unitId = NewDynamicId();
        return C(country)->CreateLandUnit(1, &unitId, Today(), nullptr, nullptr, "Army");
    }
    // Adds a division to a unit and sets the link in both directions, the unit's list and the
    // division's own pointer. The owner is copied from the unit, so the unit must already have
    // one.
    static CDivision* Division(CUnit* unit, bool naval, float strength)
    {
        auto* d = naval ? static_cast<CDivision*>(new CNavalDivision) : new CLandDivision;
        d->type = 1;
        d->base_type = naval ? 21 : 0;
        d->owner = unit->GetOwner();
        d->strength = strength;
        // Not zero, so that the reset to 0 on a hand-over can be seen.
        d->organisation = 30.0f;
        d->SetId(NewDynamicId());
        unit->divisions.AddTail(d);
        d->unit = unit;
        return d;
    }
    // Makes a technology object under kind 17 and returns its number, ready to be written into an
    // event slot. The fixture keeps the pointer and deletes it in TearDown.
    uint32_t Tech(uint32_t number)
    {
        auto* t = new CTechApplication;
        t->SetId(CObjectId(17, number));
        techs.push_back(t);
        return number;
    }
    static CAlliance* Alliance(std::vector<uint32_t> members)
    {
        return qvtest::ListAlliance(C, new CAlliance(), members);
    }
    // The war goes into the global list, which TearDown empties, so the returned pointer is only
    // for looking at. It needs its own id before the sides are filled and it is listed.
    static CWar* War(std::vector<uint32_t> attackers, std::vector<uint32_t> defenders)
    {
        auto* war = new CWar();
        war->AssignNewId();
        qvtest::FillWarSides(war, attackers, defenders);
        GlobalData.wars.AddTail(war);
        return war;
    }
    // Compares addresses and never reads through the pointer, so it may be asked about a war that
    // has already been deleted. A node marked as removed can still be in the chain and counts as
    // not listed.
    static bool WarListed(const CWar* war)
    {
        for (CLinkedListNode<CWar*>* n = GlobalData.wars.head; n; n = n->next)
            if (n->value == war && !n->removed)
                return true;
        return false;
    }
    // An entry counts only if both the country and the value match, so an old record with another
    // value for the same country is not counted.
    static int32_t FavoredCount(const CEntryList<CountryListEntry>& list, uint32_t country, int32_t value)
    {
        int32_t n = 0;
        for (const CLinkedListNode<CountryListEntry*>* node = list.head; node; node = node->next)
            n += node->value && node->value->country == country && node->value->value == value;
        return n;
    }

    LandDivision* landModel = nullptr;
    std::vector<CTechApplication*> techs;
};

// --- Goods: one-off, by treaty, as an open agreement ---

TEST_F(PuppetAndTradeTest, AcceptedGoodsMoveAsTheDivisorAndTheAgreementBytesSay)
{
    struct Case {
        const char* what;
        // Above 1 it spreads the goods over that many days in a treaty, while 1 and 0 both mean an
        // exchange at once.
        float divisor;
        // Written to byte 224 of the answer; 1 turns the amounts into an open agreement.
        uint8_t agreement;
        std::vector<std::pair<int, float>> goods;
        float rOil, sOil, rMetal, sMetal;  // stocks after, from 200 each
        bool treaty;
        // The amount per day that the treaty holds, not the total in the answer: 300 over 30 days
        // gives 10.
        float treatyMetal;
        int32_t expiryDays;  // from today; -1 when not checked
    };
    // The giver pays the full amount and the taker gets it times 0.75, the mean of the two
    // factors. For oil, S goes from 200 to 100 and R from 200 to 275. With -40 metal the roles
    // swap: R pays 40 and ends at 160, S gets 30 and ends at 230.
    const Case cases[] = {
        {"75 of 100 oil arrive at factors 0.5 and 1", 1.0f, 0, {{kResourceOil, 100.0f}}, 275.0f, 100.0f, 200.0f,
         200.0f, false, 0.0f, -1},
        {"a negative amount flows from R to S", 1.0f, 0, {{kResourceMetal, -40.0f}}, 200.0f, 200.0f, 160.0f,
         230.0f, false, 0.0f, -1},
        {"300 metal over 30 days: 10 a day for 30 days", 30.0f, 0, {{kResourceMetal, 300.0f}}, 200.0f, 200.0f,
         200.0f, 200.0f, true, 10.0f, 30},
        {"a treaty without an amount is not kept", 30.0f, 0, {}, 200.0f, 200.0f, 200.0f, 200.0f, false, 0.0f, -1},
        {"an agreement moves no stock and still makes a treaty", 1.0f, 1, {{kResourceMetal, 12.0f}}, 200.0f, 200.0f,
         200.0f, 200.0f, true, 12.0f, -1},
        {"the divisor unset reads as a one-off exchange", 0.0f, 0, {{kResourceOil, 100.0f}}, 275.0f, 100.0f, 200.0f,
         200.0f, false, 0.0f, -1},
        {"an amount that is not a number moves nothing", 1.0f, 0, {{kResourceOil, std::nanf("")}}, 200.0f, 200.0f,
         200.0f, 200.0f, false, 0.0f, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A treaty left from the case before would spoil the count and the look at the list head
        // below.
        GlobalData.treaties.DeleteAll();
        for (uint32_t id : {kR, kS}) {
            for (float& s : C(id)->stockpile)
                s = 200.0f;
            for (float& d : C(id)->desired_correction)
                d = 0.0f;
            // Cleared on both sides, so that a 1 found later was set by this case.
            C(id)->diplomacy->relations[id == kR ? kS : kR].trade = 0;
        }
        // Unequal factors show that both countries' values enter the amount that arrives.
        C(kR)->country_factor[kS] = 0.5f;
        C(kS)->country_factor[kR] = 1.0f;
        GameConstants.trade.value[16] = k.divisor;
        auto e = Answer(18, 2, k.goods);
        e->SetU8(224, k.agreement);
        C(kR)->ExecuteTradeDeal(e.get(), C(kS));

        EXPECT_FLOAT_EQ(C(kR)->stockpile[kResourceOil], k.rOil);
        EXPECT_FLOAT_EQ(C(kS)->stockpile[kResourceOil], k.sOil);
        EXPECT_FLOAT_EQ(C(kR)->stockpile[kResourceMetal], k.rMetal);
        EXPECT_FLOAT_EQ(C(kS)->stockpile[kResourceMetal], k.sMetal);
        // An ASSERT rather than an EXPECT, because the lines after it read through the list head,
        // which is null when there is no treaty.
        ASSERT_EQ(GlobalData.treaties.GetCount(), k.treaty ? 1 : 0);
        if (!k.treaty)
            continue;
        CTreaty* t = GlobalData.treaties.head->value;
        EXPECT_EQ(t->GetId(), CObjectId(kKindDynamicBase, 777));
        EXPECT_EQ(t->GetType(), kTreatyTrade);
        EXPECT_EQ(t->GetFirstCountry(), kR);
        EXPECT_EQ(t->GetSecondCountry(), kS);
        EXPECT_FLOAT_EQ(t->goods[kResourceMetal], k.treatyMetal);
        EXPECT_EQ(C(kR)->diplomacy->relations[kS].trade, 1);
        EXPECT_EQ(C(kS)->diplomacy->relations[kR].trade, 1);
        // Only the case with a divisor of 30 checks the end date, since the open agreement of this
        // table names no length of its own.
        if (k.expiryDays >= 0) {
            CGameDate due = Today();
            due.AddDays(k.expiryDays);
            EXPECT_EQ(t->expiry.TotalHours(), due.TotalHours());
            EXPECT_EQ(t->cancellable, 0);
        }
    }
}

TEST_F(PuppetAndTradeTest, AnOpenAgreementShiftsTheDailyWantsWithinTheTradeFlags)
{
    GameConstants.trade.on[17] = 1;
    C(kR)->import_wanted[kResourceEnergy] = 0;  // R's want for energy is cleared again
    // S may not export oil, so its rise of 5 is expected to be cleared to 0, just as R's fall in
    // energy is.
    C(kS)->export_allowed[kResourceOil] = 0;
    auto e = Answer(21, 2, {{kResourceOil, 5.0f}, {kResourceEnergy, 7.0f}, {kResourceMetal, -3.0f}});
    e->SetU8(225, 1);
    // Four bytes from 226 to 229 that hold the length in days, squeezed between the single bytes
    // 225 and 230. The expiry check at the end uses the same 90.
    e->SetU32(226, 90);
    e->SetU8(230, 1);
    // Kept for comparison, because an open agreement must leave the stock alone and change only
    // the daily wants.
    const float rOil = C(kR)->stockpile[kResourceOil];
    C(kR)->ExecuteTradeDeal(e.get(), C(kS));

    EXPECT_FLOAT_EQ(C(kR)->stockpile[kResourceOil], rOil);
    // R falls by a (kept only where R may import), S rises by a (kept only where S may export).
    EXPECT_FLOAT_EQ(C(kR)->desired_correction[kResourceOil], -5.0f);
    // R would fall by 7 to -7, but it does not want imports of energy, so the value is back at 0.
    // S still rises by 7, which shows that each side is checked by its own flag.
    EXPECT_FLOAT_EQ(C(kR)->desired_correction[kResourceEnergy], 0.0f);
    // A negative amount turns both signs round: for -3, R rises by 3 and S falls by 3.
    EXPECT_FLOAT_EQ(C(kR)->desired_correction[kResourceMetal], 3.0f);
    EXPECT_FLOAT_EQ(C(kS)->desired_correction[kResourceOil], 0.0f);
    EXPECT_FLOAT_EQ(C(kS)->desired_correction[kResourceEnergy], 7.0f);
    EXPECT_FLOAT_EQ(C(kS)->desired_correction[kResourceMetal], -3.0f);
    ASSERT_EQ(GlobalData.treaties.GetCount(), 1);
    CTreaty* t = GlobalData.treaties.head->value;
    // The treaty keeps the amounts as answered, even for oil, where S's own correction was
    // cleared.
    EXPECT_FLOAT_EQ(t->goods[kResourceOil], 5.0f);
    EXPECT_FLOAT_EQ(t->goods[kResourceMetal], -3.0f);
    CGameDate due = Today();
    due.AddDays(90);
    EXPECT_EQ(t->expiry.TotalHours(), due.TotalHours());
    EXPECT_EQ(t->cancellable, 0);
    EXPECT_EQ(CountRouted(_CKVEVT_MERGE_TRADE_), 1u);
}

TEST_F(PuppetAndTradeTest, AnOfferedAgreementWithoutTheBytesOrARequestChangesNothing)
{
    // Two ways to change nothing: a plain request with action 18, and an accepted action 21 whose
    // agreement bytes are not set.
    for (uint32_t reply : {0u, 2u}) {
        SCOPED_TRACE(reply);
        auto e = Answer(reply == 0 ? 18 : 21, reply, {{kResourceOil, 100.0f}});
        // Slot 80 offers a technology as well, so the empty blueprint list shows that the whole
        // answer was passed over and not just the goods.
        e->SetU32(80, Tech(5001));
        C(kR)->ExecuteTradeDeal(e.get(), C(kS));
        // The countries start without stock, so any oil that moved would show here.
        EXPECT_FLOAT_EQ(C(kR)->stockpile[kResourceOil], 0.0f);
        EXPECT_EQ(GlobalData.treaties.GetCount(), 0);
        EXPECT_TRUE(C(kR)->blueprints.IsEmpty());
    }
    EXPECT_EQ(qvtest::PostedMessages().size(), 1u);  // the accepted answer's message only
}

TEST_F(PuppetAndTradeTest, TheHostsCopiesOfTheHandOverAndTheMergeChangeNothing)
{
    GameConstants.trade.on[17] = 1;
    // Two agreements of 5 oil between the same pair, each with its own id, must end as one treaty
    // of 10.
    for (uint32_t id : {777u, 778u}) {
        auto e = Answer(21, 2, {{kResourceOil, 5.0f}});
        e->SetU8(224, 1);
        // Replaces the 777 that Answer wrote, so that the second treaty does not come with the id
        // of the first.
        e->SetId(34, CObjectId(kKindDynamicBase, id));
        C(kR)->ExecuteTradeDeal(e.get(), C(kS));
    }
    ASSERT_EQ(GlobalData.treaties.GetCount(), 1);
    EXPECT_FLOAT_EQ(GlobalData.treaties.head->value->goods[kResourceOil], 10.0f);
    // The two treaties were already merged when the second answer was executed. Handling the event
    // once more must leave 10 and not add the amounts again.
    CKVEvent26 merge(_CKVEVT_MERGE_TRADE_, C(kR)->GetId());
    merge.SetCountryAt14(kS);
    merge.SetCountryAt18(kR);
    C(kR)->HandleEvent(&merge);
    ASSERT_EQ(GlobalData.treaties.GetCount(), 1);
    EXPECT_FLOAT_EQ(GlobalData.treaties.head->value->goods[kResourceOil], 10.0f);

    auto deal = Answer(18, 2);
    deal->SetU32(40, 3);  // another's province: its control changes
    C(kR)->ExecuteTradeDeal(deal.get(), C(kS));
    ASSERT_EQ(provinces[3].controller, C(kR));
    // The log is emptied and the messages are counted after the deal, so whatever is found below
    // comes from the copy alone.
    gRouted.clear();
    const size_t messages = qvtest::PostedMessages().size();
    // Names province 3, which R already controls, so handling it must neither route an event nor
    // post a message.
    CKVEvent20 copy(_CKVEVT_PROVCHANGECONTROL_, C(kR)->GetId());
    copy.SetU32At14(3);
    copy.SetU8At18(1);
    C(kR)->HandleEvent(&copy);
    EXPECT_EQ(provinces[3].controller, C(kR));
    EXPECT_TRUE(gRouted.empty());
    EXPECT_EQ(qvtest::PostedMessages().size(), messages);
}

// --- Provinces, technologies, divisions ---

TEST_F(PuppetAndTradeTest, EntriesOutsideTheMapUnregisteredOrKnownTechnologiesChangeNothing)
{
    // Only the first of the two is put into R's blueprints, so one slot repeats what R knows and
    // the other brings something new.
    const uint32_t known = Tech(5002), fresh = Tech(5003);
    C(kR)->blueprints.AddTail(CObjectId(17, known));
    auto e = Answer(18, 2);
    // These fill the five slots from 40 to 56, the provinces that go from S to R. Read as signed,
    // the last one is -1. Only the first two may have an effect.
    const uint32_t entries[] = {5, 3, 0, uint32_t(kProvinces), 0xFFFFFFFFu};  // S's, another's, none, past, negative
    for (int i = 0; i < 5; ++i)
        e->SetU32(40 + 4 * i, entries[i]);
    // Slot 60 opens the provinces that go the other way, from R to S.
    e->SetU32(60, 6);  // R's own province toward S
    // Technologies for R start at 80 and those for S at 100.
    e->SetU32(80, known);
    e->SetU32(84, fresh);
    e->SetU32(88, 999999);  // no such technology
    e->SetU32(100, fresh);
    C(kR)->ExecuteTradeDeal(e.get(), C(kS));

    std::vector<std::pair<uint16_t, uint32_t>> got;
    for (const RoutedEvent& r : gRouted)
        if (r.type == _CKVEVT_PROVGIVEN_ || r.type == _CKVEVT_PROVCHANGECONTROL_)
            got.emplace_back(r.type, r.receiver);
    // The control change also goes to the network, so it is not heard in entry order.
    std::sort(got.begin(), got.end());
    // Pairs are sorted by type first and receiver second, so the expected list has to be written
    // in that order. Province 3 gives the control change, 5 the gift to R and 6 the gift to S; the
    // other entries give nothing.
    const std::vector<std::pair<uint16_t, uint32_t>> want = {
        {_CKVEVT_PROVCHANGECONTROL_, kR}, {_CKVEVT_PROVGIVEN_, kR}, {_CKVEVT_PROVGIVEN_, kS}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(provinces[5].owner, C(kR));
    EXPECT_EQ(provinces[3].controller, C(kR));
    EXPECT_EQ(provinces[6].owner, C(kS));
    // The known technology is still there once and the fresh one was added: 1 + 1 = 2.
    EXPECT_EQ(C(kR)->blueprints.GetCount(), 2);
    EXPECT_TRUE(C(kR)->blueprints.Contains(CObjectId(17, fresh)));
    EXPECT_TRUE(C(kS)->blueprints.Contains(CObjectId(17, fresh)));
    EXPECT_FALSE(C(kR)->blueprints.Contains(CObjectId(17, 999999)));
}

TEST_F(PuppetAndTradeTest, HandedOverDivisionsCostTheTakerByKindAndTheLastOneTakesItsUnit)
{
    // The number of days after which the date of the handed-over infantry falls, checked near the
    // end.
    GlobalData.misc.economy[46] = 12.0f;
    // Built like an army; only its naval division makes it a fleet for this test.
    CUnit* fleet = Army(kS);
    CDivision* ship = Division(fleet, true, 60.0f);
    CUnit* army = Army(kS);
    CDivision* infantry = Division(army, false, 80.0f);
    // A second division keeps the army alive after the infantry has left it.
    CDivision* stays = Division(army, false, 50.0f);
    CUnit* own = Army(kR);
    CDivision* given = Division(own, false, 100.0f);
    // Taken now because the units may be deleted later; after that only the ids can be used to ask
    // about them.
    const CObjectId armyId = army->GetId(), fleetId = fleet->GetId();
    C(kR)->manpower = C(kS)->manpower = 100.0f;

    auto e = Answer(18, 2);
    // A division is named by two values 20 bytes apart, its number at 120 and its kind at 140.
    // Both must match. R's own divisions use 160 and 180 in the same way.
    e->SetU32(120, ship->GetId().id);
    e->SetU32(140, ship->GetId().kind);
    e->SetU32(124, infantry->GetId().id);
    e->SetU32(144, infantry->GetId().kind);
    e->SetU32(128, stays->GetId().id);
    e->SetU32(148, stays->GetId().kind + 1);  // the right number of another kind
    e->SetU32(160, given->GetId().id);
    e->SetU32(180, given->GetId().kind);
    C(kR)->ExecuteTradeDeal(e.get(), C(kS));

    // S: refunds 20 x 0.6 and 20 x 0.8, pays 20 x 0.01 for the land division it takes.
    EXPECT_FLOAT_EQ(C(kS)->manpower, 100.0f + 12.0f + 16.0f - 0.2f);
    // R: pays 20 x 0.6 for the ship and 0.2 for the infantry, gets 20 back for its own division.
    EXPECT_FLOAT_EQ(C(kR)->manpower, 100.0f - 12.0f - 0.2f + 20.0f);
    EXPECT_EQ(ship->owner, C(kR));
    EXPECT_FLOAT_EQ(ship->strength, 60.0f);
    // A land division arrives with strength 1, so its taker pays 20 x 0.01 = 0.2. The ship keeps
    // its 60, and its taker pays 12.
    EXPECT_FLOAT_EQ(infantry->strength, 1.0f);
    EXPECT_FLOAT_EQ(infantry->organisation, 0.0f);
    EXPECT_TRUE(C(kR)->division_pool.Contains(ship));
    EXPECT_TRUE(C(kR)->division_pool.Contains(infantry));
    EXPECT_TRUE(C(kS)->division_pool.Contains(given));
    CGameDate due = Today();
    due.AddDays(12);
    EXPECT_EQ(infantry->date.TotalHours(), due.TotalHours());
    EXPECT_EQ(infantry->country_id, 0u);
    EXPECT_EQ(stays->unit, army);
    // The unit has left its owner's list but is not deleted yet, so its pointer may still be used
    // up to the scheduler run below.
    EXPECT_FALSE(C(kS)->units.Contains(fleet)) << "the fleet lost its only division";
    EXPECT_TRUE(C(kS)->units.Contains(army));
    EXPECT_FALSE(C(kR)->units.Contains(own));
    const CObjectId ownId = own->GetId();
    // The emptied units are deleted only when the due events run. From here on, fleet and own must
    // not be read through, so the checks look them up by id.
    Scheduler.RunDue();
    EXPECT_EQ(FindDynamicObject(fleetId), nullptr);
    EXPECT_EQ(FindDynamicObject(ownId), nullptr);
    EXPECT_NE(FindDynamicObject(armyId), nullptr);
}

// --- Refusals ---

TEST_F(PuppetAndTradeTest, OnlyAComputerRefuserRecordsTheProposerAndOnlyOnTheHost)
{
    PuppetTradeSession session;
    // With an open session isHost decides the branch; each case sets it.
    session.isOpen = 1;
    DirectPlaySession = &session;
    struct Case {
        const char* what;
        int32_t refuserKind;
        uint8_t host;
        bool recorded;
    };
    const Case cases[] = {
        {"a computer refuser on the host", kControllerComputer, 1, true},
        {"a computer refuser on a client", kControllerComputer, 0, false},
        {"a human refuser on the host", kControllerLocalHuman, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The records are deleted by hand before RemoveAll drops the nodes, so each case starts
        // with an empty list.
        for (CLinkedListNode<CTradeRefusal*>* n = C(kR)->trade_refusals.head; n; n = n->next)
            delete n->value;
        C(kR)->trade_refusals.RemoveAll();
        CountryControllerKind[kR] = k.refuserKind;
        session.isHost = k.host;
        // The same refusal twice must leave a single record with its counter at 0, neither a
        // second entry nor a raised count.
        for (int twice = 0; twice < 2; ++twice) {
            auto e = Answer(18, 1);
            C(kR)->ExecuteTradeDeal(e.get(), C(kS));
        }
        ASSERT_EQ(C(kR)->trade_refusals.GetCount(), k.recorded ? 1 : 0);
        if (k.recorded) {
            EXPECT_EQ(C(kR)->trade_refusals.head->value->country, kS);
            EXPECT_EQ(C(kR)->trade_refusals.head->value->counter, 0u);
        }
        // Only the refuser keeps a record; the country that proposed the deal has none in any
        // case.
        EXPECT_TRUE(C(kS)->trade_refusals.IsEmpty());
    }
    // The table of controllers is global, so R is put back to a computer player.
    CountryControllerKind[kR] = kControllerComputer;
}

// --- Leaving a war ---

TEST_F(PuppetAndTradeTest, LeavingAWarEndsItWithTheLastParticipantAndHandsBackAsTheFlagsSay)
{
    struct Case {
        const char* what;
        // The first hands occupied provinces back to their owners in both directions. The second
        // returns province 5 as well but gives S the ownership of province 6 that it holds.
        bool returnBoth, cede;
        uint8_t keepsOccupied;
        CCountry* prov5Owner;  // S's province 5 that R holds
        CCountry* prov5Controller;
        CCountry* prov6Owner;  // R's province 6 that S holds
        CCountry* prov6Controller;
    };
    // The last row asks for a return both ways, yet ends like the third row: the flag that keeps
    // occupied provinces wins over the request.
    const Case cases[] = {
        {"returning both ways", true, false, 0, C(kS), C(kS), C(kR), C(kR)},
        {"ceding to the enemy", false, true, 0, C(kS), C(kS), C(kS), C(kS)},
        {"keeping what each holds", false, false, 0, C(kS), C(kR), C(kR), C(kS)},
        {"an owner that keeps its occupied provinces", true, false, 1, C(kS), C(kR), C(kR), C(kS)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GlobalData.wars.DeleteAll();
        // Each case starts from the same crossed occupation, R in province 5 and S in province 6.
        provinces[5].SetController(C(kR), 0);
        provinces[6].SetController(C(kS), 0);
        // Set on both countries, since each of them owns one of the two occupied provinces.
        C(kR)->blocks_province_return = C(kS)->blocks_province_return = k.keepsOccupied;
        // One country on each side, so R's leaving empties its side and must end the war.
        CWar* war = War({kR}, {kS});
        C(kR)->LeaveWarWith(C(kS), k.returnBoth, k.cede);
        EXPECT_FALSE(WarListed(war)) << "the side lost its last participant";
        EXPECT_EQ(C(kR)->diplomacy->FindWarWith(kS), nullptr);
        EXPECT_EQ(provinces[5].owner, k.prov5Owner);
        EXPECT_EQ(provinces[5].controller, k.prov5Controller);
        EXPECT_EQ(provinces[6].owner, k.prov6Owner);
        EXPECT_EQ(provinces[6].controller, k.prov6Controller);
        // Ceding changes an owner, so both are put back for the next case. The controllers are set
        // again at the top of the loop.
        provinces[5].SetOwner(C(kS), 0);
        provinces[6].SetOwner(C(kR), 0);
    }
}

TEST_F(PuppetAndTradeTest, ALeaderLeavingHandsTheSideToThePlayerAndAWarWithoutOneDoesNothing)
{
    CountryControllerKind[3] = kControllerLocalHuman;
    // Country 3 stands last, behind computer player 4, so its becoming leader shows that the human
    // is preferred over the order in the list.
    CWar* war = War({kR, 4, 3}, {kS});
    C(kR)->LeaveWarWith(C(kS), true, false);
    EXPECT_TRUE(WarListed(war));
    EXPECT_EQ(war->attackers->GetLeader(), 3u);
    EXPECT_FALSE(war->attackers->members.Contains(kR));
    C(5)->LeaveWarWith(C(kS), true, false);  // 5 fights no war
    EXPECT_TRUE(WarListed(war));
    // Countries 4 and 3 remain; the call for 5 took nobody out.
    EXPECT_EQ(war->attackers->members.GetCount(), 2);
    CountryControllerKind[3] = kControllerComputer;
}

// --- Puppet regime ---

TEST_F(PuppetAndTradeTest, APuppetGivesUpCoresTiesAndWarsButKeepsItsCapital)
{
    // R = 1 owns 1, 6 and 7, its capital at 1; S claims 1 and 6 as cores and 7 as a claim.
    C(kR)->capital = 1;
    for (uint32_t p : {1u, 6u, 7u})
        provinces[p].SetOwner(C(kR), 0);
    // The capital is among S's cores on purpose: being a core must not be enough to take it.
    C(kS)->core_provinces.AddTail(1);
    C(kS)->core_provinces.AddTail(6);
    C(kS)->claimed_provinces.AddTail(7);
    // R's old alliance with 3 and 5, S's with 4; embargoes and hostility between R and 4.
    CAlliance* old = Alliance({kR, 3, 5});
    CAlliance* masters = Alliance({kS, 4});
    // Country 4 will be R's ally through S, so the embargoes in both directions and the hostility
    // entry have to go.
    C(kR)->ai_prefs.trade.embargo.AddTail(4);
    C(4)->ai_prefs.tech_sharing.embargo.AddTail(kR);
    C(kR)->ai_prefs.resistance.Append({4, 30});
    C(kR)->ai_prefs.trade.embargo.AddTail(6);  // 6 is in neither alliance: it stays
    // Foreign ties: 3 guarantees and has a pact with R; 6 is R's puppet in the old alliance.
    C(3)->diplomacy->relations[kR].date = Today();
    C(3)->diplomacy->relations[kR].non_aggression = 1;
    C(3)->diplomacy->relations[kR].military_access = 1;
    C(kR)->military_control[5] = 1;
    C(6)->diplomacy->puppet_master = kR;
    // Membership is held twice, in the alliance's list and in the country's pointer, and both are
    // set here to agree.
    old->members.AddTail(6);
    C(6)->SetAlliance(old);
    // R fights S and, on another war, 5: R holds S's province 5, country 5 holds R's province 3.
    CWar* withS = War({kS}, {kR});
    // S is not in this war, so it shows how R's wars with third countries end.
    CWar* withFive = War({5}, {kR});
    provinces[5].SetController(C(kR), 0);
    provinces[3].SetOwner(C(kR), 0);
    provinces[3].SetController(C(5), 0);

    // Action 16 with reply 2 makes R the puppet of S. The 0 before the null id marks an ordinary
    // puppet; the next test passes 1 there for one that was handed over.
    CKVEvent232 e(_CKVEVT_DIPLOMATIC_EVENT_, C(kR)->GetId(), 16, 2, kS, kR, 0, kNullId);
    C(kR)->ExecutePuppetRegime(&e, C(kS));

    EXPECT_EQ(provinces[1].owner, C(kR)) << "the capital stays";
    EXPECT_EQ(provinces[6].owner, C(kS));
    EXPECT_EQ(provinces[7].owner, C(kS));
    EXPECT_EQ(C(kR)->alliance, masters);
    EXPECT_TRUE(masters->members.Contains(kR));
    EXPECT_FALSE(old->members.Contains(kR));
    EXPECT_FALSE(C(kR)->ai_prefs.trade.embargo.Contains(4));
    EXPECT_FALSE(C(4)->ai_prefs.tech_sharing.embargo.Contains(kR));
    EXPECT_TRUE(C(kR)->ai_prefs.resistance.IsEmpty());
    EXPECT_TRUE(C(kR)->ai_prefs.trade.embargo.Contains(6));
    EXPECT_EQ(C(kR)->diplomacy->puppet_master, kS);
    // S gains the access to R that country 3 loses in the next check.
    EXPECT_EQ(C(kS)->diplomacy->relations[kR].military_access, 1);
    EXPECT_EQ(C(3)->diplomacy->relations[kR].military_access, 0);
    EXPECT_FALSE(C(3)->diplomacy->relations[kR].IsGuaranteed());
    EXPECT_EQ(C(kR)->military_control[5], 0);
    // A lower bound and not an exact value, because the event itself adds 2.5 and the return of
    // province 5 adds more.
    EXPECT_GE(C(kS)->belligerence, 2.5f);  // and what retaking province 5 adds
    EXPECT_FLOAT_EQ(C(kR)->diplomacy->relations[kS].GetValue(), 200.0f);
    EXPECT_FLOAT_EQ(C(kS)->diplomacy->relations[kR].GetValue(), 200.0f);
    EXPECT_FALSE(WarListed(withS));
    EXPECT_FALSE(WarListed(withFive));
    EXPECT_EQ(provinces[5].controller, C(kS)) << "the war with the master hands back both ways";
    EXPECT_EQ(provinces[3].owner, C(5)) << "the other enemy keeps what it holds";
    // The pact is cancelled by a free event to its partner; R's puppet leaves the old alliance.
    EXPECT_EQ(Scheduler.GetTotalCount(), 1u);
    ASSERT_EQ(CountRouted(_CKVEVT_EXEC_LEAVE_ALLIANCE_), 1u);
    EXPECT_EQ(qvtest::PostedMessages().back().number, 12);
}

TEST_F(PuppetAndTradeTest, APuppetOfAMasterWithoutAnAllianceEndsUpInNone)
{
    CAlliance* old = Alliance({kR, 3, 5});
    // S belongs to no alliance here, so R has to leave its old one without joining another.
    CKVEvent232 e(_CKVEVT_DIPLOMATIC_EVENT_, C(kR)->GetId(), 16, 2, kS, kR, 1, kNullId);
    C(kR)->ExecutePuppetRegime(&e, C(kS));
    EXPECT_EQ(C(kR)->alliance, nullptr);
    EXPECT_FALSE(old->members.Contains(kR));
    EXPECT_FLOAT_EQ(C(kS)->belligerence, 0.0f) << "a handed-over puppet costs no belligerence";
}

TEST_F(PuppetAndTradeTest, TwoPuppetActionsLeaveOneFavoredRecordOnEachList)
{
    // An older record with value 5 for the same partner. It must be replaced by the one with 100,
    // not kept beside it.
    C(kR)->ai_prefs.trade.favored.Append({kS, 5});
    for (int twice = 0; twice < 2; ++twice) {
        CKVEvent232 e(_CKVEVT_DIPLOMATIC_EVENT_, C(kR)->GetId(), 16, 2, kS, kR, 0, kNullId);
        C(kR)->ExecutePuppetRegime(&e, C(kS));
    }
    for (const CAIPrefs* prefs : {&C(kR)->ai_prefs, &C(kS)->ai_prefs}) {
        // Each side's lists must name the other country, so the partner is chosen by whose
        // preferences are being looked at.
        const uint32_t partner = prefs == &C(kR)->ai_prefs ? kS : kR;
        EXPECT_EQ(prefs->trade.favored.GetCount(), 1);
        EXPECT_EQ(prefs->tech_sharing.favored.GetCount(), 1);
        // Together with the count of 1 above, this proves that the only entry is the partner with
        // value 100.
        EXPECT_EQ(FavoredCount(prefs->trade.favored, partner, 100), 1);
        EXPECT_EQ(FavoredCount(prefs->tech_sharing.favored, partner, 100), 1);
    }
    // The records do not pile up, but the cost does: 2 x 2.5 = 5.
    EXPECT_FLOAT_EQ(C(kS)->belligerence, 5.0f);
}

TEST_F(PuppetAndTradeTest, PuppetsFollowTheirMasterOnlyOnTheHostAndABadMemberIsReported)
{
    PuppetTradeSession session;
    session.isOpen = 1;
    DirectPlaySession = &session;
    GameConstants.diplomacy.on[7] = 1;
    // R has two puppets of its own, 6 and 4, which gives the two scheduled events expected on the
    // host.
    C(6)->diplomacy->puppet_master = kR;
    C(4)->diplomacy->puppet_master = kR;
    CAlliance* masters = Alliance({kS});
    masters->members.AddTail(200);  // names no country
    // The client pass comes first and schedules nothing, so 4 and 6 are still there to follow R in
    // the host pass.
    for (uint8_t host : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(host));
        session.isHost = host;
        // Both counters start at zero in each pass, so the numbers below belong to one execution.
        Scheduler.DeleteAll();
        ExternalErrorCount = 0;
        CKVEvent232 e(_CKVEVT_DIPLOMATIC_EVENT_, C(kR)->GetId(), 16, 2, kS, kR, 0, kNullId);
        C(kR)->ExecutePuppetRegime(&e, C(kS));
        // The bad member is reported once on a client as well as on the host; only the puppets'
        // following depends on the role.
        EXPECT_EQ(ExternalErrorCount, 1);
        EXPECT_EQ(Scheduler.GetTotalCount(), host ? 2u : 0u);
    }
}

TEST_F(PuppetAndTradeTest, AMissingTargetOrAPuppetOfItselfChangesNothing)
{
    // The event is received by R but names 300 as its target, which is no country, so the executor
    // has to stop before it changes S or R.
    CKVEvent232 missing(_CKVEVT_DIPLOMATIC_EVENT_, C(kR)->GetId(), 16, 2, kS, 300, 0, kNullId);
    C(kR)->ExecutePuppetRegime(&missing, C(kS));
    // Sender, target and master are all R here.
    CKVEvent232 self(_CKVEVT_DIPLOMATIC_EVENT_, C(kR)->GetId(), 16, 2, kR, kR, 0, kNullId);
    C(kR)->ExecutePuppetRegime(&self, C(kR));
    EXPECT_EQ(C(kR)->diplomacy->puppet_master, 0u);
    EXPECT_FLOAT_EQ(C(kS)->belligerence, 0.0f);
    EXPECT_TRUE(qvtest::PostedMessages().empty());
}

}  // namespace
