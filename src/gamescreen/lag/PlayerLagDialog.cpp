// The player lag dialog and the host's watch that opens it.
#include "gamescreen/lag/PlayerLagDialog.h"

#include <algorithm>
#include <cstdio>

#include "core/TextDB.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "scenario/GameSession.h"
#include "ui/TextButton.h"
#include "ui/WindowManager.h"

// Stops the clock and asks the host what to do while other players are silent. WatchPlayerLag
// creates the dialog and runs Setup, which copies the silent players' slots out of
// DirectPlaySession; from then on the dialog works on events, and HandleEvent answers 1 when it
// should close. The copies go stale, so later steps find a player in the session again by id. The
// global pointer names the dialog the watch still feeds and may be let go before that dialog is
// destroyed.
CPlayerLagDialog* g_playerLagDialog = nullptr;

CLaggingPlayerRow::CLaggingPlayerRow(const char* playerName)
    : font(CFontRegistry::GetFont("eurostilecond14.bmp")), name(playerName ? playerName : "")
{
}

int32_t CLaggingPlayerRow::Draw(int32_t)
{
    CImage* to = target ? target : CScreen::backBuffer;
    if (!font || !to)
        return 0;
    font->DrawText(marker.c_str(), x + 140, y, to, RgbToPixel16(255, 0, 0));
    font->DrawText(name.c_str(), x + 56, y + font->line_height, to, RgbToPixel16(208, 232, 248));
    return 0;
}

namespace {
int32_t LagSessionPlayers()
{
    return DirectPlaySession ? std::clamp(DirectPlaySession->playerCount, 0, kSessionPlayerSlots) : 0;
}

CTextButton* MakeLagButton(const char* key)
{
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14bold.bmp");
    const char* text = TextDB.GetText(key);
    return new CTextButton(text, 0, 0, 0, std::max(CTextButton::NeededWidth(font, text, nullptr), 140), CScreen::backBuffer);
}
}  // namespace

CPlayerLagDialog::~CPlayerLagDialog()
{
    // The watch may have let this dialog go and opened a new one before this destructor runs; the
    // test keeps the new one's pointer.
    if (g_playerLagDialog == this)
        g_playerLagDialog = nullptr;
    // The clock goes on, unless the game has not yet left its first day.
    if (GameTimer && GetCurrentGameDate() && GetCurrentGameDate()->IsAfter(GetStartDate()))
        GameTimer->Resume();
    delete m_saveQuitButton;
    delete m_dropButton;
    delete m_waitButton;
    delete m_playerList;
}

void CPlayerLagDialog::Setup(uint32_t frameMs)
{
    m_font = CFontRegistry::GetFont("eurostilecond18bold.bmp");
    // Kept unclamped because NoLongerApplies compares it with the session's raw count; the clamped
    // copy serves the sizes. With 4 players the frame is max(170, 266) = 266 high.
    m_playerCount = DirectPlaySession ? DirectPlaySession->playerCount : 0;
    m_header = TextDB.GetText("PLAYERLAG_HEADER");
    m_laggingCount = 0;
    const int32_t players = std::clamp(m_playerCount, 0, kSessionPlayerSlots);
    // Tall enough that the header, a row of 32 per other player and the three buttons stay apart.
    CreateFrame(nullptr, 300, std::max(players * 16 + 106, 34 + 32 * std::max(players - 1, 1) + 136), 16, 255, 0);
    m_dropButton = MakeLagButton("BTN_DROPCONT");
    m_saveQuitButton = MakeLagButton("BTN_SAVEQUIT");
    m_waitButton = MakeLagButton("HOST_DROP_MSG_CLIENT_BTN2");
    m_dropButton->SetUp();
    m_dropButton->Disable();
    // Wide enough for the rows' marker and name, which a list box clips to its width.
    m_playerList = new CListBox(width - 40, std::max(players * 16 - 16, 32), 0, 0);
    m_playerList->SetPosition(x + 20, y + 34);
    for (int32_t i = 0; i < LagSessionPlayers(); ++i) {
        CPlayerSlot& p = DirectPlaySession->players[i];
        if (i == DirectPlaySession->localSlot || p.left)
            continue;
        // p refers to the session's own slot, so the counter there grows: 990 ms plus a frame of
        // 16 gives 1006, which lists the player. This limit is lower than the one for opening, so
        // players who fell silent later are listed as well.
        p.lagMs += frameMs;
        if (p.lagMs >= kListedLagMs && m_laggingCount < kSessionPlayerSlots)
            m_lagging[m_laggingCount++] = p;
    }
    for (int32_t i = 0; i < m_laggingCount; ++i)
        m_playerList->AddTail(new CLaggingPlayerRow(m_lagging[i].name.c_str()));
    m_playerList->SetFirstVisibleItem(m_playerList->head);
    if (WindowManager)
        WindowManager->AddWindow(this);
    if (GameTimer)
        GameTimer->running = false;
    m_saveRequested = 0;
    m_elapsedTicks = 0;
}

// Stacks the buttons upwards with gaps of 16: with the bottom at 400 and buttons 24 high they
// start at 360, 320 and 280. It runs before events and drawing, so they follow a moved window.
void CPlayerLagDialog::PlaceButtons()
{
    const int32_t bottom = y + height;
    auto centre = [this](CTextButton* b) { return x + width / 2 - b->GetWidth() / 2; };
    m_saveQuitButton->SetPosition(centre(m_saveQuitButton), bottom - 16 - m_saveQuitButton->GetHeight());
    m_dropButton->SetPosition(centre(m_dropButton),
                              bottom - 32 - m_saveQuitButton->GetHeight() - m_dropButton->GetHeight());
    m_waitButton->SetPosition(centre(m_waitButton), bottom - 48 - m_saveQuitButton->GetHeight() -
                                                        m_dropButton->GetHeight() - m_waitButton->GetHeight());
}

bool CPlayerLagDialog::NoLongerApplies() const
{
    return !m_stillLagging || !DirectPlaySession || !DirectPlaySession->isOpen ||
           DirectPlaySession->playerCount != m_playerCount;
}

void CPlayerLagDialog::ResetLagCounters()
{
    if (!DirectPlaySession)
        return;
    for (int32_t i = 0; i < m_laggingCount; ++i) {
        // Looked up by id because m_lagging does not keep the slot's index; an index outside the
        // table is passed over.
        const int32_t slot = DirectPlaySession->FindSlot(m_lagging[i].playerId);
        if (slot >= 0 && slot < kSessionPlayerSlots)
            DirectPlaySession->players[slot].lagMs = 0;
    }
}

int32_t CPlayerLagDialog::HandleEvent(CKVEvent* event)
{
    // No button means Setup has not run, so the dialog closes.
    if (!m_saveQuitButton)
        return 1;
    PlaceButtons();
    if (event && event->GetType() == _CKVEVT_TICK_ANIMATIONS_) {
        // Past the limit the host test is repeated at each tick event, so the button follows a
        // change of host.
        m_elapsedTicks += static_cast<int32_t>(event->GetU32(14));
        if (m_elapsedTicks >= kDropDelayTicks) {
            if (DirectPlaySession && DirectPlaySession->isHost)
                m_dropButton->Enable();
            else
                m_dropButton->Disable();
        }
    }
    // Tested before the buttons, so a click that comes after the lag has ended drops nobody.
    if (NoLongerApplies()) {
        ResetLagCounters();
        return 1;
    }
    // Set by the save button at an earlier event: the save is requested first, and the winner
    // event follows with a later call.
    if (m_saveRequested) {
        CKVEvent18* winner = new CKVEvent18(_CKVEVT_GAME_WINNER_, kSystemReceiverId);
        winner->SetU32(14, 0xFFFFFFFFu);
        QueueEventBroadcast(winner);
        return 1;
    }
    if (m_saveQuitButton->HandleEvent(event)) {
        // An event can be consumed without being a finished click; clicked is cleared so that one
        // click acts once.
        if (m_saveQuitButton->clicked) {
            m_saveQuitButton->clicked = 0;
            char path[96];
            // Only the year varies: in 1941 the file is playerdrop1941.kvg, and a second save in
            // that year takes the same name.
            std::snprintf(path, sizeof path, "scenarios\\save games\\playerdrop%d.kvg", int32_t(Today().year));
            if (GameSession) {
                GameSession->SetGameFileName(path);
                GameSession->saveRequested = 1;
            }
            m_saveRequested = 1;
        }
        return 3;
    }
    if (m_dropButton->HandleEvent(event)) {
        if (!m_dropButton->clicked)
            return 3;
        m_dropButton->clicked = 0;
        for (int32_t i = 0; i < m_laggingCount && DirectPlaySession; ++i) {
            // Looked up before DestroyPlayer, so that marking the slot does not depend on what the
            // call leaves in the session.
            const int32_t slot = DirectPlaySession->FindSlot(m_lagging[i].playerId);
            if (slot == DirectPlaySession->localSlot)
                continue;
            DirectPlaySession->DestroyPlayer(m_lagging[i].playerId);
            if (slot >= 0 && slot < kSessionPlayerSlots) {
                DirectPlaySession->players[slot].left = 1;
                DirectPlaySession->players[slot].ready = 0;
            }
        }
        ResetLagCounters();
        return 1;
    }
    if (m_waitButton->HandleEvent(event)) {
        if (!m_waitButton->clicked)
            return 3;
        m_waitButton->clicked = 0;
        ResetLagCounters();
        return 1;
    }
    return CWindowBase::HandleEvent(event);
}

int32_t CPlayerLagDialog::Draw(int32_t argument)
{
    CImage* back = CScreen::backBuffer;
    if (!m_saveQuitButton || !back)
        return 0;
    PlaceButtons();
    if (NoLongerApplies())
        return 0;
    CWindowBase::Draw(argument);
    if (m_font)
        m_font->DrawTextCentered(m_header, x + width / 2, y + 8, back, 0xFFFF);
    if (m_playerList) {
        m_playerList->SetTarget(back);
        m_playerList->SetPosition(x + 20, y + 34);
        m_playerList->Draw(0);
    }
    for (CTextButton* b : {m_waitButton, m_dropButton, m_saveQuitButton}) {
        b->SetTarget(back);
        b->Draw(0);
    }
    return 0;
}

void WatchPlayerLag(bool lagging, uint32_t frameMs)
{
    if (lagging) {
        if (!g_playerLagDialog) {
            g_playerLagDialog = new CPlayerLagDialog();
            g_playerLagDialog->Setup(frameMs);
        }
        g_playerLagDialog->m_stillLagging = 1;
    } else if (g_playerLagDialog) {
        // The dialog closes itself at its next event.
        g_playerLagDialog->m_stillLagging = 0;
        // The dialog still exists until it has closed; new lag before then opens a second one with
        // its own list.
        g_playerLagDialog = nullptr;
    }
}
