// Token output of the script writer: the writer is a statement reader whose lexer holds a file
// opened for writing. The node tree prints itself through these.
#pragma once
#include <cstdint>

#include "core/ScriptToken.h"

class CStatementReader;
class CScriptNode;

/** The token's text and one blank (texts, quotes, newlines, tabs and blanks alone); 0 or -2. */
int32_t WriteToken(CStatementReader& writer, const ScriptToken& token);
/** The token count times; -2 at the first failure. */
int32_t WriteTokenRepeated(CStatementReader& writer, const ScriptToken& token, int32_t count);
/** The text and one blank; 0 or -2. */
int32_t WriteTokenText(CStatementReader& writer, const char* text);
/** The text alone; 0 or -2. */
int32_t WriteTokenBare(CStatementReader& writer, const char* text);
/** A quote, the text cut to 511 characters with each quote made an apostrophe, a quote and one
 *  blank; 0 or -2. */
int32_t WriteQuotedText(CStatementReader& writer, const char* text);
/** The number in "%d" and one blank; 0 or -2. */
int32_t WriteIntText(CStatementReader& writer, int32_t value);
/** The number by the writer's rule for reals ("%.f" or "%.4f") and one blank; 0 or -2. */
int32_t WriteRealText(CStatementReader& writer, double value);
/** What a row's scalar pair holds. */
enum class ScalarKind { Int, Real, Bool };
/** A pair as its key, value and any closing newline print, in one piece: the key and one blank
 *  (null is ""), "= ", the value as WriteIntText, WriteRealText or a yes or no token writes it,
 *  then `after` alone (null for nothing); 0 or -2. */
int32_t WriteScalarPair(CStatementReader& writer, const char* key, ScalarKind kind, int32_t whole, double real,
                        const char* after);
/** The node's Print at indent 0. */
int32_t PrintNodeTree(CStatementReader& writer, CScriptNode* node);
