// The history page: the running history of the game, one text per row, kept in the saved game's eyr
// block.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ledger/LedgerPage.h"

/** The running history of the game, one text per row. */
class CLedgerHistoryPage : public CLedgerPage {
public:
    using CLedgerPage::CLedgerPage;
    void AddLine(const char* text) { lines.emplace_back(text ? text : ""); }
    /** `name` rows append their texts; any other key is "unknown lhs in eyr history" and -2. */
    int32_t LoadFromScript(CStatementReader& reader) override;
    /** One `name` row per line; double quotes become single quotes, in the page as well. */
    CScriptNode* WriteScript() override;

    std::vector<std::string> lines;
};
