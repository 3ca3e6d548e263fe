/*
 * Builds and draws one area's research tree and writes its tooltips. The page's constructor turns
 * the area table into technology buttons and event markers whose places are relative to the page,
 * and the page shifts them to the screen when it draws or passes an event on. The pick is stored
 * nowhere but in the buttons: the one that is down is the picked technology, and drawing, tooltips
 * and the owner window read it from there. Buttons hold ids and look the technology up at each
 * use, but they read its research state once, so a changed state needs a new page.
 */
#include "windows/research/TechTree.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/Technology.h"
#include "engine/GameTimer.h"
#include "events/ScriptedEvent.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/tooltips/TooltipText.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"

namespace {

constexpr const char* kTreeFont = "eurostilecond14.bmp";
// Seven times the 4096 bytes of the short tooltip, so a long trigger description has room before
// Append() cuts it.
constexpr size_t kDescribedTriggerSize = 28672;

const char* const kBranchPictures[kTechAreaCount] = {
    "gfx\\interface\\techtree_infantry.bmp",        "gfx\\interface\\techtree_armor.bmp",
    "gfx\\interface\\techtree_naval.bmp",           "gfx\\interface\\techtree_aircraft.bmp",
    "gfx\\interface\\techtree_industry.bmp",        "gfx\\interface\\techtree_land_doctrine.bmp",
    "gfx\\interface\\techtree_secret_weapons.bmp",  "gfx\\interface\\techtree_naval_doctrines.bmp",
    "gfx\\interface\\techtree_air_doctrines.bmp"};

CCountry* TreePlayer() { return HumanCountry.get(); }

// Gives null for a null id, an id no longer registered, or an id that belongs to another kind of
// object, so callers need a single check.
CTechApplication* TreeTechnology(const CObjectId& id)
{
    return id.IsNull() ? nullptr : dynamic_cast<CTechApplication*>(FindRegisteredObject(id));
}

bool Listed(const CLinkedList<CObjectId>& list, const CObjectId& id)
{
    for (auto* n = list.head; n; n = n->next)
        if (n->value == id)
            return true;
    return false;
}

// A state without a picture gives null, and the button then keeps the normal picture it was
// constructed with.
const char* PictureForState(int32_t state)
{
    switch (state) {
    case kResearchable: return "gfx\\interface\\button_tech_normal.bmp";
    case kResearchKnown: return "gfx\\interface\\button_tech_done.bmp";
    case kResearchDeactivated: return "gfx\\interface\\button_tech_disabled.bmp";
    case kResearchRequirementMissing: return "gfx\\interface\\button_tech_bad.bmp";
    case kResearchRunning: return "gfx\\interface\\button_tech_active.bmp";
    default: return nullptr;
    }
}

/** One line of a requirement list, formatted in its own bounded buffer and appended. */
void AppendListedLine(CTooltipText& text, const CObjectId& id)
{
    const CTechApplication* listed = TreeTechnology(id);
    if (!listed)
        return;
    // The state is asked for the human player's country, so the same list reads differently as
    // that country's research advances.
    const char* key =
        listed->GetResearchState(TreePlayer()) == kResearchKnown ? "TECH_ALREADY_RESEARCHED" : "TECH_NOT_RESEARCHED";
    char line[CTechTreePage::kLineSize];
    FormatText(line, sizeof line, TextDB.GetText(key), listed->GetName(), listed->year);
    text.Append(line);
}

// An empty list adds nothing at all, not even its header.
void AppendList(CTooltipText& text, const CLinkedList<CObjectId>& list, const char* header)
{
    if (!list.head)
        return;
    text.Append(TextDB.GetText(header));
    for (auto* n = list.head; n; n = n->next)
        AppendListedLine(text, n->value);
}

}  // namespace

const char* ResearchTypeText(int32_t type)
{
    // The type comes from technology data, so it is checked before it picks a keyword.
    if (type < 0 || type >= kResearchTypeCount)
        return "";
    char key[48];
    std::snprintf(key, sizeof key, "RT_%s", ResearchTypeKeywordText(type));
    // Keywords are raised to capitals by hand for plain a to z, which does not depend on the
    // locale: a keyword "abc" would look up "RT_ABC".
    for (char* c = key; *c; ++c)
        if (*c >= 'a' && *c <= 'z')
            *c = char(*c - 'a' + 'A');
    return TextDB.GetText(key);
}

// --- A technology's button ---

CTechButton::CTechButton(CTechApplication* tech, CTechTreePage* owningPage)
    : CButton("gfx\\interface\\button_tech_normal.bmp", 0, -1), page(owningPage)
{
    // The button has to stay down after a click, because being down is the only record of the
    // pick.
    springs_back = 0;
    picture_name = "gfx\\interface\\button_tech_normal.bmp";
    // The id is kept instead of the pointer, so a technology that has gone turns into null in
    // GetTechnology() and not into a dangling pointer.
    if (tech)
        technology = tech->CRegisteredReceiver::GetId();
    outline = new CVisual("gfx\\interface\\techoutline.bmp");
    // The state is read once: the page is rebuilt when it may have changed.
    if (const char* picture = tech ? PictureForState(tech->GetResearchState(TreePlayer())) : nullptr) {
        picture_name = picture;
        SetImageByName(picture);
        SetFrameCount(4);
        ShowNormal();
    }
    blueprint_icon = new CVisual("gfx\\interface\\icon_blueprints.bmp");
    for (CVisual* v : {outline, blueprint_icon})
        v->SetTarget(CScreen::backBuffer);
}

CTechButton::~CTechButton()
{
    delete outline;
    delete blueprint_icon;
}

CTechApplication* CTechButton::GetTechnology() const { return TreeTechnology(technology); }

// Finds the page's first button that is down and outlines this one if that technology lists it as
// a requirement, in either list. The search runs anew for each button drawn, so outlines follow
// the pick without being told.
int32_t CTechButton::Draw(int32_t argument)
{
    CPoint at;
    GetScreenPosition(&at);
    const CTechApplication* shown = GetTechnology();
    outlined = false;
    if (page && shown) {
        const CTechButton* picked = nullptr;
        for (auto* n = page->tech_buttons.head; n && !picked; n = n->next)
            if (n->value && n->value->IsDown())
                picked = n->value;
        if (const CTechApplication* pickedTech = picked ? picked->GetTechnology() : nullptr)
            if (Listed(pickedTech->required, technology) || Listed(pickedTech->orRequired, technology))
            {
                // Drawn before the button's own picture and two pixels up and left of it, so the
                // button lands on top of the outline.
                outline->DrawAt(at.x - 2, at.y - 2);
                outlined = true;
            }
    }
    const int32_t r = CVisual::Draw(argument);
    if (!shown)
        return r;
    if (CBitmapFont* font = CFontRegistry::GetFont(kTreeFont)) {
        // The name starts 8 pixels in and is cut 8 pixels before the right edge: a button 120 wide
        // at x 100 shows text from 108 up to 212.
        const plat::Rect clip{at.x, at.y, at.x + GetWidth() - 8, at.y + 64};
        font->DrawText(shown->shortName ? shown->shortName : "", at.x + 8, at.y + 2, CScreen::backBuffer, 0, &clip);
    }
    if (CCountry* player = TreePlayer(); player && Listed(*player->GetBlueprints(), technology))
        blueprint_icon->DrawAt(at.x + 88, at.y);
    return r;
}

void CTechButton::OnPressed()
{
    // The loop raises this button too if it is down already, so SetDown() has to come after it.
    if (page)
        for (auto* n = page->tech_buttons.head; n; n = n->next)
            if (n->value && n->value->IsDown())
                n->value->SetUp();
    SetDown();
}

// --- A scripted event's marker ---

CTechEventButton::CTechEventButton(int32_t x, int32_t y, int32_t eventId, int32_t technology)
    : CButton("gfx\\interface\\button_tech_secret.bmp", 0, -1), page_x(x), page_y(y), event_id(eventId),
      technology_id(technology)
{
}

// --- The page ---

CTechTreePage::CTechTreePage(int32_t newBranch) : branch(newBranch)
{
    // Guards the two tables indexed by branch; outside the range both lists stay empty and the
    // background has no picture.
    const bool known = branch >= 0 && branch < kTechAreaCount;
    if (known) {
        const CTechArea& area = TechAreaTable[branch];
        for (auto* n = area.eventMarkers.head; n; n = n->next)
            if (const CTechEventMarker* m = n->value)
                event_buttons.AddTail(new CTechEventButton(m->position.x, m->position.y, m->id, m->technology));
        for (auto* n = area.applications.head; n; n = n->next) {
            CTechApplication* tech = n->value;
            if (!tech)
                continue;
            // A technology with two positions gets two buttons sharing one id, and one without
            // positions does not appear on the page.
            for (auto* p = tech->positions.head; p; p = p->next) {
                auto* button = new CTechButton(tech, this);
                button->SetPosition(p->value.x, p->value.y);
                button->SetTarget(CScreen::backBuffer);
                tech_buttons.AddTail(button);
            }
        }
    }
    for (auto* n = event_buttons.head; n; n = n->next)
        n->value->SetTarget(CScreen::backBuffer);
    background = known ? new CVisual(kBranchPictures[branch]) : new CVisual();
    background->SetTarget(CScreen::backBuffer);
}

CTechTreePage::~CTechTreePage()
{
    // The lists hold plain pointers owned by the page, so the buttons are deleted while the nodes
    // can still be walked.
    for (auto* n = tech_buttons.head; n; n = n->next)
        delete n->value;
    tech_buttons.RemoveAll();
    for (auto* n = event_buttons.head; n; n = n->next)
        delete n->value;
    event_buttons.RemoveAll();
    delete background;
}

CPoint CTechTreePage::Origin()
{
    CPoint at;
    GetScreenPosition(&at);
    return at;
}

bool CTechTreePage::HitTestPixel(int32_t px, int32_t py)
{
    // The background is a separate visual with its own place, so it is moved to where the page is
    // now before its pixels are tested.
    const CPoint at = Origin();
    background->SetPosition(at.x, at.y);
    return background->HitTestPixel(px, py);
}

int32_t CTechTreePage::Draw(int32_t argument)
{
    (void)argument;
    const CPoint at = Origin();
    background->DrawAt(at.x, at.y);
    if (branch >= 0 && branch < kTechAreaCount)
        if (CBitmapFont* font = CFontRegistry::GetFont(kTreeFont))
            for (auto* n = TechAreaTable[branch].labels.head; n; n = n->next)
                if (const CTechLabel* label = n->value)
                    font->DrawText(label->text ? label->text : "", at.x + label->position.x, at.y + label->position.y,
                                   CScreen::backBuffer, 0xFFFF);
    CCountry* player = TreePlayer();
    for (auto* n = event_buttons.head; n; n = n->next) {
        CTechEventButton* marker = n->value;
        // Markers are enabled or greyed afresh on each draw from the player's deactivated
        // technologies, so no change has to be announced to them.
        const CObjectId tech(kKindTechnology, uint32_t(marker->technology_id));
        if (player && Listed(*player->GetDeactivatedTechnologies(), tech)) {
            if (marker->springs_back)
                marker->SetUp();
            marker->Disable();
        } else {
            marker->Enable();
        }
        // A marker stays where it was drawn and keeps its page place in page_x and page_y; the
        // tooltip therefore tests markers with plain screen coordinates.
        marker->DrawAt(at.x + marker->page_x, at.y + marker->page_y);
    }
    for (auto* n = tech_buttons.head; n; n = n->next) {
        CTechButton* button = n->value;
        // Drawing at a screen place moves the button, so its page place is put back afterwards.
        // Otherwise the origin would add up: with the page at 300, a button at 40 would be drawn
        // at 340 and then at 640.
        const int32_t bx = button->x, by = button->y;
        button->DrawAt(at.x + bx, at.y + by);
        button->SetPosition(bx, by);
    }
    return 0;
}

int32_t CTechTreePage::HandleEvent(CKVEvent* event)
{
    const CPoint at = Origin();
    int32_t r = 0;
    for (auto* n = tech_buttons.head; n; n = n->next) {
        CTechButton* button = n->value;
        const int32_t bx = button->x, by = button->y;
        // The button stands at its screen place just while it handles the event, then returns to
        // its page place. After the first answer other than 0 the remaining buttons are not asked.
        button->SetPosition(at.x + bx, at.y + by);
        if (r == 0)
            r = button->HandleEvent(event);
        button->SetPosition(bx, by);
    }
    return r;
}

CTechApplication* CTechTreePage::GetSelectedTechnology() const
{
    for (auto* n = tech_buttons.head; n; n = n->next)
        if (n->value && n->value->IsDown())
            return n->value->GetTechnology();
    return nullptr;
}

const char* CTechTreePage::GetTooltipText(int32_t px, int32_t py)
{
    // One static buffer serves all calls, so the returned text holds until the next call and must
    // not be freed by the caller.
    static char shortText[kShortTextSize];
    CTooltipText text(shortText, sizeof shortText);
    // Markers are tested before technologies, so a marker wins where the two overlap.
    for (auto* n = event_buttons.head; n; n = n->next) {
        if (!n->value->HitTestPixel(px, py))
            continue;
        auto* scripted =
            dynamic_cast<CScriptedEvent*>(FindRegisteredObject(CObjectId(7, uint32_t(n->value->event_id))));
        if (scripted) {
            // Described apart: the trigger's text is cut to what the tooltip holds.
            std::vector<char> described(kDescribedTriggerSize, '\0');
            scripted->trigger.Describe(TreePlayer(), described.data(), false, 0);
            // Ends the text inside the buffer even if the description filled it to the last byte.
            described.back() = '\0';
            text.Append(described.data());
        }
        return shortText;
    }
    const CPoint at = Origin();
    for (auto* n = tech_buttons.head; n; n = n->next) {
        CTechButton* button = n->value;
        // Buttons rest at page places, so the page's origin is taken off the point: with the page
        // at 368, 176, the point 400, 200 is tested as 32, 24.
        if (!button->HitTestPixel(px - at.x, py - at.y))
            continue;
        const CTechApplication* tech = button->GetTechnology();
        if (!tech)
            continue;
        const int32_t state = tech->GetResearchState(TreePlayer());
        // A running project falls in the last case and shares the "available" text with a
        // researchable technology.
        const char* key = state == kResearchKnown ? "TECH_NAME_RESEARCHED"
                          : (state == kResearchDeactivated || state == kResearchRequirementMissing)
                              ? "TECH_NAME_UNAVAILABLE"
                              : "TECH_NAME_AVAILABLE";
        char line[kLineSize];
        FormatText(line, sizeof line, TextDB.GetText(key), tech->GetName(), tech->year);
        text.Append(line);
        text.Append(tech->DescribeEffects());
        return shortText;
    }
    return nullptr;
}

const char* CTechTreePage::GetTooltipDescription(int32_t px, int32_t py)
{
    const CPoint at = Origin();
    CTechApplication* tech = nullptr;
    // A button whose technology has gone leaves tech null, so the search moves on to the next one.
    for (auto* n = tech_buttons.head; n && !tech; n = n->next)
        if (n->value->HitTestPixel(px - at.x, py - at.y))
            tech = n->value->GetTechnology();
    if (!tech)
        return nullptr;
    // Separate from the short text's buffer, so both tooltips can be shown at the same time.
    static char longText[kLongTextSize];
    CTooltipText text(longText, sizeof longText);
    AppendList(text, tech->required, "TECH_REQUIRES_HEADER");
    AppendList(text, tech->orRequired, "TECH_OR_REQUIRES_HEADER");
    AppendList(text, tech->GetDependents(), "TECH_REQUIRED_HEADER");
    text.Append(TextDB.GetText("TECH_COMPONENTS_HEADER"));
    char line[kLineSize];
    // Bounded by the slots as well as by the count from the data, so a larger count cannot read
    // past them.
    for (int32_t i = 0; i < tech->componentCount && i < kTechComponentSlots; ++i) {
        const CTechComponent* c = tech->GetComponent(i);
        if (!c)
            continue;
        // Double time is shown as doubled difficulty: a component of difficulty 5 with double time
        // reads 10.
        FormatText(line, sizeof line, TextDB.GetText("TECH_COMPONENT_TEXT"), ResearchTypeText(c->researchType),
                   c->difficulty * (c->doubleTime ? 2 : 1));
        text.Append(line);
    }
    const bool reached = tech->year <= Today().year;
    // The colour letter is a separate literal because A and C are hex digits and would otherwise
    // be read as part of the \xA7 escape. A year equal to today's counts as reached.
    FormatText(line, sizeof line, "%s %s%d\xA7\xA7\n", TextDB.GetText("TECH_PRIMARYYEAR_HEADER"),
               reached ? "\xA7" "A" : "\xA7" "C", tech->year);
    text.Append(line);
    if (tech->desc && tech->desc[0])
        text.Append(tech->desc);
    return longText;
}
