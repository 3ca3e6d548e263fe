// The history log: the panel at the bottom of the game screen with one dated line for each thing
// the player was told. Each line remembers where its message leads (a province, an object, a
// sidebar page) and, for game messages, its type, so a right click opens the type's setup box.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/ObjectId.h"
#include "graphics/Drawable.h"

class CButton;
class CKVEvent;
class CListBox;

class CHistoryLogEntry {
public:
    /** Keeps its own copy of the line. */
    explicit CHistoryLogEntry(const char* line);
    ~CHistoryLogEntry();
    CHistoryLogEntry(const CHistoryLogEntry&) = delete;
    CHistoryLogEntry& operator=(const CHistoryLogEntry&) = delete;

    void SetObject(const CObjectId& id) { object = id; }

    char* text = nullptr;
    int32_t province = -1;
    int32_t sidebarPage = -1;
    CObjectId object;
};

class CHistoryLog : public CLinkedList<CHistoryLogEntry*>, public CDrawable {
public:
    /** Built for the current screen size, open. */
    CHistoryLog();
    ~CHistoryLog() override;

    /** Takes the entry; type -1 for lines of no message type. Also writes the history file and
     *  the ledger's history page. */
    void AddEntry(CHistoryLogEntry* entry, int32_t messageType);
    /** Nothing on an empty log. */
    void RemoveOldest();
    /** Open and the point in the panel's band. */
    bool HitTest(int32_t px, int32_t py) const;

    int32_t HandleEvent(CKVEvent* event) override;
    /** Draws in pass 0 only. */
    int32_t Draw(int32_t pass) override;

    /** The panel's left edge: 256 on a screen too low for the panel below the 768 rows. */
    int32_t GetLeft() const;
    /** The top of the open panel's band. */
    int32_t GetTop() const;

    static constexpr int32_t kButtonId = 60;
    static constexpr int32_t kEntryLimit = 100;

    CButton* min_button = nullptr;
    CButton* max_button = nullptr;
    CListBox* list = nullptr;
    int32_t panel_height = 0;
    uint8_t open = 1;
    /** The chat box folds the panel while the player types and gives back this state. */
    uint8_t suspended_open = 1;
};

/** Null outside a game. */
extern CHistoryLog* HistoryLog;
