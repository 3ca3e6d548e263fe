/*
 * Shows a technology in two ways: a strip for the picked one and a page for a running project.
 * Both panels create their child visuals once, own them, and keep only an id that is looked up
 * again at each draw and tooltip, so an object that is gone draws nothing. Draw places the
 * component icons, and the tooltips test them where it put them. Effect texts and pictures are
 * made in the constructors, so showing another technology takes a new panel.
 */
#include "windows/research/TechPanels.h"

#include <cstdio>

#include "core/BinaryFile.h"
#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "ui/ListBox.h"
#include "units/PercentageBar.h"
#include "windows/research/ResearchRows.h"
#include "windows/research/TechTree.h"
#include "windows/research/TechnologyWindow.h"

namespace {

constexpr const char* kPanelFont = "eurostilecond14.bmp";
constexpr const char* kPanelBoldFont = "eurostilecond14bold.bmp";

// Searches the registered objects, while a project is found through FindDynamicObject. An id that
// belongs to another kind of object gives null through the cast.
CTechApplication* PanelTechnology(const CObjectId& id)
{
    return id.IsNull() ? nullptr : dynamic_cast<CTechApplication*>(FindRegisteredObject(id));
}

// Walks the player's blueprint list and compares ids. Without a player or a technology the answer
// is no.
bool HoldsBlueprint(const CTechApplication* tech)
{
    CCountry* player = HumanCountry.get();
    if (!player || !tech)
        return false;
    const CObjectId id = tech->CRegisteredReceiver::GetId();
    for (auto* n = player->GetBlueprints()->head; n; n = n->next)
        if (n->value == id)
            return true;
    return false;
}

// A component with doubleTime shows twice its difficulty: 7 becomes 14.
int32_t ShownDifficulty(const CTechComponent& c) { return c.difficulty * (c.doubleTime ? 2 : 1); }

// The caller owns the list. The font and flags are set before the text is added, and the text is
// added only here; a null technology gives an empty list.
CListBox* MakeEffectsList(int32_t width, int32_t height, const CTechApplication* tech, bool centred, bool alternate)
{
    auto* list = new CListBox(width, height, 0, 0);
    list->SetTarget(CScreen::backBuffer);
    if (CBitmapFont* font = CFontRegistry::GetFont(kPanelFont))
        list->font = font;
    list->text_colour = 0xFFFF;
    list->centred = centred ? 1 : 0;
    list->alternate = alternate ? 1 : 0;
    if (tech)
        list->AddWrappedText(tech->DescribeEffects());
    return list;
}

// Uses the same limits and null check as the Draw methods, so an icon they skipped for lack of a
// component cannot answer.
const char* ComponentTooltip(const CTechApplication* tech, CResearchTypeIcon* const icons[7], int32_t px, int32_t py)
{
    if (!tech)
        return nullptr;
    for (int32_t i = 0; i < tech->componentCount && i < kTechComponentSlots; ++i)
        if (const CTechComponent* c = tech->GetComponent(i); c && icons[i]->HitTestPixel(px, py))
            return ResearchTypeText(c->researchType);
    return nullptr;
}

}  // namespace

const char* TechDetailBackground(int32_t category)
{
    static const char* const kPictures[9] = {
        "gfx\\interface\\bg_techdetail_infantry.bmp",       "gfx\\interface\\bg_techdetail_tanks.bmp",
        "gfx\\interface\\bg_techdetail_naval.bmp",          "gfx\\interface\\bg_techdetail_air.bmp",
        "gfx\\interface\\bg_techdetail_industry.bmp",       "gfx\\interface\\bg_techdetail_land_doctrine.bmp",
        "gfx\\interface\\bg_techdetail_secret.bmp",         "gfx\\interface\\bg_techdetail_naval_doctrine.bmp",
        "gfx\\interface\\bg_techdetail_air_doctrine.bmp"};
    // The range check keeps -1, which the project panel passes when it has no technology, away
    // from the table.
    return category >= 0 && category < 9 ? kPictures[category] : "gfx\\interface\\.bmp";
}

// Progress is measured against 200 with double time and against 100 otherwise: 150 of 200 gives
// 75. The integer division drops the rest, so 55 of 200 gives 27.
int32_t ComponentBarPercent(int32_t progress, bool doubleTime) { return progress * 100 / (doubleTime ? 200 : 100); }

// --- The technology's picture ---

CTechPicture::CTechPicture(const CTechApplication* tech) : CVisual("gfx\\interface\\tech\\noimage.bmp")
{
    // Staying empty means that the no-image picture is kept. That happens without a technology and
    // when its picture name is not a plain file name.
    char name[96] = {};
    if (tech && tech->picture[0]) {
        // A name from a file enters a path only as a plain file name.
        if (IsPlainNamePart(tech->picture))
            std::snprintf(name, sizeof name, "%s.bmp", tech->picture);
    } else if (tech) {
        // Without a picture name the technology's id names the file: id 1010 looks for 1010.bmp.
        std::snprintf(name, sizeof name, "%u.bmp", uint32_t(tech->CRegisteredReceiver::GetId().id));
    }
    if (name[0]) {
        char path[160];
        std::snprintf(path, sizeof path, "gfx\\interface\\tech\\%s", name);
        // An absent file also leaves the no-image picture in place.
        if (FileExists(path))
            SetImageByName(path);
    }
    SetPalette(::GetPalette("leader_minister_palette.bmp"));
    SetTarget(CScreen::backBuffer);
}

// --- The picked technology ---

CTechInfoPanel::CTechInfoPanel(CTechApplication* tech)
{
    if (tech)
        technology = tech->CRegisteredReceiver::GetId();
    effects = MakeEffectsList(LargeResearchLayout() ? 332 : 232, 80, tech, true, true);
    // The icons start with type 0 as a placeholder and without lighting; Draw gives each one its
    // component's type before drawing it.
    for (CResearchTypeIcon*& icon : icons)
        icon = new CResearchTypeIcon(0, false);
    blueprint_sign = new CVisual("gfx\\interface\\blueprints.bmp");
    blueprint_sign->SetTarget(CScreen::backBuffer);
    SetTarget(CScreen::backBuffer);
}

CTechInfoPanel::~CTechInfoPanel()
{
    delete effects;
    for (CResearchTypeIcon* icon : icons)
        delete icon;
    delete blueprint_sign;
}

CTechApplication* CTechInfoPanel::GetTechnology() const { return PanelTechnology(technology); }

// Only the effects list takes input; the rest of the panel is display.
int32_t CTechInfoPanel::HandleEvent(CKVEvent* event) { return effects->HandleEvent(event); }

int32_t CTechInfoPanel::Draw(int32_t argument)
{
    (void)argument;
    // Reset before the early return, so a technology that is gone leaves a count of 0 and no
    // blueprint.
    shown_components = 0;
    shown_blueprint = false;
    CTechApplication* tech = GetTechnology();
    if (!tech)
        return 0;
    const bool large = LargeResearchLayout();
    CPoint at;
    GetScreenPosition(&at);
    // The normal layout stands at fixed places; the large one follows the panel.
    const int32_t px = large ? at.x : 376, py = large ? at.y : 620;
    CImage* back = CScreen::backBuffer;
    CBitmapFont* font = CFontRegistry::GetFont(kPanelFont);
    CBitmapFont* bold = CFontRegistry::GetFont(kPanelBoldFont);
    effects->SetPosition(large ? px + 338 : 680, large ? py : 620);
    effects->Draw(0);
    if (bold)
        bold->DrawText(tech->GetName(), px, py, back, RgbToPixel16(208, 232, 248));
    char text[256];
    for (int32_t i = 0; i < tech->componentCount && i < kTechComponentSlots; ++i) {
        const CTechComponent* c = tech->GetComponent(i);
        // A missing component leaves a gap, because the index and not the running count sets the
        // place.
        if (!c)
            continue;
        icons[i]->SetFrame(c->researchType);
        // Component 2 stands at px + 88 in the large layout and at 488 in the normal one; its
        // number is centred 32 pixels further right in both.
        const int32_t ix = large ? px + 44 * i : 376 + 56 * i;
        icons[i]->SetPosition(ix, py + 24);
        icons[i]->Draw(0);
        std::snprintf(text, sizeof text, "%d", ShownDifficulty(*c));
        if (font)
            font->DrawTextCentered(text, large ? ix + 32 : 408 + 56 * i, py + 30, back, 0xFFFF);
        ++shown_components;
    }
    // Looked up at each draw and stored, because the text and the sign below must agree.
    shown_blueprint = HoldsBlueprint(tech);
    if (font) {
        FormatText(text, sizeof text, TextDB.GetText("PRIMARYYEAR"), tech->year);
        font->DrawText(text, px, py + 50, back, 0xFFFF);
        FormatText(text, sizeof text, TextDB.GetText("BLUEPRINTS"), TextDB.GetText(shown_blueprint ? "YES" : "NO"));
        font->DrawText(text, px, py + 64, back, 0xFFFF);
    }
    if (shown_blueprint)
        blueprint_sign->DrawAt(large ? px + 276 : 880, large ? py + 52 : 676);
    return 0;
}

const char* CTechInfoPanel::GetTooltipText(int32_t px, int32_t py)
{
    return ComponentTooltip(GetTechnology(), icons, px, py);
}

// --- The running project ---

CProjectDetailPanel::CProjectDetailPanel(CTechProject* shown)
{
    // Both the project and its application may be null. The panel is still built in full, with the
    // no-image picture and an empty effects list, so Draw and the destructor need no checks on the
    // children.
    if (shown)
        project = shown->GetId();
    CTechApplication* tech = shown ? shown->application : nullptr;
    background = new CVisual(TechDetailBackground(tech ? tech->category : -1));
    background->SetTarget(CScreen::backBuffer);
    picture = new CTechPicture(tech);
    effects = MakeEffectsList(200, 223, tech, false, false);
    overall_bar = new CPercentageBar(256, 14, 2);
    for (CPercentageBar*& bar : component_bars)
        bar = new CPercentageBar(52, 12, 2);
    for (CResearchTypeIcon*& icon : icons)
        icon = new CResearchTypeIcon(0, false);
    blueprint_sign = new CVisual("gfx\\interface\\blueprints.bmp");
    blueprint_sign->SetTarget(CScreen::backBuffer);
    SetTarget(CScreen::backBuffer);
}

CProjectDetailPanel::~CProjectDetailPanel()
{
    delete background;
    delete picture;
    delete effects;
    delete overall_bar;
    for (CPercentageBar* bar : component_bars)
        delete bar;
    for (CResearchTypeIcon* icon : icons)
        delete icon;
    delete blueprint_sign;
}

CTechProject* CProjectDetailPanel::GetProject() const
{
    return project.IsNull() ? nullptr : dynamic_cast<CTechProject*>(FindDynamicObject(project));
}

int32_t CProjectDetailPanel::HandleEvent(CKVEvent* event)
{
    // Returns 1 once the project can no longer be found; otherwise the result is the effects
    // list's own.
    if (!GetProject())
        return 1;
    return effects->HandleEvent(event);
}

int32_t CProjectDetailPanel::Draw(int32_t argument)
{
    (void)argument;
    shown_components = 0;
    shown_blueprint = false;
    const CTechProject* shown = GetProject();
    const CTechApplication* tech = shown ? shown->application : nullptr;
    if (!tech)
        return 0;
    CImage* back = CScreen::backBuffer;
    CBitmapFont* font = CFontRegistry::GetFont(kPanelFont);
    // The background is drawn first because the later parts go over it. The places in this method
    // are fixed numbers and do not follow the panel's position.
    background->DrawAt(704, 176);
    if (CBitmapFont* title = CFontRegistry::GetFont("eurostilecond24bold.bmp"))
        title->DrawText(tech->GetName(), 384, 190, back, RgbToPixel16(255, 255, 255));
    // The fraction becomes a whole percent and the cast cuts off the rest: 0.375 gives 37.
    overall_bar->SetValue(int32_t(shown->GetCompletion() * 100.0f), 0);
    overall_bar->SetPosition(384 + overall_bar->width / 2, 220);
    overall_bar->DrawOn(back);
    char text[64];
    for (int32_t i = 0; i < tech->componentCount && i < kTechComponentSlots; ++i) {
        const CTechComponent* c = tech->GetComponent(i);
        if (!c)
            continue;
        // Rows are 24 pixels apart, so component 3 stands at y = 600.
        const int32_t y = 528 + 24 * i;
        icons[i]->SetFrame(c->researchType);
        icons[i]->SetPosition(384, y);
        icons[i]->Draw(0);
        std::snprintf(text, sizeof text, "%d", ShownDifficulty(*c));
        if (font)
            font->DrawTextRight(text, 380, y + 4, back, 0xFFFF);
        // Progress is read with the component's own index, so the skipped null components must not
        // shift the numbering.
        component_bars[i]->SetValue(ComponentBarPercent(shown->GetProgress(i), c->doubleTime != 0), 0);
        component_bars[i]->SetPosition(438, y + 10);
        component_bars[i]->DrawOn(back);
        if (font)
            font->DrawText(c->GetName(), 472, y + 4, back, RgbToPixel16(190, 190, 190));
        ++shown_components;
    }
    picture->DrawAt(584, 264);
    effects->SetPosition(384, 288);
    effects->Draw(0);
    // Asked at each draw, so a blueprint gained while the page is open appears without rebuilding
    // the panel.
    shown_blueprint = HoldsBlueprint(tech);
    if (shown_blueprint)
        blueprint_sign->DrawAt(648, 208);
    if (font) {
        // The year line has its own larger buffer, since its wording comes from the text database,
        // while text holds only short numbers.
        char year[256];
        FormatText(year, sizeof year, TextDB.GetText("PRIMARYYEAR"), tech->year);
        font->DrawText(year, 380, 512, back, 0xFFFF);
    }
    return 0;
}

const char* CProjectDetailPanel::GetTooltipText(int32_t px, int32_t py)
{
    // A project that is gone gives no technology, and ComponentTooltip then returns null.
    const CTechProject* shown = GetProject();
    return ComponentTooltip(shown ? shown->application : nullptr, icons, px, py);
}
