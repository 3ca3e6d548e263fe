// The army, fleet and air lists: every division of the player's branch with its unit, province,
// strength, organisation, upgrade and mission; the pool's divisions after the map units'.
#pragma once
#include <cstdint>

#include "ledger/table/LedgerTablePage.h"

class CLedgerArmyListPage : public CLedgerTablePage {
public:
    CLedgerArmyListPage();
    void Fill() override;
    int32_t OnRowClicked(CLedgerRow* row) override;
};

class CLedgerFleetListPage : public CLedgerTablePage {
public:
    CLedgerFleetListPage();
    void Fill() override;
    int32_t OnRowClicked(CLedgerRow* row) override;
};

class CLedgerAirListPage : public CLedgerTablePage {
public:
    CLedgerAirListPage();
    void Fill() override;
    int32_t OnRowClicked(CLedgerRow* row) override;
};
