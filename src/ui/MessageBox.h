// The game's message box: a framed window with one text and an OK button that closes on OK (click
// or Return) or when its time-out runs out; it goes below the other windows of the window manager.
#pragma once
#include <cstdint>
#include <string>

#include "core/Point.h"
#include "ui/WindowBase.h"

class CInfoCountdown;
class CTextButton;

class CMessageBox : public CWindowBase {
public:
    /** One line when the text wraps to no line at 300 pixels, else 364 wide with the rows. */
    CMessageBox(const char* text, int32_t timeout);
    CMessageBox(const char* caption, const char* text, int32_t timeout);
    /** An empty box with frame style 8, the OK button and a time-out of 666. */
    CMessageBox(int32_t width, int32_t height, CPoint* position);
    ~CMessageBox() override;

    /** 1 (delete me) on OK or after the time-out. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    CTextButton* ok_button = nullptr;
    CInfoCountdown* time_out = nullptr;
    /** The text shown (tests read it). */
    std::string text;
    int32_t timeout = 0;
    /** The wrapped line count L of the text at 300 pixels. */
    int32_t line_count = 0;

private:
    void Build(const char* caption, const char* text, bool multiLine);
    void AddButtonAndTimeOut();
};

/** Boxes opened so far; the last one opened while it is open. */
extern int32_t MessageBoxesOpened;
extern CMessageBox* OpenMessageBox;
/** Opens a box with the localised text of the key: held by the window manager, or kept in
 *  OpenMessageBox (replacing the one before) when there is none. */
void ShowMessageBoxText(const char* key);
