// Reads back what the headless sound device wrote: a 48 kHz stereo 16-bit WAV file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace qvtest {

struct Capture {
    uint32_t rate = 0;
    uint16_t channels = 0;
    std::vector<int16_t> samples;  // interleaved
    size_t frames() const { return channels ? samples.size() / channels : 0; }
    int16_t left(size_t frame) const { return frame < frames() ? samples[frame * channels] : 0; }
    int16_t right(size_t frame) const { return frame < frames() ? samples[frame * channels + channels - 1] : 0; }
};

/** The samples of the sink's file; empty when it is not the 44-byte-header file the sink writes. */
inline Capture ReadCapture(const std::string& path)
{
    Capture c;
    const std::string bytes = ReadFile(path);
    auto u = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
        return v;
    };
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(36, 4, "data") != 0)
        return c;
    c.channels = static_cast<uint16_t>(u(22, 2));
    c.rate = u(24, 4);
    const size_t data = std::min<size_t>(u(40, 4), bytes.size() - 44);
    for (size_t i = 0; i + 1 < data; i += 2)
        c.samples.push_back(static_cast<int16_t>(u(44 + i, 2)));
    return c;
}

}  // namespace qvtest
