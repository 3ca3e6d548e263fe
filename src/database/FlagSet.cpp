#include "database/FlagSet.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "scenario/ScriptHelpers.h"

namespace {

FlagEntry* NewEntry(const char* name, int16_t value)
{
    auto* entry = new FlagEntry();
    CopyText(entry->name, kFlagEntryNameSize, name);
    entry->value = value;
    return entry;
}

/** The value text's flag value: yes 1, no 0, else the leading decimal integer's low 16 bits. */
int16_t FlagValueOf(const ScriptToken& value)
{
    if (value.kind == kKeyYes)
        return 1;
    if (value.kind == kKeyNo)
        return 0;
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(TextToInt(value.text))));
}

std::string FoldedKey(const char* key)
{
    std::string folded;
    for (const char* c = key; *c; ++c)
        folded += static_cast<char>(nametree::FoldChar(*c));
    return folded;
}

}  // namespace

CFlagSet::~CFlagSet() { CNameTree<FlagEntry>::Clear(); }

FlagEntry* CFlagSet::Lookup(const char* name)
{
    if (!name || !*name)
        return nullptr;
    if (FlagEntry* entry = Find(name))
        return entry;
    return Add(name, int16_t(0));
}

bool CFlagSet::IsSet(const char* name)
{
    const FlagEntry* entry = Lookup(name);
    return entry && entry->value > 0;
}

bool CFlagSet::Exists(const char* name) { return Find(name) != nullptr; }

FlagEntry* CFlagSet::Add(const char* name, int16_t value)
{
    if (!name || !*name)
        return nullptr;
    FlagEntry* entry = NewEntry(name, value);
    // Set releases an entry that the name held, where a plain insert would lose it.
    CNameTree<FlagEntry>::Set(entry->name, entry);
    return entry;
}

void CFlagSet::Set(const char* name, int16_t value)
{
    if (FlagEntry* entry = Find(name))
        entry->value = value;
    else
        Add(name, value);
}

void CFlagSet::AddValue(const char* name, int16_t amount)
{
    if (FlagEntry* entry = Find(name))
        entry->value = static_cast<int16_t>(static_cast<uint16_t>(entry->value) + static_cast<uint16_t>(amount));
    else
        Add(name, amount);
}

void CFlagSet::Clear(const char* name) { Set(name, 0); }

bool CFlagSet::IsAtLeast(const char* name, int16_t threshold)
{
    if (FlagEntry* entry = Find(name))
        return entry->value >= threshold;
    Lookup(name);
    return false;
}

int16_t CFlagSet::GetValue(const char* name)
{
    const FlagEntry* entry = Lookup(name);
    return entry ? entry->value : 0;
}

bool CFlagSet::Compare(const char* name, int32_t op, int16_t operand)
{
    const FlagEntry* entry = Lookup(name);
    const int16_t value = entry ? entry->value : 0;
    switch (op) {
    case -2: return value < operand;
    case -1: return value <= operand;
    case 0: return value == operand;
    case 1: return value >= operand;
    case 2: return value > operand;
    default: return false;
    }
}

void CFlagSet::FinishBulk()
{
    // Without the validation switch two entries of one name can both be queued: the later one is
    // kept and the earlier freed, and an entry held from before is freed once replaced.
    std::unordered_map<std::string, Entry*> latest;
    std::vector<FlagEntry*> replaced;
    for (auto* node = pending.head; node; node = node->next) {
        Entry* queued = node->value;
        if (!queued->value || queued->inserted)
            continue;
        auto [it, fresh] = latest.try_emplace(FoldedKey(queued->key), queued);
        if (!fresh) {
            delete it->second->value;
            it->second->value = nullptr;
            it->second->inserted = 1;
            it->second = queued;
        }
        if (FlagEntry* held = Find(queued->key); held && held != queued->value) {
            bool known = false;
            for (FlagEntry* r : replaced)
                known = known || r == held;
            if (!known)
                replaced.push_back(held);
        }
    }
    EndBulk();
    for (FlagEntry* entry : replaced)
        delete entry;
}

int32_t CFlagSet::Read(CStatementReader& reader)
{
    BeginBulk();
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == 1) {
            if (reader.rhs.kind == kTokenOpenBrace) {
                // No flag has a block value: it is passed over whole, so that its statements
                // are not taken for flags and its brace does not end this block.
                if (!SkipScriptBlock(reader))
                    break;
                continue;
            }
            if (std::strlen(reader.lhs.text) >= size_t(kFlagEntryNameSize) && ValidationSwitch) {
                LogDebug("\tERROR : Flag [%.255s] longer than 255 characters, cut, in 'flags' section in %s, line ~%d\n",
                         reader.lhs.text, reader.FileName(), reader.MessageLine());
                ++ExternalErrorCount;
            }
            FlagEntry* entry = NewEntry(reader.lhs.text, FlagValueOf(reader.rhs));
            if (!entry->name[0]) {
                delete entry;
                continue;
            }
            if (ValidationSwitch) {
                FinishBulk();
                if (Find(entry->name)) {
                    LogDebug("\tERROR : Flag [%s] already present in 'flags' section in %s, line ~%d\n", entry->name,
                             reader.FileName(), reader.MessageLine());
                    ++ExternalErrorCount;
                }
                BeginBulk();
            }
            CNameTree<FlagEntry>::Add(entry->name, entry);
            continue;
        }
        if (r == 0)
            reader.Next();  // the block's closing brace
        // r == -2: the statement reader reported the statement without "="; the block ends.
        break;
    }
    FinishBulk();
    return 0;
}

void CFlagSet::AppendPairs(CNameTreeNode<FlagEntry>* node, CBlockNode* block)
{
    // The order of ForEach: lower, the node, equal, higher.
    if (!node)
        return;
    AppendPairs(node->lower, block);
    if (node->value && node->value->name[0]) {
        const char* name = node->value->name;
        // A name that would not read back as one word (a quoted key of the file) is quoted.
        CScriptNode* key = std::strpbrk(name, " \t\r\n{}=#") ? static_cast<CScriptNode*>(new CStringNode(name))
                                                            : new CTokenNode(name);
        block->AppendChild(new CPairNode(key, new CIntNode(node->value->value)));
    }
    AppendPairs(node->equal, block);
    AppendPairs(node->higher, block);
}

CScriptNode* CFlagSet::Write()
{
    auto* block = new CBlockNode();
    AppendPairs(root, block);
    return block;
}
