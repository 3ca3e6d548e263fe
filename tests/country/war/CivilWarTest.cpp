// Civil war and port takeover: who rises with what, and what becomes of the ships in a taken port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AICountry.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/war/RevoltDefinition.h"
#include "country/war/War.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/EventCatalogue.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "map/Convoy.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "platform/Random.h"
#include "platform/SharedRandom.h"
#include "support/TestProvinces.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// The object stays empty for a creation, a war and a split. `value` is read from a different
// offset for each type: 14 for a creation or a split, 22 for a switch or a removal, 20 for a pool
// division's transfer, 36 for a war.
struct CCivilHeard {
    uint32_t receiver;
    uint16_t type;
    CObjectId object;
    uint32_t value;
};
// Entries stand in the order in which the countries handled the events, and the order check of the
// full split relies on that. Several countries append to it, so it is global and both fixtures
// clear it in SetUp.
std::vector<CCivilHeard> gCivilHeard;

/** The state of the game's generator whose next draw modulo `mod` gives `want`. */
uint32_t CivilSeedFor(int32_t want, int32_t mod)
{
    // Seeds are tried from 1 upwards without a limit, so `want` has to be a remainder that `mod`
    // can give: 100 with a `mod` of 100 would never return.
    for (uint32_t s = 1;; ++s)
        if (plat::CSharedRandom(s).Next() % mod == want)
            return s;
}

// Records the events of the split; the creation puts the new country in the table with its land, as
// the creation handler does.
class CCivilTraceCountry : public CAICountry {
public:
    using CAICountry::CAICountry;
    // Returning 3 without calling the base swallows an event: it is heard but has no further
    // effect. What is passed on goes to CCountry directly, so an override in CAICountry would be
    // skipped.
    int32_t HandleEvent(CKVEvent* event) override
    {
        const uint16_t type = event->GetType();
        switch (type) {
        case _CKVEVT_CREATE_COUNTRY_: {
            const CCreateCountryEvent created(*event);
            std::vector<uint32_t> land;
            for (int i = 0; i < created.GetValueCount(); ++i)
                land.push_back(created.GetValue(i));
            gCivilHeard.push_back({GetIndex(), type, CObjectId(), event->GetU32(14)});
            lastCreation = land;
            lastFlags = {event->GetU8(22), event->GetU8(23), event->GetU8(24), event->GetU8(25)};
            const uint32_t id = event->GetU32(14);
            // The new country is a tracing one too, because the units' switches are addressed to
            // it and would otherwise go unheard.
            auto* risen = new CCivilTraceCountry(id);
            risen->regular_id = event->GetU32(18);
            CountryTable[id] = risen;
            CountryList.AddTail(risen);
            for (uint32_t p : land) {
                // Only the province pointers and the new country's own list change; the splitting
                // country's owned_provinces still names this land afterwards.
                GetProvince(p)->owner = GetProvince(p)->controller = risen;
                risen->owned_provinces.AddTail(p);
            }
            return 3;
        }
        case _CKVEVT_SWITCH_ALLEGIANCE_:
        case _CKVEVT_UNITDELETE_:
            // The unit is neither moved nor deleted, so a test can still read it after its capture
            // or sinking, and TearDown frees it once.
            gCivilHeard.push_back({GetIndex(), type, event->GetId(14), event->GetU32(22)});
            return 3;
        case _CKVEVT_TRANSFER_DIVISION_:
            gCivilHeard.push_back({GetIndex(), type, event->GetId(14), event->GetU32(20)});
            return 3;
        case _CKVEVT_EXEC_SETUP_WAR_:
        case _CKVEVT_CIVIL_WAR_SPLIT_:
            gCivilHeard.push_back({GetIndex(), type, CObjectId(), event->GetU32(type == _CKVEVT_CIVIL_WAR_SPLIT_ ? 14 : 36)});
            // The split goes on to the real handler. It was recorded first, so whatever that
            // handler posts comes after it in gCivilHeard. The war setup stops at the record, and
            // no war is built from it.
            if (type == _CKVEVT_CIVIL_WAR_SPLIT_)
                return CCountry::HandleEvent(event);
            return 3;
        default:
            return CCountry::HandleEvent(event);
        }
    }
    static inline std::vector<uint32_t> lastCreation;
    static inline std::vector<uint8_t> lastFlags;
};

// Gives a copy in the order heard. Later events are not in it, so a test that runs the scheduler
// afterwards has to ask again.
std::vector<CCivilHeard> CivilHeardOf(uint16_t type)
{
    std::vector<CCivilHeard> out;
    for (const CCivilHeard& h : gCivilHeard)
        if (h.type == type)
            out.push_back(h);
    return out;
}

constexpr uint32_t kSplitting = 3;
// SetUp leaves this slot of CountryTable null: a country can rise only while it does not exist.
constexpr uint32_t kRising = 6;
constexpr uint32_t kThird = 2;

// Country 3 holds provinces 1 to 4 and country 2 holds 5. Country 6 is an absent variant of 3
// whose minimum land is 2 and 3, so a successful civil war leaves each side two provinces.
class CivilWarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        provinces = qvtest::InstallTestProvinces(kProvinces);
        for (uint32_t i : {kThird, kSplitting}) {
            CountryTable[i] = new CCivilTraceCountry(i);
            CountryList.AddTail(CountryTable[i]);
        }
        ResetCountryControllerKinds();
        for (uint32_t p : {1u, 2u, 3u, 4u})
            Own(kSplitting, p);
        Own(kThird, 5);
        // RevoltDefinitions is global and AddTail appends, so the entry is emptied before it is
        // filled; leftovers would put a province in the list twice.
        ClearRevolt(kRising);
        RevoltDefinitions[kRising].regular_id = kSplitting;
        for (int32_t p : {2, 3})
            RevoltDefinitions[kRising].minimum.AddTail(p);
        GameTimer = new CGameTimer;
        // The date is fixed because the split seeds its shared generator with the hour count.
        GameTimer->date = CGameDate(5, 3, 2, 1938);
        gCivilHeard.clear();
        CCivilTraceCountry::lastCreation.clear();
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        GlobalData.wars.DeleteAll();
        ClearRevolt(kRising);
        // A unit leaves its owner's list before it is deleted, so that no country keeps a dangling
        // pointer to it.
        for (CUnit* u : ownedUnits) {
            if (u->GetOwner())
                u->GetOwner()->units.Remove(u);
            delete u;
        }
        ownedUnits.clear();
        // The whole table is walked because tests add countries 6 and 343. A convoy may have
        // changed country in a split; freeing it from the list it ended up in deletes it once.
        for (CCountry* c : CountryTable)
            if (c) {
                DeleteElements(c->division_pool);
                DeleteElements(c->convoys);
            }
        CountryList.RemoveAll();
        DestroyProvinceGraph();
        qvtest::RemoveTestWorld(provinces, kProvinces);
        delete GameTimer;
        GameTimer = nullptr;
        FreeObjectRegistries();
        ResetCountryControllerKinds();
    }
public:
    static void ClearRevolt(uint32_t id)
    {
        RevoltDefinitions[id].minimum.RemoveAll();
        RevoltDefinitions[id].regular_id = 0;
    }
    CCountry* C(uint32_t id) { return CountryTable[id]; }
    // Sets the province's pointers and the country's two lists together, so both sides agree. It
    // does not take the province off an earlier owner's lists, so it suits only land not yet given
    // out.
    void Own(uint32_t country, uint32_t province)
    {
        provinces[province].owner = provinces[province].controller = C(country);
        C(country)->owned_provinces.AddTail(province);
        C(country)->controlled_provinces.AddTail(province);
    }
    // AddTail keeps creation order, which is also the order in which the civil war draws for the
    // units. ownedUnits is what TearDown frees them from.
    template <typename T> T* Unit(uint32_t country, uint32_t province)
    {
        auto* unit = new T(C(country));
        unit->SetId(NewDynamicId());
        C(country)->units.AddTail(unit);
        unit->SetLocation(province);
        ownedUnits.push_back(unit);
        return unit;
    }
    // The payload is the id of the country to rise; 0 leaves the choice to the handler. The event
    // is handled before RouteEventNow returns, so callers check the result at once.
    void CivilWar(uint32_t payload)
    {
        auto* event = new CKVEvent18(_CKVEVT_CIVIL_WAR_, *C(kSplitting)->GetObjectId());
        event->SetU32(14, payload);
        RouteEventNow(event);
    }
    static constexpr uint32_t kProvinces = 8;
    // Public, because the row lambdas reach it through a plain CivilWarTest reference, which
    // protected access would refuse inside the class that TEST_F derives.
    CProvince* provinces = nullptr;
    std::vector<CUnit*> ownedUnits;
};

// The refusals: nothing is created, no war starts, nothing is drawn.
TEST_F(CivilWarTest, ACivilWarWithoutACountryToRiseChangesNothing)
{
    struct Row {
        const char* what;
        uint32_t payload;
        // A plain function pointer, so the lambdas cannot capture and get the fixture as an
        // argument. It has to run after SetUp, which would undo its changes.
        void (*prepare)(CivilWarTest&);
    };
    const Row rows[] = {
        {"the rising country exists", kRising,
         [](CivilWarTest& t) {
             CountryTable[kRising] = new CCountry(kRising);
             // The regular id still fits, so only the existence of the country can stop this row.
             CountryTable[kRising]->regular_id = kSplitting;
             (void)t;
         }},
        {"no absent variant for id 0", 0, [](CivilWarTest&) { RevoltDefinitions[kRising].regular_id = 0; }},
        {"not a variant of the splitting country", kRising,
         [](CivilWarTest&) { RevoltDefinitions[kRising].regular_id = kThird; }},
        {"an id outside the table", 400, [](CivilWarTest&) {}},
        {"the rebels' id", 343, [](CivilWarTest&) { RevoltDefinitions[343].regular_id = kSplitting; }},
        {"the minimum provinces owned by another", kRising,
         [](CivilWarTest& t) {
             // Only the owner pointers change. Country 3 still lists both provinces as owned, so
             // the refusal has to come from the provinces themselves.
             for (uint32_t p : {2u, 3u})
                 t.provinces[p].owner = CountryTable[kThird];
         }},
        {"the minimum provinces held by a third country", kRising,
         [](CivilWarTest& t) {
             // Country 3 still owns them. Control by a third country is enough to refuse, whereas
             // control by the rebels in the next test is not.
             for (uint32_t p : {2u, 3u})
                 t.provinces[p].controller = CountryTable[kThird];
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The framework has already run SetUp once, so each row first clears the world before it.
        // The last row's world is left to the framework's own TearDown.
        TearDown();
        SetUp();
        // One unit that could go over: a split that went ahead would draw for it, and the
        // unchanged state of 77 would not hold.
        Unit<CLandUnit>(kSplitting, 1);
        row.prepare(*this);
        plat::SeedRandom(77);
        CivilWar(row.payload);
        EXPECT_TRUE(gCivilHeard.empty());
        EXPECT_EQ(plat::RandomState(), 77u);
        EXPECT_TRUE(GlobalData.wars.IsEmpty());
        // TearDown clears only the entry of country 6. Left alone, 343 would stay a variant of
        // country 3 for the rows that follow.
        ClearRevolt(343);
    }
}

// The full split: the land with the rebels' part, the units by their draws, the war, the pool divisions.
TEST_F(CivilWarTest, TheRisingCountryTakesItsLandPartOfTheArmyAndGoesToWar)
{
    provinces[3].controller = nullptr;
    CountryTable[343] = new CCountry(343);
    provinces[3].controller = CountryTable[343];  // held by the rebels: still the country's
    CountryControllerKind[kSplitting] = kControllerComputer;

    std::vector<CUnit*> eligible;
    for (int i = 0; i < 6; ++i)
        eligible.push_back(Unit<CLandUnit>(kSplitting, 1));
    // The aircraft and the lent unit stand between the land units and the ship in the list. A draw
    // spent on either would shift the ship's result and the final state.
    CUnit* air = Unit<CAirUnit>(kSplitting, 1);
    CUnit* lent = Unit<CLandUnit>(kSplitting, 1);
    lent->controllerId = kThird;  // an ally commands it: it never goes over
    eligible.push_back(Unit<CNavalUnit>(kSplitting, 1));
    std::vector<CDivision*> pool;
    for (int i = 0; i < 5; ++i) {
        auto* d = new CDivision;
        d->SetId(NewDynamicId());
        C(kSplitting)->division_pool.AddTail(d);
        pool.push_back(d);
    }

    // The replica starts from the same seed and repeats the expected draws in order, so both the
    // choices and the number of draws can be compared.
    plat::SeedRandom(4242);
    plat::CSharedRandom replica(4242u);
    CivilWar(0);  // the first absent variant is chosen

    // Three ids are drawn from the dynamic registry before the units go: no game draw among them.
    std::vector<CObjectId> switched;
    // A remainder of 0 to 4 sends the unit over: a draw of 1234 leaves 4 and it goes, 1237 leaves
    // 7 and it stays.
    for (CUnit* u : eligible)
        if (replica.Next() % 10 < 5)
            switched.push_back(u->GetId());
    std::vector<CObjectId> transferred;
    // The pool comes after the units in the same sequence, and an odd draw sends a division over:
    // 1235 goes, 1234 stays.
    for (CDivision* d : pool)
        if (replica.Next() & 1)
            transferred.push_back(d->GetId());
    // Equal states mean seven draws for the units, five for the pool divisions and no more.
    EXPECT_EQ(plat::RandomState(), replica.State());

    ASSERT_NE(C(kRising), nullptr);
    // Exactly the minimum list: 1 and 4 stay behind, and 3 is included although the rebels hold
    // it.
    EXPECT_EQ(CCivilTraceCountry::lastCreation, (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(CCivilTraceCountry::lastFlags, (std::vector<uint8_t>{1, 0, 0, 0}));
    std::vector<CObjectId> heardSwitched;
    // A switch is addressed to the country that gains the unit. The transfer below goes to the
    // country that loses the division and names the gaining one in its value.
    for (const CCivilHeard& h : CivilHeardOf(_CKVEVT_SWITCH_ALLEGIANCE_)) {
        EXPECT_EQ(h.receiver, kRising);
        EXPECT_NE(h.object, air->GetId());
        EXPECT_NE(h.object, lent->GetId());
        heardSwitched.push_back(h.object);
    }
    EXPECT_EQ(heardSwitched, switched);
    std::vector<CObjectId> heardTransferred;
    for (const CCivilHeard& h : CivilHeardOf(_CKVEVT_TRANSFER_DIVISION_)) {
        EXPECT_EQ(h.receiver, kSplitting);
        EXPECT_EQ(h.value, kRising);
        heardTransferred.push_back(h.object);
    }
    EXPECT_EQ(heardTransferred, transferred);
    EXPECT_EQ(static_cast<CAICountry*>(C(kSplitting))->civil_war, 1);

    // In order: created, units over, war, split, pool divisions.
    std::vector<uint16_t> order;
    // Neighbouring events of one type are folded into one entry, so four switches in a row count
    // once. A type that came back after another one would appear twice and fail the comparison.
    for (const CCivilHeard& h : gCivilHeard)
        if (order.empty() || order.back() != h.type)
            order.push_back(h.type);
    std::vector<uint16_t> expected{_CKVEVT_CREATE_COUNTRY_};
    if (!switched.empty())
        expected.push_back(_CKVEVT_SWITCH_ALLEGIANCE_);
    expected.push_back(_CKVEVT_EXEC_SETUP_WAR_);
    expected.push_back(_CKVEVT_CIVIL_WAR_SPLIT_);
    if (!transferred.empty())
        expected.push_back(_CKVEVT_TRANSFER_DIVISION_);
    EXPECT_EQ(order, expected);
}

// The split halves the stocks and pools, hands over whole convoys and sinks the cut ones alike everywhere.
TEST_F(CivilWarTest, TheSplitHalvesStocksAndPutsACutConvoysShipsInOnePoolOnEveryMachine)
{
    // Runs one split in a fresh world, with the game's own generator at the given state, and hands
    // back both transport pools. The two calls play two machines whose generators differ.
    auto runSplit = [this](uint32_t machineSeed, float& risenTransports, float& ownTransports) {
        TearDown();
        SetUp();
        CCountry* c = C(kSplitting);
        auto* x = new CCountry(kRising);
        CountryTable[kRising] = x;
        // These owners decide the fate of each convoy below: 2 and 3 belong to the rising country,
        // 1 and 4 to the splitting one.
        provinces[2].owner = provinces[3].owner = x;
        c->stockpile[kResourceEnergy] = 100.0f;
        c->stockpile[kResourceRareMaterials] = 10.0f;
        c->stockpile[kResourceOil] = 50.0f;
        c->stockpile[kResourceMetal] = 30.0f;
        c->stockpile[kResourceSupplies] = 8.0f;
        c->stockpile[kResourceMoney] = 500.0f;
        c->manpower = 40.0f;
        x->manpower = 0.0f;
        c->transport_pool = 10.0f;
        c->escort_pool = 4.0f;
        c->dissent = 30.0f;
        c->core_provinces.AddTail(1);
        c->core_provinces.AddTail(2);
        x->core_provinces.AddTail(2);
        c->claimed_provinces.AddTail(5);

        // Both end countries start as 3, whoever owns the provinces, so that the test can see the
        // split rewrite them on a convoy that is handed over.
        auto convoy = [&](int32_t from, int32_t to, int32_t transports, int32_t escorts) {
            auto* k = new CConvoy(c);
            k->start_province = from;
            k->end_province = to;
            k->transports = transports;
            k->escorts = escorts;
            k->from_country = kSplitting;
            k->to_country = kSplitting;
            c->convoys.AddTail(k);
            return k;
        };
        // Both ends lie on the rising country's land, so it goes over whole. The next one runs
        // between 1 and 4 and stays.
        CConvoy* taken = convoy(2, 3, 3, 1);
        CConvoy* kept = convoy(1, 4, 2, 2);
        convoy(1, 2, 7, 3);  // cut in two: destroyed
        convoy(3, 4, 5, 0);  // the next one is read before the cut one goes

        plat::SeedRandom(machineSeed);
        auto* split = new CKVEvent18(_CKVEVT_CIVIL_WAR_SPLIT_, *c->GetObjectId());
        split->SetU32(14, kRising);
        RouteEventNow(split);

        EXPECT_FLOAT_EQ(c->stockpile[kResourceEnergy], 50.0f);
        EXPECT_FLOAT_EQ(x->stockpile[kResourceEnergy], 50.0f);
        EXPECT_FLOAT_EQ(x->stockpile[kResourceRareMaterials], 5.0f);
        EXPECT_FLOAT_EQ(x->stockpile[kResourceOil], 25.0f);
        EXPECT_FLOAT_EQ(x->stockpile[kResourceMetal], 15.0f);
        EXPECT_FLOAT_EQ(c->stockpile[kResourceSupplies], 4.0f);
        EXPECT_FLOAT_EQ(x->stockpile[kResourceMoney], 0.0f);  // money is not divided
        EXPECT_FLOAT_EQ(c->stockpile[kResourceMoney], 500.0f);
        EXPECT_FLOAT_EQ(c->manpower, 20.0f);
        EXPECT_FLOAT_EQ(x->manpower, 20.0f);
        EXPECT_FLOAT_EQ(c->dissent, 0.0f);
        // Core 1 is added, while 2 was there already and must not be listed twice. Country 3 keeps
        // core 1 as well, so it is copied, not moved.
        EXPECT_EQ(x->core_provinces.GetCount(), 2);
        EXPECT_TRUE(x->core_provinces.Contains(1));
        EXPECT_TRUE(x->claimed_provinces.Contains(5));
        EXPECT_TRUE(c->core_provinces.Contains(1));

        // The same object changes lists; the convoy is not rebuilt.
        EXPECT_TRUE(x->convoys.Contains(taken));
        EXPECT_EQ(taken->country, x);
        EXPECT_EQ(taken->from_country, kRising);
        EXPECT_EQ(taken->to_country, kRising);
        EXPECT_TRUE(c->convoys.Contains(kept));
        EXPECT_EQ(c->convoys.GetCount(), 1);
        EXPECT_EQ(x->convoys.GetCount(), 1);
        // Pools: half of 10 and 4, plus 20 and 5; then the two cut convoys' 12 transports and 3 escorts.
        const float total = c->transport_pool + x->transport_pool;
        // That makes 62 transports and 17 escorts. The sums hold whichever pool a cut convoy's
        // ships join, so these two checks do not depend on the draws.
        EXPECT_FLOAT_EQ(total, 5.0f + 20.0f + 5.0f + 20.0f + 12.0f);
        EXPECT_FLOAT_EQ(c->escort_pool + x->escort_pool, 2.0f + 5.0f + 2.0f + 5.0f + 3.0f);
        risenTransports = x->transport_pool;
        ownTransports = c->transport_pool;

        // The pools follow the shared generator of the hour and the two ids.
        plat::CSharedRandom shared(uint32_t(Today().TotalHours()), kSplitting, kRising);
        // One draw for each cut convoy, in list order; an even one gives the ships to the rising
        // country. Even then odd leaves it 25 + 7 = 32 transports and country 3 with 25 + 5 = 30.
        const bool firstToRisen = (shared.Next() & 1) == 0;
        const bool secondToRisen = (shared.Next() & 1) == 0;
        EXPECT_FLOAT_EQ(x->transport_pool, 25.0f + (firstToRisen ? 7.0f : 0.0f) + (secondToRisen ? 5.0f : 0.0f));
        // The split must leave the game's own generator alone: its state may differ between
        // machines, and draws from it would divide the ships differently.
        EXPECT_EQ(plat::RandomState(), machineSeed);
    };
    float a = 0, b = 0, c = 0, d = 0;
    runSplit(1u, a, b);
    runSplit(987654u, c, d);
    EXPECT_FLOAT_EQ(a, c);
    EXPECT_FLOAT_EQ(b, d);
}

// Country 200 is not in the table, so the handler has to stop before it halves anything; the 8 oil
// would otherwise read 4.
TEST_F(CivilWarTest, ASplitWithoutTheRisingCountryChangesNothing)
{
    auto* split = new CKVEvent18(_CKVEVT_CIVIL_WAR_SPLIT_, *C(kSplitting)->GetObjectId());
    split->SetU32(14, 200);
    C(kSplitting)->stockpile[kResourceOil] = 8.0f;
    RouteEventNow(split);
    EXPECT_FLOAT_EQ(C(kSplitting)->stockpile[kResourceOil], 8.0f);
}

// --- Port takeover ---

constexpr uint32_t kHolder = 1;  // controls the port
constexpr uint32_t kTaker = 2;
constexpr uint32_t kFriend = 3;
constexpr uint32_t kEnemy = 4;
constexpr uint32_t kNeutral = 5;
constexpr uint32_t kVariant = 6;  // at war with the taker, a variant of one regular country with it

// CanMoveTo gives a fixed answer, so leaving does not depend on the test map. Sailing out shows as
// a mission order, which is counted and swallowed, so the ship does not really move.
struct CPortShip : CNavalUnit {
    CPortShip(CCountry* owner, bool mayLeave) : CNavalUnit(owner), leave(mayLeave) {}
    bool CanMoveTo(CProvince*) const override { return leave; }
    int32_t HandleEvent(CKVEvent* event) override
    {
        if (event->GetType() == _CKVEVT_SET_MISSION_)
            ++missions;
        return 3;
    }
    bool leave;
    int missions = 0;
};

class PortTakeoverTest : public ::testing::Test {
protected:
    // The strait rows use sea zone 2453, so the map has to reach beyond that number.
    static constexpr uint32_t kProvinces = 2460;
    void SetUp() override
    {
        ResetObjectRegistries(CObjectId(), 0);
        provinces = qvtest::InstallTestProvinces(kProvinces);
        for (uint32_t i = 1; i <= 6; ++i) {
            CountryTable[i] = new CCivilTraceCountry(i);
            CountryList.AddTail(CountryTable[i]);
        }
        ResetCountryControllerKinds();
        // The taker is first put at war with everyone but its friend; the Peace calls below then
        // take out the neutral and the holder, so they must follow this loop. Countries 4 and 6
        // remain enemies.
        for (uint32_t i = 1; i <= 6; ++i)
            if (i != kTaker && i != kFriend)
                War(kTaker, i);
        CountryTable[kTaker]->GetDiplomacy()->GetRelation(kFriend)->allied = 1;
        CountryTable[kFriend]->GetDiplomacy()->GetRelation(kTaker)->allied = 1;
        Peace(kTaker, kNeutral);
        Peace(kTaker, kHolder);
        CountryTable[kVariant]->regular_id = kTaker;
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(0, 0, 0, 1940);
        gCivilHeard.clear();
    }
    void TearDown() override
    {
        Scheduler.DeleteAll();
        for (CProvince* p : ports) {
            // The holder refers to the ships, so it goes before them, and the pointer is cleared
            // so that removing the provinces finds no dead holder.
            delete p->port_units;
            p->port_units = nullptr;
        }
        ports.clear();
        for (CUnit* u : ships) {
            // An army aboard is also in `cargo`, so it is taken off the ship first and deleted by
            // that loop alone.
            if (auto* fleet = dynamic_cast<CNavalUnit*>(u))
                fleet->carriedLand.RemoveAll();
            delete u;
        }
        ships.clear();
        for (CUnit* u : cargo)
            delete u;
        cargo.clear();
        CountryList.RemoveAll();
        qvtest::RemoveTestWorld(provinces, kProvinces);
        // The constants are global; the modLevel3 set by one test would otherwise change the
        // sinking credit in the next.
        GameConstants = CGameConstants();
        delete GameTimer;
        GameTimer = nullptr;
        FreeObjectRegistries();
        ResetCountryControllerKinds();
    }
    static void War(uint32_t a, uint32_t b)
    {
        CountryTable[a]->GetDiplomacy()->GetRelation(b)->at_war = 1;
        CountryTable[b]->GetDiplomacy()->GetRelation(a)->at_war = 1;
    }
    static void Peace(uint32_t a, uint32_t b)
    {
        CountryTable[a]->GetDiplomacy()->GetRelation(b)->at_war = 0;
        CountryTable[b]->GetDiplomacy()->GetRelation(a)->at_war = 0;
    }
    CProvince* Port(uint32_t id, int32_t seaZone)
    {
        CProvince* p = &provinces[id];
        p->owner = p->controller = CountryTable[kHolder];
        p->port_units = new CPortUnitHolder(seaZone);
        ports.push_back(p);
        return p;
    }
    // Ships are dealt with in the order they join the port. The ship is not entered in its owner's
    // unit list.
    CPortShip* Ship(CProvince* port, uint32_t owner, int divisions, bool mayLeave)
    {
        auto* ship = new CPortShip(CountryTable[owner], mayLeave);
        ship->SetId(NewDynamicId());
        for (int i = 0; i < divisions; ++i)
            ship->divisions.AddTail(new CDivision);
        port->port_units->AddUnit(ship);
        ships.push_back(ship);
        return ship;
    }
    void Takeover(const CProvince* port)
    {
        auto* event = new CKVEvent24G(_CKVEVT_PORT_TAKEOVER_, CObjectId(kKindCountry, kHolder));
        event->SetU32(14, port->identifier);
        event->SetU32(18, kTaker);
        RouteEventNow(event);
    }
    CProvince* provinces = nullptr;
    std::vector<CProvince*> ports;
    std::vector<CUnit*> ships;
    std::vector<CUnit*> cargo;
};

TEST_F(PortTakeoverTest, EachShipInATakenPortStaysSailsOutIsCapturedOrSunk)
{
    enum Fate { kStays, kSailsOut, kCaptured, kSunk };
    struct Row {
        const char* what;
        uint32_t owner;
        int divisions;
        bool mayLeave;
        // The remainder by 100 that the first draw of the takeover has to give; a seed is searched
        // for it.
        int r;  // -1: no draw
        bool armyAboard;
        uint32_t port;
        int32_t seaZone;
        Fate fate;
    };
    // With two divisions V is r + 10: r = 2 gives 12, below 15, and the enemy is sunk; r = 20
    // gives 30 and it sails out. A variant sails out even at 12, and is captured where an enemy
    // would be sunk for want of a way out. The last row keeps the war with the holder and changes
    // only the sea zone, so the pair 900 and 2453 is what closes the way.
    const Row rows[] = {
        {"a friend of the taker", kFriend, 2, true, -1, false, 3, 7, kStays},
        {"not at war and free to leave", kHolder, 2, true, -1, false, 3, 7, kSailsOut},
        {"not at war and unable to leave", kNeutral, 2, false, -1, false, 3, 7, kStays},
        {"V = 12 at war, free to leave", kEnemy, 2, true, 2, false, 3, 7, kSunk},
        {"r = 20 at war, free to leave", kEnemy, 2, true, 20, false, 3, 7, kSailsOut},
        {"one division, r = 3, no army aboard", kEnemy, 1, true, 3, false, 3, 7, kCaptured},
        {"one division, r = 3, an army aboard", kEnemy, 1, true, 3, true, 3, 7, kSunk},
        {"a variant of the taker unable to leave", kVariant, 3, false, 50, false, 3, 7, kCaptured},
        {"a variant free to leave, V below 15", kVariant, 2, true, 2, false, 3, 7, kSailsOut},
        {"an enemy unable to leave", kEnemy, 3, false, 50, false, 3, 7, kSunk},
        {"the strait 900/2453 held by a country not friendly with the taker", kEnemy, 3, true, 50, false, 900, 2453,
         kSunk},
        {"the same strait pair for a variant", kVariant, 3, true, 50, false, 900, 2453, kCaptured},
        {"another sea zone before 900", kEnemy, 3, true, 50, false, 900, 7, kSailsOut},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        if (row.port == 900)
            War(kTaker, kHolder);  // the holder is then not friendly with the taker
        CProvince* port = Port(row.port, row.seaZone);
        CPortShip* ship = Ship(port, row.owner, row.divisions, row.mayLeave);
        if (row.armyAboard) {
            auto* army = new CLandUnit(CountryTable[row.owner]);
            ship->carriedLand.AddTail(army);
            cargo.push_back(army);
        }
        const uint32_t seed = row.r >= 0 ? CivilSeedFor(row.r, 100) : 31u;
        plat::SeedRandom(seed);
        Takeover(port);
        Scheduler.RunDue();
        if (row.r < 0) {
            EXPECT_EQ(plat::RandomState(), seed);
        } else {
            EXPECT_NE(plat::RandomState(), seed);
        }

        const std::vector<CCivilHeard> captured = CivilHeardOf(_CKVEVT_SWITCH_ALLEGIANCE_);
        const std::vector<CCivilHeard> sunk = CivilHeardOf(_CKVEVT_UNITDELETE_);
        // A ship that stays is shown by absence: no mission, no switch and no removal.
        EXPECT_EQ(ship->missions, row.fate == kSailsOut ? 1 : 0);
        ASSERT_EQ(captured.size(), row.fate == kCaptured ? 1u : 0u);
        ASSERT_EQ(sunk.size(), row.fate == kSunk ? 1u : 0u);
        if (row.fate == kCaptured) {
            EXPECT_EQ(captured[0].receiver, kTaker);
        }
        if (row.fate == kSunk) {
            EXPECT_EQ(sunk[0].receiver, row.owner);
            EXPECT_EQ(sunk[0].value, 0u);  // no destruction credit below mod 7 = 3
        }
    }
}

TEST_F(PortTakeoverTest, DrawsGoInPortOrderAndEmptyShipsAreQueued)
{
    CProvince* port = Port(3, 7);
    // The empty ship stands first in the port but must not draw; otherwise the next ship would get
    // the second number and the seed would not fit.
    CPortShip* empty = Ship(port, kEnemy, 0, true);
    CPortShip* first = Ship(port, kEnemy, 2, true);
    CPortShip* second = Ship(port, kEnemy, 2, true);
    GameConstants.modLevel3 = 1;
    // r = 2 for the first (V = 12: sunk), the second's draw follows from the same generator.
    const uint32_t seed = CivilSeedFor(2, 100);
    plat::CSharedRandom replica(seed);
    replica.Next();
    const int secondR = replica.Next() % 100;
    plat::SeedRandom(seed);
    Takeover(port);

    // The sinking goes at once; the empty ship's removal waits in the queue.
    std::vector<CCivilHeard> sunk = CivilHeardOf(_CKVEVT_UNITDELETE_);
    // The second ship may be sunk as well, depending on its draw, so the front entry is checked
    // and not the count.
    ASSERT_FALSE(sunk.empty());
    EXPECT_EQ(sunk[0].object, first->GetId());
    EXPECT_EQ(sunk[0].value, kTaker);  // the destruction credit names the taker
    Scheduler.RunDue();
    sunk = CivilHeardOf(_CKVEVT_UNITDELETE_);
    EXPECT_EQ(sunk.back().object, empty->GetId());
    EXPECT_EQ(sunk.back().value, 0u);
    // Its two divisions add 10: a remainder of 4 gives 14 and sinks it, 5 gives 15 and it sails
    // out.
    const bool secondSunk = secondR + 10 < 15;
    EXPECT_EQ(second->missions, secondSunk ? 0 : 1);
}

TEST_F(PortTakeoverTest, APortNotHeldByTheCountryOrWithoutATakerDoesNothing)
{
    CProvince* port = Port(3, 7);
    Ship(port, kEnemy, 2, true);
    plat::SeedRandom(5);
    port->controller = CountryTable[kNeutral];
    Takeover(port);
    // Control is given back so that the next refusal rests on the absent country 99 alone. The
    // third event has a valid taker but a province beyond the map.
    port->controller = CountryTable[kHolder];
    auto* event = new CKVEvent24G(_CKVEVT_PORT_TAKEOVER_, CObjectId(kKindCountry, kHolder));
    event->SetU32(14, 3);
    event->SetU32(18, 99);  // no country
    RouteEventNow(event);
    auto* offMap = new CKVEvent24G(_CKVEVT_PORT_TAKEOVER_, CObjectId(kKindCountry, kHolder));
    offMap->SetU32(14, 999999);
    offMap->SetU32(18, kTaker);
    RouteEventNow(offMap);
    Scheduler.RunDue();
    EXPECT_TRUE(gCivilHeard.empty());
    EXPECT_EQ(plat::RandomState(), 5u);
}

TEST_F(PortTakeoverTest, ANuclearStrikeIsRecordedEvenWithoutItsCountries)
{
    // The list is global and the fixture does not clear it, so the test empties it before and
    // after.
    GlobalData.nuked.RemoveAll();
    auto* event = new CCatalogueEvent(_CKVEVT_COUNTRY_NUKED_, CObjectId(kKindCountry, kTaker));
    event->SetU32(14, kTaker);
    event->SetU32(18, 250);  // nobody there: recorded all the same, no message
    event->SetU32(22, 12);
    event->SetDate(26, CGameDate(0, 4, 5, 1945));
    RouteEventNow(event);
    ASSERT_EQ(GlobalData.nuked.GetCount(), 1);
    const NukedRecord& r = GlobalData.nuked.GetHeadValue();
    EXPECT_EQ(r.firstCountry, kTaker);
    EXPECT_EQ(r.secondCountry, 250u);
    EXPECT_EQ(r.province, 12u);
    EXPECT_EQ(r.date.month, 5);
    GlobalData.nuked.RemoveAll();
}

// --- Who may send the country events of this round over the network ---

TEST(CountryEventIntake, HostOnlyAndLeaderRows)
{
    // A pool division changes country only in the host's civil war (340).
    for (int type : {142, 161, 338, 339, 340, 394, 509, 511, 512, 516})
        EXPECT_EQ(kEventCatalogue[type].sender, EventSender::Host) << type;
    // The player's own orders: the player leading the receiving country (the upgrade path is set in the
    // division window, so it stays the player's).
    for (int type : {88, 102, 103, 105, 442, 510})
        EXPECT_EQ(kEventCatalogue[type].sender, EventSender::Addressee) << type;
    EXPECT_EQ(kEventCatalogue[58].sender, EventSender::AddressedOrder);
}

// A rename addressed to a country: only its own player (or the host) may send it.
TEST(CountryEventIntake, ARenamedCountryIsItsPlayersToRename)
{
    ResetObjectRegistries(CObjectId(), 0);
    CCatalogueEvent rename(_CKVEVT_RENAME_OBJECT_, CObjectId(kKindCountry, 5));
    const CNetworkEvent form(rename);
    for (int32_t sender : {5, 6, -1}) {
        // A refusal is a null pointer, and an accepted event belongs to the caller. The same form
        // is read again for each sender.
        CKVEvent* taken = CreateEventFromNetwork(form, CNetworkSender{false, sender});
        EXPECT_EQ(taken != nullptr, sender == 5) << sender;
        delete taken;
    }
    // The host is accepted with -1, the country number refused above for an ordinary sender.
    CKVEvent* fromHost = CreateEventFromNetwork(form, CNetworkSender{true, -1});
    EXPECT_NE(fromHost, nullptr);
    delete fromHost;
    FreeObjectRegistries();
}

}  // namespace
