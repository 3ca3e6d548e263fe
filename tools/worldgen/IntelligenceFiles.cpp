// The intelligence page's pictures and texts: its background and frame, the mission dialogs (their
// heights decide where the page puts its buttons, their width keeps the mission list free), the
// target marker, the research team placeholder, and the texts of missions, report and panel.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpWriter.h"

namespace {

using bmpwriter::Canvas;
using bmpwriter::Rgb;

// Ends in a slash because file names are appended directly. Being a std::string, it also lets a
// chain such as kIntelDir + "pics/" + team join plain literals. It is built during static
// initialization, so the pictures must not be written from another unit's static initializer,
// which could run earlier.
const std::string kIntelDir = "gfx/interface/";

// Fills the canvas with the edge colour and lays the body over it three pixels in, so what stays
// uncovered is the frame. The 832 by 580 background gets a body of 826 by 574.
bool IntelPanel(const std::string& file, int32_t w, int32_t h, Rgb body, Rgb edge)
{
    Canvas c(w, h, edge);
    c.Rect(3, 3, w - 3, h - 3, body);
    return c.SaveAs(kIntelDir + file);
}

/** A mission dialog: narrow enough to leave the mission list at x 760 uncovered. */
bool IntelDialogPicture(const std::string& file, int32_t h, Rgb band)
{
    // Shared by all the dialogs. With 376 columns, a dialog whose left edge is at x 384 ends
    // exactly where the list begins, so a wider picture would need a start further left.
    constexpr int32_t w = 376;
    Canvas c(w, h, {40, 44, 52});
    c.Rect(3, 3, w - 3, h - 3, {58, 62, 74});
    // The title band covers columns 16 to 359 and rows 8 to 29, whatever the dialog's height. The
    // outline takes the same rectangle and follows the band, which would otherwise cover it.
    c.Rect(16, 8, w - 16, 30, band);
    c.Outline(16, 8, w - 16, 30, {180, 190, 210});
    return c.SaveAs(kIntelDir + file);
}

}  // namespace

// Writes every picture of the page even when an earlier one fails: each save is called before its
// result is joined with ok. The result is false if at least one save failed, without telling
// which.
bool WriteIntelligencePictures()
{
    bool ok = IntelPanel("bg_intelligence.bmp", 832, 580, {50, 56, 62}, {30, 34, 38});
    ok = IntelPanel("frame_Intelligence.bmp", 560, 300, {60, 66, 74}, {110, 120, 140}) && ok;
    // Closing lines 172 lower: above 350 (buttons at 523); 55 lower: 301..349 (at 409); else 280.
    ok = IntelDialogPicture("int_minister_assassination.bmp", 440, {140, 40, 40}) && ok;
    // A height here selects a layout as well as a size. 440 falls in the group above 350, and 330
    // in the group from 301 to 349. Within its group a height can change without moving the
    // buttons, but taking 330 down to 300 would put this dialog with the ones of 280.
    ok = IntelDialogPicture("int_found_partisans.bmp", 330, {70, 110, 60}) && ok;
    // The dialogs of the default layout, which differ only in file name and band colour. A further
    // one needs just a row here; one that needs another height must be written by its own call, as
    // the two above are.
    static const struct {
        const char* file;
        Rgb band;
    } kPictures[] = {
        {"int_smear_campaign.bmp", {120, 90, 50}},     {"int_coup.bmp", {130, 60, 90}},
        {"int_sabotage_production.bmp", {140, 100, 40}}, {"int_nuclear_sabotage.bmp", {150, 140, 40}},
        {"int_massmedia.bmp", {60, 100, 140}},          {"int_disrupt_tech_team.bmp", {90, 70, 140}},
        {"int_spy_defence.bmp", {50, 110, 110}},        {"int_espionage.bmp", {70, 70, 90}},
    };
    for (const auto& p : kPictures)
        ok = IntelDialogPicture(p.file, 280, p.band) && ok;
    {
        // The assassination's target marker: a red sight over the chosen portrait's face, on the
        // green the game leaves out.
        const Rgb red{230, 40, 30};
        // The whole canvas starts as key green and only the pixels of the sight are set, so the
        // portrait can show through everywhere else.
        Canvas c(36, 36, {0, 255, 0});
        for (int32_t y = 0; y < 36; ++y)
            for (int32_t x = 0; x < 36; ++x) {
                // With 36 pixels a side the middle lies between columns 17 and 18, hence 17.5.
                // Measuring from 17 or 18 would make the ring lopsided.
                const float dx = float(x) - 17.5f, dy = float(y) - 17.5f;
                const float d2 = dx * dx + dy * dy;
                // Compares squared distances, which saves the square root. In row 17, column 2
                // gives 15.5 * 15.5 + 0.5 * 0.5 = 240.5, between 182.25 and 256, and is red;
                // column 1 gives 272.5 and stays green. The ring there covers columns 2 to 4 and,
                // mirrored, 31 to 33.
                const bool ring = d2 >= 13.5f * 13.5f && d2 <= 16.0f * 16.0f;
                // Four arms, two pixels thick, run from the picture's border to 12 pixels inwards,
                // crossing the ring. Columns and rows 12 to 23 stay open so that the sight does
                // not hide the middle of the face.
                const bool cross = ((y == 17 || y == 18) && (x < 12 || x > 23)) || ((x == 17 || x == 18) && (y < 12 || y > 23));
                if (ring || cross)
                    c.Set(x, y, red);
            }
        ok = c.SaveAs(kIntelDir + "target.bmp") && ok;
    }
    {
        // The placeholder for a team without a picture: a grey plate with an upright block of 16
        // by 48 in its middle. It has the same 96 by 96 size as the team pictures below.
        Canvas c(96, 96, {70, 70, 70});
        c.Outline(0, 0, 96, 96, {140, 140, 140});
        c.Rect(40, 24, 56, 72, {120, 120, 120});
        ok = c.SaveAs(kIntelDir + "tech/team_noimage.bmp") && ok;
    }
    // The first team of the spies' target and of U00 have pictures; U02's second team has none.
    for (const char* team : {"team_101", "team_301"}) {
        Canvas c(96, 96, {60, 80, 110});
        c.Outline(0, 0, 96, 96, {170, 180, 200});
        // A head of 36 by 36 and shoulders of 56 by 34, both centred on the plate's width. Both
        // teams get the same drawing, so only the file name tells them apart.
        c.Rect(30, 18, 66, 54, {210, 180, 150});
        c.Rect(20, 58, 76, 92, {40, 50, 80});
        ok = c.SaveAs(kIntelDir + "pics/" + team + ".bmp") && ok;
    }
    // True only if all sixteen pictures were saved: two panels, ten dialogs, the marker, the
    // placeholder and two teams.
    return ok;
}

// Returns key and text pairs that point to string literals, so the pointers outlive the vector.
// Many texts hold printf-style placeholders whose kind and order belong to the text:
// SPY_OWNCOUNTRY takes two decimals, then a whole number, then a decimal. Rewording must keep that
// sequence.
std::vector<std::pair<const char*, const char*>> IntelligenceTextRows()
{
    return {
        // The mission dialogs; the disruption dialog has no line 0 and so shows no lines.
        {"SPY_STEAL_TECH_TITLE", "Steal technology from %s"},
        {"SPY_STEAL_TECH_LINE0", "Our agents copy the blueprints of a project the target works on."},
        {"SPY_STEAL_TECH_LINE1", "The stolen work advances our own research."},
        {"SPY_ASSASSIN_MINISTER_TITLE", "Assassinate a minister of %s"},
        {"SPY_ASSASSIN_MINISTER_LINE0", "Choose the minister our agents are to remove."},
        {"SPY_SMEAR_CAMPAIGN_TITLE", "Smear campaign in %s"},
        {"SPY_SMEAR_CAMPAIGN_LINE0", "Rumours and forged letters raise dissent."},
        {"SPY_COUP_TITLE", "Coup in %s"},
        {"SPY_COUP_LINE0", "Discontented officers may overthrow the government."},
        {"SPY_SABOTAGE_INDUSTRY_TITLE", "Sabotage the industry of %s"},
        {"SPY_SABOTAGE_INDUSTRY_LINE0", "Our agents damage a factory."},
        {"SPY_NUCLEAR_SABOTAGE_TITLE", "Nuclear sabotage in %s"},
        {"SPY_NUCLEAR_SABOTAGE_LINE0", "One of the target's bombs is destroyed."},
        {"SPY_FOUND_PARTISANS_TITLE", "Found partisans in %s"},
        {"SPY_FOUND_PARTISANS_LINE0", "Choose the area where the partisans rise."},
        {"SPY_MASSMEDIA_TITLE", "Mass media campaign in %s"},
        {"SPY_MASSMEDIA_LINE0", "Our broadcasts raise the target's belligerence."},
        {"SPY_DISRUPT_TECHTEAM_TITLE", "Disrupt a research team of %s"},
        {"SPY_DISRUPT_TECHTEAM_LINE1", "This line follows a missing first line and is never shown."},
        {"SPY_INCREASE_INTELLIGENCE_FOUNDING_TITLE", "Send a spy to %s"},
        {"SPY_INCREASE_INTELLIGENCE_FOUNDING_LINE0", "A new agent joins our network there."},
        {"SPY_DEFENSE_INTELLIGENCE_FOUNDING_LINE0", "A new agent guards our own country."},
        {"SPY_COUNTER_ESPIONAGE_TITLE", "Counter-espionage in %s"},
        {"SPY_COUNTER_ESPIONAGE_LINE0", "Our agents hunt the spies of others."},
        {"SPY_DEFENSE_COUNTER_ESPIONAGE_LINE0", "One of our agents at home is called back."},
        // The explanations of the mission list.
        {"SPY_STEAL_TECH_ROLL", "Steal the work of a research team."},
        {"SPY_MINISTER_ASSASSINATION_ROLL", "Kill one of the target's ministers."},
        {"SPY_SMEAR_CAMPAIGN_ROLL", "Raise the target's dissent."},
        {"SPY_COUP_ROLL", "Overthrow the target's government."},
        {"SPY_SABOTAGE_INDUSTRY_ROLL", "Damage the target's industry."},
        {"SPY_NUCLEAR_SABOTAGE_ROLL", "Destroy one of the target's bombs."},
        {"SPY_FOUND_PARTISANS_ROLL", "Raise partisans in an area the target controls."},
        {"SPY_MASSMEDIA_ROLL", "Raise the target's belligerence."},
        {"SPY_DISRUPT_TECHTEAM_ROLL", "Slow a research team of the target."},
        {"SPY_INCREASE_INTELLIGENCE_FOUNDING_ROLL", "Recruit one more spy."},
        {"SPY_COUNTER_ESPIONAGE_ROLL", "Hunt foreign spies at home."},
        {"DIPROL_NO_SPY", "We have no intelligence there. Cost: %.0f"},
        {"SPY_NO_INSTANT", "Our spies cannot act again before"},
        // The report.
        {"SPY_OWNCOUNTRY", "Espionage %.1f, counter-espionage %.1f, %d spies at home, upkeep %.2f a day."},
        {"SPY_NOSPIES", "We have no spies in this country."},
        {"SPY_HQ_ALL_LEVELS", "Headquarters: %d."},
        {"SPY_SUBMARINES_AND_TRANSPORTS_ALL_LEVELS", "Submarines: %d, transports: %d. "},
        {"BESTLEADER_SPY_INFO", "Best commander: %s %s, in %s."},
        {"SPY_PRODINF", "infantry"},
        {"SPY_PRODMECH", "armour"},
        {"SPY_PRODBOMBER", "bombers"},
        {"SPY_PRODFIGHTER", "fighters"},
        {"SPY_PRODNAVY", "the navy"},
        {"SPY_PRODPROV", "buildings"},
        {"SPY_PRODCONVOY", "convoys"},
        {"SPY_PRODUPGRADE", "upgrades"},
        {"SPY_PRODREINFORCE", "reinforcements"},
        {"SPY_PRODSUP", "supplies"},
        {"SPY_PRODCG", "consumer goods"},
        // The automatic espionage panel.
        {"AUTO_SPY_ENABLE_CHECKBOX", "Automatic espionage"},
        {"AUTO_SPY_APPLY_CHECKBOX", "Send changes on leaving"},
        {"AUTO_SPY_EDIT_CHECKBOX", "Open for editing"},
        {"AUTO_SPY_ENABLE_CHECKBOX_TOOLTIP", "Our spymaster plans the missions himself."},
        {"AUTO_SPY_APPLY_CHECKBOX_TOOLTIP", "Unsent changes go out when the panel changes mode."},
        {"AUTO_SPY_EDIT_CHECKBOX_TOOLTIP", "The panel opens editable after a country change."},
        {"AUTO_SPY_EDIT_DEF_BUTTON", "Edit default"},
        {"AUTO_SPY_APPLY_TO_ALL_BUTTON", "Default to all"},
        {"AUTO_SPY_REMOVE_ALL_BUTTON", "Remove all"},
        {"AUTO_SPY_ADD_COUNTRY_BUTTON", "Add target"},
        {"AUTO_SPY_REMOVE_COUNTRY_BUTTON", "Remove target"},
        {"AUTO_SPY_SET_TO_DEF_BUTTON", "Set to default"},
        {"AUTO_SPY_APPLY_BUTTON", "Apply"},
        {"AUTO_SPY_EDIT_BUTTON", "Edit"},
        {"AUTO_SPY_INFO_BUTTON", "Info"},
        {"AUTO_SPY_EDIT_DEF_BUTTON_TOOLTIP", "Edit the settings new targets take."},
        {"AUTO_SPY_APPLY_TO_ALL_BUTTON_TOOLTIP", "Every target takes the default settings."},
        {"AUTO_SPY_REMOVE_ALL_BUTTON_TOOLTIP", "Remove every target."},
        {"AUTO_SPY_ADD_COUNTRY_BUTTON_TOOLTIP", "Make this country a target."},
        {"AUTO_SPY_REMOVE_COUNTRY_BUTTON_TOOLTIP", "This country is no longer a target."},
        {"AUTO_SPY_SET_TO_DEF_BUTTON_TOOLTIP", "This target takes the default settings."},
        {"AUTO_SPY_APPLY_BUTTON_TOOLTIP", "Send the changed settings."},
        {"AUTO_SPY_EDIT_BUTTON_TOOLTIP", "Change the settings."},
        {"AUTO_SPY_INFO_BUTTON_TOOLTIP", "Back to the relations."},
        {"AUTO_SPY_FUNDING", "Funding"},
        {"AUTO_SPY_ACTIVITY", "Activity"},
        {"AUTO_SPY_MAX_LEVEL", "Spies at most"},
        {"AUTO_SPY_MIN_LEVEL", "Spies at least"},
        {"AUTO_SPY_COUNTRY_PRIO", "Priority"},
        {"AUTO_SPY_FUNDING_TOOLTIP", "The money our spymaster may spend."},
        {"AUTO_SPY_ACTIVITY_TOOLTIP", "How often missions abroad are tried."},
        {"AUTO_SPY_ACTIVITY_TOOLTIP_2", "Missions at home always come first."},
        {"AUTO_SPY_MAX_LEVEL_TOOLTIP", "The spies to keep at home."},
        {"AUTO_SPY_MIN_LEVEL_TOOLTIP", "The spies never to fall below."},
        {"AUTO_SPY_COUNTRY_PRIO_TOOLTIP", "How often this target is chosen."},
        {"AUTO_SPY_COUNTRY_PRIO_TOOLTIP_2", "Zero leaves the target alone."},
        {"AUTO_SPY_SLIDER_MIN_CHANCES_TOOLTIP", "The least chance for %s."},
        {"AUTO_SPY_SLIDER_MIN_CHANCES_TOOLTIP_2", "Below it the mission is not tried."},
        {"AUTO_SPY_MISSION_SLIDER_TOOLTIP", "The weight of %s."},
        {"AUTO_SPY_MISSION_SLIDER_TOOLTIP_2", "Zero never tries the mission here."},
        {"AUTO_SPY_SETTINGS_TEXT", "General settings"},
        {"AUTO_SPY_MIN_CHANCES_TEXT", "Least chances"},
        {"AUTO_SPY_DEFAULT_TEXT", "Default target"},
    };
}
