/*
 * Draws one list plate as a single line of text. The name is looked up again from the stored ids
 * at each draw, so a plate whose object can no longer be found goes blank.
 */
#include "windows/province/DivisionPreviewStandIn.h"

#include "core/ObjectRegistry.h"
#include "graphics/BitmapFont.h"
#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "units/Development.h"
#include "units/Division.h"

int32_t CDivisionPreviewStandIn::Draw(int32_t)
{
    const char* name = nullptr;
    // A division id that is set but finds no CDivision still falls through to the item id.
    if (auto* d = division_id.IsNull() ? nullptr : dynamic_cast<CDivision*>(FindDynamicObject(division_id)))
        name = d->name.c_str();
    else if (auto* item = item_id.IsNull() ? nullptr : dynamic_cast<CDevelopment*>(FindDynamicObject(item_id)))
        name = item->GetName();
    CBitmapFont* font = CFontRegistry::GetFont("eurostilecond14.bmp");
    if (!name || !font)
        return 0;
    font->DrawText(name, x + 6, y + 16, CScreen::backBuffer,
                   selected ? RgbToPixel16(255, 189, 0) : highlighted ? RgbToPixel16(255, 255, 255) : RgbToPixel16(208, 232, 248));
    return 0;
}
