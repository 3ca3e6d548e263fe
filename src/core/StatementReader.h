// Reads a script file statement by statement (key = value), with the readers of recurring lists
// and the error report that every loader shares.
#pragma once
#include <string>
#include <vector>
#include <cstdint>

#include "core/LinkedList.h"
#include "core/ObjectId.h"
#include "core/ScriptLexer.h"
#include "core/ScriptToken.h"

/** Holds one report at a time: a description, three token texts, a line and a file name. */
inline constexpr int kReportBufferSize = 4096;
extern char ReportBuffer[kReportBufferSize];

class CStatementReader {
public:
    /** A reader without a file. */
    CStatementReader() = default;
    /** Opens the file through a lexer (mode "r" to read, "w" to write). */
    CStatementReader(const char* path, const char* mode);
    /** A writer on a stream that its owner closes. */
    CStatementReader(FILE* stream, const char* name);
    ~CStatementReader();
    CStatementReader(const CStatementReader&) = delete;
    CStatementReader& operator=(const CStatementReader&) = delete;

    /** 1 a statement, 0 a closing brace is next (unread), -1 end of input, -2 no equals sign. */
    int32_t ReadStatement();

    /** Reports the last statement; without the validation switch the process ends (exit code 1). */
    void ReportError(const char* where);

    // List readers: called after a statement whose right-hand side is an opening brace, they read
    // up to and including the list's closing brace.
    int32_t ReadIntList(CLinkedList<int32_t>& list);
    /** Every value in file order, repeats kept: a list whose repeats mean something. */
    int32_t ReadIntSequence(CLinkedList<int32_t>& list);
    /** Under validation: the key of the statement just read, logged and counted when it is
     *  already among the seen keys, then added to them. */
    void NoteSection(CLinkedList<int32_t>& seen);
    int32_t ReadShortList(CLinkedList<uint16_t>& list);
    /** Stores at most `capacity` values; extra ones are dropped (reported under validation). */
    int32_t ReadIntArray(int32_t* values, int32_t capacity, int32_t* stored = nullptr);
    int32_t ReadFloatList(float* values, int32_t capacity, int32_t* stored = nullptr);
    int32_t CollectFloatList(CLinkedList<float>& list);
    int32_t ReadTagList(CLinkedList<uint32_t>& countryIds);
    int32_t ReadIdList(uint16_t kind, CLinkedList<CObjectId>& list);
    int32_t ReadDatedIdList(uint16_t kind, CLinkedList<CDatedObjectId>& list);

    /** Reads one top-level statement of a game file: installed by the scenario reader.
     *  Null: nothing is read. */
    using TopLevelReader = int32_t (*)(CStatementReader& reader);
    static TopLevelReader topLevelReader;

    /** The whole file through the top-level scenario handler; 0. */
    int32_t ReadGameFile();
    /** The first three top-level statements; the handler's last result. */
    int32_t ReadScenarioHead();

    /** Line number for messages: the lexer's counter plus one. */
    int32_t MessageLine() const { return lexer ? lexer->line + 1 : 1; }
    const char* FileName() const { return lexer ? lexer->fileName : ""; }
    /** The next token without taking it; kind 1329 at the end or without a file. */
    ScriptToken& Peek();
    bool Next() { return lexer && lexer->NextToken(); }

    CScriptLexer* lexer = nullptr;
    /** Set when the file (or one it includes) ended inside a block: what was read is not the
     *  whole file. */
    uint8_t cut = 0;
    /** Set when an include of the file (or of one it includes) was refused or could not be read:
     *  what was read is not the whole world. */
    uint8_t refused = 0;
    /** Set by the `saved` statement that opens a saved game and by the battle history that
     *  closes it. */
    uint8_t savedRead = 0;
    uint8_t historyRead = 0;
    /** The reader of the file that included this one; null for the outermost file. */
    CStatementReader* includer = nullptr;
    /** The outermost reader's record of the files read through includes, by real path. */
    std::vector<std::string> includedFiles;
    /** Numbers this file gave that were repaired (a word, not-a-number, one out of range);
     *  the first few are logged. */
    int32_t repairedNumbers = 0;
    /** The id of the country whose block is being read; 0 outside one. */
    uint32_t currentCountry = 0;
    ScriptToken lhs;
    ScriptToken equals;
    ScriptToken rhs;

private:
    template <typename Store>
    int32_t ReadNumbers(Store store);
    void ReportOverflow(int32_t capacity);
    /** Logs an id-list entry that is no id number (with the file and line); -2. */
    int32_t ReportBadEntry(const ScriptToken& token, const char* listName = nullptr);
    ScriptToken endToken_;
};

/** The next statement inside a block whose opening brace was read: 1 a statement; 0 the closing
 *  brace, consumed; -1 the end of input. A statement without "=" has been reported by the reader
 *  and is passed over. */
int32_t NextInBlock(CStatementReader& reader);
