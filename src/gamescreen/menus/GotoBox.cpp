/*
 * Lets the player type a province number, a province name or a country name and centres the map on
 * it. While closed, the box watches only for its opening keys; while open, its edit field sees
 * each event first. An entered text goes through FindTarget: a hit moves the map and closes the
 * box, a miss keeps it open with another message. requested_pause records whether the box asked
 * for a pause, so that closing or deleting it lifts no other pause.
 */
#include "gamescreen/menus/GotoBox.h"

#include <cctype>

#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/EventTypes.h"
#include "core/CheatSwitches.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "scenario/GameSession.h"
#include "ui/InputState.h"
#include "ui/input/EditBox.h"

namespace {
// Names typed by the player match whatever the letter case (ASCII only).
bool SameNameIgnoringCase(const char* a, const char* b)
{
    // An empty text names nothing, not every nameless province.
    if (!a || !b || !*a)
        return false;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // accented letters can give.
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // The loop stops at the end of the shorter text, so both must have ended: "Rom" does not match
    // "Rome".
    return *a == *b;
}

// The leading decimal number, 0 when the text does not start with a digit; huge numbers saturate.
int64_t LeadingNumber(const char* text)
{
    int64_t n = 0;
    for (const char* p = text; p && *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        // The limit is tested after each digit, so the 64-bit value cannot overflow however long
        // the text is.
        if (n > 0x7FFFFFFF)
            return 0x7FFFFFFF;
    }
    return n;
}
}  // namespace

CGotoBox::CGotoBox()
    : CDrawable("goto"),
      panel(new CVisual("gfx\\interface\\searchpanel.bmp")),
      field(new CEditBox(0, 0, 550, 100, CFontRegistry::GetFont("eurostilecond14bold.bmp"), CScreen::backBuffer, ""))
{
    field->SetColorCode("%777");
}

CGotoBox::~CGotoBox()
{
    // A box deleted while open has not gone through Close, and the game would otherwise stay
    // paused.
    if (requested_pause && HumanCountry)
        HumanCountry->RequestPause(false);
    delete panel;
    delete field;
}

// Returns a province number, or 0 for no match. A number is tried first, then province names, then
// countries, so a province wins over a country of the same name. Only the leading digits count:
// "12abc" goes to province 12 if there is one, while a number out of range is still compared as a
// name.
int32_t CGotoBox::FindTarget(const char* text)
{
    const int64_t n = LeadingNumber(text);
    if (n > 0 && n < GetProvinceCount())
        return int32_t(n);
    for (int32_t id = 1; id < GetProvinceCount(); ++id)
        if (SameNameIgnoringCase(text, GetProvince(uint32_t(id))->GetName()))
            return id;
    for (int32_t i = 0; i < kCountryTableSize; ++i) {
        const CCountry* country = CountryTable[i];
        if (country && SameNameIgnoringCase(text, country->GetName())) {
            const int32_t capital = country->GetCapitalId();
            // The first country that matches ends the search, even if its capital is not a valid
            // province.
            return ProvinceAt(capital) ? capital : 0;
        }
    }
    return 0;
}

void CGotoBox::Close()
{
    open = 0;
    if (requested_pause && HumanCountry)
        HumanCountry->RequestPause(false);
    requested_pause = 0;
}

int32_t CGotoBox::HandleEvent(CKVEvent* event)
{
    const uint16_t type = ui::EventType(event);
    if (!open) {
        // Only a released key can open the box; any other event gives code 0 and is passed over.
        const int32_t code = type == _CKVEVT_KEYUP_ ? ui::EventCode(event) : 0;
        if (code != kOpenKey && code != kQuestionMark)
            return 0;
        field->Clear();
        field->entered = 0;
        message = TextDB.GetText("GOTOBOX");
        open = 1;
        // The box opens in these cases too, but without a pause, and requested_pause stays unset.
        if (IsMultiplayerGame() || cheatHandsOff || !HumanCountry)
            return 3;
        HumanCountry->RequestPause(true);
        requested_pause = 1;
        return 3;
    }
    const int32_t answer = field->HandleEvent(event);
    if (field->entered) {
        const int32_t target = FindTarget(field->GetText());
        if (const CProvince* province = ProvinceAt(target)) {
            CenterMapView(province->center_position[0], province->center_position[1]);
            InvalidateMap();
            Close();
            return answer;
        }
        // The mark must be cleared, or the next event would search for the same text again.
        field->entered = 0;
        message = TextDB.GetText("GOTOBOX_FAIL");
    }
    if (type == _CKVEVT_KEYUP_ && ui::EventCode(event) == kEscape) {
        Close();
        return 3;
    }
    return answer;
}

int32_t CGotoBox::Draw(int32_t)
{
    CImage* back = CScreen::backBuffer;
    if (!open || !back)
        return 0;
    // All positions start from the screen centre: at 1024 by 768 the panel is at 212, 352, the
    // field at 262, 384 and the message at 222, 363.
    const int32_t cx = GetScreenWidth() / 2, cy = GetScreenHeight() / 2;
    panel->SetTarget(back);
    panel->DrawAt(cx - 300, cy - 32);
    field->target = back;
    field->SetPosition(cx - 250, cy);
    field->Draw(0);
    if (message && *message)
        if (CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14bold.bmp"))
            font->DrawText(message, cx - 290, cy - 21, back, 0xFFFF);
    return 0;
}
