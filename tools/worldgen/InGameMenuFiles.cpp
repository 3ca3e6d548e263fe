// The in-game menu's pictures and texts: the menu's background, the options' slider pieces, the
// menu, save, options, quit, pause and hint texts.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

// Fills the slider strips before anything is drawn, so the pixels that no later Rect covers keep
// this green. The menu background has no key: its rows are painted edge to edge.
constexpr Rgb kMenuPictureKey{0, 255, 0};

// A dark plate with a gold rim and a lighter band behind the title.
bool MenuBackground()
{
    // The gradient divisors below suit this height. On the last row, y = 439, the colour is 30 +
    // 19, 36 + 21 and 48 + 27, that is 49, 57, 75. A much taller picture would wrap in the uint8_t
    // casts: blue passes 255 from y = 3328.
    const int32_t w = 352, h = 440;
    Canvas c(w, h, Rgb{34, 40, 52});
    for (int32_t y = 0; y < h; ++y)
        c.Rect(0, y, w, y + 1, Rgb{uint8_t(30 + y / 22), uint8_t(36 + y / 20), uint8_t(48 + y / 16)});
    // The rim comes after the gradient, whose rows span the full width and would paint over it.
    c.Rect(0, 0, w, 3, Rgb{196, 170, 96});
    c.Rect(0, h - 3, w, h, Rgb{196, 170, 96});
    c.Rect(0, 0, 3, h, Rgb{196, 170, 96});
    c.Rect(w - 3, 0, w, h, Rgb{196, 170, 96});
    c.Rect(12, 22, w - 12, 58, Rgb{52, 62, 80});
    return c.SaveAs("gfx/settings/setupscreen_bg.bmp");
}

// A square end button of four frames with a minus or a plus.
bool SliderEnd(const std::string& path, bool plus)
{
    // One face per frame, in the order normal, highlighted, pressed, disabled. The index is the
    // frame's place in the strip, so reordering the colours changes which state shows them.
    static const Rgb kFaces[4] = {{176, 164, 128}, {206, 194, 156}, {150, 138, 104}, {120, 120, 120}};
    const int32_t s = 16;
    Canvas c(4 * s, s, kMenuPictureKey);
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t x0 = k * s;
        // The face stops one pixel short of its frame on each side, which keeps a key border
        // between neighbours. Frame 2 starts at x 32 and its face fills columns 33 to 46.
        c.Rect(x0 + 1, 1, x0 + s - 1, s - 1, kFaces[k]);
        // The minus is 8 by 2 pixels, on columns 4 to 11 and rows 7 and 8. The plus adds an
        // upright of 2 by 8 through the same centre, so both signs sit alike in the 16 pixel
        // frame.
        c.Rect(x0 + 4, 7, x0 + 12, 9, Rgb{30, 30, 30});
        if (plus)
            c.Rect(x0 + 7, 4, x0 + 9, 12, Rgb{30, 30, 30});
    }
    return c.SaveAs(path);
}

bool SliderPictures()
{
    bool ok = SliderEnd("gfx/interface/button area/btn_minus.bmp", false);
    // The call stands left of && so that it runs even after a failure; with ok first, one failed
    // save would skip the remaining pictures.
    ok = SliderEnd("gfx/interface/button area/btn_plus.bmp", true) && ok;
    // Four frames of 10 by 16. The knob fills the full height and leaves one key column on either
    // side; only the last frame differs, in grey.
    Canvas knob(4 * 10, 16, kMenuPictureKey);
    for (int32_t k = 0; k < 4; ++k)
        knob.Rect(k * 10 + 1, 0, k * 10 + 9, 16, k == 3 ? Rgb{120, 120, 120} : Rgb{230, 210, 157});
    ok = knob.SaveAs("gfx/interface/button area/btn_slider.bmp") && ok;
    // 128 wide: the narrowest of the places that draw it, between a policy's step buttons, holds it.
    Canvas bar(128, 16, kMenuPictureKey);
    bar.Rect(0, 6, 128, 10, Rgb{90, 96, 110});
    // Lightens the top row of the four-row bar, so it has to follow the bar itself. Six key rows
    // remain above and six below.
    bar.Rect(0, 6, 128, 7, Rgb{150, 160, 176});
    return bar.SaveAs("gfx/interface/sprite_slider.bmp") && ok;
}

}  // namespace

// Tries all five pictures whatever fails, and returns true only if each one was saved.
bool WriteInGameMenuPictures()
{
    bool ok = MenuBackground();
    return SliderPictures() && ok;
}

// Both halves of a row point to string literals, so they stay valid for the whole run and the
// caller need not copy them. The _2 rows of the three quit dialogs are present with empty texts.
std::vector<std::pair<const char*, const char*>> InGameMenuTextRows()
{
    return {
        {"OPTHEADER", "Game Menu"},
        {"OPTBTN_SAVE", "Save Game"},
        {"OPTBTN_OPTIONS", "Options"},
        {"OPTBTN_HINTS", "Hints"},
        {"OPTBTN_QUIT", "Quit Game"},
        {"OPTBTN_BACK", "Back to the Game"},
        {"SAVEGAME", "Save the game as"},
        {"QUIT_HEADER", "Quit"},
        {"QUIT_1", "Leave this game for the main menu? What is not saved is lost."},
        {"QUIT_2", ""},
        {"QUIT_BTN1", "Quit"},
        {"QUIT_BTN2", "Stay"},
        {"QUITHOST_HEADER", "Quit the hosted game"},
        {"QUITHOST_1", "You host this game: when you quit, the game ends for every player."},
        {"QUITHOST_2", ""},
        {"QUITHOST_BTN1", "End the game"},
        {"QUITHOST_BTN2", "Stay"},
        {"QUITCLIENT_HEADER", "Leave the game"},
        {"QUITCLIENT_1", "Leave this network game? The others play on without you."},
        {"QUITCLIENT_2", ""},
        {"QUITCLIENT_BTN1", "Leave"},
        {"QUITCLIENT_BTN2", "Stay"},
        {"OPTIONHEADER", "Options"},
        {"OPTION_SFXVOLUME", "Effects volume"},
        {"OPTION_MUSICVOLUME", "Music volume"},
        {"INGAME_MESSAGES", "Message settings"},
        {"PAUSE", "GAME PAUSED"},
        {"NOPAUSE", "No pause left"},
        {"PAUSEREMOVAL", "Only the pausing player may go on for %d s"},
        {"PAUSETIMEOUT", "The game pauses in %d s"},
        {"HINT_HEADER", "Hint %d"},
        {"HINT_SHOWHINTS", "Show hints when a game starts"},
        {"HINT_BTN_CLOSE", "Close"},
        {"HINT_BTN_NEXT", "Next"},
        {"HINT_BTN_PREVIOUS", "Previous"},
        {"HINT_1", "Press Home to bring the map back to your capital."},
        {"HINT_2", "Page Up and Page Down step through your units one by one."},
        {"HINT_3", "Ctrl and a digit store the selected units as a group. The digit alone selects them again, "
                   "and a second press brings the map to them."},
        {"HINT_4", "Shift and a digit take the units of that group out of the selection."},
        {"HINT_5", "F11 writes a picture of the screen next to the game."},
        {"HINT_6", "Ctrl and plus or minus change the speed of the game."},
        {"HINT_7", "The Pause key stops the game; press it again to go on."},
        {"HINT_8", "Right-click a province for what you can do there."},
        {"HINT_9", "Drag a box over the map to select several units at once."},
        {"HINT_10", "The game menu saves the game under the name it proposes; edit the name as you like."},
        {"HINT_11", "F1 shows the scenario's aims again."},
        {"HINT_12", "In a network game Tab opens the chat line."},
    };
}
