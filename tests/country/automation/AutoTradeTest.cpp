// Automatic trade diplomacy: which agreements are cancelled, to whom a proposal goes and what it
// holds, the help to allies and puppets, and the blueprints; read from the events the tasks send.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "country/DiplomacyFixture.h"
#include "country/automation/AutoTrade.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/ResourceIndex.h"
#include "country/diplomacy/Treaty.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/Technology.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "platform/Random.h"
#include "units/SmallWorldFixture.h"

namespace {

// Runs country 1's trade automation in a small prepared world and checks the diplomatic events
// that come out. These leave by two ways: proposals, gifts and blueprints pass a routing observer
// that copies their bytes into gAutoTradeSent, while cancellations wait in Scheduler until a test
// pops them. The tables of cases, save the blueprint one, tear the world down and build it again
// before each entry, then apply one change and run one pass. The fixtures build on one another:
// the base cuts ties and sets worths to 1, the derived ones add matching needs or an ally in want.
constexpr uint32_t kSelf = 1;
// Byte offset of each good's float, indexed by resource. The six floats fill bytes 200 to 223
// without a gap but not in index order: the last index sits first, at 200. The agreement byte
// follows directly at 224.
constexpr int kAmountAt[kResourceCount] = {204, 208, 216, 212, 220, 200};

/** The bytes of a diplomatic event as it left. */
struct SentOffer {
    std::vector<uint8_t> data;
    // Copies the bytes out with memcpy because fields such as 14, 22 and 26 are not on 4-byte
    // boundaries, so reading through a cast pointer would be undefined. The at() call throws if
    // the offset lies beyond the event's data, which makes a too short event fail the test.
    uint32_t U32(int at) const
    {
        uint32_t v;
        std::memcpy(&v, &data.at(at), 4);
        return v;
    }
    float Amount(int good) const
    {
        float f;
        std::memcpy(&f, &data.at(kAmountAt[good]), 4);
        return f;
    }
    uint32_t Action() const { return U32(14); }
    uint32_t Sender() const { return U32(22); }
    uint32_t Target() const { return U32(26); }
    uint8_t Agreement() const { return data.at(224); }
    uint32_t TechForReceiver(int k) const { return U32(80 + 4 * k); }
};

// Kept at namespace scope so that the free function used as observer can reach it. SetUp empties
// it; a test that runs several passes in one world must clear it itself between them.
std::vector<SentOffer> gAutoTradeSent;
// Copies the data rather than keeping the event, so a record can be read after the event itself is
// gone. Events of other types are ignored, which lets the tests count entries directly.
void NoteAutoTradeEvent(const CKVEvent& event)
{
    if (event.GetType() == _CKVEVT_DIPLOMATIC_EVENT_)
        gAutoTradeSent.push_back({std::vector<uint8_t>(event.data, event.data + event.GetDataSize())});
}

class AutoTradeTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        // The random state is taken before a case can reseed the generator and goes back in
        // TearDown, so the seeds chosen here do not carry over into other tests.
        savedRandom = plat::RandomState();
        gAutoTradeSent.clear();
        RouteObserver = NoteAutoTradeEvent;
        CountryTable[3]->GetDiplomacy()->GetRelation(1)->allied = 0;  // no ties unless a case makes them
        for (uint32_t i = 1; i <= 3; ++i)
            for (int g = 0; g < kResourceCount; ++g)
                C(i)->resource_value[g] = 1.0f;
        // With worths of 1 for the countries and for the game, a good's worth equals its amount,
        // so the expected figures in the cases can be worked out from amounts alone.
        for (float& v : GlobalData.resourceValues)
            v = 1.0f;
        // Value 22 is the lowest partner factor that still gets a proposal, and value 23 the
        // lowest treaty factor that is kept. At 0.5, the cases use 0.4 to fall below the first,
        // and 0.49 and 0.5 to stand on either side of the second.
        GameConstants.trade.value[22] = 0.5f;
        GameConstants.trade.value[23] = 0.5f;
        GameConstants.trade.value[16] = 1.0f;
        // RunAITradeAutomation does nothing while this flag is false. FirstDaysFlag, when set,
        // narrows proposals to favoured partners that have a tie, so it stays off unless a case is
        // about that.
        StartupPeriodFlag = true;
        FirstDaysFlag = false;
    }
    void TearDown() override
    {
        // The observer is removed before anything else is dismantled, so nothing routed during the
        // cleanup can be recorded.
        RouteObserver = nullptr;
        Scheduler.DeleteAll();
        GlobalData.treaties.DeleteAll();
        for (CTechApplication* t : techs)
            delete t;
        for (int32_t& kind : CountryControllerKind)
            kind = kControllerComputer;
        for (float& v : GlobalData.resourceValues)
            v = 0.0f;
        StartupPeriodFlag = false;
        FirstDaysFlag = false;
        plat::SeedRandom(savedRandom);
        SmallWorldFixture::TearDown();
    }

    static CCountry* C(uint32_t id) { return CountryTable[id]; }
    // Relations are stored per side, so both must be set for the alliance to hold from either end.
    static void Ally(uint32_t a, uint32_t b)
    {
        C(a)->GetDiplomacy()->GetRelation(b)->allied = 1;
        C(b)->GetDiplomacy()->GetRelation(a)->allied = 1;
    }
    // The link is stored on the puppet alone, and the puppet is the first argument. A master of 0
    // means the country is free, which is how the blueprint test undoes this call.
    static void MakePuppet(uint32_t puppet, uint32_t master) { C(puppet)->GetDiplomacy()->puppet_master = master; }
    static CGameDate DaysFromNow(int32_t days)
    {
        CGameDate d = Today();
        d.AddDays(days);
        return d;
    }

    /** A trade treaty in the game's list; `goods` by resource index, the treaty's own sign. */
    static CTreaty* Treaty(uint32_t first, uint32_t second, std::vector<std::pair<int, float>> goods,
                           float efficiency = 1.0f, uint8_t firstFlag = 1, uint8_t secondFlag = 1)
    {
        auto* t = new CTreaty(kTreatyTrade);
        t->SetFirstCountry(first);
        t->SetSecondCountry(second);
        // A positive amount flows from the second country to the first, a negative one the other
        // way. So {oil, 10} with country 1 second means that it gives 10 oil, and {oil, -10} with
        // country 1 first means the same.
        for (auto [g, a] : goods)
            t->SetAmount(g, a);
        t->efficiency = efficiency;
        // The "first flag" and "second flag" named in the cases are these two fields. Without the
        // second, the treaty is left alone unless the partner is at war; without the first, a
        // random draw decides or multiplies the badness.
        t->mergeable = firstFlag;
        t->cancellable = secondFlag;
        // The list holds the treaty from here on and TearDown deletes it there. A test that takes
        // one out of the list must delete it itself.
        GlobalData.treaties.AddTail(t);
        return t;
    }

    /** The cancellations queued for the host, by the treaty they name. */
    static std::vector<CObjectId> QueuedCancels()
    {
        std::vector<CObjectId> out;
        // Pops until the queue is empty and deletes what it pops, so a second call reports only
        // what was queued since the first. Events of other kinds are dropped along the way.
        while (CKVEvent* e = Scheduler.Pop()) {
            // The 22 compared here is the action, read at offset 14. Below, 22 is also the offset
            // of the sender. The treaty's identifier is read at offset 34.
            if (e->GetType() == _CKVEVT_DIPLOMATIC_EVENT_ && e->GetU32(14) == 22u) {
                EXPECT_EQ(e->GetU32(18), 3u);
                EXPECT_EQ(e->GetU32(22), kSelf);
                out.push_back(e->GetId(34));
            }
            delete e;
        }
        return out;
    }

    // The fixture keeps the pointer and frees it in TearDown. Returning the number lets a test
    // declare its technologies and name their identifiers in one line.
    uint32_t Tech(uint32_t number, int32_t category = 0)
    {
        auto* t = new CTechApplication;
        t->SetId(CObjectId(kKindTechnology, number));
        t->category = category;
        techs.push_back(t);
        return number;
    }

    /** A seed whose first draw satisfies the test. */
    static uint32_t SeedWhere(const std::function<bool(int)>& wanted)
    {
        // Has no upper limit, so the test passed in must be one that some seed can meet. The
        // search leaves the generator one draw further on, so the caller has to seed again with
        // the result, right before the pass whose first draw it means to steer.
        for (uint32_t seed = 1;; ++seed) {
            plat::SeedRandom(seed);
            if (wanted(plat::Random()))
                return seed;
        }
    }

    std::vector<CTechApplication*> techs;
    uint32_t savedRandom = 1;
};

TEST_F(AutoTradeTest, CancellingAgreements)
{
    struct Case {
        const char* name;
        std::function<CTreaty*(AutoTradeTest&)> setup;
        bool cancelled;
    };
    // A deal is cancelled once its badness passes 4. A given good counts for the smaller of the
    // amount given and the amount wanted per day, and what is received is taken off. The flags,
    // the treaty factor, embargoes and puppet ties are tested apart from that sum.
    const Case cases[] = {
        {"a treaty without the second flag, partner at peace, is left alone whatever its factor",
         [](AutoTradeTest&) { return Treaty(2, kSelf, {}, 0.1f, 1, 0); }, false},
        {"a partner at war opens a treaty without the second flag: its low factor cancels it",
         [](AutoTradeTest&) {
             War(kSelf, 2);
             return Treaty(2, kSelf, {}, 0.1f, 1, 0);
         },
         true},
        {"a factor below trade value 23 cancels whatever the goods",
         [](AutoTradeTest&) { return Treaty(2, kSelf, {{kResourceOil, -50.0f}}, 0.49f); }, true},
        {"a factor of 0 with no minimum set cancels a deal that gives, without dividing by it",
         [](AutoTradeTest&) {
             // With the minimum at 0, a factor of 0 is not below it, so the case gets past the
             // plain factor check and reaches the weighing of the goods, where a division by the
             // factor would go wrong.
             GameConstants.trade.value[23] = 0.0f;
             return Treaty(2, kSelf, {{kResourceOil, 1.0f}}, 0.0f);
         },
         true},
        {"a factor at trade value 23 with nothing given is kept",
         [](AutoTradeTest&) { return Treaty(2, kSelf, {{kResourceOil, -5.0f}}, 0.5f); }, false},
        {"a partner under this country's trade embargo",
         [](AutoTradeTest&) {
             C(kSelf)->ai_prefs.trade.embargo.AddTail(2);
             return Treaty(2, kSelf, {});
         },
         true},
        {"a trade date still to come skips the treaty",
         [](AutoTradeTest&) {
             C(kSelf)->ai_prefs.trade.embargo.AddTail(2);
             // The embargo alone would cancel, as the case before shows; adding the date proves
             // that a waiting date is honoured ahead of it.
             C(kSelf)->trade_dates[2] = DaysFromNow(1);
             return Treaty(2, kSelf, {});
         },
         false},
        {"giving 10 oil wanted 5 a day: badness 5 over the threshold 4",
         [](AutoTradeTest&) {
             // min(10 given, 5 wanted) = 5, which is over 4.
             C(kSelf)->desired_correction[kResourceOil] = 5.0f;
             return Treaty(2, kSelf, {{kResourceOil, 10.0f}});
         },
         true},
        {"the same as the first country is halved to 2.5",
         [](AutoTradeTest&) {
             // The same flow as the case before, written from the other end: country 1 is now
             // first, so the sign is turned. The badness of 5 is halved to 2.5 and stays under 4.
             C(kSelf)->desired_correction[kResourceOil] = 5.0f;
             return Treaty(kSelf, 2, {{kResourceOil, -10.0f}});
         },
         false},
        {"supplies given never count, and what is received lowers the badness to 3",
         [](AutoTradeTest&) {
             // Supplies would add 50 if they counted. Oil gives min(6, 8) = 6, and the 3 metal
             // received bring it down to 3, under the threshold. The next case drops the metal and
             // the supplies and keeps the 6.
             C(kSelf)->desired_correction[kResourceSupplies] = 50.0f;
             C(kSelf)->desired_correction[kResourceOil] = 8.0f;
             return Treaty(2, kSelf, {{kResourceSupplies, 50.0f}, {kResourceOil, 6.0f}, {kResourceMetal, -3.0f}});
         },
         false},
        {"the oil alone makes 6",
         [](AutoTradeTest&) {
             C(kSelf)->desired_correction[kResourceOil] = 8.0f;
             return Treaty(2, kSelf, {{kResourceOil, 6.0f}});
         },
         true},
        {"a spare good received while the stock is over its limit cancels",
         [](AutoTradeTest&) {
             // A negative wish means the good is already spare. Receiving more of it while stock
             // is being lost over the limit brings only waste, so the deal goes although nothing
             // is given.
             C(kSelf)->desired_correction[kResourceMetal] = -2.0f;
             C(kSelf)->SetLine(CCountry::kLineOverLimitLoss, kResourceMetal, 1.0f);
             return Treaty(2, kSelf, {{kResourceMetal, -3.0f}});
         },
         true},
        {"a master giving its puppet what the puppet needs keeps the deal",
         [](AutoTradeTest&) {
             MakePuppet(2, kSelf);
             return Treaty(kSelf, 2, {{kResourceOil, -5.0f}});
         },
         false},
        {"a master receiving from its puppet cancels",
         [](AutoTradeTest&) {
             MakePuppet(2, kSelf);
             return Treaty(kSelf, 2, {{kResourceOil, 5.0f}});
         },
         true},
        {"a master giving its puppet what the puppet has plenty of cancels",
         [](AutoTradeTest&) {
             // The puppet wants no oil and its stock of 100 lies above its critical line of 40,
             // though still below the desired 200. That is enough to count as plenty. Country 1 is
             // the second party here, so the positive amount is its gift.
             MakePuppet(2, kSelf);
             C(2)->desired_correction[kResourceOil] = -1.0f;
             C(2)->stockpile[kResourceOil] = 100.0f;
             C(2)->SetLine(CCountry::kLineCriticalStockpile, kResourceOil, 40.0f);
             C(2)->SetLine(CCountry::kLineDesiredStockpile, kResourceOil, 200.0f);
             return Treaty(2, kSelf, {{kResourceOil, 5.0f}});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once and will run TearDown at the end, so calling
        // them in this order keeps the pairs matched. Countries have to be looked up again through
        // C() afterwards, which is why the setups take no pointers with them.
        TearDown();
        SetUp();
        CTreaty* t = c.setup(*this);
        C(kSelf)->AutoCancelTradeAgreements();
        const std::vector<CObjectId> cancels = QueuedCancels();
        if (c.cancelled) {
            ASSERT_EQ(cancels.size(), 1u);
            EXPECT_EQ(cancels[0], t->GetId());
        } else {
            EXPECT_TRUE(cancels.empty());
        }
    }
}

TEST_F(AutoTradeTest, ATreatyWithoutTheFirstFlagIsCancelledByHalfChanceElseQuadrupled)
{
    struct Case {
        const char* name;
        bool drawBelow50;
        float oilGiven;  // wanted 5 a day; badness = min(given, 5)
        bool cancelled;
    };
    // The draw is taken modulo 100. Below 50 the treaty is cancelled outright, even at no cost;
    // otherwise its badness is multiplied by 4 and held against the threshold of 4. So 2 becomes 8
    // and is cancelled, 0.5 becomes 2 and is kept, and 0 stays 0.
    const Case cases[] = {
        {"a low draw cancels a deal that costs nothing", true, 0.0f, true},
        {"a high draw keeps a deal that costs nothing", false, 0.0f, false},
        {"a high draw makes badness 2 into 8, over 4", false, 2.0f, true},
        {"a high draw makes badness 0.5 into 2, kept", false, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        C(kSelf)->desired_correction[kResourceOil] = 5.0f;
        Treaty(2, kSelf, {{kResourceOil, c.oilGiven}}, 1.0f, 0, 1);
        // Seeded last, after the world and the treaty are in place, so that the pass under test
        // makes the first draw.
        plat::SeedRandom(SeedWhere([&](int r) { return (r % 100 < 50) == c.drawBelow50; }));
        C(kSelf)->AutoCancelTradeAgreements();
        EXPECT_EQ(QueuedCancels().size(), c.cancelled ? 1u : 0u);
    }
}

TEST_F(AutoTradeTest, TheCancellationsFollowTheListAsItStandsAtEachPass)
{
    // Every treaty below would be cancelled (an embargo on both partners) if it were the country's.
    C(kSelf)->ai_prefs.trade.embargo.AddTail(2);
    C(kSelf)->ai_prefs.trade.embargo.AddTail(3);
    auto pact = [](uint32_t a, uint32_t b, int32_t type) {
        auto* t = new CTreaty(type);
        t->SetFirstCountry(a);
        t->SetSecondCountry(b);
        GlobalData.treaties.AddTail(t);
        return t;
    };
    CTreaty* first = Treaty(3, kSelf, {});
    pact(kSelf, 2, kTreatyNonAggression);
    pact(kSelf, 3, kTreatyPeace);
    Treaty(2, 3, {});                                   // between two others
    Treaty(kSelf, kSelf, {});                           // with itself
    // The identifier lies past the end of the country table, so the pass has to reject it before
    // using it as an index.
    Treaty(kSelf, uint32_t(kCountryTableSize) + 5, {}); // with no country of the table
    CTreaty* second = Treaty(kSelf, 2, {});
    C(kSelf)->AutoCancelTradeAgreements();
    // Only trade treaties between country 1 and another country of the table are named, in list
    // order. The cancellations are merely queued and never carried out here, so both treaties stay
    // listed and the second one turns up again in the next pass.
    EXPECT_EQ(QueuedCancels(), (std::vector<CObjectId>{first->GetId(), second->GetId()}));

    // A treaty listed, and one gone, since the last pass.
    CTreaty* third = Treaty(2, kSelf, {});
    GlobalData.treaties.Remove(first);
    delete first;
    C(kSelf)->AutoCancelTradeAgreements();
    EXPECT_EQ(QueuedCancels(), (std::vector<CObjectId>{second->GetId(), third->GetId()}));

    // The other side's pass sees the same treaties from its end.
    C(2)->ai_prefs.trade.embargo.AddTail(kSelf);
    C(2)->ai_prefs.trade.embargo.AddTail(3);
    C(2)->AutoCancelTradeAgreements();
    // QueuedCancels cannot be used here because it expects country 1 as the sender. The partners
    // at offset 26 follow the list: the treaty between 2 and 3, then the two remaining ones with
    // country 1.
    std::vector<uint32_t> partners;
    while (CKVEvent* e = Scheduler.Pop()) {
        if (e->GetType() == _CKVEVT_DIPLOMATIC_EVENT_ && e->GetU32(14) == 22u)
            partners.push_back(e->GetU32(26));
        delete e;
    }
    EXPECT_EQ(partners, (std::vector<uint32_t>{3u, kSelf, kSelf}));
}

// Country 1 wants 10 oil a day and can spare 10 metal; country 2 the other way round.
class AutoTradeOfferTest : public AutoTradeTest {
protected:
    void SetUp() override
    {
        AutoTradeTest::SetUp();
        Wants(kSelf, 10.0f, -10.0f);
        Wants(2, -10.0f, 10.0f);
    }
    // A positive figure is a daily want and a negative one a daily surplus.
    static void Wants(uint32_t id, float oil, float metal)
    {
        C(id)->desired_correction[kResourceOil] = oil;
        C(id)->desired_correction[kResourceMetal] = metal;
    }
    // Checks the action and sender of each recorded event on the way, so a gift or another
    // country's event would fail the test instead of passing as a proposal.
    std::vector<uint32_t> ProposedTo() const
    {
        std::vector<uint32_t> out;
        for (const SentOffer& s : gAutoTradeSent) {
            EXPECT_EQ(s.Action(), 21u);
            EXPECT_EQ(s.Sender(), kSelf);
            out.push_back(s.Target());
        }
        return out;
    }
};

TEST_F(AutoTradeOfferTest, TheProposalTakesWhatIsWantedAndGivesWhatIsSpare)
{
    C(kSelf)->AutoOfferTradeAgreement();
    ASSERT_EQ(gAutoTradeSent.size(), 1u);
    const SentOffer& s = gAutoTradeSent[0];
    EXPECT_EQ(s.Action(), 21u);
    EXPECT_EQ(s.Target(), 2u);
    EXPECT_EQ(s.Agreement(), 1);
    // In a proposal, negative amounts are what the sender takes and positive ones what it gives.
    // Both sides match at 10, and with worths of 1 the 10 metal pay exactly for the 10 oil.
    EXPECT_FLOAT_EQ(s.Amount(kResourceOil), -10.0f);
    EXPECT_FLOAT_EQ(s.Amount(kResourceMetal), 10.0f);
    for (int g : {kResourceEnergy, kResourceRareMaterials, kResourceMoney, kResourceSupplies})
        EXPECT_EQ(s.Amount(g), 0.0f);
}

TEST_F(AutoTradeOfferTest, WhoIsProposedTo)
{
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::vector<uint32_t> targets;
    };
    // In the base world country 2 is the one suitable partner, so an empty target list means that
    // the change ruled it out, and {2} that the change did not matter.
    const Case cases[] = {
        {"a puppet proposes nothing", [] { MakePuppet(kSelf, 3); }, {}},
        {"a partner with a puppet master is passed over", [] { MakePuppet(2, 3); }, {}},
        {"at war", [] { War(kSelf, 2); }, {}},
        {"under this country's embargo", [] { C(kSelf)->ai_prefs.trade.embargo.AddTail(2); }, {}},
        {"under the partner's embargo", [] { C(2)->ai_prefs.trade.embargo.AddTail(kSelf); }, {}},
        {"a partner factor below trade value 22", [] { C(kSelf)->country_factor[2] = 0.4f; }, {}},
        {"a trade date still to come", [] { C(kSelf)->trade_dates[2] = DaysFromNow(2); }, {}},
        {"nothing to give in return", [] { Wants(kSelf, 10.0f, 0.0f); }, {}},
        {"nothing to take", [] { Wants(2, 0.0f, 10.0f); }, {}},
        {"only 0.05 to take", [] { Wants(2, -0.05f, 10.0f); }, {}},
        {"the partner's own waiting date exactly trade value 0 days ahead",
         [] {
             // The date is one the partner holds against country 1. Only a date exactly 3 days
             // ahead rules the partner out; the next case, at 2 days, gets its proposal.
             GameConstants.trade.integer[0] = 3;
             C(2)->trade_dates[kSelf] = DaysFromNow(3);
         },
         {}},
        {"a waiting date a day off that is no reason",
         [] {
             GameConstants.trade.integer[0] = 3;
             C(2)->trade_dates[kSelf] = DaysFromNow(2);
         },
         {2}},
        {"the better of two partners",
         [] {
             Wants(3, -20.0f, 20.0f);
             C(kSelf)->GetDiplomacy()->GetRelation(3)->value = 100.0f;
         },
         {3}},
        {"a human partner offered to 5 days ago ends the pass, though 2 was found before",
         [] {
             // Candidates are taken in identifier order, so country 2 has been found by the time 3
             // is reached. A player approached lately stops the whole pass, not just that
             // candidate, and the earlier find is thrown away with it.
             Wants(3, -10.0f, 10.0f);
             CountryControllerKind[3] = kControllerRemoteHuman;
             C(kSelf)->trade_dates[3] = DaysFromNow(-5);
         },
         {}},
        {"the same in trade panic goes on",
         [] {
             Wants(3, -10.0f, 10.0f);
             CountryControllerKind[3] = kControllerRemoteHuman;
             C(kSelf)->trade_dates[3] = DaysFromNow(-5);
             C(kSelf)->trade_panic_any = 1;
         },
         {2}},
        {"a human partner offered to 14 days ago is considered",
         [] {
             // Shows that the 14-day-old offer no longer stops the pass. The proposal still goes
             // to country 2, so it is the fact that something is sent that matters here.
             Wants(3, -10.0f, 10.0f);
             CountryControllerKind[3] = kControllerRemoteHuman;
             C(kSelf)->trade_dates[3] = DaysFromNow(-14);
         },
         {2}},
        {"the opening period: a partner that is not favoured", [] { FirstDaysFlag = true; }, {}},
        {"the opening period: favoured but no tie",
         [] {
             // During the opening period being favoured is not enough: the partner must also
             // border on country 1 or already trade with it. The next two cases add one of these
             // each.
             FirstDaysFlag = true;
             C(kSelf)->ai_prefs.trade.favored.Append({2, 5});
         },
         {}},
        {"the opening period: favoured and neighbouring",
         [] {
             FirstDaysFlag = true;
             C(kSelf)->ai_prefs.trade.favored.Append({2, 5});
             C(kSelf)->border_countries[2] = 1;
         },
         {2}},
        {"the opening period: favoured and already trading",
         [] {
             FirstDaysFlag = true;
             C(kSelf)->ai_prefs.trade.favored.Append({2, 5});
             C(kSelf)->GetDiplomacy()->GetRelation(2)->trade = 1;
         },
         {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.setup();
        C(kSelf)->AutoOfferTradeAgreement();
        EXPECT_EQ(ProposedTo(), c.targets);
    }
}

TEST_F(AutoTradeOfferTest, ARefusalSkipsThePartnerForTenPassesThenTheRecordGoes)
{
    auto* record = new CTradeRefusal{2, 0};
    C(kSelf)->trade_refusals.AddTail(record);
    for (uint32_t pass = 1; pass <= 10; ++pass) {
        C(kSelf)->AutoOfferTradeAgreement();
        // An assertion that stops the test, since the record may be read on the next line only
        // while it is still in the list.
        ASSERT_EQ(C(kSelf)->trade_refusals.GetCount(), 1);
        EXPECT_EQ(record->counter, pass);
    }
    EXPECT_TRUE(gAutoTradeSent.empty());
    // The eleventh pass finds the counter at 10, drops the record and proposes to country 2 within
    // the same pass.
    C(kSelf)->AutoOfferTradeAgreement();
    EXPECT_EQ(C(kSelf)->trade_refusals.GetCount(), 0);
    EXPECT_EQ(ProposedTo(), std::vector<uint32_t>{2});
}

TEST_F(AutoTradeOfferTest, AZeroResourceValueAddsNothingAndMakesNoNaN)
{
    // The partner sets no worth on oil: only the energy it spares can be taken.
    C(2)->resource_value[kResourceOil] = 0.0f;
    // A worth of 0 on country 1's own metal as well puts a zero on both sides of the exchange,
    // where a division would give infinity or NaN. The result is 4 energy taken for 4 metal, each
    // worth 1 to the partner.
    C(kSelf)->resource_value[kResourceMetal] = 0.0f;
    C(kSelf)->desired_correction[kResourceEnergy] = 4.0f;
    C(2)->desired_correction[kResourceEnergy] = -4.0f;
    C(kSelf)->AutoOfferTradeAgreement();
    ASSERT_EQ(gAutoTradeSent.size(), 1u);
    const SentOffer& s = gAutoTradeSent[0];
    for (int g = 0; g < kResourceCount; ++g)
        EXPECT_TRUE(std::isfinite(s.Amount(g))) << g;
    EXPECT_EQ(s.Amount(kResourceOil), 0.0f);
    EXPECT_FLOAT_EQ(s.Amount(kResourceEnergy), -4.0f);
    EXPECT_FLOAT_EQ(s.Amount(kResourceMetal), 4.0f);

    // With every worth of the partner 0 the score is 0: nobody wins.
    gAutoTradeSent.clear();
    for (float& v : C(2)->resource_value)
        v = 0.0f;
    C(kSelf)->AutoOfferTradeAgreement();
    EXPECT_TRUE(gAutoTradeSent.empty());
}

// Country 1 wants oil and spares metal; nobody spares oil, so nothing can be taken. Each case
// changes one thing; the pass that may leave its partners unweighed sends the bytes a pass that
// weighs them all sends, and leaves the refusals' records as it does.
TEST_F(AutoTradeOfferTest, APassWhereNothingCanBeTakenActsAsAFullPass)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        bool weighed;  // whether the pass weighs its partners
        bool sends;
    };
    auto refused = [](uint32_t country, uint32_t counter) {
        C(kSelf)->trade_refusals.AddTail(new CTradeRefusal{country, counter});
    };
    // To count as something to take, a good must be wanted here, spared elsewhere by more than 0.1
    // and open to export by the one that spares it. The "weighed" column follows from that alone;
    // refusals, war and lately approached players do not change it, but their effects must come
    // out the same.
    const Case cases[] = {
        {"quiet", [] {}, false, false},
        {"the partner spares the oil", [] { Wants(2, -10.0f, 10.0f); }, true, true},
        {"a third country spares it", [] { Wants(3, -10.0f, 10.0f); }, true, true},
        {"the partner spares it but may not sell it",
         [] {
             Wants(2, -10.0f, 10.0f);
             C(2)->export_allowed[kResourceOil] = 0;
         },
         false, false},
        {"the partner spares only 0.1", [] { Wants(2, -0.1f, 10.0f); }, false, false},
        {"the partner spares 0.11", [] { Wants(2, -0.11f, 10.0f); }, true, true},
        {"the partner spares supplies this country wants",
         [] {
             C(kSelf)->desired_correction[kResourceSupplies] = 5.0f;
             C(2)->desired_correction[kResourceSupplies] = -5.0f;
         },
         true, true},
        {"this country wants nothing", [] { Wants(kSelf, 0.0f, -10.0f); }, false, false},
        {"a wish of NaN", [] { C(kSelf)->desired_correction[kResourceOil] = std::nanf(""); }, false, false},
        {"a spare amount of NaN",
         [] {
             // Comparisons with NaN are false, so a NaN wish or surplus has to count as nothing
             // rather than start the weighing.
             Wants(2, std::nanf(""), 10.0f);
         },
         false, false},
        {"spared but refused: the refusal is counted", [&] {
             Wants(2, -10.0f, 10.0f);
             refused(2, 4);
         },
         true, false},
        {"a refusal is counted", [&] { refused(2, 4); }, false, false},
        {"a refusal at its limit goes", [&] { refused(2, 10); }, false, false},
        {"two refusals, one at its limit", [&] {
             refused(3, 10);
             refused(2, 0);
         },
         false, false},
        {"a player offered to lately stops the pass before a refusal is counted", [&] {
             CountryControllerKind[2] = kControllerRemoteHuman;
             // Country 2 comes before 3, so the pass stops there and the counter of 3 must remain
             // at 4. A shortcut that simply counted up all refusals would be caught by this case.
             C(kSelf)->trade_dates[2] = DaysFromNow(-5);
             refused(3, 4);
         },
         false, false},
        {"a refusal of a country at war is not counted", [&] {
             War(kSelf, 2);
             refused(2, 4);
         },
         false, false},
    };
    struct Outcome {
        std::vector<std::vector<uint8_t>> sent;
        std::vector<std::pair<uint32_t, uint32_t>> refusals;
        uint64_t unscored = 0;
    };
    auto play = [&](const Case& c, bool skips) {
        // Each run gets a fresh world, so the full and the shortened pass start from the same
        // state and can be compared byte for byte.
        TearDown();
        SetUp();
        // Takes away the oil surplus that the fixture gives country 2. It must come before the
        // change, since several cases put a surplus back.
        Wants(2, 0.0f, 10.0f);
        c.change();
        // With the switch off, the pass weighs its partners even where nothing can be taken, which
        // gives the reference result. It is set back to true right after the pass so that later
        // tests run with the shortcut.
        TradeOfferSkips = skips;
        // The counter runs on across passes, so only the difference counts: 1 for a pass that left
        // its partners unweighed, 0 for one that weighed them.
        const uint64_t before = TradeOffersUnscored;
        C(kSelf)->AutoOfferTradeAgreement();
        TradeOfferSkips = true;
        Outcome out;
        out.unscored = TradeOffersUnscored - before;
        for (const SentOffer& e : gAutoTradeSent)
            out.sent.push_back(e.data);
        for (auto* n = C(kSelf)->trade_refusals.head; n; n = n->next)
            if (!n->removed && n->value)
                out.refusals.emplace_back(n->value->country, n->value->counter);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome full = play(c, false);
        const Outcome skipping = play(c, true);
        EXPECT_EQ(full.unscored, 0u);
        EXPECT_EQ(skipping.unscored, c.weighed ? 0u : 1u);
        EXPECT_EQ(full.sent.empty(), !c.sends);
        EXPECT_EQ(skipping.sent, full.sent);
        EXPECT_EQ(skipping.refusals, full.refusals);
    }
}

// Country 3 is an ally short of oil; country 1 spares 8 a day and holds 100 over a wanted 50.
class AutoHelpTest : public AutoTradeTest {
protected:
    void SetUp() override
    {
        AutoTradeTest::SetUp();
        C(kSelf)->help_allies_flag = 1;
        C(kSelf)->desired_correction[kResourceOil] = -8.0f;
        C(kSelf)->stockpile[kResourceOil] = 100.0f;
        C(kSelf)->SetLine(CCountry::kLineDesiredStockpile, kResourceOil, 50.0f);
        Short(3, 5.0f);
        Ally(kSelf, 3);
    }
    // Sets the general panic flag as well as the one for oil, with the daily want beside them. The
    // pass reads this state, and one case clears the oil flag again to show what a puppet gets
    // without it.
    static void Short(uint32_t id, float oil)
    {
        C(id)->trade_panic_any = 1;
        C(id)->trade_panic[kResourceOil] = 1;
        C(id)->desired_correction[kResourceOil] = oil;
    }
    // Gifts of stock need more than a shortage: the option must be on and the ally at war with its
    // critical line far above its stock. UpdateAtWarFlag comes after the war is set so that the
    // stored flag agrees with it.
    static void GiftsOn()
    {
        GameConstants.trade.on[24] = 1;
        GameConstants.trade.value[24] = 0.5f;
        War(3, 2);
        C(3)->GetDiplomacy()->UpdateAtWarFlag();
        C(3)->SetLine(CCountry::kLineCriticalStockpile, kResourceOil, 2000.0f);
    }
};

TEST_F(AutoHelpTest, WhatIsOffered)
{
    struct Case {
        const char* name;
        std::function<void()> setup;
        uint32_t target;    // 0: nothing sent
        uint32_t action;
        float oil;
    };
    const Case cases[] = {
        {"an agreement for what the ally lacks, at most what is spare", [] {}, 3, 21, 5.0f},
        {"no help flag, no help to allies", [] { C(kSelf)->help_allies_flag = 0; }, 0, 0, 0.0f},
        {"a helper with a master helps nobody", [] { MakePuppet(kSelf, 2); }, 0, 0, 0.0f},
        {"an ally with another master is skipped", [] { MakePuppet(3, 2); }, 0, 0, 0.0f},
        {"a stock not above the wanted one gives nothing", [] { C(kSelf)->stockpile[kResourceOil] = 50.0f; }, 0, 0,
         0.0f},
        {"a tiny need is rounded up to 0.1", [] { Short(3, 0.01f); }, 3, 21, 0.1f},
        {"a puppet with the trade flag gets (2 - factor) times its need",
         [] {
             // Clears the alliance as seen from country 1, so that only the puppet tie can explain
             // the help. The need of 5 times (2 - 0.75) makes 6.25, which is still within the 8 to
             // spare.
             C(kSelf)->GetDiplomacy()->GetRelation(3)->allied = 0;
             MakePuppet(3, kSelf);
             C(3)->trade_flag = 1;
             C(3)->trade_panic[kResourceOil] = 0;
             C(kSelf)->country_factor[3] = 0.75f;
         },
         3, 21, 5.0f * 1.25f},
        {"a gift of 1492 at the ally's values goes instead of nothing",
         [] {
             GiftsOn();
             C(kSelf)->stockpile[kResourceOil] = 1500.0f;
             // The stock of 1500 is now below the wanted 2000, so no agreement can be offered. The
             // gift then goes without a seed being chosen for it, unlike the last two cases, where
             // it competes with an agreement.
             C(kSelf)->SetLine(CCountry::kLineDesiredStockpile, kResourceOil, 2000.0f);
         },
         3, 18, 1492.0f},
        {"a gift worth 900 is not sent, the agreement goes instead",
         [] {
             GiftsOn();
             C(kSelf)->stockpile[kResourceOil] = 900.0f;
         },
         3, 21, 5.0f},
        {"a gift worth 1500 at a high draw leaves the agreement",
         [] {
             GiftsOn();
             C(kSelf)->stockpile[kResourceOil] = 1500.0f;
             // When an agreement is possible too, the gift replaces it only if the draw modulo 10
             // is 0 or 1, two chances in ten. This case and the next pick a seed for either side.
             plat::SeedRandom(SeedWhere([](int r) { return r % 10 >= 2; }));
         },
         3, 21, 5.0f},
        {"a gift worth 1500 at a low draw replaces the agreement",
         [] {
             GiftsOn();
             C(kSelf)->stockpile[kResourceOil] = 1500.0f;
             plat::SeedRandom(SeedWhere([](int r) { return r % 10 < 2; }));
         },
         3, 18, 1492.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.setup();
        C(kSelf)->AutoHelpAllies();
        if (c.target == 0) {
            EXPECT_TRUE(gAutoTradeSent.empty());
            continue;
        }
        ASSERT_EQ(gAutoTradeSent.size(), 1u);
        const SentOffer& s = gAutoTradeSent[0];
        EXPECT_EQ(s.Target(), c.target);
        EXPECT_EQ(s.Action(), c.action);
        // The agreement byte tells the two apart: 1 for a proposed trade agreement (action 21), 0
        // for a one-time gift (action 18).
        EXPECT_EQ(s.Agreement(), c.action == 21 ? 1 : 0);
        EXPECT_FLOAT_EQ(s.Amount(kResourceOil), c.oil);
    }
}

TEST_F(AutoHelpTest, EachHelpLeavesLessToSpareForTheNext)
{
    Short(2, 5.0f);
    Ally(kSelf, 2);
    C(kSelf)->AutoHelpAllies();
    ASSERT_EQ(gAutoTradeSent.size(), 2u);
    // Country 2 is served first, by identifier. The surplus goes from 8 to 3 after its 5, so
    // country 3 gets only 3 of the 5 it lacks, and the wish ends at 0. The pass keeps count in
    // country 1's own desired_correction, so it changes that field.
    EXPECT_EQ(gAutoTradeSent[0].Target(), 2u);
    EXPECT_FLOAT_EQ(gAutoTradeSent[0].Amount(kResourceOil), 5.0f);
    EXPECT_EQ(gAutoTradeSent[1].Target(), 3u);
    EXPECT_FLOAT_EQ(gAutoTradeSent[1].Amount(kResourceOil), 3.0f);
    EXPECT_FLOAT_EQ(C(kSelf)->desired_correction[kResourceOil], 0.0f);
}

TEST_F(AutoTradeTest, BlueprintsGoToAlliesAndPuppetsFirstFiveThatFit)
{
    Ally(kSelf, 3);
    const uint32_t plain[] = {Tech(101), Tech(106), Tech(107), Tech(108), Tech(109), Tech(110)};
    const uint32_t naval = Tech(102, 2), kept = Tech(103), given = Tech(104), known = Tech(105);
    auto& mine = C(kSelf)->known_technologies;
    // The order of this list decides which technologies go first, so it is written out by number,
    // 101 to 110. Of these, 103 is held back by preference, 104 is already given as a blueprint
    // and 105 already known to the ally.
    for (uint32_t id : {plain[0], naval, kept, given, known, plain[1], plain[2], plain[3], plain[4], plain[5]})
        mine.AddTail(CObjectId(kKindTechnology, id));
    C(kSelf)->ai_prefs.tech_sharing.not_list.AddTail(int32_t(kept));
    C(3)->blueprints.AddTail(CObjectId(kKindTechnology, given));
    C(3)->known_technologies.AddTail(CObjectId(kKindTechnology, known));
    C(kSelf)->stockpile[kResourceMoney] = 100.0f;

    struct Case {
        const char* name;
        std::function<void()> setup;
        std::vector<uint32_t> targets;
        // Left empty where a case is only about who receives; the contents are then not compared.
        std::vector<uint32_t> techs;
    };
    // Without a port 102 is passed over, and the first five that fit are 101 and 106 to 109. With
    // a naval base 102 takes a place and 109 drops out. In the money case 49 less 50 leaves -1,
    // while the usual 100 leaves 50.
    const Case cases[] = {
        {"an ally without a port gets no naval technology", [] {}, {3}, {101, 106, 107, 108, 109}},
        {"an ally with a naval base gets it", [] { C(3)->province_counters[1] = 1; }, {3}, {101, 102, 106, 107, 108}},
        {"a puppet too, in identifier order", [] { MakePuppet(2, kSelf); }, {2, 3}, {}},
        {"a puppet gives only to its master", [] { MakePuppet(kSelf, 2); }, {2}, {}},
        {"an ally with a master gets nothing", [] { MakePuppet(3, 2); }, {}, {}},
        {"a tech-sharing embargo", [] { C(3)->ai_prefs.tech_sharing.embargo.AddTail(kSelf); }, {}, {}},
        {"money less 50 below the cost", [] { C(kSelf)->stockpile[kResourceMoney] = 49.0f; }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gAutoTradeSent.clear();
        // The world is not rebuilt between these cases, because the technologies and lists made
        // above serve all of them. What a case changes must therefore be reset here, and a new
        // case that touches another field needs its own line.
        C(3)->province_counters[1] = 0;
        C(2)->GetDiplomacy()->puppet_master = C(3)->GetDiplomacy()->puppet_master = 0;
        C(kSelf)->GetDiplomacy()->puppet_master = 0;
        C(3)->ai_prefs.tech_sharing.embargo.RemoveAll();
        C(kSelf)->stockpile[kResourceMoney] = 100.0f;
        c.setup();
        C(kSelf)->AutoGiveBlueprints();
        std::vector<uint32_t> targets;
        for (const SentOffer& s : gAutoTradeSent) {
            EXPECT_EQ(s.Action(), 18u);
            EXPECT_EQ(s.Agreement(), 0);
            // Blueprints travel under the same action as a gift of goods, so the amounts must be
            // zero to show that nothing else was sent along.
            for (int g = 0; g < kResourceCount; ++g)
                EXPECT_EQ(s.Amount(g), 0.0f);
            targets.push_back(s.Target());
        }
        EXPECT_EQ(targets, c.targets);
        if (!c.techs.empty() && !gAutoTradeSent.empty()) {
            std::vector<uint32_t> sent;
            for (int k = 0; k < 5; ++k)
                sent.push_back(gAutoTradeSent[0].TechForReceiver(k));
            EXPECT_EQ(sent, c.techs);
        }
    }
}

TEST_F(AutoTradeOfferTest, TheComputerStepWaitsForTheTradeSwitch)
{
    // The war lets the treaty's low factor of 0.1 lead to a cancellation and also rules country 3
    // out as a partner, so the proposal expected below can go only to country 2.
    War(kSelf, 3);
    CTreaty* t = Treaty(3, kSelf, {}, 0.1f);
    C(kSelf)->trade_flag = 1;
    // The trade flag is already set here, so the silence of this first run is due to the startup
    // flag alone. The last part turns it round: startup flag on, trade flag off.
    StartupPeriodFlag = false;
    C(kSelf)->RunAITradeAutomation();
    EXPECT_TRUE(gAutoTradeSent.empty());
    EXPECT_TRUE(QueuedCancels().empty());

    StartupPeriodFlag = true;
    C(kSelf)->RunAITradeAutomation();
    // One step does both jobs: the cancellation is found in the scheduler's queue and the proposal
    // in the observer's record.
    EXPECT_EQ(QueuedCancels(), std::vector<CObjectId>{t->GetId()});
    EXPECT_EQ(ProposedTo(), std::vector<uint32_t>{2});

    gAutoTradeSent.clear();
    C(kSelf)->trade_flag = 0;
    C(kSelf)->RunAITradeAutomation();
    EXPECT_TRUE(gAutoTradeSent.empty());
}

}  // namespace
