/*
 * Runs the ledger as a book: it builds the pages, turns between them, passes events, clicks and
 * tooltips to the current one, and carries the history through a saved game. The state that steers
 * it is `current` and the global `ledgerReady`, which goes up after a page's Fill and down after
 * its Clear; drawing and input handling wait for it. GetPage finds nothing until BuildPages has
 * run, so saving and loading build the pages themselves, while the other paths accept a null page.
 */
#include "ledger/LedgerWindow.h"

#include "core/TextDB.h"
#include "country/CountryTags.h"
#include "engine/EventTypes.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "ledger/charts/MaintenancePages.h"
#include "ledger/history/LedgerHistoryLogPage.h"
#include "ledger/forces/LedgerLeaderPages.h"
#include "ledger/forces/LedgerUnitListPages.h"
#include "ledger/forces/LedgerUnitStatsPages.h"
#include "ledger/forces/LedgerValuePages.h"
#include "ledger/history/LedgerHistoryPage.h"
#include "scenario/GameSession.h"
#include "ledger/pages/LedgerBattlePages.h"
#include "ledger/pages/LedgerEconomyPages.h"
#include "ledger/pages/LedgerForcePages.h"
#include "ledger/pages/LedgerNuclearStrikePage.h"
#include "ledger/pages/LedgerVictoryConvoyPages.h"
#include "scenario/ScriptHelpers.h"
#include "ui/Button.h"
#include "ui/InputState.h"
#include "ui/input/DropDown.h"

uint8_t ledgerReady = 0;

namespace {

/** The title keys of the pages, in book order. */
constexpr const char* kPageTitleKeys[CLedgerWindow::kPageCount] = {
    "EYR_VPCOUNTRY",
    "EYR_VPPROVS",
    "EYRPROVINCE",
    "EYRRESOURCE",
    "EYRCONVOY",
    "EYRLANDVAL",
    "EYRNAVYVAL",
    "EYRAIRVAL",
    "EYR_LAND_BRIG",
    "EYR_NAVAL_BRIG",
    "EYR_AIR_BRIG",
    "EYRARMIES_ST",
    "EYRFLEETS_ST",
    "EYRAIR_ST",
    "EYRARMYLEADERS",
    "EYRNAVYLEADERS",
    "EYRAIRLEADERS",
    "EYRARMIES",
    "EYRFLEETS",
    "EYRAIR",
    "EYRMAINTANCE",
    "EYRARMYMAINTANCE",
    "EYRNAVYMAINTANCE",
    "EYRAIRMAINTANCE",
    "EYRCOMARMIES",
    "EYRCOMAIR",
    "EYRCOMNAVIES",
    "EYRCOM_EQUIPMENT_LAND",
    "EYRCOM_EQUIPMENT_AIR",
    "EYRCOM_EQUIPMENT_NAVAL",
    "EYRCOM_LOSSES_INFLICTED",
    "EYRCOM_LOSSES_TAKEN",
    "EYRCOM_LOSSES_INFLICTED_AIR",
    "EYRCOM_LOSSES_TAKEN_AIR",
    "EYRCOM_LOSSES_INFLICTED_NAVAL",
    "EYRCOM_LOSSES_TAKEN_NAVAL",
    "EYRSUNKPAGE",
    "EYRCOM_NUKED_HISTORY",
    "EYR_LANDBATTLES",
    "EYR_NAVALBATTLES",
    "EYRHISTORY",
};

}  // namespace

int32_t CLedgerYearPage::LoadFromScript(CStatementReader& reader)
{
    // Older saves: a block of numbers per country tag; nothing of it is kept.
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == 0)
            return 0;
        if (r != 1)
            return LedgerBlockCut(reader);
        // A wrong tag costs only a report; the loop goes on, because the figures are thrown away
        // in any case.
        if (GetCountryIdByTag(reader.lhs.text) == 0)
            reader.ReportError("unknown country tag");
        if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
            return LedgerBlockCut(reader);
    }
}

// Only the controls and the background are created here. The pages wait for BuildPages, and until
// then Current() is null.
CLedgerWindow::CLedgerWindow()
{
    chooser = new CDropDown(178, 200, 0);
    background = new CVisual("gfx\\interface\\eyr\\eyr.bmp");
    backButton = new CButton("gfx\\interface\\eyr\\eyr_btn_back.bmp", 0, kBackKey);
    forwardButton = new CButton("gfx\\interface\\eyr\\eyr_btn_forward.bmp", 0, kForwardKey);
}

CLedgerWindow::~CLedgerWindow()
{
    DeleteElements(pages);
    delete background;
    delete chooser;
    delete backButton;
    delete forwardButton;
}

CLedgerPage* CLedgerWindow::MakePage(int32_t index)
{
    // This check also guards the table lookup below: kPageTitleKeys has kPageCount entries, so
    // index 41 would read past its end.
    if (index < 0 || index >= kPageCount)
        return nullptr;
    const char* title = TextDB.GetText(kPageTitleKeys[index]);
    // One line per page kind; a place without its page yet shows an empty page with its title.
    switch (index) {
    // A case number is the page's place in the book and must agree with the row of kPageTitleKeys:
    // 20 is the maintenance page and row 20 is EYRMAINTANCE. Moving a page means changing both,
    // and kHistoryPage as well if the history moves.
    case 20: return new CLedgerMaintenancePage();
    case 21: return new CLedgerArmyMaintenancePage();
    case 22: return new CLedgerNavyMaintenancePage();
    case 23: return new CLedgerAirMaintenancePage();
    case kHistoryPage: return new CLedgerHistoryLogPage();
    case 0: return new CLedgerVictoryCountryPage();
    case 1: return new CLedgerVictoryProvincePage();
    case 2: return new CLedgerProvincePage();
    case 3: return new CLedgerResourcePage();
    case 4: return new CLedgerConvoyPage();
    case 24: return new CLedgerArmyComparisonPage();
    case 25: return new CLedgerAirComparisonPage();
    case 26: return new CLedgerNavyComparisonPage();
    case 27: return new CLedgerLandEquipmentPage();
    case 28: return new CLedgerAirEquipmentPage();
    case 29: return new CLedgerNavalEquipmentPage();
    case 30: return new CLedgerLossesInflictedPage();
    case 31: return new CLedgerLossesTakenPage();
    case 32: return new CLedgerAirLossesInflictedPage();
    case 33: return new CLedgerAirLossesTakenPage();
    case 34: return new CLedgerNavalLossesInflictedPage();
    case 35: return new CLedgerNavalLossesTakenPage();
    case 36: return new CLedgerSunkShipsPage();
    case 37: return new CLedgerNuclearStrikePage();
    case 38: return new CLedgerLandBattlesPage();
    case 39: return new CLedgerNavalBattlesPage();
    case 5: return new CLedgerLandValuePage();
    case 6: return new CLedgerNavyValuePage();
    case 7: return new CLedgerAirValuePage();
    case 8: return new CLedgerLandBrigadeValuePage();
    case 9: return new CLedgerNavalBrigadeValuePage();
    case 10: return new CLedgerAirBrigadeValuePage();
    case 11: return new CLedgerArmyStatsPage();
    case 12: return new CLedgerFleetStatsPage();
    case 13: return new CLedgerAirStatsPage();
    case 14: return new CLedgerArmyLeadersPage();
    case 15: return new CLedgerNavyLeadersPage();
    case 16: return new CLedgerAirLeadersPage();
    case 17: return new CLedgerArmyListPage();
    case 18: return new CLedgerFleetListPage();
    case 19: return new CLedgerAirListPage();
    default:
        return new CLedgerPage(title);
    }
}

void CLedgerWindow::BuildPages()
{
    // Pages of an earlier build are deleted here, so pointers obtained from GetPage do not survive
    // a rebuild, nor does anything those pages held.
    DeleteElements(pages);
    for (int32_t i = 0; i < kPageCount; ++i) {
        CLedgerPage* page = MakePage(i);
        page->pageIndex = i;
        pages.AddTail(page);
    }
    pagesBuilt = 1;
    // New pages are not filled yet. This leaves ledgerReady at 0, so nothing is drawn until
    // RefillCurrentPage or SwitchToPage has run.
    ClearCurrentPage();
    // The entry's id is the page index; HandleEvent relies on that when it compares the selected
    // id with `current`.
    for (int32_t i = 0; i < kPageCount; ++i)
        chooser->AddEntry(GetPage(i)->title, uint32_t(i), true);
}

CLedgerPage* CLedgerWindow::GetPage(int32_t index) const
{
    if (index < 0)
        return nullptr;
    for (auto* node = pages.head; node; node = node->next)
        if (index-- == 0)
            return node->value;
    return nullptr;
}

void CLedgerWindow::SwitchToPage(int32_t index)
{
    // A refused index leaves the shown page and ledgerReady as they were, so callers may pass
    // `current - 1` or `current + 1` without a check of their own.
    if (index < 0 || index >= kPageCount)
        return;
    // The old page has to be cleared while `current` still names it; after the assignment below,
    // Current() is the new page.
    if (CLedgerPage* page = Current())
        page->Clear();
    ledgerReady = 0;
    current = index;
    // The chooser shows the page, or the next event would turn back to its old entry.
    chooser->SelectById(uint32_t(current));
    if (CLedgerPage* page = Current()) {
        page->Clear();
        page->Fill();
    }
    ledgerReady = 1;
}

void CLedgerWindow::RefillCurrentPage()
{
    // Fills without clearing first, unlike SwitchToPage, so it counts on the page having been
    // cleared when it was left. OpenPage calls it only while ledgerReady is 0.
    if (CLedgerPage* page = Current())
        page->Fill();
    ledgerReady = 1;
}

void CLedgerWindow::ClearCurrentPage()
{
    if (CLedgerPage* page = Current())
        page->Clear();
    ledgerReady = 0;
}

void CLedgerWindow::OpenPage(int32_t index)
{
    // From the unfilled state two fills can happen: the old page is filled here, then SwitchToPage
    // clears it and fills the one asked for. If the index is outside the book, the switch does
    // nothing and the old page stays shown.
    if (!ledgerReady)
        RefillCurrentPage();
    SwitchToPage(index);
}

int32_t CLedgerWindow::OnClick(int32_t x, int32_t y)
{
    // Set before the page sees the click, and also when the page does not answer it.
    if (HumanCountry)
        HumanCountry->ledger_click = 1;
    CLedgerPage* page = Current();
    return page ? page->OnClick(x, y) : 0;
}

const char* CLedgerWindow::GetTooltipText(int32_t x, int32_t y)
{
    if (!chooser->IsCollapsed())
        return nullptr;
    CLedgerPage* page = Current();
    return page ? page->GetTooltipText(x, y) : nullptr;
}

const char* CLedgerWindow::GetTooltipText2(int32_t x, int32_t y)
{
    // Has no chooser test, so it still answers while the list is open.
    CLedgerPage* page = Current();
    return page ? page->GetTooltipText2(x, y) : nullptr;
}

int32_t CLedgerWindow::HandleEvent(CKVEvent* event)
{
    const uint16_t type = ui::EventType(event);
    // The ledger keeps no yearly record: the year's event changes nothing.
    if (type == _CKVEVT_EYR_ADD_ANOTHER_YEAR_)
        return 3;
    // Comes after the year event, which is therefore answered with 3 even when no page is filled.
    if (!ledgerReady)
        return 0;
    // No wrap at either end of the book.
    if (current < kPageCount - 1) {
        forwardButton->Enable();
    } else {
        if (forwardButton->IsDown())
            forwardButton->SetUp();
        forwardButton->Disable();
    }
    if (current > 0) {
        backButton->Enable();
    } else {
        if (backButton->IsDown())
            backButton->SetUp();
        backButton->Disable();
    }
    int32_t result = chooser->HandleEvent(event);
    // The selection is read whatever the chooser answered, so a choice turns the page even when
    // the event was taken. A negative id counts as no choice, and the comparison with `current`
    // keeps the page from being cleared and refilled on every event.
    const int64_t chosen = chooser->GetSelectedId();
    if (chosen >= 0 && chosen != current)
        SwitchToPage(int32_t(chosen));
    // The buttons see the event only if the controls before them answered 0. `current` may already
    // have been changed by the chooser, and the step counts from the new page.
    if (result == 0) {
        result = backButton->HandleEvent(event);
        if (backButton->clicked)
            SwitchToPage(current - 1);
    }
    if (result == 0) {
        result = forwardButton->HandleEvent(event);
        if (forwardButton->clicked)
            SwitchToPage(current + 1);
    }
    // SwitchToPage has already done this after a turn; here it puts the chooser back on the
    // current page when its selected id was negative.
    chooser->SelectById(uint32_t(current));
    if (result != 0)
        return result;
    // Looked up only now, so if a control turned the page and still answered 0, the new page
    // receives the event.
    CLedgerPage* page = Current();
    result = page ? page->HandleEvent(event) : 0;
    if (result != 0)
        return result;
    // Nothing under the book answers the mouse or a released key.
    switch (type) {
    case _CKVEVT_MOUSEMOVE_:
    case _CKVEVT_MOUSELBUP_:
    case _CKVEVT_MOUSELBDOWN_:
    case _CKVEVT_MOUSELBHELD_:
    case _CKVEVT_KEYUP_:
        return 3;
    default:
        return 0;
    }
}

int32_t CLedgerWindow::Draw(int32_t target)
{
    if (!ledgerReady)
        return 0;
    // The order of the calls is the stacking order: background, page, buttons, and the chooser
    // last, so that its open list lies on top.
    background->SetTarget(CScreen::backBuffer);
    background->DrawAt(0, 80);
    if (CLedgerPage* page = Current())
        page->Draw(target);
    backButton->SetPosition(404, 92);
    forwardButton->SetPosition(608, 92);
    chooser->SetPosition(428, 92);
    // Targets are handed over at each draw, so a changed backBuffer pointer takes effect with the
    // next one.
    backButton->SetTarget(CScreen::backBuffer);
    forwardButton->SetTarget(CScreen::backBuffer);
    chooser->target = CScreen::backBuffer;
    backButton->Draw(target);
    forwardButton->Draw(target);
    chooser->Draw(target);
    return 0;
}

void CLedgerWindow::AddHistoryLine(const char* text)
{
    // Loading is not held back by these conditions, because ReadEyrBlock goes to the page
    // directly.
    if (!pagesBuilt || !IsInGame() || !HumanCountry)
        return;
    // The cast gives null both for a missing page and for one of another type; the text is then
    // dropped.
    if (auto* page = dynamic_cast<CLedgerHistoryPage*>(GetPage(kHistoryPage)))
        page->AddLine(text);
}

CScriptNode* CLedgerWindow::WriteEyrBlock()
{
    auto* block = new CBlockNode();
    if (!pagesBuilt)
        BuildPages();
    CScriptNode* history = nullptr;
    if (CLedgerPage* page = GetPage(kHistoryPage))
        history = page->WriteScript();
    // A page that saves nothing answers null; an empty block stands in, so the output still has
    // its `history` entry.
    AddNodePair(block, QV_KW("history"), history ? history : new CBlockNode());
    return block;
}

int32_t CLedgerWindow::ReadEyrBlock(CStatementReader& reader)
{
    // Must come before the loop, which uses the history page without a null test.
    if (!pagesBuilt)
        BuildPages();
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == 0)
            return 0;
        if (r != 1)
            return LedgerBlockCut(reader);
        const int32_t key = reader.lhs.kind;
        if (key == QV_KW("history")) {
            // A plain value after `history` is ignored and reading goes on with the next entry.
            if (!ValueIsBlock(reader))
                continue;
            // The page reads up to its own closing brace, so the loop continues with the entry
            // after it; a failure inside ends the whole load.
            if (GetPage(kHistoryPage)->LoadFromScript(reader) != 0)
                return -2;
        } else if (key == QV_KW("air") || key == QV_KW("land") || key == QV_KW("naval")) {
            if (!ValueIsBlock(reader))
                continue;
            // Graphs of an older ledger: read and dropped.
            CLedgerYearPage discard("");
            // The page lives for this one block only. Unknown country tags in it are reported, but
            // just a cut-off block makes it fail.
            if (discard.LoadFromScript(reader) != 0)
                return -2;
        } else {
            reader.ReportError("unknown EYR page");
            return -2;
        }
    }
}

void RegisterLedger()
{
    // Registering creates no window; each call of the maker builds a new one and hands its
    // ownership to the caller.
    RegisterPlayerLedgerMaker([]() -> std::unique_ptr<CPlayerLedger> { return std::make_unique<CLedgerWindow>(); });
}

namespace {
// Initialising this constant performs the registration during static initialisation, without an
// explicit call.
const bool kLedgerHooked = (RegisterLedger(), true);
}  // namespace
