// Forty weather updates of the sample world give the recorded weather and patterns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "map/Adjacency.h"
#include "map/Geography.h"
#include "map/MapTables.h"
#include "map/Province.h"
#include "map/Weather.h"
#include "map/WeatherPattern.h"
#include "support/TempDir.h"

namespace {

class WeatherGolden : public qvtest::TempDirTest {};

TEST_F(WeatherGolden, FortyUpdatesOfTheSampleWorld)
{
    namespace fs = std::filesystem;
    fs::copy(fs::path(QV_DATA_DIR) / "db", "db", fs::copy_options::recursive);
    fs::copy(fs::path(QV_DATA_DIR) / "map", "map", fs::copy_options::recursive);
    detail::ResetLogState();
    ClearGeographyLists();
    constexpr int32_t kCount = 24;  // ids 0 .. 23
    ProvinceArray = new CProvince[kCount];
    ProvinceCount = kCount;
    ASSERT_TRUE(ReadProvinceDefinitions("db\\province.csv"));
    // Pattern headings are worked out from the bounding boxes and spreading follows the
    // neighbours, so both tables must be in place before the first update.
    ASSERT_TRUE(LoadBoundingBoxes("map\\boundbox.tbl"));
    ASSERT_TRUE(ReadAdjacencyTable("map\\adjacent.tbl"));

    std::ostringstream out;
    // The product wraps at 32 bits, which is well defined for unsigned values: step 0 passes 12345
    // and step 2 passes 1013916571. The run is therefore the same every time.
    for (uint32_t step = 0; step < 40; ++step) {
        // The hour events' random words differ from update to update.
        UpdateWeather(step * 2654435761u + 12345u);
    }
    for (int32_t i = 0; i < kCount; ++i)
        out << "province " << i << " " << GetProvince(uint32_t(i))->weather << "\n";
    // Patterns and their members are written in list order, so a change of order alone fails the
    // comparison.
    for (auto* n = WeatherPatterns.head; n; n = n->next) {
        const CWeatherPattern* p = n->value;
        out << "pattern " << p->GetId().kind << ":" << p->GetId().id << " centre " << p->centre << " heading "
            << p->heading << " speed " << p->speed << " counter " << p->counter << " special " << p->special << " :";
        for (auto* m = p->provinces.head; m; m = m->next)
            out << " " << m->value;
        out << "\n";
    }
    ClearWeatherPatterns();
    delete[] ProvinceArray;
    ProvinceArray = nullptr;
    ProvinceCount = 0;
    ClearGeographyLists();
    detail::ResetLogState();

    // Setting the variable saves the actual text even when the comparison fails. The stream closes
    // at the end of this block, before the expected file is opened.
    if (const char* path = std::getenv("QV_WEATHER_GOLDEN_OUT")) {
        std::ofstream file(path, std::ios::binary);
        file << out.str();
    }
    // Binary mode compares the line ends too. If the file cannot be opened, the expected text is
    // empty and the test fails.
    std::ifstream file(std::string(QV_SOURCE_DIR) + "/tests/map/WeatherGolden.txt", std::ios::binary);
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(out.str(), expected.str());
}

}  // namespace
