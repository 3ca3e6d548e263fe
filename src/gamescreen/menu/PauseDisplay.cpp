/*
 * Turns pause events into a small state machine that the draw pass reads. A local pause stops the
 * clock at once. A network pause first runs a start countdown with the clock still going, then
 * stops the clock and runs a second countdown. While a pause is on, HandleEvent passes everything
 * but an unpause to HandlePaused. The pause ends in the unpause branch alone, so HandlePaused
 * lifts it by broadcasting that event. m_startPhase, m_countdown and m_bannerText tell Draw which
 * phase to show.
 */
#include "gamescreen/menu/PauseDisplay.h"

#include <cstring>

#include "core/Format.h"
#include "core/TextDB.h"
#include "country/CountryTable.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/buttons/InterfaceButton.h"
#include "gamescreen/overlays/InfoCountdown.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "ui/WindowBase.h"
#include "ui/WindowManager.h"

namespace {
// The player number fills bytes 14 to 17, so the event must hold at least 18 bytes. A null or
// shorter event reads as player 0.
uint32_t PausePlayerOf(const CKVEvent* event)
{
    return event && event->GetDataSize() >= 18 ? event->GetU32(14) : 0;
}

void SetPauseButtonTexts(CHumanCountry* owner, const char* upper)
{
    if (!owner || !owner->interface_buttons)
        return;
    if (InterfaceButton* button = owner->interface_buttons->GetButton(CInterfaceButtonSet::kPauseButton))
        button->SetTexts(upper, CPauseDisplay::kShortcutText);
}

void PauseStopsClock()
{
    if (GameTimer)
        GameTimer->running = false;
}

// The text passes through "%s", so a percent sign in it is not taken for a format. The banner must
// hold 256 bytes; a null text empties it.
void CopyPauseBanner(char* banner, const char* text) { FormatText(banner, 256, "%s", text ? text : ""); }

int32_t PauseBackWidth() { return CScreen::backBuffer ? CScreen::backBuffer->width : 1024; }
}  // namespace

bool NetworkSessionActive() { return DirectPlaySession && DirectPlaySession->isOpen; }

uint32_t LocalPauseNumber() { return LocalPlayerIndex(); }

CPauseDisplay::CPauseDisplay(CHumanCountry* owner) : CDrawable("pausedisplay"), m_owner(owner) {}

CPauseDisplay::~CPauseDisplay()
{
    DropFrame();
    DropCountdown();
}

void CPauseDisplay::DropFrame()
{
    if (!m_frame)
        return;
    // A window manager that went first took its windows with it.
    if (!m_frameShown) {
        delete m_frame;
    } else if (WindowManager) {
        WindowManager->RemoveWindow(m_frame);
        delete m_frame;
    }
    m_frame = nullptr;
    m_frameShown = false;
}

void CPauseDisplay::DropCountdown()
{
    delete m_countdown;
    m_countdown = nullptr;
}

int32_t CPauseDisplay::HandleEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    const uint16_t type = event->GetType();
    // This must come before the paused dispatch, because HandlePaused does not handle an unpause.
    // The event counts as consumed even when nothing was paused.
    if (type == _CKVEVT_UNPAUSE_) {
        if (m_isPaused) {
            m_startPhase = 1;
            m_isPaused = 0;
            if (GameTimer)
                GameTimer->Resume();
            DropFrame();
            DropCountdown();
        }
        return 3;
    }
    if (m_isPaused)
        return HandlePaused(event);
    if (type == _CKVEVT_PAUSEADD_) {
        // Each machine answers just to its own number, so one player's button does not come back
        // on the others' screens.
        if (PausePlayerOf(event) != LocalPauseNumber())
            return 0;
        if (m_owner && m_owner->interface_buttons)
            m_owner->interface_buttons->EnableButton(CInterfaceButtonSet::kPauseButton);
        SetPauseButtonTexts(m_owner, kAvailableText);
        return 3;
    }
    if (type != _CKVEVT_PAUSE_)
        return 0;
    m_pausingPlayer = PausePlayerOf(event);
    if (NetworkSessionActive()) {
        SetPauseButtonTexts(m_owner, TextDB.GetText("NOPAUSE"));
        DropCountdown();
        m_countdown = new CInfoCountdown(0, nullptr);
        // The clock is left running here. HandlePaused stops it once the start countdown has
        // expired.
        m_isPaused = 1;
        m_startPhase = 1;
        DropFrame();
    } else {
        CopyPauseBanner(m_bannerText, TextDB.GetText("PAUSE"));
        m_startPhase = 0;
        m_isPaused = 1;
        PauseStopsClock();
    }
    return 3;
}

int32_t CPauseDisplay::HandlePaused(CKVEvent* event)
{
    if (event->GetType() == _CKVEVT_PAUSE_) {
        // While a countdown exists, only the player who paused can lift the pause: with player 2
        // pausing, a pause event from player 3 is swallowed. Without a countdown, as in a local
        // pause, anyone's pause event lifts it.
        if (PausePlayerOf(event) == m_pausingPlayer || !m_countdown) {
            auto* unpause = new CKVEvent18(_CKVEVT_UNPAUSE_, kSystemReceiverId);
            unpause->SetU32At14(LocalPauseNumber());
            QueueEventBroadcast(unpause);
        }
        return 3;
    }
    if (!m_countdown)
        return 0;
    if (m_startPhase) {
        if (!m_countdown->HasExpired(event))
            return 0;
        DropCountdown();
        m_startPhase = 0;
        PauseStopsClock();
        // The slot number came from an event, so it is checked against the table size before it
        // indexes the players.
        const bool ownPause = DirectPlaySession && m_pausingPlayer < uint32_t(kSessionPlayerSlots) && m_owner &&
                              DirectPlaySession->players[m_pausingPlayer].country == int32_t(m_owner->GetIndex());
        if (ownPause) {
            auto* available = new CKVEvent18(_CKVEVT_PAUSEADD_, kSystemReceiverId);
            available->SetU32At14(LocalPauseNumber());
            // The stamp is copied before the five years are added, so the event itself keeps its
            // date.
            CGameDate when = event->GetStamp();
            when.AddYears(5);
            ScheduleEventLocal(available, when);
            CopyPauseBanner(m_bannerText, TextDB.GetText("PAUSE"));
        }
        // The same pointer now holds the second countdown; m_startPhase, cleared above, is what
        // tells the two apart.
        m_countdown = new CInfoCountdown(kRemovalUnits, nullptr);
        // On a back buffer 1024 wide this gives (1024 - 256) / 2 + 106 = 490.
        CPoint at{(PauseBackWidth() - 256) / 2 + 106, 32};
        m_frame = new CWindowBase(&at, 300, 0, 16);
        // DropFrame depends on this flag to know whether the frame must be taken from the window
        // manager before it is deleted.
        m_frameShown = WindowManager != nullptr;
        if (WindowManager)
            WindowManager->AddWindow(m_frame);
        return 0;
    }
    if (!m_countdown->HasExpired(event)) {
        FormatText(m_bannerText, sizeof m_bannerText, TextDB.GetText("PAUSEREMOVAL"), m_countdown->GetRemaining());
        return 0;
    }
    // With the countdown gone, HandlePaused accepts a pause event from any player as the wish to
    // go on.
    DropCountdown();
    DropFrame();
    CopyPauseBanner(m_bannerText, TextDB.GetText("PAUSE"));
    return 0;
}

int32_t CPauseDisplay::Draw(int32_t pass)
{
    (void)pass;
    CImage* back = CScreen::backBuffer;
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14bold.bmp");
    if (!back || !font)
        return 0;
    if (!m_isPaused && !(m_owner && m_owner->IsPaused()))
        return 0;
    if (m_startPhase && m_countdown) {
        char text[256];
        FormatText(text, sizeof text, TextDB.GetText("PAUSETIMEOUT"), m_countdown->GetRemaining());
        font->DrawTextCentered(text, (back->width - 256) / 2, 46, back, 0xFFFF);
        return 0;
    }
    if (m_bannerText[0])
        font->DrawTextRight(m_bannerText, 780, 50, back, 0xFFFF);
    if (IsMultiplayerGame() && DirectPlaySession && m_pausingPlayer < uint32_t(kSessionPlayerSlots)) {
        // The country is signed here, and a negative one has to be sorted out before the cast to
        // an unsigned index.
        const int32_t country = DirectPlaySession->players[m_pausingPlayer].country;
        if (CCountry* pausing = country >= 0 ? GetCountry(uint32_t(country)) : nullptr) {
            char text[256];
            FormatText(text, sizeof text, "(%s)", pausing->GetName());
            font->DrawTextCentered(text, 280, 50, back, 0xFFFF);
        }
    }
    return 0;
}
