// The host carries out its own requests within an hour at once, as one machine does, and a client
// carries each out at the step of the hour the host marked it with.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/ObjectRegistry.h"
#include "core/RegisteredReceiver.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/EventCatalogue.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/SmallWorldFixture.h"
#include "units/Unit.h"

namespace {

// Keeps each message whole, length word and marks included, as it went on the wire.
struct CWireSession : CDirectPlaySession {
    bool SendToAll(uint16_t length, const uint8_t* message) override
    {
        const uint32_t size = (uint32_t(length) + 3u) & ~3u;
        std::vector<uint8_t> bytes(size, 0);
        std::copy(message, message + length, bytes.begin());
        wire.push_back(bytes);
        return true;
    }
    std::vector<std::vector<uint8_t>> wire;
};

// What a step of the hour sees: whether the computer's new army is there and its divisions.
struct CSeen {
    bool armyThere = false;
    int32_t divisions = -1;
    bool operator==(const CSeen&) const = default;
};

// The world's own work of the hour, the same on every machine: two steps, the computer's pass
// between them on the host (or one machine).
class CHourWork : public CRegisteredReceiver {
public:
    CHourWork() : CRegisteredReceiver(CObjectId(kKindDynamicBase, 9100)) {}
    int32_t HandleEvent(CKVEvent* event) override
    {
        if (event->GetType() == opener) {
            RouteEventNow(new CKVEvent18(_CKVEVT_UNIT_PATROL_, GetId()));
            if (computerPass)
                computerPass();
            RouteEventNow(new CKVEvent18(_CKVEVT_UNIT_PATROL_, GetId()));
        } else if (event->GetType() == _CKVEVT_UNIT_PATROL_) {
            const auto* army = dynamic_cast<const CUnit*>(FindDynamicObject(armyId));
            seen.push_back({army != nullptr, army ? army->divisions.GetCount() : -1});
        }
        return 3;
    }
    // The hour's date event, or the game's start, whose steps count alike.
    uint16_t opener = _CKVEVT_TIMER_DATE_;
    CObjectId armyId;
    std::function<void()> computerPass;
    std::vector<CSeen> seen;
};

class HostStepsTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        game.gameStarted = 1;
        GameSession = &game;
        atOnceBefore = HostCarriesOutAtOnce;
        HostCarriesOutAtOnce = true;
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        DirectPlaySession = nullptr;
        GameSession = nullptr;
        HostCarriesOutAtOnce = atOnceBefore;
        SmallWorldFixture::TearDown();
    }
    // A division of country 1's pool, ready to join a unit.
    CObjectId PoolDivision()
    {
        auto* d = new CLandDivision();
        d->SetId(NewDynamicId());
        d->owner = CountryTable[1];
        d->max_strength = d->strength = 100.0f;
        CountryTable[1]->division_pool.AddTail(d);
        return d->GetId();
    }
    // The hour's date event routed as a machine routes it: sent on by the host, received by a client.
    static CKVEvent* HourEvent(const CObjectId& to, uint16_t opener)
    {
        if (opener == _CKVEVT_GAME_STARTED_)
            return new CKVEvent14(_CKVEVT_GAME_STARTED_, to);
        auto* hour = new CKVEvent22(_CKVEVT_TIMER_DATE_, to);
        hour->SetI32(14, 1);
        return hour;
    }
    void PlayAComputersPass(uint16_t opener);
    CGameSession game;
    bool atOnceBefore = false;
};

}  // namespace

void HostStepsTest::PlayAComputersPass(uint16_t opener)
{
    const CObjectId armyId(kKindDynamicBase, 9200);
    const CObjectId divisionId = PoolDivision();
    std::vector<CSeen> found;
    // The computer's pass: a new army, looked up at once, and a division sent to it, counted at once.
    auto pass = [&] {
        CountryTable[1]->SendCreateArmy(armyId, 1, kNullId, "Army");
        const auto* army = dynamic_cast<const CUnit*>(FindDynamicObject(armyId));
        const int32_t before = army ? army->divisions.GetCount() : -1;
        CountryTable[1]->SendAddDivision(armyId, divisionId);
        found.push_back({army != nullptr, army ? army->divisions.GetCount() - before : -1});
    };
    const std::vector<CSeen> expected{{false, -1}, {true, 1}};
    auto reset = [&] {
        if (CUnit* army = dynamic_cast<CUnit*>(FindDynamicObject(armyId))) {
            for (auto* n = army->divisions.head; n; n = n->next)
                if (n->value) {
                    n->value->unit = nullptr;
                    CountryTable[1]->division_pool.AddTail(n->value);
                }
            army->divisions.RemoveAll();
            CountryTable[1]->units.Remove(army);
            delete army;
        }
    };

    // One machine.
    {
        CHourWork work;
        work.opener = opener;
        work.armyId = armyId;
        work.computerPass = pass;
        Scheduler.Add(HourEvent(work.GetId(), opener), true);
        Scheduler.RunDue();
        EXPECT_EQ(work.seen, expected);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0], (CSeen{true, 1}));
        reset();
    }

    // The host: the same at once; each request goes out with the step it was carried out at.
    CWireSession host;
    host.isOpen = 1;
    host.isHost = 1;
    DirectPlaySession = &host;
    {
        CHourWork work;
        work.opener = opener;
        work.armyId = armyId;
        work.computerPass = pass;
        CKVEvent* hour = HourEvent(work.GetId(), opener);
        hour->network = 1;
        Scheduler.Add(hour, true);
        Scheduler.RunDue();
        Scheduler.FlushOutgoing();
        EXPECT_EQ(work.seen, expected);
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[1], found[0]);
        reset();
    }
    DirectPlaySession = nullptr;

    // The hour's date event announces the requests that follow it.
    std::vector<uint16_t> types;
    for (const std::vector<uint8_t>& m : host.wire)
        types.push_back(ReadLE16(m.data() + 2));
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types[0], opener);

    // A client takes the host's hour only whole, then each request at its step: the first step
    // sees no army, the second the army with its division.
    CWireSession client;
    client.isOpen = 1;
    client.hostPlayerId = 1;
    DirectPlaySession = &client;
    CHourWork work;
    work.opener = opener;
    work.armyId = armyId;
    std::vector<CKVEvent*> received;
    uint32_t lastMark = 1;
    for (const std::vector<uint8_t>& m : host.wire) {
        CNetworkEvent form(m.data(), static_cast<uint32_t>(m.size()));
        CNetworkSender sender;
        sender.fromHost = true;
        CKVEvent* event = CreateEventFromNetwork(form, sender);
        ASSERT_NE(event, nullptr) << GetEventTypeName(form.GetType());
        ReadHostMark(m.data(), static_cast<uint32_t>(m.size()), *event);
        // The hour's event stood for the host's own receiver: the client's here.
        if (event->GetType() == opener) {
            EXPECT_EQ(event->hostMarkKind, kHostMarkHour);
            EXPECT_EQ(event->hostMark, static_cast<uint32_t>(host.wire.size() - 1));
            event->SetReceiver(work.GetId());
        } else {
            // The army first, after the first step; what its coming routes in turn counts on.
            EXPECT_EQ(event->hostMarkKind, kHostMarkStep);
            EXPECT_GE(event->hostMark, lastMark);
            if (received.size() == 1) {
                EXPECT_EQ(event->hostMark, 1u);
            }
            lastMark = event->hostMark;
        }
        received.push_back(event);
    }
    // The last message still on its way: the hour waits for it.
    for (size_t i = 0; i + 1 < received.size(); ++i)
        Scheduler.AddReceived(received[i]);
    Scheduler.RunDue();
    EXPECT_TRUE(work.seen.empty());
    Scheduler.AddReceived(received.back());
    Scheduler.RunDue();
    EXPECT_EQ(work.seen, expected);
    EXPECT_EQ(Scheduler.GetHostMarkedLate(), 0u);
    EXPECT_EQ(Scheduler.GetHostMarkedCount(), 0);
    reset();
    DirectPlaySession = nullptr;
}

TEST_F(HostStepsTest, AComputersNewArmyAndTransferAreThereAtOnceOnTheHostAndAtTheirStepOnAClient)
{
    PlayAComputersPass(_CKVEVT_TIMER_DATE_);
}

// The computer's first pass runs in the game's start: its requests there are marked with the
// start's steps as an hour's are.
TEST_F(HostStepsTest, TheSameInTheGamesStart)
{
    PlayAComputersPass(_CKVEVT_GAME_STARTED_);
}

namespace {
// An hour whose one step runs the scheduler inside its own handling, as an annexation does: on the
// host that run carries out the computer's due pass, whose army the handling reads right after it.
class CNestedRunWork : public CRegisteredReceiver {
public:
    CNestedRunWork() : CRegisteredReceiver(CObjectId(kKindDynamicBase, 9101)) {}
    int32_t HandleEvent(CKVEvent* event) override
    {
        if (event->GetType() == _CKVEVT_TIMER_DATE_) {
            RouteEventNow(new CKVEvent18(_CKVEVT_UNIT_PATROL_, GetId()));
        } else if (event->GetType() == _CKVEVT_UNIT_PATROL_) {
            if (computerPass)
                QueueEvent(new CKVEvent14(_CKVEVT_AI_TICK_, GetId()));
            Scheduler.RunDue();
            armyAfterTheRun = FindDynamicObject(armyId) != nullptr;
        } else if (event->GetType() == _CKVEVT_AI_TICK_ && computerPass) {
            computerPass();
        }
        return 3;
    }
    CObjectId armyId;
    std::function<void()> computerPass;
    bool armyAfterTheRun = false;
};
}  // namespace

TEST_F(HostStepsTest, AClientsRunInsideAStepTakesWhatTheHostsRunThereCarriedOut)
{
    const CObjectId armyId(kKindDynamicBase, 9201);
    CWireSession host;
    host.isOpen = 1;
    host.isHost = 1;
    DirectPlaySession = &host;
    {
        CNestedRunWork work;
        work.armyId = armyId;
        work.computerPass = [&] { CountryTable[1]->SendCreateArmy(armyId, 1, kNullId, "Army"); };
        auto* hour = new CKVEvent22(_CKVEVT_TIMER_DATE_, work.GetId());
        hour->SetI32(14, 1);
        hour->network = 1;
        Scheduler.Add(hour, true);
        Scheduler.RunDue();
        Scheduler.FlushOutgoing();
        EXPECT_TRUE(work.armyAfterTheRun);
    }
    if (CUnit* army = dynamic_cast<CUnit*>(FindDynamicObject(armyId))) {
        CountryTable[1]->units.Remove(army);
        delete army;
    }

    CWireSession client;
    client.isOpen = 1;
    client.hostPlayerId = 1;
    DirectPlaySession = &client;
    CNestedRunWork work;
    work.armyId = armyId;
    for (const std::vector<uint8_t>& m : host.wire) {
        CNetworkEvent form(m.data(), static_cast<uint32_t>(m.size()));
        CNetworkSender sender;
        sender.fromHost = true;
        CKVEvent* event = CreateEventFromNetwork(form, sender);
        ASSERT_NE(event, nullptr) << GetEventTypeName(form.GetType());
        ReadHostMark(m.data(), static_cast<uint32_t>(m.size()), *event);
        if (event->GetType() == _CKVEVT_TIMER_DATE_)
            event->SetReceiver(work.GetId());
        Scheduler.AddReceived(event);
    }
    Scheduler.RunDue();
    EXPECT_TRUE(work.armyAfterTheRun);
    EXPECT_EQ(Scheduler.GetHostMarkedLate(), 0u);
    if (CUnit* army = dynamic_cast<CUnit*>(FindDynamicObject(armyId))) {
        CountryTable[1]->units.Remove(army);
        delete army;
    }
    DirectPlaySession = nullptr;
}
