// The scenario panel's shields, the pick of a nation, the country panel and the game options box
// as the set-up screens use them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/TextDB.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "frontend/UserConfig.h"
#include "frontend/setup/CountryInfoPanel.h"
#include "frontend/setup/OptionsBox.h"
#include "frontend/setup/ScenarioInfoPanel.h"
#include "graphics/Visual.h"
#include "net/DirectPlaySession.h"
#include "scenario/ScenarioInfo.h"
#include "ui/Button.h"
#include "ui/ListBox.h"
#include "ui/UiFixture.h"

namespace {

namespace fs = std::filesystem;

// Each test runs with a CUserConfig of its own, reached through the global UserConfig. Tests write
// a small scenario file with Scenario and Nations, build a panel or box on it, and hand mouse
// events straight to that object.
class SetupPanelsTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        qvtest::UiTest::SetUp();
        config_ = std::make_unique<CUserConfig>();
        UserConfig = config_.get();
    }
    void TearDown() override
    {
        // The panels leave the loaded scenario in GlobalData, and the fixture frees it. Deleting
        // null is harmless, so a test that loaded nothing needs no check.
        delete GlobalData.scenario;
        GlobalData.scenario = nullptr;
        DirectPlaySession = nullptr;
        // The global is cleared before its object is freed, so it never points at a dead config.
        UserConfig = nullptr;
        config_.reset();
        qvtest::UiTest::TearDown();
    }
    /** scenarios/<name>.kvg with that header body; answers the game path. */
    static std::string Scenario(const std::string& name, const std::string& header)
    {
        fs::create_directories("scenarios");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a panel reads it.
        std::ofstream("scenarios/" + name + ".kvg") << "name = \"" << name << "\"\nheader = {\n" << header << "\n}\n";
        // The game path has a backslash and no extension, although the file on disk ends in .kvg.
        return "scenarios\\" + name;
    }
    // Writes `count` nation blocks for consecutive country ids, counted from the id of U00.
    // Nations(2, 2, "bottom = yes") gives the third and fourth nations that line; an empty body
    // gives empty braces, and a count of 0 gives no text.
    static std::string Nations(int first, int count, const char* body)
    {
        std::string out;
        for (int i = first; i < first + count; ++i)
            out += std::string(GetCountryTag(uint32_t(GetCountryIdByTag("U00")) + uint32_t(i))) + " = { " + body +
                   " }\n";
        return out;
    }
    // Press and release fall on the same point. Both answers are dropped, so tests that need one
    // send the events themselves.
    void Click(CDrawable& target, int32_t x, int32_t y)
    {
        target.HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, x, y).get());
        target.HandleEvent(Input(_CKVEVT_MOUSELBUP_, x, y).get());
    }
    /** A click at the middle of a button, given to `target`. */
    void ClickButton(CDrawable& target, CButton* button)
    {
        Click(target, button->x + button->GetWidth() / 2, button->y + button->GetHeight() / 2);
    }
    std::unique_ptr<CUserConfig> config_;
};

// One row of eleven is drawn at half the step of a small group: 36 instead of 72, with zoom_shift
// 1. The last shield then stands at 288 + 360 = 648.
TEST_F(SetupPanelsTest, ShieldsStandInTwoGroupsAcrossTheEmblem)
{
    {
        CScenarioInfoPanel panel(Scenario("eleven", Nations(0, 11, "")).c_str());
        ASSERT_EQ(panel.nation_count, 11u);
        for (int i = 0; i < 11; ++i) {
            ASSERT_NE(panel.shields[i], nullptr);
            EXPECT_EQ(panel.shields[i]->x, 288 + 36 * i) << i;
            EXPECT_EQ(panel.shields[i]->y, 80);
            EXPECT_EQ(panel.shields[i]->zoom_shift, 1);
            EXPECT_EQ(panel.shields[i]->springs_back, 0);
        }
        // No nation is marked `bottom`, so there is no second group and no emblem between groups.
        EXPECT_EQ(panel.versus, nullptr);
        EXPECT_STREQ(GlobalData.scenarioName, "eleven");
    }
    // The second group fills from the right-hand end inwards: the third nation stands at 944 and
    // the fourth at 944 - 72 = 872.
    CScenarioInfoPanel panel(Scenario("four", Nations(0, 2, "") + Nations(2, 2, "bottom = yes")).c_str());
    ASSERT_EQ(panel.nation_count, 4u);
    EXPECT_EQ(panel.shields[0]->x, 288);
    EXPECT_EQ(panel.shields[1]->x, 360);
    EXPECT_EQ(panel.shields[2]->x, 944);
    EXPECT_EQ(panel.shields[3]->x, 872);
    EXPECT_EQ(panel.shields[0]->zoom_shift, 0);
    ASSERT_NE(panel.versus, nullptr);
    // The emblem is centred in the gap between the groups. The gap starts at 432, one step past
    // 360, and is 368 wide, so it ends at 800, one step before 872.
    EXPECT_EQ(panel.versus->x, 432 + (368 - panel.versus->GetWidth()) / 2);
}

TEST_F(SetupPanelsTest, PickingAShieldSelectsItAndAHeldNationIsRefusedWithoutSharing)
{
    CScenarioInfoPanel panel(Scenario("pick", Nations(0, 2, "") + Nations(2, 2, "bottom = yes")).c_str());
    CCountrySelectButton* first = panel.shields[0];
    CCountrySelectButton* second = panel.shields[1];
    ClickButton(panel, first);
    EXPECT_EQ(panel.GetSelected(), 0);
    ClickButton(panel, second);
    EXPECT_EQ(panel.GetSelected(), 1);
    // Picking another shield releases the one picked before, so at most one is down.
    EXPECT_TRUE(first->IsUp());
    // A second click on the selected shield clears the selection, which is reported as -1.
    ClickButton(panel, second);
    EXPECT_EQ(panel.GetSelected(), -1);

    CDirectPlaySession session;
    session.isOpen = 1;
    // The local player is players[0]. The other player, with id 2, holds the first shield's
    // country, which is what the two cases below click on.
    session.localPlayerId = 1;
    session.playerCount = 2;
    session.players[0].playerId = 1;
    session.players[1].playerId = 2;
    session.players[1].country = first->country;
    DirectPlaySession = &session;
    struct Case {
        // With sharing off the click is refused and the selection stays -1; with sharing on the
        // same click selects shield 0.
        int32_t shared;
        int32_t selected;
    } cases[] = {{0, -1}, {1, 0}};
    for (const Case& c : cases) {
        UserConfig->SetWord(kUserConfigSharedCountriesOffset, c.shared);
        // Each case starts from no selection, because a click on a shield that is already selected
        // would clear it.
        panel.SelectCountry(-1);
        ClickButton(panel, first);
        EXPECT_EQ(panel.GetSelected(), c.selected) << "shared " << c.shared;
    }
    // The player's own country never holds the shield back.
    UserConfig->SetWord(kUserConfigSharedCountriesOffset, 0);
    // A country of -1 means the other player holds none, so the local player is now the only
    // holder of the clicked country while sharing is off.
    session.players[1].country = -1;
    session.players[0].country = second->country;
    panel.SelectCountry(-1);
    ClickButton(panel, second);
    EXPECT_EQ(panel.GetSelected(), 1);
    // The session is destroyed before the panel, which was declared earlier, so the global must
    // let go of it here.
    DirectPlaySession = nullptr;
}

// Sends country change events to a panel whose last shield is selected. The refused changes come
// first and must leave the shield as it was; the one valid change comes last, since it alters the
// shield the others compare with.
TEST_F(SetupPanelsTest, ACountryChangeReplacesTheShieldAtItsLeftHandPlace)
{
    CScenarioInfoPanel panel(Scenario("swap", Nations(0, 2, "") + Nations(2, 2, "bottom = yes")).c_str());
    const int32_t old = panel.shields[3]->country;
    const int32_t taken = panel.shields[0]->country;
    panel.SelectCountry(old);
    ASSERT_EQ(panel.GetSelected(), 3);
    const uint32_t fresh = GetCountryIdByTag("GER");
    struct Case {
        uint32_t newId, oldId;
        bool replaced;
    } cases[] = {{900, uint32_t(old), false},          {fresh, 343, false}, {uint32_t(taken), uint32_t(old), false},
                 {0, uint32_t(old), false},            {fresh, uint32_t(old), true}};
    for (const Case& c : cases) {
        CKVEvent26 change(_CKVEVT_FRONTEND_COUNTRY_CHANGE_, kSystemReceiver);
        change.SetCountryAt14(c.newId);
        change.SetCountryAt18(c.oldId);
        change.SetU8At22(1);
        // The answer is 3 whether or not the change was taken, so only the shield's country tells
        // the two apart.
        EXPECT_EQ(panel.HandleEvent(&change), 3);
        EXPECT_EQ(panel.shields[3]->country, c.replaced ? int32_t(fresh) : old) << c.newId;
    }
    // The shield stood at 872 in the right-hand group. Its replacement is placed by the left-hand
    // rule from its index: 288 + 216 = 504.
    EXPECT_EQ(panel.shields[3]->x, 288 + 72 * 3);
    // Shield 3 was selected before the change, and replacing it drops the selection.
    EXPECT_EQ(panel.GetSelected(), -1);
    ASSERT_NE(GlobalData.scenario, nullptr);
    // The change reaches the loaded scenario too, not just the panel's shield.
    EXPECT_TRUE(GlobalData.scenario->HasNation(fresh));
}

TEST_F(SetupPanelsTest, CountryPanelShowsTheDescriptionOrItsKey)
{
    CScenarioInfoPanel panel(Scenario("desc", Nations(0, 1, "desc = \"NO_SUCH_KEY_ANYWHERE\"")).c_str());
    CButton back("GFX\\interface\\frontend\\btn_frontend.bmp", 0, 0);
    // The position is set to 100 first, so that the -1000 below can only come from building the
    // country panel, which moves the button it is given.
    back.SetPosition(100, 100);
    CCountryInfoPanel info(panel.GetHeader(), 0, &back);
    EXPECT_EQ(back.x, -1000);
    ASSERT_NE(info.list->head, nullptr);
    // A description key with no text is shown as the key itself instead of an empty list.
    EXPECT_STREQ(static_cast<CTextListItem*>(info.list->head->value)->full_text, "NO_SUCH_KEY_ANYWHERE");
    // Index 5 is past the only nation, and the result is an empty list.
    CCountryInfoPanel none(panel.GetHeader(), 5, &back);
    EXPECT_EQ(none.list->head, nullptr);
}

// Takes one options box through opening, a cancelled change and an accepted one. The panel must be
// built first, because loading the scenario is what fills UserConfig->options.
TEST_F(SetupPanelsTest, OptionsBoxRowsFixedValuesAcceptAndCancel)
{
    const std::string options = "option = { tag = a name = \"First\" status = yes }\n"
                                "option = { tag = b name = \"Second\" }\noption = { tag = c name = \"Third\" }\n";
    CScenarioInfoPanel panel(Scenario("opts", "optionmode = 1 set_difficulty = 2\n" + options + Nations(0, 1, "")).c_str());
    ASSERT_EQ(UserConfig->options.size(), 3u);
    // The stored values are chosen to differ from what the box must show: difficulty is fixed to 2
    // by the scenario, while speed 9 and autosave 12 lie beyond the highest choice of their rows.
    UserConfig->SetWord(kUserConfigDifficultyOffset, 4);
    UserConfig->SetWord(kUserConfigGameSpeedOffset, 9);
    UserConfig->SetWord(kUserConfigAutosaveOffset, 12);
    CButton back("GFX\\interface\\frontend\\btn_frontend.bmp", 0, 0);
    CButton accept("GFX\\interface\\frontend\\btn_frontend.bmp", 0, 0);
    COptionsBox box(&back, &accept);
    box.Open();
    // Ten standard rows are followed by one row for each of the scenario's three options, so
    // option i stands in row 10 + i.
    ASSERT_EQ(box.RowCount(), 13);
    // Opening the box already writes the fixed difficulty to the config, before anything is
    // accepted.
    EXPECT_EQ(UserConfig->GetWord(kUserConfigDifficultyOffset), 2);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(box.RowAt(i)->changeable, i == 0 ? 0 : 1) << i;
    EXPECT_EQ(box.RowAt(0)->GetValue(), 2);
    EXPECT_EQ(box.RowAt(2)->GetValue(), 7);   // speed 9
    EXPECT_EQ(box.RowAt(4)->GetValue(), 4);   // autosave 12
    EXPECT_EQ(box.RowAt(10)->GetValue(), 1);  // "First" is on
    EXPECT_EQ(box.RowAt(0)->option, 0);
    // A row's option number is not its index: row 4 carries 5, and a scenario option's row carries
    // -1.
    EXPECT_EQ(box.RowAt(4)->option, 5);
    EXPECT_EQ(box.RowAt(12)->option, -1);

    // A row's values change by its radio buttons once it is selected; a locked row's do not.
    auto pick = [&](int row, int value) {
        COptionRow* r = box.RowAt(row);
        box.HandleEvent(Tick().get());  // the list places its rows
        Click(box, r->x + 5, r->y + 2);
        // A fatal assertion returns from the lambda only, so the test itself goes on after a
        // failed pick.
        ASSERT_TRUE(r->IsMarked()) << row;
        ClickButton(box, r->radios[value]);
    };
    pick(0, 4);
    EXPECT_EQ(box.RowAt(0)->GetValue(), 2);
    pick(11, 1);
    EXPECT_EQ(box.RowAt(11)->GetValue(), 1);

    // Cancel: nothing stored.
    const std::vector<uint8_t> before(UserConfig->GetBlock(), UserConfig->GetBlock() + kUserConfigSize);
    ClickButton(box, &back);
    ASSERT_EQ(box.accepted, 0);
    EXPECT_EQ(std::vector<uint8_t>(UserConfig->GetBlock(), UserConfig->GetBlock() + kUserConfigSize), before);
    // The options' status is not part of the byte block compared above, so it is checked by
    // itself.
    EXPECT_EQ(UserConfig->options[1].status, 0);

    box.Open();
    pick(11, 1);
    int32_t answer = 0;
    // The press goes to the button alone and the release to the box, so the answer 1 comes from
    // the box handling the release.
    accept.HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, accept.x + 4, accept.y + 4).get());
    answer = box.HandleEvent(Input(_CKVEVT_MOUSELBUP_, accept.x + accept.GetWidth() / 2,
                                   accept.y + accept.GetHeight() / 2).get());
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(box.accepted, 1);
    // Accepting stores the values the rows show, so the speed of 9 becomes 7 and the autosave of
    // 12 becomes 4.
    EXPECT_EQ(UserConfig->GetWord(kUserConfigGameSpeedOffset), 7);
    EXPECT_EQ(UserConfig->GetWord(kUserConfigAutosaveOffset), 4);
    EXPECT_EQ(UserConfig->GetWord(kUserConfigDifficultyOffset), 2);
    EXPECT_EQ(UserConfig->options[0].status, 1);
    EXPECT_EQ(UserConfig->options[1].status, 1);
    EXPECT_EQ(UserConfig->options[2].status, 0);
}

// Runs the list, the panel, the country text and the options box on the sample scenario from the
// data directory instead of on a file written here.
TEST_F(SetupPanelsTest, TheSampleScenarioShowsItsPlateTwoNationsASideAndItsFixedDifficulty)
{
    // The game paths are relative, so the data is copied into the working directory before
    // anything is loaded.
    fs::copy(fs::path(QV_DATA_DIR) / "config", "config", fs::copy_options::recursive);
    fs::copy(fs::path(QV_DATA_DIR) / "scenarios", "scenarios", fs::copy_options::recursive);
    TextDB.LoadAll(0);
    CListBox list(200, 350, 2, 0);
    // The assertion is fatal because the next line reads the first row of the list.
    ASSERT_TRUE(FillScenarioList(&list, "scenarios", "kvg", 1));
    auto* plate = static_cast<CScenarioPlate*>(list.head->value);
    EXPECT_STREQ(plate->GetShownName(), "Sample world");
    ASSERT_NE(plate->plate_button, nullptr);
    ASSERT_NE(plate->picture, nullptr);
    EXPECT_STREQ(plate->picture->GetImageName(), "scenarios\\data\\sample_panel.bmp");

    CScenarioInfoPanel panel("scenarios\\sample");
    ASSERT_EQ(panel.nation_count, 4u);
    EXPECT_EQ(panel.shields[0]->x, 288);
    EXPECT_EQ(panel.shields[1]->x, 360);
    EXPECT_EQ(panel.shields[2]->x, 944);
    EXPECT_EQ(panel.shields[3]->x, 872);
    ASSERT_NE(panel.versus, nullptr);
    EXPECT_EQ(panel.versus->x, 432 + (368 - panel.versus->GetWidth()) / 2);
    CButton back;
    CCountryInfoPanel info(panel.GetHeader(), 1, &back);
    ASSERT_NE(info.list->head, nullptr);
    // Here the description's text is found, so the list shows a sentence, unlike the unknown key
    // in the earlier test.
    EXPECT_NE(std::string(static_cast<CTextListItem*>(info.list->head->value)->full_text).find("mountain"),
              std::string::npos);
    CButton accept;
    COptionsBox box(&back, &accept);
    box.Open();
    EXPECT_EQ(UserConfig->GetWord(kUserConfigDifficultyOffset), 2);
    // Just the ten standard rows: this scenario adds no options of its own.
    ASSERT_EQ(box.RowCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(box.RowAt(i)->changeable, i == 0 ? 0 : 1) << i;
    // The text table is global and this fixture's TearDown does not empty it.
    TextDB.Clear();
}

TEST_F(SetupPanelsTest, OptionModeZeroFixesNothing)
{
    // The header sets values but has no optionmode, so neither set_ line may lock a row or reach
    // the config.
    CScenarioInfoPanel panel(Scenario("free", "set_difficulty = 2 set_gamespeed = 1\n" + Nations(0, 1, "")).c_str());
    // 4 differs from the scenario's 2, so a value wrongly applied would show.
    UserConfig->SetWord(kUserConfigDifficultyOffset, 4);
    CButton back, accept;
    COptionsBox box(&back, &accept);
    box.Open();
    ASSERT_EQ(box.RowCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(box.RowAt(i)->changeable, 1) << i;
    EXPECT_EQ(UserConfig->GetWord(kUserConfigDifficultyOffset), 4);
}

}  // namespace
