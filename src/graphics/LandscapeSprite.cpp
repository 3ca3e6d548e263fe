/*
 * Picks a terrain decoration's bitmap and palette by terrain number and draws it through the map
 * view into the back buffer.
 */
#include "graphics/LandscapeSprite.h"

#include <algorithm>

#include "core/Format.h"
#include "graphics/Palette.h"
#include "graphics/Screen.h"
#include "map/WorldMap.h"

CLandscapeSprite::~CLandscapeSprite() = default;

void CLandscapeSprite::SetTerrain(int32_t terrain, int32_t newVariant)
{
    struct Set {
        const char* bitmap;
        const char* palette;
    };
    // The terrain number is the index into this table, so the order of the rows matters. Terrain 1
    // with variant 2 loads trees2.bmp with trees_palette.bmp.
    static const Set kSets[7] = {
        {"gfx\\map\\landscape\\Plains%d.bmp", "landscape_palette.bmp"},
        {"gfx\\map\\landscape\\trees%d.bmp", "trees_palette.bmp"},
        {"gfx\\map\\landscape\\Mountain%d.bmp", "mountain_palette.bmp"},
        {"gfx\\map\\landscape\\Desert%d.bmp", "desert_palette.bmp"},
        {"gfx\\map\\landscape\\Marsh%d.bmp", "marsh_palette.bmp"},
        {"gfx\\map\\landscape\\hills%d.bmp", "hills_palette.bmp"},
        {"gfx\\map\\landscape\\djungle%d.bmp", "djungle_palette.bmp"},
    };
    if (terrain < 0 || terrain > 6)
        return;
    char name[128];
    FormatText(name, sizeof name, kSets[terrain].bitmap, newVariant);
    SetImageByName(name);
    SetPalette(::GetPalette(kSets[terrain].palette));
    variant = newVariant;
}

void CLandscapeSprite::DrawOnMap(int32_t argument)
{
    (void)argument;
    if (!image || !CScreen::backBuffer)
        return;
    CPoint p;
    MapToViewPosition(map_x - origin_x, map_y - origin_y, &p);
    // The blit reads zoom and shade from the image rather than from the sprite, so both must be
    // set before the call.
    image->zoom = std::clamp(MapZoom, 0, 4);
    image->shade = shade;
    // The view's top edge too: the view position is relative to both edges.
    image->Blit(MapViewRect.x0 + p.x, MapViewRect.y0 + p.y, source_rect, &clip_rect, CScreen::backBuffer, nullptr);
}
