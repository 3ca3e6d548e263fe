// Posting, scheduling and routing a million events, and the network form, next to a plain
// std::priority_queue of the same events as a yardstick.
#include <benchmark/benchmark.h>

#include <queue>
#include <vector>

#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/GameTimer.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "platform/Random.h"

namespace {
constexpr int kEvents = 1000000;

// Spreads an index over the 720 hours of one 30-day month of 1936, so stamps repeat every 720: 750
// gives hour 750 % 24 = 6 and day 31 % 30 = 1. The index must not be negative, or the remainders
// would be too.
CGameDate StampOf(int i) { return CGameDate(static_cast<int8_t>(i % 24), static_cast<int8_t>((i / 24) % 30), 0, 1936); }

void BM_QueueAndRunImmediate(benchmark::State& state)
{
    for (auto _ : state) {
        for (int i = 0; i < kEvents; ++i)
            QueueEvent(new CKVEvent18(306, CObjectId(3, 1)));  // no such country: routed to nothing
        Scheduler.RunDue();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_QueueAndRunImmediate)->Unit(benchmark::kMillisecond);

void BM_ScheduleDatedAndRun(benchmark::State& state)
{
    GameTimer = new CGameTimer;
    // Later than any stamp from StampOf, so the events are already due when RunDue is called.
    GameTimer->date = CGameDate(0, 0, 0, 2000);
    // The yardstick uses the same seed, so both draw the same sequence of stamps.
    plat::SeedRandom(1);
    for (auto _ : state) {
        for (int i = 0; i < kEvents; ++i)
            ScheduleEventLocal(new CKVEvent18(306, CObjectId(3, 1)), StampOf(plat::Random()));
        Scheduler.RunDue();
    }
    delete GameTimer;
    // The timer is a global: cleared so that no later benchmark reaches the deleted object.
    GameTimer = nullptr;
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_ScheduleDatedAndRun)->Unit(benchmark::kMillisecond);

void BM_PriorityQueueYardstick(benchmark::State& state)
{
    struct Later {
        // std::priority_queue puts the greatest element on top, so "is after" as the ordering
        // makes the earliest stamp come out first.
        bool operator()(const CKVEvent* a, const CKVEvent* b) const { return a->GetStamp().IsAfter(b->GetStamp()); }
    };
    plat::SeedRandom(1);
    for (auto _ : state) {
        std::priority_queue<CKVEvent*, std::vector<CKVEvent*>, Later> queue;
        for (int i = 0; i < kEvents; ++i) {
            auto* e = new CKVEvent18(306, CObjectId(3, 1));
            e->SetStamp(StampOf(plat::Random()));
            queue.push(e);
        }
        while (!queue.empty()) {
            CKVEvent* e = queue.top();
            queue.pop();
            e->Route();
            // The queue holds plain pointers and frees nothing itself.
            delete e;
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_PriorityQueueYardstick)->Unit(benchmark::kMillisecond);

void BM_EncodeDecode(benchmark::State& state)
{
    // Built once outside the loop, so its construction is not timed.
    CKVEvent30 request(197, CObjectId(2, 9));
    request.SetCountryAt24(12);
    CNetworkSender sender{true, -1};
    for (auto _ : state) {
        CNetworkEvent form(request);
        CNetworkEvent received(form.GetMessage(), form.GetMessageSize());
        CKVEvent* event = CreateEventFromNetwork(received, sender);
        benchmark::DoNotOptimize(event);
        delete event;
    }
    // One item here is a whole round trip, not one of kEvents.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeDecode);
}  // namespace
