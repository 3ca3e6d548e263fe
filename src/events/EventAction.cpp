#include "events/EventAction.h"

#include <cstring>
#include <strings.h>

#include "core/Log.h"
#include "core/ScriptToken.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "events/EventKeywords.h"

namespace {

constexpr int32_t kKeyAiChance = 839;
constexpr int32_t kKeyCommand = 1016;

void CopyBounded(char* field, size_t size, const char* text)
{
    const size_t length = strnlen(text, size - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

}  // namespace

bool ReadEventText(char* field, size_t size, const char* key, const char* what, bool warn)
{
    const char* text = TextDB.GetText(key);
    if (!text || strcasecmp(text, "UNKNOWN STRING WANTED\n") == 0) {
        CopyBounded(field, size, key);
        if (ValidationSwitch && warn)
            LogDebug("\tWARNING : Invalid String ID [%s];%s\n", what, key);
        return false;
    }
    CopyBounded(field, size, text);
    if (ErrorDialogSwitch)
        LogDebug("\tINFO : Valid String ID [%s];%s\n", what, key);
    return true;
}

CEventAction::~CEventAction() { Clear(); }

void CEventAction::Clear()
{
    for (auto* node = commands.head; node; node = node->next)
        delete node->value;
    commands.RemoveAll();
    name[0] = 0;
}

int32_t CEventAction::Read(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return r;
        switch (reader.lhs.kind) {
        case kKeyCommand: {
            if (reader.rhs.kind != kTokenOpenBrace)
                break;
            auto* command = new CEventCommand;
            const int32_t result = command->ParseEventCommand(reader);
            commands.AddTail(command);
            if (reader.Peek().kind == kTokenEnd && result == 0 && reader.lexer && reader.lexer->depth > 0)
                return -1;
            break;
        }
        case kKeyTrigger:
            if (reader.rhs.kind == kTokenOpenBrace)
                trigger.Read(&reader);
            hasTrigger = 1;
            break;
        case kKeyName: ReadEventText(name, sizeof name, reader.rhs.text, "action name", true); break;
        case kKeyAiChance: aiChance = TextToInt(reader.rhs.text); break;
        default: reader.ReportError("unknown lhs in command"); return -2;
        }
    }
}
