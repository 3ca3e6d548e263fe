// The local player's country and what the world asks of its screen. The screen's player country
// sets both when it is made; the world reads them here and never names the screen.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/LinkedList.h"
#include "core/ObjectId.h"

class CCountry;
class CScriptNode;
class CScriptedEvent;
class CStatementReader;
class CUnit;

/** The local player's statistics ledger as the saved game and the history log see it. The ledger's
 *  room makes it through the maker it registers at start-up; the screen holds it without naming it. */
class CPlayerLedger {
public:
    virtual ~CPlayerLedger() = default;
    /** A line of the history page. */
    virtual void AddHistoryLine(const char* text) = 0;
    /** A new block node for the value of `eyr`. */
    virtual CScriptNode* WriteEyrBlock() = 0;
    /** After the block's opening brace, through its closing one: 0, or -2 (also at the end of input). */
    virtual int32_t ReadEyrBlock(CStatementReader& reader) = 0;
    /** The game start builds the pages when the saved game's reader has not. */
    virtual bool PagesBuilt() const = 0;
    virtual void BuildPages() = 0;
    /** Shows that page of the ledger (the ledger's sidebar page must be the shown one). */
    virtual void OpenPage(int32_t index) = 0;
    /** Whether the ledger's current page is filled and answers clicks. */
    virtual bool IsReady() const = 0;
    /** A click of the game screen on the shown ledger: the page's answer, 0 when nothing took it. */
    virtual int32_t OnClick(int32_t x, int32_t y) = 0;
};

using PlayerLedgerMaker = std::unique_ptr<CPlayerLedger> (*)();
void RegisterPlayerLedgerMaker(PlayerLedgerMaker maker);
/** A new, empty ledger; null while no maker is registered (a program without the ledger). */
std::unique_ptr<CPlayerLedger> MakePlayerLedger();

/** What the world reads of, or tells, the local player's screen. */
class CKVEvent;

class CPlayerView {
public:
    /** The sidebar's decisions page. */
    static constexpr uint32_t kDecisionsPage = 10;
    static constexpr int32_t kUnitGroupCount = 10;

    virtual ~CPlayerView() = default;
    /** Own or selected. */
    virtual bool ChecksUnit(const CUnit* unit) const = 0;
    /** Not a land unit aboard a ship; full control, may join the selection, or the player's own. */
    virtual bool IsUnitSelectable(const CUnit* unit) const = 0;
    /** A box selection (or a drag far enough to become one) is in progress. */
    virtual bool IsBoxSelecting() const = 0;
    /** False for the headless game's observer, which leads no country. */
    virtual bool LeadsACountry() const = 0;
    /** The fog of war of this frame, from nothing. */
    virtual void UpdateVisibility() = 0;
    /** The player's ledger, kept in saved games; null without the ledger's room. */
    virtual CPlayerLedger* GetHumanLedger() = 0;
    /** The tutorial's step counter, kept in saved games; -1 outside a tutorial. */
    virtual int32_t TutorialStep() const { return -1; }
    /** A loaded game's saved tutorial step starts again; nothing outside a tutorial. */
    virtual void SkipToTutorialStep(int32_t step) { (void)step; }
    /** A tutorial's step may hold the computer opponent still; no other screen does. */
    virtual bool HoldsComputerStill() const { return false; }
    /** Null outside 0..kUnitGroupCount-1. */
    virtual CLinkedList<CObjectId>* GetUnitGroup(int32_t index) = 0;
    /** The scripted events whose triggers the daily pass checks (not owned). */
    virtual void AddEventToCheck(CScriptedEvent* event) = 0;
    /** The local player's decisions (not owned). */
    virtual CLinkedList<CScriptedEvent*>& DecisionList() = 0;
    /** Drops done and expired decisions and sets each state; the names of those that rose go into the
     *  text. Returns whether any rose. */
    virtual bool ValidateDecisions(std::string& text) = 0;
    virtual uint32_t ShownSidebarPage() const = 0;
    virtual void ShowSidebarWindow(int32_t page) = 0;
    /** Hands an event straight to a sidebar page, shown or not; a screen without pages drops it. */
    virtual void OfferToSidebarPage(int32_t page, CKVEvent* event) { (void)page, (void)event; }
};

/** The country this machine's player leads through the screen; null when there is none. A rule of the
 *  shared world never reads it: only what this machine shows or tells its player. */
CCountry* LocalPlayerCountry();
/** The local player's screen; null when there is none. */
CPlayerView* LocalPlayerView();
/** Set by the player's country when it is made (both null when it goes). */
void SetLocalPlayer(CCountry* country, CPlayerView* view);
