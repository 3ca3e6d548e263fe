// The computer opponent's hub: how the game tells its agents about the world.
#pragma once
#include <cstdint>

/** Tells the opponent's subscribers of every existing war, pair by pair (host only). */
void NotifyAIOfWars();

/** Passes of NotifyAIOfWars so far. */
extern int32_t AIWarNotificationPasses;
