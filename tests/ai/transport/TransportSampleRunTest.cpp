// The transport minister on the sample world: U07, at war with the endless-war country from the
// start, ships an army to the enemy's beach across the sea. The army boards in its sea zone; off
// the beach it meets far more defenders than it has divisions and goes back to the King, who puts
// it ashore at home. A seeded half year twice gives the same voyage.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/AICountry.h"
#include "ai/AIKing.h"
#include "ai/transport/TransportMinister.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/GameTimer.h"
#include "app/headless/HeadlessRun.h"
#include "map/Province.h"
#include "support/SampleWorldRun.h"
#include "units/Unit.h"

namespace {

CCountry* CountryByTag(const char* tag)
{
    for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryTableSize); ++i)
        if (CCountry* c = GetCountry(i); c && std::strcmp(c->tag, tag) == 0)
            return c;
    return nullptr;
}

/** A beach of the enemy's with a port that the minister can carry the army to. */
int32_t FindShippableTarget(AITransportMinister* minister, CLandUnit* army, const CCountry* enemy)
{
    for (int32_t id = 1; id < GetProvinceCount(); ++id) {
        const CProvince* p = GetProvince(uint32_t(id));
        if (p->controller == enemy && p->sea_zone > 0 && p->beach > 0 && minister->CanShip(army, id))
            return id;
    }
    return 0;
}

struct CVoyage {
    std::vector<std::string> rows;
    int32_t target = 0;
    bool aboard = false;
    bool handedBack = false;
    bool ashoreAgain = false;
};

using TransportSampleRunTest = qvtest::SampleWorldTest;

TEST_F(TransportSampleRunTest, AnArmyShippedByTheMinisterSailsTheSameWayTwice)
{
    CVoyage voyages[2];
    for (CVoyage& v : voyages) {
        CCountry* attacker = nullptr;
        CCountry* defender = nullptr;
        CAIKing* king = nullptr;
        CObjectId armyId;
        std::string last;
        HeadlessOptions options = qvtest::RunOptions("scenarios\\sample.kvg", 180, "");
        options.seed = 5;
        // The player leads U00, idle, so that U07 keeps its province.
        options.net.countryTag = "U00";
        options.beforeDays = [&](const HeadlessSummary&) {
            attacker = CountryByTag("U07");
            defender = CountryByTag("ALI");
            ASSERT_TRUE(attacker && defender);
            king = GetKingOf(attacker);
            ASSERT_NE(king, nullptr);
        };
        options.afterFrame = [&]() {
            if (!king || !attacker->IsAtWarWith(defender->GetIndex()))
                return;
            AITransportMinister* minister = king->GetTransportMinister();
            if (!minister)
                return;
            if (armyId.IsNull()) {
                for (const CLinkedListNode<CUnit*>* n = attacker->units.head; n && armyId.IsNull(); n = n->next) {
                    CLandUnit* army = n->removed || !n->value ? nullptr : n->value->AsLandUnit();
                    if (!army || !army->province || !army->CanTakeOrders())
                        continue;
                    const int32_t target = FindShippableTarget(minister, army, defender);
                    if (target > 0 && king->ShipArmy(army, target, 1) == 0) {
                        armyId = army->GetId();
                        v.target = target;
                    }
                }
                return;
            }
            auto* unit = dynamic_cast<CUnit*>(FindDynamicObject(armyId));
            CLandUnit* army = unit ? unit->AsLandUnit() : nullptr;
            if (!army)
                return;
            v.aboard = v.aboard || army->GetCarryingFleet();
            v.handedBack = v.handedBack || (v.aboard && GetCommandingAgent(army) == king && army->target == 0);
            v.ashoreAgain = v.handedBack && army->province != 0;
            const std::string row = std::to_string(army->province) + " " +
                                    std::to_string(army->GetCarryingFleet() ? army->GetCarryingFleet()->province : 0) +
                                    " " + std::to_string(army->target) + " " +
                                    std::to_string(GetCommandingAgent(army) == minister);
            if (row != last) {
                last = row;
                v.rows.push_back(std::to_string(Today().TotalHours()) + " " + row);
            }
        };
        const HeadlessSummary summary = RunHeadless(options);
        ASSERT_TRUE(summary.started);
    }
    std::string told;
    for (const std::string& row : voyages[0].rows)
        told += row + "\n";
    EXPECT_GT(voyages[0].target, 0);
    EXPECT_EQ(voyages[0].rows, voyages[1].rows);
    EXPECT_TRUE(voyages[0].aboard) << told;
    EXPECT_TRUE(voyages[0].handedBack) << told;
    EXPECT_TRUE(voyages[0].ashoreAgain) << told;
}

}  // namespace
