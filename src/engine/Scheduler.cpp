#include "engine/Scheduler.h"

#include <utility>

#include "core/Log.h"
#include "country/CountryTable.h"
#include "engine/EventCatalogue.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/NetworkEvent.h"
#include "net/DirectPlaySession.h"

CScheduler Scheduler;

namespace {
// The removal filter used by RemoveMatching.
struct RemovalFilter {
    uint16_t type = 0;
    CObjectId receiver;
    EventPredicate predicate = nullptr;
    int32_t matches = 0;
} Filter;

void NeutraliseIfMatching(CKVEvent* event)
{
    if (event->GetType() == Filter.type && event->GetReceiver() == Filter.receiver && Filter.predicate &&
        Filter.predicate(event) == 1) {
        event->SetReceiver(CObjectId());
        ++Filter.matches;
    }
}

// The stamp's fields in IsAfter's order of precedence, each field kept signed: a greater key is
// a later stamp, an equal key the same date.
int64_t DateOrder(const CGameDate& d)
{
    return int64_t(d.year) * (int64_t(1) << 24) + int64_t(uint8_t(d.month ^ 0x80)) * (1 << 16) +
           int64_t(uint8_t(d.day ^ 0x80)) * (1 << 8) + int64_t(uint8_t(d.hour ^ 0x80));
}

int64_t StampOrder(const CKVEvent* event) { return DateOrder(event->GetStamp()); }
}  // namespace

int32_t StampKey(const CKVEvent* event)
{
    CGameDate stamp = event->GetStamp();
    return stamp.day + 30 * stamp.month + 360 * stamp.year;
}

CEventHeap::~CEventHeap() { RemoveAll(); }

void CEventHeap::Insert(CKVEvent* event)
{
    if (slots.empty())
        slots.push_back(Slot{0, nullptr});
    ++count;
    const Slot added{StampOrder(event), event};
    if (slots.size() <= count)
        slots.push_back(added);
    else
        slots[count] = added;
    // Up the path: a child dated before its parent changes place with it; equal stamps stay. The
    // parents above are dated at or before this one's, so the first parent not after it ends it.
    for (uint32_t i = count; i > 1 && slots[i].key < slots[i / 2].key; i /= 2)
        std::swap(slots[i], slots[i / 2]);
}

CKVEvent* CEventHeap::TakeLast()
{
    CKVEvent* event = slots[count].event;
    slots[count].event = nullptr;
    --count;
    return event;
}

CKVEvent* CEventHeap::PopMin()
{
    if (count == 0)
        return nullptr;
    if (count == 1)
        return TakeLast();
    CKVEvent* top = slots[1].event;
    const Slot moving = slots[count];
    TakeLast();
    uint32_t node = 1;
    for (;;) {
        const uint32_t left = 2 * node;
        if (left > count)
            break;
        uint32_t candidate = left;
        // Of two children the right one only when the left is dated after it.
        if (left + 1 <= count && slots[left].key > slots[left + 1].key)
            candidate = left + 1;
        if (slots[candidate].key >= moving.key)
            break;
        slots[node] = slots[candidate];
        node = candidate;
    }
    slots[node] = moving;
    return top;
}

bool CEventHeap::IsEarliestDueAt(const CGameDate& date) const
{
    return count > 0 && DateOrder(date) >= slots[1].key;
}

void CEventHeap::Visit(uint32_t position, EventFunction function)
{
    if (position > count)
        return;
    function(slots[position].event);
    Visit(2 * position, function);
    Visit(2 * position + 1, function);
}

void CEventHeap::RemoveAll()
{
    slots.clear();
    count = 0;
}

void CEventHeap::ForEach(EventFunction function) { Visit(1, function); }

CScheduler::~CScheduler()
{
    DeleteElements(input);
    // Events still held at exit are simply dropped with the process.
    DeleteElements(queue);
    DeleteElements(received);
    DeleteElements(hostMarked);
    DeleteElements(outgoing);
    while (count)
        delete TakeLast();
}

void CScheduler::Add(CKVEvent* event, bool immediate)
{
    if (!event)
        return;
    if (immediate || StampKey(event) < 1)
        queue.AddTail(event);
    else
        Insert(event);
}

CKVEvent* CScheduler::Pop()
{
    if (!queue.IsEmpty()) {
        CKVEvent* event = queue.GetHeadValue();
        queue.RemoveNode(queue.head);
        return event;
    }
    // Without a timer there is no current date, and nothing dated is due.
    const CGameDate* now = GetCurrentGameDate();
    if (now && !datedHeld && IsEarliestDueAt(*now))
        return PopMin();
    return nullptr;
}

bool CScheduler::HasDue() const
{
    if (!queue.IsEmpty())
        return true;
    const CKVEvent* earliest = PeekMin();
    const CGameDate* now = GetCurrentGameDate();
    return !datedHeld && earliest && now && now->IsAtOrAfter(earliest->GetStamp());
}

CKVEvent* CScheduler::Peek() const
{
    if (!queue.IsEmpty())
        return queue.GetHeadValue();
    return PeekMin();
}

void CScheduler::ForEach(EventFunction function)
{
    for (auto* n = queue.head; n;) {
        auto* next = n->next;
        function(n->value);
        n = next;
    }
    for (auto* n = received.head; n;) {
        auto* next = n->next;
        function(n->value);
        n = next;
    }
    CEventHeap::ForEach(function);
}

void CScheduler::DeleteAll()
{
    while (!queue.IsEmpty()) {
        CKVEvent* event = queue.GetHeadValue();
        queue.RemoveNode(queue.head);
        delete event;
    }
    while (!received.IsEmpty()) {
        CKVEvent* event = received.GetHeadValue();
        received.RemoveNode(received.head);
        delete event;
    }
    while (!hostMarked.IsEmpty()) {
        CKVEvent* event = hostMarked.GetHeadValue();
        hostMarked.RemoveNode(hostMarked.head);
        delete event;
    }
    while (count)
        delete TakeLast();
    DeleteElements(outgoing);
    EndHourSteps();
    EndHostHourMarks();
    datedHeld = false;
}

namespace {
// Never routed as an event: it only runs its call.
class CDeferredCall : public CKVEvent14 {
public:
    explicit CDeferredCall(std::function<void()> call) : CKVEvent14(0, CObjectId()), call(std::move(call)) {}
    int32_t Route() override
    {
        if (call)
            call();
        return 0;
    }

private:
    std::function<void()> call;
};
}  // namespace

void CScheduler::AddAfterQueued(std::function<void()> call)
{
    if (call)
        received.AddTail(new CDeferredCall(std::move(call)));
}

void CScheduler::AddReceived(CKVEvent* event)
{
    if (event)
        received.AddTail(event);
}

bool CScheduler::TakeHostHour(CKVEvent* opener)
{
    const uint32_t announced = opener->hostMark;
    uint32_t in = 0;
    for (auto* n = received.head; n && in < announced; n = n->next)
        if (n->value != opener && n->value->hostMarkKind == kHostMarkStep)
            ++in;
    if (in < announced)
        return false;
    // The hour's messages leave the received list in their order; anything else stays there.
    for (auto* n = received.head; n && announced > 0;) {
        auto* next = n->next;
        if (n->value != opener && n->value->hostMarkKind == kHostMarkStep) {
            hostMarked.AddTail(n->value);
            received.RemoveNode(n);
            if (hostMarked.GetCount() == static_cast<int32_t>(announced))
                break;
        }
        n = next;
    }
    return true;
}

void CScheduler::RunHostMarked(const CKVEvent* twin)
{
    // The step moves on as what they route in turn is counted.
    while (!hostMarked.IsEmpty() && hostMarked.GetHeadValue()->hostMark <= HourStep()) {
        CKVEvent* event = hostMarked.GetHeadValue();
        hostMarked.RemoveNode(hostMarked.head);
        const bool isTwin = twin && event->GetType() == twin->GetType() && event->GetReceiver() == twin->GetReceiver();
        RouteEventNow(event);
        if (isTwin)
            return;
    }
}

void CScheduler::RunHostOwnCopies()
{
    for (auto* n = received.head; n;) {
        if (n->value->hostMarkKind != kHostMarkDeferred) {
            n = n->next;
            continue;
        }
        CKVEvent* event = n->value;
        received.RemoveNode(n);
        // A client runs what it queued before its next received event, and so before the hour.
        CLinkedListNode<CKVEvent*>* const mark = queue.tail;
        RouteEventNow(event);
        RunQueuedAfter(mark);
        // What it sent waits at the tail: walk again from the head.
        n = received.head;
    }
}

void CScheduler::RunDue()
{
    ++runDepth;
    for (;;) {
        while (CKVEvent* event = Pop())
            RouteEventNow(event);
        // A nested run leaves the next received event to the run outside it. A client's nested run
        // (an annexation runs one inside its handling) first takes the host's messages of the steps
        // it reached: the host's own run there carried out its computer's due requests.
        if (runDepth > 1) {
            if (HourStepsCounted() && DirectPlaySession && !DirectPlaySession->isHost && !hostMarked.IsEmpty() &&
                hostMarked.GetHeadValue()->hostMark <= HourStep()) {
                RunHostMarked(nullptr);
                continue;
            }
            break;
        }
        // The host's messages of the hour not yet taken: the next one, then what it queued.
        if (!hostMarked.IsEmpty()) {
            CKVEvent* event = hostMarked.GetHeadValue();
            hostMarked.RemoveNode(hostMarked.head);
            if (event->hostMark > HourStep()) {
                ++hostMarkedLate;
                LogDebug("host message %s of step %u carried out at step %u\n", GetEventTypeName(event->GetType()),
                         event->hostMark, HourStep());
            }
            RouteEventNow(event);
            continue;
        }
        if (HourStepsCounted() && DirectPlaySession && !DirectPlaySession->isHost)
            EndHourSteps();
        if (received.IsEmpty())
            break;
        CKVEvent* event = received.GetHeadValue();
        // A client starts the host's hour only with all of it: a message still on its way would
        // otherwise come after the point the host carried it out at.
        if (event->hostMarkKind == kHostMarkHour && !TakeHostHour(event))
            break;
        received.RemoveNode(received.head);
        RouteEventNow(event);
    }
    --runDepth;
    if (runDepth == 0 && HourStepsCounted() && DirectPlaySession && DirectPlaySession->isHost)
        EndHourSteps();
    if (runDepth == 0 && cleanPending) {
        cleanPending = false;
        CleanNow();
    }
}

void CScheduler::RunQueuedAfter(CLinkedListNode<CKVEvent*>* mark)
{
    ++runDepth;
    for (;;) {
        // A mark taken off the queue meanwhile leaves everything queued as after it.
        bool held = false;
        for (CLinkedListNode<CKVEvent*>* n = queue.head; mark && n && !held; n = n->next)
            held = n == mark;
        CLinkedListNode<CKVEvent*>* node = held ? mark->next : queue.head;
        if (!node)
            break;
        CKVEvent* event = node->value;
        queue.RemoveNode(node);
        RouteEventNow(event);
    }
    --runDepth;
    if (runDepth == 0 && cleanPending) {
        cleanPending = false;
        CleanNow();
    }
}

int32_t CScheduler::RemoveMatching(uint16_t type, const CObjectId& receiver, EventPredicate predicate)
{
    Filter.type = type;
    Filter.receiver = receiver;
    Filter.predicate = predicate;
    Filter.matches = 0;
    ForEach(NeutraliseIfMatching);
    return Filter.matches;
}

void CScheduler::Clean()
{
    // A nested run would route the events queued behind the one being handled before that one's
    // own follow-ups: on a client the host's next hours, which then overtake this hour's event.
    if (runDepth > 0) {
        cleanPending = true;
        return;
    }
    CleanNow();
}

void CScheduler::CleanNow()
{
    RunDue();
    if (ValidationSwitch)
        LogDebug("**** Cleaning Events Queue ****{\n\tQueue = %d event(s)\n\tHeap  = %d event(s)\n", queue.GetCount(),
                 static_cast<int32_t>(GetCount()));
    CLinkedList<CKVEvent*> kept;
    auto keep = [&kept](CKVEvent* event) {
        if (event->GetType() == _CKVEVT_EXECUTE_EVENT_) {
            uint32_t country = event->GetU32(22);
            bool exists = country < static_cast<uint32_t>(kCountryTableSize) && CountryTable[country];
            if (country != 0 && country != 344 && !exists) {
                delete event;
                return;
            }
        }
        kept.AddTail(event);
    };
    while (!queue.IsEmpty()) {
        CKVEvent* event = queue.GetHeadValue();
        queue.RemoveNode(queue.head);
        keep(event);
    }
    while (CKVEvent* event = PopMin())
        keep(event);
    if (ValidationSwitch)
        LogDebug("\n\tValid Events = %d\n", kept.GetCount());
    for (auto* n = kept.head; n; n = n->next) {
        if (StampKey(n->value) < 1)
            queue.AddTail(n->value);
        else
            Insert(n->value);
    }
    if (ValidationSwitch)
        LogDebug("\n\tQueue = %d event(s)\n\tHeap  = %d event(s)\n**** Cleaning Events Queue END ****\n}\n",
                 queue.GetCount(), static_cast<int32_t>(GetCount()));
}

void CScheduler::AddOutgoing(CNetworkEvent* copy)
{
    if (copy)
        outgoing.AddTail(copy);
}

void CScheduler::FlushOutgoing()
{
    // Each hour's date event announces how many of the hour's messages follow it, so a client
    // starts the hour only with all of them: those that will not go out are not counted.
    CNetworkEvent* opener = nullptr;
    for (auto* n = outgoing.head; n; n = n->next) {
        CNetworkEvent* copy = n->value;
        if (copy->hostMarkKind == kHostMarkHour) {
            opener = copy;
            opener->hostMark = 0;
        } else if (copy->hostMarkKind == kHostMarkStep) {
            if (opener && copy->onlyTo == 0 && copy->GetMessageSize() + 8 <= 0xFFFFu && OutgoingMessageIsWhole(*copy, true))
                ++opener->hostMark;
            else
                copy->hostMarkKind = kHostMarkNone;
        }
    }
    for (auto* n = outgoing.head; n; n = n->next) {
        CNetworkEvent* copy = n->value;
        if (DirectPlaySession && DirectPlaySession->isOpen)
            RouteEventStampedNow(copy);
        delete copy;
        n->value = nullptr;
    }
    outgoing.RemoveAll();
    EndHostHourMarks();
}

void CScheduler::AddInputEvent(CKVEvent* event)
{
    if (event)
        input.AddTail(event);
}

void CScheduler::RunInputEvents()
{
    // Events added by a handler during the walk are run in the same call.
    for (auto* n = input.head; n; n = n->next) {
        CKVEvent* event = n->value;
        n->value = nullptr;
        if (event)
            RouteEventNow(event);
    }
    input.RemoveAll();
}
