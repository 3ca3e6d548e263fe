// Hash map of receivers keyed by their id, the key kept beside the pointer.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"

/**
 * A receiver's id changes only through its SetId and Unregister, which leave the map before the id
 * changes and file it again after, so the key kept in its entry is always its current id. A search
 * then reads one bucket entry per receiver instead of the receiver itself: at ten thousand
 * provinces the receivers no longer fit the caches, and every event's delivery searched them.
 * Each bucket holds its first entry in the bucket array, the rest in a list behind it.
 */
template <typename R>
class CIdHashMap {
public:
    struct Node {
        uint64_t key;
        R* receiver;  // null in an empty bucket's entry
        Node* next;
    };

    explicit CIdHashMap(uint32_t buckets) : bucketCount(buckets), buckets_(new Node[buckets]()) {}
    CIdHashMap(const CIdHashMap&) = delete;
    CIdHashMap& operator=(const CIdHashMap&) = delete;
    ~CIdHashMap() { Destroy(); }

    /** At the head of its bucket, so of two receivers under one id the later is found. */
    void Insert(R* receiver)
    {
        const CObjectId& id = receiver->GetId();
        Node& head = buckets_[BucketOf(id)];
        if (head.receiver)
            head.next = new Node(head);
        head.key = LongKeyOf(id);
        head.receiver = receiver;
        ++count;
        // A world twice the size holds twice the units and divisions: past one receiver per
        // bucket every search would walk longer chains.
        if (count > bucketCount)
            Grow();
    }

    bool Remove(R* receiver)
    {
        if (!buckets_)
            return false;
        Node& head = buckets_[BucketOf(receiver->GetId())];
        if (!head.receiver)
            return false;
        if (head.receiver == receiver) {
            if (Node* next = head.next) {
                head = *next;
                delete next;
            } else {
                head = Node{};
            }
            --count;
            return true;
        }
        for (Node** link = &head.next; *link; link = &(*link)->next) {
            if ((*link)->receiver == receiver) {
                Node* node = *link;
                *link = node->next;
                delete node;
                --count;
                return true;
            }
        }
        return false;
    }

    R* Find(const CObjectId& id) const
    {
        if (!buckets_)
            return nullptr;
        const Node& head = buckets_[BucketOf(id)];
        if (!head.receiver)
            return nullptr;
        const uint64_t key = LongKeyOf(id);
        for (const Node* node = &head; node; node = node->next)
            if (node->key == key)
                return node->receiver;
        return nullptr;
    }

    /** Asks for the bucket of `id` ahead of its search. */
    void Prefetch(const CObjectId& id) const
    {
        if (buckets_)
            __builtin_prefetch(&buckets_[BucketOf(id)]);
    }

    /** Empties every bucket; the bucket array stays. */
    void Clear()
    {
        if (!buckets_)
            return;
        for (uint32_t i = 0; i < bucketCount; ++i) {
            for (Node* node = buckets_[i].next; node;) {
                Node* next = node->next;
                delete node;
                node = next;
            }
            buckets_[i] = Node{};
        }
        count = 0;
    }

    void Destroy()
    {
        Clear();
        delete[] buckets_;
        buckets_ = nullptr;
    }

    template <typename F>
    void ForEach(F&& function) const
    {
        if (!buckets_)
            return;
        for (uint32_t i = 0; i < bucketCount; ++i)
            if (buckets_[i].receiver)
                for (const Node* node = &buckets_[i]; node; node = node->next)
                    function(node->receiver);
    }

    uint32_t GetCount() const { return count; }

    uint32_t BucketOf(const CObjectId& id) const { return KeyOf(id) % bucketCount; }
    static uint32_t KeyOf(const CObjectId& id) { return (static_cast<uint32_t>(id.kind) << 16) + id.id; }
    /** Both fields whole: equal exactly when the ids are. */
    static uint64_t LongKeyOf(const CObjectId& id) { return (static_cast<uint64_t>(id.kind) << 32) | id.id; }

    uint32_t count = 0;
    uint32_t bucketCount;

private:
    static uint32_t KeyOfLong(uint64_t key)
    {
        return (static_cast<uint32_t>(key >> 32) << 16) + static_cast<uint32_t>(key);
    }

    /** About twice the buckets (a prime), each entry filed again under its key. A bucket's
     *  entries keep their order, so of two receivers under one id the later is still found
     *  first; only ForEach's order changes. */
    void Grow()
    {
        uint32_t size = bucketCount * 2 + 1;
        for (;; size += 2) {
            bool prime = true;
            for (uint32_t d = 3; d * d <= size && prime; d += 2)
                prime = size % d != 0;
            if (prime)
                break;
        }
        Node* grown = new Node[size]();
        Node** tails = new Node*[size]();
        auto file = [&](uint64_t key, R* receiver, Node* spare) {
            const uint32_t b = KeyOfLong(key) % size;
            if (!tails[b]) {
                grown[b] = Node{key, receiver, nullptr};
                tails[b] = &grown[b];
                delete spare;
                return;
            }
            Node* node = spare ? spare : new Node;
            *node = Node{key, receiver, nullptr};
            tails[b]->next = node;
            tails[b] = node;
        };
        for (uint32_t i = 0; i < bucketCount; ++i) {
            if (!buckets_[i].receiver)
                continue;
            Node* next = buckets_[i].next;
            file(buckets_[i].key, buckets_[i].receiver, nullptr);
            for (Node* node = next; node; node = next) {
                next = node->next;
                file(node->key, node->receiver, node);
            }
        }
        delete[] tails;
        delete[] buckets_;
        buckets_ = grown;
        bucketCount = size;
    }

    Node* buckets_;
};
