// The interface's pictures: the text buttons' skins and plates, the scroll-bar sets, the radio
// button, the three window-frame tile sets, the top bar's plate and the default skin folder.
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

// Stands for background: strip canvases start filled with it and Plate writes it back on its
// corners, so a face or ink of exactly this value could not be told from the background.
constexpr Rgb kKey{0, 255, 0};

using bmpwriter::Canvas;

// Shifts all three channels by d, lighter when positive and darker when negative, to derive edge
// and highlight shades from one face colour.
Rgb Mix(Rgb a, int d)
{
    // The sum is clamped before the cast, which would wrap otherwise: 226 + 60 = 286 becomes 255
    // here, not 30.
    auto c = [&](int v) { return uint8_t(std::min(255, std::max(0, v + d))); };
    return {c(a.r), c(a.g), c(a.b)};
}

/** A bevelled plate in [x0, x0 + w): light top-left, dark bottom-right, or the reverse pressed;
 *  the four corner pixels left as the key. */
void Plate(Canvas& c, int32_t x0, int32_t w, Rgb face, bool pressed)
{
    const Rgb light = Mix(face, 60), dark = Mix(face, -70);
    c.Rect(x0, 0, x0 + w, c.h, face);
    for (int32_t x = x0; x < x0 + w; ++x) {
        c.Set(x, 0, pressed ? dark : light);
        c.Set(x, c.h - 1, pressed ? light : dark);
    }
    for (int32_t y = 0; y < c.h; ++y) {
        c.Set(x0, y, pressed ? dark : light);
        c.Set(x0 + w - 1, y, pressed ? light : dark);
    }
    // Must come last, since the fill and both edge loops write the corner pixels too.
    for (int32_t y : {0, c.h - 1})
        for (int32_t x : {x0, x0 + w - 1})
            c.Set(x, y, kKey);
}

// Indexed by frame number, in the same order as the kStates suffixes in Skin. The k == 2 and s ==
// 2 tests for the pressed look rely on that order as well.
constexpr Rgb kFaces[4] = {{196, 182, 140}, {226, 212, 170}, {170, 156, 116}, {150, 150, 150}};

// The width is that of one frame, so the picture is four times as wide: 28 gives a 112-pixel strip
// whose pressed frame covers columns 56 to 83.
bool FourFramePlate(const std::string& path, int32_t frameWidth, int32_t height)
{
    Canvas c(frameWidth * 4, height, kKey);
    for (int k = 0; k < 4; ++k)
        Plate(c, k * frameWidth, frameWidth, kFaces[k], k == 2);
    return c.SaveAs(path);
}

/** An arrow button (up or down), a knob, or an empty picture, in four 16 x 16 frames. */
bool ScrollPicture(const std::string& path, int kind, Rgb face)
{
    Canvas c(64, 16, kKey);
    for (int k = 0; k < 4; ++k) {
        // The disabled frame takes a fixed grey whatever the face, so all scroll sets look alike
        // when disabled.
        const Rgb f = k == 1 ? Mix(face, 30) : k == 3 ? Rgb{140, 140, 140} : face;
        Plate(c, k * 16, 16, f, k == 2);
        const Rgb ink = k == 3 ? Rgb{90, 90, 90} : Rgb{20, 20, 20};
        if (kind == 0 || kind == 1)
            for (int32_t i = 0; i < 5; ++i) {
                // Row i inks 2 * i pixels centred between columns 7 and 8: i = 1 covers 7 to 8, i
                // = 4 covers 4 to 11, and i = 0 none. Counting y down from 10 instead of up from 5
                // turns the arrow over, and both directions occupy rows 6 to 9.
                const int32_t y = kind == 0 ? 5 + i : 10 - i;
                for (int32_t x = 8 - i; x <= 7 + i; ++x)
                    c.Set(k * 16 + x, y, ink);
            }
        else
            c.Rect(k * 16 + 4, 6, k * 16 + 12, 10, ink);
    }
    return c.SaveAs(path);
}

/** The frame tiles: a dark body with a gold border on the sides the piece lies on. */
bool FrameTiles(const std::string& prefix, const char* const names[9], int32_t t, Rgb body, Rgb border)
{
    // Pieces 0 bottom, 1 bottom-left, 2 bottom-right, 3 centre, 4 left, 5 right, 6 top, 7 top-left, 8 top-right.
    static const bool kEdges[9][4] = {// left, top, right, bottom
                                      {false, false, false, true}, {true, false, false, true},
                                      {false, false, true, true},  {false, false, false, false},
                                      {true, false, false, false}, {false, false, true, false},
                                      {false, true, false, false}, {true, true, false, false},
                                      {false, true, true, false}};
    bool ok = true;
    for (int i = 0; i < 9; ++i) {
        Canvas c(t, t, body);
        // Small tiles get a thinner border to leave room for the body: 3 pixels at size 16, 2 at
        // size 8.
        const int32_t b = t >= 16 ? 3 : 2;
        // The four sides are tested independently, so a corner piece gets two strips that overlap
        // in its corner.
        if (kEdges[i][0]) c.Rect(0, 0, b, t, border);
        if (kEdges[i][1]) c.Rect(0, 0, t, b, border);
        if (kEdges[i][2]) c.Rect(t - b, 0, t, t, border);
        if (kEdges[i][3]) c.Rect(0, t - b, t, t, border);
        // Dots the centre piece in staggered rows: x = 0, 4, 8... at y = 0, then x = 2, 6, 10...
        // at y = 4. The pattern repeats every 8 rows, so it continues unbroken between stacked
        // tiles only while t is a multiple of 8.
        if (i == 3)
            for (int32_t y = 0; y < t; y += 4)
                for (int32_t x = (y / 4) % 2 * 2; x < t; x += 4)
                    c.Set(x, y, Mix(body, 10));
        // The save stands left of the && so that it still runs after an earlier failure; with ok
        // first, one failed file would stop the remaining ones from being written.
        ok = c.SaveAs(prefix + names[i]) && ok;
    }
    return ok;
}

// Writes twelve pictures, a centre, left and right piece for each state, such as
// gfx/interface/tb_plain_l.bmp. The centre carries only the top and bottom edges and each side
// piece only its outer column, so no vertical line shows where they meet.
bool Skin(const std::string& name, int32_t centreWidth, int32_t sideWidth, int32_t height)
{
    static const char* const kStates[4] = {"plain", "over", "down", "dis"};
    bool ok = true;
    for (int s = 0; s < 4; ++s) {
        const Rgb face = kFaces[s];
        Canvas centre(centreWidth, height, face), left(sideWidth, height, face), right(sideWidth, height, face);
        centre.Rect(0, 0, centreWidth, 1, Mix(face, s == 2 ? -70 : 60));
        centre.Rect(0, height - 1, centreWidth, height, Mix(face, s == 2 ? 60 : -70));
        left.Rect(0, 0, 1, height, Mix(face, 60));
        right.Rect(sideWidth - 1, 0, sideWidth, height, Mix(face, -70));
        const std::string base = "gfx/interface/" + name + "_" + kStates[s];
        ok = centre.SaveAs(base + "_c.bmp") && ok;
        ok = left.SaveAs(base + "_l.bmp") && ok;
        ok = right.SaveAs(base + "_r.bmp") && ok;
    }
    return ok;
}

bool Gradient(const std::string& path, int32_t w, int32_t h, Rgb top, Rgb bottom)
{
    Canvas c(w, h, top);
    for (int32_t y = 0; y < h; ++y) {
        // The difference is taken as a signed int because a channel may fall towards the bottom.
        // Dividing by h - 1 makes the last row exactly the bottom colour: 120 to 70 over 24 rows
        // gives 94 at y = 12 and 70 at y = 23. The max avoids a division by zero for a height of
        // 1.
        auto lerp = [&](uint8_t a, uint8_t b) { return uint8_t(a + (int32_t(b) - a) * y / std::max(1, h - 1)); };
        c.Rect(0, y, w, y + 1, Rgb{lerp(top.r, bottom.r), lerp(top.g, bottom.g), lerp(top.b, bottom.b)});
    }
    // Drawn after the bands, which would otherwise cover these lines.
    for (int32_t x = 0; x < w; x += 32)
        c.Rect(x, 0, x + 1, h, Mix(top, -20));
    return c.SaveAs(path);
}
}  // namespace

// Paths are relative, so the current folder decides where the pictures land. Returns false if any
// save failed, though the others are still attempted.
bool WriteWidgetPictures()
{
    bool ok = Skin("tb", 8, 6, 24);
    ok = Skin("tbsmall", 6, 4, 18) && ok;
    for (int32_t plate : {28, 40, 64, 86, 100, 120, 144, 156, 192, 228, 320, 400, 504, 600})
        ok = FourFramePlate("gfx/interface/genericbutton" + std::to_string(plate) + ".bmp", plate, 24) && ok;
    static const struct {
        const char* folder;
        const char* up;
        const char* down;
        const char* bar;
        Rgb face;
    } kScrollSets[] = {
        {"gfx/interface/menu/", "scrollbar_top.bmp", "scrollbar_bottom.bmp", "scrollbar_bar.bmp", {200, 190, 150}},
        {"gfx/interface/frontend/", "scrollbar_top.bmp", "scrollbar_bottom.bmp", "scrollbar_bar.bmp", {150, 170, 200}},
        {"gfx/interface/eyr/", "scrollbar_dark_pilupp.bmp", "scrollbar_dark_pilner.bmp", "scrollbar_dark_knapp.bmp",
         {90, 96, 110}},
        {"gfx/interface/", "btn_pil_up.bmp", "btn_pil_down.bmp", "btn_slider.bmp", {230, 210, 157}},
    };
    for (const auto& s : kScrollSets) {
        ok = ScrollPicture(std::string(s.folder) + s.up, 0, s.face) && ok;
        ok = ScrollPicture(std::string(s.folder) + s.down, 1, s.face) && ok;
        ok = ScrollPicture(std::string(s.folder) + s.bar, 2, s.face) && ok;
    }
    // Hidden scroll bars: one key-coloured pixel.
    ok = Canvas(4, 1, kKey).SaveAs("gfx/empty.bmp") && ok;
    // The radio button: a ring, filled while pressed.
    {
        Canvas c(64, 16, kKey);
        for (int k = 0; k < 4; ++k)
            for (int32_t y = 0; y < 16; ++y)
                for (int32_t x = 0; x < 16; ++x) {
                    // Doubled coordinates keep the centre between pixels 7 and 8 in whole numbers,
                    // so distances are doubled too: 225 is a radius of 7.5 pixels and 144 one of
                    // 6. Column 0 has dx = -15, so d is at least 226 and it stays key-coloured.
                    const int32_t dx = 2 * x - 15, dy = 2 * y - 15, d = dx * dx + dy * dy;
                    const Rgb ring = k == 3 ? Rgb{120, 120, 120} : k == 1 ? Rgb{255, 240, 190} : Rgb{230, 210, 157};
                    if (d <= 225 && d >= 144)
                        c.Set(k * 16 + x, y, ring);
                    else if (d < 144)
                        c.Set(k * 16 + x, y, k == 2 ? Rgb{40, 60, 30} : Rgb{30, 30, 30});
                    // A separate test after the fill, because the dot overwrites the pressed
                    // frame's interior.
                    if (k == 2 && d < 40)
                        c.Set(k * 16 + x, y, Rgb{120, 230, 90});
                }
        ok = c.SaveAs("gfx/interface/settings/btn_radio.bmp") && ok;
    }
    // The names must follow FrameTiles' piece order, as the index alone pairs a name with its
    // borders.
    static const char* const kWin[9] = {"win_b.bmp",  "win_bl.bmp", "win_br.bmp", "win_c.bmp", "win_cl.bmp",
                                        "win_cr.bmp", "win_t.bmp",  "win_tl.bmp", "win_tr.bmp"};
    static const char* const kWin8[9] = {"win8_b.bmp",  "win8_bl.bmp", "win8_br.bmp", "win8_c.bmp", "win8_cl.bmp",
                                         "win8_cr.bmp", "win8_t.bmp",  "win8_tl.bmp", "win8_tr.bmp"};
    // Same piece order, with the digits giving row and column: tt32 is the bottom middle.
    static const char* const kTips[9] = {"tt32.bmp", "tt31.bmp", "tt33.bmp", "tt22.bmp", "tt21.bmp",
                                         "tt23.bmp", "tt12.bmp", "tt11.bmp", "tt13.bmp"};
    ok = FrameTiles("gfx/interface/", kWin, 16, {40, 48, 62}, {196, 170, 96}) && ok;
    ok = FrameTiles("gfx/interface/", kWin8, 8, {52, 58, 70}, {170, 150, 90}) && ok;
    ok = FrameTiles("gfx/interface/", kTips, 8, {236, 228, 196}, {60, 50, 30}) && ok;
    ok = Gradient("gfx/interface/topbar_plate.bmp", 400, 24, {120, 104, 70}, {70, 60, 40}) && ok;
    ok = Gradient("gfx/skins/default/topbar.bmp", 1024, 24, {60, 66, 80}, {30, 34, 44}) && ok;
    ok = Gradient("gfx/skins/default/sidebar_A.bmp", 224, 576, {44, 50, 60}, {24, 28, 36}) && ok;
    ok = Gradient("gfx/skins/default/fullscreen.bmp", 320, 240, {40, 44, 54}, {20, 22, 30}) && ok;
    return ok;
}
