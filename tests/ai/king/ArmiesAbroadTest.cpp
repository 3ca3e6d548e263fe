// The King's division requests for a panicking front, its armies on foreign ground and its shipping
// through the transport minister.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/fronts/FrontPlan.h"
#include "ai/king/KingFixture.h"
#include "ai/transport/TransportMinister.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "platform/Random.h"
#include "database/MiscConstants.h"

namespace {

// Runs the King's handling of armies against the small world of KingFixture and reads the results
// from agents, lists and recorded events. Tests call RequestDivisions, HandOverArmiesAbroad and
// ShipArmy directly, with fronts and a transport minister built by hand unless the King is
// started. Route events pass through one global observer into global vectors, so a test must clear
// its vector before it acts. The game constants are global too and are put back at the end.
std::vector<std::pair<CObjectId, uint32_t>> Marches;

void NoteMarch(const CKVEvent& e)
{
    // The unit's id is read at offset 14 and the destination at 20, and that layout is relied on
    // for this event type alone.
    if (e.GetType() == _CKVEVT_UNITMOVE_ADD_DEST_)
        Marches.emplace_back(e.GetId(14), e.GetU16(20));
}

class ArmiesAbroadTest : public qvtest::KingFixture {
protected:
    void SetUp() override
    {
        KingFixture::SetUp();
        // Marked active without Start, so there is no minister or front until a test makes one;
        // ShipArmy can therefore be asked without a minister.
        king->active = 1;
        Marches.clear();
        RouteObserver = NoteMarch;
        plat::SeedRandom(5);
        // Copied before the change below, so that TearDown can give later tests the untouched
        // constants.
        saved = GameConstants;
        // Short marches: no strategic redeployment.
        GameConstants.ai.integer[24] = 1000000;
    }
    void TearDown() override
    {
        GameConstants = saved;
        // Must come before the base TearDown, which deletes the King.
        king->Stop();
        KingFixture::TearDown();
    }
    // Builds a front by hand and links it both ways: the front lists its provinces and each
    // province points back through ai_front. Division counts and updateCount are left to the test.
    CAIFrontPlan* KingFront(std::initializer_list<int32_t> provinces)
    {
        auto* f = new CAIFrontPlan(king);
        f->SetParent(king);
        king->AddChild(f);
        f->Start();
        king->fronts.AddTail(f);
        for (int32_t id : provinces) {
            auto* r = new CAIFrontProvince();
            r->provinceId = id;
            f->AddTail(r);
            P(id).ai_front = f;
        }
        return f;
    }
    // Besides being a started child, the minister must be stored in transport_minister, the field
    // that names it to the King.
    AITransportMinister* Minister()
    {
        auto* m = new AITransportMinister(king);
        m->SetParent(king);
        king->AddChild(m);
        m->Start();
        king->transport_minister = m;
        return m;
    }
    /** An army that can march: its divisions have a speed. */
    CLandUnit* Marching(int32_t where, int32_t divisions)
    {
        CLandUnit* u = KingArmy(where, divisions);
        for (CLinkedListNode<CDivision*>* n = u->divisions.head; n; n = n->next)
            n->value->max_speed = 4.0f;
        return u;
    }
    CGameConstants saved;
    bool MarchedTo(const CUnit* u, uint32_t where) const
    {
        for (const auto& m : Marches)
            if (m.first == u->GetId() && m.second == where)
                return true;
        return false;
    }
};

TEST_F(ArmiesAbroadTest, ARequestFromANodeWithoutDivisionsGivesNothing)
{
    CAIFrontPlan* f = KingFront({4});
    EXPECT_EQ(king->RequestDivisions(3, f, 4), 0);
    KingArmy(2, 1);
    // An army now stands in the same home mainland as 4, so this 0 comes from asking for zero
    // divisions.
    EXPECT_EQ(king->RequestDivisions(0, f, 4), 0);
}

TEST_F(ArmiesAbroadTest, AnotherFrontGivesArmiesOnlyAfter120UpdatesAndNeverOverfills)
{
    CAIFrontPlan* f = KingFront({4});
    f->enemyDivisions = 5;
    CAIFrontPlan* g = KingFront({2});
    CLandUnit* small = Marching(2, 1);
    CLandUnit* other = Marching(2, 1);
    CLandUnit* big = Marching(3, 3);
    for (CLandUnit* u : {small, other}) {
        g->AssignArmy(u);
        // The army is entered twice, with the front through AssignArmy and with the front's
        // province here.
        g->FindProvince(2)->units.AddTail(u);
    }
    // One update short of the limit. The King's own army is no way out, as its 3 divisions exceed
    // the 2 asked for.
    g->updateCount = 119;
    EXPECT_EQ(king->RequestDivisions(2, f, 4), 0) << "the other front is too young; the King's army is too big";
    EXPECT_EQ(GetCommandingAgent(small), g);
    g->updateCount = 120;
    EXPECT_EQ(king->RequestDivisions(2, f, 4), 1) << "one army, then the front keeps its last division";
    EXPECT_FALSE(f->landUnits.Contains(big));
    const bool smallGiven = f->landUnits.Contains(small);
    const bool otherGiven = f->landUnits.Contains(other);
    // The two armies are alike, so the test accepts either one, but not both: giving the second
    // would leave the other front empty.
    EXPECT_NE(smallGiven, otherGiven);
    EXPECT_TRUE(MarchedTo(smallGiven ? small : other, 4));
}

TEST_F(ArmiesAbroadTest, TakingAnArmyFromTheTransportMinisterCancelsIt)
{
    CAIFrontPlan* f = KingFront({4});
    AITransportMinister* m = Minister();
    CLandUnit* u = Marching(2, 1);
    ASSERT_TRUE(m->AssignArmy(u));
    EXPECT_EQ(king->RequestDivisions(1, f, 4), 1);
    EXPECT_TRUE(m->IsCancelled());
    EXPECT_TRUE(f->landUnits.Contains(u));
    EXPECT_EQ(king->GetTransportMinister(), nullptr);
}

TEST_F(ArmiesAbroadTest, ACancelledMinisterGivesItsUnitsToTheKingAndDies)
{
    king->Start();
    CAIFrontPlan* f = KingFront({4});
    AITransportMinister* m = king->GetTransportMinister();
    ASSERT_NE(m, nullptr);
    // Kept because the minister is deleted before the test ends, and the last checks still have to
    // look for its id.
    const CObjectId oldId = m->GetId();
    CLandUnit* taken = Marching(2, 1);
    // On the island: not in the front's node, so the hand-over leaves it with the minister.
    CLandUnit* bound = Marching(7, 1);
    // Any target but 0 would do here; it lets the later check show that the hand-back clears the
    // field.
    bound->target = 1;
    auto* transports = Placed<CNavalUnit>(home, 1, 1, kDivisionBaseTransport);
    // The King's intake sends an empty fleet nowhere.
    auto* empty = Placed<CNavalUnit>(home, 1, 0);
    ASSERT_TRUE(m->AssignArmy(taken));
    ASSERT_TRUE(m->AssignArmy(bound));
    ASSERT_TRUE(m->AssignFleet(transports));
    ASSERT_TRUE(m->TakeFleet(empty, false));
    // Walks the country's whole unit list for a stale agent id. Nodes marked removed are skipped,
    // since they can stay in the list until they are swept.
    auto noneNamesTheOldMinister = [&] {
        for (CLinkedListNode<CUnit*>* n = home->units.head; n; n = n->next) {
            if (!n->removed && n->value) {
                EXPECT_NE(n->value->ai_agent, oldId) << n->value->GetId().id;
            }
        }
    };

    // Taking one of its armies cancels the minister; the rest goes to the King at once.
    EXPECT_EQ(king->RequestDivisions(1, f, 4), 1);
    ASSERT_TRUE(m->IsCancelled());
    EXPECT_TRUE(f->landUnits.Contains(taken));
    EXPECT_EQ(GetCommandingAgent(bound), king);
    EXPECT_EQ(bound->target, 0);
    EXPECT_EQ(GetCommandingAgent(transports), king);
    EXPECT_EQ(GetCommandingAgent(empty), king);
    noneNamesTheOldMinister();

    // The next wake-up makes a new minister, which collects the transports.
    king->OnTimer(0);
    AITransportMinister* fresh = king->GetTransportMinister();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, m);
    EXPECT_EQ(GetCommandingAgent(transports), fresh);
    noneNamesTheOldMinister();

    // The old one's kill was queued: the router deletes it.
    Scheduler.RunDue();
    EXPECT_EQ(FindAIAgent(oldId), nullptr);
    // From here on m points to a deleted object: its address may be compared but not followed.
    EXPECT_FALSE(IsLiveAgent(m));
}

TEST_F(ArmiesAbroadTest, AnIdleArmyInANeutralCountryGoesHomeInAnEnemysStays)
{
    War(home, enemy);
    // No alliance is made in this test, so 8 is neutral ground although its holder is called ally.
    // The march home ends in 5, the home province linked to 8.
    CLandUnit* neutral = KingArmy(8, 1);
    CLandUnit* hostile = KingArmy(9, 1);
    king->TakeArmy(neutral, false);
    king->TakeArmy(hostile, false);
    king->HandOverArmiesAbroad();
    EXPECT_TRUE(MarchedTo(neutral, 5));
    for (const auto& m : Marches)
        EXPECT_NE(m.first, hostile->GetId());
}

// Each step clears the obstacle of the step before: 3 without a minister, 1 when the army stands
// in the target, 3 while it retreats, 2 without transports and 0 once it is accepted.
TEST_F(ArmiesAbroadTest, ShipArmyAnswersInTheOrderOfItsChecks)
{
    CLandUnit* army = KingArmy(2, 1);
    EXPECT_EQ(king->ShipArmy(army, 7, 1), 3) << "no transport minister";
    AITransportMinister* m = Minister();
    EXPECT_EQ(king->ShipArmy(army, 2, 1), 1) << "already there";
    army->retreating = 1;
    EXPECT_EQ(king->ShipArmy(army, 7, 1), 3) << "cannot take orders";
    army->retreating = 0;
    // Ports on both shores of the sea zone.
    for (int32_t id : {1, 7}) {
        P(id).sea_zone = 6;
        P(id).coastal = 1;
    }
    EXPECT_EQ(king->ShipArmy(army, 7, 1), 2) << "no transports";
    CNavalUnit* fleet = Placed<CNavalUnit>(home, 1, 1, kDivisionBaseTransport);
    // Put in the list directly instead of through AssignFleet, so the test also takes it out again
    // itself before TearDown.
    m->shipping_fleets.AddTail(fleet);
    EXPECT_EQ(king->ShipArmy(army, 7, 1), 0);
    EXPECT_EQ(army->target, 7);
    EXPECT_EQ(army->invasion, 1);
    EXPECT_TRUE(m->cargo_armies.Contains(army));
    m->shipping_fleets.RemoveAll();
}

}  // namespace

namespace {

std::vector<std::pair<CObjectId, int32_t>> FieldsSet;

void NoteFields(const CKVEvent& e)
{
    // The value at offset 24 is the one compared with the army's target below; it is read unsigned
    // and stored signed to match that field.
    if (e.GetType() == _CKVEVT_SET_TRANSPORT_FIELDS_)
        FieldsSet.emplace_back(e.GetId(14), int32_t(e.GetU32(24)));
}

// Every machine learns where an army abroad is shipped home: its target goes out as an event.
TEST_F(ArmiesAbroadTest, AnArmyShippedHomeSendsItsTargetToEveryMachine)
{
    FieldsSet.clear();
    // Replaces the observer set in SetUp, so marches are not recorded in this test.
    RouteObserver = NoteFields;
    // 10: a neutral shore on the sea zone, with no way home over land.
    Link(10, 6, kConnectionSea);
    Place(10, 500, 500);
    Hold(10, ally);
    for (int32_t id : {1, 10}) {
        P(id).sea_zone = 6;
        P(id).coastal = 1;
    }
    // The graph from SetUp was built before 10 had its link and holder, so it is built again.
    BuildProvinceGraph();
    AITransportMinister* m = Minister();
    CNavalUnit* fleet = Placed<CNavalUnit>(home, 1, 1, kDivisionBaseTransport);
    m->shipping_fleets.AddTail(fleet);
    CLandUnit* army = Marching(10, 1);
    king->TakeArmy(army, false);

    king->HandOverArmiesAbroad();

    ASSERT_TRUE(m->cargo_armies.Contains(army));
    EXPECT_EQ(army->target, 1);
    // Searches all recorded events, as the order and number of the others do not matter here.
    const bool sent =
        std::find(FieldsSet.begin(), FieldsSet.end(), std::make_pair(army->GetId(), int32_t(1))) != FieldsSet.end();
    EXPECT_TRUE(sent);
    m->shipping_fleets.RemoveAll();
}

}  // namespace
