#include "core/Point.h"

#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"

int32_t CPoint::Read(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 1) {
            if (reader.lhs.kind == kKeyX)
                x = TextToInt(reader.rhs.text);
            else if (reader.lhs.kind == kKeyY)
                y = TextToInt(reader.rhs.text);
            continue;
        }
        const ScriptToken& next = reader.Peek();
        if (next.kind == kTokenCloseBrace) {
            reader.Next();
            return 0;
        }
        if (next.kind == kTokenEnd)
            return -1;
    }
}

CScriptNode* CPoint::Write() const
{
    CBlockNode* block = new CBlockNode;
    block->AddChild(new CPairNode(kKeyX, new CIntNode(x)));
    block->AddChild(new CPairNode(kKeyY, new CIntNode(y)));
    return block;
}
