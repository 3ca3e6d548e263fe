/*
 * Shows a column of buttons and turns a click into the number of the next page. HandleEvent stores
 * that number and answers 1, after which the front end reads it through GetNextScreen; Exit posts
 * a window message instead and opens no page.
 */
#include "frontend/MainMenuScreen.h"

#include "net/DirectPlaySession.h"
#include "platform/Window.h"
#include "ui/Button.h"

// The rows must keep the order of the enum, because HandleEvent recognises Exit by its index.
const CMainMenuScreen::ButtonRow CMainMenuScreen::kButtons[kButtonCount] = {
    {"FEMAINBTN_TUTORIAL", 0x74, 1},   {"FEMAINBTN_SINGLE", 0x73, 2}, {"FEMAINBTN_MULTIPLAYER", 0x6D, 3},
    {"FEMAINBTN_CREDITS", 0x63, 12}, {"FEMAINBTN_EXIT", 14, -1}};

CMainMenuScreen::CMainMenuScreen(const char* backgroundName) : CFrontEndScreen(backgroundName)
{
    const int32_t x0 = OriginX(), y0 = OriginY();
    for (int i = 0; i < kButtonCount; ++i) {
        buttons[i] = MakeFrontEndButton(kButtons[i].key, kButtons[i].shortcut);
        // The tops lie at 400, 440, 480, 520 and 560 of the page.
        buttons[i]->SetPosition(x0 + 512 - buttons[i]->GetWidth() / 2, y0 + 400 + 40 * i);
    }
    // Every visit forgets the players of an earlier network game.
    if (DirectPlaySession)
        DirectPlaySession->ResetPlayers();
}

CMainMenuScreen::~CMainMenuScreen()
{
    for (CButton*& button : buttons) {
        delete button;
        button = nullptr;
    }
}

int32_t CMainMenuScreen::HandleEvent(CKVEvent* event)
{
    if (const int32_t ignored = CFrontEndScreen::HandleEvent(event))
        return ignored;
    for (int i = 0; i < kButtonCount; ++i) {
        const int32_t answer = buttons[i]->HandleEvent(event);
        if (answer == 0 || !buttons[i]->clicked)
            continue;
        if (i == kExit) {
            // The window's destroy message ends the program through the normal shut-down.
            plat::PostMessage(plat::kMsgDestroy, 0, 0);
            return answer;
        }
        nextScreen = kButtons[i].next;
        return 1;
    }
    return 0;
}

int32_t CMainMenuScreen::Draw(int32_t argument)
{
    CFrontEndScreen::Draw(argument);
    for (CButton* button : buttons) {
        // The shadow darkens what is already drawn, so it comes before the button and does not dim
        // it.
        DrawShadow(kBigButtonShadow, button->x, button->y);
        button->SetTarget(CScreen::backBuffer);
        button->Draw(0);
    }
    return 0;
}
