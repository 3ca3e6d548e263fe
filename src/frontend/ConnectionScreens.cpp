/*
 * Runs three multiplayer pages: one takes the player's name and the way to find a game, one lists
 * the games found, one hosts or joins at a typed address. Each constructor builds the widgets,
 * HandleEvent offers an event to them in a fixed order, and Draw paints them from back to front. A
 * chosen way on returns 1 with nextScreen set, the way back returns 1 with goForward at 0, and a
 * failed host or join returns 3. The two game pages work on the global DirectPlaySession, which is
 * replaced as a whole and can be null afterwards, so it is tested before use.
 */
#include "frontend/ConnectionScreens.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <cstring>

#include "core/Format.h"
#include "core/TextDB.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "frontend/UserConfig.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "engine/InputEvent.h"
#include "platform/Process.h"
#include "scenario/GameVersion.h"
#include "ui/Button.h"
#include "ui/MessageBox.h"
#include "ui/input/DropDown.h"
#include "ui/input/EditBox.h"

namespace {
constexpr int32_t kProviderTcpIp = 1;
constexpr uint32_t kInitializeCommand = 0x10001;
constexpr const char* kDoubleBox = "GFX\\interface\\frontend\\box_doublesize.bmp";
constexpr const char* kTripleBox = "GFX\\interface\\frontend\\box_triplesize.bmp";
constexpr const char* kFieldFont = "eurostilecond18bold.bmp";

// The page's middle lies 512 pixels right of its origin, so a picture 200 wide starts at OriginX()
// + 412.
int32_t CentredX(int32_t width) { return CFrontEndScreen::OriginX() + 512 - width / 2; }

// The y is counted from the page's origin. The caller owns the button; its target is set later, in
// DrawBigButton.
CButton* BigButton(const char* key, int32_t shortcut, int32_t y)
{
    CButton* button = MakeFrontEndButton(key, shortcut);
    button->SetPosition(CentredX(button->GetWidth()), CFrontEndScreen::OriginY() + y);
    return button;
}

CVisual* Box(const char* image, int32_t y, const char* titleKey, const char* font, uint16_t colour, int32_t titleY)
{
    auto* box = new CVisual(image);
    // The title is painted into the box's own pixels below, so the image must be private first:
    // the double box serves two pages with different titles.
    box->MakeImagePrivate();
    box->SetPosition(CentredX(box->GetWidth()), CFrontEndScreen::OriginY() + y);
    // Without the font the box stays untitled; without the text its key is shown instead.
    if (CBitmapFont* f = CFontRegistry::GetFont(font)) {
        const char* title = TextDB.GetText(titleKey);
        f->DrawTextCentered(title ? title : titleKey, box->GetWidth() / 2, titleY, box->image, colour);
    }
    box->SetTarget(CScreen::backBuffer);
    return box;
}

// The field is placed relative to the box, so the box must have its final position before this is
// called.
CEditBox* Field(const CVisual* box, int32_t maxLength, const char* text)
{
    auto* field = new CEditBox(box->x + 30, box->y + 38, 115, maxLength, CFontRegistry::GetFont(kFieldFont),
                               CScreen::backBuffer, text);
    field->SetColorCode("%000");
    return field;
}

void DrawBigButton(CButton* button)
{
    CFrontEndScreen::DrawShadow(CFrontEndScreen::kBigButtonShadow, button->x, button->y);
    button->SetTarget(CScreen::backBuffer);
    button->Draw(0);
}

// Reads the stored setting, not the name member of the connection page, so a newly typed name
// counts for hosting and joining only once it has been stored.
const char* PlayerName() { return UserConfig ? reinterpret_cast<const char*>(UserConfig->GetBlock() + kUserConfigNameOffset) : ""; }

// The settings' texts are stored with their terminator inside their fields.
std::string SettingText(int offset, int size)
{
    if (!UserConfig)
        return {};
    const char* at = reinterpret_cast<const char*>(UserConfig->GetBlock() + offset);
    // The length is bounded by the field's size, so a field filled to its last byte gives exactly
    // that many characters instead of running into the next setting.
    return std::string(at, strnlen(at, size_t(size)));
}
}  // namespace

// The order matters: the old session is closed while it still exists, then deleted, and the
// checksum and connection are set up on the new object, which knows nothing of the old one. The
// result of InitializeConnection is not passed on, so callers learn of a failure only when they
// host or join.
void RenewNetworkSession(const char* address)
{
    if (DirectPlaySession)
        DirectPlaySession->CloseSession();
    DeleteNetworkSession();
    CreateNetworkSession();
    // Creation can leave the pointer null; callers therefore test it again after a renewal.
    if (!DirectPlaySession)
        return;
    DirectPlaySession->databaseCheckSum = GameVersion.databaseSum;
    DirectPlaySession->EnumerateConnections();
    DirectPlaySession->InitializeConnection(kProviderTcpIp, kInitializeCommand, address);
}

CConnectionScreen::CConnectionScreen(const char* backgroundName) : CFrontEndScreen(backgroundName)
{
    // The stored name is read first because the edit box further down starts with it.
    FormatText(name, sizeof name, "%s", SettingText(kUserConfigNameOffset, kUserConfigNameSize).c_str());
    ipxButton = BigButton("FECONNBTN_IPX", 0x6C, 360);
    tcpButton = BigButton("FECONNBTN_TCPIP", 0x69, 400);
    lobbyButton = BigButton("FECONNBTN_LOBBY", 0x6F, 440);
    backButton = BigButton("FEBTN_BACK", 14, 480);
    box = Box(kDoubleBox, 520, "FECONN_ENTERNAME", "eurostilecond14bold.bmp", 0, 11);
    nameField = Field(box, 16, name);
    // The buttons under the mouse light up at once.
    PostInputEvent(_CKVEVT_MOUSEMOVE_, 0, 0, MousePosition.x, MousePosition.y);
}

CConnectionScreen::~CConnectionScreen()
{
    delete ipxButton;
    delete tcpButton;
    delete lobbyButton;
    delete backButton;
    delete box;
    delete nameField;
}

int32_t CConnectionScreen::HandleEvent(CKVEvent* event)
{
    if (const int32_t ignored = CFrontEndScreen::HandleEvent(event))
        return ignored;
    // The edit box comes before the buttons: an event it answers, such as a typed letter, never
    // reaches them, so their shortcuts do not fire while a name is being typed.
    if (const int32_t answer = nameField->HandleEvent(event)) {
        if (nameField->entered) {
            // The flag is cleared by hand so that one entry is taken over once.
            nameField->entered = 0;
            FormatText(name, sizeof name, "%s", nameField->GetText());
        }
        return answer;
    }
    CButton* buttons[4] = {ipxButton, tcpButton, lobbyButton, backButton};
    for (int i = 0; i < 4; ++i) {
        // Both tests are needed, since a button can answer an event without having been clicked.
        if (!buttons[i]->HandleEvent(event) || !buttons[i]->clicked)
            continue;
        if (i == 0)
            nextScreen = 4;
        else if (i == 1)
            nextScreen = 5;
        else if (i == 2)
            nextScreen = 13;
        else
            goForward = 0;
        // The text is taken from the field here too, so a name typed but not confirmed still
        // counts, on the way back as well.
        FormatText(name, sizeof name, "%s", nameField->GetText());
        return 1;
    }
    return 0;
}

int32_t CConnectionScreen::Draw(int32_t argument)
{
    CFrontEndScreen::Draw(argument);
    DrawShadow(kDoubleBoxShadow, box->x, box->y);
    box->Draw(0);
    nameField->Draw(0);
    for (CButton* button : {ipxButton, tcpButton, lobbyButton, backButton})
        DrawBigButton(button);
    return 0;
}

CIpxGameScreen::CIpxGameScreen(const char* backgroundName) : CFrontEndScreen(backgroundName)
{
    hostButton = BigButton("FETCPIPXBTN_HOST", 0x68, 400);
    box = Box(kTripleBox, 440, "FETCPIPX_CHOOSEGAME", "eurostilecond14bold.bmp", 0xFFFF, 10);
    // Join is built by hand because it uses another picture and a smaller font than the big
    // buttons and sits inside the triple box. Its label is drawn into the picture, hence the
    // private image.
    joinButton = new CButton("GFX\\interface\\frontend\\btn_frontend.bmp", 0, 0x6A);
    joinButton->MakeImagePrivate();
    DrawButtonLabel("FETCPIPXBTN_JOIN", joinButton, CFontRegistry::GetFont("eurostilecond14bold.bmp"));
    joinButton->SetPosition(CentredX(joinButton->GetWidth()), OriginY() + 504);
    joinButton->SetTarget(CScreen::backBuffer);
    // Nothing is selected yet; HandleEvent enables the button once the list has a selected entry.
    joinButton->Disable();
    backButton = BigButton("FEBTN_BACK", 14, 560);
    sessionList = new CDropDown(150, 200, 0);
    sessionList->SetPosition(box->x + 14, box->y + 26);
    if (GameTimer)
        GameTimer->running = false;
    RenewNetworkSession();
}

CIpxGameScreen::~CIpxGameScreen()
{
    delete hostButton;
    delete joinButton;
    delete backButton;
    delete box;
    delete sessionList;
}

void CIpxGameScreen::AddSession(const char* sessionName, int32_t index)
{
    // The index in the session's array becomes the entry's id, which is later handed to
    // JoinSession unchanged.
    sessionList->AddEntry(sessionName, static_cast<uint32_t>(index), true);
}

void CIpxGameScreen::AddIncompatibleSession(const char* sessionName) { sessionList->AddGreyEntry(sessionName); }

// Searches for games on each event the base class lets through, then offers the event to the list,
// Host, Join and Back in that order.
int32_t CIpxGameScreen::HandleEvent(CKVEvent* event)
{
    if (const int32_t ignored = CFrontEndScreen::HandleEvent(event)) {
        hostButton->SetUp();
        return ignored;
    }
    // The list keeps filling while the page is shown.
    if (DirectPlaySession) {
        DirectPlaySession->EnumerateSessions();
        // The number found may exceed what the array holds, so the smaller of the two bounds the
        // loop. The same games are handed over again on every pass; dealing with repeats is left
        // to the list.
        for (int32_t i = 0; i < std::min(DirectPlaySession->sessionsFound, kStoredSessions); ++i) {
            const CFoundSession& found = DirectPlaySession->sessions[i];
            if (found.selectable)
                AddSession(found.desc.name.c_str(), i);
            else
                AddIncompatibleSession(found.desc.name.c_str());
        }
    }
    if (const int32_t answer = sessionList->HandleEvent(event))
        return answer;
    // A negative id means no selection. This runs before the test for an open list, so Join
    // follows the selection even while the list is open.
    if (sessionList->GetSelectedId() < 0)
        joinButton->Disable();
    else
        joinButton->Enable();
    // While the list is open the buttons get no events, so a click meant for an entry cannot press
    // a button as well.
    if (!sessionList->IsCollapsed())
        return 0;
    if (hostButton->HandleEvent(event) && hostButton->clicked) {
        if (DirectPlaySession && DirectPlaySession->HostSession(PlayerName())) {
            DirectPlaySession->ResetPlayers();
            nextScreen = 7;
            return 1;
        }
        // After a failed attempt the session is replaced, so the next try starts from a fresh one.
        RenewNetworkSession();
        return 3;
    }
    if (joinButton->HandleEvent(event) && joinButton->clicked) {
        const int64_t id = sessionList->GetSelectedId();
        // JoinSession reports success with 0, whereas HostSession reports it with true.
        if (DirectPlaySession && id >= 0 && DirectPlaySession->JoinSession(PlayerName(), int32_t(id)) == 0) {
            nextScreen = 6;
            return 1;
        }
        RenewNetworkSession();
        return 3;
    }
    if (backButton->HandleEvent(event) && backButton->clicked) {
        goForward = 0;
        return 1;
    }
    return 0;
}

int32_t CIpxGameScreen::Draw(int32_t argument)
{
    CFrontEndScreen::Draw(argument);
    DrawShadow(kTripleBoxShadow, box->x, box->y);
    box->Draw(0);
    DrawBigButton(hostButton);
    DrawBigButton(backButton);
    joinButton->SetTarget(CScreen::backBuffer);
    joinButton->Draw(0);
    // The list is drawn last so that its opened part covers the box and the buttons.
    sessionList->Draw(0);
    return 0;
}

CTcpIpGameScreen::CTcpIpGameScreen(const char* backgroundName) : CFrontEndScreen(backgroundName)
{
    hostButton = BigButton("FETCPIPXBTN_HOST", 0x68, 400);
    joinButton = BigButton("FETCPIPXBTN_JOIN", 0x6A, 440);
    backButton = BigButton("FEBTN_BACK", 14, 480);
    box = Box(kDoubleBox, 520, "FETCPIPX_IPADDRESS", "eurostilecond20bold.bmp", 0xFFFF, 11);
    addressField = Field(box, 32, SettingText(kUserConfigAddressOffset, kUserConfigAddressSize).c_str());
    // This session has no address and serves hosting; Join makes another one for the address
    // typed.
    RenewNetworkSession();
}

CTcpIpGameScreen::~CTcpIpGameScreen()
{
    delete hostButton;
    delete joinButton;
    delete backButton;
    delete box;
    delete addressField;
}

// Searches at the typed address and joins the first game found there. It blocks its caller: with
// no answer, 101 tries with 100 ms after each make at least 10.1 seconds. It returns 1 once joined
// and 3 otherwise.
int32_t CTcpIpGameScreen::Join()
{
    const std::string address = addressField->GetText();
    // The address is saved before the search, so it is kept even when no game is found.
    if (UserConfig) {
        UserConfig->SetNetworkAddress(address.c_str());
        UserConfig->Save();
    }
    // The address enters a session through InitializeConnection, so the session made without one
    // is replaced. Unlike RenewNetworkSession, this checks the result, as a search without a
    // connection would be pointless.
    DeleteNetworkSession();
    CreateNetworkSession();
    if (!DirectPlaySession)
        return 3;
    DirectPlaySession->databaseCheckSum = GameVersion.databaseSum;
    DirectPlaySession->EnumerateConnections();
    if (!DirectPlaySession->InitializeConnection(kProviderTcpIp, kInitializeCommand, address.c_str()))
        return 3;
    for (int32_t tries = 0; tries < kSearchTries; ++tries) {
        // The count is reset before each try, so a value above 0 comes from this search.
        DirectPlaySession->sessionsFound = 0;
        DirectPlaySession->EnumerateSessions();
        if (DirectPlaySession->sessionsFound > 0)
            break;
        plat::SleepMs(kSearchPauseMs);
    }
    const char* caption = TextDB.GetText("FETCP_FAIL");
    if (DirectPlaySession->sessionsFound <= 0) {
        DirectPlaySession->CloseSession();
        char text[1024];
        const char* format = TextDB.GetText("FETCP_FAILTEXT");
        // A text that is no format of one string is shown as it stands, cut to the buffer.
        if (FormatText(text, sizeof text, format ? format : "%s", address.c_str()) < 0)
            FormatText(text, sizeof text, "%s", format ? format : "");
        new CMessageBox(caption ? caption : "FETCP_FAIL", text, 4);
        return 3;
    }
    // Only the first game found is considered; if it is not selectable, the player gets the
    // version message instead of a join.
    if (!DirectPlaySession->sessions[0].selectable) {
        const char* text = TextDB.GetText("KN_WRONG_VERSION");
        new CMessageBox(caption ? caption : "FETCP_FAIL", text ? text : "KN_WRONG_VERSION", 4);
        return 3;
    }
    if (DirectPlaySession->JoinSession(PlayerName(), 0) == 0) {
        nextScreen = 6;
        return 1;
    }
    DirectPlaySession->CloseSession();
    return 3;
}

int32_t CTcpIpGameScreen::HandleEvent(CKVEvent* event)
{
    if (const int32_t ignored = CFrontEndScreen::HandleEvent(event))
        return ignored;
    // Here the buttons come before the edit box, the reverse of the name page, so a button sees
    // each event first.
    if (hostButton->HandleEvent(event) && hostButton->clicked) {
        if (DirectPlaySession && DirectPlaySession->HostSession(PlayerName())) {
            DirectPlaySession->ResetPlayers();
            // Host and Back only set the address in the settings; Join also calls Save.
            if (UserConfig)
                UserConfig->SetNetworkAddress(addressField->GetText());
            nextScreen = 7;
            return 1;
        }
        RenewNetworkSession();
        return 3;
    }
    if (joinButton->HandleEvent(event) && joinButton->clicked)
        return Join();
    if (backButton->HandleEvent(event) && backButton->clicked) {
        if (UserConfig)
            UserConfig->SetNetworkAddress(addressField->GetText());
        goForward = 0;
        return 1;
    }
    if (const int32_t answer = addressField->HandleEvent(event)) {
        if (addressField->entered) {
            addressField->entered = 0;
            if (UserConfig)
                UserConfig->SetNetworkAddress(addressField->GetText());
        }
        return answer;
    }
    // Reached only by events nobody answered. After the last character is deleted, Join therefore
    // goes grey with the next such event, not with the key press itself.
    if (addressField->GetLength() == 0)
        joinButton->Disable();
    else
        joinButton->Enable();
    return 0;
}

int32_t CTcpIpGameScreen::Draw(int32_t argument)
{
    CFrontEndScreen::Draw(argument);
    DrawShadow(kDoubleBoxShadow, box->x, box->y);
    box->Draw(0);
    addressField->Draw(0);
    for (CButton* button : {hostButton, joinButton, backButton})
        DrawBigButton(button);
    return 0;
}
