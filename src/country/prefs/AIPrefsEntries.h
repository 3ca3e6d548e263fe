// The records held in the lists of a country's AI preferences, and the list that owns them.
#pragma once
#include <cstdint>
#include <vector>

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

/** A country list's first value by country id, asked of every target in each diplomatic review.
 *  Taken again whenever the list gained a node (its count moves) or lost one or was emptied (its
 *  removals move) since: an entry is never changed in place once listed. */
class CCountryValueIndex {
public:
    /** The value of the list's first entry for the country, 0 without one. */
    int32_t Of(const CEntryList<CountryListEntry>& list, uint32_t country) const
    {
        if (of != &list || count != list.count || removals != list.removals)
            Take(list);
        if (country < values.size())
            return values[country];
        return whole ? 0 : Walk(list, country);
    }

private:
    /** Past this id an entry is not held; asking for such an id walks the list. */
    static constexpr uint32_t kMostIds = 4096;
    static int32_t Walk(const CEntryList<CountryListEntry>& list, uint32_t country)
    {
        const CountryListEntry* entry = list.First(country, &CountryListEntry::country);
        return entry ? entry->value : 0;
    }
    void Take(const CEntryList<CountryListEntry>& list) const
    {
        uint32_t size = 0;
        whole = true;
        for (const auto* node = list.head; node; node = node->next)
            if (const CountryListEntry* e = node->value) {
                if (e->country < kMostIds)
                    size = e->country + 1 > size ? e->country + 1 : size;
                else
                    whole = false;
            }
        values.assign(size, 0);
        std::vector<bool> seen(size, false);
        for (const auto* node = list.head; node; node = node->next)
            if (const CountryListEntry* e = node->value; e && e->country < size && !seen[e->country]) {
                seen[e->country] = true;
                values[e->country] = e->value;
            }
        of = &list;
        count = list.count;
        removals = list.removals;
    }

    /** Null until first taken. */
    mutable const CEntryList<CountryListEntry>* of = nullptr;
    mutable int32_t count = 0;
    mutable uint32_t removals = 0;
    /** By country id below the size, the first entry's value (0 for none). */
    mutable std::vector<int32_t> values;
    /** No entry's id lies past the values. */
    mutable bool whole = true;
};
