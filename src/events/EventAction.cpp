#include "events/EventAction.h"

#include "core/ScriptKeywords.h"
#include "core/ScriptToken.h"
#include "core/StatementReader.h"
#include "core/TextUtilities.h"
#include "database/UnitDatabase.h"
#include "map/ScriptBlocks.h"

namespace {

constexpr int32_t kKeyName = 233;
constexpr int32_t kKeyValue = 334;
constexpr int32_t kKeyWhen = 837;
constexpr int32_t kKeyWhere = 838;
constexpr int32_t kKeyAiChance = 839;
constexpr int32_t kKeyTrigger = 988;
constexpr int32_t kKeyWhich = 996;
constexpr int32_t kKeyCommand = 1016;

/** `new_model` names its unit type by keyword; a number stands for a division type. */
void ResolveModelType(CEventCommand& command)
{
    if (command.whichKind == kTokenNumber || command.whichKind == kTokenText)
        return;
    const uint32_t division = DivisionTypeFromToken(command.whichKind);
    if (division < static_cast<uint32_t>(kUnitTypeSlots)) {
        command.which = static_cast<int32_t>(division);
        return;
    }
    const uint32_t brigade = BrigadeTypeFromToken(command.whichKind);
    if (brigade < static_cast<uint32_t>(kUnitTypeSlots)) {
        command.which = static_cast<int32_t>(brigade);
        command.whichIsBrigade = 1;
    }
}

/** Reads one `command` block; a key it does not know is passed over, as the event files allow. */
int32_t ReadCommand(CStatementReader& reader, CEventCommand& command)
{
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return r;
        if (reader.rhs.kind == kTokenOpenBrace) {
            SkipBlockValue(reader);
            continue;
        }
        const ScriptToken& rhs = reader.rhs;
        switch (reader.lhs.kind) {
        case kKeyType: command.type = rhs.kind; break;
        case kKeyWhich:
            command.whichKind = rhs.kind;
            CopyString(rhs.text, command.whichText);
            command.which = TextToInt(rhs.text);
            break;
        case kKeyValue:
            command.value = TextToReal(rhs.text);
            command.valueInt = TextToInt(rhs.text);
            break;
        case kKeyWhen:
            command.when = TextToInt(rhs.text);
            CopyString(rhs.text, command.whenText);
            break;
        case kKeyWhere:
            command.where = TextToInt(rhs.text);
            CopyString(rhs.text, command.whereText);
            break;
        default: break;
        }
    }
}

}  // namespace

CEventAction::~CEventAction() { Clear(); }

void CEventAction::Clear()
{
    for (auto* node = commands.head; node; node = node->next)
        delete node->value;
    commands.RemoveAll();
    name[0] = 0;
}

int32_t CEventAction::LoadFromScript(CStatementReader& reader)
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
            const int32_t result = ReadCommand(reader, *command);
            if (command->type == kCommandNewModel)
                ResolveModelType(*command);
            commands.AddTail(command);
            if (result == -1)
                return -1;
            break;
        }
        case kKeyTrigger:
            // The trigger's conditions belong to the event engine; an action read here keeps the
            // empty one it was made with.
            if (reader.rhs.kind == kTokenOpenBrace)
                SkipBlockValue(reader);
            break;
        case kKeyName: CopyString(reader.rhs.text, name); break;
        case kKeyAiChance: aiChance = TextToInt(reader.rhs.text); break;
        default:
            reader.ReportError("unknown lhs in command");
            if (reader.rhs.kind == kTokenOpenBrace)
                SkipBlockValue(reader);
            return -2;
        }
    }
}
