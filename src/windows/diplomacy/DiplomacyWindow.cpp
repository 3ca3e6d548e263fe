/*
 * Builds and runs the sidebar page where the player picks a country, sees its standing and chooses
 * a diplomatic action toward it. SelectCountry is the hub: clicks on the country list, the own
 * shield or the filter tabs end in selected_country, from which the shields, politics, portraits,
 * relation summary and action rows are rebuilt. HandleEvent turns a selected action row into a
 * dialog, and PerformAction sends the matching command while that dialog still exists. Draw also
 * refreshes each action row's availability, which HandleEvent reads later. The country tab and
 * plate functions take their list or tab number as arguments, so they hold no window state.
 */
#include "windows/diplomacy/DiplomacyWindow.h"

#include <cstring>
#include <string>

#include "core/Format.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "country/diplomacy/Treaty.h"
#include "country/trade/TradeOffer.h"
#include "country/war/Peace.h"
#include "database/GlobalData.h"
#include "database/Minister.h"
#include "country/ResourceIndex.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/commands/CountryCommands.h"
#include "engine/InputEvent.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "units/Unit.h"
#include "ui/SidebarPageMakers.h"
#include "ui/TextButton.h"
#include "windows/diplomacy/DiplomaticActionDialog.h"
#include "windows/diplomacy/MinisterDialog.h"
#include "windows/diplomacy/PeaceConferenceDialog.h"
#include "windows/diplomacy/PoliticsTab.h"
#include "country/trade/TradeOfferRule.h"
#include "windows/diplomacy/ProposalPopups.h"
#include "windows/diplomacy/RelationRows.h"
#include "windows/diplomacy/TradeAgreementDialogs.h"
#include "windows/units/PopupMenu.h"

namespace {

/** An alliance's name was set; the catalogue gives the type no name. */
constexpr uint16_t kAllianceRenamedType = 216;
constexpr const char* kDiploFont = "eurostilecond14.bmp";
constexpr const char* kDiploBoldFont = "eurostilecond14bold.bmp";

uint16_t DiploOrange() { return RgbToPixel16(255, 189, 0); }
uint16_t DiploWhite() { return RgbToPixel16(255, 255, 255); }

// Bounds-checks the id before indexing, so 0, a stale id or an id past the table's end can be
// passed; callers must handle the null result.
CCountry* DiploCountryAt(uint32_t id) { return id < uint32_t(kCountryTableSize) ? CountryTable[id] : nullptr; }

// Reads one direction only: what `from` records about `to`. The result is null when the country or
// its diplomacy object is missing, so callers fall back to a relation of 0 or to not being at war.
const CRelation* DiploRelationOf(const CCountry* from, uint32_t to)
{
    return from && from->GetDiplomacy() ? from->GetDiplomacy()->GetRelation(to) : nullptr;
}

}  // namespace

// --- The country list's filter, shared with the intelligence page ---

namespace {

struct CountryTabSpot {
    const char* key;
    int32_t x, y;
};
// The row index is the tab number used everywhere else, so rows cannot be reordered without
// changing PassesCountryTab and CountryTabFaction. Rows 1 to 3 have no text key because their
// labels come from the alliances' current names. On screen, tabs 8 to 11 form the top line at y
// 200, followed by 0 to 3 and 4 to 7.
const CountryTabSpot kCountryTabs[kCountryTabCount] = {
    {"CIF_ALL", 96, 216},     {nullptr, 160, 216},      {nullptr, 224, 216},      {nullptr, 288, 216},
    {"CIF_AFRICA", 96, 232},  {"CIF_AMERICA", 160, 232}, {"CIF_ASIA", 224, 232},   {"CIF_EUROPE", 288, 232},
    {"CIF_TARGETS", 96, 200}, {"CIF_FRIENDS", 160, 200}, {"CIF_ENEMIES", 224, 200}, {"CIF_NEUTRALS", 288, 200}};

}  // namespace

// Looks the alliance up afresh on each call instead of caching it. A null result also tells
// callers that the tab is not a faction tab, as with tab 0 or 4.
CAlliance* CountryTabFaction(int32_t tab)
{
    switch (tab) {
    case 1: return GlobalData.axis;
    case 2: return GlobalData.allies;
    case 3: return GlobalData.comintern;
    default: return nullptr;
    }
}

// Returns a new button that the caller must delete, or null for a tab number outside the table.
CButton* MakeCountryTab(int32_t tab, std::string* label)
{
    if (tab < 0 || tab >= kCountryTabCount)
        return nullptr;
    // A faction's display name replaces the empty text of tabs 1 to 3. If the faction is not set,
    // the tab keeps its empty label.
    const char* text = kCountryTabs[tab].key ? TextDB.GetText(kCountryTabs[tab].key) : "";
    if (const CAlliance* faction = CountryTabFaction(tab))
        text = faction->GetDisplayName();
    // A null text must become an empty one before the std::string assignment below, which cannot
    // take a null pointer.
    if (!text)
        text = "";
    if (label)
        *label = text;
    auto* button = new CButton("gfx\\interface\\tab_diplomacy.bmp", text, CFontRegistry::GetFont(kDiploFont), 0, -1,
                               DiploOrange());
    button->SetTarget(CScreen::backBuffer);
    button->SetPosition(kCountryTabs[tab].x, kCountryTabs[tab].y);
    return button;
}

// An unknown tab yields 0, 0 rather than leaving the two outputs unset.
void CountryTabPlace(int32_t tab, int32_t& px, int32_t& py)
{
    const bool known = tab >= 0 && tab < kCountryTabCount;
    px = known ? kCountryTabs[tab].x : 0;
    py = known ? kCountryTabs[tab].y : 0;
}

// Decides whether one country belongs under one tab. Tabs 9 to 11 compare it with the player and
// reject everybody when there is no player; the others ignore the player.
bool PassesCountryTab(const CCountry* player, const CCountry& country, int32_t tab)
{
    const uint32_t id = country.GetIndex();
    const CProvince* capital = country.GetCapitalProvince();
    // A country without a capital province gets continent 0, which none of the continent tabs
    // accept, so it is missing from tabs 4 to 7 but still listed under tab 0.
    const int32_t continent = capital ? capital->continent : 0;
    switch (tab) {
    case 0: return true;
    case 1:
    case 2:
    case 3: {
        const CAlliance* faction = CountryTabFaction(tab);
        return faction && faction->members.Contains(id);
    }
    case 4: return continent == 6;
    // Two continent numbers share this tab: a capital on continent 1 or on continent 2 passes
    // here, while one on continent 3 passes only tab 7 among the continent tabs.
    case 5: return continent == 1 || continent == 2;
    case 6: return continent == 4 || continent == 5;
    case 7: return continent == 3;
    case 9: return player && (player->IsAlliedWith(id) || player->IsFriendly(id));
    case 10: return player && player->IsAtWarWith(id);
    // The exact remainder of tabs 9 and 10: with a player present, a country fails here as soon as
    // it is at war, allied or friendly.
    case 11: return player && !player->IsAtWarWith(id) && !player->IsAlliedWith(id) && !player->IsFriendly(id);
    // Tab 8 has no case and ends here, as do numbers outside the table, so it never lets a country
    // through.
    default: return false;
    }
}

// Rebuilds the list from the country table, keeping the rows sorted by name through insertion.
// Scroll position and the mark on the shown country are carried over, so a refill does not visibly
// move the list.
void FillCountryPlates(CListBox* list, uint32_t shown, const std::function<bool(const CCountry&)>& passes)
{
    if (!list)
        return;
    // Has to be read before the rows are deleted, because the ratio describes the old contents; it
    // is put back once the new rows are in.
    const float ratio = list->GetScrollRatio();
    list->DeleteRows();
    for (uint32_t id = 0; id < uint32_t(kCountryTableSize); ++id) {
        const CCountry* c = CountryTable[id];
        if (!c || !IsRealCountryId(id) || !passes(*c))
            continue;
        auto* row = new CCountryPlate(id, list);
        const char* name = GetCountryName(int32_t(id));
        // Walks to the first row whose folded name sorts after the new one and inserts in front of
        // it. With rows A and C present, B stops at C. Only a strictly greater name stops the
        // walk, so equal names stay in id order; when nothing is greater the row goes to the tail.
        auto* before = list->head;
        while (before) {
            const char* other = GetCountryName(int32_t(static_cast<CCountryPlate*>(before->value)->country_id));
            if (CompareFoldedNames(other ? other : "", name ? name : "") > 0)
                break;
            before = before->next;
        }
        if (before)
            list->InsertBefore(row, before);
        else
            list->AddTail(row);
    }
    list->ScrollToTop();
    list->ScrollToRatio(ratio);
    SelectCountryPlate(list, shown);
}

// The old selection is dropped first, so if the shown country is filtered out of the list, no row
// remains selected.
void SelectCountryPlate(CListBox* list, uint32_t shown)
{
    if (!list)
        return;
    list->ForgetSelection();
    for (auto* n = list->head; n; n = n->next)
        if (static_cast<CCountryPlate*>(n->value)->country_id == shown) {
            list->SetSelected(n->value);
            break;
        }
}

// Normally the province's controller is chosen. For a country's effective capital the owner wins
// instead: if country A's capital is held by B, selecting it gives A. A province without a
// controller gives null, even if it has an owner.
CCountry* CountryOfSelectedProvince()
{
    if (!IsValidProvinceId(MapSelectedProvince))
        return nullptr;
    const CProvince* p = GetProvince(uint32_t(MapSelectedProvince));
    CCountry* chosen = p->controller;
    if (chosen && p->owner && p->owner->GetEffectiveCapitalId() == MapSelectedProvince)
        chosen = p->owner;
    return chosen;
}

std::vector<uint32_t> CountryPlateIds(const CListBox& list)
{
    std::vector<uint32_t> ids;
    for (auto* n = list.head; n; n = n->next)
        ids.push_back(static_cast<CCountryPlate*>(n->value)->country_id);
    return ids;
}

// --- The shield ---

CCountryShieldPlate::CCountryShieldPlate(uint32_t country) : CButton(GetCountryShieldFile(country), 0, -1), country_id(country)
{
    SetPalette(::GetPalette("shield palette.bmp"));
    SetTarget(CScreen::backBuffer);
}

// Draws the shield, then a column of text 56 pixels to its right. An id with no country stops
// after the shield. A missing bold font costs only the name, while a missing normal font ends the
// drawing.
int32_t CCountryShieldPlate::Draw(int32_t argument)
{
    SetTarget(CScreen::backBuffer);
    CButton::Draw(argument);
    const CCountry* country = DiploCountryAt(country_id);
    if (!country)
        return 0;
    if (CBitmapFont* bold = CFontRegistry::GetFont(kDiploBoldFont))
        bold->DrawTextAlt(country->GetName(), x + 56, y, CScreen::backBuffer, DiploWhite());
    CBitmapFont* font = CFontRegistry::GetFont(kDiploFont);
    if (!font)
        return 0;
    font->DrawTextAlt(GetMinisterCategoryName(country->GetIdeologyCategory()), x + 56, y + 24, CScreen::backBuffer,
                      DiploOrange());
    char line[256];
    const CCountry* player = HumanCountry.get();
    // The relation line makes no sense for the player's own country, so it is left out; the line
    // at y + 48 does not move up to fill the gap.
    if (player && player != country) {
        const CRelation* r = DiploRelationOf(player, country_id);
        FormatText(line, sizeof line, TextDB.GetText("OURLEATION"), double(r ? r->GetValue() : 0.0f));
        font->DrawTextAlt(line, x + 56, y + 36, CScreen::backBuffer, DiploOrange());
    }
    FormatText(line, sizeof line, TextDB.GetText("BELILIGINFO"), double(country->belligerence));
    font->DrawTextAlt(line, x + 56, y + 48, CScreen::backBuffer, DiploOrange());
    return 0;
}

// --- A country row ---

CCountryPlate::CCountryPlate(uint32_t country, CListBox* owningList) : country_id(country), list(owningList)
{
    // The plate owns both the flag and the highlight and deletes them in its destructor. The flag
    // picture is a strip of 25 frames, of which frame 0 is set here.
    flag = new CVisual(GetCountryFlagFile(country));
    flag->SetFrameCount(25);
    flag->SetPalette(::GetPalette("flag palette.bmp"));
    flag->SetFrame(0);
    highlight = new CVisual("gfx\\interface\\hl_country.bmp");
}

CCountryPlate::~CCountryPlate()
{
    delete flag;
    delete highlight;
}

int32_t CCountryPlate::Draw(int32_t argument)
{
    (void)argument;
    // The highlight goes down before the flag and name so that they stay on top of it. It follows
    // the list's selected pointer, whereas the text colour further down follows the row's own
    // selected flag.
    if (list && list->selected == this) {
        highlight->SetTarget(CScreen::backBuffer);
        highlight->DrawAt(x, y);
    }
    flag->SetTarget(CScreen::backBuffer);
    flag->DrawAt(x, y);
    const CCountry* country = DiploCountryAt(country_id);
    // Falls back to the name looked up by id when the country table has no entry, so the row still
    // shows a name.
    const char* name = country ? country->GetName() : GetCountryName(int32_t(country_id));
    if (CBitmapFont* font = CFontRegistry::GetFont(kDiploFont))
        font->DrawTextAlt(name ? name : "", x + 32, y + 4, CScreen::backBuffer, selected ? DiploOrange() : DiploWhite());
    return 0;
}

const char* CCountryPlate::GetTooltipText1(int32_t px, int32_t py)
{
    (void)px, (void)py;
    const CCountry* country = DiploCountryAt(country_id);
    const CCountry* player = HumanCountry.get();
    if (!country || !player)
        return nullptr;
    // One buffer serves all plates, and the next call overwrites it. The caller must use the text
    // before asking again and must not free it.
    static char text[1024];
    char line[256];
    std::string out = GetMinisterCategoryName(country->GetIdeologyCategory());
    out += "\n";
    const CRelation* r = DiploRelationOf(player, country_id);
    FormatText(line, sizeof line, TextDB.GetText("OURLEATION"), double(r ? r->GetValue() : 0.0f));
    out += line;
    out += "\n";
    FormatText(line, sizeof line, TextDB.GetText("BELILIGINFO"), double(country->belligerence));
    out += line;
    out += "\n";
    // War is read from the other country's relation toward the player, while the value above came
    // from the player's relation toward it. Being at war takes precedence: the alliance line is
    // added only when the first test fails.
    if (const CRelation* theirs = DiploRelationOf(country, player->GetIndex()); theirs && theirs->at_war)
        out += std::string(TextDB.GetText("HP_ATWARWITHUS")) + "\n";
    else if (player->GetAlliance() && player->GetAlliance()->IsMember(country_id))
        out += std::string(TextDB.GetText("HP_ALLYTWITHUS")) + "\n";
    // Longer text is cut to 1023 characters; strncpy adds no terminator when it fills the space,
    // so the last byte is set by hand.
    std::strncpy(text, out.c_str(), sizeof text - 1);
    text[sizeof text - 1] = '\0';
    return text;
}

// --- An action row ---

CDiplomaticActionRow::CDiplomaticActionRow(uint32_t code, const char* name, uint32_t toward, bool isAvailable,
                                           CListBox* owningList)
    : action_code(code), available(isAvailable ? 1 : 0), target(toward), list(owningList)
{
    std::strncpy(text, name ? name : "", sizeof text - 1);
    highlight = new CVisual("gfx\\interface\\hl_diplomaticaction.bmp");
}

CDiplomaticActionRow::~CDiplomaticActionRow() { delete highlight; }

int32_t CDiplomaticActionRow::Draw(int32_t argument)
{
    (void)argument;
    if (list && list->selected == this) {
        highlight->SetTarget(CScreen::backBuffer);
        highlight->DrawAt(x, y);
    }
    CCountry* player = HumanCountry.get();
    // Availability is worked out again at each draw, so a row turns grey or usable as the game
    // changes. HandleEvent relies on this stored value when it decides whether the row may open a
    // dialog.
    available = player && player->CanPerformDiploAction(action_code, 0, target, kNullId) ? 1 : 0;
    // Grey comes first: a selected row that cannot be performed is still drawn grey, not white.
    const uint16_t colour = !available ? RgbToPixel16(128, 128, 128)
                            : selected ? RgbToPixel16(255, 255, 255)
                                       : RgbToPixel16(255, 198, 0);
    if (CBitmapFont* font = CFontRegistry::GetFont(kDiploFont))
        font->DrawTextAlt(text, x, y, CScreen::backBuffer, colour);
    return 0;
}

// --- The page ---

CDiplomacyWindow::CDiplomacyWindow(CHumanCountry* newOwner) : CSidebarWindow(newOwner)
{
    politics = new CPoliticsTab();
    government = new CGovernmentPlates();
    background = new CVisual("gfx\\interface\\bg_diplomacy.bmp");
    action_list = new CListBox(152, 264, 0, 0);
    action_list->SetTarget(CScreen::backBuffer);
    country_list = new CListBox(224, 408, 0, 0);
    country_list->SetTarget(CScreen::backBuffer);
    for (int32_t tab = 0; tab < 12; ++tab)
        BuildTab(tab);
    CBitmapFont* bold = CFontRegistry::GetFont(kDiploBoldFont);
    ok_button = new CTextButton(TextDB.GetText("OK"), bold, 64);
    ok_button->id = 13;
    cancel_button = new CTextButton(TextDB.GetText("CANCEL"), bold, 64);
    cancel_button->id = 14;
    politics_frame = new CVisual("gfx\\interface\\frame_politics.bmp");
    diplomacy_frame = new CVisual("gfx\\interface\\frame_diplomacy.bmp");
    // The casts give the list's elements one common type, CVisual*, without which the braces could
    // not be looped over.
    for (CVisual* v : {static_cast<CVisual*>(background), politics_frame, diplomacy_frame,
                       static_cast<CVisual*>(ok_button), static_cast<CVisual*>(cancel_button)})
        v->SetTarget(CScreen::backBuffer);
}

// Dialogs go first, and rows are removed while their lists still exist, because each row holds a
// pointer back to its list.
CDiplomacyWindow::~CDiplomacyWindow()
{
    CloseDialog();
    delete government;
    delete politics;
    DeleteRows(action_list);
    DeleteRows(country_list);
    delete action_list;
    delete country_list;
    for (CButton*& tab : filter_tabs)
        delete tab;
    delete ok_button;
    delete cancel_button;
    delete relation_list;
    delete own_shield;
    delete selected_shield;
    delete background;
    delete politics_frame;
    delete diplomacy_frame;
}

// Replaces the tab's button and refreshes its stored label. Besides the constructor, HandleEvent
// uses it when an alliance is renamed.
void CDiplomacyWindow::BuildTab(int32_t tab)
{
    delete filter_tabs[tab];
    filter_tabs[tab] = MakeCountryTab(tab, &tab_labels[tab]);
}

void CDiplomacyWindow::DeleteRows(CListBox* list)
{
    if (!list)
        return;
    list->DeleteRows();
}

// May be called repeatedly, since deleting null does nothing. The reset to null matters:
// HandleEvent, Draw and the tooltips take a non-null pointer to mean that a dialog is open.
void CDiplomacyWindow::CloseDialog()
{
    delete action_dialog;
    action_dialog = nullptr;
}

CCountry* CDiplomacyWindow::Player() const { return owner; }

CCountry* CDiplomacyWindow::GetSelectedCountry() const { return DiploCountryAt(selected_country); }

// Chooses the starting country when the page opens. It also serves as the full refresh after a
// politics change and when the selected id no longer leads to a country.
void CDiplomacyWindow::Activate()
{
    CCountry* player = Player();
    CCountry* chosen = nullptr;
    // Coming from page 23, the intelligence page, the country already selected is kept. From
    // elsewhere, the province selected on the map decides, and a null choice becomes the player's
    // own country in SelectCountry.
    if (owner && owner->previous_page == 23)
        chosen = GetSelectedCountry();
    else
        chosen = CountryOfSelectedProvince();
    delete own_shield;
    own_shield = player ? new CCountryShieldPlate(player->GetIndex()) : nullptr;
    // The country must be set before the tab, because SelectFilterTab fills the list and marks the
    // row of selected_country.
    SelectCountry(chosen);
    SelectFilterTab(0);
    // The map's choice has been used and is cleared, so a later Activate does not take the same
    // province again.
    MapSelectedProvince = 0;
}

// Makes one country the shown one and rebuilds everything that depends on it. Null means the
// player. Open dialogs are closed, and pointers to the old action rows or relation list must not
// be used after this call.
void CDiplomacyWindow::SelectCountry(CCountry* country)
{
    if (!country)
        country = Player();
    selected_country = country ? country->GetIndex() : 0;
    delete selected_shield;
    selected_shield = country ? new CCountryShieldPlate(selected_country) : nullptr;
    government->CloseDialog();
    // The list's selection follows, so that the next event does not show its old row again.
    SelectCountryPlate(country_list, selected_country);
    // The choice is passed on to the intelligence page only while this page is the open one, so
    // both show the same country when the player switches.
    if (owner && owner->sidebar_page == 22)
        if (CSidebarWindow* intelligence = owner->GetSidebarWindow(23); intelligence && intelligence != this)
            intelligence->SetCountry(country);
    politics->ShowValues(country);
    government->Build(country);
    delete relation_list;
    relation_list = BuildRelationSummary(selected_country);
    // Comes after selected_country is set, since the rows depend on it; it also closes any action
    // dialog left over from the previous country.
    RefillActionList();
}

std::vector<uint32_t> CDiplomacyWindow::ListedCountries() const { return CountryPlateIds(*country_list); }

void CDiplomacyWindow::SelectFilterTab(int32_t tab)
{
    if (tab < 0 || tab >= kCountryTabCount)
        return;
    chosen_tab = tab;
    // Every tab is raised before the chosen one is pressed, which keeps exactly one down. An
    // invalid number returned earlier and left the old choice in place.
    for (CButton* b : filter_tabs)
        b->SetUp();
    filter_tabs[tab]->SetDown();
    // The targets tab keeps nobody here.
    const CCountry* player = Player();
    FillCountryPlates(country_list, selected_country, [&](const CCountry& c) {
        return tab != kCountryTargetsTab && PassesCountryTab(player, c, tab);
    });
}

// Decides which actions fit the situation; CanPerformDiploAction separately decides whether each
// row is usable or grey. Rows appear in the order they are added. For a peaceful neighbour, with
// neither side in an alliance and no claims, pacts, marks, access or trade, the codes are 0, 6,
// 21, 18, 19, 1, 13, 8, 14, provided the trade constant is not -1.
void CDiplomacyWindow::RefillActionList()
{
    DeleteRows(action_list);
    CCountry* o = Player();
    CCountry* t = GetSelectedCountry();
    if (o && t) {
        const uint32_t tid = t->GetIndex();
        auto add = [&](uint32_t code) {
            action_list->AddTail(new CDiplomaticActionRow(code, GetDiploActionName(int32_t(code)), tid,
                                                          o->CanPerformDiploAction(code, 0, tid, kNullId), action_list));
        };
        // The player's own country gets the single code 26; the comparisons below all need two
        // different countries.
        if (t == o) {
            add(26);
        } else {
            const CRelation* r = DiploRelationOf(o, tid);
            const bool atWar = r && r->at_war;
            CDiplomacy* od = o->GetDiplomacy();
            if (atWar) {
                add(24);
                add(15);
            } else {
                add(0);
                if (o->core_claim_marks[tid])
                    add(17);
            }
            add(6);
            if (!atWar) {
                // The value -1 in this constant switches code 21 off altogether; during a war it
                // is not offered either.
                if (GameConstants.trade.value[18] != -1.0f)
                    add(21);
                add(18);
            }
            // Codes 20 and 19 are two sides of one choice: 20 when a non-aggression pact exists,
            // otherwise 19. Codes 9 and 8 below depend on military access in the same way.
            add(od && od->HasNonAggressionPact(tid) ? 20 : 19);
            const bool controlMark = t->military_control[o->GetIndex()] != 0;
            if (CAlliance* a = o->GetAlliance()) {
                if (t->GetAlliance() && !a->IsFaction())
                    add(3);
                add(2);
                if (a->IsMember(tid)) {
                    add(4);
                    add(27);
                    // Only the alliance's leader gets code 5, and only toward a member that has no
                    // master; a master id of 0 means none.
                    if (a->GetLeader() == o->GetIndex() && MasterIdOf(t) == 0)
                        add(5);
                }
                // Code 11 needs the player to be in an alliance and the mark to be unset. Code 12
                // below needs only the mark, so it stays on offer even after the player has left
                // an alliance.
                if (!controlMark)
                    add(11);
            } else {
                add(1);
                if (t->GetAlliance())
                    add(3);
            }
            if (controlMark)
                add(12);
            add(13);
            add(od && od->HasMilitaryAccess(tid) ? 9 : 8);
            if (t->GetDiplomacy() && t->GetDiplomacy()->HasMilitaryAccess(o->GetIndex()))
                add(10);
            add(14);
            if (r && r->trade)
                add(22);
            if (MasterIdOf(t) == o->GetIndex())
                add(25);
        }
    }
    // The earlier selection and dialog belonged to rows that have just been deleted, so both are
    // dropped together with the scroll position.
    action_list->ScrollToTop();
    action_list->ForgetSelection();
    CloseDialog();
}

// Lists the codes in display order, including rows that are shown but cannot be performed.
std::vector<uint32_t> CDiplomacyWindow::OfferedActions() const
{
    std::vector<uint32_t> codes;
    for (auto* n = action_list->head; n; n = n->next)
        codes.push_back(static_cast<CDiplomaticActionRow*>(n->value)->action_code);
    return codes;
}

// Gives the positions of the shared OK and Cancel buttons for a dialog. A height of 351 puts them
// at y 612; a height of 350 is not over the limit and gives y 354, with OK at 844 or 660 depending
// on the layout.
void CDiplomacyWindow::ButtonRowFor(const CDiplomaticActionDialog& dialog, int32_t& okX, int32_t& cancelX, int32_t& rowY)
{
    auto& d = const_cast<CDiplomaticActionDialog&>(dialog);
    cancelX = 388;
    if (d.GetHeight() > 350) {
        okX = 844;
        rowY = 612;
    } else {
        okX = d.UsesWideButtonLayout() ? 844 : 660;
        rowY = 354;
    }
}

// Sends the command for a confirmed action. The dialog must still be open, because several cases
// read the unit, trade, peace terms or treaty from it; callers therefore close it afterwards.
// Without a player, a confirmable dialog or a shown country, nothing is sent.
void CDiplomacyWindow::PerformAction(uint32_t code)
{
    CCountry* o = Player();
    const uint32_t target = selected_country;
    if (!o || !action_dialog || !action_dialog->CanConfirm() || !GetSelectedCountry())
        return;
    switch (code) {
    case 0:
        // The rule is tested again at the moment of sending instead of relying on the row's stored
        // availability. Codes 2, 3 and 18 have similar checks.
        if (o->CanDeclareWarOn(target, false))
            o->SendSetupWar(target, 0);
        break;
    case 1: o->SendCreateAlliance(target, 0, 0); break;
    case 2:
        if (o->GetAlliance() && o->CanInviteToAlliance(o->GetAlliance(), target))
            o->SendInviteToAlliance(o->GetAlliance()->GetId(), target);
        break;
    case 3:
        if (CCountry* t = GetSelectedCountry(); t->GetAlliance() && o->CanJoinAlliance(t->GetAlliance()))
            o->SendAskJoinAlliance(t->GetAlliance()->GetId());
        break;
    case 8: o->SendMilitaryAccessOffer(target); break;
    case 9: o->SendMilitaryAccessCancel(target); break;
    case 10: o->SendMilitaryAccessRequest(target); break;
    case 14: o->SendGuaranteeRequest(target); break;
    case 15:
        o->SendDiplomaticAction(15, 0, target, 0, 0, kNullId);
        if (o->capital > 0)
            MapSelectedProvince = o->capital;
        // Returns the page to the player's own country. This also refills the action list and
        // deletes the action dialog, so nothing after this case may read it.
        SelectCountry(nullptr);
        break;
    // These actions need nothing beyond their code and the target, so they share one call with the
    // other arguments left at zero or kNullId.
    case 4: case 5: case 6: case 7: case 11: case 12: case 16: case 17: case 19: case 20: case 25:
        o->SendDiplomaticAction(code, 0, target, 0, 0, kNullId);
        break;
    case 13:
        if (CUnit* unit = action_dialog->GetExpeditionaryUnit())
            o->SendGiveUnitControl(unit, target);
        break;
    case 21:
        if (const CTradeOffer* deal = action_dialog->GetTradeOffer())
            o->SendDiplomaticEvent(target, 21, DiplomaticOfferFrom(*deal));
        break;
    case 24:
        if (const CPeace* terms = action_dialog->GetPeaceOffer())
            o->SendPeaceOffer(PeaceOfferOf(*terms));
        break;
    case 18:
        if (const CTradeOffer* deal = action_dialog->GetTradeOffer()) {
            const CDiplomaticOffer block = DiplomaticOfferOfTrade(*deal);
            // A null result means the rules found no objection; any fault drops the offer without
            // sending it.
            if (!TradeOfferFault(*o, target, 18, block))
                o->SendDiplomaticEvent(target, 18, block);
        }
        break;
    case 22:
        if (const CTreaty* treaty = action_dialog->GetSelectedTreaty())
            o->SendDiplomaticAction(22, 0, target, 0, 0, treaty->GetId());
        break;
    // This row is offered when the player's own country is shown, so the target would be the
    // player. A nation of 0 or one past the table sends nothing.
    case 26:
        // The nation picked, not the shown country.
        if (const uint32_t nation = action_dialog->target_country; nation != 0 && nation < uint32_t(kCountryTableSize))
            o->SendLiberateVassal(nation, 0, 0, 0);
        break;
    case 27:
        // Flips a flag held per country: performing the action once sets it and a second time
        // clears it. It is changed directly here, with no Send call.
        o->expeditionary_refusals[target] = o->expeditionary_refusals[target] ? 0 : 1;
        break;
    default: break;  // the dialogs of the other codes are not built
    }
    // If the shown country has no table entry any more, the page picks a new one straight away.
    if (!GetSelectedCountry())
        Activate();
}

// Returns the hover text for an action, or null when there is none. Lack of money is reported
// first, ahead of any other text. The result lies in a static buffer or in the text database, so
// it is valid only until the next call and must not be freed.
const char* CDiplomacyWindow::GetActionExplanation(uint32_t code)
{
    CCountry* o = Player();
    CCountry* t = GetSelectedCountry();
    if (!o || !t || !o->GetDiplomacy())
        return nullptr;
    static char text[4096];
    const float cost = float(o->GetDiplomacy()->GetDiploActionCost(code, 0, t->GetIndex()));
    const char* n = t->GetName();
    auto withCost = [&](const char* body) {
        // The format rounds the cost to a whole number. With a cost of 25 and 40 in stock, the
        // body is followed by a blank line and the money label with 25; with only 10 in stock, the
        // check below replaces all of this with the DIPROL_COST text.
        FormatText(text, sizeof text, "%s\n \n%s: %.f", body, TextDB.GetText("RESOURCE_MONEY"), double(cost));
        return text;
    };
    if (cost > 0.0f && o->stockpile[kResourceMoney] < cost) {
        FormatText(text, sizeof text, TextDB.GetText("DIPROL_COST"), double(cost));
        return text;
    }
    // The body needs its own buffer because withCost writes into text; formatting text into itself
    // would overlap source and destination.
    char body[2048];
    static const struct {
        uint32_t code;
        const char* key;
    } kSimple[] = {{6, "DIPROL_IN_0"},  {7, "DIPROL_CN_0"},  {8, "DIPROL_ASKACC"}, {9, "DIPROL_CANACC"},
                   {10, "DIPROL_REVACC"}, {11, "DIPROL_AMC_0"}, {12, "DIPROL_CMC_0"}, {16, "DIPROL_PUP_0"},
                   {19, "DIPROL_NONAGG"}, {25, "DIPROL_RPUP_0"}};
    for (const auto& s : kSimple)
        if (s.code == code) {
            FormatText(body, sizeof body, TextDB.GetText(s.key), n);
            return withCost(body);
        }
    if (code == 0) {
        const CRelation* r = DiploRelationOf(o, t->GetIndex());
        if (o->CanDeclareWarOn(t->GetIndex(), false))
            return withCost(TextDB.GetText("DIPROL_WAR0"));
        // When war cannot be declared, the first matching reason is the one shown: an ally that
        // also has a non-aggression pact gets DIPROL_WAR2, not DIPROL_WAR5. Military access is
        // looked at only if none of these apply.
        const char* key = r && r->allied                                              ? "DIPROL_WAR2"
                          : r && r->same_side                                         ? "DIPROL_WAR9"
                          : MasterIdOf(t) == o->GetIndex()                            ? "DIPROL_WAR6"
                          : o->GetDiplomacy()->HasNonAggressionPact(t->GetIndex())    ? "DIPROL_WAR5"
                                                                                      : nullptr;
        if (!key && o->GetDiplomacy()->HasMilitaryAccess(t->GetIndex()))
            return const_cast<char*>(TextDB.GetText("DIPROL_WAR3"));
        FormatText(text, sizeof text, TextDB.GetText(key ? key : "DIPROL_WAR2"), n);
        return key ? text : nullptr;
    }
    return nullptr;
}

// Passes one event through the page in order of priority. The local r is 0 until something claims
// the event. The action area has three states: no row selected, an unavailable row, or an
// available row with its dialog.
int32_t CDiplomacyWindow::HandleEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    if (event->GetType() == kAllianceRenamedType) {
        // The faction tabs take the new name; a rebuilt tab is up even when it was chosen.
        if (const CAlliance* renamed = FindAlliance(event->GetId(78)))
            for (int32_t tab = 1; tab <= 3; ++tab)
                if (CountryTabFaction(tab) == renamed)
                    BuildTab(tab);
        return 0;
    }
    if (!GetSelectedCountry())
        SelectCountry(nullptr);
    int32_t r = 0;
    // Hands the event to an element only while nobody has claimed it, so the order of the calls
    // below is the order of precedence. Null elements are skipped.
    auto offer = [&](auto* element) {
        if (r == 0 && element) {
            const int32_t answer = element->HandleEvent(event);
            if (r == 0)
                r = answer;
        }
    };
    if (government->dialog) {
        // An appointment or a closing shows the country again, which rebuilds the portraits.
        r = government->HandleDialog(event);
        // r stays 1 after the rebuild, so the offer calls further down pass this event to nobody
        // else.
        if (r == 1)
            SelectCountry(GetSelectedCountry());
        else if (r == 0)
            offer(country_list);
    } else {
        offer(country_list);
    }
    if (country_list->selected) {
        const uint32_t id = static_cast<CCountryPlate*>(country_list->selected)->country_id;
        // Reacts only to a change. Without the comparison each event would rebuild the page and
        // close the action dialog while the player is using it.
        if (id != selected_country)
            SelectCountry(DiploCountryAt(id));
    }
    for (int32_t tab = 0; tab < 12; ++tab) {
        offer(filter_tabs[tab]);
        if (filter_tabs[tab]->clicked)
            SelectFilterTab(tab);
    }
    offer(own_shield);
    if (own_shield && own_shield->clicked) {
        country_list->ClearSelection();
        SelectCountry(nullptr);
    }
    // Read only now, because a country change above deletes the old rows and an earlier pointer
    // would dangle.
    auto* row = static_cast<CDiplomaticActionRow*>(action_list->selected);
    if (!row) {
        CloseDialog();
        offer(relation_list);
        offer(action_list);
    } else if (!row->available) {
        CloseDialog();
        offer(action_list);
    } else {
        // Selecting a different action replaces the open dialog, while the same action keeps its
        // dialog and whatever was entered there.
        if (!action_dialog || action_dialog->action_code != row->action_code) {
            CloseDialog();
            action_dialog = CreateDiplomaticActionDialog(row->action_code, selected_country);
        }
        // Some codes may yield no dialog; the list must then go on receiving events so that
        // another row can be picked.
        if (!action_dialog) {
            offer(action_list);
        } else {
            // Set anew before the event is handled, so that OK matches what the dialog can confirm
            // at this point.
            ok_button->Enable();
            if (!action_dialog->CanConfirm())
                ok_button->Disable();
            offer(action_dialog);
            // An answer of 1 performs the action at once, without the window's OK button. The
            // early return also skips the base window's handling.
            if (r == 1) {
                PerformAction(action_dialog->action_code);
                action_list->ClearSelection();
                CloseDialog();
                // Both buttons are shared by successive dialogs and are raised here so that the
                // next one does not start with a pressed button.
                ok_button->SetUp();
                cancel_button->SetUp();
                return 0;
            }
            if (action_dialog->UsesWindowButtons()) {
                offer(ok_button);
                offer(cancel_button);
                if (ok_button->clicked) {
                    PerformAction(action_dialog->action_code);
                    action_list->ClearSelection();
                    CloseDialog();
                    ok_button->SetUp();
                } else if (cancel_button->clicked) {
                    action_list->ClearSelection();
                    CloseDialog();
                    cancel_button->SetUp();
                }
            } else {
                // The buttons still follow the event, but their answers are ignored and r is left
                // alone.
                ok_button->HandleEvent(event);
                cancel_button->HandleEvent(event);
            }
            if (r == 0) {
                const uint16_t type = event->GetType();
                // The dialog may have been closed just above, hence the null check. A left click
                // on its area that nobody claimed is marked as used, so it does not reach the
                // action list. With the code 18 dialog open, the list gets no events at all.
                if (action_dialog && (type == _CKVEVT_MOUSELBUP_ || type == _CKVEVT_MOUSELBDOWN_) &&
                    action_dialog->HitTestPixel(MousePosition.x, MousePosition.y))
                    r = 3;
                else if (!action_dialog || action_dialog->action_code != 18)
                    offer(action_list);
            }
        }
    }
    // Portraits and politics respond only on the player's own country. They also receive r, which
    // tells them whether the event has been claimed. A politics change refreshes the whole page.
    if (Player() && selected_country == Player()->GetIndex()) {
        government->HandlePortraits(event, r, Player());
        if (politics->HandleEvent(event, r, Player()))
            Activate();
    }
    return CSidebarWindow::HandleEvent(event);
}

// Paints from back to front, so the government dialog, drawn last, covers everything else.
// Selecting a country first guarantees that shields and rows exist when a player does.
int32_t CDiplomacyWindow::Draw(int32_t argument)
{
    if (!GetSelectedCountry())
        Activate();
    const bool own = Player() && selected_country == Player()->GetIndex();
    background->DrawAt(96, 96);
    if (own)
        politics_frame->DrawAt(368, 400);
    else
        diplomacy_frame->DrawAt(368, 96);
    if (own_shield)
        own_shield->DrawAt(112, 112);
    country_list->SetTarget(CScreen::backBuffer);
    country_list->SetPosition(112, 256);
    country_list->Draw(0);
    for (int32_t tab = 0; tab < kCountryTabCount; ++tab) {
        int32_t px = 0, py = 0;
        CountryTabPlace(tab, px, py);
        filter_tabs[tab]->DrawAt(px, py);
    }
    government->Draw(GetSelectedCountry());
    politics->Draw(GetSelectedCountry(), own);
    action_list->SetTarget(CScreen::backBuffer);
    action_list->SetPosition(760, 112);
    action_list->Draw(0);
    // An open action dialog takes the place of the selected country's shield and relation summary,
    // which are drawn only without it.
    if (action_dialog) {
        action_dialog->DrawAt(376, 104);
        if (action_dialog->UsesWindowButtons()) {
            int32_t okX = 0, cancelX = 0, rowY = 0;
            ButtonRowFor(*action_dialog, okX, cancelX, rowY);
            ok_button->DrawAt(okX, rowY);
            cancel_button->DrawAt(cancelX, rowY);
        }
    } else {
        if (selected_shield)
            selected_shield->DrawAt(384, 112);
        if (relation_list) {
            relation_list->SetTarget(CScreen::backBuffer);
            relation_list->SetPosition(384, 212);
            relation_list->Draw(argument);
        }
    }
    government->DrawDialog(argument);
    return 0;
}

// Tests the elements from the front backwards, so an open dialog hides the tips of whatever lies
// behind it. The first element with a text wins.
const char* CDiplomacyWindow::GetTooltipText1(int32_t px, int32_t py)
{
    if (!GetSelectedCountry())
        return nullptr;
    if (action_dialog && action_dialog->HitTestPixel(px, py))
        return action_dialog->GetTooltip(px, py);
    if (government->dialog && government->dialog->HitTestPixel(px, py))
        return government->GetDialogTooltip(px, py, false);
    if (const char* text = government->GetPortraitTooltip(px, py, GetSelectedCountry(), false))
        return text;
    // The row is found by its selected flag, not from the coordinates. Once one is found its
    // explanation is returned even if null, and the elements below are not asked.
    if (action_list->ContainsPoint(px, py)) {
        for (auto* n = action_list->head; n; n = n->next)
            if (n->value->selected)
                return GetActionExplanation(static_cast<CDiplomaticActionRow*>(n->value)->action_code);
    }
    if (const char* text = politics->GetTooltip(px, py, GetSelectedCountry()))
        return text;
    if (politics->OnReminder(px, py))
        return TextDB.GetText("POLICY_SLIDER_REMINDER_TOOLTIP");
    if (country_list->ContainsPoint(px, py))
        return country_list->GetTooltipText1(px, py);
    return nullptr;
}

// Gives the second tooltip text, with true asking the government part for its second version.
// Unlike the first text, politics is asked before the government dialog, and portraits come last.
const char* CDiplomacyWindow::GetTooltipText2(int32_t px, int32_t py)
{
    if (action_dialog && action_dialog->HitTestPixel(px, py))
        return action_dialog->GetSecondTooltip(px, py);
    if (!GetSelectedCountry())
        return nullptr;
    if (const char* text = politics->GetSecondTooltip(px, py, GetSelectedCountry()))
        return text;
    if (government->dialog && government->dialog->HitTestPixel(px, py))
        return government->GetDialogTooltip(px, py, true);
    if (country_list->ContainsPoint(px, py))
        return country_list->GetTooltipText2(px, py);
    return government->GetPortraitTooltip(px, py, GetSelectedCountry(), true);
}

void RegisterDiplomacyPage()
{
    // The number must match the 22 that SelectCountry compares with sidebar_page. The maker
    // returns a new window whose ownership passes to its caller.
    RegisterSidebarPageMaker(22, [](CHumanCountry* o) -> CSidebarWindow* { return new CDiplomacyWindow(o); });
    RegisterProposalPopups();
}
