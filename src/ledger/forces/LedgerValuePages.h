// The six value pages: the player's combat and movement modifiers of every division and brigade
// type of a branch by weather and terrain, types as columns while few, else a row per type and action.
#pragma once
#include <cstdint>

#include "ledger/table/LedgerTablePage.h"

enum class LedgerBranch : uint8_t;

class CLedgerValuePageBase : public CLedgerTablePage {
public:
    CLedgerValuePageBase(const char* titleKey, int32_t index, LedgerBranch branch, bool brigades);
    /** Builds the rows in their order; no sort, no remembered row. */
    void Fill() override;

    /** The page's types in list priority order. */
    int32_t TypeCount() const;
    int32_t TypeAt(int32_t i) const;
    /** Types stand as columns while there are no more than the column limit. */
    bool TypesAsColumns() const;

    const LedgerBranch branch;
    const bool brigades;

private:
    void StartAtTop();
    const char* TypeName(int32_t type) const;
    float Value(int32_t type, int32_t modifier) const;
};

class CLedgerLandValuePage : public CLedgerValuePageBase {
public:
    CLedgerLandValuePage();
};
class CLedgerNavyValuePage : public CLedgerValuePageBase {
public:
    CLedgerNavyValuePage();
};
class CLedgerAirValuePage : public CLedgerValuePageBase {
public:
    CLedgerAirValuePage();
};
class CLedgerLandBrigadeValuePage : public CLedgerValuePageBase {
public:
    CLedgerLandBrigadeValuePage();
};
class CLedgerNavalBrigadeValuePage : public CLedgerValuePageBase {
public:
    CLedgerNavalBrigadeValuePage();
};
class CLedgerAirBrigadeValuePage : public CLedgerValuePageBase {
public:
    CLedgerAirBrigadeValuePage();
};
