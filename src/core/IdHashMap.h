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

    uint32_t BucketOf(const CObjectId& id) const
    {
        return ((static_cast<uint32_t>(id.kind) << 16) + id.id) % bucketCount;
    }

    uint32_t count = 0;
    uint32_t bucketCount;

private:
    Node** buckets_;
};
