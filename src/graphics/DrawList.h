// The depth-sorted draw list; the clock's animation tick goes straight to it.
#pragma once
#include <cstdint>

class CKVEvent;

class CDrawList {
public:
    virtual ~CDrawList() = default;
    virtual int32_t HandleEvent(CKVEvent* event);
};

extern CDrawList* DrawList;
