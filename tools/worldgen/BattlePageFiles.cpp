// The battle pages' pictures and texts: the combat list's order buttons, the battle page's
// illustrations, backgrounds, modifier icons and division rows.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

// Draws the battle pages' bitmaps from flat rectangles and supplies their English texts.
// WriteBattlePagePictures passes sizes, colours and shapes to BattleButton and BattlePicture for
// the order buttons and illustrations, and paints the backgrounds, strips and modifier icons
// directly on a Canvas. Both paths take darker and lighter tones from BattleShade and save under
// kBattleDir. The pictures keep no state between them, so their order is free, except that a
// modifier icon's colour follows from its place in the list. BattlePageTextRows is independent of
// the drawing and writes nothing itself.
constexpr Rgb kBattleKey{0, 255, 0};
// File names are appended directly, so the closing slash has to stay. The path is relative: the
// pictures land below the folder the program runs in, and Save creates the missing folders.
const std::string kBattleDir = "gfx/interface/";

// Moves all three channels by the same amount and stops at the ends of the range, so a dark colour
// goes to black instead of wrapping round to a bright one.
Rgb BattleShade(Rgb a, int d)
{
    // The sum is made in int before the cast to a byte. With d = -120 the face {150, 130, 90}
    // becomes {30, 10, 0}, the last channel held at 0 rather than wrapped from -30 to 226.
    auto c = [&](int v) { return uint8_t(v + d < 0 ? 0 : v + d > 255 ? 255 : v + d); };
    return {c(a.r), c(a.g), c(a.b)};
}

/** Four frames (normal, highlighted, pressed, disabled) of a framed face. */
bool BattleButton(const std::string& file, int32_t w, int32_t h, Rgb face, int mark)
{
    // The frames lie side by side in one picture, so a 24 pixel button gives a file 96 pixels
    // wide.
    Canvas c(w * 4, h, kBattleKey);
    for (int k = 0; k < 4; ++k) {
        // The disabled frame takes a fixed grey, so it looks the same for all faces. The face
        // {150, 130, 90} gives {175, 155, 115} highlighted and {125, 105, 65} pressed.
        const Rgb f = k == 1 ? BattleShade(face, 25) : k == 2 ? BattleShade(face, -25) : k == 3 ? Rgb{150, 150, 150} : face;
        const int32_t x0 = k * w;
        c.Rect(x0, 0, x0 + w, h, f);
        c.Outline(x0, 0, x0 + w, h, BattleShade(f, -80));
        // Derived from the frame's own shade, not from the face, so that the bars turn grey with
        // the disabled frame: 150 less 120 gives 30 in all channels.
        const Rgb ink = BattleShade(f, -120);
        // The button is told by its number of bars, each 2 pixels wide with a 2 pixel gap. In a 24
        // pixel frame the fourth bar covers columns 17 and 18 and a fifth would still fit. A sixth
        // would start at 25, inside the next frame, because Canvas clips at the picture's edge and
        // not at the frame's.
        for (int32_t i = 0; i < mark; ++i)
            c.Rect(x0 + 5 + 4 * i, h / 2 - 3, x0 + 7 + 4 * i, h / 2 + 3, ink);
    }
    return c.SaveAs(kBattleDir + file);
}

/** A landscape of sky over ground with a mark of the kind in the middle. */
bool BattlePicture(const std::string& file, Rgb sky, Rgb ground, Rgb mark, int shape)
{
    // The size is fixed for all illustrations. The canvas starts as sky throughout and the ground
    // then covers rows 44 to 71, so the horizon lies at row 44.
    Canvas c(128, 72, sky);
    c.Rect(0, 44, 128, 72, ground);
    c.Outline(0, 0, 128, 72, {30, 30, 30});
    // The shape places the mark against the horizon: 0 is a block standing across it, 1 a long low
    // bar across it, 2 a small block wholly in the sky. Other values fall to the stair of squares.
    switch (shape) {
    case 0: c.Rect(44, 30, 84, 50, mark); break;
    case 1: c.Rect(30, 38, 98, 46, mark); break;
    case 2: c.Rect(54, 14, 74, 30, mark); break;
    default:
        // Five squares of 8 pixels step 12 to the right and 4 down. The last covers columns 84 to
        // 91 and rows 36 to 43, so the stair ends just above the ground.
        for (int32_t i = 0; i < 5; ++i)
            c.Rect(36 + 12 * i, 20 + 4 * i, 44 + 12 * i, 28 + 4 * i, mark);
        break;
    }
    return c.SaveAs(kBattleDir + file);
}

}  // namespace

bool WriteBattlePagePictures()
{
    bool ok = true;
    // The call stands before "&& ok" on purpose: the other way round, the first failure would
    // short-circuit the rest and leave later pictures unwritten. So one failure still makes the
    // result false, but the remaining files are attempted.
    ok = BattleButton("button_sort_land.bmp", 24, 24, {150, 130, 90}, 1) && ok;
    ok = BattleButton("button_sort_air.bmp", 24, 24, {140, 170, 210}, 2) && ok;
    ok = BattleButton("button_sort_naval.bmp", 24, 24, {90, 120, 170}, 3) && ok;
    ok = BattleButton("button_sort_bomb.bmp", 24, 24, {190, 110, 90}, 4) && ok;
    ok = BattlePicture("ill_battle_land.bmp", {150, 170, 190}, {120, 110, 70}, {70, 80, 50}, 0) && ok;
    ok = BattlePicture("ill_battle_naval.bmp", {150, 170, 190}, {50, 80, 130}, {90, 90, 100}, 1) && ok;
    ok = BattlePicture("ill_battle_air.bmp", {120, 160, 210}, {110, 140, 90}, {60, 60, 70}, 2) && ok;
    ok = BattlePicture("ill_battle_bombing.bmp", {110, 110, 130}, {110, 100, 80}, {200, 90, 40}, 3) && ok;
    static const struct {
        const char* file;
        Rgb mark;
    } kEvents[] = {{"ill_battle_event_counterattack.bmp", {200, 60, 40}}, {"ill_battle_event_assault.bmp", {220, 120, 40}},
                   {"ill_battle_event_encirclement.bmp", {160, 40, 160}}, {"ill_battle_event_ambush.bmp", {40, 120, 40}},
                   {"ill_battle_event_delay.bmp", {200, 200, 60}},       {"ill_battle_event_withdrawal.bmp", {80, 80, 200}},
                   {"ill_battle_event_breakthrough.bmp", {230, 40, 40}}};
    // The event pictures share sky, ground and the stair shape, so the mark's colour is all that
    // tells them apart. A new event needs a colour of its own.
    for (const auto& e : kEvents)
        ok = BattlePicture(e.file, {170, 150, 120}, {110, 90, 60}, e.mark, 3) && ok;
    {
        // The page's well behind shields, illustration, counts and icons.
        Canvas c(240, 216, {96, 86, 64});
        c.Rect(2, 2, 238, 214, {150, 136, 104});
        // A darker band 32 rows high, kept inside the same 2 pixel frame.
        c.Rect(2, 160, 238, 192, {126, 114, 86});
        ok = c.SaveAs(kBattleDir + "bg_combat_unit.bmp") && ok;
    }
    {
        Canvas c(128, 20, {60, 30, 20});
        c.Rect(1, 1, 127, 19, {140, 50, 30});
        ok = c.SaveAs(kBattleDir + "bg_combat_event.bmp") && ok;
    }
    {
        // Out of range (grey), firing (red), holding fire (yellow), no target (black).
        const Rgb faces[4] = {{140, 140, 140}, {210, 40, 30}, {220, 200, 40}, {30, 30, 30}};
        Canvas c(16 * 4, 14, kBattleKey);
        for (int32_t f = 0; f < 4; ++f) {
            // The fill covers columns 1 to 14 and rows 1 to 12 of its 16 by 14 frame, and the
            // outline takes exactly the border left over.
            c.Rect(f * 16 + 1, 1, f * 16 + 15, 13, faces[f]);
            c.Outline(f * 16, 0, f * 16 + 16, 14, {20, 20, 20});
        }
        ok = c.SaveAs(kBattleDir + "icon_naval_firestatus.bmp") && ok;
    }
    {
        Canvas c(80 * 4, 48, kBattleKey);
        for (int32_t k = 0; k < 4; ++k) {
            // The same frame order as BattleButton's, with a smaller step of 20 either way: 196
            // becomes 216 highlighted and 176 pressed.
            const Rgb f = k == 3 ? Rgb{150, 150, 150} : BattleShade({196, 186, 140}, k == 1 ? 20 : k == 2 ? -20 : 0);
            c.Rect(k * 80, 0, k * 80 + 80, 48, f);
            c.Outline(k * 80, 0, k * 80 + 80, 48, BattleShade(f, -80));
            // A darker panel of 50 by 28 pixels in the upper left, which leaves 28 columns to its
            // right and 18 rows below it in the plain shade.
            c.Rect(k * 80 + 2, 2, k * 80 + 52, 30, BattleShade(f, -40));
        }
        ok = c.SaveAs(kBattleDir + "plate_division_small.bmp") && ok;
    }
    // The modifier icons: a square of its own shade each, with a band that tells the neighbours apart.
    static const char* const kModifierIcons[] = {
        "amph_penalty.bmp",     "base_proximity.bmp",       "Blizzard.bmp",          "Carrier_doctrine.bmp",
        "dissent.bmp",          "division_penalty.bmp",     "dugin_modifier.bmp",    "encirclement_penalty.bmp",
        "envelopment_penalty.bmp", "forest.bmp",            "fort_modifier.bmp",     "frozen.bmp",
        "HQ_nearby.bmp",        "jungle.bmp",               "Leader_bonus.bmp",      "marsh.bmp",
        "mountain.bmp",         "hills_modifier.bmp",       "muddy.bmp",             "night_modifier.bmp",
        "paratroop_penalty.bmp", "rain.bmp",                "river_penalty.bmp",     "snow.bmp",
        "storm_modifier.bmp",   "urban.bmp",                "shore_bombard.bmp",     "night_flyer.bmp",
        "offensive_doctrine.bmp", "defensive_doctrine.bmp", "superior_tactitian.bmp", "stacking_penalty.bmp",
        "difficulty.bmp",       "lack_of_supplies.bmp",     "desert.bmp",            "weather_eq.bmp",
        "cos_defence.bmp",      "panzer_leader.bmp",        "commando.bmp",          "seawolf.bmp",
        "aircombat.bmp",        "experience.bmp",           "intercept.bmp",         "mission_efficiency.bmp",
        "multiple.bmp",         "surprise_penalty.bmp",     "radar_station.bmp",     "combined_arms.bmp",
        "better_combined_arms.bmp"};
    // Counts the icons for the colours and bands below. Inserting a name in the middle of the list
    // therefore repaints the icons after it.
    int32_t i = 0;
    for (const char* file : kModifierIcons) {
        // The remainders keep each channel between 60 and 239, so the casts lose nothing. The
        // multipliers share no factor with 180, so no shade repeats within 180 icons. Icon 1 gets
        // {97, 131, 113}, and icon 5 gets {65, 235, 145}, since 185, 355 and 265 leave 5, 175 and
        // 85.
        const Rgb face{uint8_t(60 + (i * 37) % 180), uint8_t(60 + (i * 71) % 180), uint8_t(60 + (i * 53) % 180)};
        Canvas c(20, 20, {20, 20, 20});
        c.Rect(1, 1, 19, 19, face);
        // The band is 2 rows high and starts at row 8, 10 or 12 in turn, so icons next to each
        // other in the list differ in more than colour.
        c.Rect(4, 8 + i % 3 * 2, 16, 10 + i % 3 * 2, BattleShade(face, -70));
        ok = c.SaveAs(kBattleDir + file) && ok;
        ++i;
    }
    // False if at least one picture could not be saved; which one is not reported.
    return ok;
}

// Pairs of text key and English text. The pointers are to string literals, so they stay valid
// after the vector is gone.
std::vector<std::pair<const char*, const char*>> BattlePageTextRows()
{
    // Some texts carry printf conversions, whose number, type and order are part of the contract
    // with the code that fills them: BATTLE_RANGE takes two floating-point values, the attacker's
    // first. In the two modifier texts "%%" yields one percent sign, and the doubled backslash in
    // the source is a single one in the text.
    return {
        // The air and naval words also head the ledger's air and naval base columns, 40 pixels wide.
        {"CIWFILTER_LAND", "Land"},
        {"CIWFILTER_AIR", "Air"},
        {"CIWFILTER_NAVAL", "Naval"},
        {"CIWFILTER_BOMBARDMENT", "Bombardments first"},
        {"HEAD_LAN", "Battle"},
        {"BATTLE_ORIGIN", "Attacks from %s"},
        {"ZEROORG_MAY_NOTFIRE", "Without organisation it cannot fire."},
        {"TRANSPORT_MAY_NOTFIRE", "A transport does not fire."},
        {"UNIT_MAY_NOTFIRE", "It cannot fire in this battle."},
        {"BATTLE_ATTACKMOD", "Attack: %.0f\\%%"},
        {"BATTLE_DEFENDMOD", "Defence: %.0f\\%%"},
        {"OUTOFDISTANCE", "Out of range: it reaches %.1f km."},
        {"INDISTANCE", "In range: it reaches %.1f km."},
        {"NOTARGET", "No target."},
        {"FIRESAT", "Fires at %s."},
        {"ATTACKERS_POS", "The attacker's position"},
        {"DEFENDERS_POS", "The defender's position"},
        {"BATTLE_RANGE", "Ranges: attacker %.1f km, defender %.1f km"},
        {"BATTLE_DIVRATIO", "Divisions in battle against divisions the commanders can lead"},
        {"CRB_AMPH", "Amphibious landing"},
        {"CRB_BASE", "Close to a base"},
        {"CRB_BLI", "Blizzard"},
        {"CRB_CARR", "Carrier doctrine"},
        {"CRB_DISSENT", "Dissent"},
        {"CRB_DIVPEN", "Too many divisions for the commanders"},
        {"CRB_DUG", "Dug in"},
        {"CRB_ENCIRCLE", "Encircled"},
        {"CRB_ENCIRCLE_BONUS", "Encirclement"},
        {"CRB_ENVELOP", "Envelopment"},
        {"CRB_FOREST", "Forest"},
        {"CRB_FORT", "Fortifications"},
        {"CRB_FROZEN", "Frozen ground"},
        {"CRB_HQ", "Headquarters nearby"},
        {"CRB_JUNGLE", "Jungle"},
        {"CRB_LEADER", "Leader's bonus"},
        {"CRB_MARSH", "Marsh"},
        {"CRB_MOUNTAIN", "Mountains"},
        {"CRB_HILLS", "Hills"},
        {"CRB_MUDDY", "Mud"},
        {"CRB_NIGHT", "Night"},
        {"CRB_PARATROOP", "Paratroopers"},
        {"CRB_RAIN", "Rain"},
        {"CRB_RIVER", "River crossing"},
        {"CRB_SNOW", "Snow"},
        {"CRB_STORM", "Storm"},
        {"CRB_URBAN", "Urban fighting"},
        {"CRB_SHORE", "Shore bombardment"},
        {"CRB_NIGHTF", "Night flyer"},
        {"CRB_OFFDOC", "Offensive doctrine"},
        {"CRB_DEFDOC", "Defensive doctrine"},
        {"CRB_SUPTAC", "Superior tactician"},
        {"CRB_STAPEN", "Stacking penalty"},
        {"CRB_DIFFIC", "Difficulty"},
        {"CRB_LACKOF", "Lack of supplies"},
        {"CRB_DESERT", "Desert"},
        {"CRB_WEATEQ", "Weather and equipment"},
        {"CRB_MINMOD", "The ministers' effect"},
        {"CRB_PNZLDR", "Panzer leader"},
        {"CRB_COMAND", "Commando"},
        {"CRB_SEAWOL", "Sea wolf"},
        {"CRB_AIRCOMBAT", "Air combat"},
        {"CRB_EXPERI", "Experience"},
        {"CRB_INTERC", "Interception"},
        {"CRB_MISEFF", "Mission efficiency"},
        {"CRB_MULTIP", "Attacked from several sides"},
        {"CRB_SURPNL", "Surprise"},
        {"CRB_RDRSTN", "Radar station"},
        {"CRB_COMARM", "Combined arms"},
        {"CRB_BCOMAR", "Better combined arms"},
    };
}
