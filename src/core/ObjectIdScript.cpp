// Object ids in script files: read from an id block, written through an id node.
#include <new>

#include "core/Log.h"
#include "core/ObjectId.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"

CIdNode* CObjectId::MakeNode() const { return new (std::nothrow) CIdNode(*this); }

int32_t ReadObjectId(CObjectId& id, CStatementReader& reader)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return r;
        const int32_t value = TextToInt(reader.rhs.text);
        if (reader.lhs.kind == kKeyType) {
            if (value > 32760)
                CriticalError("Illegal id-type %d", value);
            id.kind = static_cast<uint16_t>(value);
        } else if (reader.lhs.kind == kKeyId) {
            id.id = static_cast<uint32_t>(value);
        } else {
            return -2;
        }
    }
}
