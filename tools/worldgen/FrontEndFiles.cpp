// The front end's pictures and texts: the four page backgrounds (1024 x 768, 8-bit with their own
// colour tables), the big and small page buttons, the four shadows, the credits frame pictures,
// the credits text, the loading box's quotes and the pages' text keys.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Bmp;
using bmpwriter::Rgb;
using bmpwriter::Save;

const std::string kFolder = "gfx/interface/frontend/";

// The game's text files end their lines with CR LF.
bool WriteText(const std::string& path, const std::string& lines)
{
    // Bytes are collected by hand so that each '\n' becomes the pair CR LF whatever the platform.
    // Input must use bare '\n': a text that already held "\r\n" would end up with two CRs.
    std::vector<uint8_t> bytes;
    for (char c : lines) {
        if (c == '\n')
            bytes.push_back('\r');
        bytes.push_back(uint8_t(c));
    }
    return Save(path, bytes);
}

/** A page background: a vertical ramp of its tint (indexes 2 to 129) and two gold rules; the main
 *  menu's also has a lighter plate behind its buttons, which on the other pages would lie under
 *  their lists and texts. */
bool Background(const std::string& name, Rgb tint, bool buttonPlate = false)
{
    // All 256 entries start black, so the indexes not set below (0, 1 and 130 to 199 among them)
    // are black too.
    std::vector<Rgb> table(256, Rgb{0, 0, 0});
    for (int i = 0; i < 128; ++i) {
        // Brightness grows with i, and the multiplication comes before the division to keep
        // precision. A tint part of 170 goes from 12 + 170 * 40 / 200 = 46 at i = 0 to 12 + 170 *
        // 167 / 200 = 153 at i = 127.
        auto c = [&](int v) { return uint8_t(std::min(255, 12 + v * (40 + i) / 200)); };
        table[size_t(2 + i)] = Rgb{c(tint.r), c(tint.g), c(tint.b)};
    }
    table[200] = {212, 176, 84};   // gold
    table[201] = {60, 72, 92};     // the plate behind the buttons
    table[255] = {255, 255, 255};
    const int32_t w = 1024, h = 768;
    std::vector<uint8_t> px(size_t(w * h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Maps the rows onto the ramp: y = 0 gives index 2 and y = 767 gives 129, the first
            // and last entries filled above. Multiplying first matters, since y / (h - 1) in
            // integers would be 0 for all rows but the last.
            uint8_t v = uint8_t(2 + (y * 127) / (h - 1));
            // The rules cross the full width and are tested before the plate. The plate starts at
            // row 388, below the second rule, so the two never compete for a pixel.
            if (y == 120 || y == 121 || y == 380 || y == 381)
                v = 200;
            else if (buttonPlate && x >= 352 && x < 672 && y >= 388 && y < 604)
                v = 201;
            px[size_t(y * w + x)] = v;
        }
    return Save(kFolder + name, Bmp(w, h, 8, px, table));
}

using bmpwriter::Canvas;

/** Four frames (normal, highlighted, pressed, disabled) of a bevelled plate on the key colour. */
bool Button(const std::string& name, int32_t frameWidth, int32_t height)
{
    static const Rgb kFaces[4] = {{176, 164, 128}, {206, 194, 156}, {150, 138, 104}, {120, 120, 120}};
    Canvas c(frameWidth * 4, height, Rgb{0, 255, 0});
    for (int k = 0; k < 4; ++k) {
        const int32_t x0 = k * frameWidth;
        const Rgb face = kFaces[k];
        // The clamp is needed for the highlighted face: its red, 206 + 50 = 256, would wrap to 0
        // in a uint8_t. Halving for the dark edge cannot go out of range.
        const Rgb light{uint8_t(std::min(255, face.r + 50)), uint8_t(std::min(255, face.g + 50)),
                        uint8_t(std::min(255, face.b + 50))};
        const Rgb dark{uint8_t(face.r / 2), uint8_t(face.g / 2), uint8_t(face.b / 2)};
        c.Rect(x0 + 1, 1, x0 + frameWidth - 1, height - 1, face);
        // Light edges at the top and left with dark ones at the bottom and right make the plate
        // look raised; frame 2 swaps them so that it looks pushed in. The edge strips stop one
        // pixel short of each corner, so the four corner pixels keep the key colour.
        c.Rect(x0 + 1, 0, x0 + frameWidth - 1, 2, k == 2 ? dark : light);
        c.Rect(x0 + 1, height - 2, x0 + frameWidth - 1, height, k == 2 ? light : dark);
        c.Rect(x0, 1, x0 + 2, height - 1, k == 2 ? dark : light);
        c.Rect(x0 + frameWidth - 2, 1, x0 + frameWidth, height - 1, k == 2 ? light : dark);
    }
    return c.SaveAs(kFolder + name);
}

/** A shadow: 8-bit, every pixel the shadow index 1. */
bool Shadow(const std::string& name, int32_t w, int32_t h)
{
    std::vector<Rgb> table(256, Rgb{0, 0, 0});
    table[0] = {0, 255, 0};
    // Every pixel is index 1, which the table leaves black; index 0 holds the key colour but no
    // pixel uses it. The shadow is thus a full rectangle.
    std::vector<uint8_t> px(size_t(w * h), 1);
    return Save(kFolder + name, Bmp(w, h, 8, px, table));
}

bool CreditsPictures()
{
    // The page: dark, with the scrolling column framed on the right.
    Canvas page(1024, 768, Rgb{10, 14, 22});
    // The column is 1024 - 440 = 584 wide, the same as the top and bottom strips below. Moving its
    // left edge means changing their width too.
    page.Rect(440, 0, 1024, 768, Rgb{18, 26, 40});
    page.Rect(440, 0, 444, 768, Rgb{212, 176, 84});
    Canvas top(584, 48, Rgb{28, 38, 58});
    // The gold line lies on the lower edge of the top strip and on the upper edge of the bottom
    // one, so both lines face the column between them.
    top.Rect(0, 44, 584, 48, Rgb{212, 176, 84});
    Canvas bottom(584, 48, Rgb{28, 38, 58});
    bottom.Rect(0, 0, 584, 4, Rgb{212, 176, 84});
    // Our emblem in the corner: a gold diamond on the key colour.
    Canvas logo(48, 48, Rgb{0, 255, 0});
    for (int32_t y = 0; y < 48; ++y) {
        // Half the width of row y: it grows from 0 to 23 at y = 23, stays 23 at y = 24 and falls
        // back to 0 at y = 47. The diamond is therefore symmetrical over an even height and 46
        // wide in its two middle rows.
        const int32_t half = y < 24 ? y : 47 - y;
        logo.Rect(24 - half, y, 24 + half, y + 1, Rgb{212, 176, 84});
    }
    // Unlike the "call && ok" chains elsewhere, this one stops at the first failed save, and the
    // pictures after it are not written.
    return page.SaveAs(kFolder + "credits.bmp") && top.SaveAs(kFolder + "credits_top.bmp") &&
           bottom.SaveAs(kFolder + "credits_bottom.bmp") && logo.SaveAs(kFolder + "bink_logo.bmp");
}

std::string TextRow(const std::string& key, const std::string& text)
{
    // The same text fills all ten language columns, and a last semicolon closes the row:
    // "FEOPT_OK" with "OK" becomes "FEOPT_OK;OK;...;OK;" with eleven semicolons, matching the #TAG
    // header row. Nothing is quoted or escaped, so neither key nor text may contain a semicolon or
    // a line break.
    std::string row = key;
    for (int i = 0; i < 10; ++i)
        row += ";" + text;
    return row + ";\n";
}

// The line starting with "!" and the one after "-END" are there to be skipped, as their own words
// say. Removing them as leftovers would take those cases out of the sample.
const char kCredits[] =
    "#8Quorvane\n"
    "#1-\n"
    " \n"
    "A war game of our own\n"
    " \n"
    "#6Design and programming\n"
    "The Quorvane developers\n"
    " \n"
    "#6The sample world\n"
    "Made by the world generator\n"
    " \n"
    "#6Music\n"
    "Made by the tune generator\n"
    " \n"
    "!This line keeps its place and is not shown\n"
    "#3Thank you for playing\n"
    "-END\n"
    "Nothing after the end is read\n";

// Each row: the quote and its author for each of the ten languages.
const char* const kQuotes[][2] = {
    {"A map is a promise the ground does not always keep.", "Ilse Marrow, surveyor"},
    {"Supplies win the winter, courage only the morning.", "General Otmar Vell"},
    {"Every treaty is written in ink and read in steel.", "Aurel Danescu, envoy"},
    {"The slowest convoy sets the pace of the war.", "Admiral Brenna Holt"},
    {"Factories are fortresses that fire goods instead of guns.", "Minister Kasimir Fold"},
};
}  // namespace

// These functions are declared by hand instead of through a header. A changed name or parameter
// list shows up at link time, but a changed return type may not, so keep each line equal to its
// definition.
bool WriteSetupPictures();
std::string SetupTexts();
bool WriteConnectionPictures();
std::string ConnectionTexts();
std::string GameMessageTexts();

std::vector<std::pair<const char*, const char*>> GameScreenTextRows();
std::vector<std::pair<const char*, const char*>> UnitPageTextRows();
std::vector<std::pair<const char*, const char*>> BattlePageTextRows();
std::vector<std::pair<const char*, const char*>> DecisionSampleTextRows();
std::vector<std::pair<const char*, const char*>> TooltipTextRows();
std::vector<std::pair<const char*, const char*>> DiplomacyTextRows();
std::vector<std::pair<const char*, const char*>> DealTextRows();
std::vector<std::pair<const char*, const char*>> PoliticsTextRows();
std::vector<std::pair<const char*, const char*>> IntelligenceTextRows();
std::vector<std::pair<const char*, const char*>> ProductionTextRows();
std::vector<std::pair<const char*, const char*>> ResearchPageTextRows();
std::vector<std::pair<const char*, const char*>> LedgerBookTextRows();
std::vector<std::pair<const char*, const char*>> LedgerForcesTextRows();
std::vector<std::pair<const char*, const char*>> ForcePoolTextRows();
std::vector<std::pair<const char*, const char*>> DeployPageTextRows();
std::vector<std::pair<const char*, const char*>> ProvinceWindowTextRows();
std::vector<std::pair<const char*, const char*>> MapOrderTextRows();
std::vector<std::pair<const char*, const char*>> UnitGroupTextRows();
std::vector<std::pair<const char*, const char*>> MenuTextRows();
std::vector<std::pair<const char*, const char*>> InGameMenuTextRows();
// This list holds std::string pairs where its neighbours hold const char* pairs. TextRow takes
// both, because a const char* converts to the std::string it expects.
std::vector<std::pair<std::string, std::string>> TriggerTextRows();
std::vector<std::pair<const char*, const char*>> CommandDescriptionTextRows();
std::vector<std::pair<const char*, const char*>> EventWindowTextRows();
std::vector<std::pair<const char*, const char*>> LedgerChartTextRows();
std::vector<std::pair<const char*, const char*>> LedgerPageTextRows();

// Writes the pictures first, then the credits, the quotes and the key table new_text.csv, which is
// put together in one string from the text lists of many files. A failed save does not stop the
// later ones; it only makes the result false.
bool WriteFrontEndFiles()
{
    bool ok = true;
    // Only this page passes true, which adds the plate behind the buttons.
    ok = Background("bg_start.bmp", {90, 120, 170}, true) && ok;
    ok = Background("bg_frontend.bmp", {110, 130, 110}) && ok;
    ok = Background("bg_tutorial.bmp", {150, 120, 90}) && ok;
    ok = Background("bg_tornhallnet.bmp", {120, 100, 150}) && ok;
    ok = Button("btn_frontend_big.bmp", 240, 32) && ok;
    ok = Button("btn_frontend.bmp", 160, 28) && ok;
    // A button's shadow must have the size of one frame, not of the whole four-frame strip: 160 x
    // 28 here and 240 x 32 for the big button, as in the two calls above.
    ok = Shadow("btn_frontend_shadow.bmp", 160, 28) && ok;
    ok = Shadow("btn_frontend_big_shadow.bmp", 240, 32) && ok;
    ok = Shadow("box_doublesize_shadow.bmp", 480, 240) && ok;
    ok = Shadow("box_triplesize_shadow.bmp", 720, 360) && ok;
    ok = CreditsPictures() && ok;
    ok = WriteSetupPictures() && ok;
    ok = WriteConnectionPictures() && ok;
    ok = WriteText("db/credits.txt", kCredits) && ok;
    // One quote and author pair per language: the first is written here and the loop adds nine,
    // giving 20 columns. These rows have no closing semicolon, unlike those made by TextRow.
    std::string quotes = "#QUOTE;#AUTHOR";
    for (int i = 1; i < 10; ++i)
        quotes += ";#QUOTE;#AUTHOR";
    quotes += "\n";
    for (const auto& row : kQuotes) {
        std::string line;
        // The separator goes before each pair except the first, so a line starts with the quote
        // itself. The std::string around the conditional is needed because two const char* cannot
        // be joined with +. Commas in a quote do no harm; a semicolon would add a column.
        for (int i = 0; i < 10; ++i)
            line += std::string(i ? ";" : "") + row[0] + ";" + row[1];
        quotes += line + "\n";
    }
    ok = WriteText("config/famous_quotes.csv", quotes) && ok;
    std::string texts = "#TAG;Language 0;Language 1;Language 2;Language 3;Language 4;Language 5;Language 6;"
                        "Language 7;Language 8;Language 9;\n";
    texts += TextRow("FEMAINBTN_TUTORIAL", "Tutorial");
    texts += TextRow("FEMAINBTN_SINGLE", "Single Player");
    texts += TextRow("FEMAINBTN_MULTIPLAYER", "Multiplayer");
    texts += TextRow("FEMAINBTN_CREDITS", "Credits");
    texts += TextRow("FEMAINBTN_EXIT", "Exit");
    texts += TextRow("FEOPT_OK", "OK");
    texts += TextRow("FESTART_FAILED", "The game %s could not start: %s.");
    texts += TextRow("INIT_SOUND", "Starting the sound");
    texts += TextRow("ERROR_SOUND_NAME", "No sound");
    texts += TextRow("ERROR_SOUND_DESC", "The sound device could not be opened. The game goes on without sound.");
    texts += TextRow("INIT_MAP", "Reading the map");
    texts += TextRow("INIT_UNITS", "Reading the units");
    texts += TextRow("INIT_DONE", "Ready");
    // SetupTexts and ConnectionTexts return ready text that is appended without TextRow, so they
    // must supply whole rows with their own line ends. The same goes for GameMessageTexts further
    // down.
    texts += SetupTexts();
    texts += ConnectionTexts();
    // The key and text refer into the returned vector, which the range-for keeps alive until its
    // loop ends. Nothing here looks for repeated keys: one used in two lists yields two rows, in
    // the order of these loops.
    for (const auto& [key, text] : GameScreenTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : UnitPageTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : BattlePageTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : ForcePoolTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : DecisionSampleTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : TooltipTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : DiplomacyTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : DealTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : PoliticsTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : IntelligenceTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : ProductionTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : ResearchPageTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : LedgerBookTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : LedgerForcesTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : DeployPageTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : ProvinceWindowTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : MapOrderTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : UnitGroupTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : MenuTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : InGameMenuTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : TriggerTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : CommandDescriptionTextRows())
        texts += TextRow(key, text);
    // A new list needs both a declaration above and a loop like this one; without the loop its
    // rows are silently left out of the file.
    for (const auto& [key, text] : EventWindowTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : LedgerChartTextRows())
        texts += TextRow(key, text);
    for (const auto& [key, text] : LedgerPageTextRows())
        texts += TextRow(key, text);
    texts += GameMessageTexts();
    // The end marker has to stay the last row, so new rows belong above it.
    texts += "#EOF;;;;;;;;;;;\n";
    ok = WriteText("config/new_text.csv", texts) && ok;
    return ok;
}
