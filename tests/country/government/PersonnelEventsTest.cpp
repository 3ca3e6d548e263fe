// The leader, tech team and minister events: commanders replaced, promoted and killed, teams put
// into slots, sent to sleep and woken, ministers woken and killed with their successors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/LeaderServer.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/government/PersonnelEvents.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "database/MinisterPersonality.h"
#include "database/TechTeam.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "units/Leader.h"
#include "units/SmallWorldFixture.h"

namespace {

// Global because the routing callback is a plain function with no access to the fixture. It
// outlives a single test, so SetUp empties it before each one.
std::vector<CObjectId> gCancelledProjects;
// Installed as RouteObserver while a handler runs, so a test can see which cancels were routed
// during the call. Other event types are ignored; of a cancel, the project id stored at payload
// offset 14 is kept.
void NoteCancelProject(const CKVEvent& event)
{
    if (event.GetType() == _CKVEVT_CANCEL_PROJECT_)
        gCancelledProjects.push_back(event.GetId(14));
}

// Tests here build events by hand and call the country's handlers directly, then look at the
// units, pools and dormant lists. Ownership is split: leaders belong to ownedLeaders, ministers to
// GlobalData.ministers, and pool records to the country's minister pool. A test that makes tech
// teams deletes them itself.
class PersonnelEventsTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        // The dormant lists have to exist before a handler puts a leader, team or minister to
        // sleep or a test reads them. TearDown destroys them again, so nobody stays asleep into
        // the next test.
        GlobalData.CreateDormantLists();
        gCancelledProjects.clear();
        ResetCountryControllerKinds();
    }
    void TearDown() override
    {
        // A failed ASSERT can leave a test with its observer still installed. Clearing it first
        // keeps the events run on the next line from being recorded.
        RouteObserver = nullptr;
        // Events left by the handlers are run or deleted here, before the leaders and ministers
        // they may name are destroyed.
        Scheduler.RunDue();
        Scheduler.DeleteAll();
        // The countries hand their leaders to the game data when they go: these are gone first.
        for (CLeader* l : ownedLeaders) {
            // The unit is cleared only if both pointers agree. A unit that has since been given
            // another commander keeps him, even if this leader still points to it.
            if (l->unit && l->unit->leader == l)
                l->unit->SetLeader(nullptr);
            // Handlers move leaders between pools, so the leader is taken out of the lists of
            // countries 1 to 3 and of the game data before he is deleted. Otherwise a list would
            // keep a dangling pointer.
            for (uint32_t c = 1; c <= 3; ++c)
                C(c)->leaders.Remove(l);
            GlobalData.leaders.Remove(l);
            delete l;
        }
        GlobalData.ministers.DeleteAll();
        GlobalData.DestroyDormantLists();
        ResetCountryControllerKinds();
        // This global switch is set to 1 by the personality value test. Left that way, it would
        // change how later tests choose a minister's successor.
        GlobalData.misc.diplomacy[3] = 0.0f;
        SmallWorldFixture::TearDown();
    }
    CCountry* C(uint32_t id) { return CountryTable[id]; }
    // The list holds pointers to separately allocated records, so these are deleted before the
    // nodes. Reading n->next after the delete is fine, because the node itself lives until
    // RemoveAll.
    void EmptyMinisterPool()
    {
        for (CLinkedListNode<CMinisterRecord*>* n = C(1)->minister_pool.head; n; n = n->next)
            delete n->value;
        C(1)->minister_pool.RemoveAll();
    }
    CLandUnit* Army(uint32_t country)
    {
        const CObjectId unitId = NewDynamicId();
        return C(country)->CreateLandUnit(1, &unitId, CGameDate(0, 0, 0, 1940), nullptr, nullptr, "Army");
    }
    // Ids count up from 900 with the number of leaders made, so they are distinct within a test:
    // the third leader gets 902. With a null country the leader is created but joins no pool.
    CLeader* Leader(CCountry* country)
    {
        auto* l = new CLeader(CObjectId(kKindLeader, 900 + uint32_t(ownedLeaders.size())));
        l->SetCountry(country);
        if (country)
            country->leaders.AddTail(l);
        ownedLeaders.push_back(l);
        return l;
    }
    // Sets the state the handlers expect of a commander: unit and leader point to each other, and
    // the leader is no longer in his country's pool. Setting one pointer alone would give a
    // half-made command.
    static void Command(CUnit* unit, CLeader* leader)
    {
        unit->SetLeader(leader);
        leader->SetUnit(unit);
        if (CCountry* c = leader->GetCountry())
            c->leaders.Remove(leader);
    }
    // Makes a minister of country 1 known in two places: the game data's list, which owns him, and
    // a pool record whose value is his post. The default start year of 1930 makes him old enough
    // for the 1941 that several tests set on the clock.
    CMinister* Minister(const char* name, uint32_t position, int32_t startYear = 1930)
    {
        auto* m = new CMinister;
        // The qualified name calls the base class function itself, whatever CMinister declares or
        // overrides under the same name.
        m->CDynamicReceiver::SetId(NewDynamicId());
        m->SetName(name);
        m->position = position;
        m->country = 1;
        m->start_year = startYear;
        GlobalData.ministers.AddTail(m);
        auto* record = new CMinisterRecord;
        record->minister = m->GetId();
        record->value = position;
        C(1)->minister_pool.AddTail(record);
        return m;
    }
    // The unit's id goes to offset 14 and the new commander's to offset 20. A null leader is
    // written as kNullId, so the field is filled in either case.
    static std::unique_ptr<CKVEvent26C> ReplaceEvent(const CUnit* unit, const CLeader* leader)
    {
        auto e = std::make_unique<CKVEvent26C>(_CKVEVT_REPLACE_LEADER_, CObjectId(kKindCountry, 1));
        e->SetId(14, unit->GetId());
        e->SetId(20, leader ? leader->GetId() : kNullId);
        return e;
    }
    // Shared by the team and minister tests. The number at offset 20 means something else for each
    // type: the research slot, the flag that keeps a team's years, or the first id reserved for
    // successors.
    static std::unique_ptr<CKVEvent24> Event24(uint16_t type, const CObjectId& object, uint32_t value)
    {
        auto e = std::make_unique<CKVEvent24>(type, CObjectId(kKindCountry, 1));
        e->SetId(14, object);
        e->SetU32(20, value);
        return e;
    }
    std::vector<CLeader*> ownedLeaders;
};

// Leader l commands v and k commands u; the event then gives u to l. This has to undo both old
// commands: v is left without a leader and k returns to the pool. Each round makes new armies and
// leaders, so the second does not depend on what the first left behind.
TEST_F(PersonnelEventsTest, ACommanderMovedBetweenUnitsReturnsTheOldOneToThePool)
{
    for (int32_t kind : {1, 0}) {
        SCOPED_TRACE(kind);
        CountryControllerKind[1] = kind;
        CLandUnit* v = Army(1);
        CLandUnit* u = Army(1);
        CLeader* l = Leader(C(1));
        CLeader* k = Leader(C(1));
        Command(v, l);
        Command(u, k);
        CDivision* d = AddDivision(*u, 0);
        d->organisation = 50.0f;
        auto e = ReplaceEvent(u, l);
        EXPECT_EQ(C(1)->OnReplaceLeader(e.get()), 3);
        EXPECT_EQ(u->leader, l);
        EXPECT_EQ(l->unit, u);
        EXPECT_EQ(v->leader, nullptr);
        EXPECT_EQ(k->unit, nullptr);
        EXPECT_TRUE(C(1)->leaders.Contains(k));
        EXPECT_FALSE(C(1)->leaders.Contains(l));
        // A player's country pays 20 % of the organisation; a computer-led one nothing.
        EXPECT_FLOAT_EQ(d->organisation, kind ? 40.0f : 50.0f);
    }
}

// The old commander is relieved even though the named replacement cannot take over. The unit ends
// with no leader at all instead of keeping k.
TEST_F(PersonnelEventsTest, ADeadLeaderLeavesTheUnitWithoutCommander)
{
    CLandUnit* u = Army(1);
    CLeader* k = Leader(C(1));
    Command(u, k);
    CLeader* dead = Leader(C(1));
    dead->dormant = 1;
    auto e = ReplaceEvent(u, dead);
    C(1)->OnReplaceLeader(e.get());
    EXPECT_EQ(u->leader, nullptr);
    EXPECT_TRUE(C(1)->leaders.Contains(k));
    EXPECT_EQ(dead->unit, nullptr);
}

// Rank numbers fall as a leader rises, so a promotion from 3 gives 2, and it costs one point of
// skill, from 4 to 3. One kill event is reused for the later steps by rewriting the id at offset
// 14.
TEST_F(PersonnelEventsTest, PromotionAndDeathOfLeaders)
{
    CLeader* l = Leader(C(1));
    l->rank = 3;
    l->max_skill = 10;
    l->SetSkill(4);
    CKVEvent22 promote(_CKVEVT_PROMOTE_LEADER_, CObjectId(kKindCountry, 1));
    promote.SetId(14, l->GetId());
    promote.SetU8(20, 0);
    EXPECT_EQ(C(1)->OnPromoteLeader(&promote), 3);
    EXPECT_EQ(l->rank, 2);
    EXPECT_EQ(l->skill, 3);

    // Killed without a unit: only marked dead and listed; the event is not consumed.
    CKVEvent20 kill(_CKVEVT_KILL_LEADER_, CObjectId(kKindCountry, 1));
    kill.SetId(14, l->GetId());
    EXPECT_EQ(C(1)->OnKillLeader(&kill), 0);
    EXPECT_EQ(l->dormant, 1);
    EXPECT_TRUE(GlobalData.GetDormantLeaders()->Contains(l->GetId()));
    // A second kill of the same leader must not list him twice, so the count stays at 1.
    C(1)->OnKillLeader(&kill);
    EXPECT_EQ(GlobalData.GetDormantLeaders()->GetCount(), 1);

    // A commander killed leaves the unit, back in the pool of the unit's controller.
    CLandUnit* u = Army(1);
    // This leader commands a unit when he is killed, so both pointers between him and the unit
    // have to be cleared. He is expected back in the pool, so being in the pool does not show that
    // a leader is alive.
    CLeader* c = Leader(C(1));
    Command(u, c);
    kill.SetId(14, c->GetId());
    C(1)->OnKillLeader(&kill);
    EXPECT_EQ(u->leader, nullptr);
    EXPECT_EQ(c->unit, nullptr);
    EXPECT_TRUE(C(1)->leaders.Contains(c));
    // A retired leader is left alone.
    CLeader* old = Leader(C(1));
    old->retired = 1;
    kill.SetId(14, old->GetId());
    C(1)->OnKillLeader(&kill);
    EXPECT_EQ(old->dormant, 0);
}

// Slot 2 is held by a team with a running project, tied together in both directions. Putting
// another team there has to route one cancel for that project, and the slot then holds the new
// team.
TEST_F(PersonnelEventsTest, ATeamPutIntoABusySlotCancelsItsProjectFirst)
{
    auto* busy = new CTechTeam;
    busy->SetId(NewDynamicId());
    busy->skill = 3.0f;
    auto* project = new CTechProject(C(1));
    project->SetId(NewDynamicId());
    project->team = busy;
    busy->project = project;
    C(1)->research_projects.AddTail(project);
    C(1)->SetResearchSlot(2, busy->GetId());
    // The cancel is carried out when it is routed: the project is gone after it.
    const CObjectId projectId = project->GetId();
    auto* t = new CTechTeam;
    t->SetId(NewDynamicId());

    // The observer is installed just around the handler call, so the list holds cancels from this
    // one activation.
    RouteObserver = NoteCancelProject;
    auto e = Event24(_CKVEVT_ACTIVATE_TEAM_, t->GetId(), 2);
    EXPECT_EQ(C(1)->OnActivateTeam(e.get()), 0);
    RouteObserver = nullptr;
    ASSERT_EQ(gCancelledProjects.size(), 1u);
    EXPECT_EQ(gCancelledProjects[0], projectId);
    CObjectId slot;
    C(1)->GetResearchSlot(&slot, 2);
    EXPECT_EQ(slot, t->GetId());
    // The same team in a second slot is not prevented; an unknown id is stored as it stands.
    auto second = Event24(_CKVEVT_ACTIVATE_TEAM_, t->GetId(), 3);
    C(1)->OnActivateTeam(second.get());
    C(1)->GetResearchSlot(&slot, 3);
    EXPECT_EQ(slot, t->GetId());
    const CObjectId unknown(kKindTechTeam, 99999);
    auto third = Event24(_CKVEVT_ACTIVATE_TEAM_, unknown, 4);
    C(1)->OnActivateTeam(third.get());
    C(1)->GetResearchSlot(&slot, 4);
    EXPECT_EQ(slot, unknown);
    // Projects still in the list are deleted before the teams, since a project holds a pointer to
    // its team.
    for (CLinkedListNode<CTechProject*>* n = C(1)->research_projects.head; n; n = n->next)
        delete n->value;
    C(1)->research_projects.RemoveAll();
    delete busy;
    delete t;
}

// A team can be put to sleep in two ways: by moving its years out of reach, or by the dormant list
// alone with its years kept.
TEST_F(PersonnelEventsTest, SleepingAndWakingTeams)
{
    GameTimer->date = CGameDate(0, 1, 0, 1941);
    auto* t = new CTechTeam;
    t->SetId(NewDynamicId());
    t->startYear = 1930;
    t->endYear = 1960;
    struct Case {
        uint16_t type;
        uint32_t keep;
        int32_t start, end;
        bool available, listed;
    };
    // The cases run in order on the same team, each starting from the years the last one left.
    // With keep 0, sleeping moves the team to 3001-3002 and waking gives it 1940-3001. With keep 1
    // those years stay, so in the third case the team is unavailable in 1941 although its years
    // cover it: the list alone decides.
    for (const Case& c : {Case{_CKVEVT_SLEEP_TEAM_, 0, 3001, 3002, false, true},
                          Case{_CKVEVT_WAKE_TEAM_, 0, 1940, 3001, true, false},
                          Case{_CKVEVT_SLEEP_TEAM_, 1, 1940, 3001, false, true},
                          Case{_CKVEVT_WAKE_TEAM_, 1, 1940, 3001, true, false}}) {
        SCOPED_TRACE(c.type * 10 + c.keep);
        auto e = Event24(c.type, t->GetId(), c.keep);
        EXPECT_EQ(c.type == _CKVEVT_SLEEP_TEAM_ ? C(1)->OnSleepTeam(e.get()) : C(1)->OnWakeTeam(e.get()), 0);
        EXPECT_EQ(t->startYear, c.start);
        EXPECT_EQ(t->endYear, c.end);
        EXPECT_EQ(t->IsAvailable(), c.available);
        EXPECT_EQ(GlobalData.GetDormantTeams()->Contains(t->GetId()), c.listed);
    }
    // An unknown team still enters the dormant list.
    const CObjectId unknown(kKindTechTeam, 99999);
    auto e = Event24(_CKVEVT_SLEEP_TEAM_, unknown, 0);
    C(1)->OnSleepTeam(e.get());
    EXPECT_TRUE(GlobalData.GetDormantTeams()->Contains(unknown));
    delete t;
}

// Waking clears the dormant flag, takes the id off the dormant list and adds a pool record with
// the minister's own post, here 2. A second wake finds that record and adds no other, so the count
// stays at 1.
TEST_F(PersonnelEventsTest, AWokenMinisterJoinsThePoolOnce)
{
    CMinister* m = Minister("Ann", 2);
    // Not in the pool yet: the fixture's record is taken away again.
    EmptyMinisterPool();
    m->dormant = 1;
    GlobalData.GetDormantMinisters()->AddTail(m->GetId());
    auto e = Event24(_CKVEVT_WAKE_MINISTER_, m->GetId(), 0);
    EXPECT_EQ(C(1)->OnWakeMinister(e.get()), 3);
    EXPECT_EQ(m->dormant, 0);
    EXPECT_FALSE(GlobalData.GetDormantMinisters()->Contains(m->GetId()));
    ASSERT_NE(C(1)->FindPoolRecord(m->GetId()), nullptr);
    EXPECT_EQ(C(1)->FindPoolRecord(m->GetId())->value, 2u);
    C(1)->OnWakeMinister(e.get());
    EXPECT_EQ(C(1)->minister_pool.GetCount(), 1);
}

// Ann holds posts 0 and 3 through two records with different ids. The event names only the first,
// yet both posts must be refilled and both records put to sleep. Bob, of post 3, follows the twin;
// nobody fits post 0 in 1941, so a minister is generated there.
TEST_F(PersonnelEventsTest, AKilledMinisterWithTwoPostsIsSucceededInBothAndAllHisRecordsSleep)
{
    GameTimer->date = CGameDate(0, 1, 0, 1941);
    CMinister* m = Minister("Ann", 0);
    CMinister* twin = Minister("Ann", 3);
    CMinister* candidate = Minister("Bob", 3);
    CMinister* later = Minister("Cid", 0, 1950);
    // A personality of one post: the successors are sought for that post alone.
    MinisterPersonality own;
    own.post = 0;
    m->personality = &own;
    C(1)->ministers[0] = m->GetId();
    C(1)->ministers[3] = twin->GetId();
    // The ids are reserved before the event is built and travel in it, so the handler can number a
    // generated minister without drawing an id of its own.
    const uint32_t first = ReserveMinisterSuccessorIds();
    auto e = Event24(_CKVEVT_KILL_MINISTER_, m->GetId(), first);
    EXPECT_EQ(C(1)->OnKillMinister(e.get()), 3);
    // Post 0 has no eligible candidate (Cid starts later): the first reserved number takes it.
    auto* successor = dynamic_cast<CMinister*>(C(1)->GetMinister(0));
    ASSERT_NE(successor, nullptr);
    EXPECT_EQ(successor->GetId(), CObjectId(kKindDynamicBase, first));
    EXPECT_EQ(successor->start_year, 1941);
    EXPECT_EQ(successor->end_year, 1942);
    EXPECT_EQ(successor->loyalty, 3u);
    EXPECT_EQ(successor->position, 0u);
    EXPECT_TRUE(successor->cabinets.Contains(kCabinetRuling));
    EXPECT_NE(C(1)->FindPoolRecord(successor->GetId()), nullptr);
    EXPECT_EQ(C(1)->GetMinister(3), candidate);
    for (CMinister* dead : {m, twin}) {
        EXPECT_EQ(dead->dormant, 1);
        EXPECT_TRUE(GlobalData.GetDormantMinisters()->Contains(dead->GetId()));
    }
    EXPECT_EQ(later->dormant, 0);
    EXPECT_EQ(candidate->dormant, 0);
    // The personality is a local variable, while the minister lives until TearDown. The pointer is
    // cleared so that it does not outlive its target.
    m->personality = nullptr;
}

// Bob's post is 6, yet he succeeds Ann in post 0, because her personality is valid for any post.
// The event carries 0 as the reserved id; with a candidate at hand none is needed.
TEST_F(PersonnelEventsTest, APersonalityForEveryPostTakesCandidatesOfAnyPost)
{
    GameTimer->date = CGameDate(0, 1, 0, 1941);
    CMinister* m = Minister("Ann", 0);
    CMinister* other = Minister("Bob", 6);
    MinisterPersonality all;
    all.post = kAnyGovernmentPosition;
    m->personality = &all;
    C(1)->ministers[0] = m->GetId();
    auto e = Event24(_CKVEVT_KILL_MINISTER_, m->GetId(), 0);
    C(1)->OnKillMinister(e.get());
    EXPECT_EQ(C(1)->GetMinister(0), other);
    m->personality = nullptr;
}

// The same death is played twice with different player indexes but the same reserved number, 40.
// Id and name of the generated successor must match, or the machines would disagree about who
// holds the post.
TEST_F(PersonnelEventsTest, TheGeneratedSuccessorIsTheSameOnTheHostAndOnAClient)
{
    // One machine's run: the world alike, its own kind of ids, the host's numbers from the event.
    auto run = [this](uint32_t playerIndex, uint32_t reserved) {
        // Ministers and records from the run before are removed before the registries that number
        // them are rebuilt. Ann is then alone in the pool, so no candidate exists and a successor
        // has to be generated.
        EmptyMinisterPool();
        GlobalData.ministers.DeleteAll();
        FreeObjectRegistries();
        ResetObjectRegistries(CObjectId(), playerIndex);
        // Drawing five ids first moves the local counter on, so a match with the reserved 40
        // cannot come from a counter at its start.
        for (int i = 0; i < 5; ++i)
            NewDynamicId();
        CMinister* m = Minister("Ann", 4);
        C(1)->ministers[4] = m->GetId();
        auto e = Event24(_CKVEVT_KILL_MINISTER_, m->GetId(), reserved);
        C(1)->OnKillMinister(e.get());
        auto* successor = dynamic_cast<CMinister*>(C(1)->GetMinister(4));
        // Id and name are returned as copies because the next run deletes this minister. If there
        // is no successor, a null id and an empty name come back, and the comparisons fail instead
        // of crashing.
        return successor ? std::make_pair(successor->GetId(), std::string(successor->GetName()))
                         : std::make_pair(kNullId, std::string());
    };
    const auto host = run(0, 40);
    const auto client = run(1, 40);
    EXPECT_EQ(host.first, CObjectId(kKindDynamicBase, 40));
    EXPECT_EQ(host.first, client.first);
    EXPECT_EQ(host.second, client.second);
    // The name depends on the country and the reserved number alone: country 1 and 40 give the
    // same name here as in both runs.
    EXPECT_EQ(host.second, GetRandomLeaderName(1, 40));
}

// Bob comes before Cid in the pool and both fit post 1. With the switch at 1, Cid's personality
// value of 5 outweighs the order, so he gets the post.
TEST_F(PersonnelEventsTest, ThePersonalityValueChoosesWhenTheSwitchIsExactlyOne)
{
    GameTimer->date = CGameDate(0, 1, 0, 1941);
    CMinister* m = Minister("Ann", 1);
    Minister("Bob", 1);
    CMinister* better = Minister("Cid", 1);
    MinisterPersonality strong;
    strong.value = 5;
    better->personality = &strong;
    C(1)->ministers[1] = m->GetId();
    GlobalData.misc.diplomacy[3] = 1.0f;
    auto e = Event24(_CKVEVT_KILL_MINISTER_, m->GetId(), 0);
    C(1)->OnKillMinister(e.get());
    EXPECT_EQ(C(1)->GetMinister(1), better);
    better->personality = nullptr;
}

}  // namespace
