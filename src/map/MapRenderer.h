// The map renderer: the colour scales and the colour table, the view image with its screen-tile
// redraw flags, the tile sheet laid over the map, and the drawing of flagged tiles.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CImage;
class CImageBase;
class CBitmap;
class CPalette;

struct MapColorStop {
    double red = 0.0, green = 0.0, blue = 0.0;
    int32_t level = 0;
};
struct MapColorScale {
    MapColorStop stops[4];
};
inline constexpr int32_t kMapColorScales = 32;
extern MapColorScale MapColorScales[kMapColorScales];

/** Reads "colorscales.csv": per scale two lines skipped, then four stop lines of red, green, blue
 * and level. Levels outside 0..64 and descending stops are reported. Always true. */
bool LoadColorScales(const char* path, MapColorScale* scales);
/** A file component as the table stores it. */
double StoredColorComponent(double c);
/** The colour table from the scales; marks the map for redrawing. */
void BuildMapColorTable();

/** The view image and one redraw flag per 32 by 32 screen tile. */
extern CImage* MapViewImage;
extern std::vector<uint8_t> MapTileFlags;
extern int32_t MapTileColumns;
extern int32_t MapTileRows;

/** The tile sheet (8-bit cells of 32 by 32), its palette and the placement of zoom-0 tiles. */
extern CBitmap* MapTileSheet;
extern CPalette* MapTilePalette;
extern std::vector<uint32_t> MapTilePlacement;
inline constexpr size_t kMapTilePlacementEntries = 936 * 360;

/** Renders every flagged screen tile at the view origin, then clears the flags. */
void RenderMapTiles(int32_t originX, int32_t originY);
/** Moves the ring origin by the move (screen pixels, multiples of 32) and renders the uncovered
 * columns and rows at the current origin. */
void ScrollMapImage(int32_t dx, int32_t dy);
/** Flags every screen tile. */
void FlagAllMapTiles();
