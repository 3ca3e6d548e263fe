/*
 * Keeps points in six categories and passes gains on to the owning country's total. Write and Read
 * use the same category order, so a written block reads back into the same places.
 */
#include "country/BaseVictoryPoints.h"

#include "core/Log.h"
#include "core/ScriptNode.h"
#include "core/ScriptToken.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "core/TextUtilities.h"
#include "country/Country.h"

bool CBaseVictoryPoints::AddPoints(uint32_t category, float points)
{
    if (category >= kBaseVictoryPointCategories) {
        LogDebug("\tWARNING : Victory points for unknown category %u ignored.\n", category);
        return false;
    }
    values[category] += points;
    // Without an owner the category still gains the points.
    if (owner)
        owner->AddVictoryPoints(points);
    return true;
}

const char* CBaseVictoryPoints::GetCategoryName(uint32_t category)
{
    // Must stay in the order of BaseVictoryPointCategory, whose values index it.
    static const char* const kKeys[kBaseVictoryPointCategories] = {"BVPECO", "BVPPEACE", "BVPBATTLE",
                                                                   "BVPDIP", "BVPEST",   "BVPEVENTS"};
    return TextDB.GetText(category < kBaseVictoryPointCategories ? kKeys[category] : "NONE");
}

CBlockNode* CBaseVictoryPoints::Write() const
{
    auto* block = new CBlockNode();
    for (float v : values)
        block->AppendChild(new CFloatNode(v));
    return block;
}

// Sets values by position without crediting the owner. Commas are optional, and with fewer than
// six numbers the later categories keep what they had. The answer is 0 on errors too, which go out
// only through ReportError.
int32_t CBaseVictoryPoints::Read(CStatementReader& reader)
{
    uint32_t count = 0;
    for (;;) {
        const ScriptToken& t = reader.Peek();
        if (t.kind == kTokenCloseBrace) {
            reader.Next();
            return 0;
        }
        if (t.kind == kTokenNumber) {
            reader.Next();
            // A seventh number ends the reading; the six already stored stay.
            if (count >= kBaseVictoryPointCategories) {
                reader.ReportError("Too many values for basevp");
                return 0;
            }
            values[count++] = static_cast<float>(ParseDouble(reader.lexer->token.text));
        } else if (t.kind == kTokenComma) {
            reader.Next();
        } else {
            reader.ReportError("basevp: Unexpected field");
            return 0;
        }
    }
}
