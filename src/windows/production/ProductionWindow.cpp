/*
 * Runs the production page: it orders divisions, brigades, buildings and convoys, shows the queue,
 * and splits the country's industry between five sliders. HandleEvent takes an event through the
 * open pop-up, the plates, the order panel, the lists and the sliders, passing a result r along;
 * once r is nonzero, later controls are not offered the event. Draw places the controls as it
 * paints them, so hit tests work on the positions of the last drawing. The lists hold rows built
 * from the game's objects and are refilled when their counts or objects no longer match. The order
 * fields days, daily_ic and unit_manpower are shared: the panels fill them, OrderLight judges them
 * and OrderUnits sends them.
 */
#include "windows/production/ProductionWindow.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "combat/UnitServer.h"
#include "core/Format.h"
#include "core/GameSettings.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/ResourceIndex.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/diplomacy/Treaty.h"
#include "database/ConvoyCosts.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/InputEvent.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/menus/PopupMenu.h"
#include "graphics/BitmapFont.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "map/Convoy.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/Button.h"
#include "ui/SidebarPageMakers.h"
#include "ui/TextButton.h"
#include "ui/input/Slider.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/EquipmentListText.h"
#include "windows/diplomacy/TradeAgreementDialogs.h"
#include "windows/production/AutomationWindow.h"
#include "windows/production/ConvoyWindows.h"
#include "windows/production/ProductionRows.h"

namespace {

constexpr const char* PwkFont = "eurostilecond14.bmp";
constexpr const char* PwkBoldFont = "eurostilecond14bold.bmp";
constexpr const char* PwkBigFont = "eurostilecond20bold.bmp";

/** The slider order: consumer goods, production, supplies, reinforcement, upgrade. */
const char* const PwkSliderLabels[5] = {"PRODUCTION_CONSUMER", "PRODUCTION_PRODUCTION", "PRODUCTION_SUPPLY",
                                      "PRODUCTION_REINFORCEMENT", "PRODUCTION_UPGRADE"};
// Indexed by slider like the labels above, so the two tables and PwkAutoStateWords must keep the
// same order. These keys give the long tooltip, the labels the caption.
const char* const PwkSliderLongTexts[5] = {"SLIDER_CONSUMER", "SLIDER_PRODUCTION", "SLIDER_SUPPLIES",
                                         "SLIDER_REINFORCEMENT", "SLIDER_UPGRADE"};
/** The settings words of the automatic-slider states, in slider order. */
const int PwkAutoStateWords[5] = {kUserConfigPriorityConsumerOffset, kUserConfigPriorityProductionOffset,
                                kUserConfigPrioritySupplyOffset, kUserConfigPriorityReinforceOffset,
                                kUserConfigPriorityUpgradeOffset};
// Keys for the tooltips of the priority buttons, in slider order. They are used while the
// automatic sliders are on; when off, GetTooltipText1 gives one common text instead.
const char* const PwkPriorityTooltips[5] = {"AUTOPRIOCG_TOOLTIP", "AUTOPRIOPROD_TOOLTIP", "AUTOPRIOSUPPLY_TOOLTIP",
                                          "AUTOPRIOREINFORCE_TOOLTIP", "AUTOPRIOUPGRADE_TOOLTIP"};

/** Building categories by small or medium plate; the plates' order of events follows. */
struct PwBuildingPlate {
    // The value that SelectBuildingCategory stores in building_category. It is a key of its own,
    // not a building type: category 3 stands for building 7, for example.
    int32_t category;
    // The sign picks the order path: a positive number goes out through SendStartDevelopment, a
    // negative one through SendStartConvoyDevelopment.
    int32_t building;  // building type, or -1/-2 for transports/escorts
    const char* picture;
};
// The position of a row matters as well as its content. UpdatePlates, HandleEvent, OverRuledPlate
// and GetTooltipText2 each list eight plate buttons in this same order and pair button i with row
// i, so a row added or moved here needs the same change in those four lists.
const PwBuildingPlate PwkBuildingCategories[] = {
    {3, 7, "gfx\\interface\\ill_inst_navalbase.bmp"}, {5, 6, "gfx\\interface\\ill_inst_airbase.bmp"},
    {7, 4, "gfx\\interface\\ill_inst_aa.bmp"},        {10, 8, "gfx\\interface\\ill_inst_radar.bmp"},
    {11, 9, "gfx\\interface\\ill_inst_nuclear.bmp"},  {12, 10, "gfx\\interface\\ill_inst_rocket.bmp"},
    {14, -2, "gfx\\interface\\ill_inst_escort.bmp"},  {15, -1, "gfx\\interface\\ill_inst_convoy.bmp"}};

// Finds a row by its category and returns null for a category not in the table. Callers test for
// null, since building_category may hold a value with no row.
const PwBuildingPlate* PwCategoryRow(int32_t category)
{
    for (const PwBuildingPlate& row : PwkBuildingCategories)
        if (row.category == category)
            return &row;
    return nullptr;
}

// Setting 43 alone is enough for the large layout, so the tall unit panel comes with the large
// page. Setting 42 alone gives the large page with the normal unit panel.
bool PwLargeLayout() { return GameConstants.mod.value[42] == 1.0f || GameConstants.mod.value[43] == 1.0f; }
bool PwTallUnitPanel() { return GameConstants.mod.value[43] == 1.0f; }
bool PwProductionAllowed() { return GameRuleSwitches[kRuleProduction] != 0; }
// Truncates the setting to an integer. Rule 1 turns off building types 6, 7, 9 and 10, rule 2 also
// types 4 and 8; other values turn off nothing.
int32_t PwProvinceBuildingRule() { return int32_t(GameConstants.mod.value[45]); }

// Reads 0 when no settings are loaded, which the automatic-slider code takes as off, or as
// included without priority.
int32_t PwWord(int offset) { return GameSettings ? GameSettings->GetWord(offset) : 0; }
void PwSetWord(int offset, int32_t value)
{
    // Without settings the write is dropped, and the next PwWord gives 0 again.
    if (GameSettings)
        GameSettings->SetWord(offset, value);
}

// Empties a list before a refill or before the list itself is deleted. A null list is accepted.
void PwDeleteRows(CListBox* list)
{
    if (!list)
        return;
    list->DeleteRows();
}

CListBox* PwNewList(int32_t w, int32_t h)
{
    auto* list = new CListBox(w, h, 0, 0);
    list->SetTarget(CScreen::backBuffer);
    return list;
}

// With toggle set, springs_back is cleared so that the button can stay down. The page tells such a
// button's change by comparing IsDown before and after its event, not by its clicked flag.
CButton* PwNewButton(const char* file, bool toggle = false)
{
    auto* b = new CButton(file, 0, -1);
    b->SetTarget(CScreen::backBuffer);
    if (toggle)
        b->springs_back = 0;
    return b;
}

CButton* PwNewPlate(const char* file, const char* key)
{
    auto* b = new CButton(file, TextDB.GetText(key), CFontRegistry::GetFont(PwkFont), 0, -1, RgbToPixel16(0, 0, 0));
    b->SetTarget(CScreen::backBuffer);
    return b;
}

// Moves a control off the screen in place of a visibility flag. The value -1000 is also a test
// elsewhere: HandleOrderPanel and DrawUnitPanel treat a brigade box at x -1000 as absent, so the
// number must stay the same in these places.
void PwHide(CVisual* v)
{
    if (v)
        v->SetPosition(-1000, -1000);
}

// Calls Enable or Disable only on a real change of state. The page asks for this on every event,
// mostly with an answer that has not changed.
void PwEnableIf(CButton* b, bool on)
{
    if (on) {
        if (b->disabled)
            b->Enable();
    } else if (!b->disabled) {
        b->Disable();
    }
}

/** Land below 12, air 12..20 or none, naval the rest. */
int32_t PwCategoryOfDivisionType(int32_t type)
{
    // The base type is what gets classed, not the type itself. A base type of 5 gives 0, 15 gives
    // 1, 140 gives 1 and 25 gives 2; the results match unit_category and the indices of
    // large_plates.
    const int32_t base = GetDivisionBaseType(uint32_t(type));
    if (base < 12)
        return 0;
    if (base <= 20 || base == 140)
        return 1;
    return 2;
}

/** The listing order of the unit database, else the table order. */
int32_t PwListedType(const int32_t* sorted, int32_t index) { return sorted[index]; }

// Offers the event to a button and tells whether it was clicked. The flag is cleared first, so an
// old click is not reported, and again afterwards, so this click is not reported twice. A disabled
// button, or an event already taken (r not 0), gives false.
bool PwOffer(CButton* b, CKVEvent* event, int32_t& r)
{
    b->clicked = 0;
    if (r == 0 && !b->disabled)
        r = b->HandleEvent(event);
    const bool clicked = b->clicked != 0;
    b->clicked = 0;
    return clicked;
}

// Formats one number into the caller's buffer and returns that buffer, so the call can stand
// directly as a drawing argument.
const char* PwDrawFormat(char* out, size_t size, const char* key, double value)
{
    FormatText(out, size, TextDB.GetText(key), value);
    return out;
}

}  // namespace

// Tells whether production lines are in use. The page then makes the queue list 500 wide instead
// of 480 and draws it 6 pixels further left.
bool ProductionLinesOn() { return GameConstants.economy.value[78] != 0.0f; }

// --- Construction ---

CProductionWindow::CProductionWindow(CHumanCountry* newOwner) : CSidebarWindow(newOwner)
{
    // The layout is read once here for the pictures and list sizes, while the drawing code asks
    // for it again each time. Both must agree, or the controls would not fit the background.
    const bool large = PwLargeLayout();
    background = new CVisual(large ? "gfx\\interface\\bg_production2.bmp" : "gfx\\interface\\bg_production.bmp");
    overlay = new CVisual(large ? "gfx\\interface\\bg_production_overlay2.bmp"
                                : "gfx\\interface\\bg_production_overlay.bmp");
    unit_background = new CVisual(PwTallUnitPanel() ? "gfx\\interface\\bg_unitproduction3.bmp"
                                                   : "gfx\\interface\\bg_unitproduction.bmp");
    building_background = new CVisual("gfx\\interface\\bg_unitproduction2.bmp");
    building_picture = new CVisual("gfx\\interface\\ill_inst_airbase.bmp");
    preview_frame = new CVisual("gfx\\interface\\bg_unitpreview.bmp");
    model_picture = new CVisual("gfx\\interface\\ill_div_noimage.bmp");
    static const char* const kIcons[8] = {
        "gfx\\interface\\icon_large_energy.bmp",   "gfx\\interface\\icon_large_metal.bmp",
        "gfx\\interface\\icon_large_rubber.bmp",   "gfx\\interface\\icon_large_oil.bmp",
        "gfx\\interface\\icon_large_supplies.bmp", "gfx\\interface\\icon_large_money.bmp",
        "gfx\\interface\\icon_large_manpower.bmp", "gfx\\interface\\icon_large_ic.bmp"};
    // Icon i belongs to row i of DrawResourcePanel and to entry i of kBarSlots in GetTooltipText1,
    // so the order of kIcons is shared by three tables.
    for (int32_t i = 0; i < 8; ++i)
        resource_icons[i] = new CVisual(kIcons[i]);
    static const char* const kLights[3] = {"gfx\\interface\\prodstatus_small_green.bmp",
                                           "gfx\\interface\\prodstatus_small_yellow.bmp",
                                           "gfx\\interface\\prodstatus_small_red.bmp"};
    // Indexed by the result of OrderLight: 0 green, 1 yellow, 2 red.
    for (int32_t i = 0; i < 3; ++i)
        status_lights[i] = new CVisual(kLights[i]);
    for (CVisual* v : {background, overlay, unit_background, building_background, building_picture, preview_frame,
                       model_picture})
        v->SetTarget(CScreen::backBuffer);
    for (CVisual* v : resource_icons)
        v->SetTarget(CScreen::backBuffer);
    for (CVisual* v : status_lights)
        v->SetTarget(CScreen::backBuffer);

    // These keys fix what each plate stands for by its index: large are land, air, naval; medium
    // are brigades, air base, naval base. The eight-entry plate lists further down rely on these
    // indices.
    static const char* const kLargeKeys[3] = {"PRODIW_DIV", "PRODIW_AIR", "PRODIW_NAV"};
    static const char* const kMediumKeys[3] = {"PRODIW_BRI", "PRODIW_AIB", "PRODIW_NAB"};
    static const char* const kSmallKeys[6] = {"PRODIW_AA", "PRODIW_RA", "PRODIW_NU",
                                              "PRODIW_RO", "PRODIW_CO", "PRODIW_ES"};
    for (int32_t i = 0; i < 3; ++i) {
        large_plates[i] = PwNewPlate("gfx\\interface\\plate_create_large.bmp", kLargeKeys[i]);
        medium_plates[i] = PwNewPlate("gfx\\interface\\plate_create_medium.bmp", kMediumKeys[i]);
    }
    for (int32_t i = 0; i < 6; ++i)
        small_plates[i] = PwNewPlate("gfx\\interface\\plate_create_small.bmp", kSmallKeys[i]);

    CBitmapFont* bold = CFontRegistry::GetFont(PwkBoldFont);
    start_button = new CTextButton(TextDB.GetText("PRODIW_START"), bold, 120);
    close_button = new CTextButton(TextDB.GetText("PRODIW_CLOSE"), bold, 120);
    auto_button = new CTextButton(TextDB.GetText("AUTO_PROD_BUTTON"), CFontRegistry::GetFont(PwkFont), 156);
    // The casts give the list one element type; the two button classes would not otherwise deduce
    // to a single initializer list.
    for (CVisual* v : {static_cast<CVisual*>(start_button), static_cast<CVisual*>(close_button),
                       static_cast<CVisual*>(auto_button)})
        v->SetTarget(CScreen::backBuffer);
    convoys_button = PwNewButton("gfx\\interface\\button_convoys.bmp");
    count_plus = PwNewButton("gfx\\interface\\button area\\btn_plus.bmp");
    count_minus = PwNewButton("gfx\\interface\\button area\\btn_minus.bmp");
    runs_plus = PwNewButton("gfx\\interface\\button area\\btn_plus.bmp");
    runs_minus = PwNewButton("gfx\\interface\\button area\\btn_minus.bmp");

    for (int32_t i = 0; i < kSliders; ++i) {
        // Sliders count in thousandths of the country's IC: 0 to 1000, starting at 500. A value of
        // 250 is a share of 0.25, which is why the code below multiplies by 0.001.
        sliders[i] = new CSlider(0.0f, 1000.0f, 500.0f, 0.1f, "gfx\\interface\\button area\\btn_minus_Small.bmp",
                                 "gfx\\interface\\button area\\btn_plus_small.bmp",
                                 "gfx\\interface\\button area\\btn_slider.bmp", "gfx\\interface\\sprite_slider.bmp");
        sliders[i]->SetTarget(CScreen::backBuffer);
        priority_buttons[i] = PwNewButton("gfx\\interface\\btn_small.bmp", true);
        include_buttons[i] = PwNewButton("gfx\\interface\\btn_small.bmp", true);
    }
    auto_sliders_button = PwNewButton("gfx\\interface\\btn_medium.bmp", true);
    energy_to_oil_button = PwNewButton("gfx\\interface\\btn_small.bmp", true);

    // Icons and boxes are made for the brigade types that exist, within kBrigadeSlots. Slots above
    // that count are left unset, so later code checks them for null or stops at BrigadeTypeCount.
    for (int32_t t = 0; t < kBrigadeSlots && t < std::max(0, BrigadeTypeCount); ++t) {
        brigade_icons[t] = new CVisual("gfx\\interface\\auxiliary.bmp");
        // The picture is a strip with one frame for each brigade type, and icon t shows frame t.
        // The count is kept at 1 or more.
        brigade_icons[t]->SetFrame(0);
        brigade_icons[t]->SetFrameCount(std::max(1, BrigadeTypeCount));
        brigade_icons[t]->SetFrame(t);
        brigade_icons[t]->SetTarget(CScreen::backBuffer);
        brigade_boxes[t] = PwNewButton("gfx\\interface\\btn_kryssruta_small.bmp", true);
        // Both start hidden; PlaceBrigadeBoxes brings back those that the chosen division type may
        // carry.
        PwHide(brigade_icons[t]);
        PwHide(brigade_boxes[t]);
    }

    depot_list = PwNewList(152, 144);
    convoy_list = PwNewList(152, 144);
    // The large layout gives this list 72 more pixels. DrawRightColumn moves what lies below it
    // down to match, so the two have to change together.
    trade_list = PwNewList(324, large ? 168 : 96);
    model_list = PwNewList(233, PwTallUnitPanel() ? 464 : 160);
    // A click elsewhere on the panel keeps the chosen model.
    model_list->click_clears_selection = 0;
    // The list is wider with production lines on, and Draw shifts it left from 72 to 66 by the
    // same test.
    queue_list = PwNewList(ProductionLinesOn() ? 500 : 480, large ? 528 : 480);
}

// The page owns its pop-ups, lists, pictures and buttons. Rows are deleted through PwDeleteRows
// before the list that holds them.
CProductionWindow::~CProductionWindow()
{
    ClosePopups();
    for (CListBox* l : {depot_list, convoy_list, trade_list, model_list, queue_list}) {
        PwDeleteRows(l);
        delete l;
    }
    for (CVisual* v : {background, overlay, unit_background, building_background, building_picture, preview_frame,
                       model_picture})
        delete v;
    for (CVisual* v : resource_icons)
        delete v;
    for (CVisual* v : status_lights)
        delete v;
    for (CButton* b : large_plates)
        delete b;
    for (CButton* b : medium_plates)
        delete b;
    for (CButton* b : small_plates)
        delete b;
    delete start_button;
    delete close_button;
    delete auto_button;
    for (CButton* b : {convoys_button, count_plus, count_minus, runs_plus, runs_minus, auto_sliders_button,
                       energy_to_oil_button})
        delete b;
    for (int32_t i = 0; i < kSliders; ++i) {
        delete sliders[i];
        delete priority_buttons[i];
        delete include_buttons[i];
    }
    // Runs over the full slot range, beyond the types that were created. This relies on the unused
    // slots being null, for which delete does nothing.
    for (int32_t t = 0; t < kBrigadeSlots; ++t) {
        delete brigade_icons[t];
        delete brigade_boxes[t];
    }
}

// --- Life cycle ---

void CProductionWindow::Activate()
{
    // Loads the page from the country as it stands, so shares changed while the page was closed
    // replace the old slider values.
    CCountry* c = owner;
    if (c) {
        // Put in slider order, which is not the order in which SendBudget passes its arguments.
        const float shares[5] = {c->consumer, c->production, c->supply, c->reinforcement, c->upgrading};
        // At least 1, because the step below divides by it; a country without industry would
        // otherwise divide by zero.
        const float ic = float(std::max(1, c->GetIC()));
        for (int32_t i = 0; i < kSliders; ++i) {
            // A share of 0.3 becomes 300. The clamp keeps a share slightly outside 0 to 1 from
            // pushing the knob off its track.
            sliders[i]->value = std::clamp(shares[i] * 1000.0f, sliders[i]->minimum, sliders[i]->maximum);
            // Makes one step worth a hundredth of an IC, whatever the country's size. With 200 IC
            // the step is 1000 / 200 * 0.01 = 0.05 thousandths, and 200 * 0.00005 = 0.01 IC.
            sliders[i]->step = (1000.0f / ic) * 0.01f;
        }
    }
    MapSelectedProvince = -1;
    RefillDepotList();
    RefillQueueList();
    RefillConvoyList();
    RefillTradeAgreementList();
    // The page opens on the queue. Draw and HandleOrderPanel look at queue_panel first, so it wins
    // over the other panel flags.
    queue_panel = 1;
    unit_panel = 0;
    unit_category = 0;
}

// Sends the slider values at once, without waiting for the day's event that HandleSliders needs,
// and closes any pop-up. Where the rules forbid production nothing is sent.
void CProductionWindow::Refill()
{
    if (PwProductionAllowed())
        SendBudget();
    ClosePopups();
}

// Deletes both pop-ups and nulls the pointers, as the rest of the page takes a non-null pointer to
// mean that the window is open. It must not be called from inside a pop-up's own handler, since
// that would delete the object still running.
void CProductionWindow::ClosePopups()
{
    delete automation_window;
    automation_window = nullptr;
    delete convoys_window;
    convoys_window = nullptr;
}

void CProductionWindow::SendBudget()
{
    if (!owner)
        return;
    // Turns thousandths into shares: 500 becomes 0.5. Supplies come before production in this
    // call, so sliders 2 and 1 are passed in swapped order; changing that would exchange the two
    // budgets.
    owner->SendInvestmentChange(sliders[0]->value * 0.001f, sliders[2]->value * 0.001f, sliders[1]->value * 0.001f,
                                sliders[3]->value * 0.001f, sliders[4]->value * 0.001f);
}

// --- Lists ---

int32_t CProductionWindow::CountUnfinished() const
{
    // Counts by the same three conditions that RefillQueueList uses to make rows. If they
    // differed, QueueListStale would find a mismatch after every refill and rebuild the list on
    // each event.
    int32_t n = 0;
    if (owner)
        for (auto* node = owner->production_queue.head; node; node = node->next)
            if (node->value && !node->removed && !node->value->IsFinished())
                ++n;
    return n;
}

// Tells whether the rows still mirror the queue, testing cheapest first: the number of rows, then
// rows whose object is gone, then the order. A cancelled item replaced by a new one keeps the
// count and is caught by the later tests.
bool CProductionWindow::QueueListStale() const
{
    if (CountUnfinished() != queue_list->GetCount())
        return true;
    for (auto* n = queue_list->head; n; n = n->next)
        if (!static_cast<CDevelopmentRow*>(n->value)->GetItem())
            return true;
    // A reorder keeps the count: the rows follow the queue's order too.
    auto* row = queue_list->head;
    // Walks queue and rows side by side, skipping the same items that get no row. With a queue of
    // A, B, C and rows A, C, B, the second step compares B with C and reports the list stale.
    for (auto* node = owner ? owner->production_queue.head : nullptr; node; node = node->next) {
        if (!node->value || node->removed || node->value->IsFinished())
            continue;
        if (!row || static_cast<CDevelopmentRow*>(row->value)->item_id != node->value->GetId())
            return true;
        row = row->next;
    }
    return false;
}

void CProductionWindow::RefillQueueList()
{
    // The id is kept, not the row, because the row is deleted on the next lines. After the refill
    // the new row with this id is selected again, so a rebuild does not lose the player's choice.
    CObjectId selectedItem = kNullId;
    if (queue_list->selected)
        selectedItem = static_cast<CDevelopmentRow*>(queue_list->selected)->item_id;
    PwDeleteRows(queue_list);
    if (!owner)
        return;
    CListItem* reselect = nullptr;
    // Rows follow the queue's own order, which is what QueueListStale compares them against.
    for (auto* node = owner->production_queue.head; node; node = node->next) {
        CDevelopment* item = node->value;
        if (!item || node->removed || item->IsFinished())
            continue;
        auto* row = new CDevelopmentRow(*item, this);
        queue_list->AddTail(row);
        if (!selectedItem.IsNull() && item->GetId() == selectedItem)
            reselect = row;
    }
    // Scrolls before reselecting, and the selection is made only if the item is still in the
    // queue.
    queue_list->ScrollToTop();
    if (reselect)
        queue_list->SetSelected(reselect);
}

// Counts treaties of type 0 that have this country on one side and an existing country on both.
// RefillTradeAgreementList repeats the condition word for word; a change to one alone would make
// the counts differ for good and refill the list on every event.
int32_t CProductionWindow::CountQualifyingTreaties() const
{
    if (!owner)
        return 0;
    const uint32_t me = owner->GetIndex();
    int32_t n = 0;
    for (auto* node = GlobalData.treaties.head; node; node = node->next) {
        const CTreaty* t = node->value;
        if (t && t->GetType() == 0 && GetCountry(t->GetFirstCountry()) && GetCountry(t->GetSecondCountry()) &&
            (t->GetFirstCountry() == me || t->GetSecondCountry() == me))
            ++n;
    }
    return n;
}

void CProductionWindow::RefillTradeAgreementList()
{
    // Read before the rows go, and applied after the new ones are in, so that a refill in the
    // middle of reading leaves the list near where it was.
    const float ratio = trade_list->GetScrollRatio();
    PwDeleteRows(trade_list);
    if (!owner)
        return;
    const uint32_t me = owner->GetIndex();
    for (auto* node = GlobalData.treaties.head; node; node = node->next) {
        CTreaty* t = node->value;
        if (t && t->GetType() == 0 && GetCountry(t->GetFirstCountry()) && GetCountry(t->GetSecondCountry()) &&
            (t->GetFirstCountry() == me || t->GetSecondCountry() == me))
            trade_list->AddTail(new CTradeAgreementRow(*t));
    }
    trade_list->ScrollToRatio(ratio);
}

namespace {

// One positive pool is enough. Money and manpower are not looked at.
bool PwDepotHoldsGoods(const CProvince& p)
{
    return p.oil_pool > 0.0f || p.energy_pool > 0.0f || p.metal_pool > 0.0f || p.rare_materials_pool > 0.0f ||
           p.supply_pool > 0.0f;
}

// Calls visit with the ids of the provinces the depot list shows: first the player's capital, even
// with empty pools, then controlled provinces holding goods, then the same for the countries whose
// puppet master is the player. CountDepotRows and RefillDepotList share this walk, so the count
// and the rows follow one rule.
template <typename Visit>
void PwForEachDepotProvince(const CCountry& player, Visit visit)
{
    // A negative capital id is turned into 0 before the conversion, which would otherwise wrap it
    // to a huge unsigned number.
    visit(uint32_t(std::max(0, player.GetEffectiveCapitalId())));
    auto ofCountry = [&](const CCountry& c) {
        // The id is checked before GetProvince is dereferenced; an invalid one is skipped.
        for (auto* n = c.controlled_provinces.head; n; n = n->next)
            if (IsValidProvinceId(int32_t(n->value)) && PwDepotHoldsGoods(*GetProvince(n->value)))
                visit(n->value);
    };
    ofCountry(player);
    for (int32_t id = 0; id < kCountryTableSize; ++id) {
        const CCountry* c = CountryTable[id];
        // The player is passed over here because its own provinces have just been visited. Only
        // direct puppets count: the test does not follow a puppet's own puppets.
        if (c && c != &player && c->GetDiplomacy() && c->GetDiplomacy()->puppet_master == player.GetIndex())
            ofCountry(*c);
    }
}

}  // namespace

// Repeats the walk without building rows. HandleEvent compares the result with the list on every
// event and refills on a difference.
int32_t CProductionWindow::CountDepotRows() const
{
    int32_t n = 0;
    if (owner)
        PwForEachDepotProvince(*owner, [&](uint32_t) { ++n; });
    return n;
}

void CProductionWindow::RefillDepotList()
{
    // The scroll position is carried over the rebuild, as in the trade list, because stocks
    // running out or filling up can change the rows at any time.
    const float ratio = depot_list->GetScrollRatio();
    PwDeleteRows(depot_list);
    if (!owner)
        return;
    PwForEachDepotProvince(*owner, [&](uint32_t province) { depot_list->AddTail(new CDepotRow(province)); });
    depot_list->ScrollToRatio(ratio);
}

void CProductionWindow::RefillConvoyList()
{
    PwDeleteRows(convoy_list);
    if (!owner)
        return;
    // A row is given the convoy's id and not a pointer, so it can find out later that the convoy
    // is gone.
    for (auto* n = owner->convoys.head; n; n = n->next)
        if (n->value && !n->removed)
            convoy_list->AddTail(new CProductionConvoyRow(n->value->GetId()));
    convoy_list->ScrollToTop();
}

// Opens the convoy window straight on one convoy. An id that no longer leads to a convoy gives
// false and leaves any open pop-up as it was; otherwise the open one is replaced.
bool CProductionWindow::OpenConvoyForEditing(const CObjectId& convoy)
{
    if (!dynamic_cast<CConvoy*>(FindDynamicObject(convoy)))
        return false;
    ClosePopups();
    convoys_window = new CConvoysWindow();
    convoys_window->SetPosition(PwLargeLayout() ? 660 : 616, 96);
    convoys_window->OpenEditWindow(convoy);
    return true;
}

// Lists what can be ordered in the current category, newest model first within each type, and
// selects the top row. The selection matters: without a selected row UpdateUnitOrder changes none
// of the model, time or cost fields, and OrderUnits sends nothing.
void CProductionWindow::FillModelList()
{
    PwDeleteRows(model_list);
    // A new list starts from a single item in a single run, even when there is no owner to list
    // models for.
    count = 1;
    runs = 1;
    CCountry* c = owner;
    if (!c)
        return;
    if (unit_category == 3) {
        // Goes through the database's sorted order, so i is a place in the list and t the type
        // found there. Type 0 is skipped for brigades, where it means none; the division loop
        // below accepts it.
        for (int32_t i = 0; i < kUnitTypeSlots; ++i) {
            const int32_t t = PwListedType(SortedBrigadeTypes, i);
            if (t <= 0 || t >= kUnitTypeSlots || t >= BrigadeTypeCount || !c->allowed_brigades[t])
                continue;
            // Counts down from the latest model to 0. If the latest is 4 and model 2 is not
            // available, the rows are 4, 3, 1, 0; a negative latest model gives no rows.
            for (int32_t m = c->GetLatestBrigadeModel(uint32_t(t)); m >= 0; --m)
                if (c->IsBrigadeModelAvailable(uint32_t(t), m))
                    model_list->AddTail(new CModelRow(t, m, true, model_list));
        }
    } else {
        // The same walk for divisions, with the category test added so that the land, air and
        // naval plates each show their own types.
        for (int32_t i = 0; i < kUnitTypeSlots; ++i) {
            const int32_t t = PwListedType(SortedDivisionTypes, i);
            if (t < 0 || t >= kUnitTypeSlots || t >= DivisionTypeCount || !c->allowed_divisions[t] ||
                PwCategoryOfDivisionType(t) != unit_category)
                continue;
            for (int32_t m = c->GetLatestDivisionModel(uint32_t(t)); m >= 0; --m)
                if (c->IsDivisionModelAvailable(uint32_t(t), m))
                    model_list->AddTail(new CModelRow(t, m, false, model_list));
        }
    }
    model_list->ScrollToTop();
    // An empty list leaves nothing selected, and the head would be null.
    if (model_list->head)
        model_list->SetSelected(model_list->head->value);
}

// --- Panels and orders ---

void CProductionWindow::ShowQueuePanel()
{
    // Switches the flags and keeps the rest: the selected model, the ticks, count and runs
    // survive. HandleOrderPanel depends on that, as it calls this before sending the order.
    queue_panel = 1;
    unit_panel = 0;
    building_panel = 0;
}

// Opens the order panel for land (0), air (1), naval (2) or brigades (3). The category has to be
// set before FillModelList, which filters by it, and the list filled before UpdateUnitOrder, which
// reads the selected row.
void CProductionWindow::OpenUnitPanel(int32_t category)
{
    queue_panel = 0;
    building_panel = 0;
    unit_panel = 1;
    unit_category = std::clamp(category, 0, 3);
    // No row has a type of -1, so the next HandleOrderPanel sees a changed selection and records
    // the row now shown.
    shown_type = shown_model = shown_brigade = -1;
    std::fill(std::begin(ticked_by_type), std::end(ticked_by_type), uint8_t(0));
    FillModelList();
    UpdateUnitOrder();
}

void CProductionWindow::SelectBuildingCategory(int32_t category)
{
    building_category = category;
    building_panel = 1;
    queue_panel = 0;
    unit_panel = 0;
    // The two tallies are zeroed here and counted afresh by CountOrderedBuildings in the next
    // Draw, before the panel's limit is shown to the player.
    reactors_ordered = 0;
    rockets_ordered = 0;
    count = 1;
    runs = 1;
    const PwBuildingPlate* row = PwCategoryRow(category);
    // A category without a row falls back to the air base picture, the one the constructor loads.
    building_picture->SetImageByName(row ? row->picture : "gfx\\interface\\ill_inst_airbase.bmp");
}

// Works out time, daily cost and manpower for the selected model. It is run when the panel opens,
// at every drawing and again just before an order is sent, so the sent values belong to the
// current count and ticks. Without a selected row or an owner the old values stay.
void CProductionWindow::UpdateUnitOrder()
{
    auto* row = dynamic_cast<CModelRow*>(model_list->selected);
    CCountry* c = owner;
    if (!row || !c)
        return;
    // Keeps both in 1 to 99, which also lets count fit the eight-bit field of the order.
    count = std::clamp(count, 1, 99);
    runs = std::clamp(runs, 1, 99);
    model = row->model;
    if (row->brigade) {
        brigade_type = row->type;
        days = c->GetBrigadeBuildTime(uint32_t(brigade_type), model, count);
        daily_ic = c->GetBrigadeProductionCost(uint32_t(brigade_type), model);
        unit_manpower = c->GetBrigadeManpower(uint32_t(brigade_type), model);
    } else {
        division_type = row->type;
        const uint32_t t = uint32_t(division_type);
        // Two build times are needed: td for the ordered count decides how long the order takes,
        // td1 for a single division turns daily rates into a total cost and back.
        const int32_t td = c->GetDivisionBuildTime(t, 0, model, 0, count);
        const int32_t td1 = c->GetDivisionBuildTime(t, 0, model, 0, 1);
        const float divisionIc = c->GetDivisionCostRate(t, 0, model, 0);
        int32_t tmax = 0, tmax1 = 1;
        float b = 0.0f, brigadeMp = 0.0f;
        for (int32_t bt = 1; bt < kBrigadeSlots && bt < BrigadeTypeCount; ++bt) {
            if (!ticked_by_type[bt])
                continue;
            // An attached brigade is taken at its latest model; the panel offers no choice of
            // brigade model.
            const int32_t bm = c->GetLatestBrigadeModel(uint32_t(bt));
            const int32_t tb = c->GetBrigadeBuildTime(uint32_t(bt), bm, count);
            const int32_t tb1 = c->GetBrigadeBuildTime(uint32_t(bt), bm, 1);
            // Adds up the whole cost of one brigade, rate times days for a single one: 2 IC a day
            // for 80 days adds 160.
            b += c->GetBrigadeProductionCost(uint32_t(bt), bm) * float(tb1);
            brigadeMp += c->GetBrigadeManpower(uint32_t(bt), bm);
            // Keeps the slowest brigade for the count, together with its time for a single one,
            // which the division by days below needs.
            if (tb > tmax) {
                tmax = tb;
                tmax1 = tb1;
            }
        }
        // A build time of 0 or less counts as one day.
        if (td < tmax) {
            // days comes from the time for the ordered count, while daily_ic uses the single-item
            // time.
            days = tmax;
            daily_ic = (divisionIc * float(td1) + b) / float(std::max(1, tmax1));
        } else {
            days = td;
            daily_ic = divisionIc + b / float(std::max(1, td1));
        }
        // Manpower for one division with its brigades. Count and runs are not in it; OrderLight
        // and the panel multiply them in.
        unit_manpower = c->GetDivisionManpower(t, 0, model, 0) + brigadeMp;
    }
    // A default date moved forward by the build time; a negative time adds nothing.
    completion = CGameDate{};
    completion.AddDays(std::max(0, days));
}

// Judges the order before it is placed. Lack of manpower is tested first, so red hides a shortage
// of IC; with neither the light is green, also when there is no owner.
int32_t CProductionWindow::OrderLight() const
{
    const CCountry* c = owner;
    if (!c)
        return 0;
    // The whole order counts: 3 items in 2 runs of 10 manpower need 60, and the light is red below
    // that stock.
    if (float(count) * float(runs) * unit_manpower > c->manpower)
        return 2;
    // Compares the IC of the queue plus this order with the production slider's part. With 100 IC
    // and the slider at 300 there are 30 to spend: a queue of 24 and 2 runs at 4 make 32, hence
    // yellow. Count is left out of the product; it acts through the build time.
    if (float(runs) * daily_ic + c->GetProductionQueueIC() > float(c->GetIC()) * sliders[1]->value * 0.001f)
        return 1;
    return 0;
}

// Sends one order for each run, with the same content but its own new id. Nothing is sent without
// a selected row.
void CProductionWindow::OrderUnits()
{
    CCountry* c = owner;
    auto* row = dynamic_cast<CModelRow*>(model_list->selected);
    if (!c || !row)
        return;
    UpdateUnitOrder();
    const uint16_t capital = uint16_t(std::max(0, c->GetEffectiveCapitalId()));
    // Orders go out with at least one day, even if the country's build time comes to 0 or less.
    const int32_t orderDays = std::max(1, days);
    for (int32_t run = 0; run < runs; ++run) {
        CDevelopmentOrder order;
        order.item = NewDynamicId();
        order.province = capital;
        order.count = uint8_t(count);
        // Time, daily cost and manpower travel in integer fields. The two floats are copied bit by
        // bit, not converted: a cost of 6.6 cast to an integer would arrive as 6.
        order.value106 = uint32_t(orderDays);
        order.value110 = std::bit_cast<uint32_t>(daily_ic);
        order.value114 = std::bit_cast<uint32_t>(unit_manpower);
        if (row->brigade) {
            // For a brigade order the field named model carries the brigade type, and type98
            // carries the model. In a division order further down, type98 is the division's model
            // and model holds the first attached brigade's type.
            order.model = uint8_t(brigade_type);
            order.name = c->GetBrigadeModelName(uint32_t(brigade_type), int16_t(model));
            order.type98 = uint8_t(model);
            c->SendStartBrigadeDevelopment(order);
            continue;
        }
        // The first five ticked brigades, rising by type; type 0 is never attached.
        uint32_t types[5] = {};
        // Entries beyond k keep type 0 and model 0, so unused places go out as no brigade.
        int32_t models[5] = {};
        int32_t k = 0;
        // Stops after five even if more are ticked, matching the five places the order has.
        for (int32_t bt = 1; bt < kBrigadeSlots && bt < BrigadeTypeCount && k < 5; ++bt)
            if (ticked_by_type[bt]) {
                types[k] = uint32_t(bt);
                models[k] = c->GetLatestBrigadeModel(uint32_t(bt));
                ++k;
            }
        // A name is made only for a single division; an order of several goes out with an empty
        // one. The string is held in a local variable so that its characters last until the order
        // has been sent.
        const std::string name = count > 1 ? std::string() : UnitServer::MakeDivisionName(c, division_type);
        order.division_type = uint8_t(division_type);
        order.model = uint8_t(types[0]);
        // The first brigade sits in fields of its own, model and model99, and the other four in
        // the groups. That is why group index i takes entry i + 1.
        for (int32_t i = 0; i < 4; ++i) {
            order.group28[i] = uint8_t(types[i + 1]);
            order.group100[i] = uint8_t(models[i + 1]);
        }
        order.name = name.c_str();
        order.type98 = uint8_t(model);
        order.model99 = uint8_t(models[0]);
        c->SendStartDivisionDevelopment(order);
    }
}

// The building counterpart of OrderUnits, one order for each run. Time and costs are asked for
// again here, so the values left in days and daily_ic by the last drawing are not used.
void CProductionWindow::OrderBuildings()
{
    CCountry* c = owner;
    const PwBuildingPlate* row = PwCategoryRow(building_category);
    if (!c || !row)
        return;
    for (int32_t run = 0; run < runs; ++run) {
        CDevelopmentOrder order;
        order.item = NewDynamicId();
        order.count = uint8_t(count);
        if (row->building > 0) {
            order.division_type = uint8_t(row->building);
            // The build time is for the whole count, the cost and manpower for one item.
            order.value106 = uint32_t(c->GetBuildingBuildTime(row->building, count));
            order.value110 = std::bit_cast<uint32_t>(c->GetBuildingBuildCost(row->building));
            order.value114 = std::bit_cast<uint32_t>(GetBuildingManpower(row->building));
            c->SendStartDevelopment(order, 0, uint8_t(count));
        } else {
            // Turns the table's negative codes into the convoy kinds: -1, transports, becomes 0
            // and -2, escorts, becomes 1.
            const int32_t kind = row->building == -1 ? 0 : 1;
            order.division_type = uint8_t(kind);
            order.value106 = uint32_t(c->GetConvoyBuildTime(kind, count));
            order.value110 = std::bit_cast<uint32_t>(c->GetConvoyBuildCost(kind));
            order.value114 = std::bit_cast<uint32_t>(GetConvoyManpower(kind));
            c->SendStartConvoyDevelopment(order);
        }
    }
}

// Recounts the reactors and rocket sites already ordered and the IC the queue uses. Draw calls
// this first, because the panels and DrawBudgetPanel then show these figures; BuildingCap reads
// the tallies on the following events.
void CProductionWindow::CountOrderedBuildings()
{
    reactors_ordered = 0;
    rockets_ordered = 0;
    queue_daily_ic = 0.0f;
    if (!owner)
        return;
    for (auto* n = owner->production_queue.head; n; n = n->next) {
        const CDevelopment* item = n->value;
        if (!item || n->removed)
            continue;
        if (const auto* p = dynamic_cast<const CProvinceDevelopment*>(item)) {
            // Building types 9 and 10 are the two with a ceiling. An item adds its size, less what
            // is done, plus its state: size 3 with 1 done and state 0 adds 2.
            if (p->building_type == 9)
                reactors_ordered += item->size - item->done + item->state;
            if (p->building_type == 10)
                rockets_ordered += item->size - item->done + item->state;
        }
    }
    queue_daily_ic = owner->GetProductionQueueIC();
}

// Tells how many more reactors or rocket sites may be ordered, or -1 for no ceiling. Categories 11
// and 12 are the ones that belong to building types 9 and 10. With a largest reactor size of 10, 3
// ordered and 2 standing, 5 remain.
int32_t CProductionWindow::BuildingCap() const
{
    if (!building_panel || !owner)
        return -1;
    if (building_category == 11)
        return owner->max_reactor_size - reactors_ordered - owner->GetNuclearReactorCurrent();
    if (building_category == 12)
        return 10 - rockets_ordered - owner->GetRocketTestSiteCurrent();
    return -1;
}

// Steps count or runs, whichever the caller passes, by 1, by 5 with Shift or by 10 with Ctrl; both
// keys jump to the end of the range. From 95, Ctrl and plus give 105, held to 99.
void CProductionWindow::StepOrderValue(int32_t& value, bool plus)
{
    const bool shift = ShiftDown != 0, ctrl = CtrlDown != 0;
    if (shift && ctrl)
        value = plus ? 99 : 1;
    else
        value += (plus ? 1 : -1) * (ctrl ? 10 : shift ? 5 : 1);
    value = std::clamp(value, 1, 99);
    const int32_t cap = BuildingCap();
    // The value is a reference to count or runs, so lowering it also lowers the product tested
    // here. With runs 3, a ceiling of 10 and count just raised to 5, the products 15 and 12 are
    // too large and count stops at 3. It does not go below 1.
    if (cap >= 0)
        while (value > 1 && count * runs > cap)
            --value;
}

// Lays out the tick boxes that suit the current division type. Both HandleOrderPanel and
// DrawUnitPanel call it, so a box can be clicked in the place where it is painted. Hiding
// everything first removes the boxes of the type shown before.
void CProductionWindow::PlaceBrigadeBoxes()
{
    for (int32_t t = 0; t < kBrigadeSlots; ++t) {
        PwHide(brigade_icons[t]);
        PwHide(brigade_boxes[t]);
    }
    if (!unit_panel || unit_category == 3 || !owner)
        return;
    const uint32_t dt = uint32_t(division_type);
    // The type is checked against the table's size before it is used as an index. A type that
    // takes no brigades leaves every box hidden.
    const int32_t slots = dt < uint32_t(kUnitTypeSlots) ? MaxAllowedBrigades[dt] : 0;
    if (slots <= 0)
        return;
    int32_t column = 0, ticked = 0;
    for (int32_t t = 1; t < kBrigadeSlots; ++t)
        if (ticked_by_type[t])
            ++ticked;
    for (int32_t t = 1; t < kBrigadeSlots && t < BrigadeTypeCount; ++t) {
        if (!brigade_boxes[t] || !owner->allowed_brigades[t] || !IsBrigadeAllowedForDivisionType(uint32_t(t), dt))
            continue;
        // The column grows only for boxes that are shown, so they stand without gaps: the third
        // one is at 80 + 18 * 2 = 116.
        const int32_t bx = 80 + 18 * column++;
        brigade_icons[t]->SetPosition(bx, 400);
        brigade_boxes[t]->SetPosition(bx, 418);
        // ticked_by_type is the record and the button merely shows it, being set again on each
        // call. A tick that is not stored there is lost at the next call.
        if (ticked_by_type[t])
            brigade_boxes[t]->SetDown();
        else
            brigade_boxes[t]->SetUp();
        // Once the slots are used up, the unticked boxes are disabled while the ticked ones stay
        // enabled, so that a choice can still be taken back.
        PwEnableIf(brigade_boxes[t], ticked < slots || ticked_by_type[t]);
    }
}

// --- Events ---

void CProductionWindow::UpdatePlates()
{
    CCountry* c = owner;
    if (!c)
        return;
    // The unit plates are opened only for kinds the country can order now. A permitted division
    // type with no available model does not count, since its list would be empty.
    bool anyBrigade = false, land = false, air = false, naval = false;
    for (int32_t t = 1; t < kUnitTypeSlots && t < BrigadeTypeCount; ++t)
        anyBrigade = anyBrigade || c->allowed_brigades[t];
    for (int32_t t = 0; t < kUnitTypeSlots && t < DivisionTypeCount; ++t) {
        if (!c->allowed_divisions[t])
            continue;
        bool available = false;
        // The loop ends at the first available model, counting down from the latest.
        for (int32_t m = c->GetLatestDivisionModel(uint32_t(t)); m >= 0 && !available; --m)
            available = c->IsDivisionModelAvailable(uint32_t(t), m);
        if (!available)
            continue;
        const int32_t category = PwCategoryOfDivisionType(t);
        land = land || category == 0;
        air = air || category == 1;
        naval = naval || category == 2;
    }
    const bool allowed = PwProductionAllowed();
    PwEnableIf(large_plates[0], allowed && land);
    PwEnableIf(large_plates[1], allowed && air);
    PwEnableIf(large_plates[2], allowed && naval);
    PwEnableIf(medium_plates[0], allowed && anyBrigade);
    PwEnableIf(auto_button, allowed);
    const int32_t rule = PwProvinceBuildingRule();
    // Naval base, air base, anti-air, radar, reactor, rocket site, escorts, transports.
    CButton* plates[8] = {medium_plates[2], medium_plates[1], small_plates[0], small_plates[1],
                          small_plates[2],  small_plates[3],  small_plates[5], small_plates[4]};
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t building = PwkBuildingCategories[i].building;
        // Ordinary buildings ask the country, escorts have their own permission, and transports
        // need none. The production rule and the province building rule below can then only turn a
        // plate off, not on.
        bool on = building > 0 ? c->CanBuildBuilding(building, 0) : building == -2 ? c->allow_convoy_escorts != 0 : true;
        if (!allowed)
            on = false;
        // Escorts and transports have negative codes, so neither province building rule touches
        // them.
        if (rule == 1 && (building == 9 || building == 10 || building == 7 || building == 6))
            on = false;
        if (rule == 2 && (building == 8 || building == 9 || building == 10 || building == 7 || building == 6 ||
                          building == 4))
            on = false;
        PwEnableIf(plates[i], on);
    }
}

// Handles the oil conversion switch, the switch for automatic sliders and the two buttons beside
// each slider. The settings words hold the state: buttons are first set from them, then offered
// the event, and a changed button is written back. HandleEvent skips this while the automation
// window is open.
void CProductionWindow::HandleAutoButtons(CKVEvent* event, int32_t& r)
{
    PwEnableIf(energy_to_oil_button, true);
    if (PwWord(kUserConfigEnergyToOilOffset))
        energy_to_oil_button->SetDown();
    else
        energy_to_oil_button->SetUp();
    // Taken after the button was set from the settings, so a difference later can come only from
    // this event and not from the refresh.
    const bool before = energy_to_oil_button->IsDown();
    if (r == 0)
        r = energy_to_oil_button->HandleEvent(event);
    if (energy_to_oil_button->IsDown() != before)
        PwSetWord(kUserConfigEnergyToOilOffset, energy_to_oil_button->IsDown() ? 1 : 0);

    const bool allowed = PwProductionAllowed();
    PwEnableIf(auto_sliders_button, allowed);
    // Where the rules forbid production, the automatic sliders are also switched off in the
    // settings, not just disabled on the page.
    if (!allowed)
        PwSetWord(kUserConfigBudgetSlidersOffset, 0);
    if (PwWord(kUserConfigBudgetSlidersOffset))
        auto_sliders_button->SetDown();
    else
        auto_sliders_button->SetUp();
    const bool autoBefore = auto_sliders_button->IsDown();
    if (r == 0 && allowed)
        r = auto_sliders_button->HandleEvent(event);
    if (auto_sliders_button->IsDown() != autoBefore) {
        PwSetWord(kUserConfigBudgetSlidersOffset, auto_sliders_button->IsDown() ? 1 : 0);
        // Switching either way enables the slider knobs again and marks the budget as changed.
        for (CSlider* s : sliders)
            s->knob->Enable();
        budget_changed = 1;
    }
    // Read again after the switch was handled, so the buttons below follow a change in the same
    // event.
    const bool autoOn = PwWord(kUserConfigBudgetSlidersOffset) != 0;
    for (int32_t i = 0; i < kSliders; ++i) {
        const int32_t state = PwWord(PwkAutoStateWords[i]);
        CButton* prio = priority_buttons[i];
        CButton* inc = include_buttons[i];
        // With the automation off the small buttons are shown up and disabled, but the stored
        // states are kept and return when it is switched on again.
        if (!autoOn) {
            prio->SetUp();
            inc->SetUp();
            PwEnableIf(prio, false);
            PwEnableIf(inc, false);
            continue;
        }
        PwEnableIf(prio, true);
        PwEnableIf(inc, true);
        // Shows the state on two buttons: 1 is both down, 0 is include down alone, -1 is both up.
        // Priority down with include up therefore does not occur as a stored state.
        if (state == 1)
            prio->SetDown(), inc->SetDown();
        else if (state == -1)
            prio->SetUp(), inc->SetUp();
        else
            prio->SetUp(), inc->SetDown();
        const bool prioBefore = prio->IsDown(), incBefore = inc->IsDown();
        if (r == 0)
            r = prio->HandleEvent(event);
        if (r == 0)
            r = inc->HandleEvent(event);
        int32_t newState = state;
        // The priority button is judged first. Pressing it pulls include down with it, giving 1;
        // releasing it goes back to 0, still included. Releasing include drops the priority as
        // well and gives -1.
        if (prio->IsDown() != prioBefore) {
            if (prio->IsDown()) {
                inc->SetDown();
                newState = 1;
                // The consumer-goods and supplies priorities exclude each other.
                const int32_t other = i == 0 ? 2 : i == 2 ? 0 : -1;
                if (other >= 0 && PwWord(PwkAutoStateWords[other]) == 1) {
                    PwSetWord(PwkAutoStateWords[other], 0);
                    // Needed when the other slider has the lower index: its buttons were already
                    // set in this loop and would otherwise show the old priority until the next
                    // event.
                    priority_buttons[other]->SetUp();
                }
            } else {
                newState = 0;
            }
        } else if (inc->IsDown() != incBefore) {
            if (inc->IsDown()) {
                newState = 0;
            } else {
                prio->SetUp();
                newState = -1;
            }
        }
        // Writes and marks the budget only on a real change, so a plain refresh does not count as
        // a player's decision.
        if (newState != state) {
            PwSetWord(PwkAutoStateWords[i], newState);
            budget_changed = 1;
        }
    }
    // budget_changed is left set here. HandleSliders clears it when it sends the result at the
    // day's event.
    if (autoOn && budget_changed && allowed && owner)
        owner->AutoBudget();
}

// Moves one slider as far as its range allows and returns the part that was really applied. At 990
// a change of 30 gives 1000 and returns 10. A locked slider or an index out of range returns 0, so
// the caller still has the whole amount to place.
float CProductionWindow::AdjustSlider(int32_t i, float change)
{
    if (i < 0 || i >= kSliders)
        return 0.0f;
    CSlider* s = sliders[i];
    if (s->knob->IsLocked())
        return 0.0f;
    const float target = std::clamp(s->value + change, s->minimum, s->maximum);
    const float applied = target - s->value;
    s->value = target;
    return applied;
}

// Brings the sum of the sliders back to 1000 after one has moved. The unlocked sliders that did
// not move take equal parts, then a moved one that has been let go takes the rest. A slider under
// the mouse after a move is left alone, so the knob does not slip away from the pointer.
void CProductionWindow::BalanceSliders(const bool moved[5], const bool held[5])
{
    float sum = 0.0f;
    int32_t unlocked = 0;
    for (int32_t i = 0; i < kSliders; ++i) {
        sum += sliders[i]->value;
        if (!sliders[i]->knob->IsLocked())
            ++unlocked;
    }
    // With everything locked there is nowhere to put the difference, and the share below would
    // divide by zero.
    if (unlocked == 0)
        return;
    float d = 1000.0f - sum;
    // The moved slider counts among the unlocked ones too. If one of five is raised by 100, d is
    // -100 and the share -20: the other four give 80 and -20 remains for the moved slider, or for
    // a later call while it is still held.
    const float share = d / float(unlocked);
    // d falls by what was applied, not by what was asked for, so a slider stopped at 0 or 1000
    // leaves its part for the second loop.
    for (int32_t i = 0; i < kSliders && d != 0.0f; ++i)
        if (!moved[i])
            d -= AdjustSlider(i, share);
    for (int32_t i = 0; i < kSliders && d != 0.0f; ++i)
        if (moved[i] && !held[i])
            d -= AdjustSlider(i, d);
}

// Takes slider input, rebalances the five and sends the budget once a day if something changed. It
// does nothing at all where production is not allowed.
void CProductionWindow::HandleSliders(CKVEvent* event, int32_t& r)
{
    if (!PwProductionAllowed())
        return;
    bool moved[5] = {}, held[5] = {};
    for (int32_t i = 0; i < kSliders; ++i) {
        CSlider* s = sliders[i];
        // Cleared before the event so that changed speaks of this event alone. When the event was
        // already taken the slider is not offered it and counts as unmoved.
        s->changed = 0;
        if (r == 0)
            r = s->HandleEvent(event);
        moved[i] = s->changed != 0;
        held[i] = s->knob->IsDown();
        // A move with the knob still held does not mark the budget, so a half-finished drag is not
        // taken for a decision.
        if (moved[i] && !held[i])
            budget_changed = 1;
        if (held[i])
            knob_held = 1;
    }
    BalanceSliders(moved, held);
    // Changes are gathered and sent with the day's timer event rather than at each step. With a
    // knob held at that moment the flag stays set, and the sending waits for a later day.
    if (budget_changed && event && event->GetType() == _CKVEVT_TIMER_DAY_ && !knob_held) {
        budget_changed = 0;
        SendBudget();
    }
}

// Handles whichever of the three lower panels is open. The queue returns early; the unit and
// building panels share the start, close, count and run buttons.
void CProductionWindow::HandleOrderPanel(CKVEvent* event, int32_t& r)
{
    if (queue_panel) {
        // Checked before the event is passed on, so a click falls on rows that match the queue.
        if (QueueListStale())
            RefillQueueList();
        if (r == 0)
            r = queue_list->HandleEvent(event);
        return;
    }
    if (unit_panel && r == 0)
        r = model_list->HandleEvent(event);
    // Start and close are both offered the event before either result is used, which also clears
    // their click flags on the paths that return early.
    const bool start = PwOffer(start_button, event, r);
    const bool close = PwOffer(close_button, event, r);
    if (close) {
        ShowQueuePanel();
        return;
    }
    if (unit_panel) {
        // Boxes must be in place, with the right state, before they are offered the event and
        // compared below.
        PlaceBrigadeBoxes();
        for (int32_t t = 1; t < kBrigadeSlots; ++t) {
            CButton* box = brigade_boxes[t];
            if (!box || box->x <= -1000 || box->disabled)
                continue;
            const bool before = box->IsDown();
            if (r == 0)
                r = box->HandleEvent(event);
            if (box->IsDown() != before)
                ticked_by_type[t] = box->IsDown() ? 1 : 0;
        }
    }
    if (start) {
        // The panel decides the order before the queue panel replaces it.
        const bool buildings = building_panel && !unit_panel;
        // This clears building_panel and unit_panel, hence the copy made above. The order itself
        // uses the selected row, the ticks and the building category, which the switch leaves
        // untouched.
        ShowQueuePanel();
        if (buildings)
            OrderBuildings();
        else
            OrderUnits();
        return;
    }
    // The buttons stop at the ends of the range 1 to 99. The ceiling for reactors and rocket sites
    // can only disable the plus buttons further.
    PwEnableIf(count_minus, count > 1);
    PwEnableIf(count_plus, count <= 98);
    PwEnableIf(runs_minus, runs > 1);
    PwEnableIf(runs_plus, runs <= 98);
    const int32_t cap = BuildingCap();
    if (cap >= 0) {
        // Looks one step ahead with the other number unchanged. With a ceiling of 5, count 2 and
        // runs 2 the total is 4, but one more in the count makes 6, so its plus is disabled.
        if (count * runs >= cap || (count + 1) * runs > cap)
            PwEnableIf(count_plus, false);
        if (count * runs >= cap || count * (runs + 1) > cap)
            PwEnableIf(runs_plus, false);
    }
    if (PwOffer(count_plus, event, r))
        StepOrderValue(count, true);
    if (PwOffer(count_minus, event, r))
        StepOrderValue(count, false);
    if (PwOffer(runs_plus, event, r))
        StepOrderValue(runs, true);
    if (PwOffer(runs_minus, event, r))
        StepOrderValue(runs, false);
    if (unit_panel) {
        auto* row = dynamic_cast<CModelRow*>(model_list->selected);
        // The ticks belong to the model they were made for. Another row clears them, since the new
        // division type may allow other brigades or fewer of them.
        if (row && (row->type != shown_type || row->model != shown_model || int32_t(row->brigade) != shown_brigade)) {
            shown_type = row->type;
            shown_model = row->model;
            shown_brigade = row->brigade;
            std::fill(std::begin(ticked_by_type), std::end(ticked_by_type), uint8_t(0));
        }
    }
}

// Gives the event to the controls in order until one returns something other than 0. The upkeep in
// between, such as refilling lists and enabling plates, runs even for an event already taken.
int32_t CProductionWindow::HandleEvent(CKVEvent* event)
{
    if (!owner || !event)
        return 0;
    int32_t r = 0;
    if (!automation_window)
        HandleAutoButtons(event, r);
    // The pop-up first; one that asks to close is deleted after its handler has returned.
    if (r == 0 && automation_window) {
        automation_window->SetPosition(PwLargeLayout() ? 660 : 616, 96);
        r = automation_window->HandleEvent(event);
        // The pop-up's 1 asks for closing. It is replaced by 3, so the caller does not take it as
        // a request of this page, while the controls below still see the event as used.
        if (r == 1) {
            ClosePopups();
            r = 3;
        }
    }
    if (r == 0 && convoys_window) {
        convoys_window->SetPosition(PwLargeLayout() ? 660 : 616, 96);
        r = convoys_window->HandleEvent(event);
        if (r == 1) {
            ClosePopups();
            r = 3;
        }
    }
    // Refilled before the list gets the event, by the same province walk that builds the rows.
    if (CountDepotRows() != depot_list->GetCount())
        RefillDepotList();
    if (r == 0)
        r = depot_list->HandleEvent(event);
    // Comes before the plates are offered the event, because PwOffer refuses a disabled button and
    // the permissions may have changed since the last call.
    UpdatePlates();
    int32_t chosenUnit = -1;
    // Land, naval, air, brigades, in this order.
    const int32_t unitOrder[4][2] = {{0, 0}, {2, 2}, {1, 1}, {3, 3}};
    for (const auto& pair : unitOrder) {
        // The first number of a pair picks the button, with 3 standing for the brigade plate among
        // the medium ones; the second is the category for OpenUnitPanel.
        CButton* plate = pair[0] == 3 ? medium_plates[0] : large_plates[pair[0]];
        if (PwOffer(plate, event, r))
            chosenUnit = pair[1];
    }
    // The button is offered the event before the automation window is tested, so its click flag is
    // cleared either way. While that window is open the click has no further effect.
    if (PwOffer(convoys_button, event, r) && !automation_window) {
        ClosePopups();
        convoys_window = new CConvoysWindow();
        convoys_window->SetPosition(PwLargeLayout() ? 660 : 616, 96);
    }
    if (PwOffer(auto_button, event, r)) {
        ClosePopups();
        // Created without a position; the next event or drawing places it before it is used.
        automation_window = new CAutomationWindow();
    }
    CButton* buildingPlates[8] = {medium_plates[2], medium_plates[1], small_plates[0], small_plates[1],
                                  small_plates[2],  small_plates[3],  small_plates[5], small_plates[4]};
    int32_t chosenBuilding = -1;
    for (int32_t i = 0; i < 8; ++i)
        if (PwOffer(buildingPlates[i], event, r))
            chosenBuilding = PwkBuildingCategories[i].category;
    // The panel is opened after all plates had their turn and before HandleOrderPanel, which then
    // works on the new panel in this same call.
    if (chosenUnit >= 0)
        OpenUnitPanel(chosenUnit);
    else if (chosenBuilding >= 0)
        SelectBuildingCategory(chosenBuilding);
    HandleOrderPanel(event, r);
    bool treatiesStale = false;
    // A treaty that ended while another was signed leaves the count equal, so rows whose agreement
    // is gone are looked for as well.
    for (auto* n = trade_list->head; n && !treatiesStale; n = n->next)
        treatiesStale = !static_cast<CTradeAgreementRow*>(n->value)->GetAgreement();
    if (treatiesStale || CountQualifyingTreaties() != trade_list->GetCount())
        RefillTradeAgreementList();
    if (owner->convoys.GetCount() != convoy_list->GetCount())
        RefillConvoyList();
    if (r == 0)
        r = trade_list->HandleEvent(event);
    if (r == 0)
        r = convoy_list->HandleEvent(event);
    HandleSliders(event, r);
    // knob_held applies to a single event. HandleSliders sets it again if a knob is still down.
    knob_held = 0;
    if (r == 0)
        r = CSidebarWindow::HandleEvent(event);
    return r;
}

// --- Drawing ---

int32_t CProductionWindow::RightColumnX() const { return PwLargeLayout() ? 644 : 600; }

void CProductionWindow::DrawPlates()
{
    CBitmapFont* font = CFontRegistry::GetFont(PwkFont);
    (void)font;
    for (int32_t i = 0; i < 3; ++i) {
        // Three wide columns of 160 pixels, and below them six small plates of 80, so that both
        // rows cover the same width.
        large_plates[i]->SetPosition(72 + 160 * i, 104);
        large_plates[i]->Draw(0);
        medium_plates[i]->SetPosition(72 + 160 * i, 138);
        medium_plates[i]->Draw(0);
    }
    for (int32_t i = 0; i < 6; ++i) {
        small_plates[i]->SetPosition(72 + 80 * i, 172);
        small_plates[i]->Draw(0);
    }
}

void CProductionWindow::DrawUnitPanel()
{
    // Done before anything is painted, as the date, costs and light further down read the fields
    // it fills, and count or runs may have changed since.
    UpdateUnitOrder();
    CBitmapFont* font = CFontRegistry::GetFont(PwkFont);
    CBitmapFont* big = CFontRegistry::GetFont(PwkBigFont);
    if (!font)
        return;
    CImage* back = CScreen::backBuffer;
    const uint16_t white = RgbToPixel16(255, 255, 255);
    unit_background->DrawAt(72, 220);
    model_list->SetPosition(80, 228);
    model_list->Draw(0);
    preview_frame->DrawAt(330, 228);
    model_picture->DrawAt(336, 234);
    // Repeated here because the boxes depend on division_type, which the update above may have
    // changed with the selection.
    PlaceBrigadeBoxes();
    const uint32_t dt = uint32_t(division_type);
    const int32_t slots = unit_category != 3 && dt < uint32_t(kUnitTypeSlots) ? MaxAllowedBrigades[dt] : 0;
    bool anyBox = false;
    for (int32_t t = 1; t < kBrigadeSlots; ++t)
        if (brigade_boxes[t] && brigade_boxes[t]->x > -1000) {
            anyBox = true;
            brigade_icons[t]->Draw(0);
            brigade_boxes[t]->Draw(0);
        }
    char text[256];
    if (slots > 0) {
        static const char* const kExtra[3] = {"EXTRA_LAND", "EXTRA_AIR", "EXTRA_NAVAL"};
        FormatText(text, sizeof text, TextDB.GetText(kExtra[std::clamp(unit_category, 0, 2)]), slots);
        font->DrawText(text, 80, 382, back, white);
        if (!anyBox) {
            font->DrawText(TextDB.GetText("EXTRA_DONT_HAVE1"), 80, 402, back, RgbToPixel16(208, 232, 248));
            font->DrawText(TextDB.GetText("EXTRA_DONT_HAVE2"), 80, 418, back, RgbToPixel16(208, 232, 248));
        }
    }
    font->DrawText(TextDB.GetText("PRODIW_COUNT"), 80, 450, back, white);
    font->DrawText(TextDB.GetText("PRODIW_RUNS"), 200, 450, back, white);
    count_minus->SetPosition(80, 470);
    count_plus->SetPosition(160, 470);
    runs_minus->SetPosition(200, 470);
    runs_plus->SetPosition(280, 470);
    for (CButton* b : {count_minus, count_plus, runs_minus, runs_plus})
        b->Draw(0);
    if (big) {
        std::snprintf(text, sizeof text, "%d", count);
        big->DrawTextCentered(text, 130, 470, back, white);
        std::snprintf(text, sizeof text, "%d", runs);
        big->DrawTextCentered(text, 250, 470, back, white);
    }
    font->DrawText(PwDrawFormat(text, sizeof text, "PRODIW_DATE", double(days)), 330, 450, back, white);
    font->DrawText(PwDrawFormat(text, sizeof text, "PRODIW_ICCOST", double(float(runs) * daily_ic)), 330, 466, back,
                   white);
    font->DrawText(PwDrawFormat(text, sizeof text, "PRODIW_MPCOST", double(float(count * runs) * unit_manpower)), 330,
                   482, back, white);
    // Counts the units of this same type and model still to come from the queue: an item of size 5
    // with 2 done adds 3. The casts tell brigade orders from division orders, and the category
    // decides which kind is compared.
    int32_t already = 0;
    if (owner)
        for (auto* n = owner->production_queue.head; n; n = n->next) {
            const CDevelopment* item = n->value;
            if (!item || n->removed)
                continue;
            const auto* d = dynamic_cast<const CDivisionDevelopment*>(item);
            const auto* b = dynamic_cast<const CBrigadeDevelopment*>(item);
            if ((unit_category == 3 && b && int32_t(b->brigade_type) == brigade_type && b->brigade_model == model) ||
                (unit_category != 3 && d && int32_t(d->division_type) == division_type && d->division_model == model))
                already += item->size - item->done;
        }
    FormatText(text, sizeof text, TextDB.GetText("ALREADY_UNDERDEV"), already);
    font->DrawText(text, 330, 498, back, white);
    status_lights[OrderLight()]->DrawAt(520, 450);
    start_button->SetPosition(80, 620);
    close_button->SetPosition(220, 620);
    start_button->Draw(0);
    close_button->Draw(0);
}

void CProductionWindow::DrawBuildingPanel()
{
    CBitmapFont* font = CFontRegistry::GetFont(PwkFont);
    CBitmapFont* big = CFontRegistry::GetFont(PwkBigFont);
    const PwBuildingPlate* row = PwCategoryRow(building_category);
    if (!font || !owner)
        return;
    CImage* back = CScreen::backBuffer;
    const uint16_t white = RgbToPixel16(255, 255, 255);
    building_background->DrawAt(72, 220);
    building_picture->DrawAt(80, 228);
    // Stores the figures in the same fields the unit panel uses. That has to happen before the
    // light is drawn, as OrderLight reads daily_ic and unit_manpower.
    if (row && row->building > 0) {
        days = owner->GetBuildingBuildTime(row->building, count);
        daily_ic = owner->GetBuildingBuildCost(row->building);
        unit_manpower = GetBuildingManpower(row->building);
    } else if (row) {
        const int32_t kind = row->building == -1 ? 0 : 1;
        days = owner->GetConvoyBuildTime(kind, count);
        daily_ic = owner->GetConvoyBuildCost(kind);
        unit_manpower = GetConvoyManpower(kind);
    }
    char text[256];
    font->DrawText(TextDB.GetText("PRODIW_COUNT"), 80, 450, back, white);
    font->DrawText(TextDB.GetText("PRODIW_RUNS"), 200, 450, back, white);
    count_minus->SetPosition(80, 470);
    count_plus->SetPosition(160, 470);
    runs_minus->SetPosition(200, 470);
    runs_plus->SetPosition(280, 470);
    for (CButton* b : {count_minus, count_plus, runs_minus, runs_plus})
        b->Draw(0);
    if (big) {
        std::snprintf(text, sizeof text, "%d", count);
        big->DrawTextCentered(text, 130, 470, back, white);
        std::snprintf(text, sizeof text, "%d", runs);
        big->DrawTextCentered(text, 250, 470, back, white);
    }
    font->DrawText(PwDrawFormat(text, sizeof text, "PRODIW_DATE", double(days)), 330, 450, back, white);
    font->DrawText(PwDrawFormat(text, sizeof text, "PRODIW_ICCOST", double(float(runs) * daily_ic)), 330, 466, back,
                   white);
    font->DrawText(PwDrawFormat(text, sizeof text, "PRODIW_MPCOST", double(float(count * runs) * unit_manpower)), 330,
                   482, back, white);
    status_lights[OrderLight()]->DrawAt(520, 450);
    start_button->SetPosition(80, 620);
    close_button->SetPosition(220, 620);
    start_button->Draw(0);
    close_button->Draw(0);
}

// Turns the day's missing supplies into the IC needed to make them, for the figure beside the
// supplies slider.
float CProductionWindow::SuppliesNeedIC() const
{
    if (!owner)
        return 0.0f;
    const CCountry& k = *owner;
    // The day's need less what comes in without IC: trade, the off-map offer, puppets and their convoys.
    const float need = StartupPeriodFlag ? k.GetSuppliesExpenseForecast() : k.GetDailySupplyNeed();
    // Supplies sold are added, since they have to be made too. A need of 46 with 10 bought, 5
    // offered, 3 from puppets, 2 by convoy and 4 sold leaves 46 - 20 + 4 = 30.
    const float gap = need - k.GetLine(CCountry::kLineTradeIn, kResourceSupplies) -
                      k.free_resources.GetResource(kResourceSupplies) -
                      k.GetLine(CCountry::kLineFromPuppets, kResourceSupplies) -
                      k.GetLine(CCountry::kLineConvoyedFromPuppets, kResourceSupplies) +
                      k.GetLine(CCountry::kLineTradeOut, kResourceSupplies);
    // The output with the full share of IC, held to 1 or more so that the division below cannot be
    // by zero.
    const float perIC = std::max(owner->GetSuppliesFromIC(1.0f, false), 1.0f);
    // A surplus counts as no need. With 100 IC making 300 supplies, a gap of 30 takes 100 * 30 /
    // 300 = 10 IC.
    return float(owner->GetIC()) * std::max(0.0f, gap) / perIC;
}

void CProductionWindow::DrawBudgetPanel()
{
    CBitmapFont* font = CFontRegistry::GetFont(PwkFont);
    CBitmapFont* big = CFontRegistry::GetFont(PwkBigFont);
    if (!font || !owner)
        return;
    CImage* back = CScreen::backBuffer;
    const int32_t x0 = RightColumnX();
    const float ic = float(owner->GetIC());
    // In slider order and in IC. The second value was counted by CountOrderedBuildings earlier in
    // the same Draw.
    const float needs[5] = {owner->GetConsumerGoodsDemand() * ic, queue_daily_ic, SuppliesNeedIC(),
                            owner->reinforce_ic_need, owner->upgrade_ic_need};
    auto_sliders_button->SetPosition(x0, 446);
    auto_sliders_button->Draw(0);
    for (int32_t i = 0; i < kSliders; ++i) {
        const int32_t y = 470 + 42 * i;
        priority_buttons[i]->SetPosition(x0, y + 16);
        include_buttons[i]->SetPosition(x0 + 16, y + 16);
        sliders[i]->SetPosition(x0 + 36, y + 18);
        priority_buttons[i]->Draw(0);
        include_buttons[i]->Draw(0);
        sliders[i]->Draw(0);
        font->DrawText(TextDB.GetText(PwkSliderLabels[i]), x0, y, back, RgbToPixel16(255, 189, 0));
        char text[128];
        FormatText(text, sizeof text, TextDB.GetText("PROD_NEED"), double(needs[i]));
        font->DrawText(text, x0 + 130, y, back, RgbToPixel16(255, 255, 255));
        // The IC a slider gives: 80 IC at 250 are 20.00. The figure turns red when the need is
        // greater.
        const float amount = ic * sliders[i]->value * 0.001f;
        std::snprintf(text, sizeof text, "%.2f", double(amount));
        const bool short_ = needs[i] > amount;
        if (big)
            big->DrawTextRight(text, x0 + 250, y + 14, back,
                               short_ ? RgbToPixel16(196, 22, 28) : RgbToPixel16(255, 255, 255));
    }
    energy_to_oil_button->SetPosition(x0 + 120, 446);
    energy_to_oil_button->Draw(0);
}

void CProductionWindow::DrawResourcePanel()
{
    CBitmapFont* font = CFontRegistry::GetFont(PwkFont);
    if (!font || !owner)
        return;
    CImage* back = CScreen::backBuffer;
    static const char* const kNames[8] = {"RESOURCE_ENERGY", "RESOURCE_METAL",  "RESOURCE_RARE_MATERIALS",
                                          "RESOURCE_OIL",    "RESOURCE_SUPPLY", "RESOURCE_MONEY",
                                          "RESOURCE_MANPOWER", "RESOURCE_IC"};
    // The first five names as resource numbers, in the same order. Rows 5 to 7, money, manpower
    // and IC, come from other sources and have formats of their own.
    static const int32_t kGoods[5] = {kResourceEnergy, kResourceMetal, kResourceRareMaterials, kResourceOil,
                                      kResourceSupplies};
    const int32_t x0 = RightColumnX() + 270;
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t y = 470 + 24 * i;
        resource_icons[i]->DrawAt(x0, y);
        font->DrawText(TextDB.GetText(kNames[i]), x0 + 20, y, back, RgbToPixel16(255, 255, 255));
        char text[96];
        // Stock, then the daily change with its sign: 120 in stock gaining 3.5 a day reads "120
        // (+3.5)".
        if (i < 5)
            std::snprintf(text, sizeof text, "%.0f (%+.1f)", double(owner->GetStockpile(kGoods[i])),
                          double(owner->GetDailyNet(kGoods[i])));
        else if (i == 5)
            std::snprintf(text, sizeof text, "%.2f (%+.2f)", double(owner->GetStockpile(kResourceMoney)),
                          double(owner->GetDailyNet(kResourceMoney)));
        else if (i == 6)
            std::snprintf(text, sizeof text, "%.2f (%+.2f)", double(owner->manpower),
                          double(owner->GetDailyManpowerGrowth()));
        else
            std::snprintf(text, sizeof text, "%d/%d/%d", owner->GetAvailableIC(), owner->GetIC(),
                          int32_t(owner->base_ic));
        font->DrawText(text, x0 + 20, y + 11, back, RgbToPixel16(255, 255, 255));
    }
}

void CProductionWindow::DrawRightColumn()
{
    CBitmapFont* font = CFontRegistry::GetFont(PwkFont);
    CBitmapFont* bold = CFontRegistry::GetFont(PwkBoldFont);
    if (!font || !owner)
        return;
    CImage* back = CScreen::backBuffer;
    const int32_t x0 = RightColumnX();
    const int32_t top = PwLargeLayout() ? 122 : 140;
    // Makes room for the taller trade list. In the large layout it ends at 122 + 168 = 290 and the
    // button below stands at 122 + 104 + 70 = 296; in the small one the numbers are 236 and 244.
    const int32_t below = PwLargeLayout() ? 70 : 0;
    const uint16_t white = RgbToPixel16(255, 255, 255), black = RgbToPixel16(0, 0, 0);
    font->DrawText(TextDB.GetText("RODIW_TA1"), x0, top - 24, back, white);
    font->DrawText(TextDB.GetText("RODIW_TA2"), x0 + 148, top - 24, back, white);
    font->DrawText(TextDB.GetText("RODIW_TA3"), x0 + 220, top - 24, back, white);
    trade_list->SetPosition(x0, top);
    trade_list->Draw(0);
    auto_button->SetPosition(x0, top + 104 + below);
    auto_button->Draw(0);
    const int32_t barY = top + 132 + below;
    convoys_button->SetPosition(x0, barY);
    convoys_button->Draw(0);
    font->DrawText(TextDB.GetText("PRODIW_CONVOY"), x0 + 4, barY + 2, back, black);
    if (bold) {
        char text[32];
        std::snprintf(text, sizeof text, "%d", int32_t(owner->transport_pool));
        bold->DrawText(text, x0 + 88, barY + 2, back, black);
        std::snprintf(text, sizeof text, "%d", int32_t(owner->escort_pool));
        bold->DrawText(text, x0 + 144, barY + 2, back, black);
    }
    convoy_list->SetPosition(x0, barY + 22);
    convoy_list->Draw(0);
    font->DrawText(TextDB.GetText("PRODIW_SUDEP"), x0 + 170, barY + 2, back, white);
    depot_list->SetPosition(x0 + 170, barY + 22);
    depot_list->Draw(0);
}

int32_t CProductionWindow::Draw(int32_t argument)
{
    (void)argument;
    if (PwLargeLayout())
        background->SetPosition(0, 68);
    else
        background->SetPosition(56, 96);
    background->Draw(0);
    // Must run before the panels, which show its figures, and it runs with any panel open, so the
    // budget's queue need stays current.
    CountOrderedBuildings();
    DrawPlates();
    if (queue_panel) {
        queue_list->SetPosition(ProductionLinesOn() ? 66 : 72, 220);
        queue_list->Draw(0);
    } else if (building_panel) {
        DrawBuildingPanel();
    } else {
        DrawUnitPanel();
    }
    DrawBudgetPanel();
    DrawResourcePanel();
    DrawRightColumn();
    // The overlay goes over the finished page but under the pop-ups, so an open window stays
    // readable where production is not allowed.
    if (!PwProductionAllowed()) {
        overlay->SetPosition(background->x, background->y);
        overlay->Draw(0);
    }
    if (automation_window) {
        automation_window->SetPosition(PwLargeLayout() ? 660 : 616, 96);
        automation_window->Draw(0);
    }
    if (convoys_window) {
        convoys_window->SetPosition(PwLargeLayout() ? 660 : 616, 96);
        convoys_window->Draw(0);
    }
    return 0;
}

// --- Tooltips ---

const char* CProductionWindow::GetSliderText(int32_t i)
{
    // One static buffer for all five texts: the returned pointer stays valid, but the next call
    // overwrites what it points to.
    static char buffer[512];
    buffer[0] = 0;
    if (!owner || i < 0 || i >= kSliders)
        return buffer;
    const float s = sliders[i]->value * 0.001f;
    const float ic = float(owner->GetIC());
    const CCountry& k = *owner;
    const float textSwitch = GameConstants.trade.value[19];
    // The share of a need met at s, in percent; a need of nothing is met whole.
    auto percent = [&](float need) { return need > 0.0f ? double(100.0f * ic * s / need) : 100.0; };
    switch (i) {
    case 0: {
        const float goods = k.GetConsumerGoodsOutput(s);
        const float spies = k.GetSpyUpkeep();
        // The money expense with trade, convoys and spies taken out, since trade and spies get
        // figures of their own. An expense of 10 with 2 traded, 1 by convoy and 3 for spies leaves
        // 4.
        const float fixed = k.GetDailyExpense(kResourceMoney) - k.GetLine(CCountry::kLineTradeOut, kResourceMoney) -
                            k.GetLine(CCountry::kLineConvoyOut, kResourceMoney) - spies;
        const float traded = k.GetLine(CCountry::kLineTradeIn, kResourceMoney) -
                             k.GetLine(CCountry::kLineTradeOut, kResourceMoney);
        const float dissent = k.GetDissentChangeForShare(s);
        // With goods of 12, fixed costs of 4, spies 3 and a trade gain of 3, the balance is 8.
        // Costs are passed to the text as negative numbers, so they read as losses.
        const float balance = goods - fixed - spies + traded;
        // The thresholds differ by slider: at a setting of 1 the supplies text already shows the
        // puppets' share, while this one needs more than 1. The number and order of the values
        // must fit the chosen text.
        if (textSwitch > 1.0f) {
            const float puppets = k.GetLine(CCountry::kLineFromPuppets, kResourceMoney);
            FormatText(buffer, sizeof buffer, TextDB.GetText("DEL_SLIDER_CONSUMER3"), double(balance + puppets),
                       double(goods), double(-fixed), double(-spies), double(traded), double(puppets), double(dissent));
        } else {
            FormatText(buffer, sizeof buffer, TextDB.GetText("DEL_SLIDER_CONSUMER"), double(balance), double(goods),
                       double(-fixed), double(-spies), double(traded), double(dissent));
        }
        break;
    }
    case 1:
        FormatText(buffer, sizeof buffer, TextDB.GetText("DEL_SLIDER_PRODUCTION"),
                   percent(owner->GetProductionQueueIC()));
        break;
    case 2: {
        const float made = owner->GetSuppliesFromIC(s, false);
        const float in = k.GetLine(CCountry::kLineTradeIn, kResourceSupplies);
        const float out = k.GetLine(CCountry::kLineTradeOut, kResourceSupplies);
        const float need = k.GetDailySupplyNeed();
        if (textSwitch > 0.0f) {
            const float shown = StartupPeriodFlag ? k.GetSuppliesExpenseForecast() : need - out;
            FormatText(buffer, sizeof buffer, TextDB.GetText("DEL_SLIDER_SUPPLIES3"), double(made), double(shown),
                       double(in), double(out), double(k.GetLine(CCountry::kLineFromPuppets, kResourceSupplies)),
                       double(k.GetLine(CCountry::kLineConvoyedFromPuppets, kResourceSupplies)));
        } else {
            FormatText(buffer, sizeof buffer, TextDB.GetText("DEL_SLIDER_SUPPLIES2"), double(made), double(need - out),
                       double(in), double(out));
        }
        break;
    }
    case 3:
        FormatText(buffer, sizeof buffer, TextDB.GetText("DEL_SLIDER_REINFORCEMENT"), percent(k.reinforce_ic_need),
                   double(k.reinforce_manpower_need));
        break;
    default:
        FormatText(buffer, sizeof buffer, TextDB.GetText("DEL_SLIDER_UPGRADE"), percent(k.upgrade_ic_need),
                   k.upgrade_divisions, k.upgrade_brigades);
        break;
    }
    return buffer;
}

// Opens the context menu of a trade agreement and returns 1, or 0 if there is none under the
// point. It stays quiet while a pop-up is open.
int32_t CProductionWindow::OnRightClick(int32_t px, int32_t py)
{
    if (convoys_window || automation_window || !owner || !trade_list->ContainsPoint(px, py))
        return 0;
    CTradeAgreementRow* row = nullptr;
    // Rows scrolled out of view are ruled out by their top edge, since the point test of a row
    // alone says nothing of the list's bounds.
    for (auto* n = trade_list->head; n && !row; n = n->next)
        if (n->value->y >= trade_list->y && n->value->y < trade_list->y + trade_list->height &&
            n->value->ContainsPoint(px, py))
            row = dynamic_cast<CTradeAgreementRow*>(n->value);
    // The row may have outlived its agreement, in which case no menu is made.
    const CTreaty* treaty = row ? row->GetAgreement() : nullptr;
    if (!treaty)
        return 0;
    const uint32_t me = owner->GetIndex();
    // The partner is the side that is not this country, whichever place it has in the treaty.
    const uint32_t other = treaty->GetFirstCountry() == me ? treaty->GetSecondCountry() : treaty->GetFirstCountry();
    auto* menu = new CPopupMenuList();
    const CGameDate* now = GetCurrentGameDate();
    // Cancelling is listed only if the agreement can be cancelled on the current date; whether the
    // entry can be chosen is a second question, put to the country.
    if (now && IsCancellableTradeAgreement(*treaty, me, other, *now))
        menu->AddItem(27, TextDB.GetText("RCDM_CANCEL_TRADE_AGREEMENT"),
                      owner->CanPerformDiploAction(22, 0, other, treaty->GetId()), 0);
    // Static, so the text is still there after this call has returned and the menu is on the
    // screen.
    static char merge[256];
    const CCountry* partner = GetCountry(other);
    FormatText(merge, sizeof merge, TextDB.GetText("RCDM_MERGE_TRADE_AGREEMENT"), partner ? partner->GetName() : "");
    menu->AddItem(28, merge, true, 0);
    menu->AddItem(29, TextDB.GetText("RCDM_MERGE_TRADE_AGREEMENT_ALL"), true, 0);
    owner->ShowContextMenu(menu, 0, treaty->GetId());
    return 1;
}

// True over a plate that is off because of the province building rule alone. A building the
// country could not build anyway is left to the other message at the end of GetTooltipText2.
bool CProductionWindow::OverRuledPlate(int32_t px, int32_t py)
{
    const int32_t rule = PwProvinceBuildingRule();
    if ((rule != 1 && rule != 2) || !owner)
        return false;
    CButton* plates[8] = {medium_plates[2], medium_plates[1], small_plates[0], small_plates[1],
                          small_plates[2],  small_plates[3],  small_plates[5], small_plates[4]};
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t b = PwkBuildingCategories[i].building;
        const bool ruled = b == 9 || b == 10 || b == 7 || b == 6 || (rule == 2 && (b == 8 || b == 4));
        if (ruled && owner->CanBuildBuilding(b, 0) && plates[i]->HitTestPixel(px, py))
            return true;
    }
    return false;
}

// Builds the tooltip for the unit panel's brigade boxes, icons and model picture. longText asks
// for the description instead of the figures. Null means no text here, and the callers then go on
// to other sources or give none.
const char* CProductionWindow::GetUnitPanelTooltip(int32_t px, int32_t py, bool longText)
{
    static char buffer[768];
    buffer[0] = 0;
    if (queue_panel || building_panel || !owner)
        return nullptr;
    // A type's name block: "type\nmodel (short-number)"; a name the database lacks stays empty.
    auto named = [](const char* text) { return text ? text : ""; };
    // Models are counted from 0 inside and from 1 in the text, so index 2 is shown as 3.
    auto nameBlock = [this, named](bool brigade, int32_t type, int32_t modelIndex) {
        if (brigade)
            FormatText(buffer, sizeof buffer, "%s\n%s (%s-%d)", named(GetBrigadeTypeName(type)),
                       named(owner->GetBrigadeModelName(uint32_t(type), int16_t(modelIndex))),
                       named(GetBrigadeTypeShortName(type)), modelIndex + 1);
        else
            FormatText(buffer, sizeof buffer, "%s\n%s (%s-%d)", named(GetDivisionTypeName(type)),
                       named(owner->GetDivisionModelName(uint32_t(type), int16_t(modelIndex))),
                       named(GetDivisionTypeShortName(type)), modelIndex + 1);
        return buffer;
    };
    const bool equipmentRules = GameConstants.mod.integer[7] >= 2;
    auto append = [](const char* text) {
        // The limit is the room left in the buffer less one for the closing zero, so a long text
        // is cut off rather than written past the end.
        if (text)
            std::strncat(buffer, text, sizeof buffer - std::strlen(buffer) - 1);
    };
    // The equipment of a division type (or none) with up to five brigades; the division's strength cap.
    auto equipment = [this](int32_t divisionType, int32_t divisionModel, const uint32_t types[5], const int32_t models[5]) {
        EquipmentListBrigade slots[5];
        for (int32_t i = 0; i < 5; ++i) {
            // Type 0 is an empty place and is passed on as 140. The cast happens only for a real
            // type.
            slots[i].type = types[i] > 0 ? int32_t(types[i]) : 140;
            slots[i].model = models[i];
        }
        // A call without a division type falls outside the table and uses a cap of 100 instead of
        // reading past the array.
        const float cap = divisionType >= 0 && divisionType < kUnitTypeSlots ? owner->strength_cap[divisionType] : 100.0f;
        return GetModelEquipmentListText(divisionType, divisionModel, cap, slots);
    };
    if (unit_category != 3)
        for (int32_t t = 1; t < kBrigadeSlots && t < BrigadeTypeCount; ++t) {
            const bool overBox = brigade_boxes[t] && brigade_boxes[t]->HitTestPixel(px, py);
            const bool overIcon = brigade_icons[t] && brigade_icons[t]->HitTestPixel(px, py);
            if (!overBox && !overIcon)
                continue;
            if (longText)
                return overBox ? GetBrigadeTypeDesc(t) : nullptr;
            const int32_t latest = owner->GetLatestBrigadeModel(uint32_t(t));
            nameBlock(true, t, latest);
            const uint32_t types[5] = {uint32_t(t), 0, 0, 0, 0};
            const int32_t models[5] = {latest, 0, 0, 0, 0};
            // The icon gives equipment and full figures, the box below it the name and, by the
            // rules setting, the equipment.
            if (overIcon) {
                append("\n");
                append(equipment(kNoDivisionType, 0, types, models));
                // The returned string is a temporary that lasts to the end of this statement;
                // append copies it in time.
                append(owner->GetBrigadeTypeTooltip(uint32_t(t), int16_t(latest), 2).c_str());
            } else if (equipmentRules) {
                append(equipment(kNoDivisionType, 0, types, models));
            }
            return buffer;
        }
    if (!model_picture->HitTestRect(px, py) || !model_list->selected)
        return nullptr;
    const auto* row = static_cast<const CModelRow*>(model_list->selected);
    if (longText)
        return row->brigade ? GetBrigadeTypeDesc(row->type) : GetDivisionTypeDesc(row->type);
    nameBlock(row->brigade != 0, row->type, row->model);
    append("\n");
    uint32_t types[5] = {};
    int32_t models[5] = {};
    if (row->brigade) {
        types[0] = uint32_t(row->type);
        models[0] = row->model;
        if (equipmentRules)
            append(equipment(kNoDivisionType, 0, types, models));
        append(owner->GetBrigadeTypeTooltip(uint32_t(row->type), int16_t(row->model), 2).c_str());
        return buffer;
    }
    // The division with the brigades ticked for it, the lowest types first, at most five.
    int32_t n = 0;
    // Picks the brigades as OrderUnits does, rising by type and at most five, so the tooltip
    // describes the division that would be ordered.
    for (int32_t t = 1; t < kBrigadeSlots && t < BrigadeTypeCount && n < 5; ++t)
        if (ticked_by_type[t]) {
            types[n] = uint32_t(t);
            models[n++] = owner->GetLatestBrigadeModel(uint32_t(t));
        }
    if (equipmentRules)
        append(equipment(row->type, row->model, types, models));
    if (n > 0)
        append(owner->GetDivisionTemplateTooltip(uint32_t(row->type), int16_t(row->model), types, models, 2).c_str());
    else
        append(owner->GetDivisionTypeTooltip(uint32_t(row->type), int16_t(row->model), 2).c_str());
    return buffer;
}

const char* CProductionWindow::GetTooltipText1(int32_t px, int32_t py)
{
    // The ruled plates come first, before the general message for forbidden production can answer
    // for them.
    if (OverRuledPlate(px, py))
        return TextDB.GetText("RULES_PROV_BUILD_DISABLED_IRO");
    if (convoys_window && convoys_window->HitTestPixel(px, py))
        return convoys_window->GetTooltipText(px, py);
    if (automation_window && automation_window->HitTestPixel(px, py))
        return automation_window->GetTooltipText(px, py);
    // Placed before the production test, so the button tells of the daily ships even where
    // production is not allowed.
    if (convoys_button->HitTestPixel(px, py)) {
        // The ships the country gets each day from off the map; nothing when it gets none.
        static char buffer[256];
        buffer[0] = 0;
        const float offMap[2] = {owner ? owner->daily_transports_increment : 0.0f,
                                 owner ? owner->daily_escorts_increment : 0.0f};
        static const char* const kKeys[2] = {"CIW_TRANSPORTS", "CIW_ESCORTS"};
        for (int32_t i = 0; i < 2; ++i) {
            if (offMap[i] == 0.0f)
                continue;
            char figure[96];
            FormatText(figure, sizeof figure, TextDB.GetText("RES_OFFMAP"), double(offMap[i]));
            // The second line is written behind the first, with the size reduced by what is used.
            // If one kind has no daily ships its line is left out.
            const size_t used = std::strlen(buffer);
            FormatText(buffer + used, sizeof buffer - used, "%s %s\n", TextDB.GetText(kKeys[i]), figure);
        }
        return buffer;
    }
    // With production off, only the convoy list still explains itself; other points give the
    // rule's message.
    if (!PwProductionAllowed())
        return convoy_list->ContainsPoint(px, py) ? convoy_list->GetTooltipText1(px, py)
                                                  : TextDB.GetText("RULES_PRO_DISABLED_IRO");
    for (CListBox* l : {trade_list, convoy_list})
        if (l->ContainsPoint(px, py))
            return l->GetTooltipText1(px, py);
    if (queue_panel && queue_list->ContainsPoint(px, py))
        return queue_list->GetTooltipText1(px, py);
    for (int32_t i = 0; i < kSliders; ++i) {
        if (sliders[i]->HitTestPixel(px, py))
            return GetSliderText(i);
        if (priority_buttons[i]->HitTestPixel(px, py) || include_buttons[i]->HitTestPixel(px, py)) {
            // The small buttons do nothing while the automatic sliders are off, so their tooltip
            // says so instead of explaining them.
            if (!PwWord(kUserConfigBudgetSlidersOffset))
                return TextDB.GetText("AUTOPRIODISABLED");
            if (priority_buttons[i]->HitTestPixel(px, py))
                return TextDB.GetText(PwkPriorityTooltips[i]);
            static char buffer[256];
            FormatText(buffer, sizeof buffer, TextDB.GetText("AUTOSLIDERENABLE_TOOLTIP"),
                       TextDB.GetText(PwkSliderLabels[i]));
            return buffer;
        }
    }
    if (auto_sliders_button->HitTestPixel(px, py))
        return TextDB.GetText("AUTOSLIDERS_TOOLTIP");
    if (energy_to_oil_button->HitTestPixel(px, py))
        return TextDB.GetText("AUTO_ENERGY_TO_OIL_CONVERSION_TOOLTIP");
    // The resource bar's slots of the panel's rows: energy, metal, rare materials, oil, supplies,
    // money, manpower, IC.
    static const int32_t kBarSlots[8] = {5, 1, 2, 0, 7, 3, 4, 6};
    for (int32_t i = 0; i < 8; ++i)
        if (resource_icons[i]->HitTestRect(px, py))
            return owner ? owner->GetResourceBarText(kBarSlots[i]) : nullptr;
    return GetUnitPanelTooltip(px, py, false);
}

const char* CProductionWindow::GetTooltipText2(int32_t px, int32_t py)
{
    if (OverRuledPlate(px, py))
        return TextDB.GetText("RULES_PROV_BUILD_DISABLED_DRO");
    if (!PwProductionAllowed()) {
        if (convoys_window && convoys_window->HitTestPixel(px, py))
            return convoys_window->GetTooltipDescription(px, py);
        if (convoy_list->ContainsPoint(px, py))
            return convoy_list->GetTooltipText1(px, py);
        if (convoys_button->HitTestPixel(px, py))
            return nullptr;
        return TextDB.GetText("RULES_PRO_DISABLED_DRO");
    }
    // A null result falls through to the pop-ups and lists below, which is why this function must
    // not return an empty text for a point it does not cover.
    if (const char* text = GetUnitPanelTooltip(px, py, true))
        return text;
    if (convoys_window && convoys_window->HitTestPixel(px, py))
        return convoys_window->GetTooltipDescription(px, py);
    if (automation_window && automation_window->HitTestPixel(px, py))
        return automation_window->GetTooltipDescription(px, py);
    if (queue_panel && queue_list->ContainsPoint(px, py))
        return queue_list->GetTooltipText2(px, py);
    if (trade_list->ContainsPoint(px, py))
        return trade_list->GetTooltipText2(px, py);
    for (int32_t i = 0; i < kSliders; ++i)
        if (sliders[i]->HitTestPixel(px, py))
            return TextDB.GetText(PwkSliderLongTexts[i]);
    if (convoy_list->ContainsPoint(px, py))
        return convoy_list->GetTooltipText2(px, py);
    CButton* plates[8] = {medium_plates[2], medium_plates[1], small_plates[0], small_plates[1],
                          small_plates[2],  small_plates[3],  small_plates[5], small_plates[4]};
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t b = PwkBuildingCategories[i].building;
        // The reverse of the test in OverRuledPlate: here the country itself cannot build the
        // type. Escorts and transports have negative codes and are left out.
        if (b > 0 && owner && !owner->CanBuildBuilding(b, 0) && plates[i]->HitTestPixel(px, py))
            return TextDB.GetText("IWP_NOT_ALLOWED");
    }
    return nullptr;
}

void RegisterProductionPage()
{
    // Registers the page's maker under number 15. The lambda captures nothing and returns a new
    // page for the given country.
    RegisterSidebarPageMaker(15, [](CHumanCountry* o) -> CSidebarWindow* { return new CProductionWindow(o); });
}
