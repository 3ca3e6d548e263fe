/*
 * Runs the sidebar page on which the player picks a country, picks an espionage mission toward it
 * and has the request sent. A new country goes through SelectCountry, which rebuilds everything
 * that depends on it; an enabled mission row makes HandleEvent open a dialog, and a confirmed
 * dialog ends in PostMission, which rolls the outcome and sends the events. The handlers, Draw and
 * the tooltips share selected_country, the mission list's selection and mission_dialog, and the
 * last two must be cleared together. The research list is made in Activate, not in the
 * constructor, so the code here tests it for null.
 */
#include "windows/intelligence/IntelligenceWindow.h"

#include <cstring>
#include <string>

#include "core/Format.h"
#include "core/GameSettings.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/ResourceIndex.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "country/espionage/EspionageEvents.h"
#include "database/MiscConstants.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/InputEvent.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "platform/RandomSource.h"
#include "ui/SidebarPageMakers.h"
#include "ui/TextButton.h"
#include "windows/diplomacy/DiplomacyWindow.h"
#include "windows/diplomacy/RelationRows.h"
#include "windows/intelligence/SpyActionDialog.h"
#include "windows/units/PopupMenu.h"
#include "database/Minister.h"

namespace {

/** An alliance's name was set; the catalogue gives the type no name. */
constexpr uint16_t kIntelAllianceRenamed = 216;
constexpr const char* kIntelFont = "eurostilecond14.bmp";
constexpr const char* kIntelBoldFont = "eurostilecond14bold.bmp";

uint16_t IntelOrange() { return RgbToPixel16(255, 189, 0); }
uint16_t IntelWhite() { return RgbToPixel16(255, 255, 255); }

/** The name keys of the missions 0..10. */
const char* const kMissionNames[11] = {"SPY_STEAL_TECH",        "SPY_MINISTER_ASSASSINATION", "SPY_SMEAR_CAMPAIGN",
                                       "SPY_COUP",              "SPY_SABOTAGE_INDUSTRY",      "SPY_NUCLEAR_SABOTAGE",
                                       "SPY_FOUND_PARTISANS",   "SPY_MASSMEDIA",              "SPY_DISRUPT_TECHTEAM",
                                       "SPY_INCREASE_INTELLIGENCE_FOUNDING", "SPY_COUNTER_ESPIONAGE"};

// Gives null for an id at or past the table's end, and the unsigned compare also catches a
// negative number that was converted to an id. Callers test the result.
CCountry* IntelCountryAt(uint32_t id) { return id < uint32_t(kCountryTableSize) ? CountryTable[id] : nullptr; }

void DeleteIntelRows(CListBox* list)
{
    if (!list)
        return;
    list->DeleteRows();
}

// Reads as 0 before the settings exist, which leaves the targets tab of SelectFilterTab empty.
int32_t UserWord(int offset) { return GameSettings ? GameSettings->GetWord(offset) : 0; }

}  // namespace

// Asks HumanCountry rather than a window's owner, so the mission dialogs can call it without
// knowing the window. The figure is passed on unchanged; DrawChance is what raises a negative one
// to 0.
int32_t PlayerSpyChance(uint32_t code, uint32_t target)
{
    const CCountry* player = HumanCountry.get();
    return player ? player->GetEspionageChance(code, int32_t(target)) : 0;
}

// --- A mission row ---

CSpyActionRow::CSpyActionRow(uint32_t missionCode, const char* name, uint32_t toward, bool isEnabled,
                             CListBox* owningList)
    : code(missionCode), enabled(isEnabled ? 1 : 0), target(toward), list(owningList)
{
    // At most 127 characters are copied into a buffer that starts out zeroed, so the last byte
    // stays 0 and a longer name is cut, not left unterminated.
    std::strncpy(text, name ? name : "", sizeof text - 1);
    // Each row owns its picture and deletes it in the destructor, which is why the class forbids
    // copying.
    highlight = new CVisual("gfx\\interface\\hl_diplomaticaction.bmp");
}

CSpyActionRow::~CSpyActionRow() { delete highlight; }

int32_t CSpyActionRow::Draw(int32_t argument)
{
    (void)argument;
    // The highlight goes down before the text, which would otherwise be covered by it.
    if (list && list->selected == this) {
        highlight->SetTarget(CScreen::backBuffer);
        highlight->DrawAt(x, y);
    }
    // Being disabled wins over being selected: a selected row that is not enabled stays grey.
    const uint16_t colour = !enabled ? RgbToPixel16(128, 128, 128) : selected ? IntelWhite() : RgbToPixel16(255, 198, 0);
    if (CBitmapFont* font = CFontRegistry::GetFont(kIntelFont))
        font->DrawTextAlt(text, x, y, CScreen::backBuffer, colour);
    return 0;
}

// --- The page ---

CIntelligenceWindow::CIntelligenceWindow(CHumanCountry* newOwner) : CSidebarWindow(newOwner)
{
    BuildPanel();
    // The project's background is a true-colour picture: it takes no palette.
    background = new CVisual("gfx\\interface\\bg_intelligence.bmp");
    mission_list = new CListBox(152, 264, 0, 0);
    country_list = new CListBox(224, 456, 0, 0);
    // Fills all twelve slots; HandleEvent later reads each button's clicked flag without testing
    // the pointer.
    for (int32_t tab = 0; tab < 12; ++tab)
        BuildTab(tab);
    CBitmapFont* bold = CFontRegistry::GetFont(kIntelBoldFont);
    ok_button = new CTextButton(TextDB.GetText("OK"), bold, 64);
    ok_button->id = 13;
    cancel_button = new CTextButton(TextDB.GetText("CANCEL"), bold, 64);
    cancel_button->id = 14;
    intelligence_frame = new CVisual("gfx\\interface\\frame_Intelligence.bmp");
    diplomacy_frame = new CVisual("gfx\\interface\\frame_diplomacy.bmp");
    report_list = new CListBox(304, 292, 0, 0);
    // The report and notice lists are placed once, here, while the mission and country lists get
    // their position on every Draw.
    report_list->SetPosition(379, 409);
    notice_list = new CListBox(304, 312, 0, 0);
    notice_list->SetPosition(379, 412);
    if (CBitmapFont* f = CFontRegistry::GetFont(kIntelBoldFont))
        notice_list->font = f;
    for (CListBox* l : {mission_list, country_list, report_list, notice_list})
        l->SetTarget(CScreen::backBuffer);
    for (CVisual* v : {background, intelligence_frame, diplomacy_frame, static_cast<CVisual*>(ok_button),
                       static_cast<CVisual*>(cancel_button)})
        v->SetTarget(CScreen::backBuffer);
}

CIntelligenceWindow::~CIntelligenceWindow()
{
    if (research_plates) {
        research_plates->ForgetSelection();
        DeleteIntelRows(research_plates);
        delete research_plates;
    }
    CloseDialog();
    DeletePanel();
    // Deleting a list is not relied on to delete its rows, so the rows go first and the list after
    // them.
    for (CListBox* l : {mission_list, country_list, report_list, notice_list}) {
        DeleteIntelRows(l);
        delete l;
    }
    for (CButton*& tab : filter_tabs)
        delete tab;
    delete ok_button;
    delete cancel_button;
    delete relation_list;
    delete own_shield;
    delete selected_shield;
    delete background;
    delete intelligence_frame;
    delete diplomacy_frame;
}

void CIntelligenceWindow::BuildTab(int32_t tab)
{
    // Serves both the first build, where the slot is null and delete does nothing, and a rebuild
    // after an alliance event. The old button is gone afterwards, so no pointer to it may be kept
    // across the call.
    delete filter_tabs[tab];
    filter_tabs[tab] = MakeCountryTab(tab, nullptr);
}

// Callers need not check whether a dialog is open, since deleting null does nothing. The reset to
// null matters: a null mission_dialog is how Draw, HandleEvent and the tooltips know that none is
// open.
void CIntelligenceWindow::CloseDialog()
{
    delete mission_dialog;
    mission_dialog = nullptr;
}

CCountry* CIntelligenceWindow::Player() const { return owner; }

CCountry* CIntelligenceWindow::GetSelectedCountry() const { return IntelCountryAt(selected_country); }

void CIntelligenceWindow::Activate()
{
    if (research_plates) {
        // The selection is dropped while the rows still exist, then the rows go, then the list.
        research_plates->ForgetSelection();
        DeleteIntelRows(research_plates);
        delete research_plates;
    }
    // The new list must be in place before SelectCountry below, which refills it through
    // RefillResearchPlates.
    research_plates = new CListBox(220, 300, 0, 0);
    research_plates->SetTarget(CScreen::backBuffer);
    CCountry* chosen = nullptr;
    // Coming from page 22, the country already stored here is kept, because SetCountry can change
    // it while this page is hidden. From any other page the province selection decides.
    if (owner && owner->previous_page == 22)
        chosen = GetSelectedCountry();
    else
        chosen = CountryOfSelectedProvince();
    delete own_shield;
    own_shield = Player() ? new CCountryShieldPlate(Player()->GetIndex()) : nullptr;
    // The country comes before the tab: SelectFilterTab hands selected_country to the fill of the
    // country list, so the reverse order would fill it with the previous id.
    SelectCountry(chosen);
    SelectFilterTab(0);
    // Cleared only after CountryOfSelectedProvince has been asked above, so one selection does not
    // decide a later visit as well.
    MapSelectedProvince = 0;
}

// Moves the whole page to another country. The objects made for the previous country are owned
// here and are deleted before their replacements are built, so this can be called any number of
// times.
void CIntelligenceWindow::SelectCountry(CCountry* country)
{
    if (!country)
        country = Player();
    // Stored before the two refills, which are passed no country. Without a player the id falls
    // back to 0 and no shield is made.
    selected_country = country ? country->GetIndex() : 0;
    RefillResearchPlates();
    delete selected_shield;
    selected_shield = country ? new CCountryShieldPlate(selected_country) : nullptr;
    // The list's selection follows, so that the next event does not show its old row again.
    SelectCountryPlate(country_list, selected_country);
    // Only the visible page passes the country on, so the two pages never answer each other.
    if (owner && owner->sidebar_page == 23)
        if (CSidebarWindow* diplomacy = owner->GetSidebarWindow(22); diplomacy && diplomacy != this)
            diplomacy->SetCountry(country);
    delete relation_list;
    relation_list = BuildRelationSummary(selected_country);
    RefillSpyReport();
}

std::vector<uint32_t> CIntelligenceWindow::ListedCountries() const { return CountryPlateIds(*country_list); }

void CIntelligenceWindow::SelectFilterTab(int32_t tab)
{
    if (tab < 0 || tab >= kCountryTabCount)
        return;
    chosen_tab = tab;
    // All buttons are raised before the chosen one is pressed, so that one tab at a time looks
    // pressed.
    for (CButton* b : filter_tabs)
        b->SetUp();
    filter_tabs[tab]->SetDown();
    // The targets tab: the countries of the player's espionage settings while they are switched on.
    const CCountry* player = Player();
    FillCountryPlates(country_list, selected_country, [&](const CCountry& c) {
        if (tab != kCountryTargetsTab)
            return PassesCountryTab(player, c, tab);
        // On the targets tab a country needs an entry in the player's espionage preferences and
        // the user setting switched on; the player's own country is left out even if it has an
        // entry.
        const uint32_t id = c.GetIndex();
        return owner && player && id != player->GetIndex() && UserWord(kUserConfigSpyOffset) != 0 &&
               owner->ai_prefs.spyprefs.GetCountryEntry(id, false) != nullptr;
    });
}

std::vector<uint32_t> CIntelligenceWindow::OfferedMissions() const
{
    std::vector<uint32_t> codes;
    for (auto* n = mission_list->head; n; n = n->next)
        codes.push_back(static_cast<CSpyActionRow*>(n->value)->code);
    return codes;
}

std::vector<bool> CIntelligenceWindow::OpenMissions() const
{
    std::vector<bool> open;
    for (auto* n = mission_list->head; n; n = n->next)
        open.push_back(static_cast<CSpyActionRow*>(n->value)->enabled != 0);
    return open;
}

// Explains one mission toward the shown country; the first matching case wins: no spies there, a
// date still to wait for, too little money, and otherwise the mission's own text with its cost.
// Code 9 skips the spy check and is the only one that meets the date check.
const char* CIntelligenceWindow::GetMissionExplanation(uint32_t code)
{
    CCountry* player = Player();
    CCountry* shown = GetSelectedCountry();
    // The bound of 10 also protects the index into kMissionNames further down.
    if (code > 10 || !player || !shown || !player->GetDiplomacy())
        return nullptr;
    // Static, so the returned pointer outlives the call; the next call overwrites the text.
    static char text[1024];
    const uint32_t target = shown->GetIndex();
    const float cost = player->GetDiplomacy()->GetSpyActionCost(code, 0, target);
    const float money = player->stockpile[kResourceMoney];
    if (code != 9 && player->GetEspionageChance(12, int32_t(target)) == 0) {
        FormatText(text, sizeof text, TextDB.GetText("DIPROL_NO_SPY"), double(cost));
        return text;
    }
    if (code == 9 && target < uint32_t(kCountryTableSize) && player->country_dates[target].IsAfter(Today())) {
        char date[128];
        FormatGameDateAlt(date, player->country_dates[target]);
        FormatText(text, sizeof text, "%s\n%s", TextDB.GetText("SPY_NO_INSTANT"), date);
        return text;
    }
    // A cost of 0 never blocks a mission, even when the stockpile is below zero. Having exactly
    // the cost is enough: 10 against a cost of 10 passes.
    if (cost > 0.0f && money < cost) {
        FormatText(text, sizeof text, TextDB.GetText("DIPROL_COST"), double(cost));
        return text;
    }
    char roll[128];
    // The text key is the mission's name plus a suffix: code 3 looks up SPY_COUP_ROLL.
    FormatText(roll, sizeof roll, "%s_ROLL", kMissionNames[code]);
    FormatText(text, sizeof text, "%s\n \n%s: %.f", TextDB.GetText(roll), TextDB.GetText("RESOURCE_MONEY"), double(cost));
    return text;
}

void CIntelligenceWindow::PostMission(uint32_t code, uint32_t area, uint32_t position)
{
    CCountry* player = Player();
    const uint32_t target = selected_country;
    // Six draws whatever follows, so that what this screen shows keeps its sequence.
    plat::COwnRandomSource& random = plat::PresentationRandom();
    // The first of the six draws decides success. Only a raw 0 is replaced by 1; a draw of 100
    // still leaves 0 at the modulo below.
    int32_t roll = random.Next();
    if (roll == 0)
        roll = 1;
    random.Next();
    // The draw before this one is thrown away, so the third of the six decides the undetected
    // flag. Removing an unused draw would shift every later number of the sequence.
    const int32_t second = random.Next();
    for (int i = 0; i < 3; ++i)
        random.Next();
    // Tested only after the draws, so the sequence moves on by six even when nothing is sent.
    if (!player || !IntelCountryAt(target))
        return;
    const uint32_t self = player->GetIndex();
    // A draw of 1234 leaves 34: a chance of 35 succeeds, a chance of 34 fails.
    uint8_t success = roll % 100 < player->GetEspionageChance(code, int32_t(target)) ? 1 : 0;
    // The draw is mapped to 1..100 and must exceed the constant. With a constant of 30, a draw of
    // 229 gives 30 and the flag stays 0, while 230 gives 31 and sets it.
    uint8_t flag2 = second % 100 + 1 > GameConstants.intelligence.integer[2] ? 1 : 0;
    // A successful mission 9 is always sent as undetected, whatever the third draw gave.
    if (success && code == 9)
        flag2 = 1;
    // Every request made in one call shares the actor, area and position; only the type, the
    // addressee and the three flags differ.
    auto send = [&](uint16_t type, uint32_t to, uint8_t s, uint8_t f, uint8_t mission) {
        CSpyAction request;
        request.type = type;
        request.target = to;
        request.actor = self;
        request.success = s;
        request.undetected = f;
        request.mission = mission;
        request.area = area;
        request.position = position;
        SendEventNowHostOrClient(MakeSpyActionEvent(request, CObjectId(2, 10)));
    };
    // Toward the own country only codes 9 and 10 send anything. Code 9 goes out as a success
    // without regard to the roll, and code 10 sends two requests, of which only the second carries
    // the rolled flags.
    if (target == self) {
        if (code == 10) {
            send(455, self, 0, 0, 0);
            send(463, target, success, flag2, 1);
        } else if (code == 9) {
            send(450, self, 1, 1, 0);
        }
    } else {
        // Indexed by mission code, so the order must match kMissionNames: code 3 sends type 461. A
        // code above 10 is sent as 450, the type of code 9.
        static const uint16_t kRequestTypes[11] = {456, 462, 451, 461, 452, 458, 453, 454, 457, 450, 455};
        const uint16_t type = code <= 10 ? kRequestTypes[code] : 450;
        const uint8_t mission = code == 9 || code == 10 ? 1 : 0;
        send(type, target, success, flag2, mission);
        if (code == 10)
            send(463, target, success, flag2, 1);
    }
    // Looked up again because the table may have changed while the requests were sent. If the
    // country is gone, Activate chooses another one and rebuilds the page.
    if (!IntelCountryAt(target))
        Activate();
}

// Picks the row by the dialog's height: 301 to 349 gives 409, above 350 gives 523, and the rest,
// with 300 and 350 themselves, gives 354. The wide layout moves OK to 844 in that last case only;
// a height of 320 keeps it at 660.
void CIntelligenceWindow::ButtonRowFor(int32_t height, bool wide, int32_t& okX, int32_t& cancelX, int32_t& rowY)
{
    cancelX = 400;
    okX = 660;
    if (height > 300 && height < 350) {
        rowY = 409;
    } else if (height > 350) {
        rowY = 523;
    } else {
        rowY = 354;
        okX = wide ? 844 : 660;
    }
}

// Passes the event through the page's elements in a fixed order, with r as the running result: 0
// means that nobody has taken it, 1 from a dialog means confirmed, and 3 marks it as used up here.
int32_t CIntelligenceWindow::HandleEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    const uint16_t type = event->GetType();
    if (type == kIntelAllianceRenamed) {
        // The null test is needed: a null alliance would equal the faction of any tab for which
        // CountryTabFaction gives null.
        if (const CAlliance* renamed = FindAlliance(event->GetId(78)))
            for (int32_t tab = 1; tab <= 3; ++tab)
                if (CountryTabFaction(tab) == renamed)
                    BuildTab(tab);
        return 0;
    }
    // Results for the player's country, handed on by its handlers.
    if (type == kSpyEventFirst) {
        RefillResearchPlates();
        return 0;
    }
    if (type == kSpyEventDate) {
        RefillSpyReport();
        return 0;
    }
    // The shown country may have left the table since the last event, so a valid one is chosen
    // before the code below uses selected_country.
    if (!GetSelectedCountry()) {
        SelectCountry(nullptr);
        ResetPanel();
    }
    int32_t r = country_list->HandleEvent(event);
    if (country_list->selected) {
        const uint32_t id = static_cast<CCountryPlate*>(country_list->selected)->country_id;
        // Compares ids instead of watching for a click, so any change of the list's selection is
        // followed. SelectCountry brings both into line, so the next event finds them equal.
        if (id != selected_country) {
            SelectCountry(IntelCountryAt(id));
            ResetPanel();
        }
    }
    // The first element to take the event ends the round: once r is not 0, later elements do not
    // see it.
    auto offer = [&](auto* element) {
        if (r == 0 && element)
            r = element->HandleEvent(event);
    };
    if (research_plates && research_plates->head)
        offer(research_plates);
    for (int32_t tab = 0; tab < 12; ++tab) {
        offer(filter_tabs[tab]);
        if (filter_tabs[tab]->clicked)
            SelectFilterTab(tab);
    }
    // The report is rebuilt once, when the intelligence on the shown country runs out.
    if (CCountry* player = Player(); player && selected_country < uint32_t(kCountryTableSize)) {
        const bool expired = Today().IsAfter(player->country_dates[selected_country]);
        // Only the step from valid to expired refills the report. A change of country needs
        // nothing here, as SelectCountry has already refilled it.
        if (!report_expired && expired)
            RefillSpyReport();
        report_expired = expired;
    }
    offer(own_shield);
    if (own_shield && own_shield->clicked) {
        country_list->ClearSelection();
        SelectCountry(nullptr);
        ResetPanel();
    }
    // The list's selection is what keeps a dialog open. Every path that closes one after an answer
    // must also clear the selection, or the next event would open the dialog again.
    auto* row = static_cast<CSpyActionRow*>(mission_list->selected);
    if (row && row->enabled) {
        // When the player selects another mission, the old dialog goes and the new one is made
        // within the same event.
        if (mission_dialog && mission_dialog->action != row->code)
            CloseDialog();
        if (!mission_dialog)
            mission_dialog = CreateSpyActionDialog(row->code, selected_country);
        if (mission_dialog) {
            ResetPanel();
            // The button's state is worked out afresh on each event: enabled first, then disabled
            // by whichever condition applies.
            ok_button->Enable();
            if (!mission_dialog->CanConfirm())
                ok_button->Disable();
            // An assassination needs a chosen post below 10 that is held by a minister with a
            // personality set; otherwise OK stays disabled.
            if (mission_dialog->action == 1) {
                const uint32_t p = mission_dialog->GetSelectedPosition();
                const CCountry* t = mission_dialog->GetTargetCountry();
                const auto* minister = p < 10 && t ? dynamic_cast<const CMinister*>(t->GetMinister(p)) : nullptr;
                if (!minister || !minister->personality)
                    ok_button->Disable();
            }
            // Read before the dialog's handler may close it.
            const uint32_t area = mission_dialog->GetSelectedArea();
            const uint32_t position = mission_dialog->GetSelectedPosition();
            const uint32_t code = mission_dialog->action;
            // The dialog sees the event even if an earlier element took it, but its answer counts
            // only while r is still 0.
            const int32_t answer = mission_dialog->HandleEvent(event);
            if (r == 0)
                r = answer;
            // A result of 1 sends the mission without the OK button. It is turned into 3 so that
            // the mission and report lists below leave the event alone.
            if (r == 1) {
                PostMission(code, area, position);
                mission_list->ClearSelection();
                CloseDialog();
                r = 3;
            } else if (mission_dialog && mission_dialog->UsesWindowButtons()) {
                offer(ok_button);
                offer(cancel_button);
                if (ok_button->clicked && !ok_button->disabled) {
                    PostMission(code, area, position);
                    mission_list->ClearSelection();
                    CloseDialog();
                    ok_button->SetUp();
                } else if (cancel_button->clicked) {
                    mission_list->ClearSelection();
                    CloseDialog();
                    cancel_button->SetUp();
                }
            }
            // A mouse button event on the dialog's own pixels counts as taken, so the lists lying
            // under it do not react. The pointer is tested again because OK or CANCEL may just
            // have closed the dialog.
            if (r == 0 && mission_dialog && (type == _CKVEVT_MOUSELBUP_ || type == _CKVEVT_MOUSELBDOWN_) &&
                mission_dialog->HitTestPixel(MousePosition.x, MousePosition.y))
                r = 3;
        }
    } else if (row) {
        CloseDialog();
    } else {
        CloseDialog();
        offer(relation_list);
    }
    // The list handles the click after the dialog code has run, so a newly selected row gets its
    // dialog on the next event, not on this one.
    if (r == 0)
        mission_list->HandleEvent(event);
    // Receives r by reference, so the panel can take the event away from the report list.
    HandlePanel(event, r);
    if (r == 0)
        report_list->HandleEvent(event);
    // The base class sees every event that gets this far, and its answer is returned; r itself
    // stays inside this method.
    return CSidebarWindow::HandleEvent(event);
}

int32_t CIntelligenceWindow::Draw(int32_t argument)
{
    (void)argument;
    // Also covers a country that left the table between events: Activate picks a new one before
    // anything is drawn.
    if (!GetSelectedCountry())
        Activate();
    CCountry* player = Player();
    CCountry* shown = GetSelectedCountry();
    const bool own = player && shown == player;
    background->DrawAt(96, 96);
    if (own)
        intelligence_frame->DrawAt(368, 400);
    else
        diplomacy_frame->DrawAt(368, 96);
    if (own_shield)
        own_shield->DrawAt(112, 112);
    country_list->SetPosition(112, 256);
    country_list->Draw(0);
    for (int32_t tab = 0; tab < kCountryTabCount; ++tab) {
        int32_t px = 0, py = 0;
        CountryTabPlace(tab, px, py);
        filter_tabs[tab]->DrawAt(px, py);
    }
    if (research_plates && research_plates->head) {
        research_plates->SetPosition(712, 409);
        research_plates->Draw(0);
    }
    report_list->centred = 0;
    report_list->Draw(0);
    notice_list->centred = 1;
    notice_list->Draw(0);
    mission_list->SetPosition(760, 116);
    mission_list->Draw(0);
    // The panel's controls are moved away on every frame and only DrawPanel brings them back. With
    // a dialog open the method returns before that, so they stay hidden.
    HidePanel();
    if (player && shown && !own && player->GetDiplomacy()) {
        CBitmapFont* font = CFontRegistry::GetFont(kIntelFont);
        if (font) {
            font->DrawTextAlt("\\%%", 882, 103, CScreen::backBuffer, IntelOrange());
            font->DrawTextRightAlt("$", 914, 103, CScreen::backBuffer, IntelOrange());
            char value[32];
            // The figures start at the mission list's top, 116, and step by 20, the height of a
            // CSpyActionRow; code 3 lands at 176. They line up only while the list begins with
            // codes 0 to 8 in that order.
            for (uint32_t k = 0; k <= 8; ++k) {
                const int32_t rowY = 116 + 20 * int32_t(k);
                FormatText(value, sizeof value, "%d", PlayerSpyChance(k, selected_country));
                font->DrawTextRightAlt(value, 890, rowY, CScreen::backBuffer, IntelWhite());
                FormatText(value, sizeof value, "%.0f",
                           double(player->GetDiplomacy()->GetSpyActionCost(k, 0, selected_country)));
                font->DrawTextRightAlt(value, 920, rowY, CScreen::backBuffer, IntelWhite());
            }
        }
    }
    if (mission_dialog) {
        mission_dialog->SetTarget(CScreen::backBuffer);
        mission_dialog->DrawAt(376, 104);
        if (mission_dialog->UsesWindowButtons()) {
            int32_t okX = 0, cancelX = 0, rowY = 0;
            ButtonRowFor(mission_dialog->GetHeight(), mission_dialog->UsesWideButtonLayout(), okX, cancelX, rowY);
            ok_button->DrawAt(okX, rowY);
            cancel_button->DrawAt(cancelX, rowY);
        }
        return 0;
    }
    DrawPanel();
    return 0;
}

// Asks from the top layer down: the dialog's own pixels, the mission list, the country list, then
// the dialog once more for points beside it, and the panel only when no dialog is open.
const char* CIntelligenceWindow::GetTooltipText1(int32_t px, int32_t py)
{
    CCountry* player = Player();
    CCountry* shown = GetSelectedCountry();
    if (!shown)
        return nullptr;
    if (mission_dialog && mission_dialog->HitTestPixel(px, py))
        return mission_dialog->GetTooltip(px, py);
    if (mission_list->ContainsPoint(px, py)) {
        // While the date for a foreign country lies ahead, the whole mission list shows that date,
        // whichever row the pointer is on.
        if (player && shown != player && player->country_dates[selected_country].IsAfter(Today())) {
            static char waiting[2048];
            char date[128];
            FormatGameDateAlt(date, player->country_dates[selected_country]);
            FormatText(waiting, sizeof waiting, "%s\n%s", TextDB.GetText("SPY_NO_INSTANT"), date);
            return waiting;
        }
        // Explains the selected mission, not the one under the pointer. With nothing selected the
        // loop finds no match and the tests below go on.
        for (auto* n = mission_list->head; n; n = n->next)
            if (n->value == mission_list->selected)
                return GetMissionExplanation(static_cast<CSpyActionRow*>(n->value)->code);
    }
    if (country_list->ContainsPoint(px, py))
        return country_list->GetTooltipText1(px, py);
    if (mission_dialog)
        return mission_dialog->GetTooltip(px, py);
    return PanelTooltip(px, py, false);
}

const char* CIntelligenceWindow::GetTooltipText2(int32_t px, int32_t py)
{
    if (mission_dialog && mission_dialog->HitTestPixel(px, py))
        return mission_dialog->GetSecondTooltip(px, py);
    if (!GetSelectedCountry())
        return nullptr;
    if (country_list->ContainsPoint(px, py))
        return country_list->GetTooltipText2(px, py);
    return PanelTooltip(px, py, true);
}

void RegisterIntelligencePage()
{
    // The number must stay equal to the 23 that SelectCountry compares sidebar_page with.
    RegisterSidebarPageMaker(23, [](CHumanCountry* o) -> CSidebarWindow* { return new CIntelligenceWindow(o); });
}
