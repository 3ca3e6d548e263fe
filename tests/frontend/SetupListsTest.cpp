// The set-up screens' rows: the scenario lists as files give them, the plates' hit area, the
// player rows' cut names and the lag shown over a held nation.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ModFolder.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "engine/EventTypes.h"
#include "frontend/setup/ScenarioPlate.h"
#include "graphics/Visual.h"
#include "ui/ListBox.h"
#include "ui/UiFixture.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own scenario files in the working folder and helps to read a filled list
// back.
class SetupListsTest : public qvtest::UiTest {
protected:
    void TearDown() override
    {
        // ModFolder is global; left set, it would send the next test's listings into a mod's
        // folder.
        ModFolder[0] = '\0';
        qvtest::UiTest::TearDown();
    }
    static void Write(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // Collects the rows in list order. The cast is unchecked, so it only fits lists that hold
    // nothing but plates.
    static std::vector<CScenarioPlate*> Plates(CListBox& list)
    {
        std::vector<CScenarioPlate*> out;
        for (auto* n = list.head; n; n = n->next)
            out.push_back(static_cast<CScenarioPlate*>(n->value));
        return out;
    }
};

TEST_F(SetupListsTest, ListingReadsNamesPicturesAndSkipsNamelessFiles)
{
    // A file with an extension but no name before it must not show up as a row.
    Write("scenarios/.kvg", "name = \"Nothing\"\n");
    Write("scenarios/b_war.kvg", "name = \"The war\"\npanel = \"gfx\\interface\\frontend\\plate.bmp\"\n");
    Write("scenarios/a_peace.kvg", "name = \"Peace\"\n");
    // Only the first three statements are read: the panel comes too late.
    Write("scenarios/c_late.kvg", "name = \"Late\"\nsaved = U00\nsaved = U00\npanel = \"gfx\\dummy.bmp\"\n");
    // A folder may end in the extension too, and it is not listed. Of the five entries three
    // remain, sorted by file name although b_war was written first.
    fs::create_directories("scenarios/folder.kvg");
    CListBox list(174, 300, 2, 0);
    // The last argument asks for the names inside the files; with 0 a plate shows its file name
    // instead.
    ASSERT_TRUE(FillScenarioList(&list, "scenarios", "kvg", 1));
    const auto plates = Plates(list);
    ASSERT_EQ(plates.size(), 3u);
    EXPECT_STREQ(plates[0]->GetFileName(), "a_peace");
    EXPECT_STREQ(plates[0]->GetShownName(), "Peace");
    EXPECT_STREQ(plates[0]->GetFolder(), "scenarios");
    EXPECT_EQ(plates[0]->plate_button, nullptr);
    EXPECT_EQ(plates[0]->flag_mode, 1);
    EXPECT_STREQ(plates[1]->GetFileName(), "b_war");
    ASSERT_NE(plates[1]->plate_button, nullptr);
    EXPECT_EQ(plates[1]->picture_mode, 1);
    // The picture decides the row's height, with 4 pixels added to its own.
    EXPECT_EQ(plates[1]->GetHeight(), plates[1]->plate_button->GetHeight() + 4);
    EXPECT_STREQ(plates[2]->GetShownName(), "Late");
    EXPECT_EQ(plates[2]->plate_button, nullptr);

    CListBox empty(174, 300, 2, 0);
    // The folder was never created here, which gives false and an empty list, not an error.
    EXPECT_FALSE(FillScenarioList(&empty, "scenarios\\save games", "kvg", 0));
    EXPECT_EQ(empty.head, nullptr);
}

TEST_F(SetupListsTest, AModWithoutScenariosListsThePlainOnesAndOnlyItsOwnSavedGames)
{
    std::snprintf(ModFolder, sizeof ModFolder, "%s", "mymod");
    Write("scenarios/plain.kvg", "name = \"Plain\"\n");
    Write("scenarios/save games/game.kvg", "name = \"Game\"\n");
    // The mod does have a scenarios folder, but no kvg file in it, and that is what makes the
    // listing fall back to the plain scenarios. For saved games there is no such mixing: game.kvg
    // stays hidden.
    Write("mymod/scenarios/notes.txt", "nothing\n");
    Write("mymod/scenarios/save games/modgame.kvg", "name = \"Mod game\"\n");
    CListBox scenarios(174, 300, 2, 0), saved(174, 300, 2, 0);
    ASSERT_TRUE(FillScenarioList(&scenarios, "scenarios", "kvg", 1));
    ASSERT_TRUE(FillScenarioList(&saved, "scenarios\\save games", "kvg", 0));
    auto s = Plates(scenarios);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_STREQ(s[0]->GetFileName(), "plain");
    auto g = Plates(saved);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_STREQ(g[0]->GetFileName(), "modgame");
    EXPECT_STREQ(g[0]->GetFolder(), "scenarios\\save games");
    // Without names read the plate shows its file name.
    EXPECT_STREQ(g[0]->GetShownName(), "modgame");

    // Once the mod has a scenario, it alone is listed.
    Write("mymod/scenarios/modded.kvg", "name = \"Modded\"\n");
    CListBox again(174, 300, 2, 0);
    ASSERT_TRUE(FillScenarioList(&again, "scenarios", "kvg", 1));
    s = Plates(again);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_STREQ(s[0]->GetFileName(), "modded");
}

TEST_F(SetupListsTest, SavedGamesShowTheirNationsFlag)
{
    // A game saved under the tag of 164 is shown with the no-nation flag, while 5 is an ordinary
    // nation with a waving one.
    const std::string tag164 = GetCountryTag(164);
    Write("scenarios/save games/multi.kvg", "name = \"Multi\"\nsaved = " + tag164 + "\n");
    Write("scenarios/save games/own.kvg", "name = \"Own\"\nsaved = " + std::string(GetCountryTag(5)) + "\n");
    CListBox list(174, 300, 2, 0);
    ASSERT_TRUE(FillScenarioList(&list, "scenarios\\save games", "kvg", 0));
    const auto plates = Plates(list);
    ASSERT_EQ(plates.size(), 2u);
    ASSERT_NE(plates[0]->picture, nullptr);
    // The no-nation flag stands still.
    EXPECT_EQ(plates[0]->flag_mode, 1);
    EXPECT_EQ(plates[0]->picture->ticks_per_frame, 0);
    EXPECT_EQ(plates[0]->picture->frame_count, 1);
    ASSERT_NE(plates[1]->picture, nullptr);
    EXPECT_EQ(plates[1]->flag_mode, 1);
    // At 5 ticks for each of the 25 frames, the flag repeats after 125 ticks.
    EXPECT_EQ(plates[1]->picture->frame_count, 25);
    EXPECT_EQ(plates[1]->picture->ticks_per_frame, 5);
}

TEST_F(SetupListsTest, PlateHitAreaReachesTwentyPixelsPastItsWidth)
{
    // With the left edge at 100, the last column that marks is 294, and 295 is already outside.
    // Downwards the edge itself still counts: 50 + h marks and 51 + h does not.
    CScenarioPlate plate(Font(), "Row", " ", 3);
    plate.SetPosition(100, 50);
    const int32_t h = plate.GetHeight();
    ASSERT_GT(h, 0);
    struct Case {
        int32_t x, y;
        bool marks;
    } cases[] = {{100, 50, true}, {294, 50, true}, {295, 50, false}, {99, 50, false},
                 {200, 50 + h, true}, {200, 51 + h, false}, {200, 49, false}};
    for (const Case& c : cases) {
        // A mark stays until it is taken away, so a hit in one case would otherwise count for the
        // next.
        plate.SetMark(0);
        auto release = Input(_CKVEVT_MOUSELBUP_, c.x, c.y);
        // The answer is 0 for a hit as well as for a miss, so only the mark tells them apart.
        EXPECT_EQ(plate.HandleEvent(release.get()), 0);
        EXPECT_EQ(plate.IsMarked(), c.marks) << c.x << "," << c.y;
    }
    // This point lies inside the area, yet pressing the button does nothing; the release sets the
    // mark.
    auto press = Input(_CKVEVT_MOUSELBDOWN_, 120, 52);
    plate.SetMark(0);
    plate.HandleEvent(press.get());
    EXPECT_FALSE(plate.IsMarked());
}

TEST_F(SetupListsTest, PlayerNamesAreCutWhenTheyReach216Pixels)
{
    CBitmapFont* font = Font();
    // Widen a name one character at a time until it reaches 216 pixels exactly or just beyond.
    std::string name;
    // Stops at the first width of 216 or more, so the name with one letter fewer is known to be
    // narrower. This holds for any font width.
    while (font->GetTextWidth(name.c_str()) < 216)
        name += 'W';
    const CPlayerRow cut(font, name.c_str(), 1);
    const std::string shown = cut.shown_name;
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    // Only the last letter is dropped before the dots are added: a name of 20 letters would be
    // shown as 19 letters and three dots, 22 characters in all.
    EXPECT_EQ(shown.size(), name.size() - 1 + 3);
    const std::string shorter = name.substr(0, name.size() - 1);
    const CPlayerRow whole(font, shorter.c_str(), 1);
    EXPECT_STREQ(whole.shown_name, shorter.c_str());
    // The full name is kept beside the shown one.
    EXPECT_STREQ(whole.name, shorter.c_str());
}

// The cases sit on the limits. Up to 200 there are five dots, 1800 still gives one, and from 1801
// to 2000 there are none. Above 2000 the row counts as lagging.
TEST_F(SetupListsTest, LagShowsDotsThenNothingThenLagging)
{
    struct Case {
        uint32_t lag;
        bool host, lagging;
        int32_t dots, frame;
    } cases[] = {{0, false, false, 5, 4},    {200, false, false, 5, 4},   {201, false, false, 4, 3},
                 {1000, false, false, 4, 3}, {1200, false, false, 3, 2},  {1400, false, false, 2, 1},
                 {1800, false, false, 1, 0}, {1801, false, false, 0, 0},  {2000, false, false, 0, 0},
                 {2001, false, true, 0, 0},  {2000, true, false, 5, 4},   {2001, true, true, 0, 0}};
    // The frame is one less than the dots and stays at 0 when none are left: 4 dots give frame 3.
    // A host keeps all five dots even at 2000, but at 2001 it is lagging like any other player.
    for (const Case& c : cases) {
        const auto shown = CCountrySelectButton::LagDots(c.lag, c.host);
        EXPECT_EQ(shown.lagging, c.lagging) << c.lag;
        EXPECT_EQ(shown.dots, c.dots) << c.lag;
        EXPECT_EQ(shown.frame, c.frame) << c.lag;
    }
}

}  // namespace
