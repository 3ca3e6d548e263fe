// The anti-aircraft fire of a province at the divisions that bomb it.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "database/MiscConstants.h"
#include "map/Building.h"
#include "map/MapFixture.h"
#include "net/DirectPlaySession.h"
#include "platform/Random.h"

namespace {

constexpr int32_t kLand = 0, kAir = 12, kNaval = 21;

class AntiAirFire : public qvtest::MapFixture {
protected:
    void SetUp() override
    {
        MakeProvinces(2);
        a = Country(1);
        Hold(1, a);
        aa = new CBuilding(kBuildingAntiAir);
        P(1).SetBuilding(kBuildingAntiAir, aa);
        // Every hit lands and does a fixed 1 organisation and 2 strength unless a test says otherwise.
        auto& c = GameConstants.combat;
        c.value[141] = 1.0f;
        c.value[143] = 2.0f;
        c.value[145] = c.value[146] = c.value[147] = 1.0f;
    }

    void TearDown() override
    {
        GameConstants.combat = {};
        GameConstants.mod = {};
        DirectPlaySession = nullptr;
        targets.RemoveAll();
        divisions.clear();
        MapFixture::TearDown();
    }

    CDivision* Target(int32_t baseType, float strength = 100.0f, float organisation = 50.0f)
    {
        divisions.push_back(std::make_unique<CDivision>());
        CDivision* d = divisions.back().get();
        d->base_type = baseType;
        d->strength = d->max_strength = strength;
        d->organisation = organisation;
        targets.AddTail(d);
        return d;
    }

    /** Hits so far: each landed hit takes 1 organisation. */
    float OrganisationTaken() const
    {
        float sum = 0.0f;
        for (const auto& d : divisions)
            sum += d->pending_organisation_loss;
        return sum;
    }

    CCountry* a = nullptr;
    CBuilding* aa = nullptr;
    std::vector<std::unique_ptr<CDivision>> divisions;
    CLinkedList<CDivision*> targets;
};

TEST_F(AntiAirFire, ShotsAreTheBatteryTimesEfficiencyAndAFractionIsAWholeShot)
{
    const struct {
        const char* what;
        float level;
        float efficiency;
        float radar;
        float radarFactor;
        bool controlled;
        int hits;
    } cases[] = {
        {"2.5 shots", 2.5f, 1.0f, 0, 0, true, 3},
        {"efficiency 0.5", 3.0f, 0.5f, 0, 0, true, 2},
        {"no battery", 0.0f, 1.0f, 0, 0, true, 0},
        {"no controller", 4.0f, 1.0f, 0, 0, false, 0},
        {"negative efficiency", 4.0f, -1.0f, 0, 0, true, 0},
        // radar 2, efficiency 1, factor 0.5: twice the shots
        {"radar", 2.0f, 1.0f, 2.0f, 0.5f, true, 4},
        {"radar without its factor", 2.0f, 1.0f, 2.0f, 0.0f, true, 2},
        {"infinite efficiency", 1.0f, std::numeric_limits<float>::infinity(), 0, 0, true, 0},
        {"not a number", 1.0f, std::numeric_limits<float>::quiet_NaN(), 0, 0, true, 0},
        // A file's huge factor is cut to a bounded number of shots.
        {"huge efficiency", 1.0f, 1e30f, 0, 0, true, 100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        divisions.clear();
        targets.RemoveAll();
        Target(kLand);
        Target(kLand);
        aa->current_size = c.level;
        a->AA_efficiency = c.efficiency;
        CBuilding* radar = new CBuilding(kBuildingRadarStation);
        radar->current_size = c.radar;
        P(1).SetBuilding(kBuildingRadarStation, radar);
        GameConstants.combat.value[150] = c.radarFactor;
        GameConstants.combat.on[150] = c.radarFactor != 0.0f;
        P(1).controller = c.controlled ? a : nullptr;
        P(1).FireAntiAir(targets, false);
        EXPECT_EQ(OrganisationTaken(), float(c.hits));
        EXPECT_EQ(divisions[0]->pending_strength_loss + divisions[1]->pending_strength_loss, 2.0f * c.hits);
    }
    P(1).controller = a;
}

TEST_F(AntiAirFire, OnlyTheFirst1024TargetsAreShotAt)
{
    for (int i = 0; i < 1025; ++i)
        Target(kLand);
    aa->current_size = 10.0f;
    a->AA_efficiency = 400.0f;
    plat::SeedRandom(1);
    P(1).FireAntiAir(targets, false);
    EXPECT_EQ(OrganisationTaken(), 4000.0f);
    EXPECT_EQ(divisions[1024]->pending_organisation_loss, 0.0f);
    EXPECT_EQ(divisions[1024]->pending_strength_loss, 0.0f);
    int hitOnes = 0;
    for (int i = 0; i < 1024; ++i)
        hitOnes += divisions[size_t(i)]->pending_organisation_loss > 0.0f;
    EXPECT_GT(hitOnes, 900);
    // An empty list draws nothing.
    targets.RemoveAll();
    plat::SeedRandom(5);
    P(1).FireAntiAir(targets, false);
    EXPECT_EQ(plat::RandomState(), 5u);
}

TEST_F(AntiAirFire, OnlyTheHostFires)
{
    CDirectPlaySession session;
    session.isOpen = 1;
    session.isHost = 0;
    DirectPlaySession = &session;
    Target(kAir);
    aa->current_size = 3.0f;
    plat::SeedRandom(9);
    P(1).FireAntiAir(targets, false);
    EXPECT_EQ(OrganisationTaken(), 0.0f);
    EXPECT_EQ(plat::RandomState(), 9u);
    session.isHost = 1;
    P(1).FireAntiAir(targets, false);
    EXPECT_EQ(OrganisationTaken(), 3.0f);
}

TEST_F(AntiAirFire, OneHit)
{
    auto& c = GameConstants.combat;
    CDivision* land = Target(kLand);
    // Organisation-only fire never takes strength.
    P(1).ApplyAntiAirHit(land, true);
    EXPECT_EQ(land->pending_strength_loss, 0.0f);
    EXPECT_EQ(land->pending_organisation_loss, 1.0f);

    // A hit that would leave less than 0.1 takes all strength and organisation that is left.
    CDivision* weak = Target(kLand, 2.05f, 30.0f);
    weak->pending_organisation_loss = 4.0f;
    P(1).ApplyAntiAirHit(weak, false);
    EXPECT_FLOAT_EQ(weak->pending_strength_loss, 2.05f);
    EXPECT_FLOAT_EQ(weak->pending_organisation_loss, 30.0f);
    // With a quarter left it survives.
    CDivision* hardy = Target(kLand, 2.25f, 30.0f);
    P(1).ApplyAntiAirHit(hardy, false);
    EXPECT_FLOAT_EQ(hardy->pending_strength_loss, 2.0f);
    EXPECT_FLOAT_EQ(hardy->pending_organisation_loss, 1.0f);

    // Ships: organisation times 145 and, under organisation-only fire, a floor of 110.
    c.value[145] = 6.0f;
    c.value[110] = 10.0f;
    CDivision* ship = Target(kNaval, 100.0f, 14.0f);
    P(1).ApplyAntiAirHit(ship, true);
    EXPECT_FLOAT_EQ(ship->pending_organisation_loss, 4.0f);
    P(1).ApplyAntiAirHit(ship, true);  // at the floor: nothing more
    EXPECT_FLOAT_EQ(ship->pending_organisation_loss, 4.0f);
    P(1).ApplyAntiAirHit(ship, false);  // full fire knows no floor
    EXPECT_FLOAT_EQ(ship->pending_organisation_loss, 10.0f);
    EXPECT_FLOAT_EQ(ship->pending_strength_loss, 2.0f);

    // Evasions: while the air defence lasts the miss chance is 75's, then 79's.
    c.integer[75] = 100;
    CDivision* wing = Target(kAir);
    wing->air_defence = 2.0f;
    for (int i = 0; i < 3; ++i)
        P(1).ApplyAntiAirHit(wing, false);
    EXPECT_EQ(wing->hit_counter, 2);
    EXPECT_EQ(wing->pending_organisation_loss, 1.0f);
    // Land divisions never evade.
    land->air_defence = 5.0f;
    P(1).ApplyAntiAirHit(land, false);
    EXPECT_EQ(land->hit_counter, 0);
    EXPECT_EQ(land->pending_strength_loss, 2.0f);
    c.integer[79] = 100;
    P(1).ApplyAntiAirHit(land, false);
    EXPECT_EQ(land->pending_strength_loss, 2.0f);
    c.integer[79] = 0;

    // With the losses option the strength goes on the controller's record, one record a country.
    EXPECT_TRUE(land->damage_list.empty());
    GameConstants.mod.on2[7] = 1;
    P(1).ApplyAntiAirHit(land, false);
    P(1).ApplyAntiAirHit(land, false);
    P(1).ApplyAntiAirHit(land, true);
    ASSERT_EQ(land->damage_list.size(), 1u);
    EXPECT_EQ(land->damage_list[0].country_id, 1u);
    EXPECT_FLOAT_EQ(land->damage_list[0].strength, 4.0f);

    // A damage that is not a number changes nothing.
    c.value[146] = std::numeric_limits<float>::infinity();
    const float before = land->pending_organisation_loss;
    P(1).ApplyAntiAirHit(land, false);
    EXPECT_EQ(land->pending_organisation_loss, before);
}

// The draws of a fixed seed: per shot the target (redrawn up to twice past a spent one), the miss,
// then the organisation and strength ranges.
TEST_F(AntiAirFire, GoldenSequence)
{
    auto& c = GameConstants.combat;
    c.value[141] = 2.0f;
    c.integer[142] = 5;
    c.value[143] = 1.0f;
    c.integer[144] = 4;
    c.value[146] = 0.5f;
    c.value[147] = 1.0f;
    c.integer[75] = 60;
    c.integer[79] = 30;
    Target(kAir)->air_defence = 1.0f;
    Target(kAir, 0.0f, 0.0f);  // spent: drawn again unless it is the third draw
    Target(kAir, 3.0f, 40.0f);
    aa->current_size = 1.0f;
    plat::SeedRandom(20240601);
    struct Shot {
        int target;
        float organisation;
        float strength;
    };
    std::vector<Shot> shots;
    for (int i = 0; i < 12; ++i) {
        std::vector<std::pair<float, float>> before;
        for (const auto& d : divisions)
            before.push_back({d->pending_organisation_loss, d->pending_strength_loss});
        P(1).FireAntiAir(targets, false);
        Shot shot{-1, 0.0f, 0.0f};
        for (size_t k = 0; k < divisions.size(); ++k) {
            const float o = divisions[k]->pending_organisation_loss - before[k].first;
            const float s = divisions[k]->pending_strength_loss - before[k].second;
            if (o != 0.0f || s != 0.0f)
                shot = {int(k), o, s};
        }
        shots.push_back(shot);
    }
    const Shot golden[] = {
        {2, 3.0f, 1.0f}, {0, 3.0f, 3.0f}, {0, 1.0f, 1.0f}, {-1, 0.0f, 0.0f},
        // The third division loses the last of its strength: everything left goes.
        {2, 37.0f, 2.0f}, {-1, 0.0f, 0.0f}, {2, 2.0f, 2.0f}, {2, 3.0f, 1.0f}, {-1, 0.0f, 0.0f},
        // The spent one, hit on a third draw.
        {1, 1.5f, 2.0f}, {0, 1.5f, 1.0f}, {-1, 0.0f, 0.0f},
    };
    ASSERT_EQ(shots.size(), std::size(golden));
    for (size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shots[i].target, golden[i].target);
        EXPECT_FLOAT_EQ(shots[i].organisation, golden[i].organisation);
        EXPECT_FLOAT_EQ(shots[i].strength, golden[i].strength);
    }
    EXPECT_EQ(divisions[0]->hit_counter, 1);
}

}  // namespace
