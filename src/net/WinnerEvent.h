// The game-over message: the game screen fills it and posts it; the time server announces the end.
#pragma once
#include <cstdint>

#include "engine/EventClasses.h"

class CWinnerEvent : public CKVEventBlock {
public:
    static constexpr uint16_t kSize = 28;
    /** The payload in order: +14, +18 and +22 words, then the 16-bit value at +26. */
    CWinnerEvent(uint16_t type, const CObjectId& receiver, uint32_t first, uint32_t second, uint32_t third,
                 uint16_t value)
        : CKVEventBlock(kSize, type, receiver)
    {
        SetU32(14, first);
        SetU32(18, second);
        SetU32(22, third);
        SetU16(26, value);
    }
    uint16_t GetDataSize() const override { return kSize; }
};
