// The small pictures over a province on the map (beach, circles, weather, town, harbour, forts,
// depot, resources, air field and the special buildings) and the drawing of its unit stacks.
#include <cstdio>
#include <string>

#include "core/BinaryFile.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "core/StartupSettings.h"
#include "country/LocalPlayer.h"
#include "core/GameSettings.h"
#include "graphics/GameScreenMarkers.h"
#include "graphics/LandscapeSprite.h"
#include "graphics/Screen.h"
#include "graphics/Sprite.h"
#include "map/Building.h"
#include "map/LandscapeDecorations.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "units/Unit.h"

namespace {

// The values are handed to GetBuildingSprite as picture numbers, so their order has to agree with
// what it expects.
enum BuildingSprite { kHarbour, kAirField, kCoastalFort, kLandFort, kVictoryPoint, kAntiAir, kNuke, kRadar, kRocket };

// Index into GameSettings->block; a zero there ends DrawMapSymbols after the circles while the
// circles are switched on.
constexpr int kIconsShownOffset = 1038;

// A slot counts only if it is filled and its building carries the slot's own type.
bool Present(const CProvince& p, int32_t type) { return p.buildings[type] && p.buildings[type]->type == type; }

void DrawAt(CSprite* sprite, int32_t x, int32_t y, int32_t shade)
{
    if (!sprite)
        return;
    // Shade and position stay in the sprite between draws, so both are set anew each time.
    sprite->shade = shade;
    sprite->SetPosition(x, y);
    sprite->Draw(0);
}

bool ListHas(const CLinkedList<uint32_t>& list, uint32_t id) { return list.Contains(id); }

// The first town picture that opens, mod folder first.
std::string TownPicture(int32_t definedId)
{
    // For id 12 with mod folder M and no custom map, the order is M\gfx\map\city_12.bmp,
    // gfx\map\city_12.bmp, then the plain gfx\map\city.bmp, which is returned without a check that
    // it exists. A custom map looks in its own gfx folder for the numbered pictures instead.
    const std::string number = std::to_string(definedId);
    const bool numbered = CustomMapLoaded && MapFolder[0];
    if (ModFolder[0]) {
        const std::string path = numbered ? std::string(ModFolder) + "\\" + MapFolder + "\\gfx\\city_" + number + ".bmp"
                                          : std::string(ModFolder) + "\\gfx\\map\\city_" + number + ".bmp";
        if (FileExists(path.c_str()))
            return path;
    }
    const std::string path =
        numbered ? std::string(MapFolder) + "\\gfx\\city_" + number + ".bmp" : "gfx\\map\\city_" + number + ".bmp";
    if (FileExists(path.c_str()))
        return path;
    return "gfx\\map\\city.bmp";
}

// Parked means based in this province and without a movement path. Nodes marked removed can still
// be linked in the list, so they are passed over.
bool HasParkedAirUnit(const CProvince& p, uint32_t id)
{
    for (const CLinkedListNode<CUnit*>* n = p.units.head; n; n = n->next) {
        const CUnit* u = n->value;
        if (u && !n->removed && u->base == id && u->movePath.IsEmpty() && u->IsAirUnit())
            return true;
    }
    return false;
}

}  // namespace

// Later steps paint over earlier ones, so their order decides what stays visible. The result is 0
// on every path and says nothing about what was drawn.
int32_t CProvince::DrawMapSymbols()
{
    // 1.
    if (ignored || show_symbols != 1)
        return 0;
    const int32_t shade = map_lit ? 0 : 1;
    const uint32_t flags = MapDisplayFlags;
    const int32_t ax = army_position[0], ay = army_position[1];
    // 2. Landscape, then the beach.
    if (flags & 0x2) {
        const int32_t self = static_cast<int32_t>(identifier);
        const int32_t winter = HasWinterWeather() ? 1 : 0;
        // Only the frame is chosen here, 1 in winter and 0 otherwise; this loop does not draw the
        // decorations.
        for (int32_t i = 0, n = CountLandscapeDecorations(self); i < n; ++i)
            if (CLandscapeSprite* s = GetLandscapeDecoration(self, i))
                s->SetFrame(winter);
        if (beach != 0) {
            CSprite* s = GetBeachSprite();
            // The terrain picks a block of frames: beach_frame 5 becomes 21 on terrain 1, 4 or 6,
            // 37 on terrain 2 and stays 5 elsewhere.
            const int32_t offset = (terrain == 1 || terrain == 4 || terrain == 6) ? 16 : terrain == 2 ? 32 : 0;
            s->SetFrame(beach_frame + offset);
            DrawAt(s, beach_position[0], beach_position[1], shade);
        }
    }
    // 3. The viewer's core and claim circles.
    if (flags & 0x1000) {
        const CCountry* viewer = MapViewerId < static_cast<uint32_t>(kCountryTableSize) ? CountryTable[MapViewerId] : nullptr;
        if (viewer) {
            // A province that is both core and claimed shows the core circle, frame 0; one that is
            // neither keeps -1 and gets none.
            int32_t frame = -1;
            if (ListHas(viewer->core_provinces, identifier))
                frame = 0;
            else if (ListHas(viewer->claimed_provinces, identifier))
                frame = 1;
            if (frame >= 0) {
                CSprite* s = GetCircleSprite();
                s->SetFrame(frame);
                DrawAt(s, ax + 4, ay - 4, shade);
            }
        }
        // Tested only while the circles are on; returning here leaves out all the later steps,
        // from weather to constructions.
        if (GameSettings && GameSettings->block[kIconsShownOffset] == 0)
            return 0;
    }
    // 4. Ground weather on the terrain map.
    if ((flags & 0x80000) && CurrentMapMode == 1 && IsLand()) {
        CSprite* s = GetWeatherTerrainSprite();
        // Weather values other than 1 and 6 still draw a picture, frame 0.
        s->SetFrame(weather == 1 ? 1 : weather == 6 ? 2 : 0);
        DrawAt(s, ax, ay, shade);
    }
    // 5. The capital's town, else a victory point.
    bool town = false;
    if (owner && owner->GetEffectiveCapitalId() == static_cast<int32_t>(identifier)) {
        // Made on the first draw as a capital and kept, so the files are searched once rather than
        // at each redraw.
        if (!city_sprite) {
            city_sprite = new CSprite(TownPicture(defined_id).c_str(), "buildings_palette.bmp", 1);
            owns_city_sprite = 1;
        }
        DrawAt(city_sprite, ax, ay, shade);
        town = true;
    } else if (CurrentMapMode == 10 && victory_points > 2) {
        DrawAt(GetBuildingSprite(kVictoryPoint), ax, ay, shade);
    }
    // 6. The harbour: frame 3 for a lit naval base with fleets in port.
    if (port_units) {
        CSprite* s = GetBuildingSprite(kHarbour);
        const int32_t b = Present(*this, kBuildingNavalBase) ? 2 : 0;
        // Without a naval base the frame is 0, or 1 for a lit port with fleets; with one it is 2
        // or 3. A dark province therefore never gives away that fleets are in port.
        s->SetFrame(!port_units->units.IsEmpty() && map_lit ? b + 1 : b);
        DrawAt(s, port_position[0], port_position[1], shade);
    }
    // 7.
    if (GetCoastalFortLevel() > 0.0f)
        DrawAt(GetBuildingSprite(kCoastalFort), fort_position[0] - 8, fort_position[1] - 8, shade);
    // Moved the opposite way from the coastal fort, so that both can be seen in one province.
    if (GetLandFortLevel() > 0.0f)
        DrawAt(GetBuildingSprite(kLandFort), fort_position[0] + 8, fort_position[1] + 8, shade);
    // 8. The player's depot.
    if ((flags & 0x200) && supply_pool > 0.0f && LocalPlayerCountry() && controller == LocalPlayerCountry())
        DrawAt(GetSupplySprite(), ax - 8, ay + 8, shade);
    // 9. Resources.
    if (flags & 0x800) {
        CSprite* icons = GetGameScreenMarkers().resourceIcons;
        const int32_t cx = center_position[0], cy = center_position[1];
        // Each row stands by itself, so several icons can appear: oil and industry together draw
        // frame 0 at +28, +28 and then frame 6 at +16, +16 from the centre.
        const struct {
            bool has;
            int32_t frame, dx, dy;
        } kinds[] = {{base_oil > 0.0f, 0, 28, 28},
                     {base_metal > 0.0f, 1, 28, 4},
                     {base_energy > 0.0f, 5, 4, 28},
                     {base_rare_materials > 0.0f, 2, 4, 4},
                     {GetIndustrySize() > 0.0f, 6, 16, 16}};
        for (const auto& k : kinds)
            if (k.has && icons) {
                icons->SetFrame(k.frame);
                DrawAt(icons, cx + k.dx, cy + k.dy, shade);
            }
    }
    // 10. Air field and the special buildings; a dark province hides what stands behind the anti-air.
    if (flags & 0x1) {
        if (Present(*this, kBuildingAirBase)) {
            CSprite* s = GetBuildingSprite(kAirField);
            s->SetFrame(map_lit && HasParkedAirUnit(*this, identifier) ? 1 : 0);
            // The town is drawn at the army position too, so beside it the air field moves out
            // from 8 to 16.
            const int32_t off = town ? 16 : 8;
            DrawAt(s, ax + off, ay + off, shade);
        }
        if (Present(*this, kBuildingRocketTestSite) && map_lit)
            DrawAt(GetBuildingSprite(kRocket), ax + 8, ay - 8, shade);
        if (Present(*this, kBuildingNuclearReactor) && map_lit)
            DrawAt(GetBuildingSprite(kNuke), ax - 8, ay - 8, shade);
        if (Present(*this, kBuildingAntiAir))
            DrawAt(GetBuildingSprite(kAntiAir), aa_position[0], aa_position[1], shade);
        if (Present(*this, kBuildingRadarStation)) {
            // Leaving here loses nothing further, since the constructions below are drawn only for
            // a lit province.
            if (!map_lit)
                return 0;
            DrawAt(GetBuildingSprite(kRadar), aa_position[0] + 8, aa_position[1] + 8, shade);
        }
    }
    // 11.
    if (map_lit && CurrentMapMode != 0)
        constructions.DrawAll(CScreen::backBuffer);
    return 0;
}

void CProvince::Draw()
{
    CImage* back = CScreen::backBuffer;
    if (port_units && !port_units->units.IsEmpty()) {
        // A temporary list in drawing order, emptied again after use. The port's units are drawn
        // before the province's own stack, which ends up on top where they overlap.
        CUnitList shown;
        port_units->ListShownOrder(shown);
        shown.Draw(back, true);
        shown.RemoveAll();
    }
    units.Draw(back, false);
}
