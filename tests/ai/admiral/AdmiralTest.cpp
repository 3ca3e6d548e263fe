// The Admiral: fleet roles and wake-ups, fleet shaping, convoy areas, hunts and the retreat decision.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/AICountry.h"
#include "ai/AIHub.h"
#include "ai/AIKing.h"
#include "ai/AgentWorldFixture.h"
#include "ai/admiral/Admiral.h"
#include "ai/air/AirCommander.h"
#include "ai/plans/SeaPatrolPlan.h"
#include "combat/Battles.h"
#include "core/ObjectRegistry.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/Convoy.h"
#include "map/Geography.h"
#include "map/PortUnitHolder.h"
#include "map/ProvinceGraph.h"
#include "map/SeaGeographyEpoch.h"
#include "support/TestProvinces.h"

namespace {

// The numbers go into a division's base_type and type. Fleet() also derives the submarine flag
// from kSub, so a ship made without that helper needs the flag set by hand.
constexpr int32_t kSub = 28;
constexpr int32_t kDestroyer = 25;
constexpr int32_t kBattleship = 21;
constexpr int32_t kTransport = 30;
constexpr int32_t kCarrier = 26;

struct CMove {
    CObjectId unit;
    int32_t to;
};
// These lists are globals because the observer that fills them is a plain function. SetUp empties
// them; a test that looks more than once must clear the one it reads in between, or it counts the
// earlier orders again.
std::vector<CMove> Moves;
std::vector<CObjectId> Merges;
struct CMissionOrder {
    CObjectId unit;
    int32_t kind, target;
};
std::vector<CMissionOrder> Missions;
/** The sides that asked to leave a battle: 1 the attacker, 0 the defender. */
std::vector<int32_t> Retreats;

// Sorts the routed events by type. The numbers passed to the getters are positions within the
// event: a task has its destination at 16, a mission its kind at 14 and its target at 16, a
// retreat its side at 24. For moves and missions the receiver is the unit that gets the order.
void Record(const CKVEvent& e)
{
    if (e.GetType() == _CKVEVT_SET_TASK_)
        Moves.push_back({e.GetReceiver(), e.GetU16(16)});
    else if (e.GetType() == _CKVEVT_SET_MISSION_)
        Missions.push_back({e.GetReceiver(), e.GetU16(14), e.GetU16(16)});
    else if (e.GetType() == _CKVEVT_COMBAT_RETREAT_)
        Retreats.push_back(e.GetU8(24));
    else if (e.GetType() == _CKVEVT_REQUEST_MERGE_)
        Merges.push_back(e.GetId(20));
}

struct CQueued {
    std::vector<uint32_t> ticks;
    std::vector<CObjectId> disbanded;
};
CQueued Queued;

// Reads events still waiting in the scheduler, where Record sees those that are routed. Position
// 14 holds the wake-up's param in an AI tick and the fleet's id in a disband request.
void Collect(CKVEvent* e)
{
    if (e->GetType() == _CKVEVT_AI_TICK_)
        Queued.ticks.push_back(e->GetU32(14));
    else if (e->GetType() == _CKVEVT_REQUEST_DISBAND_UNIT_)
        Queued.disbanded.push_back(e->GetId(14));
}

// A country that answers as computer-led without having a King, which is enough for a test that
// needs a computer-led enemy.
struct CComputerCountry : CCountry {
    using CCountry::CCountry;
    bool IsAI() const override { return true; }
};

/** 1 our naval port on sea 3 (area 500), 2 our coast, 3 and 4 seas (4 in area 501), 5 the enemy's
 *  port on sea 4, 6 a sea (area 502) beyond. */
class AdmiralTest : public qvtest::AgentWorldFixture {
protected:
    void SetUp() override
    {
        // The registries are reset before any country, unit or agent is made, because those draw
        // their ids from them.
        ResetObjectRegistries(CObjectId(), 0);
        Moves.clear();
        Merges.clear();
        Missions.clear();
        Retreats.clear();
        Queued = {};
        RouteObserver = Record;
        MakeProvinces(7);
        // The area lists are globals that outlive a test, so they are emptied here as well as in
        // TearDown.
        ClearAreas();
        Sea(3, 500);
        Sea(4, 501);
        Sea(6, 502);
        Link(1, 3);
        Link(2, 3);
        Link(3, 4);
        Link(4, 5);
        Link(4, 6);
        // Province i lies at x 100 * i on one line, so distances can be read off the ids: from sea
        // 4, province 2 is 200 away and port 1 is 300.
        for (int32_t i = 1; i <= 6; ++i)
            Place(i, 100 * i, 100);
        AreaProvinces[500].AddTail(&P(3));
        AreaProvinces[501].AddTail(&P(4));
        AreaProvinces[502].AddTail(&P(6));
        us = Country(1);
        them = Country(2);
        Hold(1, us);
        Hold(2, us);
        Hold(5, them);
        us->capital = 1;
        P(1).SetPort(3);
        P(5).SetPort(4);
        P(1).sea_zone = 3;
        P(5).sea_zone = 4;
        P(1).coastal = P(2).coastal = P(5).coastal = 1;
        // Port 1 has the one naval base of country 1; province 2 is a coast without one, and some
        // tests depend on that difference.
        qvtest::OwnBuilding(P(1), kBuildingNavalBase).current_size = 1.0f;
        // The first counter is the tally of ports: at 0 ChooseHomePorts leaves the old choice
        // alone. The second is the tally of naval bases: at 0 OnTimer takes its slow path and
        // manages no fleets.
        us->province_counters[0] = us->province_counters[1] = 1;
        king = new CAIKing(us);
        king->AssignNewId();
        king->active = 1;
        admiral = new CAIAdmiral(king);
        admiral->SetParent(king);
        king->AddChild(admiral);
        king->admiral = admiral;
        // With province 1 as the preferred base, Start makes port 1 the home port, which the base
        // fleet tests need.
        us->ai_prefs.admiral.base.AddTail(1);
        // This constant is the factor ScaleEscorts applies. At 1 the escort counts in the tests
        // come out unscaled. It is global, so the old value is kept for TearDown.
        oldK = GameConstants.combat.value[217];
        GameConstants.combat.value[217] = 1.0f;
    }
    void TearDown() override
    {
        GameConstants.combat.value[217] = oldK;
        // The units outlive the King, so their link to a commanding agent is cut before he is
        // deleted; otherwise they would point at freed agents.
        for (CCountry* c : {us, them})
            for (CLinkedListNode<CUnit*>* n = c->units.head; n; n = n->next)
                SetCommandingAgent(n->value, nullptr);
        RouteObserver = nullptr;
        delete king;
        ClearAreas();
        AgentWorldFixture::TearDown();
    }
    static void ClearAreas()
    {
        for (int32_t a = 0; a < kAreaCount; ++a) {
            AreaProvinces[a].RemoveAll();
            AreaNeighbours[a].RemoveAll();
        }
    }
    /** A fleet of the owner with the divisions' base types, first to last. */
    CNavalUnit* Fleet(int32_t where, std::vector<int32_t> types, CCountry* owner = nullptr)
    {
        // Without an owner the fleet is ours. Place 0 is used for ships that should lie in none of
        // the map's provinces yet, such as the stock for a base fleet or a patrol that enters
        // later.
        CNavalUnit* f = Placed<CNavalUnit>(owner ? owner : us, where, 0);
        for (int32_t type : types) {
            auto* d = new CNavalDivision;
            d->base_type = type;
            d->type = type;
            d->organisation = d->default_organisation = 100.0f;
            d->AssignNewId();
            d->unit = f;
            d->owner = f->GetOwner();
            // The flag follows the type, so a fleet of kSub ships counts as a submarine group.
            d->flags[kFlagSubmarine] = type == kSub ? 1 : 0;
            f->divisions.AddTail(d);
        }
        // Provinces 1 and 5 are the harbours, so a fleet there must also be listed among the
        // port's units to count as lying in port.
        if (where == 1 || where == 5)
            P(where).port_units->units.AddTail(f);
        return f;
    }
    /** The home port's base fleet, handed over empty, then stocked with the ships. */
    CNavalUnit* BaseFleet(std::vector<int32_t> types)
    {
        // The fleet must be empty when it is handed over, since that is how it gets the base role;
        // with ships aboard it would be judged by them. The ships come afterwards from a stock
        // fleet, each with its unit pointer moved along, until the stock's list is empty.
        CNavalUnit* base = Fleet(1, {});
        admiral->AssignFleet(base);
        CNavalUnit* stock = Fleet(0, types);
        while (CLinkedListNode<CDivision*>* n = stock->divisions.head) {
            n->value->unit = base;
            base->divisions.AddTail(n->value);
            stock->divisions.RemoveNode(n);
        }
        EXPECT_TRUE(admiral->baseFleets.Contains(base));
        return base;
    }
    void Start()
    {
        admiral->Start();
        // Starting the Admiral queues its first wake-ups. They are dropped so that a test finds
        // just the events it caused.
        Scheduler.DeleteAll();
    }
    /** At war, every sea province in the first area (the second emptied), and one pack of two
        submarines based in port 1, the Admiral's only home port. */
    CNavalUnit* PackWithOneSeaArea()
    {
        War(us, them);
        Start();
        AreaProvinces[502].RemoveAll();
        // The area's list and the province's own area number are changed together, because code
        // may reach one from the other. The tests that use this helper set the number back to 502
        // when they end.
        AreaProvinces[501].AddTail(&P(6));
        P(6).area = 501;
        CNavalUnit* pack = Fleet(3, {kSub, kSub});
        pack->base = 1;
        admiral->AssignFleet(pack);
        // The home ports are set by hand to port 1, which matches the pack's base, so the result
        // does not hang on how Start chose them.
        admiral->homePorts.RemoveAll();
        admiral->homePorts.AddTail(1);
        return pack;
    }
    /** Whether a raid was ordered since the last look; the orders are cleared and the pack made idle
        again for the next wake-up. */
    static bool RaidOrdered(CNavalUnit* pack)
    {
        bool any = false;
        for (const CMissionOrder& m : Missions)
            any = any || m.kind == MISSION_CONVOY_RAIDING;
        Missions.clear();
        // A pack that keeps its raiding mission counts as busy and gets no new order, so the next
        // wake-up could not be told from one that found nothing to raid.
        pack->mission.type = 0;
        return any;
    }
    void Scan()
    {
        Queued = {};
        Scheduler.ForEach(Collect);
    }
    bool MovedTo(const CUnit* u, int32_t to) const
    {
        for (const CMove& m : Moves)
            if (m.unit == u->GetId() && m.to == to)
                return true;
        return false;
    }

    CCountry* us = nullptr;
    CCountry* them = nullptr;
    CAIKing* king = nullptr;
    CAIAdmiral* admiral = nullptr;
    float oldK = 1.0f;
};

TEST_F(AdmiralTest, NavalPowersAreCountryIdsNotTags)
{
    // A bare Admiral is pointed at a throwaway country with the id alone set. The answer is no for
    // 5, 7, 8 and 50 and yes for the other ten ids in the list.
    for (uint32_t id : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 11u, 44u, 45u, 46u, 49u, 50u}) {
        CAIAdmiral a(king);
        CCountry c(id);
        a.country = &c;
        const bool naval = id != 5 && id != 7 && id != 8 && id != 50;
        EXPECT_EQ(a.IsNavalPower(), naval) << id;
    }
}

TEST_F(AdmiralTest, AFleetTakesTheFirstRoleThatFits)
{
    Start();
    CNavalUnit* base = Fleet(1, {});
    CNavalUnit* secondEmpty = Fleet(1, {});
    CNavalUnit* subs = Fleet(3, {kSub, kSub});
    CNavalUnit* emptyAtSea = Fleet(3, {});
    CNavalUnit* asw = Fleet(3, {kDestroyer, kDestroyer});
    asw->mission.type = MISSION_ASW;
    CNavalUnit* convoy = Fleet(3, {kDestroyer, kTransport});
    convoy->mission.type = MISSION_ASW;
    CNavalUnit* battle = Fleet(3, {kBattleship, kSub});
    struct Case {
        const char* what;
        CNavalUnit* fleet;
        const CUnitList* list;
    };
    // The order of the rows matters. The first empty fleet takes the base role, and because port 1
    // then has a base fleet the second falls through to the attack fleets. The transport row shows
    // that the ASW mission alone does not decide: one transport among the ships changes the role.
    const Case cases[] = {
        {"an empty fleet in a home port without one", base, &admiral->baseFleets},
        {"an empty fleet in a home port that has a base fleet", secondEmpty, &admiral->attackFleets},
        {"only submarines, anywhere", subs, &admiral->subFleets},
        {"an empty fleet is no submarine group", emptyAtSea, &admiral->attackFleets},
        {"an ASW mission without transports", asw, &admiral->aswFleets},
        {"an ASW mission with a transport", convoy, &admiral->transportFleets},
        {"mixed ships", battle, &admiral->attackFleets},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(admiral->AssignFleet(c.fleet)) << c.what;
        EXPECT_TRUE(c.list->Contains(c.fleet)) << c.what;
        EXPECT_EQ(GetCommandingAgent(c.fleet), admiral) << c.what;
    }
    // In order of arrival.
    EXPECT_EQ(admiral->fleets.head->value, base);
    EXPECT_EQ(admiral->fleets.tail->value, battle);
    // Releasing must clear both the list of all fleets and the list of the role, or a later
    // wake-up would still command the fleet through its role.
    admiral->ReleaseFleet(subs);
    EXPECT_FALSE(admiral->fleets.Contains(subs));
    EXPECT_FALSE(admiral->subFleets.Contains(subs));
    admiral->Stop();
    EXPECT_FALSE(admiral->AssignFleet(Fleet(3, {kSub}))) << "an inactive Admiral takes nothing";
}

TEST_F(AdmiralTest, AttackFleetSizeFollowsTheCapitalShipsPerWantedFleet)
{
    Start();
    struct Case {
        int32_t capitals;
        int32_t enemyFleet;
        int32_t size;
    };
    // One wanted fleet for country 1? No: 3 for ids 1 and 49.
    const Case cases[] = {{15, 0, 5}, {18, 0, 12}, {3, 7, 7}, {3, 40, 30}, {120, 0, 30}};
    War(us, them);
    // With three fleets wanted, 15 capital ships are 5 each and the size is 5; 18 are 6 each, but
    // the size is 12. Three ships give 1 each, so an enemy fleet of 7 raises the size to 7.
    // Neither an enemy fleet of 40 nor 120 own ships, 40 each, takes it past 30.
    for (const Case& c : cases) {
        // The fleets of earlier cases stay among the country's units, so the ships are counted
        // from this list and it must hold the current fleet alone. The enemy's fleet is taken from
        // its country's units at the end of the pass for the same reason.
        admiral->fleets.RemoveAll();
        std::vector<int32_t> ships(static_cast<size_t>(c.capitals), kBattleship);
        admiral->fleets.AddTail(Fleet(3, ships));
        CNavalUnit* enemy = c.enemyFleet ? Fleet(6, std::vector<int32_t>(static_cast<size_t>(c.enemyFleet), kBattleship), them)
                                         : nullptr;
        admiral->ComputeFleetTargets();
        EXPECT_EQ(admiral->attackFleetsWanted, 3);
        EXPECT_EQ(admiral->attackFleetSize, c.size) << c.capitals << " capital ships, enemy " << c.enemyFleet;
        if (enemy)
            them->units.Remove(enemy);
    }
    // A number in the preferences replaces the three that country 1 gets by its id.
    us->ai_prefs.admiral.num_attack_fleets = 2;
    admiral->ComputeFleetTargets();
    EXPECT_EQ(admiral->attackFleetsWanted, 2);
}

TEST_F(AdmiralTest, HomePortsSkipIdsOutsideTheMapAndNoPortGivesProvinceOne)
{
    Start();
    EXPECT_EQ(admiral->NearestHomePort(nullptr, false), 1);
    us->ai_prefs.admiral.base.RemoveAll();
    // The ids 0, 99999 and -3 name no province of this map and must be dropped before they are
    // used to look one up. What is left keeps the order of the list, 2 before 1, although province
    // 2 has no naval base.
    for (int32_t id : {0, 99999, -3, 2, 1})
        us->ai_prefs.admiral.base.AddTail(id);
    admiral->ChooseHomePorts();
    ASSERT_EQ(admiral->homePorts.GetCount(), 2);
    EXPECT_EQ(admiral->homePorts.head->value, 2);
    EXPECT_EQ(admiral->homePorts.tail->value, 1);
    EXPECT_EQ(us->ai_prefs.admiral.base.GetCount(), 5) << "the preferences keep what they read";
    // Without a `base` list country 1 uses its built-in ports, which lie beyond this small map:
    // none is controlled, and the nearest own port stands in for each.
    // Province 5, the first, is the enemy's and has our port 1 standing in; the rest are beyond
    // the map: not ours, and with no capital port to stand in they add nothing.
    us->ai_prefs.admiral.base.RemoveAll();
    admiral->ChooseHomePorts();
    ASSERT_EQ(admiral->homePorts.GetCount(), 1);
    EXPECT_EQ(admiral->homePorts.head->value, 1);
    // A port tally of 0 keeps the ports chosen before.
    us->province_counters[0] = 0;
    admiral->homePorts.RemoveAll();
    // Province 2 serves as a marker: a fresh choice would empty the list and fill it anew, while a
    // skipped one leaves this entry.
    admiral->homePorts.AddTail(2);
    admiral->ChooseHomePorts();
    EXPECT_EQ(admiral->homePorts.GetCount(), 1);
}

TEST_F(AdmiralTest, WakeUpsRescheduleTheirChainAndDisbandEmptyFleets)
{
    Start();
    CNavalUnit* base = Fleet(1, {});
    CNavalUnit* emptyAtSea = Fleet(3, {});
    CNavalUnit* wolfpack = Fleet(1, {});
    CNavalUnit* emptyAttack = Fleet(1, {});
    admiral->AssignFleet(base);
    admiral->AssignFleet(emptyAtSea);
    admiral->AssignFleet(wolfpack);
    // An empty fleet in a port that already has a base fleet gets the attack role, so the wolfpack
    // is moved to the submarine list by hand. That leaves four empty fleets in four situations:
    // base, at sea, wolfpack in port, and attack fleet in port.
    admiral->attackFleets.Remove(wolfpack);
    admiral->subFleets.AddTail(wolfpack);
    admiral->AssignFleet(emptyAttack);
    ASSERT_TRUE(admiral->baseFleets.Contains(base));
    // No naval base: only the reschedule with the chain's own param, and the disbanding.
    us->province_counters[1] = 0;
    // The disbanding is a queued request that nothing carries out here, so the fleets are still
    // there in the second pass and the same two ids are expected for both chains.
    for (uint32_t param : {0u, 1u}) {
        Scheduler.DeleteAll();
        admiral->OnTimer(param);
        Scan();
        ASSERT_EQ(Queued.ticks.size(), 1u);
        EXPECT_EQ(Queued.ticks[0], param);
        EXPECT_EQ(Queued.disbanded.size(), 2u);
        const bool gone = Queued.disbanded.size() == 2 && Queued.disbanded[0] == emptyAtSea->GetId() &&
                          Queued.disbanded[1] == emptyAttack->GetId();
        EXPECT_TRUE(gone) << "the empty base fleet and wolfpack in port stay";
    }
    // Under a human's military control nothing but the reschedule.
    us->province_counters[1] = 1;
    // The naval base is back, so the human's control alone must account for the missing disband
    // requests. The wake-up is still queued, which lets the Admiral resume once control is
    // returned.
    us->military_control[0] = 1;
    ASSERT_TRUE(us->IsMilitarilyControlledByHuman());
    Scheduler.DeleteAll();
    admiral->OnTimer(1);
    Scan();
    ASSERT_EQ(Queued.ticks.size(), 1u);
    EXPECT_EQ(Queued.ticks[0], 1u);
    EXPECT_TRUE(Queued.disbanded.empty());
    us->military_control[0] = 0;
    // Inactive: the chain ends.
    admiral->Stop();
    Scheduler.DeleteAll();
    admiral->OnTimer(0);
    Scan();
    EXPECT_TRUE(Queued.ticks.empty());
}

// The delay of each chain's next wake-up, in hours, over many draws: both ends of every range
// reached, nothing outside them.
TEST_F(AdmiralTest, EachChainDrawsItsNextWakeUpFromItsOwnRange)
{
    Start();
    // Id 5 is not a naval power, so this country draws from the slower ranges, though its port and
    // base tallies equal ours.
    CCountry* inland = Country(5);
    inland->province_counters[0] = inland->province_counters[1] = 1;
    struct Case {
        const char* what;
        CCountry* country;
        uint32_t param;
        bool human, noBase, atWar;
        int32_t lo, hi;
    };
    // The special cases win over the kind of country: a human's control gives 24 to 71 hours and a
    // missing naval base 48 to 247, even to a naval power. War brings the other country's hour
    // chain down to the 1 to 2 hours of a naval power. That row comes last because the war is not
    // ended again, and the peace rows need its country at peace.
    const Case cases[] = {
        {"naval power, day chain", us, 0, false, false, false, 24, 48},
        {"other country, day chain", inland, 0, false, false, false, 72, 192},
        {"naval power, hour chain", us, 1, false, false, false, 1, 2},
        {"other country at peace, hour chain", inland, 1, false, false, false, 48, 247},
        {"human military control", us, 0, true, false, false, 24, 71},
        {"no naval base, day chain", us, 0, false, true, false, 48, 247},
        {"no naval base, hour chain", us, 1, false, true, false, 48, 247},
        {"other country at war, hour chain", inland, 1, false, false, true, 1, 2},
    };
    const int32_t now = Today().TotalHours();
    for (const Case& c : cases) {
        admiral->country = c.country;
        c.country->military_control[0] = c.human ? 1 : 0;
        c.country->province_counters[1] = c.noBase ? 0 : 1;
        if (c.atWar)
            War(c.country, them);
        // The start values lie outside any possible delay, so the first draw replaces both.
        int32_t lo = 1 << 30, hi = -1;
        // The widest range, 48 to 247, has 200 values. If they are drawn evenly, 2000 draws miss a
        // given end about once in 23,000 runs, so both ends can be demanded exactly.
        for (int draw = 0; draw < 2000; ++draw) {
            // Each draw queues a new wake-up, so the last one is dropped first; otherwise the
            // count of one below would fail on the second draw.
            Scheduler.DeleteAll();
            admiral->OnTimer(c.param);
            int32_t ticks = 0;
            // Here the tick list holds the hour at which each wake-up is due, not its param as
            // Collect stores it. The lambda captures nothing and goes through the global instead.
            Scheduler.ForEach([](CKVEvent* e) {
                if (e->GetType() == _CKVEVT_AI_TICK_)
                    Queued.ticks.push_back(uint32_t(e->GetStamp().TotalHours()));
            });
            for (uint32_t at : Queued.ticks) {
                ++ticks;
                lo = std::min(lo, int32_t(at) - now);
                hi = std::max(hi, int32_t(at) - now);
            }
            Queued = {};
            ASSERT_EQ(ticks, 1) << c.what;
        }
        EXPECT_EQ(lo, c.lo) << c.what;
        EXPECT_EQ(hi, c.hi) << c.what;
        c.country->military_control[0] = 0;
        c.country->province_counters[1] = 1;
    }
    // The Admiral must be back with its own country before TearDown deletes the King.
    admiral->country = us;
}

TEST_F(AdmiralTest, RepairIsNeededStrictlyBelowTheReturnShares)
{
    Start();
    CNavalUnit* f = Fleet(3, {kBattleship});
    CDivision* d = f->divisions.head->value;
    const float maxOrg = d->GetMaxOrganisation();
    us->ai_prefs.admiral.return_org = 50.0f;
    us->ai_prefs.admiral.return_dmg = 40.0f;
    struct Case {
        float org, strength;
        bool repair;
    };
    // Organisation is judged as a share of the ship's maximum: exactly 50 percent is still enough,
    // 49 percent is not. Strength 40 is enough and 39.9 is not. Each row that needs repair fails
    // one measure while the other is full, so either alone suffices.
    const Case cases[] = {{maxOrg * 0.5f, 100.0f, false}, {maxOrg * 0.49f, 100.0f, true}, {maxOrg, 40.0f, false},
                          {maxOrg, 39.9f, true}};
    for (const Case& c : cases) {
        d->organisation = c.org;
        d->strength = c.strength;
        EXPECT_EQ(admiral->NeedsRepair(f), c.repair) << c.org << " " << c.strength;
    }
}

TEST_F(AdmiralTest, EscortFactorScalesByNearestAndNeverToZero)
{
    struct Case {
        float k;
        int32_t count, scaled;
    };
    // Halves go to the even number: 3 at factor 0.5 is 1.5 and becomes 2, while 5 is 2.5 and also
    // becomes 2. One escort at 0.5 stays 1, since a wanted escort never drops to none. A factor of
    // zero or below is ignored and the count returned as it was.
    const Case cases[] = {{1.0f, 3, 3}, {0.5f, 1, 1}, {0.5f, 3, 2}, {0.5f, 5, 2}, {2.0f, 3, 6}, {0.0f, 3, 3}, {-1.0f, 2, 2}};
    for (const Case& c : cases) {
        GameConstants.combat.value[217] = c.k;
        EXPECT_EQ(CAIAdmiral::ScaleEscorts(c.count), c.scaled) << c.k << " x " << c.count;
    }
}

TEST_F(AdmiralTest, TransportFleetsKeepOneEscortPerTransport)
{
    Start();
    CNavalUnit* base = BaseFleet({kDestroyer, kDestroyer, kDestroyer});
    CNavalUnit* few = Fleet(1, {kTransport, kTransport, kTransport, kDestroyer});
    // The ASW mission together with a transport is what puts the fleet in the transport role;
    // without the mission it would join the attack fleets.
    few->mission.type = MISSION_ASW;
    admiral->AssignFleet(few);
    ASSERT_TRUE(admiral->transportFleets.Contains(few));
    // Three transports want three escorts and one is there, so two of the base fleet's three
    // destroyers are moved over: 4 ships become 6, and 1 stays in the base.
    admiral->ManageTransportFleets();
    EXPECT_EQ(few->GetDivisionCount(), 6) << "3 T + 1 E gains 2 escorts";
    EXPECT_EQ(base->GetDivisionCount(), 1);
    CNavalUnit* many = Fleet(1, {kTransport, kDestroyer, kDestroyer, kDestroyer});
    many->mission.type = MISSION_ASW;
    // The first fleet is taken off the list so that the changes in the base fleet come from the
    // second one alone: it keeps one destroyer for its transport and returns two, and the base
    // goes from 1 to 3.
    admiral->transportFleets.RemoveAll();
    admiral->AssignFleet(many);
    admiral->ManageTransportFleets();
    EXPECT_EQ(many->GetDivisionCount(), 2) << "1 T + 3 E gives 2 back";
    EXPECT_EQ(base->GetDivisionCount(), 3);
}

TEST_F(AdmiralTest, AnASWFleetInItsPortEndsWithTwoToFourShips)
{
    Start();
    CNavalUnit* base = BaseFleet({kDestroyer, kDestroyer, kDestroyer, kDestroyer, kDestroyer});
    struct Case {
        std::vector<int32_t> ships;
        int32_t ends;
    };
    // Fleets below two ships are filled to two, those of three are left alone, and six are cut to
    // four. In the last row the submarine stands third in the fleet yet has to be among the two
    // given back.
    const Case cases[] = {{{}, 2}, {{kDestroyer}, 2}, {{kDestroyer, kDestroyer, kDestroyer}, 3},
                          {{kDestroyer, kDestroyer, kSub, kDestroyer, kDestroyer, kDestroyer}, 4}};
    for (const Case& c : cases) {
        CNavalUnit* f = Fleet(1, c.ships);
        admiral->aswFleets.RemoveAll();
        // The fleet is put straight into the role, because an empty or mixed one without the
        // mission would not get it from AssignFleet.
        admiral->aswFleets.AddTail(f);
        admiral->ManageASWFleets();
        EXPECT_EQ(f->GetDivisionCount(), c.ends) << c.ships.size() << " ships";
        if (c.ships.size() == 6) {
            bool subLeft = false;
            for (CLinkedListNode<CDivision*>* n = f->divisions.head; n; n = n->next)
                subLeft = subLeft || n->value->base_type == kSub;
            EXPECT_FALSE(subLeft) << "a submarine is given back first";
        }
        admiral->aswFleets.RemoveAll();
    }
    // The base fleet carries over from case to case: 5 less 2 is 3, less 1 is 2, unchanged by the
    // third fleet, and with the 2 returned it ends at 4.
    EXPECT_EQ(base->GetDivisionCount(), 5 - 2 - 1 - 0 + 2) << "what the fleets took and gave back";
}

TEST_F(AdmiralTest, ConvoyThreatCountsOwnAndAlliedConvoysRaidersAndRecentAttacks)
{
    Start();
    // The threat of an attack depends on how many days ago it was, so the test needs a running
    // game date. The timer is global and is destroyed again at the end.
    ASSERT_TRUE(CreateGameTimer(15));
    *GetCurrentGameDate() = CGameDate(0, 10, 3, 1940);
    const CGameDate today = Today();
    struct Case {
        const char* what;
        std::vector<uint32_t> convoys;
        int32_t raiders;
        int32_t attackedDaysAgo;
        float threat;
    };
    // An own convoy counts 5 and each raiding ship 1, but raiders count only beside a convoy: 5 +
    // 3 is 8, and 3 alone is 0. An attack fades with its age: 20 today, 4 after four days and 0
    // after five, which fits 4 for each day short of five.
    const Case cases[] = {
        {"a neutral's convoy", {2}, 0, -1, 0.0f},
        {"one own convoy", {1}, 0, -1, 5.0f},
        {"raiders without own convoys", {}, 3, -1, 0.0f},
        {"raiders beside an own convoy", {1}, 3, -1, 8.0f},
        {"an attack today", {}, 0, 0, 20.0f},
        {"an attack four days ago", {}, 0, 4, 4.0f},
        {"an attack five days ago", {}, 0, 5, 0.0f},
    };
    for (const Case& c : cases) {
        P(4).convoy_owner_ids.RemoveAll();
        for (uint32_t owner : c.convoys)
            P(4).convoy_owner_ids.AddTail(owner);
        // A default date stands for no attack, and clears the one the case before may have set.
        P(4).convoy_date = CGameDate();
        if (c.attackedDaysAgo >= 0) {
            CGameDate when = today;
            when.AddDays(-c.attackedDaysAgo);
            P(4).convoy_date = when;
        }
        CNavalUnit* raider = nullptr;
        War(us, them);
        if (c.raiders) {
            raider = Fleet(4, std::vector<int32_t>(static_cast<size_t>(c.raiders), kSub), them);
            raider->mission.type = MISSION_CONVOY_RAIDING;
        }
        EXPECT_FLOAT_EQ(admiral->GetSeaAreaThreat(501), c.threat) << c.what;
        if (raider) {
            // The raider must leave the province as well as its country, or the next case would
            // count its ships too.
            P(4).units.Remove(raider);
            them->units.Remove(raider);
        }
    }
    DestroyGameTimer();
}

// An area found quiet keeps no threat until a convoy or a fleet comes in or its list changes.
TEST_F(AdmiralTest, ConvoyThreatOfAnAreaFoundQuietCountsWhatComesIn)
{
    Start();
    ASSERT_TRUE(CreateGameTimer(15));
    *GetCurrentGameDate() = CGameDate(0, 10, 3, 1940);
    // This first ask is what finds the area quiet. The rest of the test checks that the remembered
    // zero gives way to each kind of change.
    EXPECT_FLOAT_EQ(admiral->GetSeaAreaThreat(501), 0.0f) << "nothing there";
    {
        CConvoy convoy(us);
        convoy.path.AddTail(4);
        // The convoy enters through AddConvoy, the arrival the quiet area has to notice; adding an
        // owner id directly would not announce anything.
        P(4).AddConvoy(&convoy);
        EXPECT_FLOAT_EQ(admiral->GetSeaAreaThreat(501), 5.0f) << "an own convoy came in";
    }
    // The owner id stays on the province after the convoy object is gone, so it is removed by hand
    // to make the area quiet again.
    P(4).convoy_owner_ids.RemoveAll();
    EXPECT_FLOAT_EQ(admiral->GetSeaAreaThreat(501), 0.0f) << "quiet again";

    // A province laid in the area with an own convoy on it counts too.
    P(6).convoy_owner_ids.AddTail(1);
    AreaProvinces[501].AddTail(&P(6));
    P(6).area = 501;
    EXPECT_FLOAT_EQ(admiral->GetSeaAreaThreat(501), 5.0f) << "the area's list changed";
    AreaProvinces[501].Remove(&P(6));
    P(6).area = 502;
    P(6).convoy_owner_ids.RemoveAll();
    DestroyGameTimer();
}

TEST_F(AdmiralTest, WolfpacksRaidEnemyConvoyAreasButNeverAnIgnoredOne)
{
    War(us, them);
    Start();
    // Area 501 has one enemy convoy and area 502 has two, so by number alone province 6 would win.
    // The ignore list has to overrule that, which leaves province 4 as the target.
    P(4).convoy_owner_ids.AddTail(2);
    P(6).convoy_owner_ids.AddTail(2);
    P(6).convoy_owner_ids.AddTail(2);
    us->ai_prefs.admiral.ignore.AddTail(502);
    CNavalUnit* pack = Fleet(3, {kSub, kSub});
    pack->base = 1;
    admiral->AssignFleet(pack);
    ASSERT_TRUE(admiral->subFleets.Contains(pack));
    admiral->homePorts.RemoveAll();
    admiral->homePorts.AddTail(1);
    // A wolfpack for the home port is made first, then the areas are given out.
    admiral->subFleets.AddTail(Fleet(1, {}));
    admiral->ManageWolfpacks();
    ASSERT_FALSE(Missions.empty());
    for (const CMissionOrder& m : Missions)
        EXPECT_NE(m.target, 6) << "the busier area is ignored";
    EXPECT_EQ(Missions.front().unit, pack->GetId());
    EXPECT_EQ(Missions.front().kind, MISSION_CONVOY_RAIDING);
    EXPECT_EQ(Missions.front().target, 4);
}

// The sea areas' provinces are kept between wake-ups; a province laid in an area or newly ignored counts
// from the next one.
TEST_F(AdmiralTest, WolfpacksSeeAnAreaGainAProvinceAndAProvinceBecomeIgnored)
{
    War(us, them);
    Start();
    // Province 6 has an enemy convoy but is in no area's list now, and the areas are searched
    // through their lists. So just one area offers a target, and the second pack stays without an
    // order.
    AreaProvinces[502].RemoveAll();
    P(4).convoy_owner_ids.AddTail(2);
    P(6).convoy_owner_ids.AddTail(2);
    CNavalUnit* first = Fleet(3, {kSub, kSub});
    CNavalUnit* second = Fleet(3, {kSub, kSub});
    for (CNavalUnit* pack : {first, second}) {
        pack->base = 1;
        admiral->AssignFleet(pack);
        ASSERT_TRUE(admiral->subFleets.Contains(pack));
    }
    admiral->homePorts.RemoveAll();
    admiral->homePorts.AddTail(1);
    auto raids = [] {
        std::vector<std::pair<CObjectId, int32_t>> out;
        for (const CMissionOrder& m : Missions)
            if (m.kind == MISSION_CONVOY_RAIDING)
                out.emplace_back(m.unit, m.target);
        Missions.clear();
        return out;
    };
    using Raids = std::vector<std::pair<CObjectId, int32_t>>;
    admiral->ManageWolfpacks();
    EXPECT_EQ(raids(), (Raids{{first->GetId(), 4}}));
    ASSERT_EQ(first->mission.GetKind(), MISSION_CONVOY_RAIDING);

    // The first pack is still raiding at 4, so the returned area goes to the second pack and no
    // new order is given for 4.
    AreaProvinces[502].AddTail(&P(6));
    admiral->ManageWolfpacks();
    EXPECT_EQ(raids(), (Raids{{second->GetId(), 6}}));

    // Ignoring a province moves the sea geography count, as the map definition does.
    P(4).ignored = 1;
    // The kept provinces are checked against this count, so a changed ignored flag is not noticed
    // until the count moves.
    ++SeaGeographyEpoch;
    // Sea 3 gets a convoy so that the first pack has somewhere to go once province 4 is ignored.
    // The second pack keeps its raid at 6 and must not be ordered again.
    P(3).convoy_owner_ids.AddTail(2);
    admiral->ManageWolfpacks();
    EXPECT_EQ(raids(), (Raids{{first->GetId(), 3}})) << "area 501 has nothing left to raid";
    // The count is global, so restoring the flag is followed by another step, and nothing kept
    // during this test is taken as current later.
    P(4).ignored = 0;
    ++SeaGeographyEpoch;
}

// Waters found empty, a province or a whole area, are passed over until a convoy or a fleet comes in:
// both arrivals count at once.
TEST_F(AdmiralTest, WolfpacksSeeAConvoyAndAnEnemyPatrolComeIntoWatersFoundEmpty)
{
    CNavalUnit* pack = PackWithOneSeaArea();
    ASSERT_TRUE(admiral->subFleets.Contains(pack));
    auto raids = [] {
        std::vector<int32_t> out;
        for (const CMissionOrder& m : Missions)
            if (m.kind == MISSION_CONVOY_RAIDING)
                out.push_back(m.target);
        Missions.clear();
        return out;
    };
    // The first wake-up has to come while the waters are empty, since what it remembers about them
    // is the subject of the test.
    admiral->ManageWolfpacks();
    EXPECT_TRUE(raids().empty()) << "no convoy anywhere";

    CConvoy convoy(them);
    convoy.path.AddTail(4);
    // The arrival in province 4 must undo what was remembered for the province and for its area;
    // either one left standing would hide the convoy.
    P(4).AddConvoy(&convoy);
    admiral->ManageWolfpacks();
    EXPECT_EQ(raids(), std::vector<int32_t>{4}) << "the convoy came into waters found empty";

    // An enemy army or air group given the submarine hunt (as a file may) is no patrol: only
    // fleets on it weigh against the convoy, however many divisions the others have.
    pack->mission.type = 0;
    // Each unit gets three divisions, as many as the patrol of destroyers further down. The
    // different outcome therefore comes from the kind of unit, not from its size.
    CLandUnit* army = Placed<CLandUnit>(them, 0, 3);
    CAirUnit* wing = Placed<CAirUnit>(them, 0, 3);
    for (CUnit* other : {static_cast<CUnit*>(army), static_cast<CUnit*>(wing)}) {
        other->mission.type = MISSION_ASW;
        other->province = 6;
        P(6).AddUnit(other);
        ASSERT_TRUE(P(6).units.Contains(other));
        ASSERT_EQ(other->GetDivisionCount(), 3);
    }
    admiral->ManageWolfpacks();
    EXPECT_EQ(raids(), std::vector<int32_t>{4}) << "no fleet hunts there";
    P(6).RemoveUnit(army);
    P(6).RemoveUnit(wing);

    // Three enemy destroyers on patrol in the area's other province outweigh the one convoy.
    pack->mission.type = 0;
    CNavalUnit* patrol = Fleet(0, {kDestroyer, kDestroyer, kDestroyer}, them);
    // The mission is set before the fleet enters, so the arrival itself must make the patrol
    // count; province 6 had no convoy and no fleet until then.
    patrol->mission.type = MISSION_ASW;
    patrol->province = 6;
    P(6).AddUnit(patrol);
    ASSERT_TRUE(P(6).units.Contains(patrol));
    admiral->ManageWolfpacks();
    EXPECT_TRUE(raids().empty()) << "the patrol came into waters found empty";
    P(6).RemoveUnit(patrol);
    P(6).area = 502;
}

// Convoys leave an area's provinces one after the other without a gain: the one left still counts,
// the emptied area counts nothing, and a convoy coming back is seen at once.
TEST_F(AdmiralTest, WolfpacksFollowConvoysLeavingAnAreaAndComingBack)
{
    CNavalUnit* pack = PackWithOneSeaArea();
    ASSERT_TRUE(admiral->subFleets.Contains(pack));
    CConvoy near(them), far(them);
    P(4).AddConvoy(&near);
    P(6).AddConvoy(&far);
    admiral->ManageWolfpacks();
    EXPECT_TRUE(RaidOrdered(pack)) << "two convoys";
    // Convoys leave without a gain.
    P(4).convoy_owner_ids.RemoveAll();
    P(4).ClearConvoys();
    admiral->ManageWolfpacks();
    EXPECT_TRUE(RaidOrdered(pack)) << "the far convoy stays";
    P(6).convoy_owner_ids.RemoveAll();
    P(6).ClearConvoys();
    admiral->ManageWolfpacks();
    EXPECT_FALSE(RaidOrdered(pack)) << "both gone";
    // The wake-up before found the whole area empty, so this return repeats the arrival into quiet
    // waters after the area had once been occupied.
    P(4).AddConvoy(&near);
    admiral->ManageWolfpacks();
    EXPECT_TRUE(RaidOrdered(pack)) << "a convoy came back";
    P(4).convoy_owner_ids.RemoveAll();
    P(4).ClearConvoys();
    P(6).area = 502;
}

// Waters found holding something are read again at every wake-up, though nothing came in: a fleet
// already there that turns to the submarine hunt counts at once, and stops counting when it turns back.
TEST_F(AdmiralTest, WolfpacksReadAgainTheWatersFoundOccupied)
{
    CNavalUnit* pack = PackWithOneSeaArea();
    ASSERT_TRUE(admiral->subFleets.Contains(pack));
    CConvoy convoy(them);
    P(4).AddConvoy(&convoy);
    CNavalUnit* patrol = Fleet(0, {kDestroyer, kDestroyer, kDestroyer}, them);
    patrol->province = 6;
    // The patrol enters without a mission, so its arrival is already dealt with when it turns to
    // the hunt. The later steps change only the mission number, which announces nothing.
    P(6).AddUnit(patrol);
    ASSERT_TRUE(P(6).units.Contains(patrol));
    const struct {
        int32_t mission;
        bool raided;
    } steps[] = {{0, true}, {MISSION_ASW, false}, {MISSION_ASW, false}, {0, true}};
    for (const auto& step : steps) {
        patrol->mission.type = step.mission;
        admiral->ManageWolfpacks();
        EXPECT_EQ(RaidOrdered(pack), step.raided) << "patrol mission " << step.mission;
    }
    P(6).RemoveUnit(patrol);
    P(4).convoy_owner_ids.RemoveAll();
    P(4).ClearConvoys();
    P(6).area = 502;
}

TEST_F(AdmiralTest, AtPeaceAllButTheLastWolfpackJoinTheAttackFleets)
{
    Start();
    CNavalUnit* a = Fleet(3, {kSub});
    CNavalUnit* b = Fleet(3, {kSub});
    CNavalUnit* c = Fleet(3, {kSub});
    for (CNavalUnit* f : {a, b, c})
        admiral->AssignFleet(f);
    // There is no war in this test. The submarines leave from the head of the list, so the last to
    // arrive stays and the other two reach the attack fleets in their old order.
    admiral->ManageWolfpacks();
    ASSERT_EQ(admiral->subFleets.GetCount(), 1);
    EXPECT_EQ(admiral->subFleets.head->value, c);
    EXPECT_EQ(admiral->attackFleets.head->value, a);
    EXPECT_EQ(admiral->attackFleets.tail->value, b);
}

TEST_F(AdmiralTest, HuntDownSkipsComputerLedEnemiesAndFleetsHuntedTwice)
{
    War(us, them);
    Start();
    // The two battleships have a sea attack of 10 each against 1 for the lone destroyer, so
    // strength is no reason to refuse the hunt and each refusal below has another cause.
    CNavalUnit* hunter = Fleet(3, {kBattleship, kBattleship});
    CNavalUnit* prey = Fleet(4, {kDestroyer}, them);
    for (CLinkedListNode<CDivision*>* n = hunter->divisions.head; n; n = n->next)
        static_cast<CNavalDivision*>(n->value)->sea_attack = 10.0f;
    static_cast<CNavalDivision*>(prey->divisions.head->value)->sea_attack = 1.0f;
    // A computer-led enemy's fleet is left alone.
    CCountry* machine = new CComputerCountry(7);
    // The computer-led country is entered in the global table, where enemies are looked up by id.
    // Its destroyer lies in sea 3 beside the hunter, nearer than the prey in sea 4, so the move to
    // 4 shows it was passed over.
    CountryTable[7] = machine;
    War(us, machine);
    Fleet(3, {kDestroyer}, machine);
    EXPECT_TRUE(machine->IsAI());
    admiral->huntTargets.RemoveAll();
    EXPECT_TRUE(admiral->HuntDown(hunter));
    EXPECT_TRUE(MovedTo(hunter, 4)) << "not the computer's fleet beside it";
    Moves.clear();
    // The list holds one entry for each hunt already sent to a province. Two entries for sea 4
    // reach the limit, although the prey is still there and still weaker.
    admiral->huntTargets.AddTail(4);
    admiral->huntTargets.AddTail(4);
    EXPECT_FALSE(admiral->HuntDown(hunter)) << "hunted twice already";
    admiral->huntTargets.RemoveAll();
    // The hunt asks the King's air commander to cover the fleet where it stands: sea 3 touches land.
    auto* air = new CAIAirCommander(king);
    air->SetParent(king);
    king->AddChild(air);
    king->air_commander = air;
    P(3).touches_land = 1;
    EXPECT_TRUE(admiral->HuntDown(hunter));
    EXPECT_TRUE(MovedTo(hunter, 4));
    ASSERT_EQ(air->air_superiority_records.GetCount(), 1);
    ASSERT_EQ(air->naval_strike_records.GetCount(), 1);
    const ProvinceModifier* cover = air->air_superiority_records.head->value;
    // The cover is asked for at the hunter's own sea 3, not at the prey's sea 4. It lasts 240
    // hours, ten days, and the two added values come to 10,000,000 and 1,800,000.
    EXPECT_EQ(cover->province, 3u);
    EXPECT_EQ(cover->end.TotalHours() - cover->start.TotalHours(), 240) << "from today, not two days before";
    EXPECT_FLOAT_EQ(cover->addend, 2 * 500000.0f * 10.0f);
    EXPECT_FLOAT_EQ(air->naval_strike_records.head->value->addend, 2 * 900000.0f);
    prey->mission.type = MISSION_CONVOY_RAIDING;
    admiral->huntTargets.RemoveAll();
    EXPECT_FALSE(admiral->HuntDown(hunter)) << "raiders are not hunted";
}

TEST_F(AdmiralTest, AWornOutFleetAtSeaMakesForTheNearestControlledProvince)
{
    War(us, them);
    Start();
    // Province 2 has a harbour on sea 3 but no naval base.
    P(2).SetPort(3);
    P(2).sea_zone = 3;
    CNavalUnit* f = Fleet(4, {kBattleship});
    admiral->AssignFleet(f);
    f->divisions.head->value->organisation = 25.0f;
    // Port 1 and province 2 both lie behind sea 3, so the first step of the voyage looks the same
    // for either. This ask shows that province 2 is the one chosen when a naval base is not
    // demanded.
    EXPECT_EQ(admiral->NearestControlledProvince(4, false), &P(2));
    // With both return shares at 0 no ship can fall below them, so NeedsRepair says no and the
    // voyage home must come from another check in DirectAttackFleets.
    us->ai_prefs.admiral.return_org = 0.0f;
    us->ai_prefs.admiral.return_dmg = 0.0f;
    admiral->attackFleetSize = 1;
    admiral->DirectAttackFleets();
    // Province 2 (x 200) is nearer to the sea at x 400 than the port 1 (x 100).
    EXPECT_TRUE(MovedTo(f, 3)) << "on its way to the coast without a naval base";
}

TEST_F(AdmiralTest, PatrolsSkipCoreAndTargetIdsOutsideTheMapButKeepThemListed)
{
    War(us, them);
    Start();
    CNavalUnit* f = Fleet(3, {kBattleship});
    admiral->AssignFleet(f);
    us->ai_prefs.admiral.core.AddTail(99999);
    us->ai_prefs.admiral.core.AddTail(4);
    // The target outside the map carries a high value, so it would be a tempting choice if its id
    // were not dropped first.
    us->ai_prefs.admiral.target.Append(ProvinceValueEntry{70000, 1000});
    // The wanted size is set to the one ship the fleet has, so it does not have to wait for more.
    admiral->attackFleetSize = 1;
    admiral->DirectAttackFleets();
    EXPECT_TRUE(MovedTo(f, 4)) << "the one core province of the map";
    EXPECT_EQ(us->ai_prefs.admiral.core.GetCount(), 2);
    EXPECT_EQ(us->ai_prefs.admiral.target.GetCount(), 1);
}

TEST_F(AdmiralTest, RetreatWaitsFourRoundsThenLeavesAHopelessFight)
{
    War(us, them);
    Start();
    struct Case {
        const char* what;
        int32_t rounds;
        float attack;
        bool retreats;
    };
    // The enemy: a battleship and a carrier of sea attack 5 each, out of range at distance 1.
    const Case cases[] = {
        {"round 3", 3, 0.0f, false},
        {"no sea attack left", 4, 0.0f, true},
        {"outgunned", 4, 7.0f, true},
        {"a fair fight", 4, 9.0f, false},
    };
    for (const Case& c : cases) {
        CNavalUnit* mine = Fleet(4, {kBattleship});
        CNavalUnit* theirs = Fleet(4, {kBattleship, kCarrier}, them);
        auto* battle = new Navalcombat(&P(4), NewDynamicId());
        battle->AddUnit(mine, true);
        battle->AddUnit(theirs, false);
        battle->hours = c.rounds;
        battle->distance = 1.0f;
        auto* ship = static_cast<CNavalDivision*>(mine->divisions.head->value);
        ship->sea_attack = c.attack;
        // Our ship is placed within reach of the enemy, so its sea attack counts as the table
        // gives it.
        ship->distance = 5.0f;
        for (CLinkedListNode<CDivision*>* n = theirs->divisions.head; n; n = n->next)
            static_cast<CNavalDivision*>(n->value)->sea_attack = 5.0f;
        EXPECT_EQ(admiral->ConsiderRetreat(battle), c.retreats) << c.what;
        // The fleets are taken out before the battle is deleted, since they live on and must not
        // stay tied to it.
        battle->RemoveUnit(mine, true);
        battle->RemoveUnit(theirs, false);
        delete battle;
    }
}

TEST_F(AdmiralTest, TheBattleCheckFindsALiveNavalBattleAndNoneOnceItIsGone)
{
    War(us, them);
    Start();
    const int32_t before = LiveNavalBattleCount();
    CNavalUnit* mine = Fleet(4, {kBattleship});
    CNavalUnit* theirs = Fleet(4, {kBattleship, kCarrier}, them);
    auto* battle = new Navalcombat(&P(4), NewDynamicId());
    EXPECT_EQ(LiveNavalBattleCount(), before + 1);
    battle->AddUnit(mine, true);
    battle->AddUnit(theirs, false);
    // The battle is linked to the fleet by hand, as AddUnit is called directly here; the link is
    // removed again before the battle is deleted.
    mine->combats.AddTail(battle);
    // Four rounds is the earliest at which a retreat is considered, so with fewer the check would
    // find the battle and still order nothing.
    battle->hours = 4;
    static_cast<CNavalDivision*>(mine->divisions.head->value)->sea_attack = 0.0f;
    for (CLinkedListNode<CDivision*>* n = theirs->divisions.head; n; n = n->next)
        static_cast<CNavalDivision*>(n->value)->sea_attack = 5.0f;
    admiral->CheckNavalBattles();
    EXPECT_EQ(Retreats, std::vector<int32_t>{1}) << "a hopeless fight is left";
    mine->combats.Remove(battle);
    battle->RemoveUnit(mine, true);
    battle->RemoveUnit(theirs, false);
    delete battle;
    // The count rises when a battle is built and falls when it is deleted. It is compared with the
    // value at the start, so battles left from elsewhere do not matter.
    EXPECT_EQ(LiveNavalBattleCount(), before);
    Retreats.clear();
    admiral->CheckNavalBattles();
    EXPECT_TRUE(Retreats.empty());
}

TEST_F(AdmiralTest, AfterANavalRoundTheFirstComputerSideDecidesThenTheSecond)
{
    // Two computer-led countries, each with its King's Admiral.
    auto* a = new CAICountry(8);
    auto* b = new CAICountry(9);
    CountryTable[8] = a;
    CountryTable[9] = b;
    War(a, b);
    std::vector<CAIAdmiral*> admirals;
    for (CAICountry* c : {a, b}) {
        // These countries bring their own King, so he is not created here. He still needs an id
        // and the active flag before an Admiral can work under him.
        CAIKing* k = c->GetKing();
        k->AssignNewId();
        k->active = 1;
        auto* adm = new CAIAdmiral(k);
        adm->SetParent(k);
        k->AddChild(adm);
        k->admiral = adm;
        adm->Start();
        admirals.push_back(adm);
    }
    Scheduler.DeleteAll();
    struct Case {
        const char* what;
        float attackerGuns, defenderGuns;
        bool humanAttacker;
        std::vector<int32_t> retreats;
    };
    // The side that asks to leave is recorded as 1 for the attacker and 0 for the defender. In the
    // first row one retreat settles the battle, so no second entry may follow. In the last the
    // attacker is just as hopeless, but a human commands it, and the defender with sea attack 5
    // against 0 has no reason to go.
    const Case cases[] = {
        {"the attacker is hopeless: it leaves, the defender is not asked", 0.0f, 5.0f, false, {1}},
        {"the defender is hopeless: asked second, it leaves", 5.0f, 0.0f, false, {0}},
        {"an even fight", 5.0f, 5.0f, false, {}},
        {"a human commands the attacker: only the defender decides", 0.0f, 5.0f, true, {}},
    };
    for (const Case& c : cases) {
        Retreats.clear();
        a->military_control[0] = c.humanAttacker ? 1 : 0;
        CNavalUnit* fa = Fleet(4, {kBattleship}, a);
        CNavalUnit* fb = Fleet(4, {kBattleship}, b);
        auto* battle = new Navalcombat(&P(4), NewDynamicId());
        battle->AddUnit(fa, true);
        battle->AddUnit(fb, false);
        // The sides' country ids are filled in by hand, because they lead to the country and so to
        // the Admiral that is asked.
        battle->attacker->countryId = 8;
        battle->defender->countryId = 9;
        battle->hours = 4;
        static_cast<CNavalDivision*>(fa->divisions.head->value)->sea_attack = c.attackerGuns;
        static_cast<CNavalDivision*>(fb->divisions.head->value)->sea_attack = c.defenderGuns;
        AskAdmiralsAfterNavalRound(battle);
        EXPECT_EQ(Retreats, c.retreats) << c.what;
        battle->RemoveUnit(fa, true);
        battle->RemoveUnit(fb, false);
        delete battle;
    }
    a->military_control[0] = 0;
    // The Kings go with their countries; their Admirals leave them first.
    for (CAIAdmiral* adm : admirals) {
        auto* k = static_cast<CAIKing*>(adm->GetOwner());
        adm->Stop();
        // The Admiral is detached from the King's children and from his admiral pointer before it
        // is deleted, so the King does not reach a freed agent when he goes with his country.
        k->RemoveChild(adm);
        k->admiral = nullptr;
        delete adm;
    }
}

TEST_F(AdmiralTest, StopClearsTheHubAndAPatrolHandsItsFleetBack)
{
    War(us, them);
    Start();
    // One own convoy gives area 500 a threat of 5. That is enough to have it listed as a
    // candidate, and the same 5 turns up below as the plan's priority.
    P(3).convoy_owner_ids.AddTail(1);
    CNavalUnit* f = Fleet(1, {kDestroyer, kDestroyer});
    f->mission.type = MISSION_ASW;
    admiral->AssignFleet(f);
    // Starting the Admiral may already have listed areas, so the list is emptied to make the count
    // of one mean this area.
    admiral->seaAreaCandidates.RemoveAll();
    admiral->ConsiderSeaArea(500);
    ASSERT_EQ(admiral->seaAreaCandidates.GetCount(), 1);
    // The patrol takes the fleet over completely: the plan becomes its commanding agent and the
    // Admiral drops it from its own fleets. While the plan runs, nothing but the plan may give the
    // fleet orders.
    admiral->StartASWPatrols();
    ASSERT_FALSE(admiral->children.IsEmpty());
    auto* plan = dynamic_cast<CAIBlockadePlan*>(admiral->children.head->value);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(GetCommandingAgent(f), plan);
    EXPECT_FALSE(admiral->fleets.Contains(f));
    EXPECT_FLOAT_EQ(plan->priority, 5.0f);
    EXPECT_TRUE(admiral->seaAreaCandidates.IsEmpty());
    // An area with a running patrol is not listed again.
    admiral->ConsiderSeaArea(500);
    EXPECT_TRUE(admiral->seaAreaCandidates.IsEmpty());
    // Stopping the Admiral must also stop the plan and make it let go of the fleet, or the fleet
    // would keep a commander that no longer acts.
    admiral->Stop();
    EXPECT_FALSE(plan->IsActive());
    EXPECT_NE(GetCommandingAgent(f), plan);
    // The hub keeps plain pointers to its subscribers, so an Admiral still listed after its stop
    // could be called when it is gone. The list may be null if nobody subscribed to that type.
    for (int32_t type : {kAIHubFleetMoved, kAIHubConvoyRaided}) {
        const CLinkedList<CAIObject*>* list = GetAISubscribers(type);
        for (const CLinkedListNode<CAIObject*>* n = list ? list->head : nullptr; n; n = n->next)
            EXPECT_NE(n->value, admiral);
    }
}

// The home port a country without port preferences takes in its capital's land block follows the
// block's ports as they change: provinces lost and won back, a harbour built, a naval base grown.
/** Provinces 1 to 4 a land block of country 7 around its capital 1, 5 the sea beside it, 6 the land
 *  of country 8 next to 3. Harbours with naval bases at 2 (size 1) and 3 (size 2). */
class HomePortsTest : public qvtest::AgentWorldFixture {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        MakeProvinces(7);
        Sea(5);
        for (int32_t i : {2, 3, 4})
            Link(1, i);
        for (int32_t i : {2, 3, 4})
            Link(i, 5);
        Link(3, 6);
        us = Country(7);
        them = Country(8);
        for (int32_t i : {1, 2, 3, 4})
            Hold(i, us);
        Hold(6, them);
        us->capital = 1;
        // The port tally must not be 0, or ChooseHomePorts would keep the old choice and choose
        // nothing.
        us->province_counters[0] = 1;
        Harbour(2, 1.0f);
        Harbour(3, 2.0f);
        // The graph is built after the links, the owners and the harbours are in place, because it
        // is made from the map as it stands. The later changes of controller then have a finished
        // block to shrink and extend.
        BuildProvinceGraph();
        // The Admiral is never started here: HomePort calls the choice directly, so no wake-ups or
        // fleets are involved.
        king = new CAIKing(us);
        king->AssignNewId();
        admiral = new CAIAdmiral(king);
        admiral->SetParent(king);
        king->AddChild(admiral);
        king->admiral = admiral;
    }
    void TearDown() override
    {
        delete king;
        AgentWorldFixture::TearDown();
    }
    void Harbour(int32_t id, float navalBase)
    {
        P(id).SetPort(5);
        qvtest::OwnBuilding(P(id), kBuildingNavalBase).current_size = navalBase;
    }
    int32_t HomePort()
    {
        admiral->ChooseHomePorts();
        // The list must hold exactly one port. No port and several ports both give -1, which
        // matches no province and fails the check.
        return admiral->homePorts.GetCount() == 1 ? admiral->homePorts.head->value : -1;
    }

    CCountry* us = nullptr;
    CCountry* them = nullptr;
    CAIKing* king = nullptr;
    CAIAdmiral* admiral = nullptr;
};

TEST_F(HomePortsTest, TheBestPortOfTheCapitalsBlockIsChosenAsTheBlockChanges)
{
    // Province 3 wins with a naval base of size 2 against size 1 at province 2. The second ask
    // must give the same port from what was kept.
    EXPECT_EQ(HomePort(), 3);
    EXPECT_EQ(HomePort(), 3) << "asked again with nothing changed";
    // The best port lost: the block shrinks, and the other port is the best left.
    P(3).SetController(them, 0);
    EXPECT_EQ(HomePort(), 2);
    // Won back: it joins the block again.
    P(3).SetController(us, 0);
    EXPECT_EQ(HomePort(), 3);
    // A new harbour with a larger base.
    Harbour(4, 3.0f);
    EXPECT_EQ(HomePort(), 4);
    // A base grown where a harbour was already known is read as it is now.
    qvtest::OwnBuilding(P(2), kBuildingNavalBase).current_size = 5.0f;
    EXPECT_EQ(HomePort(), 2);
}

}  // namespace
