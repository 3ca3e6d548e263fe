// The pop-up command menu of the map and of some windows: rows that carry a command id for the
// game screen, drawn into a small framed window of the window manager at the mouse.
#pragma once
#include <cstdint>

#include "ui/ListBox.h"
#include "ui/WindowBase.h"

class CPopupMenuList;

/** A white text row 12 pixels high; the highlight colours its text. */
class CPopupMenuItem : public CColoredListItem {
public:
    CPopupMenuItem(int32_t command, const char* text, bool enabled, int32_t value);
    int32_t Draw(int32_t argument) override;

    int32_t command = 0;
    int32_t value = 0;
    int32_t text_width = 0;
};

/** A line across the menu, 5 pixels high. */
class CPopupMenuSeparator : public CListItem {
public:
    CPopupMenuSeparator();
    int32_t Draw(int32_t) override { return DrawSeparatorAcross(width); }
    int32_t GetHeight() const override { return 5; }
    int32_t GetWidth() const override { return width; }

    int32_t width = 0;
};

/** The menu's frame in the window manager's list; the menu draws itself into its image. */
class CPopupMenuFrame : public CWindowBase {
public:
    CPopupMenuFrame(CPopupMenuList* owner, CPoint* position, int32_t frameWidth, int32_t frameHeight);
    ~CPopupMenuFrame() override;
    /** A left release goes on to the menu; the rest is the window's. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    CPopupMenuList* menu = nullptr;
};

class CPopupMenuList : public CListBox {
public:
    CPopupMenuList();
    ~CPopupMenuList() override;

    /** A row; the menu owns it. */
    CPopupMenuItem* AddItem(int32_t command, const char* text, bool enabled, int32_t value);
    void AddSeparator();
    /** Sizes the menu to its rows (at most 570 high), opens its frame at the mouse and keeps it
     *  on the screen. */
    void Show();
    /** 1 once the pointer is outside the frame (the holder deletes the menu); else the list's
     *  answer, 3 for a left release inside the frame. */
    int32_t HandleEvent(CKVEvent* event) override;
    void OnRowClicked(CListItem* row) override { OnItemChosen(row); }
    /** An enabled row's command goes to the game screen and the frame leaves the screen. */
    void OnItemChosen(CListItem* row);
    /** Into the frame's image, then placed over the frame for hit tests. */
    int32_t DrawIntoFrame();

    static constexpr int32_t kRowWidth = 200;
    static constexpr int32_t kMaxHeight = 570;
    /** The frame window (the window manager's once shown); null before Show. */
    CPopupMenuFrame* frame = nullptr;
};
