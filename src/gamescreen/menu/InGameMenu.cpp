/*
 * Runs the menu that opens over a game, from building it to the moment its last event lets it go.
 * Events go to the open child window if there is one, otherwise to the buttons, and ActOnButton
 * either opens a child or sets closing. A closing menu reports 1 on its next event and may outlive
 * the InGameMenu pointer, which is why LiveMenus tracks each built menu separately. The
 * constructor and destructor mirror each other: draw list, window manager and clock are joined and
 * left in pairs. The remaining functions turn dates and typed text into save names.
 */
#include "gamescreen/menu/InGameMenu.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/Bzip2Library.h"
#include "core/Format.h"
#include "core/TextDB.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "frontend/FrontEndScreen.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/menu/HintsWindow.h"
#include "gamescreen/menu/InGameOptions.h"
#include "gamescreen/menu/PauseDisplay.h"
#include "gamescreen/messages/QuestionBox.h"
#include "graphics/BitmapFont.h"
#include "graphics/DrawList.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "net/DirectPlaySession.h"
#include "scenario/GameSession.h"
#include "ui/Button.h"
#include "ui/WindowManager.h"
#include "ui/input/EditBox.h"
#include "ui/input/FileSelector.h"

CInGameMenu* InGameMenu = nullptr;

namespace {
// A closing menu lives on in the draw list until its next event there.
std::vector<CInGameMenu*> LiveMenus;

// An open in-game menu sees every broadcast first.
const bool kInGameMenuHooked = [] {
    // Installed once during static initialisation. The pointer is read at each broadcast, so
    // opening or closing a menu needs no change to the hook, and without a menu the answer is 0.
    BroadcastScreens.inGameMenu = [](CKVEvent* event) { return InGameMenu ? InGameMenu->HandleEvent(event) : 0; };
    return true;
}();

constexpr const char* kMenuLabels[CInGameMenu::kButtonCount] = {"OPTBTN_SAVE", "OPTBTN_OPTIONS", "OPTBTN_HINTS",
                                                                "OPTBTN_QUIT", "OPTBTN_BACK"};
constexpr int32_t kMenuButtonTops[CInGameMenu::kButtonCount] = {110, 156, 203, 250, 351};

int32_t MenuScreenWidth() { return CScreen::backBuffer ? CScreen::backBuffer->width : 1024; }
int32_t MenuScreenHeight() { return CScreen::backBuffer ? CScreen::backBuffer->height : 768; }
}  // namespace

CInGameMenu::CInGameMenu() : CDrawable("ingamemenu"), built_(true)
{
    background = new CVisual("gfx\\settings\\setupscreen_bg.bmp");
    background->SetTarget(CScreen::backBuffer);
    // Centred on the screen: 1024 wide with a 400 wide background gives left = 312.
    const int32_t left = (MenuScreenWidth() - background->GetWidth()) / 2;
    const int32_t top = (MenuScreenHeight() - background->GetHeight()) / 2;
    background->SetPosition(left, top);
    for (int32_t i = 0; i < kButtonCount; ++i) {
        CButton* button = MakeFrontEndButton(kMenuLabels[i], -1);
        button->SetPosition(left + background->GetWidth() / 2 - button->GetWidth() / 2, top + kMenuButtonTops[i]);
        buttons[i] = button;
    }
    LiveMenus.push_back(this);
    if (DrawList)
        DrawList->Insert(this, kDepth, 0);
    if (WindowManager)
        WindowManager->AddThirdWindow(this);
    // A multiplayer game keeps its clock running behind the menu.
    if (!IsMultiplayerGame() && GameTimer)
        GameTimer->running = false;
}

CInGameMenu::~CInGameMenu()
{
    // A menu built with Bare joined nothing, so it has nothing to leave and must not resume the
    // clock.
    if (!built_)
        return;
    LiveMenus.erase(std::remove(LiveMenus.begin(), LiveMenus.end(), this), LiveMenus.end());
    delete file_window;
    delete options_dialog;
    for (CButton*& button : buttons) {
        delete button;
        button = nullptr;
    }
    delete background;
    if (DrawList)
        DrawList->Remove(this);
    if (WindowManager)
        WindowManager->RemoveThirdWindow(this);
    // The global may already be null or point to a newer menu opened while this one was closing,
    // and that one must stay.
    if (InGameMenu == this)
        InGameMenu = nullptr;
    // Resume refuses while no game runs, the session holds the clock or the pause display does.
    if (!IsMultiplayerGame() && GameTimer)
        GameTimer->Resume();
}

void CInGameMenu::DeleteAll()
{
    // Each destructor erases its own entry from LiveMenus, so the loop ends. Iterating over the
    // vector instead would use iterators that this erase invalidates.
    while (!LiveMenus.empty())
        delete LiveMenus.back();
}

CInGameMenu* OpenInGameMenu()
{
    if (!InGameMenu)
        InGameMenu = new CInGameMenu();
    return InGameMenu;
}

bool CInGameMenu::Contains(int32_t x, int32_t y) const
{
    if (!background)
        return false;
    return x > background->x && x < background->x + background->GetWidth() && y > background->y &&
           y < background->y + background->GetHeight();
}

int32_t CInGameMenu::HandleEvent(CKVEvent* event)
{
    if (!built_ || !event)
        return 0;
    if (GameSession && IsTutorialGame() && buttons[kSave])
        buttons[kSave]->Disable();
    // The event after the one that set closing ends the menu. The global is cleared first, so
    // OpenInGameMenu can build a new menu while this one waits for deletion.
    if (closing) {
        if (InGameMenu == this)
            InGameMenu = nullptr;
        return 1;
    }
    // An open child takes the event alone; the menu's buttons hear nothing until it is gone.
    if (save_window_open && file_window) {
        const int32_t answer = file_window->HandleEvent(event);
        if (answer == 0 || !file_window->finished)
            return answer;
        // Confirming closes the menu, but a save is requested only when a usable path remains.
        // Nothing is written here: the session gets the file name and the saveRequested flag.
        // Cancelling leads back to the buttons.
        if (file_window->confirmed) {
            const std::string path = SavePathOfTypedName(file_window->name_field ? file_window->GetChosenPath().c_str()
                                                                                 : "");
            if (!path.empty() && GameSession) {
                GameSession->SetGameFileName(path.c_str());
                GameSession->saveRequested = 1;
            }
            closing = 1;
        }
        delete file_window;
        file_window = nullptr;
        save_window_open = 0;
        return answer;
    }
    if (options_open && options_dialog) {
        const int32_t answer = options_dialog->HandleEvent(event);
        if (options_dialog->done) {
            delete options_dialog;
            options_dialog = nullptr;
            options_open = 0;
        }
        return answer;
    }
    for (int32_t i = 0; i < kButtonCount; ++i) {
        CButton* button = buttons[i];
        if (!button)
            continue;
        const int32_t answer = button->HandleEvent(event);
        // An answer without a completed click does not end the loop, so the following buttons
        // still see the event.
        if (answer != 0 && button->clicked)
            return ActOnButton(i, answer);
    }
    return 0;
}

int32_t CInGameMenu::ActOnButton(int32_t index, int32_t answer)
{
    switch (index) {
    case kSave:
        file_window = new CFileSelector(TextDB.GetText("SAVEGAME"), background, DefaultSaveName().c_str(),
                                        "scenarios\\save games", "kvg");
        // The proposed name is taken with Enter as it stands, or edited at its end.
        if (CEditBox* field = file_window->name_field)
            field->caret = field->GetLength();
        save_window_open = 1;
        return answer;
    case kOptions:
        options_dialog = new CInGameOptionsDialog(background);
        options_open = 1;
        return answer;
    case kHints:
        // The window registers itself with the window manager in its constructor, so no pointer is
        // kept here.
        new CHintsWindow();
        closing = 1;
        return 1;
    case kQuit:
        new CQuestionBox(QuitPrefix(), 0);
        closing = 1;
        // Cleared at once instead of on the next event, so the broadcast hook stops handing events
        // to this menu after the question box is created. LiveMenus still holds it for DeleteAll.
        if (InGameMenu == this)
            InGameMenu = nullptr;
        return 1;
    default:
        closing = 1;
        return 1;
    }
}

int32_t CInGameMenu::Draw(int32_t argument)
{
    (void)argument;
    if (!built_ || !background)
        return 0;
    background->SetTarget(CScreen::backBuffer);
    background->Draw(0);
    if (save_window_open && file_window) {
        file_window->Draw(0);
        return 0;
    }
    if (options_open && options_dialog) {
        options_dialog->Draw(0);
        return 0;
    }
    if (CBitmapFont* font = CFontRegistry::GetFont("eurostilecond18bold.bmp"); font && CScreen::backBuffer)
        font->DrawTextCentered(TextDB.GetText("OPTHEADER"), background->x + background->GetWidth() / 2,
                               background->y + 32, CScreen::backBuffer, 0xFFFF);
    for (CButton* button : buttons)
        if (button) {
            button->SetTarget(CScreen::backBuffer);
            button->Draw(0);
        }
    return 0;
}

std::string CInGameMenu::DefaultSaveName()
{
    return DatedGameName(HumanCountry ? HumanCountry->GetName() : "");
}

std::string DatedGameName(const char* countryName)
{
    static const char* const kMonths[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                            "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    const CGameDate date = GameTimer ? GameTimer->date : CGameDate();
    // Brings any month into 0..11 before it indexes kMonths, negative ones too: -1 % 12 is -1,
    // plus 12 is 11, DECEMBER; 13 becomes 1, FEBRUARY.
    const int32_t month = ((int32_t(date.month) % 12) + 12) % 12;
    char name[512];
    FormatText(name, sizeof name, "%s_%d_%s_%d", countryName ? countryName : "", int32_t(date.year),
               TextDB.GetText(kMonths[month]), int32_t(date.day) + 1);
    return name;
}

void ReplaceFileNameCharacters(std::string& name)
{
    for (char& c : name)
        if (std::strchr("\\/:*?\"<>|", c) || static_cast<unsigned char>(c) < 32)
            c = '_';
}

std::string CInGameMenu::SavePathOfTypedName(const char* typed)
{
    if (!typed)
        return {};
    std::string name = typed;
    // The file window gives its folder and the typed name: only the last part is the player's.
    const size_t cut = name.find_last_of("\\/:");
    // With "scenarios\save games\My War?.." the cut leaves "My War?..", the filter "My War.." and
    // the trimming below "My War". A typed ".." ends up empty and gives no path.
    if (cut != std::string::npos)
        name.erase(0, cut + 1);
    // The session drops these itself; here they must not turn into '_'.
    std::string kept;
    for (char c : name)
        if (c != '+' && c != '?' && c != '*')
            kept += c;
    ReplaceFileNameCharacters(kept);
    // Windows drops trailing dots and spaces from file names, so they are removed before the path
    // is built.
    while (!kept.empty() && (kept.back() == ' ' || kept.back() == '.'))
        kept.pop_back();
    if (kept.empty() || kept.find_first_not_of('.') == std::string::npos)
        return {};
    const std::string base = CBzip2Library::SaveGamePath(kept.c_str());
    return base.empty() ? std::string() : base + ".kvg";
}

const char* CInGameMenu::QuitPrefix()
{
    // The session's isHost is read only after NetworkSessionActive has said yes.
    if (NetworkSessionActive())
        return DirectPlaySession->isHost ? "QUITHOST" : "QUITCLIENT";
    return "QUIT";
}
