// Feeds arbitrary bytes to the readers of the map folder's binary tables and its adjacency
// overrides: bounding boxes, adjacency, the province-id raster, the id grid and naval distances.
// The first byte picks the table; the sample world's map is loaded once.
#include <cstdint>
#include <string>

#include "core/ScriptKeywords.h"
#include "database/GlobalData.h"
#include "app/Application.h"
#include "map/Adjacency.h"
#include "map/MapTableBuilders.h"
#include "map/MapTables.h"
#include "map/MapTileDecoder.h"
#include "map/NavalDistances.h"
#include "map/ProvinceIdRaster.h"
#include "map/WorldMap.h"
#include "FuzzGameFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::EnterFolder("map-fuzz", true);
    BuildKeywordMap();
    SetStartupDefaults();
    ReadMapChoice();
    GlobalData.LoadMiscConstants();
    WorldMap = new CWorldMap();
    LoadWorldMap();
    ValidationSwitch = true;
    ErrorDialogSwitch = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qvfuzz::TrimLogEvery(500);
    if (size < 1)
        return 0;
    const unsigned table = data[0] % 6;
    ++data;
    --size;
    const std::string naval = MapFolderPath("navaldist.tbl");
    const char* path = table == 5 ? naval.c_str() : "fuzz.tbl";
    if (!qvfuzz::WriteInput(table == 5 ? MapFolderPath("navaldist.tbl").c_str() : "fuzz.tbl", data, size))
        return 0;
    switch (table) {
    case 0: LoadBoundingBoxes(path); break;
    case 1: ReadAdjacencyTable(path); break;
    case 2: LoadAdjacencyOverrides(path); break;
    case 3: {
        CProvinceIdRaster raster;
        if (raster.Load(path))
            raster.Save("fuzz-out.tbl");
        break;
    }
    case 4: MapTileDecoder.LoadIdGrid(path); break;
    default:
        NavalDistancesLoaded = false;
        LoadNavalDistances();
        break;
    }
    return 0;
}
