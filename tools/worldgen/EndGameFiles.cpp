// What a game's start and end tell the player: the texts of the scenario information, resume and
// end-of-game boxes, of the victory and defeat pages and of the automatic trade answers and leader
// news (config\scenario_text.csv); and the short sample scenario (scenarios\sample_short.kvg),
// where the four countries stand in the three factions, provinces carry victory points and the
// game ends after three months.
#include <cstdint>
#include <string>
#include <vector>

#include "BmpWriter.h"

namespace {

std::string EndGameTextRow(const std::string& key, const std::string& text)
{
    std::string row = key;
    for (int i = 0; i < 10; ++i)
        row += ";" + text;
    return row + ";\n";
}

bool WriteEndGameTexts()
{
    static const char* const kRows[][2] = {
        // The scenario information box: header, title, three texts and the end date line.
        {"STANDARDGAME_HEADER", "Scenario"},
        {"STANDARDGAME_1", "Sample world"},
        {"STANDARDGAME_2", "Four nations in the heart of Europe in 1936."},
        {"STANDARDGAME_3", "Your goal"},
        {"STANDARDGAME_4", "Hold the victory points of the map with your faction when the game ends."},
        {"SCENARIO_STANDSUP_INFO1", "The game ends on %s. The faction with the most victory points then wins."},
        {"BOX_BUTTON", "Start the game"},
        // The resume box (F1).
        {"STANDARDGAME_INFO_HEADER", "Scenario"},
        {"STANDARDGAME_INFO_1", "Sample world"},
        {"STANDARDGAME_INFO_2", "Four nations in the heart of Europe in 1936."},
        {"STANDARDGAME_INFO_3", "Your goal"},
        {"STANDARDGAME_INFO_4", "Hold the victory points of the map with your faction."},
        {"STANDARDGAME_INFO_5", "The game ends on %s."},
        {"SCENARIOMISS_INFO_HEADER", "Mission"},
        {"SCENARIOMISS_INFO_1", "A mission"},
        {"SCENARIOMISS_INFO_2", "The events below end the game."},
        {"SCENARIOMISS_INFO_3", "Your goal"},
        {"SCENARIOMISS_INFO_4", "Bring one of them about."},
        {"SCENARIOMISS_INFO_5", "Otherwise the game ends on %s."},
        {"NO_END_POSSIBLE", "No event ends this game."},
        {"AT_DATE", "On %s"},
        {"BETWEEN_DATE", "Between %s and %s"},
        {"NO_TRIGGERS_IN_GAME", "Without conditions"},
        {"RESUME_BUTTON", "Back to the game"},
        // The end-of-game box: the good and the bad ending.
        {"END_GOOD_HEADER", "The war is over"},
        {"END_GOOD_1", "Victory"},
        {"END_GOOD_2", "%t, our faction holds the field."},
        {"END_BAD_HEADER", "The war is over"},
        {"END_BAD_1", "Defeat"},
        {"END_BAD_2", "%t, the enemy has prevailed."},
        {"END_BUTTON", "Leave the game"},
        // The victory and defeat pages, and the factions' names.
        {"GAME_END_QUIT", "The game was ended before its time."},
        {"GAME_END_ELIMINATED", "Our nation has been wiped from the map."},
        {"GAME_END_AXIS_VICTORY", "The Axis has won the war."},
        {"GAME_END_ALLIES_VICTORY", "The Allies have won the war."},
        {"GAME_END_COMMIES_VICTORY", "The Comintern has won the war."},
        {"EYR_AXIS", "Axis"},
        {"EYR_ALLIES", "Allies"},
        {"EYR_COM", "Comintern"},
    };
    std::string texts = "#TAG;Language 0;Language 1;Language 2;Language 3;Language 4;Language 5;Language 6;"
                        "Language 7;Language 8;Language 9;\n";
    for (const auto& row : kRows)
        texts += EndGameTextRow(row[0], row[1]);
    texts += "#EOF;;;;;;;;;;;\n";
    return bmpwriter::SaveLines("config/scenario_text.csv", texts);
}

bool WriteShortScenario()
{
    const std::string dates = "\tstartdate = { year = 1936 month = january day = 0 hour = 0 }\n";
    std::string text =
        "# The short sample: the sample world's four countries in the three factions, victory points in\n"
        "# their provinces (Hannover's 5 come with the world), and the end three months after the start.\n";
    text += "name = \"Sample world, three months\"\n";
    text += "panel = \"scenarios\\data\\sample_panel.bmp\"\n";
    text += "header = {\n\tname = \"Sample world, three months\"\n\tstartyear = 1936\n" + dates;
    text += "\tselectable = { U01 U00 U02 U03 }\n";
    text += "\tU00 = { songs = \"sample_u00.txt\" }\n\tU02 = { }\n\tU01 = { bottom = yes }\n\tU03 = { bottom = yes }\n}\n";
    text += "globaldata = {\n" + dates;
    text += "\tenddate = { year = 1936 month = april day = 0 hour = 0 }\n";
    text += "\taxis = { participant = { U00 U01 } }\n";
    text += "\tallies = { participant = { U02 } }\n";
    text += "\tcomintern = { participant = { U03 } }\n}\n";
    text += "include = \"scenarios\\world.inc\"\n";
    text += "# Bohemia outweighs Hannover and Bosnia: the Allies lead.\n";
    text += "province = { id = 8 points = 20 }\n";
    text += "province = { id = 10 points = 3 }\n";
    text += "country = { tag = U01 puppet = U00 }\n";
    return bmpwriter::Save("scenarios/sample_short.kvg", std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

bool WriteEndGameFiles() { return WriteEndGameTexts() && WriteShortScenario(); }
