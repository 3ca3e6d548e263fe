// Game time: 24 hours, 30 days, 12 months; also used as a span of time.
#pragma once
#include <cstdint>

#pragma pack(push, 1)
/** {i8 hour, i8 day, i8 month, reserved byte, i16 year}: 6 bytes, also the event stamp's layout. */
struct CGameDate {
    int8_t hour = 0;
    int8_t day = 0;
    int8_t month = 0;
    uint8_t reserved = 0;
    int16_t year = 0;
};
#pragma pack(pop)
static_assert(sizeof(CGameDate) == 6, "CGameDate travels and is saved as 6 bytes");
