// The convoy events: a convoy opened with its goods, closed into the pools, and ship divisions
// turned into pool ships.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "country/Country.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/Scheduler.h"
#include "map/Convoy.h"
#include "units/SmallWorldFixture.h"

namespace {

// The scheduler is given a plain function, which cannot carry state, so the findings go into
// globals. The two vectors run in parallel: entry i of both describes the same event. They outlive
// a test, so SetUp clears them.
std::vector<CObjectId> gQueuedDeletes;
std::vector<uint8_t> gQueuedDeleteNetwork;
// The type is checked before the id is read, since offset 14 holds the unit's id only in this kind
// of event.
void NoteUnitDelete(CKVEvent* event)
{
    if (event->GetType() == _CKVEVT_UNITDELETE_) {
        gQueuedDeletes.push_back(event->GetId(14));
        gQueuedDeleteNetwork.push_back(event->network);
    }
}

// The tests call the country's handlers directly with hand-built events. The handlers return 3 for
// refused events as well as accepted ones, so the result alone proves nothing and the tests look
// at the pools, the convoy list and the object lookup.
class ConvoyEventsTest : public qvtest::SmallWorldFixture {
protected:
    void SetUp() override
    {
        SmallWorldFixture::SetUp();
        gQueuedDeletes.clear();
        gQueuedDeleteNetwork.clear();
        // The four values differ so that a mixed-up index shows: 74 gives the transports for base
        // type 30, and 75, 76 and 77 give the escorts for types 25, 22 and 27.
        GameConstants.economy.integer[74] = 5;
        GameConstants.economy.integer[75] = 2;
        GameConstants.economy.integer[76] = 3;
        GameConstants.economy.integer[77] = 4;
    }
    void TearDown() override
    {
        // A test may leave a queued deletion that names one of this world's units, so the queue is
        // emptied before the world is taken down.
        Scheduler.DeleteAll();
        SmallWorldFixture::TearDown();
    }
    CCountry* C(uint32_t id) { return CountryTable[id]; }

    // The offsets must match what the handler reads: convoy id at 14, 3 escorts at 20, 12
    // transports at 24, provinces at 28 and 32, supply flag at 36, countries at 38 and 42. The
    // flag is one byte, but the next field starts two bytes later.
    static std::unique_ptr<CKVEvent46> CreateEvent(const CObjectId& convoy, uint32_t from, uint32_t to, uint8_t supply,
                                  uint32_t fromCountry = 1, uint32_t toCountry = 1)
    {
        auto e = std::make_unique<CKVEvent46>(_CKVEVT_CREATE_CONVOY_, CObjectId(kKindCountry, 1));
        e->SetId(14, convoy);
        e->SetU32(20, 3);
        e->SetU32(24, 12);
        e->SetU32(28, from);
        e->SetU32(32, to);
        e->SetU8(36, supply);
        e->SetU32(38, fromCountry);
        e->SetU32(42, toCountry);
        return e;
    }
    CNavalUnit* Fleet()
    {
        const CObjectId fleetId = NewDynamicId();
        return C(1)->CreateNavalUnit(4, &fleetId, CGameDate(), nullptr, nullptr, "");
    }
    // A ship with a fleet is linked both ways, through the fleet's list and through its own unit
    // pointer. Without a fleet no list holds it, and the test that made it must delete it.
    static CDivision* Ship(CUnit* fleet, int32_t baseType)
    {
        auto* d = new CNavalDivision;
        d->base_type = baseType;
        d->SetId(NewDynamicId());
        if (fleet) {
            fleet->divisions.AddTail(d);
            d->unit = fleet;
        }
        return d;
    }
    static int32_t SendToConvoys(CCountry* c, const CDivision* d)
    {
        // The event is addressed to country 1 whichever country is passed. The handler is called
        // directly, so c is the one that acts.
        CKVEvent20B e(_CKVEVT_SEND_TO_CONVOYS_, CObjectId(kKindCountry, 1));
        e.SetId(14, d->GetId());
        return c->OnSendToConvoys(&e);
    }
};

TEST_F(ConvoyEventsTest, ANewConvoyCarriesItsGoodsByTheSupplyFlag)
{
    struct Case {
        uint8_t supply;
        uint8_t oil, rare, metal, supplies, energy;
    };
    // Flag 0 loads oil, rare materials, metal and energy; flag 1 loads oil and supplies only. Oil
    // travels in both.
    for (const Case& c : {Case{0, 1, 1, 1, 0, 1}, Case{1, 1, 0, 0, 1, 0}}) {
        SCOPED_TRACE(int(c.supply));
        const CObjectId id = NewDynamicId();
        auto e = CreateEvent(id, 1, 6, c.supply, 1, 2);
        EXPECT_EQ(C(1)->OnCreateConvoy(e.get()), 3);
        // A new convoy is appended, so in the second round the tail is the new one and the first
        // round's convoy stays before it.
        ASSERT_NE(C(1)->convoys.tail, nullptr);
        CConvoy* convoy = C(1)->convoys.tail->value;
        EXPECT_EQ(convoy->CDynamicReceiver::GetId(), id);
        EXPECT_EQ(convoy->start_province, 1);
        EXPECT_EQ(convoy->end_province, 6);
        EXPECT_EQ(convoy->escorts, 3);
        EXPECT_EQ(convoy->transports, 12);
        EXPECT_EQ(convoy->from_country, 1u);
        EXPECT_EQ(convoy->to_country, 2u);
        EXPECT_EQ(convoy->carry_oil, c.oil);
        EXPECT_EQ(convoy->carry_rare_materials, c.rare);
        EXPECT_EQ(convoy->carry_metal, c.metal);
        EXPECT_EQ(convoy->carry_supplies, c.supplies);
        EXPECT_EQ(convoy->carry_energy, c.energy);
    }
    // Opening a convoy takes no ships from the pools.
    EXPECT_FLOAT_EQ(C(1)->transport_pool, 0.0f);
    EXPECT_FLOAT_EQ(C(1)->escort_pool, 0.0f);
}

TEST_F(ConvoyEventsTest, AConvoyOffTheMapOrBetweenUnknownCountriesIsNeverMade)
{
    struct Case {
        uint32_t from, to, fromCountry, toCountry;
    };
    // Each case breaks one field. The limits themselves are tried with kProvinces and 344, the
    // first values outside. 70000 would wrap to 4464 if cut to 16 bits, and 0xFFFFFFFF would
    // become -1 if read as signed and pass a check of the upper bound alone.
    for (const Case& c : {Case{kProvinces, 1, 1, 1}, Case{1, 70000, 1, 1}, Case{1, 6, 344, 1}, Case{1, 6, 1, 0xFFFFFFFFu}}) {
        SCOPED_TRACE(c.from * 1000 + c.to);
        auto e = CreateEvent(NewDynamicId(), c.from, c.to, 0, c.fromCountry, c.toCountry);
        EXPECT_EQ(C(1)->OnCreateConvoy(e.get()), 3);
        EXPECT_TRUE(C(1)->convoys.IsEmpty());
    }
    // Under the system receiver's id every result sent to the convoy would be broadcast back to
    // the server that sent it, without end.
    auto system = CreateEvent(kSystemReceiverId, 1, 6, 0, 1, 2);
    EXPECT_EQ(C(1)->OnCreateConvoy(system.get()), 3);
    EXPECT_TRUE(C(1)->convoys.IsEmpty());
    // The last province and country 343 are still inside.
    auto e = CreateEvent(NewDynamicId(), kProvinces - 1, 0, 0, 343, 343);
    C(1)->OnCreateConvoy(e.get());
    // The count of exactly one also confirms that none of the refused events left a convoy behind.
    EXPECT_EQ(C(1)->convoys.GetCount(), 1);
}

TEST_F(ConvoyEventsTest, CancellingAConvoyReturnsItsShipsToThePools)
{
    const CObjectId id = NewDynamicId();
    auto create = CreateEvent(id, 1, 6, 0);
    C(1)->OnCreateConvoy(create.get());
    // A pool that is not empty tells adding from overwriting: 1 + 12 transports gives 13.
    C(1)->transport_pool = 1.0f;

    CKVEvent24 cancel(_CKVEVT_CONVOY_CANCEL_, CObjectId(kKindCountry, 1));
    cancel.SetId(14, id);
    // Another country cannot close it into its own pools.
    EXPECT_EQ(C(2)->OnConvoyCancel(&cancel), 3);
    EXPECT_FLOAT_EQ(C(2)->transport_pool, 0.0f);
    EXPECT_EQ(C(1)->convoys.GetCount(), 1);

    EXPECT_EQ(C(1)->OnConvoyCancel(&cancel), 3);
    EXPECT_FLOAT_EQ(C(1)->transport_pool, 13.0f);
    EXPECT_FLOAT_EQ(C(1)->escort_pool, 3.0f);
    EXPECT_TRUE(C(1)->convoys.IsEmpty());
    // The convoy can no longer be found by its id, so nobody may keep a pointer to it beyond the
    // cancel.
    EXPECT_EQ(FindDynamicObject(id), nullptr);
    // Gone: a second cancel changes nothing.
    EXPECT_EQ(C(1)->OnConvoyCancel(&cancel), 3);
    EXPECT_FLOAT_EQ(C(1)->transport_pool, 13.0f);
}

TEST_F(ConvoyEventsTest, ShipDivisionsAddToThePoolsByBaseType)
{
    struct Case {
        int32_t baseType;
        float transports, escorts;
    };
    for (const Case& c : {Case{22, 0, 3}, Case{25, 0, 2}, Case{27, 0, 4}, Case{30, 5, 0}, Case{21, 0, 0}}) {
        SCOPED_TRACE(c.baseType);
        // The same country serves all cases, so the pools must start from zero each time.
        C(1)->transport_pool = C(1)->escort_pool = 0.0f;
        CNavalUnit* fleet = Fleet();
        // This second ship keeps the fleet from becoming empty, which would mark the fleet as
        // destroyed. Its own base type, 21, adds to neither pool.
        CDivision* keep = Ship(fleet, 21);
        // The id is kept instead of the pointer because the division no longer exists after the
        // call.
        const CObjectId sent = Ship(fleet, c.baseType)->GetId();
        EXPECT_EQ(SendToConvoys(C(1), static_cast<CDivision*>(FindDynamicObject(sent))), 3);
        EXPECT_FLOAT_EQ(C(1)->transport_pool, c.transports);
        EXPECT_FLOAT_EQ(C(1)->escort_pool, c.escorts);
        // The division is gone even when it added nothing; the fleet keeps its other ship.
        EXPECT_EQ(FindDynamicObject(sent), nullptr);
        ASSERT_EQ(fleet->divisions.GetCount(), 1);
        EXPECT_EQ(fleet->divisions.head->value, keep);
        EXPECT_EQ(fleet->destroyed, 0);
    }
    EXPECT_TRUE(gQueuedDeletes.empty());
}

TEST_F(ConvoyEventsTest, TheLastShipMarksTheFleetRemovedAndQueuesItsDeletionHereOnly)
{
    CNavalUnit* fleet = Fleet();
    CDivision* last = Ship(fleet, 30);
    EXPECT_EQ(SendToConvoys(C(1), last), 3);
    // The fleet is marked at once but its deletion is only queued, so the object can still be read
    // here.
    EXPECT_EQ(fleet->destroyed, 1);
    Scheduler.ForEach(NoteUnitDelete);
    ASSERT_EQ(gQueuedDeletes.size(), 1u);
    EXPECT_EQ(gQueuedDeletes[0], fleet->GetId());
    // A network flag of 0 keeps the deletion on this machine.
    EXPECT_EQ(gQueuedDeleteNetwork[0], 0);
}

TEST_F(ConvoyEventsTest, ADivisionWithoutUnitFillsThePoolAndStays)
{
    CDivision* loose = Ship(nullptr, 30);
    EXPECT_EQ(SendToConvoys(C(1), loose), 3);
    EXPECT_FLOAT_EQ(C(1)->transport_pool, 5.0f);
    EXPECT_EQ(FindDynamicObject(loose->GetId()), loose);
    // Another country's fleet is not scrapped by this one.
    CNavalUnit* fleet = Fleet();
    CDivision* foreign = Ship(fleet, 30);
    // The refusal covers both effects: country 2 gains no transports and the ship stays in its
    // fleet.
    EXPECT_EQ(SendToConvoys(C(2), foreign), 3);
    EXPECT_FLOAT_EQ(C(2)->transport_pool, 0.0f);
    EXPECT_EQ(fleet->divisions.GetCount(), 1);
    // The handler left this division alive and it belongs to no fleet, so the test has to free it.
    delete loose;
}

}  // namespace
