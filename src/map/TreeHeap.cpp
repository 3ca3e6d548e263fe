#include "map/TreeHeap.h"

#include <utility>

CTreeHeap::~CTreeHeap()
{
    while (count)
        Pop();
}

void CTreeHeap::Push(CGraphSearchEntry* entry)
{
    ++count;
    if (!root) {
        root = new TreeNode{entry, nullptr, nullptr};
        count = 1;
        level = 1;
        return;
    }
    if (2 * level <= count)
        level *= 2;
    // Walk down to the new position, remembering the way for the climb back.
    TreeNode* path[33];
    int depth = 0;
    TreeNode* node = root;
    for (uint32_t bit = level / 2; bit; bit /= 2) {
        path[depth++] = node;
        TreeNode*& child = (count & bit) ? node->right : node->left;
        if (!child) {
            child = new TreeNode{entry, nullptr, nullptr};
            node = child;
            break;
        }
        node = child;
    }
    // Climb back: a parent swaps with the child on the way only when the child is strictly cheaper.
    TreeNode* child = node;
    while (depth > 0) {
        TreeNode* parent = path[--depth];
        if (child->entry->cost < parent->entry->cost)
            std::swap(child->entry, parent->entry);
        child = parent;
    }
}

CGraphSearchEntry* CTreeHeap::Pop()
{
    if (!root)
        return nullptr;
    // Take off the last leaf.
    TreeNode* parent = nullptr;
    TreeNode* node = root;
    bool right = false;
    for (uint32_t bit = level / 2; bit; bit /= 2) {
        parent = node;
        right = (count & bit) != 0;
        node = right ? node->right : node->left;
    }
    CGraphSearchEntry* last = node->entry;
    if (parent)
        (right ? parent->right : parent->left) = nullptr;
    else
        root = nullptr;
    delete node;
    --count;
    if (count < level)
        level /= 2;
    if (!root)
        return last;

    CGraphSearchEntry* result = root->entry;
    // Sink the last entry from the root; it stays above children of equal cost.
    TreeNode* at = root;
    for (;;) {
        TreeNode* smaller = at->left;
        if (at->right && (!smaller || at->right->entry->cost < smaller->entry->cost))
            smaller = at->right;
        if (!smaller || last->cost <= smaller->entry->cost)
            break;
        at->entry = smaller->entry;
        at = smaller;
    }
    at->entry = last;
    return result;
}

void CTreeHeap::RemoveAll()
{
    while (count)
        Pop();
}

void CTreeHeap::ForEach(Function function)
{
    if (!root)
        return;
    TreeNode* stack[64];
    int top = 0;
    stack[top++] = root;
    while (top) {
        TreeNode* node = stack[--top];
        function(node->entry);
        if (node->right)
            stack[top++] = node->right;
        if (node->left)
            stack[top++] = node->left;
    }
}
