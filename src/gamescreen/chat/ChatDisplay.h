// The chat display: the lines addressed to this player, each for 18 seconds with the sender's
// animated flag, copied into the history log.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/NamedObject.h"

class CInfoCountdown;
class CKVEvent;
class CVisual;

class CChatLine {
public:
    CChatLine(uint32_t country, const char* text);
    ~CChatLine();
    CChatLine(const CChatLine&) = delete;
    CChatLine& operator=(const CChatLine&) = delete;

    CVisual* flag = nullptr;  // null for a line without country
    char* text = nullptr;
    CInfoCountdown* lifetime = nullptr;
};

class CChatDisplay : public CNamedObject {
public:
    /** Units of 70 raw ticks a line stays. */
    static constexpr int32_t kLineLifetime = 18;
    CChatDisplay() = default;
    ~CChatDisplay() override;
    CChatDisplay(const CChatDisplay&) = delete;
    CChatDisplay& operator=(const CChatDisplay&) = delete;

    /** Always 0. */
    int32_t HandleEvent(CKVEvent* event) override;
    void Draw();

    CLinkedList<CChatLine*> m_lines;  // oldest first
};
