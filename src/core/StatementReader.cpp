/*
 * Turns the lexer's tokens into statements and lists, and reports what is malformed. ReadStatement
 * fills lhs, equals and rhs; when rhs is an opening brace, the caller goes on with NextInBlock or
 * a list reader, which takes the tokens up to the closing brace. List messages name the list by
 * lhs, so a list reader has to run before another statement is read. Readers that have a file also
 * stand in a shared stack, through which a number repaired deep in a conversion finds its file and
 * line. ValidationSwitch decides whether a broken statement ends the process and whether repeats
 * and overflows are logged.
 */
#include "core/StatementReader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/CountryTagHooks.h"
#include "core/GameDate.h"

char ReportBuffer[kReportBufferSize];

namespace {
// The names end in a blank because the message joins them to "ID": kind 6 gives "Leader ID (12)",
// an unlisted kind just "ID (12)".
const char* KindName(uint16_t kind)
{
    switch (kind) {
    case 3: return "Country ";
    case 4: return "Rrovince ";
    case 6: return "Leader ";
    case 7: return "Event ";
    case 9: return "Minister ";
    case 10: return "Tech Team ";
    case 17: return "Technology ";
    default: return "";
    }
}
}  // namespace

namespace {
// The open readers, the newest last: a number repaired while reading is reported with the file
// and line of the newest one.
std::vector<CStatementReader*>& OpenReaders()
{
    // A function's static is built at first use, so a reader constructed during static
    // initialization would still find the vector ready.
    static std::vector<CStatementReader*> readers;
    return readers;
}

// Looks past blanks and signs at one character: "-.5" and "12abc" pass as numbers, "infantry" and
// "" do not.
bool IsDigitText(const char* text)
{
    while (*text == ' ' || *text == '\t' || *text == '+' || *text == '-')
        ++text;
    return (*text >= '0' && *text <= '9') || *text == '.';
}

// Said with or without validation: a value the file did not mean changes the game.
void ReportRepairedNumber(const char* text, double used)
{
    constexpr int32_t kLoggedPerFile = 10;
    const std::vector<CStatementReader*>& readers = OpenReaders();
    CStatementReader* reader = readers.empty() ? nullptr : readers.back();
    // A word is the reader's only when it converts the value it just read: code that tries a
    // text as a number before it looks it up is no repair.
    const bool word = !IsDigitText(text ? text : "");
    // Only a plain word: a keyword, a brace or a quoted name may stand where a number does not.
    const bool readValue = reader && ((text == reader->rhs.text && reader->rhs.kind == kTokenText) ||
                                      (reader->lexer && text == reader->lexer->token.text &&
                                       reader->lexer->token.kind == kTokenText));
    // The test above compares addresses, not spelling: a word counts when the converted pointer is
    // the reader's own rhs or current token buffer. A copy of the same text is ignored, as is a
    // word converted while no reader is open.
    if (word && !readValue)
        return;
    ++ExternalErrorCount;
    const char* what = word ? "Not a number" : "Number out of range";
    if (!reader) {
        LogDebug("\tERROR : (%s, read as %.10g) '%.64s'\n", what, used, text ? text : "");
        return;
    }
    // The first 10 repairs of a file are logged one by one, the 11th logs the closing notice, and
    // later ones are silent. ExternalErrorCount has already gone up for each of them.
    if (++reader->repairedNumbers > kLoggedPerFile) {
        if (reader->repairedNumbers == kLoggedPerFile + 1)
            LogDebug("\tERROR : %s has more numbers that were repaired; they are not listed.\n", reader->FileName());
        return;
    }
    LogDebug("\tERROR : (%s, read as %.10g) '%.64s' Line = %d file = %s\n", what, used, text ? text : "",
             reader->MessageLine(), reader->FileName());
}

// The initializer runs for its side effect, installing the hook during static initialization.
// NumberRepairedHook starts as a constant null, which is set before any such initializer runs, so
// the order of the source files does not matter.
[[maybe_unused]] const bool kHookSet = [] {
    NumberRepairedHook = ReportRepairedNumber;
    return true;
}();
}  // namespace

CStatementReader::CStatementReader(const char* path, const char* mode) : lexer(new CScriptLexer(path, mode))
{
    OpenReaders().push_back(this);
}

CStatementReader::CStatementReader(FILE* stream, const char* name) : lexer(new CScriptLexer(stream, name))
{
    OpenReaders().push_back(this);
}

CStatementReader::~CStatementReader()
{
    std::vector<CStatementReader*>& readers = OpenReaders();
    // Searches from the newest end, where a nested reader normally stands, but also finds one
    // destroyed out of order. A reader made without a file was never added, so nothing is erased
    // for it.
    for (auto it = readers.end(); it != readers.begin();)
        if (*--it == this) {
            readers.erase(it);
            break;
        }
    delete lexer;
    lexer = nullptr;
}

// Without a lexer the end token is rebuilt at each call, since the caller gets a reference it
// could have changed.
ScriptToken& CStatementReader::Peek()
{
    if (lexer)
        return lexer->PeekToken();
    endToken_.kind = kTokenEnd;
    endToken_.text[0] = 0;
    return endToken_;
}

// For "size = 5" lhs becomes "size" and rhs "5"; for "size = {" rhs is the brace and the block's
// content is still unread. A closing brace is left in place so that the caller decides who takes
// it. When the input ends after the key, lhs is already new while rhs still holds the previous
// statement's value.
int32_t CStatementReader::ReadStatement()
{
    const ScriptToken& first = Peek();
    if (first.kind == kTokenCloseBrace)
        return 0;
    if (first.kind == kTokenEnd || !Next())
        return -1;
    // Copied, because the next call to Next replaces the lexer's token.
    lhs = lexer->token;
    if (!Next())
        return -1;
    if (lexer->token.kind != kTokenEquals) {
        equals = lexer->token;
        // Cleared so that the report does not quote the previous statement's value.
        rhs = ScriptToken();
        ReportError("Missing = in statement.");
        return -2;
    }
    equals = lexer->token;
    if (!Next())
        return -1;
    rhs = lexer->token;
    return 1;
}

int32_t NextInBlock(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 1)
            return 1;
        // The end of the file inside the block: stop rather than ask again.
        if (r == -1)
            return -1;
        // Results 0 and -2 get here. After a statement without "=" the loop goes on with the next
        // one, unless the block or the file ends first.
        const ScriptToken& next = reader.Peek();
        if (next.kind == kTokenCloseBrace) {
            reader.Next();
            return 0;
        }
        if (next.kind == kTokenEnd)
            return -1;
    }
}

void CStatementReader::ReportError(const char* where)
{
    std::snprintf(ReportBuffer, sizeof ReportBuffer, "ERROR : (%s) '%s %s %s' Line = %d file = %s",
                  where ? where : "", lhs.text, equals.text, rhs.text, MessageLine(), FileName());
    // The report is passed as an argument, not as the format, because script text may contain
    // percent signs.
    if (ErrorDialogSwitch)
        CriticalError("%s", ReportBuffer);
    ++ExternalErrorCount;
    LogDebug("\t%s\n", ReportBuffer);
    // Loading cannot go on past a broken file without validation: stop at once (the logs are
    // flushed) and say that it failed, and why, where a player without the log sees it.
    if (!ValidationSwitch) {
        std::fprintf(stderr, "%s\n", ReportBuffer);
        // _Exit runs no destructors or exit handlers and need not flush streams, so the message is
        // pushed out first.
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
}

// The loop shared by the plain number lists; returns 0 once the closing brace is taken, -1 at the
// end of input. Commas are optional: "1, 2 3 }" stores three values. Tokens of other kinds are
// passed over without a message. The token given to store is the lexer's current one, so store
// must convert it at once and not keep the reference.
template <typename Store>
int32_t CStatementReader::ReadNumbers(Store store)
{
    for (;;) {
        const ScriptToken& t = Peek();
        if (t.kind == kTokenCloseBrace) {
            Next();
            return 0;
        }
        if (t.kind == kTokenEnd)
            return -1;
        if (t.kind != kTokenComma) {
            Next();
            if (lexer->token.kind == kTokenNumber)
                store(lexer->token);
        }
        // Also takes a comma that the branch above left alone; without this a leading comma would
        // hold the loop in place forever.
        if (Peek().kind == kTokenComma)
            Next();
    }
}

// Keeps the first of equal values, comparing numbers and not spelling: "4 7 04" leaves 4 and 7.
// Repeats are dropped with or without validation, which affects just the message.
int32_t CStatementReader::ReadIntList(CLinkedList<int32_t>& list)
{
    return ReadNumbers([&](const ScriptToken& t) {
        const int32_t v = TextToInt(t.text);
        if (!list.Contains(v)) {
            list.AddTail(v);
        } else if (ValidationSwitch && lhs.kind != kKeyMovement) {
            LogDebug("\tERROR : Duplicated value (%s) [int] in '%s' list in %s, line %d.\n", t.text, lhs.text,
                     FileName(), MessageLine());
            ++ExternalErrorCount;
        }
    });
}

int32_t CStatementReader::ReadIntSequence(CLinkedList<int32_t>& list)
{
    return ReadNumbers([&](const ScriptToken& t) { list.AddTail(TextToInt(t.text)); });
}

int32_t CStatementReader::ReadShortList(CLinkedList<uint16_t>& list)
{
    return ReadNumbers([&](const ScriptToken& t) {
        // Narrowed before the comparison, so repeats are judged by the 16 bits that are stored.
        const uint16_t v = static_cast<uint16_t>(TextToInt(t.text));
        if (!list.Contains(v)) {
            list.AddTail(v);
        } else if (ValidationSwitch) {
            LogDebug("\tERROR : Duplicated value (%s) [short] in '%s' list in %s, line %d.\n", t.text, lhs.text,
                     FileName(), MessageLine());
            ++ExternalErrorCount;
        }
    });
}

void CStatementReader::ReportOverflow(int32_t capacity)
{
    if (!ValidationSwitch)
        return;
    LogDebug("\tERROR : More than %d values in '%s' list in %s, line %d.\n", capacity, lhs.text, FileName(),
             MessageLine());
    ++ExternalErrorCount;
}

// Reads through to the closing brace even when the array is full or null, so the caller resumes
// after the list. With capacity 3, "1 2 3 4 5" stores three values and reports once. The count is
// written to stored even when the input ends early, and elements beyond it are untouched.
int32_t CStatementReader::ReadIntArray(int32_t* values, int32_t capacity, int32_t* stored)
{
    int32_t n = 0;
    bool reported = false;
    const int32_t r = ReadNumbers([&](const ScriptToken& t) {
        if (values && n < capacity) {
            values[n++] = TextToInt(t.text);
        } else if (!reported) {
            reported = true;
            ReportOverflow(capacity);
        }
    });
    if (stored)
        *stored = n;
    return r;
}

int32_t CStatementReader::ReadFloatList(float* values, int32_t capacity, int32_t* stored)
{
    int32_t n = 0;
    bool reported = false;
    const int32_t r = ReadNumbers([&](const ScriptToken& t) {
        if (values && n < capacity) {
            // TextToReal returns nothing beyond the float range, so the narrowing cannot overflow.
            values[n++] = static_cast<float>(TextToReal(t.text));
        } else if (!reported) {
            reported = true;
            ReportOverflow(capacity);
        }
    });
    if (stored)
        *stored = n;
    return r;
}

int32_t CStatementReader::CollectFloatList(CLinkedList<float>& list)
{
    return ReadNumbers([&](const ScriptToken& t) { list.AddTail(static_cast<float>(TextToReal(t.text))); });
}

// An unknown tag is logged even without validation and left out; a repeated one is logged under
// validation but still added, unlike in ReadIntList. Commas and other tokens that are not plain
// text are skipped.
int32_t CStatementReader::ReadTagList(CLinkedList<uint32_t>& countryIds)
{
    for (;;) {
        const ScriptToken& t = Peek();
        if (t.kind == kTokenCloseBrace) {
            Next();
            return 0;
        }
        if (t.kind == kTokenEnd)
            return -1;
        Next();
        if (lexer->token.kind != kTokenText)
            continue;
        const char* tag = lexer->token.text;
        const uint32_t id = ScriptCountryIdByTag(tag);
        if (id == 0) {
            LogDebug("\tERROR : Invalid country TAG (%s) in '%s' list in %s, line %d.\n", tag, lhs.text, FileName(),
                     MessageLine());
            ++ExternalErrorCount;
            continue;
        }
        if (ValidationSwitch && countryIds.Contains(id)) {
            LogDebug("\tERROR : Duplicated country TAG (%s) in '%s' list in %s, line %d.\n", tag, lhs.text,
                     FileName(), MessageLine());
            ++ExternalErrorCount;
        }
        countryIds.AddTail(id);
    }
}

// The end of input gets the same -2 but no message.
int32_t CStatementReader::ReportBadEntry(const ScriptToken& token, const char* listName)
{
    // The rest of the list is lost to the caller: say where, so that it is not lost silently.
    if (token.kind != kTokenEnd) {
        LogDebug("\tERROR : Invalid entry (%s) in '%s' list in %s, line %d; the rest of the list is not read.\n",
                 token.text, listName ? listName : lhs.text, FileName(), MessageLine());
        ++ExternalErrorCount;
    }
    return -2;
}

// Stricter than the number lists: the first entry that is not a non-negative number ends the
// reading with -2, and the ids before it stay in the list. A comma before the closing brace is
// accepted.
int32_t CStatementReader::ReadIdList(uint16_t kind, CLinkedList<CObjectId>& list)
{
    if (Peek().kind == kTokenCloseBrace) {
        Next();
        return 0;
    }
    for (;;) {
        if (Peek().kind != kTokenNumber)
            return ReportBadEntry(Peek());
        Next();
        const int32_t value = TextToInt(lexer->token.text);
        // Checked before the cast, which would turn -1 into 4294967295.
        if (value < 0)
            return ReportBadEntry(lexer->token);
        list.AddTailId(CObjectId(kind, static_cast<uint32_t>(value)));
        if (ValidationSwitch) {
            int32_t count = 0;
            for (auto* node = list.head; node; node = node->next)
                if (node->value.id == static_cast<uint32_t>(value))
                    ++count;
            // The count includes the entry just added, so 2 is the first repeat. Zero may repeat
            // under kKeyTeamSlots.
            if (count >= 2 && !(value == 0 && lhs.kind == kKeyTeamSlots)) {
                LogDebug("\tERROR : %sID (%d) found %d times in '%s' list in %s, line %d!\n", KindName(kind), value,
                         count, lhs.text, FileName(), MessageLine());
                ++ExternalErrorCount;
            }
        }
        if (Peek().kind == kTokenComma)
            Next();
        if (Peek().kind == kTokenCloseBrace) {
            Next();
            return 0;
        }
    }
}

// Each entry is a date followed by an id number. A nonzero result of the date's Read is handed on
// unchanged, with the earlier entries kept.
int32_t CStatementReader::ReadDatedIdList(uint16_t kind, CLinkedList<CDatedObjectId>& list)
{
    CGameDate date(0, 0, 0, 0);
    // The date statements overwrite lhs; messages name the list.
    char listName[sizeof lhs.text];
    std::memcpy(listName, lhs.text, sizeof listName);
    if (Peek().kind == kTokenCloseBrace) {
        Next();
        return 0;
    }
    for (;;) {
        const int32_t r = date.Read(*this);
        if (r != 0)
            return r;
        if (Peek().kind != kTokenNumber)
            return ReportBadEntry(Peek(), listName);
        Next();
        const int32_t value = TextToInt(lexer->token.text);
        if (value < 0)
            return ReportBadEntry(lexer->token, listName);
        list.AddTail(CDatedObjectId{date, CObjectId(kind, static_cast<uint32_t>(value))});
        if (Peek().kind == kTokenComma)
            Next();
        if (Peek().kind == kTokenCloseBrace) {
            Next();
            return 0;
        }
    }
}

CStatementReader::TopLevelReader CStatementReader::topLevelReader = nullptr;

// Both the end of input and a failed statement end the loop, and the caller gets 0 either way. Any
// other result means another call, so the installed handler has to advance through the file.
int32_t CStatementReader::ReadGameFile()
{
    if (!topLevelReader)
        return 0;
    for (;;) {
        const int32_t r = topLevelReader(*this);
        if (r == -1 || r == -2)
            return 0;
    }
}

// A failure does not stop the three calls, and the last result replaces the earlier ones; 0 when
// no handler is installed.
int32_t CStatementReader::ReadScenarioHead()
{
    int32_t r = 0;
    for (int i = 0; i < 3 && topLevelReader; ++i)
        r = topLevelReader(*this);
    return r;
}

// Call it straight after ReadStatement, while lhs is still the section's key. The key is added on
// repeats too, and each further repeat is reported again.
void CStatementReader::NoteSection(CLinkedList<int32_t>& seen)
{
    if (!ValidationSwitch)
        return;
    const int32_t key = lhs.kind;
    if (seen.Contains(key)) {
        LogDebug("\tERROR : Duplicated section [%s] in %s, line %d.\n", lhs.text, FileName(), MessageLine());
        ++ExternalErrorCount;
    }
    seen.AddTail(key);
}
