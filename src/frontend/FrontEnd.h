// The front end: the one controller of the pages outside a game. It makes the page for a screen
// number, hands it every event routed to the front end, draws it each front-end frame, keeps the
// way back and hands over to the game when a page asks for one.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "graphics/Drawable.h"

class CFrontEndScreen;
class CKVEvent;

/** The wall clock's fields as the seed reads them (UTC). */
struct FrontEndTime {
    int32_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};

class CFrontEnd : public CDrawable {
public:
    CFrontEnd();
    ~CFrontEnd() override;
    CFrontEnd(const CFrontEnd&) = delete;
    CFrontEnd& operator=(const CFrontEnd&) = delete;

    /** 0 without a page; else the page's answer, or 3 once a finished page was replaced. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    /** Makes the page for the number the current one (callers release a page first) and sets the
     *  active flag; 10, 11 and numbers above 13 change nothing. */
    void SwitchScreen(int32_t screen);
    /** From outside every page (the main loop): the page still kept goes before the new one comes. */
    void ReturnToScreen(int32_t screen);
    /** The set-up pages the lobby opens with itself as argument: 6 and 7 only. */
    void SwitchScreenWithArgument(int32_t screen, CFrontEndScreen* lobby);
    /** Inactive, the page deleted (shut-down). */
    void CloseScreen();
    /** The current page's number, -1 without a page. */
    int32_t CurrentScreenNumber() const;
    bool HasScreen() const { return currentScreen != nullptr; }
    /** Every draw of a new seed for pages 2 and 7. */
    static uint32_t SeedFromTime(const FrontEndTime& time);

    static constexpr int32_t kHistorySize = 10;
    static constexpr int32_t kStartGame = 14;

    CFrontEndScreen* currentScreen = nullptr;  // owned; null during a game
    uint8_t active = 0;
    /** Set when a page asked for a game; the main loop starts it. */
    uint8_t startPending = 0;
    int32_t history[kHistorySize] = {};
    int32_t historyCount = 0;
    char chosenFile[320] = {};  // the game to start, without extension
    uint32_t startValue = 4711; // the game's random seed
    std::string gameEndText;     // shown by the victory and defeat pages; outlives them
    uint32_t gameEndCountry = 0; // the player's country at the end of the game

    /** The wall clock; tests fix it. */
    std::function<FrontEndTime()> clock;
    /** Saves the player's settings; tests count the calls. */
    std::function<void()> saveSettings;

    /** The lobby page kept under a set-up page it opened; owned. */
    CFrontEndScreen* keptLobby = nullptr;

private:
    void MakePage(int32_t screen);
    /** Tells the kept lobby its game started and deletes it. */
    void ReleaseKeptLobby();
    void DeletePage();
    uint8_t loggedMissing_[14] = {};
};

extern CFrontEnd* FrontEnd;
