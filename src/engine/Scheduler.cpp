#include "engine/Scheduler.h"

#include "core/Log.h"
#include "country/CountryTable.h"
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

bool Before(const CKVEvent* a, const CKVEvent* b) { return !a->GetStamp().IsAtOrAfter(b->GetStamp()); }
}  // namespace

int32_t StampKey(const CKVEvent* event)
{
    CGameDate stamp = event->GetStamp();
    return stamp.day + 30 * stamp.month + 360 * stamp.year;
}

CEventHeap::~CEventHeap() { RemoveAll(); }

CEventHeap::Node* CEventHeap::ParentOf(uint32_t position, bool& right) const
{
    uint32_t top = 1;
    while ((top << 1) != 0 && (top << 1) <= position)
        top <<= 1;
    Node* node = root;
    for (uint32_t bit = top >> 1; bit > 1; bit >>= 1)
        node = (position & bit) ? node->right : node->left;
    right = (position & 1) != 0;
    return node;
}

void CEventHeap::Insert(CKVEvent* event)
{
    if (!root) {
        root = new Node{event, nullptr, nullptr};
        count = 1;
        level = 1;
        return;
    }
    ++count;
    if (count == 2 * level)
        level *= 2;
    Node* path[33];
    int depth = 0;
    Node* node = root;
    path[depth++] = node;
    for (uint32_t bit = level >> 1; bit > 1; bit >>= 1) {
        node = (count & bit) ? node->right : node->left;
        path[depth++] = node;
    }
    Node* added = new Node{event, nullptr, nullptr};
    if (count & 1)
        node->right = added;
    else
        node->left = added;
    path[depth++] = added;
    // Back up the path: a child dated before its parent changes place with it; equal stamps stay.
    for (int i = depth - 1; i > 0; --i) {
        Node* child = path[i];
        Node* parent = path[i - 1];
        if (Before(child->event, parent->event)) {
            CKVEvent* t = child->event;
            child->event = parent->event;
            parent->event = t;
        }
    }
}

CKVEvent* CEventHeap::TakeLast()
{
    if (count == 1) {
        CKVEvent* event = root->event;
        delete root;
        root = nullptr;
        count = 0;
        level = 0;
        return event;
    }
    bool right = false;
    Node* parent = ParentOf(count, right);
    Node* last = right ? parent->right : parent->left;
    CKVEvent* event = last->event;
    delete last;
    if (right)
        parent->right = nullptr;
    else
        parent->left = nullptr;
    --count;
    if (count < level)
        level /= 2;
    return event;
}

CKVEvent* CEventHeap::PopMin()
{
    if (count == 0)
        return nullptr;
    if (count == 1)
        return TakeLast();
    CKVEvent* top = root->event;
    CKVEvent* moving = TakeLast();
    Node* node = root;
    for (;;) {
        Node* candidate;
        if (!node->left && !node->right)
            break;
        if (node->left && node->right)
            candidate = node->left->event->GetStamp().IsAfter(node->right->event->GetStamp()) ? node->right
                                                                                               : node->left;
        else
            candidate = node->left ? node->left : node->right;
        if (candidate->event->GetStamp().IsAtOrAfter(moving->GetStamp()))
            break;
        node->event = candidate->event;
        node = candidate;
    }
    node->event = moving;
    return top;
}

namespace {
void FreeNodes(CEventHeap::Node* node)
{
    if (!node)
        return;
    FreeNodes(node->left);
    FreeNodes(node->right);
    delete node;
}

void Visit(CEventHeap::Node* node, EventFunction function)
{
    if (!node)
        return;
    function(node->event);
    Visit(node->left, function);
    Visit(node->right, function);
}
}  // namespace

void CEventHeap::RemoveAll()
{
    FreeNodes(root);
    root = nullptr;
    count = 0;
    level = 0;
}

void CEventHeap::ForEach(EventFunction function) { Visit(root, function); }

CScheduler::~CScheduler()
{
    DeleteElements(input);
    // Events still held at exit are simply dropped with the process.
    DeleteElements(queue);
    DeleteElements(received);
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
    CKVEvent* earliest = PeekMin();
    // Without a timer there is no current date, and nothing dated is due.
    const CGameDate* now = GetCurrentGameDate();
    if (earliest && now && now->IsAtOrAfter(earliest->GetStamp()))
        return PopMin();
    return nullptr;
}

bool CScheduler::HasDue() const
{
    if (!queue.IsEmpty())
        return true;
    const CKVEvent* earliest = PeekMin();
    const CGameDate* now = GetCurrentGameDate();
    return earliest && now && now->IsAtOrAfter(earliest->GetStamp());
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
    while (count)
        delete TakeLast();
    DeleteElements(outgoing);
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

void CScheduler::RunDue()
{
    ++runDepth;
    for (;;) {
        while (CKVEvent* event = Pop())
            RouteEventNow(event);
        // A nested run leaves the next received event to the run outside it.
        if (runDepth > 1 || received.IsEmpty())
            break;
        CKVEvent* event = received.GetHeadValue();
        received.RemoveNode(received.head);
        RouteEventNow(event);
    }
    --runDepth;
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
    for (auto* n = outgoing.head; n; n = n->next) {
        CNetworkEvent* copy = n->value;
        if (DirectPlaySession && DirectPlaySession->isOpen)
            RouteEventStampedNow(copy);
        delete copy;
        n->value = nullptr;
    }
    outgoing.RemoveAll();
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
