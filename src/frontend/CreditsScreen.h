// The credits: the credits file scrolled up one pixel a frame inside its frame pictures, round and
// round, until a click or a key takes the player back.
#pragma once
#include <cstdint>

#include "frontend/FrontEndScreen.h"

class CBitmapFont;
class CListBox;
class CListItem;
class CTextListItem;
class CVisual;

class CCreditsScreen : public CFrontEndScreen {
public:
    explicit CCreditsScreen(const char* background);
    ~CCreditsScreen() override;

    int32_t HandleEvent(CKVEvent* event) override;
    /** Its own frame: no background, no banners. */
    int32_t Draw(int32_t argument) override;
    int32_t GetScreenNumber() override { return 12; }

    /** The longest line taken at once; a longer one goes on as the next. */
    static constexpr int32_t kLineLength = 254;
    static constexpr int32_t kVisibleLines = 55;
    /** The font a "#n" prefix selects; null for a digit without one. */
    static const char* PrefixFont(char digit);

    CListBox* textList = nullptr;
    CBitmapFont* currentFont = nullptr;
    /** 0 the oldest, 54 the newest; not owned. */
    CListItem* visible[kVisibleLines] = {};
    CTextListItem* blankRow = nullptr;
    int32_t countdown = 0;
    int32_t nextRow = 0;
    enum { kTop, kBottom, kFrame, kLogo, kPictureCount };
    CVisual* pictures[kPictureCount] = {};
    int32_t positionX = 0, positionY = 0;

private:
    void ReadText(const char* path);
    void Scroll();
};
