#include "ledger/LedgerWindow.h"

#include "core/TextDB.h"
#include "country/CountryTags.h"
#include "ledger/history/LedgerHistoryPage.h"
#include "ledger/pages/LedgerBattlePages.h"
#include "ledger/pages/LedgerEconomyPages.h"
#include "ledger/pages/LedgerForcePages.h"
#include "ledger/pages/LedgerNuclearStrikePage.h"
#include "ledger/pages/LedgerVictoryConvoyPages.h"
#include "scenario/ScriptHelpers.h"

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
        if (GetCountryIdByTag(reader.lhs.text) == 0)
            reader.ReportError("unknown country tag");
        if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
            return LedgerBlockCut(reader);
    }
}

CLedgerWindow::~CLedgerWindow() { DeleteElements(pages); }

CLedgerPage* CLedgerWindow::MakePage(int32_t index)
{
    if (index < 0 || index >= kPageCount)
        return nullptr;
    const char* title = TextDB.GetText(kPageTitleKeys[index]);
    // One line per page kind; a place without its page yet shows an empty page with its title.
    switch (index) {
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
    case kHistoryPage:
        return new CLedgerHistoryPage(title);
    default:
        return new CLedgerPage(title);
    }
}

void CLedgerWindow::BuildPages()
{
    DeleteElements(pages);
    for (int32_t i = 0; i < kPageCount; ++i) {
        CLedgerPage* page = MakePage(i);
        page->pageIndex = i;
        pages.AddTail(page);
    }
    pagesBuilt = 1;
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

void CLedgerWindow::AddHistoryLine(const char* text)
{
    if (!pagesBuilt)
        return;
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
    AddNodePair(block, QV_KW("history"), history ? history : new CBlockNode());
    return block;
}

int32_t CLedgerWindow::ReadEyrBlock(CStatementReader& reader)
{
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
            if (!ValueIsBlock(reader))
                continue;
            if (GetPage(kHistoryPage)->LoadFromScript(reader) != 0)
                return -2;
        } else if (key == QV_KW("air") || key == QV_KW("land") || key == QV_KW("naval")) {
            if (!ValueIsBlock(reader))
                continue;
            // Graphs of an older ledger: read and dropped.
            CLedgerYearPage discard("");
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
    RegisterPlayerLedgerMaker([]() -> std::unique_ptr<CPlayerLedger> { return std::make_unique<CLedgerWindow>(); });
}

namespace {
const bool kLedgerHooked = (RegisterLedger(), true);
}  // namespace
