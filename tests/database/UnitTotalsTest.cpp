// The daily recount of the countries' unit totals: who a unit's supplies are booked to, the pool's
// country field, and what the production queue adds.
#include <gtest/gtest.h>

#include <vector>

#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "map/MapFixture.h"
#include "units/Development.h"
#include "units/DivisionModel.h"

namespace {

enum { kOwnS, kOwnF, kForS, kForF, kCapS, kCapF, kOthS, kOthF };

class UnitTotalsTest : public qvtest::MapFixture {
protected:
    /** a (1) holds 1 - 2, capital 1; its ally b (2) holds the island 4 - 5 and 6 - 7, capital 6;
     *  8 and 9 are held by nobody. */
    void SetUp() override
    {
        savedEconomy62 = GameConstants.economy.value[62];
        savedEconomy64 = GameConstants.economy.value[64];
        GameConstants.economy.value[62] = 1.0f;  // idle land units draw their full supplies
        GameConstants.economy.value[64] = 1.0f;  // and burn their full fuel
        savedDivisionTypes = DivisionTypeCount;
        savedBase2 = DivisionBaseTypes[2];
        DivisionTypeCount = 3;
        DivisionBaseTypes[2] = 21;  // a naval type
        MakeProvinces(10);
        Link(1, 2);
        Link(4, 5);
        Link(6, 7);
        a = Country(1);
        b = Country(2);
        Ally({a, b});
        Hold(1, a);
        Hold(2, a);
        for (int32_t id : {4, 5, 6, 7})
            Hold(id, b);
        a->capital = 1;
        b->capital = 6;
        GlobalData.misc.economy[57] = GlobalData.misc.economy[58] = 50.0f;
        BuildProvinceGraph();
        P(7).supply_entry = 6;  // b's own entry
        P(5).supply_entry = 8;  // an entry that nobody controls
    }
    void TearDown() override
    {
        for (CUnit* u : units) {
            a->units.Remove(u);
            delete u;
        }
        for (auto* list : {&DivisionModels[0], &DivisionModels[2], &BrigadeModels[1]})
            list->RemoveAll();
        DivisionTypeCount = savedDivisionTypes;
        DivisionBaseTypes[2] = savedBase2;
        GameConstants.economy.value[62] = savedEconomy62;
        GameConstants.economy.value[64] = savedEconomy64;
        GlobalData.misc.economy[57] = GlobalData.misc.economy[58] = 0.0f;
        MapFixture::TearDown();
    }
    CDivision* Division(float supply, float fuel, float strength)
    {
        auto* d = new CDivision;
        d->type = 0;
        d->base_type = 0;
        d->flags[kFlagLand] = 1;
        d->supply_consumption = supply;
        d->fuel_consumption = fuel;
        d->strength = strength;
        return d;
    }
    CDivision* UnitAt(uint32_t province)
    {
        auto* u = new CLandUnit(a);
        u->province = province;
        CDivision* d = Division(2.0f, 4.0f, 50.0f);
        d->unit = u;
        d->owner = a;
        u->divisions.AddTail(d);
        a->units.AddTail(u);
        units.push_back(u);
        return d;
    }
    static void Model(CLinkedList<CDivisionModel*>& list, CDivisionModel& model, float supply)
    {
        model.supply_consumption = supply;
        list.AddTail(&model);
    }
    static void Modifier(CDivisionModel*& slot, float supply)
    {
        delete slot;
        slot = new CDivisionModel;
        slot->supply_consumption = supply;
    }
    CCountry* a = nullptr;
    CCountry* b = nullptr;
    std::vector<CUnit*> units;
    CDivisionModel infantry, ship, escort;
    float savedEconomy62 = 0.0f, savedEconomy64 = 0.0f;
    int32_t savedDivisionTypes = 0, savedBase2 = 0;
};

TEST_F(UnitTotalsTest, UnitsPoolAndProductionBookToTheirCountries)
{
    // Leftovers of an earlier day are cleared, also for a country without any forces.
    CCountry* idle = Country(3);
    idle->military_sums[kOwnS] = 9.0f;
    idle->division_tally_a[0] = 4;
    idle->military_tally_b = 2.0f;

    // Home, through the capital; on the ally's island, the ally supplies it at its capital; an
    // entry without controller and an unreachable province book to its own country's capital.
    const uint32_t places[] = {2, 7, 5, 9};
    float s[4], f[4];
    for (int i = 0; i < 4; ++i) {
        const CDivision* d = UnitAt(places[i]);
        s[i] = d->GetSupplyUse(false);
        f[i] = d->GetFuelUse(false);
        ASSERT_GT(s[i], 0.0f);
        ASSERT_GT(f[i], 0.0f);
    }

    // Pool: a vanished country's field is cleared, another's books there, dormant ones are skipped.
    CDivision* vanished = Division(1.0f, 1.0f, 100.0f);
    vanished->country_id = 99;
    CDivision* placed = Division(1.0f, 1.0f, 100.0f);
    placed->country_id = 2;
    CDivision* dormant = Division(50.0f, 50.0f, 100.0f);
    dormant->flags[kFlagDormant] = 1;
    CDivision* brigade = Division(1.0f, 1.0f, 100.0f);
    brigade->flags[kFlagStandAlone] = 1;
    for (CDivision* d : {vanished, placed, dormant, brigade})
        a->division_pool.AddTail(d);
    const float poolS = vanished->GetSupplyUse(false), poolF = vanished->GetFuelUse(false);

    // Production: a halted order and one without progress count as in production only; a naval
    // order with two brigades adds half of its model, its modifiers and both brigade pairs.
    Model(DivisionModels[0], infantry, 100.0f);
    Model(DivisionModels[2], ship, 4.0f);
    Model(BrigadeModels[1], escort, 2.0f);
    Modifier(a->division_type_modifiers[0], 100.0f);
    Modifier(a->division_type_modifiers[2], 1.0f);
    Modifier(a->brigade_type_modifiers[1], 0.5f);
    auto* halted = new CDivisionDevelopment;
    halted->division_type = 0;
    halted->size = 3;
    halted->done = 1;
    halted->progress = 0.5f;
    halted->halted = 1;
    auto* unstarted = new CDivisionDevelopment;
    unstarted->division_type = 0;
    auto* naval = new CDivisionDevelopment;
    naval->division_type = 2;
    naval->progress = 0.1f;
    naval->brigade_type = 1;
    naval->brigade_types[0] = 1;
    auto* lone = new CBrigadeDevelopment;
    lone->brigade_type = 1;
    lone->progress = 0.2f;
    for (CDevelopment* o : std::initializer_list<CDevelopment*>{halted, unstarted, naval, lone})
        a->production_queue.AddTail(o);
    const float production = 0.5f * (4.0f + 1.0f + 2.0f * (2.0f + 0.5f)) + (2.0f + 0.5f);

    GlobalData.UpdateCountryUnitTotals();

    EXPECT_EQ(0u, vanished->country_id);
    EXPECT_EQ(2u, placed->country_id);
    EXPECT_EQ(0u, idle->division_tally_a[0]);
    EXPECT_FLOAT_EQ(0.0f, idle->military_sums[kOwnS]);
    EXPECT_FLOAT_EQ(0.0f, idle->military_tally_b);

    // Division counts follow the controller (map units) and the country field (pool).
    EXPECT_EQ(4u + 1u, a->division_tally_a[0]);
    EXPECT_EQ(1u, b->division_tally_a[0]);
    EXPECT_EQ(2u + 1u, a->division_tally_b[0]);
    EXPECT_EQ(1u, a->division_tally_b[2]);
    // Nominal needs: consumption x strength / 100, the lone brigade's included.
    EXPECT_FLOAT_EQ(4 * 4.0f * 0.5f + 2.0f, a->military_tally_a);
    EXPECT_FLOAT_EQ(4 * 2.0f * 0.5f + 2.0f, a->military_tally_b);
    EXPECT_FLOAT_EQ(1.0f, b->military_tally_a);

    struct Expected {
        const char* what;
        CCountry* country;
        int slot;
        float value;
    };
    const float ownS = s[0] + s[2] + s[3], ownF = f[0] + f[2] + f[3];
    const Expected rows[] = {
        {"a's own supply: home units, the vanished pool division, the brigade, production", a, kOwnS,
         ownS + 2 * poolS + production},
        {"a's own fuel", a, kOwnF, ownF + 2 * poolF},
        {"a's foreign supply: the division placed with b", a, kForS, poolS},
        {"a's foreign fuel", a, kForF, poolF},
        {"a's capital supply: its units, the whole pool and production", a, kCapS, ownS + 3 * poolS + production},
        {"a's capital fuel", a, kCapF, ownF + 3 * poolF},
        {"a's other supply", a, kOthS, 0.0f},
        {"a's other fuel", a, kOthF, 0.0f},
        {"b's foreign supply: a's unit on its island", b, kForS, s[1]},
        {"b's foreign fuel", b, kForF, f[1]},
        {"b's capital supply", b, kCapS, s[1]},
        {"b's capital fuel", b, kCapF, f[1]},
        {"b's own supply", b, kOwnS, 0.0f},
        {"b's other supply", b, kOthS, 0.0f},
    };
    for (const Expected& r : rows)
        EXPECT_FLOAT_EQ(r.value, r.country->military_sums[r.slot]) << r.what;
}

}  // namespace
