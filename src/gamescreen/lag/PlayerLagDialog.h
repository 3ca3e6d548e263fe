// The host's player lag dialog: while other players are not heard from the clock stands, and the
// host waits for them, drops them and goes on, or saves the game and ends it for everybody.
#pragma once
#include <cstdint>
#include <string>

#include "net/DirectPlaySession.h"
#include "ui/ListBox.h"
#include "ui/WindowBase.h"

class CBitmapFont;
class CTextButton;

/** One lagging player's row: a red marker and the name. */
class CLaggingPlayerRow : public CListItem {
public:
    explicit CLaggingPlayerRow(const char* name);
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 32; }

    CBitmapFont* font = nullptr;
    std::string name;
    std::string marker = "!!!!!!";
};

class CPlayerLagDialog : public CWindowBase {
public:
    /** Milliseconds without a ping before the host opens the dialog, and before a player is listed. */
    static constexpr uint32_t kOpenLagMs = 10000;
    static constexpr uint32_t kListedLagMs = 1000;
    /** Raw ticks after opening before the drop button may be used. */
    static constexpr int32_t kDropDelayTicks = 990;

    CPlayerLagDialog() = default;
    ~CPlayerLagDialog() override;
    CPlayerLagDialog(const CPlayerLagDialog&) = delete;
    CPlayerLagDialog& operator=(const CPlayerLagDialog&) = delete;

    /** The frame, the buttons, the rows of the lagging players; joins the window manager and stops
     *  the clock. `frameMs` is the time of this frame. */
    void Setup(uint32_t frameMs);
    /** 1 closes the dialog, 3 consumed. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    CBitmapFont* m_font = nullptr;
    uint8_t m_stillLagging = 1;
    CListBox* m_playerList = nullptr;
    int32_t m_playerCount = 0;
    CTextButton* m_saveQuitButton = nullptr;
    CTextButton* m_dropButton = nullptr;
    CTextButton* m_waitButton = nullptr;
    uint8_t m_saveRequested = 0;
    int32_t m_elapsedTicks = 0;
    const char* m_header = "";
    CPlayerSlot m_lagging[kSessionPlayerSlots];
    int32_t m_laggingCount = 0;

private:
    /** The dialog no longer applies: no lag, no session, or the session's players changed. */
    bool NoLongerApplies() const;
    void ResetLagCounters();
    void PlaceButtons();
};

/** The open dialog; its destructor clears it. */
extern CPlayerLagDialog* g_playerLagDialog;
/** The host's game frame, after this frame's lag has been counted: opens, keeps or lets go the
 *  dialog. */
void WatchPlayerLag(bool lagging, uint32_t frameMs);
