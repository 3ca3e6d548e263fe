// The politics tab's pictures and texts: the small step buttons beside the policy sliders, the
// automatic-move and reminder toggles, and the minister choice dialog's background.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

// Paints the politics tab's bitmaps and supplies its texts as pairs of key and text. SmallButton
// draws one strip of frames on a canvas filled with the key colour and saves it.
// WritePoliticsPictures calls it with sizes, marks and faces, paints the dialog background itself
// and folds the save results into one bool. PoliticsTextRows takes no part in the drawing and
// shares no state with it.
constexpr Rgb kPoliticsKey{0, 255, 0};

/** Four frames (normal, highlighted, pressed, disabled) of s by s; a minus, a plus or a dot. */
bool SmallButton(const std::string& path, int32_t s, char mark, Rgb face)
{
    // The additions run in int and are cast back to 8 bits without a clamp, so a face must stay at
    // 225 or below in each channel or its highlight wraps round to a dark value. The face 176,
    // 164, 128 gives 206, 194, 158 highlighted and 178, 142, 40 pressed.
    const Rgb faces[4] = {face, {uint8_t(face.r + 30), uint8_t(face.g + 30), uint8_t(face.b + 30)},
                          {uint8_t(face.r / 2 + 90), uint8_t(face.g / 2 + 60), 40}, {110, 110, 110}};
    Canvas c(4 * s, s, kPoliticsKey);
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t x0 = k * s;
        c.Rect(x0 + 1, 1, x0 + s - 1, s - 1, faces[k]);
        c.Outline(x0, 0, x0 + s, s, {40, 36, 30});
        const Rgb ink = k == 3 ? Rgb{70, 70, 70} : Rgb{30, 30, 30};
        const int32_t mid = s / 2;
        // A plus is the minus bar with an upright added by the next test. At s = 12 mid is 6, so
        // the bar covers columns 3 to 8 and rows 5 to 6 of its frame.
        if (mark == '-' || mark == '+')
            c.Rect(x0 + 3, mid - 1, x0 + s - 3, mid + 1, ink);
        if (mark == '+')
            c.Rect(x0 + mid - 1, 3, x0 + mid + 1, s - 3, ink);
        // The dot shows in the pressed frame alone; the other three frames of an 'o' button stay
        // plain. At s = 14 that frame starts at x0 = 28 and the dot fills columns 32 to 37.
        if (mark == 'o' && k == 2)
            c.Rect(x0 + mid - 3, mid - 3, x0 + mid + 3, mid + 3, {250, 220, 120});
    }
    return c.SaveAs(path);
}

}  // namespace

bool WritePoliticsPictures()
{
    bool ok = SmallButton("gfx/interface/button area/btn_minus_small.bmp", 12, '-', {176, 164, 128});
    // The call stands left of && ok so that it runs even after an earlier failure. With ok first,
    // one failed save would skip the pictures that follow.
    ok = SmallButton("gfx/interface/button area/btn_plus_small.bmp", 12, '+', {176, 164, 128}) && ok;
    ok = SmallButton("gfx/interface/btn_small.bmp", 14, 'o', {96, 100, 110}) && ok;
    ok = SmallButton("gfx/interface/btn_medium.bmp", 14, 'o', {110, 96, 80}) && ok;
    Canvas dialog(320, 256, {40, 44, 52});
    dialog.Rect(3, 3, 317, 253, {62, 66, 74});
    dialog.Outline(0, 0, 320, 256, {196, 170, 96});
    dialog.Outline(6, 86, 314, 250, {110, 110, 120});
    return dialog.SaveAs("gfx/interface/bg_leader.bmp") && ok;
}

std::vector<std::pair<const char*, const char*>> PoliticsTextRows()
{
    // The pairs hold bare pointers, which stay valid after the return because they point at string
    // literals. A doubled backslash before n puts a backslash and an n into the text, not a line
    // break.
    return {
        {"POLICY_SLIDER_REMINDER_TEXT", "Remind me when a policy may change"},
        {"POLICY_SLIDER_REMINDER_TOOLTIP", "While this is on, every hour in which a policy slider may move says so."},
        {"DOMW_DISABLED", "This policy cannot be changed."},
        {"DOMW_DELAY", "No policy may change before %s."},
        {"DOMW_CAP", "Our ideology keeps this policy where it is."},
        {"DOMW_MODIFY", "Move toward %s:\\n"},
        {"AUTO_POLICY_SLIDER_DOWN_TOOLTIP", "Moved toward %s whenever a policy may change. Click to stop."},
        {"AUTO_POLICY_SLIDER_UP_TOOLTIP", "Click to move toward %s whenever a policy may change."},
        {"NO_REPLACEMENTS", "No replacements"},
        {"AVAIL_REPL", "Available replacements"},
        {"MINISTER_RETIREMENT", "Retires in %d."},
    };
}
