// The player's economy in the ledger: the provinces the country owns, and the day's balance of each
// good broken down into the flows that make it.
#pragma once
#include "ledger/table/LedgerTablePage.h"

class CLedgerProvincePage : public CLedgerTablePage {
public:
    CLedgerProvincePage();
    void Fill() override;
    bool HasTotalRow() override { return true; }
    int32_t OnRowClicked(CLedgerRow* row) override;
};

class CLedgerResourcePage : public CLedgerTablePage {
public:
    CLedgerResourcePage();
    void Fill() override;
    bool HasTotalRow() override { return true; }
};
