/*
 * Shows and edits the player's automation choices in one pop-up, keeping no copy of them beyond
 * the state of its controls. An event enters through HandleEvent, which places the controls,
 * brings each box in line with its stored value and passes the event down a fixed order until a
 * nonzero result stops it. A toggled box then writes a settings word or posts events to the local
 * player's country, depending on where its value lives. Drawing uses the same controls and places
 * them too, while the tooltips test the positions last set and so need a draw or an event first.
 */
#include "windows/production/AutomationWindow.h"

#include <algorithm>
#include <cstdio>

#include "core/Format.h"
#include "core/GameSettings.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/automation/AutomationOptions.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "frontend/UserConfig.h"
#include "gamescreen/GameMessages.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/messages/GameMessageType.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "ui/Button.h"
#include "ui/TextButton.h"
#include "ui/input/Slider.h"

namespace {

// Each of the three is the number for good 0, and a good's own event is found by adding its index.
// The event numbers must therefore run in the order of the goods: for good 2 the stockpile event
// is kSetStockpileFirst + 2.
constexpr uint16_t kSetStockpileFirst = _CKVEVT_SET_STOCKPILE_OIL_;
constexpr uint16_t kSetExportFirst = _CKVEVT_SET_EXPORT_OIL_;
constexpr uint16_t kSetImportFirst = _CKVEVT_SET_IMPORT_OIL_;
/** A set event's number is its clear event's less 18. */
constexpr uint16_t kClearOffset = 18;

// Without a settings object a read gives 0, so the option counts as off, and AwSetWord drops the
// write.
int32_t AwWord(int offset) { return GameSettings ? GameSettings->GetWord(offset) : 0; }
void AwSetWord(int offset, int32_t value)
{
    if (GameSettings)
        GameSettings->SetWord(offset, value);
}

// Makes one small check box, which the caller owns. It gets no position here; Place gives it one.
CButton* AwBox()
{
    auto* b = new CButton("gfx\\interface\\btn_kryssruta_small.bmp", 0, -1);
    // The box has to hold its state after a click, because AwServe finds a toggle by comparing
    // IsDown before and after the event.
    b->springs_back = 0;
    b->SetTarget(CScreen::backBuffer);
    return b;
}

/** To the local player's country: executed here at once and sent to the other players. */
void AwPost(uint16_t type)
{
    if (CHumanCountry* human = HumanCountry.get())
        SendEventNow(new CKVEvent14(type, human->GetId()));
}

// Changes one message type's box value and then stores the display settings. An unknown type
// changes nothing, but the settings are still stored.
void AwSetPopup(int32_t type, uint8_t box)
{
    if (CGameMessageType* t = CGameMessageDisplay::GetType(type))
        t->Box() = box;
    if (UserConfig)
        CGameMessageDisplay::StoreDisplaySettings(*UserConfig);
}

void AwSync(CButton* b, bool on)
{
    if (on)
        b->SetDown();
    else
        b->SetUp();
}

/** Steps 1 to 4 of a box: its setting's state, then the event while nothing took it; true when toggled. */
bool AwServe(CButton* b, bool setting, CKVEvent* event, int32_t& result)
{
    // The sync comes before the state is remembered, so a setting changed elsewhere is not
    // mistaken for a click. With the setting at 0, a click takes the box from up to down and the
    // answer is true. If an earlier control took the event, the box is still synced and the answer
    // is false.
    AwSync(b, setting);
    const bool before = b->IsDown();
    if (result == 0)
        result = b->HandleEvent(event);
    return b->IsDown() != before;
}

}  // namespace

CAutomationWindow::CAutomationWindow() : CVisual("gfx\\interface\\bg_auto_trade.bmp")
{
    SetTarget(CScreen::backBuffer);
    // The list holds the addresses of the members, so each new box is stored in the member itself
    // and not in a copy of the pointer.
    for (CButton** b : {&create_box, &reply_box, &cancel_box, &help_allies_box, &give_blueprints_box,
                        &single_offers_box, &land_brigades_box, &air_brigades_box, &naval_brigades_box,
                        &brigade_priority_box})
        *b = AwBox();
    threshold_slider = new CSlider(0.0f, 100.0f, 0.0f, 1.0f, "gfx\\interface\\button area\\btn_minus_Small.bmp",
                                   "gfx\\interface\\button area\\btn_plus_small.bmp",
                                   "gfx\\interface\\button area\\btn_slider.bmp", "gfx\\interface\\sprite_slider.bmp");
    threshold_slider->accelerated = 1;
    threshold_slider->SetTarget(CScreen::backBuffer);
    // The files are listed by column, and their numbers are not the goods' indices: column 0 shows
    // res_5 but stands for good 1.
    static const char* const kIcons[6] = {"gfx\\interface\\res_5.bmp", "gfx\\interface\\res_1.bmp",
                                          "gfx\\interface\\res_2.bmp", "gfx\\interface\\res_0.bmp",
                                          "gfx\\interface\\res_7.bmp", "gfx\\interface\\res_3.bmp"};
    for (int32_t c = 0; c < 6; ++c) {
        stockpile_boxes[c] = AwBox();
        export_boxes[c] = AwBox();
        import_boxes[c] = AwBox();
        resource_icons[c] = new CVisual(kIcons[c]);
        resource_icons[c]->SetPalette(::GetPalette("resources_small_pallete.bmp"));
        resource_icons[c]->SetTarget(CScreen::backBuffer);
    }
    CBitmapFont* bold = CFontRegistry::GetFont("eurostilecond14bold.bmp");
    reset_button = new CTextButton(TextDB.GetText("AUTO_TRADE_RESET_BUTTON"), bold, 60);
    close_button = new CTextButton(TextDB.GetText("CLOSE"), bold, 156);
    reset_button->SetTarget(CScreen::backBuffer);
    close_button->SetTarget(CScreen::backBuffer);
}

CAutomationWindow::~CAutomationWindow()
{
    // The window owns every control it created, which is why the class cannot be copied.
    for (CButton* b : {create_box, reply_box, cancel_box, help_allies_box, give_blueprints_box, single_offers_box,
                       land_brigades_box, air_brigades_box, naval_brigades_box, brigade_priority_box})
        delete b;
    delete threshold_slider;
    for (int32_t c = 0; c < 6; ++c) {
        delete stockpile_boxes[c];
        delete export_boxes[c];
        delete import_boxes[c];
        delete resource_icons[c];
    }
    delete reset_button;
    delete close_button;
}

// Works out all positions from the window's own x and y, so the controls follow when the window is
// moved. It must run before a control is hit-tested or drawn.
void CAutomationWindow::Place()
{
    land_brigades_box->SetPosition(x + 26, y + 96);
    air_brigades_box->SetPosition(x + 116, y + 96);
    naval_brigades_box->SetPosition(x + 206, y + 96);
    brigade_priority_box->SetPosition(x + 296, y + 96);
    create_box->SetPosition(x + 116, y + 135);
    help_allies_box->SetPosition(x + 116, y + 155);
    give_blueprints_box->SetPosition(x + 116, y + 175);
    cancel_box->SetPosition(x + 116, y + 195);
    single_offers_box->SetPosition(x + 116, y + 215);
    reply_box->SetPosition(x + 116, y + 235);
    threshold_slider->SetPosition(x + 108, y + 280);
    for (int32_t c = 0; c < 6; ++c) {
        // Columns are 20 pixels apart: column 3, oil, stands at x + 176. The icon and its three
        // boxes share this x.
        const int32_t cx = x + 116 + 20 * c;
        resource_icons[c]->SetPosition(cx, y + 315);
        stockpile_boxes[c]->SetPosition(cx, y + 335);
        export_boxes[c]->SetPosition(cx, y + 355);
        import_boxes[c]->SetPosition(cx, y + 375);
    }
    reset_button->SetPosition(x + 32, y + 353);
    close_button->SetPosition(x + 96, y + 405);
}

int32_t CAutomationWindow::HandleEvent(CKVEvent* event)
{
    Place();
    int32_t result = 0;
    // Switching this on sets the box value of message types 78 and 81 to 0, and switching it off
    // sets it back to 1.
    if (AwServe(create_box, AwWord(kOptTradeOffer) != 0, event, result)) {
        const bool on = create_box->IsDown();
        AwSetWord(kOptTradeOffer, on ? 1 : 0);
        AwSetPopup(78, on ? 0 : 1);
        AwSetPopup(81, on ? 0 : 1);
    }
    // Pairs a box with the settings word it mirrors, for the boxes whose toggle does nothing but
    // write that word as 1 or 0.
    struct Word {
        CButton* box;
        int offset;
    };
    for (const Word& w : {Word{cancel_box, kOptTradeCancel}, Word{help_allies_box, kOptTradeHelpAllies},
                          Word{give_blueprints_box, kOptTradeGiveBlueprints},
                          Word{single_offers_box, kUserConfigTradeSingleOffset}})
        if (AwServe(w.box, AwWord(w.offset) != 0, event, result))
            AwSetWord(w.offset, w.box->IsDown() ? 1 : 0);
    if (result == 0) {
        threshold_slider->knob->Enable();
        // The value is reloaded from the settings on each pass and clamped to the slider's range,
        // so a stored 150 would put the slider at 100.
        threshold_slider->value = std::clamp(float(AwWord(kUserConfigTradeThresholdOffset)),
                                             threshold_slider->minimum, threshold_slider->maximum);
        // Cleared first, so that only a change made by this event is written back. The cast drops
        // the fraction, and the slider's return value is not kept in result.
        threshold_slider->changed = 0;
        threshold_slider->HandleEvent(event);
        if (threshold_slider->changed)
            AwSetWord(kUserConfigTradeThresholdOffset, int32_t(threshold_slider->value));
    }
    for (const Word& w : {Word{naval_brigades_box, kOptNavalBrigades}, Word{land_brigades_box, kOptLandBrigades},
                          Word{air_brigades_box, kOptAirBrigades}, Word{brigade_priority_box, kOptBrigadePriority}})
        if (AwServe(w.box, AwWord(w.offset) != 0, event, result))
            AwSetWord(w.offset, w.box->IsDown() ? 1 : 0);
    // Only switching on touches message type 76; switching off leaves its box value as it is.
    if (AwServe(reply_box, AwWord(kUserConfigTradeAnswerOffset) != 0, event, result)) {
        AwSetWord(kUserConfigTradeAnswerOffset, reply_box->IsDown() ? 1 : 0);
        if (reply_box->IsDown())
            AwSetPopup(76, 0);
    }
    // With no local country the policy flags read as off, and AwPost sends nothing.
    CCountry* country = HumanCountry.get();
    auto clearOf = [](uint16_t set) { return uint16_t(set + kClearOffset); };
    for (int32_t c = 0; c < 6; ++c) {
        const int32_t g = kColumnGoods[c];
        if (!AwServe(stockpile_boxes[c], country && country->stockpile_flags[g], event, result))
            continue;
        // Stockpiling a good goes with importing it and not exporting it, so switching it on
        // changes all three policies. Switching it off clears the stockpile flag alone. For oil,
        // good 0, the clear event is kSetStockpileFirst + 18. AwPost executes at once, so the
        // loops below already sync from the country's flags after these events.
        if (stockpile_boxes[c]->IsDown()) {
            AwPost(uint16_t(kSetStockpileFirst + g));
            AwPost(clearOf(uint16_t(kSetExportFirst + g)));
            export_boxes[c]->SetUp();
            AwPost(uint16_t(kSetImportFirst + g));
            import_boxes[c]->SetDown();
        } else {
            AwPost(clearOf(uint16_t(kSetStockpileFirst + g)));
        }
    }
    for (int32_t c = 0; c < 6; ++c) {
        const int32_t g = kColumnGoods[c];
        if (!AwServe(export_boxes[c], country && country->export_allowed[g], event, result))
            continue;
        // Exporting and stockpiling exclude each other, so switching export on ends the stockpile.
        // Import is left alone, and a good may be both exported and imported.
        if (export_boxes[c]->IsDown()) {
            AwPost(uint16_t(kSetExportFirst + g));
            AwPost(clearOf(uint16_t(kSetStockpileFirst + g)));
            stockpile_boxes[c]->SetUp();
        } else {
            AwPost(clearOf(uint16_t(kSetExportFirst + g)));
        }
    }
    for (int32_t c = 0; c < 6; ++c) {
        const int32_t g = kColumnGoods[c];
        if (!AwServe(import_boxes[c], country && country->import_wanted[g], event, result))
            continue;
        // A stockpile needs the import, so switching import off ends the stockpile too. Switching
        // import on affects nothing else.
        if (import_boxes[c]->IsDown()) {
            AwPost(uint16_t(kSetImportFirst + g));
        } else {
            AwPost(clearOf(uint16_t(kSetImportFirst + g)));
            AwPost(clearOf(uint16_t(kSetStockpileFirst + g)));
            stockpile_boxes[c]->SetUp();
        }
    }
    if (result == 0) {
        // Cleared before the event, so that a click left from an earlier pass cannot trigger the
        // reset again.
        reset_button->clicked = 0;
        result = reset_button->HandleEvent(event);
        if (reset_button->clicked) {
            reset_button->clicked = 0;
            // Shows the reset policy at once: no stockpile, export and import on. One event covers
            // all goods, and the next pass syncs the boxes to the country's flags again.
            for (int32_t c = 0; c < 6; ++c) {
                stockpile_boxes[c]->SetUp();
                export_boxes[c]->SetDown();
                import_boxes[c]->SetDown();
            }
            AwPost(_CKVEVT_AUTO_TRADE_RESET_);
        }
    }
    if (result == 0) {
        close_button->clicked = 0;
        result = close_button->HandleEvent(event);
        if (close_button->clicked) {
            close_button->clicked = 0;
            // With the automatic budget on, closing reruns it for the country before the owner is
            // told to delete the window.
            if (AwWord(kOptAutoBudget) && country)
                country->AutoBudget();
            return 1;
        }
    }
    return result;
}

// Paints the background first and the controls over it. The boxes are not synced here, so they
// show the state the last HandleEvent left.
int32_t CAutomationWindow::Draw(int32_t argument)
{
    CVisual::Draw(argument);
    Place();
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp");
    CBitmapFont* big = CFontRegistry::GetFont("eurostilecond20bold.bmp");
    // If either font is missing, only the background is drawn.
    if (!font || !big)
        return 0;
    CImage* back = CScreen::backBuffer;
    const uint16_t white = RgbToPixel16(255, 255, 255);
    big->DrawTextCentered(TextDB.GetText("AUTOWINDOWTITLE"), x + 175, y + 57, back, white);
    font->DrawTextCentered(TextDB.GetText("AUTO_ASSIGN_BRIGADES_TITLE"), x + 175, y + 80, back, white);
    struct Label {
        CButton* box;
        const char* key;
    };
    for (const Label& l : {Label{land_brigades_box, "AUTO_LAND_BRIGADES"}, Label{air_brigades_box, "AUTO_AIR_BRIGADES"},
                           Label{naval_brigades_box, "AUTO_NAVAL_BRIGADES"},
                           Label{brigade_priority_box, "AUTO_BRIGADES_PRIO"}, Label{create_box, "AUTOTRADECREATE"},
                           Label{help_allies_box, "AUTO_TRADE_HELP_ALLIES_TEXT"},
                           Label{give_blueprints_box, "AUTO_TRADE_GIVE_BP_TEXT"},
                           Label{cancel_box, "AUTO_TRADE_CANCEL_TEXT"},
                           Label{single_offers_box, "AUTO_TRADE_SINGLE_OFFERS_TEXT"}, Label{reply_box, "AUTOTRADEREPLY"}}) {
        l.box->Draw(0);
        font->DrawText(TextDB.GetText(l.key), l.box->x + 20, l.box->y + 2, back, white);
    }
    big->DrawTextCentered(TextDB.GetText("AUTO_TRADE_OPTIONS"), x + 175, y + 112, back, white);
    char line[160];
    // Longer text is cut to fit the buffer and stays terminated. The number shown is the settings
    // word, not the slider's value.
    std::snprintf(line, sizeof line, "%s%d", TextDB.GetText("AUTO_TRADE_ACCEPT_THRESHOLD_TEXT"),
                  AwWord(kUserConfigTradeThresholdOffset));
    font->DrawTextCentered(line, x + 175, y + 260, back, white);
    threshold_slider->Draw(0);
    big->DrawTextCentered(TextDB.GetText("AUTO_TRADE_POLICIES"), x + 175, y + 295, back, white);
    for (int32_t c = 0; c < 6; ++c) {
        resource_icons[c]->Draw(0);
        stockpile_boxes[c]->Draw(0);
        export_boxes[c]->Draw(0);
        import_boxes[c]->Draw(0);
    }
    // The row names start one step right of the last column: 116 + 20 * 5 + 20 = 236. They sit 2
    // pixels below the top of their boxes.
    font->DrawText(TextDB.GetText("AUTO_TRADE_STOCKPILE"), x + 236, y + 337, back, white);
    font->DrawText(TextDB.GetText("AUTO_TRADE_EXPORT"), x + 236, y + 357, back, white);
    font->DrawText(TextDB.GetText("AUTO_TRADE_IMPORT"), x + 236, y + 377, back, white);
    reset_button->Draw(0);
    close_button->Draw(0);
    return 0;
}

// The first control under the point decides the text, and null means that none was hit.
const char* CAutomationWindow::GetTooltipText(int32_t px, int32_t py)
{
    struct Tip {
        CButton* box;
        const char* key;
    };
    for (const Tip& t : {Tip{create_box, "AUTOTRADECREATE_TOOLTIP"}, Tip{reply_box, "AUTOTRADEREPLY_TOOLTIP"},
                         Tip{cancel_box, "AUTO_TRADE_CANCEL_TOOLTIP"},
                         Tip{help_allies_box, "AUTO_TRADE_HELP_ALLIES_TOOLTIP"},
                         Tip{single_offers_box, "AUTO_TRADE_SINGLE_OFFERS_TOOLTIP"},
                         Tip{give_blueprints_box, "AUTO_TRADE_GIVE_BP_TOOLTIP"}})
        if (t.box->HitTestPixel(px, py))
            return TextDB.GetText(t.key);
    if (threshold_slider->HitTestAny(px, py))
        return TextDB.GetText("AUTO_TRADE_ACCEPT_THRESHOLD_TOOLTIP");
    for (const Tip& t : {Tip{naval_brigades_box, "AUTO_NAVAL_BRIGADES_TOOLTIP"},
                         Tip{land_brigades_box, "AUTO_LAND_BRIGADES_TOOLTIP"},
                         Tip{air_brigades_box, "AUTO_AIR_BRIGADES_TOOLTIP"},
                         Tip{brigade_priority_box, "AUTO_BRIGADES_PRIO_TOOLTIP"}})
        if (t.box->HitTestPixel(px, py))
            return TextDB.GetText(t.key);
    // Listed by column, in step with kColumnGoods: entry 3 is oil, whose good index is 0.
    static const char* const kNames[6] = {"RESOURCE_ENERGY", "RESOURCE_METAL",  "RESOURCE_RARE_MATERIALS",
                                          "RESOURCE_OIL",    "RESOURCE_SUPPLY", "RESOURCE_MONEY"};
    const CCountry* country = HumanCountry.get();
    for (int32_t c = 0; c < 6; ++c)
        if (country && resource_icons[c]->HitTestPixel(px, py)) {
            // The buffer is shared by all calls, so the returned text holds only until the next
            // icon tooltip is built.
            static char buffer[256];
            const int32_t g = kColumnGoods[c];
            // Income 12.5 and expense 10 with 340 in stock give "340.0 (+2.50)" under the name. A
            // loss brings its own minus sign, and a change of zero has no sign.
            const float change = country->GetDailyIncome(g) - country->GetDailyExpense(g);
            FormatText(buffer, sizeof buffer, "%s\n%.1f (%s%.2f)", TextDB.GetText(kNames[c]),
                       double(country->GetStockpile(g)), change > 0.0f ? "+" : "", double(change));
            return buffer;
        }
    if (reset_button->HitTestPixel(px, py))
        return TextDB.GetText("AUTO_TRADE_RESET_BUTTON_TOOLTIP_SHORT");
    for (int32_t c = 0; c < 6; ++c) {
        if (stockpile_boxes[c]->HitTestPixel(px, py))
            return TextDB.GetText("AUTO_TRADE_STOCKPILE_TOOLTIP");
        if (export_boxes[c]->HitTestPixel(px, py))
            return TextDB.GetText("AUTO_TRADE_EXPORT_TOOLTIP");
        if (import_boxes[c]->HitTestPixel(px, py))
            return TextDB.GetText("AUTO_TRADE_IMPORT_TOOLTIP");
    }
    return nullptr;
}

// Only the reset button has a longer description; elsewhere the result is null.
const char* CAutomationWindow::GetTooltipDescription(int32_t px, int32_t py)
{
    if (reset_button->HitTestPixel(px, py))
        return TextDB.GetText("AUTO_TRADE_RESET_BUTTON_TOOLTIP_FULL");
    return nullptr;
}
