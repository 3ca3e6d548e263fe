// A terrain decoration on the world map (fields, trees, peaks, dunes, marsh, jungle): a sprite whose
// bitmap and palette come from the terrain it stands for.
#pragma once
#include <cstdint>

#include "graphics/Sprite.h"

class CLandscapeSprite : public CSprite {
public:
    CLandscapeSprite() = default;
    ~CLandscapeSprite() override;

    /** Terrain 0..6 with the variant's bitmap and the terrain's palette; any other changes nothing. */
    void SetTerrain(int32_t terrain, int32_t newVariant);
    /** At its map position through the map view, at the map's zoom (4 at most), into the back buffer. */
    void DrawOnMap(int32_t argument);

    int32_t variant = 0;
};
