// Texts the battle reports and the battle history build from the localised format texts.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/Format.h"

/**
 * Appends the format with its arguments, the string growing as the text needs; a mod text with a
 * conversion that does not fit its arguments is written as it stands.
 */
template <typename... Args>
void AppendFormattedText(std::string& out, const char* format, const Args&... args)
{
    if (!format)
        return;
    std::vector<char> buffer(256);
    for (;;) {
        FormatText(buffer.data(), buffer.size(), format, args...);
        const size_t length = std::char_traits<char>::length(buffer.data());
        if (length + 1 < buffer.size() || buffer.size() >= (size_t(1) << 20)) {
            out.append(buffer.data(), length);
            return;
        }
        buffer.resize(buffer.size() * 2);
    }
}
