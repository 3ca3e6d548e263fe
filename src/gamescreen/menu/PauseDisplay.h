// The pause rules of a single-player and of a network game: the pause, unpause and pause-available
// events, the clock, the countdowns of a network pause and the pause banner.
#pragma once
#include <cstdint>

#include "graphics/Drawable.h"

class CHumanCountry;
class CInfoCountdown;
class CKVEvent;
class CWindowBase;

class CPauseDisplay : public CDrawable {
public:
    explicit CPauseDisplay(CHumanCountry* owner);
    ~CPauseDisplay() override;
    CPauseDisplay(const CPauseDisplay&) = delete;
    CPauseDisplay& operator=(const CPauseDisplay&) = delete;

    /** 3 when it consumed the event, else 0. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t pass) override;
    bool IsPaused() const { return m_isPaused != 0; }

    /** The text of the pause button while a pause may be asked for. */
    static constexpr const char* kAvailableText = "Pause Available";
    static constexpr const char* kShortcutText = "Shortcut Pause/Break";
    /** Seconds only the pausing player may lift a network pause. */
    static constexpr int32_t kRemovalUnits = 30;

    uint32_t m_pausingPlayer = 0;
    uint8_t m_isPaused = 0;
    uint8_t m_startPhase = 1;
    char m_bannerText[256] = {};
    CHumanCountry* m_owner = nullptr;
    CInfoCountdown* m_countdown = nullptr;
    CWindowBase* m_frame = nullptr;
    /** The frame went to the window manager, which then owns it; without one it is ours. */
    bool m_frameShown = false;

private:
    int32_t HandlePaused(CKVEvent* event);
    void DropFrame();
    void DropCountdown();
};

/** A network session exists and is open. */
bool NetworkSessionActive();
/** The player number the pause events carry: this machine's slot in the session (0 alone). */
uint32_t LocalPauseNumber();
