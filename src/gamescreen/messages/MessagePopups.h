// The game messages' pop-ups by window kind: one button (kind 0), a close button and a go-to
// province button (kind 1), a close button and a go-to object button (kind 2). A right click
// opens the type's setup box.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"
#include "ui/PopupWindow.h"

class CTextButton;

/** Turns a message's object into a selection, a map position and a sidebar page; nothing when
 *  the object no longer exists. */
void GoToMessageObject(int32_t messageType, int32_t sidebarPage, const CObjectId& object);
/** Pages 0 to 23; any other page does nothing. */
void ShowMessagePage(int32_t page);

class CMessageOkPopup : public CMessagePopup {
public:
    CMessageOkPopup(int32_t country, int32_t messageType);
    ~CMessageOkPopup() override;
    void SetUp(const char* firstText);
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    CTextButton* ok_button = nullptr;
};

/** The pop-ups with two buttons. */
class CMessageTwoButtonPopup : public CMessagePopup {
public:
    using CMessagePopup::CMessagePopup;
    ~CMessageTwoButtonPopup() override;
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    /** The second button's action: 1 closes, 3 keeps the pop-up open. */
    virtual int32_t GoTo() = 0;

    CTextButton* first_button = nullptr;
    CTextButton* second_button = nullptr;

protected:
    void MakeButtons(const char* firstText, const char* secondText);
};

class CMessageGotoPopup : public CMessageTwoButtonPopup {
public:
    CMessageGotoPopup(int32_t country, int32_t messageType);
    void SetUp(const char* firstText, const char* secondText, int32_t province);
    int32_t GoTo() override;

    int32_t goto_province = -1;
};

class CMessageObjectPopup : public CMessageTwoButtonPopup {
public:
    CMessageObjectPopup(int32_t country, const CObjectId& object, int32_t messageType);
    void SetUp(const char* firstText, const char* secondText, int32_t page);
    int32_t GoTo() override;

    int32_t sidebarPage = -1;
    CObjectId object;
};

/** Lays the frame out in the type's category colour. */
void LayoutInCategoryColour(CPopupWindow* popup, int32_t messageType);
/** One button centred, or two on the quarter lines, 16 above the bottom; drawn on the content,
 *  then moved to the screen for hit tests. */
void DrawPopupButtons(CWindowBase* window, CTextButton* first, CTextButton* second);
