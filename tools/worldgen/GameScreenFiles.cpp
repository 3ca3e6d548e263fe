// The game screen's own pictures and texts: the top bar's resource icons and the nuclear weapons'
// icon, the stripes beside the sidebar, the minimap's frame, the selection markers' animation
// strips, and the titles of the sidebar's list pages. The colour key is pure green; the pictures'
// palettes are written with the others.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

constexpr Rgb kKey{0, 255, 0};

/** A 20 x 20 icon: a disc of the colour with a dark rim and a light mark in its middle. */
bool Icon(const std::string& path, Rgb colour, Rgb mark)
{
    Canvas p(20, 20, kKey);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            const int32_t dx = 2 * x - 19, dy = 2 * y - 19;
            const int32_t d = dx * dx + dy * dy;
            if (d <= 18 * 18)
                p.Set(x, y, d >= 15 * 15 ? Rgb{20, 20, 20} : colour);
        }
    p.Rect(8, 8, 12, 12, mark);
    return p.SaveAs(path);
}

/** A strip of frames, each a ring whose gap turns with the frame. */
bool RingStrip(const std::string& path, int32_t size, int32_t frames, Rgb colour)
{
    Canvas p(size * frames, size, kKey);
    for (int32_t f = 0; f < frames; ++f)
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x) {
                const int32_t dx = 2 * x - (size - 1), dy = 2 * y - (size - 1);
                const int32_t d = dx * dx + dy * dy;
                const int32_t outer = (size - 1) * (size - 1), inner = (size - 5) * (size - 5);
                // The gap: the quarter the frame points at.
                const int32_t quarter = (dx >= 0 ? 0 : 2) + ((dx >= 0) == (dy >= 0) ? 0 : 1);
                if (d <= outer && d >= inner && quarter != f % 4)
                    p.Set(f * size + x, y, colour);
            }
    return p.SaveAs(path);
}

}  // namespace

bool WriteGameScreenPictures()
{
    const Rgb kIcons[10] = {{40, 40, 40},   {150, 150, 160}, {200, 120, 200}, {220, 190, 60}, {200, 170, 130},
                            {230, 200, 40}, {120, 120, 200}, {170, 110, 60},  {200, 60, 50},  {60, 140, 200}};
    bool ok = true;
    for (int32_t i = 0; i < 10; ++i)
        ok = Icon("gfx/interface/res_" + std::to_string(i) + ".bmp", kIcons[i], {240, 240, 230}) && ok;
    ok = Icon("gfx/interface/res_nuke.bmp", {230, 220, 40}, {30, 30, 30}) && ok;
    {
        Canvas stripe(8, 700, {8, 8, 8});
        stripe.Rect(7, 0, 8, 700, {60, 56, 44});
        ok = stripe.SaveAs("gfx/interface/Blackstripe.bmp") && ok;
        Canvas wide(16, 700, {8, 8, 8});
        wide.Rect(15, 0, 16, 700, {60, 56, 44});
        ok = wide.SaveAs("gfx/interface/Blackstripe2.bmp") && ok;
    }
    {
        // The minimap's frame: a gold edge around a see-through middle.
        Canvas frame(248, 100, kKey);
        frame.Outline(0, 0, 248, 100, {150, 130, 80});
        frame.Outline(1, 1, 247, 99, {70, 60, 36});
        ok = frame.SaveAs("gfx/interface/minimap_overlay.bmp") && ok;
    }
    ok = RingStrip("gfx/interface/select_new.bmp", 24, 11, {240, 220, 90}) && ok;
    ok = RingStrip("gfx/interface/select_counter.bmp", 20, 14, {240, 240, 240}) && ok;
    ok = RingStrip("gfx/interface/statusbarselect.bmp", 16, 9, {240, 220, 90}) && ok;
    return ok;
}

std::vector<std::pair<const char*, const char*>> GameScreenTextRows()
{
    std::vector<std::pair<const char*, const char*>> rows = {
        {"PROVLIST", "Provinces"},   {"COMBATLIST", "Battles"}, {"MIL_ARMYLIST", "Armies"},
        {"MIL_NAVYLIST", "Fleets"},  {"MIL_AIRLIST", "Air forces"}, {"FORCEPOOL_TITLE", "Force pool"},
        // The unit rows' tooltips.
        {"UIWSL_STR", "Strength: %.1f"}, {"UIWSL_ORG", "Organisation: %.1f"}, {"UIWSL_COMBAT", "In battle"},
        {"UIW_HQ", "Headquarters"}, {"UIW_HQ_DESC", "The headquarters supports the units around it."},
        {"UIW_HQ_INACTIVE", "The headquarters needs a field marshal or a general to support its units."},
        // The mission menus.
        {"NOTARGETSRANGE", "No target in range for this mission."}, {"MISSION_MIN_STR", "Minimum strength: %d"},
        {"MISSION_MIN_ORG", "Minimum organisation: %d"}, {"MISSION_RESET_BUTTON_TEXT", "Reset"},
        {"MISSION_RESET_BUTTON_TOOLTIP", "The mission's own settings again."},
        {"SDESC_ENGINEER", "Engineers"}, {"LDESC_ENGINEER", "Engineers help the unit across rivers and fortifications."},
        // Over the map while a network game waits for its players.
        {"WAITING_FOR_PLAYERS", "Waiting for the other players"},
        // The base victory points' categories.
        {"BVPECO", "Economy"}, {"BVPPEACE", "Peace"}, {"BVPBATTLE", "Battles"}, {"BVPDIP", "Diplomacy"},
        {"BVPEST", "Espionage"}, {"BVPEVENTS", "Events"}, {"NONE", "None"}};
    // The fleets' and air units' mission settings.
    rows.insert(rows.end(),
                {{"DAY_MISSION", "Day"}, {"NIGHT_MISSION", "Night"}, {"BOTH_MISSION", "Both"},
                 {"INFINITE_MISSION_TIME_TEXT", "No end date"},
                 {"INFINITE_MISSION_TIME_TOOLTIP", "The mission goes on until it is called off."},
                 {"ATTACK_CONVOYS_TEXT", "Attack convoys"},
                 {"ATTACK_CONVOYS_TOOLTIP", "The fleet also attacks the enemy convoys it meets."},
                 {"AUTO_RETURN_TO_BASE_TEXT", "Return to base"},
                 {"AUTO_RETURN_TO_BASE_TOOLTIP", "The fleet sails home once the troops are ashore."},
                 {"DISENGAGE_FROM_COMBAT_TEXT", "Avoid battle"},
                 {"MISSION_DISENGAGE_FROM_COMBAT_TOOLTIP", "The fleet breaks off a battle it cannot win."},
                 {"TARGET_PROVINCE_TEXT", "Prov."}, {"TARGET_AREA_TEXT", "Area"}, {"TARGET_REGION_TEXT", "Region"}});
    // The intelligence page's estimates: each kind in four bands of our spies' level, with the
    // numbers the report gives it. The report joins a line's texts as they stand, so each ends
    // with its own space.
    static const char* const kSpyEstimates[][5] = {
        {"SPY_INF", "Infantry: perhaps %d divisions. ", "Infantry: some %d divisions. ",
         "Infantry: about %d divisions. ", "Infantry: %d divisions. "},
        {"SPY_ARM", "Armour: perhaps %d divisions. ", "Armour: some %d divisions. ", "Armour: about %d divisions. ",
         "Armour: %d divisions. "},
        {"SPY_FIGHTER", "Fighters: perhaps %d wings. ", "Fighters: some %d wings. ", "Fighters: about %d wings. ",
         "Fighters: %d wings. "},
        {"SPY_BOMBER", "Bombers: perhaps %d wings.", "Bombers: some %d wings.", "Bombers: about %d wings.",
         "Bombers: %d wings."},
        {"SPY_IND_EXT", "Industry: rumoured to favour %s.", "Industry: seems to favour %s.",
         "Industry: mostly %s.", "Industry: mainly %s."},
        {"SPY_THEIR_SPY", "We know %d%% of them. ", "We know %d%% of them. ", "We know %d%% of them. ",
         "We know %d%% of them. "},
        {"SPY_OWER_SPY", "They know %d%% of us.", "They know %d%% of us.", "They know %d%% of us.",
         "They know %d%% of us."},
        {"SPY_SHIP", "Capital ships: perhaps %d battleships, %d carriers, %d battlecruisers. ",
         "Capital ships: some %d battleships, %d carriers, %d battlecruisers. ",
         "Capital ships: about %d battleships, %d carriers, %d battlecruisers. ",
         "Capital ships: %d battleships, %d carriers, %d battlecruisers. "},
        {"SPY_SMALLSHIP", "Escorts: perhaps %d.", "Escorts: some %d.", "Escorts: about %d.", "Escorts: %d."},
        {"SPY_CONV", "Convoys: perhaps %d transports and %d escorts.", "Convoys: some %d transports and %d escorts.",
         "Convoys: about %d transports and %d escorts.", "Convoys: %d transports and %d escorts."},
        {"SPY_RESOURCES",
         "Stocks, a guess: %d%s %s, %d%s %s, %d%s %s, %d%s %s, %d%s %s, %d%s %s, %d%s %s.",
         "Stocks, roughly: %d%s %s, %d%s %s, %d%s %s, %d%s %s, %d%s %s, %d%s %s, %d%s %s.",
         "Stocks, about: %d%s %s, %d%s %s, %d%s %s, %d%s %s, %d%s %s, %d%s %s, %d%s %s.",
         "Stocks: %d%s %s, %d%s %s, %d%s %s, %d%s %s, %d%s %s, %d%s %s, %d%s %s."}};
    static std::vector<std::string> keys;
    if (keys.empty())
        for (const auto& row : kSpyEstimates)
            for (int band = 0; band < 4; ++band)
                keys.push_back(std::string(row[0]) + "_LVL" + std::to_string(band));
    for (size_t i = 0; i < keys.size(); ++i)
        rows.emplace_back(keys[i].c_str(), kSpyEstimates[i / 4][1 + i % 4]);
    return rows;
}
