/*
 * Reads scenario and saved-game text into the running game and writes that game back as statements
 * of the same kind. ReadScenarioFile takes one top-level statement per call and is repeated until
 * it returns a negative number; the keyword picks the block reader, and an include runs the same
 * loop on a nested reader that hands its flags up. ListScenarioCountries walks the files with a
 * loop of its own and fills only the caller's vectors. WriteSavedGame builds, prints and drops one
 * statement at a time. GlobalData and the province and country tables are the shared state.
 */
#include "scenario/ScenarioReader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "combat/BattleHistory.h"
#include "combat/CombatBlock.h"
#include "core/BinaryFile.h"
#include "core/Log.h"
#include "core/ModFolder.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryFactory.h"
#include "country/CountryOwnedBlocks.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "events/EventDatabase.h"
#include "country/LocalPlayer.h"
#include "map/MapDefinition.h"
#include "map/Province.h"
#include "platform/Files.h"
#include "scenario/GameSession.h"
#include "scenario/InterfaceBlock.h"
#include "scenario/ScenarioInfo.h"
#include "scenario/ScriptHelpers.h"
#include "scenario/ScriptWriter.h"

namespace {

// Bounds both the loading and the listing. Below the first file a chain of 16 nested includes is
// accepted; an include statement in the sixteenth of them is refused.
constexpr int kMaxIncludeDepth = 16;
// Includes open at this moment, shared by all nested readers. It must be lowered again on each way
// out of the include branch once it was raised, or later loads start with less depth to spend.
int includeDepth = 0;

/** Any value of a statement: a block is passed over; false at the end of input. */
bool SkipValue(CStatementReader& reader) { return !ValueIsBlock(reader) || SkipScriptBlock(reader); }

/** The body of a save_date block: replaces the date list; -1 when the file ends inside it. */
int32_t ReadSaveDateBlock(CStatementReader& reader, CEventDatabase& events)
{
    // The old dates go before the first entry is read, so a block that breaks off leaves only the
    // entries read up to there.
    events.ClearDates();
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == 0)
            return 0;
        if (r != 1)
            return -1;
        // A nested block holds no number; it is passed over whole so that it cannot end this one.
        if (ValueIsBlock(reader)) {
            if (!SkipScriptBlock(reader))
                return -1;
            continue;
        }
        // The list keeps the pointer, so the record must stay on the heap. A statement 12 = 340
        // becomes event id 12 with value 340, stored as the file gives it.
        auto* record = new EventDateRecord;
        record->eventId = TextToInt(reader.lhs.text);
        record->value = TextToInt(reader.rhs.text);
        events.dates.AddTail(record);
    }
}

// Declared early because the two functions call each other: ReadScenarioFile wraps this one, and
// an include statement in here loops over ReadScenarioFile.
int32_t ReadTopLevelStatement(CStatementReader& reader);

/** The real path of an included file as the reader opens it (the mod folder's copy first), or
 *  empty with the reason: a path the game does not take, a missing file, one included already. */
std::string IncludedFile(const char* given, const std::vector<std::string>& included, std::string& why)
{
    // The file is looked up before the path is judged, but nothing is returned for a refused path,
    // because the last line tests the reason and not the lookup. The caller must therefore pass an
    // empty reason; text left over from an earlier call would refuse a good file.
    std::string real;
    if (ModFolder[0])
        real = plat::GetFileInfo((std::string(ModFolder) + "\\" + given).c_str()).realPath;
    if (real.empty())
        real = plat::GetFileInfo(given).realPath;
    if (CheckGivenPath(given, kGivenFileMaxBytes, &why)) {
        if (real.empty())
            why = "not found";
        // Resolved paths are compared, not the text of the statement, so the check works on the
        // file that was found rather than on how the include names it.
        for (const std::string& seen : included)
            if (seen == real)
                why = "included already";
    }
    return why.empty() ? real : std::string();
}

// The header's list of the countries a player may choose, read up to the header's closing brace.
bool ReadHeaderSelectable(CStatementReader& reader, std::vector<uint32_t>& selectable)
{
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == -1)
            return false;
        if (r == -2)
            continue;
        // A result of 0 means the closing brace was seen but not yet taken. Next takes it,
        // otherwise the caller would meet the header's brace again as its own.
        if (r == 0) {
            reader.Next();
            return true;
        }
        if (reader.lhs.kind == QV_KW("selectable") && ValueIsBlock(reader)) {
            CLinkedList<uint32_t> list;
            if (reader.ReadTagList(list) != 0)
                return false;
            // Id 0 and repeats are dropped and the order of first mention is kept: 5, 0, 5, 9 adds
            // 5 and 9. Several selectable blocks add up, since the vector is not emptied between
            // them.
            for (auto* n = list.head; n; n = n->next)
                if (n->value != 0 && std::find(selectable.begin(), selectable.end(), n->value) == selectable.end())
                    selectable.push_back(n->value);
            continue;
        }
        if (ValueIsBlock(reader) && !SkipScriptBlock(reader))
            return false;
    }
}

// Lists one file and calls itself for its includes. The ids and the included paths belong to the
// whole walk: a country met twice is listed once, while a file met twice makes the listing fail.
bool ListCountriesOf(const char* path, std::vector<uint32_t>& ids, std::vector<std::string>& included, int depth,
                     std::vector<uint32_t>* selectable)
{
    CStatementReader reader(path, "r");
    if (!reader.lexer || !reader.lexer->file)
        return false;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == -1)
            return true;
        // A statement without "=" is passed over, as the game's reading passes over it.
        if (r == -2)
            continue;
        if (r == 0) {
            reader.Next();
            continue;
        }
        const int32_t key = reader.lhs.kind;
        if (key == QV_KW("include")) {
            std::string why;
            // At the depth limit an empty path stands in for a refusal. The listing gives up on
            // the first include it cannot follow, where the loading reader only sets a flag and
            // reads on.
            const std::string real = depth < kMaxIncludeDepth ? IncludedFile(reader.rhs.text, included, why) : "";
            if (real.empty())
                return false;
            included.push_back(real);
            // The null list makes a header inside an included file an ordinary block to pass over,
            // so only the first file decides what may be chosen.
            if (!ListCountriesOf(reader.rhs.text, ids, included, depth + 1, nullptr))
                return false;
            continue;
        }
        // A plain value was taken together with its statement, so there is nothing left to skip.
        if (!ValueIsBlock(reader))
            continue;
        if (key == QV_KW("header") && selectable && depth == 0) {
            if (!ReadHeaderSelectable(reader, *selectable))
                return false;
            continue;
        }
        if (key == QV_KW("country")) {
            // The tag comes first in a country block; the rest is passed over.
            const int32_t t = reader.ReadStatement();
            // An empty country block ends here. Its brace is taken and the skip below is avoided,
            // since that would run on into the statements that follow the block.
            if (t == 0) {
                reader.Next();
                continue;
            }
            if (t != 1)
                return false;
            if (reader.lhs.kind == QV_KW("tag") && ValueIsText(reader)) {
                const uint32_t id = GetCountryIdByTag(reader.rhs.text);
                // Id 0 is what an unknown tag gives, and it is not listed.
                if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
                    ids.push_back(id);
            } else if (ValueIsBlock(reader) && !SkipScriptBlock(reader)) {
                return false;
            }
        }
        // The reader still stands inside the block, one brace deep, after a tag was read, and
        // right after the opening brace for a keyword of no interest. The same skip fits both.
        if (!SkipScriptBlock(reader))
            return false;
    }
}

}  // namespace

bool ListScenarioCountries(const char* path, std::vector<uint32_t>& ids, std::vector<uint32_t>* selectable)
{
    // Both results are emptied first and filled as the walk goes, so after a false return they
    // hold whatever was found before the failure and are no full list.
    ids.clear();
    if (selectable)
        selectable->clear();
    std::vector<std::string> included;
    return ListCountriesOf(path, ids, included, 0, selectable);
}

int32_t ReadScenarioFile(CStatementReader& reader)
{
    // Suppose the file ends inside a country block. That block's own failure is ignored and this
    // call returns 0; the next call gets -1 with the brace depth still above 0, and only then is
    // the file marked as cut.
    const int32_t r = ReadTopLevelStatement(reader);
    // A file that ends inside a block is broken, not a smaller game: the load must fail.
    if ((r == -1 || r == -2) && !reader.cut && reader.lexer && reader.lexer->depth > 0 &&
        reader.Peek().kind == kTokenEnd) {
        reader.cut = 1;
        reader.ReportError("End of file inside a block");
        return -2;
    }
    // Once the reader is marked as cut, each further call answers -2, even if the statement itself
    // read well. The flag may also have been set by an included file.
    return reader.cut ? -2 : r;
}

namespace {

// Returns 0 when reading may go on, even after some reported errors; the include loop below stops
// the file at -1 or -2.
int32_t ReadTopLevelStatement(CStatementReader& reader)
{
    const int32_t r = reader.ReadStatement();
    if (r == -1 || r == -2)
        return r;
    if (r == 0) {
        reader.Next();  // a stray closing brace at the top level is dropped
        return 0;
    }
    const int32_t key = reader.lhs.kind;
    // The results of country and province blocks are dropped, so a bad block does not end the
    // file.
    if (key == QV_KW("country")) {
        if (ValueIsBlock(reader))
            ReadCountryBlock(reader);
        return 0;
    }
    if (key == QV_KW("province")) {
        if (ValueIsBlock(reader))
            ReadProvinceBlock(reader);
        return 0;
    }
    if (key == QV_KW("globaldata") || key == QV_KW("eyr") || key == QV_KW("map") || key == QV_KW("interface") ||
        key == QV_KW("header")) {
        if (!ValueIsBlock(reader)) {
            reader.ReportError("No left curly");
            return 0;
        }
        if (key == QV_KW("globaldata"))
            return GlobalData.Read(reader);
        if (key == QV_KW("header")) {
            // The old header is destroyed, so pointers to it or into it are dead from here on. The
            // new one is stored before it is read, so code that looks up the running game's header
            // during Read finds the new object. A second header replaces the first and is not
            // merged with it.
            delete GlobalData.scenario;
            GlobalData.scenario = new ScenarioInfo();
            return GlobalData.scenario->Read(reader);
        }
        if (key == QV_KW("map"))
            return MapDefinition.Read(reader);
        if (key == QV_KW("interface"))
            return ReadInterfaceBlock(reader);
        return ReadEyrBlock(reader);
    }
    if (key == QV_KW("name")) {
        // The text is tried as a text key first and stands for itself when there is no entry. A
        // name also clears the panel and the saving country, so those statements only count when
        // they come after it.
        const char* text = TextDB.TextOr(reader.rhs.text, reader.rhs.text);
        CopyText(GlobalData.scenarioName, sizeof GlobalData.scenarioName, text);
        GlobalData.panelName[0] = '\0';
        GlobalData.savedCountry = 0;
        return 0;
    }
    if (key == QV_KW("panel")) {
        CopyText(GlobalData.panelName, sizeof GlobalData.panelName, reader.rhs.text);
        return 0;
    }
    if (key == QV_KW("saved")) {
        // The flag is set even when the tag is unknown and gives 0, so a reader can tell a saved
        // statement from none at all, which leaves the country at 0 as well.
        reader.savedRead = 1;
        GlobalData.savedCountry = GetCountryIdByTag(reader.rhs.text);
        return 0;
    }
    if (key == QV_KW("include")) {
        if (includeDepth >= kMaxIncludeDepth) {
            reader.ReportError("Include nested too deep");
            return 0;
        }
        // The path comes from the file: only a plain file inside the game folder is read, and each
        // file once (a second reading would make every object of it twice). A world without a
        // file it includes is not the world: it does not start.
        std::string why;
        // The list of read files lives in the outermost reader, so it covers the whole tree: if
        // two included files both include a third, the second attempt is refused.
        CStatementReader* root = &reader;
        while (root->includer)
            root = root->includer;
        const std::string real = IncludedFile(reader.rhs.text, root->includedFiles, why);
        if (!why.empty()) {
            LogDebug("\tERROR : Refused to include '%s' (%s) in %s, line %d.\n", reader.rhs.text, why.c_str(),
                     reader.FileName(), reader.MessageLine());
            ++ExternalErrorCount;
            // The flag carries the failure upwards while the 0 lets reading go on, so later errors
            // in the same file are still logged.
            reader.refused = 1;
            return 0;
        }
        // Entered before the file is read, so an included file that names itself is refused
        // instead of recursing.
        root->includedFiles.push_back(real);
        if (ValidationSwitch)
            LogDebug("Parsing %s ...\n", reader.rhs.text);
        ++includeDepth;
        CStatementReader inner(reader.rhs.text, "r");
        // Must be set before the loop, because a nested include climbs this link to find the
        // shared list. The including reader outlives the inner one, so the pointer stays good.
        inner.includer = &reader;
        if (!inner.lexer || !inner.lexer->file) {
            LogDebug("\tERROR : Could not read the included '%s' in %s, line %d.\n", reader.rhs.text,
                     reader.FileName(), reader.MessageLine());
            ++ExternalErrorCount;
            reader.refused = 1;
        }
        for (;;) {
            const int32_t ir = ReadScenarioFile(inner);
            if (ir == -1 || ir == -2)
                break;
        }
        --includeDepth;
        // Flags are only ever raised here, so a later include cannot clear what an earlier one
        // set. A cut file also ends the including file with -2, but any other error ends just the
        // included file and the including one goes on.
        if (inner.refused)
            reader.refused = 1;
        reader.savedRead |= inner.savedRead;
        reader.historyRead |= inner.historyRead;
        if (inner.cut) {
            reader.cut = 1;
            return -2;
        }
        return 0;
    }
    // May be null; each event branch below then passes over its value and keeps the reader in step
    // with the file.
    CEventDatabase* events = GlobalData.eventDatabase;
    if (key == QV_KW("event")) {
        if (events && ValueIsText(reader)) {
            events->Parse(reader.rhs.text);
            return 0;
        }
        return SkipValue(reader) ? 0 : -1;
    }
    if (key == QV_KW("history") || key == QV_KW("sleepevent")) {
        // Without a game there is no event store to fill.
        if (!events || !ValueIsBlock(reader))
            return SkipValue(reader) ? 0 : -1;
        const bool history = key == QV_KW("history");
        if (ValidationSwitch)
            LogDebug(history ? "\nParsing events history ...\n" : "Parsing slept events ...\n");
        return reader.ReadIdList(kKindScriptedEvent, history ? events->history : events->sleptEvents);
    }
    if (key == QV_KW("save_date")) {
        if (!events || !ValueIsBlock(reader))
            return SkipValue(reader) ? 0 : -1;
        return ReadSaveDateBlock(reader, *events);
    }
    if (key == QV_KW("battlehistory")) {
        // A saved game's history replaces the running one's; without a game it has nowhere to go.
        if (!BattleHistoryList || !ValueIsBlock(reader))
            return SkipValue(reader) ? 0 : -1;
        // Only -1 counts as a failure; other results become 0. The flag is raised on success
        // alone, so it never announces a history that broke off.
        const int32_t r = BattleHistoryList->Read(reader) == -1 ? -1 : 0;
        if (r == 0)
            reader.historyRead = 1;
        return r;
    }
    if (key == QV_KW("combat")) {
        if (!ValueIsBlock(reader))
            return SkipValue(reader) ? 0 : -1;
        return ReadCombatBlock(reader) ? 0 : -2;
    }
    // An unknown keyword ends the reading of this file, since -2 stops the loop that calls for
    // more statements.
    reader.ReportError("Illegal top level object");
    return -2;
}

}  // namespace

// The tag has to lead because it decides which country object reads the rest of the block.
// Statements that did not parse are passed over until one did, and an empty block is accepted.
int32_t ReadCountryBlock(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 0) {
            reader.Next();
            return 0;
        }
        if (r == -1)
            return -2;
        if (r != 1)
            continue;
        if (reader.lhs.kind != QV_KW("tag")) {
            reader.ReportError("tag HAS to be first in country");
            return -2;
        }
        if (ValueIsText(reader))
            break;
    }
    const uint32_t id = GetCountryIdByTag(reader.rhs.text);
    if (id == 0)
        reader.ReportError("unknown tag");
    // An existing object is reused, so a second block for the same country loads on top of the
    // first.
    if (!GetCountry(id))
        CreateCountryObject(id);
    // Asked for again because creation may have left no object. The rest of the block is then
    // skipped, so that its statements are not taken for top-level ones.
    CCountry* country = GetCountry(id);
    if (!country)
        return SkipScriptBlock(reader) ? 0 : -2;
    const int32_t result = country->LoadFromScript(reader);
    // The block may have given a flag suffix.
    country->LoadShieldImage(id);
    return result;
}

int32_t ReadProvinceBlock(CStatementReader& reader)
{
    int32_t r;
    do {
        r = reader.ReadStatement();
        if (r == 0) {
            reader.Next();
            return 0;
        }
        if (r == -1)
            return -2;
    } while (r != 1);
    if (reader.lhs.kind != QV_KW("id")) {
        reader.ReportError("id HAS to be first in province");
        return -2;
    }
    if (!ValueIsNumber(reader))
        return 0;
    const int32_t n = TextToInt(reader.rhs.text);
    // The range is tested while the number is signed, because the cast below would turn -1 into
    // 4294967295. With 1000 provinces, 999 is accepted and 1000 is not.
    if (n < 0 || n >= ProvinceCount || !ProvinceArray) {
        reader.ReportError("illegal province id");
        return 0;
    }
    return GetProvince(static_cast<uint32_t>(n))->LoadFromScript(reader) == 0 ? 0 : -2;
}

namespace {
// The first newline ends the current line and the second leaves an empty one before the next
// statement.
int32_t BlankLine(CStatementReader& writer)
{
    const ScriptToken nl = ScriptToken::FromTokenId(kTokenNewline);
    return WriteTokenRepeated(writer, nl, 2);
}

// Takes over the value: the pair is released after printing, whether or not that worked, and the
// tree goes with it. Pass a freshly built node and do not use it afterwards.
int32_t PrintPair(CStatementReader& writer, int32_t key, CScriptNode* value)
{
    auto* pair = new CPairNode(key, value);
    CScriptNode::Hold(pair);
    const int32_t r = pair->Print(writer, 0);
    CScriptNode::Release(pair);
    return r;
}

/** Only a single-player save keeps the player's screen; `r` is the result so far. */
int32_t WriteInterfaceStatement(CStatementReader& writer, int32_t r)
{
    // An earlier failure is handed through unchanged, so the writers can be chained without a test
    // between them.
    if (r != 0 || IsMultiplayerGame())
        return r;
    if ((r = BlankLine(writer)) != 0)
        return r;
    return PrintPair(writer, QV_KW("interface"), WriteInterfaceBlock());
}
}  // namespace

namespace {
// The battle history closes the saved game.
int32_t WriteBattleHistoryStatement(CStatementReader& writer, int32_t r)
{
    if (r != 0 || (r = BlankLine(writer)) != 0)
        return r;
    // Without a battle list an empty block is written, so the statement is present in each save
    // that gets this far.
    return PrintPair(writer, QV_KW("battlehistory"), BattleHistoryList ? BattleHistoryList->Write() : new CBlockNode());
}

// The player's screen, every running battle province by province, then the battle history.
int32_t WriteSaveTail(CStatementReader& writer, int32_t r)
{
    if ((r = WriteInterfaceStatement(writer, r)) != 0)
        return r;
    // Starts at 1, so province 0 is left out. A province's list may be null, and each battle in it
    // gets a combat statement of its own.
    for (int32_t p = 1; p < ProvinceCount; ++p)
        if (const CLinkedList<Combat*>* battles = GetProvince(static_cast<uint32_t>(p))->combats)
            for (auto* node = battles->head; node; node = node->next)
                if (node->value) {
                    r = BlankLine(writer);
                    if (r == 0)
                        r = PrintPair(writer, QV_KW("combat"), WriteCombatBlock(*node->value));
                    if (r != 0)
                        return r;
                }
    return WriteBattleHistoryStatement(writer, r);
}
}  // namespace

int32_t WriteSavedGame(CStatementReader& writer)
{
    // Each block's tree is built, printed and freed before the next: its records come from one
    // region taken over again for every block.
    const CScriptNodeBatch batch;
    // The name has to come before the saved statement, because reading a name resets the saving
    // country to 0.
    PrintPair(writer, QV_KW("name"), new CStringNode(GlobalData.scenarioName));
    // Stays 0 in a multiplayer game or when there is no local player.
    uint32_t saver = 0;
    if (!IsMultiplayerGame() && LocalPlayerCountry())
        saver = LocalPlayerCountry()->GetIndex();
    PrintPair(writer, QV_KW("saved"), new CIdNode(CObjectId(kKindCountry, saver)));
    ScenarioInfo* header = GlobalData.scenario;
    int32_t r = PrintPair(writer, QV_KW("header"), header ? header->Write() : new CBlockNode());
    if (r != 0)
        return r;
    if ((r = BlankLine(writer)) != 0 || (r = PrintPair(writer, QV_KW("globaldata"), GlobalData.Write())) != 0)
        return r;
    for (int32_t p = 0; p < ProvinceCount && ProvinceArray; ++p) {
        CProvince* province = GetProvince(static_cast<uint32_t>(p));
        // Provinces that report nothing to save get no block at all.
        if (!province->NeedsSaving())
            continue;
        if ((r = BlankLine(writer)) != 0 || (r = PrintPair(writer, QV_KW("province"), province->Write())) != 0)
            return r;
    }
    if ((r = WriteToken(writer, ScriptToken::FromTokenId(kTokenNewline))) != 0)
        return r;
    const CMinistersByCountry ministers;
    // The whole table is walked by index and empty slots are skipped, so the countries are written
    // in id order.
    for (uint32_t c = 0; c < uint32_t(kCountryTableSize); ++c) {
        CCountry* country = GetCountry(c);
        if (!country)
            continue;
        if ((r = BlankLine(writer)) != 0 || (r = PrintPair(writer, QV_KW("country"), country->Write())) != 0)
            return r;
    }
    // The ledger's pages are built for its block: the countries' largest tree is not kept beside them.
    CScriptNodeBatch::GivePagesBack();
    if ((r = BlankLine(writer)) != 0 || (r = PrintPair(writer, QV_KW("eyr"), WriteEyrBlock())) != 0)
        return r;
    if ((r = BlankLine(writer)) != 0 || (r = PrintPair(writer, QV_KW("map"), MapDefinition.Write())) != 0)
        return r;
    const CEventDatabase* events = GlobalData.eventDatabase;
    // Writes the bare numbers, for example 12 and 40, without the kind of object; the reader puts
    // kKindScriptedEvent back when it reads the list. A null list gives an empty block.
    auto idBlock = [](const CLinkedList<CObjectId>* ids) {
        auto* block = new CBlockNode();
        for (auto* node = ids ? ids->head : nullptr; node; node = node->next)
            block->AddChild(new CIntNode(static_cast<int32_t>(node->value.id)));
        return block;
    };
    if ((r = BlankLine(writer)) != 0 ||
        (r = PrintPair(writer, QV_KW("history"), idBlock(events ? &events->history : nullptr))) != 0)
        return r;
    if ((r = BlankLine(writer)) != 0 ||
        (r = PrintPair(writer, QV_KW("sleepevent"), idBlock(events ? &events->sleptEvents : nullptr))) != 0)
        return r;
    // Without an event store only the empty history and sleepevent blocks were written, and the
    // dates and event files are left out.
    if (!events)
        return WriteSaveTail(writer, r);
    if (!events->dates.IsEmpty()) {
        if ((r = BlankLine(writer)) != 0)
            return r;
        auto* block = new CBlockNode();
        for (auto* node = events->dates.head; node; node = node->next) {
            // The longest value, -2147483648, needs 11 characters and the terminator, so 16 bytes
            // are enough.
            char key[16];
            std::snprintf(key, sizeof key, "%d", static_cast<int>(node->value->eventId));
            // Wraps like the game's 32-bit sum rather than overflowing.
            const auto days = static_cast<int32_t>(static_cast<uint32_t>(node->value->value) +
                                                   static_cast<uint32_t>(GameDayCounter));
            // The file gets a sum: a stored value of 30 on day counter 400 is written as 430.
            block->AddChild(new CPairNode(new CTokenNode(key), new CIntNode(days)));
        }
        if ((r = PrintPair(writer, QV_KW("save_date"), block)) != 0)
            return r;
    }
    // Every events file is attempted; the last one's result counts.
    for (auto* node = events->parsedFiles.head; node; node = node->next) {
        r = BlankLine(writer);
        if (r == 0)
            r = PrintPair(writer, QV_KW("event"), new CStringNode(node->value));
    }
    // If the last events file failed, the result is not 0 and the tail writes nothing and returns
    // it.
    return WriteSaveTail(writer, r);
}

void ValidateScenarioProvinces()
{
    if (GlobalData.scenario && GlobalData.scenario->tutorial)
        return;
    LogDebug("\n\nScenario Validation (provinces)... ");
    int32_t errors = 0;
    // Counts each message twice, in the global error count and in the local one that decides the
    // closing report. A null country is printed as empty text.
    auto log = [&](const char* format, int32_t id, const char* province, const CCountry* country) {
        LogDebug(format, id, province, country ? GetCountryName(int32_t(country->GetIndex())) : "");
        ++ExternalErrorCount;
        ++errors;
    };
    for (int32_t i = 0; i < ProvinceCount && ProvinceArray; ++i) {
        CProvince* p = &ProvinceArray[i];
        const char* name = p->GetName();
        // The first match wins: an ignored sea province is reported as ignored, and province 0 is
        // reserved only if it is land and not ignored. Null means an ordinary land province, which
        // needs both an owner and a controller.
        const char* group = p->ignored ? "ignored for scenario" : !p->IsLand() ? "not land" : i == 0 ? "reserved" : nullptr;
        if (group) {
            char line[160];
            if (p->controller) {
                // The format is made in two steps: only the group is filled in now, and each
                // doubled percent sign becomes a single one that log fills with the id and names.
                // An invalid province with both an owner and a controller gives two errors.
                std::snprintf(line, sizeof line, "\n\tERROR : Invalid (%s) province %%d (%%s) is specified as controlled by %%s.", group);
                log(line, i, name, p->controller);
            }
            if (p->owner) {
                std::snprintf(line, sizeof line, "\n\tERROR : Invalid (%s) province %%d (%%s) is specified as owned by %%s.", group);
                log(line, i, name, p->owner);
            }
        } else if (p->owner && !p->controller) {
            log("\n\tERROR : Province %d (%s) is specified as owned by %s but nobody is specified as controller.", i, name, p->owner);
        } else if (p->controller && !p->owner) {
            log("\n\tERROR : Province %d (%s) is specified as controlled by %s but nobody is specified as owner.", i, name, p->controller);
        } else if (!p->owner && !p->controller) {
            // This format has no place for a country, so the empty text passed for it is ignored.
            log("\n\tERROR : Province %d (%s) is a land province without owner and controller.", i, name, nullptr);
        }
    }
    if (errors) {
        CriticalError("Scenario files had errors! Check savedebug.txt (search for 'Scenario Validation') for details.");
        LogDebug("\nScenario Validation End\n\n");
    } else {
        LogDebug("Done. No errors found.\n\n");
    }
}
