/*
 * Sends type-update events to one country and checks what changes in its divisions and in its
 * per-type modifier records. A statistic update touches two places, the divisions the country
 * controls and the record kept for the type, and the tests compare both, since limits apply to the
 * first and not to the second. Further events add models to a type's list or switch a type on. The
 * events are handed straight to the country's handler, whose expected answer is 3 even when the
 * request is refused. The unit database, the country table and one game constant are global, so
 * the fixture builds and restores them around each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/KVEvent.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

namespace {

// Both ids are also the slots used in the global country table.
constexpr uint32_t kUpdater = 11;
constexpr uint32_t kNeighbour = 12;
constexpr int32_t kInfantry = 0;
constexpr int32_t kFighter = 1;
constexpr int32_t kArtillery = 3;

/** Division types 0 (land) and 1 (air); brigade type 3; base models that cost 50 and take 100 days. */
class UnitTypeValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearUnitDatabase();
        // The counts are one past the highest type used: divisions 0 and 1, brigade 3.
        DivisionTypeCount = 2;
        BrigadeTypeCount = 4;
        DivisionBaseTypes[kInfantry] = 0;
        DivisionBaseTypes[kFighter] = 12;
        // As the first model of its type this is the base that percentage changes are measured
        // against: 10 % of cost 50 is 5.
        auto* base = new LandDivision;
        base->cost = 50.0f;
        base->build_time = 100;
        DivisionModels[kInfantry].AddTail(base);
        DivisionModels[kFighter].AddTail(new AirDivision);
        BrigadeModels[kArtillery].AddTail(new LandDivision);
        MaxAllowedBrigades[kInfantry] = 5;
        // This constant is the lower limit for softness; the old value is kept because the table
        // is shared by all tests.
        savedMinSoftness = GameConstants.combat.value[226];
        GameConstants.combat.value[226] = 0.1f;
        updater = new CCountry(kUpdater);
        neighbour = new CCountry(kNeighbour);
        CountryTable[kUpdater] = updater;
        // The neighbour is registered as well because the updater may control units that are
        // listed there.
        CountryTable[kNeighbour] = neighbour;
        // Fresh records make the expected sums start from 0, and their class must match the type's
        // branch, land or air. The country's existing record is deleted first, as the pointer is
        // overwritten.
        delete updater->division_type_modifiers[kInfantry];
        updater->division_type_modifiers[kInfantry] = new LandDivision;
        delete updater->division_type_modifiers[kFighter];
        updater->division_type_modifiers[kFighter] = new AirDivision;
        delete updater->brigade_type_modifiers[kArtillery];
        updater->brigade_type_modifiers[kArtillery] = new LandDivision;
    }
    // Also called by hand from a test loop, so it has to leave a state from which SetUp can run
    // again. The table slots are cleared before the countries are deleted, so no slot points at a
    // freed country.
    void TearDown() override
    {
        CountryTable[kUpdater] = nullptr;
        CountryTable[kNeighbour] = nullptr;
        delete updater;
        delete neighbour;
        GameConstants.combat.value[226] = savedMinSoftness;
        ClearUnitDatabase();
    }
    /** A land division of `type` in a unit of `owner` listed with the owner. */
    CLandDivision* AddInUnit(CCountry* owner, int32_t type, CUnit** unitOut = nullptr)
    {
        // The division is reachable in the way an update walks: country, unit, division. No
        // controller is set here; tests that need a different one ask for the unit through
        // unitOut.
        auto* unit = new CLandUnit(owner);
        owner->units.AddTail(unit);
        auto* d = new CLandDivision;
        d->type = type;
        d->base_type = 0;
        d->owner = owner;
        d->unit = unit;
        unit->divisions.AddTail(d);
        if (unitOut)
            *unitOut = unit;
        return d;
    }
    // Event 363 addresses a division type and 364 a brigade type. Four 4-byte fields start at
    // offset 14, and the percentage flag is the single byte at 30, inside the 32-byte block.
    int32_t Update(uint16_t eventType, float amount, uint32_t futureOnly, uint32_t type, uint32_t statistic,
                   uint8_t percentage = 0)
    {
        std::vector<uint8_t> block(32, 0);
        CKVEvent event(block.data(), uint16_t(block.size()));
        event.SetType(eventType);
        event.SetF32(14, amount);
        event.SetU32(18, futureOnly);
        event.SetU32(22, type);
        event.SetU32(26, statistic);
        event.SetU8(30, percentage);
        return updater->HandleEvent(&event);
    }
    // Fetched anew on each call, because SetUp replaces the records and an older reference would
    // dangle.
    CDivisionModel& Record(int32_t type) { return *updater->division_type_modifiers[type]; }

    CCountry* updater = nullptr;
    CCountry* neighbour = nullptr;
    float savedMinSoftness = 0.0f;
};

TEST_F(UnitTypeValuesTest, DivisionValuesAndRecordsChangeByTheStatisticsTable)
{
    struct Case {
        const char* what;
        uint32_t statistic;
        float amount;
        uint32_t futureOnly;
        uint8_t percentage;
        // May be empty when the starting values do not matter; the loop tests for that before
        // calling it.
        std::function<void(CLandDivision&)> before;
        std::function<bool(const CLandDivision&, const CDivisionModel&)> check;
    };
    // The division is limited while the record takes the full amount: soft attack 3 - 5 stops at
    // 0, but the record shows -5. Softness 1 - 5 stops at 0.1 instead of 0. Build time is a whole
    // number: 2.5 % of 100 is 2.5, which becomes 2.
    const std::vector<Case> cases = {
        {"soft attack -5 on 3 leaves 0, record -5", 0, -5.0f, 0, 0, [](CLandDivision& d) { d.soft_attack = 3.0f; },
         [](const CLandDivision& d, const CDivisionModel& r) { return d.soft_attack == 0.0f && r.soft_attack == -5.0f; }},
        {"softness stays at the game's minimum", 10, -5.0f, 0, 0, [](CLandDivision& d) { d.softness = 1.0f; },
         [](const CLandDivision& d, const CDivisionModel&) { return d.softness == 0.1f; }},
        {"future only changes the record alone", 8, 2.0f, 1, 0, [](CLandDivision& d) { d.defensiveness = 1.0f; },
         [](const CLandDivision& d, const CDivisionModel& r) { return d.defensiveness == 1.0f && r.defensiveness == 2.0f; }},
        {"sub attack touches nothing of a land type", 3, 4.0f, 0, 0, nullptr,
         [](const CLandDivision&, const CDivisionModel& r) { return r.sub_attack == 0.0f; }},
        {"build cost +10 % of 50 adds 5", 16, 10.0f, 0, 1, nullptr,
         [](const CLandDivision&, const CDivisionModel& r) { return r.cost == 5.0f; }},
        {"build cost without percentage adds the amount", 16, 10.0f, 0, 0, nullptr,
         [](const CLandDivision&, const CDivisionModel& r) { return r.cost == 10.0f; }},
        {"build time 2.5 % of 100 rounds half to even", 15, 2.5f, 0, 1, nullptr,
         [](const CLandDivision&, const CDivisionModel& r) { return r.build_time == 2; }},
        {"morale has no bound", 14, -50.0f, 0, 0, [](CLandDivision& d) { d.morale = 30.0f; },
         [](const CLandDivision& d, const CDivisionModel& r) { return d.morale == -20.0f && r.morale == -50.0f; }},
        {"supply consumption scales by maximum strength", 21, 1.0f, 0, 0,
         [](CLandDivision& d) {
             // Plain addition would give 3. At a maximum strength of 50 the result stays 2, which
             // shows that the strength enters the sum.
             d.supply_consumption = 2.0f;
             d.max_strength = 50.0f;
         },
         [](const CLandDivision& d, const CDivisionModel&) { return d.supply_consumption == 2.0f; }},
        {"statistic 37 is refused", 37, 4.0f, 0, 0, [](CLandDivision& d) { d.soft_attack = 3.0f; },
         [](const CLandDivision& d, const CDivisionModel& r) { return d.soft_attack == 3.0f && r.soft_attack == 0.0f; }},
    };
    for (const Case& k : cases) {
        // Records add up over updates, so each case gets a new world. The framework has already
        // run SetUp once and will run TearDown once more, so the pairs stay balanced.
        TearDown();
        SetUp();
        CLandDivision* d = AddInUnit(updater, kInfantry);
        if (k.before)
            k.before(*d);
        EXPECT_EQ(Update(363, k.amount, k.futureOnly, kInfantry, k.statistic, k.percentage), 3) << k.what;
        EXPECT_TRUE(k.check(*d, Record(kInfantry))) << k.what;
    }
}

TEST_F(UnitTypeValuesTest, ControlDecidesWhichUnitsChange)
{
    CUnit* lent = nullptr;
    CUnit* given = nullptr;
    // Owner and controller are crossed on purpose: the neighbour's unit under the updater must
    // change, and the updater's own unit under the neighbour must not.
    CLandDivision* controlled = AddInUnit(neighbour, kInfantry, &lent);
    lent->SetControllerId(kUpdater);
    CLandDivision* away = AddInUnit(updater, kInfantry, &given);
    given->SetControllerId(kNeighbour);
    // Divisions in a pool have no unit and so no controller. In another country's pool country_id
    // decides, while in the updater's own pool a division changes even without it.
    auto* pooled = new CLandDivision;
    pooled->type = kInfantry;
    pooled->base_type = 0;
    pooled->country_id = kUpdater;
    neighbour->division_pool.AddTail(pooled);
    auto* strangers = new CLandDivision;
    strangers->type = kInfantry;
    strangers->base_type = 0;
    strangers->country_id = kNeighbour;
    neighbour->division_pool.AddTail(strangers);
    auto* mine = new CLandDivision;
    mine->type = kInfantry;
    mine->base_type = 0;
    updater->division_pool.AddTail(mine);
    EXPECT_EQ(Update(363, 2.0f, 0, kInfantry, 9), 3);
    EXPECT_EQ(controlled->toughness, 2.0f);
    EXPECT_EQ(away->toughness, 0.0f);
    EXPECT_EQ(pooled->toughness, 2.0f);
    EXPECT_EQ(strangers->toughness, 0.0f);
    EXPECT_EQ(mine->toughness, 2.0f);
    EXPECT_EQ(Record(kInfantry).toughness, 2.0f);
    // A type outside 0..139 changes nothing.
    EXPECT_EQ(Update(363, 2.0f, 0, 140, 9), 3);
    EXPECT_EQ(controlled->toughness, 2.0f);
}

TEST_F(UnitTypeValuesTest, BrigadeUpdatesChangeEachCarrierOnce)
{
    CLandDivision* d = AddInUnit(updater, kInfantry);
    // Two slots hold the same type, yet the expected gain is 3 and not 6: a carrier counts once,
    // however many matching brigades it has.
    d->brigade_types[0] = d->brigade_types[1] = kArtillery;
    d->brigade_count = 2;
    CLandDivision* plain = AddInUnit(updater, kInfantry);
    EXPECT_EQ(Update(364, 3.0f, 0, kArtillery, 0), 3);
    EXPECT_EQ(d->soft_attack, 3.0f);
    EXPECT_EQ(plain->soft_attack, 0.0f);
    EXPECT_EQ(updater->brigade_type_modifiers[kArtillery]->soft_attack, 3.0f);
    // The speed caps are not brigade statistics.
    EXPECT_EQ(Update(364, 3.0f, 0, kArtillery, 30), 3);
    // Statistic 30 leaves both the division and the record at 0, although the handler still
    // answers 3.
    EXPECT_EQ(d->speed_cap_art, 0.0f);
    EXPECT_EQ(updater->brigade_type_modifiers[kArtillery]->speed_cap_art, 0.0f);
}

TEST_F(UnitTypeValuesTest, AnAirWingTakesItsOwnStatistics)
{
    auto* unit = new CAirUnit(updater);
    updater->units.AddTail(unit);
    auto* wing = new CAirDivision;
    wing->type = kFighter;
    // Has to agree with the base type SetUp gives the fighter type, since it marks the wing as
    // air.
    wing->base_type = 12;
    wing->unit = unit;
    unit->divisions.AddTail(wing);
    EXPECT_EQ(Update(363, 4.0f, 0, kFighter, 7), 3);
    EXPECT_EQ(wing->strategic_attack, 4.0f);
    // Statistic 8 is defensiveness, which changes the record of a land type but leaves that of an
    // air type alone.
    EXPECT_EQ(Update(363, 4.0f, 0, kFighter, 8), 3);
    EXPECT_EQ(Record(kFighter).defensiveness, 0.0f);
    EXPECT_EQ(Update(363, -4.0f, 0, kFighter, 23), 3);
    // 0 - 4 is held at 0 in the wing, while the record keeps the -4.
    EXPECT_EQ(wing->range[0], 0.0f);
    EXPECT_EQ(Record(kFighter).range, -4.0f);
}

TEST_F(UnitTypeValuesTest, NewModelsKeepTheListDescendingAndTypesSwitch)
{
    // Event 365 offers a model number for a type; the last byte chooses between the brigade and
    // the division lists.
    auto send = [this](uint16_t model, uint32_t type, uint8_t brigade) {
        std::vector<uint8_t> block(24, 0);
        CKVEvent event(block.data(), uint16_t(block.size()));
        event.SetType(365);
        event.SetU16(14, model);
        event.SetU32(18, type);
        event.SetU8(22, brigade);
        return updater->HandleEvent(&event);
    };
    // The database's model counts bound what may be listed (the tear-down clears them).
    DivisionModelCounts[kInfantry] = 6;
    BrigadeModelCounts[kArtillery] = 8;
    CLinkedList<uint16_t>& models = updater->division_models[kInfantry];
    models.RemoveAll();
    models.AddTail(5);
    models.AddTail(2);
    updater->obsolete_division_models[kInfantry].AddTail(2);
    // Starting from 5, 2: the 3 goes between them, the 2 is already listed and not repeated, the 1
    // goes to the end, and type 140 has no list to change.
    EXPECT_EQ(send(3, kInfantry, 0), 3);
    EXPECT_EQ(send(2, kInfantry, 0), 3);
    EXPECT_EQ(send(1, kInfantry, 0), 3);
    EXPECT_EQ(send(1, 140, 0), 3);
    EXPECT_EQ(send(6, kInfantry, 0), 3);  // beyond the database's six: refused
    std::vector<uint16_t> order;
    for (auto* n = models.head; n; n = n->next)
        order.push_back(n->value);
    EXPECT_EQ(order, (std::vector<uint16_t>{5, 3, 2, 1}));
    // Model 2 was marked obsolete beforehand, and sending it again does not make it available.
    EXPECT_FALSE(updater->IsDivisionModelAvailable(kInfantry, 2));
    // Emptied first so that the head can only be the model sent next.
    updater->brigade_models[kArtillery].RemoveAll();
    EXPECT_EQ(send(7, kArtillery, 1), 3);
    ASSERT_TRUE(updater->brigade_models[kArtillery].head);
    EXPECT_EQ(updater->brigade_models[kArtillery].head->value, 7);

    std::vector<uint8_t> block(20, 0);
    CKVEvent activate(block.data(), uint16_t(block.size()));
    activate.SetType(366);
    activate.SetU32(14, kArtillery);
    activate.SetU8(18, 1);
    activate.SetU8(19, 1);
    EXPECT_EQ(updater->HandleEvent(&activate), 3);
    // Brigade and division types share index 3 in separate tables, so the second check proves that
    // the switch went to the brigade table alone.
    EXPECT_EQ(updater->allowed_brigades[kArtillery], 1);
    EXPECT_EQ(updater->allowed_divisions[kArtillery], 0);
}

}  // namespace
