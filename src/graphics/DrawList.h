// The depth-sorted list of drawables the frame draws into the back buffer, lowest depth first;
// the clock's animation tick goes straight to it. The list owns its entries, not the drawables.
#pragma once
#include <cstdint>
#include <vector>

class CDrawable;
class CKVEvent;

class CDrawList {
public:
    virtual ~CDrawList() = default;
    /** Offers the event from the top to every argument-0 entry; the first that answers 1 is
     *  deleted and 3 answered, else 0. */
    virtual int32_t HandleEvent(CKVEvent* event);
    /** Draws every entry from the lowest depth up, each with its argument; answers 0. */
    virtual int32_t DrawAll();

    /** Before the first entry whose depth is not below the new one: equal depths put the newest first. */
    void Insert(CDrawable* drawable, int32_t depth, int32_t argument);
    /** The first entry of the pair; false when there is none. The drawable is not deleted. */
    bool Remove(CDrawable* drawable, int32_t argument);
    /** The first entry of the pair and the drawable; false when there is none. */
    bool RemoveAndDelete(CDrawable* drawable, int32_t argument);
    /** Every entry of the drawable. */
    void Remove(CDrawable* drawable);

    struct Entry {
        CDrawable* drawable;
        int32_t argument;
        int32_t depth;
    };
    std::vector<Entry> entries;
};

extern CDrawList* DrawList;
