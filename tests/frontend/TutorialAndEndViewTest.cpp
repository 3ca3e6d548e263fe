// The tutorial chapters page driven by clicks, and the end-of-game view's counting and bars.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Alliance.h"
#include "database/GlobalData.h"
#include "engine/TimeServer.h"
#include "events/ScriptedEvent.h"
#include "frontend/EndGameView.h"
#include "frontend/FrontEnd.h"
#include "frontend/OkBoxScreen.h"
#include "frontend/ProgressBar.h"
#include "frontend/TutorialChaptersScreen.h"
#include "map/Province.h"
#include "net/DirectPlaySession.h"
#include "ui/Button.h"
#include "ui/UiFixture.h"

namespace {

namespace fs = std::filesystem;

// Runs the chapters page inside a real CFrontEnd, so a click is judged by its effect there: the
// pending start, the chosen file, the current screen and the history. The session and the table of
// controller kinds are globals that the fixture sets up and cleans.
class TutorialPageTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        qvtest::UiTest::SetUp();
        fs::copy(fs::path(QV_DATA_DIR) / "config", "config", fs::copy_options::recursive);
        TextDB.LoadAll(0);
        frontEnd_ = std::make_unique<CFrontEnd>();
        // An empty function takes the place of saving, so no test writes settings.
        frontEnd_->saveSettings = [] {};
        FrontEnd = frontEnd_.get();
        DirectPlaySession = new CDirectPlaySession();
    }
    void TearDown() override
    {
        delete DirectPlaySession;
        DirectPlaySession = nullptr;
        // The global is cleared before the front end it points to is destroyed.
        FrontEnd = nullptr;
        frontEnd_.reset();
        // The kinds live in a global table and would otherwise carry over into the next test.
        for (int32_t& kind : CountryControllerKind)
            kind = 0;
        CFrontEndScreen::ReleaseShadows();
        qvtest::UiTest::TearDown();
    }
    // Closes the current screen and opens a new chapters page, so each call starts with a new
    // countdown and then uses it up with five ticks. Answers null if the current screen is not
    // that page; callers must check.
    CTutorialChaptersScreen* Open()
    {
        frontEnd_->CloseScreen();
        frontEnd_->SwitchScreen(1);
        auto* page = dynamic_cast<CTutorialChaptersScreen*>(frontEnd_->currentScreen);
        // Without this drawing the buttons would still stand in their first column, and clicks
        // would be aimed there.
        if (page)
            frontEnd_->Draw(0);  // moves the buttons to their rows
        for (int i = 0; i < 5; ++i)
            frontEnd_->HandleEvent(Tick().get());
        return page;
    }
    // Mouse is told of the button's state before each event, so the two agree. Answers what the
    // release gave.
    int32_t Click(CButton* b)
    {
        const int32_t cx = b->x + b->GetWidth() / 2, cy = b->y + b->GetHeight() / 2;
        Mouse(cx, cy, true);
        frontEnd_->HandleEvent(Input(_CKVEVT_MOUSELBDOWN_, cx, cy).get());
        Mouse(cx, cy, false);
        return frontEnd_->HandleEvent(Input(_CKVEVT_MOUSELBUP_, cx, cy).get());
    }
    std::unique_ptr<CFrontEnd> frontEnd_;
};

// The file's number is the button's index plus one: index 5 starts Chapter6. That chapter is
// played with country 11, the other two cases with country 3.
TEST_F(TutorialPageTest, ChaptersStartTheirFileWithTheirNation)
{
    struct Case {
        int32_t index;
        const char* file;
        int32_t country, other;
    } cases[] = {{5, "Tutorial\\Chapter6", 11, 3}, {0, "Tutorial\\Chapter1", 3, 11}, {4, "Tutorial\\Chapter5", 3, 11}};
    for (const Case& c : cases) {
        CTutorialChaptersScreen* page = Open();
        ASSERT_NE(page, nullptr);
        // The other country is marked beforehand, so the 0 expected below can only come from a
        // reset.
        CountryControllerKind[c.other] = 1;
        EXPECT_EQ(Click(page->buttons[c.index]), 3) << c.file;
        EXPECT_EQ(frontEnd_->startPending, 1) << c.file;
        EXPECT_STREQ(frontEnd_->chosenFile, c.file);
        EXPECT_EQ(CountryControllerKind[c.country], 1) << c.file;
        EXPECT_EQ(CountryControllerKind[c.other], 0) << "the kinds were reset first";
        // Entry 343 is set to 4 whichever chapter is started.
        EXPECT_EQ(CountryControllerKind[343], 4);
        EXPECT_EQ(DirectPlaySession->players[0].country, c.country);
        // The flag is lowered so that the next round cannot pass on this round's start.
        frontEnd_->startPending = 0;
    }
}

TEST_F(TutorialPageTest, CheckBoxLocksChaptersTwoToFourFromTheNextEvent)
{
    CTutorialChaptersScreen* page = Open();
    ASSERT_NE(page, nullptr);
    // Before the first drawing the buttons stand in a column; the drawing moved them.
    EXPECT_EQ(page->buttons[0]->x, 536);
    Click(page->checkBox);
    EXPECT_TRUE(page->checkBox->IsDown());
    // The click changes only the check box; the chapter buttons follow it when the next event
    // arrives.
    frontEnd_->HandleEvent(Tick().get());
    // Indices 1 to 3 are chapters two to four. The first chapter, the later ones and the way back
    // stay usable.
    for (int i = 0; i < CTutorialChaptersScreen::kButtonCount; ++i)
        EXPECT_EQ(page->buttons[i]->disabled, i >= 1 && i <= 3 ? 1 : 0) << i;
    Click(page->buttons[2]);
    EXPECT_EQ(frontEnd_->CurrentScreenNumber(), 1) << "a locked chapter does not start";
    EXPECT_EQ(frontEnd_->startPending, 0);
    Click(page->checkBox);
    // Unlocking also needs one more event to take effect.
    frontEnd_->HandleEvent(Tick().get());
    EXPECT_EQ(page->buttons[2]->disabled, 0);
    // The seventh button goes forward to the main menu, which forgets the way back.
    EXPECT_EQ(Click(page->buttons[CTutorialChaptersScreen::kBackButton]), 3);
    EXPECT_EQ(frontEnd_->CurrentScreenNumber(), 0);
    EXPECT_EQ(frontEnd_->historyCount, 0);
}

TEST_F(TutorialPageTest, CountdownSwallowsTheFirstClicks)
{
    // Open is not used here, because its ticks would use up the countdown being tested.
    frontEnd_->SwitchScreen(1);
    auto* page = dynamic_cast<CTutorialChaptersScreen*>(frontEnd_->currentScreen);
    ASSERT_NE(page, nullptr);
    CButton* first = page->buttons[0];
    // Nothing has been drawn, so the button is still at its place in the first column.
    EXPECT_EQ(first->y, 210);
    // A working click answers 3 as well, so the pending flag and the screen number have to show
    // that nothing happened.
    EXPECT_EQ(Click(first), 3);
    EXPECT_EQ(frontEnd_->startPending, 0);
    EXPECT_EQ(frontEnd_->CurrentScreenNumber(), 1);
}

// Puts three empty alliances and a small province array into the globals that CEndGameView counts
// from. Tests add countries and points first and build the view afterwards, since it counts when
// it is constructed.
class EndViewTest : public qvtest::UiTest {
protected:
    void SetUp() override
    {
        qvtest::UiTest::SetUp();
        fs::copy(fs::path(QV_DATA_DIR) / "config", "config", fs::copy_options::recursive);
        TextDB.LoadAll(0);
        for (CAlliance* a : {&axis, &allies, &comintern})
            a->total_key[0] = '\0';
        GlobalData.axis = &axis;
        GlobalData.allies = &allies;
        GlobalData.comintern = &comintern;
        // Six entries are enough for the provinces 1 to 3 that the tests fill.
        CreateProvinceArray(6);
    }
    void TearDown() override
    {
        DestroyProvinceArray();
        GlobalData.axis = GlobalData.allies = GlobalData.comintern = nullptr;
        GlobalData.winner = CObjectId();
        // The table holds plain pointers to countries owned by countries_, so it is emptied before
        // they are freed.
        for (CCountry*& c : CountryTable)
            c = nullptr;
        qvtest::UiTest::TearDown();
    }
    // Links a new country in all the places the view may look: the country table, its own alliance
    // pointer and the side's member list, which holds ids. The returned pointer stays valid as the
    // vector grows, because the vector stores unique_ptrs.
    CCountry* Add(uint32_t id, CAlliance* side, float points)
    {
        countries_.push_back(std::make_unique<CCountry>(id));
        CCountry* c = countries_.back().get();
        CountryTable[id] = c;
        c->alliance = side;
        c->victory_points = points;
        side->members.AddTail(id);
        return c;
    }
    CAlliance axis, allies, comintern;
    std::vector<std::unique_ptr<CCountry>> countries_;
};

TEST_F(EndViewTest, SharesOfThePoints)
{
    struct Case {
        // A total of 0 gives 0 instead of a division, 1 of 3 is cut down to 33, and 300 of 200 is
        // capped at 100.
        uint32_t points, total, percent;
    } cases[] = {{0, 0, 0}, {7, 0, 0}, {50, 200, 25}, {1, 3, 33}, {300, 200, 100}, {200, 200, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(CEndGameView::Percent(c.points, c.total), c.percent) << c.points << "/" << c.total;

    CCountry* a = Add(10, &axis, 2.7f);
    // Adding without the cuts would give 10.4 and so 10; the expected 9 tells the two ways apart.
    Add(11, &axis, 2.7f);  // truncated after each addition: 5 + 2.7 gives 7, then 9
    // A member with no points still counts as a member, so this side has a row with 0 points.
    Add(20, &comintern, 0.0f);
    GetProvince(1)->victory_points = 5;
    GetProvince(1)->controller = a;
    GetProvince(2)->victory_points = 9;  // no controller: counts for nobody
    // Negative points are ignored. Counted, they would start the sum at 1 and end it at 5.
    GetProvince(3)->victory_points = -4;
    GetProvince(3)->controller = a;
    CEndGameView view(0);
    EXPECT_EQ(view.points[kEndAxis], 9u);
    EXPECT_EQ(view.points[kEndComintern], 0u);
    EXPECT_EQ(view.totalPoints, 9u);
    EXPECT_EQ(EndGameFactionHasMembers[kEndAxis], 1);
    EXPECT_EQ(EndGameFactionHasMembers[kEndAllies], 0) << "a faction without members has no row";
    EXPECT_EQ(EndGameFactionHasMembers[kEndComintern], 1);
    EXPECT_EQ(view.eventEnding, 0);
}

TEST_F(EndViewTest, NoPointsGiveEmptyBarsLabelledZero)
{
    Add(10, &axis, 0.0f);
    Add(20, &allies, 0.0f);
    CEndGameView view(0);
    EXPECT_EQ(view.totalPoints, 0u);
    // The bar's values are set by drawing, so they can be read only after this call.
    view.Draw(0);
    // The last row drawn is the Allies': its bar holds the number 0 and no fill.
    EXPECT_EQ(view.bar->value, 0);
    EXPECT_EQ(view.bar->percent, 0u);
    EXPECT_EQ(view.bar->FilledWidth(), 0);
    // The bar stands at 304. The Comintern has no members here and takes no row, which leaves the
    // Allies' row as the last.
    EXPECT_EQ(view.bar->y, 112 + 160 + 32) << "the Allies stand in the second row";
}

// The winner id must name an event that exists. Id 40 does; id 41 has the right kind but no event
// behind it, and the default id names nothing.
TEST_F(EndViewTest, OnlyARegisteredEventOfKindSevenEndsByEvent)
{
    // The registries are emptied before the event gets its id, so nothing from elsewhere can be
    // found under 40 or 41.
    ResetObjectRegistries(CObjectId(), 0);
    auto* event = new CScriptedEvent();
    event->SetId(40);
    event->SetName("The armistice");
    event->country = 10;
    Add(10, &axis, 0.0f);
    struct Case {
        CObjectId id;
        uint8_t byEvent;
    } cases[] = {{CObjectId(kKindScriptedEvent, 40), 1}, {CObjectId(kKindScriptedEvent, 41), 0}, {CObjectId(), 0}};
    for (const Case& c : cases) {
        // The winner is set before the view is built, because the constructor works out the
        // ending.
        GlobalData.winner = c.id;
        CEndGameView view(0);
        EXPECT_EQ(view.eventEnding, c.byEvent) << c.id.id;
        if (c.byEvent) {
            EXPECT_STREQ(view.eventName, "The armistice");
            EXPECT_NE(view.shield, nullptr);
        } else {
            EXPECT_EQ(view.eventName, nullptr);
        }
    }
    // The event is deleted while the registries still exist, and they are freed afterwards.
    delete event;
    FreeObjectRegistries();
}

// Codes 0 and 1 share a picture, codes 4, 5 and 8 have their own, and 2 and 9 give an empty name.
// Code 6 builds its file name from the allies' name.
TEST_F(EndViewTest, PictureOfEachEnding)
{
    char name[300];
    struct Case {
        uint32_t code;
        const char* picture;
    } cases[] = {{0, "gfx/interface/frontend/endgame_quit.bmp"},      {1, "gfx/interface/frontend/endgame_quit.bmp"},
                 {2, ""},                                               {4, "gfx/interface/frontend/endgame_axis.bmp"},
                 {5, "gfx/interface/frontend/endgame_allies.bmp"},     {8, "gfx/interface/frontend/endgame_comintern.bmp"},
                 {9, ""}};
    for (const Case& c : cases) {
        CEndGameView::BackgroundName(c.code, name, sizeof name);
        EXPECT_STREQ(name, c.picture) << c.code;
    }
    // The name goes between "endgame_" and ".bmp", which gives endgame_westerners.bmp.
    std::snprintf(allies.name, sizeof allies.name, "westerners");
    CEndGameView::BackgroundName(6, name, sizeof name);
    EXPECT_STREQ(name, "gfx/interface/frontend/endgame_westerners.bmp");
    // Dots and a backslash make this no plain name, so the fixed allies picture is used instead.
    std::snprintf(allies.name, sizeof allies.name, "..\\up");
    CEndGameView::BackgroundName(6, name, sizeof name);
    EXPECT_STREQ(name, "gfx/interface/frontend/endgame_allies.bmp") << "a name that is no plain name is not a path";
}

}  // namespace
