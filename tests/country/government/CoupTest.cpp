// The spy coup's result on the target: a failure's costs, a success's new government and broken
// ties, the choice of a dormant TAG, and the tag change that happens inside the handler.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "country/CountryFixture.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "country/espionage/EspionageEvents.h"
#include "country/war/RevoltDefinition.h"
#include "database/DomesticPolicy.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/Scheduler.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "map/ProvinceGraph.h"
#include "net/DirectPlaySession.h"

namespace {

// Written to every slot of CountryControllerKind, so that no outcome depends on countries having
// different kinds.
constexpr int32_t kCoupPlainKind = 3;

// The collecting function carries no state of its own, so the events it is shown are gathered
// here. The scheduler still owns them, and PendingOf empties the vector before each use.
std::vector<CKVEvent*> gCoupPending;
void CollectCoupPending(CKVEvent* event) { gCoupPending.push_back(event); }

// Gives TextDB a heap array of its own instead of the literal, one byte longer than the text for
// the terminator.
void SetCoupText(const char* tag, const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    TextDB.Set(tag, copy);
}

// Country 1 is the actor, country 2 the target, and 3 and 4 are bystanders. The coup reads global
// tables, so SetUp saves the constants, the ideology matrix and the slider rules, and TearDown
// puts them back. Members are public because the case lambdas reach them through a CoupTest&,
// where protected access from the derived test class would not compile.
class CoupTest : public qvtest::CountryFixture {
public:
    void SetUp() override
    {
        CountryFixture::SetUp();
        ResetObjectRegistries(kNullId, 0);
        savedConstants = GameConstants;
        std::memcpy(savedMatrix, IdeologyMatrix, sizeof savedMatrix);
        std::memcpy(savedRules, PolicySliderRule, sizeof savedRules);
        // The year matters to the cases: relation dates are expected at 1928, ten years back, and
        // a TAG dated 1940 is not yet available.
        gameClock.Start(CGameDate(6, 3, 2, 1938));
        // Every entry has the same price, so the money check does not depend on which entry the
        // coup uses: 100 - 10 = 90.
        SpyCostList.RemoveAll();
        for (int i = 0; i < 24; ++i)
            SpyCostList.AddTail(10.0f);
        SetCoupText("SPY_FOUND3", "%s caught agents of %s.");
        MakeProvinces(6);
        for (int32_t id = 0; id < kCountryTableSize; ++id)
            CountryControllerKind[id] = kCoupPlainKind;
        for (uint32_t id : {1u, 2u, 3u, 4u})
            Make(id);
        a = CountryTable[1];
        t = CountryTable[2];
        a->SetName("Actor");
        t->SetName("Target");
        for (CCountry* c : {a, t})
            if (!c->policy)
                c->policy = new CDomesticPolicy(c);
        a->policy->effects[26] = 1.0f;  // each action costs 10
        a->stockpile[kResourceMoney] = 100.0f;
        // Each slider gets its own value, index plus one, so a value found on the target shows
        // which slider it was copied from.
        for (int32_t i = 0; i < kPolicySliderCount; ++i)
            a->policy->sliders[i] = uint32_t(i + 1);
        // The starting point for every case: category 4 at each slider position and the plain
        // rule. The full-rule case changes both.
        Category(4);
        GameConstants.diplomacy.on[13] = 0;
        // Messages posted during the set-up must not be taken for the coup's own.
        qvtest::PostedMessages().clear();
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        DirectPlaySession = nullptr;
        // The fixture owns the alliances it made, so the global list is only emptied afterwards.
        for (CAlliance* al : alliances)
            delete al;
        alliances.clear();
        GlobalData.alliances.RemoveAll();
        // These definitions are global and outlive the test. Just the TAGs that the cases alter
        // are put back, 7 and 8 and the coup list of 2, so a case using another TAG must add it
        // here.
        for (uint32_t id : {7u, 8u}) {
            CRevoltDefinition& d = RevoltDefinitions[id];
            d.regular_id = 0;
            d.intrinsic_gov = 4;
            d.date = d.expiry_date = CGameDate();
        }
        RevoltDefinitions[2].coup_list.RemoveAll();
        SpyCostList.RemoveAll();
        gameClock.PutBack();
        GameConstants = savedConstants;
        std::memcpy(IdeologyMatrix, savedMatrix, sizeof savedMatrix);
        std::memcpy(PolicySliderRule, savedRules, sizeof savedRules);
        qvtest::PostedMessages().clear();
        DestroyProvinceGraph();
        CountryFixture::TearDown();
        FreeObjectRegistries();
    }

    /** Every slider position gives this ideology category. */
    static void Category(int32_t category)
    {
        for (int32_t& cell : IdeologyMatrix)
            cell = category;
    }
    // Sends the coup by country 1 straight to the target's handler. The event names country 2, so
    // the target must still have that index when this is called; afterwards it may have another
    // one.
    int32_t Coup(uint8_t success, uint8_t undetected = 0)
    {
        CSpyAction e;
        e.type = 461;
        e.target = 2;
        e.actor = 1;
        e.success = success;
        e.undetected = undetected;
        std::unique_ptr<CKVEvent> event(MakeSpyActionEvent(e, CObjectId(kKindCountry, 2)));
        return t->HandleEvent(event.get());
    }
    CRelation* Rel(CCountry* from, uint32_t to) { return from->diplomacy->GetRelation(to); }
    // Gives 0 when nothing was posted, so a silent coup fails the comparison instead of reading
    // the back of an empty vector.
    int32_t LastMessage() const { return qvtest::PostedMessages().empty() ? 0 : qvtest::PostedMessages().back().number; }
    // Returns the first waiting event of that type, or null. The scheduler keeps ownership, so the
    // caller may read the event but not delete it.
    CKVEvent* PendingOf(uint16_t type)
    {
        gCoupPending.clear();
        Scheduler.ForEach(CollectCoupPending);
        for (CKVEvent* e : gCoupPending)
            if (e->GetType() == type)
                return e;
        return nullptr;
    }
    // The order of members counts: the leader case names the country that is to lead first.
    // Membership is written on both sides, in the alliance's list and in each country's pointer,
    // and the countries must already exist.
    CAlliance* Alliance(std::initializer_list<uint32_t> members)
    {
        auto* al = new CAlliance;
        al->SetId(NewDynamicId());
        for (uint32_t m : members) {
            al->members.AddTail(m);
            CountryTable[m]->alliance = al;
        }
        alliances.push_back(al);
        GlobalData.alliances.AddTail(al);
        return al;
    }

    CGameConstants savedConstants;
    int32_t savedMatrix[100] = {};
    PolicySliderRuleFlags savedRules[kPolicySliderCount];
    qvtest::OwnGameClock gameClock;
    CCountry* a = nullptr;
    CCountry* t = nullptr;
    std::vector<CAlliance*> alliances;
};

}  // namespace

TEST_F(CoupTest, OutcomesOfTheCoup)
{
    struct Case {
        const char* what;
        uint8_t success, undetected;
        std::function<void(CoupTest&)> before;
        std::function<void(CoupTest&)> check;
    };
    const auto none = [](CoupTest&) {};
    const Case cases[] = {
        {"a failure costs relations and a spy, and every player hears of it whatever the detection", 0, 1,
         [](CoupTest& f) { f.a->spies[2] = 3; },
         [](CoupTest& f) {
             // Both directions of the relation are charged alike. One spy of three is lost, and
             // the message goes out although the case passes undetected as 1.
             EXPECT_FLOAT_EQ(f.Rel(f.t, 1)->value, -50.0f);
             EXPECT_FLOAT_EQ(f.Rel(f.a, 2)->value, -50.0f);
             EXPECT_FLOAT_EQ(f.Rel(f.t, 1)->frustration, 2.0f);
             EXPECT_FLOAT_EQ(f.Rel(f.a, 2)->frustration, 2.0f);
             EXPECT_EQ(f.a->spies[2], 2u);
             EXPECT_FLOAT_EQ(f.a->stockpile[kResourceMoney], 90.0f);
             EXPECT_EQ(f.LastMessage(), 52);
             EXPECT_EQ(qvtest::PostedMessages().back().texts.back(), "Target caught agents of Actor.");
         }},
        {"a success without a dormant TAG still changes the government and ends the ties", 1, 0,
         [](CoupTest& f) {
             // A closed slider is not copied: position 2 keeps the target's 9 instead of taking
             // the actor's 3, while positions 0 and 6 take 1 and 7.
             PolicySliderRule[2].open = 0;
             f.t->policy->sliders[2] = 9;
             f.t->dissent = 70.0f;
             CCountry* c = CountryTable[3];
             f.Rel(f.t, 3)->military_access = 1;
             f.Rel(c, 2)->military_access = 1;
             f.t->military_control[3] = 1;
             c->military_control[2] = 1;
             f.Rel(c, 2)->non_aggression = 1;
             f.Rel(f.t, 3)->non_aggression = 1;
         },
         [](CoupTest& f) {
             CCountry* c = CountryTable[3];
             EXPECT_EQ(f.t->GetIndex(), 2u);
             EXPECT_EQ(f.t->policy->sliders[0], 1u);
             EXPECT_EQ(f.t->policy->sliders[2], 9u);
             EXPECT_EQ(f.t->policy->sliders[6], 7u);
             // 20 is the new level, not a reduction by a fixed amount: the other test expects it
             // as well, without setting any dissent first.
             EXPECT_FLOAT_EQ(f.t->dissent, 20.0f);
             EXPECT_EQ(f.Rel(f.t, 3)->military_access, 0);
             EXPECT_EQ(f.Rel(c, 2)->military_access, 0);
             EXPECT_EQ(f.Rel(f.t, 3)->date.year, 1928);
             EXPECT_EQ(f.Rel(c, 2)->date.year, 1928);
             EXPECT_EQ(f.t->military_control[3], 0);
             EXPECT_EQ(c->military_control[2], 0);
             // The pact is ended through a diplomatic event left waiting in the scheduler, so the
             // test reads that event and not the non_aggression flags.
             CKVEvent* cancel = f.PendingOf(_CKVEVT_DIPLOMATIC_EVENT_);
             ASSERT_NE(cancel, nullptr);
             EXPECT_EQ(cancel->GetReceiver(), CObjectId(kKindCountry, 3));
             EXPECT_EQ(cancel->GetU32(14), 20u);
             EXPECT_EQ(cancel->GetU32(18), 2u);
             EXPECT_EQ(cancel->GetU32(22), 2u);
             EXPECT_EQ(cancel->GetU32(26), 3u);
             EXPECT_EQ(f.LastMessage(), 49);
         }},
        {"a relation of -150 ends at the upper bound", 1, 0,
         [](CoupTest& f) {
             // From -150 the value has to climb by 350 to reach 200, so a success lifts even a
             // very bad relation to the bound, in both directions.
             f.Rel(f.t, 1)->value = -150.0f;
             f.Rel(f.a, 2)->value = -150.0f;
         },
         [](CoupTest& f) {
             EXPECT_FLOAT_EQ(f.Rel(f.t, 1)->value, 200.0f);
             EXPECT_FLOAT_EQ(f.Rel(f.a, 2)->value, 200.0f);
         }},
        {"under the plain rule a centre actor takes the TAG the regular id names at once", 1, 0,
         [](CoupTest& f) {
             f.t->regular_id = 7;
             RevoltDefinitions[7].intrinsic_gov = 0;
             // TAG 8 is a rival candidate: it points back to 2 and carries category 4, the one the
             // matrix gives. The target's own regular id still wins, and its slot 2 is left empty.
             RevoltDefinitions[8].regular_id = 2;
             RevoltDefinitions[8].intrinsic_gov = 4;
         },
         [](CoupTest& f) {
             EXPECT_EQ(f.t->GetIndex(), 7u);
             EXPECT_EQ(CountryTable[7], f.t);
             EXPECT_EQ(CountryTable[2], nullptr);
         }},
        {"under the full rule the coup list is tested by date and distance", 1, 0,
         [](CoupTest& f) {
             GameConstants.diplomacy.on[13] = 1;
             Category(1);
             // TAG 7 comes first and has the exact category 1, but starts in 1940 and so fails the
             // date test in 1938. TAG 8 is one category away, has an end date of 1950, and is
             // taken.
             RevoltDefinitions[2].coup_list.AddTail(7);
             RevoltDefinitions[2].coup_list.AddTail(8);
             RevoltDefinitions[7].intrinsic_gov = 1;
             RevoltDefinitions[7].date = CGameDate(0, 0, 0, 1940);
             RevoltDefinitions[7].expiry_date = CGameDate(0, 0, 0, 1950);
             RevoltDefinitions[8].intrinsic_gov = 2;
             RevoltDefinitions[8].expiry_date = CGameDate(0, 0, 0, 1950);
             f.t->gov_type = 4;
         },
         [](CoupTest& f) { EXPECT_EQ(f.t->GetIndex(), 8u); }},
        {"an alliance leader leaves its alliance, and its puppet there is sent out too", 1, 0,
         [](CoupTest& f) {
             // Country 2 comes first and leads. Country 4 is made its puppet and has to go with
             // it, while country 3 is tied to neither and stays.
             f.Alliance({2, 4, 3});
             CountryTable[4]->diplomacy->puppet_master = 2;
         },
         [](CoupTest& f) {
             CAlliance* al = f.alliances[0];
             EXPECT_FALSE(al->members.Contains(2));
             EXPECT_FALSE(al->members.Contains(4));
             EXPECT_TRUE(al->members.Contains(3));
             EXPECT_EQ(f.t->alliance, nullptr);
             EXPECT_EQ(CountryTable[4]->alliance, nullptr);
         }},
    };
    bool first = true;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (!first) {
            // Each case after the first gets a fresh world by hand; the framework itself calls
            // SetUp only before the first and TearDown only after the last.
            TearDown();
            SetUp();
        }
        first = false;
        k.before(*this);
        EXPECT_EQ(Coup(k.success, k.undetected), 3);
        k.check(*this);
    }
    (void)none;
}

// Runs the same coup without a session and as a client in an open one, and expects the same
// result. On both the change from TAG 2 to 7 must be complete when the handler returns.
TEST_F(CoupTest, TheTagChangeComesBeforeTheNewGovernmentOnHostAndClient)
{
    for (const bool host : {true, false}) {
        SCOPED_TRACE(host ? "host" : "client");
        if (!host) {
            TearDown();
            SetUp();
        }
        CDirectPlaySession session;
        if (!host) {
            session.isOpen = 1;
            session.isHost = 0;
            DirectPlaySession = &session;
        }
        t->regular_id = 7;
        // Kept by pointer, because the same object moves from slot 2 to slot 7 and looking up
        // index 2 would no longer find it.
        CCountry* target = t;
        EXPECT_EQ(Coup(1), 3);
        EXPECT_EQ(CountryTable[7], target);
        EXPECT_EQ(target->GetIndex(), 7u);
        // From the fourth step on the object under its new id takes the changes.
        EXPECT_EQ(target->policy->sliders[0], 1u);
        EXPECT_FLOAT_EQ(target->dissent, 20.0f);
        EXPECT_FLOAT_EQ(Rel(target, 1)->value, 200.0f);
        EXPECT_FLOAT_EQ(Rel(a, 7)->value, 200.0f);
        // The improvement is booked under the new index only: the actor's relation to 7 stands at
        // 200 and the one to 2 is still 0.
        EXPECT_FLOAT_EQ(Rel(a, 2)->value, 0.0f);
        ASSERT_FALSE(qvtest::PostedMessages().empty());
        EXPECT_EQ(LastMessage(), 49);
        EXPECT_EQ(qvtest::PostedMessages().back().texts.back(), "Target");
        // The session ends with this pass of the loop, so the global pointer must be cleared
        // before then.
        DirectPlaySession = nullptr;
    }
}
