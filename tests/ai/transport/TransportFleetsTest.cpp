// The transport minister's fleets: taking a fleet in, the tracking of its armies and fleets, and the
// fleet operations (moves, splits, merges, rebasing, new armies).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AIKing.h"
#include "ai/AgentWorldFixture.h"
#include "ai/transport/TransportMinister.h"
#include "core/ObjectRegistry.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "map/GraphNode.h"
#include "support/TestProvinces.h"

namespace transport_fleets_test {

constexpr int32_t kTransport = 30;
constexpr int32_t kDestroyer = 25;
constexpr int32_t kLightCruiser = 22;
constexpr int32_t kBattleship = 21;

// One observed event. What u20 holds depends on the type: the new owner's index, a step of a move,
// or 0 for the events that carry neither.
struct CSeen {
    uint16_t type;
    CObjectId receiver;
    CObjectId id14;
    uint32_t u20;
};
// Shared by the observer and all the tests here. SetUp empties it, and a test that counts in
// stages clears it between them.
std::vector<CSeen> Seen;

// Keeps four event types and drops the rest, so CountSeen gives 0 for any other type even if such
// events were sent. Test a new type only after adding it here.
void Record(const CKVEvent& e)
{
    const uint16_t type = e.GetType();
    if (type == _CKVEVT_SET_TASK_ || type == _CKVEVT_REQUEST_MERGE_)
        Seen.push_back({type, e.GetReceiver(), e.GetId(14), 0});
    else if (type == _CKVEVT_SET_ORIGINAL_OWNER_)
        Seen.push_back({type, e.GetReceiver(), e.GetId(14), e.GetU32(20)});
    else if (type == _CKVEVT_UNITMOVE_ADD_DEST_)
        Seen.push_back({type, e.GetReceiver(), e.GetId(14), e.GetU16(20)});
}

int32_t CountSeen(uint16_t type)
{
    int32_t n = 0;
    for (const CSeen& s : Seen)
        n += s.type == type;
    return n;
}

/** Division base types in order. */
std::vector<int32_t> Types(const CUnit* u)
{
    // Follows the order of the division list, so comparing the result also checks that a split
    // left the remaining ships in their order.
    std::vector<int32_t> out;
    for (const CLinkedListNode<CDivision*>* n = u->divisions.head; n; n = n->next)
        if (n->value)
            out.push_back(int32_t(n->value->base_type));
    return out;
}

/** 1 our port on sea 3 (capital), 2 our coast, 3 and 4 open sea, 5 a port on sea 4, 6 land behind 5
 *  without a port, 7 the ally's port on sea 4, 8 the enemy's coast on sea 4. */
class TransportFleetsTest : public qvtest::AgentWorldFixture {
protected:
    void SetUp() override
    {
        // Comes before any object is made, so that nothing the test registers is lost by the
        // reset.
        ResetObjectRegistries(CObjectId(), 0);
        Seen.clear();
        RouteObserver = Record;
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(0, 4, 2, 1938);
        MakeProvinces(9);
        Sea(3);
        Sea(4);
        Link(1, 3);
        Link(2, 3);
        Link(1, 2);
        Link(3, 4);
        Link(4, 5);
        Link(4, 7);
        Link(4, 8);
        Link(5, 6);
        us = Country(1);
        ally = Country(2);
        enemy = Country(3);
        for (int32_t i : {1, 2, 5, 6})
            Hold(i, us);
        Hold(7, ally);
        Hold(8, enemy);
        Ally({us, ally});
        us->capital = 1;
        P(1).SetPort(3);
        P(5).SetPort(4);
        P(7).SetPort(4);
        P(1).sea_zone = 3;
        P(5).sea_zone = 4;
        P(7).sea_zone = 4;
        for (int32_t i : {1, 2, 5, 7, 8})
            P(i).coastal = 1;
        // Province 1 is the one place given a naval base. Provinces 5 and 7 have ports without
        // one, a difference the ChooseBase test depends on.
        qvtest::OwnBuilding(P(1), kBuildingNavalBase).current_size = 1.0f;
        // Comes after the links, ports, coasts and holders are set, so the graph is built from the
        // finished map.
        BuildProvinceGraph();
        king = new CAIKing(us);
        king->AssignNewId();
        king->active = 1;
        minister = new AITransportMinister(king);
        minister->SetParent(king);
        // The minister hangs below the king as his child. TearDown deletes the king and does not
        // delete the minister separately.
        king->AddChild(minister);
        minister->Start();
        king->transport_minister = minister;
    }
    void TearDown() override
    {
        for (CCountry* c : {us, ally, enemy})
            for (CLinkedListNode<CUnit*>* n = c->units.head; n; n = n->next) {
                // Units outlive the king, who is deleted below, so their link to a commanding
                // agent is cut while he still exists.
                SetCommandingAgent(n->value, nullptr);
                // The fixture frees the armies itself: a fleet would free those aboard.
                if (CNavalUnit* f = n->value->AsNavalUnit()) {
                    // Each carrier is cleared before the list is emptied, since afterwards there
                    // would be no way to reach the armies aboard.
                    for (CLinkedListNode<CUnit*>* a = f->carriedLand.head; a; a = a->next)
                        a->value->carrier = nullptr;
                    f->carriedLand.RemoveAll();
                }
            }
        delete king;
        delete GameTimer;
        GameTimer = nullptr;
        AgentWorldFixture::TearDown();
    }

    /** A fleet of the given ships, seaworthy. */
    CNavalUnit* Fleet(int32_t where, const std::vector<int32_t>& ships, CCountry* owner = nullptr)
    {
        // Placed with no divisions of its own, so the fleet holds exactly the ships listed, in
        // that order.
        CNavalUnit* f = Placed<CNavalUnit>(owner ? owner : us, where, 0);
        for (int32_t type : ships) {
            auto* d = new CDivision;
            d->AssignNewId();
            d->unit = f;
            d->base_type = type;
            d->max_speed = 20.0f;
            // Full organisation keeps a new fleet from counting as unready. Tests that want a worn
            // or damaged ship lower its values themselves.
            d->organisation = d->default_organisation = 100.0f;
            f->divisions.AddTail(d);
        }
        return f;
    }
    /** A fleet the minister already commands. */
    CNavalUnit* MinisterFleet(int32_t where, const std::vector<int32_t>& ships)
    {
        // The ships pass through the minister's intake. The mixes used in these tests have at most
        // one light escort per two transports, rounded up, so they come through whole.
        CNavalUnit* f = Fleet(where, ships);
        minister->TakeFleet(f, false);
        return f;
    }
    /** An army of the minister's bound for target (staging province optional). */
    CLandUnit* Cargo(int32_t where, int32_t divisions, int32_t target, int32_t staging = 0)
    {
        CLandUnit* a = Placed<CLandUnit>(us, where, divisions);
        // The minister takes the army before its fields are set, and the last argument leaves it
        // an ordinary transport, not an invasion.
        EXPECT_TRUE(minister->AssignArmy(a));
        AITransportMinister::SetTransportFields(a, staging, target, 0);
        return a;
    }
    // The assertion ends just this helper when it fails. The calling test runs on, so its later
    // checks may fail as well.
    void Aboard(CNavalUnit* f, CLandUnit* a) { ASSERT_TRUE(f->EmbarkLandUnit(a)); }
    bool WithKing(const CUnit* u) const { return GetCommandingAgent(u) == king; }
    /** The naval units of ours the game created. */
    std::vector<CNavalUnit*> NewFleets() const
    {
        // Leaves out the fleets the fixture placed, so what remains was split off or created by
        // the code under test. The result follows the country's unit list.
        std::vector<CNavalUnit*> out;
        for (CLinkedListNode<CUnit*>* n = us->units.head; n; n = n->next)
            if (n->value && n->value->IsNavalUnit() && !MadeByFixture(n->value))
                out.push_back(n->value->AsNavalUnit());
        return out;
    }
    /** The last step of the unit's move orders; 0 when none. */
    uint32_t OrderedTo(const CUnit* u) const
    {
        // The steps of a route arrive one event at a time, so the last match is the destination. A
        // fleet sent from 1 to 4 by way of 3 gives 4.
        uint32_t last = 0;
        for (const CSeen& s : Seen)
            if (s.type == _CKVEVT_UNITMOVE_ADD_DEST_ && s.id14 == u->GetId())
                last = s.u20;
        return last;
    }
    // Writes the path straight into the unit. No move event is sent, so OrderedTo does not see it.
    void Moving(CUnit* u, uint32_t to) { u->movePath.AddTail(to); }

    CCountry* us = nullptr;
    CCountry* ally = nullptr;
    CCountry* enemy = nullptr;
    CAIKing* king = nullptr;
    AITransportMinister* minister = nullptr;
};

struct CEscortCase {
    const char* name;
    std::vector<int32_t> ships;
    std::vector<int32_t> kept;
    std::vector<int32_t> parted;
};

// The escorts kept are half the transports, rounded up: one transport keeps one, three keep two.
// Without transports no escort is kept, so every ship parts.
TEST_F(TransportFleetsTest, ATakenFleetKeepsItsTransportsAndOneLightEscortPerTwo)
{
    // In the third case the light cruiser and the first destroyer fill the two places, so the
    // second destroyer leaves with the battleship although it is a light ship too.
    const std::vector<CEscortCase> cases = {
        {"one transport, two destroyers", {kTransport, kDestroyer, kDestroyer}, {kTransport, kDestroyer}, {kDestroyer}},
        {"no transports keep no escorts", {kDestroyer, kLightCruiser}, {}, {kDestroyer, kLightCruiser}},
        {"three transports keep two escorts, never a battleship",
         {kBattleship, kLightCruiser, kTransport, kDestroyer, kTransport, kDestroyer, kTransport},
         {kLightCruiser, kTransport, kDestroyer, kTransport, kTransport},
         {kBattleship, kDestroyer}},
        {"transports alone", {kTransport, kTransport}, {kTransport, kTransport}, {}},
    };
    for (const CEscortCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fleets split off in earlier cases are still in the country's list, so each case compares
        // the count before and after.
        const std::vector<CNavalUnit*> before = NewFleets();
        CNavalUnit* f = Fleet(1, c.ships);
        ASSERT_TRUE(minister->AssignFleet(f));
        EXPECT_TRUE(minister->shipping_fleets.Contains(f));
        EXPECT_EQ(Types(f), c.kept);
        const std::vector<CNavalUnit*> after = NewFleets();
        if (c.parted.empty()) {
            EXPECT_EQ(after.size(), before.size());
            // Nothing parted, so the last entry of the list, if there is one, belongs to an
            // earlier case and must not be examined below.
            continue;
        }
        ASSERT_EQ(after.size(), before.size() + 1);
        // Relies on new units being added at the end of the country's list.
        CNavalUnit* rest = after.back();
        EXPECT_EQ(Types(rest), c.parted);
        EXPECT_EQ(rest->province, 1u) << "beside the fleet";
        EXPECT_FALSE(minister->shipping_fleets.Contains(rest)) << "the King collects it";
    }
}

TEST_F(TransportFleetsTest, AnArmyWhoseJourneyEndsGoesToTheKing)
{
    // Arrived in its target, still listed aboard a fleet in the middle of its landing.
    CNavalUnit* f = MinisterFleet(4, {kTransport});
    CLandUnit* landed = Cargo(5, 1, 5);
    // Linked by hand on both sides, because the army must stand in province 5 while its fleet is
    // still at sea in 4.
    f->carriedLand.AddTail(landed);
    landed->carrier = f;
    minister->OnArmyMoved(landed);
    EXPECT_TRUE(WithKing(landed));
    EXPECT_EQ(landed->target, 0);
    // Undone by hand as well, again on both sides, so that neither unit keeps a link to the other.
    f->carriedLand.RemoveAll();
    landed->carrier = nullptr;

    // At its staging province, bound for a target without a port.
    CLandUnit* staged = Cargo(2, 1, 6, 2);
    // Staging and position are both 2, so the first leg is finished, and province 6 has no port a
    // fleet could take it to.
    minister->OnArmyMoved(staged);
    EXPECT_TRUE(WithKing(staged));
    EXPECT_EQ(staged->stagingProvince, 0);

    // Still marching to its staging province: nothing yet.
    CLandUnit* marching = Cargo(2, 1, 5, 1);
    // The unfinished path is what sets this army apart from the one before: it has a staging
    // province to reach and orders leading there.
    Moving(marching, 1);
    minister->OnArmyMoved(marching);
    EXPECT_TRUE(minister->cargo_armies.Contains(marching));
    EXPECT_EQ(marching->target, 5);
}

TEST_F(TransportFleetsTest, AnArmyAboardSendsItsFleetOnAndLeavesTheSpareTransports)
{
    // One division needs one transport, so of these three two are spare and should be left behind.
    CNavalUnit* f = MinisterFleet(1, {kTransport, kTransport, kTransport});
    CLandUnit* a = Cargo(1, 1, 5);
    Aboard(f, a);
    minister->OnArmyMoved(a);
    EXPECT_TRUE(minister->cargo_armies.Contains(a));
    // Province 5 is reached through its port's sea zone, 4. The route from 1 passes through 3, and
    // OrderedTo returns its last step.
    EXPECT_EQ(OrderedTo(f), 4u) << "sent to the target's sea zone";
    const std::vector<CNavalUnit*> split = NewFleets();
    ASSERT_EQ(split.size(), 1u);
    EXPECT_EQ(Types(split[0]), (std::vector<int32_t>{kTransport, kTransport}));
    // The spare transports stay with the minister, unlike the surplus escorts of a new fleet,
    // which are left for the king.
    EXPECT_TRUE(minister->shipping_fleets.Contains(split[0]));
    EXPECT_EQ(Types(f), std::vector<int32_t>{kTransport});
}

struct CSplitCase {
    const char* name;
    bool war;
    int32_t count;
    int32_t transports;
    int32_t destroyers;
};

// Escorts follow the share of transports taken, rounded down. Three of four transports take 2 * 3
// / 4 = 1 destroyer. At war a request for three becomes 3 - 2 = 1 transport, whose share 2 * 1 / 4
// is 0.
TEST_F(TransportFleetsTest, SplitTransportsKeepsTwoSpareAtWarAndTakesEscortsByShare)
{
    const std::vector<CSplitCase> cases = {
        {"peace, three of four with one of two escorts", false, 3, 3, 1},
        {"war, three less two spare", true, 3, 1, 0},
        {"war, two leaves nothing", true, 2, 0, 0},
    };
    for (const CSplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // War is not ended between cases, so the peace case has to stay first in the table.
        if (c.war)
            War(us, enemy);
        CNavalUnit* f = MinisterFleet(1, {kTransport, kDestroyer, kTransport, kTransport, kDestroyer, kTransport});
        CNavalUnit* split = minister->SplitTransports(f, c.count);
        // A request that the wartime reserve uses up entirely gives null, and the fleet keeps all
        // six ships.
        if (c.transports == 0) {
            EXPECT_EQ(split, nullptr);
            EXPECT_EQ(f->GetDivisionCount(), 6);
            continue;
        }
        ASSERT_NE(split, nullptr);
        EXPECT_EQ(split->CountTransports(), c.transports);
        EXPECT_EQ(split->GetDivisionCount() - split->CountTransports(), c.destroyers);
        // Nothing is lost in the split: 6 - 3 - 1 leaves two ships in the first case, and 6 - 1 -
        // 0 leaves five in the second.
        EXPECT_EQ(f->GetDivisionCount(), 6 - c.transports - c.destroyers);
        EXPECT_TRUE(minister->shipping_fleets.Contains(split));
    }
}

TEST_F(TransportFleetsTest, MergeIdleFleetsLeavesLoadedPairsAndEscortsApart)
{
    CNavalUnit* f = MinisterFleet(1, {kTransport});
    CNavalUnit* loaded = MinisterFleet(1, {kTransport});
    CNavalUnit* escort = MinisterFleet(1, {kTransport});
    CNavalUnit* idle = MinisterFleet(1, {kTransport});
    CNavalUnit* elsewhere = MinisterFleet(3, {kTransport});
    // This fleet is now in both lists. Its place among the escorts is what keeps it out of the
    // merge, since otherwise it matches the idle one.
    minister->escort_fleets.AddTail(escort);
    Aboard(f, Cargo(1, 1, 5));
    Aboard(loaded, Cargo(1, 1, 5));

    minister->MergeIdleFleets(f);
    // Of the four other fleets just one qualifies: the second is loaded, the third is an escort
    // and the last is in another province.
    ASSERT_EQ(CountSeen(_CKVEVT_REQUEST_MERGE_), 1);
    // The merged fleet leaves the minister's list as soon as the request goes out, so he cannot
    // give it further work.
    EXPECT_FALSE(minister->shipping_fleets.Contains(idle));
    for (CNavalUnit* kept : {f, loaded, escort, elsewhere})
        EXPECT_TRUE(minister->shipping_fleets.Contains(kept));

    // An escort fleet takes nobody in.
    Seen.clear();
    // The roles are turned round: the escort fleet is now the one asking, with the loaded fleets
    // still beside it in port.
    minister->MergeIdleFleets(escort);
    EXPECT_EQ(CountSeen(_CKVEVT_REQUEST_MERGE_), 0);
}

TEST_F(TransportFleetsTest, NeedsRebaseAnswersInTheOrderOfItsChecks)
{
    CNavalUnit* f = MinisterFleet(1, {kTransport});
    // Two checks compete here: no supply says no, no armies says yes. The supply check comes first
    // and decides.
    EXPECT_FALSE(minister->NeedsRebase(f)) << "a port without supply, even with no armies";
    us->AddSupplies(100.0f);
    // Makes sure the supplies reach province 1, otherwise the next answer would come from the
    // supply check again.
    ASSERT_TRUE(us->HasSupplyIn(&P(1)));
    EXPECT_TRUE(minister->NeedsRebase(f)) << "no armies to carry";

    // With an army to carry, the previous reason to rebase is gone and the later checks can be
    // reached.
    CLandUnit* waiting = Cargo(2, 1, 5);
    EXPECT_FALSE(minister->NeedsRebase(f)) << "an army waits ashore";
    f->divisions.head->value->organisation = 50.0f;
    EXPECT_TRUE(minister->NeedsRebase(f)) << "unready in port";
    // Restored so that the loaded case below is not decided by the fleet's own condition.
    f->divisions.head->value->organisation = 100.0f;

    // Loaded: worn invasion troops go to the King.
    Aboard(f, waiting);
    waiting->invasion = 1;
    // The worn division belongs to the army, not the fleet, whose ship is back at full
    // organisation.
    waiting->divisions.head->value->organisation = 10.0f;
    EXPECT_TRUE(minister->NeedsRebase(f));
    // The question has a side effect: answering yes here also takes the army away from the
    // minister.
    EXPECT_TRUE(WithKing(waiting));

    // Empty at sea off an enemy coast with no friend there.
    CNavalUnit* g = MinisterFleet(4, {kTransport});
    // The earlier army has gone to the king, so a new one is needed. Without it the check for
    // armies to carry would say yes before the coast was looked at.
    Cargo(2, 1, 5);
    // Sea zone 4 touches the coasts 5, 7 and 8. With 5 and 7 also in enemy hands no friendly coast
    // is left beside the fleet.
    P(5).controller = enemy;
    P(7).controller = enemy;
    EXPECT_FALSE(minister->NeedsRebase(g)) << "not at war yet";
    War(us, enemy);
    EXPECT_TRUE(minister->NeedsRebase(g));
    // One friendly coast is enough to turn the answer back, although 5 and 8 are still the
    // enemy's.
    P(7).controller = ally;
    EXPECT_FALSE(minister->NeedsRebase(g)) << "an ally's coast beside it";
}

TEST_F(TransportFleetsTest, ChooseBaseKeepsAFriendlyPortElseFindsABase)
{
    EXPECT_EQ(minister->ChooseBase(MinisterFleet(7, {kTransport})), 7) << "the ally's port, at once";
    EXPECT_EQ(minister->ChooseBase(MinisterFleet(5, {kTransport})), 5) << "our own port, even without a base";
    // At sea with no supplied naval base: the port recorded in the capital's node.
    CNavalUnit* atSea = MinisterFleet(4, {kTransport});
    // Province 2 has no port on this map. The value is chosen to differ from the base in 1, so the
    // two ways of finding an answer cannot be confused.
    P(1).graph_node->main_port = 2;
    EXPECT_EQ(minister->ChooseBase(atSea), 2);
    // Supplies are the one thing that changes between the two calls for this fleet, so they alone
    // bring in the base in 1.
    us->AddSupplies(100.0f);
    EXPECT_EQ(minister->ChooseBase(atSea), 1) << "the supplied naval base";
}

TEST_F(TransportFleetsTest, SendFleetToWhereItStandsHandsItsArmiesToTheKing)
{
    CNavalUnit* f = MinisterFleet(1, {kTransport, kTransport});
    CLandUnit* a = Cargo(1, 1, 5);
    CLandUnit* b = Cargo(1, 1, 5);
    Aboard(f, a);
    Aboard(f, b);
    // The fleet already stands in 1, so its voyage is over, and both armies are released, not just
    // the first in the list.
    EXPECT_EQ(minister->SendFleetTo(f, 1), 1);
    EXPECT_TRUE(WithKing(a));
    EXPECT_TRUE(WithKing(b));
    EXPECT_EQ(a->target, 0);
    EXPECT_FALSE(minister->cargo_armies.Contains(b));

    // Landing from open sea: no order at all.
    CNavalUnit* g = MinisterFleet(4, {kTransport});
    CLandUnit* c = Cargo(1, 1, 5);
    Aboard(g, c);
    // An army aboard with a path of its own is going ashore, and this is what makes IsUnloading
    // true.
    Moving(c, 5);
    EXPECT_TRUE(minister->IsUnloading(g));
    // The return value is the province asked for even though the fleet stays, so it does not show
    // that a voyage began.
    EXPECT_EQ(minister->SendFleetTo(g, 3), 3);
    EXPECT_TRUE(minister->cargo_armies.Contains(c));
}

TEST_F(TransportFleetsTest, AFleetInPortPartsFromItsDamagedShipsButKeepsItsLast)
{
    CNavalUnit* lone = MinisterFleet(1, {kTransport});
    // Damaged enough to part, but splitting off the only ship would leave an empty fleet.
    lone->divisions.head->value->strength = 10.0f;
    minister->OnFleetMoved(lone);
    EXPECT_TRUE(NewFleets().empty());
    EXPECT_EQ(lone->GetDivisionCount(), 1);

    CNavalUnit* atSea = MinisterFleet(3, {kTransport, kDestroyer});
    // The destroyer is the last ship in the list. The same damage is used again below in port, so
    // the place is the one difference.
    atSea->divisions.tail->value->strength = 60.0f;
    minister->OnFleetMoved(atSea);
    EXPECT_TRUE(NewFleets().empty()) << "at sea nothing parts";

    CNavalUnit* f = MinisterFleet(1, {kTransport, kDestroyer});
    f->divisions.tail->value->strength = 60.0f;
    minister->OnFleetMoved(f);
    // The two fleets before this created nothing, so the single entry expected here must come from
    // this one.
    const std::vector<CNavalUnit*> parted = NewFleets();
    ASSERT_EQ(parted.size(), 1u);
    EXPECT_EQ(Types(parted[0]), std::vector<int32_t>{kDestroyer});
    EXPECT_EQ(Types(f), std::vector<int32_t>{kTransport});
}

TEST_F(TransportFleetsTest, CreateArmyTakesTheNewArmyAndNamesItsOriginalOwner)
{
    const CObjectId own = minister->CreateArmy(2, us);
    // CreateArmy returns an id, not a pointer. The cast gives null if no unit is registered under
    // it, which the next line catches.
    auto* army = dynamic_cast<CUnit*>(FindDynamicObject(own));
    ASSERT_NE(army, nullptr);
    EXPECT_TRUE(minister->cargo_armies.Contains(army));
    // An army raised for our own country needs no such event, since owner and original owner are
    // the same.
    EXPECT_EQ(CountSeen(_CKVEVT_SET_ORIGINAL_OWNER_), 0);

    const CObjectId foreign = minister->CreateArmy(2, ally);
    ASSERT_EQ(CountSeen(_CKVEVT_SET_ORIGINAL_OWNER_), 1);
    // The event is addressed to the new army itself and carries the ally's index as the original
    // owner.
    EXPECT_EQ(Seen.back().receiver, foreign);
    EXPECT_EQ(Seen.back().u20, ally->GetIndex());
    // Provinces are numbered from 0, so ProvinceCount is the first number past the end. The result
    // is a null id.
    EXPECT_TRUE(minister->CreateArmy(ProvinceCount, us).IsNull()) << "no such province";
}

TEST_F(TransportFleetsTest, TheFleetQueriesReadWhereTheArmiesGo)
{
    CNavalUnit* mixed = MinisterFleet(3, {kTransport, kDestroyer});
    // With one fleet to choose from, a mixed one will do. It is passed over as soon as transports
    // alone are available.
    EXPECT_EQ(minister->FindGatheringPoint(), 3);
    CNavalUnit* pure = MinisterFleet(4, {kTransport});
    EXPECT_EQ(minister->FindGatheringPoint(), 4) << "transports alone rank first";
    // The path takes the better fleet out of the choice, so the answer falls back to the mixed
    // one.
    Moving(pure, 3);
    EXPECT_EQ(minister->FindGatheringPoint(), 3) << "a moving fleet gathers nobody";

    CLandUnit* boarding = Cargo(2, 1, 5);
    EXPECT_FALSE(minister->IsBeingBoarded(mixed));
    // Standing next to the fleet was not enough. The army counts as boarding once its path leads
    // into the fleet's province.
    Moving(boarding, 3);
    EXPECT_TRUE(minister->IsBeingBoarded(mixed));

    EXPECT_FALSE(minister->HasEnemyArmyIn(8));
    Placed<CLandUnit>(enemy, 8, 1);
    EXPECT_FALSE(minister->HasEnemyArmyIn(8)) << "at peace";
    War(us, enemy);
    EXPECT_TRUE(minister->HasEnemyArmyIn(8));
    // A number past the last province gives false, not a read outside the table.
    EXPECT_FALSE(minister->HasEnemyArmyIn(ProvinceCount + 5));
}

TEST_F(TransportFleetsTest, StopHandsTheEscortsToTheKingAndForgetsThePass)
{
    CLandUnit* a = Cargo(2, 1, 5);
    // Cargo has already assigned this army, so this is the second time. The call still succeeds
    // and adds no second entry.
    ASSERT_TRUE(minister->AssignArmy(a));
    EXPECT_EQ(minister->cargo_armies.GetCount(), 1) << "taken twice, listed once";
    // Made without the minister's intake, so it is known to him through the escort list alone and
    // Stop must find it there.
    CNavalUnit* escort = Fleet(3, {kDestroyer});
    minister->escort_fleets.AddTail(escort);
    // One entry in each of the pass's lists, so the checks below show that Stop clears them and
    // not that they were empty from the start.
    minister->invasion_groups.push_back(InvasionGroup{2, 1, 1, 0, 0, 5, escort});
    minister->sea_zone_tallies.push_back(SeaZoneTally{3, 1, 1});
    minister->Stop();
    EXPECT_TRUE(WithKing(escort));
    EXPECT_TRUE(minister->escort_fleets.IsEmpty());
    EXPECT_TRUE(minister->invasion_groups.empty());
    EXPECT_TRUE(minister->sea_zone_tallies.empty());
    EXPECT_FALSE(minister->IsActive());
}

}  // namespace transport_fleets_test
