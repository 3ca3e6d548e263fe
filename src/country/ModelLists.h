// A country's model lists of one kind, one list a unit type: kept only up to the highest type
// written (the database has a few dozen types of its 140 slots), the types past them reading as
// empty lists.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

#include "core/LinkedList.h"
#include "database/UnitDatabase.h"

class CModelLists {
public:
    using List = CLinkedList<uint16_t>;

    CModelLists() = default;
    CModelLists(const CModelLists&) = delete;
    CModelLists& operator=(const CModelLists&) = delete;

    /** Reading a type past the kept lists gives an empty list; past the slots too. */
    const List& operator[](size_t type) const { return type < lists_.size() ? lists_[type] : Empty(); }
    /** A type to write: the lists up to it are made (empty); a type past the slots writes to a
     *  scratch list nobody reads. */
    List& operator[](size_t type)
    {
        if (type >= size_t(kUnitTypeSlots)) {
            scratch_.RemoveAll();
            return scratch_;
        }
        // A deque grows without moving the lists it holds, which cannot move.
        while (lists_.size() <= type)
            lists_.emplace_back();
        return lists_[type];
    }
    size_t KeptLists() const { return lists_.size(); }

private:
    static const List& Empty()
    {
        static const List empty;
        return empty;
    }
    std::deque<List> lists_;
    List scratch_;
};
