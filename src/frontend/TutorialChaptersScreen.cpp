/*
 * Offers the tutorial chapters and a way back, with a check box that locks some chapters while it
 * is down. A button's index gives its label and chapter number, while kRows decides where it
 * stands on the page. Clicking a chapter makes its country the local human's, writes the game
 * file's path and leads to page 14; the back button leads to page 0. Draw also gives the buttons
 * their final positions.
 */
#include "frontend/TutorialChaptersScreen.h"

#include "core/Format.h"
#include "core/TextDB.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "net/DirectPlaySession.h"
#include "ui/Button.h"
#include "ui/ListBox.h"

// The first number is the index into buttons, not the place on the page: the second row shows
// button 4, which starts chapter 5 and so has the text TUTORIAL_DESC_5. The row without a text key
// gets no description.
const CTutorialChaptersScreen::Row CTutorialChaptersScreen::kRows[kButtonCount] = {
    {0, 536, 72, "TUTORIAL_DESC_1", 536, 112},  {4, 536, 160, "TUTORIAL_DESC_5", 536, 200},
    {2, 536, 248, "TUTORIAL_DESC_3", 536, 288}, {3, 536, 336, "TUTORIAL_DESC_4", 536, 376},
    {1, 536, 424, "TUTORIAL_DESC_2", 536, 464}, {5, 536, 512, "TUTORIAL_DESC_6", 536, 552},
    {6, 424, 704, nullptr, 0, 0}};

namespace {
const char kBigButton[] = "GFX\\interface\\frontend\\btn_frontend_big.bmp";

// Indices count from 0, so these are chapters 2 to 4.
bool LockedByCheckBox(int32_t index) { return index >= 1 && index <= 3; }
}  // namespace

CTutorialChaptersScreen::CTutorialChaptersScreen(const char* backgroundName) : CFrontEndScreen(backgroundName)
{
    const int32_t x0 = OriginX(), y0 = OriginY();
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14bold.bmp");
    for (int32_t i = 0; i < kButtonCount; ++i) {
        CButton* button = new CButton(kBigButton, 0, -1);
        // Comes before the label is drawn: all these buttons load the same bitmap, and each needs
        // an image of its own for its label.
        button->MakeImagePrivate();
        // Until the first drawing moves them to their rows.
        button->SetPosition(x0 + 512 - button->GetWidth() / 2, y0 + 210 + 40 * i);
        char key[32];
        FormatText(key, sizeof key, "FETUTORIAL_%d", i + 1);
        DrawButtonLabel(key, button, font);
        buttons[i] = button;
    }
    if (DirectPlaySession)
        DirectPlaySession->ResetPlayers();
    checkBox = new CButton("gfx\\interface\\btn_kryssruta_small.bmp", 0, -1);
    // The box has to stay down after a click, since HandleEvent reads its state on later events.
    checkBox->springs_back = 0;
    checkBox->solid = 1;
}

CTutorialChaptersScreen::~CTutorialChaptersScreen()
{
    for (CButton*& button : buttons) {
        delete button;
        button = nullptr;
    }
    delete checkBox;
}

int32_t CTutorialChaptersScreen::HandleEvent(CKVEvent* event)
{
    if (const int32_t ignored = CFrontEndScreen::HandleEvent(event))
        return ignored;
    // Handled before the buttons, so a change of the box counts for them within the same event.
    checkBox->HandleEvent(event);
    for (int32_t i = 0; i < kButtonCount; ++i) {
        CButton* button = buttons[i];
        // Every button is enabled anew on each event and the locked ones disabled again, so
        // raising the check box frees them with no further step.
        button->Enable();
        if (checkBox->IsDown() && LockedByCheckBox(i)) {
            if (button->springs_back)
                button->SetUp();
            button->ShowDisabled();
            button->disabled = 1;
        }
        button->HandleEvent(event);
        if (!button->clicked)
            continue;
        if (i == kBackButton) {
            nextScreen = 0;
            return 1;
        }
        nextScreen = 14;
        // The reset comes first, or a country chosen earlier could stay under human control beside
        // the new one.
        ResetCountryControllerKinds();
        const int32_t chapter = i + 1;
        const int32_t country = ChapterCountry(chapter);
        CountryControllerKind[country] = kControllerLocalHuman;
        if (DirectPlaySession) {
            // A local slot outside the table falls back to slot 0, which keeps the index in range.
            CPlayerSlot& local = DirectPlaySession->players[DirectPlaySession->localSlot >= 0 &&
                                                                    DirectPlaySession->localSlot < kSessionPlayerSlots
                                                                ? DirectPlaySession->localSlot
                                                                : 0];
            // The others are told only when the country changes.
            if (local.country != country) {
                local.country = country;
                DirectPlaySession->SendMyCountry();
            }
        }
        // Button 4 gives "Tutorial\Chapter5"; the path has no extension.
        FormatText(gameFile, sizeof gameFile, "Tutorial\\Chapter%d", chapter);
        return 1;
    }
    return 0;
}

int32_t CTutorialChaptersScreen::Draw(int32_t argument)
{
    CFrontEndScreen::Draw(argument);
    CImage* back = CScreen::backBuffer;
    if (!back)
        return 0;
    const int32_t x0 = OriginX(), y0 = OriginY();
    const uint16_t white = 0xFFFF;
    if (CBitmapFont* bold = CFontRegistry::GetFont("eurostilecond14bold.bmp"))
        bold->DrawText(TextDB.GetText("TUTORIAL_MAIN_TITLE"), x0 + 96, y0 + 72, back, white);
    checkBox->SetTarget(back);
    checkBox->DrawAt(x0 + 96, y0 + 296);
    if (CBitmapFont* plain = CFontRegistry::GetFont("eurostilecond14.bmp"))
        plain->DrawText(TextDB.GetText("TUTORIAL_BATTLESCENARIOS"), x0 + 120, y0 + 298, back, white);
    const uint16_t amber = RgbToPixel16(255, 189, 0);
    {
        CListBox main(320, 500, 0, 0);
        main.text_colour = amber;
        main.SetTarget(back);
        main.AddWrappedText(TextDB.GetText("TUTORIAL_MAIN_DESC"));
        main.SetPosition(x0 + 96, y0 + 104);
        main.Draw(0);
    }
    // One list box serves all the rows, emptied and filled again for each.
    CListBox description(380, 500, 0, 0);
    description.text_colour = amber;
    description.SetTarget(back);
    for (const Row& row : kRows) {
        CButton* button = buttons[row.index];
        button->SetTarget(back);
        button->DrawAt(x0 + row.x, y0 + row.y);
        if (!row.description)
            continue;
        // The values are deleted while the nodes still lead to them; after RemoveAll they could
        // not be reached from here.
        for (auto* n = description.head; n; n = n->next)
            delete n->value;
        description.RemoveAll();
        // Would otherwise still refer to a line of the row before.
        description.first_visible = nullptr;
        description.AddWrappedText(TextDB.GetText(row.description));
        description.SetPosition(x0 + row.descriptionX, y0 + row.descriptionY);
        description.Draw(0);
    }
    return 0;
}
