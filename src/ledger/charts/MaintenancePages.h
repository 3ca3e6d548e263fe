// Ledger pages 20 to 23: what the player's divisions cost to keep, as four pies (divisions, supply,
// oil, reinforcement) split by branch on the first page and by base type on the three others.
#pragma once
#include <cstdint>

#include "ledger/charts/LedgerChartPage.h"
#include "ledger/charts/UpkeepTally.h"

/** The four charts (divisions, supply, oil, reinforcement) of the split added to the page. */
void AddUpkeepCharts(CLedgerChartPage& page, UpkeepSplit split);

class CLedgerMaintenancePage : public CLedgerChartPage {
public:
    CLedgerMaintenancePage();
    ~CLedgerMaintenancePage() override = default;
    void Fill() override;
};

class CLedgerArmyMaintenancePage : public CLedgerChartPage {
public:
    CLedgerArmyMaintenancePage();
    ~CLedgerArmyMaintenancePage() override = default;
    void Fill() override;
};

class CLedgerNavyMaintenancePage : public CLedgerChartPage {
public:
    CLedgerNavyMaintenancePage();
    ~CLedgerNavyMaintenancePage() override = default;
    void Fill() override;
};

class CLedgerAirMaintenancePage : public CLedgerChartPage {
public:
    CLedgerAirMaintenancePage();
    ~CLedgerAirMaintenancePage() override = default;
    void Fill() override;
};

/** The slice's name key and its colour on that split's page; null key and 0 outside the range. */
const char* UpkeepSliceKey(UpkeepSplit split, int32_t slice);
uint16_t UpkeepSliceColour(UpkeepSplit split, int32_t slice);
