// Bombardments, strategic bombing and the nuclear strike hour by hour, and running battles saved
// in `combat` blocks and restarted on loading.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BattleWorld.h"
#include "combat/Battles.h"
#include "combat/CombatBlock.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "core/StartupSettings.h"
#include "graphics/DirectSound.h"
#include "map/Building.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "net/DirectPlaySession.h"
#include "platform/Audio.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "support/ScriptBlock.h"
#include "support/SoundFiles.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

// Fights bombardment battles one event at a time and checks what they leave behind. Each test
// builds units with the fixture's helpers, opens a battle and joins the units to it, usually
// through posted events, then sends phase events or calls a battle method directly. Results show
// up in three places: the battle's own fields, the scheduler's held events, and the list of events
// the route observer copied as they were delivered. The later tests take another way in, writing a
// `combat` block to a file, reading it back and inspecting the battle it makes.
struct BombHeard {
    uint16_t type;
    CObjectId receiver;
    std::vector<uint8_t> data;
};
std::vector<BombHeard> BombRouted;
void BombHear(const CKVEvent& e)
{
    // Copies the payload bytes, so a record stays readable whatever becomes of the event. Its
    // length is `blockSize`, which lets a test compare event sizes later.
    BombRouted.push_back({e.GetType(), e.GetReceiver(), std::vector<uint8_t>(e.data, e.data + e.blockSize)});
}

constexpr uint32_t kRed = 1, kBlue = 2, kGreen = 3;
// Indices into `provinces`. Province 1 serves as the attackers' base in most tests, and province 3
// is left without a controller on purpose.
constexpr uint32_t kLand = 2, kSea = 4;

// Owns the world for one test. `SetUp` and `TearDown` mirror each other, and units made by the
// helpers are registered in `units` so that `EndBattleWorld` can detach and delete them.
class BombardmentTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        qvtest::StartValidatedLogs();
        // Six provinces have the ids 0 to 5, which makes 6 the first id outside the map.
        // `TearDown` must pass the same count, because it walks the array with it.
        provinces = qvtest::BeginBattleWorld(CGameDate(10, 3, 0, 1940), 6, {kRed, kBlue, kGreen});
        CountryTable[343] = new CCountry(343);
        // War is set in both directions, since each country keeps its own relation to the other.
        // Green is at war with nobody.
        for (auto [a, z] : {std::pair{kRed, kBlue}, std::pair{kBlue, kRed}})
            if (CDiplomacy* d = CountryTable[a]->GetDiplomacy())
                d->relations[z].at_war = 1;
        // Only this province gets a controller. The nuclear strike and the port strikes below
        // depend on whether there is one.
        provinces[kLand].controller = provinces[kLand].owner = CountryTable[kBlue];
        provinces[kSea].terrain = TERRAIN_OCEAN;
        GameConstants.combat.value[59] = 3.0f;
        // The hour limit of strategic bombing. The test of the fractional limit replaces this
        // entry with a derived one.
        GameConstants.combat.value[60] = 12.0f;
        GameConstants.combat.value[61] = 100.0f;
        BombRouted.clear();
        RouteObserver = BombHear;
        // A fixed seed makes each test repeat the same random draws.
        plat::SeedRandom(7);
    }
    void TearDown() override
    {
        // The observer goes first, so nothing that happens while the world is taken down is
        // recorded.
        RouteObserver = nullptr;
        qvtest::EndBattleWorld(provinces, 6, units);
        // `EndBattleWorld` resets `GameConstants` but not the building costs, which the nuclear
        // test changes.
        BuildingCosts = CBuildingCostTables();
        qvtest::EndValidatedLogs();
        qvtest::TempDirTest::TearDown();
    }

    // Builds a unit of `divisions` equal divisions at full strength and with no organisation. The
    // two types must belong together, such as an air unit with air divisions.
    template <typename UnitT, typename DivisionT>
    UnitT* Make(uint32_t country, uint32_t where, int32_t divisions, float strength, int32_t baseType)
    {
        auto* unit = new UnitT(CountryTable[country]);
        unit->AssignNewId();
        // This sets only the unit's own idea of where it is. The province's unit list is
        // untouched, so code that walks that list will not find the unit unless the caller adds
        // it.
        unit->province = where;
        for (int32_t i = 0; i < divisions; ++i) {
            auto* d = new DivisionT;
            d->AssignNewId();
            d->unit = unit;
            d->owner = CountryTable[country];
            d->base_type = baseType;
            d->strength = d->max_strength = strength;
            d->organisation = 0.0f;
            unit->divisions.AddTail(d);
        }
        // From here on `EndBattleWorld` deletes the unit, so a test must not delete it itself.
        units.push_back(unit);
        return unit;
    }
    CAirUnit* Air(uint32_t c, uint32_t where, int32_t n, int32_t mission)
    {
        CAirUnit* u = Make<CAirUnit, CAirDivision>(c, where, n, 100.0f, 14);
        u->mission.type = mission;
        return u;
    }
    CNavalUnit* Fleet(uint32_t c, uint32_t where, int32_t n) { return Make<CNavalUnit, CNavalDivision>(c, where, n, 100.0f, 21); }
    // Unlike `Air` and `Fleet`, this also enters the unit in the province's list. The nuclear test
    // relies on that for its victims.
    CLandUnit* Army(uint32_t c, uint32_t where, int32_t n, float strength = 100.0f)
    {
        CLandUnit* u = Make<CLandUnit, CLandDivision>(c, where, n, strength, 0);
        provinces[where].units.AddTail(u);
        return u;
    }

    Combat* Create(int32_t kind, uint32_t where) { return qvtest::CreateBattleByEvent(kind, provinces[where]); }
    static void Join(Combat* b, CUnit* u, bool attacker) { qvtest::JoinBattleByEvent(b, u, attacker); }
    // A phase event makes the battle count one hour, but the game clock stands still. Tests can
    // therefore run many hours without moving the date.
    static void Battle(uint16_t type, Combat* b) { qvtest::SendBattleEvent(type, b); }
    static std::vector<CKVEvent*> Held() { return qvtest::HeldEvents(); }
    static std::vector<CKVEvent*> HeldOf(uint16_t type) { return qvtest::HeldEventsOf(type); }
    // Counts deliveries since `BombRouted` was last cleared. Events still waiting in the scheduler
    // are not included; `HeldOf` finds those.
    static size_t RoutedCount(uint16_t type)
    {
        size_t n = 0;
        for (const BombHeard& h : BombRouted)
            n += h.type == type ? 1 : 0;
        return n;
    }
    // Sets the full and the current size alike, so the building starts undamaged. The province
    // holds it afterwards, and `EndBattleWorld` deletes it from there.
    void Build(uint32_t where, int32_t type, float size)
    {
        CBuilding* b = CreateBuilding(type);
        b->size = b->current_size = size;
        provinces[where].SetBuilding(b);
    }

    CProvince* provinces = nullptr;
    // Raw pointers, owned by the fixture until `EndBattleWorld` deletes the units and empties the
    // vector.
    std::vector<CUnit*> units;
};

TEST_F(BombardmentTest, StrikesEndPastTheirHourLimitAndReportOnlyOverLand)
{
    struct Case {
        int32_t kind;
        uint32_t where;
        size_t reports;
    };
    // The third row repeats the first over the ocean, where no report is expected.
    for (const Case& c : {Case{kCombatBombardNaval, kLand, 1}, Case{kCombatBombardNavalB, kLand, 1},
                          Case{kCombatBombardNaval, kSea, 0}}) {
        SCOPED_TRACE(c.kind * 10 + static_cast<int32_t>(c.where));
        // Battles of earlier rows live on until `TearDown`, so their waiting events have to be
        // dropped before this row counts its own.
        Scheduler.DeleteAll();
        BombRouted.clear();
        Combat* b = Create(c.kind, c.where);
        ASSERT_NE(b, nullptr);
        // The kind decides who strikes: aircraft for `kCombatBombardNaval`, a fleet for
        // `kCombatBombardNavalB`.
        CUnit* striker = c.kind == kCombatBombardNaval ? static_cast<CUnit*>(Air(kRed, 1, 1, MISSION_NAVAL_STRIKE))
                                                       : static_cast<CUnit*>(Fleet(kRed, 1, 1));
        Join(b, striker, true);
        Join(b, Fleet(kBlue, c.where, 1), false);
        Battle(_CKVEVT_COMBAT_STARTED_, b);
        for (int32_t hour = 1; hour <= 3; ++hour) {
            Battle(_CKVEVT_COMBAT_PHASE_, b);
            EXPECT_EQ(b->hours, hour);
            EXPECT_FALSE(b->ended);
        }
        // Drops what the first three hours posted, so that only events of the closing hour are
        // counted.
        Scheduler.DeleteAll();
        Battle(_CKVEVT_COMBAT_PHASE_, b);
        EXPECT_EQ(b->hours, 4);
        EXPECT_TRUE(b->ended);
        size_t reports = 0;
        // Byte 78 of a damage event is 1 in the closing report and 0 in an ordinary hour's damage,
        // so the sum counts reports alone.
        for (CKVEvent* e : HeldOf(_CKVEVT_BOMBARD_DAMAGE_))
            reports += e->GetU8(78) == 1 ? 1 : 0;
        EXPECT_EQ(reports, c.reports);
        // At sea even ordinary damage events are absent, which a report count of 0 would not show
        // by itself.
        if (c.where == kSea) {
            EXPECT_TRUE(HeldOf(_CKVEVT_BOMBARD_DAMAGE_).empty());
        }
    }
}

TEST_F(BombardmentTest, StrategicBombingEndsInTheHourItsWholeLimitNames)
{
    // The limit is kept as the float of its whole part: 12.5 ends the bombing in its 12th hour.
    CMiscBlocks blocks{};
    blocks.combat[60] = 12.5f;
    CGameConstants derived;
    DeriveGameConstants(blocks, derived);
    EXPECT_EQ(derived.combat.value[60], 12.0f);
    // Copies just this entry, leaving the fixture's other constants as they were.
    GameConstants.combat.value[60] = derived.combat.value[60];
    Combat* b = Create(kCombatStrategic, kLand);
    ASSERT_NE(b, nullptr);
    Join(b, Air(kRed, 1, 1, MISSION_STRATEGIC_BOMBARDMENT), true);
    Battle(_CKVEVT_COMBAT_STARTED_, b);
    // Nobody defends, and the bombing still runs. With a limit of 12, hours 1 to 11 must pass
    // without an end; the naval strikes differ in that they end only after passing their limit.
    for (int32_t hour = 1; hour <= 11; ++hour) {
        Battle(_CKVEVT_COMBAT_PHASE_, b);
        ASSERT_FALSE(b->ended) << hour;
    }
    // Clears the damage of the eleven earlier hours, so the count below covers the twelfth alone.
    Scheduler.DeleteAll();
    Battle(_CKVEVT_COMBAT_PHASE_, b);
    EXPECT_EQ(b->hours, 12);
    EXPECT_TRUE(b->ended);
    // It ended before the hour's damage: only the closing report is left.
    const auto damage = HeldOf(_CKVEVT_BOMBARD_DAMAGE_);
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0]->GetU8(78), 1);
}

// Calls the damage step directly, without a start or phase event, so the single event found comes
// from one pass over the attackers.
TEST_F(BombardmentTest, StockStrikesTakeASmallStockWholeAndSpareAProvinceWithoutIndustry)
{
    provinces[kLand].base_oil = 0.4f;
    auto* b = dynamic_cast<Bombardment*>(Create(kCombatStrategic, kLand));
    ASSERT_NE(b, nullptr);
    CAirUnit* bombers = Air(kRed, 1, 1, MISSION_STRATEGIC_BOMBARDMENT);
    auto* d = dynamic_cast<CAirDivision*>(bombers->divisions.head->value);
    d->strategic_attack = 20.0f;
    d->organisation = 30.0f;
    d->fire_efficiency = 1.0f;
    GameConstants.combat.value[71] = 1.0f;
    GameConstants.combat.value[70] = 1.0f;
    Join(b, bombers, true);
    // Opening and joining may leave events waiting; they must not mix with the damage event sought
    // below.
    Scheduler.DeleteAll();
    b->ApplyMissionDamage();
    const auto damage = HeldOf(_CKVEVT_BOMBARD_DAMAGE_);
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0]->GetDataSize(), 80);
    // The stock is taken exactly as it is, 0.4 and not a rounded or scaled figure, hence the exact
    // comparison of floats.
    EXPECT_EQ(damage[0]->GetF32(30), 0.4f);  // oil
    EXPECT_EQ(damage[0]->GetF32(18), 0.0f);
    // Eleven floats follow each other from offset 34. The last begins at 34 + 4 * 10 = 74 and ends
    // at 77, just before the report flag at 78.
    for (int32_t t = 0; t < 11; ++t)
        EXPECT_EQ(damage[0]->GetF32(34 + 4 * t), 0.0f) << t;
    EXPECT_EQ(damage[0]->GetU8(78), 0);
    // The battle also keeps its own tally of what it took, with oil at index 0.
    EXPECT_EQ(b->resourceDamage[0], 0.4f);
}

// One division stays below the threshold and four lie above it. Each division past the second adds
// one step, so four give (4 - 2) * -0.1 = -0.2.
TEST_F(BombardmentTest, StackingPenaltyComesWithTheThirdAttackingDivision)
{
    GameConstants.combat.value[34] = -0.1f;
    for (int32_t n : {1, 4}) {
        SCOPED_TRACE(n);
        Combat* b = Create(kCombatBombardLand, kLand);
        ASSERT_NE(b, nullptr);
        CAirUnit* bombers = Air(kRed, 1, n, MISSION_GROUND_ATTACK);
        Join(b, bombers, true);
        Join(b, Army(kBlue, kLand, 1), false);
        // No phase is run: the notes read below are those present straight after this call.
        b->ResetModifierFlags();
        for (const auto* node = bombers->divisions.head; node; node = node->next) {
            float stacking = 0.0f;
            int32_t notes = 0;
            for (const auto& note : node->value->combat_modifier_list)
                if (note.code == BM_STACKING_PENALTY) {
                    stacking = note.value;
                    ++notes;
                }
            // Every attacking division carries the note exactly once, the first two included, not
            // just those over the threshold.
            EXPECT_EQ(notes, n > 2 ? 1 : 0);
            EXPECT_FLOAT_EQ(stacking, n > 2 ? 2.0f * -0.1f : 0.0f);
        }
        // The battle's flag stays at 1 although four divisions carry the note.
        EXPECT_EQ(b->modifierSeen[BM_STACKING_PENALTY], n > 2 ? 1 : 0);
    }
}

TEST_F(BombardmentTest, NuclearStrikeSendsItsEventsAndSparesTheLastStrength)
{
    GameConstants.combat.value[151] = 5.0f;  // every loss is cut to what leaves 1 strength
    GameConstants.combat.value[152] = 0.3f;
    GameConstants.combat.value[153] = 0.5f;
    GameConstants.combat.value[154] = 0.8f;
    // Outside `GameConstants`, so `TearDown` has to reset it separately.
    BuildingCosts.size[kBuildingInfrastructure] = 0.1f;
    CProvince& p = provinces[kLand];
    p.manpower = 10;
    p.victory_points = 3;
    Build(kLand, kBuildingIndustry, 5.0f);
    Build(kLand, kBuildingInfrastructure, 1.0f);

    Combat* b = Create(kCombatStrategic, kLand);
    ASSERT_NE(b, nullptr);
    CAirUnit* bomber = Air(kRed, 1, 1, MISSION_NUKE);
    CDivision* bomb = bomber->divisions.head->value;
    bomb->flags[kFlagCarriesNuke] = 1;
    CLandUnit* army = Army(kBlue, kLand, 2);
    // Gives the victims three different strengths, 1.5, 100 and 1, to try the floor of 1 above,
    // far above and exactly at it.
    army->divisions.head->value->strength = 1.5f;
    // Green is no party to the war or the battle, yet its army stands in the province and is hit
    // too.
    Army(kGreen, kLand, 1, 1.0f);
    Join(b, bomber, true);
    p.units.AddTail(bomber);  // its own bomb spares it
    Battle(_CKVEVT_COMBAT_STARTED_, b);
    // Both records are emptied after the start, so everything compared below stems from the one
    // phase.
    Scheduler.DeleteAll();
    BombRouted.clear();
    Battle(_CKVEVT_COMBAT_PHASE_, b);

    EXPECT_EQ(bomb->flags[kFlagCarriesNuke], 0);
    EXPECT_TRUE(b->ended);
    // Limits the comparison to the strike's own events; others, such as those of the battle's
    // course, are ignored.
    const std::set<uint16_t> strike = {_CKVEVT_DIVISION_LOSSES_, _CKVEVT_LOSSES_, _CKVEVT_COUNTRY_NUKED_,
                                       _CKVEVT_NUKEDISSENT_, _CKVEVT_BOMBARD_DAMAGE_, _CKVEVT_CHANGE_MANPOWER_PROVINCE_,
                                       _CKVEVT_FORTRESS_DAMAGE_, _CKVEVT_ADD_BUILDING_, _CKVEVT_PROVINCE_KEYPOINTS_};
    std::vector<std::pair<uint16_t, size_t>> sent;
    std::vector<float> strengthLosses;
    // Delivered events come first and waiting ones after them, each group in its own order. The
    // expected list depends on this sequence.
    for (const BombHeard& h : BombRouted)
        if (strike.count(h.type)) {
            sent.emplace_back(h.type, h.data.size());
            if (h.type == _CKVEVT_DIVISION_LOSSES_)
                {
                // The strength loss is a float stored in little-endian order at offset 14. Its
                // bits are read as an integer and then copied, since a byte buffer may not be
                // aligned for a float.
                const uint32_t bits = ReadLE32(&h.data[14]);
                float value;
                std::memcpy(&value, &bits, sizeof value);
                strengthLosses.push_back(value);
            }
        }
    for (CKVEvent* e : Held())
        if (strike.count(e->GetType()))
            sent.emplace_back(e->GetType(), e->GetDataSize());
    // Pairs of event type and size, compared in order, so moving, adding or dropping a single
    // event makes the test fail.
    const std::vector<std::pair<uint16_t, size_t>> golden = {
        {318, 24}, {318, 24}, {318, 24}, {505, 38},  // sent now: the three victims' divisions, the announcement
        {331, 18}, {331, 18}, {268, 80}, {272, 18}, {41, 22}, {348, 26}, {348, 26}, {355, 22}, {268, 80}};
    EXPECT_EQ(sent, golden);
    ASSERT_EQ(strengthLosses.size(), 3u);
    EXPECT_FLOAT_EQ(strengthLosses[0], 0.5f);  // 1.5 keeps 1
    EXPECT_FLOAT_EQ(strengthLosses[1], 99.0f);
    EXPECT_FLOAT_EQ(strengthLosses[2], 0.0f);  // strength 1: nothing to lose
    const auto points = HeldOf(_CKVEVT_PROVINCE_KEYPOINTS_);
    ASSERT_EQ(points.size(), 1u);
    // A change, not a new total: of the 3 points 2 go and 1 remains.
    EXPECT_EQ(points[0]->GetI32(18), -2);
}

TEST_F(BombardmentTest, TheBlastIsHeardAsEffect14)
{
    plat::UseVirtualTimers(true);
    plat::audio::SetHeadlessOutputFile("");
    const uint8_t savedSwitch = SoundEffectsEnabled;
    SoundEffectsEnabled = 1;
    qvtest::WriteFile("blast.wav", qvtest::MakeWave({}));
    qvtest::WriteFile("other.wav", qvtest::MakeWave({}));
    auto sound = std::make_unique<CDirectSound>();
    // Only id 14 gets its own file; all others share the second one, so playing any other id would
    // show up as a different slot.
    for (int32_t id = 0; id < 15; ++id)
        ASSERT_TRUE(sound->LoadSound(id, id == 14 ? "blast.wav" : "other.wav", false));
    DirectSound = sound.get();

    Combat* b = Create(kCombatStrategic, kLand);
    ASSERT_NE(b, nullptr);
    CAirUnit* bomber = Air(kRed, 1, 1, MISSION_NUKE);
    bomber->divisions.head->value->flags[kFlagCarriesNuke] = 1;
    Join(b, bomber, true);
    Battle(_CKVEVT_COMBAT_STARTED_, b);
    // Starting the battle makes no sound. The blast belongs to the phase in which the bomb falls.
    EXPECT_TRUE(sound->device->GetMixer().PlayLog().empty());
    Battle(_CKVEVT_COMBAT_PHASE_, b);
    const auto log = sound->device->GetMixer().PlayLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].slot, sound->SlotOfId(14));
    EXPECT_FALSE(log[0].loop);

    // The global points at an object owned by this test, so it is cleared before that object is
    // destroyed.
    DirectSound = nullptr;
    sound.reset();
    SoundEffectsEnabled = savedSwitch;
    plat::UseVirtualTimers(false);
}

// Set up like a nuclear strike but over province 3, which has no controller. The bomb is kept,
// nothing is announced, and the battle goes on after its first hour.
TEST_F(BombardmentTest, ANuclearBomberOverAProvinceWithoutControllerBombsAsUsual)
{
    Combat* b = Create(kCombatStrategic, 3);
    ASSERT_NE(b, nullptr);
    CAirUnit* bomber = Air(kRed, 1, 1, MISSION_NUKE);
    CDivision* bomb = bomber->divisions.head->value;
    bomb->flags[kFlagCarriesNuke] = 1;
    Join(b, bomber, true);
    Battle(_CKVEVT_COMBAT_STARTED_, b);
    BombRouted.clear();
    Battle(_CKVEVT_COMBAT_PHASE_, b);
    EXPECT_EQ(b->hours, 1);
    EXPECT_FALSE(b->ended);
    EXPECT_EQ(bomb->flags[kFlagCarriesNuke], 1);
    EXPECT_EQ(RoutedCount(_CKVEVT_COUNTRY_NUKED_), 0u);
    EXPECT_EQ(HeldOf(_CKVEVT_BOMBARD_DAMAGE_).size(), 1u);  // the hour's (empty) damage
}

TEST_F(BombardmentTest, TheSpentBombIsClearedOnceOnEveryMachine)
{
    Combat* b = Create(kCombatStrategic, kLand);
    ASSERT_NE(b, nullptr);
    CAirUnit* first = Air(kRed, 1, 2, MISSION_NUKE);
    CAirUnit* second = Air(kRed, 1, 1, MISSION_NUKE);
    // The bomb sits on the last division of the first unit, so the search has to pass a division
    // without one.
    CDivision* spent = first->divisions.tail->value;
    CDivision* spare = second->divisions.head->value;
    spent->flags[kFlagCarriesNuke] = spare->flags[kFlagCarriesNuke] = 1;
    Join(b, first, true);
    Join(b, second, true);
    auto* strike = dynamic_cast<Bombardment*>(b);
    ASSERT_NE(strike, nullptr);

    // The host cleared its bomb when it fell: handling the announcement clears nothing more.
    spent->flags[kFlagCarriesNuke] = 0;
    strike->ClearSpentBomb();
    // There is no session here, so this machine counts as the host. Clearing the next flag found
    // would wrongly cost the second unit its bomb.
    EXPECT_EQ(spare->flags[kFlagCarriesNuke], 1);

    // A client still holds the flag until the announcement.
    spent->flags[kFlagCarriesNuke] = 1;
    CDirectPlaySession client;
    client.isOpen = 1;
    client.isHost = 0;
    DirectPlaySession = &client;
    // As a client the same call clears one flag, the first in the attackers' order, and leaves the
    // second unit's alone.
    strike->ClearSpentBomb();
    // The session is a local variable, so the global must let go of it before the test returns.
    DirectPlaySession = nullptr;
    EXPECT_EQ(spent->flags[kFlagCarriesNuke], 0);
    EXPECT_EQ(spare->flags[kFlagCarriesNuke], 1);
}

// ---------------------------------------------------------------- saved battles

std::string BlockOf(const char* kind, uint32_t province, const std::string& attackers, const std::string& defenders,
                    const std::string& extra = "")
{
    // The battle id is always the same, so the tests delete a loaded battle before reading the
    // next block. `extra` goes behind both sides, where the optional statements stand.
    return "combat = { id = { type = 4712 id = 9000 } type = " + std::string(kind) + " province = " +
           std::to_string(province) + " date = { year = 1940 } attackers = { " +
           attackers + " } defenders = { " + defenders + " } " + extra + " }\n";
}

std::string IdEntry(const CUnit* u)
{
    // Ends in a space so that several entries can be joined. An empty string in its place stands
    // for a side without units.
    return "id = { type = " + std::to_string(u->GetId().kind) + " id = " + std::to_string(u->GetId().id) + " } ";
}

// Reads the `combat =` head first, then leaves the braces to `ReadCombatBlock`. False can mean
// either step failed; true does not promise a battle, as `*battle` may be null.
bool ReadBlockText(const std::string& text, Combat** battle)
{
    qvtest::WriteFile("combat.txt", text);
    CStatementReader reader("combat.txt", "r");
    if (reader.ReadStatement() != 1)
        return false;
    return ReadCombatBlock(reader, battle);
}

TEST_F(BombardmentTest, SavedBattlesLoadAsTheRulesSay)
{
    CUnit* red = Air(kRed, 1, 1, MISSION_STRATEGIC_BOMBARDMENT);
    CUnit* blue = Army(kBlue, kLand, 1);
    Combat* battle = nullptr;

    // No attacker: the host deletes the battle again, and the block still counts as read.
    EXPECT_TRUE(ReadBlockText(BlockOf("land", kLand, "", IdEntry(blue)), &battle));
    EXPECT_EQ(battle, nullptr);
    EXPECT_FALSE(provinces[kLand].HasCombat());

    // A strategic bombing needs no defender; its phases restart one hour after loading.
    Scheduler.DeleteAll();
    ASSERT_TRUE(ReadBlockText(BlockOf("strategic_bomber", kLand, IdEntry(red), "", "frequency = 5"), &battle));
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->kind, kCombatStrategic);
    EXPECT_TRUE(battle->attacker->Units()->Contains(red));
    EXPECT_EQ(battle->hours, 5);
    const auto phases = HeldOf(_CKVEVT_COMBAT_PHASE_);
    ASSERT_EQ(phases.size(), 1u);
    // The expected hour is worked out on a copy, so the game clock does not move.
    CGameDate inAnHour = GameTimer->date;
    inAnHour.AddHours(1);
    EXPECT_EQ(phases[0]->GetStamp().TotalHours(), inAnHour.TotalHours());
    delete battle;

    // A fleet's strike at a port without ships strikes the province itself: it stays with its attackers
    // alone while the province has a controller, as the game makes it.
    CUnit* fleet = Fleet(kRed, kSea, 1);
    for (const char* kind : {"naval_port_strike", "naval_airbase_strike"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(ReadBlockText(BlockOf(kind, kLand, IdEntry(fleet), ""), &battle));
        ASSERT_NE(battle, nullptr);
        EXPECT_TRUE(battle->attacker->Units()->Contains(fleet));
        delete battle;
    }
    CCountry* holder = provinces[kLand].controller;
    // The owner stays in place, so it is the controller alone that decides whether the battle may
    // remain.
    provinces[kLand].controller = nullptr;
    EXPECT_TRUE(ReadBlockText(BlockOf("naval_port_strike", kLand, IdEntry(fleet), ""), &battle));
    EXPECT_EQ(battle, nullptr);
    EXPECT_FALSE(provinces[kLand].HasCombat());
    provinces[kLand].controller = holder;

    // A province outside the map fails the block with its report.
    const int32_t errors = ExternalErrorCount;
    // Province 6 is one past the last. Province 0 is refused as well, although the array has an
    // element for it.
    EXPECT_FALSE(ReadBlockText(BlockOf("land", 6, IdEntry(red), IdEntry(blue)), &battle));
    EXPECT_FALSE(ReadBlockText(BlockOf("land", 0, IdEntry(red), IdEntry(blue)), &battle));
    EXPECT_EQ(ExternalErrorCount, errors + 2);
}

TEST_F(BombardmentTest, NavalBattleWritesReadsAndWritesTheSame)
{
    CUnit* red = Fleet(kRed, kSea, 1);
    CUnit* blue = Fleet(kBlue, kSea, 2);
    Combat* battle = nullptr;
    // The values are chosen to be corrected on reading: a distance of -3 becomes 0 and a position
    // of 1.7 becomes 1, while 0.25 lies in range and stays.
    const std::string block = BlockOf("naval", kSea, IdEntry(red), IdEntry(blue),
                                      "distance = -3 attacker_position = 1.7 defender_position = 0.25 "
                                      "sunk = { type = 4712 id = 77 } surprise = yes surprise = no surprise = yes "
                                      "frequency = 3");
    ASSERT_TRUE(ReadBlockText(block, &battle));
    auto* naval = dynamic_cast<Navalcombat*>(battle);
    ASSERT_NE(naval, nullptr);
    EXPECT_EQ(naval->distance, 0.0f);
    EXPECT_EQ(static_cast<CNavalCombatSide*>(battle->attacker)->positioning, 1.0f);
    EXPECT_EQ(static_cast<CNavalCombatSide*>(battle->defender)->positioning, 0.25f);
    // The first `surprise` statement belongs to the attacker and the second to the defender.
    EXPECT_EQ(battle->attacker->surprised, 1);
    EXPECT_EQ(battle->defender->surprised, 0);  // the third statement is ignored
    EXPECT_EQ(battle->killedDivisions.GetCount(), 1);

    const std::string first = qvtest::PrintedPair("combat", WriteCombatBlock(*battle));
    // The written text names the same battle id, so the old battle goes before the block is read
    // again. Dropping its events keeps the phase count at the end to the second load.
    delete battle;
    Scheduler.DeleteAll();
    ASSERT_TRUE(ReadBlockText(first, &battle));
    ASSERT_NE(battle, nullptr);
    const std::string second = qvtest::PrintedPair("combat", WriteCombatBlock(*battle));
    // Compares two written texts, not the input with the output, because reading has already
    // corrected some of the input's values.
    EXPECT_EQ(first, second);
    const std::string flat = qvtest::Flat(first);
    for (const char* part : {"type = naval province = 4", "attacker_position = 1 defender_position = 0.2500",
                             "sunk = { type = 4712 id = 77 } surprise = yes surprise = no frequency = 3"})
        EXPECT_NE(flat.find(part), std::string::npos) << part << "\n" << flat;
    EXPECT_NE(flat.find("attackers = { id = { type = 4712 id = " + std::to_string(red->GetId().id) + " } }"),
              std::string::npos)
        << flat;
    EXPECT_EQ(HeldOf(_CKVEVT_COMBAT_PHASE_).size(), 1u);
}

}  // namespace
