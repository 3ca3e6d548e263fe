// Provisional until the scenario sections are read: every top-level statement is taken and its
// block passed over, so that the loops that read whole files always move forward.
#include "scenario/ScenarioReader.h"

#include "core/StatementReader.h"

int32_t ReadScenarioStatement(CStatementReader& reader)
{
    const int32_t r = reader.ReadStatement();
    if (r == 0) {
        reader.Next();  // a stray closing brace at the top level
        return 0;
    }
    if (r != 1)
        return r;
    if (reader.rhs.kind == kTokenOpenBrace) {
        int depth = 1;
        while (depth > 0) {
            if (!reader.Next())
                return -1;
            if (reader.lexer->token.kind == kTokenOpenBrace)
                ++depth;
            else if (reader.lexer->token.kind == kTokenCloseBrace)
                --depth;
        }
    }
    return 1;
}
