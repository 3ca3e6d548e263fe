#include "windows/units/ProvinceGroupRows.h"

#include <cstdio>

#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "map/Building.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "ui/Button.h"

CProvinceGroupRow::CProvinceGroupRow(int32_t provinceId, Base shownBase) : province(provinceId), base(shownBase)
{
    plate = new CButton("gfx\\interface\\plate_prov.bmp", 0, -1);
}

CProvinceGroupRow::~CProvinceGroupRow() { delete plate; }

void CProvinceGroupRow::FormatBaseSize(float current, float size, char* out, size_t outSize)
{
    std::snprintf(out, outSize, "%.0f/%.0f", double(current), double(size));
}

namespace {
const CBuilding* ShownBuilding(const CProvince* p, CProvinceGroupRow::Base base)
{
    if (!p)
        return nullptr;
    switch (base) {
    case CProvinceGroupRow::Base::Air: return p->GetAirBase();
    case CProvinceGroupRow::Base::Naval: return p->GetNavalBase();
    default: return nullptr;
    }
}
}  // namespace

int32_t CProvinceGroupRow::Draw(int32_t)
{
    const CProvince* p = IsValidProvinceId(province) ? GetProvince(uint32_t(province)) : nullptr;
    const CBuilding* building = ShownBuilding(p, base);
    if (!p || (base != Base::None && !building))
        return 0;
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp");
    const uint16_t black = RgbToPixel16(0, 0, 0);
    plate->SetPosition(x + 6, y);
    plate->Draw(0);
    if (!font)
        return 0;
    font->DrawText(p->GetName(), x + 10, y + 4, CScreen::backBuffer, black);
    if (building) {
        char size[48];
        FormatBaseSize(building->current_size, building->size, size, sizeof size);
        font->DrawTextRight(size, x + 200, y + 4, CScreen::backBuffer, black);
    }
    return 0;
}

int32_t CProvinceGroupRow::HandleEvent(CKVEvent* event)
{
    const int32_t answer = plate->HandleEvent(event);
    if (plate->clicked && event && event->GetType() == _CKVEVT_MOUSELBUP_) {
        plate->clicked = 0;
        if (IsValidProvinceId(province)) {
            const CProvince* p = GetProvince(uint32_t(province));
            SetSelectedProvince(province);
            CenterMapView(p->center_position[0], p->center_position[1]);
            InvalidateMap();
        }
    }
    return answer;
}
