// Every nuclear strike of the game: who struck whom, where and when.
#pragma once
#include "ledger/table/LedgerTablePage.h"

class CLedgerNuclearStrikePage : public CLedgerTablePage {
public:
    CLedgerNuclearStrikePage();
    void Fill() override;
};
