/*
 * Turns the upkeep tallies of the local player's country into labelled pie slices. Each page's
 * Fill passes its split to AddUpkeepCharts, which tallies once and adds four charts, and then
 * calls the base Fill to render them. The name and colour of a slice come from tables indexed by
 * the slice number that the tally uses, so tables and tally must keep the same order.
 */
#include "ledger/charts/MaintenancePages.h"

#include <cstdio>

#include "core/TextDB.h"
#include "country/LocalPlayer.h"
#include "graphics/Screen.h"

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// Index 0 is army, 1 navy and 2 air force, as UpkeepSlice numbers the branches; the key table
// below has the same order.
constexpr Rgb kBranchColours[3] = {{200, 100, 100}, {100, 100, 200}, {100, 200, 200}};
constexpr const char* kBranchKeys[3] = {"EYR_ARMY", "EYR_NAVY", "EYR_AIRFORCE"};
// The army, navy and air splits share this table. Its 12 entries cover the largest of them, the
// army's; the navy uses the first 10 and the air force the first 9.
constexpr Rgb kTypeColours[12] = {{100, 100, 200}, {100, 200, 100}, {200, 100, 100}, {100, 200, 200},
                                  {200, 100, 200}, {200, 200, 100}, {150, 100, 50},  {100, 50, 150},
                                  {50, 150, 100},  {150, 150, 100}, {150, 100, 150}, {100, 150, 150}};
// In this table and the next two, the index is the base type less UpkeepFirstType of the split, so
// reordering entries would put wrong names on slices.
constexpr const char* kArmyKeys[12] = {"EYR_INF", "EYR_CAV", "EYR_MOT", "EYR_MEC", "EYR_LARM", "EYR_ARM",
                                       "EYR_PAR", "EYR_MAR", "EYR_BER", "EYR_GAR", "EYR_HQ",   "EYR_MIL"};
constexpr const char* kNavyKeys[10] = {"EYR_BAT", "EYR_LCRU", "EYR_HCRU", "EYR_BCRU", "EYR_DES",
                                       "EYR_CAR", "EYR_ECAR", "EYR_SUB",  "EYR_NSUB", "EYR_TRA"};
constexpr const char* kAirKeys[9] = {"EYR_MUL", "EYR_INT", "EYR_STR", "EYR_TAC", "EYR_NAV",
                                     "EYR_CAS", "EYR_TRA", "EYR_FBO", "EYR_ROC"};
constexpr const char* kChartKeys[4] = {"EYRNUMDIV", "EYRSUPPLYCOST", "EYROILCOST", "EYRREINFCOST"};

}  // namespace

const char* UpkeepSliceKey(UpkeepSplit split, int32_t slice)
{
    // This check keeps the table reads in bounds, since the three type tables differ in length. A
    // count raised in UpkeepSliceCount needs a longer table here too.
    if (slice < 0 || slice >= UpkeepSliceCount(split))
        return nullptr;
    switch (split) {
    case UpkeepSplit::kArmy: return kArmyKeys[slice];
    case UpkeepSplit::kNavy: return kNavyKeys[slice];
    case UpkeepSplit::kAir: return kAirKeys[slice];
    default: return kBranchKeys[slice];
    }
}

uint16_t UpkeepSliceColour(UpkeepSplit split, int32_t slice)
{
    if (slice < 0 || slice >= UpkeepSliceCount(split))
        return 0;
    const Rgb c = split == UpkeepSplit::kBranches ? kBranchColours[slice] : kTypeColours[slice];
    return RgbToPixel16(c.r, c.g, c.b);
}

void AddUpkeepCharts(CLedgerChartPage& page, UpkeepSplit split)
{
    const std::vector<UpkeepTally> tallies = TallyUpkeep(LocalPlayerCountry(), split);
    // The first page always shows its three branches; the branch pages only the types present.
    const bool everySlice = split == UpkeepSplit::kBranches;
    for (int32_t chart = 0; chart < 4; ++chart) {
        // The chart is added before its slices are known, so a branch with no divisions still gets
        // its four titles in their usual places.
        const int32_t index = page.AddChart(TextDB.GetText(kChartKeys[chart]));
        for (int32_t s = 0; s < int32_t(tallies.size()); ++s) {
            const UpkeepTally& t = tallies[size_t(s)];
            // Skipped types leave s unchanged for the others, so a type keeps its colour whatever
            // else is present and has the same one in all four charts.
            if (!everySlice && t.count < 1)
                continue;
            const char* name = TextDB.GetText(UpkeepSliceKey(split, s));
            char label[256];
            float value = 0.0f;
            if (chart == 0) {
                value = float(t.count);
                std::snprintf(label, sizeof label, "%s %i", name, t.count);
            } else {
                // The pie gets the exact value and only the label is rounded: 12.6 is drawn as
                // 12.6 but reads 13.
                value = chart == 1 ? t.supply : chart == 2 ? t.fuel : t.manpower;
                std::snprintf(label, sizeof label, "%s %.0f", name, double(value));
            }
            page.AddSlice(index, label, value, UpkeepSliceColour(split, s));
        }
    }
}

namespace {

/** The page's title from its key, and its place in the book. */
const char* Title(const char* key) { return TextDB.GetText(key); }

}  // namespace

// The title text is looked up once, at construction, for this page and the three below.
CLedgerMaintenancePage::CLedgerMaintenancePage() : CLedgerChartPage(Title("EYRMAINTANCE")) { pageIndex = 20; }
CLedgerArmyMaintenancePage::CLedgerArmyMaintenancePage() : CLedgerChartPage(Title("EYRARMYMAINTANCE")) { pageIndex = 21; }
CLedgerNavyMaintenancePage::CLedgerNavyMaintenancePage() : CLedgerChartPage(Title("EYRNAVYMAINTANCE")) { pageIndex = 22; }
CLedgerAirMaintenancePage::CLedgerAirMaintenancePage() : CLedgerChartPage(Title("EYRAIRMAINTANCE")) { pageIndex = 23; }

void CLedgerMaintenancePage::Fill()
{
    // The charts must be added before the base Fill, which renders only what is there. They are
    // appended, so a second Fill without Clear between would add charts 4 to 7.
    AddUpkeepCharts(*this, UpkeepSplit::kBranches);
    CLedgerChartPage::Fill();
}

void CLedgerArmyMaintenancePage::Fill()
{
    AddUpkeepCharts(*this, UpkeepSplit::kArmy);
    CLedgerChartPage::Fill();
}

void CLedgerNavyMaintenancePage::Fill()
{
    AddUpkeepCharts(*this, UpkeepSplit::kNavy);
    CLedgerChartPage::Fill();
}

void CLedgerAirMaintenancePage::Fill()
{
    AddUpkeepCharts(*this, UpkeepSplit::kAir);
    CLedgerChartPage::Fill();
}
