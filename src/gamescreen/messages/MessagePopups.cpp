/*
 * Runs the message pop-ups and the jumps from a message to its place on the map or in the sidebar.
 * SetUp lays the window out in its category colour and then builds the buttons, Draw places them,
 * and HandleEvent offers each event to the close button, the second button, the setup box and last
 * the base window. The two-button base class leaves the second button's action to GoTo, which each
 * subclass supplies and whose answer decides whether the pop-up closes. GoToMessageObject and
 * ShowMessagePage can also be called without a pop-up.
 */
#include "gamescreen/messages/MessagePopups.h"

#include "combat/Combat.h"
#include "core/ObjectRegistry.h"
#include "engine/EventTypes.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/messages/MessageSetupBox.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "scenario/GameSession.h"
#include "ui/InputState.h"
#include "ui/TextButton.h"
#include "units/Unit.h"

namespace {
// The shortcuts are character codes, carriage return and space; the page numbers below are
// arguments for ShowMessagePage.
constexpr int32_t kEnter = 13;
constexpr int32_t kSpace = 32;
constexpr int32_t kTechnologyPage = 16;
constexpr int32_t kProvincePage = 4;
constexpr int32_t kPoliticsPage = 22;
constexpr int32_t kDecisionsPage = 10;

CTextButton* MakeButton(const char* text, CImage* content)
{
    auto* button = new CTextButton(text ? text : "", CFontRegistry::GetFont("eurostilecond14bold.bmp"), 0);
    button->SetTarget(content);
    return button;
}

void CentreOnProvince(int32_t id)
{
    // The id is checked before the lookup because the province is used without a null test. A bad
    // id leaves the map as it is.
    if (id <= 0 || !IsProvinceIdInMap(id))
        return;
    const CProvince* province = GetProvince(uint32_t(id));
    CenterMapView(province->center_position[0], province->center_position[1]);
    InvalidateMap();
}

// Typing a chat line in a network game presses no pop-up button.
bool ChatTyping() { return IsMultiplayerGame() && HumanCountry && HumanCountry->chat_box; }

// The unit and battle sets do not overlap, so the order in which they are tested does not matter.
// Types 172 to 176 lie between the battle ranges and belong to neither.
bool IsUnitMessage(int32_t type)
{
    return (type >= 102 && type <= 106) || type == 114 || type == 137 || type == 138 || type == 182 || type == 249;
}

bool IsBattleMessage(int32_t type) { return (type >= 166 && type <= 171) || (type >= 177 && type <= 180); }

// The first button closes the pop-up when pressed; true when it took the event.
bool OfferCloseButton(CTextButton* button, CKVEvent* event, int32_t* answer)
{
    if (!button)
        return false;
    // Set again on each event, since the chat box can open or close while the pop-up is up.
    button->shortcut = ChatTyping() ? -1 : kEnter;
    *answer = button->HandleEvent(event);
    // A press answers 1, which closes the pop-up, whatever the button itself returned.
    if (button->clicked)
        *answer = 1;
    return *answer != 0;
}

// The offered event on the right button's release over the window: the type's setup box.
bool OpensSetupBox(CWindowBase* window, int32_t messageType, CKVEvent* event)
{
    // Any other event is passed over, so the caller can still hand it to the base window. When the
    // box does open, the callers answer 3 and the pop-up stays.
    if (ui::EventType(event) != _CKVEVT_MOUSERBUP_)
        return false;
    const CPoint mouse = ui::MouseNow();
    if (!window->ContainsPoint(mouse.x, mouse.y))
        return false;
    new CMessageSetupBox(messageType, mouse);
    return true;
}
}  // namespace

void ShowMessagePage(int32_t page)
{
    // The range test comes before the cast: -1, the value for no page, would turn into a huge
    // unsigned number.
    if (page < 0 || page > 23 || !HumanCountry)
        return;
    HumanCountry->ShowSidebarWindow(uint32_t(page));
}

void GoToMessageObject(int32_t messageType, int32_t sidebarPage, const CObjectId& object)
{
    // When the object is gone, not even the page is shown.
    CDynamicReceiver* found = FindDynamicObject(object);
    if (!found)
        return;
    if (IsUnitMessage(messageType)) {
        // The cast guards only the centring: an object that is not a unit still gets its page.
        if (auto* unit = dynamic_cast<CUnit*>(found))
            CentreOnProvince(int32_t(unit->province));
        ShowMessagePage(sidebarPage);
    } else if (IsBattleMessage(messageType)) {
        // The battle page shows the player's chosen battle only while no unit is selected.
        if (auto* battle = dynamic_cast<Combat*>(found)) {
            if (HumanCountry) {
                // Units are deselected before the battle is chosen, so the page opened below has
                // both conditions met.
                HumanCountry->DeselectAll();
                HumanCountry->SetSelectedBattle(battle->GetId());
            }
            if (battle->province && battle->province->identifier > 0)
                CentreOnProvince(int32_t(battle->province->identifier));
        }
        ShowMessagePage(sidebarPage);
    } else if (messageType == 4) {
        // Type 4 skips the test for page 21 made for the remaining types: with page 21 it still
        // opens the page, while type 5 shows nothing.
        ShowMessagePage(sidebarPage);
    } else if (sidebarPage != 21) {
        ShowMessagePage(sidebarPage);
    }
}

void LayoutInCategoryColour(CPopupWindow* popup, int32_t messageType)
{
    // Starts as black, so the colour is defined whatever the lookup writes.
    int32_t r = 0, g = 0, b = 0;
    CGameMessageDisplay::GetGroupColour(&r, &g, &b, messageType);
    popup->Layout(RgbToPixel16(uint8_t(r), uint8_t(g), uint8_t(b)));
}

// Works in two coordinate systems: window pixels for drawing on the background, screen pixels for
// hit tests. In a window 400 wide with buttons 100 wide, a single button is drawn at 150 and a
// pair at 50 and 250. If the window stands at x 100, the single button's hit area starts at 250.
void DrawPopupButtons(CWindowBase* window, CTextButton* first, CTextButton* second)
{
    const int32_t w = window->width, h = window->height;
    const auto place = [&](CTextButton* button, int32_t bx) {
        if (!button)
            return;
        const int32_t by = h - button->GetHeight() - 16;
        button->SetTarget(window->background);
        // Drawing comes first, in window coordinates; the screen position set next is the one that
        // must remain for events. It is renewed on each draw, so the hit area follows a window
        // that moves.
        button->DrawAt(bx, by);
        button->SetPosition(bx + window->x, by + window->y);
    };
    if (first && !second) {
        place(first, w / 2 - first->GetWidth() / 2);
        return;
    }
    // A second button without a first still goes to the right quarter line; only a lone first
    // button is centred.
    if (first)
        place(first, w / 2 - w / 4 - first->GetWidth() / 2);
    if (second)
        place(second, w / 2 + w / 4 - second->GetWidth() / 2);
}

// The base class takes the type first and the country second. Both are int32_t, so the compiler
// would not notice a swap.
CMessageOkPopup::CMessageOkPopup(int32_t country, int32_t messageType) : CMessagePopup(messageType, country) {}

CMessageOkPopup::~CMessageOkPopup() { delete ok_button; }

void CMessageOkPopup::SetUp(const char* firstText)
{
    // Laid out before the button is made, because the button is given the window's background as
    // its target.
    LayoutInCategoryColour(this, message_type);
    // Lets SetUp be called again without leaking the earlier button.
    delete ok_button;
    ok_button = MakeButton(firstText, background);
    ok_button->shortcut = kEnter;
}

int32_t CMessageOkPopup::HandleEvent(CKVEvent* event)
{
    int32_t answer = 0;
    if (OfferCloseButton(ok_button, event, &answer))
        return answer;
    if (OpensSetupBox(this, message_type, event))
        return 3;
    return CWindowBase::HandleEvent(event);
}

int32_t CMessageOkPopup::Draw(int32_t argument)
{
    const int32_t answer = CWindowBase::Draw(argument);
    DrawPopupButtons(this, ok_button, nullptr);
    return answer;
}

// The window owns both buttons; either may still be null if MakeButtons never ran.
CMessageTwoButtonPopup::~CMessageTwoButtonPopup()
{
    delete first_button;
    delete second_button;
}

void CMessageTwoButtonPopup::MakeButtons(const char* firstText, const char* secondText)
{
    LayoutInCategoryColour(this, message_type);
    delete first_button;
    delete second_button;
    first_button = MakeButton(firstText, background);
    second_button = MakeButton(secondText, background);
}

int32_t CMessageTwoButtonPopup::HandleEvent(CKVEvent* event)
{
    int32_t closed = 0;
    if (OfferCloseButton(first_button, event, &closed))
        return closed;
    if (second_button) {
        // Follows the same chat rule as the close button, so a space typed in a chat line does not
        // trigger the jump.
        second_button->shortcut = ChatTyping() ? -1 : kSpace;
        const int32_t answer = second_button->HandleEvent(event);
        if (second_button->clicked) {
            // Cleared because GoTo may answer 3 and keep the pop-up open; a flag left set would
            // run GoTo again on the next event.
            second_button->clicked = 0;
            return GoTo();
        }
        if (answer)
            return answer;
    }
    if (OpensSetupBox(this, message_type, event))
        return 3;
    return CWindowBase::HandleEvent(event);
}

int32_t CMessageTwoButtonPopup::Draw(int32_t argument)
{
    const int32_t answer = CWindowBase::Draw(argument);
    DrawPopupButtons(this, first_button, second_button);
    return answer;
}

CMessageGotoPopup::CMessageGotoPopup(int32_t country, int32_t messageType)
    : CMessageTwoButtonPopup(messageType, country)
{
}

void CMessageGotoPopup::SetUp(const char* firstText, const char* secondText, int32_t province)
{
    MakeButtons(firstText, secondText);
    // The first value only: OfferCloseButton sets it again before each event.
    first_button->shortcut = kEnter;
    goto_province = province;
}

// Types with a fixed page ignore goto_province and close the pop-up with 1. The rest go to the
// province and answer 3, so the pop-up stays open, also when the province is -1 and nothing moves.
int32_t CMessageGotoPopup::GoTo()
{
    switch (message_type) {
    case 8:
        ShowMessagePage(kTechnologyPage);
        return 1;
    case 235:
    case 236:
    case 237:
    case 247:
        // The capital becomes the selected province without the map's recolouring.
        if (HumanCountry)
            MapSelectedProvince = HumanCountry->GetEffectiveCapitalId();
        ShowMessagePage(kPoliticsPage);
        return 1;
    case 246:
        ShowMessagePage(kDecisionsPage);
        return 1;
    default:
        if (goto_province > 0 && IsProvinceIdInMap(goto_province)) {
            CentreOnProvince(goto_province);
            ShowMessagePage(kProvincePage);
        }
        return 3;
    }
}

CMessageObjectPopup::CMessageObjectPopup(int32_t country, const CObjectId& id, int32_t messageType)
    : CMessageTwoButtonPopup(messageType, country), object(id)
{
}

void CMessageObjectPopup::SetUp(const char* firstText, const char* secondText, int32_t page)
{
    MakeButtons(firstText, secondText);
    sidebarPage = page;
}

// A null id means the message leads to a page alone. The pop-up closes in both cases, even if the
// object no longer exists and nothing was shown.
int32_t CMessageObjectPopup::GoTo()
{
    if (object == kNullId)
        ShowMessagePage(sidebarPage);
    else
        GoToMessageObject(message_type, sidebarPage, object);
    return 1;
}
