/*
 * Draws a neighbouring province as one line of text and turns a left button release inside the row
 * into a new map selection and a sidebar page. Both methods check the stored id first.
 */
#include "windows/province/NeighbourRowStandIn.h"

#include <algorithm>
#include <cstdio>

#include "engine/EventTypes.h"
#include "engine/InputEvent.h"
#include "engine/KVEvent.h"
#include "gamescreen/HumanCountry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Screen.h"
#include "map/Province.h"
#include "map/WorldMap.h"

// A negative precision would make the format in Draw print the whole name, so lengths below zero
// become 0.
CNeighbourRowStandIn::CNeighbourRowStandIn(int32_t neighbourId, int32_t connectionKind, int32_t rowWidth,
                                           int32_t nameLength)
    : province(neighbourId), kind(connectionKind), width(rowWidth), name_length(std::max(0, nameLength))
{
}

int32_t CNeighbourRowStandIn::Draw(int32_t)
{
    if (!IsValidProvinceId(province))
        return 0;
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp");
    if (!font)
        return 0;
    char name[64];
    // The 64-byte buffer leaves room for 63 characters and the terminator: a name_length of 100 is
    // cut to 63.
    std::snprintf(name, sizeof name, "%.*s", std::min(name_length, 63), GetProvince(uint32_t(province))->GetName());
    font->DrawText(name, x + 4, y + 3, CScreen::backBuffer,
                   highlighted ? RgbToPixel16(255, 255, 255) : RgbToPixel16(208, 232, 248));
    return 0;
}

int32_t CNeighbourRowStandIn::HandleEvent(CKVEvent* event)
{
    if (!event || event->GetType() != _CKVEVT_MOUSELBUP_ || !IsValidProvinceId(province))
        return 0;
    const CInputEvent* input = dynamic_cast<const CInputEvent*>(event);
    if (!input || !ContainsPoint(input->X(), input->Y()))
        return 0;
    const CProvince* p = GetProvince(uint32_t(province));
    SetSelectedProvince(province);
    CenterMapView(p->center_position[0], p->center_position[1]);
    InvalidateMap();
    // A province without an owner opens page 1 instead of page 4.
    if (HumanCountry)
        HumanCountry->ShowSidebarWindow(p->owner ? 4 : 1);
    return 3;
}
