// A handler that sends one event and queues another outside an hour: the host carries out what it
// sent first, as one machine does, even when an hour opens before the queued one runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/RegisteredReceiver.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "units/SmallWorldFixture.h"

namespace {

struct CWireSession : CDirectPlaySession {
    bool SendToAll(uint16_t length, const uint8_t* message) override
    {
        wire.emplace_back(message, message + length);
        return true;
    }
    std::vector<std::vector<uint8_t>> wire;
};

constexpr uint16_t kRequest = _CKVEVT_REQ_CREATE_PEACE_OFFER_;
constexpr uint16_t kSent = _CKVEVT_OFFER_PEACE_;
constexpr uint16_t kQueued = _CKVEVT_UNIT_PATROL_;

// The request's handler (the host's alone) sends the one at once and queues the other, which must
// find the first carried out; it notes every event it is given.
class CRequestHandler : public CRegisteredReceiver {
public:
    CRequestHandler() : CRegisteredReceiver(CObjectId(kKindDynamicBase, 9300)) {}
    int32_t HandleEvent(CKVEvent* event) override
    {
        seen.push_back(event->GetType());
        if (event->GetType() == kRequest) {
            SendEventNow(new CKVEvent28B(kSent, GetId(), CObjectId(kKindDynamicBase, 9301), 1));
            QueueEventBroadcast(new CKVEvent22(kQueued, GetId()));
        }
        return 3;
    }
    std::vector<uint16_t> seen;
};

class HostOwnCopiesTest : public qvtest::SmallWorldFixture {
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
    // The frame: the clock queued the hour (or not), then the player's request is carried out,
    // then what is due.
    std::vector<uint16_t> PlayFrame(bool hourQueued)
    {
        CRequestHandler handler;
        if (hourQueued) {
            auto* hour = new CKVEvent22(_CKVEVT_TIMER_DATE_, handler.GetId());
            hour->SetI32(14, 1);
            QueueEventBroadcast(hour);
        }
        auto* request = new CKVEvent18(kRequest, handler.GetId());
        request->local = 1;
        RouteEventNow(request);
        Scheduler.RunDue();
        Scheduler.FlushOutgoing();
        return handler.seen;
    }
    CGameSession game;
    bool atOnceBefore = false;
};

}  // namespace

TEST_F(HostOwnCopiesTest, WhatAHandlerSentIsCarriedOutBeforeWhatItQueued)
{
    for (const bool hourQueued : {false, true}) {
        SCOPED_TRACE(hourQueued ? "an hour queued before the request" : "no hour");
        const std::vector<uint16_t> alone = PlayFrame(hourQueued);
        std::vector<uint16_t> expected{kRequest, kSent, kQueued};
        if (hourQueued)
            expected = {kRequest, kSent, _CKVEVT_TIMER_DATE_, kQueued};
        EXPECT_EQ(alone, expected);

        CWireSession host;
        host.isOpen = 1;
        host.isHost = 1;
        DirectPlaySession = &host;
        EXPECT_EQ(PlayFrame(hourQueued), alone);
        DirectPlaySession = nullptr;

        // A client takes them in the order they went out: the sent one, the hour, the queued one.
        std::vector<uint16_t> sentOrder;
        for (const std::vector<uint8_t>& m : host.wire)
            sentOrder.push_back(ReadLE16(m.data() + 2));
        std::vector<uint16_t> expectedOrder(alone.begin() + 1, alone.end());
        EXPECT_EQ(sentOrder, expectedOrder);
        Scheduler.DeleteAll();
    }
}
