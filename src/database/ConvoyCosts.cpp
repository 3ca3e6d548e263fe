/*
 * Fills the ConvoyCosts table from db\convoy_costs.txt and answers manpower lookups for convoys
 * and buildings. LoadConvoyCosts walks the top level and hands each braced section to
 * ReadConvoyCostSection, which stores transports in slot 0 and escorts in slot 1. One reader is
 * shared by all the loops, and whoever reads a block also consumes its closing brace, so the
 * caller resumes just after it. GetConvoyManpower takes the same slot numbers and returns what the
 * load stored.
 */
#include "database/ConvoyCosts.h"

#include "core/Log.h"
#include "core/ScriptToken.h"
#include "core/StatementReader.h"
#include "core/TextUtilities.h"
#include "map/Building.h"

CConvoyCostTables ConvoyCosts;

namespace {
// Compared with the token kind of a statement's left side, so each must equal the number the
// reader gives that word.
constexpr int32_t kConvoyKeyCost = 192;
constexpr int32_t kConvoyKeyBuildtime = 191;
constexpr int32_t kConvoyKeyManpower = 435;
constexpr int32_t kConvoyKeySize = 572;
constexpr int32_t kConvoyKeyTransports = 268;
constexpr int32_t kConvoyKeyEscorts = 269;

// Past a block's closing brace, or to the end of the file.
void SkipConvoyCostBlock(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 1) {
            // The nested block is still unread here; without the recursion its closing brace would
            // be taken for this block's.
            if (reader.rhs.kind == kTokenOpenBrace)
                SkipConvoyCostBlock(reader);
            continue;
        }
        if (r == 0) {
            reader.Next();
            return;
        }
        if (r == -1)
            return;
        if (reader.Peek().kind == kTokenEnd)
            return;
        // Any other result steps over one token, so the loop moves on instead of meeting the same
        // token again.
        reader.Next();
    }
}

// slot < 0: a section without a table slot, read through and dropped.
void ReadConvoyCostSection(CStatementReader& reader, int32_t slot)
{
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 1) {
            if (slot >= 0) {
                // A known key continues the outer loop, so a repeated key overwrites the earlier
                // value; an unknown one breaks out to the error report.
                switch (reader.lhs.kind) {
                case kConvoyKeyManpower: ConvoyCosts.manpower[slot] = float(ParseDouble(reader.rhs.text)); continue;
                case kConvoyKeyBuildtime: ConvoyCosts.buildtime[slot] = int16_t(TextToInt(reader.rhs.text)); continue;
                case kConvoyKeyCost: ConvoyCosts.cost[slot] = float(ParseDouble(reader.rhs.text)); continue;
                case kConvoyKeySize: ConvoyCosts.size[slot] = int16_t(TextToInt(reader.rhs.text)); continue;
                default: break;
                }
                reader.ReportError("Unknown Type in convoy_costs.txt");
            }
            if (reader.rhs.kind == kTokenOpenBrace)
                SkipConvoyCostBlock(reader);
            continue;
        }
        if (r == 0) {
            reader.Next();  // the section's closing brace
            return;
        }
        if (r == -1 || reader.Peek().kind == kTokenEnd)
            return;  // the file ended inside the section
        reader.Next();
    }
}
}  // namespace

void LoadConvoyCosts()
{
    CStatementReader reader("db\\convoy_costs.txt", "r");
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 1) {
            if (reader.rhs.kind != kTokenOpenBrace) {
                reader.ReportError("Unknown Type in convoy_costs.txt");
                continue;
            }
            const int32_t key = reader.lhs.kind;
            if (key == kConvoyKeyTransports || key == kConvoyKeyEscorts) {
                ReadConvoyCostSection(reader, key == kConvoyKeyEscorts ? 1 : 0);
            } else {
                LogDebug("\tERROR : Unknown convoy kind [%s] in %s, line %d: section skipped.\n", reader.lhs.text,
                         reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
                // Slot -1 still consumes the section through its closing brace, so its entries are
                // not read as top-level statements.
                ReadConvoyCostSection(reader, -1);
            }
            continue;
        }
        // Tested before the brace result, so a 0 at the end of the file is not reported as a stray
        // brace.
        if (reader.Peek().kind == kTokenEnd)
            break;
        if (r == 0) {
            // a closing brace outside any section
            LogDebug("\tERROR : Unexpected closing brace in %s, line %d.\n", reader.FileName(), reader.MessageLine());
            ++ExternalErrorCount;
            reader.Next();
            continue;
        }
        if (r == -1)
            break;
        reader.Next();
    }
}

float GetConvoyManpower(int32_t kind)
{
    // No table entry outside transports and escorts: such an order takes no manpower.
    if (kind != 0 && kind != 1) {
        LogDebug("\tWARNING : manpower asked for unknown convoy type %d: none\n", kind);
        return 0.0f;
    }
    return ConvoyCosts.manpower[kind];
}

float GetBuildingManpower(int32_t kind)
{
    // Kind 0 is refused too: valid kinds run from 1 to kBuildingSlotCount - 1.
    if (kind < 1 || kind >= kBuildingSlotCount) {
        LogDebug("\tWARNING : manpower asked for unknown building type %d: none\n", kind);
        return 0.0f;
    }
    return BuildingCosts.manpower[kind];
}
