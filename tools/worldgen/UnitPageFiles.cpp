// The unit page's, the division and battle plates' and the leader page's pictures and texts.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

// Every strip or picture that starts on this colour keeps it wherever nothing is painted over it,
// as round the arms of the star or above and below the line in the meter cap.
constexpr Rgb kKey{0, 255, 0};
// The trailing slash matters, since file names are appended directly. As a namespace-scope string
// it is built during static initialisation, so the picture writers must not run from another
// file's static initialiser.
const std::string kDir = "gfx/interface/";

// Lightens a colour for positive d and darkens it for negative d, the same amount on each channel.
// Channels stop at the ends of the range, so a strong shift can change the hue: {220, 130, 60}
// shifted by -110 gives {110, 20, 0}.
Rgb Shade(Rgb a, int d)
{
    // The sum is taken as int and limited before the cast to uint8_t. Without the limits 240 + 30
    // would wrap to 14 and a highlight would turn dark.
    auto c = [&](int v) { return uint8_t(v + d < 0 ? 0 : v + d > 255 ? 255 : v + d); };
    return {c(a.r), c(a.g), c(a.b)};
}

/** Four button frames (normal, highlighted, pressed, disabled) of a framed face with a mark. */
bool Button(const std::string& file, int32_t w, int32_t h, Rgb face, int mark)
{
    // One picture holds the four frames side by side, so frame k covers the columns from k * w up
    // to, but not including, (k + 1) * w.
    Canvas c(w * 4, h, kKey);
    for (int k = 0; k < 4; ++k) {
        // The frame order is fixed by k: 0 normal, 1 highlighted, 2 pressed, 3 disabled. The
        // disabled grey ignores the face, so buttons of the same size and mark look alike when
        // disabled.
        const Rgb f = k == 1 ? Shade(face, 30) : k == 2 ? Shade(face, -30) : k == 3 ? Rgb{140, 140, 140} : face;
        const int32_t x0 = k * w;
        c.Rect(x0, 0, x0 + w, h, f);
        // The edge, like the ink below, is derived from the frame's own colour and not from the
        // face, so both follow the state. In the disabled frame 140 gives an edge of 70 and an ink
        // of 30.
        c.Outline(x0, 0, x0 + w, h, Shade(f, -70));
        const Rgb ink = Shade(f, -110);
        // Marks are placed by quarters of the frame, using integer division. On a 30 by 30 button
        // w / 4 is 7, so the bar of mark 1 covers columns 7 to 22 and rows 13 to 16.
        switch (mark) {
        case 0: break;
        case 1: c.Rect(x0 + w / 4, h / 2 - 2, x0 + w - w / 4, h / 2 + 2, ink); break;
        case 2: c.Rect(x0 + w / 2 - 2, h / 4, x0 + w / 2 + 2, h - h / 4, ink); break;
        case 3: c.Outline(x0 + w / 4, h / 4, x0 + w - w / 4, h - h / 4, ink); break;
        case 4:
            // A wedge with an upright left side that widens by one pixel a row. At height 30 it
            // runs from row 7, two pixels wide, to row 22, seventeen wide, ending at column 23.
            // The width grows with h alone, so a tall, narrow button would spill into the next
            // frame.
            for (int32_t i = h / 4; i < h - h / 4; ++i)
                c.Rect(x0 + w / 4, i, x0 + w / 4 + (i - h / 4) + 2, i + 1, ink);
            break;
        // Any number without its own case gets this six-pixel square in the middle; the tables
        // below use 5 for it.
        default: c.Rect(x0 + w / 2 - 3, h / 2 - 3, x0 + w / 2 + 3, h / 2 + 3, ink); break;
        }
    }
    return c.SaveAs(kDir + file);
}

// A single picture without button frames. The canvas starts in the edge colour and the face is
// laid over it two pixels in, which leaves the border; w and h must therefore exceed 4 for any
// face to show.
bool Panel(const std::string& file, int32_t w, int32_t h, Rgb face, Rgb edge)
{
    Canvas c(w, h, edge);
    c.Rect(2, 2, w - 2, h - 2, face);
    return c.SaveAs(kDir + file);
}

// Frame 0 has the plain face and any later frame the same face darkened by 90. The darkening does
// not build up, so a third frame would equal the second.
bool Icon(const std::string& file, int32_t w, int32_t h, Rgb face, int frames = 1)
{
    Canvas c(w * frames, h, kKey);
    for (int f = 0; f < frames; ++f) {
        // Dark faces run into the lower limit: {40, 40, 40} becomes black here, and its outline,
        // darker still, is black too.
        const Rgb shade = f == 0 ? face : Shade(face, -90);
        c.Rect(f * w + 1, 1, f * w + w - 1, h - 1, shade);
        c.Outline(f * w, 0, f * w + w, h, Shade(shade, -60));
    }
    return c.SaveAs(kDir + file);
}

}  // namespace

// Writes each picture in turn and carries on after a failure, so one file that cannot be saved
// does not hold back the rest. The result is true only if every save succeeded.
bool WriteUnitPagePictures()
{
    // In the lines below the write stands to the left of && ok. Swapped round, the first failure
    // would short-circuit and skip the later writes.
    bool ok = true;
    // The division plate: a button face 220 by 48 with the picture's well on the left.
    for (const auto& [file, face] : {std::pair<const char*, Rgb>{"plate_division.bmp", {196, 186, 140}},
                                     std::pair<const char*, Rgb>{"plate_division_air.bmp", {170, 190, 210}}}) {
        Canvas c(220 * 4, 48, kKey);
        for (int k = 0; k < 4; ++k) {
            const Rgb f = k == 1 ? Shade(face, 20) : k == 2 ? Shade(face, -20) : k == 3 ? Rgb{150, 150, 150} : face;
            // Face, edge and well must be painted in this order, as the face covers the whole
            // frame. The well is 50 by 28 pixels and is shaded from f, so it brightens and darkens
            // with the button.
            c.Rect(k * 220, 0, k * 220 + 220, 48, f);
            c.Outline(k * 220, 0, k * 220 + 220, 48, Shade(f, -80));
            c.Rect(k * 220 + 2, 2, k * 220 + 52, 30, Shade(f, -40));
        }
        ok = c.SaveAs(kDir + file) && ok;
    }
    {
        // The bars' cap: a dark line at the maximum's height, frame f at f twenty-fifths.
        Canvas c(6 * 26, 32, kKey);
        // The frame count, the 6 by 32 frame and the 30-pixel range match those of the strength
        // and organisation meters; change them together.
        for (int32_t f = 0; f < 26; ++f) {
            // Multiplying before dividing keeps the steps: f / 25 alone would be 0 for every frame
            // but the last. Frame 0 puts the line at row 30 and frame 25 at row 0. Frame 12 gives
            // 30 * 12 / 25 = 14, so row 16, just above a meter fill of the same frame, which
            // starts at row 17.
            const int32_t y = 31 - 1 - (30 * f / 25);
            c.Rect(f * 6, y, f * 6 + 6, y + 1, {20, 20, 20});
        }
        ok = c.SaveAs(kDir + "meter_cap.bmp") && ok;
    }
    ok = Icon("oil_no_oil.bmp", 12, 12, {40, 40, 40}, 2) && ok;
    ok = Icon("icon_details.bmp", 10, 10, {80, 120, 200}) && ok;
    {
        // Two nine-pixel arms cross at column and row 4; the brighter 3 by 3 centre is painted
        // last so that it covers the crossing.
        Canvas star(9, 9, kKey);
        for (int32_t i = 0; i < 9; ++i) {
            star.Set(4, i, {240, 200, 40});
            star.Set(i, 4, {240, 200, 40});
        }
        star.Rect(3, 3, 6, 6, {250, 220, 60});
        ok = star.SaveAs(kDir + "experience_star.bmp") && ok;
    }
    // auxiliary.bmp, the small brigade strip, comes with the force pool's pictures.
    // The battle plates by kind and the air missions' strip of twelve frames.
    ok = Button("plate_battle.bmp", 224, 52, {190, 160, 120}, 0) && ok;
    // Mark 0 leaves the face empty, so the battle plates differ only in colour.
    ok = Button("plate_battle_naval.bmp", 224, 52, {140, 160, 190}, 0) && ok;
    ok = Button("plate_battle_bombing.bmp", 224, 52, {190, 140, 120}, 0) && ok;
    ok = Button("plate_battle_air.bmp", 224, 52, {150, 180, 210}, 0) && ok;
    {
        Canvas c(16 * 12, 16, kKey);
        // Frame f carries f % 6 + 1 upright ticks; frames 0 to 5 have them higher up, and 6 to 11
        // repeat the counts lower down. Frame 8 has three, at columns 131, 133 and 135. Six ticks
        // end at column 13 of the frame, still inside the field, so the spacing leaves little room
        // for more.
        for (int32_t f = 0; f < 12; ++f) {
            c.Rect(f * 16 + 1, 1, f * 16 + 15, 15, {70, 90, 140});
            for (int32_t b = 0; b <= f % 6; ++b)
                c.Rect(f * 16 + 3 + 2 * b, f < 6 ? 5 : 9, f * 16 + 4 + 2 * b, f < 6 ? 11 : 13, {240, 240, 240});
        }
        ok = c.SaveAs(kDir + "air_missions.bmp") && ok;
    }
    ok = Icon("indicator_combatevent.bmp", 10, 10, {230, 60, 40}) && ok;
    // The unit page: its background, the extra band for a second battle, the order buttons.
    ok = Panel("bg_unit.bmp", 224, 480, {214, 204, 170}, {120, 110, 80}) && ok;
    // Same width and edge colour as the page background, so the band lines up with it.
    ok = Panel("bg_unit_extra.bmp", 224, 48, {204, 194, 160}, {120, 110, 80}) && ok;
    // The table gives no size, because the loop below takes it from the file name.
    static const struct {
        const char* file;
        Rgb face;
        // Selects the case in Button's switch.
        int mark;
    } kButtons[] = {{"button_reorg.bmp", {160, 170, 120}, 3}, {"button_unload.bmp", {120, 150, 180}, 1},
                    {"button_return.bmp", {180, 140, 120}, 4}, {"button_paratrooper.bmp", {150, 170, 200}, 2},
                    {"button_convoy.bmp", {120, 140, 170}, 5},  {"button_prioritized.bmp", {110, 180, 110}, 5},
                    {"button_reinforce2.bmp", {200, 170, 90}, 2}, {"button_upgrade.bmp", {170, 120, 190}, 1},
                    {"button_offensive.bmp", {220, 130, 60}, 4},
                    {"button_sort_rank.bmp", {170, 160, 120}, 2},
                    {"button_sort_skill.bmp", {170, 160, 120}, 5}, {"book.bmp", {150, 110, 70}, 3}};
    // The prefix "button_" has seven characters, so file[7] is the first letter after it: an 's'
    // makes an 18-pixel sort button, anything else a 30-pixel one. In "book.bmp" that position
    // holds the final 'p', which gives 30. A new name needs at least seven characters to keep the
    // index in bounds, and one such as "button_s..." becomes small whatever its purpose.
    for (const auto& b : kButtons)
        ok = Button(b.file, b.file[7] == 's' ? 18 : 30, b.file[7] == 's' ? 18 : 30, b.face, b.mark) && ok;
    ok = Icon("hq_symbol.bmp", 16, 14, {230, 196, 70}) && ok;
    // The second frame is the darkened one, {0, 80, 0}; the other symbols of this size have a
    // single frame.
    ok = Icon("supply_symbol.bmp", 16, 14, {80, 170, 80}, 2) && ok;
    ok = Icon("digin.bmp", 16, 14, {140, 110, 70}) && ok;
    ok = Icon("soldiers_on_boat.bmp", 16, 14, {110, 120, 80}) && ok;
    ok = Icon("plane_on_boat.bmp", 16, 14, {90, 130, 200}) && ok;
    ok = Icon("atrition.bmp", 16, 14, {170, 60, 50}) && ok;
    // The leader page: the leader's band and the separator.
    ok = Panel("leader_back.bmp", 150, 44, {60, 70, 90}, {30, 36, 48}) && ok;
    {
        // The canvas colour stays as the light upper row, and the rectangle darkens the lower one.
        Canvas hr(256, 2, {150, 130, 80});
        hr.Rect(0, 1, 256, 2, {70, 60, 36});
        ok = hr.SaveAs(kDir + "hr.bmp") && ok;
    }
    return ok;
}

// Pairs of text key and text, built anew on each call. The pointers refer to string literals, so
// they stay valid for the whole run and must not be freed. The placeholders are printf-style, so
// their number, order and types are a contract with whatever formats the text:
// LEADER_DROP_DOWN_LIST_ENTRY, for one, takes a string and then six integers.
std::vector<std::pair<const char*, const char*>> UnitPageTextRows()
{
    return {
        {"UIW_STRENGTH", "Strength"},
        {"UIW_ORG", "Organisation"},
        {"UIW_STRENGTH_DESC", "The division's strength: its men and equipment against a full establishment."},
        {"UIW_ORG_DESC", "Organisation: how long the division keeps fighting before it breaks off."},
        {"ORG_REGAIN_IRO", "Regained a day"},
        {"UIW_EXPERIENCE_VALUE", "Experience"},
        {"OIL_OUT", "Out of fuel"},
        {"OIL_USAGE", "Fuel: %.1f used, %.1f needed a day"},
        {"OIL_USE_EXPLAIN", "A division without fuel moves and fights worse."},
        {"DIW_OFFENSIVE", "On the offensive for %d more days"},
        {"UIW_HARDATTACK", "Hard attack"},
        {"UIW_SOFTATTACK", "Soft attack"},
        {"UIW_AIRATTACK", "Air attack"},
        {"UIW_DEFENCE", "Defensiveness"},
        {"UIW_TOUGHNESS", "Toughness"},
        {"UIW_AIRDEFENCE", "Air defence"},
        {"UIW_MAXSPEED", "Maximum speed"},
        {"UIW_SEAATTACK", "Sea attack"},
        {"UIW_CONVOYATTACK", "Convoy attack"},
        {"UIW_SUBATTACK", "Submarine attack"},
        {"UIW_SHOREBOMB", "Shore bombardment"},
        {"UIW_SEADEFENCE", "Sea defence"},
        {"UIW_NAVALATTACK", "Naval attack"},
        {"UIW_STRATATTACK", "Strategic attack"},
        {"UIW_SURFACEDEFENCE", "Surface defence"},
        {"UIW_HARDATTACK_DESC", "Its fire against armoured targets."},
        {"UIW_SOFTATTACK_DESC", "Its fire against soft targets."},
        {"UIW_AIRATTACK_DESC", "Its fire against aircraft."},
        {"UIW_DEFENCE_DESC", "How well it holds when attacked."},
        {"UIW_TOUGHNESS_DESC", "How well it holds while it attacks."},
        {"UIW_AIRDEFENCE_DESC", "How well it holds against air attack."},
        {"UIW_MAXSPEED_DESC", "Its best speed in clear terrain."},
        {"UIW_SEAATTACK_DESC", "Its fire against surface ships."},
        {"UIW_CONVOYATTACK_DESC", "Its fire against convoys."},
        {"UIW_SUBATTACK_DESC", "Its fire against submarines."},
        {"UIW_SHOREBOMB_DESC", "Its fire against the shore."},
        {"UIW_SEADEFENCE_DESC", "How well it holds against surface fire."},
        {"UIW_NAVALATTACK_DESC", "Its fire against ships."},
        {"UIW_STRATATTACK_DESC", "Its bombing of industry."},
        {"UIW_SURFACEDEFENCE_DESC", "How well it holds against ground fire."},
        {"UIW_2_DEFENCE_DESC", "How well it holds when attacked."},
        {"UIW_2_TOUGHNESS_DESC", "How well it holds while it attacks."},
        {"UIW_2_AIRDEFENCE_DESC", "How well it holds against air attack."},
        {"UIW_2_SEADEFENCE_DESC", "How well it holds against surface fire."},
        {"UIW_2_SURFACEDEFENCE_DESC", "How well it holds against ground fire."},
        {"BATTLE_APROGRESS", "The attacker leads: %.0f\\%%"},
        {"BATTLE_DPROGRESS", "The defender leads: %.0f\\%%"},
        {"MUW_DIV", "%d divisions"},
        {"NUW_DIV", "%d ships"},
        {"AUW_DIV", "%d wings"},
        {"NIWNTP", "%d aboard, %d transports"},
        {"SUPPLIED_FROM", "Supplied from %s"},
        {"UNITRANGE", "(range %.0f km)"},
        {"SUPPLY_OUT", "Out of supply"},
        {"UNITBASED", "Based in %s"},
        {"BASED_IN", "Based in %s"},
        {"ESE_TXT", "Supply efficiency: %.0f\\%%"},
        {"UIW_OFFENSIVE", "Start an offensive"},
        {"UIW_OFFENSIVE_DELAYED_NEW", "For %.0f%% better supply over %d days, at a cost of %.0f supplies and %.0f fuel."},
        {"UIW_OFFENSIVE_NOT_LAND", "Only armies go on the offensive."},
        {"UIW_OFFENSIVE_OOS", "A unit is out of supply."},
        {"UIW_OFFENSIVE_RETREAT", "A unit is retreating."},
        {"UIW_OFFENSIVE_ALREADY", "A unit is on the offensive already."},
        {"UIW_OFFENSIVE_NO_SUPPLIES", "%.0f supplies short."},
        {"UIW_OFFENSIVE_NO_FUEL", "%.0f fuel short."},
        {"UIW_REORG", "Reorganise"},
        {"UIW_REORG_DIS", "Cannot reorganise now"},
        {"UIW_REORG_DESC", "Moves divisions between this unit and a new one."},
        {"UIW_PRIORITIZED", "Prioritised"},
        {"UIW_PRIORITIZED_DELAYED", "A prioritised unit gets reinforcements and upgrades first."},
        {"UIW_LEADERBUTTON", "Choose the unit's commander."},
        {"UIW_TSTRENGTH", "Strength and organisation"},
        {"UIW_TSTRENGTH_DESC", "The unit's total strength and its average organisation."},
        {"UIW_SUPPLY", "In supply"},
        {"UIW_OUTOFSUPPLY", "Out of supply"},
        {"UIW_SUPPLY_DESC", "The unit gets its supplies."},
        {"UIW_DIGIN", "Dug in: %.0f"},
        {"UIW_ATTRITION", "Attrition: %.1f"},
        {"UIW_OIL_PROBLEM", "Not enough fuel"},
        {"UIW_PLANES_ABOARD", "Aircraft aboard"},
        {"UIW_TROOPS_ABOARD", "Troops aboard"},
        {"UIW_TROOPS_ABOARD_AIR", "Paratroopers aboard"},
        {"UIW_PARATROOP", "Drop the paratroopers"},
        {"UIW_RETURNFORCE", "Return the unit to its owner"},
        {"UIW_RETURNFORCETOUS", "Take the unit back"},
        {"SHIPUNLOADTROOPS", "Unload the troops"},
        {"CAN_REINFORCE_UNIT", "Reinforcements"},
        {"CAN_UPGRADE_UNIT", "Upgrades"},
        {"PRIOICON_IRO", "Prioritised"},
        {"REINFORCEICON_IRO", "Takes no reinforcements"},
        {"UPGRADEICON_IRO", "Takes no upgrades"},
        {"TC_IRO_INFO", "%d divisions aboard, %d transports"},
        {"FLEET_COMPOSITION_IRO", "Screened: %.0f\\%%"},
        {"FLEET_COMPOSITION_DRO", "Capital ships and their screens."},
        {"PARANOTRANSPORT", "No air transport here."},
        {"PARAMOVING", "The unit is moving."},
        {"PARAULOCKED", "A division is locked."},
        {"PARACOMBAT", "The unit is in battle."},
        {"PARAOKLOAD", "Load the paratroopers"},
        {"SHIPNOTRANSPORT", "No fleet here can carry the unit."},
        {"SHIPLMOVING", "The unit is moving."},
        {"SHIPLCOMBAT", "The unit is in battle."},
        {"SHIPOKLOAD", "Load on ship"},
        {"BACK", "Back"},
        {"LEADER_PROMOTE", "Promote"},
        {"LEADER_REMOVE", "Remove"},
        {"LEADER_PROMOTE_IRO1", "Promote the leader"},
        {"LEADER_PROMOTE_IRO2", "The leader holds the highest rank."},
        {"LEADER_PROMOTE_IRO3", "The leader lacks the skill."},
        {"LEADER_PROMOTE_IRO4", "The leader cannot be promoted."},
        {"LEADER_PROMOTE_DRO", "A promotion costs a point of skill."},
        {"LEADER_GIVE_COMMAND", "Give this leader the command"},
        {"LEADER_DROP_DOWN_LIST_ENTRY", "%s %d/%d (%d %d %d %d)"},
        {"LEADER_DROP_DOWN_LIST_TOOLTIP", "Leaders by trait"},
        {"LEADER_SORT_RANK_TOOLTIP", "Show %s"},
        {"LEAD_SORT_SKILL", "By skill"},
        {"LEAD_SORT_RANK", "By rank"},
        {"LEAD_SORT_NAME", "By name"},
        {"CIWFILTER_ALL", "All"},
        {"AUTOPROMOT", "Promote automatically"},
        {"AUTOASSIGN", "Assign automatically"},
    };
}
