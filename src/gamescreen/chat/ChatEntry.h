// The chat entry: the panel at the bottom of a network game's screen with the input line, one toggle
// per player choosing the recipients and five buttons choosing a whole channel.
#pragma once
#include <cstdint>

#include "net/DirectPlaySession.h"
#include "ui/input/EditBox.h"

class CButton;
class CTextButton;

/** Who hears the next chat line: 0 all, 1 co-op partners, 2 allies, 3 enemies, 4 a custom choice;
 *  kept from one chat entry to the next. */
extern uint32_t g_chatChannel;
/** The entered line: the writer's own copy queued here, one chat event to the network for each
 *  player whose recipient flag is set. */
void SendChatLine(const char* text);
/** "TCHAT_ALL" .. "TCHAT_CUSTOM"; the empty text for another value. */
const char* ChatChannelName(uint32_t channel);

class CChatEntry : public CEditBox {
public:
    static constexpr int32_t kMaxLength = 256;
    CChatEntry(int32_t x, int32_t y);
    ~CChatEntry() override;
    CChatEntry(const CChatEntry&) = delete;
    CChatEntry& operator=(const CChatEntry&) = delete;

    /** 1 closes the entry (Escape), 3 a button acted, else the edit box's answer. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    CTextButton* m_playerButtons[kSessionPlayerSlots] = {};
    CTextButton* m_neighborButton = nullptr;
    CTextButton* m_enemyButton = nullptr;
    CTextButton* m_alliesButton = nullptr;
    CTextButton* m_allButton = nullptr;
    CTextButton* m_noneButton = nullptr;
    int32_t m_panelHeight = 0;
    int32_t m_panelWidth = 0;
    int32_t m_panelTop = 0;
    int32_t m_panelLeft = 0;

private:
    /** The recipient flags of every other player with a country that the test picks. */
    void ChooseChannel(bool (*pick)(uint32_t own, uint32_t other), uint32_t channel);
};
