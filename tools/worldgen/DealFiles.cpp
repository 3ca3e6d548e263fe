// The deal dialog's and the proposal pop-ups' pictures and texts: the six large goods icons beside
// the sliders, the waiting proposal's icon and its strip of ten kinds, and the texts of both.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

// Paints the deal and proposal pictures from plain rectangles and hands out the matching texts as
// pairs of key and text. Each picture is drawn on a canvas of its own and saved at once, and one
// bool gathers the results. The texts are only returned, so the two public functions do not depend
// on each other. The folder ends in a slash because file names are appended to it directly. It is
// a string built at program start, so nothing here may be called from another file's static
// initialisation.
const std::string kDealDir = "gfx/interface/";

// Paints a 22 by 22 square in the middle of a 28 by 28 canvas. The 3 pixels left around it keep
// the pure green that the other interface pictures use as their see-through key, so no icon should
// be given that colour.
bool GoodIcon(const std::string& file, Rgb colour)
{
    Canvas c(28, 28, {0, 255, 0});
    c.Rect(3, 3, 25, 25, colour);
    // Same corners as the square, and drawn after it, or the fill would cover the dark edge.
    c.Outline(3, 3, 25, 25, {30, 30, 30});
    return c.SaveAs(kDealDir + file);
}

}  // namespace

bool WriteDealPictures()
{
    bool ok = GoodIcon("icon_large_oil.bmp", {40, 40, 40});
    // The call comes first and ok last, here and below: a failed save is remembered, yet the
    // remaining pictures are still written.
    ok = GoodIcon("icon_large_metal.bmp", {150, 150, 160}) && ok;
    ok = GoodIcon("icon_large_energy.bmp", {230, 200, 40}) && ok;
    ok = GoodIcon("icon_large_rubber.bmp", {120, 70, 150}) && ok;
    ok = GoodIcon("icon_large_supplies.bmp", {90, 130, 60}) && ok;
    ok = GoodIcon("icon_large_money.bmp", {210, 170, 60}) && ok;
    {
        // The waiting proposal: a plate with room for the flag on the left and the strip on the right.
        Canvas c(44, 24, {0, 255, 0});
        // The plate covers the whole canvas, so none of the green ground is left in this picture.
        c.Rect(0, 0, 44, 24, {40, 60, 90});
        c.Outline(0, 0, 44, 24, {37, 154, 218});
        ok = c.SaveAs(kDealDir + "diplopup.bmp") && ok;
    }
    {
        // Ten kinds of proposal side by side, 10 by 18 each.
        Canvas c(100, 18, {0, 255, 0});
        // The place in this list is the place in the strip, so changing the order changes which
        // kind a colour stands for.
        const Rgb kinds[10] = {{60, 120, 200}, {80, 140, 220}, {100, 160, 240}, {60, 180, 120}, {200, 60, 50},
                               {180, 90, 40},  {220, 220, 220}, {250, 250, 250}, {230, 190, 50}, {140, 90, 180}};
        // Each kind keeps a green margin of one pixel in its cell: kind 3 fills 31 to 39 of the
        // cell from 30 to 40.
        for (int32_t k = 0; k < 10; ++k)
            c.Rect(k * 10 + 1, 1, k * 10 + 9, 17, kinds[k]);
        ok = c.SaveAs(kDealDir + "dipstrip.bmp") && ok;
    }
    // True only if all eight pictures were saved.
    return ok;
}

// The pairs point at string literals, which live as long as the program, so the rows may be kept
// or copied without copying the characters.
std::vector<std::pair<const char*, const char*>> DealTextRows()
{
    // The marks such as %s and %.0f are left for the code that shows the text. Their number and
    // order must stay as they are: PEACETERM_PROV2 takes two names, one on each side of "to". %t
    // is no conversion of printf, so the texts that hold it need a replacement of their own.
    // Pieces such as "Along with " end in a space because more text follows.
    return {
        {"NEG_PROV", "Provinces"},
        {"NEG_TECH", "Technology"},
        {"NEG_RES", "Resources"},
        {"SHARE_UNITS", "Units"},
        {"NEG_GIV", "Gives: %s"},
        {"DEAL_TITLE", "A deal with %s"},
        {"FINAL_DEAL", "The deal"},
        {"TA_EFF_EST", "Estimated trade efficiency: %.0f"},
        {"DIPROL_TECH_EMBARGO", "A technology embargo stands between us."},
        {"DIPROL_TRADE_EMBARGO", "A trade embargo stands between us."},
        {"RESOURCE_TRADES_NOT_ENABLED", "Goods cannot be traded in the first days of the game."},
        {"INVACCEPT", "Accept"},
        {"INVDECLINE", "Decline"},
        {"POPDIPLO", "A diplomatic proposal from"},
        {"POPRESP", "What is our answer?"},
        {"AOW_DEAL", "%t, %s offers us a deal."},
        {"AOW_TA", "%t, %s offers us a trade agreement."},
        {"AOW_DEAL2", "In return it asks for"},
        {"CONVOY_NADA", "nothing"},
        {"ANSWERNAP1", "%t, %s offers us a non-aggression pact."},
        {"ANSWERNAP2", "Neither of us would attack the other."},
        {"NAP_ROLL", "%s offers a non-aggression pact"},
        {"ANSWERDEMAND1", "%t, %s demands our territory."},
        {"ANSWERDEMAND2", "It claims provinces that we hold."},
        {"ANSWERDEMAND3", "Refusing may mean war."},
        {"INV_DEM", "%s demands territory"},
        {"ANSWERINVITATION", "%t, %s invites us into its alliance."},
        {"INVMIL", "We would fight its wars beside it."},
        {"INVALONG", "Along with "},
        {"INWARWITH", "At war with "},
        {"LEAVECURRENT", "We would leave our present alliance."},
        {"INV_M_ROLL", "%s invites us into an alliance"},
        {"ANSWERJOIN1", "%t, %s asks to join our alliance."},
        {"ANSWERJOIN2", "It would fight beside us."},
        {"JOIN_ROLL", "%s asks to join our alliance"},
        {"ANSWERPEACE1", "%t, %s offers peace."},
        {"ANSWERPEACE2", "The war between us would end."},
        {"ANSWERPEACEOFF", "It offers:"},
        {"ANSWERPEACEDEM", "It demands:"},
        {"ANSWERPEACEWHI", "A white peace, each keeping what it holds."},
        {"PEACETERM_PROV2", "%s to %s"},
        {"PEACE_ACCESS", "Military access. "},
        {"PEACE_PUPPET", "A puppet government. "},
        {"PEACE_DISARM", "Disarmament. "},
        {"PONATION", "%s alone"},
        {"POLEADER", "%s for its side"},
        {"PEACE_ROLL", "%s offers peace"},
        {"AOW_ANNEX", "%t, %s offers to join our nation."},
        {"AOW_ANNEX2", "Its provinces and forces would become ours."},
        {"AOW_ANNEX3", "It would cease to exist."},
        {"ANNEX_ROLL", "%s offers to join us"},
        {"AOW_MILACC1", "%t, %s offers us military access."},
        {"AOW_MILACC2", "Our troops could cross its land. "},
        {"AOW_MILACC3", "It asks nothing in return."},
        {"MILACC_ROLL", "%s offers military access"},
    };
}
