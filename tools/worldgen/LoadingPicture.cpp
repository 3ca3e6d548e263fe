// The picture start-up shows while it loads (gfx\load_1024.bmp): a night globe's grid over a dark
// sky, framed by two gold rules, the size of the smallest screen.
#include <cmath>
#include <cstdint>

#include "BmpWriter.h"

bool WriteLoadingPicture()
{
    using bmpwriter::Rgb;
    const int32_t w = 1024, h = 768;
    bmpwriter::Canvas c(w, h, Rgb{0, 0, 0});
    for (int32_t y = 0; y < h; ++y)
        c.Rect(0, y, w, y + 1, Rgb{uint8_t(8 + y / 48), uint8_t(14 + y / 36), uint8_t(30 + y / 16)});
    // The globe: a disc a little lighter than the sky, its meridians and parallels in faint blue
    // (square roots only, so that every machine makes the same picture).
    const int32_t cx = 512, cy = 384, r = 300;
    static const int32_t kParallels[] = {0, 78, 150, 212, 260, 290};
    for (int32_t dy = -r; dy <= r; ++dy) {
        const int32_t half = static_cast<int32_t>(std::sqrt(static_cast<double>(r * r - dy * dy)));
        bool parallel = false;
        for (const int32_t p : kParallels)
            parallel = parallel || dy == p || dy == -p;
        for (int32_t dx = -half; dx <= half; ++dx) {
            bool line = parallel;
            for (int32_t k = -5; k <= 5 && !line && half > 0; ++k)
                line = dx == k * half / 6;
            // Darker toward the rim.
            const int32_t shade = 256 - 128 * (dx * dx + dy * dy) / (r * r);
            c.Set(cx + dx, cy + dy,
                  line ? Rgb{uint8_t(20 + 70 * shade / 256), uint8_t(30 + 110 * shade / 256), uint8_t(40 + 170 * shade / 256)}
                       : Rgb{uint8_t(10 + 16 * shade / 256), uint8_t(16 + 30 * shade / 256), uint8_t(30 + 60 * shade / 256)});
        }
    }
    c.Rect(0, 40, w, 43, Rgb{196, 170, 96});
    c.Rect(0, h - 43, w, h - 40, Rgb{196, 170, 96});
    return c.SaveAs("gfx/load_1024.bmp");
}
