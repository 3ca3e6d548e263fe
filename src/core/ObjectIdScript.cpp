// Object ids in script files: read from an id block, written through an id node.
#include <new>

#include "core/Log.h"
#include "core/ObjectId.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"

CIdNode* CObjectId::MakeNode() const { return new (std::nothrow) CIdNode(*this); }

int32_t ReadObjectId(CObjectId& id, CStatementReader& reader)
{
    bool refused = false;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1) {
            // An id of a kind no object has is refused whole: the object it names gets none.
            if (refused)
                id = CObjectId();
            return r;
        }
        const int32_t value = TextToInt(reader.rhs.text);
        if (reader.lhs.kind == kKeyType) {
            if (value > 32760)
                CriticalError("Illegal id-type %d", value);
            // A kind the 16 bits cannot hold is refused, not wrapped into another kind.
            if (value < 0 || value > 0xFFFF) {
                ++ExternalErrorCount;
                LogDebug("\tERROR : (Illegal id-type, the id is refused) '%s = %s' Line = %d file = %s\n", reader.lhs.text,
                         reader.rhs.text, reader.MessageLine(), reader.FileName());
                refused = true;
                id.kind = 0;
                continue;
            }
            id.kind = static_cast<uint16_t>(value);
        } else if (reader.lhs.kind == kKeyId) {
            id.id = static_cast<uint32_t>(value);
        } else {
            if (refused)
                id = CObjectId();
            return -2;
        }
    }
}

bool RefuseReadId(const CObjectId& id, const CStatementReader& reader, const char* what, const CDynamicReceiver* self)
{
    const char* why = nullptr;
    if (static_cast<int32_t>(id.id) < 0)
        why = "negative";
    else if (id.id >= uint32_t(INT32_MAX))
        why = "out of range";  // a number beyond 32 bits held at the end: the next id drawn would overflow
    else if (self && FindDynamicObject(id) && FindDynamicObject(id) != self)
        why = "already used";
    if (!why)
        return false;
    ++ExternalErrorCount;
    LogDebug("\tERROR : (%s id %s, refused) 'type = %d id = %d' Line = %d file = %s\n", what, why, int(id.kind),
             static_cast<int32_t>(id.id), reader.MessageLine(), reader.FileName());
    return true;
}
