// What divisions cost their country: supply efficiency, fuel and supply use, manpower, and the
// production figures a country computes for them.
#include <gtest/gtest.h>

#include "support/TestBattles.h"

#include "support/TestProvinces.h"

#include "combat/Combat.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/GameTimer.h"
#include "map/Building.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

namespace {

class DivisionSupplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        GameConstants = CGameConstants();
        provinces = qvtest::InstallTestProvinces(5);
        CountryTable[1] = new CCountry(1);
        owner = CountryTable[1];
        owner->transport_capacity = 8;
        owner->transport_load = 10;  // efficiency 0.8
        provinces[1].SetBuilding(new CBuilding(kBuildingInfrastructure));
        qvtest::OwnBuilding(provinces[1], kBuildingInfrastructure).current_size = 0.6f;
        provinces[4].terrain = TERRAIN_OCEAN;
        // Economy factors 62..73 as 2, 3, 4, ... so each tells which one entered.
        for (int i = 62; i <= 73; ++i)
            GameConstants.economy.value[i] = static_cast<float>(i - 60);
        // Every leader commands one division.
        for (int i = 38; i <= 49; ++i)
            GameConstants.combat.integer[i] = 1;
    }
    void TearDown() override
    {
        qvtest::RemoveTestWorld(provinces, 5);
        GameConstants = CGameConstants();
        ClearUnitDatabase();
    }
    template <class Kind>
    static Kind* AddDivision(CUnit& unit, float fuel, float supply)
    {
        auto* d = new Kind;
        d->owner = unit.owner;
        d->unit = &unit;
        d->fuel_consumption = fuel;
        d->supply_consumption = supply;
        d->max_strength = 100.0f;
        d->strength = 50.0f;
        unit.divisions.AddTail(d);
        return d;
    }
    static void SetPath(CUnit& unit)
    {
        CLinkedList<uint32_t> path;
        path.AddTail(2);
        unit.movePath.RemoveAll();
        for (auto* n = path.head; n; n = n->next)
            unit.movePath.AddTail(n->value);
    }
    CProvince* provinces = nullptr;
    CCountry* owner = nullptr;
};

TEST_F(DivisionSupplyTest, SupplyEfficiency)
{
    GameConstants.combat.value[161] = 0.2f;
    GameConstants.combat.value[160] = 0.05f;
    CLandUnit army(owner);
    army.province = 1;
    CLandDivision* d = AddDivision<CLandDivision>(army, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(0.8f, d->GetSupplyEfficiency(false));
    EXPECT_FLOAT_EQ((0.6f + 0.8f) * 0.5f, d->GetSupplyEfficiency(true));
    // On the offensive the bonus enters twice before the halving: (0.6 + 0.2 + 1.0) x 0.5.
    CGameDate later = Today();
    later.AddDays(2);
    d->offensive_until = later;
    EXPECT_FLOAT_EQ(1.0f, d->GetSupplyEfficiency(false));
    EXPECT_FLOAT_EQ(0.9f, d->GetSupplyEfficiency(true));
    d->offensive_until = CGameDate();
    // At sea the province adds nothing.
    army.province = 4;
    EXPECT_FLOAT_EQ(0.8f, d->GetSupplyEfficiency(true));
    // A logistics leader (trait bit 0) within its command limit helps up to 1.
    army.defaultLeader.traits = 1u;
    EXPECT_FLOAT_EQ(0.85f, d->GetSupplyEfficiency(true));
    owner->transport_capacity = 99;
    EXPECT_FLOAT_EQ(1.0f, d->GetSupplyEfficiency(true));
    owner->transport_capacity = 8;
    // Over the command limit the leader does not help.
    AddDivision<CLandDivision>(army, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(0.8f, d->GetSupplyEfficiency(true));
    army.defaultLeader.traits = 0;
    // A headquarters in reach adds the owner's bonus without a cap.
    owner->hq_supply_eff = 0.5f;
    CLandUnit hq(owner);
    hq.province = 3;
    hq.defaultLeader.rank = 1;
    AddDivision<CLandDivision>(hq, 0.0f, 0.0f)->base_type = 10;
    provinces[3].units.AddTail(&hq);
    provinces[1].AddNeighbour(3);
    army.province = 1;
    EXPECT_FLOAT_EQ(0.7f + 0.5f, d->GetSupplyEfficiency(true));
    hq.defaultLeader.rank = 2;  // ranks 2 and up lead no HQ unit
    EXPECT_FLOAT_EQ(0.7f, d->GetSupplyEfficiency(true));
    provinces[3].units.RemoveAll();
}

TEST_F(DivisionSupplyTest, HQCountFollowsEveryHQDivisionInMemory)
{
    const int64_t before = CDivisionBaseType::HQCount();
    CLandUnit hq(owner);
    hq.province = 3;
    hq.defaultLeader.rank = 1;
    provinces[3].units.AddTail(&hq);
    provinces[1].AddNeighbour(3);
    CLandUnit army(owner);
    army.province = 1;
    AddDivision<CLandDivision>(army, 0.0f, 0.0f);
    EXPECT_FALSE(army.IsHQInReach());
    EXPECT_FALSE(hq.HasHQDivision());
    {
        CLandDivision* staff = AddDivision<CLandDivision>(hq, 0.0f, 0.0f);
        staff->base_type = 10;
        EXPECT_EQ(before + 1, CDivisionBaseType::HQCount());
        EXPECT_TRUE(army.IsHQInReach());
        EXPECT_TRUE(hq.HasHQDivision());
        EXPECT_FALSE(army.HasHQDivision());  // an hq elsewhere is not one of its own
        CDivisionBaseType copy(staff->base_type);  // a copy is one more
        EXPECT_EQ(before + 2, CDivisionBaseType::HQCount());
        copy = CDivisionBaseType(0);  // assigned over: no longer an HQ
        EXPECT_EQ(before + 1, CDivisionBaseType::HQCount());
        staff->base_type = 0;  // retyped
        EXPECT_EQ(before, CDivisionBaseType::HQCount());
        EXPECT_FALSE(army.IsHQInReach());
        EXPECT_FALSE(hq.HasHQDivision());
        staff->base_type = 10;
        EXPECT_TRUE(army.IsHQInReach());
        EXPECT_TRUE(hq.HasHQDivision());
        hq.divisions.Remove(staff);
        delete staff;  // freed
        EXPECT_EQ(before, CDivisionBaseType::HQCount());
        EXPECT_FALSE(hq.HasHQDivision());
    }
    EXPECT_FALSE(army.IsHQInReach());
    provinces[3].units.RemoveAll();
}

TEST_F(DivisionSupplyTest, TheHQHoldersOfAProvinceAreTakenAgainAfterEveryChangeThatCouldMoveThem)
{
    // The holders are kept by province number: each change below must be seen at the next ask.
    CLandUnit army(owner);
    army.province = 1;
    AddDivision<CLandDivision>(army, 0.0f, 0.0f);
    provinces[1].AddNeighbour(3);
    CLandUnit hq(owner);
    hq.province = 3;
    hq.defaultLeader.rank = 1;
    CLandDivision* staff = AddDivision<CLandDivision>(hq, 0.0f, 0.0f);
    staff->base_type = 10;
    EXPECT_FALSE(army.IsHQInReach()) << "the hq is in no province's list yet";
    provinces[3].units.AddTail(&hq);
    EXPECT_TRUE(army.IsHQInReach()) << "the neighbour's list gained it";
    provinces[3].units.Remove(&hq);
    EXPECT_FALSE(army.IsHQInReach()) << "the neighbour's list lost it";
    provinces[1].units.AddTail(&hq);
    EXPECT_TRUE(army.IsHQInReach()) << "in the army's own province";
    provinces[1].units.RemoveAll();
    // A province joining the neighbours after the answer was taken.
    provinces[2].units.AddTail(&hq);
    EXPECT_FALSE(army.IsHQInReach()) << "province 2 is no neighbour yet";
    provinces[1].AddNeighbour(2);
    EXPECT_TRUE(army.IsHQInReach()) << "now it is";
    provinces[2].units.RemoveAll();

    // A unit already listed that gains an hq division, and loses it.
    CLandUnit other(owner);
    other.province = 3;
    other.defaultLeader.rank = 1;
    provinces[3].units.AddTail(&other);
    EXPECT_FALSE(army.IsHQInReach());
    CLandDivision* joined = AddDivision<CLandDivision>(other, 0.0f, 0.0f);
    joined->base_type = 10;
    EXPECT_TRUE(army.IsHQInReach()) << "a division joined a listed unit";
    other.divisions.Remove(joined);
    delete joined;
    EXPECT_FALSE(army.IsHQInReach()) << "it left";
    provinces[3].units.RemoveAll();

    // Another world of the same province numbers: its own lists answer.
    provinces[3].units.AddTail(&hq);
    EXPECT_TRUE(army.IsHQInReach());
    CProvince* first = provinces;
    CProvince* second = qvtest::InstallTestProvinces(5);
    second[1].AddNeighbour(3);
    EXPECT_FALSE(army.IsHQInReach()) << "the new province 3 holds no hq";
    second[3].units.AddTail(&hq);
    EXPECT_TRUE(army.IsHQInReach());
    for (int i = 0; i < 5; ++i)
        second[i].units.RemoveAll();
    delete[] second;
    ProvinceArray = first;
    ProvinceCount = 5;
    provinces[3].units.RemoveAll();
    EXPECT_FALSE(army.IsHQInReach());
}

TEST_F(DivisionSupplyTest, FuelUseByKindAndState)
{
    // Fuel base: 4 x 100 x 0.01 = 4; land and air scale by strength 50 of 100.
    CLandDivision loose;
    loose.fuel_consumption = 4.0f;
    EXPECT_EQ(0.0f, loose.GetFuelUse(true));  // no unit: no fuel

    Landcombat battle(nullptr, CObjectId());
    CLandUnit army(owner);
    army.province = 1;
    CLandDivision* land = AddDivision<CLandDivision>(army, 4.0f, 0.0f);
    EXPECT_FLOAT_EQ(2.0f * 4.0f, land->GetFuelUse(true));  // idle: economy[64]
    SetPath(army);
    EXPECT_FLOAT_EQ(2.0f, land->GetFuelUse(true));  // moving: unchanged
    PutInBattle(battle, &army);
    EXPECT_FLOAT_EQ(2.0f * 5.0f, land->GetFuelUse(true));  // busy: economy[65]
    EXPECT_FLOAT_EQ(2.0f, land->GetFuelUse(false));
    TakeOutOfBattle(battle, &army);
    army.movePath.RemoveAll();
    army.defaultLeader.traits = 1u;
    EXPECT_FLOAT_EQ(2.0f * 4.0f * 0.75f, land->GetFuelUse(true));
    army.defaultLeader.traits = 0;
    CNavalUnit fleet(owner);
    army.carrier = &fleet;
    EXPECT_EQ(0.0f, land->GetFuelUse(true));  // carried by a fleet
    army.carrier = nullptr;

    CAirUnit wing(owner);
    wing.province = wing.base = 1;
    CAirDivision* air = AddDivision<CAirDivision>(wing, 4.0f, 0.0f);
    EXPECT_FLOAT_EQ(2.0f * 8.0f, air->GetFuelUse(true));  // idle at its base: economy[68]
    SetPath(wing);
    EXPECT_FLOAT_EQ(2.0f, air->GetFuelUse(true));
    wing.movePath.RemoveAll();
    wing.base = 2;
    EXPECT_FLOAT_EQ(2.0f, air->GetFuelUse(true));
    Landcombat raid(nullptr, CObjectId());
    wing.currentCombat = &raid;  // a bombardment keeps it busy
    EXPECT_FLOAT_EQ(2.0f * 9.0f, air->GetFuelUse(true));
    wing.currentCombat = nullptr;

    // Ships: no strength scaling.
    provinces[1].sea_zone = 4;
    CNavalUnit navy(owner);
    navy.province = 1;
    CNavalDivision* ship = AddDivision<CNavalDivision>(navy, 4.0f, 0.0f);
    EXPECT_FLOAT_EQ(4.0f * 8.0f, ship->GetFuelUse(true));  // idle in port: economy[68]
    navy.province = 4;
    EXPECT_FLOAT_EQ(4.0f * 12.0f, ship->GetFuelUse(true));  // idle at sea: economy[72]
    PutInBattle(battle, &navy);
    EXPECT_FLOAT_EQ(4.0f * 13.0f, ship->GetFuelUse(true));  // busy: economy[73]
    TakeOutOfBattle(battle, &navy);
    SetPath(navy);
    EXPECT_FLOAT_EQ(4.0f, ship->GetFuelUse(true));

    // A maximum strength of 0 gives no fuel use, not a NaN.
    land->max_strength = 0.0f;
    EXPECT_EQ(0.0f, land->GetFuelUse(true));
}

TEST_F(DivisionSupplyTest, SupplyUseByKindStateAndTerrain)
{
    owner->supply_consumption_factor = 1.0f;
    CLandDivision loose;
    loose.supply_consumption = 4.0f;
    loose.strength = 50.0f;
    EXPECT_FLOAT_EQ(2.0f * 2.0f, loose.GetSupplyUse(true));  // no unit: the idle use, economy[62]

    CLandUnit army(owner);
    army.province = 1;
    CLandDivision* d = AddDivision<CLandDivision>(army, 0.0f, 4.0f);
    struct Case {
        const char* what;
        int32_t terrain, climate;
        float fuel;
        float factor;
    };
    const Case cases[] = {
        {"plains", 0, 0, 1.0f, 1.0f},
        {"jungle without fuel", 6, 0, 0.0f, 1.25f},
        {"jungle with fuel", 6, 0, 1.0f, 1.5625f},
        {"marsh", 4, 0, 0.0f, 1.25f},
        {"desert, mediterranean", 3, 5, 0.0f, 1.25f},
        {"desert, subtropical", 3, 6, 0.0f, 1.5f},
        {"desert, tropical, with fuel", 3, 7, 1.0f, 2.5f},
        {"desert, arid", 3, 8, 1.0f, 1.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        provinces[1].terrain = k.terrain;
        provinces[1].climate = k.climate;
        d->fuel_consumption = k.fuel;
        EXPECT_FLOAT_EQ(2.0f * 2.0f * k.factor, d->GetSupplyUse(true));
    }
    provinces[1].terrain = 0;
    SetPath(army);
    EXPECT_FLOAT_EQ(2.0f, d->GetSupplyUse(true));  // moving: unchanged
    Landcombat battle(nullptr, CObjectId());
    PutInBattle(battle, &army);
    EXPECT_FLOAT_EQ(2.0f * 3.0f, d->GetSupplyUse(true));  // fighting: economy[63]
    EXPECT_FLOAT_EQ(2.0f, d->GetSupplyUse(false));
    TakeOutOfBattle(battle, &army);
    army.movePath.RemoveAll();
    army.defaultLeader.traits = 1u;
    EXPECT_FLOAT_EQ(2.0f * 2.0f * 0.75f, d->GetSupplyUse(true));
    army.defaultLeader.traits = 0;
    owner->supply_consumption_factor = 1.5f;
    EXPECT_FLOAT_EQ(2.0f * 2.0f * 1.5f, d->GetSupplyUse(true));
    owner->supply_consumption_factor = 1.0f;

    CAirUnit wing(owner);
    wing.province = wing.base = 1;
    CAirDivision* air = AddDivision<CAirDivision>(wing, 0.0f, 4.0f);
    EXPECT_FLOAT_EQ(2.0f * 6.0f, air->GetSupplyUse(true));  // idle at base: economy[66]
    wing.currentCombat = &battle;
    EXPECT_FLOAT_EQ(2.0f * 7.0f, air->GetSupplyUse(true));  // busy: economy[67]
    wing.currentCombat = nullptr;
    wing.base = 2;
    EXPECT_FLOAT_EQ(2.0f, air->GetSupplyUse(true));

    provinces[1].sea_zone = 4;
    CNavalUnit navy(owner);
    navy.province = 1;
    CNavalDivision* ship = AddDivision<CNavalDivision>(navy, 0.0f, 4.0f);
    EXPECT_FLOAT_EQ(4.0f * 10.0f, ship->GetSupplyUse(true));  // idle in port: economy[70]
    navy.province = 4;
    EXPECT_FLOAT_EQ(4.0f, ship->GetSupplyUse(true));
    PutInBattle(battle, &navy);
    EXPECT_FLOAT_EQ(4.0f * 11.0f, ship->GetSupplyUse(true));  // in combat: economy[71]
    TakeOutOfBattle(battle, &navy);
}

TEST_F(DivisionSupplyTest, ManpowerAndProductionFigures)
{
    DivisionTypeCount = 2;
    BrigadeTypeCount = 2;
    auto* model = new LandDivision;
    model->type = 1;
    model->manpower = 2.0f;
    model->cost = 4.0f;
    model->build_time = 30;
    DivisionModels[1].AddTail(model);
    auto* brigade = new LandDivision;
    brigade->type = 1;
    brigade->manpower = 1.0f;
    brigade->build_time = 50;
    BrigadeModels[1].AddTail(brigade);
    auto* mods = new LandDivision;
    mods->manpower = 1.0f;
    mods->cost = -1.0f;
    owner->division_type_modifiers[1] = mods;
    owner->strength_cap[1] = 50.0f;

    CLandDivision d;
    d.owner = owner;
    d.type = 1;
    d.brigade_types[0] = 1;
    d.brigade_count = 1;
    EXPECT_FLOAT_EQ(3.0f * 0.5f, d.GetManpowerValue());
    GameConstants.mod.on[49] = 1;  // brigades' manpower counts
    EXPECT_FLOAT_EQ(4.0f * 0.5f, d.GetManpowerValue());
    GameConstants.mod.on[49] = 0;

    GameConstants.economy.value[45] = 2.0f;
    GameConstants.economy.value[52] = 0.5f;
    EXPECT_FLOAT_EQ(3.0f, d.GetBuildCostRate());
    EXPECT_FLOAT_EQ(30.0f, d.GetBuildTime());  // a computer-led country: the brigade never lengthens it
    EXPECT_FLOAT_EQ(2.0f, d.production_figures[2]);  // (3 + 1) x 50 %
    EXPECT_FLOAT_EQ(6.0f, d.production_figures[3]);
    EXPECT_FLOAT_EQ(15.0f, d.production_figures[4]);
    // Kept for the division's life, whatever changes later.
    d.type = 0;
    model->cost = 100.0f;
    EXPECT_FLOAT_EQ(3.0f, d.GetBuildCostRate());

    // A human player's brigade may lengthen the build time.
    CountryControllerKind[1] = 1;
    EXPECT_EQ(50, owner->GetDivisionBuildTime(1, 1, 0, 0, 1));
    CountryControllerKind[1] = 0;
    // The serial discount: step 0.1, floor 0.5 (policy effect 6 counts 1 without a policy).
    GameConstants.economy.value[7] = 0.5f;
    GameConstants.economy.value[8] = 0.1f;
    EXPECT_EQ(120, owner->GetDivisionBuildTime(1, 0, 0, 0, 5));  // 30 x (1 + 0.9 + 0.8 + 0.7 + 0.6)
    // A stand-alone brigade has manpower 0.001 plus its brigade's.
    EXPECT_FLOAT_EQ(1.001f, owner->GetDivisionManpower(kNoDivisionType, 1, 0, 0));
    // Without an owner the figures stay stale.
    CLandDivision lone;
    EXPECT_EQ(0.0f, lone.GetBuildTime());
    EXPECT_EQ(1, lone.production_figures_stale);
}

}  // namespace
