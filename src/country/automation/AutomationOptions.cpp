/*
 * Keeps a private copy of 104 settings bytes and serves it as signed 32-bit words, addressed by
 * their position in the full block rather than in the copy. Loading replaces the whole copy, while
 * single reads and writes share one check of range and alignment.
 */
#include "country/automation/AutomationOptions.h"

#include <cstring>

namespace {

uint8_t g_options[kAutomationOptionsEnd - kAutomationOptionsFirst] = {};

bool IsOptionWord(int offset)
{
    // 910 passes, being one whole word past 906; 908 fails.
    return offset >= kAutomationOptionsFirst && offset + 4 <= kAutomationOptionsEnd &&
           (offset - kAutomationOptionsFirst) % 4 == 0;
}

}  // namespace

void SetAutomationOptions(const uint8_t* block, size_t size)
{
    std::memset(g_options, 0, sizeof g_options);
    if (!block || size <= size_t(kAutomationOptionsFirst))
        return;
    size_t count = size - size_t(kAutomationOptionsFirst);
    if (count > sizeof g_options)
        count = sizeof g_options;
    std::memcpy(g_options, block + kAutomationOptionsFirst, count);
}

int32_t GetAutomationOption(int offset)
{
    if (!IsOptionWord(offset))
        return 0;
    const uint8_t* b = g_options + (offset - kAutomationOptionsFirst);
    // Assembled byte by byte, so the machine's own byte order does not matter.
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

void SetAutomationOption(int offset, int32_t value)
{
    if (!IsOptionWord(offset))
        return;
    uint8_t* b = g_options + (offset - kAutomationOptionsFirst);
    const uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        b[i] = uint8_t(v >> (8 * i));
}

void ClearAutomationOptions() { std::memset(g_options, 0, sizeof g_options); }
