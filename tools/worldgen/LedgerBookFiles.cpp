// The statistics ledger's book: its page background, the back and forward buttons, the pieces of the
// tables' frames, and the page titles.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

// Draws the ledger book's pictures onto in-memory canvases, saves them as bitmaps under one
// directory, and supplies the book's page titles as key and text pairs. WriteLedgerBookPictures
// paints the page itself and hands the rest to ArrowButton and Piece, which share the background
// colour, the ink and the stroke width set here. Each helper passes back the result of its save,
// and these are folded into a single success flag. The titles are independent of the pictures, so
// the two public functions can be called in either order.
const std::string kEyrDir = "gfx/interface/eyr/";
constexpr Rgb kKey{0, 255, 0};
// Shared by all the frame pieces, so that their strokes join without a change of colour.
constexpr Rgb kInk{70, 48, 28};
// Pieces an even number of pixels wide: the screen's images keep even widths.
constexpr int32_t kPieceWidth = 6;
constexpr int32_t kPieceHeight = 5;
// Also the width of the upright line's picture, so it has to stay even like kPieceWidth.
constexpr int32_t kStroke = 2;

/** An arrow button of four frames: normal, highlighted, pressed, disabled. */
bool ArrowButton(const std::string& file, bool pointsRight)
{
    constexpr int32_t w = 24, h = 24;
    // The frames lie side by side in one 96 x 24 picture; frame 2 starts at x = 48.
    Canvas c(w * 4, h, kKey);
    // Both tables are indexed by frame number, so their order must follow the frame order given
    // above.
    const Rgb faces[4] = {{176, 150, 104}, {206, 182, 130}, {128, 106, 70}, {150, 146, 138}};
    const Rgb arrows[4] = {{60, 40, 20}, {30, 20, 10}, {240, 230, 200}, {110, 108, 104}};
    for (int32_t f = 0; f < 4; ++f) {
        const int32_t x0 = f * w;
        c.Rect(x0, 0, x0 + w, h, {60, 44, 28});
        // Inset by one pixel, which leaves the dark rectangle beneath showing as a border.
        c.Rect(x0 + 1, 1, x0 + w - 1, h - 1, faces[f]);
        for (int32_t row = 0; row < 12; ++row) {
            // Climbs 0 to 5 and falls back to 0, so rows 5 and 6 are the longest and form the
            // arrow's point.
            const int32_t half = row < 6 ? row : 11 - row;
            // The flat side stays put while the tip moves with the row: pointing right, row 0 ends
            // at x0 + 11 and row 5 at x0 + 16; pointing left, row 0 starts at x0 + 12 and row 5 at
            // x0 + 7.
            const int32_t tip = pointsRight ? x0 + 16 - (5 - half) : x0 + 7 + (5 - half);
            const int32_t from = pointsRight ? x0 + 7 : tip, to = pointsRight ? tip : x0 + 17;
            c.Rect(from, 6 + row, to, 7 + row, arrows[f]);
        }
    }
    return c.SaveAs(kEyrDir + file);
}

/** A frame piece: strokes along its top (across) and its left side (down), kStroke thick. */
bool Piece(const std::string& file, int32_t w, int32_t h, bool across, int32_t acrossLength, bool down,
           int32_t downLength)
{
    // Whatever the strokes don't cover keeps the key colour.
    Canvas c(w, h, kKey);
    if (across)
        c.Rect(0, 0, acrossLength, kStroke, kInk);
    // Both strokes start at the top left corner and overlap there, harmlessly, as they share one
    // ink.
    if (down)
        c.Rect(0, 0, kStroke, downLength, kInk);
    return c.SaveAs(kEyrDir + file);
}

}  // namespace

// Returns true only if every picture was saved; a failure doesn't stop the later ones from being
// tried.
bool WriteLedgerBookPictures()
{
    bool ok = true;
    {
        // The book's page: parchment with a darker edge, under the header band and the page number.
        Canvas c(1024, 672, {92, 70, 44});
        c.Rect(8, 8, 1016, 664, {222, 206, 170});
        c.Outline(30, 36, 994, 660, {170, 148, 110});
        // The save stands before "&& ok" because the operator skips its right side once the left
        // is false; the other way round, one failure would skip all later pictures.
        ok = c.SaveAs(kEyrDir + "eyr.bmp") && ok;
    }
    ok = ArrowButton("eyr_btn_back.bmp", false) && ok;
    ok = ArrowButton("eyr_btn_forward.bmp", true) && ok;
    constexpr int32_t w = kPieceWidth, h = kPieceHeight, t = kStroke;
    // The two plain lines are as thick as the stroke, so ink fills them completely.
    ok = Piece("eyr_tablet_linev.bmp", t, h, false, 0, true, h) && ok;
    ok = Piece("eyr_tablet_lineh.bmp", w, t, true, w, false, 0) && ok;
    ok = Piece("eyr_tablet_uleft.bmp", w, h, true, w, true, h) && ok;
    ok = Piece("eyr_tablet_ucent.bmp", w, h, true, w, true, h) && ok;
    // With the across stroke cut to the stroke's own width, only the upright line remains, closing
    // the table's right edge.
    ok = Piece("eyr_tablet_uright.bmp", w, h, true, t, true, h) && ok;
    ok = Piece("eyr_tablet_mleft.bmp", w, h, true, w, true, h) && ok;
    ok = Piece("eyr_tablet_center.bmp", w, h, true, w, true, h) && ok;
    ok = Piece("eyr_tablet_mright.bmp", w, h, true, t, true, h) && ok;
    // The bottom row cuts the down stroke instead, leaving just the horizontal line; the last
    // piece cuts both and is a 2 x 2 corner.
    ok = Piece("eyr_tablet_lleft.bmp", w, h, true, w, true, t) && ok;
    ok = Piece("eyr_tablet_lcenter.bmp", w, h, true, w, true, t) && ok;
    ok = Piece("eyr_tablet_lright.bmp", w, h, true, t, true, t) && ok;
    return ok;
}

// The pairs point at string literals, so they stay valid after the returned vector is gone.
std::vector<std::pair<const char*, const char*>> LedgerBookTextRows()
{
    // EYRARMIES, EYRFLEETS, EYRAIR and EYRHISTORY come with the force pool's and the government's texts.
    return {
        {"EYR_VPCOUNTRY", "Victory points by country"},
        {"EYR_VPPROVS", "Victory point provinces"},
        {"EYRPROVINCE", "Provinces"},
        {"EYRRESOURCE", "Resources"},
        {"EYRCONVOY", "Convoys"},
        {"EYRLANDVAL", "Land division values"},
        {"EYRNAVYVAL", "Naval division values"},
        {"EYRAIRVAL", "Air division values"},
        {"EYR_LAND_BRIG", "Land brigade values"},
        {"EYR_NAVAL_BRIG", "Naval brigade values"},
        {"EYR_AIR_BRIG", "Air brigade values"},
        {"EYRARMIES_ST", "Army statistics"},
        {"EYRFLEETS_ST", "Fleet statistics"},
        {"EYRAIR_ST", "Air force statistics"},
        {"EYRARMYLEADERS", "Army leaders"},
        {"EYRNAVYLEADERS", "Navy leaders"},
        {"EYRAIRLEADERS", "Air force leaders"},
        {"EYRMAINTANCE", "Upkeep"},
        {"EYRARMYMAINTANCE", "Army upkeep"},
        {"EYRNAVYMAINTANCE", "Navy upkeep"},
        {"EYRAIRMAINTANCE", "Air force upkeep"},
        {"EYRCOMARMIES", "Armies compared"},
        {"EYRCOMAIR", "Air forces compared"},
        {"EYRCOMNAVIES", "Navies compared"},
        {"EYRCOM_EQUIPMENT_LAND", "Land equipment"},
        {"EYRCOM_EQUIPMENT_AIR", "Air equipment"},
        {"EYRCOM_EQUIPMENT_NAVAL", "Naval equipment"},
        {"EYRCOM_LOSSES_INFLICTED", "Land losses inflicted"},
        {"EYRCOM_LOSSES_TAKEN", "Land losses taken"},
        {"EYRCOM_LOSSES_INFLICTED_AIR", "Air losses inflicted"},
        {"EYRCOM_LOSSES_TAKEN_AIR", "Air losses taken"},
        {"EYRCOM_LOSSES_INFLICTED_NAVAL", "Naval losses inflicted"},
        {"EYRCOM_LOSSES_TAKEN_NAVAL", "Naval losses taken"},
        {"EYRSUNKPAGE", "Ships sunk"},
        {"EYRCOM_NUKED_HISTORY", "Nuclear strikes"},
        {"EYR_LANDBATTLES", "Land battles"},
        {"EYR_NAVALBATTLES", "Naval battles"},
        {"EYRTOTAL", "Total"},
    };
}
