// The pages for several units and for reorganisation, and the mission settings window of map
// orders: the order buttons, the separator, the window's backdrop with its day and night
// pictures, and their texts.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

constexpr Rgb kGroupKey{0, 255, 0};
constexpr int32_t kOrderButton = 32;

/** Four frames (normal, highlighted, pressed, disabled) of a square order button with its mark. */
bool OrderButton(const std::string& path, char mark, Rgb face)
{
    const int32_t s = kOrderButton;
    const Rgb faces[4] = {face, {uint8_t(face.r + 35), uint8_t(face.g + 35), uint8_t(face.b + 35)},
                          {uint8_t(face.r / 2), uint8_t(face.g / 2), uint8_t(face.b / 2)}, {96, 96, 96}};
    Canvas c(4 * s, s, kGroupKey);
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t x0 = k * s;
        c.Rect(x0 + 1, 1, x0 + s - 1, s - 1, faces[k]);
        c.Outline(x0, 0, x0 + s, s, {30, 28, 24});
        const Rgb ink = k == 3 ? Rgb{150, 150, 150} : Rgb{250, 240, 210};
        switch (mark) {
        case 'o':  // an arrow forward
            c.Rect(x0 + 7, 14, x0 + 20, 18, ink);
            for (int32_t t = 0; t < 7; ++t)
                c.Rect(x0 + 19 + t, 9 + t, x0 + 20 + t, 23 - t, ink);
            break;
        case 'r':  // two stacks with a swap between them
            c.Rect(x0 + 6, 8, x0 + 13, 24, ink);
            c.Rect(x0 + 19, 8, x0 + 26, 24, ink);
            c.Rect(x0 + 13, 15, x0 + 19, 17, ink);
            break;
        case 'm':  // two bars joined into one
            c.Rect(x0 + 6, 8, x0 + 12, 14, ink);
            c.Rect(x0 + 20, 8, x0 + 26, 14, ink);
            c.Rect(x0 + 9, 14, x0 + 23, 18, ink);
            c.Rect(x0 + 13, 18, x0 + 19, 25, ink);
            break;
        default:  // a hull on the water
            c.Rect(x0 + 6, 16, x0 + 26, 21, ink);
            c.Rect(x0 + 12, 10, x0 + 20, 16, ink);
            c.Rect(x0 + 4, 24, x0 + 28, 26, {120, 170, 220});
            break;
        }
    }
    return c.SaveAs(path);
}

/** The window's face: the kind list above, the date's four rows and the buttons' band below. */
bool Backdrop(const std::string& path)
{
    Canvas c(176, 272, {172, 160, 128});
    c.Outline(0, 0, 176, 272, {60, 52, 36});
    c.Rect(4, 4, 172, 88, {196, 186, 152});
    c.Rect(4, 88, 172, 110, {186, 174, 140});
    c.Rect(4, 110, 172, 138, {70, 64, 50});
    for (int32_t i = 0; i < 4; ++i)
        c.Rect(30, 140 + 26 * i, 146, 162 + 26 * i, {84, 76, 58});
    c.Rect(4, 242, 172, 270, {120, 108, 80});
    return c.SaveAs(path);
}

/** A sun on sky blue, or a moon on night blue. */
bool LightPicture(const std::string& path, bool night)
{
    Canvas c(20, 20, night ? Rgb{20, 26, 70} : Rgb{120, 180, 230});
    const Rgb disc = night ? Rgb{230, 230, 210} : Rgb{255, 210, 60};
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            const int32_t dx = x - 10, dy = y - 10;
            const bool in = dx * dx + dy * dy <= 36;
            const bool bite = night && (dx - 3) * (dx - 3) + (dy + 2) * (dy + 2) <= 25;
            if (in && !bite)
                c.Set(x, y, disc);
        }
    c.Outline(0, 0, 20, 20, {30, 30, 30});
    return c.SaveAs(path);
}

}  // namespace

bool WriteUnitGroupPictures()
{
    // The offensive, reorganise and convoy buttons and the rule are the unit page's pictures.
    bool ok = OrderButton("gfx/interface/button_merge.bmp", 'm', {70, 80, 120});
    ok = Backdrop("gfx/interface/attackplatta_year.bmp") && ok;
    ok = LightPicture("gfx/interface/day.bmp", false) && ok;
    ok = LightPicture("gfx/interface/night.bmp", true) && ok;
    return ok;
}

std::vector<std::pair<const char*, const char*>> UnitGroupTextRows()
{
    return {
        {"MUW_LAND", "%d armies, %d divisions"},
        {"MUW_AIR", "%d air groups, %d wings"},
        {"MUW_SEA", "%d fleets, %d ships"},
        {"UIW_REORG_IRO", "Reorganise the two units"},
        {"UIW_REORG_DIS_IRO", "Only two units standing together can be reorganised."},
        {"UIW_MERGE_IRO", "Merge the units (g)"},
        {"UIW_MERGE_DIS_IRO", "These units cannot be merged here and now."},
        {"UIW_MERGE_AIR_DIS_IRO", "These units cannot be merged: an air unit holds at most %d wings."},
        {"REORG_TO", "Move the division to %s"},
        {"REORG_AIR_CAP_SIZE", "An air unit holds at most %d wings."},
        {"SYNC_ARRIVAL", "Arrive together"},
        {"SYNC_ARRIVAL2_TEXT", "Arrive together (x%.1f time)"},
        {"MISSION_THRESHOLD", "Hold until strength falls below"},
    };
}
