// A country taking over another TAG: the refusals, what follows the country to the new id, what
// goes back to the game data, and the pending events it renames.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "country/CountryFixture.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "country/war/RevoltDefinition.h"
#include "country/government/TagChange.h"
#include "country/diplomacy/Treaty.h"
#include "database/DomesticPolicy.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/Scheduler.h"
#include "map/ProvinceGraph.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

constexpr int32_t kTagPlainKind = 3;  // the factory's plain class: no opponent starts in a test
constexpr uint32_t kOld = 1;
// SetUp makes countries 1, 2 and 3, so 9 is an empty place in the table that a country can move
// to.
constexpr uint32_t kNew = 9;

// Pointers borrowed from the scheduler, which still owns the events. They are good only until it
// runs or deletes them.
std::vector<CKVEvent*> gPending;
void CollectPending(CKVEvent* event) { gPending.push_back(event); }

// Collects the pending events afresh on each call and returns the first of the given type, or null
// if there is none. The events stay in the scheduler, so several checks can look them up one after
// another.
CKVEvent* PendingOf(uint16_t type)
{
    gPending.clear();
    Scheduler.ForEach(CollectPending);
    for (CKVEvent* e : gPending)
        if (e->GetType() == type)
            return e;
    return nullptr;
}

// Each test starts with countries 1 to 3 on a fixed date in 1938. Alliances and leaders are owned
// by the vectors below, because the game's lists only point to them here. Treaties are deleted
// through the game data and pending events through the scheduler.
class TagChangeTest : public qvtest::CountryFixture {
public:
    void SetUp() override
    {
        CountryFixture::SetUp();
        ResetObjectRegistries(kNullId, 0);
        gameClock.Start(CGameDate(6, 3, 2, 1938));
        MakeProvinces(10);
        // The whole table gets the plain kind, including places without a country. A tag change
        // swaps the kinds of two places, so the empty target needs a known value too.
        for (int32_t id = 0; id < kCountryTableSize; ++id)
            CountryControllerKind[id] = kTagPlainKind;
        for (uint32_t id : {1u, 2u, 3u})
            Make(id);
        c = CountryTable[kOld];
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        GlobalData.treaties.DeleteAll();
        // Alliances are deleted through the test's own vector, and the global list is then only
        // emptied. Deleting through both would free them twice.
        for (CAlliance* a : alliances)
            delete a;
        GlobalData.alliances.RemoveAll();
        // The test's leaders are its own: the pool and the lists only point to them.
        GlobalData.leaders.RemoveAll();
        // Places without a country are null and skipped, which after a successful change includes
        // the old id. The pools are emptied before the leaders are deleted, so no country is left
        // with a dangling pointer when it is destroyed.
        for (CCountry* country : CountryTable)
            if (country)
                country->leaders.RemoveAll();
        for (CLeader* leader : leaders)
            delete leader;
        // The revolt definitions are global and survive the fixture. The fields a test fills for
        // the new tag are put back here, or a later test would take over its claims and
        // government.
        CRevoltDefinition& d = RevoltDefinitions[kNew];
        d.minimum.RemoveAll();
        d.claims.RemoveAll();
        d.regular_id = 0;
        d.intrinsic_gov = 4;
        gameClock.PutBack();
        DestroyProvinceGraph();
        CountryFixture::TearDown();
        FreeObjectRegistries();
    }

    // Sends the change through HandleEvent, so the dispatch to the handler is tested as well. The
    // event is addressed to the country's present id, with the new id at offset 14 and the
    // province flag at 18. By default the country takes the new tag's provinces.
    int32_t Change(CCountry* country, uint32_t newId, uint8_t takeProvinces = 1)
    {
        CKVEvent20C event(_CKVEVT_CHANGE_TAG_, *country->GetObjectId());
        event.SetU32(14, newId);
        event.SetU8(18, takeProvinces);
        return country->HandleEvent(&event);
    }
    // The order of the members matters: the first one leads the alliance. The countries themselves
    // are told nothing; only the global list learns of it.
    CAlliance* Alliance(std::initializer_list<uint32_t> members)
    {
        auto* a = new CAlliance;
        for (uint32_t m : members)
            a->members.AddTail(m);
        alliances.push_back(a);
        GlobalData.alliances.AddTail(a);
        return a;
    }
    // The home tag and the country served are set apart, so a leader can serve abroad. The change
    // decides by the home where he goes, while he starts in the serving country's pool.
    CLeader* Leader(uint32_t home, CCountry* serving)
    {
        auto* leader = new CLeader(CObjectId(6, 700 + uint32_t(leaders.size())));
        leader->tagCountryId = int32_t(home);
        leader->SetCountry(serving);
        serving->leaders.AddTail(leader);
        leaders.push_back(leader);
        return leader;
    }
    // The holder owns the division and has it in its pool; country_id names the country it comes
    // from. The two differ for a division that is lent or left behind.
    CDivision* PoolDivision(CCountry* holder, uint32_t home)
    {
        auto* d = new CDivision;
        d->SetId(NewDynamicId());
        d->owner = holder;
        d->country_id = home;
        holder->division_pool.AddTail(d);
        return d;
    }
    CUnit* Unit(CCountry* owner, uint32_t province)
    {
        auto* unit = new CLandUnit(owner);
        unit->SetId(NewDynamicId());
        unit->SetOwner(owner);
        owner->units.AddTail(unit);
        unit->SetLocation(province);
        return unit;
    }
    // Gives the event a date in the stated year and hands it to the scheduler, which deletes it in
    // TearDown. The tests use 1939 against a clock in 1938, so the event is still waiting when the
    // tag changes.
    static void Pend(CKVEvent* event, int16_t year)
    {
        event->SetStamp(CGameDate(0, 1, 1, year));
        Scheduler.Add(event, false);
    }
    // A removed node can stay linked with its flag set, so it is skipped. Walking the raw list
    // would count a member that has already left.
    static std::vector<uint32_t> Members(const CAlliance* a)
    {
        std::vector<uint32_t> out;
        for (const CLinkedListNode<uint32_t>* n = a->members.head; n; n = n->next)
            if (!n->removed)
                out.push_back(n->value);
        return out;
    }

    qvtest::OwnGameClock gameClock;
    CCountry* c = nullptr;
    std::vector<CAlliance*> alliances;
    std::vector<CLeader*> leaders;
};

}  // namespace

// A refused change still returns 3, the same as one that succeeds, so the result does not tell
// them apart. The table and the indexes of both countries are compared instead. As nothing may
// move, one country serves for all the cases.
TEST_F(TagChangeTest, RefusedIdsChangeNothing)
{
    struct Case {
        const char* what;
        uint32_t newId;
    };
    // The ids cover the country's own place, reserved numbers, two values beyond the table and a
    // place that is taken. Those beyond the table must be turned down before they are used as an
    // index.
    const Case cases[] = {
        {"its own id", kOld},         {"id 0", 0},     {"id 163", 163},           {"the rebels' 343", 343},
        {"344, past the table", 344}, {"far past", 99999}, {"an id holding a country", 2},
    };
    CCountry* second = CountryTable[2];
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(Change(c, k.newId), 3);
        EXPECT_EQ(CountryTable[kOld], c);
        EXPECT_EQ(c->GetIndex(), kOld);
        EXPECT_EQ(CountryTable[2], second);
        EXPECT_EQ(second->GetIndex(), 2u);
    }
}

// Everything that can name the old id is set up first, then the tag is changed once, and the
// results are checked one by one. Country 5 does not exist and stands for a vanished home, while 3
// is a home that does.
TEST_F(TagChangeTest, WhatNamesTheOldIdFollowsTheCountry)
{
    CCountry* second = CountryTable[2];
    CCountry* third = CountryTable[3];
    // Pools: a division of the old id lent to 2, one of a vanished country, one of 3 with fixed values.
    CDivision* lent = PoolDivision(second, kOld);
    // Only the id is kept, because the change is expected to delete the division. A pointer to it
    // could not be used afterwards.
    const CObjectId orphan = PoolDivision(c, 5)->GetId();
    // Its home is country 3, so it must be sent back there. The mark keep_model and the odd values
    // 40 and 12 show whether its strength and organisation survive the move.
    CDivision* fixed = PoolDivision(c, 3);
    fixed->keep_model = 1;
    fixed->strength = 40.0f;
    fixed->organisation = 12.0f;
    // A unit of 2 under this country's control, led by a leader whose home does not exist.
    CUnit* controlled = Unit(second, 1);
    // Country 2 owns the unit but the changing country controls it. The change settles this in
    // favour of the controller.
    controlled->controllerId = kOld;
    CLeader* stranger = Leader(5, second);
    controlled->SetLeader(stranger);
    stranger->SetUnit(controlled);
    CLeader* foreign = Leader(3, c);
    CLeader* native = Leader(kOld, c);
    // Alliances led by and joined by the old id; a treaty; relations and a puppet.
    CAlliance* led = Alliance({kOld, 2});
    // The old id leads the first alliance and stands in the middle of the second, because the two
    // places are treated differently.
    CAlliance* joined = Alliance({3, kOld, 2});
    auto* treaty = new CTreaty;
    treaty->countries[0] = 2;
    treaty->countries[1] = kOld;
    GlobalData.treaties.AddTail(treaty);
    second->diplomacy->GetRelation(kOld)->value = 50.0f;
    third->diplomacy->puppet_master = kOld;
    // The old id gets a kind that differs from the plain one at the new id. With equal kinds a
    // swap could not be seen.
    CountryControllerKind[kOld] = kControllerRemoteHuman;
    // Names, spies and provinces.
    char* text = new char[16];
    std::strcpy(text, "Free Land");
    TextDB.Set("TAGTEST_NAME", text);
    c->SetNameKey("TAGTEST_NAME");
    c->SetFlagSuffix("old");
    // The spy table is indexed by country, so a country's spies at home are stored under its own
    // id and have to move with it.
    c->spies[kOld] = 4;
    c->core_provinces.AddTail(1);
    c->claimed_provinces.AddTail(2);
    // The new tag claims province 4 and has no minimum provinces, while the country starts with
    // core 1 and claim 2. Afterwards only the claim on 4 may be left.
    RevoltDefinitions[kNew].claims.AddTail(4);
    RevoltDefinitions[kNew].regular_id = 2;
    RevoltDefinitions[kNew].intrinsic_gov = 7;
    // Pending events: an execute event, one outside the table, a battle result whose count runs past
    // its block, and a peace offer with three ids.
    auto* execute = new CKVEvent32(_CKVEVT_EXECUTE_EVENT_, CObjectId(2, 7));
    // This event is addressed to something other than the country, so the old id appears in its
    // payload alone.
    execute->SetU32(22, kOld);
    Pend(execute, 1939);
    auto* outside = new CKVEvent24(_CKVEVT_SET_STOCKPILE_OIL_, *c->GetObjectId());
    // The amount of oil happens to equal the old id, 1. A renaming that replaced any matching
    // number would turn it into 9.
    outside->SetU32(14, kOld);
    Pend(outside, 1939);
    auto* battle = new CKVEventBlock(40, _CKVEVT_PROVBATTLEWON_, *second->GetObjectId());
    battle->SetU8(18, 1);
    // The count claims 5000 ids. At four bytes each from offset 30 they would reach offset 20030,
    // far past the 40 the block is made with, so the renaming has to stop at the block's end and
    // not at the count.
    battle->SetU16(28, 5000);
    battle->SetU32(30, kOld);
    battle->SetU32(34, kOld);
    Pend(battle, 1939);

    ASSERT_EQ(Change(c, kNew), 3);

    struct Check {
        const char* what;
        std::function<void()> check;
    };
    // The lambdas refer to the test's variables and run after the change, so they see its results.
    // A failed ASSERT leaves only its own lambda, and the checks after it still run.
    const Check checks[] = {
        {"the object keeps its identity under the new id",
         [&] {
             EXPECT_EQ(CountryTable[kNew], c);
             EXPECT_EQ(CountryTable[kOld], nullptr);
             EXPECT_EQ(*c->GetObjectId(), CObjectId(kKindCountry, kNew));
         }},
        {"the controller kinds are swapped",
         [&] {
             // The remote human's kind moves to 9, and the plain kind that 9 had goes back to 1.
             EXPECT_EQ(CountryControllerKind[kNew], kControllerRemoteHuman);
             EXPECT_EQ(CountryControllerKind[kOld], kTagPlainKind);
         }},
        {"a division of the old id comes home from another pool, with the new id",
         [&] {
             EXPECT_TRUE(c->division_pool.Contains(lent));
             EXPECT_FALSE(second->division_pool.Contains(lent));
             EXPECT_EQ(lent->owner, c);
             EXPECT_EQ(lent->country_id, kNew);
         }},
        {"a division of a country that no longer exists is deleted",
         [&] { EXPECT_EQ(FindDynamicObject(orphan), nullptr); }},
        {"a division with fixed values goes home keeping them",
         [&] {
             EXPECT_TRUE(third->division_pool.Contains(fixed));
             EXPECT_EQ(fixed->owner, third);
             EXPECT_FLOAT_EQ(fixed->strength, 40.0f);
             EXPECT_FLOAT_EQ(fixed->organisation, 12.0f);
         }},
        {"a unit under this country's control becomes its own; its leader without a home is dormant",
         [&] {
             EXPECT_EQ(controlled->GetOwner(), c);
             EXPECT_TRUE(c->units.Contains(controlled));
             EXPECT_FALSE(second->units.Contains(controlled));
             EXPECT_EQ(controlled->leader, nullptr);
             EXPECT_EQ(stranger->unit, nullptr);
             EXPECT_EQ(stranger->GetCountry(), nullptr);
             EXPECT_TRUE(GlobalData.leaders.Contains(stranger));
         }},
        {"a foreign leader goes home, the old TAG's own becomes dormant",
         [&] {
             EXPECT_EQ(foreign->GetCountry(), third);
             EXPECT_TRUE(third->leaders.Contains(foreign));
             EXPECT_EQ(native->GetCountry(), nullptr);
             EXPECT_TRUE(GlobalData.leaders.Contains(native));
             EXPECT_TRUE(c->leaders.IsEmpty());
         }},
        {"an alliance led by the old id is led by the new one; a member's place moves to the end",
         [&] {
             // The new id takes the leader's place directly, so {1, 2} becomes {9, 2} and the lead
             // does not pass to country 2. An ordinary member is removed and added again: {3, 1,
             // 2} becomes {3, 2, 9}.
             EXPECT_EQ(Members(led), (std::vector<uint32_t>{kNew, 2}));
             EXPECT_EQ(Members(joined), (std::vector<uint32_t>{3, 2, kNew}));
         }},
        {"treaties, relations and the puppet master follow",
         [&] {
             EXPECT_EQ(treaty->countries[1], kNew);
             EXPECT_FLOAT_EQ(second->diplomacy->GetRelation(kNew)->value, 50.0f);
             // A relation also stores the country it is about. That field has to agree with the
             // place it was moved to, and the old place is reset to 0.
             EXPECT_EQ(second->diplomacy->GetRelation(kNew)->other_country, kNew);
             EXPECT_FLOAT_EQ(second->diplomacy->GetRelation(kOld)->value, 0.0f);
             EXPECT_EQ(third->diplomacy->puppet_master, kNew);
         }},
        {"the name key stays and the flag suffix is emptied",
         [&] {
             EXPECT_STREQ(c->GetName(), "Free Land");
             EXPECT_STREQ(c->flag_ext, "");
         }},
        {"spies at home keep their number under the new id",
         [&] {
             EXPECT_EQ(c->spies[kNew], 4u);
             EXPECT_EQ(c->spies[kOld], 0u);
         }},
        {"the new TAG's provinces replace the old; no minimum leaves no core",
         [&] {
             EXPECT_TRUE(c->core_provinces.IsEmpty());
             EXPECT_EQ(c->claimed_provinces.GetCount(), 1);
             EXPECT_TRUE(c->claimed_provinces.Contains(4));
             EXPECT_EQ(c->regular_id, 2u);
             EXPECT_EQ(c->gov_type, 7u);
         }},
        {"a pending execute event names the new id",
         [&] {
             CKVEvent* e = PendingOf(_CKVEVT_EXECUTE_EVENT_);
             ASSERT_NE(e, nullptr);
             EXPECT_EQ(e->GetU32(22), kNew);
         }},
        {"an event outside the table has its receiver renamed and its payload kept",
         [&] {
             CKVEvent* e = PendingOf(_CKVEVT_SET_STOCKPILE_OIL_);
             ASSERT_NE(e, nullptr);
             EXPECT_EQ(e->GetReceiver(), CObjectId(kKindCountry, kNew));
             EXPECT_EQ(e->GetU32(14), kOld);
         }},
        {"a battle result renames only the ids its block holds; the first-winner flag stays",
         [&] {
             CKVEvent* e = PendingOf(_CKVEVT_PROVBATTLEWON_);
             ASSERT_NE(e, nullptr);
             EXPECT_EQ(e->GetU32(30), kNew);
             EXPECT_EQ(e->GetU32(34), kNew);
             // The flag is 1, the same number as the old id, but it is no country and must stay.
             EXPECT_EQ(e->GetU8(18), 1);
             EXPECT_EQ(e->GetU16(28), 5000);
         }},
    };
    for (const Check& k : checks) {
        SCOPED_TRACE(k.what);
        k.check();
    }
}

// First samples rows of the table by type number, then applies the renaming to one event without
// any tag change taking place.
TEST_F(TagChangeTest, TheRenamingTableHasEveryListedType)
{
    EXPECT_EQ(GetRetargetRowCount(), 88);
    struct Row {
        uint16_t type;
        std::vector<int32_t> offsets;
    };
    const Row rows[] = {
        {21, {14, 18}},      {79, {14}},     {137, {22, 26}}, {160, {22}},     {187, {56, 60}},
        {206, {14, 30, 34}}, {214, {14, 24}}, {228, {18}},    {265, {14, 18}}, {328, {20, 24}},
        {340, {20}},         {464, {14}},     {189, {32, 36}}, {127, {}},      {75, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        // Starting from -1 shows that the function writes the count even for a type with no
        // offsets, where 0 is expected.
        int32_t count = -1;
        const uint8_t* offsets = GetRetargetOffsets(r.type, count);
        // The sizes must match before the loop reads the offsets, or it would index past the end
        // of the expected list.
        ASSERT_EQ(count, int32_t(r.offsets.size()));
        for (int32_t i = 0; i < count; ++i)
            EXPECT_EQ(offsets[i], r.offsets[size_t(i)]);
    }
    // Every field of a listed type is renamed, and only the old id.
    SetTagChangeAddresses(CObjectId(kKindCountry, 4), CObjectId(kKindCountry, 6));
    // The old and new addresses were set just above and are kept outside the event, so they have
    // to be in place before the renaming is called. No country 4 or 6 is needed for it.
    CKVEventBlock offer(40, _CKVEVT_REQ_CREATE_PEACE_OFFER_, CObjectId(kKindCountry, 4));
    offer.SetU32(14, 4);
    offer.SetU32(30, 4);
    offer.SetU32(34, 5);
    // The receiver and the fields at 14 and 30 hold 4 and become 6. The field at 34 holds 5,
    // another country, and is left as it is although its offset is one that gets renamed.
    RetargetPendingEvent(&offer);
    EXPECT_EQ(offer.GetReceiver(), CObjectId(kKindCountry, 6));
    EXPECT_EQ(offer.GetU32(14), 6u);
    EXPECT_EQ(offer.GetU32(30), 6u);
    EXPECT_EQ(offer.GetU32(34), 5u);
}
