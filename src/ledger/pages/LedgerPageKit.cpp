#include "ledger/pages/LedgerPageKit.h"

#include "country/LocalPlayer.h"
#include "graphics/BitmapFont.h"
#include "map/Province.h"
#include "map/WorldMap.h"

namespace ledger {

void SetUpTablePage(CLedgerTablePage& page, int32_t index)
{
    page.headerGroup.font = CFontRegistry::GetFont("eurostilecond14bold.bmp");
    page.pageIndex = index;
}

CLedgerRow* NewBodyRow(CLedgerTablePage& page, int32_t cells)
{
    return new CLedgerRow(cells, CFontRegistry::GetFont("eurostilecond14.bmp"), &page);
}

void Put(CLedgerRow* row, CLedgerCell* cell)
{
    if (row->cells.Append(cell) != 0)
        delete cell;
}

CProvince* ProvinceOf(uint32_t provinceId)
{
    return provinceId < uint32_t(GetProvinceCount()) ? GetProvince(provinceId) : nullptr;
}

const char* ProvinceName(uint32_t provinceId)
{
    const CProvince* province = ProvinceOf(provinceId);
    const char* name = province ? province->GetName() : nullptr;
    return name ? name : "";
}

int32_t ShowProvinceFromLedger(CLedgerTablePage& page, uint32_t provinceId)
{
    const CProvince* province = ProvinceOf(provinceId);
    if (!province)
        return 0;
    SetSelectedProvince(int32_t(provinceId));
    // Showing the province page leaves the ledger, which clears this page: the row is gone from here.
    if (CPlayerView* view = LocalPlayerView())
        view->ShowSidebarWindow(4);
    CenterMapView(province->center_position[0], province->center_position[1]);
    InvalidateMap();
    page.Clear();
    // The book's clear of an empty page keeps what it remembers; this click forgets it.
    page.ForgetRememberedRow();
    return 0;
}

}  // namespace ledger
