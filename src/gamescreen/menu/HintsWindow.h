// The hints window: the numbered "HINT_%d" texts one at a time with Next and Previous, and the check
// box that decides whether hints follow the scenario information box. The next hint to show and
// the check box live in config.kv.
#pragma once
#include <cstdint>

#include "ui/WindowBase.h"

class CButton;
class CListBox;
class CTextButton;

class CHintsWindow : public CWindowBase {
public:
    /** Shows the next hint and joins the window manager. */
    CHintsWindow();
    ~CHintsWindow() override;
    CHintsWindow(const CHintsWindow&) = delete;
    CHintsWindow& operator=(const CHintsWindow&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    void ShowNextHint();
    void ShowPreviousHint();

    /** The text of "HINT_<n>", or null when there is none. */
    static const char* HintText(int32_t n);

    CButton* m_showHintsBox = nullptr;
    CTextButton* m_closeButton = nullptr;
    CTextButton* m_nextButton = nullptr;
    CTextButton* m_previousButton = nullptr;
    CListBox* m_hintText = nullptr;
    int32_t m_hintNumber = 0;
    uint8_t m_lastForward = 1;

private:
    void NewText(const char* text);
    void PlaceButtons();
};
