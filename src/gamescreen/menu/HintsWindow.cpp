/*
 * Shows one numbered hint at a time and steps both ways through them, wrapping at either end. The
 * position is one number in UserConfig, and m_lastForward tells whether that number lies one above
 * or one below the hint on screen, so both step methods must keep the two in agreement. Buttons
 * hold screen coordinates for events and are drawn into the background at window coordinates. The
 * destructor saves the settings.
 */
#include "gamescreen/menu/HintsWindow.h"

#include <strings.h>

#include "core/Format.h"
#include "core/TextDB.h"
#include "frontend/UserConfig.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "ui/TextButton.h"
#include "ui/WindowManager.h"

namespace {
constexpr int32_t kHighestHint = 100;

int32_t NextHintSetting() { return UserConfig ? UserConfig->GetWord(kUserConfigNextHintOffset) : 1; }

void StoreNextHint(int32_t n)
{
    if (UserConfig)
        UserConfig->SetWord(kUserConfigNextHintOffset, n);
}

CTextButton* MakeHintButton(const char* key, CImage* content)
{
    auto* button = new CTextButton(TextDB.GetText(key), CFontRegistry::GetFont("eurostilecond14.bmp"), 0);
    button->SetTarget(content);
    return button;
}

uint16_t HintLabelColour() { return RgbToPixel16(208, 232, 248); }
}  // namespace

const char* CHintsWindow::HintText(int32_t n)
{
    char key[32];
    FormatText(key, sizeof key, "HINT_%d", n);
    const char* text = TextDB.TextOr(key, nullptr);
    if (!text || !*text)
        return nullptr;
    return text;
}

CHintsWindow::CHintsWindow() : CWindowBase(nullptr, 400, 200, 16)
{
    m_showHintsBox = new CButton("gfx\\interface\\btn_kryssruta_small.bmp", 0, -1);
    m_showHintsBox->springs_back = 0;
    m_showHintsBox->SetTarget(background);
    // Without a config, or with any nonzero word, the box starts pressed. The destructor reads the
    // same state back with IsDown.
    if (!UserConfig || UserConfig->GetWord(kUserConfigHintsAtStartOffset) != 0)
        m_showHintsBox->SetDown();
    m_closeButton = MakeHintButton("HINT_BTN_CLOSE", background);
    m_closeButton->shortcut = 13;
    m_nextButton = MakeHintButton("HINT_BTN_NEXT", background);
    m_previousButton = MakeHintButton("HINT_BTN_PREVIOUS", background);
    m_lastForward = 1;
    ShowNextHint();
    if (WindowManager)
        WindowManager->AddWindow(this);
}

CHintsWindow::~CHintsWindow()
{
    if (UserConfig && m_showHintsBox) {
        UserConfig->SetWord(kUserConfigHintsAtStartOffset, m_showHintsBox->IsDown() ? 1 : 0);
        UserConfig->Save();
    }
    delete m_showHintsBox;
    delete m_closeButton;
    delete m_nextButton;
    delete m_previousButton;
    delete m_hintText;
}

void CHintsWindow::NewText(const char* text)
{
    // Each hint gets a fresh list box; on the first call the pointer is null and delete does
    // nothing. A null text gives an empty box, so m_hintText can be used after the call.
    delete m_hintText;
    m_hintText = new CListBox(364, 94, 0, 0);
    m_hintText->font = CFontRegistry::GetFont("eurostilecond14.bmp");
    m_hintText->text_colour = 0xFFFF;
    m_hintText->SetTarget(background);
    m_hintText->SetPosition(18, 36);
    m_hintText->AddWrappedText(text ? text : "");
}

void CHintsWindow::ShowNextHint()
{
    // After a forward step the stored number is already the next hint; after a backward step it is
    // one below the shown hint, so 2 is added. Showing 5 after Previous stores 4, and 4 + 2 gives
    // 6.
    int32_t n = NextHintSetting() + (m_lastForward ? 0 : 2);
    const char* text = HintText(n);
    // Past the last hint, or at a gap in the numbering, the sequence starts again at 1.
    if (!text) {
        n = 1;
        text = HintText(1);
    }
    StoreNextHint(n + 1);
    m_hintNumber = n;
    NewText(text);
    // Centres the text on y 83: a content height of 60 puts its top at 53. It has to follow
    // NewText, which builds the box that is measured.
    m_hintText->SetPosition(18, 83 - m_hintText->GetContentHeight() / 2);
    m_lastForward = 1;
}

void CHintsWindow::ShowPreviousHint()
{
    int32_t n = NextHintSetting() - (m_lastForward ? 2 : 0);
    // From hint 1 the stored number is 2, so n becomes 0 and the search starts at 100. With 12
    // hints the loop walks down to 12 and stores 11.
    if (n < 1)
        n = kHighestHint;
    const char* text = HintText(n);
    // Without any hint the search ends at 1.
    while (!text && n > 1)
        text = HintText(--n);
    StoreNextHint(n - 1);
    m_hintNumber = n;
    NewText(text);
    m_lastForward = 0;
}

void CHintsWindow::PlaceButtons()
{
    m_nextButton->SetPosition(x + 346 - m_nextButton->GetWidth() / 2, y + 136);
    m_previousButton->SetPosition(x + 54 - m_previousButton->GetWidth() / 2, y + 136);
    m_closeButton->SetPosition(x + 200 - m_closeButton->GetWidth() / 2, y + 136);
    m_showHintsBox->SetPosition(x + 18 - m_showHintsBox->GetWidth() / 2, y + 162);
}

int32_t CHintsWindow::HandleEvent(CKVEvent* event)
{
    PlaceButtons();
    int32_t answer = m_nextButton->HandleEvent(event);
    if (answer && m_nextButton->clicked) {
        ShowNextHint();
        return answer;
    }
    answer = m_previousButton->HandleEvent(event);
    if (answer && m_previousButton->clicked) {
        ShowPreviousHint();
        return answer;
    }
    answer = m_closeButton->HandleEvent(event);
    if (m_closeButton->clicked)
        return 1;
    m_showHintsBox->HandleEvent(event);
    return CWindowBase::HandleEvent(event);
}

int32_t CHintsWindow::Draw(int32_t argument)
{
    ComposeFrame();
    // DrawAt takes coordinates inside the background. The screen position is put back afterwards,
    // because the check box label below is placed from m_showHintsBox->x - x.
    const auto drawAt = [this](CButton* button) {
        CPoint at{};
        button->GetScreenPosition(&at);
        button->SetTarget(background);
        button->DrawAt(at.x - x, at.y - y);
        button->SetPosition(at.x, at.y);
    };
    PlaceButtons();
    for (CButton* button : {static_cast<CButton*>(m_nextButton), static_cast<CButton*>(m_previousButton),
                            static_cast<CButton*>(m_closeButton), m_showHintsBox})
        drawAt(button);
    if (m_hintText) {
        m_hintText->SetTarget(background);
        m_hintText->Draw(0);
    }
    char header[128];
    FormatText(header, sizeof header, TextDB.GetText("HINT_HEADER"), m_hintNumber);
    if (CBitmapFont* bold = CFontRegistry::GetFont("eurostilecond14bold.bmp"))
        bold->DrawTextCentered(header, 200, 12, background, HintLabelColour());
    if (CBitmapFont* plain = CFontRegistry::GetFont("eurostilecond14.bmp"))
        plain->DrawText(TextDB.GetText("HINT_SHOWHINTS"), m_showHintsBox->x - x + 24, 164, background,
                        HintLabelColour());
    return CWindowBase::Draw(argument);
}
