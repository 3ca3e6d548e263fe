/*
 * Shows the credits as an endless upward roll. The constructor loads the pictures and has ReadText
 * turn the file into wrapped rows in textList; after that the list serves only as a store. Each
 * timer tick runs Scroll, which moves the roll by one pixel and, when a row has fully entered,
 * feeds the next one into the visible array. Draw places the rows from that array and countdown
 * alone, so those two must change together.
 */
#include "frontend/CreditsScreen.h"

#include <cstdio>
#include <cstring>

#include "core/BinaryFile.h"
#include "core/Format.h"
#include "core/Log.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "core/StartupSettings.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "ui/InputState.h"
#include "ui/ListBox.h"
#include "ui/WindowManager.h"

namespace {
const char kBaseFont[] = "eurostilecond14.bmp";
// The order must match the enum kTop, kBottom, kFrame, kLogo, which Draw uses as indexes.
const char* const kPictureNames[CCreditsScreen::kPictureCount] = {"credits_top.bmp", "credits_bottom.bmp",
                                                                   "credits.bmp", "bink_logo.bmp"};

// The mod's copy of a file when it opens, else the plain path.
std::string ModFirst(const char* path)
{
    if (ModFolder[0]) {
        char modPath[600];
        FormatText(modPath, sizeof modPath, "%s\\%s", ModFolder, path);
        if (FileExists(modPath))
            return modPath;
    }
    return path;
}
}  // namespace

const char* CCreditsScreen::PrefixFont(char digit)
{
    static const char* const kFonts[9] = {"arial8.bmp",          "eurostilecond10.bmp",     "eurostilecond14.bmp",
                                          "eurostilecond14bold.bmp", "eurostilecond14.bmp",  "eurostilecond14bold.bmp",
                                          "eurostilecond18bold.bmp", "eurostilecond20bold.bmp", "eurostilecond24bold.bmp"};
    // The range test also turns away the terminator, so a line holding only "#" gives null instead
    // of a read outside the table.
    return digit >= '0' && digit <= '8' ? kFonts[digit - '0'] : nullptr;
}

CCreditsScreen::CCreditsScreen(const char* backgroundName) : CFrontEndScreen(backgroundName)
{
    currentFont = CFontRegistry::GetFont(kBaseFont);
    textList = new CListBox(620, 460, 0, 0);
    textList->text_colour = RgbToPixel16(208, 232, 248);
    textList->centred = 1;
    textList->font = currentFont;
    for (int i = 0; i < kPictureCount; ++i) {
        char path[300];
        FormatText(path, sizeof path, "gfx\\interface\\frontend\\%s", kPictureNames[i]);
        pictures[i] = new CVisual(ModFirst(path).c_str());
        pictures[i]->SetTarget(CScreen::backBuffer);
    }
    positionX = OriginX();
    positionY = OriginY() + 64;
    ReadText(ModFirst("db\\credits.txt").c_str());
    countdown = 0;
    nextRow = 0;
    // This row is not part of textList. It stands in for text before the first line and between
    // two rounds, and many visible entries can point to it at once.
    blankRow = new CTextListItem(currentFont, " ", 620, 0, false, true);
    blankRow->SetHeight(currentFont ? currentFont->line_height : 14);
    // A full set of blank rows makes the first line come in from the bottom, and Draw finds a row
    // in every entry.
    for (CListItem*& line : visible)
        line = blankRow;
}

// Splits the file into lines, reads an optional font prefix from each and adds it to textList. A
// line starting with -END stops the reading; whatever follows is ignored.
void CCreditsScreen::ReadText(const char* path)
{
    if (!FileExists(path)) {
        LogDebug("\tERROR : %s not found; the credits are empty!\n", path);
        ++ExternalErrorCount;
        return;  // no text: only the blank row scrolls
    }
    CBinaryFile file(path);
    std::string all;
    char piece[4096];
    for (int32_t left = file.size; left > 0;) {
        const int32_t n = left < int32_t(sizeof piece) ? left : int32_t(sizeof piece);
        if (!file.Read(piece, size_t(n)))
            break;
        all.append(piece, size_t(n));
        left -= n;
    }
    size_t at = 0;
    while (at < all.size()) {
        // One line of at most 254 characters; a longer one goes on as the next line.
        size_t end = all.find('\n', at);
        // A last line without a newline counts as cut too. With 300 characters before the newline,
        // the first piece takes 0 to 253 and the second the remaining 46.
        const bool cut = end == std::string::npos || end - at > size_t(kLineLength);
        if (cut)
            end = std::min(all.size(), at + size_t(kLineLength));
        std::string line = all.substr(at, end - at);
        // A newline is stepped over, but after a cut inside a line no character may be lost, so
        // the next piece starts exactly at end. At the end of the text the extra 1 just ends the
        // loop.
        at = end + ((cut && end < all.size() && all[end] != '\n') ? 0 : 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.compare(0, 4, "-END") == 0)
            break;
        const char* text = line.c_str();
        if (text[0] == '#') {
            // An unknown digit drops the prefix and keeps the font.
            if (const char* fontName = PrefixFont(text[1]))
                if (CBitmapFont* font = CFontRegistry::GetFont(fontName))
                    textList->font = font;
            text = text[1] ? text + 2 : text + 1;
        }
        // This lets a line such as "#7-" choose the font for the line after it without adding a
        // row.
        if (text[0] == '-')
            continue;  // nothing added: the font stays for the next line
        textList->AddWrappedText(text);
        // A prefix holds for one added line; the next starts from the base font again.
        textList->font = currentFont;
    }
}

CCreditsScreen::~CCreditsScreen()
{
    delete textList;
    for (CVisual*& picture : pictures) {
        delete picture;
        picture = nullptr;
    }
    delete blankRow;
    // The credits may have changed the display mode: set it again with its skins and shadows.
    if (Screen)
        Screen->ResetVideoMode();
    if (WindowManager)
        WindowManager->LoadSkin();
    ReloadShadows();
}

void CCreditsScreen::Scroll()
{
    if (countdown == 0) {
        // The oldest row drops out of the array but is not deleted, as textList or blankRow owns
        // it.
        for (int i = 0; i + 1 < kVisibleLines; ++i)
            visible[i] = visible[i + 1];
        CListItem* row = nullptr;
        if (nextRow >= 0) {
            int32_t index = 0;
            for (auto* node = textList->head; node; node = node->next, ++index)
                if (index == nextRow) {
                    row = node->value;
                    break;
                }
        }
        // Past the last row a blank one is shown and nextRow becomes -1, which the increment below
        // turns into 0: the next round starts at the first row. An empty list just repeats the
        // blank row.
        if (!row) {
            row = blankRow;
            nextRow = -1;
        }
        visible[kVisibleLines - 1] = row;
        // The new row starts its full height low and rises one pixel a tick. With a height of 20,
        // countdown is 19 after this tick, and 20 ticks pass before the next row is fetched.
        countdown = row->GetHeight();
        ++nextRow;
    }
    --countdown;
}

int32_t CCreditsScreen::HandleEvent(CKVEvent* event)
{
    if (const int32_t ignored = CFrontEndScreen::HandleEvent(event))
        return ignored;
    switch (ui::EventType(event)) {
    case _CKVEVT_MOUSELBUP_:
    case _CKVEVT_KEYUP_:
        goForward = 0;
        return 1;
    case _CKVEVT_TIMER_TICK_LOOP_:
        Scroll();
        return 0;
    default:
        return 0;
    }
}

int32_t CCreditsScreen::Draw(int32_t)
{
    CImage* back = CScreen::backBuffer;
    if (!back)
        return 0;
    back->Fill(0);
    const int32_t x0 = OriginX(), y0 = OriginY();
    for (CVisual* picture : pictures)
        picture->SetTarget(back);
    pictures[kFrame]->DrawAt(x0, y0);
    // The newest row is placed first and the others are stacked upwards from it. When a row of
    // height 20 enters, it stands at 745 and the former newest at 725, one pixel above its
    // previous 726, so the change of rows does not show as a jump.
    int32_t y = y0 + 726 + countdown;
    for (int i = kVisibleLines - 1; i >= 1; --i) {
        CListItem* row = visible[i];
        if (!row)
            continue;
        if (y >= y0 && y <= y0 + 768) {
            const auto* text = dynamic_cast<CTextListItem*>(row);
            // A text starting with '!' is not drawn but still takes up its height, leaving a gap.
            if (!text || text->full_text[0] != '!') {
                row->target = back;
                row->SetPosition(x0 + 480, y);
                row->Draw(0);
            }
        }
        y -= row->GetHeight();
    }
    // These come after the rows so that the text slides beneath the top and bottom pictures.
    pictures[kTop]->DrawAt(x0 + 440, y0);
    pictures[kBottom]->DrawAt(x0 + 440, y0 + 767 - pictures[kBottom]->GetHeight());
    pictures[kLogo]->DrawAt(x0 + 968, y0);
    return 0;
}
