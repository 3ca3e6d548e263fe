/*
 * Discards block values that a reader does not want and builds the script nodes of a date.
 */
#include "map/ScriptBlocks.h"

#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "core/GameDate.h"

void SkipBlockValue(CStatementReader& reader)
{
    // The opening brace is already read, so the count starts at 1: in "a { b } }" the second
    // closing brace brings it to 0.
    int32_t depth = 1;
    while (depth > 0) {
        const int32_t kind = reader.Peek().kind;
        if (kind == kTokenEnd || !reader.Next())
            return;
        if (kind == kTokenOpenBrace)
            ++depth;
        else if (kind == kTokenCloseBrace)
            --depth;
    }
}

CScriptNode* MakeDateNode(const CGameDate& date)
{
    CBlockNode* block = new CBlockNode;
    block->AddChild(new CPairNode(kKeyYear, new CIntNode(date.year)));
    block->AddChild(new CPairNode(kKeyMonth, new CIntNode(date.month)));
    block->AddChild(new CPairNode(kKeyDay, new CIntNode(date.day)));
    block->AddChild(new CPairNode(kKeyHour, new CIntNode(date.hour)));
    return block;
}
