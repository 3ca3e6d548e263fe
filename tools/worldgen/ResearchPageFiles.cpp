// The research page's pictures and texts: its background, the tree pictures of the nine areas,
// the technology buttons in their five states, the team rows' pieces, the research type strip and
// the detail backgrounds.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

// Ends in a slash because file names are appended to it directly; names such as "tech/noimage.bmp"
// carry their own subfolder.
const std::string kResearchDir = "gfx/interface/";
// The key colour, left wherever a picture has no content of its own, as inside the outlines below.
constexpr Rgb kKey{0, 255, 0};

// Draws a framed panel of one flat colour and returns what the save reports. The frame takes 2
// pixels from each side, so the 16 x 16 blueprint icon keeps a 12 x 12 body.
bool ResearchPanel(const std::string& file, int32_t w, int32_t h, Rgb body, Rgb edge)
{
    // The canvas starts out entirely in the edge colour; the smaller body painted over it leaves
    // the frame standing.
    Canvas c(w, h, edge);
    c.Rect(2, 2, w - 2, h - 2, body);
    return c.SaveAs(kResearchDir + file);
}

/** Four frames side by side: normal, highlighted, pressed, disabled. */
bool FourFrames(const std::string& file, int32_t w, int32_t h, Rgb base)
{
    // w is the width of a single frame, so the file is four times as wide: a 120-pixel button
    // gives a 480-pixel strip.
    Canvas c(w * 4, h, kKey);
    // The last three faces follow from the base or replace it. {220, 190, 80} lights up to {255,
    // 230, 120}, its red capped because 260 would wrap to 4 in a byte, and halves to {110, 95, 40}
    // when pressed. The disabled grey is the same for every button, whatever its base.
    const Rgb frames[4] = {base,
                           {uint8_t(std::min(255, base.r + 40)), uint8_t(std::min(255, base.g + 40)),
                            uint8_t(std::min(255, base.b + 40))},
                           {uint8_t(base.r / 2), uint8_t(base.g / 2), uint8_t(base.b / 2)},
                           {110, 110, 110}};
    for (int32_t f = 0; f < 4; ++f) {
        // The dark rectangle fills the whole frame first, then the face goes in one pixel smaller
        // on each side. In the other order the face would be covered. Together the frames leave
        // none of the key colour visible.
        c.Rect(f * w, 0, f * w + w, h, {30, 30, 30});
        c.Rect(f * w + 1, 1, f * w + w - 1, h - 1, frames[f]);
    }
    return c.SaveAs(kResearchDir + file);
}

}  // namespace

// Writes every picture in turn and returns true only if all saves succeeded. A failure does not
// stop the run or remove files already written.
bool WriteResearchPagePictures()
{
    // From the next line on, the call stands before "&& ok" on purpose: with ok first, one failed
    // save would short-circuit all later ones and their files would not be written.
    bool ok = ResearchPanel("bg_technology.bmp", 928, 640, {44, 50, 58}, {24, 28, 32});
    ok = ResearchPanel("bg_technology_big.bmp", 1020, 690, {44, 50, 58}, {24, 28, 32}) && ok;
    ok = ResearchPanel("bg_technology_overlay.bmp", 290, 620, {80, 30, 30}, {120, 40, 40}) && ok;
    ok = ResearchPanel("bg_technology_overlay_big.bmp", 290, 690, {80, 30, 30}, {120, 40, 40}) && ok;
    ok = ResearchPanel("bg_teamselect.bmp", 290, 620, {36, 40, 60}, {70, 80, 120}) && ok;
    static const char* const kTrees[9] = {"infantry",     "armor",          "naval",
                                          "aircraft",     "industry",       "land_doctrine",
                                          "secret_weapons", "naval_doctrines", "air_doctrines"};
    // Each area gets its own tint: red climbs from 40 to 136 while blue falls from 90 to 42. The
    // casts are needed because a computed int would narrow inside the braces.
    for (int32_t i = 0; i < 9; ++i)
        ok = ResearchPanel(std::string("techtree_") + kTrees[i] + ".bmp", 600, 440,
                           {uint8_t(40 + 12 * i), 60, uint8_t(90 - 6 * i)}, {20, 24, 28}) &&
             ok;
    // Same order of areas as kTrees but not the same spellings ("tanks" for "armor", "secret" for
    // "secret_weapons"), so the two lists cannot be merged without changing file names.
    static const char* const kDetails[9] = {"infantry", "tanks",         "naval",  "air",          "industry",
                                            "land_doctrine", "secret", "naval_doctrine", "air_doctrine"};
    for (int32_t i = 0; i < 9; ++i)
        ok = ResearchPanel(std::string("bg_techdetail_") + kDetails[i] + ".bmp", 240, 320,
                           {uint8_t(50 + 10 * i), 70, 80}, {20, 24, 28}) &&
             ok;
    ok = ResearchPanel(".bmp", 240, 320, {90, 90, 90}, {20, 24, 28}) && ok;
    ok = FourFrames("button_tech_normal.bmp", 120, 36, {150, 170, 200}) && ok;
    ok = FourFrames("button_tech_done.bmp", 120, 36, {90, 180, 90}) && ok;
    ok = FourFrames("button_tech_disabled.bmp", 120, 36, {120, 120, 120}) && ok;
    ok = FourFrames("button_tech_bad.bmp", 120, 36, {200, 90, 80}) && ok;
    ok = FourFrames("button_tech_active.bmp", 120, 36, {220, 190, 80}) && ok;
    ok = FourFrames("button_tech_secret.bmp", 24, 24, {170, 80, 200}) && ok;
    {
        // Four pixels larger each way than a 120 x 36 technology button. The two nested outlines
        // use up 2 pixels per side, which leaves an opening of exactly one button frame.
        Canvas c(124, 40, kKey);
        c.Outline(0, 0, 124, 40, {255, 230, 60});
        c.Outline(1, 1, 123, 39, {255, 230, 60});
        ok = c.SaveAs(kResearchDir + "techoutline.bmp") && ok;
    }
    ok = ResearchPanel("icon_blueprints.bmp", 16, 16, {60, 110, 220}, {230, 230, 250}) && ok;
    ok = ResearchPanel("blueprints.bmp", 40, 28, {60, 110, 220}, {230, 230, 250}) && ok;
    {
        // One canvas serves both files, so the normal and the big selection frame are identical,
        // 96 x 96 like a single frame of team_noteam.bmp.
        Canvas c(96, 96, kKey);
        c.Outline(0, 0, 96, 96, {255, 189, 0});
        c.Outline(1, 1, 95, 95, {255, 189, 0});
        ok = c.SaveAs(kResearchDir + "team_select.bmp") && ok;
        ok = c.SaveAs(kResearchDir + "team_select_big.bmp") && ok;
    }
    ok = FourFrames("tech/team_noteam.bmp", 96, 96, {60, 64, 80}) && ok;
    ok = ResearchPanel("tech/noimage.bmp", 120, 100, {70, 70, 70}, {130, 130, 130}) && ok;
    ok = ResearchPanel("tech/tech_1030.bmp", 120, 100, {140, 90, 60}, {200, 160, 120}) && ok;
    {
        // 109 research types, one 14-pixel frame each, in a colour of its own.
        constexpr int32_t kFrame = 14, kTypes = 109;
        // The strip is 1526 pixels wide, and type k starts at x = 14 * k.
        Canvas c(kFrame * kTypes, kFrame, kKey);
        for (int32_t k = 0; k < kTypes; ++k) {
            c.Rect(k * kFrame, 0, k * kFrame + kFrame, kFrame, {20, 20, 20});
            // 37, 71 and 13 share no factor with 190, so no channel value repeats within the 109
            // types, and the results stay between 60 and 249. Type 6 gives {92, 106, 138}.
            c.Rect(k * kFrame + 1, 1, k * kFrame + kFrame - 1, kFrame - 1,
                   {uint8_t(60 + (k * 37) % 190), uint8_t(60 + (k * 71) % 190), uint8_t(60 + (k * 13) % 190)});
        }
        ok = c.SaveAs(kResearchDir + "tc_icons.bmp") && ok;
    }
    {
        // Matches one frame of tc_icons.bmp; a change of kFrame there has to be repeated here.
        Canvas c(14, 14, kKey);
        c.Outline(0, 0, 14, 14, {255, 255, 255});
        ok = c.SaveAs(kResearchDir + "tc_icon_overlay.bmp") && ok;
    }
    {
        // Two 16-pixel cells, green on the left and red on the right, each a 12 x 12 square with a
        // 2-pixel margin of key colour.
        Canvas c(32, 16, kKey);
        c.Rect(2, 2, 14, 14, {40, 200, 40});
        c.Rect(18, 2, 30, 14, {220, 40, 40});
        ok = c.SaveAs(kResearchDir + "dollar.bmp") && ok;
    }
    return ok;
}

// Pairs of text key and English text. The pointers refer to string literals, so they stay valid
// after the vector is gone.
std::vector<std::pair<const char*, const char*>> ResearchPageTextRows()
{
    // "\\n" puts a backslash and an n into the text, not a line break. "\xA7" is a single raw
    // byte, and its escape ends only at a character that is not a hex digit: G and R are fine
    // after it, but a letter from A to F would be read as part of the number.
    return {
        {"TECHOVERVIEW", "Overview"},
        {"TECHOVERVIEWUNITS_BTN", "Units"},
        {"TECHOVERVIEWBRIGADES_BTN", "Brigades"},
        {"STARTPROJECT", "Start"},
        {"CANCELPROJECT", "Cancel"},
        {"ABONDON_TECH", "Abandon"},
        {"ABONDON_DOCTRINE_Q2", "Do you want to abandon %s?"},
        {"ABONDON_OK", "Abandon"},
        {"ABONDON_CANCEL", "Keep"},
        {"NOTEAMSELECTED", "No team"},
        {"TECHSKILL", "Skill %.1f"},
        {"NOPROJFORTEAM", "No project"},
        {"REPLACETEAM", "Replace"},
        {"CLICK_FOR_NEW_TEAM", "Click to choose a team"},
        {"TT_OK_SALARY", "Salary paid: %.2f a day"},
        {"TT_BAD_SALARY", "Salary not paid: %.2f a day"},
        {"PRIMARYYEAR", "First year: %d"},
        {"BLUEPRINTS", "Blueprints: %s"},
        {"TECH_NAME_AVAILABLE", "%s (%d)\\n"},
        {"TECH_NAME_RESEARCHED", "%s (%d), known\\n"},
        {"TECH_NAME_UNAVAILABLE", "%s (%d), not available\\n"},
        {"TECH_REQUIRES_HEADER", "Requires:\\n"},
        {"TECH_OR_REQUIRES_HEADER", "Requires one of:\\n"},
        {"TECH_REQUIRED_HEADER", "Required by:\\n"},
        {"TECH_COMPONENTS_HEADER", "Components:\\n"},
        {"TECH_COMPONENT_TEXT", "%s: %d\\n"},
        {"TECH_PRIMARYYEAR_HEADER", "First year:"},
        {"TECH_ALREADY_RESEARCHED", "\xA7G%s (%d)\xA7\xA7\\n"},
        {"TECH_NOT_RESEARCHED", "\xA7R%s (%d)\xA7\xA7\\n"},
        {"TWIN_IRO_0", "Start research on this technology"},
        {"TWIN_IRO_1", "This technology is known"},
        {"TWIN_IRO_4", "A requirement is missing"},
        {"TWIN_IRO_5", "A project runs on this technology"},
        {"TWIN_IRO_6", "This technology is deactivated"},
        {"CANCELPROJ_IRO", "Cancel the project"},
        {"OVERVIEWBUTTON_IRO", "What research gave the country"},
        {"OVERVIEWBUTTON2_IRO", "What research gave the country"},
        {"OVERVIEWUNITSBUTTON_IRO", "The latest division models"},
        {"OVERVIEWBRIGADESSBUTTON_IRO", "The latest brigade models"},
        {"NOTECH", "No"},
        {"YESTECH", "Yes"},
        {"TOVV_MISSIONS", "Missions"},
        {"TOVV_MAX_AMPHIB_SIZE", "Largest landing"},
        {"TOVV_PROD", "Production"},
        {"TOVV_UNITS", "Divisions"},
        {"TOVV_UNITSB", "Brigades"},
        {"TOVV_COMEVE", "Combat events"},
        {"TOVV_POSITIONING", "Positioning"},
        {"TOVV_MISCMIL", "Military"},
        {"TOVV_INTEL", "Intelligence"},
        {"TOVV_RESMOD", "Research speed"},
        {"TOVV_TCMOD", "Transport capacity"},
        {"TOVV_TCOMOD", "Transport, occupied"},
        {"TOVV_TSE", "Supply distance"},
        {"TOVV_REPAIR", "Repair"},
        {"TOVV_ETOCOAL", "Energy to oil"},
        {"TOVV_PROD_EFF_ENERGY", "Energy output"},
        {"TOVV_PROD_EFF_METAL", "Metal output"},
        {"TOVV_PROD_EFF_RARE_MATERIALS", "Rare materials output"},
        {"TOVV_PROD_EFF_OIL", "Oil output"},
        {"TOVV_PROD_EFF_IC", "Industry output"},
        {"TOVV_PROD_EFF_SUPPLIES", "Supplies output"},
        {"TOVV_PROD_EFF_MONEY", "Money output"},
        {"TOVV_TRICKLEBACK", "Trickleback"},
        {"TOVV_HQCOMCHA", "HQ combat events"},
        {"TOVV_DIGIN", "Dig in"},
        {"TOVV_DIG_IN_MAX_LEVEL", "Dig-in level"},
        {"TOVV_DIG_IN_DAILY_INCREASE", "Dig-in a day"},
        {"TOVV_MISNUKE", "Nuclear carrier"},
        {"TOVV_AAEFF", "Anti-aircraft"},
        {"TOVV_RADAR", "Radar"},
        {"TOVV_ATTR", "Attrition"},
        {"TOVV_HQESE", "HQ supply"},
        {"TOVV_GDEF", "Ground defence"},
        {"TOVV_CDEF", "Convoy defence"},
        {"TOVV_LFEF", "Land forts"},
        {"TOVV_CFEF", "Coastal forts"},
        {"TOVV_FRINT", "Our intelligence"},
        {"TOVV_ENINT", "Enemy intelligence"},
    };
}
