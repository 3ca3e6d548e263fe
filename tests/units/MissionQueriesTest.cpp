// What the combat code asks of a unit about its mission: strikes on a province or a port, the
// flying bombs used up, and the leader trait its battles teach.
#include <gtest/gtest.h>

#include <vector>

#include "combat/Battles.h"
#include "combat/GameServer.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "net/DirectPlaySession.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

// CollectQueryHeld has no argument for a destination, so the walked events reach the caller
// through this vector. Queued empties it before a walk, so nothing from an earlier query is left
// in it.
std::vector<CKVEvent*> QueryHeld;
void CollectQueryHeld(CKVEvent* event) { QueryHeld.push_back(event); }

// Answers 0 to an event and changes nothing, so what a test sees is the state of the units and of
// the scheduler's queue.
struct CQueryServer : CGameServer {
    int32_t HandleEvent(CKVEvent*) override { return 0; }
};

class MissionQueriesTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        GameServer = &server;
        GameTimer = new CGameTimer;
        // Mission start dates are judged against this clock: one in early 1940 has begun, one in
        // 1941 has not.
        GameTimer->date = CGameDate(12, 1, 0, 1940);
        provinces = new CProvince[8];
        // Identifier and index agree, so provinces[3] is the province a unit or a mission means by
        // 3.
        for (uint32_t i = 0; i < 8; ++i)
            provinces[i].SetIdentifier(i);
        ProvinceArray = provinces;
        ProvinceCount = 8;
        CountryTable[1] = new CCountry(1);
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        for (CCountry*& country : CountryTable) {
            delete country;
            country = nullptr;
        }
        // The provinces only refer to units, so their lists are emptied before the array that
        // holds them is freed.
        for (CProvince* p = provinces; p < provinces + 8; ++p)
            p->units.RemoveAll();
        delete[] provinces;
        ProvinceArray = nullptr;
        ProvinceCount = 0;
        GameConstants = CGameConstants();
        delete GameTimer;
        GameTimer = nullptr;
        GameServer = nullptr;
        FreeObjectRegistries();
    }
    // Makes a unit of country 1 with its own id and the given number of divisions. The divisions
    // are CAirDivision whatever T is, which is enough for the queries here. The test deletes the
    // unit itself before TearDown runs.
    template <typename T>
    T* Unit(uint32_t province, int32_t divisions)
    {
        T* unit = new T(CountryTable[1]);
        unit->AssignNewId();
        unit->FinishSetUp();
        unit->province = province;
        CountryTable[1]->units.AddTail(unit);
        for (int32_t i = 0; i < divisions; ++i) {
            auto* d = new CAirDivision;
            d->AssignNewId();
            d->unit = unit;
            d->organisation = d->default_organisation = 50.0f;
            unit->divisions.AddTail(d);
        }
        return unit;
    }
    // Returns the queued events of one type in the order the scheduler walks them. The pointers
    // still belong to the scheduler and end with its DeleteAll.
    static std::vector<CKVEvent*> Queued(uint16_t type)
    {
        QueryHeld.clear();
        Scheduler.ForEach(CollectQueryHeld);
        std::vector<CKVEvent*> out;
        for (CKVEvent* e : QueryHeld)
            if (e->GetType() == type)
                out.push_back(e);
        return out;
    }

    CQueryServer server;
    CProvince* provinces = nullptr;
};

TEST_F(MissionQueriesTest, StrikingAProvince)
{
    auto* air = Unit<CAirUnit>(3, 1);
    air->base = 3;
    air->mission.startdate = CGameDate(0, 0, 0, 1940);
    // Both halves of the day are allowed, so the hour on the clock cannot decide a case.
    air->mission.day = air->mission.night = 1;
    air->mission.percentage = 0.0f;
    air->mission.org = 0.0f;
    struct Case {
        int32_t kind;
        int32_t location;
        int32_t weather;
        uint8_t noFuel;
        bool striking;
    } const cases[] = {
        // Elsewhere than the base: a strike mission aimed there is enough, whatever the weather or fuel.
        {MISSION_STRATEGIC_BOMBARDMENT, 5, 4, 1, true},
        {MISSION_NUKE, 5, 0, 0, true},
        {MISSION_AIR_SUPERIORITY, 5, 0, 0, false},
        // At the base only ground attack and interdiction, and only with every condition met.
        {MISSION_GROUND_ATTACK, 3, 0, 0, true},
        {MISSION_INTERDICTION, 3, 0, 0, true},
        {MISSION_STRATEGIC_BOMBARDMENT, 3, 0, 0, false},
        {MISSION_GROUND_ATTACK, 3, 4, 0, false},
        {MISSION_GROUND_ATTACK, 3, 0, 1, false},
    };
    // One unit runs through the whole table, so a pass sets the four things that vary afresh. The
    // weather goes to province 3, the base, even when the target is 5: the first row has bad
    // weather and no fuel there and must still strike.
    for (const Case& c : cases) {
        air->mission.type = c.kind;
        air->mission.location = c.location;
        provinces[3].weather = c.weather;
        air->divisions.head->value->flags[kFlagNoFuel] = c.noFuel;
        EXPECT_EQ(c.striking, air->IsStrikingProvince(static_cast<uint32_t>(c.location)))
            << "kind " << c.kind << " at " << c.location;
    }
    // Not yet started.
    air->mission.type = MISSION_GROUND_ATTACK;
    air->mission.location = 3;
    air->mission.startdate = CGameDate(0, 0, 0, 1941);
    EXPECT_FALSE(air->IsStrikingProvince(3));
    delete air;
}

TEST_F(MissionQueriesTest, FlyingBombsAreUsedUp)
{
    // A mixed group loses its bombs and keeps the rest; one of bombs alone goes to its owner.
    auto* mixed = Unit<CAirUnit>(3, 3);
    // Head and tail are bombs with one ordinary division between them, so the removal has to cope
    // with both ends of the list: 3 - 2 leaves 1.
    mixed->divisions.head->value->flags[kFlagRocket] = 1;
    mixed->divisions.tail->value->flags[kFlagRocket] = 1;
    mixed->ExpendFlyingBombs();
    EXPECT_EQ(1, mixed->divisions.GetCount());
    EXPECT_TRUE(Queued(_CKVEVT_UNITDELETE_).empty());

    auto* bombs = Unit<CAirUnit>(3, 2);
    for (auto* n = bombs->divisions.head; n; n = n->next)
        n->value->flags[kFlagRocket] = 1;
    bombs->ExpendFlyingBombs();
    EXPECT_TRUE(bombs->divisions.IsEmpty());
    // A unit left empty is not destroyed on the spot. One delete event goes to the owning country,
    // naming the unit in the id read at 14 and carrying 1 in the byte read at 20.
    const auto deletes = Queued(_CKVEVT_UNITDELETE_);
    ASSERT_EQ(1u, deletes.size());
    EXPECT_EQ(CountryTable[1]->GetId(), deletes[0]->GetReceiver());
    EXPECT_EQ(bombs->GetId(), deletes[0]->GetId(14));
    EXPECT_EQ(1, deletes[0]->GetU8(20));
    // The delete event is never handled here, so the unit still exists and the test has to free
    // it.
    delete bombs;
    delete mixed;
}

TEST_F(MissionQueriesTest, CombatTraitChoice)
{
    auto* army = Unit<CLandUnit>(2, 1);
    // These combats live on the stack while the army's list holds their addresses, so the lists
    // must be emptied before the army is deleted and the function ends.
    Landcombat plains(nullptr, CObjectId()), desert(nullptr, CObjectId()), hills(nullptr, CObjectId());
    Aircombat air(nullptr, CObjectId());
    plains.provinceId = 1;
    desert.provinceId = 2;
    hills.provinceId = 3;
    air.provinceId = 2;
    provinces[1].terrain = TERRAIN_PLAINS;
    provinces[2].terrain = TERRAIN_DESERT;
    provinces[3].terrain = TERRAIN_HILLS;

    // 31 is none of the numbers expected below. Finding it unchanged after a false answer shows
    // that the argument is written only when a trait is chosen.
    int32_t trait = 31;
    army->combats.AddTail(&plains);
    EXPECT_FALSE(army->ChooseCombatTrait(trait));
    EXPECT_EQ(31, trait);

    // A later combat overrides; an air combat teaches no terrain.
    army->combats.AddTail(&desert);
    army->combats.AddTail(&air);
    // The list is now plains, desert, air. The air combat comes last and lies in the desert
    // province too, yet the 18 from the land combat there stands.
    EXPECT_TRUE(army->ChooseCombatTrait(trait));
    EXPECT_EQ(18, trait);
    army->combats.AddTail(&hills);
    trait = 31;
    EXPECT_TRUE(army->ChooseCombatTrait(trait));
    EXPECT_EQ(23, trait);

    // A leader who has it already learns nothing.
    army->GetLeader()->traits |= 1u << 23;
    trait = 31;
    // The desert combat is still in the list and the leader lacks trait 18, but the answer is
    // false: the last match, 23, is settled first and only then compared with what the leader has.
    EXPECT_FALSE(army->ChooseCombatTrait(trait));
    EXPECT_EQ(31, trait);
    army->GetLeader()->traits = 0;

    // Tactics: attacking (not on the second side) with an attacker's tactic, or defending with a
    // defender's (0, 4, 5).
    army->combats.RemoveAll();
    army->combats.AddTail(&plains);
    plains.combatEvent = new CombatEventRecord;
    plains.combatEvent->index = 1;
    // The army is not among the defender's units, so it counts as attacking, and tactic 1 teaches
    // 25. The plains beneath add nothing.
    trait = 31;
    EXPECT_TRUE(army->ChooseCombatTrait(trait));
    EXPECT_EQ(25, trait);
    plains.combatEvent->index = 4;
    trait = 31;
    EXPECT_FALSE(army->ChooseCombatTrait(trait));
    // Only the side changes here. The same tactic 4 that taught an attacker nothing now gives 28.
    plains.defender->GetUnits()->AddTail(army);
    trait = 31;
    EXPECT_TRUE(army->ChooseCombatTrait(trait));
    EXPECT_EQ(28, trait);
    plains.defender->GetUnits()->RemoveAll();
    army->combats.RemoveAll();

    // Without a combat the mission is worth nothing in it.
    EXPECT_EQ(0.0, army->GetMissionCombatModifier(nullptr, 0));
    delete army;
}

}  // namespace
