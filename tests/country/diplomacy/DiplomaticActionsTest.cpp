// The diplomatic action executor driven through the country's handler of event 137: the edge cases
// of each action in one table, the coup with its side events, and senders that name no country.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "country/CountryFixture.h"
#include "country/DiplomacyFixture.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "country/diplomacy/DiplomaticPayload.h"
#include "country/war/RevoltDefinition.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/War.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "support/ScriptBlock.h"

namespace {

// Sender, receiver and two bystanders, all created by SetUp. kSuccessor is not created there, so
// id 9 is free as the tag that R can take after a coup.
constexpr uint32_t kS = 1, kR = 2, kC = 3, kD = 6, kSuccessor = 9;

// A copy of an event with its own bytes, so that a test can read the payload, or replay it, after
// the event itself is gone.
struct HeardEvent {
    uint16_t type;
    uint8_t network, local;
    CObjectId receiver;
    std::vector<uint8_t> bytes;
};
// Filled by a plain function that has no access to the fixture, hence kept outside it. SetUp
// empties it, and tests that run several coups empty it before each count.
std::vector<HeardEvent> HeardEvents;
// Records whatever event it is handed; picking out the changes of tag is left to the tests.
void HearDiplomaticEvent(const CKVEvent& e)
{
    HeardEvents.push_back({e.GetType(), e.network, e.local, e.GetReceiver(),
                           std::vector<uint8_t>(e.data, e.data + e.GetDataSize())});
}

// Builds a small world with known prices, texts and money, and puts back the global tables it
// overwrites. Both halves must work in the middle of a test too, because the table test calls them
// between rows.
class DiplomaticActions : public qvtest::CountryFixture {
public:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        ResetObjectRegistries(kNullId, 0);
        // A fatal failure in the helper would only leave the helper. The wrapper makes SetUp stop
        // as well, before GameTimer is used on the next line.
        ASSERT_NO_FATAL_FAILURE(qvtest::StartStoppedClock());
        // The order is day 10, month 3, year 1938. The expected dates in the tests are counted
        // from here: 30 days on is day 10 of month 4, and the lapsed guarantees fall ten years
        // back, in 1928.
        GameTimer->date = CGameDate(0, 10, 3, 1938);
        // The copies must be taken before the lines below and the rows change these globals;
        // otherwise TearDown would restore altered values to later tests.
        saved = GameConstants;
        savedMisc = GlobalData.misc;
        std::memcpy(savedMatrix, IdeologyMatrix, sizeof savedMatrix);
        GameConstants.ai.value[17] = 1.0f;
        // Kept because one row clears the influence flag of slider 3.
        for (int i = 0; i < kPolicySliderCount; ++i)
            savedRules[i] = PolicySliderRule[i];
        // Each action gets the same list entry. The price really charged is still asked from
        // GetDiploActionCost, so the tests never assume that it is 10.
        DiploCostList.RemoveAll();
        for (int i = 0; i < kDiploActionCount; ++i)
            DiploCostList.AddTail(10.0f);
        qvtest::PostedMessages().clear();
        HeardEvents.clear();
        MakeProvinces(8);
        // Each key stands for itself as its text, so a test can tell which text was chosen by
        // comparing with the key.
        for (const char* key : {"SUCC_HARDLY", "SUCC_BARELY", "SUCC_OK", "SUCC_GOOD", "SUCC_VGOOD", "SUCC_EXTREMELY"})
            qvtest::PutText(key, key);
        qvtest::PutText("EE_SET_DOMESTIC", "%s to %d");
        // The brackets make each listed province visible even when its name is empty: two of them
        // read "<> and <>".
        qvtest::PutText("PEACEPROV", "<%s>");
        qvtest::PutText("INVAND", " and ");
        for (uint32_t id : {kS, kR, kC, kD}) {
            CCountry* c = Make(id);
            c->policy->effects[25] = 1.0f;
            c->stockpile[kResourceMoney] = 1000.0f;
        }
    }
    // Runs once per table row as well as at the end of the test, so it has to leave nothing that a
    // second run would free again.
    void TearDown() override
    {
        // A test that stops at a failed assertion may not have removed its observer itself.
        RouteObserver = nullptr;
        Scheduler.DeleteAll();
        GlobalData.wars.DeleteAll();
        GlobalData.treaties.DeleteAll();
        // Countries let go of their alliances before these are deleted below; otherwise their
        // pointers would refer to freed memory during the rest of the clean-up. The null check
        // covers free slots and annexed countries.
        for (CCountry* c : CountryTable)
            if (c)
                c->SetAlliance(nullptr);
        for (CAlliance* a : made)
            delete a;
        // Without this the next TearDown in the same test would delete the same alliances twice.
        made.clear();
        DiploCostList.RemoveAll();
        GameConstants = saved;
        GlobalData.misc = savedMisc;
        std::memcpy(IdeologyMatrix, savedMatrix, sizeof savedMatrix);
        for (int i = 0; i < kPolicySliderCount; ++i)
            PolicySliderRule[i] = savedRules[i];
        // These are the two definitions that the coup tests fill through shared ids. The last test
        // uses three more and restores them itself.
        for (uint32_t id : {kR, kSuccessor}) {
            CRevoltDefinition& r = RevoltDefinitions[id];
            for (CLinkedList<uint32_t>* l : {&r.countries, &r.not_list, &r.no_list, &r.coup_list})
                l->RemoveAll();
            r.regular_id = 0;
            r.intrinsic_gov = 4;
            r.date = r.expiry_date = CGameDate();
        }
        qvtest::PostedMessages().clear();
        qvtest::EndStoppedClock();
        qvtest::CountryFixture::TearDown();
        FreeObjectRegistries();
    }

    // Gives null for a country that was never made or has been annexed, and the helpers below do
    // not check for it.
    static CCountry* C(uint32_t id) { return CountryTable[id]; }
    // The relation as `a` holds it towards `b`. Rel(kR, kS) and Rel(kS, kR) are separate records,
    // which is why many rows check both.
    static CRelation* Rel(uint32_t a, uint32_t b) { return C(a)->diplomacy->GetRelation(b); }
    static float Money(uint32_t id) { return C(id)->stockpile[kResourceMoney]; }

    /** The action as it reaches the receiver `r` from `s`. */
    static int32_t Act(uint32_t r, uint32_t action, uint32_t reply, uint32_t s, uint32_t param = 0,
                       const CObjectId& treaty = kNullId)
    {
        // The country is addressed as an object and also named in the payload, after the sender.
        // The event goes straight into the handler, so nothing here waits in the scheduler. In
        // `reply`, 0 is a request, 1 a refusal and 2 an acceptance.
        CKVEvent232 e(_CKVEVT_DIPLOMATIC_EVENT_, CObjectId(kKindCountry, r), action, reply, s, r, param, treaty);
        return C(r)->HandleEvent(&e);
    }

    // Creates an alliance that the fixture owns through `made`; the caller must not delete it.
    CAlliance* Ally(std::vector<uint32_t> members)
    {
        auto* a = new CAlliance();
        a->AssignNewId();
        made.push_back(a);
        // Membership is kept on both sides, in the alliance's list and in the country's pointer,
        // so both are filled.
        for (uint32_t m : members) {
            a->members.AddTail(m);
            C(m)->SetAlliance(a);
        }
        return a;
    }

    // Adds the treaty to the global list, which TearDown empties with DeleteAll. The flags in the
    // relations are not touched; a row that needs them sets them itself.
    CTreaty* Treaty(int32_t type, uint32_t first, uint32_t second)
    {
        auto* t = new CTreaty(type);
        t->SetFirstCountry(first);
        t->SetSecondCountry(second);
        GlobalData.treaties.AddTail(t);
        return t;
    }

    CGameConstants saved;
    CMiscBlocks savedMisc;
    // Ten entries to a row: the tests address it as 9 * 10 + 4.
    int32_t savedMatrix[100];
    PolicySliderRuleFlags savedRules[kPolicySliderCount];
    std::vector<CAlliance*> made;
};

// One row per edge case: its set-up, the action, and what must hold afterwards.
struct ExecutorCase {
    const char* name;
    // May be null when the state after SetUp is enough; `check` is called for every row and must
    // be set.
    std::function<void(DiplomaticActions&)> arrange;
    // What `param` means depends on the action: the influence level for 6, success of the coup for
    // 7, the length in days for 19.
    uint32_t action, reply, param;
    std::function<void(DiplomaticActions&)> check;
};

TEST_F(DiplomaticActions, EdgeCasesOfEachAction)
{
    using F = DiplomaticActions;
    // With no message posted it yields a default one, since back() on an empty list is undefined.
    auto lastMessage = [] { return qvtest::PostedMessages().empty() ? qvtest::PostedMessage{} : qvtest::PostedMessages().back(); };
    const std::vector<ExecutorCase> cases = {
        {"influence level 0 raises the relation by 5 with the lowest text", nullptr, 6, 0, 0,
         [&](F&) {
             EXPECT_FLOAT_EQ(Rel(kR, kS)->value, 5.0f);
             EXPECT_FLOAT_EQ(Rel(kS, kR)->value, 5.0f);
             // A failed ASSERT leaves only this lambda; the loop still goes on to the next row.
             ASSERT_EQ(lastMessage().number, 16);
             EXPECT_EQ(lastMessage().texts[2], "SUCC_HARDLY");
         }},
        {"influence level 9 counts as 7", nullptr, 6, 0, 9,
         [&](F&) {
             // The gain is 5 for each level plus 5 more. Level 9 is cut to 7 and gives 5 * 8 = 40;
             // level 2 gives 15 in the rows below.
             EXPECT_FLOAT_EQ(Rel(kR, kS)->value, 40.0f);
             EXPECT_EQ(lastMessage().texts[2], "SUCC_EXTREMELY");
         }},
        {"a negative influence level counts as 0", nullptr, 6, 0, 0xFFFFFFFFu,
         [&](F&) { EXPECT_FLOAT_EQ(Rel(kR, kS)->value, 5.0f); }},
        {"influence clamps the relation on both sides",
         [](F&) { Rel(kR, kS)->value = Rel(kS, kR)->value = 190.0f; }, 6, 0, 7,
         [&](F&) {
             // 190 plus the 40 of level 7 would be 230, so the upper limit of 200 takes effect.
             EXPECT_FLOAT_EQ(Rel(kR, kS)->value, 200.0f);
             EXPECT_FLOAT_EQ(Rel(kS, kR)->value, 200.0f);
         }},
        {"influence level 2 of a smaller country moves no slider",
         [](F&) {
             // The sender needs at least this many times the receiver's base_ic to move a slider.
             // Here 10 against 10 falls short of 2.0; in the next row 20 against 10 meets it
             // exactly, and that is enough.
             GlobalData.misc.diplomacy[2] = 2.0f;
             C(kS)->base_ic = 10.0f;
             C(kR)->base_ic = 10.0f;
             // R's sliders stand at 4, so this gives the action something it could move; the
             // unchanged slider is then due to the size of the sender.
             C(kS)->policy->sliders[3] = 8;
         },
         6, 0, 2,
         [&](F&) {
             EXPECT_EQ(C(kR)->policy->sliders[3], 4u);
             EXPECT_FLOAT_EQ(Rel(kR, kS)->value, 15.0f);
             EXPECT_EQ(lastMessage().texts[4], "");
         }},
        {"influence level 2 of a larger country moves slider 3 before 6 by one step",
         [](F&) {
             GlobalData.misc.diplomacy[2] = 2.0f;
             C(kS)->base_ic = 20.0f;
             C(kR)->base_ic = 10.0f;
             // Three sliders differ from R's 4, yet a single one may move. Slider 3 is taken ahead
             // of 6, and slider 2 stays as it is.
             C(kS)->policy->sliders[3] = 8;
             C(kS)->policy->sliders[6] = 0;
             C(kS)->policy->sliders[2] = 0;
         },
         6, 0, 2,
         [&](F&) {
             // One step from 4 towards the sender's 8, not a jump to it.
             EXPECT_EQ(C(kR)->policy->sliders[3], 5u);
             EXPECT_EQ(C(kR)->policy->sliders[6], 4u);
             EXPECT_EQ(C(kR)->policy->sliders[2], 4u);
             EXPECT_EQ(lastMessage().texts[4], std::string(GetPolicySliderLeftName(3)) + " to 5");
         }},
        {"influence skips a slider without the influence flag",
         [](F&) {
             GlobalData.misc.diplomacy[2] = 1.0f;
             C(kS)->base_ic = C(kR)->base_ic = 10.0f;
             C(kS)->policy->sliders[3] = 0;
             C(kS)->policy->sliders[6] = 9;
             // Slider 3 would come first, as in the row above. With its flag cleared, slider 6 is
             // moved instead, from 4 towards 9.
             PolicySliderRule[3].influence = 0;
         },
         6, 0, 2,
         [&](F&) {
             EXPECT_EQ(C(kR)->policy->sliders[3], 4u);
             EXPECT_EQ(C(kR)->policy->sliders[6], 5u);
         }},
        {"influence level 7 moves nothing when every slider already agrees",
         [](F&) { C(kS)->base_ic = C(kR)->base_ic = 10.0f; }, 6, 0, 7,
         [&](F&) {
             // Both countries still have the same sliders, so there is no direction to move in and
             // the slider text of the message stays empty.
             for (int i = 0; i < kPolicySliderCount; ++i)
                 EXPECT_EQ(C(kR)->policy->sliders[i], 4u) << i;
             EXPECT_EQ(lastMessage().texts[4], "");
         }},
        {"a failed coup only charges the cost", nullptr, 7, 0, 0,
         [&](F&) {
             // Param 0 means that the coup failed. The exact charge is compared in the loop below.
             EXPECT_FLOAT_EQ(Rel(kR, kS)->value, 0.0f);
             EXPECT_LT(Money(kS), 1000.0f);
             EXPECT_TRUE(qvtest::PostedMessages().empty());
         }},
        {"a coup in the instigator's own alliance keeps the alliance and its war",
         [](F& f) {
             CAlliance* a = f.Ally({kS, kR});
             auto* war = new CWar();
             war->AssignNewId();
             war->CreateSides();
             // The two allies are put on opposite sides of one war, so the row can show that the
             // coup neither ends it nor breaks the alliance.
             war->attackers->members.AddTail(kR);
             war->defenders->members.AddTail(kS);
             GlobalData.wars.AddTail(war);
             (void)a;
         },
         7, 2, 1,
         [&](F&) {
             EXPECT_EQ(C(kR)->alliance, C(kS)->alliance);
             EXPECT_EQ(GlobalData.wars.GetCount(), 1);
             EXPECT_FLOAT_EQ(Rel(kR, kS)->value, 200.0f);
             EXPECT_FLOAT_EQ(Rel(kS, kR)->frustration, -1.0f);
             EXPECT_FLOAT_EQ(C(kR)->dissent, 20.0f);
         }},
        {"a coup in another alliance takes R out of it",
         [](F& f) { f.Ally({kC, kR}); }, 7, 2, 1,
         [&](F&) {
             // The pointer and the member list must agree; clearing one of them alone would leave
             // a half-removed member.
             EXPECT_EQ(C(kR)->alliance, nullptr);
             EXPECT_FALSE(C(kC)->alliance->members.Contains(kR));
         }},
        {"assuming military control: a request changes nothing", nullptr, 11, 0, 0,
         [&](F&) {
             // The byte belongs to the controlling country and is indexed by the controlled one. A
             // request leaves it at 0, although the sender still pays.
             EXPECT_EQ(C(kS)->military_control[kR], 0);
             EXPECT_TRUE(qvtest::PostedMessages().empty());
         }},
        {"assuming military control accepted", nullptr, 11, 2, 0,
         [&](F&) {
             EXPECT_EQ(C(kS)->military_control[kR], 1);
             EXPECT_FLOAT_EQ(Rel(kS, kR)->value, -20.0f);
             EXPECT_EQ(lastMessage().number, 67);
             EXPECT_FLOAT_EQ(Money(kS), 1000.0f);
         }},
        {"assuming military control refused", nullptr, 11, 1, 0,
         [&](F&) {
             EXPECT_FLOAT_EQ(Rel(kS, kR)->frustration, 5.0f);
             EXPECT_EQ(lastMessage().number, 70);
         }},
        {"cancelling military control clears both bytes",
         [](F&) {
             // Accepting sets the sender's byte, but cancelling has to clear the control in either
             // direction, so both are set beforehand.
             C(kS)->military_control[kR] = 1;
             C(kR)->military_control[kS] = 1;
         },
         12, 2, 0,
         [&](F&) {
             EXPECT_EQ(C(kS)->military_control[kR], 0);
             EXPECT_EQ(C(kR)->military_control[kS], 0);
             EXPECT_EQ(lastMessage().number, 73);
         }},
        {"a refused territorial demand costs relation 20 and frustration 5 both ways", nullptr, 17, 1, 0,
         [&](F&) {
             EXPECT_FLOAT_EQ(Rel(kR, kS)->value, -20.0f);
             EXPECT_FLOAT_EQ(Rel(kS, kR)->value, -20.0f);
             EXPECT_FLOAT_EQ(Rel(kR, kS)->frustration, 5.0f);
             EXPECT_FLOAT_EQ(Rel(kS, kR)->frustration, 5.0f);
             EXPECT_EQ(lastMessage().number, 64);
         }},
        {"an accepted demand moves only the answering country's provinces",
         [](F&) {
             // Province 1 is both a core and a claim, yet it must be handed over and named once.
             // Of the others, 2 belongs to a third country, 3 has no owner and 4 belongs to the
             // sender; just 1 and 4 may change hands.
             for (uint32_t p : {1u, 2u, 3u})
                 C(kR)->core_provinces.AddTail(p);
             C(kR)->claimed_provinces.AddTail(4);
             C(kR)->claimed_provinces.AddTail(1);
             C(kR)->claimed_provinces.AddTail(99);  // off the map
             GetProvince(1)->SetOwnerQuiet(C(kS));
             GetProvince(2)->SetOwnerQuiet(C(kC));
             GetProvince(4)->SetOwnerQuiet(C(kS));
         },
         17, 2, 0,
         [&](F&) {
             EXPECT_EQ(GetProvince(1)->owner, C(kR));
             EXPECT_EQ(GetProvince(2)->owner, C(kC));
             EXPECT_EQ(GetProvince(3)->owner, nullptr);
             EXPECT_EQ(GetProvince(4)->owner, C(kR));
             EXPECT_FLOAT_EQ(Rel(kR, kS)->value, -100.0f);
             EXPECT_FLOAT_EQ(Rel(kS, kR)->value, -100.0f);
             ASSERT_EQ(lastMessage().number, 61);
             EXPECT_EQ(lastMessage().texts[3], "<> and <>");  // provinces 1 and 4, without name keys
         }},
        {"an accepted pact with no duration keeps the default expiry", nullptr, 19, 2, 0,
         [&](F&) {
             ASSERT_EQ(GlobalData.treaties.GetCount(), 1);
             const CTreaty* t = GlobalData.treaties.head->value;
             EXPECT_EQ(t->type, kTreatyNonAggression);
             // The sender becomes the first country of the treaty and the answering one the
             // second.
             EXPECT_EQ(t->GetFirstCountry(), kS);
             EXPECT_EQ(t->GetSecondCountry(), kR);
             // Duration 0 leaves the treaty's own default, which ends two years after the current
             // date of 1938.
             EXPECT_EQ(t->expiry.year, 1940);
             EXPECT_EQ(t->expiry.month, 3);
             EXPECT_EQ(Rel(kS, kR)->non_aggression, 1);
             EXPECT_EQ(Rel(kR, kS)->non_aggression, 1);
             EXPECT_FLOAT_EQ(Rel(kR, kS)->value, 50.0f);
         }},
        {"an accepted pact of 30 days ends 30 days from today", nullptr, 19, 2, 30,
         [&](F&) {
             ASSERT_EQ(GlobalData.treaties.GetCount(), 1);
             const CTreaty* t = GlobalData.treaties.head->value;
             // Day 10 of month 3 plus 30 days is day 10 of month 4: months count 30 days.
             EXPECT_EQ(t->expiry.year, 1938);
             EXPECT_EQ(t->expiry.month, 4);
             EXPECT_EQ(t->expiry.day, 10);
         }},
        {"a refused pact only tells", nullptr, 19, 1, 0,
         [&](F&) {
             EXPECT_TRUE(GlobalData.treaties.IsEmpty());
             EXPECT_EQ(lastMessage().number, 87);
             EXPECT_FLOAT_EQ(Rel(kR, kS)->value, 0.0f);
         }},
        {"cancelling a pact that is not there changes no relation", nullptr, 20, 2, 0,
         [&](F&) {
             // Unlike a missing peace treaty, further down, a missing pact costs neither relation
             // nor dissent.
             EXPECT_FLOAT_EQ(Rel(kR, kS)->value, 0.0f);
             EXPECT_FLOAT_EQ(C(kS)->dissent, 0.0f);
         }},
        {"cancelling a pact found in either order",
         [](F& f) {
             // R is the first country here although S cancels, so the search has to accept the
             // pair in either order.
             f.Treaty(kTreatyNonAggression, kR, kS);
             Rel(kR, kS)->non_aggression = Rel(kS, kR)->non_aggression = 1;
         },
         20, 2, 0,
         [&](F&) {
             EXPECT_TRUE(GlobalData.treaties.IsEmpty());
             EXPECT_FLOAT_EQ(Rel(kS, kR)->value, -50.0f);
             EXPECT_EQ(Rel(kS, kR)->non_aggression, 0);
             EXPECT_FLOAT_EQ(C(kS)->dissent, 5.0f);
         }},
        {"cancelling a trade agreement between two allies costs no relation",
         [](F& f) {
             f.Ally({kS, kR});
             f.Treaty(kTreatyTrade, kS, kR);
         },
         22, 2, 0,
         [&](F&) {
             // The treaty still goes; being allies just waives the relation penalty.
             EXPECT_TRUE(GlobalData.treaties.IsEmpty());
             EXPECT_FLOAT_EQ(Rel(kR, kS)->value, 0.0f);
         }},
        {"cancelling a trade agreement with one's master costs no relation",
         [](F& f) {
             // Here the cancelling sender is itself the master of R.
             C(kR)->diplomacy->puppet_master = kS;
             f.Treaty(kTreatyTrade, kS, kR);
         },
         22, 2, 0,
         [&](F&) { EXPECT_FLOAT_EQ(Rel(kR, kS)->value, 0.0f); }},
        {"cancelling a trade agreement costs the penalty of its second flag",
         [](F& f) {
             // The two penalties differ so that the result shows which applies: the relation falls
             // by 30, from value[4], without the 10 of value[5].
             GameConstants.diplomacy.value[4] = 30.0f;
             GameConstants.diplomacy.value[5] = 10.0f;
             f.Treaty(kTreatyTrade, kS, kR);
             Rel(kR, kS)->trade = Rel(kS, kR)->trade = 1;
         },
         22, 2, 0,
         [&](F&) {
             EXPECT_FLOAT_EQ(Rel(kR, kS)->value, -30.0f);
             EXPECT_EQ(Rel(kR, kS)->trade, 0);
             EXPECT_EQ(Rel(kS, kR)->trade, 0);
         }},
        {"cancelling a trade agreement of a low factor costs nothing",
         [](F& f) {
             GameConstants.diplomacy.value[4] = 30.0f;
             // The penalty of 30 stays in force, so the unchanged relation can only come from the
             // low efficiency.
             f.Treaty(kTreatyTrade, kS, kR)->efficiency = 0.4f;
         },
         22, 2, 0,
         [&](F&) {
             EXPECT_TRUE(GlobalData.treaties.IsEmpty());
             EXPECT_FLOAT_EQ(Rel(kR, kS)->value, 0.0f);
         }},
        {"a trade agreement of other countries is not cancelled",
         [](F& f) {
             GameConstants.diplomacy.value[4] = 30.0f;
             // The loop passes this treaty's id, so S and R name a real trade agreement in which
             // neither takes part. The id alone must not be enough to cancel it.
             f.Treaty(kTreatyTrade, kC, kD);
         },
         22, 2, 0,
         [&](F&) {
             EXPECT_EQ(GlobalData.treaties.GetCount(), 1);
             EXPECT_FLOAT_EQ(Rel(kR, kS)->value, 0.0f);
         }},
        {"a cancelled peace treaty that is gone still costs relation and dissent", nullptr, 23, 2, 0,
         [&](F&) {
             // No treaty exists and the id passed is null, yet the relation still drops by 50 and
             // the sender gains 10 dissent.
             EXPECT_FLOAT_EQ(Rel(kR, kS)->value, -50.0f);
             EXPECT_FLOAT_EQ(C(kS)->dissent, 10.0f);
         }},
        {"releasing a puppet floors the master's belligerence at 0",
         [](F&) {
             C(kR)->diplomacy->puppet_master = kS;
             // Less than the release takes off, so without the floor the value would become
             // negative.
             C(kS)->belligerence = 3.0f;
         },
         25, 2, 0,
         [&](F&) {
             EXPECT_EQ(C(kR)->diplomacy->puppet_master, 0u);
             EXPECT_FLOAT_EQ(C(kS)->belligerence, 0.0f);
             EXPECT_EQ(lastMessage().number, 14);
         }},
        {"only its master releases a puppet",
         [](F&) {
             C(kR)->diplomacy->puppet_master = kC;
             C(kS)->belligerence = 8.0f;
         },
         25, 2, 0,
         [&](F&) {
             // The sender is not the master, so neither the puppet nor the sender's belligerence
             // changes.
             EXPECT_EQ(C(kR)->diplomacy->puppet_master, kC);
             EXPECT_FLOAT_EQ(C(kS)->belligerence, 8.0f);
         }},
        {"a cost-only action charges the request", nullptr, 8, 0, 0,
         [&](F&) {
             EXPECT_LT(Money(kS), 1000.0f);
             // The price is paid by the sender, not by the country that receives the action.
             EXPECT_FLOAT_EQ(Money(kR), 1000.0f);
         }},
        {"an action outside the table changes nothing else", nullptr, 40, 0, 0,
         [&](F&) {
             // Action 40 arrives as a request, so the loop still compares the sender's money with
             // the cost returned for it.
             EXPECT_FLOAT_EQ(Money(kR), 1000.0f);
             EXPECT_FLOAT_EQ(Rel(kR, kS)->value, 0.0f);
         }},
        {"an answer pays nothing", nullptr, 13, 2, 0, [&](F&) { EXPECT_FLOAT_EQ(Money(kS), 1000.0f); }},
    };
    for (const ExecutorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each row first clears that or the previous
        // row's state. The state of the last row is left for the final TearDown.
        TearDown();
        SetUp();
        CTreaty* trade = nullptr;
        if (c.arrange)
            c.arrange(*this);
        // A trade agreement is cancelled by its id, so the id of the last treaty in the list that
        // is no pact is picked up here. Pacts are found by their two countries and get no id.
        for (CLinkedListNode<CTreaty*>* n = GlobalData.treaties.head; n; n = n->next)
            if (n->value->type != kTreatyNonAggression)
                trade = n->value;
        // An accepted pact creates a treaty and is given a fresh id for it.
        const CObjectId treatyId = c.action == 19 ? NewDynamicId() : trade ? trade->GetId() : kNullId;
        // Read before the action runs, so that the comparison uses the price as it stood when the
        // request was sent.
        const float cost = static_cast<float>(C(kS)->diplomacy->GetDiploActionCost(c.action, 0, kR));
        EXPECT_EQ(Act(kR, c.action, c.reply, kS, c.param, treatyId), 3);
        // Just requests are charged. Action 15, the annexation, is free even then and has its own
        // test.
        if (c.reply == 0 && c.action != 15) {
            EXPECT_FLOAT_EQ(Money(kS), 1000.0f - cost);
        }
        c.check(*this);
    }
}

TEST_F(DiplomaticActions, AnnexationChargesNoCostEvenAsARequest)
{
    C(kR)->stockpile[kResourceMoney] = 0.0f;  // the annexer inherits the stocks
    const float before = Money(kS);
    // Unchanged money would prove nothing if the listed price were 0, so the test first makes sure
    // there is one.
    ASSERT_GT(C(kS)->diplomacy->GetDiploActionCost(15, 0, kR), 0);
    EXPECT_EQ(Act(kR, 15, 0, kS), 3);
    // The country is gone from the table, so Money(kR) may not be used after this point.
    EXPECT_EQ(CountryTable[kR], nullptr);
    EXPECT_FLOAT_EQ(Money(kS), before);
    ASSERT_FALSE(qvtest::PostedMessages().empty());
    EXPECT_EQ(qvtest::PostedMessages().front().number, 35);
}

TEST_F(DiplomaticActions, SendersThatNameNoCountryChangeNothing)
{
    // A value other than 0, so that a relation reset to its default would be noticed too.
    Rel(kR, kS)->value = 7.0f;
    // Besides ids that SetUp creates no country for, such as 50, the list holds R itself: it
    // exists, but may not act on itself.
    for (uint32_t sender : {344u, 343u, 0u, 50u, 0xFFFFFFFFu, kR}) {
        SCOPED_TRACE(sender);
        for (uint32_t action : {6u, 7u, 17u, 19u, 25u}) {
            // The handler returns 3 here too, so the result does not tell a rejected sender from
            // an accepted one; the state checked below does.
            EXPECT_EQ(Act(kR, action, 2, sender, 5), 3);
            EXPECT_EQ(Act(kR, action, 0, sender, 5), 3);
        }
    }
    for (uint32_t id : {kS, kR, kC, kD})
        EXPECT_FLOAT_EQ(Money(id), 1000.0f);
    EXPECT_FLOAT_EQ(Rel(kR, kS)->value, 7.0f);
    EXPECT_TRUE(GlobalData.treaties.IsEmpty());
    EXPECT_TRUE(qvtest::PostedMessages().empty());
    // Nothing may be left waiting either, as it would take effect later.
    EXPECT_EQ(Scheduler.GetTotalCount(), 0u);
}

TEST_F(DiplomaticActions, CoupLapsesGuaranteesAndCancelsEachPactByAFreeEvent)
{
    for (uint32_t partner : {kC, kD}) {
        CTreaty* pact = Treaty(kTreatyNonAggression, partner, kR);
        (void)pact;
        Rel(partner, kR)->non_aggression = Rel(kR, partner)->non_aggression = 1;
        // Today's date makes the guarantee valid. The coup sets it back ten years, to 1928, and so
        // lets it lapse.
        Rel(partner, kR)->date = Today();
        Rel(partner, kR)->military_access = 1;
        C(partner)->military_control[kR] = 1;
    }
    // Control and access are also set from R's side, to show that the coup clears them in both
    // directions.
    C(kR)->military_control[kC] = 1;
    Rel(kR, kD)->military_access = 1;
    // Checks the starting point; without a valid guarantee the later check would pass for the
    // wrong reason.
    ASSERT_TRUE(Rel(kC, kR)->IsGuaranteed());

    EXPECT_EQ(Act(kR, 7, 2, kS, 1), 3);
    for (uint32_t partner : {kC, kD}) {
        EXPECT_FALSE(Rel(partner, kR)->IsGuaranteed()) << partner;
        EXPECT_EQ(Rel(partner, kR)->date.year, 1928);
        EXPECT_EQ(Rel(partner, kR)->military_access, 0);
        EXPECT_EQ(C(partner)->military_control[kR], 0);
    }
    EXPECT_EQ(C(kR)->military_control[kC], 0);
    EXPECT_EQ(Rel(kR, kD)->military_access, 0);
    // One queued, free cancellation per partner; nothing travels.
    EXPECT_EQ(Scheduler.GetTotalCount(), 2u);
    EXPECT_EQ(Scheduler.GetOutgoingCount(), 0);
    const float partnerMoney = Money(kC);
    // The coup itself only queues the cancellations. Running them removes the treaties and the
    // flags of both pacts, and neither C nor R pays for it.
    Scheduler.RunDue();
    EXPECT_TRUE(GlobalData.treaties.IsEmpty());
    EXPECT_EQ(Rel(kC, kR)->non_aggression, 0);
    EXPECT_EQ(Rel(kD, kR)->non_aggression, 0);
    EXPECT_FLOAT_EQ(Money(kC), partnerMoney);
    EXPECT_FLOAT_EQ(Money(kR), 1000.0f);
}

TEST_F(DiplomaticActions, CoupPuppetsOfTheFormerAllianceLeaveIt)
{
    CAlliance* former = Ally({kC, kR, kD});
    // D is a puppet of R, so it has to follow R out of the alliance, while the independent C stays
    // in it.
    C(kD)->diplomacy->puppet_master = kR;
    EXPECT_EQ(Act(kR, 7, 2, kS, 1), 3);
    EXPECT_FALSE(former->members.Contains(kR));
    EXPECT_FALSE(former->members.Contains(kD));
    EXPECT_EQ(C(kD)->alliance, nullptr);
    EXPECT_TRUE(former->members.Contains(kC));
}

TEST_F(DiplomaticActions, CoupSuccessorIsSentOnceToEveryMachine)
{
    // Without the selection rule: R's regular id is chosen at once by a democratic instigator.
    GameConstants.diplomacy.on[13] = 0;
    // The indices 9 and 4 are slider values that S receives on the next line, so S falls into
    // government category 5.
    IdeologyMatrix[9 * 10 + 4] = 5;
    C(kS)->policy->SetAllSliders(9, 4, 4, 4, 4, 4, 4);
    C(kR)->regular_id = kSuccessor;
    // The observer is in place just for the coup, so the replay further down is not recorded.
    RouteObserver = HearDiplomaticEvent;
    EXPECT_EQ(Act(kR, 7, 2, kS, 1), 3);
    RouteObserver = nullptr;
    std::vector<HeardEvent> changes;
    for (const HeardEvent& e : HeardEvents)
        if (e.type == _CKVEVT_CHANGE_TAG_)
            changes.push_back(e);
    ASSERT_EQ(changes.size(), 1u);
    // One event carries both flags, for this machine and for the others, instead of one event for
    // each.
    EXPECT_EQ(changes[0].network, 1);
    EXPECT_EQ(changes[0].local, 1);
    EXPECT_EQ(changes[0].bytes.size(), 20u);
    // The new id is stored as four little-endian bytes at offset 14, directly before the flag byte
    // at 18.
    EXPECT_EQ(ReadLE32(changes[0].bytes.data() + 14), kSuccessor);
    EXPECT_EQ(changes[0].bytes[18], 1);

    // The host's copy of the same change arriving afterwards changes nothing more.
    CCountry* before[kCountryTableSize];
    // Copies the pointers, not the countries: the comparison below shows that no slot was swapped,
    // moved or emptied.
    std::memcpy(before, CountryTable, sizeof before);
    const int32_t kinds0 = CountryControllerKind[kR], kinds1 = CountryControllerKind[kSuccessor];
    std::vector<uint8_t> copy = changes[0].bytes;
    CKVEvent arrived(copy.data(), uint16_t(copy.size()));
    arrived.Route();
    EXPECT_EQ(std::memcmp(before, CountryTable, sizeof before), 0);
    EXPECT_EQ(CountryControllerKind[kR], kinds0);
    EXPECT_EQ(CountryControllerKind[kSuccessor], kinds1);
}

TEST_F(DiplomaticActions, CoupSelectionRuleHonoursDatesAndInstigatorLists)
{
    GameConstants.diplomacy.on[13] = 1;
    IdeologyMatrix[9 * 10 + 4] = 5;
    C(kS)->policy->SetAllSliders(9, 4, 4, 4, 4, 4, 4);
    const uint32_t category = 5;
    // The distance is counted from the instigator's category 5. R is 5 away and the candidate 0,
    // so the candidate can fail only through its dates or lists.
    C(kR)->gov_type = 0;  // far from the instigator
    RevoltDefinitions[kR].coup_list.AddTail(kSuccessor);
    CRevoltDefinition& next = RevoltDefinitions[kSuccessor];
    next.intrinsic_gov = category;
    // The period from 1930 to 1950 encloses the current year 1938.
    next.date = CGameDate(0, 0, 0, 1930);
    next.expiry_date = CGameDate(0, 0, 0, 1950);
    next.no_list.AddTail(kS);  // this instigator is excluded

    RouteObserver = HearDiplomaticEvent;
    EXPECT_EQ(Act(kR, 7, 2, kS, 1), 3);
    size_t changes = 0;
    for (const HeardEvent& e : HeardEvents)
        changes += e.type == _CKVEVT_CHANGE_TAG_;
    EXPECT_EQ(changes, 0u);

    // The exclusion is the one condition of the candidate that changes, so the second coup shows
    // that it caused the first refusal.
    next.no_list.RemoveAll();
    HeardEvents.clear();
    EXPECT_EQ(Act(kR, 7, 2, kS, 1), 3);
    RouteObserver = nullptr;
    changes = 0;
    for (const HeardEvent& e : HeardEvents)
        if (e.type == _CKVEVT_CHANGE_TAG_) {
            ++changes;
            EXPECT_EQ(ReadLE32(e.bytes.data() + 14), kSuccessor);
        }
    EXPECT_EQ(changes, 1u);
}

TEST_F(DiplomaticActions, CoupCandidatesMustBeStrictlyCloserAndTheFirstOfEqualsWins)
{
    // SetUp makes no countries for these ids, so each of them can be taken as a new tag.
    constexpr uint32_t kFirst = 10, kSecond = 11, kCloser = 12;
    GameConstants.diplomacy.on[13] = 1;
    IdeologyMatrix[9 * 10 + 4] = 5;
    C(kS)->policy->SetAllSliders(9, 4, 4, 4, 4, 4, 4);
    C(kR)->gov_type = 8;  // distance 3
    struct Row {
        uint32_t firstGov, secondGov, closerGov;
        uint32_t expected;  // 0: no change of identifier
    };
    // Distances are counted from category 5, and R's own is 3. In order, the rows give 1, 1, 4;
    // then 1, 1, 0; then 3, 3, 3; then 2, 0, 0. A candidate has to beat both R and the best one
    // found before it, so an equal distance never replaces it.
    const Row rows[] = {
        {6, 6, 9, kFirst},    // equal distances: the first listed
        {6, 6, 5, kCloser},   // a later one strictly closer
        {8, 2, 8, 0},         // none closer than R itself
        {7, 5, 5, kSecond},   // of two at distance 0, the first of them
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        CRevoltDefinition& own = RevoltDefinitions[kR];
        // The list survives from the previous row, and its order decides between equals, so it is
        // rebuilt each time.
        own.coup_list.RemoveAll();
        for (uint32_t id : {kFirst, kSecond, kCloser}) {
            own.coup_list.AddTail(id);
            CRevoltDefinition& r = RevoltDefinitions[id];
            // A period wide enough for 1938 leaves the distance as the deciding condition.
            r.date = CGameDate(0, 0, 0, 1900);
            r.expiry_date = CGameDate(0, 0, 0, 2000);
        }
        RevoltDefinitions[kFirst].intrinsic_gov = row.firstGov;
        RevoltDefinitions[kSecond].intrinsic_gov = row.secondGov;
        RevoltDefinitions[kCloser].intrinsic_gov = row.closerGov;
        HeardEvents.clear();
        RouteObserver = HearDiplomaticEvent;
        EXPECT_EQ(Act(kR, 7, 2, kS, 1), 3);
        RouteObserver = nullptr;
        // Stays 0, matching the third row, if no change of tag is heard.
        uint32_t chosen = 0;
        for (const HeardEvent& e : HeardEvents)
            if (e.type == _CKVEVT_CHANGE_TAG_)
                chosen = ReadLE32(e.bytes.data() + 14);
        EXPECT_EQ(chosen, row.expected);
        // The change of TAG ran at once: the next row starts from R under its own id again.
        if (chosen != 0 && GetCountry(chosen)) {
            // The same event in the other direction, addressed to the chosen id because R now
            // lives under it, with the id at offset 14 and the flag at 18 as in the coup's own
            // event.
            CKVEvent20C back(_CKVEVT_CHANGE_TAG_, CObjectId(kKindCountry, chosen));
            back.SetU32(14, kR);
            back.SetU8(18, 1);
            GetCountry(chosen)->HandleEvent(&back);
        }
        // The next line uses the country without a check, so the test must stop here if the way
        // back failed.
        ASSERT_NE(GetCountry(kR), nullptr);
        // Puts R back at distance 3, on which the expected results of all rows rest.
        C(kR)->gov_type = 8;
    }
    // TearDown resets the definitions of R and kSuccessor only, so these three get the same
    // neutral values here.
    for (uint32_t id : {kFirst, kSecond, kCloser}) {
        RevoltDefinitions[id].intrinsic_gov = 4;
        RevoltDefinitions[id].date = RevoltDefinitions[id].expiry_date = CGameDate();
    }
}

}  // namespace
