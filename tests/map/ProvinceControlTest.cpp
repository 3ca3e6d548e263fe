// Changes of owner and controller, who receives a taken province, and unrest.
#include <gtest/gtest.h>

#include <cstdlib>

#include "database/DomesticPolicy.h"
#include "database/MiscConstants.h"
#include "map/Building.h"
#include "map/MapFixture.h"

namespace {

class ProvinceControl : public qvtest::MapFixture {
protected:
    void TearDown() override
    {
        for (int n : {41, 42, 43, 44})
            GameConstants.economy.value[n] = 0.0f;
        GameConstants.mission.value[21] = 0.0f;
        GameConstants.ai.value[27] = 0.0f;
        MapFixture::TearDown();
    }
};

TEST_F(ProvinceControl, ControllerChangeBelligerenceBuildingsAndCapitalStocks)
{
    MakeProvinces(4);
    CCountry* a = Country(1);
    CCountry* b = Country(2);
    Hold(1, a);
    Hold(2, a);
    Hold(3, a);
    b->core_provinces.AddTail(2);
    for (int id : {1, 2})
        P(id).victory_points = 4;

    // Same controller: nothing at all, not even the date.
    P(1).control_date.day = 7;
    EXPECT_EQ(P(1).SetController(a, 1), 0u);
    EXPECT_EQ(P(1).control_date.day, 7);

    struct Row {
        int32_t id;
        float gain;      // the taker's belligerence
        float loss;      // what the loser keeps of 5
    };
    const Row rows[] = {{1, 0.4f, 5.0f - 0.3f}, {2, 0.4f * 0.33333334f, 5.0f - 0.4f * 0.33333334f * 0.75f}};
    for (const Row& r : rows) {
        a->belligerence = 5.0f;
        b->belligerence = 0.0f;
        P(r.id).base_oil = 3.0f;
        P(r.id).SetBuilding(new CBuilding(kBuildingInfrastructure));
        P(r.id).buildings[kBuildingInfrastructure]->size = 1.0f;
        P(r.id).buildings[kBuildingInfrastructure]->current_size = 0.8f;
        P(r.id).SetBuilding(new CBuilding(kBuildingIndustry));
        P(r.id).buildings[kBuildingIndustry]->size = 2.0f;
        P(r.id).buildings[kBuildingIndustry]->current_size = 2.0f;
        EXPECT_EQ(P(r.id).SetController(b, 1), 1u);
        SCOPED_TRACE(r.id);
        EXPECT_FLOAT_EQ(b->belligerence, r.gain);
        EXPECT_FLOAT_EQ(a->belligerence, r.loss);
        EXPECT_EQ(P(r.id).base_oil, 0.0f);
        EXPECT_FLOAT_EQ(P(r.id).buildings[kBuildingInfrastructure]->current_size, 0.4f);
        EXPECT_FLOAT_EQ(P(r.id).buildings[kBuildingIndustry]->current_size, 0.2f);
        EXPECT_EQ(P(r.id).controller, b);
        EXPECT_FALSE(a->controlled_provinces.Contains(uint32_t(r.id)));
        EXPECT_TRUE(b->controlled_provinces.Contains(uint32_t(r.id)));
    }

    // Without conquest: no belligerence, but the reactor and rocket site still go; losing the
    // capital moves a quarter of five stocks, money stays.
    a->capital = 3;
    a->EnsureCapital();  // the fallback is the capital too
    const float start[kResourceCount] = {8.0f, 12.0f, 16.0f, 20.0f, 100.0f, 40.0f};
    for (int r = 0; r < kResourceCount; ++r)
        a->stockpile[r] = start[r];
    b->belligerence = 0.0f;
    P(3).SetBuilding(new CBuilding(kBuildingNuclearReactor));
    P(3).buildings[kBuildingNuclearReactor]->size = 1.0f;
    P(3).SetBuilding(new CBuilding(kBuildingRocketTestSite));
    P(3).buildings[kBuildingRocketTestSite]->size = 0.5f;
    P(3).SetController(b, 0);
    EXPECT_EQ(b->belligerence, 0.0f);
    EXPECT_EQ(P(3).buildings[kBuildingNuclearReactor], &EmptyBuilding);
    EXPECT_EQ(P(3).buildings[kBuildingRocketTestSite], &EmptyBuilding);
    for (int r = 0; r < kResourceCount; ++r) {
        const float moved = r == kResourceMoney ? 0.0f : start[r] * 0.25f;
        EXPECT_FLOAT_EQ(a->stockpile[r], start[r] - moved) << r;
        EXPECT_FLOAT_EQ(b->stockpile[r], moved) << r;
    }
}

TEST_F(ProvinceControl, OwnerChangeSetsRevoltRiskAndCarriesTheController)
{
    MakeProvinces(5);
    CCountry* a = Country(1);
    CCountry* b = Country(2);
    GameConstants.economy.value[41] = 5.0f;
    GameConstants.economy.value[42] = 0.5f;
    struct Row {
        int32_t id;
        float ceiling;
        bool core;
        float risk;
    };
    const Row rows[] = {{1, 20.0f, false, 15.0f}, {2, 10.0f, false, 10.0f}, {3, 20.0f, true, 2.0f}};
    for (const Row& r : rows) {
        // Each row a province of its own: the graph follows only the full setters.
        Hold(r.id, a);
        P(r.id).manpower = 20;
        P(r.id).revolt_risk = 2.0f;
        GameConstants.economy.value[43] = r.ceiling;
        if (r.core)
            b->core_provinces.AddTail(uint32_t(r.id));
        P(r.id).SetOwner(b, 0);
        SCOPED_TRACE(r.id);
        EXPECT_FLOAT_EQ(P(r.id).revolt_risk, r.risk);
        // The old owner held it too: the new owner takes control.
        EXPECT_EQ(P(r.id).controller, b);
        EXPECT_TRUE(b->owned_provinces.Contains(uint32_t(r.id)));
        EXPECT_TRUE(b->controlled_provinces.Contains(uint32_t(r.id)));
        EXPECT_FALSE(a->owned_provinces.Contains(uint32_t(r.id)));
    }
    // The same owner again still takes the full path (no shortcut): the date is set.
    Hold(4, a);
    P(4).nationalism_date.day = 9;
    P(4).SetOwner(a, 0);
    EXPECT_EQ(P(4).nationalism_date.day, 0);
    EXPECT_EQ(a->owned_provinces.GetCount(), 1);
    // The quiet setters touch only the fields and the lists.
    P(4).SetOwnerQuiet(nullptr);
    P(4).SetControllerQuiet(nullptr);
    EXPECT_EQ(a->owned_provinces.GetCount() + a->controlled_provinces.GetCount(), 0);
}

// Four countries: owner O holds its capital 1; the province 2 is held by enemy C; X attacks.
TEST_F(ProvinceControl, WhoReceivesATakenProvince)
{
    MakeProvinces(5);
    CCountry* o = Country(1);
    CCountry* c = Country(2);
    CCountry* x = Country(3);
    CCountry* y = Country(4);
    Link(1, 2);
    Link(2, 3);
    Link(2, 4);
    Hold(1, o);
    Hold(2, o);
    Hold(3, x);
    Hold(4, y);
    P(2).SetControllerQuiet(c);
    War(o, c);
    War(x, c);
    War(y, c);

    EXPECT_EQ(P(0).DetermineCapturer(x), nullptr);  // no owner
    // A neighbour of its own: the taker keeps it.
    EXPECT_EQ(P(2).DetermineCapturer(x), x);
    // The owner retakes its own.
    EXPECT_EQ(P(2).DetermineCapturer(o), o);
    // In the owner's alliance: handed back.
    Ally({o, x, y});
    EXPECT_EQ(P(2).DetermineCapturer(x), o);
    // ... unless the taker has more than twice the owner's industry and the owner's capital does
    // not touch the province in the graph (no graph here).
    x->ic = 30;
    o->ic = 10;
    EXPECT_EQ(P(2).DetermineCapturer(x), x);
    x->ic = 20;
    EXPECT_EQ(P(2).DetermineCapturer(x), o);

    // Not at war with the holder, next to it: the holder keeps it.
    x->diplomacy->relations[c->GetIndex()].at_war = 0;
    c->diplomacy->relations[x->GetIndex()].at_war = 0;
    x->diplomacy->UpdateAtWarFlag();
    c->diplomacy->UpdateAtWarFlag();
    P(3).SetControllerQuiet(c);
    x->ic = 0;
    EXPECT_EQ(P(2).DetermineCapturer(x), c);
}

TEST_F(ProvinceControl, UnrestAndGarrisons)
{
    MakeProvinces(4);
    CCountry* o = Country(1);
    CCountry* c = Country(2);
    Link(1, 2);
    Hold(1, o);
    Hold(2, o);
    P(1).SetControllerQuiet(c);
    GameConstants.economy.value[44] = 50.0f;
    for (int e : {13, 20, 21})
        c->policy->effects[e] = o->policy->effects[e] = 1.0f;
    // Same ideology category: raw unrest = dissent + risk + 1 + 0 + 1, plus (3 - category) x 3 for 0..2.
    c->dissent = 4.0f;
    P(1).revolt_risk = 3.0f;
    const int32_t cat = c->GetIdeology();
    float raw = 4.0f + 3.0f + 1.0f + float(std::abs(o->GetIdeology() - cat)) + 1.0f;
    if (cat <= 2)
        raw += float(3 - cat) * 3.0f;
    else if (cat >= 7)
        raw += float(cat - 6) * 1.5f;

    // Two divisions of suppression 2 and strength 100 here give 4, next door 0.8.
    auto garrison = [&](int at) {
        CUnit* unit = Unit<CLandUnit>(c, at, 2);
        for (CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next) {
            n->value->suppression = 2.0f;
            n->value->strength = 100.0f;
        }
        return unit;
    };
    EXPECT_EQ(P(1).UpdateUnrest(), int32_t(raw));
    EXPECT_EQ(P(1).suppression, 0.0f);
    garrison(1);
    P(1).UpdateUnrest();
    EXPECT_FLOAT_EQ(P(1).suppression, 4.0f);
    EXPECT_EQ(P(1).partisan_level, int32_t(raw) - 4);
    garrison(2);
    P(1).UpdateUnrest();
    EXPECT_FLOAT_EQ(P(1).suppression, 4.8f);
    EXPECT_EQ(P(1).unrest, int32_t(raw));

    // The ceiling, the rebels judged by the owner, a core with low figures, no controller.
    GameConstants.economy.value[44] = 5.9f;
    P(1).UpdateUnrest();
    EXPECT_EQ(P(1).unrest, 5);
    EXPECT_EQ(P(1).partisan_level, 0);
    CCountry* rebels = Country(343);
    for (int e : {13, 20, 21})
        rebels->policy->effects[e] = 1.0f;
    P(2).SetControllerQuiet(rebels);
    o->core_provinces.AddTail(2);
    o->dissent = 10.0f;
    P(2).revolt_risk = 5.0f;
    EXPECT_EQ(P(2).UpdateUnrest(), 0);
    EXPECT_EQ(P(2).unrest, 0);
    P(2).SetControllerQuiet(nullptr);
    P(2).unrest = 7;
    EXPECT_EQ(P(2).UpdateUnrest(), 0);
    EXPECT_EQ(P(2).unrest, 7);
}

}  // namespace
