// The one record a division's value summary is built in.
#pragma once
#include <cstdint>

#include "core/GameDate.h"

/** What the computer opponent reads of one division; every summary call overwrites it. */
struct CDivisionValueSummary {
    uint32_t zero = 0;
    /** 164: no country. */
    uint32_t country = 164;
    /** V0..V4 air attacks, V5 anti-air fire, V6..V7 air losses, V8 hard and V9 soft target,
     *  V10 naval value, V11 transport capacity. */
    float values[12] = {};
    uint32_t air_mark = 0;
    uint32_t land_mark = 0;
    uint32_t naval_mark = 0;
    CGameDate date;
};

extern CDivisionValueSummary DivisionValueSummary;

/** Back to the start-up state: country 164, everything else 0. */
void ResetDivisionValueSummary();
