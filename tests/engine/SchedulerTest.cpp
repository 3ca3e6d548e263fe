#include <gtest/gtest.h>

#include <vector>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/Scheduler.h"

namespace {
CKVEvent* Dated(uint32_t tag, int8_t hour, int8_t day, int8_t month, int16_t year)
{
    auto* e = new CKVEvent18(306, CObjectId());
    e->SetU32(14, tag);
    e->SetStamp(CGameDate(hour, day, month, year));
    return e;
}

uint32_t PopTag(CScheduler& s)
{
    CKVEvent* e = s.Pop();
    if (!e)
        return 0;
    uint32_t tag = e->GetU32(14);
    delete e;
    return tag;
}

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { GameTimer = new CGameTimer; }
    void TearDown() override
    {
        delete GameTimer;
        GameTimer = nullptr;
    }
};
}  // namespace

TEST_F(SchedulerTest, ZeroStampImmediateAndDueOrder)
{
    CScheduler s;
    s.Add(Dated(1, 0, 0, 0, 0), false);  // all zero: immediate
    EXPECT_EQ(s.GetCount(), 0u);
    EXPECT_FALSE(s.IsQueueEmpty());

    GameTimer->date = CGameDate(9, 3, 2, 1936);
    s.Add(Dated(10, 10, 3, 2, 1936), false);
    s.Add(Dated(2, 0, 0, 0, 0), true);
    EXPECT_EQ(PopTag(s), 1u);
    EXPECT_EQ(PopTag(s), 2u);
    EXPECT_EQ(s.Pop(), nullptr);  // hour 10 is not due at hour 9
    GameTimer->date.hour = 10;
    EXPECT_EQ(PopTag(s), 10u);
    EXPECT_TRUE(s.IsAllEmpty());
}

TEST_F(SchedulerTest, ANetworkGameRunsNothingDatedBeforeItsStart)
{
    // A unit's finish dated at the start would otherwise run while the machines wait for each other,
    // before the start the one-machine game runs first.
    CScheduler s;
    GameTimer->date = CGameDate(0, 0, 0, 1936);
    s.Add(Dated(1, 0, 0, 0, 1936), false);
    s.HoldDatedUntilStart();
    EXPECT_FALSE(s.HasDue());
    EXPECT_EQ(s.Pop(), nullptr);
    s.Add(Dated(2, 0, 0, 0, 0), true);
    EXPECT_TRUE(s.HasDue()) << "the start itself is queued, not dated";
    EXPECT_EQ(PopTag(s), 2u);
    EXPECT_EQ(s.Pop(), nullptr);
    s.ReleaseDated();
    EXPECT_EQ(PopTag(s), 1u);
    // A game torn down while it waited holds nothing in the next one.
    s.HoldDatedUntilStart();
    s.DeleteAll();
    s.Add(Dated(3, 0, 0, 0, 1936), false);
    EXPECT_EQ(PopTag(s), 3u);
}

TEST_F(SchedulerTest, GoldenOrderOfEqualStamps)
{
    CScheduler s;
    GameTimer->date = CGameDate(0, 0, 0, 2000);
    // Five events dated alike, then one earlier and one later.
    for (uint32_t tag = 1; tag <= 5; ++tag)
        s.Add(Dated(tag, 5, 1, 1, 1940), false);
    s.Add(Dated(9, 6, 1, 1, 1940), false);
    s.Add(Dated(8, 4, 1, 1, 1940), false);
    std::vector<uint32_t> order;
    while (uint32_t tag = PopTag(s))
        order.push_back(tag);
    // Worked by hand from the insertion and sift-down rules.
    EXPECT_EQ(order, (std::vector<uint32_t>{8, 3, 2, 5, 4, 1, 9}));
}

TEST_F(SchedulerTest, RemoveMatchingCleanAndDeleteAll)
{
    CScheduler s;
    GameTimer->date = CGameDate(0, 0, 0, 1936);
    auto execute = [](uint32_t country, int16_t year) {
        auto* e = new CKVEvent30B(_CKVEVT_EXECUTE_EVENT_, CObjectId(2, 7));
        e->SetU32(22, country);
        e->SetStamp(CGameDate(0, 0, 0, year));
        return e;
    };
    s.Add(execute(0, 1950), false);
    s.Add(execute(344, 1950), false);
    s.Add(execute(5, 1950), false);
    s.Add(execute(6, 1950), false);
    CCountry six(6);
    CountryTable[6] = &six;

    EXPECT_EQ(s.RemoveMatching(_CKVEVT_EXECUTE_EVENT_, CObjectId(2, 7), [](CKVEvent*) { return 0; }), 0);
    EXPECT_EQ(s.RemoveMatching(_CKVEVT_EXECUTE_EVENT_, CObjectId(2, 7),
                               [](CKVEvent* e) { return e->GetU32(22) == 344 ? 1 : 0; }),
              1);
    EXPECT_EQ(s.GetTotalCount(), 4u);  // neutralised, still held

    s.Clean();  // country 5 has no object: dropped; 0, 344 and 6 kept
    EXPECT_EQ(s.GetTotalCount(), 3u);
    EXPECT_EQ(s.GetCount(), 3u);
    CountryTable[6] = nullptr;

    s.AddInputEvent(new CKVEvent14(13, CObjectId()));
    s.DeleteAll();
    EXPECT_TRUE(s.IsAllEmpty());
    EXPECT_EQ(s.GetInputCount(), 1);
    s.RunInputEvents();
    EXPECT_EQ(s.GetInputCount(), 0);
}

namespace {
// Records its tag when routed; one of them asks the scheduler to clean in the middle of its handling.
class CTracingEvent : public CKVEvent18 {
public:
    CTracingEvent(uint32_t tag, CScheduler* cleaner, std::vector<uint32_t>& trace)
        : CKVEvent18(306, CObjectId()), tag(tag), cleaner(cleaner), trace(trace)
    {
    }
    int32_t Route() override
    {
        trace.push_back(tag);
        if (cleaner)
            cleaner->Clean();
        trace.push_back(tag + 100);
        return 0;
    }

private:
    uint32_t tag;
    CScheduler* cleaner;
    std::vector<uint32_t>& trace;
};
}  // namespace

TEST_F(SchedulerTest, ACleanAskedByAHandlerWaitsUntilTheRunIsOver)
{
    // A client holds the host's next hours in the queue: none may overtake the hour being handled.
    CScheduler s;
    std::vector<uint32_t> trace;
    s.Add(new CTracingEvent(1, &s, trace), true);
    s.Add(new CTracingEvent(2, nullptr, trace), true);
    s.Add(new CTracingEvent(3, nullptr, trace), true);
    s.RunDue();
    EXPECT_EQ(trace, (std::vector<uint32_t>{1, 101, 2, 102, 3, 103}));
    EXPECT_TRUE(s.IsAllEmpty());
    // Outside a run it cleans at once.
    trace.clear();
    s.Add(new CTracingEvent(4, nullptr, trace), true);
    s.Clean();
    EXPECT_EQ(trace, (std::vector<uint32_t>{4, 104}));
}

namespace {
// Queues two follow-ups of its own and has them run before it ends, as a change of TAG does.
class CFollowUpEvent : public CKVEvent18 {
public:
    CFollowUpEvent(CScheduler& s, std::vector<uint32_t>& trace) : CKVEvent18(306, CObjectId()), s(s), trace(trace) {}
    int32_t Route() override
    {
        trace.push_back(1);
        CLinkedListNode<CKVEvent*>* mark = s.QueueMark();
        s.Add(new CTracingEvent(11, nullptr, trace), true);
        s.Add(new CTracingEvent(12, nullptr, trace), true);
        s.RunQueuedAfter(mark);
        trace.push_back(101);
        return 0;
    }

private:
    CScheduler& s;
    std::vector<uint32_t>& trace;
};
}  // namespace

TEST_F(SchedulerTest, AHandlerRunsItsOwnFollowUpsAndNothingQueuedBeforeThem)
{
    // Events 2 and 3 stand for the host's next hours, already waiting on a client.
    CScheduler s;
    std::vector<uint32_t> trace;
    s.Add(new CFollowUpEvent(s, trace), true);
    s.Add(new CTracingEvent(2, nullptr, trace), true);
    s.Add(new CTracingEvent(3, nullptr, trace), true);
    s.RunDue();
    EXPECT_EQ(trace, (std::vector<uint32_t>{1, 11, 111, 12, 112, 101, 2, 102, 3, 103}));
    // Alone in the queue, the same.
    trace.clear();
    s.Add(new CFollowUpEvent(s, trace), true);
    s.RunDue();
    EXPECT_EQ(trace, (std::vector<uint32_t>{1, 11, 111, 12, 112, 101}));
    EXPECT_TRUE(s.IsAllEmpty());
}

namespace {
// Stands for one of the host's hours on a client: it queues a follow-up and moves the clock on, so
// an event dated at the new hour falls due.
class CHourEvent : public CKVEvent18 {
public:
    CHourEvent(uint32_t tag, CScheduler& s, std::vector<uint32_t>& trace)
        : CKVEvent18(306, CObjectId()), tag(tag), s(s), trace(trace)
    {
    }
    int32_t Route() override
    {
        trace.push_back(tag);
        s.Add(new CTracingEvent(tag + 10, nullptr, trace), true);
        GameTimer->date.hour = static_cast<int8_t>(GameTimer->date.hour + 1);
        return 0;
    }

private:
    uint32_t tag;
    CScheduler& s;
    std::vector<uint32_t>& trace;
};
}  // namespace

TEST_F(SchedulerTest, EachReceivedEventsFollowUpsAndDueEventsRunBeforeTheNextOne)
{
    // Two of the host's hours taken in one frame: each hour's follow-up and the event dated at
    // that hour run before the next hour, as on the host that ran them a frame apart. What was
    // queued before them runs first.
    CScheduler s;
    std::vector<uint32_t> trace;
    GameTimer->date = CGameDate(4, 1, 1, 1936);
    auto* dated = new CTracingEvent(7, nullptr, trace);
    dated->SetStamp(CGameDate(5, 1, 1, 1936));
    s.Add(dated, false);
    s.AddReceived(new CHourEvent(1, s, trace));
    s.AddReceived(new CHourEvent(2, s, trace));
    s.Add(new CTracingEvent(3, nullptr, trace), true);
    EXPECT_EQ(s.GetTotalCount(), 4u);
    EXPECT_FALSE(s.IsAllEmpty());
    s.RunDue();
    EXPECT_EQ(trace, (std::vector<uint32_t>{3, 103, 1, 11, 111, 7, 107, 2, 12, 112}));
    EXPECT_TRUE(s.IsAllEmpty());
    // What is still received when the scheduler is emptied goes with it.
    s.AddReceived(new CHourEvent(4, s, trace));
    s.DeleteAll();
    EXPECT_TRUE(s.IsAllEmpty());
}
