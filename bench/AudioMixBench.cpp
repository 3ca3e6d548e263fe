// The mixer's cost: 32 looping voices at 22050 Hz, resampled and mixed into one second of 48 kHz
// stereo in the sink's 10 ms pieces. core_share is the time taken over the second mixed (the
// target is under 1 % of one core); over_yardstick compares it with a plain loop that adds 32
// ready-made 48 kHz voices with a gain each into the same output, timed in the same run. load is
// the machine's one-minute load average while it ran.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/Audio.h"
#include "platform/Timer.h"

namespace {

constexpr int kVoices = 32;
constexpr size_t kPiece = 480;  // 10 ms at 48 kHz
constexpr int kPieces = 100;    // one second


std::vector<int16_t> Noise(size_t n, uint32_t seed)
{
    std::vector<int16_t> pcm(n);
    for (int16_t& s : pcm) {
        seed = seed * 1664525u + 1013904223u;
        s = static_cast<int16_t>((static_cast<int32_t>(seed >> 16) - 32768) / 8);
    }
    return pcm;
}

// The yardstick: no resampling, no state, no lock; a gain per side and a clamp per sample.
double YardstickSecond(const std::vector<std::vector<int16_t>>& voices, const std::vector<float>& left,
                       const std::vector<float>& right, std::vector<int16_t>& out, size_t& at)
{
    const auto start = std::chrono::steady_clock::now();
    for (int piece = 0; piece < kPieces; ++piece) {
        for (size_t f = 0; f < kPiece; ++f) {
            float l = 0, r = 0;
            for (int v = 0; v < kVoices; ++v) {
                const float s = voices[v][(at + f) % voices[v].size()];
                l += s * left[v];
                r += s * right[v];
            }
            out[2 * f] = static_cast<int16_t>(std::clamp(l, -32768.0f, 32767.0f));
            out[2 * f + 1] = static_cast<int16_t>(std::clamp(r, -32768.0f, 32767.0f));
        }
        at += kPiece;
        benchmark::DoNotOptimize(out.data());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Mix32VoicesOneSecond(benchmark::State& state)
{
    // Virtual time: nothing pulls the mixer but this loop.
    plat::UseVirtualTimers(true);
    plat::audio::SetHeadlessOutputFile("");
    auto device = plat::audio::OpenDevice();
    const std::vector<int16_t> pcm = Noise(22050, 99);
    std::vector<std::unique_ptr<plat::audio::SoundBuffer>> voices;
    std::vector<std::vector<int16_t>> ready;
    std::vector<float> left, right;
    for (int i = 0; i < kVoices; ++i) {
        voices.push_back(device->CreateBuffer(plat::audio::PcmFormat{1, 22050, 16}, pcm.data(), pcm.size() * 2));
        voices.back()->SetVolume(-100 * i);
        voices.back()->SetPan(i * 600 - 9000);
        voices.back()->SetFrequency(22050 + 37 * i);
        voices.back()->Play(true);
        ready.push_back(Noise(static_cast<size_t>(48000 + 7 * i), static_cast<uint32_t>(7 + i)));
        const float gain = static_cast<float>(plat::audio::GainOf(-100 * i));
        left.push_back(gain);
        right.push_back(gain * 0.5f);
    }
    std::vector<int16_t> out(kPiece * 2);

    // The work must be real: every voice sounding, none dropped, the output not silent.
    {
        double energy = 0;
        for (int piece = 0; piece < kPieces; ++piece) {
            device->GetMixer().Mix(out.data(), kPiece);
            for (int16_t s : out)
                energy += std::abs(static_cast<double>(s));
        }
        const plat::audio::MixerStats stats = device->GetMixer().Stats();
        if (stats.activeVoices != kVoices || stats.droppedPlays != 0 || energy == 0) {
            state.SkipWithError("the mixer did not mix 32 sounding voices");
            voices.clear();
            device.reset();
            plat::UseVirtualTimers(false);
            return;
        }
    }

    double mixSeconds = 0, yardSeconds = 0;
    size_t at = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int piece = 0; piece < kPieces; ++piece)
            device->GetMixer().Mix(out.data(), kPiece);
        mixSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(out.data());
        yardSeconds += YardstickSecond(ready, left, right, out, at);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["core_share"] = mixSeconds / n;  // seconds of one core per second of sound
    state.counters["over_yardstick"] = yardSeconds > 0 ? mixSeconds / yardSeconds : 0;
    state.counters["load"] = qvbench::LoadAverage();
    voices.clear();
    device.reset();
    plat::UseVirtualTimers(false);
}
BENCHMARK(BM_Mix32VoicesOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
