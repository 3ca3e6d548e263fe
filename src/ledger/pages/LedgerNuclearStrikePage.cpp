/*
 * Turns the strikes recorded in GlobalData into rows, one for each record not marked removed, and
 * then hands over to the base class's Fill. The cells follow the constructor's columns: two
 * countries, province and date.
 */
#include "ledger/pages/LedgerNuclearStrikePage.h"

#include "core/TextDB.h"
#include "database/GlobalData.h"
#include "ledger/pages/LedgerBattlePages.h"
#include "ledger/pages/LedgerPageKit.h"

CLedgerNuclearStrikePage::CLedgerNuclearStrikePage() : CLedgerTablePage(TextDB.GetText("EYRCOM_NUKED_HISTORY"), 540)
{
    ledger::SetUpTablePage(*this, 37);
    AddColumn(TextDB.GetText("EYR_NUKER"), false, 120, nullptr);
    AddColumn(TextDB.GetText("EYR_NUKED"), false, 120, nullptr);
    AddColumn(TextDB.GetText("EYR_T_PROVINCE"), true, 120, nullptr);
    AddColumn(TextDB.GetText("EYR_NUKE_DATE"), true, 120, nullptr);
}

void CLedgerNuclearStrikePage::Fill()
{
    for (auto* n = GlobalData.nuked.head; n; n = n->next) {
        if (n->removed)
            continue;
        const NukedRecord& strike = n->value;
        // The countries came from tags when the list was read; the province id is checked here.
        CLedgerRow* row = ledger::NewBodyRow(*this, 14);
        ledger::Put(row, new CLedgerCountryCell(strike.firstCountry));
        ledger::Put(row, new CLedgerCountryCell(strike.secondCountry));
        // An id outside the map gives an empty name, and the strike keeps its row.
        ledger::Put(row, new CLedgerTextCell(ledger::ProvinceName(strike.province)));
        // Sorting goes by day, so two strikes on one day compare as equal.
        ledger::Put(row, new CLedgerDateCell(strike.date));
        AddRow(row);
    }
    CLedgerTablePage::Fill();
}
