/*
 * Reads a CPoint from a script block and builds one from it, with x written before y.
 */
#include "core/Point.h"

#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"

int32_t CPoint::Read(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return r;
        // A repeated key overwrites the earlier value; a key that is absent leaves its field as it
        // was.
        if (reader.lhs.kind == kKeyX)
            x = TextToInt(reader.rhs.text);
        else if (reader.lhs.kind == kKeyY)
            y = TextToInt(reader.rhs.text);
    }
}

CScriptNode* CPoint::Write() const
{
    CBlockNode* block = new CBlockNode;
    block->AddChild(new CPairNode(kKeyX, new CIntNode(x)));
    block->AddChild(new CPairNode(kKeyY, new CIntNode(y)));
    return block;
}
