// The fog of war: each frame, from nothing, what the player's country sees (map/CountrySight.h),
// or the whole world without fog and in the map modes that show it all.
#include <cstdint>
#include <vector>

#include "gamescreen/HumanCountry.h"
#include "units/Unit.h"
#include "map/CountrySight.h"
#include "map/Province.h"
#include "map/WorldMap.h"

void CHumanCountry::UpdateVisibility()
{
    // Nobody looks at the observer's map: the provinces keep what they show.
    if (!ProvinceArray || !LeadsACountry())
        return;
    const int32_t count = GetProvinceCount();
    const int32_t mode = CurrentMapMode;
    static std::vector<uint8_t> sight;
    // 1, 2. No fog, and the modes that show the whole world.
    if (!FogOfWar || mode == 7 || mode == 8 || mode > 16)
        sight.assign(size_t(count), 1);
    else
        ComputeCountrySight(*this, sight);  // 3. from nothing, as the world's rules see for this country
    // 4. What is off the map stays dark. The map is drawn again only when what is seen changed.
    bool changed = false;
    for (int32_t i = 0; i < count; ++i) {
        CProvince& p = ProvinceArray[i];
        const uint8_t before = p.map_lit;
        p.SetMapLit(sight[size_t(i)]);
        if (p.ignored) {
            p.SetMapLit(0);
            p.SetMapShade(0);
            p.SetMapColor(25);
        }
        // What the player's screen draws as in sight: the decorations and the map's effects read it.
        p.visible = p.map_lit;
        changed = changed || (p.map_lit != 0) != (before != 0);
    }
    if (changed)
        InvalidateMap();
}
