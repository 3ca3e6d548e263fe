// The headless player's chat line: written to every other player as the chat entry sends it.
#include "app/headless/HeadlessRun.h"

#include <algorithm>

#include "core/Log.h"
#include "gamescreen/chat/ChatEntry.h"
#include "net/DirectPlaySession.h"

void SendHeadlessChatLine(const std::string& text)
{
    if (!DirectPlaySession || !DirectPlaySession->isOpen)
        return;
    for (int32_t i = 0; i < std::min(DirectPlaySession->playerCount, kSessionPlayerSlots); ++i)
        DirectPlaySession->players[i].chatRecipient = i != DirectPlaySession->localSlot ? 1 : 0;
    g_chatChannel = 0;
    LogDebug("Chat sent: %s\n", text.c_str());
    SendChatLine(text.c_str());
}
