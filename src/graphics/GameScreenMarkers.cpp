#include "graphics/GameScreenMarkers.h"

#include "graphics/BitmapFont.h"
#include "graphics/Sprite.h"

namespace {

CGameScreenMarkers* Markers = nullptr;

}  // namespace

CGameScreenMarkers& GetGameScreenMarkers()
{
    if (!Markers) {
        Markers = new CGameScreenMarkers();
        Markers->selectionMarker = new CSprite("gfx\\interface\\selected.bmp");
        Markers->selectionMarker->SetOrigin(0, 0);
        Markers->landCargoMarker = new CSprite("gfx\\map\\cargo_land.bmp");
        Markers->airCargoMarker = new CSprite("gfx\\map\\cargo_air.bmp");
        Markers->resourceIcons = new CSprite("gfx\\interface\\resource_icons.bmp", "production_palette.bmp", 7);
    }
    // The registry owns the font and frees it with the start-up fonts: looked up again each time,
    // a font freed and loaded again is never drawn through a stale pointer.
    Markers->labelFont = CFontRegistry::GetFont("arial8.bmp");
    return *Markers;
}

void FreeGameScreenMarkers()
{
    if (!Markers)
        return;
    delete Markers->selectionMarker;
    delete Markers->landCargoMarker;
    delete Markers->airCargoMarker;
    delete Markers->resourceIcons;
    delete Markers;
    Markers = nullptr;
}
