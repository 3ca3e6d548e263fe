// One 1024 x 768 frame of what the map shows over its picture: 2,000 visuals, 300 map sprites and
// 200 lines of 60 characters, next to a memcpy of the frame's bytes as a yardstick.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchWorld.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/RunLength.h"
#include "graphics/Screen.h"
#include "graphics/Sprite.h"
#include "graphics/Visual.h"
#include "map/WorldMap.h"
#include "platform/HeadlessBackend.h"

namespace {

/** n little-endian bytes of v; past the fourth, zeros (a shift of 32 bits or more is undefined). */
void Put(std::string& out, uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        out.push_back(i < 4 ? static_cast<char>(v >> (8 * i)) : '\0');
}

/** An 8-bit strip of 223 cells 14 high and 8 wide: a 5 x 9 block of ink and an advance of 7. */
std::string FontStrip()
{
    const int w = 8, h = 14 * 223;
    std::string out = "BM";
    // The pixels start at 54 + 1024 = 1078: 14 bytes of file header, 40 of info header, 256
    // palette entries of 4. With 8 x 3122 = 24976 pixels the file is 26054 bytes.
    Put(out, 54 + 1024 + uint32_t(w * h), 4);
    Put(out, 0, 4);
    Put(out, 54 + 1024, 4);
    Put(out, 40, 4);
    Put(out, w, 4);
    Put(out, h, 4);
    Put(out, 1, 2);
    Put(out, 8, 2);
    Put(out, 0, 4);
    Put(out, uint32_t(w * h), 4);
    Put(out, 0, 16);
    out.append(1024, '\0');
    // A BMP of positive height stores its bottom row first, hence the countdown. Rows must fill a
    // multiple of 4 bytes, and a width of 8 needs no padding.
    for (int row = h - 1; row >= 0; --row)
        for (int x = 0; x < w; ++x) {
            const int y = row % 14;
            out.push_back(static_cast<char>(x < 5 && y >= 3 && y < 12 ? 15 : (x < 7 ? 0 : 255)));
        }
    return out;
}

struct Frame {
    Frame()
    {
        std::filesystem::create_directories("gfx/fonts");
        // The temporary stream closes at the end of this statement, so the file is complete when
        // font.Load opens it.
        std::ofstream("gfx/fonts/bench.bmp", std::ios::binary) << FontStrip();
        plat::Headless() = plat::HeadlessSettings{};
        BuildBlendTables();
        screen = std::make_unique<CScreen>(false);
        if (!screen->SetVideoMode(1024, 768, 16, true) || !font.Load("bench.bmp", 14))
            std::abort();
        SetMapViewRect(0, 16, 1024, 752);
        CenterMapView(512, 400);
        for (int i = 0; i < 2000; ++i) {
            auto v = std::make_unique<CVisual>(32, 32, 16);
            // Colours run from 0x1234 up by one per visual, never zero, so the count of changed
            // pixels sees them.
            v->image->Fill(static_cast<uint16_t>(0x1234 + i));
            v->SetFrameCount(1);
            // The x values repeat after 1000 visuals and the y values after 740, so no pair
            // repeats within 2,000.
            v->SetPosition((i * 97) % 1000, (i * 53) % 740);
            visuals.push_back(std::move(v));
        }
        for (int i = 0; i < 300; ++i) {
            auto s = std::make_unique<CSprite>(64, 16, 8);
            uint8_t* p = s->image->Lock();
            // Four cells of 16 pixels, one for each frame set below. In each, columns 3 to 12 hold
            // 40 + y, that is 40 to 55, and the rest 0. The pixels must be in place before
            // CompressImage.
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 64; ++x)
                    p[y * s->image->pitch + x] = static_cast<uint8_t>(x % 16 > 2 && x % 16 < 13 ? 40 + y : 0);
            s->image->Unlock();
            s->SetFrameCount(4);
            s->CompressImage();
            s->SetPosition((i * 131) % 1000, 32 + (i * 71) % 700);
            sprites.push_back(std::move(s));
        }
    }
    ~Frame()
    {
        // The pictures go while the screen they were made under still stands.
        visuals.clear();
        sprites.clear();
        screen->Release();
        Screen = nullptr;
    }

    void Draw()
    {
        for (auto& v : visuals)
            v->Draw(0);
        for (auto& s : sprites)
            s->Draw(0);
        static const char* const kLine = "Quorvane 1939: 0123456789 the quick brown fox jumps over it";
        // At an advance of 7 the line's 59 characters take 413 pixels; from the furthest start,
        // 499, it ends at 912, inside the 1024 columns.
        for (int i = 0; i < 200; ++i)
            font.DrawText(kLine, (i * 37) % 500, (i * 19) % 750, CScreen::backBuffer, 0xFFFF);
    }

    qvbench::ScratchFolder folder{"qv-visuals-bench"};  // first: it goes last
    std::unique_ptr<CScreen> screen;
    CBitmapFont font;
    std::vector<std::unique_ptr<CVisual>> visuals;
    std::vector<std::unique_ptr<CSprite>> sprites;
};

void BM_VisualsFrame(benchmark::State& state)
{
    Frame frame;
    CScreen::backBuffer->Fill(0);
    frame.Draw();
    // The work is real: the pictures and the text reach the back buffer.
    uint8_t* p = CScreen::backBuffer->Lock();
    // Counted after a single draw on a zeroed buffer, outside the timed loop. The limit of 100,000
    // is about an eighth of the 786,432 pixels.
    size_t changed = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            uint16_t v;
            std::memcpy(&v, p + y * CScreen::backBuffer->pitch + x * 2, 2);
            changed += v != 0;
        }
    CScreen::backBuffer->Unlock();
    if (changed < 100000) {
        state.SkipWithError("the frame drew nothing");
        return;
    }
    for (auto _ : state) {
        frame.Draw();
        benchmark::ClobberMemory();
    }
    state.counters["changed_pixels"] = double(changed);
}
BENCHMARK(BM_VisualsFrame)->Unit(benchmark::kMillisecond);

void BM_VisualsMemcpyFrame(benchmark::State& state)
{
    // One frame of 16-bit pixels, 1,572,864 bytes. Filling both vectors here keeps their first
    // page touches out of the timing.
    std::vector<uint8_t> a(1024 * 768 * 2, 1), b(1024 * 768 * 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        // Together with the clobber this makes the copy count as used; otherwise the compiler
        // could drop it, as nothing reads b.
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_VisualsMemcpyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
