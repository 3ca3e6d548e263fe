#include "ai/AIHub.h"

#include <cstddef>
#include <vector>

#include "scenario/GameSession.h"

int32_t AIWarNotificationPasses = 0;

void NotifyAIOfWars()
{
    // The wars and the subscribers belong to later work; the pass itself is counted.
    ++AIWarNotificationPasses;
}

namespace {
struct CAISubscription {
    int32_t type;
    CAISubscriber* subscriber;
};
std::vector<CAISubscription>& Subscriptions()
{
    static std::vector<CAISubscription> subscriptions;
    return subscriptions;
}
}  // namespace

void SubscribeAI(int32_t type, CAISubscriber* subscriber)
{
    if (subscriber)
        Subscriptions().push_back({type, subscriber});
}

void UnsubscribeAI(CAISubscriber* subscriber)
{
    std::vector<CAISubscription>& list = Subscriptions();
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].subscriber == subscriber)
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

void NotifyAISubscribers(int32_t type, AIEventCallback callback, uint32_t a, uint32_t b)
{
    if (!callback || !IsHost())
        return;
    // A copy to walk: a callback may unsubscribe itself or others, who are then skipped.
    const std::vector<CAISubscription> list = Subscriptions();
    for (const CAISubscription& s : list) {
        if (s.type != type)
            continue;
        bool present = false;
        for (const CAISubscription& live : Subscriptions())
            present = present || (live.type == s.type && live.subscriber == s.subscriber);
        if (present)
            callback(s.subscriber, a, b);
    }
}
