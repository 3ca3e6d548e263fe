/*
 * Builds interface buttons from sections of a script and carries out what a click on them does.
 * LoadFromScript reads a section field by field and leaves the pictures to virtual loaders, so the
 * lighted button can use another folder and the text button can write a caption. A click goes to
 * the listener first, then to the tutorial's record, and last changes the button's own state and
 * that of the buttons in its up list, which are found through the owning set. Enabling a button
 * also asks the tutorial, which may keep it locked.
 */
#include "gamescreen/buttons/InterfaceButton.h"

#include <cstdio>
#include <cstring>

#include "core/ScriptKeywords.h"
#include "core/StatementReader.h"
#include "core/TextDB.h"
#include "core/TextUtilities.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/InterfaceButtonSet.h"
#include "gamescreen/tutorial/TutorialCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/DrawList.h"
#include "ui/ButtonListener.h"
#include "ui/WindowManager.h"

namespace {

constexpr int32_t kButtonKeyBackground = 446;
constexpr int32_t kButtonKeyBitmap = 423;
constexpr int32_t kButtonKeyShortcut = 447;
constexpr int32_t kButtonKeyUpper = 448;
constexpr int32_t kButtonKeyLower = 449;
constexpr int32_t kButtonKeyUp = 456;
constexpr int32_t kButtonKeyShadow = 457;

struct ButtonShortcutName {
    const char* name;
    int32_t code;
};
// The codes the input layer puts into its key releases: F1 to F10 without Shift.
constexpr ButtonShortcutName kButtonShortcutNames[] = {
    {"enter", 13}, {"esc", 14},  {"del", 7},    {"f1", 255},  {"f2", 354},  {"f3", 353},
    {"f4", 352},   {"f5", 351},  {"f6", 350},   {"f7", 349},  {"f8", 348},  {"f9", 347},
    {"f10", 346},  {"space", 32}, {"pause", 19},
};

bool SameShortcutLetters(const char* a, const char* b)
{
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    for (; *a && *b; ++a, ++b)
        if (fold(static_cast<unsigned char>(*a)) != fold(static_cast<unsigned char>(*b)))
            return false;
    // The loop stops at the end of the shorter text, so the names match only if both end here:
    // "f1" against "f10" compares 0 with '0' and fails.
    return *a == *b;
}

// Null without a human country as well as in a game that is no tutorial, because dynamic_cast
// passes a null pointer through.
CTutorialCountry* ButtonTutorial() { return dynamic_cast<CTutorialCountry*>(HumanCountry.get()); }

void LookUpButtonText(const char* key, char (&out)[256])
{
    if (!key || !*key)
        out[0] = 0;
    else
        CopyString(TextDB.GetText(key), out);
}

/** The names of an up block, to its closing brace; other tokens are passed over. */
int32_t ReadButtonUpList(CStatementReader& reader, CLinkedList<int32_t>& list)
{
    for (;;) {
        // The kind is taken before Next consumes the token, so the tests below speak of the token
        // just read.
        const int32_t kind = reader.Peek().kind;
        if (kind == kTokenEnd || !reader.Next())
            return -1;
        if (kind == kTokenCloseBrace)
            return 0;
        if (kind == kTokenComma)
            continue;
        // An unknown name gives a negative id and is dropped without an error; the rest of the
        // list is still read.
        const int32_t id = CInterfaceButtonSet::LookupButtonId(reader.lexer->token.text);
        if (id >= 0)
            list.AddTail(id);
    }
}

}  // namespace

int32_t ShortcutKeyCode(const char* text)
{
    if (!text)
        return 0;
    for (const ButtonShortcutName& key : kButtonShortcutNames)
        if (SameShortcutLetters(key.name, text))
            return key.code;
    // "F10" was found in the table as 346, while "q" gets here and gives 113. An empty text gives
    // 0, and a byte from 128 up turns negative, 0xE4 into -28.
    return static_cast<int8_t>(text[0]);
}

InterfaceButton::InterfaceButton(CInterfaceButtonSet* owner) : CTextButton(), set(owner)
{
    // This goes through the class's own SetPosition, so the icon is parked together with the
    // button.
    SetPosition(kButtonParkedPosition, kButtonParkedPosition);
    shadowed = 0;
    springs_back = 0;
    if (WindowManager)
        WindowManager->AddSecondWindow(this);
}

InterfaceButton::~InterfaceButton()
{
    if (DrawList)
        DrawList->Remove(this);
    if (set)
        set->ForgetButton(this);
}

int32_t InterfaceButton::LoadFromScript(CStatementReader& reader)
{
    for (;;) {
        // Only 1 means that a field was read; the end of the section and the end of the input go
        // straight back to the caller.
        const int32_t r = NextInBlock(reader);
        if (r != 1)
            return r;
        const char* value = reader.rhs.text;
        switch (LookupKeywordId(reader.lhs.text)) {
        case kKeyId:
            id = CInterfaceButtonSet::LookupButtonId(value);
            break;
        case kButtonKeyBackground:
            LoadBackground(value);
            break;
        case kButtonKeyBitmap:
            LoadBitmap(value);
            break;
        case kButtonKeyShortcut:
            shortcut = ShortcutKeyCode(value);
            break;
        case kButtonKeyUpper:
            LookUpButtonText(value, upper_text);
            break;
        case kButtonKeyLower:
            LookUpButtonText(value, lower_text);
            break;
        case kButtonKeyUp:
            // The list is read from the same reader up to its own closing brace, so that brace is
            // not taken for the end of the button's section. A value without an opening brace
            // leaves the list as it is.
            if (reader.rhs.kind == kTokenOpenBrace && ReadButtonUpList(reader, up_list) < 0)
                return -1;
            break;
        // A word other than yes or no is reported, but keeps the earlier setting and lets reading
        // go on, unlike an unexpected field, which ends the load.
        case kButtonKeyShadow:
            if (SameShortcutLetters(value, "yes"))
                shadowed = 1;
            else if (!SameShortcutLetters(value, "no"))
                reader.ReportError("Illegal Argument");
            break;
        default:
            reader.ReportError("InterfaceButton : Unexpected Field");
            return -2;
        }
    }
}

void InterfaceButton::LoadBackground(const char* file) { LoadFourFrames("gfx\\interface\\button area\\", file); }

void InterfaceButton::LoadFourFrames(const char* folder, const char* file)
{
    char path[512];
    std::snprintf(path, sizeof path, "%s%s", folder, file);
    SetImageByName(path);
    SetFrameCount(4);
    ShowNormal();
}

void InterfaceButton::LoadBitmap(const char* value)
{
    char path[512];
    std::snprintf(path, sizeof path, "gfx\\interface\\button area\\%s", value);
    icon.SetImageByName(path);
    icon.SetPosition(x, y);
}

void LightedInterfaceButton::LoadBackground(const char* file)
{
    LoadFourFrames("gfx\\interface\\piw\\buildings\\", file);
}

void GenericInterfaceButton::LoadBitmap(const char* value)
{
    // The bitmap value is a text key here. The caption goes onto the button's own picture instead
    // of into the icon, so the picture is made private before it is written on.
    MakeImagePrivate();
    RenderCaption(TextDB.GetText(value), CFontRegistry::GetFont("eurostilecond14.bmp"), 0);
}

int32_t InterfaceButton::Draw(int32_t argument)
{
    CVisual::Draw(argument);
    // The set has one shadow picture for its buttons, so it is moved to this button's screen
    // position before each drawing. It comes after the button itself and therefore lies on top.
    if (disabled && shadowed && set && set->shadow) {
        CPoint at;
        GetScreenPosition(&at);
        set->shadow->SetPosition(at.x, at.y);
        set->shadow->Draw(0);
    }
    return 0;
}

void InterfaceButton::SetPosition(int32_t newX, int32_t newY)
{
    icon.SetPosition(newX, newY);
    CTextButton::SetPosition(newX, newY);
}

void InterfaceButton::OnClick()
{
    if (listener)
        listener->OnButtonPressed(id);
    if (CTutorialCountry* tutorial = ButtonTutorial())
        tutorial->m_lastPressedButton = id;
    // Without an up list the button springs back. With one it acts as a radio button: the listed
    // buttons are released and this one latches. SetDown comes last, so a button that names itself
    // in its list still ends up down.
    if (up_list.IsEmpty()) {
        SetUp();
        return;
    }
    for (auto* n = up_list.head; n; n = n->next)
        if (InterfaceButton* other = set ? set->GetButton(n->value) : nullptr)
            other->SetUp();
    SetDown();
}

void InterfaceButton::Enable()
{
    // For a button the tutorial has locked, Enable works as a disable, and a momentary button is
    // released first so that it does not stay pressed.
    if (CTutorialCountry* tutorial = ButtonTutorial())
        if (tutorial->m_lockedButtons.Contains(id)) {
            if (springs_back)
                SetUp();
            ShowDisabled();
            disabled = 1;
            return;
        }
    // Only a button that was disabled gets the normal look back; one already enabled keeps its
    // pressed or highlighted look.
    if (disabled)
        ShowNormal();
    disabled = 0;
}

void InterfaceButton::SetTexts(const char* upper, const char* lower)
{
    CopyString(upper ? upper : "", upper_text);
    CopyString(lower ? lower : "", lower_text);
}

int32_t HoldInterfaceButton::HandleEvent(CKVEvent* event)
{
    const int32_t answer = InterfaceButton::HandleEvent(event);
    if (!event || event->GetType() != _CKVEVT_TIMER_TICK_LOOP_)
        return answer;
    if (IsDown() && disabled) {
        SetUp();
    } else if (IsDown()) {
        ++hold_counter;
        // The number of calls per tick grows with the time held: none for ticks 1 to 6, one for
        // each of ticks 7 to 13, two for each of 14 to 20, which makes 21 calls after 20 ticks.
        // The listener is tested again before each call.
        for (int32_t i = 0; i < hold_counter / 7 && listener; ++i)
            listener->OnButtonPressed(id);
    } else {
        // The count starts over only on a tick that finds the button up, so the next hold begins
        // slowly again.
        hold_counter = 0;
    }
    return answer;
}
