// The sample world's sounds and its in-game video: the 34 effects start-up loads (sfx\wave, 16-bit
// mono 22050 Hz PCM, synthesised: clicks, thuds, shots, engines), the music playlists that name the
// tune tools/musicgen makes, and a short uncompressed AVI under InGameStream. All our own making.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

bool Save(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// A small generator of our own: the sounds are the same on every run.
struct Noise {
    uint32_t state;
    double Next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
};

enum class Kind { Click, Thud, Shot, Engine, Tone };

struct Effect {
    const char* name;
    Kind kind;
    int ms;
    double pitch;  // Hz of the body
};

// Start-up's table, in its order: a missing file would shift every later id.
const Effect kEffects[34] = {
    {"CBA1", Kind::Thud, 320, 48},   {"CBA2", Kind::Thud, 360, 42},   {"CBA3", Kind::Thud, 300, 55},
    {"CGFB1", Kind::Thud, 260, 70},  {"CGFB2", Kind::Thud, 240, 80},  {"CGFB3", Kind::Thud, 280, 65},
    {"CGFI1", Kind::Shot, 90, 900},  {"CGFI2", Kind::Shot, 110, 700}, {"CGFI3", Kind::Shot, 80, 1100},
    {"CGFP1", Kind::Shot, 140, 400}, {"CGFP2", Kind::Shot, 160, 350}, {"CGFP3", Kind::Shot, 150, 450},
    {"CGFT1", Kind::Thud, 220, 90},  {"CGFT2", Kind::Thud, 240, 100}, {"CNB1", Kind::Thud, 300, 60},
    {"CRI1", Kind::Shot, 120, 600},  {"CRTA", Kind::Engine, 300, 60}, {"CSA1", Kind::Engine, 380, 110},
    {"CSA2", Kind::Engine, 400, 130}, {"GBME", Kind::Tone, 150, 660}, {"GCMI", Kind::Click, 40, 2000},
    {"GEC1", Kind::Click, 50, 1500}, {"GFB1", Kind::Tone, 120, 440},  {"GMWO", Kind::Tone, 180, 520},
    {"GSB1", Kind::Click, 30, 2500}, {"GVC1", Kind::Tone, 200, 784},  {"UAFM1", Kind::Engine, 200, 150},
    {"UAFS1", Kind::Engine, 180, 170}, {"UAM1", Kind::Tone, 120, 330}, {"UAS1", Kind::Tone, 100, 392},
    {"UNM1", Kind::Tone, 140, 294},  {"UNS1", Kind::Tone, 110, 349},  {"UTFR", Kind::Click, 60, 1200},
    {"UUFB", Kind::Click, 70, 900}};

std::vector<int16_t> Synthesise(const Effect& e, uint32_t seed)
{
    const int rate = 22050;
    const int n = (rate * e.ms + 999) / 1000;  // at least the effect's length
    const double pi = 3.14159265358979323846;
    Noise noise{seed};
    std::vector<int16_t> out(static_cast<size_t>(n));
    double low = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double left = 1.0 - static_cast<double>(i) / n;  // 1 down to 0
        double v = 0;
        switch (e.kind) {
        case Kind::Click:
            v = std::exp(-t * 120.0) * (std::sin(2 * pi * e.pitch * t) * 0.7 + noise.Next() * 0.3);
            break;
        case Kind::Thud: {
            // A falling low tone under filtered noise.
            low += (noise.Next() - low) * 0.08;
            const double f = e.pitch * (1.0 + 1.5 * std::exp(-t * 20.0));
            v = std::exp(-t * 9.0) * (std::sin(2 * pi * f * t) * 0.6 + low * 1.6);
            break;
        }
        case Kind::Shot:
            low += (noise.Next() - low) * (e.pitch / 2000.0);
            v = std::exp(-t * 35.0) * (low * 1.5 + noise.Next() * 0.25);
            break;
        case Kind::Engine: {
            const double saw = std::fmod(t * e.pitch, 1.0) * 2.0 - 1.0;
            v = (saw * 0.4 + std::sin(2 * pi * e.pitch * 0.5 * t) * 0.3 + noise.Next() * 0.1) *
                std::min(1.0, t * 40.0) * std::min(1.0, left * 6.0);
            break;
        }
        case Kind::Tone:
            v = (std::sin(2 * pi * e.pitch * t) * 0.5 + std::sin(2 * pi * e.pitch * 2 * t) * 0.15) *
                std::min(1.0, t * 400.0) * std::exp(-t * 12.0);
            break;
        }
        v *= std::min(1.0, left * 40.0);  // no click at the end
        const double s = std::max(-1.0, std::min(1.0, v)) * 26000.0;
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(s));
    }
    return out;
}

std::vector<uint8_t> Wave(const std::vector<int16_t>& pcm)
{
    std::vector<uint8_t> out;
    const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    PutTag(out, "RIFF");
    Put(out, 36 + bytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, 1, 2);
    Put(out, 22050, 4);
    Put(out, 44100, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    PutTag(out, "data");
    Put(out, bytes, 4);
    for (int16_t s : pcm)
        Put(out, static_cast<uint16_t>(s), 2);
    return out;
}

// Lines end with CR LF, as the game's own text files do.
bool SaveText(const std::string& path, const std::string& lines)
{
    std::string text;
    for (char c : lines) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return Save(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// An AVI of 8 frames of 64 x 48 pixels, 24-bit, uncompressed, 10 frames a second, with a PCM track.
std::vector<uint8_t> SampleVideo()
{
    const uint32_t w = 64, h = 48, frames = 8, frameBytes = w * h * 3;
    const uint32_t audioRate = 22050, audioFrames = audioRate * frames / 10;
    std::vector<uint8_t> strlVideo, strlAudio, movi;
    // Video stream header and format.
    PutTag(strlVideo, "strl");
    PutTag(strlVideo, "strh");
    Put(strlVideo, 56, 4);
    PutTag(strlVideo, "vids");
    PutTag(strlVideo, "DIB ");
    Put(strlVideo, 0, 4);                        // flags
    Put(strlVideo, 0, 4);                        // priority, language
    Put(strlVideo, 0, 4);                        // initial frames
    Put(strlVideo, 1, 4);                        // scale
    Put(strlVideo, 10, 4);                       // rate
    Put(strlVideo, 0, 4);                        // start
    Put(strlVideo, frames, 4);                   // length
    Put(strlVideo, frameBytes, 4);               // suggested buffer
    Put(strlVideo, 0xffffffffu, 4);              // quality
    Put(strlVideo, 0, 4);                        // sample size
    Put(strlVideo, 0, 4);
    Put(strlVideo, (h << 16) | w, 4);            // frame rectangle
    PutTag(strlVideo, "strf");
    Put(strlVideo, 40, 4);
    Put(strlVideo, 40, 4);
    Put(strlVideo, w, 4);
    Put(strlVideo, h, 4);
    Put(strlVideo, 1, 2);
    Put(strlVideo, 24, 2);
    Put(strlVideo, 0, 4);  // uncompressed
    Put(strlVideo, frameBytes, 4);
    Put(strlVideo, 0, 4);
    Put(strlVideo, 0, 4);
    Put(strlVideo, 0, 4);
    Put(strlVideo, 0, 4);
    // Audio stream header and format.
    PutTag(strlAudio, "strl");
    PutTag(strlAudio, "strh");
    Put(strlAudio, 56, 4);
    PutTag(strlAudio, "auds");
    Put(strlAudio, 0, 4);
    Put(strlAudio, 0, 4);
    Put(strlAudio, 0, 4);
    Put(strlAudio, 0, 4);
    Put(strlAudio, 1, 4);
    Put(strlAudio, audioRate, 4);
    Put(strlAudio, 0, 4);
    Put(strlAudio, audioFrames, 4);
    Put(strlAudio, audioRate * 2, 4);
    Put(strlAudio, 0xffffffffu, 4);
    Put(strlAudio, 2, 4);
    Put(strlAudio, 0, 4);
    Put(strlAudio, 0, 4);
    PutTag(strlAudio, "strf");
    Put(strlAudio, 16, 4);
    Put(strlAudio, 1, 2);
    Put(strlAudio, 1, 2);
    Put(strlAudio, audioRate, 4);
    Put(strlAudio, audioRate * 2, 4);
    Put(strlAudio, 2, 2);
    Put(strlAudio, 16, 2);
    // The frames: a bar that moves right over a colour that changes from frame to frame, rows from the bottom.
    PutTag(movi, "movi");
    const double pi = 3.14159265358979323846;
    for (uint32_t f = 0; f < frames; ++f) {
        PutTag(movi, "00db");
        Put(movi, frameBytes, 4);
        for (uint32_t y = 0; y < h; ++y) {
            for (uint32_t x = 0; x < w; ++x) {
                const bool bar = x / 8 == f;
                movi.push_back(static_cast<uint8_t>(bar ? 255 : 32 * f));          // blue
                movi.push_back(static_cast<uint8_t>(bar ? 255 : 4 * y));           // green
                movi.push_back(static_cast<uint8_t>(bar ? 255 : 255 - 32 * f));    // red
            }
        }
        PutTag(movi, "01wb");
        const uint32_t part = audioFrames / frames;
        Put(movi, part * 2, 4);
        for (uint32_t i = 0; i < part; ++i) {
            const double t = static_cast<double>(f * part + i) / audioRate;
            const double v = std::sin(2 * pi * (220.0 + 55.0 * f) * t) * 8000.0;
            Put(movi, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))), 2);
        }
    }
    std::vector<uint8_t> hdrl;
    PutTag(hdrl, "hdrl");
    PutTag(hdrl, "avih");
    Put(hdrl, 56, 4);
    Put(hdrl, 100000, 4);  // microseconds a frame
    Put(hdrl, frameBytes * 10, 4);
    Put(hdrl, 0, 4);
    Put(hdrl, 0, 4);  // flags: no index
    Put(hdrl, frames, 4);
    Put(hdrl, 0, 4);
    Put(hdrl, 2, 4);  // streams
    Put(hdrl, frameBytes, 4);
    Put(hdrl, w, 4);
    Put(hdrl, h, 4);
    for (int i = 0; i < 4; ++i)
        Put(hdrl, 0, 4);
    for (auto* strl : {&strlVideo, &strlAudio}) {
        PutTag(hdrl, "LIST");
        Put(hdrl, static_cast<uint32_t>(strl->size()), 4);
        hdrl.insert(hdrl.end(), strl->begin(), strl->end());
    }
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    Put(out, static_cast<uint32_t>(4 + 8 + hdrl.size() + 8 + movi.size()), 4);
    PutTag(out, "AVI ");
    PutTag(out, "LIST");
    Put(out, static_cast<uint32_t>(hdrl.size()), 4);
    out.insert(out.end(), hdrl.begin(), hdrl.end());
    PutTag(out, "LIST");
    Put(out, static_cast<uint32_t>(movi.size()), 4);
    out.insert(out.end(), movi.begin(), movi.end());
    return out;
}

}  // namespace

bool WriteSounds()
{
    for (int i = 0; i < 34; ++i)
        if (!Save(std::string("sfx/wave/") + kEffects[i].name + ".wav", Wave(Synthesise(kEffects[i], 1234u + 77u * i))))
            return false;
    // Every list names the one tune of tools/musicgen; the scenario's nation U00 has its own list.
    for (const char* list : {"lobby.txt", "war.txt", "peace.txt", "sample_u00.txt"})
        if (!SaveText(std::string("music/") + list, "sample_theme\n"))
            return false;
    return Save("InGameStream/sample.avi", SampleVideo());
}
