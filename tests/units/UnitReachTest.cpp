// Move-order targets, engagement and the visibility of fleets.
#include <gtest/gtest.h>

#include "support/TestBattles.h"

#include "combat/Combat.h"
#include "units/UnitList.h"
#include "units/SmallWorldFixture.h"

namespace {

// Checks which units can fight each other, when a fleet can be seen or caught by its enemy, and
// where a unit may be ordered to go. The tests start from a world at peace and change one
// condition after another, such as war, retreat, exile or carrier, usually undoing it before the
// next so that an answer hangs on a single change. FogOfWar is global and one test switches it
// off, so teardown turns it on again even if that test stops early.
class UnitReachTest : public qvtest::SmallWorldFixture {
protected:
    void TearDown() override
    {
        FogOfWar = true;
        SmallWorldFixture::TearDown();
    }
};

TEST_F(UnitReachTest, WhoFightsWhom)
{
    CLandUnit a(CountryTable[1]), same(CountryTable[1]), b(CountryTable[2]);
    CNavalUnit fleet(CountryTable[2]);
    CAirUnit wing(CountryTable[2]);
    for (CUnit* u : {static_cast<CUnit*>(&a), static_cast<CUnit*>(&same), static_cast<CUnit*>(&b)})
        AddDivision(*u, 0);
    AddDivision(fleet, 21);
    AddDivision(wing, 12);
    EXPECT_FALSE(a.CanFight(&b, nullptr));  // not hostile
    War(1, 2);
    EXPECT_TRUE(a.CanFight(&b, nullptr));
    EXPECT_FALSE(a.CanFight(&same, nullptr));  // the same owner never fights
    EXPECT_FALSE(a.CanFight(&a, nullptr));
    EXPECT_FALSE(a.CanFight(&fleet, nullptr));  // only its own kind
    EXPECT_FALSE(a.CanFight(&wing, nullptr));

    Landcombat bombard(nullptr, CObjectId());
    bombard.kind = 4;
    // The same pair was refused above without a combat, though the war was already on; it is the
    // combat passed in that lets the army meet the wing.
    EXPECT_TRUE(a.CanFight(&wing, &bombard));  // an air unit over a land bombardment
    bombard.kind = 2;
    EXPECT_FALSE(a.CanFight(&wing, &bombard));
    bombard.kind = 7;
    // For kind 7 the attacking side lists country 1, the army's own, before the check is made.
    bombard.attacker->countries.AddTail(1);
    EXPECT_TRUE(a.CanFight(&wing, &bombard));  // its own side's naval bombardment

    b.retreating = 1;
    EXPECT_FALSE(a.CanFight(&b, nullptr));
    b.retreating = 0;
    // Retreat on either side rules out the fight: first the target's, now the army's own.
    a.retreating = 1;
    EXPECT_FALSE(a.CanFight(&b, nullptr));
    bombard.kind = 4;
    EXPECT_TRUE(a.CanFight(&wing, &bombard));  // a retreating unit still meets a bombardment
    a.retreating = 0;

    b.divisions.head->value->flags[kFlagRocket] = 1;  // flying bombs never fight
    EXPECT_FALSE(a.CanFight(&b, nullptr));
    b.divisions.head->value->flags[kFlagRocket] = 0;
    // Only country 1's relation is changed and the war stays on, so being on the same side
    // outweighs being at war.
    CountryTable[1]->GetDiplomacy()->GetRelation(2)->same_side = 1;
    EXPECT_FALSE(a.CanFight(&b, nullptr));
    CountryTable[1]->GetDiplomacy()->GetRelation(2)->same_side = 0;
    b.exiled = 1;
    EXPECT_FALSE(a.CanFight(&b, nullptr));
    b.exiled = 0;

    CUnitList stack;
    stack.AddUnit(&a);
    EXPECT_TRUE(stack.CanAllEngage(&b, nullptr));
    stack.AddUnit(&same);
    // This unit could otherwise fight b as well as a can, so one retreating member is enough to
    // make the whole stack fail.
    same.retreating = 1;
    EXPECT_FALSE(stack.CanAllEngage(&b, nullptr));
    stack.RemoveAll();
}

TEST_F(UnitReachTest, AnIdleEnemyFleetIsHiddenUntilItFightsOrRetreats)
{
    CNavalUnit fleet(CountryTable[2]);
    CLandUnit army(CountryTable[2]);
    fleet.province = army.province = 4;
    EXPECT_TRUE(fleet.IsVisibleTo(CountryTable[1]));  // not at war
    War(1, 2);
    EXPECT_FALSE(fleet.IsVisibleTo(CountryTable[1]));
    EXPECT_TRUE(army.IsVisibleTo(CountryTable[1]));   // only fleets hide
    fleet.retreating = 1;
    EXPECT_TRUE(fleet.IsVisibleTo(CountryTable[1]));
    fleet.retreating = 0;
    Landcombat battle(nullptr, CObjectId());
    // Only the fleet's own list of combats is filled and the battle does not know the fleet, which
    // is enough to reveal it.
    fleet.combats.AddTail(&battle);
    EXPECT_TRUE(fleet.IsVisibleTo(CountryTable[1]));
    // With true the combat no longer exposes the fleet; with false it does.
    EXPECT_FALSE(fleet.IsExposedTo(CountryTable[1], true));
    EXPECT_TRUE(fleet.IsExposedTo(CountryTable[1], false));
    fleet.combats.RemoveAll();
    FogOfWar = false;
    EXPECT_TRUE(fleet.IsVisibleTo(CountryTable[1]));
    FogOfWar = true;
    // Hidden through its controller's war too.
    fleet.SetControllerId(3);
    War(1, 2);
    // Clears the war with the owner as country 1 sees it, so that only the war with country 3, the
    // fleet's controller, can hide the fleet.
    CountryTable[1]->GetDiplomacy()->GetRelation(2)->at_war = 0;
    War(1, 3);
    EXPECT_FALSE(fleet.IsVisibleTo(CountryTable[1]));
}

TEST_F(UnitReachTest, AFleetCarryingAnArmyIntoEnemyLandIsExposed)
{
    War(1, 2);
    Link(provinces[4], provinces[2]);
    CNavalUnit fleet(CountryTable[2]);
    CLandUnit army(CountryTable[2]);
    fleet.province = 4;
    // Carrying is recorded at both ends, in the army's pointer and in the fleet's list, and both
    // are undone at the end of the test.
    army.carrier = &fleet;
    fleet.carriedLand.AddTail(&army);
    EXPECT_FALSE(fleet.IsExposedTo(CountryTable[1], false));
    army.movePath.AddTail(1);  // heading for land of its enemy
    army.stepStartDate = CGameDate(0, 0, 0, 1939);
    EXPECT_TRUE(fleet.IsExposedTo(CountryTable[1], false));
    // The two start dates lie on either side of the game date. The path is unchanged, so the fleet
    // is exposed only once the step has begun.
    army.stepStartDate = CGameDate(0, 0, 0, 1941);  // not under way yet
    EXPECT_FALSE(fleet.IsExposedTo(CountryTable[1], false));
    fleet.carriedLand.RemoveAll();
    army.carrier = nullptr;
}

TEST_F(UnitReachTest, MoveOrderTargets)
{
    CLandUnit army(CountryTable[1]);
    CNavalUnit fleet(CountryTable[1]);
    CAirUnit wing(CountryTable[1]);
    army.province = 1;
    fleet.province = 4;
    wing.province = 1;
    EXPECT_FALSE(army.CanTargetProvince(4));  // no army marches into the sea
    EXPECT_TRUE(army.CanTargetProvince(6));
    EXPECT_FALSE(army.CanTargetProvince(2));  // a neutral's
    EXPECT_FALSE(army.CanTargetProvince(3));  // an ally's without access
    // War opens the province that was refused while its owner was neutral.
    War(1, 2);
    EXPECT_TRUE(army.CanTargetProvince(2));   // the enemy's
    EXPECT_TRUE(fleet.CanTargetProvince(4));
    EXPECT_TRUE(wing.CanTargetProvince(2));
    // An id beyond the provinces of this world is answered with false.
    EXPECT_FALSE(army.CanTargetProvince(99));

    // Aboard an air transport it can target nothing; aboard a fleet, what the fleet may unload into.
    army.province = 0;
    army.carrier = &wing;
    EXPECT_FALSE(army.CanTargetProvince(6));
    army.carrier = &fleet;
    fleet.carriedLand.AddTail(&army);
    Link(provinces[4], provinces[6]);
    // A link between the fleet's sea zone and the province is not enough; the beach set next is
    // what opens it.
    EXPECT_FALSE(army.CanTargetProvince(6));  // no port or beach
    provinces[6].beach = 1;
    EXPECT_TRUE(army.CanTargetProvince(6));
    fleet.carriedLand.RemoveAll();
    army.carrier = nullptr;

    // Reach needs divisions.
    army.province = 1;
    EXPECT_FALSE(army.CanReach(6));
    AddDivision(army, 0);
    // This asks about the province the army already stands in, so it does not show that 6 is now
    // within reach.
    EXPECT_TRUE(army.CanReach(1));
}

TEST_F(UnitReachTest, AFleetEntersAForeignPortOnlyWhenLetIn)
{
    // Opens the port towards sea zone 4, where the fleet lies, so only the owner's consent is
    // still in question.
    provinces[2].SetPort(4);
    CNavalUnit fleet(CountryTable[1]);
    fleet.province = 4;
    EXPECT_FALSE(fleet.CanMoveTo(&provinces[2]));
    // Consent is read from the port owner's relation to the fleet's country, not the other way
    // round. Being on the same side or being allied is enough by itself.
    CountryTable[2]->GetDiplomacy()->GetRelation(1)->same_side = 1;
    EXPECT_TRUE(fleet.CanMoveTo(&provinces[2]));
    CountryTable[2]->GetDiplomacy()->GetRelation(1)->same_side = 0;
    CountryTable[2]->GetDiplomacy()->GetRelation(1)->allied = 1;
    EXPECT_TRUE(fleet.CanMoveTo(&provinces[2]));
    provinces[2].SetPort(0);
}

}  // namespace
