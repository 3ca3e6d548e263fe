// Makes the sample world's music: a 20-second tune of our own (a melody over a bass and a
// snare, synthesised at 48 kHz in stereo), encoded as MP3 into <game folder>/music/sample_theme.mp3.
// Run once to make the file again; the game itself only decodes it.
//
//   musicgen <game folder>
#include <lame/lame.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// The sample rate serves both sides of the tool: Tune() spaces its samples by it, and main() gives
// it to the encoder as input and output rate, so pitch and length stay right when it changes.
constexpr int kRate = 48000;
constexpr int kSeconds = 20;
constexpr double kPi = 3.14159265358979323846;

// Equal temperament: twelve steps double the frequency. 0 gives 440 Hz, -12 gives 220 Hz and -7
// about 293.7 Hz, the D the melody starts on.
double NoteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// One voice: a few harmonics under an attack and a decay.
double Voice(double hz, double t, double length, double brightness)
{
    // Outside its length a note is silent. The melody passes 95% of a beat, so with half-second
    // beats each note leaves a 25 ms gap before the next.
    if (t < 0 || t >= length)
        return 0;
    // Three factors: a rise to full level in 1/80 s, an exponential decay, and a fall to zero over
    // the last 1/40 s. Starting and ending at zero keeps the notes from clicking.
    const double env = std::min(1.0, t * 80.0) * std::exp(-t * 2.5) * std::min(1.0, (length - t) * 40.0);
    double v = 0;
    for (int h = 1; h <= 4; ++h)
        v += std::sin(2 * kPi * hz * h * t) * std::pow(brightness, h - 1) / h;
    // Harmonic h has the weight brightness^(h-1)/h: at 0.5 that is 1, 0.25, 0.083 and 0.031. The
    // sum can pass 1, so Tune() scales and clamps the mix.
    return v * env;
}

std::vector<int16_t> Tune()
{
    // A march in D minor, two beats a second: melody notes as semitones from A4 (99 rests).
    const int melody[] = {-7, -7, -4, -2, 0, -2, -4, -7, -5, -5, -2, 0, 1, 0, -2, -5,
                          -7, -4, 0, 3,  5, 3,  0, -4, -2, 0,  -2, -4, -5, -7, 99, 99,
                          -7, -7, -4, -2, 0, 3, 5, 7, 5, 3, 0, -2, -4, -5, -7, 99};
    const int bass[] = {-31, -26, -29, -24, -31, -26, -28, -24, -33, -28, -31, -26};
    const int beats = static_cast<int>(sizeof melody / sizeof melody[0]);
    // At most 40 beats share the 20 seconds, so a beat lasts at least 0.5 s; a table of fewer
    // notes would stretch its beats to fill the time.
    const double beat = static_cast<double>(kSeconds) / (beats > 40 ? 40 : beats);
    // Left and right samples alternate: 48000 * 20 * 2 = 1,920,000 values, two for each moment.
    std::vector<int16_t> out(static_cast<size_t>(kRate) * kSeconds * 2);
    uint32_t noise = 12345;
    for (size_t i = 0; i < out.size() / 2; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const int b = static_cast<int>(t / beat);
        const double inBeat = t - b * beat;
        double lead = 0, low = 0, drum = 0;
        if (b < beats && melody[b] != 99)
            lead = Voice(NoteHz(melody[b]), inBeat, beat * 0.95, 0.5);
        const int bar = b / 4;
        // The bass holds one note for a four-beat bar, so its time runs from the start of the bar,
        // not of the beat.
        low = Voice(NoteHz(bass[bar % 12]), t - bar * 4 * beat, beat * 4, 0.3) * 0.8;
        // A congruential generator that relies on unsigned wrap-around. Its fixed seed makes the
        // samples the same on each run; the top 24 bits, divided by 2^23 and less 1, lie in [-1,
        // 1).
        noise = noise * 1664525u + 1013904223u;
        const double n = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
        if (b % 2 == 1)
            drum = n * std::exp(-inBeat * 30.0) * 0.35;
        // The tune fades in over 1/20 s and out over the last 2/3 s.
        const double fade = std::min(1.0, (kSeconds - t) * 1.5) * std::min(1.0, t * 20.0);
        const double left = (lead * 0.45 + low * 0.35 + drum * 0.2) * fade;
        const double right = (lead * 0.35 + low * 0.35 + drum * 0.3) * fade;
        // Clamping comes before the scaling, so no sample exceeds 24000 in size and the cast to 16
        // bits cannot overflow.
        out[2 * i] = static_cast<int16_t>(std::lround(std::max(-1.0, std::min(1.0, left)) * 24000.0));
        out[2 * i + 1] = static_cast<int16_t>(std::lround(std::max(-1.0, std::min(1.0, right)) * 24000.0));
    }
    return out;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: musicgen <game folder>\n");
        return 2;
    }
    const std::vector<int16_t> pcm = Tune();
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, 2);
    lame_set_brate(lame, 96);
    lame_set_quality(lame, 5);
    // No tag frame: the file holds sound frames only.
    lame_set_bWriteVbrTag(lame, 0);
    id3tag_init(lame);
    if (lame_init_params(lame) < 0) {
        std::fprintf(stderr, "musicgen: the encoder refused its settings\n");
        return 1;
    }
    // Room for the worst case: two bytes for each stereo frame plus a fixed reserve, more than the
    // 1.25 bytes a frame plus 7200 that LAME asks for.
    std::vector<unsigned char> mp3(pcm.size() + 7200 + 65536);
    const int frames = static_cast<int>(pcm.size() / 2);
    // LAME counts samples per channel here, hence half of pcm.size().
    int bytes = lame_encode_buffer_interleaved(lame, const_cast<short*>(pcm.data()), frames, mp3.data(),
                                               static_cast<int>(mp3.size()));
    if (bytes < 0) {
        std::fprintf(stderr, "musicgen: encoding failed (%d)\n", bytes);
        return 1;
    }
    // The encoder holds back its last frames; the flush appends them behind the bytes already
    // written and has to come before lame_close().
    const int tail = lame_encode_flush(lame, mp3.data() + bytes, static_cast<int>(mp3.size()) - bytes);
    lame_close(lame);
    if (tail < 0)
        return 1;
    bytes += tail;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "music";
    // An error here is not reported by itself: if the folder cannot be made, the fopen() below
    // fails and gives the message.
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / "sample_theme.mp3").string();
    FILE* f = std::fopen(path.c_str(), "wb");
    // fclose() belongs to the test because buffered bytes may reach the disk only then, and a full
    // disk would show up there.
    if (!f || std::fwrite(mp3.data(), 1, static_cast<size_t>(bytes), f) != static_cast<size_t>(bytes) || std::fclose(f) != 0) {
        std::fprintf(stderr, "musicgen: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s: %d bytes\n", path.c_str(), bytes);
    return 0;
}
