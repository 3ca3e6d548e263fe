// A set of named flags with signed 16-bit values (the global flags, a country's own flags). A flag
// counts as set while its value is above 0; names are compared without regard to letter case.
#pragma once
#include <cstdint>

#include "core/NamedObject.h"
#include "core/NameTree.h"

class CBlockNode;
class CStatementReader;

inline constexpr int kFlagEntryNameSize = 256;

struct FlagEntry {
    char name[kFlagEntryNameSize] = {};
    int16_t value = 0;
};

class CFlagSet : public CNameTree<FlagEntry>, public CScriptWritable {
public:
    CFlagSet() = default;
    /** Deletes every entry with the tree. */
    ~CFlagSet() override;

    // The tree's own Add and Clear stay reachable beside the flag operations of the same names.
    using CNameTree<FlagEntry>::Add;
    using CNameTree<FlagEntry>::Clear;

    /** True while the value is above 0; an absent flag is created with 0. */
    bool IsSet(const char* name);
    /** Creates nothing. */
    bool Exists(const char* name);
    /** A new entry under the name, in place of any entry of that name; null for an empty name. */
    FlagEntry* Add(const char* name, int16_t value);
    void Set(const char* name, int16_t value);
    /** 16-bit signed arithmetic: 32767 + 1 gives -32768. An absent flag takes the amount. */
    void AddValue(const char* name, int16_t amount);
    void Clear(const char* name);
    /** False for an absent flag (which is then created with 0), whatever the threshold. */
    bool IsAtLeast(const char* name, int16_t threshold);
    int16_t GetValue(const char* name);
    /** Operator -2 <, -1 <=, 0 =, 1 >=, 2 >; any other gives false. Creates an absent flag. */
    bool Compare(const char* name, int32_t op, int16_t operand);

    /** Reads a `flags` block whose opening brace was taken, adding to the flags held; 0. */
    int32_t Read(CStatementReader& reader);
    /** A new block with one pair per flag, ascending by name; the caller owns it. */
    CScriptNode* Write() override;

private:
    /** The flag of that name, created with 0 when absent; null for an empty name. */
    FlagEntry* Lookup(const char* name);
    /** Enters the queued entries; a queued entry replacing a held one, or an earlier queued one
     *  of the same name, frees it, so that no entry is lost track of. */
    void FinishBulk();
    static void AppendPairs(CNameTreeNode<FlagEntry>* node, CBlockNode* block);
};
