/*
 * Holds the one table through which the world reaches the hub.
 */
#include "engine/AIEvents.h"

CAIEvents AIEvents;
