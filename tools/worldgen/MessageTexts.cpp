// The texts of the game messages the sample world shows: the types in each of their forms (the
// history line, the pop-up's header and part, its buttons, the settings line), the forms of
// address of "%t", and the setup box's labels (rows of config\new_text.csv); and the history
// log's fold and open buttons.
#include <cstdint>
#include <string>

#include "BmpWriter.h"

namespace {
std::string MessageTextRow(const std::string& key, const std::string& text)
{
    std::string row = key;
    for (int i = 0; i < 10; ++i)
        row += ";" + text;
    return row + ";\n";
}

struct MessageTexts {
    const char* key;
    const char* log;
    const char* header;
    const char* part1;
    const char* button1;
    const char* button2;
    const char* setup;
};

// Box arguments: the poster's first argument (often empty) leads the part, the rest follow; the
// history line leaves the first out.
const MessageTexts kMessages[] = {
    {"TUTORIAL", "The tutorial has a new step.", "Tutorial", "The tutorial has something to show you.", "OK", "",
     "A tutorial step"},
    {"DECLWAR", "%s declared war on us.", "War", "%s %s has declared war on us, %t.", "OK", "Go to their capital",
     "A country declares war on us"},
    {"TECHFINISHED", "%s finished researching %s.", "Research finished", "%s%s has finished researching %s.", "OK",
     "Technology", "One of our teams finishes a technology"},
    {"AMISFIN", "%s finished its %s mission.", "Mission finished", "%s%s has finished its %s mission.", "OK",
     "Go to the wing", "An air wing finishes its mission"},
    {"PSALLOWED", "We may change a domestic policy again.%s", "Domestic policy",
     "We may change a domestic policy again.%s", "OK", "Politics", "A domestic policy may be changed"},
    {"PEACEPROP", "%s offers us peace.", "Peace offer", "%s offers us peace.", "Accept", "Refuse",
     "A country offers us peace"},
    {"TD_AUTO_ACCEPT", "We have accepted the trade offer of %s: %s.", "Trade",
     "We have accepted the trade offer of %s: %s.", "OK", "", "A trade offer is accepted for us"},
    {"TD_AUTO_REJECT", "We have refused the trade offer of %s: %s.", "Trade",
     "We have refused the trade offer of %s: %s.", "OK", "", "A trade offer is refused for us"},
    {"LEADERNEW", "%s takes command in %s.", "A new leader", "%s takes command in %s.", "OK", "Go there",
     "A new leader takes command"},
    {"LEADERDIES", "%s has died.", "A leader has died", "%s has died.", "OK", "Leaders", "One of our leaders dies"},
    {"OTHER_LEADERDIES", "%s has died.", "A leader has died", "%s has died.", "OK", "",
     "Another country's leader dies"},
};

const char* const kFormsOfAddress[6] = {"Commander", "General", "Marshal", "Excellency", "Leader", "Supreme Leader"};
}  // namespace

std::string GameMessageTexts()
{
    std::string rows;
    for (const MessageTexts& m : kMessages) {
        const std::string key = m.key;
        rows += MessageTextRow(key + "_LOG", m.log);
        rows += MessageTextRow(key + "_HEADER", m.header);
        rows += MessageTextRow(key + "_1", m.part1);
        rows += MessageTextRow(key + "_2", "");  // the pop-up's parts end here
        rows += MessageTextRow(key + "_BTN1", m.button1);
        rows += MessageTextRow(key + "_BTN2", m.button2);
        rows += MessageTextRow(key + "_SETUP", m.setup);
    }
    for (int i = 0; i < 6; ++i)
        rows += MessageTextRow("MESS_MASTERCALL" + std::to_string(i + 1), kFormsOfAddress[i]);
    rows += MessageTextRow("MESSAGE_HEADER_PROPERTIES", "Message settings");
    rows += MessageTextRow("MESSAGE_HEADER", "Messages");
    rows += MessageTextRow("DO_NOT_DISPLAY", "Do not show");
    rows += MessageTextRow("DISPLAY_IN_LOG", "Show in the history log");
    rows += MessageTextRow("DISPLAY_TAB", "Keep in the message tab");
    rows += MessageTextRow("DISPLAY_IN_BOX", "Show in a box");
    rows += MessageTextRow("DISPLAY_PAUSE", "Show in a box and pause");
    rows += MessageTextRow("DEFAULT", "Default");
    return rows;
}

using bmpwriter::Canvas;
using bmpwriter::Rgb;

// Four 24 x 16 frames (normal, highlighted, pressed, disabled) with an arrow: down folds, up opens.
bool WriteMessagePictures()
{
    bool ok = true;
    for (int up = 0; up < 2; ++up) {
        Canvas c(96, 16, Rgb{0, 255, 0});
        for (int k = 0; k < 4; ++k) {
            const Rgb face = k == 1 ? Rgb{226, 212, 170} : k == 2 ? Rgb{170, 156, 116} : k == 3 ? Rgb{150, 150, 150}
                                                                                              : Rgb{196, 182, 140};
            c.Rect(k * 24, 0, k * 24 + 24, 16, face);
            c.Outline(k * 24, 0, k * 24 + 24, 16, Rgb{60, 50, 30});
            for (int32_t i = 0; i < 5; ++i) {
                const int32_t y = up ? 5 + i : 10 - i;
                c.Rect(k * 24 + 12 - i - 1, y, k * 24 + 12 + i + 1, y + 1, Rgb{20, 20, 20});
            }
        }
        ok = c.SaveAs(up ? "gfx/interface/button_historylog_max.bmp" : "gfx/interface/button_historylog_min.bmp") &&
             ok;
    }
    // The settings page's plate behind its list, and the icons of the log, box and pause modes.
    Canvas plate(292, 270, Rgb{22, 28, 38});
    plate.Outline(0, 0, 292, 270, Rgb{196, 170, 96});
    plate.Outline(1, 1, 291, 269, Rgb{90, 80, 50});
    ok = plate.SaveAs("gfx/settings/bg_settings_listbox.bmp") && ok;
    const struct {
        const char* file;
        Rgb colour;
        int lines;
    } kIcons[] = {{"gfx/settings/msg_setting_log.bmp", Rgb{150, 190, 230}, 3},
                  {"gfx/settings/msg_setting_box.bmp", Rgb{230, 200, 110}, 0},
                  {"gfx/settings/msg_setting_pause.bmp", Rgb{220, 90, 80}, 0}};
    for (const auto& icon : kIcons) {
        Canvas c(14, 12, Rgb{0, 255, 0});
        c.Outline(1, 1, 13, 11, icon.colour);
        for (int i = 0; i < icon.lines; ++i)
            c.Rect(3, 3 + 2 * i, 11, 4 + 2 * i, icon.colour);
        if (icon.lines == 0)
            c.Rect(3, 3, 11, 9, icon.colour);
        if (std::string(icon.file).find("pause") != std::string::npos) {
            c.Rect(5, 4, 7, 9, Rgb{255, 255, 255});
            c.Rect(8, 4, 10, 9, Rgb{255, 255, 255});
        }
        ok = c.SaveAs(icon.file) && ok;
    }
    return ok;
}
