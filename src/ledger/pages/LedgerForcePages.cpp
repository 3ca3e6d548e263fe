/*
 * Fills the ledger's pages on forces and losses, with at most one row for each country id.
 * Divisions are counted by walking a country's units and its pool; equipment in service comes as
 * totals from the country, and losses come from tables in GlobalData indexed by country id.
 * LedgerCountryVisible picks the countries for the division and in-service pages, while the loss
 * pages do not ask it. The constructors fix the columns, and Fill has to append matching cells in
 * the same order.
 */
#include "ledger/pages/LedgerForcePages.h"

#include <vector>

#include "core/CheatSwitches.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/LocalPlayer.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "ledger/pages/LedgerPageKit.h"
#include "units/Division.h"
#include "units/Equipment.h"
#include "units/Unit.h"

namespace {

/** The class byte each group's page tests: army, navy, air. */
constexpr int32_t kGroupFlags[kEyrGroupCount] = {kFlagLand, kFlagNaval, kFlagAir};

// Gives -1 for a type outside the priority table. The table's own entry may also lie beyond the
// page's columns, so the caller has to test the result against both ends.
int32_t ColumnOf(const CDivision& division, int32_t group)
{
    const int32_t type = division.type;
    return type >= 0 && type < kUnitTypeSlots ? DivisionEyrPriorities[group][type] : -1;
}

}  // namespace

// A null on either side gives false before anything else is asked, so without a local player no
// country is visible, even with the no-fog switch on.
bool LedgerCountryVisible(const CCountry* player, const CCountry* country)
{
    if (!country || !player)
        return false;
    const uint32_t p = player->GetIndex();
    if (country == player || player->IsAlliedWith(country->GetIndex()))
        return true;
    // Mastery is read from the other country's side: its master must be the player. A player who
    // is a puppet does not see the master through this test.
    if (const CDiplomacy* diplomacy = country->GetDiplomacy(); diplomacy && diplomacy->GetMasterId() == p)
        return true;
    if (cheatNoFog)
        return true;
    // Both grants are read from the other country, so the direction counts. The player's index is
    // checked before it is used in military_control.
    return country->IsFriendly(p) || (p < uint32_t(kCountryTableSize) && country->military_control[p] != 0);
}

CLedgerComparisonPage::CLedgerComparisonPage(const char* titleKey, int32_t index, int32_t branch)
    : CLedgerTablePage(TextDB.GetText(titleKey), 540), group(branch)
{
    ledger::SetUpTablePage(*this, index);
    columns = group >= 0 && group < kEyrGroupCount ? EyrGroupCounts[group] : 0;
    // A count outside 0 to kEyrGroupCapacity is taken as none, which leaves the country and total
    // columns. Fill sizes its rows from this stored number, so they keep to the headers added
    // here.
    if (columns < 0 || columns > kEyrGroupCapacity)
        columns = 0;
    AddColumn(TextDB.GetText("EYRCOUNTRY"), false, 120, nullptr);
    for (int32_t c = 0; c < columns; ++c)
        AddColumn(EyrGroupTexts[group][c] ? EyrGroupTexts[group][c] : "", true, 40, nullptr);
    AddColumn(TextDB.GetText("EYRTOTAL"), true, 0, nullptr);
}

void CLedgerComparisonPage::Fill()
{
    const CCountry* player = LocalPlayerCountry();
    // The extra element keeps the vector from being empty when the page has no group columns.
    std::vector<int32_t> counts(size_t(columns) + 1);
    for (uint32_t id = 0; id < uint32_t(kCountryTableSize); ++id) {
        const CCountry* country = CountryTable[id];
        if (!LedgerCountryVisible(player, country))
            continue;
        std::fill(counts.begin(), counts.end(), 0);
        int32_t total = 0;
        // A type whose column lies at or beyond the list counts nowhere, not in the total either.
        auto count = [&](const CDivision* d) {
            if (!d || !d->flags[kGroupFlags[group]])
                return;
            const int32_t c = ColumnOf(*d, group);
            if (c >= 0 && c < columns) {
                // Both grow together, so the total is the sum of the row's columns: 4, 0 and 3
                // make 7.
                ++counts[size_t(c)];
                ++total;
            }
        };
        for (auto* u = country->units.head; u; u = u->next)
            if (!u->removed && u->value)
                for (auto* d = u->value->divisions.head; d; d = d->next)
                    if (!d->removed)
                        count(d->value);
        // Stand-alone brigades and dormant divisions are left out of the pool's count; the walk
        // over the units makes no such test.
        for (auto* d = country->division_pool.head; d; d = d->next)
            if (!d->removed && d->value && !d->value->IsStandAloneBrigade() && !d->value->flags[kFlagDormant])
                count(d->value);
        // Two cells more than the groups, for the country and the total. A visible country without
        // divisions still gets its row of zeros.
        CLedgerRow* row = ledger::NewBodyRow(*this, columns + 2);
        ledger::Put(row, new CLedgerCountryCell(id));
        for (int32_t c = 0; c < columns; ++c)
            ledger::Put(row, new CLedgerNumberCell(float(counts[size_t(c)])));
        ledger::Put(row, new CLedgerNumberCell(float(total)));
        AddRow(row);
    }
    CLedgerTablePage::Fill();
}

CLedgerEquipmentPage::CLedgerEquipmentPage(const char* titleKey, int32_t index, int32_t firstCategory,
                                           int32_t categories, Source from)
    : CLedgerTablePage(TextDB.GetText(titleKey), 540), first(firstCategory), count(categories), source(from)
{
    ledger::SetUpTablePage(*this, index);
    AddColumn(TextDB.GetText("EYRCOUNTRY"), false, 140, nullptr);
    // The loop runs over category numbers, not positions: first 15 and count 10 give the headers
    // of 15 to 24.
    for (int32_t k = first; k < first + count; ++k) {
        const char* header = GetEquipmentLedgerName(k);
        AddColumn(header ? header : "", true, 54, nullptr);
    }
}

void CLedgerEquipmentPage::Fill()
{
    const CCountry* player = LocalPlayerCountry();
    for (uint32_t id = 0; id < uint32_t(kCountryTableSize); ++id) {
        // Indexed by category number like the tables, so the page's range must lie within
        // kEquipmentKindCount.
        int32_t values[kEquipmentKindCount] = {};
        if (source == kInService) {
            const CCountry* country = CountryTable[id];
            if (!LedgerCountryVisible(player, country))
                continue;
            country->GetEquipmentTotals(values, 0);
        } else {
            // Every id that lost or destroyed something, also one whose country is gone.
            const uint32_t* table = source == kLossesTaken ? GlobalData.losses[id] : GlobalData.kills[id];
            // Looks at this page's categories only: a country with air losses alone is listed on
            // the air page and not on the land page.
            bool any = false;
            for (int32_t k = first; k < first + count; ++k) {
                values[k] = int32_t(table[k]);
                any = any || table[k] != 0;
            }
            if (!any)
                continue;
        }
        CLedgerRow* row = ledger::NewBodyRow(*this, count + 1);
        ledger::Put(row, new CLedgerCountryCell(id));
        for (int32_t k = first; k < first + count; ++k)
            ledger::Put(row, new CLedgerNumberCell(float(values[k])));
        AddRow(row);
    }
    CLedgerTablePage::Fill();
}
