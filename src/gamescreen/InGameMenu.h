// The in-game menu: while it is open it hears every system broadcast first.
#pragma once
#include <cstdint>

class CKVEvent;

class CInGameMenu {
public:
    virtual ~CInGameMenu() = default;
    /** A non-zero result consumes the broadcast. */
    virtual int32_t HandleEvent(CKVEvent* event);
    /** The menu's window holds the screen point. */
    virtual bool ContainsPoint(int32_t x, int32_t y) const { return (void)x, (void)y, false; }
};

/** Set while the menu is open, null otherwise. */
extern CInGameMenu* InGameMenu;
