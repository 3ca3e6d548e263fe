// The in-game menu: while it is open it hears every system broadcast first.
#pragma once
#include <cstdint>

class CKVEvent;

class CInGameMenu {
public:
    virtual ~CInGameMenu() = default;
    /** A non-zero result consumes the broadcast. */
    virtual int32_t HandleEvent(CKVEvent* event);
};

/** Set while the menu is open, null otherwise. */
extern CInGameMenu* InGameMenu;
