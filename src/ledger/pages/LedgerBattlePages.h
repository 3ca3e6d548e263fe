// The fighting in the ledger: every ship sunk in the game with what sank it, and the player's
// finished land and naval battles; and the date cell these pages and the strike page share.
#pragma once
#include "core/GameDate.h"
#include "ledger/table/LedgerTablePage.h"

/** A game date that sorts by its day, earliest first; the hour plays no part. */
class CLedgerDateCell : public CLedgerCell {
public:
    explicit CLedgerDateCell(const CGameDate& date);
    bool IsBefore(const CLedgerCell& other) const override { return dayKey < other.GetSortKey(); }
    int32_t GetSortKey() const override { return dayKey; }

    int32_t dayKey = 0;
};

class CLedgerSunkShipsPage : public CLedgerTablePage {
public:
    CLedgerSunkShipsPage();
    /** In the order of the sunk list: neither sorted nor scrolled back until a header is clicked. */
    void Fill() override;
};

class CLedgerLandBattlesPage : public CLedgerTablePage {
public:
    CLedgerLandBattlesPage();
    void Fill() override;
};

class CLedgerNavalBattlesPage : public CLedgerTablePage {
public:
    static constexpr size_t kTooltipSize = 8192;
    CLedgerNavalBattlesPage();
    void Fill() override;
    /** The ships of a losses cell, larger ones first; null outside the two losses columns. */
    const char* GetCellTooltip(CLedgerRow* row, int32_t column) override;
};
