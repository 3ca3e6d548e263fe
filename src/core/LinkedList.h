// The game's own doubly linked list: virtual operations per instance, value equality, and
// removal that only marks a node while a walk is in progress.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

#include "core/ObjectId.h"
#include "core/GameDate.h"

class CProvince;

/** A dated identifier, kept by value in one per-country list. */
struct CDatedObjectId {
    CGameDate date;
    CObjectId id;
};

/** Province paths compare provinces by identifier, not by address (defined with the province). */
bool ProvincesHaveSameId(const CProvince* a, const CProvince* b);

/** Element equality of each instance; the default is ==. */
template <typename T>
struct CListEquality {
    static bool Equal(const T& a, const T& b) { return a == b; }
};

template <>
struct CListEquality<CProvince*> {
    static bool Equal(CProvince* a, CProvince* b) { return ProvincesHaveSameId(a, b); }
};

template <>
struct CListEquality<CDatedObjectId> {
    static bool Equal(const CDatedObjectId& a, const CDatedObjectId& b)
    {
        // The reserved byte of the date takes no part.
        return a.date.hour == b.date.hour && a.date.day == b.date.day && a.date.month == b.date.month &&
               a.date.year == b.date.year && a.id == b.id;
    }
};

class CScriptNode;

/** Where a list's nodes come from: the free store, but for the script trees' blocks (see
 *  CScriptNodeBatch in ScriptNode.h). */
template <typename T>
struct CListNodeMemory {
    static void* Take(size_t size) { return ::operator new(size); }
    static void Give(void* p, size_t) { ::operator delete(p); }
};
template <>
struct CListNodeMemory<CScriptNode*> {
    static void* Take(size_t size);
    static void Give(void* p, size_t size);
};

template <typename T>
struct CLinkedListNode {
    static void* operator new(size_t size) { return CListNodeMemory<T>::Take(size); }
    static void operator delete(void* p, size_t size) { CListNodeMemory<T>::Give(p, size); }

    T value;
    CLinkedListNode* prev;
    CLinkedListNode* next;
    uint8_t removed;

    CLinkedListNode(const T& v, CLinkedListNode* p, CLinkedListNode* n) : value(v), prev(p), next(n), removed(0) {}
};

/** A position: one node pointer, null past the end. */
template <typename T>
class CListIterator {
public:
    using Node = CLinkedListNode<T>;
    explicit CListIterator(Node* node = nullptr) : pos_(node) {}
    /** Returns the current node and advances to its next. */
    Node* Next(Node*& out)
    {
        out = pos_;
        if (pos_)
            pos_ = pos_->next;
        return out;
    }
    T& GetValue() const { return pos_->value; }
    bool IsValid() const { return pos_ != nullptr; }
    Node* GetNode() const { return pos_; }

private:
    Node* pos_;
};

template <typename T>
class CLinkedList {
public:
    using Node = CLinkedListNode<T>;
    using Function = void (*)(T value);

    CLinkedList() = default;
    CLinkedList(const CLinkedList&) = delete;
    CLinkedList& operator=(const CLinkedList&) = delete;

    // The twelve virtual operations, in slot order.
    virtual ~CLinkedList() { FreeNodes(); }
    virtual int32_t GetCount() const { return count; }
    virtual bool IsEmpty() const { return count == 0; }
    virtual bool Equals(const T& a, const T& b) const { return CListEquality<T>::Equal(a, b); }
    virtual void RemoveAll()
    {
        ++removals;
        ++changes;
        FreeNodes();
    }
    virtual void Clear() { RemoveAll(); }
    virtual bool Remove(const T& value)
    {
        Node* found = nullptr;
        Find(value, found);
        return RemoveNode(found);
    }
    virtual bool RemoveNode(Node* node)
    {
        if (!node)
            return false;
        ++removals;
        ++changes;
        if (iterating) {
            node->removed = 1;
            return true;
        }
        if (node->prev)
            node->prev->next = node->next;
        else
            head = node->next;
        if (node->next)
            node->next->prev = node->prev;
        else
            tail = node->prev;
        delete node;
        --count;
        return true;
    }
    virtual void ForEach(Function function)
    {
        for (Node* node = head; node;) {
            Node* next = node->next;
            function(node->value);
            node = next;
        }
    }
    virtual bool Contains(const T& value) const
    {
        for (Node* node = head; node; node = node->next)
            if (Equals(node->value, value))
                return true;
        return false;
    }
    virtual void Find(const T& value, Node*& out) { FindFrom(head, value, out); }
    virtual void FindFrom(Node* start, const T& value, Node*& out)
    {
        for (Node* node = start; node; node = node->next) {
            if (Equals(node->value, value)) {
                out = node;
                return;
            }
        }
        out = nullptr;
    }

    Node* AddTail(const T& value)
    {
        Node* node = new Node(value, tail, nullptr);
        ++count;
        ++changes;
        if (tail)
            tail->next = node;
        else
            head = node;
        tail = node;
        return node;
    }
    Node* AddHead(const T& value)
    {
        Node* node = new Node(value, nullptr, head);
        ++count;
        ++changes;
        if (head)
            head->prev = node;
        else
            tail = node;
        head = node;
        return node;
    }
    Node* AddTailId(const T& value) { return AddTail(value); }
    Node* InsertBefore(const T& value, Node* node)
    {
        if (node == head)
            return AddHead(value);
        Node* added = new Node(value, node->prev, node);
        node->prev->next = added;
        node->prev = added;
        ++count;
        ++changes;
        return added;
    }
    Node* InsertAfter(const T& value, Node* node)
    {
        if (node == tail)
            return AddTail(value);
        Node* added = new Node(value, node, node->next);
        node->next->prev = added;
        node->next = added;
        ++count;
        ++changes;
        return added;
    }
    void AppendAll(const CLinkedList& other)
    {
        for (Node* node = other.head; node; node = node->next)
            AddTail(node->value);
    }
    T& GetHeadValue() const { return head->value; }
    void GetHeadPosition(CListIterator<T>& out) const { out = CListIterator<T>(head); }

    /** Last step of a walk that removed nodes: with iterating clear, unlinks every marked node. */
    void RemoveMarkedNodes()
    {
        for (Node* node = head; node;) {
            Node* next = node->next;
            if (node->removed)
                RemoveNode(node);
            node = next;
        }
    }

    Node* head = nullptr;
    Node* tail = nullptr;
    int32_t count = 0;
    uint8_t iterating = 0;
    /** Counts removals, so that a walk can tell its saved neighbours may be gone. */
    uint32_t removals = 0;
    /** Counts every change to the nodes of any list of this element type, so a summary taken of
        one such list can tell it is stale. */
    static inline uint64_t changes = 0;

private:
    void FreeNodes()
    {
        ++changes;
        for (Node* node = head; node;) {
            Node* next = node->next;
            delete node;
            node = next;
        }
        head = tail = nullptr;
        count = 0;
    }
};

/** Deletes every element of a list that owns them, then empties it. */
template <typename T>
void DeleteElements(CLinkedList<T*>& list)
{
    for (CLinkedListNode<T*>* n = list.head; n; n = n->next)
        delete n->value;
    list.RemoveAll();
}
