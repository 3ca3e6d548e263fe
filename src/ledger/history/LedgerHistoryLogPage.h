// The ledger's last page: the game's history, one wrapped row per line of the history log, drawn
// left-aligned in black and kept for the whole game.
#pragma once
#include <cstdint>

#include "ledger/history/LedgerHistoryPage.h"

class CLedgerHistoryLogPage : public CLedgerHistoryPage {
public:
    static constexpr int32_t kWidth = 944;
    static constexpr int32_t kHeight = 540;

    CLedgerHistoryLogPage();
    ~CLedgerHistoryLogPage() override;
    /** The lines stay: a refill must not lose what the game wrote. */
    void Fill() override {}
};
