// What the game's set-up and its ends need beside the world: the six tutorial chapters (the
// sample world with its first two countries under the tags the chapters give the player), the
// tutorial's step table, a saved game, the end-of-game and faction pictures, the tutorial page's
// check box and the texts of the tutorial page and the end view.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BmpWriter.h"

bool WriteCountryPictures(const std::vector<std::pair<std::string, std::string>>& tagsAndColours);
std::string TutorialChapterFile(int chapter);
bool WriteTutorialChapterSteps();
std::vector<std::pair<std::string, std::string>> TutorialChapterTexts();

std::string LedgerSavedGameBlocks();

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

bool WriteLines(const std::string& path, const std::string& lines) { return bmpwriter::SaveLines(path, lines); }

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string TextRow(const std::string& key, const std::string& text)
{
    std::string row = key;
    for (int i = 0; i < 10; ++i)
        row += ";" + text;
    return row + ";\n";
}

const char kDates[] = "\tstartdate = { year = 1936 month = january day = 0 hour = 0 }\n";

// The chapters play the sample world with U00 as GER (3) and U01 as JAP (11), the two nations the
// tutorial page gives the player.
bool WriteTutorialChapters()
{
    std::filesystem::create_directories("Tutorial");
    const std::string world = ReadWhole("scenarios/world.inc");
    if (world.empty())
        return false;
    const std::string tutorialWorld = ReplaceAll(ReplaceAll(world, "U00", "GER"), "U01", "JAP");
    bool ok = bmpwriter::Save("Tutorial/world.inc", std::vector<uint8_t>(tutorialWorld.begin(), tutorialWorld.end()));
    static const char* const kTitles[6] = {"The map and its provinces", "Armies and their orders", "Fleets at sea",
                                           "Wings over the front",      "Production and research", "A war in the east"};
    for (int chapter = 1; chapter <= 6; ++chapter) {
        const std::string name = "Tutorial chapter " + std::to_string(chapter) + ": " + kTitles[chapter - 1];
        std::string text = "name = \"" + name + "\"\n";
        text += "header = {\n\tname = \"" + name + "\"\n\ttutorial = yes\n\tstartyear = 1936\n";
        text += "\ttutorialfile = \"" + TutorialChapterFile(chapter) + "\"\n";
        text += kDates;
        text += "\tselectable = { GER JAP }\n}\n";
        text += "globaldata = {\n";
        text += kDates;
        text += "\tenddate = { year = 1948 month = december day = 29 hour = 23 }\n";
        text += "\talliance = { participant = { GER JAP } }\n}\n";
        text += "include = \"Tutorial\\world.inc\"\n";
        ok = WriteLines("Tutorial/Chapter" + std::to_string(chapter) + ".kvg", text) && ok;
    }
    // The chapters' shields, in the colours U00 and U01 have.
    ok = WriteCountryPictures({{"GER", "Blue"}, {"JAP", "Red"}}) && ok;
    return ok;
}

// A header line and one row a step: keyword, flag, number, extra and 19 parameter columns.
bool WriteTutorialSteps()
{
    auto step = [](const std::string& keyword, const std::string& first, int x, int y) {
        std::string row = keyword + ";0;0;0";
        std::vector<std::string> params(19);
        if (!first.empty()) {
            params[0] = first;
            params[1] = std::to_string(x);
            params[2] = std::to_string(y);
        }
        for (const std::string& p : params)
            row += ";" + p;
        return row + "\n";
    };
    std::string text = "#Step;Flag;Number;Extra";
    for (int i = 1; i <= 19; ++i)
        text += ";P" + std::to_string(i);
    text += "\n";
    text += step("StopTime", "", 0, 0);
    text += step("ShowMessage", "TUTORIAL_STEP_WELCOME", 312, 200);
    text += step("ShowMessage", "TUTORIAL_STEP_MAP", 312, 200);
    text += step("StartTime", "", 0, 0);
    text += step("EndTutorial", "", 0, 0);
    return WriteLines("db/tutorial.csv", text);
}

// A game saved on the first day of the sample world: its header marks it saved.
bool WriteSavedGame()
{
    std::filesystem::create_directories("scenarios/save games");
    std::string text = "name = \"Sample world, saved\"\n";
    text += "header = {\n\tname = \"Sample world, saved\"\n\tsaved = yes\n\tstartyear = 1936\n";
    text += kDates;
    text += "\tselectable = { U01 U00 }\n\tU00 = { songs = \"sample_u00.txt\" }\n}\n";
    text += "globaldata = {\n";
    text += kDates;
    text += "\tenddate = { year = 1948 month = december day = 29 hour = 23 }\n";
    text += "\talliance = { participant = { U00 U01 } }\n}\n";
    text += "include = \"scenarios\\world.inc\"\n";
    text += LedgerSavedGameBlocks();
    return WriteLines("scenarios/save games/Sample saved.kvg", text);
}

// The end pictures: a dark field in the ending's colour with lighter stripes, over a darker band
// under a gold rule.
bool EndPicture(const std::string& name, Rgb tint)
{
    auto part = [&](int d) { return Rgb{uint8_t(tint.r / d), uint8_t(tint.g / d), uint8_t(tint.b / d)}; };
    Canvas c(1024, 768, part(4));
    for (int32_t y = 0; y < 600; y += 48)
        c.Rect(0, y, 1024, y + 2, part(2));
    c.Rect(0, 600, 1024, 768, part(6));
    c.Rect(0, 598, 1024, 600, Rgb{212, 176, 84});
    return c.SaveAs("gfx/interface/frontend/" + name);
}

// A faction's emblem in the ledger: a plate of its colour framed in gold, its total text above
// the middle and a star below.
bool Emblem(const std::string& name, Rgb colour)
{
    Canvas c(160, 96, Rgb{0, 255, 0});
    c.Rect(0, 0, 160, 96, Rgb{212, 176, 84});
    c.Rect(3, 3, 157, 93, colour);
    c.Rect(3, 14, 157, 44, Rgb{uint8_t(colour.r / 2), uint8_t(colour.g / 2), uint8_t(colour.b / 2)});
    for (int32_t y = 0; y < 30; ++y) {
        const int32_t half = y < 15 ? y : 29 - y;
        c.Rect(80 - half, 52 + y, 80 + half, 53 + y, Rgb{212, 176, 84});
    }
    return c.SaveAs("gfx/interface/" + name);
}

// The small check box: empty, lit, ticked and grey frames of 16 pixels.
bool CheckBox()
{
    Canvas c(64, 16, Rgb{0, 255, 0});
    static const Rgb kFaces[4] = {{40, 40, 40}, {70, 70, 70}, {40, 40, 40}, {90, 90, 90}};
    for (int k = 0; k < 4; ++k) {
        c.Rect(k * 16, 0, k * 16 + 16, 16, kFaces[k]);
        c.Outline(k * 16, 0, k * 16 + 16, 16, Rgb{212, 176, 84});
        if (k == 2)
            for (int i = 3; i < 13; ++i) {
                c.Set(k * 16 + i, i, Rgb{255, 255, 255});
                c.Set(k * 16 + 15 - i, i, Rgb{255, 255, 255});
            }
    }
    return c.SaveAs("gfx/interface/btn_kryssruta_small.bmp");
}

bool WriteTexts()
{
    std::string texts = "#TAG;Language 0;Language 1;Language 2;Language 3;Language 4;Language 5;Language 6;"
                        "Language 7;Language 8;Language 9;\n";
    static const char* const kButtons[7] = {"Chapter 1: The map", "Chapter 2: Armies", "Chapter 3: Fleets",
                                            "Chapter 4: Air power", "Chapter 5: Production", "Chapter 6: The east",
                                            "Main menu"};
    for (int i = 0; i < 7; ++i)
        texts += TextRow("FETUTORIAL_" + std::to_string(i + 1), kButtons[i]);
    static const char* const kDescriptions[6] = {
        "Scroll the map, pick provinces and read what the windows tell of them.",
        "Raise an army, give it a leader and march it to the border.",
        "Put a fleet to sea, carry an army across and land it.",
        "Base the fighters, guard the skies and bomb the enemy's factories.",
        "Spend the industry on new divisions and set the research teams to work.",
        "Lead the eastern nation through its first war from start to peace."};
    for (int i = 0; i < 6; ++i)
        texts += TextRow("TUTORIAL_DESC_" + std::to_string(i + 1), kDescriptions[i]);
    texts += TextRow("TUTORIAL_MAIN_TITLE", "TUTORIAL");
    texts += TextRow("TUTORIAL_MAIN_DESC",
                     "Six chapters teach the game one part at a time. Start with the first. Each chapter "
                     "plays a short game of its own and ends when its lesson is done.");
    texts += TextRow("TUTORIAL_BATTLESCENARIOS", "Battle chapters only");
    texts += TextRow("TUTORIAL_STEP_WELCOME_NAME", "Welcome");
    texts += TextRow("TUTORIAL_STEP_WELCOME_DESC", "This is your nation. The tutorial shows you around.");
    texts += TextRow("TUTORIAL_STEP_MAP_NAME", "The map");
    texts += TextRow("TUTORIAL_STEP_MAP_DESC", "Drag the map with the mouse to see the rest of the world.");
    for (const auto& [key, text] : TutorialChapterTexts())
        texts += TextRow(key, text);
    texts += TextRow("GAME_END_AXIS_TOTAL", "Axis victory points");
    texts += TextRow("GAME_END_ALLIES_TOTAL", "Allied victory points");
    texts += TextRow("GAME_END_COMMIES_TOTAL", "Comintern victory points");
    texts += "#EOF;;;;;;;;;;;\n";
    return WriteLines("config/tutorial.csv", texts);
}

}  // namespace

bool WriteGameSetupFiles()
{
    bool ok = WriteTutorialChapters();
    ok = WriteTutorialSteps() && ok;
    ok = WriteTutorialChapterSteps() && ok;
    ok = WriteSavedGame() && ok;
    ok = EndPicture("endgame_quit.bmp", {120, 120, 130}) && ok;
    ok = EndPicture("endgame_axis.bmp", {90, 90, 200}) && ok;
    ok = EndPicture("endgame_allies.bmp", {200, 80, 80}) && ok;
    ok = EndPicture("endgame_comintern.bmp", {200, 40, 40}) && ok;
    ok = EndPicture("endgame_battle.bmp", {190, 150, 70}) && ok;
    ok = Emblem("axis_ledg.bmp", {60, 60, 70}) && ok;
    ok = Emblem("alied_ledg.bmp", {50, 80, 160}) && ok;
    ok = Emblem("comun_ledg.bmp", {170, 30, 30}) && ok;
    ok = CheckBox() && ok;
    ok = WriteTexts() && ok;
    return ok;
}
