// Production items cancelled, changed and reordered; research projects started, cancelled and
// put first.
#include <gtest/gtest.h>

#include <vector>

#include "support/TestProvinces.h"

#include "core/ObjectRegistry.h"
#include "core/ScriptKeywords.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "events/EventAction.h"
#include "map/Province.h"
#include "units/Development.h"

namespace {

// Sends production and research events to country 1 through HandleEvent and checks what they leave
// in its queue, project list, manpower and money. A test first fills the country with helpers that
// hand out fixed ids, then sends events that name those objects by id alone. The payload is
// written at byte offsets, so the helpers and the handlers have to agree on the layout. The
// handlers answer 3 even when the id matches nothing, so the tests judge an ignored event by the
// unchanged state.
class ProjectEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        provinces = qvtest::InstallTestProvinces(4);
        CountryTable[1] = new CCountry(1);
        c = CountryTable[1];
        c->manpower = 10.0f;
    }
    void TearDown() override
    {
        for (CTechApplication* t : technologies)
            delete t;
        // ReorderItems runs TearDown by hand and gtest runs it again, so no freed pointer may stay
        // in the vector.
        technologies.clear();
        // The country's building orders leave their provinces' lists: it goes before the map.
        delete CountryTable[1];
        CountryTable[1] = nullptr;
        qvtest::RemoveTestWorld(provinces, 4);
    }
    CDevelopment* AddItem(uint32_t id, CDevelopment* item = nullptr)
    {
        if (!item)
            item = new CConvoyDevelopment();
        item->owner = c;
        // The country's 10 is not lowered here, so a refund on cancelling shows as 10 + 2 = 12.
        item->manpower = 2.0f;
        item->SetId(CObjectId(kKindDynamicBase, id));
        c->production_queue.AddTail(item);
        return item;
    }
    // An id takes six bytes, so one written at 14 ends where the value at 20 begins. The cancel
    // events leave the value at 0, while the reorder event carries its command there.
    int32_t Send24(uint16_t type, uint32_t id, int32_t value)
    {
        CKVEvent24 e(type, c->GetId());
        e.SetId(14, CObjectId(kKindDynamicBase, id));
        e.SetI32(20, value);
        return c->HandleEvent(&e);
    }
    std::vector<uint32_t> Queue() const
    {
        std::vector<uint32_t> ids;
        for (auto* n = c->production_queue.head; n; n = n->next) {
            const uint32_t id = n->value->GetId().id;  // a copy: the packed id is not aligned
            ids.push_back(id);
        }
        return ids;
    }
    CTechApplication* AddTechnology(uint32_t id, std::vector<int32_t> deactivates)
    {
        BuildKeywordMap();
        auto* t = new CTechApplication();
        t->CRegisteredReceiver::SetId(CObjectId(kKindTechnology, id));
        for (int32_t which : deactivates) {
            auto* command = new CEventCommand();
            // Starting a project on this technology should put the number in which on the
            // country's deactivated list.
            command->type = kCommandDeactivate;
            command->which = which;
            t->effects.commands.AddTail(command);
        }
        technologies.push_back(t);
        return t;
    }
    CTechTeam* AddTeam(uint32_t id, float skill)
    {
        auto* team = new CTechTeam();
        // The skill doubles as the expected cost: skills 3 and 4 at work give a money_on_tech of
        // 7.
        team->skill = skill;
        team->SetId(CObjectId(kKindTechTeam, id));
        c->tech_teams.AddTail(team);
        return team;
    }
    int32_t StartProject(uint32_t technology, uint32_t project, uint32_t team)
    {
        CKVEvent38C e(_CKVEVT_START_PROJECT_, c->GetId());
        e.SetId(14, c->GetId());
        e.SetId(20, CObjectId(kKindTechnology, technology));
        // The caller chooses the new project's id, so later events can name the project without
        // asking the country for it.
        e.SetId(26, CObjectId(kKindDynamicBase, project));
        e.SetId(32, CObjectId(kKindTechTeam, team));
        return c->HandleEvent(&e);
    }
    bool Deactivated(uint32_t id) const { return c->deactivated_technologies.Contains(CObjectId(kKindTechnology, id)); }
    CProvince* provinces = nullptr;
    CCountry* c = nullptr;
    std::vector<CTechApplication*> technologies;
};

TEST_F(ProjectEventsTest, CancelItems)
{
    AddItem(1);
    AddItem(2)->halted = 1;
    EXPECT_EQ(3, Send24(_CKVEVT_CANCEL_DEVELOPMENT_, 1, 0));
    EXPECT_FLOAT_EQ(12.0f, c->manpower);
    EXPECT_EQ(3, Send24(_CKVEVT_CANCEL_DEVELOPMENT_, 2, 0));
    EXPECT_FLOAT_EQ(12.0f, c->manpower);  // a halted item took none
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(3, Send24(_CKVEVT_CANCEL_DEVELOPMENT_, 77, 0));  // no such item

    // A building with its province leaves the province's list and the queue.
    auto* building = new CProvinceDevelopment();
    // The building is entered in both the queue and the list of province 2, because cancelling has
    // to find it in both.
    building->location = 2;
    AddItem(3, building);
    provinces[2].developments.AddTail(building);
    EXPECT_EQ(3, Send24(_CKVEVT_CANCEL_DEVELOPMENT_, 3, 0));
    EXPECT_TRUE(provinces[2].developments.IsEmpty());
    EXPECT_TRUE(Queue().empty());
    // A province at its limit with deliveries pending: the series is cut to what is done.
    auto* full = new CProvinceDevelopment();
    // Five ordered and two done: cancelling sets the size to 2 and leaves the item in the queue.
    full->size = 5;
    full->done = 2;
    full->state = 1;
    AddItem(4, full);
    EXPECT_EQ(3, Send24(_CKVEVT_CANCEL_DEVELOPMENT_, 4, 0));
    EXPECT_EQ(std::vector<uint32_t>{4}, Queue());
    EXPECT_EQ(2, full->size);
}

TEST_F(ProjectEventsTest, ReorderItems)
{
    struct Case {
        uint32_t item;
        int32_t command;
        std::vector<uint32_t> expected;
    };
    // Command 1 moves an item one place towards the head and -1 one place towards the tail, while
    // 999 and -999 send it to either end. Other numbers, a move past an end and an unknown item
    // leave the order alone.
    const Case cases[] = {
        {1, 1, {1, 2, 3, 4}},    {3, 1, {1, 3, 2, 4}},      {4, -1, {1, 2, 3, 4}},  {2, -1, {1, 3, 2, 4}},
        {3, 999, {3, 1, 2, 4}},  {1, 999, {1, 2, 3, 4}},    {2, -999, {1, 3, 4, 2}}, {4, -999, {1, 2, 3, 4}},
        {2, 2, {1, 2, 3, 4}},    {2, -998, {1, 2, 3, 4}},   {9, 999, {1, 2, 3, 4}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item * 10000 + k.command);
        // The cases need a fresh queue with ids 1 to 4, so the world is rebuilt by hand. The last
        // one built is left for gtest's own TearDown.
        TearDown();
        SetUp();
        for (uint32_t id = 1; id <= 4; ++id)
            AddItem(id);
        EXPECT_EQ(3, Send24(_CKVEVT_PRIO_DEVELOPMENT_, k.item, k.command));
        EXPECT_EQ(k.expected, Queue());
    }
}

TEST_F(ProjectEventsTest, UpdateItems)
{
    auto* division = new CDivisionDevelopment("Guards");
    AddItem(1, division);
    CKVEvent30C e(_CKVEVT_UPDATE_DEVELOPMENT_, c->GetId());
    e.SetId(14, CObjectId(kKindDynamicBase, 1));
    // A negative size is raised to 0, and at that size the division keeps its given name.
    e.SetI32(20, -4);
    e.SetU8(24, 1);
    e.SetU32(26, 3);
    EXPECT_EQ(3, c->HandleEvent(&e));
    EXPECT_EQ(0, division->size);
    EXPECT_EQ(1, division->upgrade);
    EXPECT_EQ(3, division->speed);
    EXPECT_STREQ("Guards", division->GetName());
    // A series of several divisions gets generated names.
    e.SetI32(20, 2);
    // The same event goes out again with only the size changed, so it still carries upgrade 1 and
    // speed 3.
    EXPECT_EQ(3, c->HandleEvent(&e));
    EXPECT_EQ(2, division->size);
    // A null name and an empty one both count as no name.
    EXPECT_STREQ("", division->GetName() ? division->GetName() : "");
}

TEST_F(ProjectEventsTest, Projects)
{
    // Both technologies switch off 202, which sets up the overlap tested when project 50 is
    // cancelled.
    AddTechnology(100, {201, 202});
    AddTechnology(101, {202});
    CTechTeam* first = AddTeam(1, 3.0f);
    CTechTeam* second = AddTeam(2, 4.0f);

    EXPECT_EQ(3, StartProject(100, 50, 9));  // no such team
    EXPECT_TRUE(c->research_projects.IsEmpty());
    EXPECT_EQ(3, StartProject(100, 50, 1));
    ASSERT_EQ(1, c->research_projects.GetCount());
    CTechProject* p = c->research_projects.head->value;
    EXPECT_EQ(first, p->team);
    // Project and team point at each other, and the team's side is what marks it as busy in the
    // next start.
    EXPECT_EQ(p, first->project);
    EXPECT_EQ(1, p->ongoing);
    EXPECT_TRUE(Deactivated(201));
    EXPECT_TRUE(Deactivated(202));
    EXPECT_FLOAT_EQ(3.0f, c->money_on_tech);
    EXPECT_EQ(3, StartProject(101, 51, 1));  // the team is at work: ignored
    EXPECT_EQ(1, c->research_projects.GetCount());
    EXPECT_EQ(3, StartProject(101, 51, 2));
    EXPECT_FLOAT_EQ(7.0f, c->money_on_tech);
    // A project without an id is not made: every machine would file it under the null id.
    CTechTeam* third = AddTeam(3, 1.0f);
    CKVEvent38C unnamed(_CKVEVT_START_PROJECT_, c->GetId());
    unnamed.SetId(14, c->GetId());
    unnamed.SetId(20, CObjectId(kKindTechnology, 999));
    unnamed.SetId(26, kNullId);
    // Team 3 exists and is free, so the null project id is what stops this start.
    unnamed.SetId(32, CObjectId(kKindTechTeam, 3));
    EXPECT_EQ(3, c->HandleEvent(&unnamed));
    EXPECT_EQ(2, c->research_projects.GetCount());
    EXPECT_EQ(nullptr, third->project);
    // A technology that is not registered: a project without one.
    EXPECT_EQ(3, StartProject(999, 52, 3));
    // New projects join at the tail, so this one is project 52.
    EXPECT_EQ(nullptr, c->research_projects.tail->value->application);

    // Put first.
    CKVEvent26F prio(_CKVEVT_PRIO_PROJECT_, c->GetId());
    prio.SetId(14, c->GetId());
    prio.SetId(20, CObjectId(kKindDynamicBase, 51));
    EXPECT_EQ(3, c->HandleEvent(&prio));
    EXPECT_EQ(CObjectId(kKindDynamicBase, 51), c->research_projects.head->value->GetId());

    // Cancelling the first takes both deactivations out, though project 51 deactivates 202 too.
    const float money = c->money_on_tech;
    // A cancel names the project at offset 14, where the start event carries the country.
    EXPECT_EQ(3, Send24(_CKVEVT_CANCEL_PROJECT_, 50, 0));
    EXPECT_FALSE(Deactivated(201));
    EXPECT_FALSE(Deactivated(202));
    EXPECT_EQ(nullptr, first->project);
    EXPECT_EQ(2, c->research_projects.GetCount());
    EXPECT_FLOAT_EQ(money, c->money_on_tech);  // kept
    EXPECT_EQ(3, Send24(_CKVEVT_CANCEL_PROJECT_, 50, 0));  // gone already
    // The repeated cancel must not free the teams of the two projects still running.
    EXPECT_NE(nullptr, second->project);
    EXPECT_NE(nullptr, third->project);
}

}  // namespace
