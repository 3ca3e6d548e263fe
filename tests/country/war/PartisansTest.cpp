// Partisans and revolts on the host, with a seeded generator: when the partisan check draws and
// raises rebels, what the rebels get, which revolt candidates free a country and with what
// events, and when an empty rebel-held province goes back to its owner.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "country/Country.h"
#include "country/CountryTags.h"
#include "country/war/RevoltDefinition.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/ProvinceGraph.h"
#include "platform/Random.h"
#include "platform/SharedRandom.h"
#include "units/DivisionModel.h"
#include "units/SmallWorldFixture.h"

namespace {

// Holds a copy of the event's bytes, so it can be read after the event itself is gone. The readers
// take the same offsets as the event's own.
struct CRebelEvent {
    uint16_t type;
    CObjectId receiver;
    std::vector<uint8_t> bytes;
    uint32_t U32(int at) const { return ReadLE32(&bytes.at(size_t(at))); }
    uint16_t U16(int at) const { return ReadLE16(&bytes.at(size_t(at))); }
    uint8_t U8(int at) const { return bytes.at(size_t(at)); }
    float F32(int at) const
    {
        const uint32_t raw = U32(at);
        float f;
        static_assert(sizeof f == sizeof raw);
        // Copying the bits reads the float without breaking the aliasing rules that a pointer cast
        // would.
        std::memcpy(&f, &raw, sizeof f);
        return f;
    }
};
std::vector<CRebelEvent> gRebelEvents;
void RecordRebelEvent(const CKVEvent& e)
{
    // The smaller of the two sizes is taken, so the copy does not run past the event's block.
    const uint16_t size = e.GetDataSize() < e.blockSize ? e.GetDataSize() : e.blockSize;
    gRebelEvents.push_back({e.GetType(), e.GetReceiver(), std::vector<uint8_t>(e.data, e.data + size)});
}
std::vector<CRebelEvent> RebelEventsOfType(uint16_t type)
{
    std::vector<CRebelEvent> out;
    for (const CRebelEvent& e : gRebelEvents)
        if (e.type == type)
            out.push_back(e);
    return out;
}

// Global because the scheduler's walk takes a plain function. The pointers still belong to the
// scheduler and are dead after its DeleteAll.
std::vector<CKVEvent*> gQueued;
void CollectQueued(CKVEvent* event) { gQueued.push_back(event); }
/** The revolt's changes wait behind the day's pass: heard as they stand in the queue, not run. */
void HearQueued()
{
    // Dropped first, since pointers from an earlier call may belong to events deleted since. The
    // records are added to gRebelEvents behind whatever was heard by routing.
    gQueued.clear();
    Scheduler.ForEach(CollectQueued);
    for (const CKVEvent* e : gQueued)
        RecordRebelEvent(*e);
}

/** How many draws the game's generator made since it was seeded with `seed`; -1 past 1000. */
int DrawsSince(uint32_t seed)
{
    // Steps a second generator from the same seed until its state matches the game's. The
    // comparison comes before the step, so no draw at all gives 0.
    plat::CSharedRandom replay(seed);
    for (int n = 0; n < 1000; ++n) {
        if (replay.State() == plat::RandomState())
            return n;
        replay.Next();
    }
    return -1;
}

/** The first seed from `from` on whose first draw mod 100 passes (or fails) the revolt roll. */
uint32_t SeedWithRevoltRoll(bool passing, uint32_t from = 1)
{
    // Remainders 0 to 33 pass, which is 34 in 100: 33 passes and 34 fails.
    for (uint32_t seed = from;; ++seed)
        if ((plat::CSharedRandom(seed).Next() % 100 <= 33) == passing)
            return seed;
}

constexpr uint32_t kCandidate = 50;

// Country 1 controls provinces 1 and 6, and the rebels exist from the start. Each test then sets
// the risk, holding time or candidate it needs.
class PartisansTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        CountryTable[kRebelCountryId] = new CCountry(kRebelCountryId);
        GameTimer->date = CGameDate(6, 10, 6, 1940);
        savedTypeCount = DivisionTypeCount;
        // Types 0 and 11 are used below, so the count has to reach past 11. The old count is put
        // back in TearDown because it is global.
        DivisionTypeCount = 12;
        for (int t : {0, 11}) {
            for (int m = 0; m < 2; ++m) {
                auto* record = new LandDivision;
                record->type = t;
                DivisionModels[t].AddTail(record);
            }
            // Model 1 is listed before 0, so the head of the list is 1, the model from which the
            // spread is counted in the model test.
            C(1)->division_models[t].AddTail(1);
            C(1)->division_models[t].AddTail(0);
        }
        C(1)->controlled_provinces.AddTail(1);
        C(1)->controlled_provinces.AddTail(6);
        C(1)->owned_provinces.AddTail(1);
        C(1)->owned_provinces.AddTail(6);
        // Long enough ago to pass the waiting times, so a test sets a date only where the time
        // itself matters. Back reads the game date, which therefore has to be set before this.
        for (uint32_t p = 1; p < kProvinces; ++p)
            provinces[p].control_date = Back(400);
        // The expectations below repeat these numbers, for example 50 for the type draw and 10 to
        // 60 for the strength, so a change here has to be made there too.
        GameConstants.mod.integer[16] = 50;
        GameConstants.mod.integer[17] = 2;
        GameConstants.mod.value[18] = 10.0f;
        GameConstants.mod.value[19] = 60.0f;
        GameConstants.ai.integer[29] = 90;
        GameConstants.mod.integer[32] = 3;
        ResetCandidate();
        gRebelEvents.clear();
        RouteObserver = RecordRebelEvent;
    }
    void TearDown() override
    {
        // Cleared first, so that nothing routed during the clean-up is recorded.
        RouteObserver = nullptr;
        NoRevoltsSwitch = 0;
        Scheduler.DeleteAll();
        ResetCandidate();
        for (int t : {0, 11}) {
            for (auto* n = DivisionModels[t].head; n; n = n->next)
                delete n->value;
            DivisionModels[t].RemoveAll();
        }
        DivisionTypeCount = savedTypeCount;
        // A province handed back makes graph nodes the small world does not free.
        DestroyProvinceGraph();
        SmallWorldFixture::TearDown();
    }
    static CCountry* C(uint32_t id) { return CountryTable[id]; }
    // Goes through hours: 14 days back is the current total less 336.
    static CGameDate Back(int32_t days)
    {
        CGameDate d;
        d.FromHours(GameTimer->date.TotalHours() - days * 24);
        return d;
    }
    // The definitions are global, so this runs both before and after each test. The window from
    // 1930 to 1950 is open at the game's date in 1940.
    static void ResetCandidate()
    {
        CRevoltDefinition& def = RevoltDefinitions[kCandidate];
        def.minimum.RemoveAll();
        def.extra.RemoveAll();
        def.claims.RemoveAll();
        def.countries.RemoveAll();
        def.not_list.RemoveAll();
        def.may_revolt = true;
        def.date = CGameDate(0, 0, 0, 1930);
        def.expiry_date = CGameDate(0, 0, 0, 1950);
    }
    /** Province 1 of country 1 held by the rebels, with a rebel army, for candidate 50. */
    CUnit* RebelsHoldProvinceOne()
    {
        provinces[1].controller = C(kRebelCountryId);
        provinces[1].revolt_candidates.AddTail(kCandidate);
        RevoltDefinitions[kCandidate].minimum.AddTail(1);
        RevoltDefinitions[kCandidate].extra.AddTail(6);  // country 1 holds it: not handed over
        const CObjectId unitId = NewDynamicId();
        // The army is what the freed country takes over; without a unit the province would be a
        // case for going back to its owner.
        return C(kRebelCountryId)->CreateLandUnit(1, &unitId, Back(1), nullptr, nullptr, "Rebels");
    }
    int32_t savedTypeCount = 0;
};

TEST_F(PartisansTest, OnlyProvincesHeldMoreThanFourteenDaysAreChecked)
{
    struct Case {
        int32_t daysBack;
        int wantDraws;
    };
    // The limit is exclusive: 14 days give no draw and 15 give three. Province 6 has no risk set,
    // so the draws belong to province 1.
    for (const Case& c : {Case{14, 0}, Case{15, 3}, Case{400, 3}}) {
        SCOPED_TRACE(c.daysBack);
        provinces[1].revolt_risk = 1.0f;
        provinces[1].control_date = Back(c.daysBack);
        plat::SeedRandom(7);
        C(1)->CheckPartisans(0);
        EXPECT_EQ(DrawsSince(7), c.wantDraws);
    }
}

TEST_F(PartisansTest, NothingIsDrawnWithoutARiskOfTheProvinceOrWithOneProvince)
{
    provinces[2].owner = C(kRebelCountryId);
    Link(provinces[1], provinces[2]);
    // A rebel neighbour and rough terrain only add to a risk that the province has itself. With
    // none of its own, the check ends before a draw.
    provinces[1].terrain = TERRAIN_MOUNTAIN;
    GameConstants.mod.integer[21] = 100;
    GameConstants.mod.integer[23] = 100;
    plat::SeedRandom(7);
    C(1)->CheckPartisans(0);
    EXPECT_EQ(DrawsSince(7), 0);
    // A risk of its own, but the country controls only one province.
    provinces[1].revolt_risk = 200.0f;
    C(1)->controlled_provinces.Remove(6);
    C(1)->CheckPartisans(0);
    EXPECT_EQ(DrawsSince(7), 0);
    EXPECT_TRUE(gRebelEvents.empty());
}

TEST_F(PartisansTest, ThreeDrawsBelowTheRiskRaisePartisans)
{
    struct Case {
        const char* name;
        int32_t risk, neighbourRisk, terrainRisk, occupationRisk;
        bool occupied;
    };
    // The first three rows reach a total of 100 in different ways; the last reaches 150 + 30 + 20
    // = 200, which no draw modulo 200 can miss.
    const Case cases[] = {
        {"risk of its own", 100, 0, 0, 0, false},
        {"rebel neighbour and forest", 50, 30, 20, 0, false},
        {"an enemy's province it occupies", 70, 0, 0, 30, true},
        {"always at 200", 150, 30, 20, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameConstants.mod.integer[21] = c.neighbourRisk;
        GameConstants.mod.integer[25] = c.terrainRisk;
        GameConstants.mod.integer[22] = c.occupationRisk;
        CProvince& p = provinces[c.occupied ? 5 : 1];
        p.revolt_risk = float(c.risk);
        p.terrain = TERRAIN_FOREST;
        // The cases reuse province 1, so links left by the one before are dropped.
        p.ClearNeighbours();
        provinces[2].owner = C(kRebelCountryId);
        p.AddNeighbour(2);
        C(1)->controlled_provinces.RemoveAll();
        C(1)->controlled_provinces.AddTail(p.identifier);
        C(1)->controlled_provinces.AddTail(6);
        if (c.occupied) {
            // The neighbour now belongs to country 2 instead of the rebels, so the occupation risk
            // counts in place of the neighbour risk.
            provinces[2].owner = C(2);
            p.controller = C(1);
            War(1, 2);
        }
        const int32_t total = c.risk + (c.occupied ? c.occupationRisk : c.neighbourRisk) + c.terrainRisk;
        int raised = 0;
        for (uint32_t seed = 1; seed <= 64; ++seed) {
            plat::CSharedRandom replay(seed);
            const int a = replay.Next() % 200, b = replay.Next() % 200, d = replay.Next() % 200;
            // All three draws have to fall below the total. At 100 each does so half the time,
            // which gives about 8 of the 64 seeds.
            const bool want = a < total && b < total && d < total;
            gRebelEvents.clear();
            plat::SeedRandom(seed);
            C(1)->CheckPartisans(0);
            const auto created = RebelEventsOfType(_CKVEVT_CREATE_DIVISION_);
            ASSERT_EQ(created.size(), want ? 1u : 0u) << seed;
            if (want) {
                EXPECT_EQ(created[0].receiver, CObjectId(kKindCountry, kRebelCountryId));
            }
            raised += want;
        }
        if (total >= 200) {
            EXPECT_EQ(raised, 64);
        } else {
            EXPECT_TRUE(raised > 0 && raised < 32) << raised;  // about one in eight
        }
        // The divisions raised for this case are in the rebels' pool; they are freed here so that
        // they do not pile up over the cases.
        for (auto* n = C(kRebelCountryId)->division_pool.head; n; n = n->next)
            delete n->value;
        C(kRebelCountryId)->division_pool.RemoveAll();
    }
}

TEST_F(PartisansTest, PartisansTakeTheControllersModelsWithinTheSpread)
{
    bool seen[2] = {};
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        plat::CSharedRandom replay(seed);
        const uint8_t wantType = replay.Next() % 100 < 50 ? 0 : 11;
        // The spread of 2 runs downwards from model 1: remainders 0, 1 and 2 give -1, 0 and 1, and
        // -1 is raised to 0. Model 1 therefore comes only from a remainder of 2.
        int wantModel = 1 - 2 + replay.Next() % 3;
        if (wantModel < 0)
            wantModel = 0;
        gRebelEvents.clear();
        plat::SeedRandom(seed);
        C(1)->RaisePartisans(1);
        const auto created = RebelEventsOfType(_CKVEVT_CREATE_DIVISION_);
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(created[0].U8(20), wantType);
        EXPECT_EQ(created[0].U8(22), wantModel);
        seen[wantModel] = true;
        ASSERT_EQ(RebelEventsOfType(_CKVEVT_CREATE_ARMY_).size(), 1u);
        const auto losses = RebelEventsOfType(_CKVEVT_DIVISION_LOSSES_);
        ASSERT_EQ(losses.size(), 1u);
        EXPECT_GE(losses[0].F32(14), 10.0f);
        EXPECT_LE(losses[0].F32(14), 60.0f);
        EXPECT_EQ(losses[0].U8(22), 1);
    }
    // Both models have to turn up over the 30 seeds, or the comparison would have tested only one
    // of them.
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(PartisansTest, AMaximumStrengthBelowOnePointGivesPartisansNoDrawAndNoCrash)
{
    struct Case {
        float floor, want;
    };
    for (const Case& c : {Case{10.0f, 0.5f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.floor);
        // Both types get the cap, since the type is still drawn. A floor of 10 lies above it and
        // the cap of 0.5 wins; a floor of 0 gives 0.
        C(kRebelCountryId)->strength_cap[0] = C(kRebelCountryId)->strength_cap[11] = 0.5f;
        GameConstants.mod.value[18] = c.floor;
        gRebelEvents.clear();
        plat::SeedRandom(3);
        C(1)->RaisePartisans(1);
        const auto losses = RebelEventsOfType(_CKVEVT_DIVISION_LOSSES_);
        ASSERT_EQ(losses.size(), 1u);
        EXPECT_FLOAT_EQ(losses[0].F32(14), c.want);
        // A third draw for the strength is left out when the cap is under one point.
        EXPECT_EQ(DrawsSince(3), 2);  // type and model only
    }
}

TEST_F(PartisansTest, NoPartisansWhileRevoltsAreOffOrForProvinceZero)
{
    NoRevoltsSwitch = 1;
    C(1)->RaisePartisans(1);
    // Switched back first, so that the second call is refused for its province and not for the
    // switch.
    NoRevoltsSwitch = 0;
    C(1)->RaisePartisans(0);
    EXPECT_TRUE(gRebelEvents.empty());
}

TEST_F(PartisansTest, ARevoltFreesOneCandidateWhenEveryTestPasses)
{
    // One army serves all the cases: the revolt's changes are only queued and never run, so it
    // stays with the rebels.
    CUnit* rebels = RebelsHoldProvinceOne();
    struct Case {
        const char* name;
        int32_t daysBack;
        bool passingRoll;
        uint8_t forced;
        int32_t want;
    };
    const Case cases[] = {
        {"waited 91 days and rolled well", 91, true, 0, 1},
        {"waited exactly 90 days", 90, true, 0, 0},
        {"rolled badly", 91, false, 0, 0},
        {"forced without waiting", 0, false, 1, 1},
        {"the not list names an existing country", 91, true, 0, 0},
        {"a minimum province held by a third country", 91, true, 0, 0},
        {"the date window has not opened", 91, true, 0, 0},
        {"the country list lacks the rebels", 91, true, 0, 0},
        {"the country list names the rebels", 91, true, 0, 1},
        {"the candidate already exists", 91, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        CRevoltDefinition& def = RevoltDefinitions[kCandidate];
        def.not_list.RemoveAll();
        def.countries.RemoveAll();
        def.date = CGameDate(0, 0, 0, 1930);
        // Province 2 is added only for the third-country case and has to go again before the next
        // one.
        if (def.minimum.GetCount() > 1)
            def.minimum.Remove(2);
        // The words in a case's name choose its set-up, so renaming a row can change what it
        // tests. An empty country list, as in most rows, sets no limit.
        if (name.find("not list") != std::string::npos)
            def.not_list.AddTail(2);
        if (name.find("third country") != std::string::npos)
            def.minimum.AddTail(2);
        if (name.find("window") != std::string::npos)
            def.date = CGameDate(0, 0, 0, 1941);
        if (name.find("lacks") != std::string::npos)
            def.countries.AddTail(3);
        if (name.find("names the rebels") != std::string::npos) {
            def.countries.AddTail(3);
            def.countries.AddTail(kRebelCountryId);
        }
        if (name.find("already exists") != std::string::npos)
            CountryTable[kCandidate] = new CCountry(kCandidate);
        provinces[1].control_date = Back(c.daysBack);
        gRebelEvents.clear();
        Scheduler.DeleteAll();
        // The forced case is given a failing roll on purpose: it must succeed without drawing.
        const uint32_t seed = SeedWithRevoltRoll(c.passingRoll);
        plat::SeedRandom(seed);
        EXPECT_EQ(C(1)->CheckRevolts(c.forced), c.want);
        HearQueued();
        // Deletes the country that the last case put there itself. In the others the slot is null,
        // since the queued creation was not run.
        delete CountryTable[kCandidate];
        CountryTable[kCandidate] = nullptr;
        const auto created = RebelEventsOfType(_CKVEVT_CREATE_COUNTRY_);
        ASSERT_EQ(created.size(), size_t(c.want));
        if (!c.want)
            continue;
        EXPECT_EQ(DrawsSince(seed), c.forced ? 0 : 1);
        EXPECT_EQ(created[0].receiver, CObjectId(kKindCountry, 1));
        EXPECT_EQ(created[0].U32(14), kCandidate);
        EXPECT_EQ(created[0].U32(18), 1u);
        EXPECT_EQ(created[0].U32(22), 0u);  // flags 0, 0, 0, 0
        // The provinces follow as a count and then their ids. Only 1 is handed over, since the
        // extra province 6 is held by country 1.
        ASSERT_EQ(created[0].U16(26), 1);
        EXPECT_EQ(created[0].U32(28), 1u);
        const auto control = RebelEventsOfType(_CKVEVT_PROVCHANGECONTROL_);
        ASSERT_EQ(control.size(), 1u);
        EXPECT_EQ(control[0].receiver, CObjectId(kKindCountry, kCandidate));
        EXPECT_EQ(control[0].U32(14), 1u);
        // In order behind the pass: the creation, the province, the army's switch, the war.
        std::vector<uint16_t> order;
        for (const CKVEvent* e : gQueued)
            order.push_back(e->GetType());
        // A forced revolt sends the same changes but asks for no war.
        const std::vector<uint16_t> expected =
            c.forced ? std::vector<uint16_t>{_CKVEVT_CREATE_COUNTRY_, _CKVEVT_PROVCHANGECONTROL_, _CKVEVT_SWITCH_ALLEGIANCE_}
                     : std::vector<uint16_t>{_CKVEVT_CREATE_COUNTRY_, _CKVEVT_PROVCHANGECONTROL_, _CKVEVT_SWITCH_ALLEGIANCE_,
                                             _CKVEVT_REQ_SETUP_WAR_};
        EXPECT_EQ(order, expected);
        // Drops the creation and the province from this list of pointers, which leaves the switch
        // at index 0. The events themselves stay in the queue.
        gQueued.erase(gQueued.begin(), gQueued.begin() + 2);
        EXPECT_EQ(gQueued[0]->GetType(), _CKVEVT_SWITCH_ALLEGIANCE_);
        EXPECT_EQ(gQueued[0]->GetReceiver(), CObjectId(kKindCountry, kCandidate));
        EXPECT_EQ(gQueued[0]->GetId(14), rebels->GetId());
        EXPECT_EQ(gQueued[0]->GetU8(21), 1);
        const auto war = RebelEventsOfType(_CKVEVT_REQ_SETUP_WAR_);
        ASSERT_EQ(war.size(), c.forced ? 0u : 1u);
        if (!c.forced) {
            EXPECT_EQ(war[0].U32(32), kCandidate);
            EXPECT_EQ(war[0].U32(36), 1u);
            EXPECT_EQ(war[0].U8(41), 1);
        }
    }
}

TEST_F(PartisansTest, AnEmptyRebelProvinceReturnsToItsOwnerAfterWholeMonths)
{
    struct Case {
        int32_t daysBack;
        bool returned;
    };
    // In months of 30 days, 89 days make only two whole ones and 90 make three.
    for (const Case& c : {Case{89, false}, Case{90, true}, Case{400, true}}) {
        SCOPED_TRACE(c.daysBack);
        provinces[1].controller = C(kRebelCountryId);
        provinces[1].control_date = Back(c.daysBack);
        gRebelEvents.clear();
        Scheduler.DeleteAll();
        // Returns 0 even when the province goes back, because only freed countries are counted.
        EXPECT_EQ(C(1)->CheckRevolts(0), 0);
        HearQueued();
        const auto control = RebelEventsOfType(_CKVEVT_PROVCHANGECONTROL_);
        ASSERT_EQ(control.size(), c.returned ? 1u : 0u);
        if (c.returned) {
            EXPECT_EQ(control[0].receiver, CObjectId(kKindCountry, 1));
            EXPECT_EQ(control[0].U32(14), 1u);
        }
    }
    // A province with units in it stays.
    provinces[1].controller = C(kRebelCountryId);
    const CObjectId unitId = NewDynamicId();
    // The control date is still 400 days back from the last case, so the unit alone keeps the
    // province with the rebels.
    C(kRebelCountryId)->CreateLandUnit(1, &unitId, Back(1), nullptr, nullptr, "Rebels");
    gRebelEvents.clear();
    Scheduler.DeleteAll();
    EXPECT_EQ(C(1)->CheckRevolts(0), 0);
    HearQueued();
    EXPECT_TRUE(RebelEventsOfType(_CKVEVT_PROVCHANGECONTROL_).empty());
}

TEST_F(PartisansTest, ACountryWithoutRebelProvincesFreesNothing)
{
    plat::SeedRandom(5);
    EXPECT_EQ(C(1)->CheckRevolts(0), 0);
    // Without a province held by the rebels, the check ends before the revolt roll.
    EXPECT_EQ(DrawsSince(5), 0);
    EXPECT_TRUE(gRebelEvents.empty());
}

}  // namespace
