#include "map/WorldMap.h"

#include "core/ExcelFile.h"
#include "core/Log.h"
#include "engine/KVEvent.h"
#include "engine/StartupSettings.h"
#include "map/MapTables.h"
#include "map/Province.h"

bool MapDirty = false;
uint32_t MapGeneration = 0;
CWorldMap* WorldMap = nullptr;

void InvalidateMap()
{
    MapDirty = true;
    ++MapGeneration;
}

int32_t CWorldMap::HandleEvent(CKVEvent* event)
{
    if (!ProvinceArray || !event)
        return 0;
    // Every province in id order, as always; the type is read once for all of them.
    const uint16_t type = event->GetType();
    for (int32_t i = 0; i < ProvinceCount; ++i)
        if (ProvinceArray[i].HandleEventOfType(event, type) == 3)
            return 3;
    return 0;
}

int32_t CurrentMapMode = 0;
int32_t CurrentMapModeParameter = 0;
int32_t MapRecolorings = 0;

void RecolorMap(CCountry*, int32_t)
{
    // The colours themselves belong to the map's drawing; it redraws from the dirty flag.
    ++MapRecolorings;
    MapDirty = true;
}

bool LoadWorldMap()
{
    // The definition table has a header line, then one row per province from id 0 on.
    int32_t rows = 0;
    {
        CExcelFile table(ProvinceFile);
        rows = table.CountLines();
    }
    if (rows < 2) {
        LogDebug("\tERROR : %s holds no provinces!\n", ProvinceFile);
        ++ExternalErrorCount;
    }
    CreateProvinceArray(rows - 1);
    LoadWorldMapTables();
    return true;
}

void DestroyWorldMap() { DestroyProvinceArray(); }
