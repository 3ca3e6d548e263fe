// The player's screen in a saved game: the interface block (view, groups, tutorial step) and the
// ledger's eyr block.
#pragma once
#include <cstdint>

class CStatementReader;
class CScriptNode;

/** A new block node for the value of `interface`. */
CScriptNode* WriteInterfaceBlock();
/** After the opening brace, through the closing one: 0, or -2 (an unknown key, the end of input). */
int32_t ReadInterfaceBlock(CStatementReader& reader);
/** A new block node for the value of `eyr`: `history` = the ledger's history page. */
CScriptNode* WriteEyrBlock();
int32_t ReadEyrBlock(CStatementReader& reader);
