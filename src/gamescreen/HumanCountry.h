// The human player's country: its pause stops the counting of game ticks.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "core/LinkedList.h"
#include "country/Country.h"
#include "ledger/Ledger.h"
#include "units/SelectionUnitList.h"

class CScriptedEvent;
class CButtonListener;
class CChatBox;
class CDrawable;
class CInterfaceButtonSet;
class CKVEvent;

class CHumanCountry : public CCountry {
public:
    using CCountry::CCountry;

    /** Centres the map on the capital and colours it in the political mode for this country;
     *  nothing without a map on a screen. The front end's start calls it until the game screen's
     *  own start handling comes. */
    void ShowCapitalAtStart();

    /** The end of a game that is not a tutorial: the front end's victory screen (8) when the
     *  winning alliance counts this country, else its defeat screen (9), with the end text. */
    void ShowGameEnd();
    /** A scripted end of the game (mode 1, the command's value, the event's number): the game
     *  session ends the game at the end of the frame, through ShowGameEnd. */
    void CheckGameEnd(int32_t mode, int32_t value, uint32_t eventId);

    /** Read by the timer thread, so an atomic. */
    bool IsPaused() const { return pauseCount.load(std::memory_order_relaxed) > 0; }

    std::atomic<int32_t> pauseCount{0};  // a counted pause
    uint8_t pauseDialogShowing = 0;      // while set, CGameTimer::Resume does nothing
    /** Scripted events whose triggers the daily pass checks (not owned). */
    CLinkedList<CScriptedEvent*> eventsToCheck;
    /** Map layers shown; saved with the player's map settings. Bit 0x10: construction orders. */
    uint32_t map_layer_mask = 0;
    /** The sidebar shows one of its standard pages (the map is drawn behind it). */
    uint8_t sidebar_standard_page = 1;
    /** The two map-scroll locks; the second also blocks the arrow keys. */
    uint8_t map_scroll_lock = 0;
    uint8_t arrow_scroll_lock = 0;
    /** Scroll steps the tutorial counts. */
    int32_t tutorial_scroll_count = 0;

    /** After a recolouring: whether each province is lit. */
    void UpdateMapVisibility();
    // The selection and the command test the unit lists ask
    CSelectionUnitList selection;
    /** Units the player may command though it owns none of them. */
    CLinkedList<CUnit*> commandable;
    /** Own or selected. */
    bool ChecksUnit(const CUnit* unit) const;
    /** Not a land unit carried in the air; any while full control is on; the listed ones; its own. */
    bool MayCommandUnit(const CUnit* unit) const;
    /** The box flag, or the button held after the pointer moved 17 pixels (|dx| + |dy|) from the press. */
    bool IsDragSelecting() const;
    uint8_t drag_box = 0;
    int32_t drag_start_x = 0, drag_start_y = 0;

    // The player's screen state kept in saved games: ledger and unit groups.
    static constexpr int32_t kUnitGroupCount = 10;
    CLedger* GetHumanLedger() { return &ledger; }
    /** Null outside 0..9. */
    CLinkedList<CObjectId>* GetUnitGroup(int32_t index)
    {
        return index >= 0 && index < kUnitGroupCount ? &unitGroups[index] : nullptr;
    }
    CLedger ledger;
    CLinkedList<CObjectId> unitGroups[kUnitGroupCount];

    // The decisions list
    /** Drops done and expired entries, sets each state and counts them; the names of decisions
     *  that rose to a higher state go into the text, ", " between them. Returns whether any rose. */
    bool ValidateDecisions(std::string& text);
    /** 0 none, 10 the decisions window, 16 the technology window. */
    void ShowSidebarWindow(uint32_t page);
    static constexpr uint32_t kSidebarDecisions = 10;
    /** Not owned. */
    CLinkedList<CScriptedEvent*> decisions;
    uint32_t active_decisions = 0;
    uint32_t inactive_decisions = 0;
    uint8_t new_decisions = 0;
    uint32_t sidebar_page = 0;

    // What the window manager asks of the player's screen.
    /** Pages 15, 16, 20, 22 and 23 fill the screen; the others are standard. */
    bool IsStandardSidebarPage() const;
    /** Counted: the game runs on once every request was released. */
    void RequestPause(bool pause);
    /** The transient panel's answer; 1 deletes it and answers 3; 0 without a panel. */
    int32_t HandlePanelInput(CKVEvent* event);
    /** The tutorial's country follows its steps here. */
    virtual int32_t HandleTutorialInput(CKVEvent* event);
    /** Open while the player types a chat line; the window manager deletes it. */
    CChatBox* chat_box = nullptr;
    /** A panel the player opened over the map (owned). */
    CDrawable* transient_panel = nullptr;
    /** Not owned. */
    CInterfaceButtonSet* interface_buttons = nullptr;
    /** Carries out the interface button of an id (not owned); the sidebar pages forward to it. */
    CButtonListener* button_listener = nullptr;
};

/** Null when there is no human player. */
extern CHumanCountry* HumanCountry;
/** The console's "fullcontrol": any unit may be selected and commanded. */
extern uint8_t ConsoleFullControl;
