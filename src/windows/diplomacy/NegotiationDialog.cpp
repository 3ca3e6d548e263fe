/*
 * Lets the player put together a trade with another country and shows the chance that it is
 * accepted. Two CNegotiationPanel objects hold the same pair of countries in opposite roles; each
 * lists what its own country can give, and a click moves a row between the available list and the
 * deal list, while goods are set by sliders. Each Draw of the dialog gathers both deal lists and
 * all sliders into one offer and has the player's country evaluate it. Rows hold pointers to both
 * lists, so the panel must outlive them, and a row taken out of play is queued and deleted after
 * the list has finished its event.
 */
#include "windows/diplomacy/NegotiationDialog.h"

#include <cstring>

#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "country/CountryTable.h"
#include "country/ResourceIndex.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/Technology.h"
#include "database/UnitDatabase.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "map/Province.h"
#include "ui/Button.h"
#include "ui/input/Slider.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

constexpr const char* kDealFont = "eurostilecond14.bmp";
constexpr const char* kDealBigFont = "eurostilecond24bold.bmp";
constexpr uint16_t kDealWhite = 0xFFFF;
uint16_t DealGrey() { return RgbToPixel16(190, 190, 190); }

// 0 stands for "no human country".
uint32_t DealPlayerId() { return HumanCountry ? HumanCountry->GetIndex() : 0; }

// Ids are checked against the table size, so a bad id gives null like an empty slot.
CCountry* DealCountry(uint32_t id) { return id < uint32_t(kCountryTableSize) ? CountryTable[id] : nullptr; }

/** Economy constants are compared exactly with 1 and 2: any other value is neither. */
bool DealEconomyIs(uint32_t index, float value) { return GlobalData.GetEconomyConstant(index) == value; }

/** Either country embargoes the other. */
bool DealTradeEmbargo(const CCountry& a, const CCountry& b)
{
    return a.HasTradeEmbargoAgainst(b.GetIndex()) || b.HasTradeEmbargoAgainst(a.GetIndex());
}
// An embargo in one direction is enough, so it closes the technology tab on both panels.
bool DealTechEmbargo(const CCountry& a, const CCountry& b)
{
    return a.HasTechEmbargoAgainst(b.GetIndex()) || b.HasTechEmbargoAgainst(a.GetIndex());
}

/** Allied, or one the other's puppet. */
bool DealCloseTies(const CCountry& own, const CCountry& other)
{
    return other.IsAlliedWith(own.GetIndex()) || MasterIdOf(&other) == own.GetIndex() ||
           MasterIdOf(&own) == other.GetIndex();
}

/** Items of the economy constant's kind may go from own to other. */
bool DealPermitted(uint32_t constant, const CCountry& own, const CCountry& other)
{
    // With the constant at 1 just the human player's panel may offer such items, with 2 both
    // panels may. With another value, such as 0 or 1.5, it takes an alliance or a puppet tie.
    return (own.GetIndex() == DealPlayerId() && DealEconomyIs(constant, 1.0f)) || DealEconomyIs(constant, 2.0f) ||
           DealCloseTies(own, other);
}

/** Not the capital, controlled by the own country and not one of its cores. */
bool DealTradableProvince(const CProvince& p, const CCountry& own)
{
    return int32_t(p.GetId().id) != own.GetCapitalId() && p.controller == &own && !p.IsCoreOf(&own);
}

CProvince* DealProvince(uint32_t id)
{
    // Id 0 is not a province here, and the last valid id is the count minus one.
    return id > 0 && id < uint32_t(GetProvinceCount()) ? GetProvince(id) : nullptr;
}

/** The technology as the registry knows it; null when it is gone. */
CTechApplication* DealTechnology(const CObjectId& id)
{
    return dynamic_cast<CTechApplication*>(FindRegisteredObject(id));
}

// The country is the receiver. It must not hold the blueprint yet, and its research state for the
// technology must be 0 or 6; the other states refuse.
bool DealCanReceiveTechnology(CCountry& country, const CObjectId& id, const CTechApplication& tech)
{
    for (auto* n = country.GetBlueprints()->head; n; n = n->next)
        if (n->value == id)
            return false;
    const int32_t state = tech.GetResearchState(&country);
    return state == 0 || state == 6;
}

// Folds the 26 ASCII letters and leaves other bytes as they are, independent of the locale.
char DealFoldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Orders like strcmp but without regard to ASCII case: "Bonn" against "bern" matches on b, then
// gives 'o' - 'e' = 10, so "Bonn" comes later. Bytes are compared as unsigned, which puts accented
// letters after the ASCII ones.
int DealFoldedCompare(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const char x = DealFoldAscii(*a), y = DealFoldAscii(*b);
        // The zero test ends the loop when both texts stop together; a shorter text stops on the
        // inequality and sorts first.
        if (x != y || x == 0)
            return int(static_cast<unsigned char>(x)) - int(static_cast<unsigned char>(y));
    }
}

CSlider* DealGoodSlider(float stock)
{
    auto* slider = new CSlider(0.0f, 5000.0f, 0.0f, 1.0f, "gfx\\interface\\button area\\btn_minus_small.bmp",
                               "gfx\\interface\\button area\\btn_plus_small.bmp",
                               "gfx\\interface\\button area\\btn_slider.bmp", "gfx\\interface\\sprite_slider.bmp");
    slider->accelerated = 1;
    // The stock at opening bounds what the side can give, and never above the range.
    float limit = stock * 0.0002f;
    // The limit is a share of the 5000 range: a stock of 1250 gives 0.25, a stock of 7000 gives
    // 1.4 and is cut to 1, and a negative stock gives 0, so nothing can be offered.
    limit = limit < 0.0f ? 0.0f : limit > 1.0f ? 1.0f : limit;
    slider->upper_limit = limit;
    return slider;
}

CButton* DealTab(const char* key)
{
    auto* tab = new CButton("gfx\\interface\\tab_diplomacy.bmp", TextDB.GetText(key), CFontRegistry::GetFont(kDealFont),
                            0, -1, RgbToPixel16(190, 189, 190));
    // Which tab is down is set by FillAvailableList, which raises all four and presses the current
    // one.
    tab->springs_back = 0;
    tab->solid = 1;
    tab->SetTarget(CScreen::backBuffer);
    return tab;
}

void DealDisableTab(CButton* tab)
{
    // Raised before it is disabled, so that a closed tab does not stay pressed.
    if (tab->IsDown())
        tab->SetUp();
    tab->Disable();
}

// Goods in the order of the sliders and the offer's amounts.
constexpr int32_t kSliderGoods[CNegotiationPanel::kGoodCount] = {kResourceSupplies,      kResourceOil,   kResourceEnergy,
                                                                 kResourceRareMaterials, kResourceMetal, kResourceMoney};
// The large pictures, drawn row by row beside the sliders.
constexpr const char* kGoodIcons[CNegotiationPanel::kGoodCount] = {
    "gfx\\interface\\icon_large_oil.bmp",    "gfx\\interface\\icon_large_metal.bmp",
    "gfx\\interface\\icon_large_energy.bmp", "gfx\\interface\\icon_large_rubber.bmp",
    "gfx\\interface\\icon_large_supplies.bmp", "gfx\\interface\\icon_large_money.bmp"};
// Which picture stands beside slider i: supplies, oil, energy, rare materials, metal, money.
constexpr int32_t kIconOfSlider[CNegotiationPanel::kGoodCount] = {4, 0, 2, 3, 1, 5};

}  // namespace

// Counts whole days from the scenario start to now and compares them with the setting: at 30, day
// 29 is still closed and day 30 is open. Without a current date the trades are closed.
bool ResourceTradesEnabled()
{
    const CGameDate* now = GetCurrentGameDate();
    if (!now)
        return false;
    const int32_t days = now->TotalDays() - GlobalData.startDate.TotalDays();
    return float(days) >= GameConstants.trade.value[1];
}

// --- Rows ---

CNegotiationRow::CNegotiationRow(CNegotiationPanel* owner, const char* text, uint32_t item, uint32_t kind,
                                 uint32_t objectKind, CListBox* current, CListBox* other)
    : current_list(current), other_list(other), item_id(item), object_kind(objectKind), item_kind(kind), panel(owner)
{
    // The text is copied, cut to the buffer if need be, because ListDivisions passes a local
    // array. Null becomes an empty name.
    FormatText(name, sizeof name, "%s", text ? text : "");
}

// Keeps a list ordered by kind, then by name without regard to case. The row goes before the first
// one that is strictly greater, so equal names stay in order of insertion. The cast requires that
// the list holds nothing but CNegotiationRow.
void InsertNegotiationRowSorted(CNegotiationRow* row, CListBox* list)
{
    for (auto* n = list->head; n; n = n->next) {
        const auto* other = static_cast<CNegotiationRow*>(n->value);
        if (other->item_kind > row->item_kind ||
            (other->item_kind == row->item_kind && DealFoldedCompare(other->name, row->name) > 0)) {
            list->InsertBefore(row, n);
            return;
        }
    }
    list->AddTail(row);
}

// A release on the row moves it to its other list. The answer is 0 when nothing happened, 1 when
// the row left play and 3 when it moved.
int32_t CNegotiationRow::HandleEvent(CKVEvent* event)
{
    if (!event || event->GetType() != _CKVEVT_MOUSELBUP_ || !ContainsPoint(event->GetI32(22), event->GetI32(26)))
        return 0;
    // The limit applies on the way into the deal and counts rows of the same side and kind already
    // there. A row over the limit stays where it is; the way back is not limited.
    if (!in_deal) {
        int32_t same = 0;
        for (auto* n = other_list->head; n; n = n->next) {
            const auto* r = static_cast<CNegotiationRow*>(n->value);
            if (r->side == side && r->item_kind == item_kind)
                ++same;
        }
        if (same >= kNegotiationKindLimit)
            return 0;
    }
    // A deal row of another tab than the one shown has no list to go back to.
    const bool dropped = in_deal && panel->current_tab != int32_t(item_kind);
    // Must come after dropped, which is worked out from the old value.
    in_deal = in_deal ? 0 : 1;
    // Taken before the row is removed, since the change in length shifts both lists; they are put
    // back afterwards so the view does not jump.
    const float currentRatio = current_list->GetScrollRatio();
    const float otherRatio = other_list->GetScrollRatio();
    current_list->Remove(this);
    // The old list must not keep pointing to a row that has left it, all the more as a dropped row
    // is deleted soon after.
    if (current_list->selected == this)
        current_list->selected = nullptr;
    if (current_list->active == this)
        current_list->active = nullptr;
    if (dropped) {
        current_list->ScrollToTop();
        current_list->ScrollToRatio(currentRatio);
        // The row cannot delete itself while its own HandleEvent is running, so the panel does it
        // once the deal list has returned. It comes back as a new row when its tab is filled
        // again.
        panel->rows_to_delete.AddTail(this);
        return 1;
    }
    InsertNegotiationRowSorted(this, other_list);
    // Swapped so that current_list names the list the row is in. A row that starts with available
    // as current and deal as other has them reversed after one click, and the next click brings it
    // back.
    CListBox* was = current_list;
    current_list = other_list;
    other_list = was;
    // After the swap other_list is the list the row came from, so it gets currentRatio and the new
    // list gets otherRatio.
    other_list->ScrollToTop();
    other_list->ScrollToRatio(currentRatio);
    current_list->ScrollToTop();
    current_list->ScrollToRatio(otherRatio);
    return 3;
}

int32_t CNegotiationRow::Draw(int32_t argument)
{
    (void)argument;
    CBitmapFont* font = CFontRegistry::GetFont(kDealFont);
    if (!font)
        return 0;
    char text[512];
    // The NEG_GIV text serves as the format and must take one string, the name.
    if (in_deal)
        FormatText(text, sizeof text, TextDB.GetText("NEG_GIV"), name);
    else
        FormatText(text, sizeof text, "%s", name);
    font->DrawText(text, x, y, CScreen::backBuffer, selected ? kDealWhite : uint16_t(0));
    return 0;
}

// --- Panels ---

CNegotiationPanel::CNegotiationPanel(uint32_t own, uint32_t other, bool leftSide)
    : own_country(own), other_country(other), left_side(leftSide ? 1 : 0)
{
    available_list = new CListBox(222, 170, 0, 0);
    deal_list = new CListBox(222, 110, 0, 0);
    available_list->SetTarget(CScreen::backBuffer);
    deal_list->SetTarget(CScreen::backBuffer);
    provinces_tab = DealTab("NEG_PROV");
    technologies_tab = DealTab("NEG_TECH");
    units_tab = DealTab("SHARE_UNITS");
    resources_tab = DealTab("NEG_RES");
    // Needs all four tabs to exist, and the fill after it needs both lists, because each new row
    // stores pointers to the two.
    UpdateTabs();
    FillAvailableList();
    available_list->ScrollToTop();
    deal_list->ScrollToTop();
    shield = new CVisual(GetCountryShieldFile(own));
    shield->SetFrameCount(4);
    shield->SetTarget(CScreen::backBuffer);
    const CCountry* owner = DealCountry(own);
    for (int32_t i = 0; i < kGoodCount; ++i) {
        // The stock is read once, here, so the limits do not follow later changes while the dialog
        // is open. An owner that does not exist counts as stock 0.
        sliders[i] = DealGoodSlider(owner ? owner->GetStockpile(kSliderGoods[i]) : 0.0f);
        sliders[i]->SetTarget(CScreen::backBuffer);
        icons[i] = new CVisual(kGoodIcons[i]);
        icons[i]->SetTarget(CScreen::backBuffer);
    }
}

CNegotiationPanel::~CNegotiationPanel()
{
    delete shield;
    delete provinces_tab;
    delete technologies_tab;
    delete units_tab;
    delete resources_tab;
    // The rows are deleted through the lists, so this must precede deleting the lists themselves.
    DeleteRows(available_list);
    DeleteRows(deal_list);
    delete available_list;
    delete deal_list;
    for (int32_t i = 0; i < kGoodCount; ++i) {
        delete icons[i];
        delete sliders[i];
    }
    // Queued rows were removed from the deal list and put into no other, so they are not deleted
    // twice.
    for (auto* n = rows_to_delete.head; n; n = n->next)
        delete n->value;
    rows_to_delete.RemoveAll();
}

CCountry* CNegotiationPanel::GetOwnCountry() const { return DealCountry(own_country); }
CCountry* CNegotiationPanel::GetOtherCountry() const { return DealCountry(other_country); }

// Anything but the three named kinds gives the units tab. The loops over 0 to 3 reach all four
// tabs only as long as the kinds lie in that range.
CButton* CNegotiationPanel::Tab(uint32_t kind) const
{
    switch (kind) {
    case kNegotiationProvince: return provinces_tab;
    case kNegotiationTechnology: return technologies_tab;
    case kNegotiationGoods: return resources_tab;
    default: return units_tab;
    }
}

void CNegotiationPanel::DeleteRows(CListBox* list)
{
    list->DeleteRows();
}

// Opens all tabs and then closes those that do not apply. It runs at each event, because
// embargoes, alliances and provinces can change while the dialog is open.
void CNegotiationPanel::UpdateTabs()
{
    for (uint32_t k = 0; k < 4; ++k)
        Tab(k)->Enable();
    CCountry* o = GetOwnCountry();
    CCountry* r = GetOtherCountry();
    // If either country is missing there is nothing to trade, and the tests below would follow a
    // null pointer.
    if (!o || !r) {
        for (uint32_t k = 0; k < 4; ++k)
            DealDisableTab(Tab(k));
        return;
    }
    // The search stops at the first tradable province; one is enough to keep the tab open.
    bool province = false;
    for (auto* n = o->controlled_provinces.head; n && !province; n = n->next)
        if (const CProvince* p = DealProvince(n->value))
            province = DealTradableProvince(*p, *o);
    if (!province || !DealPermitted(50, *o, *r))
        DealDisableTab(provinces_tab);

    // Looks for one technology the own country knows and the other does not. This is a coarse
    // test: ListTechnologies also asks for the blueprint and the research state, so an open tab
    // may still list nothing.
    bool technology = false;
    for (auto* n = o->GetKnownTechnologies()->head; n && !technology; n = n->next) {
        if (!DealTechnology(n->value))
            continue;
        bool known = false;
        for (auto* m = r->GetKnownTechnologies()->head; m && !known; m = m->next)
            known = m->value == n->value;
        technology = !known;
    }
    if (!technology || !DealPermitted(49, *o, *r) || DealTechEmbargo(*o, *r))
        DealDisableTab(technologies_tab);

    // Narrower than DealPermitted: when the constant does not allow it, an alliance is required
    // and a puppet tie does not count.
    const bool units = (o->GetIndex() == DealPlayerId() && DealEconomyIs(48, 1.0f)) || DealEconomyIs(48, 2.0f) ||
                       (o->GetDiplomacy() && o->GetDiplomacy()->IsAlliedWith(r->GetIndex()));
    if (!units || DealTradeEmbargo(*o, *r))
        DealDisableTab(units_tab);
    // Goods need no economy constant, just the start delay to be over and no trade embargo in
    // either direction.
    if (!ResourceTradesEnabled() || DealTradeEmbargo(*o, *r))
        DealDisableTab(resources_tab);
}

// Used while filling, so that something already in the deal is not offered a second time.
bool CNegotiationPanel::InDeal(uint32_t kind, uint32_t item, uint32_t objectKind) const
{
    for (auto* n = deal_list->head; n; n = n->next) {
        const auto* row = static_cast<CNegotiationRow*>(n->value);
        // A division is identified by id and kind together, so two with the same id but different
        // kinds are distinct. For the other kinds the id alone decides.
        if (row->item_kind == kind && row->item_id == item && (kind != kNegotiationDivision || row->object_kind == objectKind))
            return true;
    }
    return false;
}

// The row starts in the available list, so that list is passed as current and the deal list as
// other.
void CNegotiationPanel::AddAvailable(const char* text, uint32_t item, uint32_t kind, uint32_t objectKind)
{
    InsertNegotiationRowSorted(new CNegotiationRow(this, text, item, kind, objectKind, available_list, deal_list),
                               available_list);
}

void CNegotiationPanel::ListProvinces(CCountry& own, CCountry& other)
{
    // With constant 51 at 1 and close ties the controlled provinces are the source, which brings
    // in occupied land; otherwise it is the owned ones.
    const bool controlled = DealEconomyIs(51, 1.0f) && DealCloseTies(own, other);
    const CLinkedList<uint32_t>& candidates = controlled ? own.controlled_provinces : own.owned_provinces;
    for (auto* n = candidates.head; n; n = n->next) {
        CProvince* p = DealProvince(n->value);
        if (!p || !DealTradableProvince(*p, own))
            continue;
        // Matters for the controlled provinces: land of a third country is left out unless it is a
        // core of the receiver, while land the receiver itself owns can be handed back.
        if (!(p->owner == &own || p->IsCoreOf(&other) || p->owner == &other))
            continue;
        if (!InDeal(kNegotiationProvince, n->value, 0))
            AddAvailable(p->GetName(), n->value, kNegotiationProvince, 0);
    }
}

void CNegotiationPanel::ListTechnologies(CCountry& own, CCountry& other)
{
    for (auto* n = own.GetKnownTechnologies()->head; n; n = n->next) {
        CTechApplication* tech = DealTechnology(n->value);
        // The research state is asked of the receiving country, not of the giver.
        if (!tech || !DealCanReceiveTechnology(other, n->value, *tech) || InDeal(kNegotiationTechnology, n->value.id, 0))
            continue;
        AddAvailable(tech->GetName(), n->value.id, kNegotiationTechnology, 0);
    }
}

void CNegotiationPanel::ListDivisions(CCountry& own)
{
    // Above 0 the divisions of any country may be listed. Otherwise the country must be the player
    // or share the player's alliance.
    if (!(GlobalData.GetEconomyConstant(48) > 0.0f)) {
        CCountry* player = DealCountry(DealPlayerId());
        // This has to come before the comparison below: a target and a player both without an
        // alliance would compare equal as null. The player's own panel passes both tests even
        // without an alliance.
        if (!own.GetAlliance() && &own != player)
            return;
        if (!player || own.GetAlliance() != player->GetAlliance())
            return;
    }
    for (auto* n = own.units.head; n; n = n->next) {
        CUnit* unit = n->value;
        // Units cut off from the capital cannot be handed over.
        if (!unit || !own.IsProvinceConnectedToCapital(unit->GetProvince()))
            continue;
        // A unit controlled by another country is not the own country's to give; one with no
        // controller is accepted.
        if (unit->GetController() != &own && unit->GetController() != nullptr)
            continue;
        for (auto* d = unit->divisions.head; d; d = d->next) {
            CDivision* division = d->value;
            if (!division)
                continue;
            const CObjectId id = division->GetId();
            if (InDeal(kNegotiationDivision, id.id, id.kind))
                continue;
            char text[256];
            // Models are stored from 0 and shown from 1: division model 2 with brigade model 0
            // reads "-3" and "-1". The first brigade alone is named, and type 0 there means the
            // short form without a brigade.
            if (division->brigade_types[0] != 0)
                FormatText(text, sizeof text, "(%s-%d/%s-%d) %s", GetDivisionTypeShortName(division->GetType()),
                           int32_t(division->GetModel()) + 1, GetBrigadeTypeShortName(division->brigade_types[0]),
                           division->brigade_models[0] + 1, division->name.c_str());
            else
                FormatText(text, sizeof text, "(%s-%d) %s", GetDivisionTypeShortName(division->GetType()),
                           int32_t(division->GetModel()) + 1, division->name.c_str());
            AddAvailable(text, id.id, kNegotiationDivision, id.kind);
        }
    }
}

// Rebuilds the available list for current_tab and presses that tab. The deal list is left alone,
// so a deal can hold rows of several kinds.
void CNegotiationPanel::FillAvailableList()
{
    for (uint32_t k = 0; k < 4; ++k)
        Tab(k)->SetUp();
    DeleteRows(available_list);
    CCountry* own = GetOwnCountry();
    CCountry* other = GetOtherCountry();
    CButton* tab = Tab(uint32_t(current_tab));
    tab->SetDown();
    if (own && other) {
        switch (current_tab) {
        case kNegotiationProvince: ListProvinces(*own, *other); break;
        case kNegotiationTechnology:
            if (!technologies_tab->disabled)
                ListTechnologies(*own, *other);
            break;
        case kNegotiationDivision:
            if (!units_tab->disabled)
                ListDivisions(*own);
            break;
        // Goods have no rows; Draw shows the sliders in place of the list.
        default: break;
        }
    }
    available_list->ScrollToTop();
}

// Offers the event to the tabs, then the deal list, then whichever of the available list or
// sliders is on view. The first nonzero answer ends it.
int32_t CNegotiationPanel::HandleEvent(CKVEvent* event)
{
    UpdateTabs();
    for (uint32_t k : {kNegotiationProvince, kNegotiationTechnology, kNegotiationGoods, kNegotiationDivision}) {
        CButton* tab = Tab(k);
        const int32_t answer = tab->HandleEvent(event);
        // The new tab must be stored before the refill, which reads it. This is done before the
        // answer is returned, since a click may well come with a nonzero one.
        if (tab->clicked) {
            current_tab = int32_t(k);
            UpdateTabs();
            FillAvailableList();
        }
        if (answer != 0)
            return answer;
    }
    const int32_t dealAnswer = deal_list->HandleEvent(event);
    // Now that the list has returned, no row is running and the queued ones can go. It must happen
    // before the return below, and the queue is emptied so that the destructor does not delete
    // them again.
    for (auto* n = rows_to_delete.head; n; n = n->next)
        delete n->value;
    rows_to_delete.RemoveAll();
    if (dealAnswer != 0)
        return dealAnswer;
    // On the goods tab the available list is not drawn, so it must not react to clicks at its old
    // place.
    if (current_tab != kNegotiationGoods)
        return available_list->HandleEvent(event);
    for (CSlider* slider : sliders)
        if (const int32_t answer = slider->HandleEvent(event))
            return answer;
    return 0;
}

int32_t CNegotiationPanel::Draw(int32_t argument)
{
    (void)argument;
    // The lists' x, the sliders and the values follow the panel's position, but the shield, the
    // tabs and several heights are fixed screen coordinates. Moving the dialog means changing
    // these as well.
    const bool left = left_side != 0;
    shield->DrawAt(left ? 396 : 856, 124);
    const int32_t tabX = left ? 386 : 652;
    provinces_tab->DrawAt(tabX, 204);
    technologies_tab->DrawAt(tabX + 64, 204);
    resources_tab->DrawAt(tabX + 128, 204);
    units_tab->DrawAt(tabX + 192, 204);
    const int32_t listX = left ? x : x - 10;
    if (current_tab == kNegotiationGoods) {
        for (int32_t i = 0; i < kGoodCount; ++i) {
            sliders[i]->DrawAt(x + 56, y + 124 + 32 * i);
            // Pictures and sliders are in different orders, hence the table: slider 4, metal,
            // takes picture 1 and stands at y + 120 + 32 * 4 = y + 248.
            icons[kIconOfSlider[i]]->DrawAt(x, y + 120 + 32 * i);
        }
    } else {
        available_list->SetPosition(listX, y + 124);
        available_list->Draw(0);
    }
    deal_list->SetPosition(listX, 442);
    deal_list->Draw(0);
    // Each panel's own six values: rare materials, energy, metal; then oil, supplies, money.
    struct Cell {
        int32_t slider;
        int32_t good;
        int32_t dx;
        int32_t y;
    };
    // The slider index in a cell must name the same good as kSliderGoods does at that index, or an
    // icon would stand beside another good's amount.
    static constexpr Cell kCells[] = {{3, kResourceRareMaterials, 20, 564}, {2, kResourceEnergy, 100, 564},
                                      {4, kResourceMetal, 180, 564},         {1, kResourceOil, 20, 584},
                                      {0, kResourceSupplies, 100, 584},      {5, kResourceMoney, 180, 584}};
    CBitmapFont* font = CFontRegistry::GetFont(kDealFont);
    for (const Cell& c : kCells) {
        // The icons belong to the human country and are shared by both panels, so they are just
        // drawn here and not deleted. Without a human country the numbers appear alone.
        if (HumanCountry)
            if (CVisual* icon = HumanCountry->resource_icons[0][c.good]) {
                icon->SetTarget(CScreen::backBuffer);
                icon->DrawAt(x + c.dx, c.y);
            }
        if (font) {
            char text[64];
            FormatText(text, sizeof text, "%.0f", double(sliders[c.slider]->value));
            font->DrawText(text, x + c.dx + 24, c.y, CScreen::backBuffer, DealGrey());
        }
    }
    return 0;
}

// --- The dialog ---

CNegotiationDialog::CNegotiationDialog(uint32_t code, uint32_t target, const char* picture)
    : CDiplomaticActionDialog(code, target, picture)
{
    const uint32_t player = DealPlayerId();
    // The two ids change places between the panels, so what is "own" on one side is "other" on the
    // opposite side.
    player_panel = new CNegotiationPanel(player, target, true);
    target_panel = new CNegotiationPanel(target, player, false);
}

CNegotiationDialog::~CNegotiationDialog()
{
    delete player_panel;
    delete target_panel;
}

// Builds the offer anew from the rows and sliders. The pointer is to the dialog's own member: it
// lives as long as the dialog, and the next call, which each Draw makes, overwrites its contents.
CTradeOffer* CNegotiationDialog::GetTradeOffer()
{
    offer.flag = 0;
    // -1 marks an unused entry; without the reset, items taken out of the deal would linger from
    // the last call.
    for (auto& list : offer.id_lists)
        for (int32_t& entry : list)
            entry = -1;
    // Writes one panel's rows into the lists whose numbers are given. Divisions take two lists,
    // the id in one and the object kind at the same index in the next.
    auto write = [&](CNegotiationPanel& panel, int provinces, int techs, int divisions) {
        int used[3] = {0, 0, 0};
        for (auto* n = panel.deal_list->head; n; n = n->next) {
            const auto* row = static_cast<CNegotiationRow*>(n->value);
            const int slot = row->item_kind == kNegotiationProvince     ? 0
                             : row->item_kind == kNegotiationTechnology ? 1
                                                                        : 2;
            // Rows beyond the length of an offer list are skipped, so the write below stays inside
            // the array.
            if (row->item_kind == kNegotiationGoods || used[slot] >= kTradeOfferListLength)
                continue;
            const int list = slot == 0 ? provinces : slot == 1 ? techs : divisions;
            offer.id_lists[list][used[slot]] = int32_t(row->item_id);
            if (slot == 2)
                offer.id_lists[list + 1][used[slot]] = int32_t(row->object_kind);
            ++used[slot];
        }
    };
    // Player and target use lists 0 and 1 for provinces, 2 and 3 for technologies, 4 and 6 for
    // divisions. The target's third division thus has its id in id_lists[6][2] and its kind in
    // id_lists[7][2].
    write(*player_panel, 0, 2, 4);
    write(*target_panel, 1, 3, 6);
    // One signed amount for each good, positive when the player gives: 300 from the player against
    // 120 from the target is 180, and the reverse is -180.
    for (int32_t i = 0; i < CNegotiationPanel::kGoodCount; ++i)
        offer.SetResource(kSliderGoods[i], player_panel->sliders[i]->value - target_panel->sliders[i]->value);
    return &offer;
}

// The player's panel has the event before the target's. An answer of 1, such as a dropped row
// gives, is turned into 0, so the caller never receives 1 from here.
int32_t CNegotiationDialog::HandleEvent(CKVEvent* event)
{
    int32_t answer = CVisual::HandleEvent(event);
    if (answer == 0)
        answer = player_panel->HandleEvent(event);
    if (answer == 0)
        answer = target_panel->HandleEvent(event);
    return answer == 1 ? 0 : answer;
}

// Explains closed tabs. The embargo tests work in both directions, so one pair of countries, taken
// from the player's panel, serves for the tabs of both panels.
const char* CNegotiationDialog::GetTooltip(int32_t px, int32_t py)
{
    CCountry* a = player_panel->GetOwnCountry();
    CCountry* b = player_panel->GetOtherCountry();
    if (!a || !b)
        return nullptr;
    if ((player_panel->technologies_tab->HitTestPixel(px, py) || target_panel->technologies_tab->HitTestPixel(px, py)) &&
        DealTechEmbargo(*a, *b))
        return TextDB.GetText("DIPROL_TECH_EMBARGO");
    if (player_panel->resources_tab->HitTestPixel(px, py) || target_panel->resources_tab->HitTestPixel(px, py)) {
        // The start delay is asked first, so it is the reason given when an embargo applies too.
        if (!ResourceTradesEnabled())
            return TextDB.GetText("RESOURCE_TRADES_NOT_ENABLED");
        if (DealTradeEmbargo(*a, *b))
            return TextDB.GetText("DIPROL_TRADE_EMBARGO");
    }
    return nullptr;
}

int32_t CNegotiationDialog::Draw(int32_t argument)
{
    SetTarget(CScreen::backBuffer);
    CVisual::Draw(argument);
    // Has to precede the evaluation below, which reads offer; this is how a moved slider or row
    // shows up in the chance.
    GetTradeOffer();
    const int32_t w = GetWidth();
    player_panel->DrawAt(x + 20, y + 8);
    target_panel->DrawAt(x + 300, y + 8);
    CBitmapFont* font = CFontRegistry::GetFont(kDealFont);
    CBitmapFont* big = CFontRegistry::GetFont(kDealBigFont);
    if (font)
        font->DrawTextCentered(TextDB.GetText("FINAL_DEAL"), 648, 424, CScreen::backBuffer, DealGrey());
    CCountry* target = GetTargetCountry();
    CCountry* player = DealCountry(DealPlayerId());
    // The panels are already drawn by now; the title, efficiency and chance need both countries.
    if (!target || !player)
        return 0;
    char text[512];
    if (big) {
        FormatText(text, sizeof text, TextDB.GetText("DEAL_TITLE"), target->GetName());
        big->DrawTextCenteredAlt(text, x + w / 2, y + 36, CScreen::backBuffer, kDealWhite);
    }
    // The mean of the two countries' efficiencies towards each other, as a percentage: 0.8 and 0.6
    // give 70.
    const double efficiency =
        (double(player->GetTradeEfficiency(target->GetIndex())) + double(target->GetTradeEfficiency(player->GetIndex()))) *
        0.5 * 100.0;
    if (font) {
        FormatText(text, sizeof text, TextDB.GetText("TA_EFF_EST"), efficiency);
        font->DrawTextCentered(text, x + w / 2, 638, CScreen::backBuffer, kDealWhite);
    }
    // Kept in the member as well as shown, and the colour of the text is derived from the same
    // number.
    chance = player->EvaluateTradeOffer(target, offer);
    if (big) {
        FormatText(text, sizeof text, "%s: %d", TextDB.GetText("T_CHANCE"), chance);
        int32_t red = 0, green = 0;
        DiplomaticChanceColour(chance, red, green);
        big->DrawTextCenteredAlt(text, x + w / 2, 612, CScreen::backBuffer, RgbToPixel16(red, green, 0));
    }
    return 0;
}
