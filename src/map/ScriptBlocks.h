// Small pieces shared by the map's saved classes: skipping a block value and writing a date.
#pragma once
#include <cstdint>

class CStatementReader;
class CScriptNode;
struct CGameDate;

/** After a statement whose value opened a block: reads past its closing brace (or to the end). */
void SkipBlockValue(CStatementReader& reader);
/** A date block: year, month, day, hour. */
CScriptNode* MakeDateNode(const CGameDate& date);
