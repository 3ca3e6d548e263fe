// A pending peace offer's block in the global data of scenarios and saved games: the keys the
// reader takes are the ones the writer puts out, so an offer waiting for its answer survives a save.
#include <vector>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptLexer.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/war/Peace.h"
#include "country/war/War.h"
#include "map/Province.h"
#include "scenario/ScriptHelpers.h"

namespace {

/** A new owner the file names by a tag of no country: its province goes too. */
constexpr uint32_t kBadOwner = 0xFFFFFFFFu;

/** A file's country: the id its tag names in the table; else 0. */
uint32_t ReadCountryTag(const char* tag)
{
    const uint32_t id = GetCountryIdByTag(tag);
    return id < uint32_t(kCountryTableSize) ? id : 0;
}

/** The list after its opening brace, up to and including its closing brace: numbers or quoted
 *  texts, one entry each, bounded by the offer's limit. 0, or -1 at the end of input. */
template <typename Take>
int32_t ReadEntries(CStatementReader& reader, Take take)
{
    int32_t taken = 0;
    for (;;) {
        const ScriptToken& t = reader.Peek();
        if (t.kind == kTokenCloseBrace) {
            reader.Next();
            return 0;
        }
        if (t.kind == kTokenEnd)
            return -1;
        reader.Next();
        const ScriptToken& entry = reader.lexer->token;
        if (entry.kind == kTokenOpenBrace) {
            if (!SkipScriptBlock(reader))
                return -1;
        } else if (entry.kind == kTokenNumber || entry.kind == kTokenText) {
            if (taken < kPeaceProvinceLimit)
                take(entry.text);
            ++taken;
        }
    }
}

}  // namespace

int32_t CPeace::Read(CStatementReader& reader)
{
    CObjectId readId;
    std::vector<int32_t> readProvinces;
    std::vector<uint32_t> readOwners;
    for (;;) {
        const int32_t r = NextInBlock(reader);
        if (r == -1)
            return -1;
        if (r == 0)
            break;
        const int32_t key = reader.lhs.kind;
        const bool block = ValueIsBlock(reader);
        if (key == QV_KW("id") || key == QV_KW("war")) {
            if (!block) {
                reader.ReportError("No left curly");
                continue;
            }
            if (ReadObjectId(key == QV_KW("id") ? readId : war, reader) == -1)
                return -1;
            continue;
        }
        if (key == QV_KW("provinces") || key == QV_KW("newowners")) {
            if (!block) {
                reader.ReportError("No left curly");
                continue;
            }
            const bool owners = key == QV_KW("newowners");
            const int32_t result = ReadEntries(reader, [&](const char* text) {
                if (owners && text[0] == '0' && text[1] == '\0') {
                    readOwners.push_back(0);
                } else if (owners) {
                    const uint32_t id = ReadCountryTag(text);
                    if (id == 0)
                        reader.ReportError("Illegal tag");
                    readOwners.push_back(id == 0 ? kBadOwner : id);
                } else {
                    readProvinces.push_back(TextToInt(text));
                }
            });
            if (result == -1)
                return -1;
            continue;
        }
        // A block where a plain value belongs is passed over whole.
        if (block) {
            reader.ReportError("Illegal argument");
            if (!SkipScriptBlock(reader))
                return -1;
            continue;
        }
        if (key == QV_KW("type")) {
            type = static_cast<uint32_t>(TextToInt(reader.rhs.text));
        } else if (key == QV_KW("from") || key == QV_KW("to")) {
            const uint32_t id = ReadCountryTag(reader.rhs.text);
            if (id == 0)
                reader.ReportError("Illegal tag");
            (key == QV_KW("from") ? from : to) = id;
        } else if (key == QV_KW("value")) {
            value = static_cast<float>(TextToReal(reader.rhs.text));
        } else if (key == QV_KW("points")) {
            points = TextToInt(reader.rhs.text);
        } else if (key == QV_KW("continent")) {
            continent = TextToInt(reader.rhs.text);
        } else if (key == QV_KW("puppet")) {
            puppet_term = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("access")) {
            access_term = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("annexation")) {
            annexation_term = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("demanding")) {
            demanding = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("seperatefrom")) {
            separate_from = ValueIsYes(reader) ? 1 : 0;
        } else if (key == QV_KW("seperateto")) {
            separate_to = ValueIsYes(reader) ? 1 : 0;
        } else {
            reader.ReportError("Peace : Unexpected field");
        }
    }
    // Entry i of one list goes with entry i of the other; a province off the map goes with its
    // owner. A province without an owner entry goes to the receiving party's country (0).
    provinces.clear();
    new_owners.clear();
    for (size_t i = 0; i < readProvinces.size(); ++i) {
        const int32_t province = readProvinces[i];
        const uint32_t owner = i < readOwners.size() ? readOwners[i] : 0;
        if (province < 1 || province >= ::GetProvinceCount()) {
            reader.ReportError("Illegal province id");
            continue;
        }
        if (owner != kBadOwner)
            AddProvince(static_cast<uint32_t>(province), owner);
    }
    if (readId != kNullId && IsFreeObjectId(readId))
        SetId(readId);
    else
        AssignNewId();
    return 0;
}

bool CPeace::IsReadable() const
{
    return FindWar(war) && from != 0 && to != 0 && from != to;
}

CScriptNode* CPeace::Write()
{
    auto* block = new CBlockNode();
    AddNodePair(block, QV_KW("id"), new CIdNode(GetId()));
    AddNodePair(block, QV_KW("war"), new CIdNode(war));
    AddCountryPair(block, QV_KW("from"), from);
    AddCountryPair(block, QV_KW("to"), to);
    AddIntPair(block, QV_KW("type"), static_cast<int32_t>(type));
    AddBoolPair(block, QV_KW("seperatefrom"), separate_from != 0);
    AddBoolPair(block, QV_KW("seperateto"), separate_to != 0);
    AddFloatPair(block, QV_KW("value"), value);
    AddIntPair(block, QV_KW("points"), points);
    auto* provinceList = new CBlockNode();
    auto* ownerList = new CBlockNode();
    for (size_t i = 0; i < provinces.size(); ++i) {
        provinceList->AppendChild(new CIntNode(static_cast<int32_t>(provinces[i])));
        // 0: the receiving party's country, which has no tag of its own.
        if (new_owners[i] == 0)
            ownerList->AppendChild(new CIntNode(0));
        else
            ownerList->AppendChild(new CIdNode(CObjectId(kKindCountry, new_owners[i])));
    }
    AddNodePair(block, QV_KW("provinces"), provinceList);
    AddNodePair(block, QV_KW("newowners"), ownerList);
    AddBoolPair(block, QV_KW("annexation"), annexation_term != 0);
    AddBoolPair(block, QV_KW("demanding"), demanding != 0);
    AddBoolPair(block, QV_KW("puppet"), puppet_term != 0);
    AddBoolPair(block, QV_KW("access"), access_term != 0);
    if (continent != 0)
        AddIntPair(block, QV_KW("continent"), continent);
    return block;
}
