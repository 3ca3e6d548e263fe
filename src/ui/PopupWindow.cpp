/*
 * Stacks centred text panes, an optional picture and a pair of country shields in a frame 320
 * wide. Styles are chosen first, SetTexts then spreads a semicolon-separated string over the
 * panes, and Layout measures the content, creates the frame and paints everything into its
 * background. The message variant keeps a list of its living instances and may hold a pause for as
 * long as it exists. The event variant adds buttons, which are offered each event before the base
 * window is.
 */
#include "ui/PopupWindow.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "country/CountryPictures.h"
#include "core/TextUtilities.h"
#include "core/CheatSwitches.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Palette.h"
#include "scenario/GameSession.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "ui/WindowManager.h"

namespace {
struct PaneStyle {
    int32_t width;
    bool tall;
    const char* font;
    int r, g, b;
};
// Entry i styles pane i. Tall panes get the screen height less 64, the others 320.
constexpr PaneStyle kPanes[CPopupWindow::kPaneCount] = {
    {160, false, "eurostilecond14.bmp", 208, 232, 248},     {160, false, "eurostilecond20bold.bmp", 255, 255, 255},
    {160, false, "eurostilecond14.bmp", 208, 232, 248},     {160, false, "eurostilecond14bold.bmp", 255, 255, 255},
    {160, false, "eurostilecond14.bmp", 208, 232, 248},     {304, true, "eurostilecond14bold.bmp", 255, 255, 255},
    {304, true, "eurostilecond14.bmp", 208, 232, 248},      {304, true, "eurostilecond14.bmp", 208, 232, 248},
};

// List box style 4 shows no scroll bar, so a pane serves purely as a column of centred rows.
CListBox* MakePane(int32_t paneWidth, int32_t paneHeight, CBitmapFont* font, uint16_t colour)
{
    CListBox* pane = new CListBox(paneWidth, paneHeight, 4, 0);
    pane->centred = 1;
    pane->alternate = 1;
    pane->font = font;
    pane->text_colour = colour;
    return pane;
}

// An empty pane takes no room, so a pop-up without texts or picture is 86 high.
int32_t PaneHeight(const CListBox* pane)
{
    if (pane->GetCount() == 0)
        return 0;
    // Three rows in a font with line height 14 take 3 * 14 + 5 = 47; the 5 is the gap to the next
    // pane.
    return pane->GetCount() * (pane->font ? pane->font->line_height : 0) + 5;
}
}  // namespace

CPopupWindow::CPopupWindow(int32_t country, bool addAtBack) : country_id(country)
{
    for (int32_t i = 0; i < kPaneCount; ++i) {
        const PaneStyle& s = kPanes[i];
        panes[i] = MakePane(s.width, s.tall ? GetScreenHeight() - 64 : 320, CFontRegistry::GetFont(s.font),
                            RgbToPixel16(s.r, s.g, s.b));
    }
    if (WindowManager) {
        if (addAtBack)
            WindowManager->AddWindow(this);
        else
            WindowManager->AddWindowFront(this);
    }
}

CPopupWindow::~CPopupWindow()
{
    // The manager lets go of the window before its panes and pictures are freed.
    if (WindowManager)
        WindowManager->RemoveWindow(this);
    delete extra;
    delete shield;
    for (CListBox*& pane : panes) {
        delete pane;
        pane = nullptr;
    }
    delete[] picture;
}

// Keeps its own copy of the name, so the caller's string need not outlive the call. Null removes
// the picture. The image itself is loaded only in Layout.
void CPopupWindow::SetPicture(const char* fileName)
{
    delete[] picture;
    picture = nullptr;
    if (!fileName)
        return;
    const size_t n = std::strlen(fileName);
    picture = new char[n + 1];
    std::memcpy(picture, fileName, n + 1);
}

// Call it before the texts are added: text rows carry a font and colour of their own, while
// PaneHeight measures with the pane's font.
void CPopupWindow::SetPaneStyle(int32_t pane, CBitmapFont* font, uint16_t colour)
{
    if (pane < 0 || pane >= kPaneCount)
        return;
    panes[pane]->font = font;
    panes[pane]->text_colour = colour;
}

// Changes only the rows present now and only their shown_text; full_text keeps its case. Rows that
// are not text rows are skipped.
void CPopupWindow::UppercasePane(int32_t pane)
{
    if (pane < 0 || pane >= kPaneCount)
        return;
    for (auto* n = panes[pane]->head; n; n = n->next)
        if (auto* row = dynamic_cast<CTextListItem*>(n->value)) {
            char upper[sizeof row->shown_text];
            ToUpperText(row->shown_text, upper);
            std::memcpy(row->shown_text, upper, sizeof upper);
        }
}

// The new pane starts empty, without target or position, so texts have to be added after this call
// and Layout run after that.
void CPopupWindow::ReplacePane(int32_t pane, CBitmapFont* font, uint16_t colour, int32_t paneWidth)
{
    if (pane < 0 || pane >= kPaneCount)
        return;
    delete panes[pane];
    panes[pane] = MakePane(paneWidth, 320, font, colour);
}

// Field k goes to pane k, for the first seven fields at most. "a;b;;d" puts a in pane 0, b in pane
// 1, an empty text in pane 2 and D in pane 3. Null counts as an empty string.
void CPopupWindow::SetTexts(const char* text)
{
    std::vector<char> field(kFieldSize);
    const char* p = text ? text : "";
    for (int32_t k = 0; k < 7; ++k) {
        const char* end = std::strchr(p, ';');
        const size_t length = end ? size_t(end - p) : std::strlen(p);
        // An overlong field is cut to leave room for the terminator; p still moves on by the full
        // length, so the next field starts in the right place.
        const size_t kept = std::min(length, size_t(kFieldSize - 1));
        std::memcpy(field.data(), p, kept);
        field[kept] = '\0';
        // Panes 3 and 5 show their text in capitals.
        if (k == 3 || k == 5) {
            std::vector<char> upper(kFieldSize);
            ToUpperText(field.data(), upper.data(), upper.size());
            field.swap(upper);
        }
        panes[k]->AddWrappedText(field.data());
        // Without a further semicolon this was the last field, and the remaining panes are left
        // alone.
        if (!end)
            break;
        p = end + 1;
    }
}

void CPopupWindow::Layout(int32_t alpha)
{
    CVisual picture_visual;
    int32_t h = 86;
    bool withPicture = false;
    if (picture) {
        picture_visual.SetImageByName(picture);
        // Centred in the frame width: a picture 200 wide starts at 160 - 100 = 60.
        picture_visual.SetPosition(320 / 2 - picture_visual.GetWidth() / 2, 16);
        h = picture_visual.GetHeight() + 86;
        withPicture = true;
    }
    for (int32_t i = 1; i < kPaneCount; ++i)
        h += PaneHeight(panes[i]);
    // Tall content is held to 32 less than the screen height, so at 768 the frame is at most 736
    // high.
    h = std::min(h, GetScreenHeight() - 32);
    asked_height = h;
    CreateFrame(nullptr, 320, h, 16, static_cast<uint16_t>(alpha), alpha != 0 ? 1 : 0);
    // Targets are set after CreateFrame, so that the panes paint into the background of the new
    // frame.
    for (CListBox* pane : panes)
        pane->SetTarget(background);
    int32_t y = 17;
    if (withPicture) {
        picture_visual.SetTarget(background);
        picture_visual.Draw(0);
        // The picture starts at 16, so one 100 high ends at 116 and the first pane begins at 117.
        y = picture_visual.GetHeight() + 17;
    }
    SetShields(country_id);
    for (CListBox* pane : panes) {
        // A pane 160 wide starts at x 80 and one 304 wide at x 8. An empty pane leaves y
        // unchanged, so the next one takes its place.
        pane->SetPosition((320 - pane->GetWidth()) / 2, y);
        pane->Draw(0);
        y += PaneHeight(pane);
    }
}

// Needs the background to exist, as the shield is painted at once. The old shield goes first, so a
// country without a shield file ends with none.
void CPopupWindow::SetShields(int32_t country)
{
    delete shield;
    shield = nullptr;
    const char* file = GetCountryShieldFile(static_cast<uint32_t>(country));
    if (!file)
        return;
    shield = new CVisual(file);
    shield->SetFrameCount(4);
    shield->SetFrame(0);
    shield->SetPalette(GetPalette("shield palette.bmp"));
    shield->SetTarget(background);
    // One visual is painted twice, at the left and at the right of the frame.
    shield->DrawAt(12, 14);
    shield->DrawAt(254, 14);
}

namespace {
// The message pop-ups alive now, oldest first.
std::vector<CMessagePopup*>& OpenMessagePopups()
{
    // Created on first use, so it is ready whenever the first pop-up is constructed.
    static std::vector<CMessagePopup*> open;
    return open;
}
}  // namespace

// Both the type and the exact text must match; a null text matches an empty posted_text.
bool CMessagePopup::IsOpen(int32_t messageType, const char* text)
{
    const std::string_view wanted = text ? text : "";
    for (const CMessagePopup* popup : OpenMessagePopups())
        if (popup->message_type == messageType && popup->posted_text == wanted)
            return true;
    return false;
}

CMessagePopup::CMessagePopup(int32_t messageType, int32_t country)
    : CPopupWindow(country, false), message_type(messageType)
{
    OpenMessagePopups().push_back(this);
    // A pause is requested only in a started single-player game, for a message type that pauses,
    // with the hands-off cheat not set and a human country present. requested_pause remembers it
    // for the destructor.
    if (GameSession && GameSession->gameStarted && !IsMultiplayerGame() &&
        CGameMessageDisplay::PausesGame(messageType) && !cheatHandsOff && HumanCountry) {
        HumanCountry->RequestPause(true);
        requested_pause = 1;
    }
}

CMessagePopup::~CMessagePopup()
{
    auto& open = OpenMessagePopups();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    // Only the pause this pop-up asked for is released.
    if (requested_pause && HumanCountry)
        HumanCountry->RequestPause(false);
}

CEventPopup::CEventPopup(int32_t country) : CPopupWindow(country, false) {}

CEventPopup::~CEventPopup() = default;

// Buttons are offered events in the order they were added. Null is ignored.
void CEventPopup::AddButton(CButton* button)
{
    if (!button)
        return;
    button->solid = 1;
    popup_buttons.AddTail(button);
}

int32_t CEventPopup::GetButtonsHeight()
{
    int32_t sum = 0;
    for (auto* n = popup_buttons.children.head; n; n = n->next)
        if (auto* b = dynamic_cast<CButton*>(n->value))
            sum += b->GetHeight() + 4;
    return sum;
}

int32_t CEventPopup::HandleEvent(CKVEvent* event)
{
    for (auto* n = popup_buttons.children.head; n; n = n->next) {
        auto* b = dynamic_cast<CButton*>(n->value);
        if (!b)
            continue;
        // Events are matched against the window's place on screen, whereas Draw zeroes these
        // offsets because it paints inside the background. Both therefore set them anew.
        b->parent_x = x;
        b->parent_y = y;
        // The enabled state is worked out afresh for each event, so a button follows
        // IsButtonDisabled without being told of changes.
        b->Enable();
        if (IsButtonDisabled(b->id)) {
            // Released before it is disabled, so that it does not stay pressed while it cannot
            // react.
            if (b->springs_back)
                b->SetUp();
            b->Disable();
        }
        int32_t answer = b->HandleEvent(event);
        if (b->clicked)
            answer = OnButton(b->id);
        if (answer)
            return answer;
    }
    return CWindowBase::HandleEvent(event);
}

int32_t CEventPopup::Draw(int32_t argument)
{
    for (auto* n = popup_buttons.children.head; n; n = n->next)
        if (auto* b = dynamic_cast<CButton*>(n->value)) {
            b->parent_x = b->parent_y = 0;
            b->SetTarget(background);
        }
    popup_buttons.Draw(0);
    return CWindowBase::Draw(argument);
}

// The first button under the point supplies the text; elsewhere the result is an empty string, not
// null.
const char* CEventPopup::GetTooltipText1(const CPoint& point)
{
    for (auto* n = popup_buttons.children.head; n; n = n->next)
        if (auto* b = dynamic_cast<CButton*>(n->value))
            if (b->HitTestPixel(point.x, point.y))
                return GetButtonTooltip(b->id);
    return "";
}
