/*
 * Draws the technology page's slot rows and team choices and turns mouse releases on them into
 * actions. A row keeps a team's id and looks the team up again when it draws, takes an event or
 * answers a tooltip, while its picture and icons are built once in the constructor. A click on a
 * slot row's button asks the owning window to open the choice for that slot; a click on a choice
 * row sends the team and slot to the player's country. Slot tooltips depend on what the last draw
 * left behind, such as the salary sign's frame.
 */
#include "windows/research/ResearchRows.h"

#include <cstdio>

#include "core/BinaryFile.h"
#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "engine/EventTypes.h"
#include "engine/InputEvent.h"
#include "ui/InputState.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "ui/Button.h"
#include "ui/TextButton.h"
#include "windows/research/TechPanels.h"
#include "windows/research/TechTree.h"
#include "windows/research/TechnologyWindow.h"

namespace {

constexpr const char* kRowFont = "eurostilecond14.bmp";
constexpr const char* kRowBoldFont = "eurostilecond14bold.bmp";
constexpr const char* kNoTeamPicture = "gfx\\interface\\tech\\team_noimage.bmp";

uint16_t Gold() { return RgbToPixel16(255, 189, 0); }
uint16_t White() { return RgbToPixel16(255, 255, 255); }

// Adds one icon per research type the team has, in ascending type order, with lighting on. The row
// that holds the list must later pass it to DeleteIcons. A null team adds nothing.
void AddTypeIcons(CLinkedList<CResearchTypeIcon*>& icons, const CTechTeam* team)
{
    if (!team)
        return;
    for (int32_t k = 0; k < kResearchTypeCount; ++k)
        if (team->HasResearchType(k))
            icons.AddTail(new CResearchTypeIcon(k, true));
}

// The icons are deleted while the nodes still link them; emptying the list afterwards leaves no
// node that points to a deleted icon.
void DeleteIcons(CLinkedList<CResearchTypeIcon*>& icons)
{
    for (auto* n = icons.head; n; n = n->next)
        delete n->value;
    icons.RemoveAll();
}

/** Left to right from x, each followed by 4 pixels. */
void DrawIcons(CLinkedList<CResearchTypeIcon*>& icons, int32_t x, int32_t y)
{
    for (auto* n = icons.head; n; n = n->next) {
        n->value->DrawAt(x, y);
        // The step uses the icon's own width: an icon 20 wide at x = 100 puts the next one at 124.
        x += n->value->GetWidth() + 4;
    }
}

// The first icon under the point answers; null lets the caller try its other tooltip areas.
const char* IconTooltip(CLinkedList<CResearchTypeIcon*>& icons, int32_t px, int32_t py)
{
    for (auto* n = icons.head; n; n = n->next)
        if (n->value->HitTestPixel(px, py))
            return n->value->GetTooltipText(px, py);
    return nullptr;
}

// Null without a human country, without that sidebar window, or when the window found there is of
// another class, which the cast decides.
CTechnologyWindow* PlayerTechnologyWindow()
{
    CHumanCountry* human = HumanCountry.get();
    return human ? dynamic_cast<CTechnologyWindow*>(human->GetSidebarWindow(16)) : nullptr;
}

}  // namespace

CTechTeam* FindTechTeam(const CObjectId& id)
{
    return id.IsNull() ? nullptr : dynamic_cast<CTechTeam*>(FindDynamicObject(id));
}

// The caller owns the returned visual and must delete it. It starts as the no-team picture and
// changes only if the name passes the check and the file exists, so a missing team, a refused name
// or an absent file all end with the no-team picture.
CVisual* MakeTeamPicture(const CTechTeam* team)
{
    auto* picture = new CVisual(kNoTeamPicture);
    picture->SetTarget(CScreen::backBuffer);
    if (!team || !IsPlainNamePart(team->picture))
        return picture;
    char path[128];
    std::snprintf(path, sizeof path, "gfx\\interface\\pics\\%s.bmp", team->picture);
    if (FileExists(path)) {
        picture->SetImageByName(path);
        picture->SetPalette(::GetPalette("leader_minister_palette.bmp"));
    }
    return picture;
}

// --- A research type icon ---

CResearchTypeIcon::CResearchTypeIcon(int32_t type, bool lights) : CVisual("gfx\\interface\\tc_icons.bmp")
{
    SetFrameCount(kResearchTypeCount);
    SetFrame(type);
    overlay = new CVisual("gfx\\interface\\tc_icon_overlay.bmp");
    highlight = lights ? 1 : 0;
    SetTarget(CScreen::backBuffer);
    overlay->SetTarget(CScreen::backBuffer);
}

CResearchTypeIcon::~CResearchTypeIcon() { delete overlay; }

// Draws the icon, then the overlay on it if a component of the technology shown in the player's
// window has this research type. The match is looked up at each draw, so picking another
// technology changes the lights without rebuilding the rows.
int32_t CResearchTypeIcon::Draw(int32_t argument)
{
    const int32_t r = CVisual::Draw(argument);
    // Cleared before the early returns, so lit cannot keep the result of an earlier draw.
    lit = false;
    if (!highlight)
        return r;
    const CTechnologyWindow* window = PlayerTechnologyWindow();
    const CTechApplication* shown = window ? window->GetShownTechnology() : nullptr;
    if (!shown)
        return r;
    for (int32_t i = 0; i < shown->componentCount && i < kTechComponentSlots; ++i)
        if (const CTechComponent* c = shown->GetComponent(i); c && c->researchType == current_frame) {
            CPoint at;
            GetScreenPosition(&at);
            overlay->DrawAt(at.x, at.y);
            lit = true;
            // One match is enough: a technology with two components of this type still gets the
            // overlay once.
            break;
        }
    return r;
}

const char* CResearchTypeIcon::GetTooltipText(int32_t px, int32_t py)
{
    (void)px, (void)py;
    return ResearchTypeText(current_frame);
}

// --- A slot's row ---

CResearchSlotRow::CResearchSlotRow(CTechTeam* team, CTechnologyWindow* owningWindow, int32_t slot)
    : slot_index(slot), window(owningWindow)
{
    if (team)
        team_id = team->GetId();
    const bool large = LargeResearchLayout();
    selection_frame =
        new CVisual(large ? "gfx\\interface\\team_select_big.bmp" : "gfx\\interface\\team_select.bmp ");
    picture = MakeTeamPicture(team);
    // Each row gets both buttons, because a team found by id can be gone later and the row then
    // needs the other one.
    no_team_button = new CButton("gfx\\interface\\tech\\team_noteam.bmp", 0, -1);
    replace_button = new CTextButton(TextDB.GetText("REPLACETEAM"), CFontRegistry::GetFont(kRowFont), 0);
    AddTypeIcons(icons, team);
    salary_sign = new CVisual("gfx\\interface\\dollar.bmp");
    salary_sign->SetFrameCount(2);
    for (CVisual* v : {selection_frame, static_cast<CVisual*>(no_team_button), static_cast<CVisual*>(replace_button),
                       salary_sign})
        v->SetTarget(CScreen::backBuffer);
    // Parked until drawn: a button is live only where the row put it.
    no_team_button->SetPosition(-1000, -1000);
    replace_button->SetPosition(-1000, -1000);
}

CResearchSlotRow::~CResearchSlotRow()
{
    DeleteIcons(icons);
    delete selection_frame;
    delete picture;
    delete no_team_button;
    delete replace_button;
    delete salary_sign;
}

CTechTeam* CResearchSlotRow::GetTeam() const { return FindTechTeam(team_id); }

int32_t CResearchSlotRow::GetHeight() const { return LargeResearchLayout() ? 98 : 122; }
int32_t CResearchSlotRow::GetWidth() const { return LargeResearchLayout() ? 270 : 256; }

// Draws one of three states: an empty slot with its button, a team with its project and progress,
// or an idle team with the replace button. HandleEvent and the tooltips later work with the
// positions and the frame set here.
int32_t CResearchSlotRow::Draw(int32_t argument)
{
    (void)argument;
    CBitmapFont* bold = CFontRegistry::GetFont(kRowBoldFont);
    CBitmapFont* font = CFontRegistry::GetFont(kRowFont);
    CImage* back = CScreen::backBuffer;
    CTechTeam* team = GetTeam();
    if (!team) {
        no_team_button->DrawAt(x, y);
        if (bold)
            bold->DrawText(TextDB.GetText("NOTEAMSELECTED"), x + 100, y + 44, back, Gold());
        return 0;
    }
    // Both buttons are moved away first and only the idle branch brings one back, so a team that
    // has received a project leaves no button to hit on the screen.
    replace_button->SetPosition(-1000, -1000);
    no_team_button->SetPosition(-1000, -1000);
    picture->DrawAt(x, y);
    if (selected_mark)
        selection_frame->DrawAt(x, y);
    const plat::Rect clip{0, 80, 294, 760};
    if (bold)
        bold->DrawText(team->GetName(), x + 100, y + 4, back, Gold(), &clip);
    char line[256];
    FormatText(line, sizeof line, TextDB.GetText("TECHSKILL"), double(team->skill));
    if (font)
        font->DrawText(line, x + 100, y + 20, back, White());
    DrawIcons(icons, x + 100, y + 38);
    // Frame 0 also stands for an idle team; only a project without funding switches to frame 1.
    // GetTooltipText1 chooses its text by this frame.
    salary_sign->SetFrame(0);
    if (const CTechProject* project = team->project) {
        if (!project->funded)
            salary_sign->SetFrame(1);
        if (font) {
            const char* name = project->application ? project->application->GetName() : "";
            font->DrawText(name, x + 100, y + 64, back, White(), &clip);
            // The completion is a fraction, so 0.375 is shown as 37.50.
            FormatText(line, sizeof line, "%.2f\\%%", double(project->GetCompletion()) * 100.0);
            font->DrawText(line, x + 100, y + 78, back, Gold());
        }
    } else {
        if (font)
            font->DrawText(TextDB.GetText("NOPROJFORTEAM"), x + 100, y + 60, back, White());
        replace_button->DrawAt(x + 100, y + 74);
        // The flag starts at 1 and is set again when an idle team's choice opens, so the row asks
        // once per setting and not at each draw.
        if (tree_refresh) {
            tree_refresh = 0;
            // The tree is rebuilt once after the whole slot list drew, not from inside this row.
            if (window)
                window->RequestTreeRebuild();
        }
    }
    // The sign starts 24 pixels before the right edge in the large layout (270 - 246) and 26 in
    // the normal one (256 - 230), so these offsets belong with GetWidth.
    salary_sign->DrawAt(x + (LargeResearchLayout() ? 246 : 230), y + 2);
    return 0;
}

// Passes the event to the one button that fits the row's state. A team with a running project has
// none, so the row returns 0 at once.
int32_t CResearchSlotRow::HandleEvent(CKVEvent* event)
{
    CTechTeam* team = GetTeam();
    if (team && team->project)
        return 0;
    CButton* button = team ? static_cast<CButton*>(replace_button) : no_team_button;
    const int32_t r = button->HandleEvent(event);
    // The button has already handled the event, so clicked is current here. Only a left button
    // release goes on to the window.
    if (!button->clicked || ui::EventType(event) != _CKVEVT_MOUSELBUP_ || !window)
        return r;
    window->OpenTeamChoice(team, slot_index);
    if (CListBox* list = window->GetSlotList()) {
        list->ClearSelection();
        list->SetSelected(this);
    }
    // An idle team's row asks for another tree rebuild at its next draw; an empty slot leaves the
    // flag alone.
    if (team)
        tree_refresh = 1;
    return r;
}

// An empty slot gives one hint for the whole row. Otherwise the icons are tried first, then the
// salary sign, then the replace button, which counts only while the team has no project.
const char* CResearchSlotRow::GetTooltipText1(int32_t px, int32_t py)
{
    CTechTeam* team = GetTeam();
    if (!team)
        return TextDB.GetText("CLICK_FOR_NEW_TEAM");
    if (const char* text = IconTooltip(icons, px, py))
        return text;
    if (salary_sign->HitTestPixel(px, py)) {
        // One static buffer serves all slot rows, so the returned text lasts only until the next
        // salary tooltip is made.
        static char salaryText[256];
        FormatText(salaryText, sizeof salaryText,
                   TextDB.GetText(salary_sign->current_frame == 0 ? "TT_OK_SALARY" : "TT_BAD_SALARY"),
                   double(team->GetSalary()));
        return salaryText;
    }
    if (!team->project && replace_button->HitTestPixel(px, py))
        return TextDB.GetText("CLICK_FOR_NEW_TEAM");
    return nullptr;
}

// --- A team to choose ---

CTeamChoiceRow::CTeamChoiceRow(CTechTeam* team, int32_t slot) : slot_index(slot)
{
    AddTypeIcons(icons, team);
    if (team)
        team_id = team->GetId();
    picture = MakeTeamPicture(team);
}

CTeamChoiceRow::~CTeamChoiceRow()
{
    DeleteIcons(icons);
    delete picture;
}

CTechTeam* CTeamChoiceRow::GetTeam() const { return FindTechTeam(team_id); }

int32_t CTeamChoiceRow::Draw(int32_t argument)
{
    (void)argument;
    CTechTeam* team = GetTeam();
    // A team can disappear while the choice is open; its row then stays blank but keeps its
    // height.
    if (!team)
        return 0;
    picture->DrawAt(x, y + 4);
    if (CBitmapFont* bold = CFontRegistry::GetFont(kRowBoldFont))
        bold->DrawText(team->GetName(), x + 60, y + 4, CScreen::backBuffer, Gold());
    char line[256];
    FormatText(line, sizeof line, TextDB.GetText("TECHSKILL"), double(team->skill));
    if (CBitmapFont* font = CFontRegistry::GetFont(kRowFont))
        font->DrawText(line, x + 60, y + 20, CScreen::backBuffer, White());
    DrawIcons(icons, x + 60, y + 32);
    return 0;
}

// Sends the team's id and the slot number to the player's country and changes nothing in the row
// itself. Without a team or a player nothing is sent.
int32_t CTeamChoiceRow::HandleEvent(CKVEvent* event)
{
    if (ui::EventType(event) != _CKVEVT_MOUSELBUP_ || !ContainsPoint(ui::EventX(event), ui::EventY(event)))
        return 0;
    CTechTeam* team = GetTeam();
    if (CCountry* player = HumanCountry.get(); team && player)
        player->SendActivateTeam(team->GetId(), uint32_t(slot_index));
    return 1;
}

const char* CTeamChoiceRow::GetTooltipText1(int32_t px, int32_t py) { return IconTooltip(icons, px, py); }

// --- The slot list ---

void CResearchSlotList::SetSelected(CListItem* row)
{
    // Old marks are cleared before new ones are set, so choosing the same row again ends with its
    // marks in place. Null or a row of another kind makes the cast null and is passed over.
    if (auto* old = dynamic_cast<CResearchSlotRow*>(selected))
        old->selected_mark = 0;
    if (selected)
        selected->selected = 0;
    selected = row;
    if (auto* slot = dynamic_cast<CResearchSlotRow*>(row)) {
        // The list still points to an empty slot's row as its selected one; only the two marks
        // stay 0.
        const bool hasTeam = slot->GetTeam() != nullptr;
        slot->selected_mark = hasTeam ? 1 : 0;
        slot->selected = hasTeam ? 1 : 0;
    }
}
