// The chat display's lines: who may be shown what, their 18 seconds and their drawing.
#include "gamescreen/chat/ChatDisplay.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Log.h"
#include "country/CountryPictures.h"
#include "country/CountryTable.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/chat/ChatEntry.h"
#include "gamescreen/messages/HistoryLog.h"
#include "gamescreen/overlays/InfoCountdown.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"

// The line owns its flag, text copy and countdown and frees them in the destructor. Country 0
// means no flag, and a null text is stored as an empty one.
CChatLine::CChatLine(uint32_t country, const char* line)
{
    if (country != 0) {
        flag = new CVisual(GetCountryFlagFile(country));
        flag->SetFrameCount(25);
        flag->ticks_per_frame = 10;
        if (CPalette* palette = GetPalette("flag palette.bmp"))
            flag->SetPalette(palette);
    }
    const size_t n = std::strlen(line ? line : "");
    text = new char[n + 1];
    std::memcpy(text, line ? line : "", n + 1);
    lifetime = new CInfoCountdown(CChatDisplay::kLineLifetime, nullptr);
}

CChatLine::~CChatLine()
{
    delete flag;
    delete[] text;
    delete lifetime;
}

CChatDisplay::~CChatDisplay()
{
    // The list holds plain pointers, so the lines are deleted before the nodes are dropped.
    for (auto* n = m_lines.head; n; n = n->next)
        delete n->value;
    m_lines.RemoveAll();
}

int32_t CChatDisplay::HandleEvent(CKVEvent* event)
{
    if (!event)
        return 0;
    if (event->GetType() == APPMSG_CHATSTRING) {
        const CKVTextEvent chat(*event);
        // A negative sender belongs to no player slot. Such a line skips the recipient test below
        // and is shown without a name or flag.
        const int32_t sender = static_cast<int32_t>(chat.GetSendingPlayer());
        const uint32_t recipient = chat.GetAddressee();
        const uint32_t local = LocalPlayerIndex();
        // A line for everybody (-1) reaches every display; another only its recipient's.
        if (sender >= 0 && recipient != 0xFFFFFFFFu && recipient != local)
            return 0;
        const char* text = chat.GetTextAt28();
        std::string line = text ? text : "";
        uint32_t country = 0;
        const CPlayerSlot* writer = nullptr;
        if (sender >= 0 && DirectPlaySession && sender < std::min(DirectPlaySession->playerCount, kSessionPlayerSlots))
            writer = &DirectPlaySession->players[sender];
        // The name and channel are put in front only for a sender within the session's slots who
        // has a name. A player who has left keeps the name here but loses the flag.
        if (writer && !writer->name.empty()) {
            char head[512];
            std::snprintf(head, sizeof head, "%s (%s):", writer->name.c_str(), ChatChannelName(chat.GetU32At22()));
            line = head + line;
            if (writer->country > 0 && writer->country < kCountryTableSize && !writer->left)
                country = static_cast<uint32_t>(writer->country);
        }
        LogDebug("Chat: %s\n", line.c_str());
        m_lines.AddTail(new CChatLine(country, line.c_str()));
        if (HistoryLog)
            HistoryLog->AddEntry(new CHistoryLogEntry(line.c_str()), -1);
        return 0;
    }
    if (event->GetType() == _CKVEVT_TICK_ANIMATIONS_) {
        for (auto* n = m_lines.head; n;) {
            // The next node is fetched first because the current one may be removed below.
            auto* next = n->next;
            CChatLine* line = n->value;
            if (line && line->flag)
                line->flag->HandleEvent(event);
            // The flag has already had its tick by now; an expired line leaves the list before it
            // is deleted, so the list never points at a freed line.
            if (!line || line->lifetime->HasExpired()) {
                m_lines.Remove(line);
                delete line;
            }
            n = next;
        }
    }
    return 0;
}

void CChatDisplay::Draw()
{
    CImage* back = CScreen::backBuffer;
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond20bold.bmp");
    if (!back || !font)
        return;
    const int32_t h = font->line_height;
    // The first line starts two font lines plus 38 pixels down: at y 78 with a font 20 pixels
    // high.
    int32_t y = 2 * h + 38;
    for (auto* n = m_lines.head; n; n = n->next) {
        CChatLine* line = n->value;
        if (!line)
            continue;
        const int32_t x0 = HumanCountry && HumanCountry->IsStandardSidebarPage() ? 264 : 0;
        int32_t w = 0;
        if (line->flag) {
            line->flag->DrawAt(x0, y + 2);
            w = line->flag->GetWidth() + 2;
        }
        // Words wrapped into 1024 - x0 - w pixels, one font line each.
        const int32_t width = 1024 - x0 - w;
        std::string rest = line->text;
        int32_t rows = 0;
        while (!rest.empty()) {
            // The cut starts at the whole rest and moves back to the previous space until the
            // piece fits; where no space is left it moves back one character at a time. If "attack
            // the north" is too wide but "attack the" fits, the cut goes from 16 to 10 and "north"
            // begins the next row.
            size_t cut = rest.size();
            while (cut > 0 && font->GetTextWidth(rest.substr(0, cut).c_str()) > width) {
                const size_t space = rest.rfind(' ', cut - 1);
                cut = space == std::string::npos || space == 0 ? cut - 1 : space;
            }
            // At least one character is taken per row, even if it is wider than the room, or the
            // loop would never end.
            if (cut == 0)
                cut = 1;
            font->DrawText(rest.substr(0, cut).c_str(), x0 + w, y + rows * h, back, 0xFFFF);
            rest.erase(0, cut);
            // The spaces at the break are dropped so that the next row starts flush with the text
            // above.
            while (!rest.empty() && rest[0] == ' ')
                rest.erase(0, 1);
            ++rows;
        }
        // An empty line still takes up one row, so the lines below it do not slide over its flag.
        y += std::max(rows, 1) * h;
    }
}
