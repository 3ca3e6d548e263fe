// A game folder for the map-table tests: default map paths in, every map global reset after.
#pragma once
#include <cstdio>

#include "core/Log.h"
#include "core/StartupSettings.h"
#include "map/Geography.h"
#include "map/NavalDistances.h"
#include "map/Province.h"
#include "support/TempDir.h"

// Points the map path globals at relative names, so that tests read and write tables inside the
// temporary folder set up by the base class. The base SetUp therefore runs first and its TearDown
// last, after the provinces, geography lists, naval distances and log state have been released.
class MapTablesFixture : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        detail::ResetLogState();
        ExternalErrorCount = 0;
        // The names use backslashes, while tests create the same files with forward slashes.
        std::snprintf(MapFolder, sizeof MapFolder, "map\\");
        std::snprintf(AdjacencyTableFile, sizeof AdjacencyTableFile, "map\\adjacent.tbl");
        std::snprintf(AdjacencyDefinitionsFile, sizeof AdjacencyDefinitionsFile, "map\\adj-defs.csv");
    }
    void TearDown() override
    {
        DestroyProvinceArray();
        ClearGeographyLists();
        ValidationSwitch = false;
        ReportSwitch = false;
        ExternalErrorCount = 0;
        FreeNavalDistances();
        detail::ResetLogState();
        qvtest::TempDirTest::TearDown();
    }
};
