// The wholesale strength events: strength raised or cut with manpower, divisions demobilised in
// value order, strength caps with their refund and production re-costing, upgrade paths, and a
// client that leaves the choices to the host.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "country/Country.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "net/DirectPlaySession.h"
#include "units/Development.h"
#include "units/DivisionModel.h"
#include "units/SmallWorldFixture.h"

namespace {

// The recorder reads the same offsets from every event, whatever its type, so a field has meaning
// only if that event type stores such a value there. A kill event, for example, has the division's
// id at 14 and the manpower flag at 26.
struct CRoutedEvent {
    uint16_t type;
    CObjectId receiver;
    CObjectId id14;
    float f14;
    float f18;
    uint8_t u26;
};
// The list is global because the observer is a plain function without a test object. SetUp empties
// it before recording starts.
std::vector<CRoutedEvent> gRouted;
void RecordStrengthEvent(const CKVEvent& e)
{
    gRouted.push_back({e.GetType(), e.GetReceiver(), e.GetId(14), e.GetF32(14), e.GetF32(18), e.GetU8(26)});
}
// The order of sending is kept, which the demobilisation test relies on.
std::vector<CRoutedEvent> RoutedOfType(uint16_t type)
{
    std::vector<CRoutedEvent> out;
    for (const CRoutedEvent& e : gRouted)
        if (e.type == type)
            out.push_back(e);
    return out;
}

// Reports success without sending, so a test can pose as a network client with no connection.
struct CClientSession : CDirectPlaySession {
    bool SendToAll(uint16_t, const uint8_t*) override { return true; }
};

// Gives country 1 three division types with one model each and records the events routed while a
// test runs. The tests call the country's handlers directly with events built here, then compare
// its fields and the recorded events.
class DivisionStrengthTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        savedTypeCount = DivisionTypeCount;
        for (int i = 0; i < 3; ++i)
            savedBase[i] = DivisionBaseTypes[i];
        // Type 0 land, 1 air, 2 naval.
        DivisionTypeCount = 3;
        DivisionBaseTypes[0] = 0;
        DivisionBaseTypes[1] = 14;
        DivisionBaseTypes[2] = 21;
        for (int t = 0; t < 3; ++t) {
            auto* record = new LandDivision;
            record->type = t;
            // A land division at 100 strength costs 3 manpower, so one point of strength is worth
            // 0.03 in the expected pools below.
            record->manpower = t == 0 ? 3.0f : 1.0f;
            record->cost = 10.0f;
            record->build_time = 2;
            DivisionModels[t].AddTail(record);
        }
        // Only type 0 gets a model in the country's own list. Type 1 has a record in the database
        // but none here, which the test of a type without listed models depends on.
        C()->division_models[0].AddTail(0);
        C()->manpower = 10.0f;
        gRouted.clear();
        RouteObserver = RecordStrengthEvent;
    }
    void TearDown() override
    {
        // The observer is removed first, so events that run during the clean-up are not recorded.
        // The session pointer is cleared before the scheduler runs, since it may refer to a test's
        // local object.
        RouteObserver = nullptr;
        DirectPlaySession = nullptr;
        Scheduler.RunDue();
        Scheduler.DeleteAll();
        // The model records were allocated in SetUp, so they are deleted one by one before the
        // list is emptied.
        for (int t = 0; t < 3; ++t) {
            for (auto* n = DivisionModels[t].head; n; n = n->next)
                delete n->value;
            DivisionModels[t].RemoveAll();
            DivisionBaseTypes[t] = savedBase[t];
        }
        DivisionTypeCount = savedTypeCount;
        SmallWorldFixture::TearDown();
    }
    static CCountry* C() { return CountryTable[1]; }
    CLandUnit* Army(uint32_t province = 1)
    {
        const CObjectId unitId = NewDynamicId();
        return C()->CreateLandUnit(province, &unitId, CGameDate(0, 0, 0, 1940), nullptr, nullptr, "Army");
    }
    /** A division of the type in the unit, or in the pool without one. */
    static CDivision* Division(CUnit* unit, int32_t type, float strength = 100.0f, float experience = 0.0f)
    {
        // The same class serves for all three types. The flags set below tell land, air and naval
        // divisions apart.
        auto* d = new CLandDivision;
        d->type = type;
        d->base_type = DivisionBaseTypes[type];
        d->flags[kFlagLand] = d->flags[kFlagAir] = d->flags[kFlagNaval] = 0;
        d->flags[type == 0 ? kFlagLand : type == 1 ? kFlagAir : kFlagNaval] = 1;
        d->strength = strength;
        d->experience = experience;
        // Current and default organisation differ on purpose: a factor of 0.5 gives 20 if applied
        // to the current 40 and 30 if applied to the default 60.
        d->organisation = 40.0f;
        d->default_organisation = 60.0f;
        d->owner = C();
        d->SetId(NewDynamicId());
        if (unit) {
            // Membership has two sides, the unit's list and the division's pointer back to the
            // unit, and both must be set.
            unit->divisions.AddTail(d);
            d->unit = unit;
        } else {
            C()->division_pool.AddTail(d);
        }
        return d;
    }
    // The selector is a division type when it is 0 or more. Of the negative values used here, -2
    // picks land, -3 air and -4 naval divisions. The amount is a fraction, so 0.5 means 50 points
    // of strength.
    static std::unique_ptr<CCatalogueEvent> StrengthEvent(float amount, float organisation, int32_t selector, bool manpower,
                                         bool absolute)
    {
        auto e = std::make_unique<CCatalogueEvent>(_CKVEVT_DIVISION_STRENGTH_, *C()->GetObjectId());
        e->SetF32(14, amount);
        e->SetF32(18, organisation);
        e->SetI32(22, selector);
        e->SetU8(26, manpower ? 1 : 0);
        e->SetU8(27, absolute ? 1 : 0);
        return e;
    }
    // A negative count is the number of divisions to remove, and any other count is the number to
    // keep. With eight divisions, -3 and 5 both remove three, while 8 and 10 remove none.
    static std::unique_ptr<CCatalogueEvent> DemobiliseEvent(int32_t selector, bool fromWeakest, bool keepManpower, int32_t count)
    {
        auto e = std::make_unique<CCatalogueEvent>(_CKVEVT_DEMOBILIZE_, *C()->GetObjectId());
        e->SetI32(14, selector);
        e->SetU8(18, fromWeakest ? 1 : 0);
        e->SetU8(19, keepManpower ? 1 : 0);
        e->SetI32(20, count);
        return e;
    }
    // With the set flag the value replaces the maximum, without it the value is added to it. The
    // apply flag decides whether the country's stored cap changes too. Divisions already in the
    // field are adjusted either way.
    static std::unique_ptr<CCatalogueEvent> CapEvent(int32_t selector, bool set, bool apply, float value)
    {
        auto e = std::make_unique<CCatalogueEvent>(_CKVEVT_STRENGTH_CAP_, *C()->GetObjectId());
        e->SetI32(14, selector);
        e->SetU8(18, set ? 1 : 0);
        e->SetU8(19, apply ? 1 : 0);
        e->SetF32(20, value);
        return e;
    }
    int32_t savedTypeCount = 0;
    int32_t savedBase[3] = {};
};

TEST_F(DivisionStrengthTest, StrengthChangesFollowTheAmountThePoolAndTheMode)
{
    struct Case {
        const char* name;
        float amount, organisationFactor;
        int32_t selector;
        bool manpower, absolute;
        float strength, maxStrength, pool;
        float wantStrength, wantPool, wantOrganisation;
    };
    // A gain of 0.1 would lift 95 to 105 but stops at 100, and those 5 points cost 0.15. With 0.06
    // in the pool only 0.06 / 0.03 = 2 points can be paid, giving 97. A loss of 20 points returns
    // 0.6. Relative changes scale the current organisation, absolute ones the default, where a
    // factor of 2 still ends at 60.
    const Case cases[] = {
        {"gain paid by the pool", 0.1f, 1.0f, 0, true, false, 95.0f, 100.0f, 10.0f, 100.0f, 9.85f, 40.0f},
        {"gain cut to what the pool pays", 0.1f, 1.0f, 0, true, false, 95.0f, 100.0f, 0.06f, 97.0f, 0.0f, 40.0f},
        {"absolute half with half organisation", 0.5f, 0.5f, -2, false, true, 80.0f, 100.0f, 10.0f, 50.0f, 10.0f,
         30.0f},
        {"absolute half above a lower maximum", 0.5f, 0.5f, -1, false, true, 30.0f, 40.0f, 10.0f, 40.0f, 10.0f,
         30.0f},
        {"absolute target below 1 is raised to 1", 0.004f, 2.0f, 0, false, true, 80.0f, 100.0f, 10.0f, 1.0f, 10.0f,
         60.0f},
        {"absolute with no organisation factor", 0.5f, 0.0f, 0, false, true, 80.0f, 100.0f, 10.0f, 50.0f, 10.0f,
         0.0f},
        {"loss returns manpower", -0.2f, 1.0f, 0, true, false, 100.0f, 100.0f, 1.0f, 80.0f, 1.6f, 40.0f},
        {"loss takes organisation by its share", -0.5f, 0.5f, 0, false, false, 100.0f, 100.0f, 1.0f, 50.0f, 1.0f,
         20.0f},
        {"a free gain is never cut", 0.1f, 1.0f, 0, false, false, 50.0f, 100.0f, 0.0f, 60.0f, 0.0f, 40.0f},
        {"the air selector leaves land alone", 0.5f, 1.0f, -3, true, true, 80.0f, 100.0f, 10.0f, 80.0f, 10.0f,
         40.0f},
        {"the naval selector leaves land alone", 0.5f, 1.0f, -4, true, true, 80.0f, 100.0f, 10.0f, 80.0f, 10.0f,
         40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLandUnit* army = Army();
        CDivision* d = Division(army, 0, c.strength);
        d->max_strength = c.maxStrength;
        C()->manpower = c.pool;
        auto e = StrengthEvent(c.amount, c.organisationFactor, c.selector, c.manpower, c.absolute);
        EXPECT_EQ(C()->OnDivisionStrength(e.get()), 0);
        EXPECT_NEAR(d->strength, c.wantStrength, 1e-4f);
        EXPECT_NEAR(C()->manpower, c.wantPool, 1e-5f);
        EXPECT_NEAR(d->organisation, c.wantOrganisation, 1e-4f);
        // The division is taken out before the next case, so the next event finds just the one
        // division it is meant to change.
        army->divisions.Remove(d);
        delete d;
    }
}

TEST_F(DivisionStrengthTest, AbsoluteZeroRemovesTheSelectedDivisionsAndDisbandsUnitsLeftEmpty)
{
    CLandUnit* emptied = Army();
    CDivision* a = Division(emptied, 0);
    CDivision* b = Division(emptied, 0);
    CLandUnit* kept = Army();
    Division(kept, 1);
    // The ids are copied now because the event removes the divisions, and their objects should not
    // be read afterwards.
    const CObjectId first = a->GetId(), second = b->GetId();
    // Exactly 0 removes divisions, unlike the 0.004 of the earlier table, which leaves them at
    // strength 1. The selector -2 spares the air division in the second army.
    auto e = StrengthEvent(0.0f, 1.0f, -2, true, true);
    gRouted.clear();
    EXPECT_EQ(C()->OnDivisionStrength(e.get()), 0);
    std::vector<uint16_t> types;
    for (const CRoutedEvent& r : gRouted)
        types.push_back(r.type);
    // The unit is disbanded after the last of its divisions has been removed, not in between. The
    // check is fatal because the entries are indexed next.
    ASSERT_EQ(types, (std::vector<uint16_t>{_CKVEVT_KILL_DIVISION_, _CKVEVT_KILL_DIVISION_, _CKVEVT_DISBAND_UNIT_}));
    EXPECT_EQ(gRouted[0].id14, first);
    EXPECT_EQ(gRouted[0].u26, 1);  // the manpower flag
    EXPECT_EQ(gRouted[1].id14, second);
    EXPECT_EQ(gRouted[2].id14, emptied->GetId());
    EXPECT_TRUE(emptied->divisions.IsEmpty());
    EXPECT_EQ(kept->divisions.GetCount(), 1);
}

TEST_F(DivisionStrengthTest, StrengthPriorityIsDescendingAndEqualKeysKeepTheirArrivalOrder)
{
    CLandUnit* army = Army();
    CDivision* first = Division(army, 0);
    CDivision* second = Division(army, 0);
    CDivision* seasoned = Division(army, 0, 100.0f, 5.0f);
    CDivision* air = Division(army, 1);
    CDivision* pooled = Division(nullptr, 0);
    pooled->flags[kFlagPrioritized] = 1;
    std::vector<CCountry::RankedDivision> list;
    // The air division goes in between the two equal land divisions, so the list must place the
    // second one ahead of it but behind the first.
    for (CDivision* d : {first, air, second, seasoned, pooled})
        C()->InsertByStrengthPriority(d, list);
    std::vector<CDivision*> order;
    for (const auto& entry : list)
        order.push_back(entry.division);
    EXPECT_EQ(order, (std::vector<CDivision*>{pooled, seasoned, first, second, air}));
    // Both ends of the list have strength 100 and no experience, so neither value explains the gap
    // of 1100 between their keys.
    EXPECT_FLOAT_EQ(list[0].key, 1210.0f);
    EXPECT_FLOAT_EQ(list[4].key, 110.0f);
}

TEST_F(DivisionStrengthTest, DemobilisationRemovesByValueFromEitherEnd)
{
    struct Case {
        int32_t count;
        bool fromWeakest;
        std::vector<float> removed;  // the experience of each division removed, in order
    };
    const Case cases[] = {
        {-3, false, {70.0f, 60.0f, 50.0f}},
        {-3, true, {0.0f, 10.0f, 20.0f}},
        {5, false, {70.0f, 60.0f, 50.0f}},
        {10, false, {}},
        {8, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count * 10 + c.fromWeakest);
        gRouted.clear();
        // Ids and experience are kept in parallel lists, so a kill event can be matched to its
        // division without touching an object that may be gone.
        std::vector<CObjectId> ids;
        std::vector<float> experience;
        // The divisions differ in experience alone, from 0 to 70, so experience decides their
        // order of value.
        for (int i = 0; i < 8; ++i) {
            CDivision* d = Division(nullptr, 0, 100.0f, float(i * 10));
            ids.push_back(d->GetId());
            experience.push_back(d->experience);
        }
        C()->manpower = 4.0f;
        auto e = DemobiliseEvent(-1, c.fromWeakest, false, c.count);
        EXPECT_EQ(C()->OnDemobilize(e.get()), 0);
        std::vector<float> removed;
        for (const CRoutedEvent& r : RoutedOfType(_CKVEVT_KILL_DIVISION_)) {
            EXPECT_EQ(r.u26, 0);
            for (size_t i = 0; i < ids.size(); ++i)
                if (ids[i] == r.id14)
                    removed.push_back(experience[i]);
        }
        EXPECT_EQ(removed, c.removed);
        // With the keep-manpower flag clear the pool ends exactly where it began.
        EXPECT_FLOAT_EQ(C()->manpower, 4.0f);
        // A single event settles the manpower for the whole removal, however many divisions go,
        // and none is sent when nothing was removed.
        EXPECT_EQ(RoutedOfType(_CKVEVT_GAIN_MANPOWER_).size(), c.removed.empty() ? 0u : 1u);
        // The divisions that were kept are freed here, so the next case starts again with exactly
        // eight.
        for (auto* n = C()->division_pool.head; n; n = n->next)
            delete n->value;
        C()->division_pool.RemoveAll();
    }
}

TEST_F(DivisionStrengthTest, DemobilisationKeepingManpowerReturnsTheDivisionsManpower)
{
    for (int i = 0; i < 3; ++i)
        Division(nullptr, 0, 100.0f, float(i));
    C()->manpower = 1.0f;
    // Two of the three divisions go and each returns its full 3 manpower: 1 + 6 = 7. No separate
    // gain event is sent, so the return comes with the removals themselves.
    auto e = DemobiliseEvent(0, false, true, -2);
    C()->OnDemobilize(e.get());
    EXPECT_EQ(C()->division_pool.GetCount(), 1);
    EXPECT_TRUE(RoutedOfType(_CKVEVT_GAIN_MANPOWER_).empty());
    EXPECT_FLOAT_EQ(C()->manpower, 1.0f + 2 * 3.0f);
}

TEST_F(DivisionStrengthTest, StrengthCapsChangeMaximaRefundManpowerAndRecostOrders)
{
    struct Case {
        const char* name;
        bool set, apply;
        float value;
        float wantCap, wantStrength, wantMax, wantRefund;
    };
    // A maximum of 0.5 is raised to 1, so the division loses 99 points. Raising the cap to 120
    // lifts the maximum but leaves strength at 100, and there is nothing to refund.
    const Case cases[] = {
        {"set 0.5 gives 1.0", true, true, 0.5f, 1.0f, 1.0f, 1.0f, 99.0f * 0.03f},
        {"set 80 refunds 20 points", true, false, 80.0f, 100.0f, 80.0f, 80.0f, 20.0f * 0.03f},
        {"lower by 20 refunds 20 points", false, false, -20.0f, 100.0f, 80.0f, 80.0f, 20.0f * 0.03f},
        {"raise by 20 refunds nothing", false, true, 20.0f, 120.0f, 100.0f, 120.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gRouted.clear();
        // The cap is put back to 100 because a case with the apply flag leaves its own value
        // behind.
        C()->strength_cap[0] = 100.0f;
        C()->manpower = 5.0f;
        CLandUnit* army = Army();
        CDivision* d = Division(army, 0);
        auto e = CapEvent(-1, c.set, c.apply, c.value);
        EXPECT_EQ(C()->OnStrengthCap(e.get()), 0);
        EXPECT_FLOAT_EQ(C()->strength_cap[0], c.wantCap);
        EXPECT_FLOAT_EQ(C()->strength_cap[1], 100.0f);
        EXPECT_FLOAT_EQ(d->strength, c.wantStrength);
        EXPECT_FLOAT_EQ(d->max_strength, c.wantMax);
        EXPECT_NEAR(C()->manpower, 5.0f + c.wantRefund, 1e-5f);
        ASSERT_EQ(RoutedOfType(_CKVEVT_GAIN_MANPOWER_).size(), 1u);  // sent even for nothing
        army->divisions.Remove(d);
        delete d;
    }
}

TEST_F(DivisionStrengthTest, ApplyingCapsRecostsDivisionOrdersOfTheSelectedTypes)
{
    struct Case {
        float stored, cap, pool;
        uint8_t halted;
        float wantPool, wantStored;
        uint8_t wantHalted;
    };
    // X = cap x 3 x 0.01 for the type-0 model without brigades.
    const Case cases[] = {
        {5.0f, 50.0f, 1.0f, 0, 1.0f + 3.5f, 1.5f, 0},
        {0.5f, 200.0f, 1.0f, 0, 1.5f, 6.0f, 1},
        {0.5f, 200.0f, 9.0f, 0, 3.5f, 6.0f, 0},
        {5.0f, 50.0f, 1.0f, 1, 1.0f, 1.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored * 1000 + c.pool);
        auto* order = new CDivisionDevelopment;
        order->division_type = 0;
        order->manpower = c.stored;
        order->halted = c.halted;
        // An order of type 1 stands beside it to show that selector 0 leaves other types alone.
        auto* other = new CDivisionDevelopment;
        other->division_type = 1;
        other->manpower = 7.0f;
        C()->production_queue.AddTail(order);
        C()->production_queue.AddTail(other);
        C()->manpower = c.pool;
        auto e = CapEvent(0, true, true, c.cap);
        C()->OnStrengthCap(e.get());
        EXPECT_NEAR(C()->manpower, c.wantPool, 1e-5f);
        EXPECT_NEAR(order->manpower, c.wantStored, 1e-5f);
        EXPECT_EQ(order->halted, c.wantHalted);
        EXPECT_FLOAT_EQ(other->manpower, 7.0f);
        for (auto* n = C()->production_queue.head; n; n = n->next)
            delete n->value;
        C()->production_queue.RemoveAll();
    }
}

TEST_F(DivisionStrengthTest, ATypeWithoutListedModelsGivesAFiniteDemobilisationValue)
{
    CDivision* d = Division(nullptr, 1, 50.0f, 20.0f);
    d->model = 3;
    // The test means something only if the lookup of the latest model really finds none.
    ASSERT_EQ(C()->GetLatestDivisionModel(1), -1);
    std::vector<CCountry::RankedDivision> list;
    C()->InsertByDemobilisationValue(d, list, true);
    // Comparisons with NaN are false, so such a value could not be put in order. The expected sum
    // is 20 + 0.72 = 20.72.
    ASSERT_TRUE(std::isfinite(d->demobilisation_value));
    // B = 10 x 2; the model stands in for the latest one, so its ratio is 1.
    EXPECT_FLOAT_EQ(d->demobilisation_value, 20.0f + 20.0f * 0.01f * 2.0f * 1.2f * 1.5f);
}

TEST_F(DivisionStrengthTest, AClientSendsNothingButStillAppliesTheCaps)
{
    CClientSession session;
    session.isOpen = 1;
    // An open session that is not the host makes this machine a client.
    session.isHost = 0;
    DirectPlaySession = &session;
    CLandUnit* army = Army();
    CDivision* d = Division(army, 0, 80.0f);
    // On a host this event would remove the division, so its survival shows that the client left
    // the decision alone.
    auto strength = StrengthEvent(0.0f, 1.0f, -1, true, true);
    auto demobilise = DemobiliseEvent(-1, false, false, -1);
    auto cap = CapEvent(-1, true, true, 50.0f);
    gRouted.clear();
    EXPECT_EQ(C()->OnDivisionStrength(strength.get()), 0);
    EXPECT_EQ(C()->OnDemobilize(demobilise.get()), 0);
    EXPECT_EQ(C()->OnStrengthCap(cap.get()), 0);
    // The session is a local object, so the global pointer is cleared before it goes out of scope.
    DirectPlaySession = nullptr;
    EXPECT_TRUE(gRouted.empty());
    EXPECT_FLOAT_EQ(C()->strength_cap[0], 50.0f);
    // The cap of 50 is stored while the division stays at 80: the client updates the country's
    // caps and does not touch the divisions.
    EXPECT_FLOAT_EQ(d->strength, 80.0f);
    EXPECT_TRUE(army->divisions.Contains(d));
}

TEST_F(DivisionStrengthTest, AnUpgradePathChangeSetsThePathAndClearsTheProgress)
{
    CDivision* d = Division(nullptr, 0);
    d->upgrade_progress = 0.4f;
    CCatalogueEvent e(_CKVEVT_DIV_UPGRADE_PATH_CHANGE_, *C()->GetObjectId());
    // The division's id takes up the bytes from 14 to 19, so the next value starts at 20.
    e.SetId(14, d->GetId());
    e.SetI32(20, 2);
    e.SetI32(24, 3);
    e.SetF32(28, -0.75f);
    e.SetF32(32, 1.5f);
    e.SetU8(36, 1);
    EXPECT_EQ(C()->OnDivUpgradePathChange(&e), 0);
    // The path is stored as sent. Type 2 has a single model record here, yet model 3 is accepted,
    // and the negative cost factor is not limited to 0.
    EXPECT_EQ(d->upgrade_target_type, 2);
    EXPECT_EQ(d->upgrade_target_model, 3);
    EXPECT_EQ(d->upgrade_cost_factor, -0.75f);
    EXPECT_EQ(d->upgrade_time_factor, 1.5f);
    EXPECT_EQ(d->flags[kFlagUpgradeBoost], 1);
    EXPECT_FLOAT_EQ(d->upgrade_progress, 0.0f);
    // An id naming nothing changes nothing.
    e.SetId(14, NewDynamicId());
    // An unknown id is no error for the caller: the handler still returns 0.
    EXPECT_EQ(C()->OnDivUpgradePathChange(&e), 0);
}

}  // namespace
