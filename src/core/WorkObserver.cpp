/*
 * Holds the global hook, null at start, that CWorkScope tests before calling.
 */
#include "core/WorkObserver.h"

void (*WorkObserver)(const void* object, WorkKind kind, bool begin) = nullptr;
