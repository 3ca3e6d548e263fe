// Small WAVE files built in memory, good or broken in one chosen way.
#pragma once
#include <cstdint>
#include <string>

namespace qvtest {

struct WaveLayout {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    uint32_t formatBytes = 16;  // the "fmt " chunk's size
    uint32_t frames = 441;
    int16_t level = 8000;       // every sample
    bool withData = true;
    uint32_t dataSizeExtra = 0; // the "data" chunk claims this many bytes more than it has
    int32_t riffSizeDelta = 0;  // added to the RIFF size
    bool oddChunkFirst = false; // a 3-byte chunk, padded to 4, before the format
};

inline void PutWaveLe(std::string& out, uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}

inline std::string MakeWave(const WaveLayout& w)
{
    std::string body = "WAVE";
    if (w.oddChunkFirst) {
        body += "note";
        PutWaveLe(body, 3, 4);
        body += "abc";
        body.push_back('\0');
    }
    body += "fmt ";
    PutWaveLe(body, w.formatBytes, 4);
    std::string format;
    PutWaveLe(format, w.formatTag, 2);
    PutWaveLe(format, w.channels, 2);
    PutWaveLe(format, w.rate, 4);
    PutWaveLe(format, w.rate * w.channels * (w.bits / 8u), 4);
    PutWaveLe(format, w.channels * (w.bits / 8u), 2);
    PutWaveLe(format, w.bits, 2);
    format.resize(w.formatBytes, '\0');
    body += format;
    if (w.withData) {
        std::string data;
        for (uint32_t i = 0; i < w.frames * w.channels; ++i) {
            if (w.bits == 8)
                data.push_back(static_cast<char>(128 + w.level / 256));
            else
                PutWaveLe(data, static_cast<uint16_t>(w.level), 2);
        }
        body += "data";
        PutWaveLe(body, data.size() + w.dataSizeExtra, 4);
        body += data;
    }
    std::string out = "RIFF";
    PutWaveLe(out, static_cast<uint32_t>(static_cast<int64_t>(body.size()) + w.riffSizeDelta), 4);
    return out + body;
}

}  // namespace qvtest
