// The game screen's interface buttons: config\buttons.txt with a section per button the screen
// places, their four-frame pictures (normal, highlighted, pressed, disabled) on pure green under
// gfx\interface\button area, and the game screen's own texts in config\zerrimundtext.csv (labels,
// tooltips, the save banners, the thousands sign and the message page's headers).
#include <cstdint>
#include <string>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

// Builds the game screen's button set from two tables, kButtons and kTexts. WriteButtonFiles turns
// each row of kButtons into a section of config/buttons.txt through ButtonSection, and draws a
// picture through ButtonPicture the first time its file name turns up. It then writes kTexts as a
// table of ten language columns. The tables are joined by text keys: a generic button's label and
// all tooltips name rows of kTexts, and nothing here checks that they exist. Both text files are
// put together in memory and saved whole.
constexpr Rgb kGreenKey{0, 255, 0};
// Used for saving alone: the sections in buttons.txt name the bare picture file without this
// folder. The space is part of the folder's name.
const std::string kButtonFolder = "gfx/interface/button area/";

enum class Look { Plate, Tab, Icon };

// One row of kButtons, filled by position, so the order of the fields matters. The texts are
// literals and none may be null, since they are joined into strings or dereferenced unchecked.
// Rows that share a picture must agree on w and h, because the first of them alone decides how it
// is drawn.
struct ButtonSpec {
    // Written out as the section's keyword. The value "generic" also changes the handling: caption
    // by text key, common face colour and no glyph.
    const char* kind;     // lighted, press, hold, generic
    // Besides being written as the id, the name selects extra lines in ButtonSection: the prefix
    // BUTTON_MAPMODE_ adds the radio group, and BUTTON_VP adds a shadow.
    const char* name;     // the id's name
    const char* picture;  // the background file
    // The saved bitmap is four times w wide, one frame per state.
    int32_t w, h;         // one frame
    const char* label;    // generic: the text key of the caption; others: a glyph drawn on the picture
    // Tested by its first character, so "none" has to be an empty string and not a null pointer.
    const char* shortcut; // empty: none
    const char* tooltip;  // the upper text's key
    // Ignored for generic buttons, which is why their rows carry {0, 0, 0}.
    Rgb face;
};

// The map modes form one radio group: each lists every member, itself included, so the chosen
// mode stays down.
const char* const kMapModes[] = {"BUTTON_MAPMODE_WEATHER", "BUTTON_MAPMODE_POLITICAL", "BUTTON_MAPMODE_NORMAL",
                                 "BUTTON_MAPMODE_D",       "BUTTON_MAPMODE_E",         "BUTTON_MAPMODE_F",
                                 "BUTTON_MAPMODE_G",       "BUTTON_MAPMODE_H",         "BUTTON_MAPMODE_I",
                                 "BUTTON_MAPMODE_J"};

// The row order is the order of the sections in buttons.txt. A new row needs its tooltip in
// kTexts, and its label too if it is generic; a new map mode must also be added to kMapModes, or
// the other modes' groups will not list it.
const ButtonSpec kButtons[] = {
    {"press", "BUTTON_LOCATE_ARMIES", "btn_locate_armies.bmp", 24, 24, "A", "", "TT_BTN_LOCATE_ARMIES", {120, 140, 90}},
    {"press", "BUTTON_LOCATE_NAVIES", "btn_locate_navies.bmp", 24, 24, "N", "", "TT_BTN_LOCATE_NAVIES", {90, 120, 160}},
    {"generic", "BUTTON_VIEW_TECH", "btn_top.bmp", 150, 20, "BTN_VIEW_TECH", "", "TT_BTN_VIEW_TECH", {0, 0, 0}},
    {"generic", "BUTTON_VIEW_PROD", "btn_top.bmp", 150, 20, "BTN_VIEW_PROD", "", "TT_BTN_VIEW_PROD", {0, 0, 0}},
    {"generic", "BUTTON_VIEW_DIP", "btn_top.bmp", 150, 20, "BTN_VIEW_DIP", "", "TT_BTN_VIEW_DIP", {0, 0, 0}},
    {"hold", "BUTTON_ZOOM_IN", "btn_zoom_in.bmp", 22, 22, "+", "", "TT_BTN_ZOOM_IN", {150, 150, 170}},
    {"hold", "BUTTON_ZOOM_OUT", "btn_zoom_out.bmp", 22, 22, "-", "", "TT_BTN_ZOOM_OUT", {150, 150, 170}},
    {"generic", "BUTTON_GAME_SETTING", "btn_menu.bmp", 64, 18, "BTN_GAME_SETTING", "", "TT_BTN_GAME_SETTING", {0, 0, 0}},
    {"generic", "BUTTON_VIEW_STATISTICS", "btn_top.bmp", 150, 20, "BTN_VIEW_STATISTICS", "", "TT_BTN_VIEW_STATISTICS", {0, 0, 0}},
    {"generic", "BUTTON_VIEW_PROVINCES", "btn_tab.bmp", 32, 18, "BTN_TAB_PROVINCES", "", "TT_BTN_VIEW_PROVINCES", {0, 0, 0}},
    {"generic", "BUTTON_VIEW_DECISIONS", "btn_tab.bmp", 32, 18, "BTN_TAB_DECISIONS", "", "TT_BTN_VIEW_DECISIONS", {0, 0, 0}},
    {"generic", "BUTTON_VIEW_ARMY", "btn_tab.bmp", 32, 18, "BTN_TAB_ARMY", "", "TT_BTN_VIEW_ARMY", {0, 0, 0}},
    {"generic", "BUTTON_VIEW_NAVY", "btn_tab.bmp", 32, 18, "BTN_TAB_NAVY", "", "TT_BTN_VIEW_NAVY", {0, 0, 0}},
    {"generic", "BUTTON_VIEW_AIR", "btn_tab.bmp", 32, 18, "BTN_TAB_AIR", "", "TT_BTN_VIEW_AIR", {0, 0, 0}},
    {"generic", "BUTTON_VIEW_COMBAT", "btn_tab.bmp", 32, 18, "BTN_TAB_COMBAT", "", "TT_BTN_VIEW_COMBAT", {0, 0, 0}},
    {"generic", "BUTTON_VIEW_FORCEPOOL", "btn_tab.bmp", 32, 18, "BTN_TAB_FORCEPOOL", "", "TT_BTN_VIEW_FORCEPOOL", {0, 0, 0}},
    {"press", "BUTTON_MAPMODE_WEATHER", "btn_map_weather.bmp", 22, 22, "W", "", "TT_BTN_MAPMODE_WEATHER", {110, 150, 200}},
    {"press", "BUTTON_MAPMODE_POLITICAL", "btn_map_political.bmp", 22, 22, "P", "", "TT_BTN_MAPMODE_POLITICAL", {190, 90, 80}},
    {"press", "BUTTON_MAPMODE_NORMAL", "btn_map_normal.bmp", 22, 22, "T", "", "TT_BTN_MAPMODE_NORMAL", {110, 160, 90}},
    {"press", "BUTTON_MAPMODE_D", "btn_map_d.bmp", 22, 22, "D", "", "TT_BTN_MAPMODE_D", {200, 170, 80}},
    {"press", "BUTTON_MAPMODE_E", "btn_map_e.bmp", 22, 22, "E", "", "TT_BTN_MAPMODE_E", {150, 110, 180}},
    {"press", "BUTTON_MAPMODE_F", "btn_map_f.bmp", 22, 22, "F", "", "TT_BTN_MAPMODE_F", {90, 170, 170}},
    {"press", "BUTTON_MAPMODE_G", "btn_map_g.bmp", 22, 22, "G", "", "TT_BTN_MAPMODE_G", {170, 130, 100}},
    {"press", "BUTTON_MAPMODE_H", "btn_map_h.bmp", 22, 22, "H", "", "TT_BTN_MAPMODE_H", {130, 130, 130}},
    {"press", "BUTTON_MAPMODE_I", "btn_map_i.bmp", 22, 22, "I", "", "TT_BTN_MAPMODE_I", {200, 120, 150}},
    {"press", "BUTTON_MAPMODE_J", "btn_map_j.bmp", 22, 22, "J", "", "TT_BTN_MAPMODE_J", {120, 180, 120}},
    {"generic", "BUTTON_VP", "btn_top.bmp", 150, 20, "BTN_VP", "", "TT_BTN_VP", {0, 0, 0}},
    {"press", "BUTTON_CANCEL_CONSTRUCTION", "btn_cancel_construction.bmp", 24, 24, "X", "del", "TT_BTN_CANCEL_CONSTRUCTION", {190, 80, 70}},
    {"press", "BUTTON_SELECT_ALL", "btn_select_all.bmp", 24, 24, "S", "", "TT_BTN_SELECT_ALL", {140, 140, 100}},
    {"press", "BUTTON_VIEW_PROVINCE", "btn_view_province.bmp", 24, 24, "P", "", "TT_BTN_VIEW_PROVINCE", {120, 150, 110}},
    {"press", "BUTTON_ENTER_PROVINCE", "btn_enter_province.bmp", 24, 24, "E", "", "TT_BTN_ENTER_PROVINCE", {120, 150, 110}},
    {"press", "BUTTON_VIEW_COUNTRY", "btn_view_country.bmp", 24, 24, "C", "", "TT_BTN_VIEW_COUNTRY", {160, 120, 90}},
    {"press", "BUTTON_SEND_DIPLOMAT", "btn_send_diplomat.bmp", 24, 24, "M", "", "TT_BTN_SEND_DIPLOMAT", {160, 120, 90}},
    {"press", "BUTTON_VIEW_PORT", "btn_view_port.bmp", 24, 24, "H", "", "TT_BTN_VIEW_PORT", {90, 120, 160}},
    {"press", "BUTTON_VIEW_EYR_PAGE", "btn_view_ledger_page.bmp", 24, 24, "L", "", "TT_BTN_VIEW_EYR_PAGE", {140, 120, 160}},
    {"press", "BUTTON_PAUSE", "btn_pause.bmp", 32, 32, "||", "pause", "TT_BTN_PAUSE", {170, 160, 120}},
    {"generic", "BUTTON_VIEW_INT", "btn_small_top.bmp", 30, 20, "BTN_VIEW_INT", "", "TT_BTN_VIEW_INT", {0, 0, 0}},
    {"press", "BUTTON_SHOW_ARROWS", "btn_show_arrows.bmp", 30, 20, ">", "", "TT_BTN_SHOW_ARROWS", {150, 140, 110}},
};

// Adds d to each channel and holds the result within 0 to 255. The political map button's red of
// 190 is 225 when highlighted, and its light edge, 55 more, stops at 255 instead of wrapping to
// 24.
Rgb Shifted(Rgb c, int d)
{
    auto f = [&](int v) { return uint8_t(v + d < 0 ? 0 : v + d > 255 ? 255 : v + d); };
    return {f(c.r), f(c.g), f(c.b)};
}

// A 3 x 5 pixel font of the few glyphs the icons carry, scaled by two.
const char* GlyphRows(char g)
{
    // Each string is the glyph's five rows of three pixels, top row first, with '1' for ink. 'T'
    // reads 111, 010, 010, 010, 010: a bar with a stem under it.
    switch (g) {
    case 'A': return "010101111101101";
    case 'C': return "111100100100111";
    case 'D': return "110101101101110";
    case 'E': return "111100110100111";
    case 'F': return "111100110100100";
    case 'G': return "111100101101111";
    case 'H': return "101101111101101";
    case 'I': return "111010010010111";
    case 'J': return "001001001101111";
    case 'L': return "100100100100111";
    case 'M': return "101111111101101";
    case 'N': return "110101101101101";
    case 'P': return "111101111100100";
    case 'S': return "111100111001111";
    case 'T': return "111010010010010";
    case 'W': return "101101101111101";
    case 'X': return "101101010101101";
    case '+': return "000010111010000";
    case '-': return "000000111000000";
    case '|': return "010010010010010";
    case '>': return "100010001010100";
    // An unknown character, lower case included, gives a blank of the full 15 cells, so DrawGlyphs
    // can read it like the others and just leaves a gap.
    default: return "000000000000000";
    }
}

// Centres the text in the frame that starts at x0. Canvas clips at the whole picture alone, so a
// text wider than the frame would run into its neighbour: three glyphs take 22 pixels and fit a
// frame of 24, four take 30 and do not.
void DrawGlyphs(Canvas& c, int32_t x0, int32_t w, int32_t h, const char* text, Rgb ink)
{
    const int32_t count = int32_t(std::string(text).size());
    // A glyph is 6 pixels wide and followed by a gap of 2, and the last gap is not counted. "||"
    // measures 14, so in the 32 pixel pause button it starts 9 pixels in.
    const int32_t width = count * 8 - 2;
    int32_t x = x0 + (w - width) / 2;
    // The 10 is five rows scaled by two; a change of the scale has to be made here, in the advance
    // of 8 and in the squares below.
    const int32_t y = (h - 10) / 2;
    for (const char* p = text; *p; ++p, x += 8) {
        const char* rows = GlyphRows(*p);
        // Row r and column col find their cell at r * 3 + col, and each inked cell becomes a
        // square of 2 by 2 pixels.
        for (int32_t r = 0; r < 5; ++r)
            for (int32_t col = 0; col < 3; ++col)
                if (rows[r * 3 + col] == '1')
                    c.Rect(x + col * 2, y + r * 2, x + col * 2 + 2, y + r * 2 + 2, ink);
    }
}

/** Four frames: normal, highlighted (lighter), pressed (darker, bevel reversed), disabled (grey). */
bool ButtonPicture(const std::string& file, int32_t w, int32_t h, Rgb face, const char* glyphs)
{
    Canvas c(w * 4, h, kGreenKey);
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t x0 = k * w;
        // The disabled grey does not depend on the face. The others shift it by 35, so a channel
        // of 150 becomes 185 highlighted and 115 pressed.
        const Rgb f = k == 1 ? Shifted(face, 35) : k == 2 ? Shifted(face, -35) : k == 3 ? Rgb{176, 176, 176} : face;
        // The bevel's tones come from the frame's shade, so they follow the state as well: the
        // disabled 176 gets edges of 231 and 111.
        const Rgb light = Shifted(f, 55), dark = Shifted(f, -65);
        c.Rect(x0, 0, x0 + w, h, f);
        // Light on the top and left edges makes the button look raised; the pressed frame swaps
        // the tones and looks sunk in. The bottom and right edges are drawn last and so own the
        // two corners they share with the top and left ones.
        c.Rect(x0, 0, x0 + w, 1, k == 2 ? dark : light);
        c.Rect(x0, 0, x0 + 1, h, k == 2 ? dark : light);
        c.Rect(x0, h - 1, x0 + w, h, k == 2 ? light : dark);
        c.Rect(x0 + w - 1, 0, x0 + w, h, k == 2 ? light : dark);
        // A null or empty text leaves the face plain, as the generic buttons need it.
        if (glyphs && *glyphs)
            DrawGlyphs(c, x0, w, h, glyphs, k == 3 ? Rgb{90, 90, 90} : k == 1 ? Rgb{255, 255, 255} : Rgb{24, 24, 24});
    }
    return c.SaveAs(kButtonFolder + file);
}

// Gives one section as text with bare '\n' line ends, which SaveCrLf converts later. The values
// are put between the quotes unescaped, so a quote mark in a table entry would break the section.
std::string ButtonSection(const ButtonSpec& b)
{
    const std::string kind = b.kind;
    std::string s = kind + " = {\n\tid = " + b.name + "\n\tbackground = \"" + b.picture + "\"\n";
    // Other kinds have their glyph painted into the picture, so their label is not written to the
    // file at all.
    if (kind == "generic")
        s += std::string("\tbitmap = \"") + b.label + "\"\n";
    // The line is left out when there is no shortcut. BUTTON_PAUSE gets shortcut = "pause", while
    // the zoom buttons get no such line.
    if (*b.shortcut)
        s += std::string("\tshortcut = \"") + b.shortcut + "\"\n";
    s += std::string("\tupper = \"") + b.tooltip + "\"\n\tlower = \"\"\n";
    const std::string name = b.name;
    // A search backwards from position 0 can match at the start alone, so this is a test for the
    // prefix. A new button with this prefix joins the radio group without further code.
    if (name.rfind("BUTTON_MAPMODE_", 0) == 0) {
        s += "\tup = { ";
        // The separator goes before all members but the first, so the list has no trailing comma.
        for (size_t i = 0; i < sizeof kMapModes / sizeof kMapModes[0]; ++i)
            s += std::string(i ? ", " : "") + kMapModes[i];
        s += " }\n";
    }
    if (name == "BUTTON_VP")
        s += "\tshadow = yes\n";
    return s + "}\n";
}

// Repeats the one English text in all ten language columns, so the choice of language makes no
// difference to what is read. BTN_VP becomes the key, ten times ";Provinces" and a closing
// semicolon. Nothing is quoted, so a semicolon or line break inside a text would shift the
// columns.
std::string ButtonTextRow(const std::string& key, const std::string& text)
{
    std::string row = key;
    for (int i = 0; i < 10; ++i)
        row += ";" + text;
    return row + ";\n";
}

// Expects bare '\n' line ends: text that already has CR LF would come out with two CRs. Save opens
// the file in binary mode, so the C library adds no further CR on Windows.
bool SaveCrLf(const std::string& path, const std::string& text)
{
    std::vector<uint8_t> bytes;
    for (char ch : text) {
        if (ch == '\n')
            bytes.push_back('\r');
        bytes.push_back(uint8_t(ch));
    }
    return bmpwriter::Save(path, bytes);
}

// Key and English text. The rows that start with BTN_ and TT_BTN_ answer to the labels and
// tooltips of kButtons, so renaming a key means changing both tables. The rows before them are not
// referred to by the buttons.
const char* const kTexts[][2] = {
    {"AUTOSAVE", "Autosaving..."},
    {"NORMALSAVE", "Saving..."},
    {"CHAR_THOUSAND", "k"},
    {"HEADER_MISSIONS_AND_MONARCHS", "Missions and leaders"},
    {"HEADER_ECONOMICAL", "Economy"},
    {"HEADER_DIPLOMATIC", "Diplomacy"},
    {"HEADER_BATTLES_AND_MILITARY", "Battles and military"},
    {"HEADER_BATTLES_LOSSES", "Losses"},
    {"HEADER_INTELLIGENCE", "Intelligence"},
    {"BTN_VIEW_TECH", "Technology"},
    {"BTN_VIEW_PROD", "Production"},
    {"BTN_VIEW_DIP", "Diplomacy"},
    {"BTN_VIEW_STATISTICS", "Statistics"},
    {"BTN_VP", "Provinces"},
    {"BTN_VIEW_INT", "Int"},
    {"BTN_GAME_SETTING", "Menu"},
    {"BTN_TAB_PROVINCES", "Prv"},
    {"BTN_TAB_DECISIONS", "Dec"},
    {"BTN_TAB_ARMY", "Arm"},
    {"BTN_TAB_NAVY", "Nav"},
    {"BTN_TAB_AIR", "Air"},
    {"BTN_TAB_COMBAT", "Bat"},
    {"BTN_TAB_FORCEPOOL", "Pool"},
    {"TT_BTN_LOCATE_ARMIES", "Show where your armies are"},
    {"TT_BTN_LOCATE_NAVIES", "Show where your fleets are"},
    {"TT_BTN_VIEW_TECH", "Technology"},
    {"TT_BTN_VIEW_PROD", "Production"},
    {"TT_BTN_VIEW_DIP", "Diplomacy"},
    {"TT_BTN_ZOOM_IN", "Zoom in"},
    {"TT_BTN_ZOOM_OUT", "Zoom out"},
    {"TT_BTN_GAME_SETTING", "The game menu"},
    {"TT_BTN_VIEW_STATISTICS", "Statistics"},
    {"TT_BTN_VIEW_PROVINCES", "Your provinces"},
    {"TT_BTN_VIEW_DECISIONS", "Decisions"},
    {"TT_BTN_VIEW_ARMY", "Your armies"},
    {"TT_BTN_VIEW_NAVY", "Your fleets"},
    {"TT_BTN_VIEW_AIR", "Your air forces"},
    {"TT_BTN_VIEW_COMBAT", "Battles"},
    {"TT_BTN_VIEW_FORCEPOOL", "The force pool"},
    {"TT_BTN_MAPMODE_WEATHER", "Weather map"},
    {"TT_BTN_MAPMODE_POLITICAL", "Political map"},
    {"TT_BTN_MAPMODE_NORMAL", "Terrain map"},
    {"TT_BTN_MAPMODE_D", "Diplomatic map"},
    {"TT_BTN_MAPMODE_E", "Infrastructure map"},
    {"TT_BTN_MAPMODE_F", "Resources map"},
    {"TT_BTN_MAPMODE_G", "Supply map"},
    {"TT_BTN_MAPMODE_H", "Partisans map"},
    {"TT_BTN_MAPMODE_I", "Regions map"},
    {"TT_BTN_MAPMODE_J", "Convoys map"},
    {"TT_BTN_VP", "Victory points: your provinces"},
    {"TT_BTN_CANCEL_CONSTRUCTION", "Cancel the construction"},
    {"TT_BTN_SELECT_ALL", "Select all units here"},
    {"TT_BTN_VIEW_PROVINCE", "The province"},
    {"TT_BTN_ENTER_PROVINCE", "Enter the province"},
    {"TT_BTN_VIEW_COUNTRY", "The country"},
    {"TT_BTN_SEND_DIPLOMAT", "Send a diplomat"},
    {"TT_BTN_VIEW_PORT", "The port"},
    {"TT_BTN_VIEW_EYR_PAGE", "The statistics page"},
    {"TT_BTN_PAUSE", "Pause"},
    {"TT_BTN_VIEW_INT", "Intelligence"},
    {"TT_BTN_SHOW_ARROWS", "Show the paths of moving units"},
};

}  // namespace

// Returns false if a picture or one of the two text files failed. A failure does not stop the run,
// so the files after it are still attempted.
bool WriteButtonFiles()
{
    bool ok = true;
    std::string file = "# The game screen's interface buttons: one section per button (lighted, press, hold or generic).\n";
    // Names of the pictures already handled. Several generic buttons share btn_top.bmp or
    // btn_tab.bmp, which are thus drawn once.
    std::vector<std::string> drawn;
    for (const ButtonSpec& b : kButtons) {
        // Must come before the check for repeats, because a button that shares its picture still
        // needs a section of its own.
        file += ButtonSection(b);
        bool done = false;
        for (const std::string& d : drawn)
            done = done || d == b.picture;
        if (done)
            continue;
        // Recorded before the drawing and whatever its result, so a picture that fails to save is
        // not tried again for the next button that uses it.
        drawn.emplace_back(b.picture);
        const bool generic = std::string(b.kind) == "generic";
        // Generic buttons all get the same sand-coloured plate without a glyph: their captions
        // differ while the picture is shared, so nothing button-specific may be painted on it.
        ok = ButtonPicture(b.picture, b.w, b.h, generic ? Rgb{196, 182, 140} : b.face, generic ? "" : b.label) && ok;
    }
    ok = SaveCrLf("config/buttons.txt", file) && ok;
    // The heading has the same shape as ButtonTextRow's output, a key column and ten languages
    // with a closing semicolon, so the number of columns has to change in both places together.
    std::string texts = "#TAG;Language 0;Language 1;Language 2;Language 3;Language 4;Language 5;Language 6;"
                        "Language 7;Language 8;Language 9;\n";
    for (const auto& row : kTexts)
        texts += ButtonTextRow(row[0], row[1]);
    texts += "#EOF;;;;;;;;;;;\n";
    // The save comes first in the expression, so the texts are written even when an earlier file
    // failed.
    return SaveCrLf("config/zerrimundtext.csv", texts) && ok;
}
