/*
 * Builds two ledger pages on the local player's country: one row for each owned province, and one
 * row for each flow of goods. The constructors lay down the columns, and each Fill appends its
 * cells in that same order, so the two have to be changed together. Fill only adds rows and hands
 * over to the base class's Fill at the end, also when there is no local player. A click on a
 * province row works from the id that Fill stored in it.
 */
#include "ledger/pages/LedgerEconomyPages.h"

#include <array>
#include <cmath>

#include "core/TextDB.h"
#include "country/Country.h"
#include "country/LocalPlayer.h"
#include "country/ResourceIndex.h"
#include "country/economy/StockpileLimits.h"
#include "ledger/pages/LedgerPageKit.h"
#include "map/Building.h"
#include "map/Province.h"

namespace {

// An empty building slot counts as 0, so a province without the building still fills its column
// and adds nothing to the total. The type indexes the array directly; the callers here pass only
// kBuilding constants.
float BuildingSize(const CProvince& province, int32_t type)
{
    const CBuilding* building = province.buildings[type];
    return building ? building->current_size : 0.0f;
}

}  // namespace

CLedgerProvincePage::CLedgerProvincePage() : CLedgerTablePage(TextDB.GetText("EYRPROVINCE"), 520)
{
    ledger::SetUpTablePage(*this, 2);
    struct Column {
        const char* key;
        bool centred;
        int32_t width;
    };
    // Sixteen entries in the order in which Fill puts its cells; the thirteenth takes the
    // infrastructure percentage. A new entry needs a cell at the same place in Fill and a larger
    // cell count there, since Put deletes a cell that finds the row full.
    static constexpr Column kColumns[] = {
        {"EYR_T_PROVINCE", false, 110}, {"EYR_T_IC", true, 40},    {"EYR_T_ENERGY", true, 40},
        {"EYR_T_METAL", true, 40},      {"EYR_T_RARE_MATERIALS", true, 40},
        {"EYR_T_OIL", true, 40},        {"EYR_T_MANPOWER", true, 40}, {"CIWFILTER_AIR", true, 40},
        {"CIWFILTER_NAVAL", true, 40},  {"PRODIW_AA", true, 40},   {"PRODIW_LF", true, 40},
        {"PRODIW_CF", true, 40},        {"PRODIW_IN", true, 60},   {"PRODIW_RA", true, 40},
        {"PRODIW_RO", true, 40},        {"PRODIW_NU", true, 40},
    };
    for (const Column& c : kColumns)
        AddColumn(TextDB.GetText(c.key), c.centred, c.width, nullptr);
}

void CLedgerProvincePage::Fill()
{
    if (const CCountry* player = LocalPlayerCountry()) {
        for (auto* n = player->owned_provinces.head; n; n = n->next) {
            // A node marked removed can still be linked, so its value is not looked up at all.
            const CProvince* p = n->removed ? nullptr : ledger::ProvinceOf(n->value);
            if (!p)
                continue;
            CLedgerRow* row = ledger::NewBodyRow(*this, 16);
            // The click handler gets nothing but the row, so the id has to travel in it.
            row->pageData = n->value;
            ledger::Put(row, new CLedgerTextCell(p->GetName()));
            ledger::Put(row, new CLedgerNumberCell(p->GetIndustrySize()));
            ledger::Put(row, new CLedgerNumberCell(p->GetEnergyOutput()));
            ledger::Put(row, new CLedgerNumberCell(p->GetMetalOutput()));
            ledger::Put(row, new CLedgerNumberCell(p->GetRareMaterialsOutput()));
            ledger::Put(row, new CLedgerNumberCell(p->GetOilOutput()));
            ledger::Put(row, new CLedgerNumberCell(float(p->manpower)));
            ledger::Put(row, new CLedgerNumberCell(BuildingSize(*p, kBuildingAirBase)));
            ledger::Put(row, new CLedgerNumberCell(BuildingSize(*p, kBuildingNavalBase)));
            ledger::Put(row, new CLedgerNumberCell(p->GetAALevel()));
            // Forts count whole levels only, in the cell and in the total.
            ledger::Put(row, new CLedgerNumberCell(std::trunc(p->GetLandFortLevel())));
            ledger::Put(row, new CLedgerNumberCell(std::trunc(p->GetCoastalFortLevel())));
            // Infrastructure is held as a fraction: 0.5 becomes 50 and is shown with one decimal.
            ledger::Put(row, new CLedgerPercentCell(p->GetInfrastructure() * 100.0f));
            ledger::Put(row, new CLedgerNumberCell(BuildingSize(*p, kBuildingRadarStation)));
            ledger::Put(row, new CLedgerNumberCell(BuildingSize(*p, kBuildingRocketTestSite)));
            ledger::Put(row, new CLedgerNumberCell(BuildingSize(*p, kBuildingNuclearReactor)));
            AddRow(row);
        }
    }
    CLedgerTablePage::Fill();
}

// The id is passed by value, which matters because the call clears the page: the row must not be
// used afterwards.
int32_t CLedgerProvincePage::OnRowClicked(CLedgerRow* row)
{
    return ledger::ShowProvinceFromLedger(*this, row->pageData);
}

CLedgerResourcePage::CLedgerResourcePage() : CLedgerTablePage(TextDB.GetText("EYRRESOURCE"), 520)
{
    ledger::SetUpTablePage(*this, 3);
    AddColumn(TextDB.GetText("EYR_R_CATEGORY"), false, 180, nullptr);
    // The goods stand in resource index order, because Fill writes the values of a line from index
    // 0 upwards.
    for (const char* key : {"EYR_T_OIL", "EYR_T_ENERGY", "EYR_T_METAL", "EYR_T_RARE_MATERIALS", "EYR_C_MONEY",
                            "EYR_C_SUP"})
        AddColumn(TextDB.GetText(key), true, 60, nullptr);
}

// The line helper copies a stored flow and settles its sign, and put turns the six values into a
// row. With 30 oil produced, 12 traded away, 10 used and nothing else flowing, the oil column
// reads 30.0, -12.0 and -10.0, a net of 8.
void CLedgerResourcePage::Fill()
{
    using Goods = std::array<float, kResourceCount>;
    auto put = [this](const char* key, const Goods& values) {
        CLedgerRow* row = ledger::NewBodyRow(*this, 7);
        ledger::Put(row, new CLedgerTextCell(TextDB.GetText(key)));
        for (float v : values)
            ledger::Put(row, new CLedgerValueCell(v));
        AddRow(row);
    };
    if (const CCountry* c = LocalPlayerCountry()) {
        // Incoming flows as stored, outgoing ones negative: the total row is the day's net change.
        // 0 - x rather than -x: nothing flowing shows "0.0", not "-0.0".
        auto line = [c](int32_t which, bool outgoing) {
            Goods out{};
            for (int32_t g = 0; g < kResourceCount; ++g)
                out[size_t(g)] = outgoing ? 0.0f - c->GetLine(which, g) : c->GetLine(which, g);
            return out;
        };
        put("EYR_RES_HP", line(CCountry::kLineProduction, false));
        put("EYR_RES_CH", line(CCountry::kLineConvoyIn, false));
        put("EYR_RES_CFP", line(CCountry::kLineConvoyedFromPuppets, false));
        put("EYR_RES_TA", line(CCountry::kLineTradeOut, true));
        put("EYR_RES_TF", line(CCountry::kLineTradeIn, false));
        put("EYR_RES_CO", line(CCountry::kLineConverted, false));
        // Industry's use of the raw materials as the day's expense counts it (energy, rare, metal).
        put("EYR_RES_US", {0.0f, 0.0f - c->daily_expense[0], 0.0f - c->daily_expense[2], 0.0f - c->daily_expense[1],
                           0.0f - c->money_on_tech - c->GetSpyUpkeep(), 0.0f});
        put("EYR_PUPPET", line(CCountry::kLineFromPuppets, false));
        // A puppet's hand-over is stored negative already.
        put("EYR_OVERLORD", line(CCountry::kLineToMaster, false));
        // Usage is kept as single numbers, not as a line, so the array is written out: oil first,
        // supplies last.
        put("EYR_RES_UST", {0.0f - c->oil_usage, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f - c->supplies_usage});
        put("EYR_RES_USTA", {0.0f - c->oil_allied_usage, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f - c->supplies_allied_usage});
        put("EYR_RES_CNVOUT", line(CCountry::kLineConvoyOut, true));
        // A limit on either good is enough to bring the row in, and it then shows the loss for all
        // goods. With neither on, the row is left out.
        if (StockpileLimitOn(kResourceEnergy) || StockpileLimitOn(kResourceOil))
            put("EYR_OVER_STOCKPILE_LIMIT_LOSS", line(CCountry::kLineOverLimitLoss, true));
    }
    CLedgerTablePage::Fill();
}
