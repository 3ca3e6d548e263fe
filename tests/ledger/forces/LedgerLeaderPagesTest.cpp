// The leader pages: who is listed on which page (commanders through their units, the others while
// active), the trait text, the progress column and the click that opens the leader window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ObjectId.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "gamescreen/HumanCountry.h"
#include "ledger/forces/LedgerLeaderPages.h"
#include "ledger/table/LedgerCells.h"
#include "ui/ListBox.h"
#include "units/Leader.h"
#include "units/Unit.h"
#include "windows/WindowsFixture.h"
#include "windows/units/LeaderWindow.h"

namespace {

// The test makes its own leaders with known skill, experience, traits and start year, so every
// expected cell follows from values set in the test. They are lent to the player's list and to one
// army, and must be taken back before they are destroyed.
class LedgerLeaderPagesTest : public qvtest::WindowsFixture {};

CLedgerRow* LeaderRowOf(const CLedgerTablePage& page, const CObjectId& key)
{
    // The list must exist, so the page has to be filled before this is called. Null means the
    // leader has no row, which several checks below rely on.
    for (auto* n = page.list->head; n; n = n->next)
        if (auto* row = static_cast<CLedgerRow*>(n->value); row->key == key)
            return row;
    return nullptr;
}

TEST_F(LedgerLeaderPagesTest, EachCategoryOnItsPageWithTraitsProgressAndTheClick)
{
    CHumanCountry* human = StartSampleAs("U00");
    ASSERT_NE(human, nullptr);
    CUnit* army = nullptr;
    for (auto* n = human->units.head; n && !army; n = n->next)
        if (n->value->IsLandUnit())
            army = n->value;
    ASSERT_NE(army, nullptr);

    // This vector owns the leaders, while the player's list and the army hold plain pointers to
    // them.
    std::vector<std::unique_ptr<CLeader>> made;
    const auto make = [&](int32_t category, const char* name) {
        // The id grows with the number already made: the first leader gets 900000, the second
        // 900001. Distinct ids matter because rows are found by them.
        made.push_back(std::make_unique<CLeader>(CObjectId(kKindLeader, 900000u + uint32_t(made.size()))));
        CLeader* l = made.back().get();
        l->name = name;
        l->SetCategory(category);
        l->SetCountry(human);
        // Year 1 makes every new leader already active. The one meant to start later has this
        // overwritten below.
        l->startyear = 1;
        return l;
    };
    CLeader* admiral = make(1, "Admiral");  // commands the army: listed by category, not branch
    CLeader* veteran = make(0, "Veteran");
    CLeader* fresh = make(0, "Fresh");
    CLeader* later = make(0, "Later");
    CLeader* killed = make(2, "Killed");
    // Traits are a bit mask. Bits 0 and 3 give the names of traits 0 and 3, in that order and
    // joined by a comma.
    veteran->traits = (1u << 0) | (1u << 3);
    veteran->skill = 2;
    // Progress runs from the threshold of the current skill to that of the next. At skill 2,
    // experience at the threshold for 3 shows 100, and the other leader's, at the threshold for 2,
    // shows 0.
    veteran->experience = LeaderSkillThreshold(3);
    fresh->skill = 2;
    fresh->experience = LeaderSkillThreshold(2);
    later->startyear = 9999;
    killed->dormant = 1;
    // The admiral is left out of the player's list on purpose, so the page can reach him only
    // through the army he commands.
    for (CLeader* l : {veteran, fresh, later, killed})
        human->leaders.AddTail(l);
    CLeader* before = army->leader;
    army->SetLeader(admiral);
    admiral->unit = army;

    CLedgerArmyLeadersPage armyPage;
    CLedgerNavyLeadersPage navyPage;
    CLedgerAirLeadersPage airPage;
    EXPECT_EQ(armyPage.ColumnCount(), 6);
    armyPage.Fill();
    navyPage.Fill();
    airPage.Fill();

    const CLedgerRow* a = LeaderRowOf(navyPage, admiral->GetId());
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->cells.Get(4)->Body(), army->GetName());
    // Commanding a land unit does not bring the admiral onto the army page, because his own
    // category decides.
    EXPECT_EQ(LeaderRowOf(armyPage, admiral->GetId()), nullptr);
    const CLedgerRow* v = LeaderRowOf(armyPage, veteran->GetId());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::string(v->cells.Get(5)->Body()),
              std::string(GetLeaderTraitName(0)) + ", " + GetLeaderTraitName(3));
    EXPECT_STREQ(v->cells.Get(3)->Body(), "100");
    EXPECT_STREQ(v->cells.Get(2)->Body(), "2");
    EXPECT_STREQ(v->cells.Get(4)->Body(), "") << "no command";
    const CLedgerRow* f = LeaderRowOf(armyPage, fresh->GetId());
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->cells.Get(3)->Body(), "0");
    EXPECT_STREQ(f->cells.Get(5)->Body(), "");
    EXPECT_EQ(LeaderRowOf(armyPage, later->GetId()), nullptr) << "starts in a later year";
    EXPECT_EQ(LeaderRowOf(airPage, killed->GetId()), nullptr);

    human->ShowSidebarWindow(0);
    // The veteran is listed but has no unit, so the sidebar must stay closed. This click comes
    // first, while no window is open.
    armyPage.OnRowClicked(LeaderRowOf(armyPage, veteran->GetId()));
    EXPECT_EQ(human->sidebar_page, 0u) << "no unit: nothing";
    navyPage.OnRowClicked(LeaderRowOf(navyPage, admiral->GetId()));
    EXPECT_EQ(human->sidebar_page, 8u);
    auto* window = dynamic_cast<CLeaderWindow*>(human->GetSidebarWindow(8));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetReferenceLeader(), admiral);

    human->ShowSidebarWindow(0);
    // The pages are emptied before the leaders behind their rows are unlinked.
    armyPage.Clear();
    navyPage.Clear();
    airPage.Clear();
    army->SetLeader(before);
    admiral->unit = nullptr;
    // These leaders must leave the player's list before the vector destroys them, or the list
    // would keep dangling pointers. The admiral was never in it.
    for (CLeader* l : {veteran, fresh, later, killed})
        human->leaders.Remove(l);
}

}  // namespace
