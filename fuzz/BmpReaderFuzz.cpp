// Feeds arbitrary bytes as a BMP file to the bitmap reader, the palette reader and a surface
// image on a headless screen, then draws what was read: 8-bit images through the palette blit
// and in run-length form, 16-bit ones by the plain copy.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzGameFolder.h"
#include "graphics/Bitmap.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "graphics/RunLength.h"
#include "graphics/Screen.h"
#include "platform/HeadlessBackend.h"

namespace {
bool SetUp()
{
    qvfuzz::EnterFolder("bmp-fuzz", false);  // the debug log goes here too
    plat::Headless() = plat::HeadlessSettings{};
    BuildBlendTables();
    static CScreen screen(false);
    Screen = &screen;
    if (!screen.SetVideoMode(256, 128, 16, true))
        std::abort();
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = SetUp();
    (void)ready;
    FILE* f = std::fopen("fuzz.bmp", "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    CBitmap bitmap;
    bitmap.Load("fuzz.bmp");
    uint8_t table[1024];
    ReadBmpPalette("fuzz.bmp", table);

    CImage image("fuzz.bmp", CImageBase::kSystem, false);
    CImage* back = CScreen::backBuffer;
    const plat::Rect all{0, 0, image.width, image.height};
    image.zoom = size % 5;
    image.Blit(int32_t(size % 300) - 20, int32_t(size % 150) - 10, all, nullptr, back, nullptr);
    if (image.bits_per_pixel == 8 && image.CompressToRunLength(int32_t(size % 3) + 1)) {
        image.mode = CImageBase::kTranslucent;
        image.alpha = 16;
        image.Blit(-3, -3, all, nullptr, back, nullptr);
    }
    return 0;
}
