/*
 * Fills three ledger pages: victory points summed by country, victory points by province split
 * over the factions, and the local player's convoys. Each Fill reads the current game state, adds
 * its rows in the constructor's column order and then calls the base class's Fill. The two pages
 * that answer clicks leave an identity in each row, a province id or a convoy's key, and look it
 * up again when the click comes.
 */
#include "ledger/pages/LedgerVictoryConvoyPages.h"

#include <cmath>

#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/LocalPlayer.h"
#include "country/diplomacy/Alliance.h"
#include "database/GlobalData.h"
#include "gamescreen/HumanCountry.h"
#include "ledger/pages/LedgerPageKit.h"
#include "map/Convoy.h"
#include "map/Province.h"
#include "windows/production/ProductionWindow.h"

namespace {

// A faction can be null when the page is built. Its column then stays with an empty header, so the
// columns after it keep their places.
const char* FactionHeader(const CAlliance* faction)
{
    return faction ? faction->GetTotalText() : "";
}

}  // namespace

CLedgerVictoryCountryPage::CLedgerVictoryCountryPage() : CLedgerTablePage(TextDB.GetText("EYR_VPCOUNTRY"), 520)
{
    ledger::SetUpTablePage(*this, 0);
    AddColumn(TextDB.GetText("EYR_WHO"), false, 200, nullptr);
    AddColumn(TextDB.GetText("EYR_VP_HELD"), true, 0, nullptr);
    AddColumn(TextDB.GetText("EYR_VP_OFF"), true, 0, nullptr);
    AddColumn(TextDB.GetText("EYR_VP_TOTAL"), true, 0, nullptr);
}

void CLedgerVictoryCountryPage::Fill()
{
    for (uint32_t id = 0; id < uint32_t(kCountryTableSize); ++id) {
        const CCountry* country = CountryTable[id];
        // Empty table slots are skipped; a country without any points still gets a row.
        if (!country)
            continue;
        int32_t held = 0;
        // Points go by control: a province counts for the country whose controlled list holds it.
        // The condition passes over removed nodes and ids outside the map alike.
        for (auto* n = country->controlled_provinces.head; n; n = n->next)
            if (const CProvince* p = n->removed ? nullptr : ledger::ProvinceOf(n->value))
                held += p->victory_points;
        // Cut toward zero before adding, so the shown parts add up to the shown total: 40 held and
        // 12.7 from events give 40, 12 and 52. A negative -3.9 becomes -3.
        const int32_t off = int32_t(std::trunc(country->base_vp.GetPoints(BVPEVENTS)));
        CLedgerRow* row = ledger::NewBodyRow(*this, 4);
        ledger::Put(row, new CLedgerCountryCell(id));
        ledger::Put(row, new CLedgerNumberCell(float(held)));
        ledger::Put(row, new CLedgerNumberCell(float(off)));
        ledger::Put(row, new CLedgerNumberCell(float(held + off)));
        AddRow(row);
    }
    CLedgerTablePage::Fill();
}

CLedgerVictoryProvincePage::CLedgerVictoryProvincePage() : CLedgerTablePage(TextDB.GetText("EYR_VPPROVS"), 520)
{
    ledger::SetUpTablePage(*this, 1);
    AddColumn(TextDB.GetText("EYR_V_PROV"), false, 80, nullptr);
    AddColumn(TextDB.GetText("EYR_V_VALUE"), true, 0, nullptr);
    AddColumn(TextDB.GetText("EYR_WHO"), false, 200, nullptr);
    // The three factions come in the same order here as in the loop of Fill; changing one order
    // alone would put points under the wrong header.
    AddColumn(FactionHeader(GlobalData.axis), true, 0, nullptr);
    AddColumn(FactionHeader(GlobalData.allies), true, 0, nullptr);
    AddColumn(FactionHeader(GlobalData.comintern), true, 0, nullptr);
    AddColumn(TextDB.GetText("EYR_NEUTRAL"), true, 0, nullptr);
}

void CLedgerVictoryProvincePage::Fill()
{
    // Starts at 1, so province 0 is not listed.
    for (int32_t id = 1; id < GetProvinceCount(); ++id) {
        const CProvince* p = GetProvince(uint32_t(id));
        // The test for a controller has to come before the lines below, which read its alliance
        // and index.
        if (p->victory_points <= 0 || !p->controller)
            continue;
        const float points = float(p->victory_points);
        const CAlliance* alliance = p->controller->GetAlliance();
        CLedgerRow* row = ledger::NewBodyRow(*this, 7);
        row->pageData = uint32_t(id);
        ledger::Put(row, new CLedgerTextCell(p->GetName()));
        ledger::Put(row, new CLedgerNumberCell(points));
        ledger::Put(row, new CLedgerCountryCell(p->controller->GetIndex()));
        // Another alliance than the three factions counts in none of the four columns.
        for (const CAlliance* faction : {GlobalData.axis, GlobalData.allies, GlobalData.comintern})
            ledger::Put(row, new CLedgerNumberCell(alliance && alliance == faction ? points : 0.0f));
        // Neutral means no alliance at all. A province worth 10 gives 0, 10, 0, 0 under a
        // controller in the allies, and 0, 0, 0, 10 under one without an alliance.
        ledger::Put(row, new CLedgerNumberCell(alliance ? 0.0f : points));
        AddRow(row);
    }
    CLedgerTablePage::Fill();
}

// The helper clears the page, so the row is not to be used after this call.
int32_t CLedgerVictoryProvincePage::OnRowClicked(CLedgerRow* row)
{
    return ledger::ShowProvinceFromLedger(*this, row->pageData);
}

CLedgerConvoyPage::CLedgerConvoyPage() : CLedgerTablePage(TextDB.GetText("EYRCONVOY"), 520)
{
    ledger::SetUpTablePage(*this, 4);
    AddColumn(TextDB.GetText("EYR_C_FROM"), false, 100, nullptr);
    AddColumn(TextDB.GetText("EYR_C_TO"), false, 100, nullptr);
    AddColumn(TextDB.GetText("EYR_C_TRA"), true, 0, nullptr);
    AddColumn(TextDB.GetText("EYR_C_ESC"), true, 0, nullptr);
    AddColumn(TextDB.GetText("EYR_C_ENERGY"), true, 60, nullptr);
    AddColumn(TextDB.GetText("EYR_C_METAL"), true, 60, nullptr);
    AddColumn(TextDB.GetText("EYR_C_RARE_MATERIALS"), true, 60, nullptr);
    AddColumn(TextDB.GetText("EYR_C_OIL"), true, 60, nullptr);
    AddColumn(TextDB.GetText("EYR_C_SUP"), true, 0, nullptr);
}

void CLedgerConvoyPage::Fill()
{
    if (const CCountry* player = LocalPlayerCountry()) {
        for (auto* n = player->convoys.head; n; n = n->next) {
            const CConvoy* convoy = n->removed ? nullptr : n->value;
            if (!convoy)
                continue;
            // Either end can be missing; its cell is then empty and the convoy is still listed.
            const CProvince* from = convoy->GetFromProvince();
            const CProvince* to = convoy->GetToProvince();
            CLedgerRow* row = ledger::NewBodyRow(*this, 9);
            // The key is the convoy's id and not its pointer, because the convoy may be gone by
            // the time the row is clicked.
            row->SetKey(convoy->GetId());
            ledger::Put(row, new CLedgerTextCell(from ? from->GetName() : ""));
            ledger::Put(row, new CLedgerTextCell(to ? to->GetName() : ""));
            ledger::Put(row, new CLedgerNumberCell(float(convoy->transports)));
            ledger::Put(row, new CLedgerNumberCell(float(convoy->escorts)));
            ledger::Put(row, new CLedgerNumberCell(convoy->delivered_energy));
            ledger::Put(row, new CLedgerNumberCell(convoy->delivered_metal));
            ledger::Put(row, new CLedgerNumberCell(convoy->delivered_rare_materials));
            ledger::Put(row, new CLedgerNumberCell(convoy->delivered_oil));
            ledger::Put(row, new CLedgerNumberCell(convoy->delivered_supplies));
            AddRow(row);
        }
    }
    CLedgerTablePage::Fill();
}

// Goes from the row's key to the convoy, switches the sidebar to window 15 and has the production
// window open that convoy. If the convoy is gone, the click does nothing and the ledger stays.
int32_t CLedgerConvoyPage::OnRowClicked(CLedgerRow* row)
{
    const CObjectId convoy = row->key;
    // Tested before the ledger is left. An id that finds nothing fails too, since dynamic_cast of
    // null gives null.
    if (!dynamic_cast<CConvoy*>(FindDynamicObject(convoy)))
        return 0;
    // The row is deleted when the ledger is left; only the copied id is used from here on.
    if (!HumanCountry)
        return 0;
    HumanCountry->ShowSidebarWindow(15);
    // The window is fetched after it was shown. If it is not a production window, the click ends
    // with the sidebar switched.
    if (auto* production = dynamic_cast<CProductionWindow*>(HumanCountry->GetSidebarWindow(15)))
        production->OpenConvoyForEditing(convoy);
    return 0;
}
