/*
 * Reads the header of the chosen game file and shows its nations as a row of shields, from which
 * the player picks one. Building the panel replaces the shared GlobalData.scenario, so the header
 * is reached through GetHeader, which gives null once another has taken its place. In a free
 * scenario the host can right-click a shield to open a chooser of other countries. The chooser
 * changes nothing itself: it queues a country change event, and the panel swaps the nation and its
 * shield when that event reaches it. In a network game the session's table also decides which
 * shields can be picked.
 */
#include "frontend/setup/ScenarioInfoPanel.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/TextUtilities.h"
#include "core/GameDate.h"
#include "core/StatementReader.h"
#include "country/CountryFactory.h"
#include "country/CountryPictures.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "frontend/FrontEndScreen.h"
#include "scenario/NationReplacementTable.h"
#include "frontend/UserConfig.h"
#include "frontend/setup/ScenarioPlate.h"
#include "frontend/setup/SetupFonts.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Visual.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "scenario/ScenarioInfo.h"
#include "scenario/ScenarioInfoCountry.h"
#include "scenario/ScenarioReader.h"
#include "ui/InputState.h"

namespace {

const char kShieldPalette[] = "shield palette.bmp";

bool InNetworkGame() { return DirectPlaySession && DirectPlaySession->isOpen; }

/** Some player other than the local one leads that country. */
bool HeldByAnother(int32_t country)
{
    // Outside an open session nobody else can hold a country.
    if (!InNetworkGame())
        return false;
    // The player count is bounded by the size of the slot array as well, so a larger count cannot
    // read past it.
    for (int i = 0; i < kSessionPlayerSlots && i < DirectPlaySession->playerCount; ++i) {
        const CPlayerSlot& slot = DirectPlaySession->players[i];
        if (slot.country == country && slot.playerId != DirectPlaySession->localPlayerId)
            return true;
    }
    return false;
}

// Without settings the answer is no, so a country held by another player is then closed.
bool SharedCountriesAllowed()
{
    return UserConfig && UserConfig->GetWord(kUserConfigSharedCountriesOffset) != 0;
}

// The shields made here do not spring back, so one that is down stays down while disabled.
void DisableShield(CButton* b)
{
    if (b->springs_back)
        b->SetUp();
    b->ShowDisabled();
    b->disabled = 1;
}

// HasNation is asked before the array is indexed, so an unknown country gives null instead of a
// bad read.
CScenarioInfoCountry* NationOf(ScenarioInfo* header, uint32_t country)
{
    return header && header->HasNation(country) ? header->nations[country] : nullptr;
}

}  // namespace

// A nation in the current header brings its own name and flag; the other countries take theirs
// from the general country tables. The name is a copy that the row owns and frees.
CCountryFlagRow::CCountryFlagRow(uint32_t countryId) : country(countryId)
{
    const CScenarioInfoCountry* nation = NationOf(GlobalData.scenario, countryId);
    country_name = NewTextCopy(nation ? nation->GetDisplayName() : GetCountryName(int32_t(countryId)));
    flag = new CVisual(GivenPicture(nation ? nation->GetFlagPicturePath() : GetCountryFlagFile(countryId)));
    // The flag picture holds 25 frames of 5 ticks each, 125 ticks for one pass.
    flag->SetFrameCount(25);
    flag->ticks_per_frame = 5;
    flag->SetPalette(GetPalette("flag palette.bmp"));
    target = CScreen::backBuffer;
}

CCountryFlagRow::~CCountryFlagRow()
{
    delete[] country_name;
    delete flag;
}

// The flag only needs the event for itself; the row answers 0 whatever the flag returned.
int32_t CCountryFlagRow::HandleEvent(CKVEvent* event) { return flag ? (flag->HandleEvent(event), 0) : 0; }

int32_t CCountryFlagRow::Draw(int32_t)
{
    CImage* image = target ? target : CScreen::backBuffer;
    if (!image)
        return 0;
    flag->SetTarget(image);
    flag->DrawAt(x, y);
    if (CBitmapFont* font = CFontRegistry::GetFont(kSetupSmallFont))
        font->DrawText(country_name, x + flag->GetWidth() + 10, y + 4, image,
                       highlighted ? RgbToPixel16(208, 232, 248) : RgbToPixel16(255, 255, 255));
    return 0;
}

// The present country comes first, then the selectable ones that have a valid number and no shield
// yet. With shields for 5 and 8, a chooser opened on 5 and selectable 5, 8 and 12, the rows are 5
// and 12.
CCountryChooser::CCountryChooser(uint32_t countryId, const CLinkedList<uint32_t>& selectable, CScenarioInfoPanel* owner)
    : CDrawable("countrychooser"), country(countryId), panel(owner)
{
    plate = new CVisual("gfx\\interface\\frontend\\plate.bmp");
    list = new CListBox(std::max(0, plate->GetWidth() - 6), std::max(0, plate->GetHeight() - 8), 0, 0);
    list->SetTarget(CScreen::backBuffer);
    list->AddTail(new CCountryFlagRow(countryId));
    for (auto* n = selectable.head; n; n = n->next)
        if (n->value != 0 && n->value < uint32_t(kScenarioNationSlots) && !(panel && panel->ShowsCountry(n->value)))
            list->AddTail(new CCountryFlagRow(n->value));
}

CCountryChooser::~CCountryChooser()
{
    delete list;
    delete plate;
}

// Answers 1 when the panel should delete the chooser: after a pick, or after a left click outside
// the plate, which changes nothing. The panel passes events on to an open chooser before looking
// at their type, so the chooser has to close before the queued change can be applied.
int32_t CCountryChooser::HandleEvent(CKVEvent* event)
{
    const int32_t answer = list->HandleEvent(event);
    if (auto* row = static_cast<CCountryFlagRow*>(list->selected)) {
        auto* change = new CKVEvent26(_CKVEVT_FRONTEND_COUNTRY_CHANGE_, kSystemReceiver);
        // The new country goes at 14 and the one it replaces at 18, as the panel reads them back.
        // Picking the first row sends the same country in both.
        change->SetCountryAt14(row->country);
        change->SetCountryAt18(country);
        change->SetU8At22(1);
        QueueEventBroadcast(change);
        return 1;
    }
    if (ui::EventType(event) == _CKVEVT_MOUSELBUP_ && !plate->HitTestPixel(ui::EventX(event), ui::EventY(event)))
        return 1;
    return answer;
}

int32_t CCountryChooser::Draw(int32_t)
{
    // Keeps the plate's right edge within 1020 of the screen's origin: a plate 200 wide starts at
    // 820 at most. Plate and list are placed only here, so the hit test in HandleEvent goes by the
    // place last drawn.
    const int32_t x0 = CFrontEndScreen::OriginX();
    if (x + plate->GetWidth() > x0 + 1020)
        x = x0 + 1020 - plate->GetWidth();
    plate->SetTarget(CScreen::backBuffer);
    plate->SetPosition(x, y);
    plate->Draw(0);
    list->SetPosition(x + 8, y + 8);
    list->Draw(0);
    return 0;
}

// The caller places the shield and owns it. Because it does not spring back, it stays down after a
// click and comes up on a second one.
CCountrySelectButton* CScenarioInfoPanel::MakeShield(const char* picture, int32_t countryId) const
{
    auto* shield = new CCountrySelectButton(GivenPicture(picture), countryId);
    shield->SetPalette(GetPalette(kShieldPalette));
    shield->springs_back = 0;
    if (HalfSize())
        shield->zoom_shift = 1;
    shield->SetTarget(CScreen::backBuffer);
    return shield;
}

// Takes the game's path without its extension. The shared tables, the scenario options and the old
// header are cleared before the reading, so a file that cannot be opened leaves a panel with no
// shields.
CScenarioInfoPanel::CScenarioInfoPanel(const char* gamePath) : CDrawable("scenarioinfo")
{
    std::fill(std::begin(NationReplacementTable), std::end(NationReplacementTable), 0u);
    path = NewTextCopy(gamePath);
    const std::string file = std::string(path) + ".kvg";
    ClearCountryTable();
    if (UserConfig)
        UserConfig->ClearScenarioOptions();
    // A file without a header must not show the last one's nations.
    delete GlobalData.scenario;
    GlobalData.scenario = nullptr;
    reader = new CStatementReader(file.c_str(), "r");
    // Makes at most three reading calls and stops early on -1 or -2.
    if (reader->lexer && reader->lexer->file)
        for (int i = 0; i < 3; ++i) {
            const int32_t r = ReadScenarioFile(*reader);
            if (r == -1 || r == -2)
                break;
        }
    // Kept to compare with the shared pointer later. The header belongs to GlobalData, and the
    // destructor does not delete it.
    header = GlobalData.scenario;
    const int32_t x0 = CFrontEndScreen::OriginX(), y0 = CFrontEndScreen::OriginY();
    if (header) {
        // The count comes from the file and is limited before it is used as an index range.
        nation_count = uint32_t(std::clamp(header->nationCount, 0, kScenarioNationSlots));
        const int32_t leftStep = HalfSize() ? kStep / 2 : kStep;
        int32_t left = kLeftX, right = kRightX;
        for (uint32_t i = 0; i < nation_count && shield_count_ < kMaxShields; ++i) {
            const uint32_t country = header->nationOrder[i];
            CScenarioInfoCountry* nation = NationOf(header, country);
            if (!nation)
                continue;
            CCountrySelectButton* shield = MakeShield(nation->GetShieldPicturePath(), int32_t(country));
            // The bottom nations are laid from the right edge inwards and the others from the
            // left, so two sides form with the versus picture between them. That picture is made
            // only when there is a bottom nation.
            if (nation->bottom) {
                shield->SetPosition(x0 + right, y0 + kShieldY);
                right -= kStep;
                if (!versus)
                    versus = new CVisual("gfx\\interface\\frontend\\vs.bmp");
            } else {
                shield->SetPosition(x0 + left, y0 + kShieldY);
                left += leftStep;
            }
            NationReplacementTable[i] = 0;
            shields[shield_count_++] = shield;
        }
        // Centres the picture in the gap left between the sides. With left at 200, right at 600
        // and a picture 40 wide it stands at 200 + (400 - 40) / 2 = 380. If the sides meet, the
        // gap counts as 0.
        if (versus) {
            versus->SetTarget(CScreen::backBuffer);
            versus->SetPosition(x0 + left + (std::max(0, right - left) - versus->GetWidth()) / 2, y0 + kShieldY);
        }
        // A saved game brings the rules it was played with.
        if (header->saved && UserConfig)
            for (int opt = 0; opt < 4; ++opt)
                if (header->options[opt] != -1)
                    UserConfig->SetWord(kGameOptionOffsets[opt], header->options[opt]);
    }
    border = new CVisual("gfx\\interface\\shield_border.bmp");
    border->SetTarget(CScreen::backBuffer);
}

CScenarioInfoPanel::~CScenarioInfoPanel()
{
    delete chooser;
    for (CCountrySelectButton*& shield : shields) {
        delete shield;
        shield = nullptr;
    }
    delete border;
    delete versus;
    delete reader;
    delete[] path;
}

// Compares the pointers without reading through the kept one, which may already be deleted once a
// newer panel has replaced the header.
ScenarioInfo* CScenarioInfoPanel::GetHeader() const { return GlobalData.scenario == header ? header : nullptr; }

// Gives -1 for an index out of range, so the result for an empty selection can be used as no
// country.
int32_t CScenarioInfoPanel::CountryAt(int32_t index) const
{
    return index >= 0 && index < shield_count_ && shields[index] ? shields[index]->country : -1;
}

bool CScenarioInfoPanel::ShowsCountry(uint32_t countryId) const
{
    for (int32_t i = 0; i < shield_count_; ++i)
        if (shields[i] && uint32_t(shields[i]->country) == countryId)
            return true;
    return false;
}

// A country without a shield, such as -1, clears the selection and raises the shields that are not
// disabled. When the shield is found, only that one is pressed and the others keep their state.
void CScenarioInfoPanel::SelectCountry(int32_t countryId)
{
    for (int32_t i = 0; i < shield_count_; ++i)
        if (shields[i] && shields[i]->country == countryId) {
            shields[i]->SetDown();
            selected = i;
            return;
        }
    for (int32_t i = 0; i < shield_count_; ++i)
        if (shields[i] && !shields[i]->disabled)
            shields[i]->SetUp();
    selected = -1;
}

// The lock is stored in the shield as well as applied, because HandleEvent enables unlocked
// shields again at each event in a network game.
void CScenarioInfoPanel::SetNationLocked(int32_t index, uint8_t flag)
{
    if (index < 0 || index >= shield_count_ || !shields[index])
        return;
    shields[index]->locked = flag;
    if (flag)
        DisableShield(shields[index]);
    else
        shields[index]->Enable();
}

// Swaps a nation in the header and then on screen. With shields for 5 and 8, a change of 5 to 12
// is taken, while 5 to 8 is refused because 8 is already shown, and 7 to 12 because 7 is not.
// Replacing a country by itself passes the check.
void CScenarioInfoPanel::ReplaceCountry(uint32_t newId, uint32_t oldId)
{
    ScenarioInfo* h = GetHeader();
    // From another machine: a country of the table, in place of a nation shown, never a second
    // shield of one already shown.
    if (!h || newId == 0 || newId >= uint32_t(kScenarioNationSlots) || !ShowsCountry(oldId) ||
        (newId != oldId && ShowsCountry(newId)))
        return;
    h->ReplaceNation(newId, oldId);
    const int32_t x0 = CFrontEndScreen::OriginX(), y0 = CFrontEndScreen::OriginY();
    const int32_t step = HalfSize() ? kStep / 2 : kStep;
    for (int32_t i = 0; i < shield_count_; ++i) {
        if (!shields[i] || uint32_t(shields[i]->country) != oldId)
            continue;
        const std::string picture = std::string("gfx\\map\\shields\\shield_") + GetCountryTag(newId) + ".bmp";
        delete shields[i];
        shields[i] = MakeShield(picture.c_str(), int32_t(newId));
        shields[i]->SetPosition(x0 + kLeftX + step * i, y0 + kShieldY);
        // The new shield is a fresh button that is not down, so the old selection no longer
        // applies and the player has to pick again.
        if (selected == i)
            selected = -1;
        // Records the new country under the shield's index; the constructor sets these entries to
        // 0.
        NationReplacementTable[i] = newId;
    }
}

// An open chooser takes each event first. Otherwise a country change is applied, then the shields
// are brought up to date with the locks and the session, and only then offered the event. Answers
// 3 when something was changed or picked.
int32_t CScenarioInfoPanel::HandleEvent(CKVEvent* event)
{
    if (chooser) {
        const int32_t answer = chooser->HandleEvent(event);
        // The chooser's 1 means only that it is finished; callers of the panel get 3 instead.
        if (answer == 1) {
            delete chooser;
            chooser = nullptr;
            return 3;
        }
        return answer;
    }
    const uint16_t type = ui::EventType(event);
    if (type == _CKVEVT_FRONTEND_COUNTRY_CHANGE_) {
        ReplaceCountry(event->GetU32(14), event->GetU32(18));
        return 3;
    }
    const bool network = InNetworkGame();
    const bool shared = SharedCountriesAllowed();
    // Runs before the click is tested, so a country another player has just taken cannot be picked
    // by this event. Without sharing, a shield closes while its country is held elsewhere and
    // opens again once it is given up. Off the network nothing is enabled here.
    for (int32_t i = 0; i < shield_count_; ++i) {
        CCountrySelectButton* shield = shields[i];
        if (!shield)
            continue;
        // A lock holds whatever the network says.
        if (shield->locked || (network && !shared && HeldByAnother(shield->country)))
            DisableShield(shield);
        else if (network)
            shield->Enable();
    }
    const int32_t mx = ui::EventX(event), my = ui::EventY(event);
    for (int32_t i = 0; i < shield_count_; ++i) {
        CCountrySelectButton* shield = shields[i];
        if (!shield || shield->disabled)
            continue;
        ScenarioInfo* h = GetHeader();
        // Only the host may replace nations, and only in a scenario marked free. This stands
        // before the shield's own handling, so the right click opens the chooser and does not
        // reach the shield.
        if (type == _CKVEVT_MOUSERBUP_ && IsHost() && h && h->free && shield->HitTestPixel(mx, my)) {
            delete chooser;
            CPoint at{};
            shield->GetScreenPosition(&at);
            chooser = new CCountryChooser(uint32_t(shield->country), h->selectable, this);
            chooser->SetPosition(at.x + 24, at.y + 24);
            return 3;
        }
        if (shield->HandleEvent(event) == 0)
            continue;
        // Keeps one shield down at a time: a pressed one raises the others that are not disabled.
        // Clicking the selected shield again brings it up and leaves no selection.
        if (shield->IsDown()) {
            for (int32_t j = 0; j < shield_count_; ++j)
                if (j != i && shields[j] && !shields[j]->disabled)
                    shields[j]->SetUp();
            selected = i;
        } else {
            selected = -1;
        }
        return 3;
    }
    return 0;
}

// The selected shield is held back until its border is drawn, so that it lies on top of the border
// and its neighbours.
int32_t CScenarioInfoPanel::Draw(int32_t)
{
    for (int32_t i = 0; i < shield_count_; ++i)
        if (i != selected && shields[i])
            shields[i]->Draw(0);
    if (versus)
        versus->Draw(0);
    const int32_t x0 = CFrontEndScreen::OriginX(), y0 = CFrontEndScreen::OriginY();
    CImage* image = CScreen::backBuffer;
    if (CBitmapFont* big = CFontRegistry::GetFont("eurostilecond24bold.bmp"); big && image) {
        big->DrawTextAlt(GlobalData.scenarioName, x0 + 288, y0 + 32, image, RgbToPixel16(255, 255, 255));
        ScenarioInfo* h = GetHeader();
        CBitmapFont* small = CFontRegistry::GetFont(kSetupSmallFont);
        if (h && h->saved && small) {
            char date[128], text[140];
            // The date takes at most 127 characters, so with two brackets and the end mark it
            // needs 130 of the 140.
            FormatGameDate(date, sizeof date, h->startdate);
            std::snprintf(text, sizeof text, "(%s)", date);
            small->DrawText(text, x0 + 288 + big->GetTextWidth(GlobalData.scenarioName) + 20, y0 + 40, image,
                            RgbToPixel16(255, 255, 255));
        }
    }
    if (selected >= 0 && selected < shield_count_ && shields[selected]) {
        CCountrySelectButton* shield = shields[selected];
        // The border shrinks with the shield, and its inset halves from 4 to 2 at half size so
        // that it still surrounds it.
        border->zoom_shift = shield->zoom_shift;
        const int32_t inset = HalfSize() ? 2 : 4;
        border->SetPosition(shield->x - inset, shield->y - inset);
        border->Draw(0);
        shield->Draw(0);
    }
    // Drawn last because it opens over the shields.
    if (chooser)
        chooser->Draw(0);
    return 0;
}
