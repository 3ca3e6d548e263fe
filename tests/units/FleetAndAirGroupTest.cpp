// Fleets and air groups: their make-up rules, cargo, bases, attrition, speed and range.
#include <gtest/gtest.h>

#include "support/TestBattles.h"

#include <initializer_list>
#include <vector>

#include "combat/Combat.h"
#include "core/ObjectRegistry.h"
#include "database/Difficulty.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "platform/Random.h"
#include "map/Building.h"
#include "map/MapFixture.h"
#include "map/PortUnitHolder.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// A small map with three countries, and the makers Fleet, Army and Air. Sea 4 touches a coast of
// each country, 5 lies beyond it and 7 beyond that, so the place a unit starts from decides whose
// coast is near. The makers note their units in made, and TearDown frees them from there.
class FleetAndAirGroupTest : public qvtest::MapFixture {
protected:
    void SetUp() override
    {
        // 1 own port on sea 4 with a beach; 2 a neutral's coast; 3 an enemy's beach; 4 and 5 open sea;
        // 6 an own inland province; 7 a sea far from every coast.
        ResetObjectRegistries(CObjectId(), 0);
        MakeProvinces(9);
        own = Country(1);
        neutral = Country(2);
        enemy = Country(3);
        Hold(1, own);
        Hold(2, neutral);
        Hold(3, enemy);
        Hold(6, own);
        Sea(4);
        Sea(5);
        Sea(7);
        Link(1, 4);
        Link(2, 4);
        Link(3, 4);
        Link(4, 5);
        Link(1, 6);
        Link(5, 7);
        P(1).SetPort(4);
        P(1).beach = 1;
        P(3).beach = 1;
        War(own, enemy);
    }
    void TearDown() override
    {
        // A carrier deletes its cargo; everything else goes here.
        std::vector<CUnit*> free;
        // The units are sorted out before any is deleted: a carrier takes its cargo with it, so
        // reading u->carrier in the deleting loop could touch a unit already gone.
        for (CUnit* u : made)
            if (!u->carrier)
                free.push_back(u);
        for (CUnit* u : free)
            delete u;
        made.clear();
        GameConstants = CGameConstants();
        qvtest::MapFixture::TearDown();
    }
    // Builds a unit without the database and without arrival handling: the divisions get little
    // more than a base type, and the unit is put straight into the province's list. Docking,
    // boarding and bases are left to the test. Province 0 means nowhere, so no list is touched for
    // it.
    template <typename T, typename D>
    T* Make(CCountry* owner, uint32_t at, std::initializer_list<int32_t> baseTypes)
    {
        T* unit = new T(owner);
        unit->AssignNewId();
        for (int32_t b : baseTypes) {
            auto* d = new D;
            d->base_type = b;
            // Base types 28 and 29 are the submarines. The flag is a separate field, so it is set
            // here to agree with base_type.
            d->flags[kFlagSubmarine] = (b == 28 || b == 29) ? 1 : 0;
            d->unit = unit;
            unit->divisions.AddTail(d);
        }
        unit->province = at;
        if (at > 0)
            P(static_cast<int32_t>(at)).units.AddTail(unit);
        made.push_back(unit);
        return unit;
    }
    CNavalUnit* Fleet(uint32_t at, std::initializer_list<int32_t> ships, CCountry* owner = nullptr)
    {
        return Make<CNavalUnit, CNavalDivision>(owner ? owner : own, at, ships);
    }
    CLandUnit* Army(uint32_t at, int32_t divisions, CCountry* owner = nullptr)
    {
        CLandUnit* army = Make<CLandUnit, CLandDivision>(owner ? owner : own, at, {});
        for (int32_t i = 0; i < divisions; ++i) {
            auto* d = new CLandDivision;
            d->base_type = 0;
            army->divisions.AddTail(d);
        }
        return army;
    }
    CAirUnit* Air(uint32_t at, std::initializer_list<int32_t> wings)
    {
        return Make<CAirUnit, CAirDivision>(own, at, wings);
    }

    CCountry* own = nullptr;
    CCountry* neutral = nullptr;
    CCountry* enemy = nullptr;
    // Units still to be freed by TearDown. A test that deletes one itself must take it out of here
    // first.
    std::vector<CUnit*> made;
};

TEST_F(FleetAndAirGroupTest, FleetClassDecidesWhatItMayAttack)
{
    // The class follows from the shares of the ship types: 10 transports of 12 give 30 and 2
    // destroyers of 4 give 25, while one ship each of four types leaves none strong enough and
    // falls to the general 140.
    struct Case {
        const char* what;
        std::vector<int32_t> ships;
        int32_t cls;
    } cases[] = {
        {"ten transports and two battleships", {30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 21, 21}, 30},
        {"carriers only", {26, 26}, 26},
        {"submarines only", {28, 28, 28}, 28},
        {"half destroyers", {25, 25, 21, 22}, 25},
        {"surface ships", {21, 22, 25}, 21},
        {"a mix", {21, 25, 28, 30}, 140},
    };
    for (const Case& c : cases) {
        // Starts empty and gets its ships one by one, since the makers take an initializer_list
        // and cannot be given a vector. The submarine flag is not set, so the class has to come
        // from base_type alone.
        CNavalUnit* fleet = Fleet(5, {});
        for (int32_t b : c.ships) {
            auto* d = new CNavalDivision;
            d->base_type = b;
            fleet->divisions.AddTail(d);
        }
        EXPECT_EQ(fleet->GetUnitClass(), c.cls) << c.what;
    }
    // The transport group attacks nothing, even at war.
    CNavalUnit* transports = Fleet(5, {30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 21, 21});
    CNavalUnit* target = Fleet(5, {30}, enemy);
    // By numbers the two battleships would be enough against a lone transport. The refusal comes
    // from the class of the whole fleet, which is 30.
    EXPECT_FALSE(transports->CanAttackTarget(target));

    // n is the number of attacking ships and m that of the defenders; the classes of both choose
    // the factor. One surface ship takes on two destroyers (2 >= 2) but not three (2 < 3). One
    // destroyer fails against two cruisers (1 < 4), and three submarines fail against a battleship
    // (3 < 4).
    struct Attack {
        const char* what;
        std::vector<int32_t> attacker, defender;
        bool can;
    } attacks[] = {
        {"surface on a lone transport", {21}, {30}, true},
        {"surface on two destroyers: 2n >= m", {21}, {25, 25}, true},
        {"surface on three destroyers", {21}, {25, 25, 25}, false},
        {"destroyers on submarines", {25}, {28, 28, 28}, true},
        {"destroyer on two cruisers needs 2m", {25}, {22, 22}, false},
        {"submarine on a carrier", {28}, {26}, true},
        {"submarine on a battleship needs 4m", {28, 28, 28}, {21}, false},
        {"a mix needs n >= m", {21, 25, 28, 30}, {21, 25, 28, 30}, true},
        {"carriers never attack", {26}, {30}, false},
    };
    for (const Attack& a : attacks) {
        CNavalUnit* f = Fleet(5, {});
        for (int32_t b : a.attacker) {
            auto* d = new CNavalDivision;
            d->base_type = b;
            d->flags[kFlagSubmarine] = b == 28;
            f->divisions.AddTail(d);
        }
        CNavalUnit* t = Fleet(5, {}, enemy);
        for (int32_t b : a.defender) {
            auto* d = new CNavalDivision;
            d->base_type = b;
            d->flags[kFlagSubmarine] = b == 28;
            t->divisions.AddTail(d);
        }
        EXPECT_EQ(f->CanAttackTarget(t), a.can) << a.what;
    }
    // No war, no attack.
    EXPECT_FALSE(Fleet(5, {21, 21})->CanAttackTarget(Fleet(5, {30}, neutral)));
    // True only when there is at least one ship and no ship is anything but a submarine.
    EXPECT_TRUE(Fleet(5, {28, 28})->IsSubmarineGroup());
    EXPECT_FALSE(Fleet(5, {28, 25})->IsSubmarineGroup());
    EXPECT_FALSE(Fleet(5, {})->IsSubmarineGroup());
}

TEST_F(FleetAndAirGroupTest, BalancedFleetNeedsItsSharesAndALeaderWhoMayCommandIt)
{
    // Of the four ships, 26 and 21 are a quarter each, and 22 and 23 together make the half in the
    // shares below.
    CNavalUnit* fleet = Fleet(5, {26, 22, 23, 21});
    CLeader admiral;
    admiral.category = 1;
    admiral.rank = 0;
    fleet->leader = &admiral;
    GameConstants.combat.integer[46] = 4;
    EXPECT_TRUE(fleet->CanTakeDivision(140, nullptr));  // shares 0.25, 0.5, 0.25
    GameConstants.combat.integer[46] = 3;
    EXPECT_FALSE(fleet->CanTakeDivision(140, nullptr)) << "four ships over a limit of three";
    GameConstants.combat.integer[46] = 4;
    // Replacing the battleship leaves no capital ship.
    EXPECT_FALSE(fleet->CanTakeDivision(140, fleet->divisions.tail->value));
    // Destroyers and transports are not counted at all.
    CNavalUnit* escorts = Fleet(5, {25, 30});
    // Given the same leader, so the refusal comes from the ships: with both types left out,
    // nothing remains to take shares of.
    escorts->leader = &admiral;
    EXPECT_FALSE(escorts->CanTakeDivision(140, nullptr));
    // admiral is a local and gone before TearDown deletes the fleets, so they must not keep
    // pointing at it.
    fleet->leader = nullptr;
    escorts->leader = nullptr;
}

TEST_F(FleetAndAirGroupTest, AttritionAtSeaAndInPort)
{
    // Sea 7 touches no coast, so the fleet is away from its owner's shore. A filled movePath is
    // what counts as moving.
    CNavalUnit* far = Fleet(7, {21, 21});
    EXPECT_FLOAT_EQ(far->GetAttrition(), 0.0f) << "standing still at sea with no attrition value";
    far->movePath.AddTail(5);
    EXPECT_FLOAT_EQ(far->GetAttrition(), 0.01f) << "a moving fleet off its coast loses at least 1";
    EXPECT_FLOAT_EQ(far->GetAttritionLoss(), 0.02f);
    CNavalUnit* coast = Fleet(4, {21});
    coast->movePath.AddTail(5);
    EXPECT_FLOAT_EQ(coast->GetAttrition(), 0.0f) << "beside its owner's coast";
    CNavalUnit* empty = Fleet(7, {});
    empty->movePath.AddTail(5);
    EXPECT_FLOAT_EQ(empty->GetAttrition(), 0.0f);
    EXPECT_FLOAT_EQ(far->GetAttritionIn(&P(1)), 0.0f) << "a port";
}

TEST_F(FleetAndAirGroupTest, SpeedAndRangeWithoutDivisions)
{
    // The modifier is read here and put into the expected values, so the test holds whatever the
    // difficulty in force.
    const double m = GetDifficultyModifier(own, kDifficultyMoveSpeed);
    EXPECT_FLOAT_EQ(Fleet(5, {})->GetSpeed(nullptr), static_cast<float>(200.0f * (1.0 + m)));
    CAirUnit* air = Air(6, {});
    EXPECT_FLOAT_EQ(air->GetSpeed(nullptr), static_cast<float>(200000.0f * (1.0 + m)));
    EXPECT_FLOAT_EQ(air->GetRange(), 1000.0f);
    CNavalUnit* fleet = Fleet(5, {21, 25});
    fleet->divisions.head->value->max_speed = 18.0f;
    fleet->divisions.tail->value->max_speed = 30.0f;
    EXPECT_FLOAT_EQ(fleet->GetSpeed(nullptr), static_cast<float>(18.0f * (1.0 + m))) << "the slowest ship";
    CAirUnit* wings = Air(6, {12, 14});
    // Stored ranges are a hundred times the result. The second wing counts with the smaller of
    // 2000 and 600, which is below the first wing's 800, and 600 x 0.01 is 6.
    wings->divisions.head->value->range[0] = 800.0f;
    wings->divisions.tail->value->range[0] = 2000.0f;
    static_cast<CAirDivision*>(wings->divisions.tail->value)->air_limit = 600.0f;
    EXPECT_FLOAT_EQ(wings->GetRange(), 6.0f) << "the smaller of range and air limit, the smallest wing";
}

TEST_F(FleetAndAirGroupTest, ArmiesBoardBesideTheirProvinceWithRoomAndLandInPort)
{
    CNavalUnit* fleet = Fleet(4, {30, 30});
    CLandUnit* army = Army(1, 2);
    CLandUnit* foe = Army(3, 1, enemy);
    EXPECT_TRUE(fleet->CanTakeAboard(army)) << "in the harbour sea of the army's port";
    EXPECT_FALSE(fleet->CanTakeAboard(foe)) << "an enemy's army";
    CLandUnit* big = Army(1, 3);
    EXPECT_FALSE(fleet->CanTakeAboard(big)) << "three divisions for two transports";
    CNavalUnit* away = Fleet(5, {30, 30});
    EXPECT_FALSE(away->CanTakeAboard(army)) << "not beside the army";
    Landcombat battle(nullptr, CObjectId());
    // Fighting is the only thing changed, so it alone explains the refusal. battle is a local of
    // this test, so the army is taken out again before it goes.
    PutInBattle(battle, army);
    EXPECT_FALSE(fleet->CanTakeAboard(army)) << "the army fights";
    TakeOutOfBattle(battle, army);

    ASSERT_TRUE(fleet->EmbarkLandUnit(army));
    // Aboard, an army stands in no province: its number is 0, and its carrier tells where it is.
    EXPECT_EQ(army->province, 0u);
    EXPECT_EQ(army->GetCarryingFleet(), fleet);
    EXPECT_FALSE(P(1).units.Contains(army));
    EXPECT_EQ(fleet->CountTransportedDivisions(), 2);
    EXPECT_FALSE(fleet->CanTakeAboard(Army(1, 1))) << "the room is taken";
    EXPECT_EQ(army->mission.type, MISSION_NONE);
    // Boarding leaves the army without an order and notes the fleet's sea as the target.
    EXPECT_EQ(army->mission.target, 4);

    // An air transport takes it off the fleet first: one carrier list at a time.
    CAirUnit* lift = Air(4, {18});
    lift->divisions.head->value->transport_capability = 2.5f;
    // The army is still aboard the fleet at this point. Loading has to take it off the fleet's
    // list, because a carrier deletes its cargo and an army in two lists would be deleted twice.
    lift->LoadParatroopers(army);
    EXPECT_FALSE(fleet->carriedLand.Contains(army));
    EXPECT_TRUE(lift->carriedLand.Contains(army));
    EXPECT_EQ(army->GetCarryingAirUnit(), lift);
    EXPECT_EQ(lift->GetFreeTransportCapacity(), 0);
    // And a fleet takes it back off the air transport.
    fleet->EmbarkLandUnit(army);
    EXPECT_TRUE(lift->carriedLand.IsEmpty());
    EXPECT_EQ(fleet->carriedLand.GetCount(), 1);

    // Unloading rules, one table.
    struct Case {
        const char* what;
        int32_t province;
        bool can;
    } cases[] = {
        {"own port", 1, true},
        {"a neutral's coast without port or beach", 2, false},
        {"an enemy's beach", 3, true},
        {"a sea zone", 5, false},
        {"not beside the fleet", 6, false},
    };
    // The fleet lies in sea 4. Provinces 1, 2 and 3 border it, so port, beach and war decide
    // there; 5 fails for being sea, and 6 has no link to 4.
    for (const Case& c : cases)
        EXPECT_EQ(fleet->CanUnloadInto(&P(c.province)), c.can) << c.what;
    EXPECT_TRUE(fleet->CanUnloadNearby());

    // Sailing into the port at the end of the path puts the army ashore.
    fleet->SetLocation(1);
    EXPECT_TRUE(fleet->carriedLand.IsEmpty());
    EXPECT_EQ(army->province, 1u);
    EXPECT_EQ(army->carrier, nullptr);
    // The army's own province was 0 while aboard, so the 4 can only come from where the fleet lay.
    EXPECT_EQ(army->prevProvince, 4u);
    // In port a fleet stands in the port's own list, and GetStackList has to follow it there.
    EXPECT_TRUE(P(1).port_units->units.Contains(fleet));
    EXPECT_EQ(fleet->GetStackList(), &P(1).port_units->units);
}

TEST_F(FleetAndAirGroupTest, LandingKeepsOrganisationOnlyFromAnAmphibiousAssault)
{
    GameConstants.combat.value[228] = 0.5f;
    for (int32_t mission : {MISSION_AMPHIBOUS_ASSAULT, MISSION_NONE}) {
        CNavalUnit* fleet = Fleet(4, {30});
        CLandUnit* army = Army(1, 1);
        army->divisions.head->value->organisation = 40.0f;
        fleet->EmbarkLandUnit(army);
        // The fleet's mission decides here, since boarding reset the army's own to MISSION_NONE.
        // Without the assault the factor of 0.5 applies: 40 x 0.5 = 20.
        fleet->mission.type = mission;
        army->DisembarkAt(3, fleet);
        EXPECT_EQ(army->province, 3u);
        EXPECT_FLOAT_EQ(army->divisions.head->value->organisation,
                        mission == MISSION_AMPHIBOUS_ASSAULT ? 40.0f : 20.0f);
        EXPECT_FALSE(fleet->HasLandUnitsAboard());
    }
}

TEST_F(FleetAndAirGroupTest, CargoGoesWithItsCarrierAndLeavesItWhenDestroyed)
{
    CNavalUnit* fleet = Fleet(4, {30, 30, 26});
    CLandUnit* army = Army(1, 1);
    CLandUnit* other = Army(1, 1);
    fleet->EmbarkLandUnit(army);
    fleet->EmbarkLandUnit(other);
    CAirUnit* wing = Air(1, {16});
    fleet->EmbarkAirUnit(wing);
    EXPECT_EQ(wing->base, 4u);
    EXPECT_EQ(wing->GetCarrierById(), fleet);
    EXPECT_EQ(wing->GetStackList(), &fleet->carriedAir);
    EXPECT_EQ(wing->province, 0u);

    // A destroyed army leaves the fleet's list.
    made.erase(std::find(made.begin(), made.end(), other));
    // Taken out of made beforehand, or TearDown would delete the army a second time.
    delete other;
    EXPECT_EQ(fleet->carriedLand.GetCount(), 1);

    // The air group rides with the fleet's attrition.
    fleet->province = 7;
    // Moving, and in a sea off its owner's coast: the fleet's attrition is then above 0, so the
    // comparison below cannot pass on two zeros.
    fleet->movePath.AddTail(5);
    EXPECT_FLOAT_EQ(wing->GetAttrition(), fleet->GetAttrition());

    // An air group lands off the carrier.
    wing->LandAt(6, nullptr);
    EXPECT_TRUE(fleet->carriedAir.IsEmpty());
    EXPECT_EQ(wing->prevProvince, 7u);
    EXPECT_EQ(wing->province, 6u);
    fleet->EmbarkAirUnit(wing);
    // The fleet deletes what it carries (TearDown frees the fleet alone).
}

TEST_F(FleetAndAirGroupTest, BasesKeepOneListEach)
{
    auto* first = new CAirBase;
    auto* second = new CAirBase;
    P(1).SetBuilding(first);
    P(6).SetBuilding(second);
    CAirUnit* wing = Air(6, {13});
    wing->SetBase(1);
    EXPECT_TRUE(first->based_units.Contains(wing->GetId()));
    // A base lists ids, not pointers. Changing the base has to strike the id from the old list as
    // well as add it to the new one.
    wing->SetBase(6);
    EXPECT_FALSE(first->based_units.Contains(wing->GetId()));
    EXPECT_TRUE(second->based_units.Contains(wing->GetId()));
    EXPECT_TRUE(wing->IsAtBaseIdle());

    auto* harbour = new CNavalBase;
    P(1).SetBuilding(harbour);
    CNavalUnit* fleet = Fleet(4, {21});
    fleet->SetBase(1);
    EXPECT_TRUE(harbour->based_units.Contains(fleet->GetId()));
    // Found through base and not through position: the fleet lies in sea 4 while the harbour is in
    // province 1.
    EXPECT_EQ(fleet->GetBaseNavalBase(), harbour);
    fleet->SetBase(0);
    EXPECT_TRUE(harbour->based_units.IsEmpty());
}

TEST_F(FleetAndAirGroupTest, ParatroopersAndTheAirGroupsRetreat)
{
    CAirUnit* lift = Air(6, {18, 18});
    lift->divisions.head->value->transport_capability = 1.5f;
    lift->divisions.tail->value->transport_capability = 1.0f;
    CLandUnit* para = Army(6, 1);
    EXPECT_TRUE(lift->CanCarry(para));
    lift->LoadParatroopers(para);
    // The capabilities of the two wings add up to 2.5, and the 1.5 left is cut to 1.
    EXPECT_EQ(lift->GetFreeTransportCapacity(), 1) << "2.5 less one division";
    EXPECT_FALSE(lift->CanCarry(para)) << "already aboard";
    lift->province = 1;
    lift->DropParatroopers(para);
    EXPECT_EQ(para->province, 1u);
    EXPECT_EQ(para->carrier, nullptr);
    EXPECT_TRUE(P(1).units.Contains(para));
    EXPECT_TRUE(lift->carriedLand.IsEmpty());

    lift->divisions.head->value->default_organisation = 30.0f;
    // Ready means organisation practically at its default: 0.005 short still passes, so a rounding
    // remainder does not hold a transport back, while 10 short fails.
    lift->divisions.head->value->organisation = 29.995f;
    lift->divisions.tail->value->default_organisation = 30.0f;
    lift->divisions.tail->value->organisation = 30.0f;
    EXPECT_TRUE(lift->AreTransportsReady());
    lift->divisions.head->value->organisation = 20.0f;
    EXPECT_FALSE(lift->AreTransportsReady());

    // Away from its base it always goes back there.
    lift->base = 3;
    // The lift is over province 1, so its base comes first, even though the enemy holds province
    // 3.
    EXPECT_EQ(lift->FindRetreatProvince(false), 3u);
    // At its base: own held ground beats the sea.
    lift->base = 1;
    EXPECT_EQ(lift->FindRetreatProvince(false), 6u);
}

TEST_F(FleetAndAirGroupTest, FleetEventsTheRaidClockAndTheCargoChoice)
{
    CNavalUnit* empty = Fleet(5, {});
    empty->development = 0;
    CCatalogueEvent tick(_CKVEVT_TIMER_TICK_LOOP_, empty->GetId());
    const CWorldTickMark world(tick);
    EXPECT_EQ(empty->HandleEvent(&tick), 0) << "no ships: the tick goes no further";

    CNavalUnit* fleet = Fleet(5, {21, 30});
    CCatalogueEvent unload(_CKVEVT_UNIT_UNLOADONARRIVAL_, fleet->GetId());
    fleet->HandleEvent(&unload);
    EXPECT_FALSE(fleet->IsRemainingOnBoard());
    CCatalogueEvent remain(_CKVEVT_UNIT_REMAINONBOARD_, fleet->GetId());
    fleet->HandleEvent(&remain);
    EXPECT_TRUE(fleet->IsRemainingOnBoard());

    // A raid is due at sea, out of combat, after the raid time, on a raiding order, with a warship.
    fleet->mission.type = MISSION_CONVOY_RAIDING;
    // An hour in the past makes the raid due. The checks that follow change one condition at a
    // time, so a refusal points to that condition.
    fleet->raidTime = Today();
    fleet->raidTime.AddHours(-1);
    EXPECT_TRUE(fleet->IsRaidDue());
    fleet->raidTime = Today();
    EXPECT_FALSE(fleet->IsRaidDue()) << "strictly after the raid time";
    fleet->raidTime.AddHours(-1);
    fleet->mission.type = MISSION_NONE;
    EXPECT_FALSE(fleet->IsRaidDue());
    fleet->mission.ac = 1;
    EXPECT_TRUE(fleet->IsRaidDue()) << "the attack-convoys flag";
    CNavalUnit* convoy = Fleet(5, {30});
    convoy->mission.ac = 1;
    EXPECT_FALSE(convoy->IsRaidDue()) << "transports alone never raid";
    CNavalUnit* inPort = Fleet(1, {21});
    inPort->mission.ac = 1;
    EXPECT_FALSE(inPort->IsRaidDue());

    // The due raid sets the next raid time by the host's draw.
    plat::SeedRandom(5);
    // Looks ahead at the draw to come: the same seed is set again right after, so HandleEvent has
    // to get this very number from its first draw.
    const int32_t draw = plat::Random() % 5;
    plat::SeedRandom(5);
    fleet->development = 0;
    fleet->HandleEvent(&tick);
    CGameDate expected = Today();
    // The next raid is 24 to 28 hours off, less the leader's skill. The test assigns no leader, so
    // this line relies on GetLeader giving one anyway.
    expected.AddHours(24 + draw - fleet->GetLeader()->skill);
    EXPECT_EQ(fleet->raidTime.TotalHours(), expected.TotalHours());
}

TEST_F(FleetAndAirGroupTest, WhereFleetsAndAirGroupsMayGo)
{
    CNavalUnit* fleet = Fleet(4, {21});
    struct Case {
        const char* what;
        uint32_t province;
        bool can;
    } fleetCases[] = {
        {"the open sea beside it", 5, true},
        {"its own port", 1, true},
        {"a neutral's coast without port", 2, false},
        {"its own province is never entered", 4, false},
        {"a sea that is not beside it", 7, false},
    };
    for (const Case& c : fleetCases)
        EXPECT_EQ(fleet->CanEnterProvince(c.province), c.can) << c.what;
    P(2).SetPort(4);
    EXPECT_FALSE(fleet->CanEnterProvince(2)) << "a neutral's port without access";
    neutral->diplomacy->relations[1].military_access = 1;
    own->diplomacy->relations[2].military_access = 1;
    EXPECT_TRUE(fleet->CanEnterProvince(2)) << "a port with military access";

    CAirUnit* wing = Air(6, {13});
    // Air groups are not bound to neighbours: 3 and 7 have no link to province 6, yet both may be
    // entered.
    struct Case air[] = {
        {"no province", 0, false},
        {"own ground", 6, true},
        {"an enemy's ground", 3, true},
        {"a sea zone without owner", 7, true},
    };
    for (const Case& c : air)
        EXPECT_EQ(wing->CanEnterProvince(c.province), c.can) << c.what;
    Hold(8, neutral);
    // Only the entry of own is taken back. The neutral's still grants access and the wing is
    // refused all the same, so here own's entry decides.
    own->diplomacy->relations[2].military_access = 0;
    EXPECT_FALSE(wing->CanEnterProvince(8)) << "a neutral's ground";
}

TEST_F(FleetAndAirGroupTest, AFleetRetreatsTowardTheNearestPortOrAtRandom)
{
    // The seas lie in a row away from the port at 0. Of the neighbours of sea 5, sea 4 is 100 from
    // the port and 7 is 300, so 4 wins.
    Place(1, 0, 0);
    P(1).port_position[0] = 0;
    P(1).port_position[1] = 0;
    Place(4, 100, 0);
    Place(5, 200, 0);
    Place(7, 300, 0);
    CNavalUnit* fleet = Fleet(5, {21});
    EXPECT_EQ(fleet->FindRetreatProvince(false), 4u) << "the enterable neighbour nearest the own port";

    // Without a port of its own: a random enterable neighbour, by the host's draw.
    CNavalUnit* foreign = Fleet(5, {21}, neutral);
    // Leaves the neutral no province in which a port could be found, which forces the random
    // choice.
    neutral->controlled_provinces.RemoveAll();
    plat::SeedRandom(9);
    const int32_t draw = plat::Random();
    plat::SeedRandom(9);
    const uint32_t picked = foreign->FindRetreatProvince(false);
    // The order matters: an even draw must give 4 and an odd one 7, in line with SetUp, which
    // links 5 to 4 before 7.
    const uint32_t options[2] = {4, 7};
    EXPECT_EQ(picked, options[draw % 2]);
}

TEST_F(FleetAndAirGroupTest, FleetRangeShrinksWithItsSizeAndNewBasesAreTheNearest)
{
    CNavalUnit* fleet = Fleet(4, {21, 21, 21, 21});
    for (CLinkedListNode<CDivision*>* n = fleet->divisions.head; n; n = n->next)
        n->value->range[0] = 1000.0f;
    fleet->divisions.tail->value->range[0] = 800.0f;
    GameConstants.mission.value[62] = 2.0f;
    // Turns the size rule off, so only the shortest range counts: 800 x 0.01 = 8, and the raiding
    // factor of 2 makes it 16.
    GameConstants.combat.on[212] = 0;
    GameConstants.combat.integer[212] = -1;
    EXPECT_FLOAT_EQ(fleet->GetRange(MISSION_NONE), 8.0f) << "the shortest ship, switched off";
    EXPECT_FLOAT_EQ(fleet->GetRange(MISSION_CONVOY_RAIDING), 16.0f);
    GameConstants.combat.on[212] = 1;
    // A limit of 2 leaves two of the four ships over, each costing a tenth: 800 x 0.8 x 0.01 =
    // 6.4. At 0.4 a ship the factor would be 0.2, so the floor of 0.5 takes over and gives 4.
    GameConstants.combat.integer[212] = 2;
    GameConstants.combat.value[211] = 0.1f;
    GameConstants.combat.value[213] = 0.5f;
    EXPECT_FLOAT_EQ(fleet->GetRange(MISSION_NONE), 800.0f * (1.0f - 2.0f * 0.1f) * 0.01f) << "two ships over";
    GameConstants.combat.value[211] = 0.4f;
    EXPECT_FLOAT_EQ(fleet->GetRange(MISSION_NONE), 4.0f) << "the floor";
    EXPECT_FLOAT_EQ(Fleet(5, {})->GetRange(MISSION_NONE), 1000.0f) << "no ships: 100000, under the size limit";

    // A fleet with no base takes the naval base in its own port first.
    auto* far = new CNavalBase;
    // A candidate that must be passed over: it too gets a port on sea 4, but the enemy holds it.
    P(3).SetBuilding(far);
    P(3).SetPort(4);
    auto* home = new CNavalBase;
    P(1).SetBuilding(home);
    CNavalUnit* docked = Fleet(1, {21});
    docked->FindNewBase();
    EXPECT_EQ(docked->base, 1u);
    EXPECT_TRUE(home->based_units.Contains(docked->GetId()));
    docked->FindNewBase();
    EXPECT_EQ(home->based_units.GetCount(), 1) << "a good base stays";

    // An air group whose base went over to the enemy moves to the nearest own air base.
    auto* lost = new CAirBase;
    auto* near = new CAirBase;
    P(3).SetBuilding(lost);
    P(6).SetBuilding(near);
    CAirUnit* wing = Air(1, {13});
    wing->SetBase(3);
    wing->FindNewBase();
    EXPECT_EQ(wing->base, 6u);
    EXPECT_FALSE(lost->based_units.Contains(wing->GetId()));
    EXPECT_TRUE(near->based_units.Contains(wing->GetId()));
}

TEST_F(FleetAndAirGroupTest, ASteppingArmyBoardsAtSeaAndGoesAshoreThroughItsFleet)
{
    CNavalUnit* fleet = Fleet(4, {30});
    CLandUnit* army = Army(1, 1);
    army->development = 0;
    CCatalogueEvent board(_CKVEVT_UNITMOVE_, army->GetId());
    // Offset 14 holds the province to step into, offset 16 the id of the fleet to board.
    board.SetU16(14, 4);
    board.SetId(16, fleet->GetId());
    army->HandleEvent(&board);
    EXPECT_EQ(army->GetCarryingFleet(), fleet) << "a step into the sea boards the named fleet";
    EXPECT_EQ(army->province, 0u);
    EXPECT_FALSE(P(1).units.Contains(army));

    CCatalogueEvent ashore(_CKVEVT_UNITMOVE_, army->GetId());
    // No fleet is named this time, so the handler has to find it through the army's own carrier.
    ashore.SetU16(14, 3);
    army->HandleEvent(&ashore);
    EXPECT_EQ(army->province, 3u);
    EXPECT_FALSE(fleet->HasLandUnitsAboard()) << "ashore through the fleet, off its list";
    EXPECT_EQ(army->carrier, nullptr);
    EXPECT_TRUE(P(3).units.Contains(army));
}

}  // namespace
