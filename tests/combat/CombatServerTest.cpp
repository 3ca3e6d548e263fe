// The combat server's decisions on the host (opening, joining, removal, air and naval strike rules)
// and a side's retreat: where each unit goes, how it is ordered there, and when it dies instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "BattleWorld.h"
#include "combat/Battles.h"
#include "combat/CombatServer.h"
#include "combat/GameServer.h"
#include "combat/UnitServer.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "map/TerrainTypes.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

struct ServerHeard {
    uint16_t type;
    CObjectId receiver;
    std::vector<uint8_t> data;
    uint16_t U16(uint32_t at) const { return static_cast<uint16_t>(data[at] | (data[at + 1] << 8)); }
    CObjectId Id(uint32_t at) const
    {
        uint32_t id = 0;
        for (int i = 3; i >= 0; --i)
            id = (id << 8) | data[at + 2 + static_cast<uint32_t>(i)];
        return CObjectId(U16(at), id);
    }
};
std::vector<ServerHeard> ServerRouted;
void HearServerEvent(const CKVEvent& e)
{
    ServerRouted.push_back({e.GetType(), e.GetReceiver(), std::vector<uint8_t>(e.data, e.data + e.blockSize)});
}

// Armies and fleets whose reach the test decides.
template <typename Base>
class CScripted : public Base {
public:
    using Base::Base;
    bool CanEnterProvince(uint32_t provinceId) const override { return enterable.count(provinceId) != 0; }
    uint32_t FindRetreatProvince(bool stayPut) override { return stayPut ? searched : ownChoice; }
    std::set<uint32_t> enterable;
    uint32_t ownChoice = 0;  // the first search (an attacker keeps its ground)
    uint32_t searched = 0;   // the second search, always among the neighbours
};
using CScriptedArmy = CScripted<CLandUnit>;
using CScriptedFleet = CScripted<CNavalUnit>;

constexpr uint32_t kRed = 1, kBlue = 2;
constexpr uint32_t kSea = 5;

class CombatServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        provinces = qvtest::BeginBattleWorld(CGameDate(10, 3, 12, 1940), 8, {kRed, kBlue});
        provinces[kSea].terrain = TERRAIN_OCEAN;
        for (auto [a, z] : {std::pair{kRed, kBlue}, std::pair{kBlue, kRed}})
            CountryTable[a]->GetDiplomacy()->relations[z].at_war = 1;
        for (uint32_t p : {1u, 2u, 3u, 4u}) {
            provinces[p].owner = provinces[p].controller = CountryTable[p == 1 ? kRed : kBlue];
        }
        GameConstants.combat.value[58] = 3.0f;
        ServerRouted.clear();
        RouteObserver = HearServerEvent;
    }
    void TearDown() override
    {
        RouteObserver = nullptr;
        qvtest::EndBattleWorld(provinces, 8, units);
    }

    template <typename Unit, typename Division>
    Unit* Place(uint32_t country, uint32_t where, int32_t divisions)
    {
        auto* unit = new Unit(CountryTable[country]);
        unit->AssignNewId();
        unit->province = where;
        for (int32_t i = 0; i < divisions; ++i) {
            auto* d = new Division;
            d->AssignNewId();
            d->unit = unit;
            d->owner = CountryTable[country];
            d->strength = d->max_strength = 100.0f;
            d->organisation = 50.0f;
            unit->divisions.AddTail(d);
        }
        provinces[where].units.AddTail(unit);
        units.push_back(unit);
        return unit;
    }
    CScriptedArmy* Army(uint32_t country, uint32_t where, int32_t divisions = 1)
    {
        return Place<CScriptedArmy, CLandDivision>(country, where, divisions);
    }
    CScriptedFleet* Fleet(uint32_t country, uint32_t where, int32_t divisions = 1)
    {
        return Place<CScriptedFleet, CNavalDivision>(country, where, divisions);
    }
    CAirUnit* Air(uint32_t country, uint32_t where, int32_t mission)
    {
        CAirUnit* air = Place<CAirUnit, CAirDivision>(country, where, 1);
        air->base = 7;  // not idle at its base
        air->mission.type = mission;
        return air;
    }

    Combat* Open(int32_t kind, uint32_t where, CUnit* attacker, CUnit* defender)
    {
        const CObjectId id = NewDynamicId();
        CCombatServer::CreateCombat(&provinces[where], kind, id, attacker, defender);
        return FindCombat(id);
    }
    static std::vector<ServerHeard> Of(uint16_t type)
    {
        std::vector<ServerHeard> out;
        for (const ServerHeard& h : ServerRouted)
            if (h.type == type)
                out.push_back(h);
        return out;
    }
    static void SendRetreat(Combat* b, CUnit* unit, uint32_t province, bool attacker)
    {
        auto* e = new CKVEvent26(_CKVEVT_COMBAT_RETREAT_, b->GetId());
        e->SetId(14, unit ? unit->GetId() : kNullId);
        e->SetU32(20, province);
        e->SetU8(24, attacker ? 1 : 0);
        SendEventNow(e);
    }
    CGameDate HoursAgo(int32_t h) const
    {
        CGameDate d = GameTimer->date;
        d.AddHours(-h);
        return d;
    }

    CProvince* provinces = nullptr;
    std::vector<CUnit*> units;
};

TEST_F(CombatServerTest, ServerDecisions)
{
    CCombatServer server;

    // A removal for a battle that is gone is consumed and changes nothing.
    {
        CUnit* red = Army(kRed, 6);
        CKVEvent30 leave(_CKVEVT_COMBAT_REMOVE_UNIT_, kCombatServerId);
        leave.SetId(14, CObjectId(kKindDynamicBase, 999));
        leave.SetId(20, red->GetId());
        EXPECT_EQ(server.HandleEvent(&leave), 3);
        EXPECT_TRUE(ServerRouted.empty());
        // On a client nothing addressed to the server is handled.
        CNetworkInterface net(0);
        NetworkInterface = &net;
        CDirectPlaySession session;
        session.isOpen = 1;
        session.playerCount = 2;
        session.isHost = 0;
        DirectPlaySession = &session;
        EXPECT_EQ(server.HandleEvent(&leave), 0);
        CKVEvent30 ended(_CKVEVT_COMBAT_ENDED_, kCombatServerId);
        EXPECT_EQ(server.HandleEvent(&ended), 0);
        DirectPlaySession = nullptr;
        NetworkInterface = nullptr;
    }

    // Opening a land battle: 29, the attacker's and the defender's join, the offer to the third
    // unit present, then 35, in that order.
    {
        ServerRouted.clear();
        CUnit* red = Army(kRed, 2);
        CUnit* blue = Army(kBlue, 2);
        CUnit* redToo = Army(kRed, 2);
        EXPECT_EQ(CCombatServer::StartCombat(&provinces[2], red), kCombatLand);
        std::vector<uint16_t> order;
        std::vector<CObjectId> joined;
        for (const ServerHeard& h : ServerRouted)
            if (h.type == _CKVEVT_COMBAT_CREATE_ || h.type == _CKVEVT_COMBAT_ADD_UNIT_ ||
                h.type == _CKVEVT_COMBAT_STARTED_) {
                order.push_back(h.type);
                if (h.type == _CKVEVT_COMBAT_ADD_UNIT_)
                    joined.push_back(h.Id(20));
            }
        EXPECT_EQ(order, (std::vector<uint16_t>{29, 31, 31, 31, 35}));
        EXPECT_EQ(joined, (std::vector<CObjectId>{red->GetId(), blue->GetId(), redToo->GetId()}));
        const auto created = Of(_CKVEVT_COMBAT_CREATE_);
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(created[0].receiver, provinces[2].GetId());
        Combat* b = FindCombat(created[0].Id(18));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->attacker->Units()->GetCount(), 2);
        EXPECT_TRUE(b->started);
        // Already fighting here: no second battle.
        EXPECT_EQ(CCombatServer::StartCombat(&provinces[2], red), 0);
        // The end reported to the server turns into the deletion at the province.
        ServerRouted.clear();
        CKVEvent30 ended(_CKVEVT_COMBAT_ENDED_, kCombatServerId);
        ended.SetId(18, b->GetId());
        EXPECT_EQ(server.HandleEvent(&ended), 3);
        ASSERT_EQ(Of(_CKVEVT_COMBAT_DELETE_).size(), 1u);
        EXPECT_EQ(Of(_CKVEVT_COMBAT_DELETE_)[0].receiver, provinces[2].GetId());
        EXPECT_EQ(FindCombat(created[0].Id(18)), nullptr);
    }

    // An air superiority wing that arrived an hour ago waits; after three hours it attacks.
    {
        ServerRouted.clear();
        CAirUnit* fighters = Air(kRed, 3, MISSION_AIR_SUPERIORITY);
        Air(kBlue, 3, MISSION_AIR_SUPERIORITY);
        fighters->lastActiveDate = HoursAgo(1);
        CCombatServer::CheckUnit(fighters, 3);
        EXPECT_TRUE(Of(_CKVEVT_COMBAT_CREATE_).empty());
        fighters->lastActiveDate = HoursAgo(3);
        CCombatServer::CheckUnit(fighters, 3);
        const auto created = Of(_CKVEVT_COMBAT_CREATE_);
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(ReadLE32(&created[0].data[14]), static_cast<uint32_t>(kCombatAir));
    }

    // A naval strike on a fleet under way is a search: with no detection and no visibility no ship
    // is ever found, and the sea zone has no controller to strike instead.
    {
        ServerRouted.clear();
        CAirUnit* bombers = Air(kRed, kSea, MISSION_NAVAL_STRIKE);
        CScriptedFleet* fleet = Fleet(kBlue, kSea, 3);
        fleet->movePath.AddTail(6);
        plat::SeedRandom(7);
        const uint32_t before = plat::RandomState();
        CCombatServer::StartBombardment(&provinces[kSea], bombers);
        EXPECT_TRUE(Of(_CKVEVT_COMBAT_CREATE_).empty());
        EXPECT_NE(plat::RandomState(), before);  // one draw per ship
        // Visible ships are always found: a naval bombing, the bombers attacking.
        for (auto* n = fleet->divisions.head; n; n = n->next)
            static_cast<CNavalDivision*>(n->value)->visibility = 1000.0f;
        CCombatServer::StartBombardment(&provinces[kSea], bombers);
        const auto created = Of(_CKVEVT_COMBAT_CREATE_);
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(ReadLE32(&created[0].data[14]), static_cast<uint32_t>(kCombatBombardNaval));
        Combat* b = FindCombat(created[0].Id(18));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->attacker->Units()->Contains(bombers));
        EXPECT_TRUE(b->defender->Units()->Contains(fleet));
    }

    // Peace makes a battle invalid: the country's check ends it.
    {
        CUnit* red = Army(kRed, 7);
        CUnit* blue = Army(kBlue, 7);
        Combat* b = Open(kCombatLand, 7, red, blue);
        ASSERT_NE(b, nullptr);
        CCombatServer::CheckCombat(CountryTable[kRed]);  // red's units are in no list: nothing
        CountryTable[kRed]->units.AddTail(red);
        ServerRouted.clear();
        CCombatServer::CheckCombat(CountryTable[kRed]);
        EXPECT_TRUE(Of(_CKVEVT_COMBAT_ENDED_).empty());  // still at war: valid
        for (auto [a, z] : {std::pair{kRed, kBlue}, std::pair{kBlue, kRed}})
            CountryTable[a]->GetDiplomacy()->relations[z].at_war = 0;
        CCombatServer::CheckCombat(CountryTable[kRed]);
        ASSERT_EQ(Of(_CKVEVT_COMBAT_ENDED_).size(), 1u);
        EXPECT_TRUE(b->ended);
        CountryTable[kRed]->units.RemoveAll();
        for (auto [a, z] : {std::pair{kRed, kBlue}, std::pair{kBlue, kRed}})
            CountryTable[a]->GetDiplomacy()->relations[z].at_war = 1;
    }

    // Taken out of every battle: one removal per battle, with the side it fought on.
    {
        ServerRouted.clear();
        CUnit* red = Army(kRed, 4);
        CUnit* blue = Army(kBlue, 4);
        Combat* b = Open(kCombatLand, 4, red, blue);
        ASSERT_NE(b, nullptr);
        ServerRouted.clear();
        CCombatServer::RemoveFromAllBattles(blue);
        const auto removed = Of(_CKVEVT_COMBAT_REMOVE_UNIT_);
        ASSERT_EQ(removed.size(), 1u);
        EXPECT_EQ(removed[0].Id(20), blue->GetId());
        EXPECT_EQ(removed[0].data[26], 0);
        EXPECT_TRUE(blue->combats.IsEmpty());
    }
}

TEST_F(CombatServerTest, Retreats)
{
    // An attacker that attacks from its own province gives the attack up and stays home.
    {
        CScriptedArmy* red = Army(kRed, 1);
        CScriptedArmy* blue = Army(kBlue, 2);
        red->enterable = {1, 3};
        red->ownChoice = 1;  // in a battle elsewhere its own choice is its own province
        Combat* b = Open(kCombatLand, 2, red, blue);
        ASSERT_NE(b, nullptr);
        ServerRouted.clear();
        SendRetreat(b, red, 3, true);
        // It leaves the battle but gets no order to move.
        ASSERT_EQ(Of(_CKVEVT_COMBAT_REMOVE_UNIT_).size(), 1u);
        EXPECT_TRUE(Of(_CKVEVT_SET_MISSION_).empty());
        const auto stay = Of(_CKVEVT_UNITMOVE_ADD_DEST_);
        ASSERT_EQ(stay.size(), 1u);
        EXPECT_EQ(stay[0].Id(14), red->GetId());
        EXPECT_EQ(stay[0].U16(20), 1);
        EXPECT_EQ(stay[0].data[22], 1);
        EXPECT_EQ(b->attacker->retreatProvince, 1);
        EXPECT_EQ(red->province, 1u);
    }

    // A whole side to province 0: each army goes where it chooses, by an attack order; one with
    // nowhere to go dies.
    {
        CScriptedArmy* red = Army(kRed, 3);
        CScriptedArmy* goes = Army(kBlue, 3);
        CScriptedArmy* dies = Army(kBlue, 3);
        goes->enterable = {4};
        goes->ownChoice = 4;
        Combat* b = Open(kCombatLand, 3, red, goes);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->defender->Units()->GetCount(), 2);
        ServerRouted.clear();
        b->defender->RequestRetreat(nullptr, 0);
        ASSERT_EQ(Of(_CKVEVT_COMBAT_RETREAT_).size(), 1u);
        const auto orders = Of(_CKVEVT_SET_MISSION_);
        ASSERT_EQ(orders.size(), 1u);
        EXPECT_EQ(orders[0].receiver, goes->GetId());
        EXPECT_EQ(orders[0].U16(14), MISSION_ATTACK);
        EXPECT_EQ(orders[0].U16(16), 4);
        const auto deleted = Of(_CKVEVT_COMBAT_DELETE_UNIT_);
        ASSERT_EQ(deleted.size(), 1u);
        EXPECT_EQ(deleted[0].Id(20), dies->GetId());
        EXPECT_TRUE(dies->deleting);
        EXPECT_TRUE(b->defender->Units()->IsEmpty());
        EXPECT_TRUE(b->defender->lost);
        EXPECT_TRUE(b->defender->retreating);
    }

    // A fleet leaves by a destination for the unit server, routed at once with the first-move flag.
    {
        CScriptedFleet* red = Fleet(kRed, kSea);
        CScriptedFleet* blue = Fleet(kBlue, kSea);
        blue->enterable = {6};
        Combat* b = Open(kCombatNaval, kSea, red, blue);
        ASSERT_NE(b, nullptr);
        ServerRouted.clear();
        SendRetreat(b, blue, 6, false);
        const auto removed = Of(_CKVEVT_COMBAT_REMOVE_UNIT_);
        ASSERT_EQ(removed.size(), 1u);
        EXPECT_EQ(removed[0].Id(20), blue->GetId());
        const auto moves = Of(_CKVEVT_UNITMOVE_ADD_DEST_);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].receiver, kUnitServerId);
        EXPECT_EQ(moves[0].U16(20), 6);
        EXPECT_EQ(moves[0].data[22], 1);
        EXPECT_TRUE(blue->retreating);

        // A naval battle refuses a retreat before its fourth hour.
        CScriptedFleet* red2 = Fleet(kRed, kSea);
        CScriptedFleet* blue2 = Fleet(kBlue, kSea);
        Combat* b2 = Open(kCombatNaval, kSea, red2, blue2);
        ASSERT_NE(b2, nullptr);
        ServerRouted.clear();
        b2->hours = 1;
        b2->defender->RequestRetreat(nullptr, 0);
        EXPECT_TRUE(Of(_CKVEVT_COMBAT_RETREAT_).empty());
        EXPECT_FALSE(b2->defender->retreating);
        b2->hours = 4;
        b2->defender->RequestRetreat(nullptr, 0);
        EXPECT_EQ(Of(_CKVEVT_COMBAT_RETREAT_).size(), 1u);
    }

    // Told to fall back into its own province, where the battle is fought, an army searches the
    // neighbours; finding none it dies, and no order toward province 0 is given.
    {
        CScriptedArmy* red = Army(kRed, 4);
        CScriptedArmy* blue = Army(kBlue, 4);
        CScriptedArmy* blue2 = Army(kBlue, 4);
        blue->enterable = {4};
        blue->searched = 0;
        Combat* b = Open(kCombatLand, 4, red, blue);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->defender->Units()->Contains(blue2));  // offered and joined
        ServerRouted.clear();
        SendRetreat(b, blue, 4, false);
        EXPECT_TRUE(Of(_CKVEVT_SET_MISSION_).empty());
        EXPECT_TRUE(Of(_CKVEVT_UNITMOVE_ADD_DEST_).empty());
        ASSERT_EQ(Of(_CKVEVT_COMBAT_DELETE_UNIT_).size(), 1u);
        EXPECT_TRUE(blue->deleting);
        // With a neighbour to go to it marches there instead.
        blue2->enterable = {4, 3};
        blue2->searched = 3;
        ServerRouted.clear();
        SendRetreat(b, blue2, 4, false);
        const auto orders = Of(_CKVEVT_SET_MISSION_);
        ASSERT_EQ(orders.size(), 1u);
        EXPECT_EQ(orders[0].U16(16), 3);
    }
}

// A fleet that bombards the coast from its sea zone, and is fought there too, told to retreat
// elsewhere only gives the bombardment up. Its order to stay goes through the unit server, which asks
// the bombardment for the fleet's own retreat (a fleet always chooses a neighbouring zone): that is
// the retreat under way, carried out once.
TEST_F(CombatServerTest, AFleetGivingUpItsBombardmentIsRetreatedOnce)
{
    // The order to stay reaches the unit server through the game server.
    CGameServer gameServer;
    UnitServer unitServer;
    GameServer = &gameServer;
    GlobalData.unitServer = &unitServer;
    struct Gone {
        ~Gone()
        {
            GlobalData.unitServer = nullptr;
            GameServer = nullptr;
        }
    } gone;
    provinces[6].terrain = TERRAIN_OCEAN;
    // The fleet's request, and the whole side's (which holds the fleet the same way).
    struct Case {
        bool whole;
        uint32_t zone, other, shore;
    };
    for (const Case c : {Case{false, kSea, 6, 4}, Case{true, 6, kSea, 3}}) {
        SCOPED_TRACE(c.whole ? "whole side" : "the fleet");
        CScriptedFleet* red = Fleet(kRed, c.zone);
        CScriptedFleet* blue = Fleet(kBlue, c.zone);
        CScriptedArmy* coast = Army(kBlue, c.shore);
        red->enterable = {c.zone, c.other};
        red->ownChoice = red->searched = c.other;
        Combat* atSea = Open(kCombatNaval, c.zone, blue, red);
        Combat* b = Open(kCombatBombardLand, c.shore, red, coast);
        ASSERT_TRUE(atSea && b);
        ASSERT_TRUE(b->attacker->Units()->Contains(red));
        ASSERT_EQ(red->currentCombat, b);
        atSea->hours = b->hours = 24;
        ServerRouted.clear();
        b->attacker->RequestRetreat(c.whole ? nullptr : red, c.other);
        // Only the request sent names the fleet: the side's own, once it stands empty, names none.
        int32_t named = 0;
        for (const ServerHeard& h : Of(_CKVEVT_COMBAT_RETREAT_))
            named += h.Id(14) == red->GetId() ? 1 : 0;
        EXPECT_EQ(named, c.whole ? 0 : 1);
        const auto stay = Of(_CKVEVT_UNITMOVE_ADD_DEST_);
        ASSERT_FALSE(stay.empty());
        EXPECT_EQ(stay[0].U16(20), c.zone);
        EXPECT_FALSE(b->attacker->Units()->Contains(red));
        EXPECT_EQ(red->province, c.zone);
    }
}

// A retreating army that was on the move: the host stops it and begins its retreat again after
// the order out, each by a message, so a client that takes the host's messages after the request
// (as it does) ends where the host does: retreating, without a mission.
TEST_F(CombatServerTest, ARetreatsStopAndNewBeginningTravelInTheHostsOrder)
{
    auto moving = [this](uint32_t where) {
        CScriptedArmy* blue = Army(kBlue, where);
        blue->enterable = {4};
        blue->ownChoice = 4;
        blue->movePath.AddTail(2);
        blue->mission.type = MISSION_ATTACK;
        blue->mission.target = 2;
        return blue;
    };
    CScriptedArmy* red = Army(kRed, 3);
    CScriptedArmy* blue = moving(3);
    Combat* b = Open(kCombatLand, 3, red, blue);
    ASSERT_NE(b, nullptr);
    ServerRouted.clear();
    SendRetreat(b, nullptr, 4, false);
    EXPECT_TRUE(blue->retreating);
    EXPECT_EQ(blue->mission.type, MISSION_NONE);
    EXPECT_FALSE(blue->IsMoving());
    // The stop, the order out and the new beginning, in that order, each to every machine.
    std::vector<ServerHeard> sent;
    for (const ServerHeard& h : ServerRouted)
        if (h.type == _CKVEVT_UNITMOVECANCEL_ || h.type == _CKVEVT_SET_MISSION_ || h.type == _CKVEVT_COMBAT_RETREAT_NOW_)
            sent.push_back(h);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].type, _CKVEVT_UNITMOVECANCEL_);
    EXPECT_EQ(sent[1].type, _CKVEVT_SET_MISSION_);
    EXPECT_EQ(sent[2].type, _CKVEVT_COMBAT_RETREAT_NOW_);
    EXPECT_EQ(sent[2].receiver, b->GetId());
    EXPECT_EQ(sent[2].Id(14), blue->GetId());

    // A client: the request alone begins the retreat; the host's messages, taken after it, end it
    // where the host's did. Begun again at once, it would keep the order's attack mission.
    CScriptedArmy* red2 = Army(kRed, 6);
    CScriptedArmy* blue2 = moving(6);
    Combat* b2 = Open(kCombatLand, 6, red2, blue2);
    ASSERT_NE(b2, nullptr);
    CNetworkInterface net(0);
    NetworkInterface = &net;
    CDirectPlaySession session;
    session.isOpen = 1;
    session.playerCount = 2;
    session.isHost = 0;
    DirectPlaySession = &session;
    SendRetreat(b2, nullptr, 4, false);
    EXPECT_TRUE(blue2->retreating);
    for (const ServerHeard& h : sent) {
        auto* block = new uint8_t[h.data.size()];
        std::copy(h.data.begin(), h.data.end(), block);
        CKVEvent* e = CreateEventOfClass(h.type, block, static_cast<uint16_t>(h.data.size()));
        ASSERT_NE(e, nullptr);
        e->ownsData = 1;
        e->network = 0;
        e->local = 1;
        e->SetReceiver(h.receiver == b->GetId() ? b2->GetId() : blue2->GetId());
        if (h.Id(14) == blue->GetId())
            e->SetId(14, blue2->GetId());
        if (h.Id(18) == blue->GetId())
            e->SetId(18, blue2->GetId());
        RouteEventNow(e);
    }
    DirectPlaySession = nullptr;
    NetworkInterface = nullptr;
    EXPECT_TRUE(blue2->retreating);
    EXPECT_EQ(blue2->mission.type, MISSION_NONE);
    EXPECT_FALSE(blue2->IsMoving());
}

// Whether a province holds one owner's units only is kept between questions: it must follow the
// province's own list and the units' owners, not other lists.
TEST_F(CombatServerTest, OneOwnerProvinceFollowsItsList)
{
    CUnit* red = Army(kRed, 3);
    CUnit* redToo = Army(kRed, 3);
    EXPECT_EQ(CCombatServer::StartCombat(&provinces[3], red), 0);
    // Another province's list changing leaves the answer.
    CUnit* elsewhere = Army(kBlue, 6);
    provinces[6].units.Remove(elsewhere);
    EXPECT_EQ(CCombatServer::StartCombat(&provinces[3], red), 0);
    // A unit of the same country traded for an enemy's: the same head and count, other units.
    provinces[3].units.Remove(redToo);
    Army(kBlue, 3);
    ASSERT_EQ(provinces[3].units.GetCount(), 2);
    EXPECT_EQ(CCombatServer::StartCombat(&provinces[3], red), kCombatLand);
    ASSERT_TRUE(red->IsInBattle());
    // A unit that changes sides where it stands is seen too.
    CUnit* turning = Army(kRed, 4);
    CUnit* staying = Army(kRed, 4);
    EXPECT_EQ(CCombatServer::StartCombat(&provinces[4], staying), 0);
    turning->owner = CountryTable[kBlue];
    EXPECT_EQ(CCombatServer::StartCombat(&provinces[4], staying), kCombatLand);
}

// A unit joins a battle of its province only: none where the province never saw one, one that runs
// there, and none once the last has ended and left the province's list empty.
TEST_F(CombatServerTest, AUnitJoinsOnlyABattleOfItsProvince)
{
    CCombatServer server;
    CUnit* early = Army(kRed, 2);
    ASSERT_TRUE(provinces[2].combats == nullptr || provinces[2].combats->head == nullptr);
    EXPECT_EQ(CCombatServer::FindCombatToJoin(&provinces[2], early), 0);
    Combat* battle = Open(kCombatLand, 2, early, Army(kBlue, 2));
    ASSERT_NE(battle, nullptr);
    CUnit* late = Army(kRed, 2);
    ASSERT_FALSE(late->IsInBattle());
    EXPECT_EQ(CCombatServer::FindCombatToJoin(&provinces[2], late), kCombatLand);
    EXPECT_TRUE(late->IsInBattle());
    CKVEvent30 ended(_CKVEVT_COMBAT_ENDED_, kCombatServerId);
    ended.SetId(18, battle->GetId());
    ASSERT_EQ(server.HandleEvent(&ended), 3);
    ASSERT_TRUE(provinces[2].combats == nullptr || !provinces[2].HasCombat());
    EXPECT_EQ(CCombatServer::FindCombatToJoin(&provinces[2], Army(kRed, 2)), 0);
}

// An army standing on ground its country holds takes nothing; alone on the enemy's it takes it.
TEST_F(CombatServerTest, AnArmyTakesOnlyGroundItsSideDoesNotHold)
{
    CUnit* home = Army(kRed, 1);
    CCombatServer::CheckUnit(home, 1);
    EXPECT_TRUE(Of(_CKVEVT_PROVCHANGECONTROL_).empty());
    CUnit* raider = Army(kRed, 3);
    CCombatServer::CheckUnit(raider, 3);
    const auto taken = Of(_CKVEVT_PROVCHANGECONTROL_);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].receiver, CObjectId(kKindCountry, kRed));
    EXPECT_EQ(ReadLE32(&taken[0].data[14]), 3u);
}

// The record is taken again after every change of a unit's owner anywhere; the owner set to the
// country it has, or a copy of it read, is no change, else each would have every record taken again.
TEST_F(CombatServerTest, OnlyARealChangeOfOwnerCounts)
{
    CUnit* red = Army(kRed, 3);
    const uint64_t before = CUnitOwner::Changes();
    red->owner = CountryTable[kRed];
    const CUnitOwner copy = red->owner;
    EXPECT_EQ(static_cast<CCountry*>(copy), CountryTable[kRed]);
    EXPECT_EQ(CUnitOwner::Changes(), before);
    red->owner = CountryTable[kBlue];
    EXPECT_NE(CUnitOwner::Changes(), before);
    const uint64_t changed = CUnitOwner::Changes();
    red->owner = nullptr;
    EXPECT_NE(CUnitOwner::Changes(), changed);
}

// An army's look for enemies in a province answers from the same kept record where all units there
// are one country's; the war between the countries, an owner's change and a unit marked removed in
// a walk (still counted by the look) all reach the answer.
TEST_F(CombatServerTest, EnemyInProvinceFollowsTheKeptOwners)
{
    CLandUnit* red = Army(kRed, 1);
    CLandUnit* blue = Army(kBlue, 2);
    CUnit* held = Army(kRed, 6);
    Army(kRed, 6);
    EXPECT_FALSE(red->IsEnemyInProvince(&provinces[6]));
    EXPECT_TRUE(blue->IsEnemyInProvince(&provinces[6]));
    // At peace the same units are no enemies; at war again they are.
    auto setWar = [](uint8_t atWar) {
        CountryTable[kRed]->GetDiplomacy()->relations[kBlue].at_war = atWar;
        CountryTable[kBlue]->GetDiplomacy()->relations[kRed].at_war = atWar;
    };
    setWar(0);
    EXPECT_FALSE(blue->IsEnemyInProvince(&provinces[6]));
    setWar(1);
    EXPECT_TRUE(blue->IsEnemyInProvince(&provinces[6]));
    // A unit that changes sides where it stands.
    held->owner = CountryTable[kBlue];
    EXPECT_TRUE(red->IsEnemyInProvince(&provinces[6]));
    held->owner = CountryTable[kRed];
    EXPECT_FALSE(red->IsEnemyInProvince(&provinces[6]));
    // One country's units only but for an enemy's marked removed during a walk of the list.
    CUnit* leaving = Army(kRed, 7);
    Army(kBlue, 7);
    EXPECT_TRUE(blue->IsEnemyInProvince(&provinces[7]));
    provinces[7].units.iterating = 1;
    provinces[7].units.Remove(leaving);
    EXPECT_TRUE(blue->IsEnemyInProvince(&provinces[7]));
    provinces[7].units.iterating = 0;
    provinces[7].units.RemoveMarkedNodes();
    EXPECT_FALSE(blue->IsEnemyInProvince(&provinces[7]));
    EXPECT_TRUE(red->IsEnemyInProvince(&provinces[7]));
}

}  // namespace
