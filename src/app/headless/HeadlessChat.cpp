// The headless player's chat line, typed into the game's own chat entry as a player types it: the
// entry opens with its own choice of recipients, takes the keys, and Enter sends the line.
#include "app/headless/HeadlessRun.h"

#include <optional>

#include "core/Log.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/chat/ChatEntry.h"
#include "net/DirectPlaySession.h"
#include "ui/WindowManager.h"

namespace {
void TypeKey(CChatEntry* box, int32_t code)
{
    CKVEvent18 key(_CKVEVT_KEYUP_, kSystemReceiverId);
    key.SetU32(14, static_cast<uint32_t>(code));
    box->HandleEvent(&key);
}
}  // namespace

void SendHeadlessChatLine(const std::string& text)
{
    if (!DirectPlaySession || !DirectPlaySession->isOpen || !HumanCountry)
        return;
    HumanCountry->OpenChatEntry();
    CChatEntry* box = HumanCountry->chat_box;
    if (!box)
        return;
    for (unsigned char c : text)
        TypeKey(box, c);
    LogDebug("Chat sent: %s\n", text.c_str());
    // Enter: the window manager sends the line and closes the entry, as in a player's game.
    CKVEvent18 enter(_CKVEVT_KEYUP_, kSystemReceiverId);
    enter.SetU32(14, 13);
    if (WindowManager) {
        WindowManager->OfferChatBox(&enter);
    } else {
        std::optional<CWindowManager> own;
        own.emplace();
        own->OfferChatBox(&enter);
    }
    if (HumanCountry->chat_box) {
        delete HumanCountry->chat_box;
        HumanCountry->chat_box = nullptr;
    }
}
