// The in-game menu: save, options, hints, quit and back. While it is open it hears every system
// broadcast first and is the window manager's only input receiver; a single-player clock stands
// still from its construction to its destruction.
#pragma once
#include <cstdint>
#include <string>

#include "graphics/Drawable.h"
#include "ui/InputListener.h"

class CButton;
class CFileSelector;
class CInGameOptionsDialog;
class CKVEvent;
class CVisual;

class CInGameMenu : public CDrawable, public CInputListener {
public:
    /** Builds the menu, joins the draw list (8999) and the window manager, stops a single-player
     *  clock. The creator stores it in InGameMenu (OpenInGameMenu does both). */
    CInGameMenu();
    ~CInGameMenu() override;
    CInGameMenu(const CInGameMenu&) = delete;
    CInGameMenu& operator=(const CInGameMenu&) = delete;

    /** 0 not handled, 1 finished (the draw list deletes it), else a child's answer. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t HandleInput(CKVEvent* event) override { return HandleEvent(event); }
    int32_t Draw(int32_t argument) override;
    /** Strictly inside the background. */
    virtual bool Contains(int32_t x, int32_t y) const;

    /** "<country>_<year>_<month>_<day>" of the current date, the day counted from 1. */
    static std::string DefaultSaveName();
    /** The one filter of a typed save name: what stands after the last separator (so no folder,
     *  no ".." and no drive), file-name characters a name cannot hold replaced; the whole path
     *  "scenarios\save games\<name>.kvg", or empty when nothing of the name is left. */
    static std::string SavePathOfTypedName(const char* typed);
    /** "QUITHOST", "QUITCLIENT" or "QUIT" by this machine's part in a network session. */
    static const char* QuitPrefix();
    /** The game screen's end: every menu still alive, also one that is closing in the draw list. */
    static void DeleteAll();

    enum { kSave, kOptions, kHints, kQuit, kBack, kButtonCount };
    static constexpr int32_t kDepth = 8999;

    CVisual* background = nullptr;
    CButton* buttons[kButtonCount] = {};
    uint8_t save_window_open = 0;
    uint8_t options_open = 0;
    uint8_t closing = 0;
    CFileSelector* file_window = nullptr;
    CInGameOptionsDialog* options_dialog = nullptr;

protected:
    /** A stand-in with nothing built and nothing joined (tests of the routing order). */
    struct Bare {};
    explicit CInGameMenu(Bare) {}

private:
    int32_t ActOnButton(int32_t index, int32_t answer);
    bool built_ = false;
};

/** Set while the menu is open, null otherwise. */
extern CInGameMenu* InGameMenu;

/** The menu button: a new menu stored in InGameMenu, unless one is open. */
CInGameMenu* OpenInGameMenu();

/** "%s_%d_%s_%d": the country's name, the year, the month's text and the day counted from 1. */
std::string DatedGameName(const char* countryName);
/** Folder separators, drive colons, wildcards and control characters of a file name become '_'. */
void ReplaceFileNameCharacters(std::string& name);
