// The one rounding rule the shared world uses: nearest integer, halves to even.
#pragma once
#include <cstdint>

/** Nearest integer with halves to even; saturates at the 32-bit range; NaN gives 0. */
int32_t RoundHalfEven(double value);
/** Truncates toward zero; out-of-range values stop at the 32-bit bounds, NaN gives 0. */
int32_t TruncateToInt(double value);
