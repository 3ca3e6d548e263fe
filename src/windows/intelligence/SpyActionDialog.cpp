/*
 * Builds, draws and handles the dialogs in which the player confirms an espionage mission.
 * CreateSpyActionDialog picks the class by action code; the base class draws the picture and the
 * closing question, and the derived dialogs add title, text lines, chance and any choice of their
 * own on top. The dialogs for a minister and for an area also take input and remember the choice.
 * Nothing here sends a mission: the owning window passes events in and reads the choice back.
 */
#include "windows/intelligence/SpyActionDialog.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Format.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/Minister.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "ui/SidebarWindow.h"
#include "windows/diplomacy/DiplomaticActionDialog.h"
#include "windows/intelligence/IntelligenceWindow.h"

namespace {

constexpr const char* kSpyBigFont = "eurostilecond24bold.bmp";
constexpr const char* kSpyFont = "eurostilecond14.bmp";
// Must match exactly, line break included, what TextDB gives for an unknown key.
// CountSpyDialogLines stops only on this text and would otherwise keep counting.
constexpr const char* kMissingText = "UNKNOWN STRING WANTED\n";

// What one mission's dialog shows. The two line fields are key prefixes, not whole keys: a number
// counted from 0 is appended to them.
struct SpyDialogRow {
    const char* picture;
    const char* title;
    const char* lines;
    const char* ownLines;  // the lines toward the own country; null: the same
    int32_t chanceY;       // below the picture's top; 0: no chance line
};

// Ordered by action code, since RowOf uses the code as the index; a row in another place would
// give a mission the wrong picture and text.
const SpyDialogRow kSpyDialogRows[11] = {
    {"gfx\\interface\\bg_action_negotiations.bmp", "SPY_STEAL_TECH_TITLE", "SPY_STEAL_TECH_LINE", nullptr, 200},
    {"gfx/interface/int_minister_assassination.bmp", "SPY_ASSASSIN_MINISTER_TITLE", "SPY_ASSASSIN_MINISTER_LINE",
     nullptr, 360},
    {"gfx/interface/int_smear_campaign.bmp", "SPY_SMEAR_CAMPAIGN_TITLE", "SPY_SMEAR_CAMPAIGN_LINE", nullptr, 200},
    {"gfx/interface/int_coup.bmp", "SPY_COUP_TITLE", "SPY_COUP_LINE", nullptr, 200},
    {"gfx/interface/int_sabotage_production.bmp", "SPY_SABOTAGE_INDUSTRY_TITLE", "SPY_SABOTAGE_INDUSTRY_LINE",
     nullptr, 200},
    {"gfx/interface/int_nuclear_sabotage.bmp", "SPY_NUCLEAR_SABOTAGE_TITLE", "SPY_NUCLEAR_SABOTAGE_LINE", nullptr,
     200},
    {"gfx/interface/int_found_partisans.bmp", "SPY_FOUND_PARTISANS_TITLE", "SPY_FOUND_PARTISANS_LINE", nullptr, 255},
    {"gfx/interface/int_massmedia.bmp", "SPY_MASSMEDIA_TITLE", "SPY_MASSMEDIA_LINE", nullptr, 200},
    {"gfx/interface/int_disrupt_tech_team.bmp", "SPY_DISRUPT_TECHTEAM_TITLE", "SPY_DISRUPT_TECHTEAM_LINE", nullptr,
     200},
    {"gfx/interface/int_spy_defence.bmp", "SPY_INCREASE_INTELLIGENCE_FOUNDING_TITLE",
     "SPY_INCREASE_INTELLIGENCE_FOUNDING_LINE", "SPY_DEFENSE_INTELLIGENCE_FOUNDING_LINE", 0},
    {"gfx/interface/int_espionage.bmp", "SPY_COUNTER_ESPIONAGE_TITLE", "SPY_COUNTER_ESPIONAGE_LINE",
     "SPY_DEFENSE_COUNTER_ESPIONAGE_LINE", 0},
};

/** The row a dialog class draws by: any index above 10 is the steal-tech dialog's. */
const SpyDialogRow& RowOf(uint32_t action) { return kSpyDialogRows[action <= 10 ? action : 0]; }

bool HasText(const char* key) { return std::strcmp(TextDB.GetText(key), kMissingText) != 0; }

// Portrait positions on the screen, not relative to the dialog, so they have to move with the
// place where the window draws it. Entries 0 and 1 only fill the index; the posts shown are 2 to
// 9, in two columns with rows 55 apart.
const int32_t kPositionPoints[10][2] = {{0, 0},     {0, 0},     {394, 224}, {554, 224}, {394, 279},
                                        {554, 279}, {394, 334}, {554, 334}, {394, 389}, {554, 389}};

/** One area the partisans may rise in: white while chosen, else orange. */
class CPartisanAreaRow : public CColoredListItem {
public:
    // The area travels as the item's id, from which GetSelectedArea reads it back.
    CPartisanAreaRow(CBitmapFont* font, const char* text, uint32_t area, CListBox* owner)
        : CColoredListItem(font, text, 299, area, CObjectId()), list(owner)
    {
    }
    int32_t Draw(int32_t) override
    {
        // The colour is decided at each draw, so a change of selection needs no update of the
        // rows.
        return DrawIn(list && list->selected == this ? RgbToPixel16(255, 255, 255) : RgbToPixel16(255, 189, 0));
    }
    // The list that holds this row, not owned by it.
    CListBox* list;
};

// Null for a missing country, a post of 10 or more, an empty post, or a holder that is not a
// CMinister, so callers need only one test.
CMinister* MinisterAt(const CCountry* country, uint32_t position)
{
    return country && position < 10 ? dynamic_cast<CMinister*>(country->GetMinister(position)) : nullptr;
}

}  // namespace

// Counts upward until the first missing key. If the keys ending in 0, 1 and 2 exist and 3 does
// not, the result is 3, and a key ending in 4 would never be reached.
int32_t CountSpyDialogLines(const char* lineKey)
{
    int32_t n = 0;
    char key[160];
    for (;; ++n) {
        FormatText(key, sizeof key, "%s%d", lineKey, n);
        if (!HasText(key))
            return n;
    }
}

CSpyActionDialog::CSpyActionDialog(uint32_t actionIndex, uint32_t target, const char* picture)
    : CVisual(picture), target_country(target), action(actionIndex)
{
    SetTarget(CScreen::backBuffer);
}

CCountry* CSpyActionDialog::GetTargetCountry() const
{
    // The dialog stores an id and looks the country up each time, so a country that leaves the
    // table while the dialog is open turns into null instead of a stale pointer.
    return target_country < uint32_t(kCountryTableSize) ? CountryTable[target_country] : nullptr;
}

// Moves the closing question down for the two dialogs that need room for a choice: the first line
// sits 220 below the top, 392 for the assassination and 275 for the partisans.
int32_t CSpyActionDialog::ClosingOffset() const { return action == 1 ? 172 : action == 6 ? 55 : 0; }

// Derived dialogs call this first and draw their own parts afterwards, because the picture would
// cover anything drawn before it.
int32_t CSpyActionDialog::Draw(int32_t argument)
{
    SetTarget(CScreen::backBuffer);
    CVisual::Draw(argument);
    const int32_t offset = ClosingOffset();
    const int32_t centre = x + GetWidth() / 2;
    if (CBitmapFont* big = CFontRegistry::GetFont(kSpyBigFont))
        big->DrawTextCenteredAlt(TextDB.GetText("DWMLORD"), centre, y + 220 + offset, CScreen::backBuffer, 0xFFFF);
    if (CBitmapFont* small = CFontRegistry::GetFont(kSpyFont)) {
        small->DrawTextCenteredAlt(TextDB.GetText("DWAREYOUSURE1"), centre, y + 242 + offset, CScreen::backBuffer, 0xFFFF);
        small->DrawTextCenteredAlt(TextDB.GetText("DWAREYOUSURE2"), centre, y + 254 + offset, CScreen::backBuffer, 0xFFFF);
    }
    return 0;
}

void CSpyActionDialog::DrawTitleAndLines(const char* titleKey, const char* lineKey)
{
    const CCountry* target = GetTargetCountry();
    if (!target)
        return;
    char title[512];
    // The title text is itself a format string that receives the country's name.
    FormatText(title, sizeof title, TextDB.GetText(titleKey), target->GetName());
    if (CBitmapFont* big = CFontRegistry::GetFont(kSpyBigFont))
        big->DrawTextCenteredAlt(title, x + GetWidth() / 2, y + 36, CScreen::backBuffer, 0xFFFF);
    // Built anew for each draw, so the text follows the current target and nothing has to be kept
    // between frames.
    CListBox box(320, 140, 0, 0);
    if (CBitmapFont* f = CFontRegistry::GetFont(kSpyFont))
        box.font = f;
    box.text_colour = RgbToPixel16(255, 189, 0);
    box.SetTarget(CScreen::backBuffer);
    box.SetPosition(x + 16, y + 68);
    const int32_t lines = CountSpyDialogLines(lineKey);
    char key[160];
    for (int32_t i = 0; i < lines; ++i) {
        FormatText(key, sizeof key, "%s%d", lineKey, i);
        box.AddWrappedText(TextDB.GetText(key));
    }
    box.Draw(0);
    // The wrapped rows belong to this method, not to the list. Their nodes stay in place while the
    // rows are deleted, and RemoveAll then empties the list so that it holds no pointers to them.
    for (auto* n = box.head; n; n = n->next)
        delete n->value;
    box.RemoveAll();
}

void CSpyActionDialog::DrawChance(uint32_t chanceAction, int32_t atY)
{
    int32_t chance = PlayerSpyChance(chanceAction, target_country);
    // Raised to 0 before both the text and the colour are made, so neither works with a negative
    // chance.
    if (chance < 0)
        chance = 0;
    char line[256];
    FormatText(line, sizeof line, "%s: %d", TextDB.GetText("T_CHANCE"), chance);
    int32_t red = 0, green = 0;
    DiplomaticChanceColour(chance, red, green);
    if (CBitmapFont* big = CFontRegistry::GetFont(kSpyBigFont))
        big->DrawTextCenteredAlt(line, x + GetWidth() / 2, y + atY, CScreen::backBuffer, RgbToPixel16(red, green, 0));
}

int32_t CPlainSpyDialog::Draw(int32_t argument)
{
    CSpyActionDialog::Draw(argument);
    const CCountry* target = GetTargetCountry();
    // Without a target only the picture and the closing question remain.
    if (!target)
        return 0;
    const SpyDialogRow& row = RowOf(action);
    const bool home = HumanCountry && target == HumanCountry.get();
    // Missions 9 and 10 have separate lines for use at home; the others have none and show the
    // same text for every target.
    DrawTitleAndLines(row.title, home && row.ownLines ? row.ownLines : row.lines);
    // Falls back to mission 0 just as RowOf does, so the chance shown belongs to the same mission
    // as the title.
    if (row.chanceY > 0)
        DrawChance(action <= 10 ? action : 0, row.chanceY);
    return 0;
}

const char* SpyDialogPicture(uint32_t action) { return RowOf(action).picture; }

// The caller owns the new dialog. Action 0 and every action above 10 get the steal-tech dialog, in
// step with the row RowOf chooses for them.
CSpyActionDialog* CreateSpyActionDialog(uint32_t action, uint32_t target)
{
    const char* picture = RowOf(action).picture;
    switch (action) {
    case 1: return new CAssassinateMinisterDialog(action, target, picture);
    case 2: return new CSmearCampaignDialog(action, target, picture);
    case 3: return new CCoupDialog(action, target, picture);
    case 4: return new CSabotageIndustryDialog(action, target, picture);
    case 5: return new CNuclearSabotageDialog(action, target, picture);
    case 6: return new CFoundPartisansDialog(action, target, picture);
    case 7: return new CMassMediaDialog(action, target, picture);
    case 8: return new CDisruptTechTeamDialog(action, target, picture);
    case 9: return new CIncreaseIntelligenceDialog(action, target, picture);
    case 10: return new CCounterEspionageDialog(action, target, picture);
    default: return new CStealTechDialog(action, target, picture);
    }
}

// --- The assassination ---

CAssassinateMinisterDialog::CAssassinateMinisterDialog(uint32_t actionIndex, uint32_t target, const char* picture)
    : CSpyActionDialog(actionIndex, target, picture)
{
    country = GetTargetCountry();
    // Every one of the ten posts gets a button, although only 2 to 9 are shown, so the portrait
    // pointers can be used without a null test.
    for (uint32_t i = 0; i < 10; ++i) {
        char path[128] = {};
        if (const CMinister* m = MinisterAt(country, i))
            std::snprintf(path, sizeof path, "gfx\\interface\\pics\\%s.bmp", m->picture);
        // The portrait keeps the leaders' and ministers' palette the sidebar gives every portrait.
        CSidebarWindow::CreatePortraitButton(portraits[i], path);
        portraits[i]->SetTarget(CScreen::backBuffer);
        // PositionPoint leaves these values alone for posts 0 and 1, so their buttons stay off
        // screen at -1000.
        int32_t px = -1000, py = -1000;
        PositionPoint(i, px, py);
        portraits[i]->SetPosition(px, py);
    }
    // The player's marker: out of sight until a choice.
    marker = HumanCountry ? HumanCountry->target_marker : nullptr;
    if (marker)
        marker->SetPosition(-1000, -1000);
}

CAssassinateMinisterDialog::~CAssassinateMinisterDialog()
{
    for (CButton*& b : portraits)
        delete b;
    if (marker)
        marker->SetPosition(-100, -100);
}

bool CAssassinateMinisterDialog::PositionPoint(uint32_t position, int32_t& px, int32_t& py)
{
    // The outputs are written only on success; the constructor counts on that for its off-screen
    // default.
    if (position < 2 || position > 9)
        return false;
    px = kPositionPoints[position][0];
    py = kPositionPoints[position][1];
    return true;
}

// A vacant post still shows its portrait button, but no title or name beside it.
void CAssassinateMinisterDialog::DrawPosition(uint32_t position, int32_t px, int32_t py)
{
    if (position >= 10 || !portraits[position])
        return;
    portraits[position]->DrawAt(px, py);
    const CMinister* m = MinisterAt(GetTargetCountry(), position);
    if (!m)
        return;
    if (CBitmapFont* font = CFontRegistry::GetFont(kSpyFont))
        font->DrawTextAlt(GetGovernmentPositionName(int32_t(position)), px + 48, py, CScreen::backBuffer, 0xFFFF);
    // The narrow box makes a long name wrap beside the portrait. Its rows are deleted by hand
    // below, as in DrawTitleAndLines.
    CListBox box(100, 5000, 0, 0);
    if (CBitmapFont* f = CFontRegistry::GetFont(kSpyFont))
        box.font = f;
    box.text_colour = RgbToPixel16(255, 189, 0);
    box.SetTarget(CScreen::backBuffer);
    box.SetPosition(px + 48, py + 15);
    box.AddWrappedText(m->GetName());
    box.Draw(0);
    for (auto* n = box.head; n; n = n->next)
        delete n->value;
    box.RemoveAll();
}

int32_t CAssassinateMinisterDialog::Draw(int32_t argument)
{
    CSpyActionDialog::Draw(argument);
    if (!GetTargetCountry())
        return 0;
    // The keys here and the height of 360 below are written out, not read from kSpyDialogRows, so
    // a change to that row does not reach this dialog.
    DrawTitleAndLines("SPY_ASSASSIN_MINISTER_TITLE", "SPY_ASSASSIN_MINISTER_LINE");
    for (uint32_t i = 2; i <= 9; ++i)
        DrawPosition(i, kPositionPoints[i][0], kPositionPoints[i][1]);
    // Drawn after the portraits so that it lies on top of the chosen one.
    if (marker)
        marker->Draw(0);
    DrawChance(1, 360);
    return 0;
}

int32_t CAssassinateMinisterDialog::HandleEvent(CKVEvent* event)
{
    int32_t result = 0;
    for (uint32_t i = 2; i <= 9; ++i) {
        result = portraits[i]->HandleEvent(event);
        // A click stores the post and moves the marker onto its portrait; the mission itself still
        // waits for the window's OK button.
        if (portraits[i]->clicked) {
            chosen = i;
            if (marker)
                marker->SetPosition(kPositionPoints[i][0] + 2, kPositionPoints[i][1]);
        }
    }
    // The window treats a 1 from its dialog as confirmation and would send the mission at once, so
    // a mere click on a portrait must not pass it on.
    return result == 1 ? 0 : result;
}

const char* CAssassinateMinisterDialog::GetTooltip(int32_t px, int32_t py)
{
    // Static because the pointer is returned; the text holds until the next call.
    static char text[1024];
    const CCountry* target = GetTargetCountry();
    for (uint32_t i = 2; i <= 9; ++i) {
        const CMinister* m = MinisterAt(target, i);
        // Vacant posts are skipped, so the pointer over such a portrait gives no tooltip.
        if (!m || !portraits[i]->HitTestPixel(px, py))
            continue;
        FormatText(text, sizeof text, "%s (%s)\n%s", m->GetName(), GetMinisterCategoryName(int32_t(m->primary_category)),
                   m->GetPersonalityDescription());
        if (MinisterRetirementSwitch()) {
            char retire[256];
            FormatText(retire, sizeof retire, TextDB.GetText("MINISTER_RETIREMENT"), m->last_year);
            const size_t have = std::strlen(text);
            // Appends within what is left of the buffer: after 100 characters, 924 bytes remain,
            // and a longer text is cut there.
            std::snprintf(text + have, sizeof text - have, "%s", retire);
        }
        return text;
    }
    return nullptr;
}

// --- The partisans ---

CFoundPartisansDialog::CFoundPartisansDialog(uint32_t actionIndex, uint32_t target, const char* picture)
    : CSpyActionDialog(actionIndex, target, picture)
{
    // Made before the country is tested, because the destructor, Draw and the event handler use
    // the list without a null test. Without a target it simply stays empty.
    areas = new CListBox(299, 110, 0, 0);
    areas->SetTarget(CScreen::backBuffer);
    const CCountry* country = GetTargetCountry();
    if (!country)
        return;
    std::vector<int32_t> met;
    CBitmapFont* font = CFontRegistry::GetFont(kSpyFont);
    for (auto* n = country->controlled_provinces.head; n; n = n->next) {
        if (!IsValidProvinceId(int32_t(n->value)))
            continue;
        const CProvince* p = GetProvince(n->value);
        // A province still on the list but controlled by someone else does not make its area
        // available.
        if (!p || p->controller != country)
            continue;
        // Several provinces can share an area, but each area is offered once: provinces in areas
        // 5, 7 and 5 give two rows, in the order first met.
        bool seen = false;
        for (int32_t a : met)
            seen = seen || a == p->area;
        if (seen)
            continue;
        met.push_back(p->area);
        const char* name = GetAreaName(p->area);
        areas->AddTail(new CPartisanAreaRow(font, name ? name : "", uint32_t(p->area), areas));
    }
    // The first area is chosen from the start, so the player can confirm without touching the
    // list. An empty list has nothing to select.
    if (areas->head)
        areas->SetSelected(areas->head->value);
}

CFoundPartisansDialog::~CFoundPartisansDialog()
{
    // The rows were created in the constructor and are freed here, before the list that refers to
    // them.
    for (auto* n = areas->head; n; n = n->next)
        delete n->value;
    areas->RemoveAll();
    delete areas;
}

int32_t CFoundPartisansDialog::Draw(int32_t argument)
{
    CSpyActionDialog::Draw(argument);
    if (!GetTargetCountry())
        return 0;
    DrawTitleAndLines("SPY_FOUND_PARTISANS_TITLE", "SPY_FOUND_PARTISANS_LINE");
    // Set on every draw so that the list follows the dialog's own position.
    areas->SetPosition(x + 44, y + 114);
    areas->Draw(0);
    DrawChance(6, 255);
    return 0;
}

int32_t CFoundPartisansDialog::HandleEvent(CKVEvent* event)
{
    const int32_t result = areas->HandleEvent(event);
    // Turned into 0 for the same reason as in the minister dialog: picking an area must not
    // confirm the mission.
    return result == 1 ? 0 : result;
}

uint32_t CFoundPartisansDialog::GetSelectedArea()
{
    // With nothing selected the cast gives null and the area is 0.
    const auto* row = dynamic_cast<const CColoredListItem*>(areas->selected);
    return row ? row->id : 0;
}
