// The count one click of an upgrade button orders: the keys, then the building's limits with what
// stands and what is queued, the reactor and rocket-site limits across the whole country.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "country/CountryFixture.h"
#include "engine/KVEvent.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "net/DirectPlaySession.h"
#include "support/SentMessages.h"
#include "map/Building.h"
#include "units/Development.h"
#include "windows/province/BuildingOrders.h"

namespace {

// Checks how many orders one click may place, by giving provinces standing buildings and queued
// series and comparing the capped count with hand-worked numbers. SetUp makes country 3 own and
// control provinces 1 to 3 and sets known building sizes; Give and Queue then add what a test
// needs. The last test follows an order from the client's send to the host's intake. The cost
// tables, the building slots and the session pointer are globals, so what a test changes there has
// to be put back.
class BuildingOrders : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        savedCosts = BuildingCosts;
        ger = Make(3);
        MakeProvinces(4);
        for (int32_t id : {1, 2, 3}) {
            ProvinceArray[id].owner = ProvinceArray[id].controller = ger;
            ger->controlled_provinces.AddTail(uint32_t(id));
        }
        // Slot 0 keeps its loaded size. With a size of 1, one order adds one whole level, so the
        // expected counts can be read straight off the levels.
        for (int t = 1; t < kBuildingSlotCount; ++t)
            BuildingCosts.size[t] = 1.0f;
        // Four steps make one level: from 0.5 up to level 1 there is room for (1 - 0.5) / 0.25 = 2
        // orders.
        BuildingCosts.size[kBuildingInfrastructure] = 0.25f;
    }
    void TearDown() override
    {
        // Queue allocates the orders with new and the test owns them, so they are deleted here
        // while the nodes still lead to them.
        for (auto* n = ger->production_queue.head; n; n = n->next)
            delete n->value;
        ger->production_queue.RemoveAll();
        for (int32_t id : {1, 2, 3})
            for (CBuilding*& b : ProvinceArray[id].buildings)
                if (b != &EmptyBuilding) {
                    // An empty slot points at the shared EmptyBuilding, which must not be deleted.
                    // A deleted building's slot goes back to it so that no dangling pointer stays
                    // behind.
                    delete b;
                    b = &EmptyBuilding;
                }
        BuildingCosts = savedCosts;
        qvtest::CountryFixture::TearDown();
    }
    // Sets the building to this size and does not add to it, so a second call for the same slot
    // replaces the first.
    void Give(int32_t province, int32_t type, float size)
    {
        CBuilding*& slot = ProvinceArray[province].buildings[type];
        if (slot == &EmptyBuilding)
            slot = CreateBuilding(type);
        slot->size = slot->current_size = size;
    }
    /** A queued series with some of it finished: the whole series counts. */
    void Queue(int32_t province, int32_t type, int32_t series)
    {
        auto* order = new CProvinceDevelopment;
        order->building_type = type;
        order->location = uint32_t(province);
        order->size = series;
        // A series of 3 becomes 1 done and 2 to go, and the limits must still count 3. A series of
        // 1 has none done.
        order->done = series > 1 ? 1 : 0;
        order->quantity = series - order->done;
        ger->production_queue.AddTail(order);
    }

    CCountry* ger = nullptr;
    CBuildingCostTables savedCosts;
};

TEST_F(BuildingOrders, KeysAskOneFiveTenAHundred)
{
    EXPECT_EQ(1, BuildingOrderAsked(false, false));
    EXPECT_EQ(5, BuildingOrderAsked(true, false));
    EXPECT_EQ(10, BuildingOrderAsked(false, true));
    EXPECT_EQ(100, BuildingOrderAsked(true, true));
}

// Room is the maximum less what stands and what is queued in that province. A fort of 7 with one
// queued leaves 10 - 7 - 1 = 2 of the 10 asked. A plain click is not cut: with 9 standing and 3
// queued it still yields 1, while Ctrl on a full fort yields 0.
TEST_F(BuildingOrders, TheBuildingStaysWithinItsMaximumWithItsQueuedOrders)
{
    struct Case {
        const char* what;
        bool shift, ctrl;
        int32_t type;
        float built;
        int32_t queuedHere, queuedElsewhere;
        int32_t count;
    };
    const Case cases[] = {
        {"a plain click", false, false, kBuildingLandFort, 9.0f, 3, 0, 1},
        {"Shift, room for it", true, false, kBuildingLandFort, 0.0f, 0, 0, 5},
        {"Ctrl, room for it", false, true, kBuildingAirBase, 0.0f, 0, 0, 10},
        {"both keys, industry's maximum 100", true, true, kBuildingIndustry, 0.0f, 0, 0, 100},
        {"a fort of 7 with one queued and Ctrl", false, true, kBuildingLandFort, 7.0f, 1, 0, 2},
        {"orders elsewhere do not count", false, true, kBuildingLandFort, 7.0f, 0, 5, 3},
        {"a full fort asks for none", false, true, kBuildingLandFort, 10.0f, 0, 0, 0},
        {"industry of 95 with both keys", true, true, kBuildingIndustry, 95.0f, 0, 0, 5},
        {"infrastructure capped at level 1", false, true, kBuildingInfrastructure, 0.5f, 0, 0, 2},
        {"infrastructure with a queued step", true, false, kBuildingInfrastructure, 0.5f, 1, 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Orders of the previous case would use up this one's room. The building needs no such
        // reset, because Give overwrites its size.
        for (auto* n = ger->production_queue.head; n; n = n->next)
            delete n->value;
        ger->production_queue.RemoveAll();
        Give(2, k.type, k.built);
        if (k.queuedHere)
            Queue(2, k.type, k.queuedHere);
        if (k.queuedElsewhere)
            Queue(1, k.type, k.queuedElsewhere);
        EXPECT_EQ(k.count, CapBuildingOrder(ProvinceArray[2], k.type, BuildingOrderAsked(k.shift, k.ctrl)));
    }
}

TEST_F(BuildingOrders, ReactorsAndRocketSitesCountAcrossTheController)
{
    ger->max_reactor_size = 12;
    // 1.6 + 1.6 + 1.6 cut after each addition: 1, 2, 3.
    for (int32_t id : {1, 2, 3})
        Give(id, kBuildingNuclearReactor, 1.6f);
    Queue(1, kBuildingNuclearReactor, 4);
    // Province 3 is asked about, yet the reactors of all three provinces and the series queued in
    // province 1 count. The uncut sum 4.8 would give 4 standing and a room of 4 instead of 5.
    EXPECT_EQ(12 - 3 - 4, CapBuildingOrder(ProvinceArray[3], kBuildingNuclearReactor, 10));
    EXPECT_EQ(4, CapBuildingOrder(ProvinceArray[3], kBuildingNuclearReactor, 4));
    Give(1, kBuildingRocketTestSite, 4.0f);
    Queue(2, kBuildingRocketTestSite, 3);
    // The 4 standing in province 1 and the 3 queued in province 2 leave 3 of the 5 asked, as a
    // country-wide total of 10 does.
    EXPECT_EQ(3, CapBuildingOrder(ProvinceArray[3], kBuildingRocketTestSite, 5));
    EXPECT_EQ(2, CapBuildingOrder(ProvinceArray[3], kBuildingRocketTestSite, 2));
}

// Without a controller the answer is 1 even when 10 are asked. A building size of zero or below
// gives no step to divide the room by, so the asked count comes back uncut, even with 9 already
// standing.
TEST_F(BuildingOrders, NoControllerOrdersOneAndASizeOfNoneKeepsTheCount)
{
    ProvinceArray[2].controller = nullptr;
    EXPECT_EQ(1, CapBuildingOrder(ProvinceArray[2], kBuildingLandFort, 10));
    ProvinceArray[2].controller = ger;
    BuildingCosts.size[kBuildingRadarStation] = 0.0f;
    Give(2, kBuildingRadarStation, 9.0f);
    EXPECT_EQ(10, CapBuildingOrder(ProvinceArray[2], kBuildingRadarStation, 10));
    BuildingCosts.size[kBuildingRadarStation] = -1.0f;
    EXPECT_EQ(100, CapBuildingOrder(ProvinceArray[2], kBuildingRadarStation, 100));
}

/** Whether the host's intake makes an event of the sent block from a player leading `country`. */
bool HostTakes(const std::vector<uint8_t>& block, int32_t country)
{
    // The block is framed as a message: two length bytes, the block, then three zero bytes. The
    // length is sent low byte first and counts itself and the block, but not the three trailing
    // bytes.
    std::vector<uint8_t> message(2 + block.size() + 3, 0);
    const uint16_t length = uint16_t(block.size() + 2);
    message[0] = uint8_t(length);
    message[1] = uint8_t(length >> 8);
    std::memcpy(message.data() + 2, block.data(), block.size());
    CNetworkEvent form(message.data(), uint32_t(message.size()));
    CKVEvent* made = CreateEventFromNetwork(form, CNetworkSender{false, country});
    const bool taken = made != nullptr;
    delete made;
    return taken;
}

TEST_F(BuildingOrders, AClientsOrderCarriesTypeProvinceAndCountAndOnlyItsCountryMaySendIt)
{
    qvtest::CSentMessagesSession client;
    client.isOpen = 1;
    client.isHost = 0;
    CDirectPlaySession* saved = DirectPlaySession;
    DirectPlaySession = &client;
    ger->SendBuildingOrder(kBuildingLandFort, 2, 10);
    ger->SendBuildingOrder(kBuildingAntiAir, 2, 0);
    ger->SendBuildingOrder(kBuildingIndustry, 2, 300);
    // The orders have to be flushed while the client session is still installed, or they would not
    // end up in its sent list. The old session returns before the first ASSERT, so a failing one
    // cannot leave the global pointing at a dead local.
    Scheduler.FlushOutgoing();
    DirectPlaySession = saved;
    ASSERT_EQ(3u, client.sent.size());
    // The count travels in one byte, so it is held to 1 through 255: 0 is sent as 1 and 300 as
    // 255, where plain truncation would make 44.
    const struct {
        uint8_t type, count;
    } expected[3] = {{kBuildingLandFort, 10}, {kBuildingAntiAir, 1}, {kBuildingIndustry, 255}};
    for (size_t i = 0; i < 3; ++i) {
        const std::vector<uint8_t>& block = client.sent[i];
        // Byte 104 is the highest one read below, so the block needs at least 105.
        ASSERT_GE(block.size(), 105u);
        EXPECT_EQ(315, block[0] | block[1] << 8);
        EXPECT_EQ(expected[i].type, block[26]);
        EXPECT_EQ(2, block[32] | block[33] << 8);
        EXPECT_EQ(expected[i].count, block[104]);
    }
    EXPECT_TRUE(HostTakes(client.sent[0], 3));
    EXPECT_FALSE(HostTakes(client.sent[0], 4)) << "a forged order of another country's player";
}

}  // namespace
