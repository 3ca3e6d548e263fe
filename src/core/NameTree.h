// Case-insensitive map from text keys to object pointers: a ternary search tree, filled key by key
// or in bulk (queued, then inserted in an order that balances the tree).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/LinkedList.h"

namespace nametree {
/** Signed bytes, ASCII capitals folded: bytes 0x80..0xFF sort below every ASCII character. */
inline int FoldChar(char c)
{
    int s = static_cast<signed char>(c);
    if (s >= 'A' && s <= 'Z')
        s += 32;
    return s;
}
inline int CompareChars(char a, char b) { return FoldChar(a) - FoldChar(b); }
inline int CompareKeys(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        int d = CompareChars(*a, *b);
        if (d != 0 || *a == 0)
            return d;
    }
}
}  // namespace nametree

template <typename V>
struct CNameTreeNode {
    V* value = nullptr;
    char character = 0;
    CNameTreeNode* lower = nullptr;
    CNameTreeNode* higher = nullptr;
    CNameTreeNode* equal = nullptr;
};

/** A queued pair of bulk mode; the key is the tree's own copy. */
template <typename V>
struct CNameTreeEntry {
    V* value;
    char* key;
    uint8_t inserted;
};

template <typename V>
class CNameTree {
public:
    using Node = CNameTreeNode<V>;
    using Entry = CNameTreeEntry<V>;
    using Function = void (*)(V* value);

    CNameTree() = default;
    CNameTree(const CNameTree&) = delete;
    CNameTree& operator=(const CNameTree&) = delete;

    // Virtual operations, in slot order.
    virtual ~CNameTree() { RemoveAllNodes(); }

    virtual V* Find(const char* key)
    {
        if (!key || !*key)
            return nullptr;
        Node* node = root;
        while (node) {
            int d = nametree::CompareChars(*key, node->character);
            if (d < 0) {
                node = node->lower;
            } else if (d > 0) {
                node = node->higher;
            } else {
                if (key[1] == 0)
                    return node->value;
                ++key;
                node = node->equal;
            }
        }
        return nullptr;
    }

    virtual void BeginBulk() { bulkMode = 1; }

    virtual void EndBulk()
    {
        bulkMode = 0;
        int32_t n = pending.GetCount();
        if (n > 0) {
            buildArray = new Entry*[n];
            int32_t i = 0;
            for (auto* node = pending.head; node; node = node->next)
                buildArray[i++] = node->value;
            // Stable, so that equal keys keep their arrival order on every platform.
            std::stable_sort(buildArray, buildArray + n, [](const Entry* a, const Entry* b) {
                return nametree::CompareKeys(a->key, b->key) < 0;
            });
            int32_t step = (n + 1) / 2;
            int32_t start = n / 2;
            while (step > 0) {
                for (int32_t k = start; k < n; k += step) {
                    if (!buildArray[k]->inserted) {
                        Insert(buildArray[k]->key, buildArray[k]->value);
                        buildArray[k]->inserted = 1;
                    }
                }
                start = start / 2;
                step = step > 2 ? (step + 1) / 2 : step / 2;
            }
            for (int32_t k = 0; k < n; ++k) {
                if (!buildArray[k]->inserted) {
                    Insert(buildArray[k]->key, buildArray[k]->value);
                    buildArray[k]->inserted = 1;
                }
            }
            delete[] buildArray;
            buildArray = nullptr;
        }
        FreePending(false);
    }

    /** Frees the nodes and the queue; the values stay alive. */
    virtual void RemoveAll() { RemoveAllNodes(); }

    /** Every non-null value in ascending key order, a key before every longer key it begins. */
    virtual void ForEach(Function function) { Visit(root, function); }

    virtual void Add(const char* key, V* value)
    {
        if (!key || !*key)
            return;
        if (bulkMode) {
            size_t length = std::strlen(key);
            char* copy = new char[length + 1];
            std::memcpy(copy, key, length + 1);
            pending.AddTail(new Entry{value, copy, 0});
            return;
        }
        Insert(key, value);
    }

    /** Frees the nodes and, through FreeValue, every value (queued ones too). */
    virtual void Clear()
    {
        FreeNodesAndValues(root);
        root = nullptr;
        FreePending(true);
        count = 0;
    }

    virtual void FreeNodes(Node* node)
    {
        if (!node)
            return;
        FreeNodes(node->equal);
        FreeNodes(node->lower);
        FreeNodes(node->higher);
        delete node;
    }

    virtual void FreeNodesAndValues(Node* node)
    {
        if (!node)
            return;
        if (node->value)
            FreeValue(node->value);
        FreeNodesAndValues(node->equal);
        FreeNodesAndValues(node->lower);
        FreeNodesAndValues(node->higher);
        delete node;
    }

    virtual void FreeValue(V* value) { delete value; }

    /** True when the key was new; a value the key held before is released. */
    bool Set(const char* key, V* value)
    {
        if (!key || !*key)
            return false;
        Node* node = Walk(key);
        bool added = node->value == nullptr;
        if (!added)
            FreeValue(node->value);
        node->value = value;
        if (added)
            ++count;
        return added;
    }

    uint32_t GetCount() const { return count; }
    bool InBulkMode() const { return bulkMode != 0; }

protected:
    Node* root = nullptr;
    uint8_t bulkMode = 0;
    uint32_t count = 0;
    Entry** buildArray = nullptr;
    CLinkedList<Entry*> pending;

private:
    /** Walks the key, creating the missing nodes; returns the node where the key ends. */
    Node* Walk(const char* key)
    {
        Node** link = &root;
        for (;;) {
            if (!*link) {
                *link = new Node;
                (*link)->character = *key;
            }
            Node* node = *link;
            int d = nametree::CompareChars(*key, node->character);
            if (d < 0) {
                link = &node->lower;
            } else if (d > 0) {
                link = &node->higher;
            } else {
                if (key[1] == 0)
                    return node;
                ++key;
                link = &node->equal;
            }
        }
    }

    /** Add's rule: an earlier value is overwritten without being released. */
    void Insert(const char* key, V* value)
    {
        Node* node = Walk(key);
        if (!node->value)
            ++count;
        node->value = value;
    }

    void Visit(Node* node, Function function)
    {
        if (!node)
            return;
        Visit(node->lower, function);
        if (node->value)
            function(node->value);
        Visit(node->equal, function);
        Visit(node->higher, function);
    }

    void FreePending(bool freeValues)
    {
        for (auto* node = pending.head; node; node = node->next) {
            if (freeValues && node->value->value)
                FreeValue(node->value->value);
            delete[] node->value->key;
            delete node->value;
        }
        pending.RemoveAll();
    }

    void RemoveAllNodes()
    {
        FreeNodes(root);
        root = nullptr;
        FreePending(false);
        count = 0;
    }
};
