/*
 * Fills the three division lists from the human player's map units and division pool. One set of
 * helpers serves all branches: AddListColumns lays out the headings, FillList selects the
 * divisions, and DivisionRow builds the cells, with a ListShape telling it the branch. Headings
 * and cells are made separately, so their order and number must agree. A row's key is the
 * division's id, which the click handlers pass to ShowLedgerDivision.
 */
#include "ledger/forces/LedgerUnitListPages.h"

#include <cstdio>

#include "core/TextDB.h"
#include "country/Country.h"
#include "database/UnitDatabase.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "ledger/forces/LedgerUnitStatsPages.h"
#include "ledger/table/LedgerCells.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/MissionTexts.h"
#include "units/Unit.h"

namespace unit_lists {

constexpr int32_t kListHeight = 540;

// The cell count must equal what DivisionRow appends: eight common cells, plus the one that
// AddThirdCell gives to land and naval rows.
struct ListShape {
    LedgerBranch branch;
    int32_t cells;
    bool lockMark;
};

/** A province name, or empty for an id the map does not hold. */
const char* ProvinceName(int32_t id)
{
    // Ids of 0 and below are refused before the cast to unsigned, which would turn a negative id
    // into a huge one.
    if (id <= 0 || id >= GetProvinceCount())
        return "";
    return LedgerText(GetProvince(uint32_t(id))->GetName());
}

// Air rows get no cell here, which is why their shape has 8 cells and not 9.
void AddThirdCell(CLedgerRow* row, const CDivision& d, LedgerBranch branch)
{
    if (branch == LedgerBranch::kLand)
        row->cells.Append(new CLedgerTextCell(LedgerText(GetBrigadeTypeName(d.brigade_types[0]))));
    else if (branch == LedgerBranch::kNaval)
        row->cells.Append(new CLedgerTextCell(d.HasCarrierAirGroup() ? TextDB.GetText("YES") : ""));
}

// A null unit marks a pool division. Both kinds append the same number of cells, so the columns
// stay aligned.
CLedgerRow* DivisionRow(CLedgerTablePage& page, const CDivision& d, const ListShape& shape, const CUnit* unit)
{
    auto* row = new CLedgerRow(shape.cells, CFontRegistry::GetFont("eurostilecond14.bmp"), &page);
    row->SetKey(d.GetId());
    row->cells.Append(new CLedgerTextCell(d.name.c_str()));
    row->cells.Append(new CLedgerTextCell(LedgerText(GetDivisionTypeName(d.type))));
    AddThirdCell(row, d, shape.branch);
    if (unit) {
        char name[80];
        // At most 75 characters of the name, 4 of the lock mark and the terminator make exactly
        // the 80 of the buffer, so a long name never pushes the mark out.
        std::snprintf(name, sizeof name, "%.75s%s", unit->GetName(), shape.lockMark && d.IsLocked() ? " [L]" : "");
        row->cells.Append(new CLedgerTextCell(name));
        const CProvince* p = unit->GetProvince();
        row->cells.Append(new CLedgerTextCell(p ? LedgerText(p->GetName()) : ""));
    } else {
        // A pool division has no unit or province, so these two columns tell where it is being
        // redeployed, or stay empty when the target is 0.
        const bool redeploying = d.redeploy_target != 0;
        row->cells.Append(new CLedgerTextCell(redeploying ? TextDB.GetText("EYR_REDPLOYING_TO") : ""));
        row->cells.Append(new CLedgerTextCell(redeploying ? ProvinceName(d.redeploy_target) : ""));
    }
    row->cells.Append(new CLedgerNumberCell(d.GetStrength()));
    row->cells.Append(new CLedgerNumberCell(d.organisation));
    auto* upgrade = new CLedgerUpgradeCell(d.GetId());
    // Refreshed before it joins the row, as the cell is given only the division's id.
    upgrade->Refresh();
    row->cells.Append(upgrade);
    // The null test must come first, since the next branch reads the unit's mission. Kind 0 still
    // appends an empty cell to keep the row complete.
    if (!unit)
        row->cells.Append(new CLedgerTextCell(TextDB.GetText("EYRUNDEPLOYED")));
    else if (unit->mission.GetKind() != 0)
        row->cells.Append(new CLedgerTextCell(LedgerText(GetMissionStatusText(unit->mission, *unit))));
    else
        row->cells.Append(new CLedgerTextCell(""));
    return row;
}

void FillList(CLedgerTablePage& page, const ListShape& shape)
{
    CHumanCountry* country = HumanCountry;
    if (!country)
        return;
    for (auto* n = country->units.head; n; n = n->next) {
        const CUnit* unit = n->value;
        // The branch test also rejects a null unit, so the divisions below can be read without
        // another check.
        if (!IsLedgerBranchUnit(unit, shape.branch))
            continue;
        for (auto* dn = unit->divisions.head; dn; dn = dn->next)
            if (dn->value)
                page.AddRow(DivisionRow(page, *dn->value, shape, unit));
    }
    // A null unit is passed for these rows. IsListedPoolDivision rejects null and dormant
    // divisions itself.
    for (auto* n = country->division_pool.head; n; n = n->next)
        if (IsListedPoolDivision(n->value, shape.branch))
            page.AddRow(DivisionRow(page, *n->value, shape, nullptr));
}

// Land and naval lists get an extra third column in the place where AddThirdCell puts its cell; a
// change to one needs the same change to the other.
void AddListColumns(CLedgerTablePage& page, LedgerBranch branch)
{
    page.AddColumn(TextDB.GetText("EYRANAME"), false, 180, nullptr);
    page.AddColumn(TextDB.GetText("EYRTYPE"), false, branch == LedgerBranch::kLand ? 80 : 100, nullptr);
    if (branch == LedgerBranch::kLand)
        page.AddColumn(TextDB.GetText("EYRBRIGADE"), true, 80, nullptr);
    else if (branch == LedgerBranch::kNaval)
        page.AddColumn(TextDB.GetText("EYRCAG"), false, 0, nullptr);
    page.AddColumn(TextDB.GetText("EYRUNIT"), false, 120, nullptr);
    page.AddColumn(TextDB.GetText("EYRAPROV"), false, 140, nullptr);
    page.AddColumn(TextDB.GetText("EYRASTR2"), true, 40, nullptr);
    page.AddColumn(TextDB.GetText("EYRAORG2"), true, 40, nullptr);
    page.AddColumn(TextDB.GetText("EYRUPGRADE"), true, branch == LedgerBranch::kNaval ? 110 : 80, nullptr);
    page.AddColumn(TextDB.GetText("EYRMISSION"), false, 140, nullptr);
}

}  // namespace unit_lists

CLedgerArmyListPage::CLedgerArmyListPage() : CLedgerTablePage(TextDB.GetText("EYRARMIES"), unit_lists::kListHeight)
{
    unit_lists::AddListColumns(*this, LedgerBranch::kLand);
    pageIndex = 17;
}

void CLedgerArmyListPage::Fill()
{
    // Only this list asks for the lock mark behind the unit's name.
    unit_lists::FillList(*this, {LedgerBranch::kLand, 9, true});
    CLedgerTablePage::Fill();
}

int32_t CLedgerArmyListPage::OnRowClicked(CLedgerRow* row)
{
    // With true, a click on a land division whose unit is carried by an air unit centres the map
    // on that carrier.
    if (row)
        ShowLedgerDivision(row->key, true);
    return 1;
}

CLedgerFleetListPage::CLedgerFleetListPage() : CLedgerTablePage(TextDB.GetText("EYRFLEETS"), unit_lists::kListHeight)
{
    unit_lists::AddListColumns(*this, LedgerBranch::kNaval);
    pageIndex = 18;
}

void CLedgerFleetListPage::Fill()
{
    unit_lists::FillList(*this, {LedgerBranch::kNaval, 9, false});
    CLedgerTablePage::Fill();
}

int32_t CLedgerFleetListPage::OnRowClicked(CLedgerRow* row)
{
    // The flag matters only for a division in a land unit, so false changes nothing for one in a
    // naval unit.
    if (row)
        ShowLedgerDivision(row->key, false);
    return 1;
}

CLedgerAirListPage::CLedgerAirListPage() : CLedgerTablePage(TextDB.GetText("EYRAIR"), unit_lists::kListHeight)
{
    unit_lists::AddListColumns(*this, LedgerBranch::kAir);
    pageIndex = 19;
}

void CLedgerAirListPage::Fill()
{
    // Eight cells, as air rows have no third cell of their own.
    unit_lists::FillList(*this, {LedgerBranch::kAir, 8, false});
    CLedgerTablePage::Fill();
}

int32_t CLedgerAirListPage::OnRowClicked(CLedgerRow* row)
{
    if (row)
        ShowLedgerDivision(row->key, false);
    return 1;
}
