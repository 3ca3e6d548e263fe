// A battle after a tag change: the old id is renamed in place on both sides, and a leader who
// leaves hands the command on.
#include <gtest/gtest.h>

#include <vector>

#include "BattleWorld.h"
#include "combat/Battles.h"
#include "combat/CombatServer.h"
#include "core/ObjectRegistry.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

constexpr uint32_t kOne = 1, kTwo = 2;

class CombatParticipantsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        provinces = qvtest::BeginBattleWorld(CGameDate(10, 3, 12, 1940), 6, {kOne, kTwo});
        // War is stored separately in each country's relations, so the flag is set in both
        // directions, 1 to 2 and 2 to 1.
        for (auto [a, z] : {std::pair{kOne, kTwo}, std::pair{kTwo, kOne}})
            CountryTable[a]->GetDiplomacy()->relations[z].at_war = 1;
        provinces[2].owner = provinces[2].controller = CountryTable[kTwo];
    }
    void TearDown() override { qvtest::EndBattleWorld(provinces, 6, units); }
    // Builds a one-division army in province 2. The links run both ways, division to unit and unit
    // to division, and the unit is also listed in the province and in units, which TearDown passes
    // on.
    CLandUnit* Army(uint32_t country)
    {
        auto* unit = new CLandUnit(CountryTable[country]);
        unit->AssignNewId();
        unit->province = 2;
        auto* d = new CLandDivision;
        d->AssignNewId();
        d->unit = unit;
        d->owner = CountryTable[country];
        d->strength = d->max_strength = 100.0f;
        d->organisation = 50.0f;
        unit->divisions.AddTail(d);
        provinces[2].units.AddTail(unit);
        units.push_back(unit);
        return unit;
    }
    CProvince* provinces = nullptr;
    std::vector<CUnit*> units;
};

}  // namespace

TEST_F(CombatParticipantsTest, RenamedInPlaceAndTheCommandHandedOn)
{
    CLandUnit* one = Army(kOne);
    CLandUnit* two = Army(kTwo);
    const CObjectId id = NewDynamicId();
    // The id is drawn first and handed in, so the battle can be looked up by it afterwards.
    CCombatServer::CreateCombat(&provinces[2], kCombatLand, id, one, two);
    Combat* battle = FindCombat(id);
    ASSERT_NE(battle, nullptr);
    // The list is refilled by hand to give a known order, 1 then 5. Country 5 is only an id here;
    // the world was begun with 1 and 2.
    battle->attacker->countries.RemoveAll();
    for (uint32_t c : {kOne, 5u})
        battle->attacker->countries.AddTail(c);
    battle->attacker->countryId = int32_t(kOne);
    battle->defender->countryId = int32_t(kTwo);

    battle->ReplaceParticipant(kOne, 9);

    std::vector<uint32_t> seen;
    for (const CLinkedListNode<uint32_t>* n = battle->attacker->countries.head; n; n = n->next)
        seen.push_back(n->value);
    // Order matters: 9 must stand where 1 stood. Removing 1 and appending 9 would give 5, 9 and
    // fail.
    EXPECT_EQ(seen, (std::vector<uint32_t>{9, 5}));
    EXPECT_EQ(battle->attacker->countryId, 9);
    EXPECT_EQ(battle->defender->countryId, int32_t(kTwo));

    CLeader leaving(CObjectId(6, 901));
    battle->attacker->commander = &leaving;
    // Negative and positive starting values tell raising to 0 apart from resetting: -3 becomes 0
    // but 5 stays. The defender's -2 rises too, though the leader leaves the attacker.
    battle->attacker->counter1 = -3;
    battle->attacker->counter2 = 5;
    battle->defender->counter1 = -2;
    battle->OnLeaderLeaves(&leaving);
    // The army's own built-in leader takes over; the counters are only raised to 0.
    EXPECT_EQ(battle->attacker->commander, one->GetLeader());
    EXPECT_EQ(battle->attacker->counter1, 0);
    EXPECT_EQ(battle->attacker->counter2, 5);
    EXPECT_EQ(battle->defender->counter1, 0);
}
