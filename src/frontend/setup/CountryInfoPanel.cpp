/*
 * Shows one nation's picture and scrolling description on the front-end page, with a back button
 * lent by the page's owner. The constructor turns the index into a country through the scenario
 * header and builds the widgets from its record, or builds them empty if there is none. Events go
 * to the button before the list, and the button's answer is handed up, since the panel does not
 * close itself.
 */
#include "frontend/setup/CountryInfoPanel.h"

#include <cstring>
#include <string>

#include "core/TextDB.h"
#include "core/TextUtilities.h"
#include "country/CountryTags.h"
#include "frontend/FrontEndScreen.h"
#include "frontend/setup/ScenarioPlate.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "scenario/ScenarioInfo.h"
#include "scenario/ScenarioInfoCountry.h"
#include "ui/Button.h"
#include "ui/ListBox.h"

namespace {


// The button is moved far off the page, not hidden or deleted, because the panel does not own it.
// The constructor parks it too, so it has to be placed again after the panel is built.
void Park(CButton* button)
{
    if (button)
        button->SetPosition(-1000, -1000);
}

}  // namespace

CCountryInfoPanel::CCountryInfoPanel(ScenarioInfo* scenarioHeader, int32_t nationIndex, CButton* backButton)
    : CDrawable("countryinfo"), back_button(backButton), header(scenarioHeader), nation(nationIndex)
{
    const int32_t x0 = CFrontEndScreen::OriginX(), y0 = CFrontEndScreen::OriginY();
    const CScenarioInfoCountry* record = nullptr;
    // The index has to pass both the header's count and the fixed slot limit before nationOrder is
    // read. Otherwise country stays 0 and record null.
    if (header && nation >= 0 && nation < header->nationCount && nation < kScenarioNationSlots) {
        country = header->nationOrder[nation];
        if (header->HasNation(country))
            record = header->nations[country];
    }
    list = new CListBox(384, 211, 0, 0);
    list->text_colour = 0xFFFF;
    list->SetTarget(CScreen::backBuffer);
    list->SetPosition(x0 + 576, y0 + 216);
    if (record) {
        // The description is both the key and the fallback, so a scenario may give a text key or
        // the text itself.
        list->AddWrappedText(TextDB.TextOr(record->desc, record->desc));
    }
    picture = new CVisual(record ? GivenPicture(record->picture) : nullptr);
    picture->SetTarget(CScreen::backBuffer);
    picture->SetPosition(x0 + 296, y0 + 184);
    Park(back_button);
}

CCountryInfoPanel::~CCountryInfoPanel()
{
    // Only the two widgets made here are deleted; the button and the header are borrowed.
    delete list;
    delete picture;
}

int32_t CCountryInfoPanel::HandleEvent(CKVEvent* event)
{
    if (back_button) {
        const int32_t answer = back_button->HandleEvent(event);
        if (answer) {
            if (back_button->clicked)
                Park(back_button);
            return answer;
        }
    }
    // The list's answer is dropped, so the caller sees 0 even when the text scrolled.
    list->HandleEvent(event);
    return 0;
}

int32_t CCountryInfoPanel::Draw(int32_t)
{
    const int32_t x0 = CFrontEndScreen::OriginX(), y0 = CFrontEndScreen::OriginY();
    picture->Draw(0);
    if (back_button) {
        back_button->SetTarget(CScreen::backBuffer);
        back_button->Draw(0);
    }
    if (CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14bold.bmp"); font && CScreen::backBuffer) {
        const std::string title = std::string(GetCountryName(int32_t(country))) + " " +
                                  TextDB.GetText("FESTR_HISTORICALINFO");
        char upper[512];
        ToUpperText(title.c_str(), upper);
        font->DrawTextAlt(upper, x0 + 576, y0 + 184, CScreen::backBuffer, 0xFFFF);
    }
    list->Draw(0);
    return 0;
}

CBanBox::CBanBox() : CMessageBox(TextDB.GetText("BAN_HEADER"), TextDB.GetText("BAN_TEXT"), 666) {}
