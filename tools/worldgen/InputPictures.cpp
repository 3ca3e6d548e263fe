// The input widgets' and sidebar pages' pictures: the drop-down buttons (light and dark), the save
// and load panel's button, the slider's cap marks, the password panel, the sidebar's panels,
// navigation buttons and marks, and the portrait placeholder with the portraits' palette.
// Buttons are strips of four frames (normal, highlighted, pressed, disabled) on pure green.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Bmp;
using bmpwriter::Rgb;
using bmpwriter::Save;

constexpr Rgb kKey{0, 255, 0};

using bmpwriter::Canvas;

Rgb Shift(Rgb a, int d)
{
    auto c = [&](int v) { return uint8_t(std::min(255, std::max(0, v + d))); };
    return {c(a.r), c(a.g), c(a.b)};
}

/** Frame k of a four-frame strip: the face lighter when highlighted, grey when disabled, the
 *  bevel reversed when pressed. */
void Bevel(Canvas& p, int32_t x0, int32_t fw, Rgb face, int k)
{
    const Rgb f = k == 1 ? Shift(face, 30) : k == 3 ? Rgb{130, 130, 130} : face;
    const Rgb light = Shift(f, 55), dark = Shift(f, -75);
    p.Rect(x0, 0, x0 + fw, p.h, f);
    p.Rect(x0, 0, x0 + fw, 1, k == 2 ? dark : light);
    p.Rect(x0, 0, x0 + 1, p.h, k == 2 ? dark : light);
    p.Rect(x0, p.h - 1, x0 + fw, p.h, k == 2 ? light : dark);
    p.Rect(x0 + fw - 1, 0, x0 + fw, p.h, k == 2 ? light : dark);
}

/** A triangle pointing down (dir 0), right (1) or left (2), centred in the frame. */
void Arrow(Canvas& p, int32_t x0, int32_t fw, int dir, Rgb ink)
{
    const int32_t cx = x0 + fw / 2, cy = p.h / 2;
    for (int32_t i = 0; i < 5; ++i)
        for (int32_t j = -i; j <= i; ++j) {
            if (dir == 0)
                p.Set(cx + j, cy + 2 - i, ink);
            else if (dir == 1)
                p.Set(cx + 2 - i, cy + j, ink);
            else
                p.Set(cx - 2 + i, cy + j, ink);
        }
}

bool DropDownButton(const std::string& path, Rgb face, Rgb edge, Rgb ink)
{
    Canvas p(4 * 18, 18, kKey);
    for (int k = 0; k < 4; ++k) {
        Bevel(p, k * 18, 18, face, k);
        p.Outline(k * 18, 0, k * 18 + 18, 18, edge);
        Arrow(p, k * 18, 18, 0, k == 3 ? Rgb{90, 90, 90} : ink);
    }
    return p.SaveAs(path);
}

bool NavigationButton(const std::string& path, int dir)
{
    Canvas p(4 * 22, 18, kKey);
    for (int k = 0; k < 4; ++k) {
        Bevel(p, k * 22, 22, {150, 130, 80}, k);
        Arrow(p, k * 22, 22, dir, k == 3 ? Rgb{80, 80, 80} : Rgb{30, 24, 10});
    }
    return p.SaveAs(path);
}

bool Panel(const std::string& path, int32_t w, int32_t h, Rgb top, Rgb bottom, Rgb edge)
{
    Canvas p(w, h, top);
    for (int32_t y = 0; y < h; ++y) {
        auto lerp = [&](uint8_t a, uint8_t b) { return uint8_t(a + (int32_t(b) - a) * y / std::max(1, h - 1)); };
        p.Rect(0, y, w, y + 1, Rgb{lerp(top.r, bottom.r), lerp(top.g, bottom.g), lerp(top.b, bottom.b)});
    }
    p.Outline(0, 0, w, h, edge);
    return p.SaveAs(path);
}

/** A vertical mark of the slider's limit: a bar with a notch, key around. */
bool Cap(const std::string& path, Rgb colour)
{
    Canvas p(7, 20, kKey);
    p.Rect(2, 0, 5, 20, colour);
    p.Rect(0, 0, 7, 3, colour);
    p.Rect(0, 17, 7, 20, colour);
    return p.SaveAs(path);
}

/** Frames of small symbols: a filled disc of its own colour each. */
bool Marks(const std::string& path, int32_t size, const std::vector<Rgb>& colours)
{
    Canvas p(size * int32_t(colours.size()), size, kKey);
    for (size_t i = 0; i < colours.size(); ++i)
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x) {
                const int32_t dx = 2 * x - (size - 1), dy = 2 * y - (size - 1);
                if (dx * dx + dy * dy <= (size - 2) * (size - 2))
                    p.Set(int32_t(i) * size + x, y, colours[i]);
            }
    return p.SaveAs(path);
}

/** The portraits' palette: 0 the key, then a sepia ramp. */
std::vector<Rgb> PortraitColours()
{
    std::vector<Rgb> colours(256);
    colours[0] = kKey;
    for (int i = 1; i < 256; ++i)
        colours[size_t(i)] = Rgb{uint8_t(std::min(255, 20 + i)), uint8_t(std::min(255, 14 + i * 9 / 10)),
                                 uint8_t(std::min(255, 8 + i * 7 / 10))};
    return colours;
}

/** A head-and-shoulders silhouette on a light ground, in the portraits' palette. */
bool UnknownPortrait(const std::string& path)
{
    const int32_t w = 40, h = 52;
    std::vector<uint8_t> px(size_t(w * h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int32_t hx = 2 * x - (w - 1), hy = 2 * y - 36;
            const int32_t sx = 2 * x - (w - 1), sy = 2 * y - 2 * h;
            const bool head = hx * hx + hy * hy * 5 / 4 <= 26 * 26;
            const bool shoulders = sx * sx + sy * sy / 2 <= 34 * 34;
            uint8_t index = uint8_t(200 - y);  // the ground darkens downwards
            if (head || shoulders)
                index = 40;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                index = 10;
            px[size_t(y * w + x)] = index;
        }
    return Save(path, Bmp(w, h, 8, px, PortraitColours()));
}

bool PortraitPalette(const std::string& path)
{
    std::vector<uint8_t> px(256);
    for (int i = 0; i < 256; ++i)
        px[size_t(i)] = uint8_t(i);
    return Save(path, Bmp(16, 16, 8, px, PortraitColours()));
}

}  // namespace

bool WriteInputPictures()
{
    bool ok = DropDownButton("gfx/interface/btn_dropdown.bmp", {208, 200, 160}, {116, 101, 94}, {30, 26, 20});
    ok = DropDownButton("gfx/interface/btn_dropdown_dark.bmp", {24, 22, 10}, {192, 168, 0}, {192, 168, 0}) && ok;
    {
        Canvas p(4 * 100, 26, kKey);
        for (int k = 0; k < 4; ++k) {
            Bevel(p, k * 100, 100, {92, 84, 60}, k);
            p.Outline(k * 100, 0, k * 100 + 100, 26, {20, 18, 12});
        }
        ok = p.SaveAs("gfx/interface/btn_saveload.bmp") && ok;
    }
    ok = Cap("gfx/interface/mincap.bmp", {200, 40, 30}) && ok;
    ok = Cap("gfx/interface/maxcap.bmp", {40, 170, 50}) && ok;
    ok = Panel("gfx/interface/searchpanel.bmp", 600, 64, {64, 72, 88}, {30, 34, 44}, {150, 170, 200}) && ok;
    // The sidebar pages' pictures.
    ok = Panel("gfx/interface/middle.bmp", 224, 96, {58, 52, 40}, {36, 32, 24}, {150, 130, 80}) && ok;
    ok = Panel("gfx/interface/sidebar_bg.bmp", 224, 544, {44, 48, 40}, {22, 24, 20}, {150, 130, 80}) && ok;
    ok = Panel("gfx/interface/bg_listheader.bmp", 216, 20, {110, 96, 60}, {80, 70, 44}, {40, 34, 20}) && ok;
    ok = Panel("gfx/interface/balk.bmp", 200, 6, {190, 170, 110}, {120, 104, 64}, {60, 50, 30}) && ok;
    ok = NavigationButton("gfx/interface/forward.bmp", 1) && ok;
    ok = NavigationButton("gfx/interface/back.bmp", 2) && ok;
    ok = Marks("gfx/interface/symbols.bmp", 16,
               {{200, 40, 30}, {230, 200, 40}, {40, 170, 50}, {60, 110, 220}, {200, 200, 200}, {120, 80, 40},
                {30, 30, 30}}) && ok;
    ok = Marks("gfx/interface/prickar.bmp", 10,
               {{200, 40, 30}, {230, 130, 30}, {230, 200, 40}, {140, 200, 60}, {40, 170, 50}}) && ok;
    ok = UnknownPortrait("gfx/interface/pics/unknown.bmp") && ok;
    ok = PortraitPalette("gfx/palette/leader_minister_palette.bmp") && ok;
    return ok;
}
