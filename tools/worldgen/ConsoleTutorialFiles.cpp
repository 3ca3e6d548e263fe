// The console's, the chat's and the lag dialog's texts (config\Vantreltext.csv), the tutorial's
// step table (db\tutorial.csv, every way of reading its columns), its texts, its dark overlay and
// Enter button (Tutorial\overlay_dark.bmp, Tutorial\enter.bmp) and the overlay's palette.
#include <cstdint>
#include <string>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

std::string ConsoleTextRow(const std::string& key, const std::string& text)
{
    std::string row = key;
    for (int i = 0; i < 10; ++i)
        row += ";" + text;
    return row + ";\n";
}

bool WriteConsoleChatTexts()
{
    static const char* const kRows[][2] = {
        {"LANGUAGE", "English"},
        // The chat's channels and its buttons.
        {"TCHAT_ALL", "all"},
        {"TCHAT_COOP", "co-op"},
        {"TCHAT_ALLIES", "allies"},
        {"TCHAT_ENEMY", "enemies"},
        {"TCHAT_CUSTOM", "chosen"},
        {"CHAT_ALL", "All"},
        {"CHAT_NONE", "None"},
        {"CHAT_ALLIES", "Allies"},
        {"CHAT_ENEMY", "Enemies"},
        {"CHAT_NEIGHBOR", "Co-op"},
        // The lag dialog.
        {"PLAYERLAG_HEADER", "Waiting for players"},
        {"BTN_DROPCONT", "Drop and go on"},
        {"BTN_SAVEQUIT", "Save and quit"},
        {"HOST_DROP_MSG_CLIENT_BTN2", "Wait"},
        // The tutorial's steps.
        {"TUTORIAL_BOX_MAP_NAME", "The map"},
        {"TUTORIAL_BOX_MAP_DESC", "Everything outside the dark frame waits. Press Enter to go on."},
        {"TUTORIAL_STEP_START_NAME", "Your nation"},
        {"TUTORIAL_STEP_START_DESC", "The tutorial shows you around. Close this note to go on."},
        {"TUTORIAL_STEP_PROVINCE_NAME", "A province"},
        {"TUTORIAL_STEP_PROVINCE_DESC", "The arrow points at one of your provinces."},
        {"TUTORIAL_NOTE_NAME", "A note"},
        {"TUTORIAL_NOTE_DESC", "Notes stay open beside the steps until the tutorial takes them away."},
    };
    std::string texts = "#TAG;Language 0;Language 1;Language 2;Language 3;Language 4;Language 5;Language 6;"
                        "Language 7;Language 8;Language 9;\n";
    for (const auto& row : kRows)
        texts += ConsoleTextRow(row[0], row[1]);
    texts += "#EOF;;;;;;;;;;;\n";
    return bmpwriter::SaveLines("config/Vantreltext.csv", texts);
}

// One row: keyword, flag, number, extra, then the parameter columns given (the rest empty).
std::string StepRow(const std::string& keyword, int flag, int number, int extra, const std::vector<std::string>& params)
{
    std::string row = keyword + ";" + std::to_string(flag) + ";" + std::to_string(number) + ";" + std::to_string(extra);
    for (size_t i = 0; i < 19; ++i)
        row += ";" + (i < params.size() ? params[i] : std::string());
    return row + "\n";
}

bool WriteTutorialStepTable()
{
    std::string text = "#Step;Flag;Number;Extra";
    for (int i = 1; i <= 19; ++i)
        text += ";P" + std::to_string(i);
    text += "\n";
    text += StepRow("StopTime", 0, 0, 0, {});                                        // none
    text += StepRow("DarkScreen", 0, 0, -200, {});                                   // the banner 200 above the bottom
    text += StepRow("ScreenBox", 0, 0, 0, {"256", "68", "-1", "-200"});               // rectangle
    text += StepRow("AddBoxText", 0, 0, 0, {"TUTORIAL_BOX_MAP"});                     // key
    text += StepRow("AddArrowsPos", 0, 0, 0, {"600", "300", "0", "0"});               // points
    text += StepRow("WaitForEnter", 0, 0, 0, {});
    text += StepRow("ClearScreen", 0, 0, 0, {});
    text += StepRow("RemoveArrows", 0, 0, 0, {});                                    // none, column by column
    text += StepRow("ShowMessage", 0, 0, 0, {"TUTORIAL_STEP_START", "312", "200"});   // key and position
    text += StepRow("AddArrowsPid", 0, 0, 0, {"5"});                                 // 19 numbers
    text += StepRow("DisableButtons", 0, 0, 0, {"BUTTON_DECLARE_WAR"});               // 19 buttons
    text += StepRow("CheckMilAlliance", 1, 0, 0, {"JAP"});                           // 19 tags: the chapters' alliance
    text += StepRow("AddMessage", 0, 0, 0, {"5", "TUTORIAL_NOTE"});                  // a note beside the message
    text += StepRow("ShowMessageAtProv", 0, 0, 0, {"5", "TUTORIAL_STEP_PROVINCE"});   // province and key
    text += StepRow("RemoveMessage", 0, 0, 0, {});
    text += StepRow("EnableButtons", 0, 0, 0, {"BUTTON_DECLARE_WAR"});
    text += StepRow("RemoveArrows", 0, 0, 0, {});
    text += StepRow("StartTime", 0, 0, 0, {});
    return bmpwriter::SaveLines("db/tutorial.csv", text);
}

// The dark overlay's three colours: 0 the hole (the colour key), 1 the dark, 2 the hole's frame.
bool WriteTutorialPalette()
{
    std::vector<Rgb> table(256, Rgb{0, 0, 0});
    table[0] = Rgb{0, 255, 0};
    table[1] = Rgb{16, 16, 24};
    table[2] = Rgb{255, 189, 0};
    std::vector<uint8_t> pixels(16 * 16, 1);
    return bmpwriter::Save("gfx/palette/tutorial.bmp", bmpwriter::Bmp(16, 16, 8, pixels, table));
}

bool WriteTutorialPictures()
{
    // The text box's background: a dark band across the screen with a light edge.
    Canvas banner(1024, 200, Rgb{24, 28, 40});
    banner.Rect(0, 0, 1024, 3, Rgb{255, 189, 0});
    // The Enter button: four frames side by side (plain, over, down, disabled).
    Canvas enter(4 * 96, 32, Rgb{0, 255, 0});
    const Rgb faces[4] = {{90, 110, 140}, {130, 150, 190}, {60, 70, 90}, {80, 80, 80}};
    for (int f = 0; f < 4; ++f) {
        enter.Rect(f * 96 + 2, 2, f * 96 + 94, 30, faces[f]);
        enter.Outline(f * 96 + 2, 2, f * 96 + 94, 30, Rgb{255, 255, 255});
        // A bent arrow: the Enter key's sign.
        enter.Rect(f * 96 + 60, 8, f * 96 + 64, 20, Rgb{255, 255, 255});
        enter.Rect(f * 96 + 30, 18, f * 96 + 64, 22, Rgb{255, 255, 255});
        for (int i = 0; i < 6; ++i)
            enter.Rect(f * 96 + 30 + i, 20 - i, f * 96 + 31 + i, 20 + i + 2, Rgb{255, 255, 255});
    }
    return banner.SaveAs("Tutorial/overlay_dark.bmp") && enter.SaveAs("Tutorial/enter.bmp");
}

}  // namespace

bool WriteConsoleTutorialFiles()
{
    return WriteConsoleChatTexts() && WriteTutorialStepTable() && WriteTutorialPalette() && WriteTutorialPictures();
}
