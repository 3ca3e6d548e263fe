// Feeds arbitrary bytes as the data block of a light-map level whose every tile starts at the
// first byte (or at the offset the first four bytes name): the tile decoder opens it, answers the
// province under every pixel, and runs the renderer's passes over it.
//
// Build as the other targets (see ScenarioReaderFuzz.cpp), then
//   build/fuzz/fuzz_LightMapTileFuzz -max_total_time=60 corpus/
#include <cstdint>
#include <cstring>
#include <vector>

#include "map/MapTileDecoder.h"
#include "map/Province.h"
#include "map/WorldMap.h"
#include "platform/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = [] {
        CreateProvinceArray(40);
        for (int32_t i = 1; i < 40; ++i)
            for (int32_t k = 0; k < i % 6; ++k)
                ProvinceArray[i].AddNeighbour((i * 7 + k * 3) % 44);
        MapDisplayFlags = 0x4000;
        return true;
    }();
    (void)ready;
    // The level as a table read from a copy: the tile offsets (little-endian), then the data block.
    CLightMapLevel& level = MapTileDecoder.levels[3];
    const size_t tiles = static_cast<size_t>(TileColumns(3) * TileRows(3));
    level.copy.assign(tiles * 4, 0);
    if (size >= 4)
        std::memcpy(level.copy.data() + 4, data, 4);  // tile 1's offset, as the bytes give it
    level.copy.insert(level.copy.end(), data, data + size);
    level.mapped.reset();
    level.table = level.copy.data();
    level.tiles = tiles;
    level.data = level.copy.data() + tiles * 4;
    level.dataSize = size;
    level.loaded = true;
    MapTileDecoder.cache_invalid = 1;
    for (int32_t tile = 0; tile < 2; ++tile)
        for (int32_t y = 8; y < 256; y += 8)
            for (int32_t x = 0; x < 256; x += 8)
                MapTileDecoder.GetIdAt(tile * 256 + x, y, 3);
    static uint16_t pixels[32 * 32];
    MapTileDecoder.OpenTile(0, 0, 3);
    MapTileDecoder.ReadCornerSample();
    MapTileDecoder.OpenTile(256, 0, 3);
    MapTileDecoder.ReadLeftColumn();
    MapTileDecoder.ReadTopRow();
    MapTileDecoder.OpenTile(0, 0, 3);
    MapTileDecoder.pixels = pixels;
    MapTileDecoder.pitch = 32;
    MapTileDecoder.RasterizeTile();
    MapTileDecoder.cache_invalid = 1;
    return 0;
}
