// The army, navy and air leader pages: the player's commanders of one category with rank, skill,
// progress, command and traits; a row of a commanding leader opens the leader window.
#pragma once
#include <cstdint>

#include "ledger/table/LedgerTablePage.h"

class CLeader;

/** The three pages differ only in title, page index and the category they list. */
class CLedgerLeadersPageBase : public CLedgerTablePage {
public:
    CLedgerLeadersPageBase(const char* titleKey, int32_t index, int32_t leaderCategory);
    void Fill() override;
    int32_t OnRowClicked(CLedgerRow* row) override;

    const int32_t category;

private:
    void AddLeaderRow(CLeader& leader);
};

class CLedgerArmyLeadersPage : public CLedgerLeadersPageBase {
public:
    CLedgerArmyLeadersPage() : CLedgerLeadersPageBase("EYRARMYLEADERS", 14, 0) {}
};

class CLedgerNavyLeadersPage : public CLedgerLeadersPageBase {
public:
    CLedgerNavyLeadersPage() : CLedgerLeadersPageBase("EYRNAVYLEADERS", 15, 1) {}
};

class CLedgerAirLeadersPage : public CLedgerLeadersPageBase {
public:
    CLedgerAirLeadersPage() : CLedgerLeadersPageBase("EYRAIRLEADERS", 16, 2) {}
};
