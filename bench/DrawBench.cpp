// One 1024 x 768 frame: a full-screen 16-bit copy, 200 zoomed palette sprites and 100 translucent
// run-length sprites, next to a memcpy of the frame's bytes as a yardstick.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "graphics/RunLength.h"
#include "graphics/Screen.h"
#include "platform/HeadlessBackend.h"

namespace {

// Sets up a headless 16-bit screen with a background and two kinds of sprite, and paints them in
// one fixed pattern per Draw call. The draw benchmark paints once untimed and counts the pixels
// that differ from the background before it times the same call. The memcpy benchmark shares
// nothing with it but the frame's size in bytes. The video mode has to be set before the
// background's colour is computed.
struct Frame {
    Frame()
    {
        plat::Headless() = plat::HeadlessSettings{};
        BuildBlendTables();
        screen = std::make_unique<CScreen>(false);
        if (!screen->SetVideoMode(1024, 768, 16, true))
            std::abort();
        map = std::make_unique<CImage>(1024, 768, 16, CImageBase::kSystem);
        map->Fill(RgbToPixel16(40, 120, 60));
        sprite = std::make_unique<CImage>(64, 64, 8, CImageBase::kSystem);
        runLength = std::make_unique<CImage>(96, 48, 8, CImageBase::kSystem);
        uint8_t* p = sprite->Lock();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                p[y * sprite->pitch + x] = static_cast<uint8_t>((x * 3 + y) % 200 + ((x + y) % 9 == 0 ? 0 : 2));
        sprite->Unlock();
        p = runLength->Lock();
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 96; ++x) {
                // Each 48-pixel half holds one disc of radius 20 (400 is 20 squared) in indices 20
                // to 27, with 0 around it. Column 60 gives dx = -12, the same as column 12.
                const int dx = x % 48 - 24, dy = y - 24;
                p[y * runLength->pitch + x] = dx * dx + dy * dy < 400 ? static_cast<uint8_t>(20 + (x & 7)) : 0;
            }
        runLength->Unlock();
        // The pixels are written through Lock first, as plain bytes by pitch; compression comes
        // after the last write.
        if (!runLength->CompressToRunLength(2))
            std::abort();
        runLength->mode = CImageBase::kTranslucent;
        runLength->alpha = 16;
        sprite->zoom = 1;
    }
    ~Frame()
    {
        screen->Release();
        // The global pointer is cleared before the members go. They are destroyed in reverse
        // order, so the images go before the screen object.
        Screen = nullptr;
    }

    void Draw()
    {
        CImage* back = CScreen::backBuffer;
        map->BlitAt(0, 0, back);
        // The steps scatter the sprites the same way in every frame, some over the edge: i = 10
        // gives x = 970, and 64 columns from there pass 1024.
        for (int i = 0; i < 200; ++i)
            sprite->BlitAt((i * 97) % 1000, (i * 53) % 740, back);
        // The source rectangle alternates between the two discs: columns 0 to 48 for even i, 48 to
        // 96 for odd i.
        for (int i = 0; i < 100; ++i)
            runLength->Blit((i * 131) % 1000 + 1, (i * 71) % 730, plat::Rect{48 * (i & 1), 0, 48 * (i & 1) + 48, 48},
                            nullptr, back, nullptr);
    }

    std::unique_ptr<CScreen> screen;
    std::unique_ptr<CImage> map, sprite, runLength;
};

void BM_DrawFrame(benchmark::State& state)
{
    Frame frame;
    // The work is real: the map reaches the back buffer, and the sprites change it.
    frame.Draw();
    const uint16_t clear = RgbToPixel16(40, 120, 60);
    uint8_t* p = CScreen::backBuffer->Lock();
    size_t changed = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            // The pitch counts bytes, hence x * 2; memcpy reads the 16-bit pixel without an
            // aliasing or alignment problem.
            uint16_t v;
            std::memcpy(&v, p + y * CScreen::backBuffer->pitch + x * 2, 2);
            changed += v != clear;
        }
    CScreen::backBuffer->Unlock();
    if (changed < 100000) {
        state.SkipWithError("the sprites drew nothing");
        return;
    }
    for (auto _ : state) {
        frame.Draw();
        benchmark::ClobberMemory();
    }
    state.counters["changed_pixels"] = double(changed);
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);

void BM_MemcpyFrame(benchmark::State& state)
{
    // Both buffers are filled here, so their memory is already touched when timing starts.
    std::vector<uint8_t> a(1024 * 768 * 2, 1), b(1024 * 768 * 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
