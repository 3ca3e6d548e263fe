// Changes of owner and controller, who receives a taken province, and unrest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ai/AIAgent.h"
#include "ai/AIHub.h"
#include "country/war/RevoltDefinition.h"
#include "database/DomesticPolicy.h"
#include "database/MiscConstants.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "map/Building.h"
#include "map/MapFixture.h"
#include "net/DirectPlaySession.h"
#include "units/Development.h"

namespace {

class ProvinceControl : public qvtest::MapFixture {
protected:
    void TearDown() override
    {
        for (int n : {41, 42, 43, 44})
            GameConstants.economy.value[n] = 0.0f;
        GameConstants.mission.value[21] = 0.0f;
        GameConstants.ai.on[27] = 0;
        GameConstants.modLevel3 = 0;
        Scheduler.DeleteAll();
        DirectPlaySession = nullptr;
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

// The loser's building orders for the province: the host asks for each to be cancelled, a client for none.
TEST_F(ProvinceControl, ConquestCancelsTheLosersBuildingOrdersOnTheHostOnly)
{
    MakeProvinces(6);
    CCountry* a = Country(1);
    CCountry* b = Country(2);
    for (int32_t id = 1; id <= 5; ++id)
        Hold(id, a);
    CProvinceDevelopment here[2];
    CProvinceDevelopment elsewhere;
    CDevelopment division;
    here[0].SetId(CObjectId(4712, 801));
    here[1].SetId(CObjectId(4712, 802));
    elsewhere.SetId(CObjectId(4712, 803));
    division.SetId(CObjectId(4712, 804));
    elsewhere.location = 5;
    for (CDevelopment* d : {static_cast<CDevelopment*>(&here[0]), static_cast<CDevelopment*>(&division),
                            static_cast<CDevelopment*>(&elsewhere), static_cast<CDevelopment*>(&here[1])})
        a->production_queue.AddTail(d);

    CDirectPlaySession session;
    session.isOpen = 1;
    session.playerCount = 2;
    // Each row a province of its own: the graph follows only the full setters.
    int32_t province = 0;
    const struct {
        const char* machine;
        bool open;
        uint8_t host;
        uint8_t conquest;
        std::vector<uint32_t> cancelled;
    } rows[] = {
        {"single player", false, 1, 1, {801, 802}},
        {"host", true, 1, 1, {801, 802}},
        {"client", true, 0, 1, {}},
        {"host, no conquest", true, 1, 0, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.machine);
        session.isHost = r.host;
        DirectPlaySession = r.open ? &session : nullptr;
        ++province;
        here[0].location = here[1].location = uint32_t(province);
        P(province).SetController(b, r.conquest);
        std::vector<uint32_t> cancelled;
        while (CKVEvent* e = Scheduler.Pop()) {
            EXPECT_EQ(e->GetType(), _CKVEVT_CANCEL_DEVELOPMENT_);
            EXPECT_EQ(e->GetDataSize(), 24);
            EXPECT_EQ(e->GetReceiver(), kCountryServerId);
            EXPECT_EQ(e->GetU32(20), 0u);
            EXPECT_EQ(e->local, 1);
            EXPECT_EQ(e->network, 0);
            const uint32_t item = e->GetId(14).id;  // copied out of the packed id
            cancelled.push_back(item);
            delete e;
        }
        EXPECT_EQ(cancelled, r.cancelled);
    }
    a->production_queue.RemoveAll();
}

// One case per step of the decision. O owns 1 (its capital) and 2; C holds 2; X holds 3 and Y holds
// 4, both next to 2; 5 lies behind 4. O, X and Y are at war with C.
TEST_F(ProvinceControl, WhoReceivesATakenProvinceStepByStep)
{
    struct World {
        CCountry *o, *c, *x, *y;
    };
    auto peace = [](CCountry* a, CCountry* b) {
        a->diplomacy->relations[b->GetIndex()].at_war = 0;
        b->diplomacy->relations[a->GetIndex()].at_war = 0;
        a->diplomacy->UpdateAtWarFlag();
        b->diplomacy->UpdateAtWarFlag();
    };
    const struct {
        const char* step;
        std::function<void(World&)> change;
        char taker;     // 'o', 'c', 'x' or 'y'
        char expected;  // 'o', 'c', 'x', 'y' or '-' (none)
    } rows[] = {
        {"1 no owner", [this](World&) { P(2).SetOwnerQuiet(nullptr); }, 'x', '-'},
        {"2 master captures off", [](World& w) { w.x->diplomacy->puppet_master = 4; }, 'x', 'x'},
        {"2 the computer-led master takes over",
         [](World& w) {
             GameConstants.ai.on[27] = 1;
             w.x->diplomacy->puppet_master = 4;
         },
         'x', 'y'},
        {"2 not for a human master",
         [](World& w) {
             GameConstants.ai.on[27] = 1;
             w.x->diplomacy->puppet_master = 4;
             CountryControllerKind[4] = kControllerLocalHuman;
         },
         'x', 'x'},
        {"3 at peace with the holder, who holds next door",
         [this, peace](World& w) {
             peace(w.x, w.c);
             P(4).SetControllerQuiet(w.c);
         },
         'x', 'c'},
        {"3 ... unless the owner's capital touches it in the taker's alliance",
         [this, peace](World& w) {
             peace(w.x, w.c);
             P(4).SetControllerQuiet(w.c);
             Ally({w.o, w.x});
             BuildProvinceGraph();
         },
         'x', 'o'},
        {"4 a neighbour of its own", [](World&) {}, 'x', 'x'},
        {"5 the ally next door",
         [this](World& w) {
             P(3).SetControllerQuiet(w.y);
             Ally({w.x, w.y});
         },
         'x', 'y'},
        {"5 nobody next door: the taker",
         [this](World& w) { P(3).SetControllerQuiet(w.y); }, 'x', 'x'},
        {"6 the owner retakes its own", [](World&) {}, 'o', 'o'},
        {"7 the ally's master is the taker",
         [this](World& w) {
             P(3).SetControllerQuiet(w.y);
             Ally({w.x, w.y});
             w.y->diplomacy->puppet_master = 3;
         },
         'x', 'x'},
        {"8 the owner's alliance", [this](World& w) { Ally({w.o, w.x}); }, 'x', 'o'},
        {"8 at peace with the holder, who holds nothing next door",
         [peace](World& w) { peace(w.x, w.c); }, 'x', 'c'},
        {"9 more than twice the owner's industry",
         [this](World& w) {
             Ally({w.o, w.x});
             w.x->ic = 30;
             w.o->ic = 10;
         },
         'x', 'x'},
        {"9 twice is not enough",
         [this](World& w) {
             Ally({w.o, w.x});
             w.x->ic = 20;
             w.o->ic = 10;
         },
         'x', 'o'},
        {"10 no ties with an owner at war: the taker",
         [this, peace](World& w) {
             // O holds 2 itself and nothing next to it; X is at peace with O.
             P(2).SetControllerQuiet(w.o);
             P(1).SetControllerQuiet(w.y);
             peace(w.x, w.o);
         },
         'x', 'x'},
        {"the holder keeps what it holds", [](World&) {}, 'c', 'c'},
        {"... unless it is in the owner's alliance",
         [this](World& w) { Ally({w.o, w.c}); }, 'c', 'o'},
        {"an ally in a province its owner holds leaves it to the owner",
         [this](World& w) {
             P(2).SetControllerQuiet(w.o);
             Ally({w.o, w.x});
         },
         'x', 'o'},
        {"10 military access is a tie",
         [this, peace](World& w) {
             P(2).SetControllerQuiet(w.o);
             P(1).SetControllerQuiet(w.y);
             peace(w.x, w.o);
             w.x->diplomacy->relations[1].military_access = 1;
         },
         'x', 'o'},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.step);
        MakeProvinces(6);
        World w{Country(1), Country(2), Country(3), Country(4)};
        Link(1, 2);
        Link(2, 3);
        Link(2, 4);
        Link(4, 5);
        Hold(1, w.o);
        Hold(2, w.o);
        Hold(3, w.x);
        Hold(4, w.y);
        Hold(5, w.y);
        w.o->capital = 1;
        P(2).SetControllerQuiet(w.c);
        War(w.o, w.c);
        War(w.x, w.c);
        War(w.y, w.c);
        r.change(w);
        CCountry* taker = r.taker == 'o' ? w.o : r.taker == 'c' ? w.c : (r.taker == 'x' ? w.x : w.y);
        CCountry* expected = nullptr;
        switch (r.expected) {
        case 'o': expected = w.o; break;
        case 'c': expected = w.c; break;
        case 'x': expected = w.x; break;
        case 'y': expected = w.y; break;
        default: break;
        }
        EXPECT_EQ(P(2).DetermineCapturer(taker), expected);
        GameConstants.ai.on[27] = 0;
        MapFixture::TearDown();
    }
}

/** Keeps the events of the types a capture sends. */
class RecordingCountry : public CCountry {
public:
    using CCountry::CCountry;
    int32_t OnProvChangeControl(CKVEvent* event) override { return Keep(event); }
    int32_t OnUnitDelete(CKVEvent* event) override { return Keep(event); }
    int32_t Keep(CKVEvent* event)
    {
        got.emplace_back(event->data, event->data + event->GetDataSize());
        return 3;
    }
    std::vector<std::vector<uint8_t>> got;
};

struct ProvinceLostListener : CAIObject {
    void OnProvinceOwnerChanged(CCountry* previous, CProvince* province) override
    {
        heard.push_back({previous->GetIndex(), province->identifier});
    }
    std::vector<std::vector<uint32_t>> heard;
};

TEST_F(ProvinceControl, ACaptureAnnouncesItselfAndSettlesTheAirUnitsBasedThere)
{
    MakeProvinces(4);
    CCountry* o = Country(1);
    auto* x = new RecordingCountry(3);
    CountryTable[3] = x;
    auto* enemy = new RecordingCountry(2);
    CountryTable[2] = enemy;
    CCountry* variant = Country(5);
    Hold(1, o);
    Hold(2, enemy);
    Hold(3, x);
    War(o, x);
    War(enemy, x);
    x->regular_id = 0;
    variant->regular_id = 3;  // a variant of the taker's country

    // Nothing for a sea zone, the controller itself, no taker or no owner.
    Sea(2);
    P(2).CaptureBy(x);
    P(2).terrain = TERRAIN_PLAINS;
    P(1).CaptureBy(o);
    P(1).CaptureBy(nullptr);
    EXPECT_TRUE(x->got.empty());

    // The air units based in province 1: the variant's changes sides, the taker's friend's stays, the
    // enemy's is destroyed; one based elsewhere, one in a battle, a busy one, a moving one and a land
    // unit are left alone.
    auto air = [&](CCountry* owner, uint32_t id, uint32_t base) {
        CAirUnit* unit = Unit<CAirUnit>(owner, 1);
        unit->SetId(CObjectId(4712, id));
        unit->province = 1;
        unit->base = base;
        return unit;
    };
    air(variant, 901, 1);
    air(x, 902, 1);
    air(enemy, 903, 1);
    air(enemy, 904, 2);
    air(enemy, 905, 1)->combats.AddTail(nullptr);
    air(enemy, 906, 1)->busy_marks[1] = 1;
    air(enemy, 907, 1)->movePath.AddTail(2);
    Unit<CLandUnit>(enemy, 1)->base = 1;

    const struct {
        float naming;
        uint32_t capturer;  // named in the deletion
    } namings[] = {{0.0f, 0}, {3.0f, 3}};
    for (const auto& n : namings) {
        SCOPED_TRACE(n.naming);
        GameConstants.modLevel3 = n.naming >= 3.0f;
        x->got.clear();
        enemy->got.clear();
        P(1).CaptureBy(x);

        ASSERT_EQ(x->got.size(), 1u);
        CKVEvent announce(x->got[0].data(), uint16_t(x->got[0].size()));
        EXPECT_EQ(announce.GetType(), _CKVEVT_PROVCHANGECONTROL_);
        EXPECT_EQ(x->got[0].size(), 20u);
        EXPECT_EQ(announce.GetU32(14), 1u);
        EXPECT_EQ(announce.GetU8(18), 0);

        ASSERT_EQ(enemy->got.size(), 1u);
        CKVEvent loss(enemy->got[0].data(), uint16_t(enemy->got[0].size()));
        EXPECT_EQ(loss.GetType(), _CKVEVT_UNITDELETE_);
        EXPECT_EQ(enemy->got[0].size(), 32u);
        EXPECT_EQ(loss.GetId(14), CObjectId(4712, 903));
        EXPECT_EQ(loss.GetU8(20), 1);
        EXPECT_EQ(loss.GetU8(21), 0);
        EXPECT_EQ(loss.GetU32(22), n.capturer);
        EXPECT_EQ(loss.GetId(26), kNullId);
        EXPECT_EQ(loss.GetStamp().year, n.naming > 0.0f ? Today().year : 0);

        ASSERT_EQ(Scheduler.GetTotalCount(), 1u);
        CKVEvent* change = Scheduler.Pop();
        EXPECT_EQ(change->GetType(), _CKVEVT_SWITCH_ALLEGIANCE_);
        EXPECT_EQ(change->GetReceiver(), CObjectId(kKindCountry, 3));
        EXPECT_EQ(change->GetId(14), CObjectId(4712, 901));
        EXPECT_EQ(change->GetU8(20), 0);
        EXPECT_EQ(change->GetU8(21), 1);
        EXPECT_EQ(change->GetU32(22), 0u);
        EXPECT_EQ(change->GetId(26), kNullId);
        EXPECT_EQ(change->network, 1);
        EXPECT_EQ(change->local, 1);
        delete change;
    }
    for (CProvince* p = &P(0); p <= &P(3); ++p)
        for (CLinkedListNode<CUnit*>* n = p->units.head; n; n = n->next)
            n->value->combats.RemoveAll();
}

TEST_F(ProvinceControl, VariantsOfOneRegularCountryShareAMaster)
{
    MakeProvinces(1);
    CCountry* regular = Country(1);
    CCountry* variant = Country(2);
    CCountry* sibling = Country(3);
    CCountry* stranger = Country(4);
    variant->regular_id = 1;
    sibling->regular_id = 1;
    RevoltDefinitions[6].regular_id = 1;  // a slot not in play
    const struct {
        CCountry* asker;
        uint32_t other;
        bool shares;
    } rows[] = {{regular, 2, true},  {variant, 1, true},  {variant, 3, true},  {regular, 6, true},
                {regular, 1, false}, {stranger, 1, false}, {regular, 4, false}, {regular, 7, false},
                {variant, 344, false}};
    for (const auto& r : rows)
        EXPECT_EQ(r.asker->SharesMasterWith(r.other), r.shares) << r.asker->GetIndex() << " " << r.other;
    RevoltDefinitions[6].regular_id = 0;
}

TEST_F(ProvinceControl, TheOpponentHearsOfALostProvince)
{
    MakeProvinces(3);
    CCountry* a = Country(1);
    CCountry* b = Country(2);
    Hold(1, a);
    ProvinceLostListener listener;
    listener.Subscribe(kAIHubProvinceOwnerChanged, false);
    P(1).SetOwner(b, 0);
    P(2).SetOwner(a, 0);  // nobody lost it
    listener.Unsubscribe(kAIHubProvinceOwnerChanged);
    ClearAllSubscriptions();
    EXPECT_EQ(listener.heard, (std::vector<std::vector<uint32_t>>{{1, 1}}));
}

}  // namespace
