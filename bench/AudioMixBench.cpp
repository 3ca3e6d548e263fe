// The mixer's cost: 32 looping voices at 22050 Hz, resampled and mixed into one second of 48 kHz
// stereo in the sink's 10 ms pieces. The counter core_share is the time taken over the second
// mixed: the target is under 1 % of one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/Audio.h"
#include "platform/Timer.h"

namespace {

void BM_Mix32VoicesOneSecond(benchmark::State& state)
{
    // Virtual time: nothing pulls the mixer but this loop.
    plat::UseVirtualTimers(true);
    plat::audio::SetHeadlessOutputFile("");
    auto device = plat::audio::OpenDevice();
    std::vector<int16_t> pcm(22050);
    uint32_t seed = 99;
    for (int16_t& s : pcm) {
        seed = seed * 1664525u + 1013904223u;
        s = static_cast<int16_t>(seed >> 20);
    }
    std::vector<std::unique_ptr<plat::audio::SoundBuffer>> voices;
    for (int i = 0; i < 32; ++i) {
        voices.push_back(device->CreateBuffer(plat::audio::PcmFormat{1, 22050, 16}, pcm.data(), pcm.size() * 2));
        voices.back()->SetVolume(-100 * i);
        voices.back()->SetPan(i * 600 - 9000);
        voices.back()->SetFrequency(22050 + 37 * i);
        voices.back()->Play(true);
    }
    int16_t out[480 * 2];
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int piece = 0; piece < 100; ++piece)
            device->GetMixer().Mix(out, 480);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(out);
    }
    state.counters["core_share"] = seconds / static_cast<double>(state.iterations());
    voices.clear();
    device.reset();
    plat::UseVirtualTimers(false);
}
BENCHMARK(BM_Mix32VoicesOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
