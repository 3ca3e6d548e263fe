// The army, fleet and air statistics pages: every division of the player's branch with its combat
// and logistics values, map units first, then the deployable pool.
#pragma once
#include <cstdint>

#include "ledger/table/LedgerTablePage.h"

class CCountry;
class CDivision;
class CUnit;

enum class LedgerBranch : uint8_t { kLand, kNaval, kAir };

/** The unit is of the branch. */
bool IsLedgerBranchUnit(const CUnit* unit, LedgerBranch branch);
/** A pool division of the branch that is neither dormant nor a lone brigade (no division type). */
bool IsListedPoolDivision(const CDivision* division, LedgerBranch branch);
/** A division row's click: its unit on the map with the division window, or the deployment window
 *  for a pool division that is due and has a target; a vanished division does nothing. An army
 *  aboard a fleet centres on the fleet, aboard an air unit on it when airCarrier. */
void ShowLedgerDivision(CObjectId key, bool airCarrier);
/** Null-safe text of a name that may be missing. */
inline const char* LedgerText(const char* text) { return text ? text : ""; }

class CLedgerArmyStatsPage : public CLedgerTablePage {
public:
    CLedgerArmyStatsPage();
    void Fill() override;
    int32_t OnRowClicked(CLedgerRow* row) override;
};

class CLedgerFleetStatsPage : public CLedgerTablePage {
public:
    CLedgerFleetStatsPage();
    void Fill() override;
    int32_t OnRowClicked(CLedgerRow* row) override;
};

class CLedgerAirStatsPage : public CLedgerTablePage {
public:
    CLedgerAirStatsPage();
    void Fill() override;
    int32_t OnRowClicked(CLedgerRow* row) override;
};
