// The map modes: every province's colour scale, shade and light for the mode the player chose.
#include <algorithm>
#include <cstring>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/LocalPlayer.h"
#include "core/GameSettings.h"
#include "map/Convoy.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "map/WorldMap.h"

// These globals are the last result of RecolorMap and the input of some modes; the provinces hold
// the colours themselves.
int32_t CurrentMapMode = 0;
uint32_t MapDisplayFlags = 0;
uint32_t MapViewerId = 0;
// Asked by mode 5 for provinces with a nonzero identifier; while null, that mode shows terrain
// colours alone.
bool (*MapDeployTargetTest)(int32_t province) = nullptr;
// Indexed by province: how many steps of the local player's convoy paths lie there. RecolorMap
// rebuilds it before the mode is drawn.
std::vector<int32_t> MapConvoyCounts;
// Indexed by province and read by mode 16. It may be shorter than the province table.
std::vector<int32_t> MapCustomColors;
// Indexed by area for mode 13, as MapMarkedRegions is by region for mode 15; a nonzero byte means
// shown.
std::vector<uint8_t> MapMarkedAreas;
std::vector<uint8_t> MapMarkedRegions;
int32_t MapRecolorings = 0;

namespace {

// A byte offset into the settings block, not a word index.
constexpr int32_t kUserConfigTerrainWeatherOffset = 1034;

bool IsSea(const CProvince& p) { return p.terrain == TERRAIN_OCEAN || p.terrain == TERRAIN_RIVER; }
bool IsLand(const CProvince& p) { return p.terrain >= 0 && p.terrain <= 7; }

// Builds the word byte by byte, lowest first, so the offset needs no alignment and the result does
// not depend on the machine's byte order. Bytes 1, 0, 0, 0 give 1. Without settings the answer is
// 0.
uint32_t ConfigWord(int offset)
{
    if (!GameSettings)
        return 0;
    const uint8_t* b = GameSettings->block + offset;
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

// Whether the player's supplies reach its units in the province.
bool PlayerSuppliesIn(const CCountry* player, const CProvince& p) { return player && player->HasSupplyIn(&p); }

// Index 0 counts as no area or region, so it gets colour 0 just as an index out of range does.
int32_t GeographyColour(const uint32_t* colours, int32_t count, int32_t index)
{
    return index > 0 && index < count ? static_cast<int32_t>(colours[index]) : 0;
}

// An index past the end counts as unmarked, so an empty vector shows nothing.
bool IsMarked(const std::vector<uint8_t>& marks, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < marks.size() && marks[static_cast<size_t>(index)] != 0;
}

// Mode 3 for a land province with a controller.
void ColourDiplomatic(CProvince& p, uint32_t viewer, CCountry* v)
{
    // The controller must not be null; RecolorMap checks it before calling. The tests below run in
    // order of precedence: the viewer's own land, war, puppet, same side, ally, and then cores and
    // claims. A branch that sets no shade keeps the 15 given by RecolorMap, and one that sets no
    // colour keeps the 1 set here.
    const CCountry* c = p.controller;
    const uint32_t cid = c->GetIndex();
    p.SetMapColor(1);
    CRelation* relation = v && v->GetDiplomacy() ? v->GetDiplomacy()->GetRelation(cid) : nullptr;
    if (cid == viewer) {
        p.SetMapShade(3);
    } else if (relation && relation->at_war) {
        // Enemy land starts at shade 0 and is raised to 31 for a core of the viewer or 18 for a
        // claim, so wanted provinces stand out within colour 16.
        p.SetMapShade(0);
        p.SetMapColor(16);
        if (v) {
            if (p.IsCoreOf(v))
                p.SetMapShade(31);
            else if (p.IsClaimedBy(v))
                p.SetMapShade(18);
        }
    } else if (c->GetDiplomacy() && c->GetDiplomacy()->puppet_master == viewer && v) {
        p.SetMapShade(12);
    } else if (relation && relation->same_side) {
        p.SetMapShade(24);
    } else if (relation && relation->allied) {
        p.SetMapShade(31);
    } else if (!v) {
        // Must come before the core and claim tests, which would otherwise be handed a null
        // country.
        p.SetMapColor(2);
    } else if (p.IsCoreOf(v)) {
        p.SetMapColor(11);
    } else if (p.IsClaimedBy(v)) {
        p.SetMapColor(11);
        p.SetMapShade(31);
    } else {
        p.SetMapColor(2);
    }
}

}  // namespace

void ResetMapModes()
{
    CurrentMapMode = 0;
    MapDisplayFlags = 0;
    MapViewerId = 0;
    MapRecolorings = 0;
    MapConvoyCounts.clear();
    MapCustomColors.clear();
    MapMarkedAreas.clear();
    MapMarkedRegions.clear();
}

// Every pass starts from shade 15, lets the mode choose colours, and then lays the selection,
// visibility and ignored provinces over the result in that order. Colours are not cleared first,
// so a province that a mode skips keeps the one it had.
void RecolorMap(uint32_t viewerId, int32_t mode)
{
    ++MapRecolorings;
    // 1. An id without a country takes the human player's.
    CCountry* v = viewerId < static_cast<uint32_t>(kCountryTableSize) ? CountryTable[viewerId] : nullptr;
    if (!v && LocalPlayerCountry()) {
        viewerId = LocalPlayerCountry()->GetIndex();
        // The lookup can still fail, so the modes below have to test v before using it.
        v = viewerId < static_cast<uint32_t>(kCountryTableSize) ? CountryTable[viewerId] : nullptr;
    }
    // 2.
    CurrentMapMode = mode;
    // Holds the id after the fallback, which may differ from the one passed in. Mode and viewer
    // are recorded even when there are no provinces to colour.
    MapViewerId = viewerId;
    InvalidateMap();
    if (!ProvinceArray || ProvinceCount < 1)
        return;
    const int32_t count = ProvinceCount;
    // 3.
    for (int32_t i = 0; i < count; ++i)
        ProvinceArray[i].SetMapShade(15);
    // 4.
    MapConvoyCounts.assign(static_cast<size_t>(count), 0);
    // Modes 6, 7, 9 and 10 judge by this local player, while 3, 11, 17 and 18 judge by v, the
    // viewed country. The two can differ.
    const CCountry* player = LocalPlayerCountry();
    if (LocalPlayerCountry())
        for (auto* n = LocalPlayerCountry()->convoys.head; n; n = n->next)
            if (n->value)
                for (auto* q = n->value->path.head; q; q = q->next)
                    if (q->value >= 0 && q->value < count)
                        ++MapConvoyCounts[static_cast<size_t>(q->value)];
    auto convoyPasses = [](int32_t id) { return MapConvoyCounts[static_cast<size_t>(id)] > 0; };

    // 5.
    switch (mode) {
    case 0:
        // Occupied land shows its controller's colour, and the owner's when there is no
        // controller. Land without an owner gets 2 even if someone controls it. Province 0 is left
        // out by this loop.
        MapDisplayFlags = 0x441FF;
        for (int32_t i = 1; i < count; ++i) {
            CProvince& p = ProvinceArray[i];
            if (IsSea(p))
                p.SetMapColor(23);
            else if (!p.owner)
                p.SetMapColor(2);
            else
                p.SetMapColor(static_cast<int32_t>(
                    GetCountryColorIndex((p.controller ? p.controller : p.owner)->GetIndex())));
        }
        break;
    case 1: {
        // With no settings loaded ConfigWord gives 0, which selects 0x241FF.
        MapDisplayFlags = ConfigWord(kUserConfigTerrainWeatherOffset) == 1 ? 0xA41FF : 0x241FF;
        // Indexed by terrain, so terrain 3 gives colour 7. The range test in the loop must match
        // the eleven entries; any other terrain keeps its colour.
        static const int32_t kTerrainColours[11] = {2, 1, 10, 7, 17, 22, 11, 8, 23, 23, 0};
        for (int32_t i = 0; i < count; ++i) {
            CProvince& p = ProvinceArray[i];
            if (p.terrain >= 0 && p.terrain <= 10)
                p.SetMapColor(kTerrainColours[p.terrain]);
        }
        break;
    }
    case 2:
        MapDisplayFlags = 0xA41FF;
        for (int32_t i = 0; i < count; ++i) {
            CProvince& p = ProvinceArray[i];
            if (IsSea(p)) {
                p.SetMapColor(23);
                continue;
            }
            // Weather 2 and 4 depend on the climate: colour 19 in climate 4, otherwise 2. A value
            // outside 0 to 6 leaves the colour alone.
            switch (p.weather) {
            case 0:
                p.SetMapColor(2);
                break;
            case 1:
            case 3:
            case 5:
                p.SetMapColor(14);
                break;
            case 2:
            case 4:
                p.SetMapColor(p.climate == 4 ? 19 : 2);
                break;
            case 6:
                p.SetMapColor(19);
                break;
            default:
                break;
            }
        }
        break;
    case 3:
        MapDisplayFlags = 0x5001;
        for (int32_t i = 1; i < count; ++i) {
            CProvince& p = ProvinceArray[i];
            if (IsSea(p)) {
                p.SetMapColor(23);
                continue;
            }
            // The colour for land without a controller, set first because ColourDiplomatic reads
            // the controller and may be called only when there is one.
            p.SetMapColor(2);
            if (IsLand(p) && p.controller)
                ColourDiplomatic(p, viewerId, v);
        }
        break;
    case 4:
        MapDisplayFlags = 0x5001;
        for (int32_t i = 0; i < count; ++i) {
            CProvince& p = ProvinceArray[i];
            // Ownership is tested before the sea, so an owned province gets 2 whatever its
            // terrain, and unowned land gets 0.
            p.SetMapColor(p.owner ? 2 : (IsSea(p) ? 23 : 0));
        }
        break;
    case 5:
        MapDisplayFlags = 0x241FF;
        // The placement tests of the player's selection belong to the game screen's deploy page.
        for (int32_t i = 0; i < count; ++i) {
            // The deploy test comes first, so a sea province that passes it shows 1 rather than
            // 23.
            CProvince& p = ProvinceArray[i];
            if (MapDeployTargetTest && p.identifier && MapDeployTargetTest(int32_t(p.identifier)))
                p.SetMapColor(1);
            else if (IsSea(p))
                p.SetMapColor(23);
            else if (IsLand(p))
                p.SetMapColor(8);
        }
        break;
    case 6:
        MapDisplayFlags = 0x4800;
        for (int32_t i = 0; i < count; ++i) {
            // The local player's land is 1 with industry and 11 without; all other land is 2, as
            // is everything on land when there is no player.
            CProvince& p = ProvinceArray[i];
            if (IsLand(p))
                p.SetMapColor(player && p.controller == player ? (p.GetIndustrySize() > 0.0f ? 1 : 11) : 2);
            else if (IsSea(p))
                p.SetMapColor(23);
            else if (p.terrain == TERRAIN_NONE)
                p.SetMapColor(0);
        }
        break;
    case 7:
        MapDisplayFlags = 0x800;
        for (int32_t i = 0; i < count; ++i) {
            // Convoy routes show on ocean alone; a river keeps 23 even when a path crosses it.
            CProvince& p = ProvinceArray[i];
            if (IsLand(p))
                p.SetMapColor(p.coastal && player && p.controller == player ? 1 : 2);
            else if (p.terrain == TERRAIN_OCEAN)
                p.SetMapColor(convoyPasses(i) ? 12 : 23);
            else if (p.terrain == TERRAIN_RIVER)
                p.SetMapColor(23);
            else if (p.terrain == TERRAIN_NONE)
                p.SetMapColor(0);
        }
        break;
    case 9:
        MapDisplayFlags = 0x243F5;
        for (int32_t i = 0; i < count; ++i) {
            CProvince& p = ProvinceArray[i];
            if (IsLand(p)) {
                // Shade and colour carry separate facts here: infrastructure from 0 to 1 becomes
                // shade 0 to 31, and the colour tells whether supplies arrive. The product is cut
                // to a whole number, so 0.5 gives 15.
                p.SetMapShade(static_cast<int32_t>(p.GetInfrastructure() * 31.0f));
                p.SetMapColor(PlayerSuppliesIn(player, p) ? 11 : 16);
            } else if (p.terrain == TERRAIN_OCEAN) {
                p.SetMapColor(convoyPasses(i) ? 12 : 23);
            } else if (p.terrain == TERRAIN_RIVER) {
                p.SetMapColor(23);
            } else if (p.terrain == TERRAIN_NONE) {
                p.SetMapColor(0);
            }
        }
        break;
    case 10:
        MapDisplayFlags = 0x241FF;
        for (int32_t i = 0; i < count; ++i) {
            CProvince& p = ProvinceArray[i];
            if (IsLand(p)) {
                const CCountry* c = p.controller;
                // Ten points still count as few: on the player's side 10 gives colour 1 and 11
                // gives colour 11. The alliance test below needs a non-null alliance, so two
                // countries that both have none do not pass as allies.
                const bool many = p.victory_points > 10;
                if (!c || p.victory_points == 0)
                    p.SetMapColor(2);
                else if (player && (c == player || (c->GetAlliance() && c->GetAlliance() == player->GetAlliance())))
                    p.SetMapColor(many ? 11 : 1);
                else if (player && player->IsAtWarWith(c->GetIndex()))
                    p.SetMapColor(many ? 21 : 16);
                else
                    p.SetMapColor(many ? 6 : 7);
            } else if (IsSea(p)) {
                p.SetMapColor(23);
            } else if (p.terrain == TERRAIN_NONE) {
                p.SetMapColor(0);
            }
        }
        break;
    // Leaves MapDisplayFlags as the mode before set it, as do modes 17 and 18.
    case 11:
        for (int32_t i = 1; i < count; ++i) {
            CProvince& p = ProvinceArray[i];
            if (IsSea(p)) {
                p.SetMapColor(23);
            } else if (!v || p.controller != v) {
                p.SetMapColor(2);
            } else if (p.partisan_level > 0) {
                // Each partisan level takes 3 off the shade: level 4 gives 30 - 12 = 18. From
                // level 10 on the cap holds it at 0 instead of letting it go negative.
                p.SetMapShade(30 - std::min(3 * p.partisan_level, 30));
                p.SetMapColor(16);
            } else {
                p.SetMapColor(1);
            }
        }
        break;
    case 12:
    case 13:
        MapDisplayFlags = 0x441FD;
        for (int32_t i = 1; i < count; ++i) {
            CProvince& p = ProvinceArray[i];
            // Mode 12 shows every area, mode 13 just the marked ones; modes 14 and 15 do the same
            // with regions.
            const bool shown = mode == 12 || IsMarked(MapMarkedAreas, p.area);
            p.SetMapColor(shown ? GeographyColour(AreaColours, kAreaCount, p.area) : 0);
        }
        break;
    case 14:
    case 15:
        MapDisplayFlags = 0x441FD;
        for (int32_t i = 1; i < count; ++i) {
            CProvince& p = ProvinceArray[i];
            const bool shown = mode == 14 || IsMarked(MapMarkedRegions, p.region);
            p.SetMapColor(shown ? GeographyColour(RegionColours, kRegionCount, p.region) : 0);
        }
        break;
    case 16:
        // A province past the end of MapCustomColors gets 0, so the vector may be short or empty.
        // Entry 0 is not read.
        MapDisplayFlags = 0x441FD;
        for (int32_t i = 1; i < count; ++i)
            ProvinceArray[i].SetMapColor(static_cast<size_t>(i) < MapCustomColors.size()
                                             ? MapCustomColors[static_cast<size_t>(i)]
                                             : 0);
        break;
    case 17:
        for (int32_t i = 1; i < count; ++i) {
            // The controller is known to be non-null by the time it is compared with v, so a null
            // v cannot match it and falls through to colour 10. Colour 1 marks the viewer's cores
            // that another country holds.
            CProvince& p = ProvinceArray[i];
            if (IsSea(p))
                p.SetMapColor(23);
            else if (!p.controller)
                p.SetMapColor(2);
            else if (p.controller == v)
                p.SetMapColor(11);
            else if (!v)
                p.SetMapColor(10);
            else
                p.SetMapColor(p.IsCoreOf(v) ? 1 : 10);
        }
        break;
    case 18:
        for (int32_t i = 1; i < count; ++i) {
            CProvince& p = ProvinceArray[i];
            p.SetMapColor(IsSea(p) ? 23 : (p.IsCoreOf(v) ? 1 : 2));
        }
        break;
    default:
        // Mode 8 and modes past 18 keep the colours and flags of the mode before.
        break;
    }
    // 6.
    if (MapSelectedProvince > 0 && MapSelectedProvince < count)
        ProvinceArray[MapSelectedProvince].AddMapShade(-16);
    // 7.
    if (LocalPlayerView())
        LocalPlayerView()->UpdateVisibility();
    // 8.
    for (int32_t i = 0; i < count; ++i) {
        // Must stay the last pass: it overrides the mode's colour, the selection's shade change
        // and the light of every ignored province, province 0 included.
        CProvince& p = ProvinceArray[i];
        if (p.ignored) {
            p.SetMapShade(0);
            p.SetMapColor(25);
            p.SetMapLit(0);
        }
    }
}
