/*
 * Fills a tutorial note with its text and sizes the frame to fit. Layout wraps the title and the
 * body into their panes first, because the line counts they yield decide where the body starts and
 * how tall the frame is. The owning country keeps raw pointers to its notes, so the destructor
 * takes this one out of that list.
 */
#include "gamescreen/tutorial/TutorialMessageWindow.h"

#include "gamescreen/tutorial/TutorialCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "ui/ListBox.h"

namespace {
struct NotePane {
    const char* font;
    int r, g, b;
};
constexpr NotePane kNotePanes[CPopupWindow::kPaneCount] = {
    {"eurostilecond14.bmp", 208, 232, 248},     {"eurostilecond20bold.bmp", 255, 255, 255},
    {"eurostilecond14.bmp", 208, 232, 248},     {"eurostilecond14bold.bmp", 255, 255, 255},
    {"eurostilecond14.bmp", 208, 232, 248},     {"eurostilecond14bold.bmp", 255, 255, 255},
    {"eurostilecond14.bmp", 208, 232, 248},     {"eurostilecond14.bmp", 208, 232, 248},
};

// Counts lines after wrapping, so it is only useful once the text is in; a pane without a font
// measures 0.
int32_t LinesHeight(const CListBox* pane)
{
    return pane->GetCount() * (pane->font ? pane->font->line_height : 0);
}
}  // namespace

CTutorialMessageWindow::CTutorialMessageWindow(CTutorialCountry* owner_, const char* title_, const char* body_)
    : CEventPopup(owner_ ? int32_t(owner_->GetIndex()) : 0), owner(owner_), title(title_ ? title_ : ""),
      body(body_ ? body_ : "")
{
}

CTutorialMessageWindow::~CTutorialMessageWindow()
{
    if (owner)
        owner->m_messages.Remove(this);
}

void CTutorialMessageWindow::Layout(int32_t alpha)
{
    (void)alpha;
    for (int32_t i = 0; i < kPaneCount; ++i) {
        const NotePane& s = kNotePanes[i];
        ReplacePane(i, CFontRegistry::GetFont(s.font), RgbToPixel16(s.r, s.g, s.b), kPaneSize);
    }
    CListBox* titlePane = panes[1];
    CListBox* bodyPane = panes[2];
    titlePane->AddWrappedText(title.c_str());
    bodyPane->AddWrappedText(body.c_str());
    const int32_t x = (kWidth - kPaneSize) / 2;
    const int32_t bodyY = LinesHeight(titlePane) + 52;
    // Rounds down to 16 and adds 16, so at least one pixel is spare: title 20 and body 100 give
    // bodyY 72, then 208, then 224.
    const int32_t h = (LinesHeight(bodyPane) + bodyY + 36) / 16 * 16 + 16;
    asked_height = h;
    CreateFrame(nullptr, kWidth, h, 16, 255, 0);
    titlePane->SetPosition(x, 32);
    bodyPane->SetPosition(x, bodyY);
    for (CListBox* pane : panes) {
        pane->SetTarget(background);
        pane->Draw(0);
    }
}
