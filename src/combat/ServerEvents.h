// Events the host's servers send over blocks of their own.
#pragma once

#include <cstdint>

#include "core/ObjectId.h"

class CKVEvent;

/** A zeroed block of the type's class that the event owns, addressed; null when the type has no
 *  class. */
CKVEvent* NewServerEvent(uint16_t type, uint16_t size, const CObjectId& receiver);
