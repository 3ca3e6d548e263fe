// The production page's pictures and texts: its backgrounds, the creation plates, the queue row's
// buttons and status lights, the panels' illustrations and the texts of queue, orders and budget.
// Buttons are strips of four frames (normal, highlighted, pressed, disabled) on pure green.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

// Paints the production page's bitmaps from a few flat shapes and lists its texts.
// WriteProductionPictures runs through fixed names, sizes and colours, handing them to the panel,
// button and light helpers, which each paint one canvas, prefix the shared folder and return
// whether the save worked; three small pictures with shapes of their own are drawn in place. One
// bool gathers the results, so a single failure makes the whole call return false without stopping
// the rest. ProductionTextRows is separate from the drawing and joins its own rows with those of
// ProductionMoreTextRows.
const std::string kProdDir = "gfx/interface/";
constexpr Rgb kProdKey{0, 255, 0};

// The canvas starts out in the edge colour and the body is laid over it two pixels in, which
// leaves the frame without drawing it. Equal body and edge colours give a plain block, as
// hl_production.bmp has. Both sides must exceed 4 pixels for any body to remain.
bool ProdPanel(const std::string& file, int32_t w, int32_t h, Rgb body, Rgb edge)
{
    Canvas c(w, h, edge);
    c.Rect(2, 2, w - 2, h - 2, body);
    return c.SaveAs(kProdDir + file);
}

/** Four frames of a flat button with a darker rim; the disabled frame grey. */
bool ProdButton(const std::string& file, int32_t w, int32_t h, Rgb face, int32_t mark)
{
    // w is the width of one frame, not of the file: a 22 pixel button gives a strip 88 wide.
    Canvas c(w * 4, h, kProdKey);
    for (int32_t k = 0; k < 4; ++k) {
        // Only frames 1 and 3 change the face; frames 0 and 2 both take it as passed. The sum is
        // an int, so min can cap it at 255 before the cast: a channel of 240 becomes 255, where a
        // bare cast of 270 would give 14.
        const Rgb f = k == 3 ? Rgb{140, 140, 140}
                             : k == 1 ? Rgb{uint8_t(std::min(255, face.r + 30)), uint8_t(std::min(255, face.g + 30)),
                                            uint8_t(std::min(255, face.b + 30))}
                                      : face;
        // The rim is the part of this dark block that the face, inset by one pixel, leaves
        // uncovered, so the dark block has to be drawn first. It fills the whole frame, and no key
        // colour shows through.
        c.Rect(k * w, 0, k * w + w, h, {40, 40, 40});
        c.Rect(k * w + 1, 1, k * w + w - 1, h - 1, f);
        const Rgb ink = k == 3 ? Rgb{90, 90, 90} : Rgb{20, 20, 20};
        // The centre is taken within the current frame, so the mark lands at the same spot in each
        // of the four. For w = 22 cx is 11, 33, 55 and 77.
        const int32_t cx = k * w + w / 2, cy = h / 2;
        // 0 none, 1 up, 2 top, 3 down, 4 bottom, 5 cross.
        for (int32_t i = 0; i < 4 && mark >= 1 && mark <= 4; ++i) {
            // The arrowhead is built of four rows, 1, 3, 5 and 7 pixels wide, starting from the
            // tip. With cy = 11 the up arrow has its tip in row 9 and its base in row 12, while
            // the down arrow runs from a tip in row 13 back up to a base in row 10. Marks 0 and 5
            // fail the loop's condition and draw no arrowhead.
            const bool up = mark <= 2;
            const int32_t y = up ? cy - 2 + i : cy + 2 - i;
            c.Rect(cx - i, y, cx + i + 1, y + 1, ink);
        }
        // The "top" mark is the up arrow plus a bar nine pixels wide beyond its tip. With cy = 11
        // the bar lies in row 7 and the tip in row 9, so one row of face keeps them apart.
        if (mark == 2)
            c.Rect(cx - 4, cy - 4, cx + 5, cy - 3, ink);
        // The mirror case: the bar lies in row 15 and the down arrow's tip in row 13.
        if (mark == 4)
            c.Rect(cx - 4, cy + 4, cx + 5, cy + 5, ink);
        if (mark == 5)
            for (int32_t i = -3; i <= 3; ++i) {
                c.Set(cx + i, cy + i, ink);
                c.Set(cx + i, cy - i, ink);
            }
    }
    return c.SaveAs(kProdDir + file);
}

// Fills a disc on the key colour by testing each pixel's squared distance from the centre, which
// needs no square root. The radius is one less than half the size: 14 gives a centre at 7 and a
// radius of 6, so the disc spans columns 1 to 13 and column 0 stays key coloured.
bool ProdLight(const std::string& file, int32_t size, Rgb colour)
{
    Canvas c(size, size, kProdKey);
    const int32_t r = size / 2;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
            if ((x - r) * (x - r) + (y - r) * (y - r) <= (r - 1) * (r - 1))
                c.Set(x, y, colour);
    return c.SaveAs(kProdDir + file);
}

}  // namespace

bool WriteProductionPictures()
{
    bool ok = ProdPanel("bg_production.bmp", 968, 620, {46, 52, 58}, {90, 100, 110});
    // From here on the new result comes before && ok, since && skips its right side once the left
    // is false. Written the other way round, the first failed save would keep all later pictures
    // from being drawn.
    ok = ProdPanel("bg_production2.bmp", 1024, 700, {46, 52, 58}, {90, 100, 110}) && ok;
    ok = ProdPanel("bg_production_overlay.bmp", 968, 620, {20, 20, 20}, {60, 60, 60}) && ok;
    ok = ProdPanel("bg_production_overlay2.bmp", 1024, 700, {20, 20, 20}, {60, 60, 60}) && ok;
    ok = ProdPanel("bg_unitproduction.bmp", 480, 480, {58, 66, 72}, {110, 120, 130}) && ok;
    ok = ProdPanel("bg_unitproduction2.bmp", 480, 480, {66, 62, 54}, {120, 112, 96}) && ok;
    ok = ProdPanel("bg_unitproduction3.bmp", 480, 528, {58, 66, 72}, {110, 120, 130}) && ok;
    ok = ProdPanel("bg_unitpreview.bmp", 200, 140, {30, 34, 40}, {150, 160, 170}) && ok;
    // ill_div_noimage.bmp, btn_prio_cancel.bmp and auxiliarybig.bmp come with the force pool's pictures.
    ok = ProdPanel("hl_production.bmp", 228, 16, {80, 110, 150}, {80, 110, 150}) && ok;
    // The type has no name because only this table uses it; the loop below reaches its rows
    // through auto. A new illustration needs just a row here, and its colour fills the whole
    // picture inside the frame.
    static const struct {
        const char* file;
        Rgb band;
    } kIllustrations[] = {{"ill_inst_navalbase.bmp", {50, 80, 130}}, {"ill_inst_airbase.bmp", {110, 130, 150}},
                          {"ill_inst_aa.bmp", {130, 90, 60}},        {"ill_inst_radar.bmp", {70, 120, 90}},
                          {"ill_inst_nuclear.bmp", {150, 140, 40}},  {"ill_inst_rocket.bmp", {140, 60, 50}},
                          {"ill_inst_escort.bmp", {60, 90, 120}},    {"ill_inst_convoy.bmp", {90, 110, 70}},
                          {"ill_inst_factory.bmp", {120, 100, 80}},  {"ill_inst_lfort.bmp", {100, 90, 70}},
                          {"ill_inst_cfort.bmp", {80, 90, 100}},     {"ill_inst_infra.bmp", {110, 100, 60}}};
    for (const auto& row : kIllustrations)
        ok = ProdPanel(row.file, 200, 200, row.band, {200, 200, 200}) && ok;
    ok = ProdButton("plate_create_large.bmp", 150, 28, {196, 182, 140}, 0) && ok;
    ok = ProdButton("plate_create_medium.bmp", 150, 28, {186, 176, 140}, 0) && ok;
    ok = ProdButton("plate_create_small.bmp", 76, 28, {176, 170, 140}, 0) && ok;
    ok = ProdButton("plate_provbuilding.bmp", 224, 24, {170, 160, 130}, 0) && ok;
    ok = ProdButton("button_convoys.bmp", 164, 20, {186, 176, 140}, 0) && ok;
    // The last argument picks the mark in ProdButton: 1 to 4 are up, top, down and bottom, so
    // number and file name must be kept in step. The plates above pass 0 and stay blank.
    ok = ProdButton("btn_prio_up.bmp", 22, 22, {170, 180, 196}, 1) && ok;
    ok = ProdButton("btn_prio_top.bmp", 22, 22, {170, 180, 196}, 2) && ok;
    ok = ProdButton("btn_prio_down.bmp", 22, 22, {170, 180, 196}, 3) && ok;
    ok = ProdButton("btn_prio_bottom.bmp", 22, 22, {170, 180, 196}, 4) && ok;
    for (const char* icon : {"icon_large_manpower.bmp", "icon_large_ic.bmp", "icon_b_brigade.bmp",
                             "icon_b_airbase.bmp", "icon_b_naval.bmp"})
        ok = ProdPanel(icon, 18, 18, {150, 140, 110}, {60, 60, 60}) && ok;
    static const struct {
        const char* colour;
        Rgb rgb;
    } kLights[] = {{"green", {40, 200, 60}}, {"yellow", {230, 210, 40}}, {"red", {210, 40, 40}}};
    for (const auto& light : kLights) {
        // The std::string is needed at the front, because two plain char pointers cannot be added.
        // For the first row the name becomes prodstatus_small_green.bmp. The size is the number
        // passed here and is not derived from the name: 14 for small, 8 for the other two.
        ok = ProdLight(std::string("prodstatus_small_") + light.colour + ".bmp", 14, light.rgb) && ok;
        ok = ProdLight(std::string("prodstatus_large_") + light.colour + ".bmp", 8, light.rgb) && ok;
        ok = ProdLight(std::string("prodstatus_extra_large_") + light.colour + ".bmp", 8, light.rgb) && ok;
    }
    ok = ProdPanel("bg_auto_trade.bmp", 350, 440, {40, 46, 54}, {120, 130, 140}) && ok;
    // The convoy pop-ups: the list, its detail panel and the port choice; ship pictures.
    ok = ProdPanel("bg_convoys.bmp", 350, 600, {26, 34, 66}, {120, 130, 140}) && ok;
    ok = ProdPanel("bg_convoysedit.bmp", 350, 360, {44, 50, 62}, {150, 160, 170}) && ok;
    ok = ProdPanel("bg_provselect.bmp", 318, 330, {40, 40, 48}, {150, 150, 160}) && ok;
    ok = ProdPanel("escort.bmp", 40, 16, {90, 110, 140}, {30, 30, 30}) && ok;
    ok = ProdPanel("transport.bmp", 40, 16, {140, 120, 90}, {30, 30, 30}) && ok;
    // The trade agreement row: a good's daily amount in ten steps under its icon, the arrow between
    // what is given and what is got, and the cross over the flag of the agreement picked to end.
    {
        // Ten frames of 18 by 4 pixels side by side, 180 in all; a frame's number plus one is the
        // count of tenths it shows.
        Canvas c(18 * 10, 4, kProdKey);
        for (int32_t f = 0; f < 10; ++f) {
            c.Rect(f * 18, 0, f * 18 + 18, 4, {30, 30, 30});
            // The fill lies inside a one pixel border, which leaves 16 columns. Multiplying before
            // dividing keeps the steps apart in whole numbers: frame 0 gets 16 / 10 = 1 column,
            // frame 4 gets 80 / 10 = 8 and frame 9 gets all 16. Dividing 16 by 10 first would give
            // 1, and the last frame would stop at 10 columns.
            c.Rect(f * 18 + 1, 1, f * 18 + 1 + (f + 1) * 16 / 10, 3, {90, 200, 90});
        }
        ok = c.SaveAs(kProdDir + "bar_resource_count.bmp") && ok;
    }
    {
        Canvas c(16, 16, kProdKey);
        const Rgb ink{230, 230, 230};
        // The shaft is two rows thick, rows 7 and 8, because a 16 pixel picture has its middle
        // between them.
        c.Rect(3, 7, 13, 9, ink);
        // Both heads grow from their tips inwards, one column a step, with heights of 2, 4, 6 and
        // 8. The left one covers columns 2 to 5 and the right one 13 down to 10, mirror images of
        // each other across the picture.
        for (int32_t i = 0; i < 4; ++i) {
            c.Rect(2 + i, 7 - i, 3 + i, 9 + i, ink);
            c.Rect(13 - i, 7 - i, 14 - i, 9 + i, ink);
        }
        ok = c.SaveAs(kProdDir + "dbl_arrow.bmp") && ok;
    }
    {
        Canvas c(16, 12, kProdKey);
        // One pass draws both strokes: each step paints two pixels in row i and the same two
        // columns in row 11 - i. The first stroke falls from columns 2 and 3 at the top to 13 and
        // 14 at the bottom, the second rises over the same columns. The loop's 12 steps match the
        // canvas height and must change with it.
        for (int32_t i = 0; i < 12; ++i) {
            const int32_t x = 2 + i;
            c.Rect(x, i, x + 2, i + 1, {220, 30, 30});
            c.Rect(x, 11 - i, x + 2, 12 - i, {220, 30, 30});
        }
        ok = c.SaveAs(kProdDir + "kryss.bmp") && ok;
    }
    return ok;
}

// Declared by hand for the definition in ProductionMoreTexts.cpp, so the two signatures have to be
// changed together. It must stay outside the unnamed namespace, or it would name a different
// function local to this file.
std::vector<std::pair<const char*, const char*>> ProductionMoreTextRows();

std::vector<std::pair<const char*, const char*>> ProductionTextRows()
{
    // The conversions in a text fix the number, types and order of the values it can be formatted
    // with, so rewording a row must keep them as they are. Under printf rules %% prints one
    // percent sign and the backslash before it stays: 50 in DEV_PROD_PERC comes out as "Speed
    // 50\%". Spaces at the end of rows such as DEV_SPEED are part of the text.
    std::vector<std::pair<const char*, const char*>> rows = {
        {"PRODIW_DIV", "Land divisions"},
        {"PRODIW_AIR", "Air wings"},
        {"PRODIW_NAV", "Naval units"},
        {"PRODIW_BRI", "Brigades"},
        {"PRODIW_AIB", "Air base"},
        {"PRODIW_NAB", "Naval base"},
        {"PRODIW_AA", "Anti-air"},
        {"PRODIW_RA", "Radar"},
        {"PRODIW_NU", "Reactor"},
        {"PRODIW_RO", "Rockets"},
        {"PRODIW_CO", "Transports"},
        {"PRODIW_ES", "Escorts"},
        {"PRODIW_START", "Start"},
        {"PRODIW_CLOSE", "Close"},
        {"AUTO_PROD_BUTTON", "Automation"},
        {"PRODIW_COUNT", "Count"},
        {"PRODIW_RUNS", "Runs"},
        {"PRODIW_DATE", "Days: %.0f"},
        {"PRODIW_ICCOST", "IC a day: %.2f"},
        {"PRODIW_MPCOST", "Manpower: %.2f"},
        {"PRODIW_CONVOY", "Convoys"},
        {"ALREADY_UNDERDEV", "Already in production: %d"},
        {"EXTRA_LAND", "Brigades a division takes: %d"},
        {"EXTRA_NAVAL", "Brigades a ship takes: %d"},
        {"EXTRA_AIR", "Brigades a wing takes: %d"},
        {"EXTRA_DONT_HAVE1", "We have no brigade"},
        {"EXTRA_DONT_HAVE2", "this unit could take."},
        {"RODIW_TA1", "Partner"},
        {"RODIW_TA2", "We give"},
        {"RODIW_TA3", "We get"},
        {"DEV_READY", "Ready: %s"},
        {"DEV_PROD_PERC", "Speed %.0f\\%%"},
        {"DEV_CURRENT_PERC", "Done %.0f\\%%"},
        {"DEV_DATE_FOR_NEXT", "Next: %s"},
        {"DEV_COST", "Cost %.2f"},
        {"DEV_PRIO1", "To the head of the queue"},
        {"DEV_PRIO2", "One place earlier"},
        {"DEV_PRIO3", "One place later"},
        {"DEV_PRIO4", "To the end of the queue"},
        {"DEV_CANCEL", "Cancel this order"},
        {"DEV_UPGR_LINE_IRO", "Upgrade the line"},
        {"DEV_INC_LINE_IRO", "Lengthen the series"},
        {"DEV_DEC_LINE_IRO", "Shorten the series"},
        {"DEV_UPGR_LINE_DRO", "Units still to come take the newest model."},
        {"DEV_INC_LINE_DRO", "Shift adds 5, Ctrl 10, both fill the series."},
        {"DEV_DEC_LINE_DRO", "Shift takes 5, Ctrl 10, both leave one to come."},
        {"DEV_MANPOWER_LACK", "Halted: not enough manpower. "},
        {"DEV_FULL_SPEED", "Full speed. "},
        {"DEV_SPEED", "Speed %.0f\\%%. "},
        {"DEV_NO_SPEED", "Not progressing. "},
        {"DEV_CURRENT_PROGRESS", "Done %.0f\\%%."},
        {"PRODUCTION_CONSUMER", "Consumer goods"},
        {"PRODUCTION_PRODUCTION", "Production"},
        {"PRODUCTION_SUPPLY", "Supplies"},
        {"PROD_NEED", "Need %.2f"},
        {"SLIDER_CONSUMER", "Consumer goods keep dissent down."},
        {"SLIDER_PRODUCTION", "The IC the production queue gets."},
        {"SLIDER_SUPPLIES", "The IC that makes supplies."},
        {"SLIDER_REINFORCEMENT", "The IC that brings units back to strength."},
        {"SLIDER_UPGRADE", "The IC that gives units newer models."},
        {"DEL_SLIDER_PRODUCTION", "The queue gets %.0f%% of what it needs."},
        {"AUTOPRIODISABLED", "Switch the automatic sliders on first."},
        {"AUTOPRIOCG_TOOLTIP", "Consumer goods come first."},
        {"AUTOPRIOPROD_TOOLTIP", "Production comes first."},
        {"AUTOPRIOSUPPLY_TOOLTIP", "Supplies come first."},
        {"AUTOPRIOREINFORCE_TOOLTIP", "Reinforcement comes first."},
        {"AUTOPRIOUPGRADE_TOOLTIP", "Upgrades come first."},
        {"AUTOSLIDERENABLE_TOOLTIP", "The automatic balance sets %s."},
        {"AUTOSLIDERS_TOOLTIP", "The country divides the IC itself."},
        {"AUTO_ENERGY_TO_OIL_CONVERSION_TOOLTIP", "Turn surplus energy into oil."},
        // The automation window.
        {"AUTOWINDOWTITLE", "Automation"},
        {"AUTO_ASSIGN_BRIGADES_TITLE", "Attach new brigades by themselves"},
        {"AUTO_LAND_BRIGADES", "Land"},
        {"AUTO_AIR_BRIGADES", "Air"},
        {"AUTO_NAVAL_BRIGADES", "Naval"},
        {"AUTO_BRIGADES_PRIO", "First"},
        {"AUTO_TRADE_OPTIONS", "Trade"},
        {"AUTOTRADECREATE", "Offer trades"},
        {"AUTO_TRADE_HELP_ALLIES_TEXT", "Help allies"},
        {"AUTO_TRADE_GIVE_BP_TEXT", "Give blueprints"},
        {"AUTO_TRADE_CANCEL_TEXT", "Cancel agreements"},
        {"AUTO_TRADE_SINGLE_OFFERS_TEXT", "Single offers"},
        {"AUTOTRADEREPLY", "Answer proposals"},
        {"AUTO_TRADE_ACCEPT_THRESHOLD_TEXT", "Accept from "},
        {"AUTO_TRADE_POLICIES", "Trade policy"},
        {"AUTO_TRADE_RESET_BUTTON", "Reset"},
        {"AUTOTRADECREATE_TOOLTIP", "Our traders offer deals themselves."},
        {"AUTOTRADEREPLY_TOOLTIP", "Our traders answer proposals themselves."},
        {"AUTO_TRADE_CANCEL_TOOLTIP", "Our traders end bad agreements."},
        {"AUTO_TRADE_HELP_ALLIES_TOOLTIP", "Our traders help allies in need."},
        {"AUTO_TRADE_SINGLE_OFFERS_TOOLTIP", "Our traders make one-time offers."},
        {"AUTO_TRADE_GIVE_BP_TOOLTIP", "Allies get our blueprints."},
        {"AUTO_TRADE_ACCEPT_THRESHOLD_TOOLTIP", "The least value a proposal must have."},
        {"AUTO_NAVAL_BRIGADES_TOOLTIP", "New naval brigades join ships by themselves."},
        {"AUTO_LAND_BRIGADES_TOOLTIP", "New land brigades join divisions by themselves."},
        {"AUTO_AIR_BRIGADES_TOOLTIP", "New air brigades join wings by themselves."},
        {"AUTO_BRIGADES_PRIO_TOOLTIP", "The best divisions get brigades first."},
        {"AUTO_TRADE_RESET_BUTTON_TOOLTIP_FULL", "No stockpiling, export and import of every good."},
        {"AUTO_TRADE_STOCKPILE_TOOLTIP", "Keep this good: no export."},
        {"AUTO_TRADE_EXPORT_TOOLTIP", "This good may be sold."},
        {"AUTO_TRADE_IMPORT_TOOLTIP", "This good may be bought."},
        {"CONVOY_CREATE_RES", "Create resource convoy"},
        {"CONVOY_CREATE_SUP", "Create supply convoy"},
        {"AUTORESCO", "Automatic resource convoys"},
        {"AUTOSUPCO", "Automatic supply convoys"},
        {"AUTOMAICO", "Automatic convoy upkeep"},
        {"CONVOY_NOTNEEDED", "Not needed: the depot lacks nothing."},
        {"CONVOY_NOPATH", "No sea route."},
        {"CONVOY_TRANSPORTSNEEDED", "%d transports needed."},
        {"CONVOY_DAILYSHIPPING", "Shipped yesterday:"},
        {"CONVOY_ENERGY", "\\nEnergy %.1f"},
        {"CONVOY_RARE_MATERIALS", "\\nRare materials %.1f"},
        {"CONVOY_OIL", "\\nOil %.1f"},
        {"CONVOY_METAL", "\\nMetal %.1f"},
        {"CONVOY_SUPPLIES", "\\nSupplies %.1f"},
        {"CONVOYINFO1", "%d of %d convoys operating"},
        {"CONVOYINFO2", "Free transports %d, free escorts %d"},
        {"C_CR_DIS_IRO", "No resource convoy can be created."},
        {"C_CS_DIS_IRO", "No supply convoy can be created."},
        {"SEL_CONVOY_FR", "Start port"},
        {"SEL_CONVOY_TO", "End port"},
        {"CON_PORT_LIST", "Provinces served:"},
        {"CONVOY_DELETE", "Delete convoy"},
        {"CONVOY_DELETE_IRO", "The ships return to the pool."},
        {"CONVOY_THROUGH", "Through: "},
        {"COV_EDIT_RES", "%.1f %s shipped of %.1f %s"},
        {"NUM_CONV", "%d ships, %d in convoys, %d being built"},
    };
    // The returned vector is a temporary that the range-for keeps alive until the loop ends. Its
    // rows go after those above, and nothing checks for a key that occurs in both lists, so a
    // duplicate would appear twice in the result.
    for (const auto& row : ProductionMoreTextRows())
        rows.push_back(row);
    return rows;
}
