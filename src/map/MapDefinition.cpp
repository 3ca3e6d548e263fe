/*
 * Keeps the map block of a script in step with the live map: Read applies each statement as it
 * comes, and Write builds a node tree from the current state. The ignored flags live in the global
 * provinces, while the object itself holds just the two points. So Reset clears the points alone,
 * and Write has to walk the province table to learn what is ignored.
 */
#include "map/MapDefinition.h"

#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "map/Province.h"
#include "map/SeaGeographyEpoch.h"
#include "platform/CodePage.h"

CMapDefinition MapDefinition;

namespace {

constexpr int32_t kMapKeyAll = 579;
constexpr int32_t kMapKeyTop = 580;
constexpr int32_t kMapKeyBottom = 581;

bool IsAll(const ScriptToken& token)
{
    return token.kind == kMapKeyAll || plat::Cp1252EqualNoCase(token.text, "all");
}

void SetIgnored(const ScriptToken& value, uint8_t flag)
{
    // Raised on every call, even when the id below lies outside the map and no flag changes.
    ++SeaGeographyEpoch;
    if (IsAll(value)) {
        for (int32_t i = 0; i < ProvinceCount; ++i)
            GetProvince(static_cast<uint32_t>(i))->ignored = flag;
        return;
    }
    const int32_t id = TextToInt(value.text);
    if (IsProvinceIdInMap(id))
        GetProvince(static_cast<uint32_t>(id))->ignored = flag;
}

}  // namespace

void CMapDefinition::Reset()
{
    top = {-1, -1};
    bottom = {-1, -1};
}

int32_t CMapDefinition::Read(CStatementReader& reader)
{
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 0) {
            reader.Next();
            return 0;
        }
        if (r < 0)
            return r;
        const int32_t key = reader.lhs.kind;
        // Statements take effect in file order, so a later one overrides an earlier one: kKeyNo
        // with all, then kKeyYes with 5, leaves province 5 as the one not ignored.
        if (key == kKeyYes) {
            SetIgnored(reader.rhs, 0);
        } else if (key == kKeyNo) {
            SetIgnored(reader.rhs, 1);
        } else if ((key == kMapKeyTop || key == kMapKeyBottom) && reader.rhs.kind == kTokenOpenBrace) {
            if ((key == kMapKeyTop ? top : bottom).Read(reader) < 0)
                return -1;
        } else {
            reader.ReportError("unknown Map Definition");
            return -2;
        }
    }
}

CScriptNode* CMapDefinition::Write() const
{
    CBlockNode* block = new CBlockNode;
    int32_t ignored = 0;
    for (int32_t i = 0; i < ProvinceCount; ++i)
        if (GetProvince(static_cast<uint32_t>(i))->ignored)
            ++ignored;
    // With 10 provinces, 5 ignored ones give 10 <= 10 and five kKeyNo entries; 6 give 12, so all
    // is written first and four kKeyYes entries take provinces back out. The first form says
    // nothing of provinces that are not ignored, so reading it back relies on their flags being 0
    // already.
    if (ignored * 2 <= ProvinceCount) {
        for (int32_t i = 0; i < ProvinceCount; ++i)
            if (GetProvince(static_cast<uint32_t>(i))->ignored)
                block->AddChild(new CPairNode(kKeyNo, new CIntNode(i)));
    } else {
        block->AddChild(new CPairNode(kKeyNo, new CTokenNode(kMapKeyAll)));
        for (int32_t i = 0; i < ProvinceCount; ++i)
            if (!GetProvince(static_cast<uint32_t>(i))->ignored)
                block->AddChild(new CPairNode(kKeyYes, new CIntNode(i)));
    }
    // top.x alone stands for both points, as in IsSet.
    if (top.x != -1) {
        block->AddChild(new CPairNode(kMapKeyTop, top.Write()));
        block->AddChild(new CPairNode(kMapKeyBottom, bottom.Write()));
    }
    return block;
}
