// Hash map of receivers keyed by their current id, read through the pointer on every search.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"

template <typename R>
class CIdHashMap {
public:
    struct Node {
        R* receiver;
        Node* next;
    };

    explicit CIdHashMap(uint32_t buckets) : bucketCount(buckets), buckets_(new Node*[buckets]())
    {
    }
    CIdHashMap(const CIdHashMap&) = delete;
    CIdHashMap& operator=(const CIdHashMap&) = delete;
    ~CIdHashMap() { Destroy(); }

    /** At the head of its bucket, so of two receivers under one id the later is found. */
    void Insert(R* receiver)
    {
        Node*& bucket = buckets_[BucketOf(receiver->GetId())];
        bucket = new Node{receiver, bucket};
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
        for (Node** link = &buckets_[BucketOf(receiver->GetId())]; *link; link = &(*link)->next) {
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
        for (Node* node = buckets_[BucketOf(id)]; node; node = node->next)
            if (node->receiver->GetId() == id)
                return node->receiver;
        return nullptr;
    }

    /** Frees every node; the bucket array stays. */
    void Clear()
    {
        if (!buckets_)
            return;
        for (uint32_t i = 0; i < bucketCount; ++i) {
            for (Node* node = buckets_[i]; node;) {
                Node* next = node->next;
                delete node;
                node = next;
            }
            buckets_[i] = nullptr;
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
            for (Node* node = buckets_[i]; node; node = node->next)
                function(node->receiver);
    }

    uint32_t GetCount() const { return count; }

    uint32_t BucketOf(const CObjectId& id) const { return KeyOf(id) % bucketCount; }
    static uint32_t KeyOf(const CObjectId& id) { return (static_cast<uint32_t>(id.kind) << 16) + id.id; }

    uint32_t count = 0;
    uint32_t bucketCount;

private:
    /** About twice the buckets (a prime), each node filed again under its receiver's current id.
     *  A bucket's nodes keep their order, so of two receivers under one id the later is still
     *  found first; only ForEach's order changes. */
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
        Node** grown = new Node*[size]();
        Node** tails = new Node*[size]();
        for (uint32_t i = 0; i < bucketCount; ++i) {
            for (Node* node = buckets_[i]; node;) {
                Node* next = node->next;
                const uint32_t b = KeyOf(node->receiver->GetId()) % size;
                node->next = nullptr;
                (tails[b] ? tails[b]->next : grown[b]) = node;
                tails[b] = node;
                node = next;
            }
        }
        delete[] tails;
        delete[] buckets_;
        buckets_ = grown;
        bucketCount = size;
    }

    Node** buckets_;
};
