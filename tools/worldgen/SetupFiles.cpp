// The set-up pages' pictures and texts: the scenario plate and the sample's panel picture, the
// no-nation flag, the shield border and the "vs" emblem, the options box with its radio button,
// the country chooser's plate, the nations' pictures, and the text keys of the lists, panels and
// the options box.
#include <algorithm>
#include <cstdint>
#include <string>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

const Rgb kKey{0, 255, 0};
const Rgb kGold{212, 176, 84};
const Rgb kNavy{28, 38, 58};
const Rgb kSlate{60, 72, 92};

/** Four frames side by side of a framed plate, each a shade lighter or darker. */
bool Frames(const std::string& path, int32_t frameWidth, int32_t height, Rgb face)
{
    Canvas c(frameWidth * 4, height, kKey);
    const int shift[4] = {0, 24, -16, -40};
    for (int k = 0; k < 4; ++k) {
        auto tone = [&](uint8_t v) { return uint8_t(std::max(0, std::min(255, int(v) + shift[k]))); };
        const Rgb f{tone(face.r), tone(face.g), tone(face.b)};
        const int32_t x0 = k * frameWidth;
        c.Rect(x0, 0, x0 + frameWidth, height, f);
        c.Outline(x0, 0, x0 + frameWidth, height, k == 3 ? Rgb{120, 120, 120} : kGold);
    }
    return c.SaveAs(path);
}

/** A plain framed picture. */
bool Plate(const std::string& path, int32_t w, int32_t h, Rgb fill, Rgb edge)
{
    Canvas c(w, h, fill);
    c.Outline(0, 0, w, h, edge);
    c.Outline(1, 1, w - 1, h - 1, edge);
    return c.SaveAs(path);
}

/** The emblem: two gold chevrons facing each other on the key colour. */
bool Versus()
{
    Canvas c(48, 32, kKey);
    for (int32_t y = 0; y < 32; ++y) {
        const int32_t d = y < 16 ? y : 31 - y;
        c.Rect(4 + d / 2, y, 10 + d / 2, y + 1, kGold);
        c.Rect(38 - d / 2, y, 44 - d / 2, y + 1, kGold);
    }
    return c.SaveAs("gfx/interface/frontend/vs.bmp");
}

/** The border behind the chosen shield: a gold ring 4 pixels wider on each side. */
bool ShieldBorder()
{
    Canvas c(32, 32, kKey);
    c.Outline(0, 0, 32, 32, kGold);
    c.Outline(1, 1, 31, 31, kGold);
    c.Outline(2, 2, 30, 30, Rgb{160, 128, 60});
    return c.SaveAs("gfx/interface/shield_border.bmp");
}

/** A radio button's four frames: an empty ring, lit, filled, grey. */
bool RadioButton()
{
    Canvas c(64, 16, kKey);
    for (int k = 0; k < 4; ++k) {
        const int32_t x0 = k * 16;
        const Rgb ring = k == 3 ? Rgb{110, 110, 110} : k == 1 ? Rgb{255, 240, 160} : kGold;
        c.Outline(x0 + 2, 2, x0 + 14, 14, ring);
        if (k == 2)
            c.Rect(x0 + 5, 5, x0 + 11, 11, Rgb{255, 255, 255});
    }
    return c.SaveAs("gfx/settings/btn_radio.bmp");
}

/** The flag of a game without a nation of its own: grey and white halves. */
bool NoNationFlag()
{
    Canvas c(16, 12, kKey);
    c.Rect(0, 1, 8, 10, Rgb{150, 150, 160});
    c.Rect(8, 1, 16, 10, Rgb{235, 235, 235});
    return c.SaveAs("gfx/map/flags/mp.bmp");
}

/** A nation's picture for its history: a sky over a field in the nation's tones. */
bool NationPicture(const std::string& tag, Rgb sky, Rgb land)
{
    Canvas c(256, 256, sky);
    c.Rect(0, 160, 256, 256, land);
    c.Rect(96, 96, 160, 160, Rgb{uint8_t(land.r / 2), uint8_t(land.g / 2), uint8_t(land.b / 2)});
    c.Outline(0, 0, 256, 256, kGold);
    return c.SaveAs("scenarios/data/propaganda_" + tag + ".bmp");
}

std::string Row(const std::string& key, const std::string& text)
{
    std::string row = key;
    for (int i = 0; i < 10; ++i)
        row += ";" + text;
    return row + ";\n";
}

}  // namespace

bool WriteSetupPictures()
{
    bool ok = true;
    ok = Frames("gfx/interface/frontend/plate_scenario.bmp", 180, 100, kSlate) && ok;
    // The sample's panel picture sits 16 pixels down the plate.
    Canvas panel(170, 80, Rgb{70, 96, 140});
    panel.Rect(0, 50, 170, 80, Rgb{92, 120, 70});
    panel.Rect(20, 30, 60, 50, Rgb{150, 60, 50});
    panel.Rect(110, 26, 150, 50, Rgb{50, 70, 150});
    ok = panel.SaveAs("scenarios/data/sample_panel.bmp") && ok;
    ok = NoNationFlag() && ok;
    ok = ShieldBorder() && ok;
    ok = Versus() && ok;
    ok = Plate("gfx/interface/frontend/box_options.bmp", 544, 212, kNavy, kGold) && ok;
    ok = Plate("gfx/interface/frontend/plate.bmp", 180, 200, kNavy, kGold) && ok;
    ok = RadioButton() && ok;
    ok = NationPicture("U00", {120, 150, 200}, {60, 80, 150}) && ok;
    ok = NationPicture("U01", {200, 150, 120}, {150, 60, 50}) && ok;
    ok = NationPicture("U02", {150, 200, 150}, {60, 130, 60}) && ok;
    ok = NationPicture("U03", {200, 200, 140}, {150, 140, 50}) && ok;
    return ok;
}

std::string SetupTexts()
{
    std::string t;
    t += Row("FESTR_SCENARIOS", "Scenarios");
    t += Row("FESTR_SAVEDGAMES", "Saved games");
    t += Row("FESTR_PLAYERS", "Players");
    t += Row("FESTR_NOSCENARIO", "Choose a scenario or a saved game");
    t += Row("FESTR_WAITSCENARIO", "Waiting for the host to choose a game");
    t += Row("FESTR_NOCOUNTRY", "Choose a nation");
    t += Row("FESTR_CHANGECOUNTRY", "Right-click a shield to put another country in its place");
    t += Row("FESTR_NOSELECTION", "No nation");
    t += Row("FESTR_HISTORICALINFO", "- historical information");
    t += Row("FEBTN_OPTIONS", "Options");
    t += Row("FEBTN_START", "Start");
    t += Row("FEBTN_ACCEPT", "Accept");
    t += Row("FEBTN_BACK", "Back");
    t += Row("FECLI_HOSTSET1", "%s is now");
    t += Row("FECLI_HOSTSET2", " %s.");
    t += Row("BAN_HEADER", "Banned");
    t += Row("BAN_TEXT", "The host has removed you from the game.");
    t += Row("FEOPT_HEADER", "Game options");
    t += Row("FEOPT_DIFFICULTY", "Difficulty");
    t += Row("FE_DIFFI1", "Very hard");
    t += Row("FE_DIFFI2", "Hard");
    t += Row("FE_DIFFI3", "Normal");
    t += Row("FE_DIFFI4", "Easy");
    t += Row("FE_DIFFI5", "Very easy");
    t += Row("FEOPT_AIAGGRE", "Opponents");
    t += Row("FEOPT_AI_LEVEL1", "Timid");
    t += Row("FEOPT_AI_LEVEL2", "Cautious");
    t += Row("FEOPT_AI_LEVEL3", "Normal");
    t += Row("FEOPT_AI_LEVEL4", "Bold");
    t += Row("FEOPT_AI_LEVEL5", "Reckless");
    t += Row("FEOPT_GAMESPEED", "Game speed");
    for (int i = 0; i < 8; ++i)
        t += Row("FEOPT_GAMESPEED" + std::to_string(i), i == 0 ? "Slowest" : i == 7 ? "Fastest" : "Speed " + std::to_string(i));
    t += Row("FEOPT_MULTI", "Shared nations");
    t += Row("FEOPT_OFF", "Off");
    t += Row("FEOPT_ON", "On");
    t += Row("FEOPT_AUTOSAVE", "Autosave");
    t += Row("FEOPT_AUTOSAVE1", "Never");
    t += Row("FEOPT_AUTOSAVE2", "Monthly");
    t += Row("FEOPT_AUTOSAVE3", "3 months");
    t += Row("FEOPT_AUTOSAVE4", "6 months");
    t += Row("FEOPT_AUTOSAVE5", "Yearly");
    t += Row("FEOPT_COUNTERS", "Unit counters");
    t += Row("FEOPT_DEMWAR", "Democracies wait for war");
    t += Row("FEOPT_ENDDATE", "Game length");
    t += Row("FEOPT_NO_CHANGE", "As the scenario says");
    for (int years = 4; years <= 28; years += 4)
        t += Row("FEOPT_" + std::to_string(years) + "_YEARS", std::to_string(years) + " years");
    t += Row("FEOPT_ICTAKEOVER", "Industry taken over");
    t += Row("FEOPT_TECHTEAMTAKEOVER", "Tech teams taken over");
    // The sample's nations, by their default description keys.
    t += Row("U00_DESC", "The northern kingdom rearms behind its river line and looks south to the passes.");
    t += Row("U01_DESC", "The eastern republic trades grain for steel and keeps its fleet at home.");
    t += Row("U02_DESC", "The mountain federation guards Bohemia and Austria against all comers.");
    t += Row("U03_DESC", "The island league holds the straits and waits for the others to tire.");
    return t;
}
