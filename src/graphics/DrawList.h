// The depth-sorted draw list; the clock's animation tick goes straight to it.
#pragma once
#include <cstdint>
#include <vector>

class CDrawable;
class CKVEvent;

class CDrawList {
public:
    virtual ~CDrawList() = default;
    virtual int32_t HandleEvent(CKVEvent* event);

    /** Enters the drawable before the first entry of a depth at least as great. */
    void Insert(CDrawable* drawable, int32_t depth, int32_t pass);
    /** Takes out every entry of the drawable, which is not deleted. */
    void Remove(CDrawable* drawable);

    struct Entry {
        CDrawable* drawable;
        int32_t pass;
        int32_t depth;
    };
    /** Ascending depth; the latest of equal depths first. */
    std::vector<Entry> entries;
};

extern CDrawList* DrawList;
