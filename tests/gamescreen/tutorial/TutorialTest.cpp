// The tutorial: the step file read column by column, the hot spots' filter, the message step's
// pause pair and the saved step started again after loading.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ObjectRegistry.h"
#include "country/diplomacy/DiplomaticPayload.h"
#include "engine/EventClasses.h"
#include "engine/GameTimer.h"
#include "engine/EventTypes.h"
#include "engine/Scheduler.h"
#include "engine/InputEvent.h"
#include "gamescreen/tutorial/TutorialCountry.h"
#include "support/TempDir.h"
#include "support/TestProvinces.h"
#include "units/Development.h"

namespace {

// Keyword, flag, number, extra and the parameters given: 23 columns unless `columns` says more.
std::string TutorialRow(const std::string& keyword, const std::vector<std::string>& params, int columns = 23)
{
    std::string row = keyword + ";0;3;0";
    // Four columns are already written, so the default 23 leaves 19 for parameters. Missing ones
    // become empty fields, and those past the last column are dropped.
    for (int i = 0; i < columns - 4; ++i)
        row += ";" + (i < int(params.size()) ? params[size_t(i)] : std::string());
    return row + "\n";
}

const char kTutorialHeader[] = "#Step;Flag;Number;Extra;P1;P2;P3;P4;P5;P6;P7;P8;P9;P10;P11;P12;P13;P14;P15;P16;P17;P18;P19\n";

class TutorialTest : public qvtest::TempDirTest {
protected:
    // Scheduler and MousePosition are globals, so a queued event or a pointer position left here
    // would reach the next test.
    void TearDown() override
    {
        tutorial_.reset();
        Scheduler.DeleteAll();
        MousePosition = CPoint{0, 0};
        TempDirTest::TearDown();
    }
    // Replaces the file and the country together, so a second call in one test starts without the
    // earlier steps. Node pointers and references taken before it are then dangling.
    CTutorialCountry& Read(const std::string& rows)
    {
        qvtest::WriteFile("db/tutorial.csv", kTutorialHeader + rows);
        tutorial_ = std::make_unique<CTutorialCountry>(7);
        tutorial_->ReadSteps("");
        return *tutorial_;
    }
    // Walks the pending list from its head, so the kinds come out in file order; m_currentStep is
    // not looked at.
    std::vector<int32_t> Kinds() const
    {
        std::vector<int32_t> kinds;
        for (auto* n = tutorial_->m_pendingSteps.head; n; n = n->next)
            kinds.push_back(n->value->m_kind);
        return kinds;
    }
    // Returns the filter's own answer: 3 when the click is swallowed, 0 when it passes. The global
    // position and the event get the same point, so it does not matter which one the filter reads.
    int32_t Release(uint16_t type, int32_t x, int32_t y)
    {
        MousePosition = CPoint{x, y};
        CInputEvent e(type, kSystemReceiverId);
        e.Fill(0, 0, x, y);
        return tutorial_->FilterEvent(&e);
    }
    // Hands one tick straight to the filter without queueing it, so what lies in Scheduler
    // afterwards came from the steps.
    void Frame()
    {
        CKVEvent14 tick(_CKVEVT_TIMER_TICK_LOOP_, kSystemReceiverId);
        tutorial_->FilterEvent(&tick);
    }
    std::unique_ptr<CTutorialCountry> tutorial_;
};

TEST_F(TutorialTest, TheReaderTakesTheColumnsEachKindReads)
{
    // Kinds read as a whole line; an extra column after a column-wise kind shifts what follows.
    Read(TutorialRow("StopTime", {}) + TutorialRow("AddArrowsPid", {"5", "0", "7"}) +
         TutorialRow("AddArrowsPos", {"10", "20", "0", "5", "30", "40"}) + TutorialRow("nonsense", {}) +
         TutorialRow("ShowMessage", {"KEY", "312", "200"}) + TutorialRow("AddHotSpot", {"100", "-10", "-1", "150"}) +
         TutorialRow("RemoveArrows", {}, 24) + TutorialRow("StartTime", {}) + "EndTutorial;0;0;0");
    // The extra column: StartTime's keyword reads "", so that step is unknown, and its own columns shift.
    const std::vector<int32_t> kinds = Kinds();
    ASSERT_GE(kinds.size(), 8u);
    // In file order: StopTime 22, AddArrowsPid 6, AddArrowsPos 5, the unknown keyword -1,
    // ShowMessage 0, AddHotSpot 52 and RemoveArrows 7. A row with an unknown keyword still makes a
    // step and keeps its place.
    EXPECT_EQ(std::vector<int32_t>(kinds.begin(), kinds.begin() + 7), (std::vector<int32_t>{22, 6, 5, -1, 0, 52, 7}));
    EXPECT_EQ(kinds[7], -1) << "the shifted line's keyword is the extra column";
    auto* n = tutorial_->m_pendingSteps.head->next;
    std::vector<uint32_t> pids;
    for (auto* v = n->value->m_values.head; v; v = v->next)
        pids.push_back(v->value);
    // The 0 between 5 and 7 is skipped and reading goes on, unlike the point list below, where the
    // pair 0, 5 ends it before 30, 40.
    EXPECT_EQ(pids, (std::vector<uint32_t>{5, 7}));
    n = n->next;
    EXPECT_EQ(n->value->m_values.count, 2) << "points stop at the pair with a 0";
    n = n->next->next;
    EXPECT_EQ(n->value->m_keys.head->value, "KEY_NAME");
    EXPECT_EQ(n->value->m_keys.head->next->value, "KEY_DESC");
    EXPECT_EQ(n->value->m_rect[0], 312);
    EXPECT_EQ(n->value->m_rect[1], 200);
    EXPECT_EQ(n->value->m_number, 3);
    // The last line has no line break: no step. A file of a header alone: none at all.
    Read("");
    EXPECT_TRUE(Kinds().empty());
    // A field over 127 characters is cut.
    Read(TutorialRow("ShowMessage", {std::string(200, 'K'), "1", "2"}));
    ASSERT_EQ(Kinds().size(), 1u);
    // The cut applies to the field as read and the suffix comes after it, so the key is 127 + 5 =
    // 132 characters long.
    EXPECT_EQ(tutorial_->m_pendingSteps.head->value->m_keys.head->value, std::string(127, 'K') + "_NAME");
}

TEST_F(TutorialTest, HotSpotsLetThroughOnlyClicksInside)
{
    // The four numbers are left, top, right and bottom, as the clicks show: x 201 misses and x 200
    // hits. AddHotSpot ends at once, so a single frame already reaches the wait.
    Read(TutorialRow("AddHotSpot", {"100", "100", "200", "150"}) + TutorialRow("WaitForHotSpotClick", {}));
    Frame();
    ASSERT_NE(tutorial_->m_currentStep, nullptr);
    EXPECT_EQ(tutorial_->m_currentStep->m_kind, 54);
    EXPECT_EQ(Release(_CKVEVT_MOUSELBUP_, 201, 150), 3) << "outside is swallowed";
    EXPECT_EQ(Release(_CKVEVT_MOUSERBUP_, 300, 300), 3);
    EXPECT_EQ(Release(_CKVEVT_MOUSEMBUP_, 300, 300), 0) << "the middle button passes";
    ASSERT_NE(tutorial_->m_currentStep, nullptr);
    EXPECT_EQ(Release(_CKVEVT_MOUSELBUP_, 200, 150), 0) << "the edge is inside";
    EXPECT_EQ(tutorial_->m_currentStep, nullptr) << "and ends the wait";
}

TEST_F(TutorialTest, AMessageStepPausesOnceAndUnpausesOnceWhenClosed)
{
    Read(TutorialRow("ShowMessage", {"KEY", "0", "0"}) + TutorialRow("StopTime", {}));
    // Without a window manager no window opens: the step closes at its next run.
    Frame();
    ASSERT_NE(Scheduler.Peek(), nullptr);
    EXPECT_EQ(Scheduler.Peek()->GetType(), _CKVEVT_PAUSE_);
    EXPECT_EQ(Scheduler.GetTotalCount(), 1u);
    // Emptied after each frame, so the next Peek and count see only what the following frame adds.
    Scheduler.DeleteAll();
    Frame();
    ASSERT_NE(Scheduler.Peek(), nullptr);
    EXPECT_EQ(Scheduler.Peek()->GetType(), _CKVEVT_UNPAUSE_);
    EXPECT_EQ(Scheduler.GetTotalCount(), 1u);
    Scheduler.DeleteAll();
    Frame();
    EXPECT_EQ(Scheduler.Peek(), nullptr);
    EXPECT_EQ(tutorial_->m_stepCounter, 2);
}

TEST_F(TutorialTest, ASavedStepStartsAgainAfterEveryLoad)
{
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += TutorialRow("ArmySelected", {});
    Read(rows);
    // Each pass builds a new country from the file Read left on disk, so nothing carries over from
    // the pass before.
    for (int load = 0; load < 2; ++load) {
        tutorial_ = std::make_unique<CTutorialCountry>(7);
        tutorial_->ReadSteps("");
        tutorial_->SkipToStep(7);
        // Steps 1 to 6 are dropped and 10 - 6 = 4 stay pending. The counter stops one short
        // because taking a step raises it; if it stood at 7 here, the frame would make it 8.
        EXPECT_EQ(tutorial_->m_stepCounter, 6);
        EXPECT_EQ(Kinds().size(), 4u);
        Frame();
        EXPECT_EQ(tutorial_->m_stepCounter, 7) << "step 7 is current again, as at saving";
    }
}

// Holds values copied out of an event, so the checks need not keep the event itself. The u fields
// are the 32-bit values at offsets 14, 22 and 26.
struct Routed {
    uint16_t type;
    uint32_t u14, u22, u26;
};
std::vector<Routed> RoutedEvents;
void KeepRouted(const CKVEvent& e) { RoutedEvents.push_back({e.GetType(), e.GetU32(14), e.GetU32(22), e.GetU32(26)}); }

std::vector<Routed> OfType(const std::vector<Routed>& all, uint16_t type)
{
    std::vector<Routed> out;
    for (const Routed& r : all)
        if (r.type == type)
            out.push_back(r);
    return out;
}

// The steps that change the game send what the player's own orders would.
class TutorialOrdersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        provinces_ = qvtest::InstallTestProvinces(6);
        tutorial_ = new CTutorialCountry(7u);
        CountryTable[7] = tutorial_;
        CountryTable[3] = new CCountry(3u);
        RoutedEvents.clear();
        RouteObserver = KeepRouted;
    }
    void TearDown() override
    {
        // Unhooked first, so that nothing sent during the teardown is recorded.
        RouteObserver = nullptr;
        Scheduler.DeleteAll();
        delete GameTimer;
        GameTimer = nullptr;
        // Each leaves its slot of the table: a later test's game would find them there.
        for (int32_t slot : {3, 7})
            delete CountryTable[slot];
        tutorial_ = nullptr;
        qvtest::RemoveTestWorld(provinces_, 6);
        FreeObjectRegistries();
    }
    // Queues a step without a file, with only its kind and values set; the test keeps no pointer
    // to it.
    void Add(int32_t kind, std::vector<uint32_t> values)
    {
        auto* step = new CTutorialStep;
        step->m_kind = kind;
        for (uint32_t v : values)
            step->m_values.AddTail(v);
        tutorial_->m_pendingSteps.AddTail(step);
    }
    void Frame()
    {
        CKVEvent14 tick(_CKVEVT_TIMER_TICK_LOOP_, kSystemReceiverId);
        tutorial_->FilterEvent(&tick);
    }
    CProvince* provinces_ = nullptr;
    // Owned through slot 7 of CountryTable and deleted there, so it must not be deleted a second
    // time through this pointer.
    CTutorialCountry* tutorial_ = nullptr;
};

TEST_F(TutorialOrdersTest, ArmiesAlliancesAndClaimsTravelAsTheirRequests)
{
    // BuildArmy 2 and 9 (no such province); OfferAlliance 7 -> 3 with an unpaired 5; the claim 7 -> 3.
    Add(21, {2, 9});
    Add(41, {7, 3, 5});
    Add(44, {7, 3, 3});
    Frame();
    EXPECT_EQ(tutorial_->m_pendingSteps.count, 0) << "each ends at once, in one frame";
    EXPECT_EQ(tutorial_->m_currentStep, nullptr);
    const auto armies = OfType(RoutedEvents, _CKVEVT_CREATE_ARMY_);
    ASSERT_EQ(armies.size(), 1u) << "a province outside the map builds nothing";
    EXPECT_EQ(armies[0].u14, 2u);
    EXPECT_EQ(OfType(RoutedEvents, _CKVEVT_CREATE_ALLIANCE_).size(), 1u) << "the unpaired tag is ignored";
    // The claim waits in the queue for the diplomacy server, as the player's own would.
    std::vector<Routed> claims;
    // Queued events go into the same list as the routed ones, so the single claim found below also
    // shows it was not both routed and queued.
    Scheduler.ForEach([](CKVEvent* e) {
        if (e && e->GetType() == _CKVEVT_DIPLOMATIC_EVENT_)
            RoutedEvents.push_back({e->GetType(), e->GetU32(14), e->GetU32(22), e->GetU32(26)});
    });
    claims = OfType(RoutedEvents, _CKVEVT_DIPLOMATIC_EVENT_);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].u14, diplomatic_payload::actions::kDemandTerritory);
    EXPECT_EQ(claims[0].u22, 7u);
    EXPECT_EQ(claims[0].u26, 3u);
}

TEST_F(TutorialOrdersTest, FinishBuildDatesTheFirstItemToday)
{
    GameTimer = new CGameTimer();
    GameTimer->date.year = 1937;
    GameTimer->date.month = 4;
    GameTimer->date.day = 12;
    CDevelopment first, second;
    first.date.year = second.date.year = 1939;
    tutorial_->production_queue.AddTail(&first);
    tutorial_->production_queue.AddTail(&second);
    Add(45, {});
    Frame();
    EXPECT_EQ(first.date.year, 1937);
    EXPECT_EQ(first.date.month, 4);
    EXPECT_EQ(first.date.day, 12);
    EXPECT_EQ(second.date.year, 1939) << "only the first item";
    // The items are locals, so the queue must let go of them before they leave scope; this also
    // sets up the empty case.
    tutorial_->production_queue.RemoveAll();
    // An empty queue: the step still ends.
    Add(45, {});
    Frame();
    EXPECT_EQ(tutorial_->m_stepCounter, 2);
    EXPECT_EQ(tutorial_->m_currentStep, nullptr);
}

}  // namespace
