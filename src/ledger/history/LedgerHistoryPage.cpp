#include "ledger/history/LedgerHistoryPage.h"

#include <algorithm>

#include "scenario/ScriptHelpers.h"

int32_t CLedgerHistoryPage::LoadFromScript(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == 0)
            return 0;
        if (r != 1)
            return LedgerBlockCut(reader);
        if (reader.lhs.kind != QV_KW("name")) {
            reader.ReportError("unknown lhs in eyr history");
            return -2;
        }
        if (ValueIsBlock(reader)) {
            if (!SkipScriptBlock(reader))
                return LedgerBlockCut(reader);
            continue;
        }
        AddLine(reader.rhs.text);
    }
}

CScriptNode* CLedgerHistoryPage::WriteScript()
{
    auto* block = new CBlockNode();
    for (std::string& line : lines) {
        // A quoted text cannot hold a double quote; the page shows the same text as the file.
        std::replace(line.begin(), line.end(), '"', '\'');
        AddStringPair(block, QV_KW("name"), line.c_str());
    }
    return block;
}
