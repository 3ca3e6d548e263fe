/*
 * Runs the page that closes a game. The base page gets each event first, then the OK button, then
 * the end-of-game view. Drawing shows either that view or the plain background, with the button on
 * top.
 */
#include "frontend/OkBoxScreen.h"

#include "frontend/EndGameView.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "net/DirectPlaySession.h"
#include "ui/Button.h"

COkBoxScreen::COkBoxScreen(const char* backgroundName) : CFrontEndScreen(backgroundName)
{
    okButton = MakeFrontEndButton("FEOPT_OK", 13);
    // Off the screen until Draw places it, since its centring needs the button's width.
    okButton->SetPosition(-100, -100);
}

COkBoxScreen::~COkBoxScreen()
{
    delete okButton;
    delete endGameView;
}

void COkBoxScreen::CreateEndGameView(int32_t argument)
{
    delete endGameView;
    endGameView = new CEndGameView(argument);
}

int32_t COkBoxScreen::HandleEvent(CKVEvent* event)
{
    if (const int32_t ignored = CFrontEndScreen::HandleEvent(event))
        return ignored;
    const int32_t answer = okButton->HandleEvent(event);
    if (answer != 0) {
        // Only a click closes the session and answers 1; another nonzero answer goes back as it
        // is, and the view does not see that event.
        if (!okButton->clicked)
            return answer;
        if (DirectPlaySession)
            DirectPlaySession->CloseSession();
        return 1;
    }
    if (endGameView)
        endGameView->HandleEvent(event);
    return 0;
}

int32_t COkBoxScreen::Draw(int32_t argument)
{
    const int32_t x0 = OriginX(), y0 = OriginY();
    if (endGameView)
        endGameView->Draw(argument);
    else
        CFrontEndScreen::Draw(argument);
    // An event's ending tells its own story.
    if (text && !(endGameView && endGameView->eventEnding))
        if (CBitmapFont* font = CFontRegistry::GetFont("eurostilecond20bold.bmp"))
            font->DrawTextCenteredAlt(text, x0 + 512, y0 + 668, CScreen::backBuffer, RgbToPixel16(255, 255, 255));
    okButton->SetTarget(CScreen::backBuffer);
    okButton->DrawAt(x0 + 512 - okButton->GetWidth() / 2, y0 + 700);
    return 0;
}
