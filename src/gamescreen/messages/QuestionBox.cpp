/*
 * Asks a question with two buttons, pausing a single-player game while it is open. The constructor
 * builds every text from one key prefix and notes whom to answer. HandleEvent turns a click into
 * one queued event and returns 1, and Draw lets the base paint the window before the buttons go on
 * top. The destructor gives back the pause.
 */
#include "gamescreen/messages/QuestionBox.h"

#include <string>

#include "core/Format.h"
#include "core/TextDB.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "core/CheatSwitches.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/messages/MessagePopups.h"
#include "graphics/BitmapFont.h"
#include "scenario/GameSession.h"
#include "ui/TextButton.h"

namespace {
// Joins the two parts into a key and looks it up: "ASK" and "_BTN1" give the text of "ASK_BTN1".
const char* PrefixedText(const char* prefix, const char* suffix)
{
    char key[128];
    FormatText(key, sizeof key, "%s%s", prefix, suffix);
    return TextDB.GetText(key);
}

CTextButton* MakeQuestionButton(const char* text, CImage* content)
{
    auto* button = new CTextButton(text, CFontRegistry::GetFont("eurostilecond14bold.bmp"), 0);
    button->SetTarget(content);
    return button;
}
}  // namespace

CQuestionBox::CQuestionBox(const char* textPrefix, uint32_t questionValue)
    : CPopupWindow(HumanCountry ? int32_t(HumanCountry->GetIndex()) : 0, true),
      prefix(textPrefix ? textPrefix : ""),
      value(questionValue)
{
    // No pause is asked for in multiplayer, with cheatHandsOff set, or without a human country.
    // The flag records the request so that the destructor releases it just once.
    if (!IsMultiplayerGame() && !cheatHandsOff && HumanCountry) {
        HumanCountry->RequestPause(true);
        requested_pause = 1;
    }
    if (HumanCountry)
        receiver = HumanCountry->GetId();
    // Header and text 1 always; texts 2 to 6 up to the first empty one.
    std::string text = PrefixedText(prefix, "_HEADER");
    text += ';';
    text += PrefixedText(prefix, "_1");
    for (int32_t part = 2; part <= 6; ++part) {
        char suffix[8];
        FormatText(suffix, sizeof suffix, "_%d", part);
        const char* piece = PrefixedText(prefix, suffix);
        // The first gap ends the search: with _2 filled and _3 empty, SetTexts gets "header;text
        // 1;text 2", and _4 is not looked up even if it exists.
        if (!*piece)
            break;
        text += ';';
        text += piece;
    }
    SetTexts(text.c_str());
    Layout(0);
    first_button = MakeQuestionButton(PrefixedText(prefix, "_BTN1"), background);
    second_button = MakeQuestionButton(PrefixedText(prefix, "_BTN2"), background);
    first_button->shortcut = 13;
}

CQuestionBox::~CQuestionBox()
{
    delete first_button;
    delete second_button;
    // Only the pause this box asked for is released.
    if (requested_pause && HumanCountry)
        HumanCountry->RequestPause(false);
}

int32_t CQuestionBox::HandleEvent(CKVEvent* event)
{
    CTextButton* reacted = nullptr;
    int32_t answer = first_button->HandleEvent(event);
    // The second button sees the event only if the first neither answered nor was clicked, so one
    // event cannot give two answers.
    if (answer || first_button->clicked) {
        reacted = first_button;
    } else {
        answer = second_button->HandleEvent(event);
        if (answer || second_button->clicked)
            reacted = second_button;
    }
    if (!reacted)
        return CWindowBase::HandleEvent(event);
    // A button may react without a completed click; its answer is passed on and the box stays
    // open.
    if (!reacted->clicked)
        return answer;
    // The receiver was fixed when the box opened, so the answer goes to that country even if
    // HumanCountry has changed since.
    const uint16_t type = reacted == first_button ? _CKVEVT_QUESTIONBOX_OK_ : _CKVEVT_QUESTIONBOX_CANCEL_;
    auto* answerEvent = new CQuestionBoxEvent(type, receiver, value);
    QueueEvent(answerEvent);
    return 1;
}

int32_t CQuestionBox::Draw(int32_t argument)
{
    const int32_t answer = CWindowBase::Draw(argument);
    DrawPopupButtons(this, first_button, second_button);
    return answer;
}
