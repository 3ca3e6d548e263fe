// The "map" block and the weather section of scenario and saved-game files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "map/MapDefinition.h"
#include "map/Province.h"
#include "map/WeatherPattern.h"
#include "scenario/ScriptWriter.h"
#include "support/TempDir.h"

namespace {

// Checks that the map block and the weather section survive a write and a read, and how reading
// copes with bad input. Each test sets provinces, MapDefinition or WeatherPatterns directly,
// prints the tree to out.txt or writes a script by hand, then opens the block with OpenBlock and
// hands the reader to the section's own read function. These are globals, so SetUp and TearDown
// reset them around each test. The read results seen here are 0 for a closed block, -1 for a file
// that ends early and -2 for an unknown key.
class MapScriptTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        BuildKeywordMap();
        detail::ResetLogState();
        ExternalErrorCount = 0;
        ValidationSwitch = true;  // reading goes on after an error
        CreateProvinceArray(10);
        MapDefinition.Reset();
    }
    void TearDown() override
    {
        ClearWeatherPatterns();
        StaticWeather = false;
        DestroyProvinceArray();
        ValidationSwitch = false;
        ExternalErrorCount = 0;
        detail::ResetLogState();
        qvtest::TempDirTest::TearDown();
    }
    /** Prints `key = node` into a file and returns its text. */
    std::string Print(int32_t key, CScriptNode* node)
    {
        {
            // The writer must be gone before ReadFile opens the same file, hence the inner scope.
            CStatementReader writer("out.txt", "w");
            CPairNode* pair = new CPairNode(key, node);
            // The pair is held across the printing and released once afterwards, so it is not
            // deleted here directly.
            CScriptNode::Hold(pair);
            PrintNodeTree(writer, pair);
            CScriptNode::Release(pair);
        }
        return qvtest::ReadFile("out.txt");
    }
    /** Opens a file and reads its first statement, whose value must open a block. */
    static void OpenBlock(CStatementReader& reader)
    {
        // The section readers start inside the block: the key and the opening brace have to be
        // consumed first. A failed assertion here only leaves this helper, not the calling test.
        ASSERT_EQ(1, reader.ReadStatement());
        ASSERT_EQ(kTokenOpenBrace, reader.rhs.kind);
    }
    int32_t CountOf(const std::string& text, const std::string& what)
    {
        int32_t n = 0;
        // The search resumes one character after each hit, so overlapping matches would count too.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

constexpr int32_t kKeyMap = 585;
constexpr int32_t kKeyWeather = 394;

TEST_F(MapScriptTest, MapBlockWritesTheShorterList)
{
    for (int32_t i : {1, 2, 3, 5, 6, 8})
        GetProvince(static_cast<uint32_t>(i))->ignored = 1;
    // Six of the ten provinces are ignored, so the short form is "no = all" followed by a "yes"
    // for each of the other four: 0, 4, 7 and 9.
    std::string text = Print(kKeyMap, MapDefinition.Write());
    EXPECT_EQ(1, CountOf(text, "no = all"));
    EXPECT_EQ(4, CountOf(text, "yes = "));
    EXPECT_EQ(0, CountOf(text, "top"));

    // Read back into a map where nothing is ignored: the same set.
    for (int32_t i = 0; i < 10; ++i)
        GetProvince(static_cast<uint32_t>(i))->ignored = 0;
    {
        CStatementReader reader("out.txt", "r");
        OpenBlock(reader);
        EXPECT_EQ(0, MapDefinition.Read(reader));
    }
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(i == 1 || i == 2 || i == 3 || i == 5 || i == 6 || i == 8, GetProvince(static_cast<uint32_t>(i))->ignored != 0) << i;

    // With nothing ignored and both corners set, the block holds the corners and no province
    // entries at all.
    for (int32_t i = 0; i < 10; ++i)
        GetProvince(static_cast<uint32_t>(i))->ignored = 0;
    MapDefinition.top = {10, 20};
    MapDefinition.bottom = {300, 400};
    text = Print(kKeyMap, MapDefinition.Write());
    EXPECT_EQ(0, CountOf(text, "no = "));
    EXPECT_EQ(0, CountOf(text, "yes = "));
    // Clears the corners so that the values checked below can only come from the file.
    MapDefinition.Reset();
    CStatementReader reader("out.txt", "r");
    OpenBlock(reader);
    EXPECT_EQ(0, MapDefinition.Read(reader));
    EXPECT_TRUE(MapDefinition.IsSet());
    EXPECT_EQ(400, MapDefinition.bottom.y);
}

TEST_F(MapScriptTest, MapBlockErrorsAndRanges)
{
    // Entries apply in order, so "yes = 4" undoes the earlier "no = 4". The ids 99 and -1 lie
    // outside the ten provinces and are passed over without an error; the single error counted
    // comes from "colour", which also stops the reading.
    qvtest::WriteFile("in.txt", "map = { no = 4 no = 99 no = -1 yes = 4 no = 7 colour = 3 no = 2 }\n");
    CStatementReader reader("in.txt", "r");
    OpenBlock(reader);
    EXPECT_EQ(-2, MapDefinition.Read(reader));
    EXPECT_EQ(0, GetProvince(4)->ignored);
    EXPECT_EQ(1, GetProvince(7)->ignored);
    EXPECT_EQ(0, GetProvince(2)->ignored);  // after the error: not read
    EXPECT_FALSE(MapDefinition.IsSet());
    EXPECT_EQ(1, ExternalErrorCount);
    detail::ResetLogState();
    EXPECT_NE(std::string::npos, qvtest::ReadFile("savedebug.txt").find("ERROR : (unknown Map Definition)"));

    // The file ends inside the block: the reading ends too.
    qvtest::WriteFile("cut.txt", "map = { no = 3 ");
    CStatementReader cut("cut.txt", "r");
    OpenBlock(cut);
    // What was read before the end of the file stays applied: province 3 is ignored although the
    // block never closed.
    EXPECT_EQ(-1, MapDefinition.Read(cut));
    EXPECT_EQ(1, GetProvince(3)->ignored);
}

TEST_F(MapScriptTest, WeatherSectionRoundTrip)
{
    // Patterns carry registry ids, so the registries are reset before the first pattern is made
    // and freed after the last one is cleared.
    ResetObjectRegistries(kNullId, 0);
    StaticWeather = true;
    CWeatherPattern* a = new CWeatherPattern;
    // A pattern that grew back over a province holds it twice: the loaded list is the saved one.
    a->provinces.AddTail(4);
    a->provinces.AddTail(2);
    a->provinces.AddTail(4);
    a->centre = 4;
    a->heading = 5;
    a->special = true;
    WeatherPatterns.AddTail(a);
    const CObjectId aId = a->GetId();
    const std::string text = Print(kKeyWeather, WriteWeatherSection());
    // The positions of the first occurrences are compared below, which pins the order in which the
    // keys are written.
    const size_t id = text.find("id");
    const size_t provinces = text.find("provinces");
    const size_t centre = text.find("centre");
    const size_t speed = text.find("speed");
    const size_t special = text.find("special");
    const size_t heading = text.find("heading = southwest");
    EXPECT_NE(std::string::npos, text.find("static = yes"));
    ASSERT_NE(std::string::npos, heading);
    EXPECT_TRUE(id < provinces && provinces < centre && centre < speed && speed < special && special < heading) << text;

    // Dropping the pattern and the flag leaves nothing in memory that could satisfy the checks
    // after the read.
    ClearWeatherPatterns();
    StaticWeather = false;
    {
        CStatementReader reader("out.txt", "r");
        OpenBlock(reader);
        EXPECT_EQ(0, ReadWeatherSection(reader));
    }
    EXPECT_TRUE(StaticWeather);
    ASSERT_EQ(1, WeatherPatterns.GetCount());
    CWeatherPattern* back = WeatherPatterns.head->value;
    EXPECT_EQ(aId, back->GetId());
    std::vector<int32_t> read;
    for (auto* n = back->provinces.head; n; n = n->next)
        read.push_back(n->value);
    EXPECT_EQ(read, (std::vector<int32_t>{4, 2, 4}));
    EXPECT_EQ(text, Print(kKeyWeather, WriteWeatherSection())) << "written back as read";
    // The speed was never set on the saved pattern, so 3 is the default, carried through the file.
    EXPECT_EQ(3, back->speed);
    EXPECT_EQ(5, back->heading);
    EXPECT_TRUE(back->special);

    // Defaults, a null id, "static = no", a bad heading, then an unknown key.
    qvtest::WriteFile("w.txt", "weather = { static = no pattern = { id = { type = 0 id = 0 } heading = up centre = 3 }"
                               " pattern = { wind = 2 } }\n");
    ClearWeatherPatterns();
    // Starts as true so that "static = no" is seen to clear it.
    StaticWeather = true;
    CStatementReader reader("w.txt", "r");
    OpenBlock(reader);
    EXPECT_EQ(-2, ReadWeatherSection(reader));
    EXPECT_FALSE(StaticWeather);
    // The second pattern is in the list although its unknown key "wind" ended the reading with -2.
    ASSERT_EQ(2, WeatherPatterns.GetCount());
    CWeatherPattern* first = WeatherPatterns.head->value;
    // The unknown heading "up" leaves heading 2 and adds no error; the one error counted belongs
    // to "wind".
    EXPECT_EQ(2, first->heading);
    EXPECT_EQ(3, first->speed);
    // The null id in the file is not kept: the pattern has an id of the weather pattern kind
    // instead.
    EXPECT_EQ(kWeatherPatternIdKind, first->GetId().kind);
    EXPECT_EQ(1, ExternalErrorCount);
    ClearWeatherPatterns();
    FreeObjectRegistries();
}

TEST_F(MapScriptTest, WeatherKeywordsAndPatternEvents)
{
    // Keywords match in capitals as well. The two directions are not inverses: "fog" reads as 7,
    // while 7 is written as "clear" and has an empty display name.
    EXPECT_EQ(1, WeatherTypeFromToken("WINTER"));
    EXPECT_EQ(7, WeatherTypeFromToken("fog"));
    EXPECT_STREQ("clear", WeatherTypeToToken(7));
    EXPECT_STREQ("blizzard", WeatherTypeToToken(5));
    EXPECT_STREQ("", GetWeatherTypeName(7));

    ResetObjectRegistries(kNullId, 0);
    // Prepares two provinces that must refuse a new pattern, one for its weather and one for its
    // terrain.
    GetProvince(3)->weather = WEATHER_RAINING;
    GetProvince(5)->terrain = TERRAIN_RIVER;
    const CObjectId id(kKindDynamicBase, 900);
    StartWeatherPattern(id, 3, WEATHER_SNOWING);  // already raining
    StartWeatherPattern(id, 5, WEATHER_SNOWING);  // a river
    StartWeatherPattern(id, 2, 99);               // no such weather
    EXPECT_EQ(0, WeatherPatterns.GetCount());
    StartWeatherPattern(id, 2, WEATHER_STORM);
    ASSERT_EQ(1, WeatherPatterns.GetCount());
    EXPECT_EQ(WEATHER_STORM, GetProvince(2)->weather);
    // A pattern started by an event gets this speed, not the 3 of a pattern loaded without one.
    EXPECT_EQ(1000000, WeatherPatterns.head->value->speed);
    StartWeatherPattern(id, 4, WEATHER_STORM);  // the id is taken
    EXPECT_EQ(1, WeatherPatterns.GetCount());
    // The second call finds province 4 already in the pattern: the list stays at 2 and 4, but the
    // weather is still replaced. Only a loaded list may hold a province twice.
    AddToWeatherPattern(id, 4, WEATHER_RAINING);
    AddToWeatherPattern(id, 4, WEATHER_SNOWING);
    EXPECT_EQ(2, WeatherPatterns.head->value->provinces.GetCount());
    EXPECT_EQ(WEATHER_SNOWING, GetProvince(4)->weather);
    ClearWeatherPatterns();
    FreeObjectRegistries();
}

}  // namespace
