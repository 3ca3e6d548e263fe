// A unit's step rules and hostility.
#include <gtest/gtest.h>

#include "support/TestProvinces.h"

#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Checks where a unit may step, what locks or immobilises it, whom it is hostile to and which
// ground is friendly. The fixture builds a small world of three countries at peace, and the tests
// change units, divisions, relations or a rule switch in GameConstants and ask again. Ownership
// and control of a province are separate fields that start out equal, and some cases set them
// apart. Countries and constants are global, so teardown removes the world and restores the
// default constants.
class UnitRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        provinces = qvtest::InstallTestProvinces(6);
        for (uint32_t i = 1; i <= 3; ++i)
            CountryTable[i] = new CCountry(i);
        // 1 own, 2 a neutral's, 3 an ally's without access, 4 a sea zone, 5 the neutral's too.
        provinces[1].owner = provinces[1].controller = CountryTable[1];
        provinces[2].owner = provinces[2].controller = CountryTable[2];
        provinces[3].owner = provinces[3].controller = CountryTable[3];
        provinces[4].terrain = TERRAIN_OCEAN;
        provinces[5].owner = provinces[5].controller = CountryTable[2];
        // The alliance is entered only in country 3's relation to country 1, so the exiled army
        // below is let in by what the owner of the ground records.
        CountryTable[3]->GetDiplomacy()->GetRelation(1)->allied = 1;
    }
    void TearDown() override
    {
        qvtest::RemoveTestWorld(provinces, 6);
        GameConstants = CGameConstants();
    }
    static void War(uint32_t a, uint32_t b)
    {
        // Each country keeps its own relation to the other, so a war has to be entered twice or
        // only one side would see it.
        CountryTable[a]->GetDiplomacy()->GetRelation(b)->at_war = 1;
        CountryTable[b]->GetDiplomacy()->GetRelation(a)->at_war = 1;
    }
    CProvince* provinces = nullptr;
};

TEST_F(UnitRulesTest, StepRules)
{
    CLandUnit army(CountryTable[1]);
    army.province = 1;
    EXPECT_TRUE(army.CanMoveTo(&provinces[1]));
    EXPECT_FALSE(army.CanMoveTo(&provinces[3]));  // allied ground without access or common alliance
    army.exiled = 1;
    EXPECT_TRUE(army.CanMoveTo(&provinces[3]));  // exiled and allied
    army.exiled = 0;
    EXPECT_FALSE(army.CanMoveTo(&provinces[2]));  // into a neutral from outside
    // Standing on the neutral's ground changes the answer: from province 1 its land was closed,
    // from 2 its other province, 5, is open.
    army.province = 2;
    EXPECT_TRUE(army.CanMoveTo(&provinces[5]));  // on within it
    War(1, 2);
    EXPECT_TRUE(army.CanMoveTo(&provinces[2]));

    // mod[40] = 1 lets speed decide immobility; else the garrison does. A sea zone stays open.
    auto* garrison = new CDivision;
    garrison->base_type = 9;
    // By base type this division is immobile, by speed it can move, so the same division gives
    // opposite answers as the switch changes. With the switch at 1, a speed of 2 opens province 1
    // and a speed of 0 closes it again.
    garrison->max_speed = 2.0f;
    army.divisions.AddTail(garrison);
    army.province = 1;
    EXPECT_FALSE(army.CanMoveTo(&provinces[1]));
    EXPECT_TRUE(army.CanMoveTo(&provinces[4]));
    GameConstants.mod.on[40] = 1;
    EXPECT_TRUE(army.CanMoveTo(&provinces[1]));
    garrison->max_speed = 0.0f;
    EXPECT_FALSE(army.CanMoveTo(&provinces[1]));
    // A lock is stronger than immobility: it also closes the sea zone, which stayed open to the
    // immobile garrison.
    garrison->flags[kFlagLocked] = 1;
    EXPECT_FALSE(army.CanMoveTo(&provinces[4]));
    EXPECT_FALSE(army.CanMoveToProvinceId(99));
}

// A locked or immobile division anywhere in the unit counts, and immobility holds only on land
// away from a carrier (province 0); locking holds everywhere.
TEST_F(UnitRulesTest, EveryDivisionDecidesLockAndImmobility)
{
    struct Case {
        bool bySpeed, locked, immobile;
        uint32_t at, to;
        bool open;
    };
    // The second row, for example, puts a unit with an immobile division in province 1 and asks
    // for sea zone 4, which is open. The third has it start from province 0, and then even the
    // land of province 1 is open. The three locked rows are closed wherever the unit starts or
    // goes.
    const Case cases[] = {
        {false, false, true, 1, 1, false}, {false, false, true, 1, 4, true}, {false, false, true, 0, 1, true},
        {true, false, true, 1, 1, false},  {true, false, true, 0, 1, true},  {false, true, false, 1, 1, false},
        {false, true, false, 1, 4, false}, {false, true, false, 0, 1, false}, {false, false, false, 1, 1, true},
    };
    for (const Case& c : cases) {
        GameConstants.mod.on[40] = c.bySpeed ? 1 : 0;
        CLandUnit army(CountryTable[1]);
        // The first division is an ordinary one and the deciding one comes second, so a rule that
        // looked only at the head of the list would fail.
        auto* first = new CDivision;
        first->base_type = 1;
        first->max_speed = 4.0f;
        auto* second = new CDivision;
        // The immobile trait is given only in the form the switch selects: type 9 with speed 4, or
        // type 1 with speed 0. A rule that read the wrong form would show up.
        second->base_type = c.immobile && !c.bySpeed ? 9 : 1;
        second->max_speed = c.immobile && c.bySpeed ? 0.0f : 4.0f;
        second->flags[kFlagLocked] = c.locked ? 1 : 0;
        army.divisions.AddTail(first);
        army.divisions.AddTail(second);
        army.province = c.at;
        EXPECT_EQ(army.CanMoveTo(&provinces[c.to]), c.open)
            << "by speed " << c.bySpeed << " locked " << c.locked << " immobile " << c.immobile << " at " << c.at
            << " to " << c.to;
        // IsImmobile stays true at province 0 and for a step to sea, so the exceptions for place
        // belong to CanMoveTo and not to this check.
        EXPECT_EQ(c.immobile, army.IsImmobile());
        EXPECT_EQ(c.locked, army.IsLocked());
    }
}

TEST_F(UnitRulesTest, HostilityThroughControllers)
{
    CLandUnit a(CountryTable[1]), b(CountryTable[2]), c(CountryTable[1]);
    EXPECT_FALSE(a.IsHostileTo(&b));
    EXPECT_FALSE(a.IsHostileTo(&c));  // the same owner never
    b.SetControllerId(3);
    War(3, 1);
    EXPECT_TRUE(a.IsHostileTo(&b));  // through b's controller's war
    // Without a controller b answers through its owner again. Country 2 is at peace with country
    // 1, so the war with country 3 no longer matters.
    b.SetControllerId(kNoCountryId);
    EXPECT_FALSE(a.IsHostileTo(&b));
    // Land owned but not controlled is not friendly ground.
    provinces[1].controller = nullptr;
    EXPECT_FALSE(a.IsFriendlyGround(&provinces[1]));
    // With neither owner nor controller the ground counts as friendly, whereas an owner without
    // control does not.
    provinces[1].owner = nullptr;
    EXPECT_TRUE(a.IsFriendlyGround(&provinces[1]));
}

TEST_F(UnitRulesTest, AnAircraftsFriendlyGroundIsOursAndHoldsNoEnemy)
{
    War(1, 2);
    CAirUnit plane(CountryTable[1]);
    CLandUnit army(CountryTable[1]);
    CLandUnit enemy(CountryTable[2]);
    CLandUnit friendly(CountryTable[1]);
    // The plane and the army are asked about the same ground. Their answers differ only in the two
    // rows where an enemy stands there without retreating, which spoils the ground for the plane
    // but not for the army.
    const struct {
        const char* name;
        int32_t province;
        bool unowned, enemyThere, enemyRetreating, friendThere, planeThere;
        bool forPlane, forArmy;
    } cases[] = {
        {"own, empty", 1, false, false, false, false, false, true, true},
        {"own, with the plane itself", 1, false, false, false, false, true, true, true},
        {"own, an enemy there", 1, false, true, false, false, false, false, true},
        {"own, an enemy retreating", 1, false, true, true, false, false, true, true},
        {"the enemy's, our army there", 2, false, false, false, true, false, false, false},
        {"an ally's without access", 3, false, false, false, false, false, false, false},
        {"unowned, an enemy there", 5, true, true, false, false, false, false, true},
        {"unowned, empty", 5, true, false, false, false, false, true, true},
        {"a sea zone", 4, false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        CProvince& p = provinces[c.province];
        // Kept so that a row marked unowned can give the province back. Such a row clears only the
        // owner; country 2 still controls province 5, and the ground counts as friendly all the
        // same.
        CCountry* holder = p.owner;
        if (c.unowned)
            p.owner = nullptr;
        // The one enemy unit serves all the rows, so its flag is set anew each time.
        enemy.retreating = c.enemyRetreating ? 1 : 0;
        if (c.enemyThere)
            p.units.AddTail(&enemy);
        if (c.friendThere)
            p.units.AddTail(&friendly);
        if (c.planeThere)
            p.units.AddTail(&plane);
        EXPECT_EQ(plane.IsFriendlyGround(&p), c.forPlane) << c.name;
        EXPECT_EQ(army.IsFriendlyGround(&p), c.forArmy) << c.name;
        // Takes the local units off the map again, so that an enemy from one row does not count in
        // the next and no province points to a destroyed unit.
        p.units.RemoveAll();
        p.owner = holder;
    }
}

}  // namespace
