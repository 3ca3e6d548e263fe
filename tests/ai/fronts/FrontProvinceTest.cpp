// The front province record: the occupiers' estimate under command limits, spread and isolation,
// and the attackers' estimate.
#include <gtest/gtest.h>

#include "ai/fronts/FrontProvince.h"
#include "core/ObjectRegistry.h"
#include "database/MiscConstants.h"
#include "database/GlobalData.h"
#include "map/GraphNode.h"
#include "map/MapFixture.h"

namespace {

class FrontProvinceTest : public qvtest::MapFixture {
protected:
    void SetUp() override
    {
        saved_ = GameConstants;
        // Leaders' skill stays out of the estimates compared here.
        GameConstants.combat.value[85] = 0.0f;
        ResetObjectRegistries(CObjectId(), 0);
        MakeProvinces(7);
        us_ = Country(1);
        them_ = Country(2);
        War(us_, them_);
        // 1 is held by them; 2 to 6 around it are ours.
        Hold(1, them_);
        for (int32_t i = 2; i <= 6; ++i) {
            Hold(i, us_);
            Link(1, i, i == 3 ? kConnectionRiver : kConnectionNormal);
        }
    }
    void TearDown() override
    {
        GameConstants = saved_;
        MapFixture::TearDown();
        FreeObjectRegistries();
    }
    /** An army of fighting divisions standing in the province. */
    CLandUnit* Army(CCountry* owner, int32_t where, int32_t divisions)
    {
        auto* u = Unit<CLandUnit>(owner, where, 0);
        for (int32_t i = 0; i < divisions; ++i) {
            auto* d = new CLandDivision;
            d->base_type = 0;
            d->organisation = 50.0f;
            d->defensiveness = 6.0f;
            d->toughness = 4.0f;
            d->soft_attack = 3.0f;
            // A river crossing halves its attack.
            d->combat_modifiers[16] = -0.5f;
            d->unit = u;
            u->divisions.AddTail(d);
        }
        u->province = static_cast<uint32_t>(where);
        return u;
    }

    CGameConstants saved_;
    CCountry* us_ = nullptr;
    CCountry* them_ = nullptr;
};

// Two armies of 15 (default leaders) hold the province; a third, retreating, counts for nothing.
TEST_F(FrontProvinceTest, OccupiersOutnumberingTheirCommandersLoseUpToThreeQuarters)
{
    CAIFrontProvince record;
    record.provinceId = 1;
    CLandUnit* a = Army(them_, 1, 15);
    CLandUnit* b = Army(them_, 1, 15);
    CLandUnit* fleeing = Army(them_, 1, 10);
    fleeing->retreating = 1;
    for (CUnit* u : {static_cast<CUnit*>(a), static_cast<CUnit*>(b), static_cast<CUnit*>(fleeing)})
        record.units.AddTail(u);
    const float s = a->GetCombatValue(0, true, 1, false) + b->GetCombatValue(0, true, 1, false);
    ASSERT_GT(s, 0.0f);

    struct Case {
        int32_t limit;
        float share;
    };
    // The default leader's limit is that of a land rank 3.
    for (const Case& c : {Case{10, 0.75f}, Case{0, 0.25f}, Case{15, 1.0f}, Case{40, 1.0f}}) {
        GameConstants.combat.integer[41] = c.limit;
        EXPECT_FLOAT_EQ(record.GetOccupierStrength(0), s * c.share) << "limit " << c.limit;
        EXPECT_EQ(record.GetCommandCapacity(), c.limit) << "the retreating army's leader counts here";
    }
}

TEST_F(FrontProvinceTest, AttackersSpreadAroundAnIsolatedProvinceRaiseItsEstimate)
{
    GameConstants.combat.integer[41] = 100;
    GameConstants.combat.value[20] = 0.5f;
    GameConstants.combat.value[21] = 1.0f;
    CAIFrontProvince record;
    record.provinceId = 1;
    CLandUnit* holder = Army(them_, 1, 1);
    record.units.AddTail(holder);
    const float s = holder->GetCombatValue(0, true, 1, false);
    ASSERT_GT(s, 0.0f);
    for (int32_t i = 2; i <= 5; ++i)
        record.attackers.AddTail(Army(us_, i, 1));
    BuildProvinceGraph();
    ASSERT_TRUE(P(1).graph_node);
    ASSERT_EQ(P(1).graph_node->provinces.GetCount(), 1);

    // Four places: 1 + 2 x 0.5; alone among our provinces: x 2.
    EXPECT_FLOAT_EQ(record.GetOccupierStrength(0), s * 2.0f * 2.0f);
    // Access through a neighbour lifts the isolation.
    them_->diplomacy->relations[us_->GetIndex()].military_access = 1;
    EXPECT_FLOAT_EQ(record.GetOccupierStrength(0), s * 2.0f);
    them_->diplomacy->relations[us_->GetIndex()].military_access = 0;
    // Two places give no spread; a province nobody controls is not cut off.
    record.attackers.RemoveAll();
    record.attackers.AddTail(Army(us_, 2, 1));
    record.attackers.AddTail(Army(us_, 3, 1));
    P(1).controller = nullptr;
    EXPECT_FLOAT_EQ(record.GetOccupierStrength(0), s);
    EXPECT_EQ(record.CountAssignedDivisions(), 2);
    EXPECT_EQ(record.GetLargestAssignedCommandLimit(), 100);
}

TEST_F(FrontProvinceTest, AttackersComeAcrossTheRiverTheyCrossAndRetreatingOnesAddNothing)
{
    CAIFrontProvince record;
    record.provinceId = 1;
    EXPECT_EQ(record.GetAssignedStrength(0), 0.0f);
    CLandUnit* from2 = Army(us_, 2, 1);
    CLandUnit* inside = Army(us_, 1, 1);
    inside->prevProvince = 3;
    CLandUnit* fleeing = Army(us_, 4, 1);
    fleeing->retreating = 1;
    for (CUnit* u : {static_cast<CUnit*>(from2), static_cast<CUnit*>(inside), static_cast<CUnit*>(fleeing)})
        record.attackers.AddTail(u);
    const float plain = from2->GetCombatValue(0, false, 1, false);
    ASSERT_GT(plain, 0.0f);
    // The one inside came over the river from 3.
    EXPECT_FLOAT_EQ(record.GetAssignedStrength(0), plain * 1.5f);
    inside->prevProvince = 2;
    EXPECT_FLOAT_EQ(record.GetAssignedStrength(0), plain * 2.0f);

    record.Reset();
    EXPECT_TRUE(record.attackers.IsEmpty());
    EXPECT_EQ(record.provinceId, 1);
}

// Nearby provinces add their worth, less the farther they are: 1 is the record's own province (the
// capital of its holder), 2 lies 6.6 away and is a target of ours, 3 stands on 1, 4 lies 7.26 away.
TEST_F(FrontProvinceTest, NearbyProvincesAddTheirWorthByDistance)
{
    GlobalData.FreeAirDistances();
    Place(1, 100, 0);
    // 0.0066 a pixel.
    Place(2, 1100, 0);
    Place(3, 100, 0);
    Place(4, 1200, 0);
    P(1).victory_points = 2;
    P(2).victory_points = 3;
    P(3).victory_points = 1;
    P(4).victory_points = 50;
    them_->capital = 1;
    us_->ai_prefs.target.AddTail(new ProvinceValueEntry{2, 20});
    CLandGraphNode group;
    for (int32_t i = 1; i <= 4; ++i)
        group.provinces.AddTail(&P(i));
    CLinkedList<CGraphNode*> groups;
    groups.AddTail(&group);
    CAIFrontProvince record;
    record.provinceId = 1;
    record.AddTargetValue(groups, us_);
    // (20 + 100) / 1 + (30 + 20) / 66 + 10 / 1.
    EXPECT_FLOAT_EQ(record.targetValue, 130.0f + 50.0f / 66.0f);
    P(1).controller = us_;
    record.targetValue = 0.0f;
    record.AddTargetValue(groups, us_);
    EXPECT_FLOAT_EQ(record.targetValue, 30.0f + 50.0f / 66.0f) << "a capital held by another is worth no more";
    group.provinces.RemoveAll();
}

}  // namespace
