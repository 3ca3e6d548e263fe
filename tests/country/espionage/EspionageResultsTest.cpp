/*
 * Delivers espionage events to a country through HandleEvent and checks what changes: money,
 * relations, spies, technologies, orders, ministers and the message posted for the local player.
 * The fixture makes an actor, a target and an observer and fixes the prices; Deliver packs an
 * action into an event, and PostedMessages collects the outcome. Which message appears depends on
 * HumanCountry, so it has to be set before an event is delivered. A table covers single
 * deliveries, and separate tests cover ids outside the tables, areas, choices by hour and the
 * successor to a minister. The codec test needs no country and compares events written and read
 * back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "country/CountryFixture.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "country/espionage/EspionageEvents.h"
#include "database/DomesticPolicy.h"
#include "database/Minister.h"
#include "core/ObjectRegistry.h"
#include "database/MiscConstants.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "engine/EventClasses.h"
#include "gamescreen/GameMessages.h"
#include "support/PostedMessages.h"
#include "gamescreen/HumanCountry.h"
#include "map/Geography.h"
#include "units/Development.h"

using qvtest::CountryFixture;

namespace {

constexpr uint16_t kSpyTestMinisterKind = 9;

void SetSpyText(const char* tag, const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    TextDB.Set(tag, copy);
}

class EspionageResultsTest : public CountryFixture {
protected:
    void SetUp() override
    {
        CountryFixture::SetUp();
        // Both blocks are copied before they are altered, since TearDown restores the globals from
        // these copies.
        saved = GameConstants.intelligence;
        savedEconomy = GameConstants.economy;
        GameConstants.intelligence = {};
        GameConstants.intelligence.integer[3] = 10;
        GameConstants.intelligence.integer[14] = 2;
        GameConstants.economy.value[44] = 15.0f;
        SpyCostList.RemoveAll();
        // With the same price in each entry, it does not matter which one an action looks up: 10 x
        // the factor 1.0 takes the actor from 100 to 90.
        for (int i = 0; i < 24; ++i)
            SpyCostList.AddTail(10.0f);
        SetSpyText("SPY_FOUND", "Our agents were caught.");
        SetSpyText("SPY_FOUND2", "Agents of %s were caught.");
        SetSpyText("SPY_FOUND3", "%s caught agents of %s.");
        SetSpyText("EMPTYLINE", "");
        MakeProvinces(4);
        // Human-led countries, so that each may be the local player and none pays the computer's rate.
        for (uint32_t id : {1u, 2u, 3u}) {
            CountryControllerKind[id] = kControllerLocalHuman;
            Make(id);
        }
        a = CountryTable[1];
        t = CountryTable[2];
        o = CountryTable[3];
        a->SetName("Actor");
        t->SetName("Target");
        if (!a->policy)
            a->policy = new CDomesticPolicy(a);
        a->policy->effects[26] = 1.0f;  // the price factor: each action costs 10
        a->stockpile[kResourceMoney] = 100.0f;
        qvtest::PostedMessages().clear();
    }
    void TearDown() override
    {
        // The player pointer is cleared, and area 7 emptied, before the base fixture tears down,
        // so neither is left pointing at a country or province of the finished test.
        HumanCountry = nullptr;
        GameConstants.intelligence = saved;
        GameConstants.economy = savedEconomy;
        SpyCostList.RemoveAll();
        AreaProvinces[7].RemoveAll();
        qvtest::PostedMessages().clear();
        CountryFixture::TearDown();
    }
    // The event is addressed to action.target but is handled by t, so the two agree only while the
    // target is 2. The event is freed after HandleEvent has answered.
    int32_t Deliver(const CSpyAction& action)
    {
        std::unique_ptr<CKVEvent> event(MakeSpyActionEvent(action, CObjectId(kKindCountry, action.target)));
        return t->HandleEvent(event.get());
    }
    // Mission, area and position keep the defaults of CSpyAction; a test that needs them sets them
    // on the result.
    static CSpyAction Action(uint16_t type, uint8_t success, uint8_t undetected)
    {
        CSpyAction e;
        e.type = type;
        e.target = 2;
        e.actor = 1;
        e.success = success;
        e.undetected = undetected;
        return e;
    }
    // An empty list gives 0, which is also how the case table writes that no message is expected.
    int32_t LastMessage() const { return qvtest::PostedMessages().empty() ? 0 : qvtest::PostedMessages().back().number; }
    float Relation() const { return t->diplomacy->GetRelation(1)->value; }

public:
    // Public because the case functions reach the members through a reference to this fixture. A
    // test class derived from it could not use protected members that way.
    CMiscDerived<16> saved;
    CMiscDerived<87> savedEconomy;
    CCountry* a = nullptr;
    CCountry* t = nullptr;
    CCountry* o = nullptr;
};

}  // namespace

TEST_F(EspionageResultsTest, ResultsOfTheActions)
{
    enum Local { kActor, kTarget, kObserver };
    // One delivery with its expected outcome. The before function prepares the countries after the
    // common reset, and check runs after the comparisons shared by all cases.
    struct Case {
        const char* what;
        uint16_t type;
        uint8_t success, undetected;
        Local local;
        std::function<void(EspionageResultsTest&)> before;
        float money;     // the actor's money afterwards
        float relation;  // the target's relation toward the actor afterwards
        int32_t message; // 0: none
        std::function<void(EspionageResultsTest&)> check;
    };
    const auto none = [](EspionageResultsTest&) {};
    // A failed action is charged like a successful one. The rows that leave 100 are type 453
    // without an area, the two of type 455, and type 459. Relations fall in the rows where both
    // flags are 0.
    const Case cases[] = {
        {"a detected failure costs the price and relations", 451, 0, 0, kActor, none, 90.0f, -10.0f, 192,
         [](EspionageResultsTest& f) { EXPECT_FLOAT_EQ(f.t->dissent, 0.0f); }},
        {"an undetected success costs only the price", 451, 1, 1, kTarget,
         [](EspionageResultsTest& f) { f.t->dissent = 99.0f; }, 90.0f, 0.0f, 227,
         [](EspionageResultsTest& f) { EXPECT_FLOAT_EQ(f.t->dissent, 100.0f); }},
        {"mass media from belligerence 0", 454, 1, 1, kObserver, none, 90.0f, 0.0f, 205,
         [](EspionageResultsTest& f) { EXPECT_FLOAT_EQ(f.t->belligerence, 2.0f); }},
        {"observers at level 2 learn nothing of an undetected failure", 454, 0, 1, kObserver, none, 90.0f, 0.0f, 0,
         none},
        {"observers learn of a detected failure", 454, 0, 0, kObserver, none, 90.0f, -10.0f, 206, none},
        {"nuclear sabotage without a bomb is a paid failure", 458, 1, 1, kActor, none, 90.0f, 0.0f, 198, none},
        {"nuclear sabotage takes a bomb", 458, 1, 1, kActor, [](EspionageResultsTest& f) { f.t->nuke = 2; }, 90.0f,
         0.0f, 197, [](EspionageResultsTest& f) { EXPECT_EQ(f.t->nuke, 1u); }},
        {"steal technology with nothing to take fails", 456, 1, 1, kActor,
         [](EspionageResultsTest& f) {
             // A blueprint the actor already holds rules a technology out, so the target's one
             // technology is no candidate.
             f.t->known_technologies.AddTail(CObjectId(17, 5));
             f.a->blueprints.AddTail(CObjectId(17, 5));
         },
         90.0f, 0.0f, 186, none},
        {"steal technology takes the (h + 1234) mod n-th candidate", 456, 1, 1, kActor,
         [](EspionageResultsTest& f) {
             for (uint32_t id : {5u, 6u, 7u, 8u})
                 f.t->known_technologies.AddTail(CObjectId(17, id));
             // The actor knows technology 5, so it drops out. The others keep their list order,
             // and index 1 is therefore 7.
             f.a->known_technologies.AddTail(CObjectId(17, 5));
         },
         90.0f, 0.0f, 185,
         [](EspionageResultsTest& f) {
             // Candidates 6, 7, 8 at hour 0: 1234 mod 3 = 1.
             ASSERT_EQ(f.a->blueprints.GetCount(), 1);
             EXPECT_EQ(f.a->blueprints.head->value, CObjectId(17, 7));
         }},
        {"send a spy", 450, 1, 1, kActor, none, 90.0f, 0.0f, 189,
         [](EspionageResultsTest& f) { EXPECT_EQ(f.a->GetSpiesIn(2), 1u); }},
        {"a detected spy is reported to the target", 450, 0, 0, kTarget, none, 90.0f, -10.0f, 208,
         [](EspionageResultsTest& f) {
             EXPECT_EQ(f.a->GetSpiesIn(2), 0u);
             EXPECT_EQ(qvtest::PostedMessages().back().texts.back(), "Target caught agents of Actor.");
         }},
        {"an unseen spy is not", 450, 1, 1, kTarget, none, 90.0f, 0.0f, 0, none},
        {"an assassination of a vacant position fails", 462, 1, 1, kActor, none, 90.0f, 0.0f, 200, none},
        {"found partisans in area 0 does nothing at all", 453, 1, 0, kActor, none, 100.0f, 0.0f, 0, none},
        {"counter-espionage: a caught foreign spy", 455, 1, 0, kActor,
         [](EspionageResultsTest& f) {
             // The index is the country the spies work in: t->spies[1] counts the target's agents
             // in the actor's country. One of them is caught, 2 to 1, and the actor's own 3 stay.
             f.t->spies[1] = 2;
             f.a->spies[2] = 3;
         },
         100.0f, 0.0f, 0,
         [](EspionageResultsTest& f) {
             EXPECT_EQ(f.t->GetSpiesIn(1), 1u);
             EXPECT_EQ(f.a->GetSpiesIn(2), 3u);
         }},
        {"counter-espionage without a spy to catch costs the actor one", 455, 1, 0, kActor,
         [](EspionageResultsTest& f) { f.a->spies[2] = 3; }, 100.0f, 0.0f, 0,
         [](EspionageResultsTest& f) { EXPECT_EQ(f.a->GetSpiesIn(2), 2u); }},
        {"counter-espionage's cost", 463, 1, 0, kActor, none, 90.0f, 0.0f, 0, none},
        {"the unsent type only answers", 459, 1, 0, kActor, none, 100.0f, 0.0f, 0, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the same countries, so what an action may change is put back first. This
        // has to come ahead of the before function, or its preparations would be erased.
        a->stockpile[kResourceMoney] = 100.0f;
        t->diplomacy->GetRelation(1)->SetValue(0.0f);
        a->diplomacy->GetRelation(2)->SetValue(0.0f);
        t->dissent = 0.0f;
        t->belligerence = 0.0f;
        t->nuke = 0;
        t->known_technologies.RemoveAll();
        a->known_technologies.RemoveAll();
        a->blueprints.RemoveAll();
        a->spies[2] = t->spies[1] = 0;
        qvtest::PostedMessages().clear();
        HumanCountry = static_cast<CHumanCountry*>(c.local == kActor ? a : (c.local == kTarget ? t : o));
        c.before(*this);
        // The answer is 3 whether the action succeeds, fails or does nothing, so the outcome has
        // to be read from the state and the message.
        EXPECT_EQ(Deliver(Action(c.type, c.success, c.undetected)), 3);
        EXPECT_FLOAT_EQ(a->stockpile[kResourceMoney], c.money);
        EXPECT_FLOAT_EQ(Relation(), c.relation);
        // The loss applies in both directions: the actor's relation toward the target must match
        // the target's toward the actor.
        EXPECT_FLOAT_EQ(a->diplomacy->GetRelation(2)->value, c.relation);
        EXPECT_EQ(LastMessage(), c.message);
        c.check(*this);
    }
}

TEST_F(EspionageResultsTest, OutsideIdsChangeNothing)
{
    HumanCountry = static_cast<CHumanCountry*>(a);
    for (uint32_t bad : {0u, 9u, 344u, 0xFFFFFFFFu}) {
        for (uint16_t type : {uint16_t(451), uint16_t(455), uint16_t(462), uint16_t(463)}) {
            CSpyAction e = Action(type, 1, 0);
            e.target = bad;
            // The bad id sits in the action's data while the event is still addressed to country
            // 2, so it does reach the handler. The second round restores the target and spoils the
            // actor instead.
            std::unique_ptr<CKVEvent> event(MakeSpyActionEvent(e, CObjectId(kKindCountry, 2)));
            EXPECT_EQ(t->HandleEvent(event.get()), 3);
            e.target = 2;
            e.actor = bad;
            std::unique_ptr<CKVEvent> second(MakeSpyActionEvent(e, CObjectId(kKindCountry, 2)));
            EXPECT_EQ(t->HandleEvent(second.get()), 3);
        }
    }
    EXPECT_FLOAT_EQ(a->stockpile[kResourceMoney], 100.0f);
    EXPECT_TRUE(qvtest::PostedMessages().empty());
}

TEST_F(EspionageResultsTest, FoundPartisansRaisesUnrestToTheCeiling)
{
    HumanCountry = static_cast<CHumanCountry*>(a);
    // All three provinces lie in area 7, but unrest rises only under the target's control, so
    // province 3 stays at 0.
    ProvinceArray[1].controller = t;
    ProvinceArray[2].controller = t;
    ProvinceArray[3].controller = a;
    ProvinceArray[1].revolt_risk = 8.0f;
    ProvinceArray[2].revolt_risk = 15.0f;  // at the ceiling already
    for (int i = 1; i <= 3; ++i)
        AreaProvinces[7].AddTail(&ProvinceArray[i]);
    CSpyAction e = Action(453, 1, 1);
    e.area = 7;
    EXPECT_EQ(Deliver(e), 3);
    EXPECT_FLOAT_EQ(ProvinceArray[1].revolt_risk, 15.0f);
    EXPECT_FLOAT_EQ(ProvinceArray[2].revolt_risk, 15.0f);
    EXPECT_FLOAT_EQ(ProvinceArray[3].revolt_risk, 0.0f);
    ASSERT_EQ(LastMessage(), 183);
    EXPECT_EQ(qvtest::PostedMessages().back().target, CObjectId(kKindProvince, 1));
    EXPECT_FLOAT_EQ(a->stockpile[kResourceMoney], 90.0f);
    // No province of the target in the area: still a success, with province 0.
    ProvinceArray[1].controller = a;
    // Province 2 is still under the target's control but already stands at 15. The message names
    // province 0, so a province at the ceiling is not picked.
    EXPECT_EQ(Deliver(e), 3);
    ASSERT_EQ(LastMessage(), 183);
    EXPECT_EQ(qvtest::PostedMessages().back().target, CObjectId(kKindProvince, 0));
    // An area past the table does nothing.
    e.area = uint32_t(kAreaCount);
    // Messages from the earlier deliveries have to go, or the check for an empty list would fail
    // because of them.
    qvtest::PostedMessages().clear();
    EXPECT_EQ(Deliver(e), 3);
    EXPECT_TRUE(qvtest::PostedMessages().empty());
}

TEST_F(EspionageResultsTest, OrdersAndProjectsAreChosenAlikeEverywhere)
{
    HumanCountry = static_cast<CHumanCountry*>(a);
    // The queue holds the addresses of these local objects, so it is emptied before they go out of
    // scope.
    CDevelopment orders[4];
    for (CDevelopment& d : orders) {
        d.total_progress = 0.5f;
        t->production_queue.AddTail(&d);
    }
    orders[3].total_progress = 0.1f;
    // (energy 2 + hour 0) mod 4 = 2, then (5 + 0) mod 4 = 1.
    t->stockpile[kResourceEnergy] = 2.7f;
    EXPECT_EQ(Deliver(Action(452, 1, 1)), 3);
    // The energy of 2.7 counts as 2, which picks orders[2]; that order loses 0.2 of its progress.
    EXPECT_FLOAT_EQ(orders[2].total_progress, 0.3f);
    EXPECT_EQ(LastMessage(), 193);
    // Energy 7 at hour 0 gives 7 mod 4 = 3, so the order at 0.1 is hit. Taking 0.2 from it would
    // go below zero.
    t->stockpile[kResourceEnergy] = 7.0f;
    EXPECT_EQ(Deliver(Action(452, 1, 1)), 3);
    EXPECT_FLOAT_EQ(orders[3].total_progress, 0.0f);  // 0.2 or less becomes 0
    EXPECT_FLOAT_EQ(orders[0].total_progress, 0.5f);
    t->production_queue.RemoveAll();
    EXPECT_EQ(Deliver(Action(452, 1, 1)), 3);
    EXPECT_EQ(LastMessage(), 194);  // an empty queue

    // Projects: (h + 1234) mod 2 = 0.
    CTechApplication technology;
    // With a single component, progress[0] is the one place where the loss can fall.
    technology.componentCount = 1;
    CTechProject first(t), second(t);
    first.application = second.application = &technology;
    first.progress[0] = 50.0f;
    second.progress[0] = 50.0f;
    t->research_projects.AddTail(&first);
    t->research_projects.AddTail(&second);
    // The dispatch hands 457 on after its handler and answers 0.
    EXPECT_EQ(Deliver(Action(457, 1, 1)), 0);
    EXPECT_FLOAT_EQ(first.progress[0], 44.0f);  // 50 x the single-precision 0.9, cut
    EXPECT_FLOAT_EQ(second.progress[0], 50.0f);
    EXPECT_EQ(LastMessage(), 195);
    t->research_projects.RemoveAll();
    // Called directly, the handler itself answers 3, even without an event when there are no
    // projects. The 0 seen above comes from the dispatch.
    EXPECT_EQ(t->OnSpyEvent457(nullptr), 3);
    Deliver(Action(457, 1, 1));
    EXPECT_EQ(LastMessage(), 196);
}

TEST_F(EspionageResultsTest, AssassinationNeedsASuccessor)
{
    // The registries are prepared before the ministers get their ids, because the post and the
    // pool refer to ministers by id and not by pointer.
    ResetObjectRegistries(kNullId, 0);
    HumanCountry = static_cast<CHumanCountry*>(a);
    CMinister holder, successor;
    holder.SetId(CObjectId(kSpyTestMinisterKind, 501));
    successor.SetId(CObjectId(kSpyTestMinisterKind, 502));
    holder.SetName("Holder");
    holder.position = successor.position = 5;
    // Position and category match the post and the target's government for both ministers, so
    // neither can be the reason for a failure below.
    holder.primary_category = successor.primary_category = uint32_t(t->GetIdeologyCategory());
    t->ministers[5] = holder.GetId();
    CSpyAction e = Action(462, 0, 1);
    e.position = 5;
    // A failed roll is a failure, with the minister named; the pool is not searched.
    t->minister_pool.AddTail(new CMinisterRecord{successor.GetId(), 5});
    EXPECT_EQ(Deliver(e), 3);
    EXPECT_EQ(LastMessage(), 200);
    EXPECT_EQ(qvtest::PostedMessages().back().texts.front(), "Holder");
    // Without anyone else for the post a successful roll still fails.
    e.success = 1;
    // The pool lists pointers to records made with new, so the record is deleted by hand before
    // the list is emptied.
    delete t->minister_pool.head->value;
    t->minister_pool.RemoveAll();
    // The pool now offers the holder alone, who does not count as his own successor.
    t->minister_pool.AddTail(new CMinisterRecord{holder.GetId(), 5});
    EXPECT_EQ(Deliver(e), 3);
    EXPECT_EQ(LastMessage(), 200);
    // With a successor the kill succeeds.
    t->minister_pool.AddTail(new CMinisterRecord{successor.GetId(), 5});
    EXPECT_EQ(Deliver(e), 3);
    EXPECT_EQ(LastMessage(), 199);
    // A position outside the government changes nothing but the price.
    e.position = 12;
    EXPECT_EQ(Deliver(e), 3);
    EXPECT_EQ(LastMessage(), 200);
    // The post gives up the id before the registries are freed and the local ministers go out of
    // scope.
    t->ministers[5] = kNullId;
    FreeObjectRegistries();
}

TEST_F(EspionageResultsTest, NextDateIsStored)
{
    CSpyDate d;
    d.target = 2;
    d.date = CGameDate(0, 4, 3, 1937);
    std::unique_ptr<CKVEvent> event(MakeSpyDateEvent(d, CObjectId(kKindCountry, 1)));
    EXPECT_EQ(event->GetDataSize(), 28);
    EXPECT_EQ(a->HandleEvent(event.get()), 3);
    // The date is filed with the country that receives the event, under the index of the target:
    // country 1 stores it in entry 2.
    EXPECT_EQ(a->country_dates[2].TotalHours(), d.date.TotalHours());
    d.target = 400;  // outside the table
    std::unique_ptr<CKVEvent> bad(MakeSpyDateEvent(d, CObjectId(kKindCountry, 1)));
    EXPECT_EQ(a->HandleEvent(bad.get()), 3);
}

// Uses no fixture, since the events are built, inspected and read back without being handled by a
// country.
TEST(EspionageCodecTest, EveryTypeRoundTrips)
{
    for (uint16_t type = kSpyEventFirst; type <= kSpyEventLast; ++type) {
        SCOPED_TRACE(type);
        if (type == kSpyEventDate) {
            EXPECT_FALSE(IsSpyActionType(type));
            CSpyDate d;
            d.target = 77;
            d.date = CGameDate(5, 6, 7, 1940);
            std::unique_ptr<CKVEvent> event(MakeSpyDateEvent(d, CObjectId(kKindCountry, 3)));
            CSpyDate back;
            ASSERT_TRUE(ReadSpyDate(*event, back));
            EXPECT_EQ(back.target, 77u);
            EXPECT_EQ(back.date.TotalHours(), d.date.TotalHours());
            EXPECT_EQ(event->GetStamp().TotalHours(), 0);
            // The last four of the 28 bytes carry no data and must be written as zero.
            for (int i = 24; i < 28; ++i)
                EXPECT_EQ(event->GetU8(i), 0);
            continue;
        }
        CSpyAction e;
        e.type = type;
        // The four bytes of each id differ, so a swapped byte order or a wrong offset shows: the
        // target starts with 04 at offset 14, the actor with 0D at offset 18.
        e.target = 0x01020304u;
        e.actor = 0x0A0B0C0Du;
        e.success = 1;
        e.undetected = 0;
        // A field that is not set for a type is expected to come back as 0, so a value left over
        // from another layout would be noticed.
        e.mission = type == kSpyEventAssassination || type == kSpyEventPartisans ? 0 : 1;
        e.area = type == kSpyEventPartisans ? 605u : 0u;
        e.position = type == kSpyEventAssassination ? 9u : 0u;
        std::unique_ptr<CKVEvent> event(MakeSpyActionEvent(e, CObjectId(kKindCountry, 4)));
        ASSERT_TRUE(event);
        // The basic layout takes 26 bytes; the area adds 4 to it and the position 2.
        const uint16_t size = type == kSpyEventPartisans ? 30 : (type == kSpyEventAssassination ? 28 : 26);
        EXPECT_EQ(event->GetDataSize(), size);
        EXPECT_EQ(event->data[14], 0x04);  // little-endian
        EXPECT_EQ(event->data[18], 0x0D);
        CSpyAction back;
        ASSERT_TRUE(ReadSpyAction(*event, back));
        EXPECT_EQ(back.type, type);
        EXPECT_EQ(back.target, e.target);
        EXPECT_EQ(back.actor, e.actor);
        EXPECT_EQ(back.success, 1);
        EXPECT_EQ(back.undetected, 0);
        EXPECT_EQ(back.mission, e.mission);
        EXPECT_EQ(back.area, e.area);
        EXPECT_EQ(back.position, e.position);
    }
    // A block too short for its layout is refused.
    CKVEvent26 shortPartisans(kSpyEventPartisans, CObjectId(kKindCountry, 1));
    // The block has the 26 bytes of the basic layout, but its type calls for 30, so the reader
    // must refuse it.
    CSpyAction out;
    EXPECT_FALSE(ReadSpyAction(shortPartisans, out));
}
