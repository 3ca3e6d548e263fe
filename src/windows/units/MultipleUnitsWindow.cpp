/*
 * Runs the sidebar page from the owner's live selection, which is read afresh on each event and
 * draw; only the list rows are kept between calls. Activate builds the rows, and HandleEvent
 * rebuilds them when a row has lost its unit. HandleEvent first sets which buttons are enabled,
 * then offers the event to the map order, the list, the buttons and the base class, stopping at
 * the first that answers. Draw places the list and buttons, and the click and tooltip tests rely
 * on those positions.
 */
#include "windows/units/MultipleUnitsWindow.h"

#include <algorithm>
#include <vector>

#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/MiscConstants.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "ui/SidebarPageMakers.h"
#include "units/Division.h"
#include "units/SelectionUnitList.h"
#include "units/Unit.h"
#include "windows/units/ProvinceGroupRows.h"
#include "windows/units/UnitRow.h"

namespace {
constexpr int32_t kGroupSpacerHeight = 10;
// Tooltip getters return pointers into these two buffers, so a text holds only until the next one
// is formatted into the same buffer. They are shared by every window of this class.
char GroupShortTip[256];
char GroupDetailTip[8192];

bool OverGroupButton(CButton* b, int32_t px, int32_t py) { return b && b->HitTestPixel(px, py); }

CProvince* GroupProvinceOf(const CUnit* unit)
{
    return unit && IsValidProvinceId(int32_t(unit->province)) ? GetProvince(unit->province) : nullptr;
}

// Null for no province as well as for a province without a port, so callers can pass
// GroupProvinceOf's result straight in.
CUnitList* GroupPortFleets(const CProvince* p) { return p && p->port_units ? &p->port_units->units : nullptr; }

CUnit* GroupFirstSelected(const CHumanCountry* human)
{
    return human && human->selection.head ? human->selection.head->value : nullptr;
}

bool GroupUnitLives(const CUnit* unit, const CObjectId& id)
{
    return unit && !unit->deleting && dynamic_cast<CUnit*>(FindDynamicObject(id)) == unit;
}
}  // namespace

// Creates the controls only. The list stays empty until Activate, and the buttons get their places
// in Draw.
CMultipleUnitsWindow::CMultipleUnitsWindow(CHumanCountry* newOwner) : CSidebarWindow(newOwner)
{
    list = new CListBox(232, 440, 0, 0);
    list->SetTarget(CScreen::backBuffer);
    separator = new CVisual("gfx\\interface\\hr.bmp");
    separator->SetTarget(CScreen::backBuffer);
    offensive_button = new CButton("gfx\\interface\\button_offensive.bmp", 0, -1);
    reorganise_button = new CButton("gfx\\interface\\button_reorg.bmp", 0, -1);
    merge_button = new CButton("gfx\\interface\\button_merge.bmp", 0, -1);
    convoy_button = new CButton("gfx\\interface\\button_convoy.bmp", 0, -1);
    merge_button->shortcut = kMergeKey;
    convoy_button->shortcut = kConvoyKey;
    for (CButton* b : {offensive_button, reorganise_button, merge_button, convoy_button})
        b->SetTarget(CScreen::backBuffer);
}

// The rows belong to this window, both those in the list and those waiting in retired_, so each is
// deleted here by hand. The list is emptied after its rows are deleted and before it is deleted
// itself.
CMultipleUnitsWindow::~CMultipleUnitsWindow()
{
    DeleteRetiredRows();
    for (auto* n = list->head; n; n = n->next)
        delete n->value;
    list->RemoveAll();
    delete list;
    delete reorganise_button;
    delete merge_button;
    delete offensive_button;
    delete separator;
    delete convoy_button;
}

void CMultipleUnitsWindow::DeleteRetiredRows()
{
    for (CListItem* row : retired_)
        delete row;
    retired_.clear();
}

void CMultipleUnitsWindow::RebuildRows()
{
    // A row's own click may bring the rebuild about: the old rows go at the next event or draw.
    for (auto* n = list->head; n; n = n->next)
        retired_.push_back(n->value);
    // The list's own pointers are cleared along with its nodes, since they would otherwise still
    // refer to entries that have just been taken out.
    list->RemoveAll();
    list->first_visible = nullptr;
    list->active = nullptr;
    list->selected = nullptr;
    if (!owner)
        return;
    CSelectionUnitList& chosen = owner->selection;
    // Provinces are gathered in the order the selection first meets them, each once: units in
    // provinces 5, 9 and 5 give the groups 5 and 9. A linear search is enough for the few
    // provinces of a selection.
    std::vector<uint32_t> provinces;
    for (auto* n = chosen.head; n; n = n->next)
        if (n->value && std::find(provinces.begin(), provinces.end(), n->value->province) == provinces.end())
            provinces.push_back(n->value->province);
    const CUnit* first = GroupFirstSelected(owner);
    for (size_t i = 0; i < provinces.size(); ++i) {
        const uint32_t id = provinces[i];
        if (i > 0)
            list->AddTail(new CSpacerRow(kGroupSpacerHeight));
        list->AddTail(new CProvinceGroupRow(int32_t(id), CProvinceGroupRow::Base::None));
        // Rows follow the order of the province's own unit list, filtered down to the selected
        // units. When the id is 0 or invalid there is no such list to walk, so the selection
        // itself serves as the source and the province test below picks out the group.
        const CUnitList* source = &chosen;
        if (id != 0 && IsValidProvinceId(int32_t(id))) {
            CProvince* p = GetProvince(id);
            source = &p->units;
            // A fleet in a land province lies in its port.
            if (!p->IsWater() && GroupPortFleets(p) && first && first->IsNavalUnit())
                source = GroupPortFleets(p);
        }
        for (auto* n = source->head; n; n = n->next)
            if (n->value && !n->removed && n->value->province == id && chosen.Contains(n->value))
                list->AddTail(new CUnitRow(n->value, list));
    }
    list->ScrollToTop();
}

void CMultipleUnitsWindow::Activate()
{
    ClearSelectedProvince();
    RebuildRows();
}

// Tidies only the province of the first selected unit. Nothing is done while the owner's unit list
// is being walked, because removing units would change that list under the walker, nor when the
// selection is empty and gives no province to start from.
void CMultipleUnitsWindow::Refill()
{
    if (!owner || owner->units.iterating || owner->selection.IsEmpty())
        return;
    if (const CUnit* first = GroupFirstSelected(owner))
        RemoveEmptyUnitsAt(owner, int32_t(first->province));
}

// A null owner yields no first unit, so the test ends before the selection is read. Only the first
// unit's type is looked at here; whether the others can board is left to FindConvoyFleet.
bool CMultipleUnitsWindow::ShowsConvoy() const
{
    const CUnit* first = GroupFirstSelected(owner);
    return first && owner->selection.AllInSameProvince() && first->IsLandUnit() && GroupPortFleets(GroupProvinceOf(first));
}

// Tries the port's fleets in list order and takes the first that passes two tests: it can carry
// each unit taken singly, and its free transports cover all the units together. With 10 transports
// and 4 divisions aboard, 6 are free, so three units of 2 divisions fit but a seventh division
// does not.
CUnit* CMultipleUnitsWindow::FindConvoyFleet() const
{
    if (!ShowsConvoy())
        return nullptr;
    const CSelectionUnitList& chosen = owner->selection;
    for (auto* f = GroupPortFleets(GroupProvinceOf(GroupFirstSelected(owner)))->head; f; f = f->next) {
        CUnit* fleet = f->removed ? nullptr : f->value;
        const CNavalUnit* naval = fleet ? fleet->AsNavalUnit() : nullptr;
        if (!naval)
            continue;
        // HasFleetToCarry is asked of a list, so the fleet is put alone into a temporary one;
        // asking the whole port would not tell which fleet answered.
        CUnitList alone;
        alone.AddTail(fleet);
        int32_t total = 0;
        bool fits = true;
        for (auto* n = chosen.head; n && fits; n = n->next) {
            fits = n->value && alone.HasFleetToCarry(n->value);
            total += n->value ? n->value->GetCountedDivisions() : 0;
        }
        // The fleet is only borrowed, so it is unlinked before the temporary list goes out of
        // scope.
        alone.RemoveAll();
        if (fits && total <= naval->CountTransports() - naval->CountTransportedDivisions())
            return fleet;
    }
    return nullptr;
}

// Needs a non-null owner, which HandleEvent checks first. One unit of another country, or one null
// entry, is enough to disable the offensive; otherwise CanStartOffensive decides.
void CMultipleUnitsWindow::SetButtonStates()
{
    CSelectionUnitList& chosen = owner->selection;
    bool allOwn = true;
    for (auto* n = chosen.head; n; n = n->next)
        allOwn = allOwn && n->value && n->value->GetOwner() == owner;
    if (allOwn && owner->CanStartOffensive(&chosen))
        offensive_button->Enable();
    else
        offensive_button->Disable();
}

// Returns 0 when the button does not apply, so the event passes on to the next control. The button
// is enabled again at each event and disabled below if a unit is busy or no fleet has room, which
// keeps its state in step with the selection.
int32_t CMultipleUnitsWindow::OfferConvoy(CKVEvent* event)
{
    // A click counts only in the event the button handled.
    convoy_button->clicked = 0;
    if (!ShowsConvoy())
        return 0;
    CSelectionUnitList& chosen = owner->selection;
    convoy_button->Enable();
    bool busy = false;
    // A single unit that is moving, fighting or holding a locked division blocks boarding for the
    // whole selection. The search for a fleet is then skipped, since its result could not be used.
    for (auto* n = chosen.head; n; n = n->next)
        busy = busy || !n->value || n->value->IsMoving() || n->value->IsInBattle() || n->value->HasLockedDivision();
    CUnit* fleet = busy ? nullptr : FindConvoyFleet();
    if (!fleet) {
        // Disabled, it still swallows a click over it.
        convoy_button->Disable();
        return convoy_button->HandleEvent(event);
    }
    const int32_t answer = convoy_button->HandleEvent(event);
    if (!convoy_button->clicked)
        return answer;
    // The load orders go out before the selection is cleared, because this loop walks that
    // selection. Afterwards the fleet alone is selected, and the page is chosen anew to suit it.
    for (auto* n = chosen.head; n; n = n->next)
        if (n->value)
            owner->SendLoadOnShipInto(fleet, n->value);
    chosen.DeselectAll();
    owner->SelectUnit(fleet);
    owner->ShowSelectionPage();
    return 3;
}

// The country that merges is the first unit's owner, which need not be the window's owner.
// CanMergeUnits is asked again at the click, just before the request is sent.
int32_t CMultipleUnitsWindow::OfferMerge(CKVEvent* event)
{
    const int32_t answer = merge_button->HandleEvent(event);
    if (!merge_button->clicked)
        return answer;
    CSelectionUnitList& chosen = owner->selection;
    CUnit* first = GroupFirstSelected(owner);
    CCountry* by = first ? first->GetOwner() : nullptr;
    if (!by || !by->CanMergeUnits(&chosen))
        return answer;
    // Pointers and ids are copied before the request: the merge can remove units, and DeselectAll
    // then empties the list they would have been read from.
    std::vector<std::pair<CUnit*, CObjectId>> kept;
    for (auto* n = chosen.head; n; n = n->next)
        if (n->value)
            kept.emplace_back(n->value, n->value->GetId());
    by->SendRequestMerge(&chosen);
    chosen.DeselectAll();
    // On the host the merged units are gone already: the last one left is selected.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        if (GroupUnitLives(it->first, it->second)) {
            owner->SelectUnit(it->first);
            break;
        }
    owner->ShowSelectionPage();
    return 3;
}

// The order of the steps matters. Retired rows go first, while no row is handling an event; the
// button states are then set before any button sees the event. A non-zero answer ends the
// handling, and 0 lets the next control try.
int32_t CMultipleUnitsWindow::HandleEvent(CKVEvent* event)
{
    DeleteRetiredRows();
    if (!owner)
        return 0;
    CSelectionUnitList& chosen = owner->selection;
    SetButtonStates();
    // This page is for at least two units. With fewer, the selection page is chosen again and the
    // event is left unanswered, without touching the rows.
    if (chosen.GetCount() < 2) {
        owner->ShowSelectionPage();
        return 0;
    }
    // A unit row whose GetUnit gives null has outlived its unit. The kind is compared before the
    // cast because the list also holds spacers and province headings.
    bool gone = false;
    for (auto* n = list->head; n && !gone; n = n->next)
        gone = n->value->GetKind() == CUnitRow::kKind && !static_cast<CUnitRow*>(n->value)->GetUnit();
    if (gone)
        RebuildRows();
    // Both buttons are enabled first and then restricted. Merging needs one province and the
    // country's consent; reorganising needs the same and exactly two units. Three units that may
    // merge leave merge enabled and reorganise disabled.
    if (chosen.AllInSameProvince()) {
        merge_button->Enable();
        reorganise_button->Enable();
        const CUnit* first = GroupFirstSelected(owner);
        const CCountry* by = first ? first->GetOwner() : nullptr;
        if (!by || !by->CanMergeUnits(&chosen)) {
            merge_button->Disable();
            reorganise_button->Disable();
        }
        if (chosen.GetCount() != 2)
            reorganise_button->Disable();
    } else {
        merge_button->Disable();
        reorganise_button->Disable();
    }

    int32_t answer = owner->IssueMapOrder(event);
    if (answer)
        return answer;
    if ((answer = list->HandleEvent(event)))
        return answer;
    if ((answer = OfferConvoy(event)))
        return answer;
    answer = reorganise_button->HandleEvent(event);
    // The click is tested before the answer, so that a click opens page 7 whatever value the
    // button returned.
    if (reorganise_button->clicked) {
        owner->ShowSidebarWindow(7);
        return 3;
    }
    if (answer)
        return answer;
    if ((answer = OfferMerge(event)))
        return answer;
    answer = offensive_button->HandleEvent(event);
    if (offensive_button->clicked) {
        owner->SendStartOffensive(&chosen);
        return 3;
    }
    if (answer)
        return answer;
    return CSidebarWindow::HandleEvent(event);
}

// Positions are set anew at every draw, so what the mouse tests hit is the layout drawn last. The
// heading is skipped when nothing is selected or the font cannot be found.
int32_t CMultipleUnitsWindow::Draw(int32_t argument)
{
    DeleteRetiredRows();
    CSidebarWindow::Draw(argument);
    if (!owner)
        return 0;
    CSelectionUnitList& chosen = owner->selection;
    if (const CUnit* first = GroupFirstSelected(owner)) {
        // The first unit's type picks both the heading and the way divisions are counted for the
        // whole selection. Naval is what remains when the unit is neither land nor air.
        const char* key = "MUW_SEA";
        int32_t divisions = 0;
        if (first->IsLandUnit()) {
            key = "MUW_LAND";
            divisions = chosen.CountLandDivisions(false);
        } else if (first->IsAirUnit()) {
            key = "MUW_AIR";
            divisions = chosen.CountAirDivisions(false);
        } else {
            divisions = chosen.CountNavalDivisions(false);
        }
        char header[256];
        FormatText(header, sizeof header, TextDB.GetText(key), int32_t(chosen.GetCount()), divisions);
        if (CBitmapFont* font = CFontRegistry::GetFont("eurostilecond24bold.bmp"))
            font->DrawTextCenteredAlt(header, 128, 104, CScreen::backBuffer, RgbToPixel16(255, 255, 255));
    }
    separator->DrawAt(0, 586);
    merge_button->SetPosition(208, 592);
    reorganise_button->SetPosition(168, 592);
    offensive_button->SetPosition(128, 592);
    if (ShowsConvoy()) {
        convoy_button->SetPosition(88, 592);
        convoy_button->Draw(argument);
    } else {
        // While it does not apply, the button is not drawn and is moved far off the screen, so
        // that TakesClickAt and the tooltips do not find it at its old place.
        convoy_button->SetPosition(-1000, -1000);
    }
    reorganise_button->Draw(argument);
    merge_button->Draw(argument);
    offensive_button->Draw(argument);
    list->SetTarget(CScreen::backBuffer);
    list->SetPosition(8, 128);
    list->Draw(argument);
    return 0;
}

bool CMultipleUnitsWindow::TakesClickAt(int32_t px, int32_t py)
{
    return list->ContainsPoint(px, py) || OverGroupButton(offensive_button, px, py) || OverGroupButton(reorganise_button, px, py) ||
           OverGroupButton(merge_button, px, py) || OverGroupButton(convoy_button, px, py);
}

// Null means no tooltip at this point. The button states read here are those left by the last
// HandleEvent.
const char* CMultipleUnitsWindow::GetTooltipText1(int32_t px, int32_t py)
{
    if (!owner)
        return nullptr;
    if (OverGroupButton(offensive_button, px, py))
        return TextDB.GetText("UIW_OFFENSIVE");
    if (list->ContainsPoint(px, py))
        return list->GetTooltipText1(px, py);
    if (OverGroupButton(reorganise_button, px, py))
        return TextDB.GetText(reorganise_button->disabled ? "UIW_REORG_DIS_IRO" : "UIW_REORG_IRO");
    CSelectionUnitList& chosen = owner->selection;
    if (OverGroupButton(merge_button, px, py)) {
        if (!merge_button->disabled)
            return TextDB.GetText("UIW_MERGE_IRO");
        // A refusal has its own text, with a limit filled in, as soon as the selection holds an
        // air unit; other selections get the plain one.
        if (!chosen.HasAirUnit())
            return TextDB.GetText("UIW_MERGE_DIS_IRO");
        FormatText(GroupShortTip, sizeof GroupShortTip, TextDB.GetText("UIW_MERGE_AIR_DIS_IRO"),
                   GameConstants.combat.integer[57]);
        return GroupShortTip;
    }
    const CUnit* first = GroupFirstSelected(owner);
    if (OverGroupButton(convoy_button, px, py) && first && first->IsLandUnit() && GroupPortFleets(GroupProvinceOf(first))) {
        // A lack of a suitable fleet is reported before any unit's own trouble. After that the
        // first troubled unit in selection order decides, and within it a lock comes before moving
        // and moving before battle.
        if (!FindConvoyFleet())
            return TextDB.GetText("SHIPNOTRANSPORT");
        for (auto* n = chosen.head; n; n = n->next) {
            const CUnit* u = n->value;
            if (!u)
                continue;
            if (u->HasLockedDivision())
                return TextDB.GetText("PARAULOCKED");
            if (u->IsMoving())
                return TextDB.GetText("SHIPLMOVING");
            if (u->IsInBattle())
                return TextDB.GetText("SHIPLCOMBAT");
        }
        return TextDB.GetText("SHIPOKLOAD");
    }
    return nullptr;
}

// Explains an offensive: its cost when it can start, otherwise the reason it cannot. Units are
// examined before stocks, so a shortage is named only when no unit stands in the way.
const char* CMultipleUnitsWindow::GetTooltipText2(int32_t px, int32_t py)
{
    if (!owner)
        return nullptr;
    if (list->ContainsPoint(px, py))
        return list->GetTooltipText2(px, py);
    if (!OverGroupButton(offensive_button, px, py))
        return nullptr;
    CSelectionUnitList& chosen = owner->selection;
    const float supplies = owner->GetOffensiveSuppliesNeed(&chosen);
    const float oil = owner->GetOffensiveOilNeed(&chosen);
    if (owner->CanStartOffensive(&chosen)) {
        FormatText(GroupDetailTip, sizeof GroupDetailTip, TextDB.GetText("UIW_OFFENSIVE_DELAYED_NEW"),
                   double(GameConstants.combat.value[161]) * 100.0, GameConstants.combat.integer[162], double(supplies),
                   double(oil));
        return GroupDetailTip;
    }
    // An offensive already running is remembered but not returned at once, so that a later unit's
    // problem takes precedence. If the first unit is on the offensive and the second is out of
    // supply, the supply text is shown.
    const char* already = nullptr;
    for (auto* n = chosen.head; n; n = n->next) {
        const CUnit* u = n->value;
        if (!u)
            continue;
        if (!u->IsLandUnit())
            return TextDB.GetText("UIW_OFFENSIVE_NOT_LAND");
        if (!u->IsInSupply())
            return TextDB.GetText("UIW_OFFENSIVE_OOS");
        if (u->retreating)
            return TextDB.GetText("UIW_OFFENSIVE_RETREAT");
        for (auto* d = u->divisions.head; d; d = d->next)
            if (d->value && d->value->IsOnOffensive())
                already = TextDB.GetText("UIW_OFFENSIVE_ALREADY");
    }
    if (already)
        return already;
    // The emptied buffer doubles as a flag: if it is still empty after both comparisons, neither
    // stock fell short of the cost. The reserve text then names what is missing from the cost plus
    // 100. With a cost of 300 and 350 in stock it shows 50; with 450 in stock the difference would
    // be -50 and 0 is shown.
    GroupDetailTip[0] = '\0';
    const float haveSupplies = owner->GetStockpile(kResourceSupplies);
    const float haveOil = owner->GetStockpile(kResourceOil);
    if (haveSupplies < supplies)
        FormatText(GroupDetailTip, sizeof GroupDetailTip, TextDB.GetText("UIW_OFFENSIVE_NO_SUPPLIES"), double(supplies - haveSupplies));
    // The oil shortfall is named in place of the supplies'.
    if (haveOil < oil)
        FormatText(GroupDetailTip, sizeof GroupDetailTip, TextDB.GetText("UIW_OFFENSIVE_NO_FUEL"), double(oil - haveOil));
    // Stocks that cover the cost but not its reserve: the reserve's text.
    if (GroupDetailTip[0] == '\0')
        FormatText(GroupDetailTip, sizeof GroupDetailTip, TextDB.GetText("UIW_OFFENSIVE_NO_SUPPLIES"),
                   double(std::max(0.0f, supplies + 100.0f - haveSupplies)));
    return GroupDetailTip;
}

void RegisterMultipleUnitsPage()
{
    RegisterSidebarPageMaker(6, [](CHumanCountry* o) -> CSidebarWindow* { return new CMultipleUnitsWindow(o); });
}
