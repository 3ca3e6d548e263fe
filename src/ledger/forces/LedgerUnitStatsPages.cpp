/*
 * Builds the army, fleet and air statistics tables and holds the branch tests and the click action
 * that the unit lists share. A page's constructor adds its columns from a table, and its Fill has
 * FillDivisions walk the player's units and pool, calling that branch's row maker for each
 * division. Cells are matched to columns by position alone, so a column table, its row maker and
 * the cell count given to StartRow change together. Clicks go by the row's division id through
 * ShowLedgerDivision.
 */
#include "ledger/forces/LedgerUnitStatsPages.h"

#include <algorithm>

#include "core/GameDate.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/GameTimer.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ledger/table/LedgerCells.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace unit_stats {

constexpr int32_t kListHeight = 540;

// One heading: its text key, an optional replacement key and the layout values handed to
// AddColumn.
struct StatsColumn {
    const char* key;
    const char* alternativeKey;  // with the alternative defence rules; null: the same
    bool centred;
    int32_t width;
};

void AddColumns(CLedgerTablePage& page, const StatsColumn* columns, size_t count)
{
    // Read while the page is constructed, so the headings stay as they were chosen then, even if
    // the setting changes later.
    const bool alternative = GameConstants.combat.on[262] != 0;
    for (size_t i = 0; i < count; ++i) {
        const StatsColumn& c = columns[i];
        // The replacement is used only if the setting is on and the column has one; under it,
        // EYRDEF gives way to UIW_2_DEFENCE_SHORT while EYRSOFT stays.
        const char* key = alternative && c.alternativeKey ? c.alternativeKey : c.key;
        page.AddColumn(TextDB.GetText(key), c.centred, c.width, nullptr);
    }
}

// The cell count must be the number of cells the caller goes on to append: 16 for army, 19 for
// fleet and 17 for air. The division's id becomes the key that a click resolves.
CLedgerRow* StartRow(CLedgerTablePage& page, const CDivision& d, int32_t cells)
{
    auto* row = new CLedgerRow(cells, CFontRegistry::GetFont("eurostilecond14.bmp"), &page);
    row->SetKey(d.GetId());
    return row;
}

/** Name, type short name and the model name of the player's country: the first three columns. */
void AddNameCells(CLedgerRow* row, const CDivision& d, const CCountry& country)
{
    row->cells.Append(new CLedgerTextCell(d.name.c_str()));
    row->cells.Append(new CLedgerTextCell(LedgerText(GetDivisionTypeShortName(d.type))));
    // The type is checked before it is cast to unsigned, since a negative one would become a huge
    // index. An unknown type shows an empty model name.
    const bool typeKnown = d.type >= 0 && d.type < DivisionTypeCount;
    row->cells.Append(new CLedgerTextCell(
        typeKnown ? LedgerText(country.GetDivisionModelName(uint32_t(d.type), int16_t(d.model))) : ""));
}

void AddNumber(CLedgerRow* row, float value) { row->cells.Append(new CLedgerNumberCell(value)); }

/** A consumption as the whole division uses it: at maximum strength 100 unchanged. */
float Scaled(float consumption, const CDivision& d) { return consumption * d.max_strength * 0.01f; }

// Appends three name cells, the brigade and twelve values in the order of the army page's columns.
CLedgerRow* ArmyRow(CLedgerTablePage& page, const CDivision& d, const CCountry& country)
{
    CLedgerRow* row = StartRow(page, d, 16);
    AddNameCells(row, d, country);
    char brigade[64] = "";
    // Only the first brigade slot is shown, and type 0 there leaves the cell empty. Models count
    // from 0 but are shown from 1, so model index 2 reads as 3 after the brigade's short name.
    if (d.brigade_types[0] != 0)
        std::snprintf(brigade, sizeof brigade, "%s - %d", LedgerText(GetBrigadeTypeShortName(d.brigade_types[0])),
                      d.brigade_models[0] + 1);
    row->cells.Append(new CLedgerTextCell(brigade));
    const auto* land = dynamic_cast<const CLandDivision*>(&d);
    // Reads a land-only field through a member pointer and gives 0 if the cast failed, so a
    // division of another class still fills all its cells. The fleet and air rows do the same with
    // their own classes.
    const auto get = [land](float CLandDivision::*field) { return land ? land->*field : 0.0f; };
    row->cells.Append(new CLedgerPercentCell(get(&CLandDivision::softness)));
    AddNumber(row, get(&CLandDivision::hard_attack));
    AddNumber(row, get(&CLandDivision::soft_attack));
    AddNumber(row, d.air_attack);
    AddNumber(row, get(&CLandDivision::defensiveness));
    AddNumber(row, get(&CLandDivision::toughness));
    AddNumber(row, d.air_defence);
    AddNumber(row, d.suppression);
    AddNumber(row, d.GetMaxSpeed());
    AddNumber(row, Scaled(d.supply_consumption, d));
    AddNumber(row, Scaled(d.fuel_consumption, d));
    row->cells.Append(new CLedgerValueCell(d.experience));
    return row;
}

// Appends three name cells and sixteen values in the order of the fleet page's columns. Fields
// common to all divisions are read from d, naval ones through get.
CLedgerRow* FleetRow(CLedgerTablePage& page, const CDivision& d, const CCountry& country)
{
    CLedgerRow* row = StartRow(page, d, 19);
    AddNameCells(row, d, country);
    const auto* ship = dynamic_cast<const CNavalDivision*>(&d);
    const auto get = [ship](float CNavalDivision::*field) { return ship ? ship->*field : 0.0f; };
    AddNumber(row, get(&CNavalDivision::sea_attack));
    AddNumber(row, get(&CNavalDivision::shore_bombardment));
    AddNumber(row, d.air_attack);
    AddNumber(row, get(&CNavalDivision::sea_defence));
    AddNumber(row, d.air_defence);
    AddNumber(row, d.GetMaxSpeed());
    AddNumber(row, Scaled(d.supply_consumption, d));
    AddNumber(row, Scaled(d.fuel_consumption, d));
    AddNumber(row, d.range[0]);
    AddNumber(row, get(&CNavalDivision::surface_detection));
    AddNumber(row, get(&CNavalDivision::air_detection));
    AddNumber(row, get(&CNavalDivision::sub_detection));
    AddNumber(row, get(&CNavalDivision::sub_attack));
    AddNumber(row, get(&CNavalDivision::visibility));
    // The stored distance is multiplied by 100 for display, so 0.4 shows as 40.
    AddNumber(row, get(&CNavalDivision::distance) * 100.0f);
    row->cells.Append(new CLedgerValueCell(d.experience));
    return row;
}

// Appends three name cells and fourteen values. Soft attack comes before hard attack here, the
// reverse of the army row, because the air page's headings stand in that order.
CLedgerRow* AirRow(CLedgerTablePage& page, const CDivision& d, const CCountry& country)
{
    CLedgerRow* row = StartRow(page, d, 17);
    AddNameCells(row, d, country);
    const auto* wing = dynamic_cast<const CAirDivision*>(&d);
    const auto get = [wing](float CAirDivision::*field) { return wing ? wing->*field : 0.0f; };
    AddNumber(row, get(&CAirDivision::strategic_attack));
    AddNumber(row, get(&CAirDivision::soft_attack));
    AddNumber(row, get(&CAirDivision::hard_attack));
    AddNumber(row, get(&CAirDivision::naval_attack));
    AddNumber(row, d.air_attack);
    AddNumber(row, get(&CAirDivision::surface_defence));
    AddNumber(row, d.air_defence);
    AddNumber(row, d.GetMaxSpeed());
    AddNumber(row, Scaled(d.supply_consumption, d));
    AddNumber(row, Scaled(d.fuel_consumption, d));
    // Without brigades the limit is the largest float, so the wing's own range shows.
    AddNumber(row, wing ? std::min(d.range[0], wing->air_limit) : d.range[0]);
    AddNumber(row, get(&CAirDivision::surface_detection));
    AddNumber(row, get(&CAirDivision::air_detection));
    row->cells.Append(new CLedgerValueCell(d.experience));
    return row;
}

using RowMaker = CLedgerRow* (*)(CLedgerTablePage&, const CDivision&, const CCountry&);

/** The divisions of the branch's map units in list order, then the pool's. */
void FillDivisions(CLedgerTablePage& page, LedgerBranch branch, RowMaker make)
{
    // The pointer is tested once here, and the row makers then take the country by reference.
    // Without a player country the table gets no rows.
    CHumanCountry* country = HumanCountry;
    if (!country)
        return;
    for (auto* n = country->units.head; n; n = n->next) {
        CUnit* unit = n->value;
        // Null units fail this test too, so the division list below is read only from a real unit
        // of the branch.
        if (!IsLedgerBranchUnit(unit, branch))
            continue;
        for (auto* dn = unit->divisions.head; dn; dn = dn->next)
            if (dn->value)
                page.AddRow(make(page, *dn->value, *country));
    }
    // Pool divisions use the same row maker as those on the map, as the statistics need no unit.
    for (auto* n = country->division_pool.head; n; n = n->next)
        if (IsListedPoolDivision(n->value, branch))
            page.AddRow(make(page, *n->value, *country));
}

}  // namespace unit_stats

// Null belongs to no branch. The switch names every branch, and the return after it covers a value
// outside them.
bool IsLedgerBranchUnit(const CUnit* unit, LedgerBranch branch)
{
    if (!unit)
        return false;
    switch (branch) {
    case LedgerBranch::kLand:
        return unit->IsLandUnit();
    case LedgerBranch::kNaval:
        return unit->IsNavalUnit();
    case LedgerBranch::kAir:
        return unit->IsAirUnit();
    }
    return false;
}

// Null is tested first because the other tests read the division. Dormant divisions and those
// without a type are left out for every branch.
bool IsListedPoolDivision(const CDivision* d, LedgerBranch branch)
{
    if (!d || d->flags[kFlagDormant] || d->type == kNoDivisionType)
        return false;
    switch (branch) {
    case LedgerBranch::kLand:
        return d->IsLandDivision();
    case LedgerBranch::kNaval:
        return d->IsNavalDivision();
    case LedgerBranch::kAir:
        return d->IsAirDivision();
    }
    return false;
}

// Shows a division in the sidebar. One in a unit also centres the map; one in the pool opens a
// different window, and only when its redeployment date has come. The key is resolved at the time
// of the click, and if it yields no division nothing happens.
void ShowLedgerDivision(CObjectId key, bool airCarrier)
{
    CHumanCountry* human = HumanCountry;
    auto* d = dynamic_cast<CDivision*>(FindDynamicObject(key));
    if (!human || !d)
        return;
    if (CUnit* unit = d->unit) {
        CUnit* placed = unit;
        // A land unit aboard a naval unit is looked for at its carrier's province. With airCarrier
        // the same holds aboard an air unit; without it, the land unit's own province is used.
        if (unit->IsLandUnit() && unit->carrier &&
            (unit->carrier->IsNavalUnit() || (airCarrier && unit->carrier->IsAirUnit())))
            placed = unit->carrier;
        // Without a province the map stays where it is, but the division is still selected and its
        // window shown.
        if (CProvince* p = placed->GetProvince()) {
            CenterMapView(p->center_position[0], p->center_position[1]);
            InvalidateMap();
        }
        // The selection is set before the window is shown, and the return keeps a division in a
        // unit from reaching the pool case below.
        human->SetSecondSelectedId(d->GetId());
        human->ShowSidebarWindow(21);
        return;
    }
    // A pool division with no target is ignored, as is one dated after today. A date equal to
    // today passes.
    if (d->redeploy_target == 0 || d->date.IsAfter(Today()))
        return;
    // The first selection is cleared here, unlike in the unit case above, so that only the
    // division stays selected.
    human->SetSelectedId(kNullId);
    human->SetSecondSelectedId(d->GetId());
    human->ShowSidebarWindow(19);
}

CLedgerArmyStatsPage::CLedgerArmyStatsPage() : CLedgerTablePage(TextDB.GetText("EYRARMIES_ST"), unit_stats::kListHeight)
{
    // The entries stand in the order in which AddNameCells and ArmyRow append: three names, the
    // brigade, then the values. Hard attack comes before soft attack in both.
    static constexpr unit_stats::StatsColumn kColumns[] = {
        {"EYRANAME", nullptr, false, 200},
        {"EYRTYPE", nullptr, false, 50},
        {"EYRMODEL", nullptr, false, 150},
        {"EYRBRIGADESHORT", nullptr, false, 65},
        {"EYRSOFT", nullptr, true, 60},
        {"EYRHA", nullptr, true, 40},
        {"EYRSA", nullptr, true, 40},
        {"EYRAA", nullptr, true, 40},
        {"EYRDEF", "UIW_2_DEFENCE_SHORT", true, 40},
        {"EYRTOU", "UIW_2_TOUGHNESS_SHORT", true, 40},
        {"EYRAIRD", "UIW_2_AIRDEFENCE_SHORT", true, 40},
        {"EYRSUPP", nullptr, true, 40},
        {"EYRSPEED", nullptr, true, 40},
        {"EYRSUPPLY", nullptr, true, 40},
        {"EYRFUEL", nullptr, true, 40},
        {"EYREXPS", nullptr, true, 40},
    };
    // std::size takes the count from the table, but the 16 in ArmyRow is written out and must
    // follow any change to it.
    unit_stats::AddColumns(*this, kColumns, std::size(kColumns));
    pageIndex = 11;
}

void CLedgerArmyStatsPage::Fill()
{
    // The rows are added before the base Fill runs, which is called even when there were none to
    // add.
    unit_stats::FillDivisions(*this, LedgerBranch::kLand, unit_stats::ArmyRow);
    CLedgerTablePage::Fill();
}

int32_t CLedgerArmyStatsPage::OnRowClicked(CLedgerRow* row)
{
    // A null row is ignored, but the handler still returns 1.
    if (row)
        ShowLedgerDivision(row->key, true);
    return 1;
}

CLedgerFleetStatsPage::CLedgerFleetStatsPage() : CLedgerTablePage(TextDB.GetText("EYRFLEETS_ST"), unit_stats::kListHeight)
{
    // Nineteen entries in FleetRow's order. Only the sea and air defence headings have a
    // replacement key here.
    static constexpr unit_stats::StatsColumn kColumns[] = {
        {"EYRANAME", nullptr, false, 200},
        {"EYRTYPE", nullptr, false, 50},
        {"EYRMODEL", nullptr, false, 130},
        {"EYRSEA", nullptr, true, 0},
        {"EYRSHO", nullptr, true, 0},
        {"EYRAA", nullptr, true, 0},
        {"EYRSEAD", "UIW_2_SEADEFENCE_SHORT", true, 0},
        {"EYRAIRD", "UIW_2_AIRDEFENCE_SHORT", true, 0},
        {"EYRSPEED", nullptr, true, 0},
        {"EYRSUPPLY", nullptr, true, 0},
        {"EYRFUEL", nullptr, true, 0},
        {"EYRRANGE", nullptr, true, 0},
        {"EYRSDC", nullptr, true, 0},
        {"EYRADC", nullptr, true, 0},
        {"EYRSUBDC", nullptr, true, 0},
        {"EYRSUBA", nullptr, true, 0},
        {"EYRVIS", nullptr, true, 0},
        {"EYRFD", nullptr, true, 0},
        {"EYREXPS", nullptr, true, 0},
    };
    unit_stats::AddColumns(*this, kColumns, std::size(kColumns));
    pageIndex = 12;
}

void CLedgerFleetStatsPage::Fill()
{
    // The branch and the row maker must belong together: with another maker the class casts would
    // fail and the branch's own values would all show as 0.
    unit_stats::FillDivisions(*this, LedgerBranch::kNaval, unit_stats::FleetRow);
    CLedgerTablePage::Fill();
}

int32_t CLedgerFleetStatsPage::OnRowClicked(CLedgerRow* row)
{
    if (row)
        ShowLedgerDivision(row->key, true);
    return 1;
}

CLedgerAirStatsPage::CLedgerAirStatsPage() : CLedgerTablePage(TextDB.GetText("EYRAIR_ST"), unit_stats::kListHeight)
{
    // Seventeen entries in AirRow's order, with surface defence in the place where the fleet table
    // has sea defence.
    static constexpr unit_stats::StatsColumn kColumns[] = {
        {"EYRANAME", nullptr, false, 200},
        {"EYRTYPE", nullptr, false, 50},
        {"EYRMODEL", nullptr, false, 130},
        {"EYRSTR", nullptr, true, 0},
        {"EYRSA", nullptr, true, 0},
        {"EYRHA", nullptr, true, 0},
        {"EYRNA", nullptr, true, 0},
        {"EYRAA", nullptr, true, 0},
        {"EYRSD", "UIW_2_SURFACEDEFENCE_SHORT", true, 0},
        {"EYRAIRD", "UIW_2_AIRDEFENCE_SHORT", true, 0},
        {"EYRSPEED", nullptr, true, 0},
        {"EYRSUPPLY", nullptr, true, 0},
        {"EYRFUEL", nullptr, true, 0},
        {"EYRRANGE", nullptr, true, 0},
        {"EYRSDC", nullptr, true, 0},
        {"EYRADC", nullptr, true, 0},
        {"EYREXPS", nullptr, true, 40},
    };
    unit_stats::AddColumns(*this, kColumns, std::size(kColumns));
    pageIndex = 13;
}

void CLedgerAirStatsPage::Fill()
{
    // Map wings are listed before those in the pool, as FillDivisions walks the units first.
    unit_stats::FillDivisions(*this, LedgerBranch::kAir, unit_stats::AirRow);
    CLedgerTablePage::Fill();
}

int32_t CLedgerAirStatsPage::OnRowClicked(CLedgerRow* row)
{
    if (row)
        ShowLedgerDivision(row->key, true);
    return 1;
}
