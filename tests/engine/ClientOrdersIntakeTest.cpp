// What the host takes from a client over the types a player's window or the computer's rule for a
// player's country may send: only orders for the player's own country, naming only that country's
// own units, divisions, leaders and ministers; new objects under the ids the host draws; the rest
// (the world's changes, the event engine's values, creations of divisions and ministers) from the
// host alone.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/CheatSwitches.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "database/Minister.h"
#include "database/MinisterPersonality.h"
#include "database/MiscConstants.h"
#include "database/TechTeam.h"
#include "engine/EventCatalogue.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "app/headless/HeadlessNet.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "units/Leader.h"
#include "units/SmallWorldFixture.h"

namespace client_orders {

struct CRecordingSession : CDirectPlaySession {
    std::vector<std::vector<uint8_t>> sent;
    std::vector<uint32_t> to;
    bool SendToAll(uint16_t length, const uint8_t* message) override
    {
        sent.emplace_back(message, message + length);
        to.push_back(0);
        return true;
    }
    bool SendToPlayer(uint16_t length, const uint8_t* message, uint32_t player) override
    {
        sent.emplace_back(message, message + length);
        to.push_back(player);
        return true;
    }
};

constexpr uint32_t kClientPlayer = 0x101;
// An id a client drew for a new object: its own dynamic kind.
const CObjectId kClientsId(static_cast<uint16_t>(kKindDynamicBase + 1), 9);

// The rule each type keeps for a client's copy.
enum class Rule {
    Host,     // from the host alone
    Own,      // the player of the addressed country; the ids named below must be that country's
    NewUnit,  // as Own, in a running game only, and under the id the host draws
    Unit,     // whoever may order the unit at +14
};

class ClientOrdersIntakeTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        const CObjectId redId = NewDynamicId();
        const CObjectId blueId = NewDynamicId();
        red = C(1)->CreateLandUnit(1, &redId, CGameDate(0, 0, 0, 1940), nullptr, nullptr, "Red");
        blue = C(2)->CreateLandUnit(2, &blueId, CGameDate(0, 0, 0, 1940), nullptr, nullptr, "Blue");
        ASSERT_TRUE(red && blue);
        redDivision = Division(C(1));
        blueDivision = Division(C(2));
        redLeader = Leader(C(1), 31);
        blueLeader = Leader(C(2), 32);
        minister = CObjectId(kKindDatabaseObject, 77);
        C(1)->minister_pool.AddTail(new CMinisterRecord{minister, 3});
        redTeam = Team(C(1));
        blueTeam = Team(C(2));
        savedConstants = GameConstants;
        GameConstants.research.integer[8] = 2;
        GameConstants.research.integer[9] = 0;
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        for (CLeader* l : {redLeader, blueLeader})
            if (l && l->unit) {
                l->unit->leader = nullptr;
                l->unit = nullptr;
            }
        DirectPlaySession = nullptr;
        GameSession = nullptr;
        GameConstants = savedConstants;
        cheatsInMultiplayer = 0;
        C(1)->tech_teams.RemoveAll();
        C(2)->tech_teams.RemoveAll();
        delete redTeam;
        delete blueTeam;
        delete redLeader;
        delete blueLeader;
        delete redDivision;
        delete blueDivision;
        SmallWorldFixture::TearDown();
    }
    static CCountry* C(uint32_t id) { return CountryTable[id]; }
    static CDivision* Division(CCountry* owner)
    {
        auto* d = new CLandDivision;
        d->type = 1;
        d->owner = owner;
        d->SetId(NewDynamicId());
        return d;
    }
    static CLeader* Leader(CCountry* country, uint32_t id)
    {
        auto* l = new CLeader(CObjectId(kKindLeader, id));
        l->country = country;
        return l;
    }
    static CTechTeam* Team(CCountry* country)
    {
        auto* t = new CTechTeam;
        t->AssignNewId();
        t->country = int32_t(country->GetIndex());
        country->tech_teams.AddTail(t);
        return t;
    }
    // A running game hosted here, so a client's orders to every machine come back from the host.
    void HostARunningGame()
    {
        session.isOpen = 1;
        session.isHost = 1;
        DirectPlaySession = &session;
        game.gameStarted = 1;
        GameSession = &game;
    }
    static CNetworkSender Client(int32_t country = 1)
    {
        CNetworkSender s;
        s.countryId = country;
        s.playerId = kClientPlayer;
        s.slot = 1;
        return s;
    }
    static CNetworkSender Host()
    {
        CNetworkSender s;
        s.fromHost = true;
        s.playerId = 0x100;
        s.slot = 0;
        return s;
    }
    static std::unique_ptr<CKVEvent> Arrive(const CKVEvent& event, const CNetworkSender& sender)
    {
        CNetworkEvent form(event);
        CNetworkEvent arrived(form.GetMessage(), form.GetMessageSize());
        return std::unique_ptr<CKVEvent>(CreateEventFromNetwork(arrived, sender));
    }
    // Whether the host takes it; a refusal is counted as a dropped message.
    static bool Takes(const CKVEvent& event, const CNetworkSender& sender)
    {
        const uint32_t droppedBefore = DroppedNetworkMessages;
        const bool taken = Arrive(event, sender) != nullptr;
        EXPECT_EQ(DroppedNetworkMessages, droppedBefore + (taken ? 0u : 1u)) << "a refusal is logged";
        return taken;
    }
    // The object an id letter names: u unit, d division, l leader, m the pool's minister for the
    // post written before it; capitals the other country's (a minister outside the pool).
    CObjectId Named(char letter) const
    {
        switch (letter) {
        case 'u': return red->GetId();
        case 'U': return blue->GetId();
        case 'd': return redDivision->GetId();
        case 'D': return blueDivision->GetId();
        case 'l': return redLeader->GetId();
        case 'L': return blueLeader->GetId();
        case 'm': return minister;
        case 'M': return CObjectId(kKindDatabaseObject, 78);
        case 't': return redTeam->GetId();
        case 'T': return blueTeam->GetId();
        default: return CObjectId();
        }
    }
    // The block of the type to country 1 with the ids written: "14u 20d" puts red's unit at +14
    // and red's division at +20.
    std::unique_ptr<CCatalogueEvent> Order(uint16_t type, const std::string& ids) const
    {
        auto event = std::make_unique<CCatalogueEvent>(type, CObjectId(kKindCountry, 1));
        for (size_t i = 0; i + 2 < ids.size() + 1; i += 4) {
            const uint32_t at = uint32_t(std::stoul(ids.substr(i, 2)));
            if (at + 6 <= event->blockSize)
                event->SetId(at, Named(ids[i + 2]));
            if (ids[i + 2] == 'm' || ids[i + 2] == 'M')
                event->SetU32(at - 4, 3);
        }
        return event;
    }
    static std::string Foreign(std::string ids)
    {
        // The first id of the order names the other country's object.
        if (ids.size() >= 3)
            ids[2] = char(ids[2] - 'a' + 'A');
        return ids;
    }

    CRecordingSession session;
    CGameSession game;
    CUnit* red = nullptr;
    CUnit* blue = nullptr;
    CDivision* redDivision = nullptr;
    CDivision* blueDivision = nullptr;
    CLeader* redLeader = nullptr;
    CLeader* blueLeader = nullptr;
    CTechTeam* redTeam = nullptr;
    CTechTeam* blueTeam = nullptr;
    CObjectId minister;
    CGameConstants savedConstants;
};

struct Row {
    uint16_t type;
    Rule rule;
    const char* ids;  // the ids an own order names (see Order)
};

// Every type that travels and that a client could send before as "anyone" or as the addressed
// country's player.
const Row kRows[] = {
    // Session and display messages, and types no part of the game sends: the host's alone.
    {9, Rule::Host, ""}, {27, Rule::Host, ""}, {74, Rule::Host, ""}, {75, Rule::Host, ""}, {76, Rule::Host, ""},
    {81, Rule::Host, ""}, {82, Rule::Host, ""}, {157, Rule::Host, ""}, {158, Rule::Host, ""},
    // Battle, siege and movement results.
    {38, Rule::Host, ""}, {39, Rule::Host, ""}, {40, Rule::Host, ""}, {42, Rule::Host, ""}, {43, Rule::Host, ""},
    {49, Rule::Host, ""}, {66, Rule::Host, ""}, {314, Rule::Host, ""},
    // Unit orders: whoever may order the unit.
    {50, Rule::Unit, "14u"}, {63, Rule::Unit, "14u"}, {67, Rule::Unit, "14u"}, {68, Rule::Unit, "14u"},
    // The world's changes that scripted events, the economy and the computer make on the host.
    {59, Rule::Host, ""}, {340, Rule::Host, ""}, {61, Rule::Host, ""}, {62, Rule::Host, ""}, {83, Rule::Host, ""}, {84, Rule::Host, ""},
    {89, Rule::Host, ""}, {90, Rule::Host, ""}, {92, Rule::Host, ""}, {93, Rule::Host, ""}, {94, Rule::Host, ""},
    {95, Rule::Host, ""}, {100, Rule::Host, ""}, {101, Rule::Host, ""}, {110, Rule::Host, ""},
    {111, Rule::Host, ""}, {123, Rule::Host, ""}, {131, Rule::Host, ""}, {138, Rule::Host, ""},
    {147, Rule::Host, ""}, {148, Rule::Host, ""}, {149, Rule::Host, ""}, {150, Rule::Host, ""},
    {151, Rule::Host, ""}, {152, Rule::Host, ""}, {153, Rule::Host, ""}, {162, Rule::Host, ""},
    {163, Rule::Host, ""}, {164, Rule::Host, ""}, {165, Rule::Host, ""}, {166, Rule::Host, ""},
    {177, Rule::Host, ""}, {178, Rule::Host, ""}, {179, Rule::Host, ""}, {228, Rule::Host, ""},
    {271, Rule::Host, ""}, {273, Rule::Host, ""}, {274, Rule::Host, ""}, {277, Rule::Host, ""},
    {278, Rule::Host, ""}, {280, Rule::Host, ""}, {281, Rule::Host, ""}, {282, Rule::Host, ""},
    {287, Rule::Host, ""}, {288, Rule::Host, ""}, {289, Rule::Host, ""}, {290, Rule::Host, ""},
    {291, Rule::Host, ""}, {292, Rule::Host, ""}, {311, Rule::Host, ""}, {312, Rule::Host, ""},
    {375, Rule::Host, ""}, {376, Rule::Host, ""}, {377, Rule::Host, ""}, {378, Rule::Host, ""},
    // The event engine's dig-in values.
    {517, Rule::Host, ""}, {518, Rule::Host, ""},
    // Divisions and ministers are made by the host's production, events and computer.
    {104, Rule::Host, ""}, {106, Rule::Host, ""}, {297, Rule::Host, ""},
    // A player's new army, air group or fleet (the map's menu), with none or an own leader.
    {102, Rule::NewUnit, "30l"}, {103, Rule::NewUnit, "30l"}, {105, Rule::NewUnit, "30l"},
    // The player's orders to its own forces.
    {54, Rule::Own, "14u"}, {88, Rule::Own, "14u 20u 26l"}, {107, Rule::Own, "14u 20d"},
    {108, Rule::Own, "14d"}, {109, Rule::Own, "14d 20d"}, {112, Rule::Own, "14d 20d"}, {113, Rule::Own, "20d"},
    {231, Rule::Own, "14d"}, {267, Rule::Own, "14u 20l"}, {321, Rule::Own, "14l"},
    {430, Rule::Own, "14u"}, {431, Rule::Own, "14u"}, {432, Rule::Own, "14u"}, {442, Rule::Own, "14u"},
    {510, Rule::Own, "14d"},
    // The player's research: an own team into an own slot.
    {246, Rule::Own, "14t"},
    // The player's government: a minister of the country's pool for the post.
    {295, Rule::Own, "18m"},
    // The player's own government, production, trade and claims, without ids of other countries.
    {135, Rule::Own, ""}, {183, Rule::Own, ""},
    {285, Rule::Own, ""}, {286, Rule::Own, ""}, {349, Rule::Own, ""}, {350, Rule::Own, ""}, {384, Rule::Own, ""},
    {433, Rule::Own, ""}, {434, Rule::Own, ""}, {465, Rule::Own, ""}, {466, Rule::Own, ""}, {467, Rule::Own, ""},
    {468, Rule::Own, ""}, {469, Rule::Own, ""}, {470, Rule::Own, ""}, {471, Rule::Own, ""}, {472, Rule::Own, ""},
    {473, Rule::Own, ""}, {474, Rule::Own, ""}, {475, Rule::Own, ""}, {476, Rule::Own, ""}, {477, Rule::Own, ""},
    {478, Rule::Own, ""}, {479, Rule::Own, ""}, {480, Rule::Own, ""}, {481, Rule::Own, ""}, {482, Rule::Own, ""},
    {483, Rule::Own, ""}, {484, Rule::Own, ""}, {485, Rule::Own, ""}, {486, Rule::Own, ""}, {487, Rule::Own, ""},
    {488, Rule::Own, ""}, {489, Rule::Own, ""}, {490, Rule::Own, ""}, {491, Rule::Own, ""}, {492, Rule::Own, ""},
    {493, Rule::Own, ""}, {494, Rule::Own, ""}, {495, Rule::Own, ""}, {496, Rule::Own, ""}, {497, Rule::Own, ""},
    {498, Rule::Own, ""}, {499, Rule::Own, ""}, {500, Rule::Own, ""}, {502, Rule::Own, ""},
};

TEST_F(ClientOrdersIntakeTest, EachTypeKeepsItsRule)
{
    // No type that travels is left to anyone at all.
    for (int type = 0; type < kEventTypeCount; ++type) {
        if (kEventCatalogue[type].net != EventNet::No) {
            EXPECT_NE(kEventCatalogue[type].sender, EventSender::Anyone) << type;
        }
    }
    HostARunningGame();
    for (const Row& r : kRows) {
        SCOPED_TRACE(testing::Message() << "type " << r.type << " " << GetEventTypeName(r.type));
        const auto own = Order(r.type, r.ids);
        EXPECT_TRUE(Takes(*own, Host())) << "the host's own pass";
        switch (r.rule) {
        case Rule::Host:
            EXPECT_EQ(kEventCatalogue[r.type].sender, EventSender::Host);
            EXPECT_FALSE(Takes(*own, Client()));
            break;
        case Rule::Unit:
            EXPECT_TRUE(Takes(*own, Client()));
            EXPECT_FALSE(Takes(*Order(r.type, Foreign(r.ids)), Client()));
            EXPECT_FALSE(Takes(*own, Client(2)));
            break;
        case Rule::Own:
        case Rule::NewUnit: {
            EXPECT_EQ(kEventCatalogue[r.type].sender, EventSender::Addressee);
            EXPECT_TRUE(Takes(*own, Client()));
            EXPECT_FALSE(Takes(*own, Client(2))) << "an order to another country";
            EXPECT_FALSE(Takes(*own, Client(kWatchesNoCountry))) << "from a watcher";
            if (*r.ids) {
                EXPECT_FALSE(Takes(*Order(r.type, Foreign(r.ids)), Client())) << "naming another country's object";
            }
            break;
        }
        }
    }
}

TEST_F(ClientOrdersIntakeTest, ADigInValueFromAClientNeverReachesTheCountry)
{
    HostARunningGame();
    for (uint16_t type : {_CKVEVT_DIG_IN_MAX_LEVEL_, _CKVEVT_DIG_IN_DAILY_INCREASE_}) {
        CKVEvent18 event(type, CObjectId(kKindCountry, 1));
        event.SetF32(14, 1000.0f);
        EXPECT_FALSE(Takes(event, Client())) << type;
        auto taken = Arrive(event, Host());
        ASSERT_NE(taken, nullptr);
        taken->Route();
    }
    EXPECT_EQ(C(1)->max_dig_in_level, 1000.0f) << "the host's event engine sets it";
    EXPECT_EQ(C(1)->daily_dig_in_increase, 1000.0f);
}

TEST_F(ClientOrdersIntakeTest, AClientsNewUnitTakesTheHostsIdWhateverItSent)
{
    // Out of a running game nobody gives the id: the order is refused.
    auto army = [&](const CObjectId& id, const CObjectId& leader) {
        auto e = std::make_unique<CKVEvent100>(_CKVEVT_CREATE_ARMY_, CObjectId(kKindCountry, 1));
        e->SetU32(14, 1);
        e->SetId(24, id);
        e->SetId(30, leader);
        return e;
    };
    EXPECT_FALSE(Takes(*army(kClientsId, kNullId), Client()));
    HostARunningGame();
    const CObjectId wanted[] = {kClientsId, blue->GetId(), CObjectId(uint16_t(kKindDynamicBase), 0xFFFFFFFFu)};
    for (const CObjectId& asked : wanted) {
        SCOPED_TRACE(uint32_t(asked.id));
        const CObjectId before = DynamicIdState;
        auto taken = Arrive(*army(asked, redLeader->GetId()), Client());
        ASSERT_NE(taken, nullptr);
        const CObjectId given(before.kind, before.id + 1);
        EXPECT_EQ(DynamicIdState, given) << "one id drawn, the next after the host's own";
        taken->Route();
        auto* made = dynamic_cast<CUnit*>(FindDynamicObject(given));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetOwner(), C(1));
        EXPECT_EQ(made->leader, redLeader);
        EXPECT_EQ(DynamicIdState, given) << "the host's next id stays its own";
        // A later order naming the client's id reaches the new unit.
        if (asked == kClientsId) {
            auto join = std::make_unique<CKVEvent32C>(_CKVEVT_ADD_DIVISION_, CObjectId(kKindCountry, 1));
            join->SetId(14, kClientsId);
            join->SetId(20, redDivision->GetId());
            auto follow = Arrive(*join, Client());
            ASSERT_NE(follow, nullptr);
            follow->Route();
            EXPECT_EQ(redDivision->unit, made);
            // The fixture deletes the division itself.
            made->divisions.Remove(redDivision);
            redDivision->unit = nullptr;
        }
    }
    EXPECT_EQ(FindDynamicObject(blue->GetId()), blue) << "the other country's unit keeps its id alone";
    EXPECT_EQ(blue->GetOwner(), C(2));
    // Another country's leader, or an agent riding along, is refused.
    EXPECT_FALSE(Takes(*army(kClientsId, blueLeader->GetId()), Client()));
    auto agent = army(kClientsId, kNullId);
    agent->SetId(18, red->GetId());
    EXPECT_FALSE(Takes(*agent, Client()));
}

TEST_F(ClientOrdersIntakeTest, DivisionsAndMinistersComeFromTheHostAndAChangedMinisterFromThePool)
{
    HostARunningGame();
    CKVEvent88 division(_CKVEVT_CREATE_DIVISION_, CObjectId(kKindCountry, 1));
    division.SetId(14, blueDivision->GetId());
    division.SetU8(20, 1);
    EXPECT_FALSE(Takes(division, Client()));
    division.SetId(14, CObjectId(uint16_t(kKindDynamicBase), 0xFFFFFFFFu));
    EXPECT_FALSE(Takes(division, Client()));
    EXPECT_FALSE(Takes(CKVEvent26B(_CKVEVT_ADD_MINISTER_, CObjectId(kKindCountry, 1)), Client()));

    auto change = [&](uint32_t post, const CObjectId& who) {
        auto e = std::make_unique<CKVEvent26B>(_CKVEVT_CHANGE_MINISTER_, CObjectId(kKindCountry, 1));
        e->SetU32(14, post);
        e->SetId(18, who);
        return e;
    };
    EXPECT_TRUE(Takes(*change(3, minister), Client()));
    EXPECT_FALSE(Takes(*change(4, minister), Client())) << "another post";
    EXPECT_FALSE(Takes(*change(3, CObjectId(kKindDatabaseObject, 78)), Client())) << "not in the pool";
    EXPECT_FALSE(Takes(*change(3, minister), Client(2))) << "another country's government";
    EXPECT_TRUE(Takes(*change(4, CObjectId(kKindDatabaseObject, 78)), Host()));
}

TEST_F(ClientOrdersIntakeTest, AUnitTheCountryMayOrderIsItsOwnForTheseOrders)
{
    // The computer's rule for a player's country gives leaders to the units it controls and to
    // those whose owner gave it military control, not only to its own.
    auto replace = [&](CUnit* unit) {
        auto e = std::make_unique<CKVEvent26C>(_CKVEVT_REPLACE_LEADER_, CObjectId(kKindCountry, 1));
        e->SetId(14, unit->GetId());
        e->SetId(20, redLeader->GetId());
        return e;
    };
    EXPECT_FALSE(Takes(*replace(blue), Client()));
    blue->SetControllerId(1);
    EXPECT_TRUE(Takes(*replace(blue), Client()));
    blue->SetControllerId(2);
    C(2)->military_control[1] = 1;
    EXPECT_TRUE(Takes(*replace(blue), Client()));
    C(2)->military_control[1] = 0;
    EXPECT_FALSE(Takes(*replace(blue), Client()));
}

TEST_F(ClientOrdersIntakeTest, AResearchSlotOrderNamesAnOwnTeamAndAnOwnSlot)
{
    HostARunningGame();
    ASSERT_EQ(C(1)->GetResearchSlotCount(), 2);
    auto activate = [&](const CObjectId& team, uint32_t slot) {
        auto e = std::make_unique<CKVEvent24>(_CKVEVT_ACTIVATE_TEAM_, CObjectId(kKindCountry, 1));
        e->SetId(14, team);
        e->SetU32(20, slot);
        return e;
    };
    struct Case {
        const char* what;
        CObjectId team;
        uint32_t slot;
        bool taken;
    };
    const Case cases[] = {
        {"an own team, the last slot", redTeam->GetId(), 1, true},
        {"an emptied slot", kNullId, 0, true},
        {"another country's team", blueTeam->GetId(), 0, false},
        {"a team of nobody", CObjectId(uint16_t(kKindDynamicBase), 0xFFFFFFF0u), 0, false},
        {"a slot past the country's", redTeam->GetId(), 2, false},
        {"a slot of 2^32-1", kNullId, 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Takes(*activate(c.team, c.slot), Client()), c.taken) << c.what;
        EXPECT_TRUE(Takes(*activate(c.team, c.slot), Host())) << c.what << ": the host's own pass";
    }
    // A refused order leaves the slots as they were; the genuine one fills its slot.
    CObjectId held;
    C(1)->GetResearchSlot(&held, 0);
    EXPECT_TRUE(held.IsNull());
    auto taken = Arrive(*activate(redTeam->GetId(), 0), Client());
    ASSERT_NE(taken, nullptr);
    taken->Route();
    C(1)->GetResearchSlot(&held, 0);
    EXPECT_EQ(held, redTeam->GetId());
}

TEST_F(ClientOrdersIntakeTest, APoolDivisionChangesCountryOnlyByTheHostsCivilWar)
{
    HostARunningGame();
    redDivision->keep_model = 1;
    C(1)->division_pool.AddTail(redDivision);
    for (int32_t receiver : {1, 2, 3}) {
        CKVEvent24H transfer(_CKVEVT_TRANSFER_DIVISION_, CObjectId(kKindCountry, 1));
        transfer.SetId(14, redDivision->GetId());
        transfer.SetU32(20, uint32_t(receiver));
        EXPECT_FALSE(Takes(transfer, Client())) << receiver;
        EXPECT_FALSE(Takes(transfer, Client(2))) << receiver;
    }
    EXPECT_EQ(redDivision->owner, C(1));
    EXPECT_TRUE(C(1)->division_pool.Contains(redDivision));
    CKVEvent24H split(_CKVEVT_TRANSFER_DIVISION_, CObjectId(kKindCountry, 1));
    split.SetId(14, redDivision->GetId());
    split.SetU32(20, 2);
    auto taken = Arrive(split, Host());
    ASSERT_NE(taken, nullptr);
    taken->Route();
    EXPECT_EQ(redDivision->owner, C(2));
    EXPECT_TRUE(C(2)->division_pool.Contains(redDivision));
    C(2)->division_pool.Remove(redDivision);
}

TEST_F(ClientOrdersIntakeTest, AClientsGodModeNeedsTheHostsCheatSwitch)
{
    HostARunningGame();
    struct Case {
        const char* what;
        uint8_t hostAllows;
        int32_t sender;
        bool taken;
    };
    const Case cases[] = {
        {"cheats off on the host", 0, 1, false},
        {"cheats on, the player's own country", 1, 1, true},
        {"cheats on, another country", 1, 2, false},
        {"cheats on, a watcher", 1, kWatchesNoCountry, false},
    };
    for (uint16_t type : {_CKVEVT_ENABLE_GODMODE_, _CKVEVT_DISABLE_GODMODE_}) {
        for (const Case& c : cases) {
            cheatsInMultiplayer = c.hostAllows;
            CKVEvent14 god(type, CObjectId(kKindCountry, 1));
            EXPECT_EQ(Takes(god, Client(c.sender)), c.taken) << type << " " << c.what;
            EXPECT_TRUE(Takes(god, Host())) << type << " " << c.what;
        }
    }
    cheatsInMultiplayer = 0;
    EXPECT_FALSE(CheatsAllowed(true)) << "the console offers no cheat in a network game either";
    EXPECT_TRUE(CheatsAllowed(false));
    EXPECT_EQ(C(1)->god_mode, 0);
}

TEST_F(ClientOrdersIntakeTest, APolicyStepAndAnAppointmentComeFromTheirOwnCountry)
{
    HostARunningGame();
    // The policy step names its country at +22; the appointment goes to the country itself.
    auto step = [](uint32_t country) {
        auto e = std::make_unique<CKVEvent28>(_CKVEVT_REQ_CHANGE_POLICY_, kCountryServerId, country, 2u, 5u, 0);
        return e;
    };
    EXPECT_TRUE(Takes(*step(1), Client()));
    EXPECT_FALSE(Takes(*step(2), Client())) << "a step for another country's policy";
    EXPECT_FALSE(Takes(*step(1), Client(2)));
    EXPECT_TRUE(Takes(*step(2), Host()));
    CKVEvent26B appoint(_CKVEVT_CHANGE_MINISTER_, CObjectId(kKindCountry, 2));
    appoint.SetU32(14, 3);
    appoint.SetId(18, minister);
    EXPECT_FALSE(Takes(appoint, Client())) << "another country's government";

    // A pool minister whose personality serves every post may be named for a post not its own.
    MinisterPersonality anyPost;
    anyPost.post = kAnyGovernmentPosition;
    CMinister untied;
    untied.AssignNewId();
    untied.personality = &anyPost;
    untied.position = 2;
    C(1)->minister_pool.AddTail(new CMinisterRecord{untied.GetId(), 2});
    CKVEvent26B own(_CKVEVT_CHANGE_MINISTER_, CObjectId(kKindCountry, 1));
    own.SetU32(14, 5);
    own.SetId(18, untied.GetId());
    EXPECT_TRUE(Takes(own, Client()));
    anyPost.post = 2;
    EXPECT_FALSE(Takes(own, Client())) << "tied to its own post";
    untied.personality = nullptr;
}

}  // namespace client_orders
