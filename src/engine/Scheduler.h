// The one scheduler: immediate events first in, first out; dated events in a heap by full date;
// the network copies waiting for the end of the frame; the input events of the frame.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/LinkedList.h"
#include "core/ObjectId.h"

class CKVEvent;
struct CGameDate;
class CNetworkEvent;

using EventFunction = void (*)(CKVEvent* event);
/** Answers 1 for an event to neutralise. */
using EventPredicate = int32_t (*)(CKVEvent* event);

/** A complete binary tree of dated events kept in an array: position n's children are 2n and
 *  2n + 1 (slot 0 unused). Each slot keeps its event's stamp as one ordered key, read once when
 *  the event comes in: a held event's stamp is never rewritten, and the comparisons then need
 *  no decoding of event blocks. */
class CEventHeap {
public:
    CEventHeap() = default;
    CEventHeap(const CEventHeap&) = delete;
    CEventHeap& operator=(const CEventHeap&) = delete;

    virtual ~CEventHeap();
    virtual CKVEvent* PeekMin() const { return count ? slots[1].event : nullptr; }
    virtual uint32_t GetCount() const { return count; }
    virtual bool IsEmpty() const { return count == 0; }
    /** Removes and returns the earliest event, without a due test. */
    virtual CKVEvent* PopMin();
    /** Forgets every held event; the events are not deleted. */
    virtual void RemoveAll();
    /** Pre-order: a node, its left subtree, its right subtree. */
    virtual void ForEach(EventFunction function);

    void Insert(CKVEvent* event);
    /** Whether there is an earliest event and `date` is at or after its stamp. */
    bool IsEarliestDueAt(const CGameDate& date) const;

protected:
    /** Takes the event at the last position out. */
    CKVEvent* TakeLast();

    uint32_t count = 0;

private:
    struct Slot {
        int64_t key;  // year, month, day, hour: ordered as CGameDate::IsAfter orders stamps
        CKVEvent* event;
    };
    void Visit(uint32_t position, EventFunction function);

    std::vector<Slot> slots;
};

class CScheduler : public CEventHeap {
public:
    CScheduler() = default;
    ~CScheduler() override;

    /** The head of the immediate queue, else the earliest dated event once it is due, else null. */
    virtual CKVEvent* Pop();
    /** Deletes every immediate, dated and outgoing event; the input list stays. */
    virtual void DeleteAll();
    /** Immediate events in queue order, then dated events in heap pre-order. */
    void ForEach(EventFunction function) override;
    virtual CKVEvent* Peek() const;
    virtual CKVEvent* PeekNextDated() const { return PeekMin(); }
    virtual uint32_t GetTotalCount() const
    {
        return GetCount() + static_cast<uint32_t>(queue.GetCount()) + static_cast<uint32_t>(received.GetCount());
    }
    virtual bool IsAllEmpty() const { return IsEmpty() && queue.IsEmpty() && received.IsEmpty(); }
    virtual bool IsQueueEmpty() const { return queue.IsEmpty(); }
    bool IsReceivedEmpty() const { return received.IsEmpty(); }
    /** Pop would give an event now: something queued, or a dated event that is due. */
    bool HasDue() const;
    /** A network game's world waits for the start every player is ready for: nothing dated runs
     *  before it, as on one machine, where the start is queued ahead of the scenario's first dates. */
    void HoldDatedUntilStart() { datedHeld = true; }
    /** The start was carried out (its routing ended). */
    void ReleaseDated() { datedHeld = false; }
    /** Immediate: to the queue. Dated: day + 30 month + 360 year of the stamp >= 1 to the heap,
     *  else to the queue. The scheduler owns the event from now on. */
    virtual void Add(CKVEvent* event, bool immediate);

    /** An event from another machine. It waits until everything queued or due before it has run,
     *  and what it queues in turn runs before the next one: a client that takes several of the
     *  host's hours in one frame carries out each hour's follow-ups where the host did. */
    void AddReceived(CKVEvent* event);
    /** The host's own decision that goes out to the other machines: it runs where a client runs
     *  what the host sends, after everything queued or due now, so both place it alike. */
    void AddAfterQueued(std::function<void()> call);
    /** Routes and deletes what Pop gives until it gives nothing; outside a nested run, then the
     *  next received event and again what Pop gives, until nothing is received either. A client
     *  takes the host's hour whole: its date event waits until the messages it announces are in,
     *  which then wait for their steps (RunHostMarked); those left when nothing else is due run
     *  one at a time, each followed by what it queued. */
    void RunDue();
    /** A client: carries out, in the host's order, the host's messages of this hour marked at or
     *  before the hour's step (HourStep, which moves on as they are carried out); with a `twin` (a
     *  broadcast this client leaves to the host) it stops after the host's copy of it. */
    void RunHostMarked(const CKVEvent* twin);
    /** The host, before it opens an hour: carries out, in their order, its own copies still waiting
     *  among the received events, each followed by what it queued, and those they send in turn. A
     *  client carried them out before the hour. */
    void RunHostOwnCopies();
    /** The host's messages of the hour being carried out that wait for their steps. */
    int32_t GetHostMarkedCount() const { return hostMarked.GetCount(); }
    /** Host messages carried out past their step (their place was not found): 0 when both machines
     *  counted the hour alike. */
    uint32_t GetHostMarkedLate() const { return hostMarkedLate; }
    /** Where the immediate queue ends now. */
    CLinkedListNode<CKVEvent*>* QueueMark() const { return queue.tail; }
    /** Routes, in order, the immediate events queued after the mark and what they queue in turn;
     *  what waits before the mark keeps its place. A handler that must see its own follow-ups done
     *  runs this, not RunDue: on a client the host's next hours may already wait in the queue. */
    void RunQueuedAfter(CLinkedListNode<CKVEvent*>* mark);
    /** Neutralises (null receiver) each held event of this type and receiver the predicate accepts. */
    int32_t RemoveMatching(uint16_t type, const CObjectId& receiver, EventPredicate predicate);
    /** Runs what is due, then drops the execute-event requests of countries that no longer exist.
     *  Asked from a handler while RunDue runs, it waits until that RunDue has run out. */
    void Clean();

    void AddOutgoing(CNetworkEvent* copy);
    /** Stamps and sends each copy while a session is open; deletes every copy in any case. */
    void FlushOutgoing();
    void AddInputEvent(CKVEvent* event);
    void RunInputEvents();

    int32_t GetOutgoingCount() const { return outgoing.GetCount(); }
    int32_t GetInputCount() const { return input.GetCount(); }

private:
    void CleanNow();
    /** A client: false while the received hour's announced messages are not all in; else moves them
     *  to the hour's list. */
    bool TakeHostHour(CKVEvent* opener);
    int32_t runDepth = 0;
    bool cleanPending = false;
    CLinkedList<CKVEvent*> queue;
    CLinkedList<CKVEvent*> received;
    CLinkedList<CKVEvent*> hostMarked;
    uint32_t hostMarkedLate = 0;
    bool datedHeld = false;
    CLinkedList<CNetworkEvent*> outgoing;
    CLinkedList<CKVEvent*> input;
};

/** The one scheduler, built by a static initialiser. */
extern CScheduler Scheduler;

/** The key that decides whether an event is dated: day + 30 month + 360 year of its stamp. */
int32_t StampKey(const CKVEvent* event);
