// The admiral section of the AI preferences.
#include "country/prefs/AIPrefsReading.h"
#include "country/prefs/AIPrefsSections.h"
#include "core/ScriptKeywords.h"
#include "map/Geography.h"
#include "map/Province.h"

// Each valid province is kept here, even if it is repeated or not a sea zone; ValidationSwitch
// only adds messages. The result is 1 after a properly closed block and 0 otherwise, which makes
// Read stop.
int32_t CAIAdmiralPrefs::ReadTargets(CStatementReader& reader)
{
    target.RemoveAll();
    aiprefs::BlockEnd end = aiprefs::BlockEnd::Closed;
    while (aiprefs::NextEntry(reader, end)) {
        const int32_t province = aiprefs::Int(reader.lhs);
        if (!aiprefs::IsValidProvince(province)) {
            if (ValidationSwitch)
                aiprefs::LogError("\tERROR : Invalid Province ID [%s] in admiral 'target' section in %s, line ~ %d!\n",
                         reader.lhs.text, reader.FileName(), reader.MessageLine());
            continue;
        }
        target.Append({uint32_t(province), aiprefs::Int(reader.rhs)});
        if (!ValidationSwitch)
            continue;
        if (!aiprefs::IsSeaZone(province))
            aiprefs::LogError("\tERROR : Invalid Province ID [%d] in admiral 'target' section [not a sea province] in %s, line "
                     "~ %d!\n",
                     province, reader.FileName(), reader.MessageLine());
        // Counted after the append, so the new entry is included. The first use of a province
        // gives 1 and stays silent, the second gives 2 and is reported.
        const int32_t count = target.Count(uint32_t(province), &ProvinceValueEntry::province);
        if (count > 1)
            aiprefs::LogError("\tERROR : Province ID [%d] (%s) used %d times in admiral 'target' section in %s, line ~ %d!\n",
                     province, aiprefs::ProvinceName(province), count, reader.FileName(), reader.MessageLine());
    }
    return end == aiprefs::BlockEnd::Closed ? 1 : 0;
}

// Reads a plain list of area names and stores their indices. The check for repeats runs only when
// the closing brace was found; if the input ends first, the method returns at once.
void CAIAdmiralPrefs::ReadIgnore(CStatementReader& reader)
{
    ignore.RemoveAll();
    for (;;) {
        // The kind is saved before Next moves the reader on. Testing for the brace after Next
        // means that the brace is already consumed when the loop ends.
        const int32_t kind = reader.Peek().kind;
        if (kind == kTokenEnd || !reader.Next())
            return;
        if (kind == kTokenCloseBrace)
            break;
        const int32_t area = GetAreaIndex(reader.lexer->token.text);
        // Index 0 and negative results count as invalid, so the cast to unsigned only sees
        // positive numbers.
        if (area > 0)
            ignore.AddTail(uint32_t(area));
        else if (ValidationSwitch)
            aiprefs::LogError("\tERROR : Invalid Area Name [%s] in admiral 'ignore' section in %s, line %d\n",
                     reader.lexer->token.text, reader.FileName(), reader.MessageLine());
    }
    if (!ValidationSwitch)
        return;
    // Looks only at the nodes behind the current one, which is why the last node needs no turn and
    // 1 is added for the node itself. A name used three times is reported with 3 at its first node
    // and with 2 at its second.
    for (auto* node = ignore.head; node && node->next; node = node->next) {
        int32_t later = 0;
        for (auto* other = node->next; other; other = other->next)
            later += other->value == node->value;
        if (later > 0)
            aiprefs::LogError("\tERROR : Area Name [%s] used %d times in admiral 'ignore' section in %s, line ~ %d\n",
                     GetAreaRawName(int32_t(node->value)), 1 + later, reader.FileName(), reader.MessageLine());
    }
}

// Values and lists that the block does not name keep what they had. A statement that fails to
// parse is skipped, while an unknown key ends the section with -2.
int32_t CAIAdmiralPrefs::Read(CStatementReader& reader)
{
    CLinkedList<int32_t> seen;
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 0) {
            reader.Next();
            return 0;
        }
        if (r == -1)
            return 0;
        if (r == -2)
            continue;
        reader.NoteSection(seen);
        const ScriptToken& v = reader.rhs;
        if (aiprefs::KeyIs(reader, "min_org"))
            min_org = aiprefs::Real(v);
        else if (aiprefs::KeyIs(reader, "min_dmg"))
            min_dmg = aiprefs::Real(v);
        else if (aiprefs::KeyIs(reader, "return_org"))
            return_org = aiprefs::Real(v);
        else if (aiprefs::KeyIs(reader, "return_dmg"))
            return_dmg = aiprefs::Real(v);
        else if (aiprefs::KeyIs(reader, "min_core_attack_fleets"))
            min_core_attack_fleets = aiprefs::TruncatedInt(v);
        else if (aiprefs::KeyIs(reader, "num_attack_fleets"))
            num_attack_fleets = aiprefs::TruncatedInt(v);
        else if (aiprefs::KeyIs(reader, "target")) {
            if (!ReadTargets(reader))
                return 0;
        } else if (aiprefs::KeyIs(reader, "core") || aiprefs::KeyIs(reader, "base")) {
            // Decided once, before the list is read, and then used to choose the list, the checks
            // and the wording of the messages.
            const bool isCore = aiprefs::KeyIs(reader, "core");
            CLinkedList<int32_t>& list = isCore ? core : base;
            list.RemoveAll();
            reader.ReadIntList(list);
            if (!ValidationSwitch)
                continue;
            // The order of the tests matters: an id must pass IsValidProvince before GetProvince
            // is called and its result dereferenced for the port. Ids that fail a test are
            // reported and remain in the list.
            for (auto* node = list.head; node; node = node->next) {
                const int32_t id = node->value;
                if (!aiprefs::IsValidProvince(id))
                    aiprefs::LogError(isCore ? "\tERROR : Invalid Province ID [%d] in admiral 'core' section  in %s, line ~ %d!\n"
                                    : "\tERROR : Invalid Province ID [%d] in admiral 'base' section  in %s, line ~ %d!\n",
                             id, reader.FileName(), reader.MessageLine());
                else if (isCore && !aiprefs::IsSeaZone(id))
                    aiprefs::LogError("\tERROR : Invalid Province ID [%d] (%s) in admiral 'core' section [not a sea province] in "
                             "%s, line ~ %d!\n",
                             id, aiprefs::ProvinceName(id), reader.FileName(), reader.MessageLine());
                else if (!isCore && !GetProvince(uint32_t(id))->port_units)
                    aiprefs::LogError("\tERROR : Province ID [%d] (%s) in admiral 'base' section has no port in %s, line ~ %d!\n",
                             id, aiprefs::ProvinceName(id), reader.FileName(), reader.MessageLine());
            }
        } else if (aiprefs::KeyIs(reader, "ignore"))
            ReadIgnore(reader);
        else {
            reader.ReportError("ai-prefs : Unexpected field");
            return -2;
        }
    }
}

// Target, core, base and ignore are written even when empty, so reading the block back empties
// those lists too.
CScriptNode* CAIAdmiralPrefs::Write()
{
    auto* block = new CBlockNode();
    aiprefs::AddNode(block, "target", aiprefs::ProvinceValueBlock(target));
    aiprefs::AddNode(block, "core", aiprefs::IntBlock(core));
    aiprefs::AddNode(block, "base", aiprefs::IntBlock(base));
    auto* areas = new CBlockNode();
    // Areas are written by name, the form ReadIgnore expects. An index outside the area table is
    // skipped, so no name is asked for it.
    for (auto* node = ignore.head; node; node = node->next)
        if (node->value < uint32_t(kAreaCount))
            areas->AppendChild(new CStringNode(GetAreaRawName(int32_t(node->value))));
    aiprefs::AddNode(block, "ignore", areas);
    aiprefs::AddFloat(block, "min_org", min_org);
    aiprefs::AddFloat(block, "min_dmg", min_dmg);
    aiprefs::AddFloat(block, "return_org", return_org);
    aiprefs::AddFloat(block, "return_dmg", return_dmg);
    // The two fleet counts are integers written as floats, and Read takes them back through
    // TruncatedInt. A count of 3 goes out as 3.0 and returns as 3.
    aiprefs::AddFloat(block, "min_core_attack_fleets", static_cast<float>(min_core_attack_fleets));
    aiprefs::AddFloat(block, "num_attack_fleets", static_cast<float>(num_attack_fleets));
    return block;
}
