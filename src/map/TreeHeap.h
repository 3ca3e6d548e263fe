// The priority queue of the province graph search: a binary min-heap by cost kept as a tree of
// nodes, the entry at position n found from the root by the bits of n below its top bit.
#pragma once
#include <cstdint>

class CGraphNode;

/** One step of a chain being searched; parent null for a first step. */
struct CGraphSearchEntry {
    CGraphNode* node;
    float cost;
    CGraphSearchEntry* parent;
};

class CTreeHeap {
public:
    struct TreeNode {
        CGraphSearchEntry* entry;
        TreeNode* left;
        TreeNode* right;
    };
    using Function = void (*)(CGraphSearchEntry* entry);

    CTreeHeap() = default;
    CTreeHeap(const CTreeHeap&) = delete;
    CTreeHeap& operator=(const CTreeHeap&) = delete;

    virtual ~CTreeHeap();
    virtual CGraphSearchEntry* Top() const { return root ? root->entry : nullptr; }
    virtual uint32_t GetCount() const { return count; }
    virtual bool IsEmpty() const { return count == 0; }
    /** Null when empty. */
    virtual CGraphSearchEntry* Pop();
    /** Frees the tree nodes, never the entries. */
    virtual void RemoveAll();
    /** A tree node before its left and then its right subtree. */
    virtual void ForEach(Function function);

    void Push(CGraphSearchEntry* entry);

    TreeNode* root = nullptr;
    uint32_t count = 0;
    uint32_t level = 0;
};
