/*
 * Builds the sidebar pages that list the units of one arm, grouped under a heading for each
 * province or base. Activation, or an event that finds a row whose unit is gone, rebuilds the
 * whole list: the groups are collected first, then each gets its heading and its unit rows.
 * Collection and row building share one grouping rule, where 0 means the unit is not listed.
 * Replaced rows wait in a retired list that the next event, draw or the destructor empties, so
 * removing a row from the list and deleting it are separate steps.
 */
#include "windows/units/UnitListWindows.h"

#include <algorithm>

#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/ListBox.h"
#include "ui/SidebarPageMakers.h"
#include "units/Unit.h"
#include "windows/units/ProvinceGroupRows.h"
#include "windows/units/UnitRow.h"

namespace {
constexpr int32_t kSpacerHeight = 10;
}

CUnitListWindow::CUnitListWindow(CHumanCountry* newOwner, Arm listed) : CSidebarWindow(newOwner), arm(listed)
{
    list = new CListBox(230, 500, 0, 0);
    list->SetTarget(CScreen::backBuffer);
}

CUnitListWindow::~CUnitListWindow()
{
    // Retired rows are no longer in the list, so the loop below would not reach them.
    DeleteRetiredRows();
    if (list) {
        for (auto* n = list->head; n; n = n->next)
            delete n->value;
        list->RemoveAll();
    }
    delete list;
}

const char* CUnitListWindow::TitleKey() const
{
    switch (arm) {
    case Arm::Army: return "MIL_ARMYLIST";
    case Arm::Navy: return "MIL_NAVYLIST";
    default: return "MIL_AIRLIST";
    }
}

bool CUnitListWindow::OfArm(const CUnit& unit) const
{
    switch (arm) {
    case Arm::Army: return unit.IsLandUnit();
    case Arm::Navy: return unit.IsNavalUnit();
    default: return unit.IsAirUnit();
    }
}

// The province id serves as the group key, and 0 means no group. An army is keyed by where it
// stands, the other arms by their base, so a fleet away from port stays under its home. The id is
// checked before the province is looked up.
int32_t CUnitListWindow::GroupOf(const CUnit& unit) const
{
    const uint32_t at = arm == Arm::Army ? unit.province : unit.base;
    if (at == 0 || !IsValidProvinceId(int32_t(at)))
        return 0;
    // A fleet is listed under its base only while the base has a naval base.
    if (arm == Arm::Navy && !GetProvince(at)->GetNavalBase())
        return 0;
    return int32_t(at);
}

std::vector<const CCountry*> CUnitListWindow::ListedCountries() const
{
    std::vector<const CCountry*> out;
    // The owner is left out because callers put it in front themselves; a second entry would give
    // each of its fleets or air units two rows.
    for (int32_t id = 0; id < kCountryTableSize; ++id)
        if (const CCountry* c = CountryTable[id]; c && c != owner && c->GetPlayerMilitaryControl())
            out.push_back(c);
    return out;
}

bool CUnitListWindow::Lists(const CUnit& unit) const
{
    if (!OfArm(unit) || GroupOf(unit) == 0)
        return false;
    const CCountry* by = unit.GetOwner();
    return by && (by == owner || by->GetPlayerMilitaryControl());
}

// Ids come in order of first appearance, the owner's units first, then the other countries', then
// unused own bases by rising id. Units at 12, 7 and 12 with an empty own base at 9 give 12, 7, 9.
std::vector<int32_t> CUnitListWindow::CollectProvinces() const
{
    std::vector<int32_t> provinces;
    auto add = [&](int32_t id) {
        if (id != 0 && std::find(provinces.begin(), provinces.end(), id) == provinces.end())
            provinces.push_back(id);
    };
    if (!owner)
        return provinces;
    std::vector<const CCountry*> countries{owner};
    for (const CCountry* c : ListedCountries())
        countries.push_back(c);
    for (const CCountry* c : countries)
        for (auto* n = c->units.head; n; n = n->next)
            if (n->value && OfArm(*n->value))
                add(GroupOf(*n->value));
    // The player's own bases, used or not.
    if (arm != Arm::Army)
        for (int32_t id = 1; id < GetProvinceCount(); ++id) {
            const CProvince* p = GetProvince(uint32_t(id));
            if (p->controller == owner && (arm == Arm::Navy ? p->GetNavalBase() : p->GetAirBase()))
                add(id);
        }
    return provinces;
}

void CUnitListWindow::RebuildRows()
{
    // Read before the list is emptied, so that the rebuilt list can return to about the same
    // place.
    const float ratio = list->GetScrollRatio();
    // Rows go at the next event or draw: a row's own click may bring the rebuild about.
    for (auto* n = list->head; n; n = n->next)
        retired_.push_back(n->value);
    list->RemoveAll();
    // These would otherwise still refer to rows that are about to be deleted.
    list->first_visible = nullptr;
    list->active = nullptr;
    list->selected = nullptr;
    const std::vector<int32_t> provinces = CollectProvinces();
    // Without an owner this holds a null entry, but the province list is then empty and the loop
    // that would follow the pointer never runs.
    std::vector<const CCountry*> countries{owner};
    for (const CCountry* c : ListedCountries())
        countries.push_back(c);
    for (size_t i = 0; i < provinces.size(); ++i) {
        const int32_t id = provinces[i];
        // The gap goes between groups, so none stands above the first heading.
        if (i > 0)
            list->AddTail(new CSpacerRow(kSpacerHeight));
        CListItem* heading = arm == Arm::Army  ? static_cast<CListItem*>(new CProvinceGroupRow(id, CProvinceGroupRow::Base::None))
                             : arm == Arm::Navy ? static_cast<CListItem*>(new CNavalBaseRow(id))
                                                : static_cast<CListItem*>(new CAirBaseRow(id));
        list->AddTail(heading);
        if (arm == Arm::Army) {
            // Armies are read from the province itself, which may also hold units of countries not
            // listed here, so each one is tested.
            for (auto* n = GetProvince(uint32_t(id))->units.head; n; n = n->next)
                if (n->value && Lists(*n->value))
                    list->AddTail(new CUnitRow(n->value, list));
        } else {
            // A unit's base need not be the province it is in, so these arms are found through
            // their countries' unit lists and matched by group. An own base without units keeps
            // its heading alone.
            for (const CCountry* c : countries)
                for (auto* n = c->units.head; n; n = n->next)
                    if (n->value && Lists(*n->value) && GroupOf(*n->value) == id)
                        list->AddTail(new CUnitRow(n->value, list));
        }
    }
    list->ScrollToTop();
    list->ScrollToRatio(ratio);
}

void CUnitListWindow::DeleteRetiredRows()
{
    for (CListItem* row : retired_)
        delete row;
    retired_.clear();
}

void CUnitListWindow::Activate()
{
    if ((MapDisplayFlags & 1u) == 0 && owner) {
        RecolorMap(owner->GetIndex(), 1);
        InvalidateMap();
    }
    RebuildRows();
}

int32_t CUnitListWindow::HandleEvent(CKVEvent* event)
{
    // This must come before any rebuild below: rows retired during this event have to outlive it.
    DeleteRetiredRows();
    bool gone = false;
    for (auto* n = list->head; n && !gone; n = n->next)
        if (n->value->GetKind() == CUnitRow::kKind && !static_cast<CUnitRow*>(n->value)->GetUnit())
            gone = true;
    // Rows without a unit are replaced before the list handles the event, so the click or key
    // meets current rows.
    if (gone)
        RebuildRows();
    // A nonzero answer means the list has dealt with the event, and the base window does not see
    // it.
    if (const int32_t answer = list->HandleEvent(event))
        return answer;
    return CSidebarWindow::HandleEvent(event);
}

int32_t CUnitListWindow::Draw(int32_t argument)
{
    DeleteRetiredRows();
    CSidebarWindow::Draw(argument);
    list_header->SetPosition(0, 96);
    list_header->Draw(argument);
    if (CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp"))
        font->DrawText(TextDB.GetText(TitleKey()), 8, 104, CScreen::backBuffer, RgbToPixel16(255, 255, 255));
    list->SetTarget(CScreen::backBuffer);
    list->SetPosition(8, 128);
    list->Draw(argument);
    return 0;
}

bool CUnitListWindow::TakesClickAt(int32_t px, int32_t py) { return list->ContainsPoint(px, py); }

const char* CUnitListWindow::GetTooltipText1(int32_t px, int32_t py)
{
    return list->ContainsPoint(px, py) ? list->GetTooltipText1(px, py) : nullptr;
}

const char* CUnitListWindow::GetTooltipText2(int32_t px, int32_t py)
{
    return list->ContainsPoint(px, py) ? list->GetTooltipText2(px, py) : nullptr;
}

void RegisterUnitListPages()
{
    // The spelled-out return type makes each maker return the base pointer, although each builds a
    // different page class.
    RegisterSidebarPageMaker(12, [](CHumanCountry* o) -> CSidebarWindow* { return new CArmyListWindow(o); });
    RegisterSidebarPageMaker(13, [](CHumanCountry* o) -> CSidebarWindow* { return new CNavyListWindow(o); });
    RegisterSidebarPageMaker(14, [](CHumanCountry* o) -> CSidebarWindow* { return new CAirListWindow(o); });
}
