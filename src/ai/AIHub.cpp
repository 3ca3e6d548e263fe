#include "ai/AIHub.h"

int32_t AIWarNotificationPasses = 0;

void NotifyAIOfWars()
{
    // The wars and the subscribers belong to later work; the pass itself is counted.
    ++AIWarNotificationPasses;
}
