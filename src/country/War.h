// A war: the countries of its two sides.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"

class CKVEvent;

class CWar {
public:
    CWar() = default;
    virtual ~CWar() = default;
    CWar(const CWar&) = delete;
    CWar& operator=(const CWar&) = delete;

    virtual int32_t HandleEvent(CKVEvent* event)
    {
        (void)event;
        return 0;
    }
    bool OnOppositeSides(uint32_t a, uint32_t b) const
    {
        return (attackers.Contains(a) && defenders.Contains(b)) || (attackers.Contains(b) && defenders.Contains(a));
    }

    CLinkedList<uint32_t> attackers;
    CLinkedList<uint32_t> defenders;
};
