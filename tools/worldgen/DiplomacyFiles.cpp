// The diplomacy page's pictures and texts: the page's background and frames, the filter tab, the
// row highlights and the pictures of the action dialogs (their heights decide where the page puts
// its buttons: up to 350 pixels the row lies on the picture, above it below).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

// Paints the diplomacy page's pictures and supplies its texts. Two helpers do most of the drawing,
// one for plain bordered panels and one for the action dialogs; the tab and the relation icons are
// strips of frames painted in place. Every picture is saved once it is drawn, and its result goes
// into one shared bool. The texts are returned as pairs and never written here, so pictures and
// texts can be asked for in either order. The folder is a string built at program start, so
// neither helper may run during another file's static initialisation.
const std::string kDiploDir = "gfx/interface/";

// The canvas starts out in the edge colour and the body is laid over it 3 pixels in from each
// side, so what stays visible is the border. Both sizes must be above 6 for a body to remain: a
// 224 by 24 highlight gets one of 218 by 18.
bool DiploPanel(const std::string& file, int32_t w, int32_t h, Rgb body, Rgb edge)
{
    Canvas c(w, h, edge);
    c.Rect(3, 3, w - 3, h - 3, body);
    return c.SaveAs(kDiploDir + file);
}

/** A dialog picture: a dark field with a framed picture area at the top and a band of colour. */
bool DiploDialogPicture(const std::string& file, int32_t h, Rgb band)
{
    // All dialog pictures share this width; only the height and the band's colour differ.
    constexpr int32_t w = 544;
    Canvas c(w, h, {48, 44, 36});
    c.Rect(3, 3, w - 3, h - 3, {70, 64, 50});
    c.Rect(16, 8, w - 16, 30, band);
    // Drawn over the band with the same corners; the other way round the band would hide the line.
    c.Outline(16, 8, w - 16, 30, {200, 180, 120});
    // This frame sits at a fixed place whatever the height, so h must be at least 270. The lowest
    // pictures, at 280, leave 10 pixels under it, and the one of 350 leaves 80.
    c.Outline(8, 212, w - 8, 270, {120, 108, 80});
    return c.SaveAs(kDiploDir + file);
}

}  // namespace

// Writes 23 pictures and returns true only if every one was saved. After a failure the rest are
// still tried, so a false result does not mean that nothing was written.
bool WriteDiplomacyPictures()
{
    bool ok = DiploPanel("bg_diplomacy.bmp", 832, 580, {58, 62, 54}, {34, 36, 30});
    // The helper is called before ok is looked at; written as ok && DiploPanel(...), the first
    // failure would stop all the later pictures.
    ok = DiploPanel("frame_diplomacy.bmp", 560, 300, {66, 70, 60}, {120, 110, 80}) && ok;
    ok = DiploPanel("frame_politics.bmp", 560, 270, {66, 60, 56}, {120, 110, 80}) && ok;
    {
        // Four frames: normal, highlighted, pressed (the chosen tab), disabled.
        Canvas c(256, 16, {30, 30, 30});
        // The index is the frame number, so the order must match the list of states above.
        const Rgb faces[4] = {{84, 80, 62}, {110, 104, 80}, {140, 120, 60}, {90, 90, 90}};
        for (int32_t k = 0; k < 4; ++k) {
            // Each frame is 64 wide and keeps one pixel of the dark ground on every side: frame 2
            // is painted from 129 to 191. Two neighbours are therefore parted by two dark pixels.
            c.Rect(k * 64 + 1, 1, k * 64 + 63, 15, faces[k]);
            // A light line one pixel high along the top of the face. It has to follow the face,
            // which covers the same row.
            c.Rect(k * 64 + 1, 1, k * 64 + 63, 2, {150, 140, 110});
        }
        ok = c.SaveAs(kDiploDir + "tab_diplomacy.bmp") && ok;
    }
    ok = DiploPanel("hl_country.bmp", 224, 24, {96, 90, 60}, {150, 130, 70}) && ok;
    // Same colours as the country highlight, but narrower: 148 pixels in place of 224.
    ok = DiploPanel("hl_diplomaticaction.bmp", 148, 24, {96, 90, 60}, {150, 130, 70}) && ok;
    // Declare war is 350 high (the buttons on the picture); the big negotiations hold the deal's two
    // panels down to its chance line, with the buttons below them.
    ok = DiploDialogPicture("dip_declare_war.bmp", 350, {150, 40, 30}) && ok;
    ok = DiploDialogPicture("bg_action_big_negotiations.bmp", 540, {90, 90, 120}) && ok;
    // At 520 this is also above the limit of 350, so the buttons go below the picture here too.
    ok = DiploDialogPicture("bg_peace.bmp", 520, {200, 200, 200}) && ok;
    // The dialogs that differ only in file and band colour. A new one needs just a line here, as
    // the loop further down gives them all the same height.
    static const struct {
        const char* file;
        Rgb band;
    } kPictures[] = {
        {"dip_offer_alliance.bmp", {40, 90, 150}},        {"bg_action_negotiations.bmp", {90, 90, 90}},
        {"dip_leave_alliance.bmp", {110, 80, 60}},        {"dip_ban_from_alliance.bmp", {120, 60, 60}},
        {"dip_influence_nation.bmp", {60, 120, 80}},      {"dip_military_access.bmp", {100, 110, 60}},
        {"dip_military_controll.bmp", {80, 100, 60}},     {"dip_expeditionary_force.bmp", {70, 100, 90}},
        {"dip_guarantee_independence.bmp", {60, 90, 130}}, {"dip_offer_non_agression_pact.bmp", {80, 120, 120}},
        {"dip_cancel_nonagression.bmp", {130, 90, 60}},   {"dip_offer_trade.bmp", {140, 120, 50}},
        {"break_trade_agreement.bmp", {130, 70, 50}},
    };
    {
        // The small relation icons, eight frames of 16 by 16.
        Canvas c(128, 16, {0, 255, 0});
        // The first colour is the green of the ground itself and is never painted; it is there so
        // that the index equals the frame number.
        const Rgb marks[8] = {{0, 255, 0}, {60, 120, 200}, {100, 160, 60}, {220, 190, 60},
                              {200, 50, 40}, {150, 100, 180}, {120, 120, 120}, {230, 140, 40}};
        // Starts at 1, which leaves frame 0 entirely green, an empty icon. The others get a 10 by
        // 10 square with 3 pixels around it: frame 1 is painted from 19 to 29.
        for (int32_t k = 1; k < 8; ++k)
            c.Rect(k * 16 + 3, 3, k * 16 + 13, 13, marks[k]);
        ok = c.SaveAs(kDiploDir + "small_diplomatic_icons_24_bit.bmp") && ok;
    }
    // At 280 these stay under the limit of 350, so the page puts their buttons on the picture.
    // Raising the height past 350 would move the buttons below it.
    for (const auto& p : kPictures)
        ok = DiploDialogPicture(p.file, 280, p.band) && ok;
    return ok;
}

// Builds a new list on each call, but the pairs only point at string literals, which stay valid
// until the program ends.
std::vector<std::pair<const char*, const char*>> DiplomacyTextRows()
{
    // The texts are patterns whose marks are filled in elsewhere, so a changed text must keep the
    // kind and order of its marks. The order differs even between related texts: DIP_PUPPET names
    // the puppet first and its master second, DIP_PURPUPPET the master first. "%.f" rounds to a
    // whole number just as "%.0f" does, while "%.1f" keeps one decimal. Pieces such as "At war
    // beside " or " against " carry their own spaces, since names are set directly next to them.
    return {
        {"CIF_ALL", "All"},
        {"CIF_AFRICA", "Africa"},
        {"CIF_AMERICA", "America"},
        {"CIF_ASIA", "Asia"},
        {"CIF_EUROPE", "Europe"},
        {"CIF_TARGETS", "Targets"},
        {"CIF_FRIENDS", "Friends"},
        {"CIF_ENEMIES", "Enemies"},
        {"CIF_NEUTRALS", "Neutrals"},
        {"OURLEATION", "Our relation: %.0f"},
        {"BELILIGINFO", "Belligerence: %.1f"},
        {"HP_ATWARWITHUS", "At war with us"},
        {"HP_ALLYTWITHUS", "Our ally"},
        {"DECLARE_WAR_TITLE", "Declare war on %s"},
        {"NEW_ALLIANCE_TITLE", "An alliance with %s"},
        {"INVITE_ALLIANCE_TITLE", "Invite %s into our alliance"},
        {"JOIN_ALLIANCE_TITLE", "Join the alliance of %s"},
        {"LEAVE_ALLIANCE_TITLE", "Leave the alliance with %s"},
        {"BAN_FROM_ALLIANCE_TITLE", "Ban %s from our alliance"},
        {"INFLUENCE_NATION_TITLE", "Influence %s"},
        {"COUP_NATION_TITLE", "A coup in %s"},
        {"ASK_MILACC_TITLE", "Ask %s for military access"},
        {"CANCEL_MILACC_TITLE", "Cancel our military access to %s"},
        {"REV_MILACC_TITLE", "Revoke the military access of %s"},
        {"ASSUME_CONTROL_TITLE", "Assume control of the forces of %s"},
        {"CANCEL_CONTROL_TITLE", "Give back the forces of %s"},
        {"GUARANTEE_INDE_TITLE", "Guarantee the independence of %s"},
        {"ANNEX_NATION_TITLE", "Annex %s"},
        {"PUPPET_NATION_TITLE", "A puppet regime in %s"},
        {"DEMAND_TERRITORY_TITLE", "Demand territory from %s"},
        {"OFFER_NAP_TITLE", "A non-aggression pact with %s"},
        {"CANCEL_NAP_TITLE", "Cancel the non-aggression pact with %s"},
        {"RELEASE_PUPPET_TITLE", "Release %s"},
        {"NEWALL_EXPL", "An alliance binds both countries to fight each other's wars."},
        {"DW_HAVETREATY", "We signed a peace treaty with them."},
        {"DW_DISSENT", "Dissent at home will rise by %.1f."},
        {"DW_ALLIES", "Their allies will join them: "},
        {"DIPROL_COST", "We need %.f money for this."},
        {"DIPROL_WAR0", "We may declare war."},
        {"DIPROL_WAR2", "%s is our ally."},
        {"DIPROL_WAR3", "Our troops stand in their land by their leave."},
        {"DIPROL_WAR5", "A non-aggression pact binds us to %s."},
        {"DIPROL_WAR6", "%s is our puppet."},
        {"DIPROL_WAR9", "%s fights on our side."},
        {"DIPROL_IN_0", "Spend money to bring %s closer to us."},
        {"DIPROL_CN_0", "Overthrow the government of %s."},
        {"DIPROL_ASKACC", "Ask %s to let our troops through."},
        {"DIPROL_CANACC", "Give up our military access to %s."},
        {"DIPROL_REVACC", "Withdraw the access of %s to our land."},
        {"DIPROL_AMC_0", "Take command of the forces of %s."},
        {"DIPROL_CMC_0", "Give back the command of the forces of %s."},
        {"DIPROL_PUP_0", "Set up a puppet regime in %s."},
        {"DIPROL_NONAGG", "Offer %s a non-aggression pact."},
        {"DIPROL_RPUP_0", "Release %s from our rule."},
        {"DIAND", " and "},
        {"DIP_PUPPET", "%s is a puppet of %s."},
        {"DIP_PURPUPPET", "%s rules %s as a puppet."},
        {"DIPEACETREATY", "Peace with %s until %s."},
        {"DIP_NON_AGGRESSION", "%s and %s keep a non-aggression pact."},
        {"TRADE_EXPIRATION_DATE", "It runs until %s."},
        {"DIMIL", "In an alliance with "},
        {"DIMIL_LONE", "leads"},
        {"DIPLOMACY_UNDER_TRADE_EMBARGO", "Under a trade embargo by "},
        {"DIPLOMACY_UNDER_TECH_EMBARGO", "Under a technology embargo by "},
        {"DIPLOMACY_TRADE_EMBARGO_TO", "Trade embargo against "},
        {"DIPLOMACY_TECH_EMBARGO_TO", "Technology embargo against "},
        {"DIWAR", "At war beside "},
        {"DIWARALONE", "At war alone"},
        {"DIAGAINST", " against "},
        {"DIACCESS", "Military access to "},
        {"DIACCESS2", "Grants military access to "},
        {"DIGUAR", "Guarantees the independence of "},
        {"DIGUAR2", "Its independence is guaranteed by "},
        {"WECLAIMSON", "Claims land of "},
        {"CONTROLSBY", "Its forces are commanded by "},
        {"WECONTROLS", "Commands the forces of "},
        {"SEND_EXP_TITLE", "Send an expeditionary force to %s"},
        {"EXP_SEND", "%s will fight under their command."},
        {"LIB_NATION_TITLE", "Liberate a nation"},
        {"VASSAL_CURRENT", "%s will be free again."},
        {"LIBVAS_TITLE", "%s gets: "},
        {"DO_WE_NEED", "Accept expeditionary forces from %s again"},
        {"WE_DONT_WANT", "Refuse expeditionary forces from %s"},
    };
}
