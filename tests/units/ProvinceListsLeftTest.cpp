// A freed unit leaves every province stack and port list it was put into, however it got there, and
// only the lists of the provinces a walk of the map would visit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BareUnitWorld.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "graphics/MapSprite.h"
#include "graphics/Sprite.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "units/Unit.h"

namespace {

constexpr uint32_t kListsRecords = 8;

class ProvinceListsLeft : public ::testing::Test {
protected:
    void SetUp() override
    {
        provinces = qvtest::BeginBareUnitWorld(server, nullptr, CGameDate(0, 1, 0, 1940), kListsRecords);
        CountryTable[1] = new CCountry(1);
        provinces[4].terrain = TERRAIN_OCEAN;
        provinces[2].SetPort(4);
        provinces[5].SetPort(4);
    }
    void TearDown() override
    {
        for (uint32_t i = 0; i < kListsRecords; ++i)
            if (provinces[i].port_units)
                provinces[i].port_units->units.RemoveAll();
        qvtest::EndBareUnitWorld(provinces, kListsRecords);
    }
    template <typename T>
    T* Make()
    {
        T* unit = new T(CountryTable[1]);
        unit->AssignNewId();
        unit->FinishSetUp();
        return unit;
    }
    static bool Noted(const CUnit* unit, const CStackUnitList& list)
    {
        const std::vector<const CStackUnitList*>* lists = NotedStackLists(unit);
        return lists && std::find(lists->begin(), lists->end(), &list) != lists->end();
    }
    /** Whether any list of the map still holds the address (compared, never followed). */
    bool AnyListHolds(CUnit* address) const
    {
        for (uint32_t i = 0; i < kListsRecords; ++i)
            if (provinces[i].units.Contains(address) ||
                (provinces[i].port_units && provinces[i].port_units->units.Contains(address)))
                return true;
        return false;
    }

    qvtest::CQuietGameServer server;
    CProvince* provinces = nullptr;
};

TEST_F(ProvinceListsLeft, EveryWayIntoAListIsLeftWhenTheUnitGoes)
{
    using Enter = std::function<CStackUnitList&(CProvince*, CUnit*)>;
    const struct {
        const char* way;
        bool fleet;
        Enter enter;
    } cases[] = {
        {"an army through the province", false, [](CProvince* p, CUnit* u) -> CStackUnitList& {
             p[3].AddUnit(u);
             return p[3].units;
         }},
        {"a fleet through a province with a port", true, [](CProvince* p, CUnit* u) -> CStackUnitList& {
             p[2].AddUnit(u);
             return p[2].port_units->units;
         }},
        {"a fleet at sea", true, [](CProvince* p, CUnit* u) -> CStackUnitList& {
             p[4].AddUnit(u);
             return p[4].units;
         }},
        {"a fleet through the port", true, [](CProvince* p, CUnit* u) -> CStackUnitList& {
             p[5].port_units->AddUnit(u);
             return p[5].port_units->units;
         }},
        {"at the tail", false, [](CProvince* p, CUnit* u) -> CStackUnitList& {
             p[1].units.AddTail(u);
             return p[1].units;
         }},
        {"at the head", false, [](CProvince* p, CUnit* u) -> CStackUnitList& {
             p[1].units.AddHead(u);
             return p[1].units;
         }},
        {"as a stack's unit", false, [](CProvince* p, CUnit* u) -> CStackUnitList& {
             p[6].units.AddUnit(u);
             return p[6].units;
         }},
        {"before another", false, [](CProvince* p, CUnit* u) -> CStackUnitList& {
             CLandUnit other(nullptr);
             p[3].units.AddTail(&other);
             p[3].units.InsertBefore(u, p[3].units.head);
             p[3].units.Remove(&other);
             return p[3].units;
         }},
        {"after another", false, [](CProvince* p, CUnit* u) -> CStackUnitList& {
             CLandUnit other(nullptr);
             p[3].units.AddTail(&other);
             p[3].units.InsertAfter(u, p[3].units.head);
             p[3].units.Remove(&other);
             return p[3].units;
         }},
        {"appended from another list", false, [](CProvince* p, CUnit* u) -> CStackUnitList& {
             CUnitList from;
             from.AddTail(u);
             p[6].units.AppendAll(from);
             return p[6].units;
         }},
    };
    for (const auto& c : cases) {
        CUnit* unit = c.fleet ? static_cast<CUnit*>(Make<CNavalUnit>()) : Make<CLandUnit>();
        CStackUnitList& list = c.enter(provinces, unit);
        ASSERT_TRUE(list.Contains(unit)) << c.way;
        EXPECT_TRUE(Noted(unit, list)) << c.way;
        const uint32_t removalsBefore = list.removals;
        delete unit;
        EXPECT_FALSE(AnyListHolds(unit)) << c.way;
        EXPECT_GT(list.removals, removalsBefore) << c.way;
        EXPECT_EQ(NotedStackLists(unit), nullptr) << c.way;
    }
    EXPECT_EQ(provinces[2].port_units->GetLevel(), 2) << "the last fleet to leave empties the port";
}

TEST_F(ProvinceListsLeft, TheNotesFollowTheUnitsMoves)
{
    CUnit* army = Make<CLandUnit>();
    provinces[1].AddUnit(army);
    provinces[1].RemoveUnit(army);
    provinces[3].AddUnit(army);
    EXPECT_FALSE(Noted(army, provinces[1].units)) << "left";
    EXPECT_TRUE(Noted(army, provinces[3].units));

    // A removal during a walk only marks the node, which a later removal still finds: the note stays
    // until the node goes.
    provinces[3].units.iterating = 1;
    provinces[3].units.Remove(army);
    EXPECT_TRUE(Noted(army, provinces[3].units));
    provinces[3].units.iterating = 0;
    provinces[3].units.RemoveMarkedNodes();
    EXPECT_FALSE(Noted(army, provinces[3].units));

    // Twice in one list: the first removal leaves a node, so the note stays.
    provinces[6].units.AddTail(army);
    provinces[6].units.AddTail(army);
    provinces[6].units.Remove(army);
    EXPECT_TRUE(Noted(army, provinces[6].units));
    provinces[6].units.RemoveAll();
    EXPECT_FALSE(Noted(army, provinces[6].units));

    // Freed while marked in a walk's list: the walk's removal finds the marked node again.
    provinces[1].AddUnit(army);
    provinces[1].units.iterating = 1;
    provinces[1].units.Remove(army);
    const uint32_t removals = provinces[1].units.removals;
    delete army;
    EXPECT_EQ(provinces[1].units.removals, removals + 1);
    provinces[1].units.iterating = 0;
    provinces[1].units.RemoveMarkedNodes();
    EXPECT_FALSE(AnyListHolds(army));
}

TEST_F(ProvinceListsLeft, OnlyTheMapsProvincesAreLeftAsAWalkWould)
{
    // A port whose province is not the one it names is still left: every port is looked at.
    CUnit* fleet = Make<CNavalUnit>();
    provinces[5].port_units->AddUnit(fleet);
    provinces[5].port_units->province_id = 2;
    delete fleet;
    EXPECT_FALSE(AnyListHolds(fleet));
    EXPECT_EQ(provinces[5].port_units->GetLevel(), 2);

    // Past the map's count (a border record) the walk never looked: the list keeps the address.
    CUnit* army = Make<CLandUnit>();
    provinces[7].units.AddTail(army);
    ProvinceCount = 7;
    delete army;
    EXPECT_TRUE(provinces[7].units.Contains(army));
    provinces[7].units.RemoveAll();
    ProvinceCount = static_cast<int32_t>(kListsRecords);

    // A province outside the map's array is no walk's either.
    CProvince alone;
    alone.SetIdentifier(3);
    CUnit* other = Make<CLandUnit>();
    alone.AddUnit(other);
    delete other;
    EXPECT_TRUE(alone.units.Contains(other));
    alone.units.RemoveAll();
}

TEST_F(ProvinceListsLeft, WithAPictureForAnEmptyPortEveryEmptyPortIsRedrawnAsTheWalkDid)
{
    // The walk left every port, and an empty one took level 2 again: its picture starts over.
    FreeSpriteCache();
    SpriteCache = new CSpriteCache();
    auto* entry = new CMapSprite();
    entry->SetKey(0, 140, 4, 10, 2);
    SpriteCache->Add(entry);
    CPortUnitHolder& idle = *provinces[5].port_units;
    for (const bool defined : {false, true}) {
        if (!defined)
            entry->level = 3;
        else
            entry->SetKey(0, 140, 4, 10, 2);
        idle.sprite->tick_counter = 7;
        CUnit* army = Make<CLandUnit>();
        provinces[3].AddUnit(army);
        delete army;
        EXPECT_EQ(idle.sprite->tick_counter, defined ? 0 : 7) << defined;
        EXPECT_EQ(idle.GetLevel(), 2);
    }
    FreeSpriteCache();
}

}  // namespace
