// The agents on a small map: moves and merges they send, the computer-led country's King, the force
// memory, base victory points and the regrouping country.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ai/AIAgent.h"
#include "ai/AICountry.h"
#include "ai/AIHub.h"
#include "ai/AIKing.h"
#include "country/BaseVictoryPoints.h"
#include "units/ForceSummary.h"
#include "combat/UnitServer.h"
#include "core/ObjectRegistry.h"
#include "country/StrategicRedeployment.h"
#include "database/MiscConstants.h"
#include "map/ProvinceGraph.h"
#include "country/RebelCountry.h"
#include "country/war/RevoltDefinition.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/Scheduler.h"
#include "map/MapFixture.h"
#include "platform/Random.h"
#include "support/ScriptBlock.h"
#include "support/TempDir.h"
#include "units/DivisionModel.h"

namespace {

struct CRouted {
    uint16_t type;
    CObjectId a;
    uint32_t b;
    uint32_t c;
};
std::vector<CRouted> Routed;

void Record(const CKVEvent& e)
{
    const uint16_t t = e.GetType();
    if (t == _CKVEVT_UNITMOVE_ADD_DEST_)
        Routed.push_back({t, e.GetId(14), e.GetU16(20), e.GetU8(22)});
    else if (t == _CKVEVT_REQUEST_MERGE_)
        Routed.push_back({t, e.GetId(14), e.GetId(20).id, 0});
}

int32_t Destroyed = 0;

struct CLeafAgent : CAIAgent {
    CLeafAgent(CAIAgent* boss) : CAIAgent(boss ? boss->country : nullptr), owner(boss) {}
    ~CLeafAgent() override { ++Destroyed; }
    CAIAgent* GetOwner() override { return owner; }
    CUnitList* GetArmyList() override { return &armies; }
    CAIAgent* owner;
    CUnitList armies;
};

class AIWorldTest : public qvtest::MapFixture {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        Routed.clear();
        Destroyed = 0;
        RouteObserver = Record;
    }
    void TearDown() override
    {
        RouteObserver = nullptr;
        // The fixture owns the units.
        for (CCountry* c : CountryTable)
            if (c)
                c->units.RemoveAll();
        ClearAllSubscriptions();
        Scheduler.DeleteAll();
        MapFixture::TearDown();
        FreeObjectRegistries();
    }
    /** A set-up land unit of one division standing in the province. */
    CLandUnit* Army(CCountry* owner, int32_t where)
    {
        auto* u = Unit<CLandUnit>(owner, where);
        u->AssignNewId();
        u->development = 0;
        u->province = static_cast<uint32_t>(where);
        owner->units.AddTail(u);
        return u;
    }
    /** Country 1, asking about province 1 of `memory`, where its ally, country 2, has `land` land
        units; and that province's entry. */
    std::pair<CCountry*, CForceMemoryEntry*> AskingAboutAnAlly(CForceMemory& memory, int32_t land)
    {
        CCountry* asking = Country(1);
        Country(2);
        EXPECT_NE(asking->diplomacy, nullptr);
        asking->diplomacy->relations[2].allied = 1;
        CForceMemoryEntry* entry = memory.EditEntry(1);
        entry->land.country_id = 2;
        entry->land.land_count = land;
        return {asking, entry};
    }
    /** An air unit of country 2 seen in the entry now. */
    CForceSummary* SeeAlliedAirUnit(CForceMemoryEntry* entry)
    {
        auto* seen = new CForceSummary;
        seen->date = Today();
        seen->country_id = 2;
        seen->air_count = 1;
        entry->air.AddTail(seen);
        return seen;
    }
};

TEST_F(AIWorldTest, MovesAreSentStepByStepAndMergesSkipOthersUnits)
{
    MakeProvinces(5);
    for (int32_t i = 1; i < 4; ++i)
        Link(i, i + 1);
    CCountry* c = Country(1);
    for (int32_t i = 1; i <= 4; ++i)
        Hold(i, c);
    CLeafAgent agent(nullptr);
    agent.country = c;
    agent.AssignNewId();
    CLandUnit* army = Army(c, 1);
    EXPECT_EQ(agent.SendUnit(army, &P(1), 0), 1);
    // Shipping: already there, or refused without an owner to lend a fleet.
    EXPECT_EQ(agent.ShipArmy(army, &P(1)), 1);
    EXPECT_EQ(agent.ShipArmy(army, &P(4)), 2);
    EXPECT_TRUE(Routed.empty());
    ASSERT_EQ(agent.SendUnit(army, &P(4), 0), 0);
    ASSERT_EQ(Routed.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Routed[i].a, army->GetId());
        EXPECT_EQ(Routed[i].b, i + 2);
        EXPECT_EQ(Routed[i].c, i == 0 ? 1u : 0u);
    }
    EXPECT_EQ(army->mission.location, 2);

    Routed.clear();
    CLeafAgent other(nullptr);
    other.AssignNewId();
    CLandUnit* mine = Army(c, 1);
    CLandUnit* theirs = Army(c, 1);
    CLandUnit* fleeing = Army(c, 1);
    army->movePath.RemoveAll();
    for (CLandUnit* u : {mine, fleeing}) {
        SetCommandingAgent(u, &agent);
        agent.armies.AddTail(u);
    }
    SetCommandingAgent(theirs, &other);
    fleeing->retreating = 1;
    EXPECT_TRUE(agent.MergeUnitsAt(army, &agent.armies));
    ASSERT_EQ(Routed.size(), 1u);
    EXPECT_EQ(Routed[0].a, army->GetId());
    EXPECT_EQ(Routed[0].b, uint32_t(mine->GetId().id));
    EXPECT_FALSE(agent.armies.Contains(mine));
    EXPECT_TRUE(mine->ai_agent.IsNull());
}

// A redeployment or a march: each case changes one input of the decision from a base that passes
// every test up to the supplies weighed at the end.
TEST_F(AIWorldTest, StrategicRedeploymentIsWeighedAgainstTheMarch)
{
    MakeProvinces(6);
    CCountry* c = Country(1);
    for (int32_t i = 1; i <= 5; ++i) {
        Hold(i, c);
        Place(i, 100 * i, 100);
        if (i > 1)
            Link(i - 1, i);
    }
    c->capital = 1;
    P(1).supply_entry = 1;
    BuildProvinceGraph();
    CLeafAgent agent(nullptr);
    agent.country = c;
    auto* army = Unit<FixedSpeedArmy>(c, 1, 2);
    army->speed = 0.05f;
    army->AssignNewId();
    army->development = 0;
    army->province = 1;
    c->units.AddTail(army);
    // Another army of two, and a unit of one already on its way by redeployment.
    CLandUnit* second = Army(c, 2);
    auto* joined = new CDivision;
    joined->base_type = 0;
    second->divisions.AddTail(joined);
    auto* away = new CDivision;
    away->redeploy_target = 3;
    away->redeploy_id = CObjectId(4712, 999);
    c->division_pool.AddTail(away);
    const CMiscDerived<87> economy = GameConstants.economy;
    const CMiscDerived<37> ai = GameConstants.ai;
    const CMiscDerived<90> mission = GameConstants.mission;
    GameConstants.mission.value[8] = 10.0f;
    const int32_t hours = UnitServer::GetMoveTime(army, 1, 5);
    // Redeployment takes at most a day for a computer country here; each division uses a supply an hour.
    GameConstants.ai.integer[25] = 1;
    ASSERT_EQ(c->GetStrategicRedeploymentTime(army, 5), 1);
    GameConstants.economy.value[62] = GameConstants.economy.value[63] = 1.0f;
    for (CLinkedListNode<CDivision*>* n = army->divisions.head; n; n = n->next) {
        n->value->supply_consumption = 1.0f;
        n->value->max_strength = n->value->strength = 100.0f;
    }
    ASSERT_GT(hours, 48);
    ASSERT_LT(hours, 1000000);

    struct Case {
        const char* what;
        uint8_t flag;
        int32_t hourLimit;
        float maxRedeploying;
        int32_t threshold;
        float perUnitCost;
        bool redeploy;
    };
    const Case cases[] = {
        {"the march's supplies outweigh the cost", 1, 10000000, 1.0f, 100000, 0.0f, true},
        {"the switch is off", 0, 1, 1.0f, 0, 0.0f, false},
        {"the march reaches the hour limit", 1, hours, 0.0f, 100000, 1e9f, true},
        {"no room among the divisions redeploying", 1, 10000000, 0.0f, 0, 0.0f, false},
        {"the march is longer than the threshold", 1, 10000000, 1.0f, 0, 1e9f, true},
        {"the cost of those already redeploying", 1, 10000000, 1.0f, 100000, 1e9f, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CountryStrategicRedeployment[1] = k.flag;
        GameConstants.ai.integer[24] = k.hourLimit;
        c->ai_prefs.max_redeploying = k.maxRedeploying;
        c->ai_prefs.strat_redeploy_threshold = k.threshold;
        GameConstants.economy.value[16] = k.perUnitCost;
        GameConstants.economy.value[18] = 1.0f;
        EXPECT_EQ(agent.ShouldRedeployStrategically(army, 5), k.redeploy);
    }
    // A march no longer than the redeployment itself never redeploys.
    CountryStrategicRedeployment[1] = 1;
    GameConstants.ai.integer[24] = 10000000;
    c->ai_prefs.strat_redeploy_threshold = 0;
    army->speed = 1000.0f;
    ASSERT_LE(UnitServer::GetMoveTime(army, 1, 5), 24);
    EXPECT_FALSE(agent.ShouldRedeployStrategically(army, 5));
    EXPECT_FALSE(agent.ShouldRedeployStrategically(army, 99));
    GameConstants.economy = economy;
    GameConstants.ai = ai;
    GameConstants.mission = mission;
}

TEST_F(AIWorldTest, TheComputerCountryFeedsItsKingAndTearsItsTreeDownAtTheEnd)
{
    MakeProvinces(3);
    auto* country = new CAICountry(4);
    CountryTable[4] = country;
    CAIKing* king = country->GetKing();
    ASSERT_NE(king, nullptr);
    EXPECT_TRUE(country->HasKing());
    country->StartAI();
    EXPECT_TRUE(king->IsActive());
    EXPECT_FALSE(king->GetId().IsNull());
    country->manpower = 5.0f;
    country->AddManpower(10.0f);
    EXPECT_EQ(king->GetPool1(), 10.0f);
    country->AddManpower(-30.0f);  // a loss cut short by the floor
    EXPECT_EQ(king->GetPool1(), 10.0f);
    EXPECT_EQ(country->manpower, 0.0f);

    for (int32_t i = 0; i < 3; ++i) {
        auto* child = new CLeafAgent(king);
        child->SetParent(king);
        king->AddChild(child);
        child->Start();
        auto* grandchild = new CLeafAgent(king);
        grandchild->SetParent(child);
        child->AddChild(grandchild);
        grandchild->Start();
    }
    CLandUnit* army = Army(country, 1);
    SetCommandingAgent(army, king);
    army->ai_watchers.AddHead(king->GetId());
    country->ShutDownAI();
    EXPECT_EQ(Destroyed, 6);
    EXPECT_EQ(country->GetKing(), nullptr);
    EXPECT_FALSE(country->HasKing());
    EXPECT_TRUE(army->ai_agent.IsNull());
    EXPECT_TRUE(army->ai_watchers.IsEmpty());
    // The queued kills name objects that are gone.
    Scheduler.RunDue();
    country->AddManpower(3.0f);
    EXPECT_EQ(country->manpower, 3.0f);

    // Military control: only the first id holding it counts.
    CCountry* other = Country(2);
    EXPECT_FALSE(other->IsMilitarilyControlledByHuman());
    CountryControllerKind[5] = kControllerComputer;
    CountryControllerKind[7] = 1;
    other->military_control[5] = other->military_control[7] = 1;
    EXPECT_FALSE(other->IsMilitarilyControlledByHuman());
    other->military_control[5] = 0;
    EXPECT_TRUE(other->IsMilitarilyControlledByHuman());
}

TEST_F(AIWorldTest, AKingSweptAwayBeforeItsCountryIsNotDeletedTwice)
{
    // A King never started, then the sweep of left-over agents finds it before its country goes.
    MakeProvinces(3);
    auto* country = new CAICountry(4);
    CountryTable[4] = country;
    CAIKing* king = country->GetKing();
    ASSERT_NE(king, nullptr);
    king->AssignNewId();
    king->active = 1;
    DeleteAgentsLeftBy(country);
    EXPECT_EQ(country->GetKing(), nullptr);
    EXPECT_FALSE(country->HasKing());
    country->manpower = 0.0f;
    country->AddManpower(2.0f);
    EXPECT_EQ(country->manpower, 2.0f);
    delete country;
    CountryTable[4] = nullptr;
}

TEST_F(AIWorldTest, TheForceMemoryKeepsAHundredHoursOfAirSightings)
{
    MakeProvinces(3);
    qvtest::StartStoppedClock();
    CForceMemory memory(GetProvinceCount());
    CForceMemoryEntry* entry = memory.EditEntry(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(memory.GetEntry(3), nullptr);
    EXPECT_EQ(memory.EditEntry(3), nullptr);
    EXPECT_EQ(memory.GetEntry(-1), nullptr);
    for (int32_t back : {101, 100, 0}) {
        auto* seen = new CForceSummary;
        seen->date = Today();
        seen->date.AddHours(-back);
        seen->country_id = 9;
        entry->air.AddTail(seen);
    }
    entry->land.land_count = 2;
    memory.PruneAll();
    ASSERT_EQ(entry->air.GetCount(), 2);
    EXPECT_EQ(entry->land.land_count, 0);

    // One draw per stored sighting, in list order, before the land summary.
    entry = memory.EditEntry(1);
    entry->air.AddTail(new CForceSummary);
    plat::SeedRandom(77);
    for (int32_t i = 0; i < 3; ++i)
        plat::Random();
    const uint32_t expected = plat::RandomState();
    plat::SeedRandom(77);
    CCountry* asking = Country(1);
    const CForceBalance balance = memory.Query(asking, 1);
    EXPECT_EQ(plat::RandomState(), expected);
    EXPECT_EQ(balance.country, asking);
    // Records kept by one pruning go at a later one.
    GameTimer->date.AddHours(101);
    memory.PruneAll();
    EXPECT_TRUE(entry->air.IsEmpty());
    qvtest::EndStoppedClock();

    CForceSummary a, b;
    a.land_count = 3;
    a.hard_loss_value = 10.0f;
    b.land_count = 1;
    b.hard_loss_value = 2.0f;
    a.Add(b);
    EXPECT_EQ(a.land_count, 4);
    EXPECT_FLOAT_EQ(a.hard_loss_value, 8.0f);
}

TEST_F(AIWorldTest, APruningClearsEveryEntryWrittenSinceAndKeepsTheAirRecordsItKeeps)
{
    // The pruning visits only the entries written since one found them empty: entries of either
    // word of its marks, written once or again after a pruning, must each be cleared, and an entry
    // it keeps air records in must be pruned again later. Entries past the map's provinces stay.
    MakeProvinces(130);
    qvtest::StartStoppedClock();
    CForceMemory memory(140);
    const int32_t written[] = {0, 63, 64, 129};
    const auto writeLand = [&] {
        for (const int32_t p : written)
            memory.EditEntry(p)->land.land_count = 1;
        memory.EditEntry(135)->land.land_count = 1;
    };
    const auto landAt = [&](int32_t p) { return memory.GetEntry(p)->land.land_count; };
    writeLand();
    auto* seen = new CForceSummary;
    seen->date = Today();
    memory.EditEntry(65)->air.AddTail(seen);
    memory.PruneAll();
    for (const int32_t p : written)
        EXPECT_EQ(landAt(p), 0) << p;
    EXPECT_EQ(landAt(135), 1);
    EXPECT_EQ(memory.GetEntry(65)->air.GetCount(), 1);
    writeLand();
    GameTimer->date.AddHours(101);
    memory.PruneAll();
    for (const int32_t p : written)
        EXPECT_EQ(landAt(p), 0) << p;
    EXPECT_TRUE(memory.GetEntry(65)->air.IsEmpty());
    qvtest::EndStoppedClock();
}

TEST_F(AIWorldTest, AForceMeanAtItsEndsHasTheBitsOfTheWeightedFormula)
{
    // Merging into an empty record or adding one of no count skips the division: the result must
    // still be the formula's to the bit, signed zeros and infinities included.
    const auto formula = [](float mine, float theirs, int32_t mineCount, int32_t total) {
        const float w = static_cast<float>(mineCount) / static_cast<float>(total);
        return (1.0f - w) * theirs + w * mine;
    };
    const float values[] = {0.0f, -0.0f, 2.5f, -7.0f, 1e30f, std::numeric_limits<float>::infinity()};
    const std::pair<int32_t, int32_t> kCounts[] = {{0, 1}, {0, 3}, {2, 0}, {5, 0}};
    for (const float mine : values)
        for (const float theirs : values)
            for (const auto& [mineCount, theirCount] : kCounts) {
                CForceSummary a, b;
                a.land_count = mineCount;
                a.hard_loss_value = mine;
                b.land_count = theirCount;
                b.hard_loss_value = theirs;
                a.Add(b);
                const float expected = formula(mine, theirs, mineCount, mineCount + theirCount);
                EXPECT_EQ(std::bit_cast<uint32_t>(a.hard_loss_value), std::bit_cast<uint32_t>(expected))
                    << mine << " " << theirs << " " << mineCount << "+" << theirCount;
            }
}

TEST_F(AIWorldTest, TheForceMemoryRecordsEachHourTheUnitsTheCountryHasThen)
{
    // The memory keeps each country's walked list while it stands: a unit added, one taken away
    // and one marked during a walk must each show in the next hour's land summary.
    MakeProvinces(4);
    qvtest::StartStoppedClock();
    CForceMemory memory(GetProvinceCount());
    CCountry* c = Country(1);
    CLandUnit* first = Army(c, 2);
    const auto recordHour = [&] {
        GameTimer->date.AddHours(1);
        memory.PruneAll();
        memory.RecordUnits();
        return std::pair(memory.GetEntry(2)->land.land_count, memory.GetEntry(3)->land.land_count);
    };
    EXPECT_EQ(recordHour(), std::pair(1, 0));
    CLandUnit* second = Army(c, 2);
    CLandUnit* third = Army(c, 3);
    EXPECT_EQ(recordHour(), std::pair(2, 1));
    c->units.Remove(first);
    EXPECT_EQ(recordHour(), std::pair(1, 1));
    c->units.iterating = 1;
    c->units.Remove(third);
    EXPECT_EQ(recordHour(), std::pair(1, 0));
    c->units.iterating = 0;
    c->units.RemoveMarkedNodes();
    auto* joined = new CDivision;
    joined->base_type = 0;
    second->divisions.AddTail(joined);
    EXPECT_EQ(recordHour(), std::pair(2, 0));
    // A unit that moved is recorded where it now stands.
    second->province = 3;
    EXPECT_EQ(recordHour(), std::pair(0, 2));
    EXPECT_EQ(memory.GetEntry(3)->land.country_id, c->GetIndex());
    // The summary is its owner's as the unit stands: without an owner object, its owner's index.
    second->owner = nullptr;
    second->ownerId = 5;
    CLandUnit* fourth = Army(Country(6), 2);
    EXPECT_EQ(recordHour(), std::pair(1, 2));
    EXPECT_EQ(memory.GetEntry(3)->land.country_id, 5u);
    EXPECT_EQ(memory.GetEntry(2)->land.country_id, fourth->owner->GetIndex());
    qvtest::EndStoppedClock();
}

TEST_F(AIWorldTest, TheForceMemoryAddsAUnitsDivisionsUpAgainOnceOneOfThemChanged)
{
    // A unit's sum is kept while its divisions stay as they were: each way a division changes a
    // value of its record must show in the next hour's summary, and so must a change that
    // another memory's walk took the unit's mark of.
    MakeProvinces(3);
    qvtest::StartStoppedClock();
    CForceMemory memory(GetProvinceCount()), other(GetProvinceCount());
    CLandUnit* army = Army(Country(1), 2);
    CDivision* d = army->divisions.head->value;
    d->unit = army;
    d->air_attack = 4.0f;
    const auto antiAir = [&](CForceMemory& walking) {
        GameTimer->date.AddHours(1);
        walking.PruneAll();
        walking.RecordUnits();
        return walking.GetEntry(2)->land.anti_air_fire;
    };
    EXPECT_FLOAT_EQ(antiAir(memory), 4.0f);
    EXPECT_FLOAT_EQ(antiAir(memory), 4.0f);
    struct Change {
        const char* what;
        std::function<void()> apply;
        float antiAir;
    };
    const Change changes[] = {
        {"strength set", [&] { d->SetStrength(55.0f); }, 2.0f},
        {"losses taken",
         [&] {
             CKVEvent24J losses(_CKVEVT_DIVISION_LOSSES_, d->GetId());
             losses.SetF32(14, 25.0f);
             losses.SetF32(18, 0.0f);
             losses.SetU8(22, 0);
             d->HandleEvent(&losses);
         },
         1.2f},
        {"values of a model record",
         [&] {
             CDivisionModel record;
             record.air_attack = 10.0f;
             d->RecalculateValues(&record);
         },
         3.0f},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        EXPECT_FLOAT_EQ(antiAir(memory), change.antiAir);
    }
    d->SetStrength(100.0f);
    EXPECT_FLOAT_EQ(antiAir(other), 10.0f);
    EXPECT_FLOAT_EQ(antiAir(memory), 10.0f) << "the change the other memory took the mark of";
    qvtest::EndStoppedClock();
}

TEST_F(AIWorldTest, AUnitsKeptSumGoesWithItWhenItsCountrysListChanges)
{
    // A changed list is walked again and its units keep their sums: each change of a unit's
    // divisions in the same hour as a change of the list must still show, and a unit made where
    // a freed one stood (most likely at its address) is recorded with its own divisions.
    MakeProvinces(4);
    qvtest::StartStoppedClock();
    CForceMemory memory(GetProvinceCount());
    CCountry* c = Country(1);
    const auto armed = [&](CLandUnit* army, float airAttack) {
        CDivision* d = army->divisions.head->value;
        d->unit = army;
        d->air_attack = airAttack;
        return d;
    };
    const auto antiAir = [&] {
        GameTimer->date.AddHours(1);
        memory.PruneAll();
        memory.RecordUnits();
        return std::pair(memory.GetEntry(2)->land.anti_air_fire, memory.GetEntry(3)->land.anti_air_fire);
    };
    CLandUnit* kept = Army(c, 2);
    CDivision* d = armed(kept, 4.0f);
    CLandUnit* other = Army(c, 3);
    armed(other, 1.0f);
    EXPECT_EQ(antiAir(), std::pair(4.0f, 1.0f));
    // A unit joins behind it and one goes before the next hour: the kept sum stands.
    armed(Army(c, 3), 2.0f);
    EXPECT_EQ(antiAir(), std::pair(4.0f, 3.0f));
    c->units.Remove(other);
    EXPECT_EQ(antiAir(), std::pair(4.0f, 2.0f));
    // Its division weakened, or a division added, in the hour its list changed.
    d->SetStrength(55.0f);
    armed(Army(c, 3), 5.0f);
    EXPECT_EQ(antiAir(), std::pair(2.0f, 7.0f));
    auto* joined = new CDivision;
    joined->base_type = 0;
    joined->unit = kept;
    joined->air_attack = 6.0f;
    kept->divisions.AddTail(joined);
    c->units.Remove(c->units.tail->value);
    EXPECT_EQ(antiAir(), std::pair(8.0f, 2.0f));
    // A unit freed and another made in the same hour, alone in the country's list.
    CCountry* lone = Country(2);
    auto* freed = new CLandUnit(lone);
    auto* first = new CDivision;
    first->base_type = 0;
    freed->divisions.AddTail(first);
    freed->AssignNewId();
    freed->development = 0;
    freed->province = 1;
    armed(freed, 3.0f);
    lone->units.AddTail(freed);
    GameTimer->date.AddHours(1);
    memory.PruneAll();
    memory.RecordUnits();
    EXPECT_FLOAT_EQ(memory.GetEntry(1)->land.anti_air_fire, 3.0f);
    lone->units.Remove(freed);
    delete freed;
    armed(Army(lone, 1), 9.0f);
    GameTimer->date.AddHours(1);
    memory.PruneAll();
    memory.RecordUnits();
    EXPECT_FLOAT_EQ(memory.GetEntry(1)->land.anti_air_fire, 9.0f);
    qvtest::EndStoppedClock();
}

TEST_F(AIWorldTest, AKeptLandSummaryHasTheBitsOfOneAddedUpAgain)
{
    // A province's land summary is kept while no unit came, went or changed there. After each
    // change below, every province's summary must have the bits of the plain working-out: each
    // land unit's divisions added up, as its owner's, merged in the order of countries and lists.
    // The anti-air values are far apart so that a merge in another order rounds otherwise.
    MakeProvinces(5);
    qvtest::StartStoppedClock();
    CForceMemory memory(GetProvinceCount());
    CCountry* first = Country(1);
    CCountry* second = Country(2);
    CCountry* third = Country(3);
    const auto armed = [&](CLandUnit* army, float antiAir, float loss) {
        CDivision* d = army->divisions.head->value;
        d->unit = army;
        d->air_attack = antiAir;
        d->strength = loss;
        return army;
    };
    CLandUnit* a = armed(Army(first, 2), 1e7f, 40.0f);
    CLandUnit* b = armed(Army(second, 2), 0.3f, 70.0f);
    CLandUnit* c = armed(Army(third, 2), -1e7f, 90.0f);
    armed(Army(second, 3), 2.5f, 10.0f);
    const auto plain = [&] {
        std::vector<CForceSummary> land(static_cast<size_t>(GetProvinceCount()));
        for (uint32_t k = 0; k < uint32_t(kCountryTableSize); ++k)
            if (const CCountry* country = GetCountry(k))
                for (const CLinkedListNode<CUnit*>* n = country->units.head; n; n = n->next) {
                    const CUnit* u = n->removed ? nullptr : n->value;
                    if (!u || !u->IsLandUnit() || u->province >= land.size())
                        continue;
                    CForceSummary sums;
                    for (const CLinkedListNode<CDivision*>* d = u->divisions.head; d; d = d->next)
                        sums.Add(GetDivisionForceRecord(*d->value));
                    sums.country_id = u->owner ? u->owner->GetIndex() : uint32_t(u->ownerId);
                    land[u->province].Add(sums);
                }
        return land;
    };
    const auto bits = [](const CForceSummary& s) {
        return std::vector<uint32_t>{s.country_id,
                                     std::bit_cast<uint32_t>(s.air_attack),
                                     std::bit_cast<uint32_t>(s.soft_attack),
                                     std::bit_cast<uint32_t>(s.hard_attack),
                                     std::bit_cast<uint32_t>(s.anti_air_fire),
                                     std::bit_cast<uint32_t>(s.hard_loss_value),
                                     std::bit_cast<uint32_t>(s.soft_loss_value),
                                     std::bit_cast<uint32_t>(s.transport_capacity),
                                     uint32_t(s.air_count),
                                     uint32_t(s.land_count),
                                     uint32_t(s.naval_count)};
    };
    const auto hourMatches = [&](const char* what) {
        GameTimer->date.AddHours(1);
        memory.PruneAll();
        memory.RecordUnits();
        const std::vector<CForceSummary> expected = plain();
        for (int32_t p = 0; p < GetProvinceCount(); ++p)
            EXPECT_EQ(bits(memory.GetEntry(p)->land), bits(expected[size_t(p)])) << what << ", province " << p;
    };
    CCountry* gone = nullptr;
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"nothing changed", [] {}},
        {"the middle unit moved on", [&] { b->province = 3; }},
        {"it came back behind the others' place in the walk", [&] { b->province = 2; }},
        {"a division weakened", [&] { b->divisions.head->value->SetStrength(35.0f); }},
        {"a unit joined the first country's list", [&] { armed(Army(first, 2), 7.0f, 55.0f); }},
        {"the first unit left its list", [&] { first->units.Remove(a); }},
        {"an owner changed", [&] { c->owner = first; }},
        {"an owner object is gone", [&] {
             c->owner = nullptr;
             c->ownerId = 7;
         }},
        {"an air unit flew over it",
         [&] {
             auto* flying = Unit<CAirUnit>(first, 2, 1, 13);
             flying->AssignNewId();
             flying->province = 2;
             flying->base = 1;
             first->units.AddTail(flying);
         }},
        {"an air record was written there",
         [&] {
             auto* seen = new CForceSummary;
             seen->date = Today();
             memory.EditEntry(2)->air.AddTail(seen);
         }},
        {"the summary was written from outside", [&] { memory.EditEntry(3)->land.anti_air_fire = 99.0f; }},
        {"a country left the table",
         [&] {
             gone = second;
             CountryTable[2] = nullptr;
         }},
        {"it came back", [&] { CountryTable[2] = gone; }},
        {"nothing changed again", [] {}},
    };
    hourMatches("the first hour");
    for (const Change& change : changes) {
        change.apply();
        hourMatches(change.what);
    }
    EXPECT_EQ(memory.GetEntry(2)->air.GetCount(), 7) << "six hours of the air unit and the record written";
    qvtest::EndStoppedClock();
}

TEST_F(AIWorldTest, AChoicesKeptPictureOfAProvinceStandsThroughTheChoiceOnly)
{
    // A kept picture is what the plain question gives, with the same draws; it stands through the
    // choice, the next choice takes it anew, and a question that draws an air record in keeps none.
    MakeProvinces(3);
    qvtest::StartStoppedClock();
    CForceMemory memory(GetProvinceCount());
    const auto [asking, entry] = AskingAboutAnAlly(memory, 3);
    CForceBalanceCache cache;
    cache.Begin(asking, GetProvinceCount());
    bool cached = false;
    const auto ask = [&, asking = asking] { return memory.Query(asking, 1, cache, cached); };
    EXPECT_EQ(memory.Query(asking, 1).own.land_count, 3);
    EXPECT_EQ(ask().own.land_count, 3);
    EXPECT_TRUE(cached);
    entry->land.land_count = 5;
    EXPECT_EQ(ask().own.land_count, 3);
    cache.Begin(asking, GetProvinceCount());
    EXPECT_EQ(ask().own.land_count, 5);

    SeeAlliedAirUnit(entry);
    // Seeds whose one draw takes the record in, and one whose draw does not.
    uint32_t in = 0, out = 0;
    for (uint32_t seed = 1; in == 0 || out == 0; ++seed) {
        plat::SeedRandom(seed);
        (static_cast<float>(plat::Random()) * (1.0f / 32767.0f) < 0.01f ? in : out) = seed;
    }
    for (const uint32_t seed : {in, out}) {
        plat::SeedRandom(seed);
        const CForceBalance plain = memory.Query(asking, 1);
        const uint32_t drawn = plat::RandomState();
        plat::SeedRandom(seed);
        const CForceBalance kept = ask();
        EXPECT_EQ(plat::RandomState(), drawn);
        EXPECT_EQ(cached, seed == out);
        EXPECT_EQ(kept.own.air_count, plain.own.air_count);
        EXPECT_EQ(kept.own.air_count, seed == in ? 1 : 0);
        EXPECT_EQ(kept.own.land_count, 5);
    }
    qvtest::EndStoppedClock();
}

TEST_F(AIWorldTest, TheForceMemoryDrawsForItsAirRecordsAsTheGeneratorDoes)
{
    // Against the draws made one by one: the same state after, the same records taken in, in
    // order, for lists shorter than, as long as and longer than the draws made at a time, with
    // records counted in the first, a middle and the last draw of a run and several in one list.
    MakeProvinces(2);
    qvtest::StartStoppedClock();
    CForceMemory memory(GetProvinceCount());
    const auto [asking, entry] = AskingAboutAnAlly(memory, 1);
    int32_t records = 0, listsWithTwo = 0, counted = 0;
    for (const int32_t count : {0, 1, 7, 8, 9, 16, 23, 61}) {
        for (; records < count; ++records) {
            // Sums that tell which records came in and in which order.
            SeeAlliedAirUnit(entry)->air_attack = float(records + 1) * 0.37f;
        }
        for (uint32_t seed = 1; seed <= 600; ++seed) {
            plat::SeedRandom(seed * 2654435761u);
            CForceBalance expected;
            expected.country = asking;
            for (const CForceSummary* seen : entry->air)
                if (static_cast<float>(plat::Random()) * (1.0f / 32767.0f) < 0.01f)
                    expected.AddIfRelevant(*seen);
            expected.AddIfRelevant(entry->land);
            const uint32_t drawn = plat::RandomState();
            counted += expected.own.air_count;
            listsWithTwo += expected.own.air_count >= 2;
            for (const bool withCache : {false, true}) {
                plat::SeedRandom(seed * 2654435761u);
                CForceBalanceCache cache;
                cache.Begin(asking, GetProvinceCount());
                bool cached = false;
                const CForceBalance got =
                    withCache ? memory.Query(asking, 1, cache, cached) : memory.Query(asking, 1);
                ASSERT_EQ(plat::RandomState(), drawn) << count << " records, seed " << seed;
                ASSERT_EQ(got.own.air_count, expected.own.air_count) << count << " records, seed " << seed;
                ASSERT_EQ(got.own.air_attack, expected.own.air_attack) << count << " records, seed " << seed;
                ASSERT_EQ(got.own.land_count, 1);
            }
        }
    }
    EXPECT_GT(counted, 200);
    EXPECT_GT(listsWithTwo, 10);
    qvtest::EndStoppedClock();
}

TEST_F(AIWorldTest, TheForceMemoryRecordsTheUnitsOfACountryMadeAgainInItsSlot)
{
    // The new country's list has the count and removals the old one's had when last walked, and
    // its object most likely the freed one's address: its own unit is recorded.
    MakeProvinces(4);
    qvtest::StartStoppedClock();
    CForceMemory memory(GetProvinceCount());
    const auto recordHour = [&] {
        GameTimer->date.AddHours(1);
        memory.PruneAll();
        memory.RecordUnits();
        return std::pair(memory.GetEntry(2)->land.land_count, memory.GetEntry(3)->land.land_count);
    };
    CCountry* old = Country(1);
    Army(old, 2);
    EXPECT_EQ(recordHour(), std::pair(1, 0));
    old->units.RemoveAll();
    CountryTable[1] = nullptr;
    delete old;
    CCountry* again = Country(1);
    Army(again, 3);
    ASSERT_EQ(again->units.removals, 0u);
    EXPECT_EQ(recordHour(), std::pair(0, 1));
    qvtest::EndStoppedClock();
}

class BaseVictoryPointsTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        qvtest::StartValidatedLogs();
    }
    void TearDown() override
    {
        qvtest::EndValidatedLogs();
        qvtest::TempDirTest::TearDown();
    }
};

TEST_F(BaseVictoryPointsTest, PointsAddUpAndTheListFillsCategoriesInOrder)
{
    CCountry owner(3);
    CBaseVictoryPoints& bvp = owner.base_vp;
    bvp.owner = &owner;
    const float before = owner.victory_points;
    EXPECT_TRUE(bvp.AddPoints(2, 3.5f));
    EXPECT_TRUE(bvp.AddPoints(2, 3.5f));
    EXPECT_EQ(bvp.GetPoints(2), 7.0f);
    EXPECT_EQ(owner.victory_points, before + 7.0f);
    EXPECT_FALSE(bvp.AddPoints(9, 1.0f));
    EXPECT_EQ(owner.victory_points, before + 7.0f);

    struct Case {
        const char* text;
        float expected[6];
        const char* error;
    };
    const Case cases[] = {
        {"1, 2, 3 }", {1, 2, 3, 9, 9, 9}, nullptr},
        {"1 2 3 4 5 6 7 }", {1, 2, 3, 4, 5, 6}, "Too many values for basevp"},
        {"4, five }", {4, 9, 9, 9, 9, 9}, "basevp: Unexpected field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CBaseVictoryPoints read;
        for (float& v : read.values)
            v = 9.0f;
        qvtest::WriteFile("in.txt", std::string("basevp = { ") + c.text + "\n");
        CStatementReader reader("in.txt", "r");
        ASSERT_EQ(reader.ReadStatement(), 1);
        const int32_t errors = ExternalErrorCount;
        EXPECT_EQ(read.Read(reader), 0);
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_EQ(read.values[i], c.expected[i]) << i;
        EXPECT_EQ(ExternalErrorCount, errors + (c.error ? 1 : 0));
        if (c.error) {
            EXPECT_NE(qvtest::ReadFile("savedebug.txt").find(c.error), std::string::npos);
        }
    }
    EXPECT_EQ(qvtest::Flat(qvtest::PrintedPair("basevp", bvp.Write()), true), "basevp = { 0 0 7 0 0 0 }");
}

TEST_F(AIWorldTest, TheRegroupingCountryMergesItsStacksAndSendsLoneUnitsOn)
{
    MakeProvinces(7);
    auto* rebels = new CRegroupingCountry(3);
    CountryTable[3] = rebels;
    CCountry* owner = Country(2);
    for (int32_t i = 1; i <= 6; ++i)
        Hold(i, owner);
    owner->capital = 6;
    // The rebels hold two of the owner's provinces.
    for (int32_t i : {1, 5}) {
        P(i).controller = rebels;
        owner->controlled_provinces.Remove(static_cast<uint32_t>(i));
        rebels->controlled_provinces.AddTail(static_cast<uint32_t>(i));
    }
    Link(1, 2);
    Link(1, 3);
    Link(5, 6);
    // Three in one province: one merge into the first.
    CLandUnit* first = Army(rebels, 5);
    CLandUnit* second = Army(rebels, 5);
    CLandUnit* third = Army(rebels, 5);
    CLandUnit* lone = Army(rebels, 1);
    // A would-be country without an object wants 3 (minimum, a neighbour) and 2 (extra, a neighbour).
    P(1).revolt_candidates.AddTail(20);
    RevoltDefinitions[20].minimum.AddTail(3);
    RevoltDefinitions[20].extra.AddTail(2);
    EXPECT_EQ(rebels->ChooseRegroupTarget(&P(1)), &P(3));
    RevoltDefinitions[20].minimum.RemoveAll();
    EXPECT_EQ(rebels->ChooseRegroupTarget(&P(1)), &P(2));
    RevoltDefinitions[20].extra.RemoveAll();
    // Without a wish: the first neighbour the country does not hold, else the owner's capital.
    P(2).controller = rebels;
    EXPECT_EQ(rebels->ChooseRegroupTarget(&P(1)), &P(3));
    P(3).controller = rebels;
    EXPECT_EQ(rebels->ChooseRegroupTarget(&P(1)), &P(6));
    P(2).controller = P(3).controller = owner;
    P(4).owner = nullptr;
    EXPECT_EQ(rebels->ChooseRegroupTarget(&P(4)), nullptr);

    rebels->RegroupUnits();
    std::vector<CRouted> merges;
    for (const CRouted& r : Routed)
        if (r.type == _CKVEVT_REQUEST_MERGE_)
            merges.push_back(r);
    ASSERT_EQ(merges.size(), 2u);
    for (const CRouted& r : merges)
        EXPECT_EQ(r.a, first->GetId());
    EXPECT_EQ(merges[0].b, uint32_t(second->GetId().id));
    EXPECT_EQ(merges[1].b, uint32_t(third->GetId().id));
    EXPECT_EQ(lone->mission.type, 1);
    EXPECT_EQ(lone->mission.target, 2);
}

}  // namespace
