/*
 * Publishes the description tables, included into an unnamed namespace, as pointer and length
 * pairs, and writes numbers as short decimal text. The writer lets snprintf do the rounding, then
 * lays out the digits itself through Put, which drops what does not fit.
 */
#include "events/describe/DescriptionRows.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace describe {
namespace {

#include "events/describe/DescriptionRows.inc"

// clang-format off
const int16_t kHandRowCodes[] = {
    1, 6, 8, 17, 18, 23, 24, 25, 26, 27, 28, 29, 30, 39, 42, 43, 56, 60, 61, 66, 70, 71, 72, 73, 79, 99,
    103, 104, 119, 120, 141, 142, 143, 145, 147, 159, 160, 215, 221, 222, 223, 224, 233, 234, 235, 239, 240,
    243, 247, 248, 251, 254, 255, 265, 273, 278, 280, 281, 289, 291, 292, 293, 294, 295, 296, 297, 304,
    308, 309, 310, 311, 312, 313, 314, 315, 316, 317,
};
// clang-format on

void Put(char* out, size_t capacity, size_t& at, char c)
{
    // Keeps one byte free for the terminator, so `at` stays below a non-zero capacity and the
    // final write is in bounds.
    if (at + 1 < capacity)
        out[at++] = c;
}

}  // namespace

// The header's extern declarations give these const pointers and counts external linkage; without
// that include they would be local to this file.
const PlainRow* const PlainRows = kPlainRows;
const size_t PlainRowCount = std::size(kPlainRows);
const ModelRow* const ModelRows = kModelRows;
const size_t ModelRowCount = std::size(kModelRows);
const ModifierRow* const ModifierRows = kModifierRows;
const size_t ModifierRowCount = std::size(kModifierRows);
const int16_t* const HandRowCodes = kHandRowCodes;
const size_t HandRowCount = std::size(kHandRowCodes);

void WriteFiveDigits(double value, char* out, size_t capacity)
{
    if (capacity == 0)
        return;
    size_t at = 0;
    if (!std::isfinite(value)) {
        const char* word = std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
        while (*word)
            Put(out, capacity, at, *word++);
        out[at] = '\0';
        return;
    }
    // The five digits, correctly rounded, and the decimal exponent they come with.
    char scientific[32];
    // Rounding comes before the exponent is read, so a carry can change the layout: 99999.9
    // becomes 1.0000e+05 and ends as "1.e+005".
    std::snprintf(scientific, sizeof scientific, "%.4e", std::fabs(value));
    char digits[5];
    digits[0] = scientific[0];
    for (int i = 1; i < 5; ++i)
        digits[i] = scientific[i + 1];
    // Index 6 holds the 'e', so parsing starts at the exponent's sign.
    const int exponent = std::atoi(scientific + 7);
    int used = 5;  // digits kept once the trailing zeros of the fraction go
    if (value < 0.0)
        Put(out, capacity, at, '-');
    if (exponent >= -1 && exponent <= 4) {
        const int whole = exponent >= 0 ? exponent + 1 : 0;
        // Stopping at `whole` protects integer zeros: 100 keeps three digits and gives "100.",
        // while zero gives "0.".
        while (used > whole && digits[used - 1] == '0')
            --used;
        // Only exponent -1 gets here: 0.25 has digits 25000, trimmed to 25, and gives "0.25".
        if (whole == 0)
            Put(out, capacity, at, '0');
        for (int i = 0; i < whole; ++i)
            Put(out, capacity, at, digits[i]);
        Put(out, capacity, at, '.');
        for (int i = whole; i < used; ++i)
            Put(out, capacity, at, digits[i]);
    } else {
        while (used > 1 && digits[used - 1] == '0')
            --used;
        Put(out, capacity, at, digits[0]);
        Put(out, capacity, at, '.');
        for (int i = 1; i < used; ++i)
            Put(out, capacity, at, digits[i]);
        char tail[16];
        std::snprintf(tail, sizeof tail, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
        for (const char* p = tail; *p; ++p)
            Put(out, capacity, at, *p);
    }
    out[at] = '\0';
}

}  // namespace describe
