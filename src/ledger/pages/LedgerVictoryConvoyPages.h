// Victory points by country and by province, and the player's convoys with what they carried.
#pragma once
#include "ledger/table/LedgerTablePage.h"

class CLedgerVictoryCountryPage : public CLedgerTablePage {
public:
    CLedgerVictoryCountryPage();
    void Fill() override;
    bool HasTotalRow() override { return true; }
};

class CLedgerVictoryProvincePage : public CLedgerTablePage {
public:
    CLedgerVictoryProvincePage();
    void Fill() override;
    bool HasTotalRow() override { return true; }
    int32_t OnRowClicked(CLedgerRow* row) override;
};

class CLedgerConvoyPage : public CLedgerTablePage {
public:
    CLedgerConvoyPage();
    void Fill() override;
    bool HasTotalRow() override { return true; }
    int32_t OnRowClicked(CLedgerRow* row) override;
};
