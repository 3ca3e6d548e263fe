// A peace offer between two countries of a war, kept by the game data until it is answered.
#pragma once
#include <cstdint>

#include "core/DynamicReceiver.h"
#include "core/ObjectId.h"

class CPeace : public CDynamicReceiver {
public:
    CPeace() = default;
    explicit CPeace(const CObjectId& offerId) : CDynamicReceiver(offerId) {}

    uint32_t type = 0;
    CObjectId war;
    /** The offering country. */
    uint32_t from = 0;
    /** The asked country. */
    uint32_t to = 0;
};
