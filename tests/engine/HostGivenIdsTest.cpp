// New objects a client asks for take the ids the host draws, on every machine: a convoy (its path
// request and later requests follow it under the host's id), the brigade a division gives up, and,
// with three machines, the copy the host sends to everyone in place of the sender's own.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "map/Convoy.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "units/DivisionModel.h"
#include "units/SmallWorldFixture.h"

namespace {

// What the host sent: to every machine (player 0) or to one.
struct CSent {
    uint32_t to;
    std::vector<uint8_t> bytes;
};

struct CRecordingSession : CDirectPlaySession {
    std::vector<CSent> sent;
    bool SendToAll(uint16_t length, const uint8_t* message) override
    {
        sent.push_back({0, std::vector<uint8_t>(message, message + length)});
        return true;
    }
    bool SendToPlayer(uint16_t length, const uint8_t* message, uint32_t player) override
    {
        sent.push_back({player, std::vector<uint8_t>(message, message + length)});
        return true;
    }
};

constexpr uint32_t kClientPlayer = 0x101;
constexpr uint32_t kOtherClientPlayer = 0x102;
// A client's own dynamic kind.
const CObjectId kClientsId(static_cast<uint16_t>(kKindDynamicBase + 1), 9);

CObjectId IdAt(const std::vector<uint8_t>& message, size_t at)
{
    // The message starts with its length word; block offsets are 2 further on.
    return CObjectId(ReadLE16(&message.at(at + 2)), ReadLE32(&message.at(at + 4)));
}

class HostGivenIdsTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        session.isOpen = 1;
        session.isHost = 1;
        DirectPlaySession = &session;
        game.gameStarted = 1;
        GameSession = &game;
        brigade = new LandDivision;
        brigade->type = 1;
        BrigadeModels[1].AddTail(brigade);
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        for (auto* n = BrigadeModels[1].head; n; n = n->next)
            delete n->value;
        BrigadeModels[1].RemoveAll();
        DirectPlaySession = nullptr;
        GameSession = nullptr;
        SmallWorldFixture::TearDown();
    }
    CCountry* C(uint32_t id) { return CountryTable[id]; }

    // The block as it reaches a machine from that sender; null when the intake leaves it.
    static std::unique_ptr<CKVEvent> Arrive(const CKVEvent& event, const CNetworkSender& sender)
    {
        CNetworkEvent form(event);
        CNetworkEvent arrived(form.GetMessage(), form.GetMessageSize());
        return std::unique_ptr<CKVEvent>(CreateEventFromNetwork(arrived, sender));
    }
    static std::unique_ptr<CKVEvent> Arrive(const std::vector<uint8_t>& message, const CNetworkSender& sender)
    {
        CNetworkEvent arrived(message.data(), uint32_t(message.size()));
        return std::unique_ptr<CKVEvent>(CreateEventFromNetwork(arrived, sender));
    }
    // The client leading country 1, or another client leading country 2.
    static CNetworkSender Client(int32_t country = 1)
    {
        CNetworkSender s;
        s.countryId = country;
        s.playerId = country == 1 ? kClientPlayer : kOtherClientPlayer;
        s.slot = country;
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
    // Runs a taken message on the host as the scheduler would, then sends what it queued out.
    void RunOnHost(std::unique_ptr<CKVEvent> taken)
    {
        ASSERT_NE(taken, nullptr);
        session.sent.clear();
        taken->Route();
        Scheduler.FlushOutgoing();
    }
    static std::unique_ptr<CKVEvent> Convoy(const CObjectId& id, uint32_t from, uint32_t to)
    {
        auto e = std::make_unique<CKVEvent46>(_CKVEVT_CREATE_CONVOY_, CObjectId(kKindCountry, 1));
        e->SetId(14, id);
        e->SetU32(28, from);
        e->SetU32(32, to);
        e->SetU8(36, 1);
        e->SetU32(38, 1);
        e->SetU32(42, 1);
        return e;
    }
    static std::unique_ptr<CKVEvent> ConvoyRequest(uint16_t type, const CObjectId& id)
    {
        auto e = std::make_unique<CKVEvent24B>(type, kAllSubServersId);
        e->SetId(14, id);
        e->SetU32(20, 1);
        return e;
    }

    CRecordingSession session;
    CGameSession game;
    LandDivision* brigade = nullptr;
};

TEST_F(HostGivenIdsTest, AClientsConvoyTakesTheHostsIdAndItsRequestsFollowIt)
{
    // The creation and its path request come in one read, before the creation runs.
    const CObjectId before = DynamicIdState;
    auto create = Arrive(*Convoy(kClientsId, 1, 6), Client());
    auto path = Arrive(*ConvoyRequest(_CKVEVT_CONVOY_REQ_PATH_, kClientsId), Client());
    const CObjectId given(before.kind, before.id + 1);
    EXPECT_EQ(DynamicIdState, given);
    ASSERT_NE(path, nullptr) << "the path request of a convoy not made yet";
    EXPECT_EQ(path->GetId(14), given);
    EXPECT_EQ(Arrive(*ConvoyRequest(_CKVEVT_CONVOY_REQ_PATH_, kClientsId), Client(2)), nullptr)
        << "another player's request for it";

    // The host makes it under its own id and sends that to every machine.
    RunOnHost(std::move(create));
    auto* convoy = dynamic_cast<CConvoy*>(FindDynamicObject(given));
    ASSERT_NE(convoy, nullptr);
    EXPECT_TRUE(C(1)->convoys.Contains(convoy));
    EXPECT_EQ(FindDynamicObject(kClientsId), nullptr);
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0].to, 0u) << "to every machine, the sender among them";
    EXPECT_EQ(IdAt(session.sent[0].bytes, 14), given);

    // Later requests under the client's id reach it; the host's own copy keeps its id on a client.
    auto later = Arrive(*ConvoyRequest(_CKVEVT_ADD_TRANSPORTS_, kClientsId), Client());
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->GetId(14), given);
    session.isHost = 0;
    auto copy = Arrive(session.sent[0].bytes, Host());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetId(14), given);
    EXPECT_EQ(DynamicIdState, given) << "a client draws nothing for it";
}

TEST_F(HostGivenIdsTest, AConvoyTheCountryWouldRefuseDrawsNothingAndIsNotMade)
{
    struct Row {
        const char* what;
        uint32_t from, to, fromCountry;
    };
    const Row rows[] = {
        {"a start off the map", qvtest::SmallWorldFixture::kProvinces, 6, 1},
        {"an end past the provinces", 1, 90, 1},
        {"a province past 32 bits signed", 1, 0x80000001u, 1},
        {"a country past the table", 1, 6, 344},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto event = Convoy(kClientsId, r.from, r.to);
        event->SetU32(38, r.fromCountry);
        const CObjectId before = DynamicIdState;
        auto taken = Arrive(*event, Client());
        ASSERT_NE(taken, nullptr);
        EXPECT_TRUE(taken->GetId(14).IsNull());
        EXPECT_EQ(DynamicIdState, before);
        RunOnHost(std::move(taken));
        EXPECT_TRUE(C(1)->convoys.IsEmpty());
        EXPECT_EQ(FindDynamicObject(kClientsId), nullptr);
    }
}

TEST_F(HostGivenIdsTest, ABrigadeAClientRemovesTakesTheHostsIdAfterTheChecks)
{
    const CObjectId unitId = NewDynamicId();
    CLandUnit* army = C(1)->CreateLandUnit(1, &unitId, CGameDate(0, 0, 0, 1940), nullptr, nullptr, "Army");
    ASSERT_NE(army, nullptr);
    auto make = [&](CCountry* owner, CUnit* unit) {
        auto* d = new CLandDivision;
        d->type = 1;
        d->owner = owner;
        d->SetId(NewDynamicId());
        d->brigade_types[0] = 1;
        d->brigade_count = 1;
        d->brigade_strength[0] = 60.0f;
        if (unit) {
            unit->divisions.AddTail(d);
            d->unit = unit;
        }
        return d;
    };
    CDivision* own = make(C(1), army);
    std::unique_ptr<CDivision> foreign(make(C(2), nullptr));
    auto removal = [&](CDivision* d, uint16_t slot) {
        auto e = std::make_unique<CKVEvent32C>(_CKVEVT_REMOVE_BRIGADE_, CObjectId(kKindCountry, 1));
        e->SetId(14, kClientsId);
        e->SetId(20, d->GetId());
        e->SetU16(26, slot);
        e->SetI32(28, -1);
        return e;
    };
    // Refused: another country's division at the intake; a slot that holds nothing by the country.
    // No id is drawn, nothing is made.
    EXPECT_EQ(Arrive(*removal(foreign.get(), 0), Client()), nullptr);
    for (auto* refused : {removal(own, 1).release()}) {
        std::unique_ptr<CKVEvent> request(refused);
        const CObjectId before = DynamicIdState;
        RunOnHost(Arrive(*request, Client()));
        EXPECT_EQ(DynamicIdState, before);
        ASSERT_EQ(session.sent.size(), 1u);
        EXPECT_TRUE(IdAt(session.sent[0].bytes, 14).IsNull());
        EXPECT_TRUE(C(1)->division_pool.IsEmpty());
    }
    EXPECT_EQ(foreign->CountBrigades(), 1);

    // Taken: the host draws the id, makes the brigade under it and sends it to every machine.
    const CObjectId before = DynamicIdState;
    RunOnHost(Arrive(*removal(own, 0), Client()));
    const CObjectId given(before.kind, before.id + 1);
    EXPECT_EQ(DynamicIdState, given);
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0].to, 0u);
    EXPECT_EQ(IdAt(session.sent[0].bytes, 14), given);
    auto* made = dynamic_cast<CDivision*>(FindDynamicObject(given));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(C(1)->division_pool.Contains(made));
    EXPECT_EQ(FindDynamicObject(kClientsId), nullptr);
    EXPECT_EQ(own->CountBrigades(), 0);

    // The host's own removal keeps the id it drew when sending.
    own->brigade_types[0] = 1;
    own->brigade_count = 1;
    auto hosts = removal(own, 0);
    const CObjectId hostsId = NewDynamicId();
    hosts->SetId(14, hostsId);
    auto taken = Arrive(*hosts, Host());
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetId(14), hostsId);
}

// With three machines the host relays the sender's own copy to the third one, which leaves it: it
// takes the host's copy, in the host's order and with the host's ids. What the host sends, and what
// only the host's servers decide, it still takes; so does the host from any client.
TEST_F(HostGivenIdsTest, AThirdMachineTakesTheHostsCopyInPlaceOfTheSendersOwn)
{
    auto create = Convoy(kClientsId, 1, 6);
    auto path = ConvoyRequest(_CKVEVT_CONVOY_REQ_PATH_, kClientsId);
    auto hostsCopy = Arrive(*create, Client());
    ASSERT_NE(hostsCopy, nullptr);
    RunOnHost(std::move(hostsCopy));
    ASSERT_EQ(session.sent.size(), 1u);
    const std::vector<uint8_t> echoed = session.sent[0].bytes;

    session.isHost = 0;
    for (const CKVEvent* relayed : {static_cast<const CKVEvent*>(create.get()), static_cast<const CKVEvent*>(path.get())}) {
        SCOPED_TRACE(relayed->GetType());
        const uint32_t drops = DroppedNetworkMessages;
        EXPECT_EQ(Arrive(*relayed, Client()), nullptr);
        EXPECT_EQ(DroppedNetworkMessages, drops) << "left without a word, not a forgery";
    }
    auto taken = Arrive(echoed, Host());
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetId(14), IdAt(echoed, 14));
    EXPECT_EQ(taken->GetId(14).kind, kKindDynamicBase) << "the host's kind";
    // Before the game runs nothing comes back from the host: the sender's copy is taken.
    game.gameStarted = 0;
    EXPECT_NE(Arrive(*create, Client()), nullptr);
}

}  // namespace
