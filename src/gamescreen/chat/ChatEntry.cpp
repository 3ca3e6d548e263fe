// The chat entry's buttons and panel, and the key that opens it.
#include "gamescreen/chat/ChatEntry.h"

#include <algorithm>
#include <cstdio>

#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/messages/HistoryLog.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "scenario/GameSession.h"
#include "ui/InputState.h"
#include "ui/TextButton.h"

uint32_t g_chatChannel = 0;

const char* ChatChannelName(uint32_t channel)
{
    // The order must match the channel numbers that CChatEntry::HandleEvent passes on: 0 all, 1
    // co-op, 2 allies, 3 enemies, 4 custom.
    static const char* const kKeys[] = {"TCHAT_ALL", "TCHAT_COOP", "TCHAT_ALLIES", "TCHAT_ENEMY", "TCHAT_CUSTOM"};
    return channel < 5 ? TextDB.GetText(kKeys[channel]) : "";
}

void SendChatLine(const char* text)
{
    if (!DirectPlaySession)
        return;
    // The writer's copy names the local player as both sender and recipient, so it passes the chat
    // display's recipient test. It is queued whatever the recipient flags say, even if nobody else
    // is chosen.
    const uint32_t local = LocalPlayerIndex();
    const int32_t count = std::min(DirectPlaySession->playerCount, kSessionPlayerSlots);
    for (int32_t i = 0; i < count; ++i) {
        // The event's field bounds the text: CKVTextEvent caps its u16 length.
        if (static_cast<uint32_t>(i) == local)
            QueueEvent(new CKVTextEvent(text ? text : "", local, local, g_chatChannel));
        else if (DirectPlaySession->players[i].chatRecipient)
            SendEventToNetworkNow(new CKVTextEvent(text ? text : "", local, static_cast<uint32_t>(i), g_chatChannel));
    }
}

namespace {
CBitmapFont* ChatSmallFont() { return CFontRegistry::GetFont("eurostilecond14bold.bmp"); }

// Gives 0 without a session, so the loops that run up to this count need no session test of their
// own before they use the player slots.
int32_t SessionPlayers()
{
    return DirectPlaySession ? std::clamp(DirectPlaySession->playerCount, 0, kSessionPlayerSlots) : 0;
}

// The player's country, 0 when the player left or has none.
uint32_t ChatCountryOf(int32_t slot)
{
    // The session must exist and the slot must be in range; callers get their slot numbers from
    // SessionPlayers.
    const CPlayerSlot& p = DirectPlaySession->players[slot];
    if (p.left || p.country < 0 || p.country >= kCountryTableSize)
        return 0;
    return static_cast<uint32_t>(p.country);
}

CTextButton* MakeChannelButton(const char* key, int32_t x, int32_t y)
{
    CTextButton* button = new CTextButton(TextDB.GetText(key), ChatSmallFont(), 0);
    button->SetPosition(x, y);
    return button;
}

bool OfferButton(CTextButton* button, CKVEvent* event)
{
    return button && button->HandleEvent(event) != 0;
}

// Clears the flag as it reads it, so that one click is acted on once and not again at the next
// event.
bool TakeClick(CTextButton* button)
{
    if (!button || !button->clicked)
        return false;
    button->clicked = 0;
    return true;
}
}  // namespace

CChatEntry::CChatEntry(int32_t x, int32_t y)
    : CEditBox(x, y, GetScreenWidth() - x, kMaxLength, CFontRegistry::GetFont("eurostilecond20bold.bmp"),
               CScreen::backBuffer, "")
{
    SetColorCode("%764");  // red 208, green 232, blue 248
    focused = 1;
    CBitmapFont* small = ChatSmallFont();
    const int32_t h = small ? small->line_height : 14;
    const int32_t players = SessionPlayers();
    // The panel has one row of h + 1 pixels per player and 32 pixels above them for the channel
    // buttons. With y 728, h 14 and four players it starts at 728 - 60 - 32 = 636.
    m_panelTop = y - (h + 1) * players - 32;
    m_panelLeft = x - 8;
    m_panelHeight = GetScreenHeight() - m_panelTop;
    m_panelWidth = GetScreenWidth() + 7 - x;
    for (int32_t i = 0; i < players; ++i) {
        const uint32_t country = ChatCountryOf(i);
        // A player without a country gets no button, and the recipient flag is cleared because
        // nothing here could switch it off. The null entry left in m_playerButtons is what the
        // other methods skip.
        if (country == 0 || !GetCountry(country)) {
            DirectPlaySession->players[i].chatRecipient = 0;
            continue;
        }
        const char* name = GetCountryName(static_cast<int32_t>(country));
        CTextButton* button = new CTextButton(name ? name : "", small, 0);
        // The button has to stay down after a click, since its state shows whether the player is a
        // recipient.
        button->springs_back = 0;
        // The rows are stacked upwards from the input line: with y 728 and h 14, slot 0 stands at
        // 715, slot 1 at 700 and slot 2 at 685.
        button->SetPosition(x + 2, y - (h + 1) * i - h + 1);
        // "All" means every player, the first time the entry opens too.
        if (g_chatChannel == 0 && i != DirectPlaySession->localSlot)
            DirectPlaySession->players[i].chatRecipient = 1;
        // The local player's own button is there for the list only; it cannot be chosen, as
        // SendChatLine delivers that copy anyway.
        if (i == DirectPlaySession->localSlot) {
            button->SetUp();
            button->Disable();
        } else if (DirectPlaySession->players[i].chatRecipient) {
            button->SetDown();
        }
        m_playerButtons[i] = button;
    }
    int32_t bx = m_panelLeft;
    const int32_t by = m_panelTop + 4;
    // Each button starts where the one before it ends, so the row adapts to the width of the
    // translated labels.
    for (auto [field, key] : {std::pair{&m_allButton, "CHAT_ALL"}, {&m_noneButton, "CHAT_NONE"},
                              {&m_alliesButton, "CHAT_ALLIES"}, {&m_enemyButton, "CHAT_ENEMY"},
                              {&m_neighborButton, "CHAT_NEIGHBOR"}}) {
        *field = MakeChannelButton(key, bx, by);
        bx += (*field)->GetWidth();
    }
}

CChatEntry::~CChatEntry()
{
    for (CTextButton*& b : m_playerButtons)
        delete b;
    for (CTextButton* b : {m_neighborButton, m_enemyButton, m_alliesButton, m_allButton, m_noneButton})
        delete b;
}

// Sets the flag and the button of each other player together so that the two cannot disagree, then
// stores the channel even if the test picked nobody. The test gets both countries as arguments
// because a plain function pointer cannot carry captured values.
void CChatEntry::ChooseChannel(bool (*pick)(uint32_t own, uint32_t other), uint32_t channel)
{
    const int32_t local = DirectPlaySession ? DirectPlaySession->localSlot : -1;
    const uint32_t own = local >= 0 && local < SessionPlayers() ? ChatCountryOf(local) : 0;
    for (int32_t i = 0; i < SessionPlayers(); ++i) {
        if (i == local || !m_playerButtons[i])
            continue;
        const bool on = pick(own, ChatCountryOf(i));
        DirectPlaySession->players[i].chatRecipient = on ? 1 : 0;
        if (on)
            m_playerButtons[i]->SetDown();
        else
            m_playerButtons[i]->SetUp();
    }
    g_chatChannel = channel;
}

int32_t CChatEntry::HandleEvent(CKVEvent* event)
{
    const uint16_t type = ui::EventType(event);
    // Escape is answered before the buttons or the edit box see the event.
    if (type == _CKVEVT_KEYUP_ && ui::EventCode(event) == 14)
        return 1;
    // Key releases are kept from the buttons here and below, so typed characters reach the input
    // line and cannot set off a button.
    if (type != _CKVEVT_KEYUP_ && DirectPlaySession) {
        for (int32_t i = 0; i < SessionPlayers(); ++i) {
            CTextButton* b = m_playerButtons[i];
            if (!OfferButton(b, event))
                continue;
            if (TakeClick(b)) {
                // The click has already toggled the button, so IsDown gives the new choice. A
                // choice made by hand turns the channel into 4, custom.
                DirectPlaySession->players[i].chatRecipient = b->IsDown() ? 1 : 0;
                g_chatChannel = 4;
                return 3;
            }
        }
    }
    bool took = false;
    for (CTextButton* b : {m_alliesButton, m_allButton, m_noneButton, m_enemyButton, m_neighborButton})
        if (!took && type != _CKVEVT_KEYUP_)
            took = OfferButton(b, event);
    bool acted = false;
    if (DirectPlaySession) {
        if (TakeClick(m_alliesButton)) {
            ChooseChannel([](uint32_t own, uint32_t other) {
                const CCountry* o = GetCountry(other);
                const CCountry* self = GetCountry(own);
                // Both must be in an alliance; without the null test, two countries outside any
                // alliance would count as allies.
                return o && self && o->GetAlliance() && o->GetAlliance() == self->GetAlliance();
            }, 2);
            acted = true;
        }
        if (TakeClick(m_enemyButton)) {
            ChooseChannel([](uint32_t own, uint32_t other) {
                const CCountry* self = GetCountry(own);
                return self && self->IsAtWarWith(other);
            }, 3);
            acted = true;
        }
        if (TakeClick(m_neighborButton)) {
            // Co-op partners are the players who share the local player's country.
            ChooseChannel([](uint32_t own, uint32_t other) { return other == own; }, 1);
            acted = true;
        }
        if (TakeClick(m_allButton)) {
            ChooseChannel([](uint32_t, uint32_t) { return true; }, 0);
            acted = true;
        }
        if (TakeClick(m_noneButton)) {
            // Nobody is stored as custom, not as 0: with channel 0 the next entry's constructor
            // would set the flags of all the other players with a country again.
            ChooseChannel([](uint32_t, uint32_t) { return false; }, 4);
            acted = true;
        }
    }
    // An event that a button took without a click also stops here and does not reach the edit box.
    if (acted || took)
        return 3;
    return CEditBox::HandleEvent(event);
}

int32_t CChatEntry::Draw(int32_t argument)
{
    CImage* back = CScreen::backBuffer;
    if (!back)
        return 0;
    // The background is darkened first, because the buttons, names and input line are drawn over
    // it.
    back->DarkenRect(plat::Rect{m_panelLeft, m_panelTop, m_panelLeft + m_panelWidth + 4, m_panelTop + m_panelHeight - 1});
    CBitmapFont* small = ChatSmallFont();
    for (int32_t i = 0; i < SessionPlayers(); ++i) {
        CTextButton* b = m_playerButtons[i];
        if (!b)
            continue;
        b->Draw(0);
        const CPlayerSlot& p = DirectPlaySession->players[i];
        if (small && !p.name.empty()) {
            char line[300];
            // "(!)" marks a player whose started flag is not set. A long name is cut to fit the
            // buffer.
            std::snprintf(line, sizeof line, " - %s %s", p.name.c_str(), p.started ? "" : "(!)");
            small->DrawText(line, b->x + 200, b->y, back, 0xFFFF);
        }
    }
    for (CTextButton* b : {m_allButton, m_noneButton, m_alliesButton, m_enemyButton, m_neighborButton})
        if (b)
            b->Draw(0);
    return CEditBox::Draw(argument);
}

int32_t CHumanCountry::OpenChatEntry()
{
    if (!DirectPlaySession || !DirectPlaySession->isOpen)
        return 0;
    if (!chat_box) {
        // The log's open state is kept in suspended_open before the log is closed, so it can be
        // brought back later.
        if (HistoryLog) {
            HistoryLog->suspended_open = HistoryLog->open;
            HistoryLog->open = 0;
        }
        chat_box = new CChatEntry(IsStandardSidebarPage() ? 264 : 8, 728);
    } else {
        // An entry that is already open keeps its text and recipients and only gets the focus
        // back.
        chat_box->focused = 1;
    }
    return 3;
}
