// The records held in the lists of a country's AI preferences, and the list that owns them.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"

struct CountryListEntry {
    uint32_t country = 0;
    int32_t value = 0;
};

struct ProvinceValueEntry {
    uint32_t province = 0;
    int32_t value = 0;
};

struct CountryRatioEntry {
    uint32_t country = 0;
    float ratio = 0.0f;
};

struct CAIProvincePriority {
    int32_t province = 0;
    float value = 0.0f;
};

/** A list of heap records in the order they were added; emptying it deletes them. */
template <typename T>
class CEntryList : public CLinkedList<T*> {
public:
    using Node = CLinkedListNode<T*>;
    CEntryList() = default;
    CEntryList(const CEntryList&) = delete;
    CEntryList& operator=(const CEntryList&) = delete;
    ~CEntryList() override { DeleteEntries(); }

    void RemoveAll() override
    {
        DeleteEntries();
        CLinkedList<T*>::RemoveAll();
    }
    void Append(const T& entry) { this->AddTail(new T(entry)); }

    /** The first entry whose key field equals the key; null when there is none. */
    template <typename Key, typename Field>
    T* First(Key key, Field T::*field) const
    {
        for (Node* node = this->head; node; node = node->next)
            if (node->value && node->value->*field == static_cast<Field>(key))
                return node->value;
        return nullptr;
    }
    template <typename Key, typename Field>
    int32_t Count(Key key, Field T::*field) const
    {
        int32_t n = 0;
        for (Node* node = this->head; node; node = node->next)
            if (node->value && node->value->*field == static_cast<Field>(key))
                ++n;
        return n;
    }

private:
    void DeleteEntries()
    {
        for (Node* node = this->head; node; node = node->next) {
            delete node->value;
            node->value = nullptr;
        }
    }
};
