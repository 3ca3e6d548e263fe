// The computer opponent's hub: how the game tells its agents about the world.
#pragma once
#include <cstdint>

/** Tells the opponent's subscribers of every existing war, pair by pair (host only). */
void NotifyAIOfWars();

/** Passes of NotifyAIOfWars so far. */
extern int32_t AIWarNotificationPasses;

/** An object of the computer opponent that hears opponent events of the types it subscribed to. */
class CAISubscriber {
public:
    virtual ~CAISubscriber() = default;
    virtual void OnAIEvent(int32_t type, uint32_t a, uint32_t b)
    {
        (void)type;
        (void)a;
        (void)b;
    }
};
using AIEventCallback = void (*)(CAISubscriber* subscriber, uint32_t a, uint32_t b);

/** Opponent event type 22: two countries made peace. */
inline constexpr int32_t kAIEventPeace = 22;
/** Opponent event type 26: a country lost a province it owned (country, province). */
inline constexpr int32_t kAIEventProvinceLost = 26;

void SubscribeAI(int32_t type, CAISubscriber* subscriber);
void UnsubscribeAI(CAISubscriber* subscriber);
/** On the host only: the callback runs for every subscriber of the type, in subscription order. */
void NotifyAISubscribers(int32_t type, AIEventCallback callback, uint32_t a, uint32_t b);
