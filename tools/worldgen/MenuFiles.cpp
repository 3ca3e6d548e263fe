// The game screen's menus and small boxes: the right-click menu's rows, the confirmation box's
// questions, the go-to box's texts, the locate commands' dots and the status texts of
// the top bar's manpower and of unit stacks. The colour key is pure green.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

// Builds two small dot pictures and a fixed table of menu and message texts. The pictures go
// through one drawing helper that paints on a canvas filled with this key colour and reports
// whether the save worked. The texts touch no file here: they are returned as key and text pairs
// for the caller to use. The two halves share no state, so they can be called in either order.
constexpr Rgb kMenuKey{0, 255, 0};

/** A 9 x 9 dot of the colour with a dark rim. */
bool Dot(const std::string& path, Rgb colour)
{
    // Nine is odd, so pixel (4, 4) is the exact centre. Pixels the loop does not set, such as the
    // corners, keep the key colour.
    Canvas p(9, 9, kMenuKey);
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 9; ++x) {
            // Squared distance from the centre, which avoids a square root and stays in whole
            // numbers, from 0 at (4, 4) to 32 in a corner.
            const int32_t d = (x - 4) * (x - 4) + (y - 4) * (y - 4);
            // Radius 4 just reaches the picture's sides: (8, 4) gives 16 and is drawn, (8, 5)
            // gives 17 and is not. From 10 up a pixel is rim, so (7, 4) with 9 takes the colour
            // while (7, 5) with 10 is dark, which keeps the rim one pixel thick along the axes.
            if (d <= 16)
                p.Set(x, y, d >= 10 ? Rgb{40, 10, 10} : colour);
        }
    return p.SaveAs(path);
}

}  // namespace

bool WriteMenuPictures()
{
    bool ok = Dot("gfx/interface/dot_red.bmp", {230, 40, 40});
    // The call stands before "&& ok" so that the second dot is still attempted when the first
    // fails; the other way round, short-circuiting would skip it. WritePictures chains its steps
    // the same way.
    ok = Dot("gfx/interface/dot_pink.bmp", {240, 150, 190}) && ok;
    return ok;
}

std::vector<std::pair<const char*, const char*>> MenuTextRows()
{
    // The pairs hold pointers to string literals, which live as long as the program, so the rows
    // stay valid after the return. Placeholders are part of a row's contract: their count, order
    // and type must match the values filled in, as in MANPOWER_DC with its two %.1f, the manpower
    // first and the need second. DIGIN_MSG starts with a space, which sets it off from text put
    // before it.
    return {
        {"RCDM_LOCATEARMIES", "Locate armies"},
        {"RCDM_LOCATENAVIES", "Locate fleets"},
        {"RCDM_LOCATEAIRS", "Locate air forces"},
        {"RCDM_SELECTARMY", "Select the armies here"},
        {"RCDM_SELECTNAVY", "Select the fleets here"},
        {"RCDM_SELECTAIR", "Select the air forces here"},
        {"RCDM_CREATENEW", "Create a new unit"},
        {"RCDM_MERGE", "Merge the units"},
        {"RCDM_UNLOAD", "Select the troops aboard"},
        {"RCDM_ENTERPROVINCE", "Enter the province"},
        {"RCDM_VIEWPROVINCE", "View the province"},
        {"RCDM_DIPLO", "Diplomacy"},
        {"RCDM_INTELLIGENCE", "Intelligence"},
        {"RCDM_COUNTERS", "Show units as counters"},
        {"RCDM_SPRITES", "Show units as figures"},
        {"RCDM_SHOW_WEATHER", "Show the weather"},
        {"RCDM_HIDE_WEATHER", "Hide the weather"},
        {"RCDM_SHOW_ICONS", "Show the icons"},
        {"RCDM_HIDE_ICONS", "Hide the icons"},
        {"RCDM_BUILD_INDUSTRY", "Build industry"},
        {"RCDM_BUILD_COASTAL", "Build a coastal fort"},
        {"RCDM_BUILD_LAND", "Build a land fort"},
        {"RCDM_BUILD_AA", "Build anti-air"},
        {"RCDM_BUILD_INFRA", "Build infrastructure"},
        {"RCDM_BUILD_AIR_BASE", "Build an air base"},
        {"RCDM_BUILD_NAVAL_BASE", "Build a naval base"},
        {"RCDM_BUILD_RADAR_STATION", "Build a radar station"},
        {"RCDM_BUILD_NUCLEAR_REACTOR", "Build a nuclear reactor"},
        {"RCDM_BUILD_ROCKET_TEST", "Build a rocket test site"},
        {"RCDM_ADD_CLAIM", "Claim %s"},
        {"RCDM_REMOVE_CLAIM", "Drop the claim on %s"},
        {"RCDM_ADD_CLAIM_AREA", "Claim the area %s"},
        {"RCDM_REMOVE_CLAIM_AREA", "Drop the claims on the area %s"},
        {"RCDM_ADD_CLAIM_REGION", "Claim the region %s"},
        {"RCDM_REMOVE_CLAIM_REGION", "Drop the claims on the region %s"},
        {"RCDM_CASUALTIES_REP_STYLE_0", "Casualty reports: short"},
        {"RCDM_CASUALTIES_REP_STYLE_1", "Casualty reports: by division"},
        {"RCDM_CASUALTIES_REP_STYLE_2", "Casualty reports: in full"},
        {"RCDM_EQUIPMENT_REP_STYLE_0", "Equipment lists: short"},
        {"RCDM_EQUIPMENT_REP_STYLE_1", "Equipment lists: by kind"},
        {"RCDM_EQUIPMENT_REP_STYLE_2", "Equipment lists: in full"},
        {"RCDM_SHOW_UNIT_DETAILS", "Show unit details"},
        {"RCDM_HIDE_UNIT_DETAILS", "Hide unit details"},
        {"RCDM_SHOW_MODIFIERS_DETAILS", "Show modifier details"},
        {"RCDM_HIDE_MODIFIERS_DETAILS", "Hide modifier details"},
        {"CONFIRMDISBAND", "The division will be disbanded for good."},
        {"CONFIRMLOADPARA", "The paratroopers will board the transport planes."},
        {"TO_CONVOY_CONFIRM", "The transport ships will become convoys."},
        {"CONFIRM_CANCEL_PROD", "The production of %s will be cancelled and its cost lost."},
        {"DWMLORD", "Your orders"},
        {"DWAREYOUSURE1", "Are you sure?"},
        {"DWAREYOUSURE2", "No way back."},
        {"GOTOBOX", "Go to: a province's number or name, or a country's name"},
        {"GOTOBOX_FAIL", "Nothing of that name or number. Try again, or Esc."},
        {"MANPOWER_DRO", "Manpower gained each day: %.2f"},
        {"MANPOWER_DC", "Manpower %.1f, needed for reinforcements %.1f"},
        {"MANPOWER_IC_USE", "The manpower stands for %.1f IC"},
        {"DIGIN_MSG", " (dug in %d)"},
    };
}
