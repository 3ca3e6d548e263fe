/*
 * Turns doubles into 32-bit integers, settling NaN and out-of-range input before the cast, whose
 * result would be undefined for them.
 */
#include "core/Rounding.h"

#include <cmath>

int32_t RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    // Done by hand so that no rounding mode left set by anybody can change the result.
    const double lower = std::floor(value);
    const double fraction = value - lower;
    double result = lower;
    // 2.5 has lower 2, which is even, and gives 2; 3.5 gives 4; -2.5 has lower -3, which is odd,
    // and gives -2.
    if (fraction > 0.5)
        result = lower + 1.0;
    else if (fraction == 0.5)
        result = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    if (result >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(result);
}

int32_t TruncateToInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}
