/*
 * Covers how objects are filed and found by id, a pair of kind and number. Registered receivers go
 * into StaticRegistry and dynamic ones into DynamicRegistry, both built on the hash map that is
 * also tested alone, while provinces, countries and the game server are found through their own
 * globals. Receivers file themselves when they get an id and leave on Unregister or destruction.
 * New ids come from a counter that ResetObjectRegistries starts or restores, so the fixture resets
 * it before each test.
 */
#include "core/ObjectRegistry.h"

#include "combat/GameServer.h"
#include "core/DynamicReceiver.h"
#include "core/Log.h"
#include "core/RegisteredReceiver.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "map/Province.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ObjectRegistryTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ErrorDialogSwitch = false;
        // The tests compare this count with exact numbers, so it has to start from zero.
        ExternalErrorCount = 0;
        FreeObjectRegistries();
        // A null id with player 0 starts a new game: new ids have kind 4712 and count from 1.
        ResetObjectRegistries(kNullId, 0);
    }
    void TearDown() override
    {
        FreeObjectRegistries();
        ExternalErrorCount = 0;
        TempDirTest::TearDown();
    }
};

TEST_F(ObjectRegistryTest, NewGameNumbersFromTheLocalPlayersKind)
{
    EXPECT_TRUE(RegistriesPresent);
    EXPECT_EQ(NewDynamicId(), CObjectId(4712, 1));
    EXPECT_EQ(NewDynamicId(), CObjectId(4712, 2));

    // The kind is 4712 plus the player's number, so player 3 gets 4715, and the counter starts
    // over.
    ResetObjectRegistries(kNullId, 3);
    EXPECT_EQ(NewDynamicId(), CObjectId(4715, 1));

    // Loading: only the entry of our own kind restores the counter.
    ResetObjectRegistries(CObjectId(4712, 900), 0);
    EXPECT_EQ(NewDynamicId(), CObjectId(4715, 2));
    ResetObjectRegistries(CObjectId(4715, 40), 0);
    EXPECT_EQ(NewDynamicId(), CObjectId(4715, 41));

    // A scenario's own numbers share the host's kind: a new id passes over those objects hold.
    ResetObjectRegistries(kNullId, 0);
    {
        // With 2 and 3 taken, the counter hands out 1 and then jumps to 4.
        CDynamicReceiver scenarioArmy(CObjectId(4712, 2)), scenarioFleet(CObjectId(4712, 3));
        EXPECT_EQ(NewDynamicId(), CObjectId(4712, 1));
        EXPECT_EQ(NewDynamicId(), CObjectId(4712, 4));
    }

    FreeObjectRegistries();
    EXPECT_FALSE(RegistriesPresent);
    EXPECT_EQ(StaticRegistry, nullptr);
    EXPECT_TRUE(DynamicIdState.IsNull());
}

TEST_F(ObjectRegistryTest, RegisteredReceiversByKind)
{
    CRegisteredReceiver leader(CObjectId(kKindLeader, 12));
    CRegisteredReceiver tech(CObjectId(kKindDatabaseObject, 5000));
    CRegisteredReceiver agent;
    // An id from the dynamic counter does not decide the registry: this receiver is filed in
    // StaticRegistry beside the leader and the tech, hence the count of three.
    agent.AssignNewId();
    EXPECT_EQ(agent.GetId(), CObjectId(4712, 1));
    EXPECT_EQ(FindRegisteredObject(CObjectId(6, 12)), &leader);
    EXPECT_EQ(FindRegisteredObject(CObjectId(17, 5000)), &tech);
    EXPECT_EQ(FindRegisteredObject(CObjectId(4712, 1)), &agent);
    EXPECT_EQ(FindRegisteredObject(CObjectId(6, 13)), nullptr);
    EXPECT_EQ(StaticRegistry->GetCount(), 3u);

    // A kind that is not registrable is only stored; unregistering it marks it once.
    CRegisteredReceiver server(TimeServerAddress);
    EXPECT_EQ(FindRegisteredObject(TimeServerAddress), nullptr);
    // Unregister returns true here although the receiver was never filed, because it still changes
    // the kind; the second call finds the mark and returns false.
    EXPECT_TRUE(server.Unregister());
    EXPECT_EQ(server.GetId().kind, kKindUnregistered);
    EXPECT_FALSE(server.Unregister());

    // Moving to another id leaves the old one.
    leader.SetIdKind(kKindLeader, 99);
    EXPECT_EQ(FindRegisteredObject(CObjectId(6, 12)), nullptr);
    EXPECT_EQ(FindRegisteredObject(CObjectId(6, 99)), &leader);
    EXPECT_TRUE(leader.Unregister());
    // Only the kind is replaced; the number 99 stays readable after the receiver has left.
    EXPECT_EQ(leader.GetId(), CObjectId(kKindUnregistered, 99));
    EXPECT_EQ(FindRegisteredObject(CObjectId(6, 99)), nullptr);
    EXPECT_FALSE(leader.Unregister());
    EXPECT_EQ(StaticRegistry->GetCount(), 2u);

    // An id of the unregistered kind itself, as a file or a peer may name it, is filed and
    // leaves with its receiver, by a new id or by going.
    auto stray = std::make_unique<CRegisteredReceiver>(CObjectId(kKindUnregistered, 7));
    EXPECT_EQ(FindRegisteredObject(CObjectId(kKindUnregistered, 7)), stray.get());
    stray->SetIdKind(kKindLeader, 7);
    EXPECT_EQ(FindRegisteredObject(CObjectId(kKindUnregistered, 7)), nullptr);
    EXPECT_EQ(FindRegisteredObject(CObjectId(kKindLeader, 7)), stray.get());
    stray->SetId(CObjectId(kKindUnregistered, 8));
    EXPECT_EQ(FindRegisteredObject(CObjectId(kKindLeader, 7)), nullptr);
    stray.reset();
    EXPECT_EQ(FindRegisteredObject(CObjectId(kKindUnregistered, 8)), nullptr);
    EXPECT_EQ(StaticRegistry->GetCount(), 2u);
    EXPECT_EQ(ExternalErrorCount, 0);
}

TEST_F(ObjectRegistryTest, DuplicatesAreReportedCountedAndTheLaterFoundFirst)
{
    // A duplicate is reported but still filed, in front of the earlier holder.
    auto first = std::make_unique<CRegisteredReceiver>(CObjectId(7, 4));
    CRegisteredReceiver second(CObjectId(7, 4));
    EXPECT_EQ(ExternalErrorCount, 1);
    EXPECT_EQ(FindRegisteredObject(CObjectId(7, 4)), &second);
    // Removal goes by the object and not by its id; otherwise the departing first receiver would
    // take the second one's entry with it.
    first.reset();
    EXPECT_EQ(FindRegisteredObject(CObjectId(7, 4)), &second);

    // An object set to the id it holds finds itself, then registers again.
    second.SetId(CObjectId(7, 4));
    EXPECT_EQ(ExternalErrorCount, 2);
    EXPECT_EQ(FindRegisteredObject(CObjectId(7, 4)), &second);
    // Setting the same id again raises the error count but leaves a single entry.
    EXPECT_EQ(StaticRegistry->GetCount(), 1u);

    auto unitA = std::make_unique<CDynamicReceiver>(CObjectId(4712, 8));
    CDynamicReceiver unitB(CObjectId(4712, 8));
    EXPECT_EQ(ExternalErrorCount, 3);
    EXPECT_EQ(FindDynamicObject(CObjectId(4712, 8)), &unitB);
    // When the later unit leaves, the earlier one under the same id can be found again.
    unitB.Unregister();
    EXPECT_EQ(FindDynamicObject(CObjectId(4712, 8)), unitA.get());

    EXPECT_EQ(qvtest::ReadFile("savedebug.txt"),
              "\tERROR : Database Mismatch (type = 7 / id 4 ) already used!\n"
              "\tERROR : Database Mismatch (type = 7 / id 4 ) already used!\n"
              "\tERROR : Database Mismatch (type = 4712 / id 8 ) already used! [Dynamic]\n");
}

TEST_F(ObjectRegistryTest, DynamicReceiversRegisterAndLeave)
{
    std::vector<std::unique_ptr<CDynamicReceiver>> units;
    for (int i = 0; i < 20000; ++i) {
        units.push_back(std::make_unique<CDynamicReceiver>());
        units.back()->AssignNewId();
    }
    EXPECT_EQ(DynamicRegistry->GetCount(), 20000u);
    // Numbers start at 1, so the unit at index i holds number i + 1: index 12344 has 12345, and
    // index 5 has 6.
    EXPECT_EQ(FindDynamicObject(CObjectId(4712, 12345)), units[12344].get());
    EXPECT_TRUE(units[5]->Unregister());
    EXPECT_TRUE(units[5]->GetId().IsNull());  // null, not kind 0xFFFE
    EXPECT_FALSE(units[5]->Unregister());
    EXPECT_EQ(FindDynamicObject(CObjectId(4712, 6)), nullptr);
    // One of these units has already left, and its destruction must not disturb the count, which
    // ends at exactly zero.
    units.clear();
    EXPECT_EQ(DynamicRegistry->GetCount(), 0u);

    // Any kind is accepted.
    CDynamicReceiver odd(CObjectId(3, 1));
    EXPECT_EQ(FindDynamicObject(CObjectId(3, 1)), &odd);

    // A peer may name the unregistered kind or the null id: such a receiver leaves too when it goes.
    for (const CObjectId& named : {CObjectId(kKindUnregistered, 4), kNullId}) {
        auto stray = std::make_unique<CDynamicReceiver>();
        stray->AssignNewId();
        stray->SetId(named);
        EXPECT_EQ(FindDynamicObject(named), stray.get());
        stray.reset();
        EXPECT_EQ(FindDynamicObject(named), nullptr);
    }
    // What remains is the receiver of kind 3; the strays left nothing behind.
    EXPECT_EQ(DynamicRegistry->GetCount(), 1u);

    // Receivers that outlive the registries keep their ids and leave quietly.
    CDynamicReceiver survivor(CObjectId(4712, 77));
    CRegisteredReceiver agent(CObjectId(4712, 78));
    // Both receivers are destroyed after this call, so Unregister and the destructors have to cope
    // with registries that are gone. Unregister then returns false and the id stays as it was.
    FreeObjectRegistries();
    EXPECT_EQ(FindDynamicObject(CObjectId(4712, 77)), nullptr);
    EXPECT_EQ(FindRegisteredObject(CObjectId(4712, 78)), nullptr);
    EXPECT_EQ(survivor.GetId(), CObjectId(4712, 77));
    EXPECT_FALSE(survivor.Unregister());
    EXPECT_FALSE(agent.Unregister());
}

// The map grows past one receiver per bucket; two receivers under one id stay in their order.
TEST(IdHashMapTest, GrowsAndKeepsTheLaterOfOneIdFirst)
{
    // The map reads its key from the item through GetId, so the id must not change while the item
    // is filed.
    struct Item {
        CObjectId id;
        const CObjectId& GetId() const { return id; }
    };
    // Three buckets for 102 items force the map to grow while the two items sharing an id are
    // already inside.
    CIdHashMap<Item> map(3);
    Item older{CObjectId(4712, 5)};
    Item newer{CObjectId(4712, 5)};
    map.Insert(&older);
    map.Insert(&newer);
    std::vector<Item> items(100);
    for (uint32_t i = 0; i < items.size(); ++i) {
        items[i].id = CObjectId(4712, 1000 + i);
        map.Insert(&items[i]);
    }
    EXPECT_EQ(map.GetCount(), 102u);
    EXPECT_GE(map.bucketCount, 102u);
    // Checked after the growth on purpose: moving entries one by one to the front of their new
    // bucket would reverse this pair.
    EXPECT_EQ(map.Find(CObjectId(4712, 5)), &newer);
    for (uint32_t i = 0; i < items.size(); ++i)
        ASSERT_EQ(map.Find(CObjectId(4712, 1000 + i)), &items[i]) << i;
    // Removal matches the pointer, so the older item under the same id remains and is found next.
    EXPECT_TRUE(map.Remove(&newer));
    EXPECT_EQ(map.Find(CObjectId(4712, 5)), &older);
    EXPECT_TRUE(map.Remove(&items[40]));
    EXPECT_EQ(map.Find(CObjectId(4712, 1040)), nullptr);
    EXPECT_FALSE(map.Remove(&items[40]));
    int seen = 0;
    map.ForEach([&seen](Item*) { ++seen; });
    // Of 102 items two were removed: the newer twin and the one numbered 1040.
    EXPECT_EQ(seen, 100);
}

// Entries of one bucket (keys 1, 8, 15 with seven buckets): the first kept in the bucket array, the
// rest behind it. Removing any of them leaves the others found and in their order.
TEST(IdHashMapTest, RemovingFromABucketKeepsTheOthers)
{
    struct Item {
        CObjectId id;
        const CObjectId& GetId() const { return id; }
    };
    // Insertion puts an item at the front of its bucket, so index 2 is the first entry, 1 the
    // middle and 0 the last. The three rounds cover removal from each position.
    for (int removed = 0; removed < 3; ++removed) {
        SCOPED_TRACE(removed);
        CIdHashMap<Item> map(7);
        Item items[3] = {{CObjectId(0, 1)}, {CObjectId(0, 8)}, {CObjectId(0, 15)}};
        for (Item& item : items)
            map.Insert(&item);
        EXPECT_TRUE(map.Remove(&items[removed]));
        EXPECT_FALSE(map.Remove(&items[removed]));
        EXPECT_EQ(map.GetCount(), 2u);
        std::vector<Item*> order;
        map.ForEach([&order](Item* item) { order.push_back(item); });
        std::vector<Item*> expected;
        // Counts down because the walk gives the newest item first: with index 1 removed, the
        // expected order is item 2, then item 0.
        for (int i = 2; i >= 0; --i) {
            EXPECT_EQ(map.Find(items[i].id), i == removed ? nullptr : &items[i]);
            if (i != removed)
                expected.push_back(&items[i]);
        }
        EXPECT_EQ(order, expected);
        // A key of the bucket that none holds, and one that differs only in its kind.
        EXPECT_EQ(map.Find(CObjectId(0, 22)), nullptr);
        EXPECT_EQ(map.Find(CObjectId(7, 8)), nullptr);
        map.Insert(&items[removed]);
        EXPECT_EQ(map.Find(items[removed].id), &items[removed]);
    }
}

// A receiver that takes another id is found under the new one only, also beside another receiver
// of its old bucket.
TEST_F(ObjectRegistryTest, ANewIdIsFoundAndTheOldOneIsNot)
{
    // Adding the bucket count to a number leads back to the same bucket, which makes the neighbour
    // share the unit's old one.
    const uint32_t buckets = DynamicRegistry->bucketCount;
    CDynamicReceiver neighbour(CObjectId(4712, 1 + buckets));
    CDynamicReceiver unit(CObjectId(4712, 1));
    unit.SetId(CObjectId(4712, 2));
    EXPECT_EQ(FindDynamicObject(CObjectId(4712, 1)), nullptr);
    EXPECT_EQ(FindDynamicObject(CObjectId(4712, 2)), &unit);
    EXPECT_EQ(FindDynamicObject(CObjectId(4712, 1 + buckets)), &neighbour);

    // The same ids are in use in the dynamic registry, yet no error is counted: duplicates are
    // judged within one registry.
    CRegisteredReceiver agent(CObjectId(4712, 1));
    agent.SetId(CObjectId(4712, 1 + buckets));
    EXPECT_EQ(FindRegisteredObject(CObjectId(4712, 1)), nullptr);
    EXPECT_EQ(FindRegisteredObject(CObjectId(4712, 1 + buckets)), &agent);
    agent.Unregister();
    EXPECT_EQ(FindRegisteredObject(CObjectId(4712, 1 + buckets)), nullptr);
    EXPECT_EQ(ExternalErrorCount, 0);
}

TEST_F(ObjectRegistryTest, ProvincesCountriesAndTheGameServer)
{
    std::vector<CProvince> provinces(5);
    // The number equals the index in the array, because the lookup goes through ProvinceArray; the
    // registry count stays zero below.
    for (uint32_t i = 0; i < provinces.size(); ++i)
        provinces[i].SetIdentifier(i);
    ProvinceArray = provinces.data();
    ProvinceCount = 5;
    EXPECT_EQ(FindRegisteredObject(CObjectId(4, 3)), &provinces[3]);
    EXPECT_EQ(GetProvince(3), &provinces[3]);
    EXPECT_EQ(provinces[3].GetId(), CObjectId(4, 3));
    EXPECT_EQ(FindRegisteredObject(CObjectId(4, 5)), nullptr);
    // The largest unsigned number must fail the bounds check and not turn into index -1.
    EXPECT_EQ(FindRegisteredObject(CObjectId(4, 0xFFFFFFFF)), nullptr);
    EXPECT_EQ(StaticRegistry->GetCount(), 0u);
    // The array belongs to a local vector, so the global must not keep its address beyond this
    // test.
    ProvinceArray = nullptr;
    ProvinceCount = 0;

    CCountry germany(7);
    CountryTable[7] = &germany;
    EXPECT_EQ(*germany.GetObjectId(), CObjectId(3, 7));
    EXPECT_EQ(FindPlainReceiver(CObjectId(3, 7)), &germany);
    EXPECT_EQ(FindPlainReceiver(CObjectId(3, 8)), nullptr);
    EXPECT_EQ(FindPlainReceiver(CObjectId(3, 344)), nullptr);
    CountryTable[7] = nullptr;

    // For kind 2 the number 99 does not matter: the answer is whatever GameServer points to, null
    // before it is set and the server afterwards.
    EXPECT_EQ(FindPlainReceiver(CObjectId(2, 99)), nullptr);
    CGameServer server;
    GameServer = &server;
    EXPECT_EQ(FindPlainReceiver(CObjectId(2, 99)), &server);
    EXPECT_EQ(FindPlainReceiver(kAllSubServersId), &server);
    // A leader's kind is not among those this lookup serves, so it gives null.
    EXPECT_EQ(FindPlainReceiver(CObjectId(6, 1)), nullptr);
    GameServer = nullptr;
}

TEST_F(ObjectRegistryTest, HighestDynamicIdsPerPlayer)
{
    // Both registries are searched for each player's kind. For 4713 the static one offers 50 and
    // the dynamic one 0xFFFFFFF0, which as a signed number would be -16 and lose.
    CRegisteredReceiver agent(CObjectId(4713, 50));
    CDynamicReceiver unit(CObjectId(4713, 0xFFFFFFF0));  // unsigned comparison
    CDynamicReceiver mine(CObjectId(4712, 3));
    // Three entries cover the kinds 4712 to 4714, so this one is left out, as is the leader's much
    // lower kind.
    CDynamicReceiver outside(CObjectId(4715, 9));
    CRegisteredReceiver leader(CObjectId(6, 1000));
    CObjectId ids[3];
    CollectHighestDynamicIds(ids, 3);
    EXPECT_EQ(ids[0], CObjectId(4712, 3));
    EXPECT_EQ(ids[1], CObjectId(4713, 0xFFFFFFF0));
    // A player without any object still gets an entry with its kind and the number 0.
    EXPECT_EQ(ids[2], CObjectId(4714, 0));
}

TEST(ObjectIdTest, FixedIds)
{
    EXPECT_TRUE(kNullId.IsNull());
    EXPECT_EQ(kSystemReceiverId, CObjectId(0xFFFF, 0xFFFFFFFF));
    // Two equal ids here would make the two receivers indistinguishable to a lookup.
    EXPECT_NE(kSessionRemovedReceiverId, kAllSubServersId);
    EXPECT_EQ(TimeServerAddress, CObjectId(8, 1));
    EXPECT_EQ(kUnitServerId, CObjectId(2, 3));
    EXPECT_EQ(kDivisionKillId, CObjectId(0, 3));
}

}  // namespace
