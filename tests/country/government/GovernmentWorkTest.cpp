// The cabinet review, the minister modifier block, the ideology's limits and the government, budget
// and domestic events of a country.
#include <gtest/gtest.h>

#include "support/TestBattles.h"

#include <chrono>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "country/CountryFixture.h"
#include "combat/Combat.h"
#include "core/ObjectRegistry.h"
#include "database/DomesticPolicy.h"
#include "database/Minister.h"
#include "database/MinisterPersonality.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/Building.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

// The kind half of a minister's id. Ministers are registered under it and looked up by it again,
// so both sides have to use the same value.
constexpr uint16_t kMinisterKind = 9;

// Gives each test country 1 on the first day of 1936 and an ideology fixed at category 4. The
// tests overwrite the ideology matrix and the misc values, so both are copied in SetUp and written
// back in TearDown.
class GovernmentWorkTest : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        CountryFixture::SetUp();
        ResetObjectRegistries(kNullId, 0);
        std::memcpy(savedMatrix, IdeologyMatrix, sizeof savedMatrix);
        savedMisc = GlobalData.misc;
        timer = std::make_unique<CGameTimer>();
        // The year decides who may serve: the tests use a start year of 1930 for a minister who is
        // ready and 1937 for one who is not yet.
        timer->date = CGameDate(0, 0, 0, 1936);
        savedTimer = GameTimer;
        GameTimer = timer.get();
        country = new CCountry(1);
        CountryTable[1] = country;
        SetCategory(4);
    }
    void TearDown() override
    {
        // Ministers are looked up by id and not kept as pointers, because a purge or a review row
        // may have deleted them already. An id entered twice is harmless, as the second lookup
        // finds nothing.
        for (uint32_t id : made)
            if (CDynamicReceiver* left = FindDynamicObject(CObjectId(kMinisterKind, id)))
                delete left;
        GlobalData.ministers.RemoveAll();
        GameTimer = savedTimer;
        GlobalData.misc = savedMisc;
        std::memcpy(IdeologyMatrix, savedMatrix, sizeof savedMatrix);
        CountryFixture::TearDown();
        FreeObjectRegistries();
    }
    /** Every slider position gives this ideology category. */
    void SetCategory(int32_t category)
    {
        // Filling the whole matrix makes the category independent of the sliders, so a test can
        // move a slider without changing the ideology by accident.
        for (int32_t& c : IdeologyMatrix)
            c = category;
    }
    // Registers the minister, puts it in the global list and notes its id for TearDown. It neither
    // appoints nor pools it: a test does that itself, through Pool, SetMinister or an event. Ids
    // have to be unique among living ministers.
    CMinister* Minister(uint32_t id, uint32_t post, uint32_t category, int32_t start = 1930, bool ruling = false,
                        MinisterPersonality* personality = nullptr)
    {
        auto* m = new CMinister;
        m->SetId(CObjectId(kMinisterKind, id));
        m->position = post;
        m->primary_category = category;
        m->start_year = start;
        m->personality = personality;
        if (ruling)
            m->cabinets.AddTail(kCabinetRuling);
        GlobalData.ministers.AddTail(m);
        made.push_back(id);
        return m;
    }
    // Adds a fresh record for the given post, which need not be the minister's own. The list holds
    // plain pointers, so a test that empties the pool deletes the records first.
    void Pool(const CMinister* m, uint32_t post) { country->minister_pool.AddTail(new CMinisterRecord{m->GetId(), post}); }
    // Gives the bare id, which is 0 for a vacant post.
    uint32_t Holder(uint32_t post) const { return country->ministers[post].id; }

    int32_t savedMatrix[100];
    CMiscBlocks savedMisc;
    std::unique_ptr<CGameTimer> timer;
    CGameTimer* savedTimer = nullptr;
    CCountry* country = nullptr;
    std::vector<uint32_t> made;
};

// --- Cabinet review ---

struct ReviewMinister {
    uint32_t id, post, category;
    int32_t start;
    bool ruling, pooled, untied, dormant;
};
struct ReviewCase {
    const char* name;
    std::vector<ReviewMinister> ministers;
    uint32_t holder;  // at post 3 before the review, 0 none
    uint32_t expected;
    uint32_t post;  // where the expected holder sits
    int32_t poolAfter;
    bool dissentFalls;
};

// Distance is the gap between the minister's category and the country's 4. A ruling-cabinet
// candidate fits; for an outsider the distance counts as at least 4. A holder is replaced only by
// a strictly lower count, so equal counts leave the post alone.
TEST_F(GovernmentWorkTest, TheReviewFillsAndKeepsPostsByDistance)
{
    MinisterPersonality untied;  // post 10: any
    // Worked rows: an outsider of category 4 has distance 0 but counts 4, so the ruling minister
    // of category 5 at distance 1 wins. A holder of category 7 is 3 away and keeps the post
    // against a count of 4, while a holder of category 9 is 5 away and loses it.
    const ReviewCase cases[] = {
        {"no minister for the post: vacant, no dissent change", {{10, 5, 4, 1930, true, true, false, true}}, 0, 0, 3, 1, false},
        {"a fitting ruling-cabinet minister beats a closer outsider",
         {{10, 3, 4, 1930, false, true, false, false}, {11, 3, 5, 1930, true, true, false, false}}, 0, 11, 3, 2, true},
        {"distances 3 and 1 both count as 4: the earlier record wins",
         {{11, 3, 7, 1930, false, true, false, false}, {10, 3, 5, 1930, false, true, false, false}}, 0, 11, 3, 2, true},
        {"an unfitting holder keeps the post against a floored candidate",
         {{20, 3, 7, 1930, false, false, false, false}, {10, 3, 4, 1930, false, true, false, false}}, 20, 20, 3, 1, false},
        {"an unfitting holder loses to a strictly closer one and returns to the pool",
         {{20, 3, 9, 1930, false, false, false, false}, {10, 3, 4, 1930, false, true, false, false}}, 20, 10, 3, 2, true},
        {"a holder not started yet is replaced at any distance",
         {{20, 3, 4, 1937, false, false, false, false}, {10, 3, 0, 1930, false, true, false, false}}, 20, 10, 3, 2, true},
        {"a fitting holder in the pool stays",
         {{20, 3, 4, 1930, true, true, false, false}, {10, 3, 4, 1930, true, true, false, false}}, 20, 20, 3, 2, false},
        {"dormant candidates and those starting next year are passed over",
         {{10, 3, 4, 1937, true, true, false, false}, {11, 3, 4, 1930, true, true, false, true}}, 0, 0, 3, 2, false},
        {"a minister whose personality serves anywhere stands for the post",
         {{10, 5, 4, 1930, false, true, true, false}}, 0, 10, 0, 1, true},
    };
    for (const ReviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the list does not free the records it points to, so they are deleted first.
        // Rows share one country, and a leftover record would stand as a candidate in the next
        // row.
        for (CLinkedListNode<CMinisterRecord*>* n = country->minister_pool.head; n; n = n->next)
            delete n->value;
        country->minister_pool.RemoveAll();
        for (CObjectId& id : country->ministers)
            id = kNullId;
        for (const ReviewMinister& given : c.ministers) {
            // Rows reuse ids such as 10 and 20. The earlier minister has to leave the global list
            // and the registry before a new one registers under the same id.
            if (CDynamicReceiver* old = FindDynamicObject(CObjectId(kMinisterKind, given.id))) {
                GlobalData.ministers.Remove(dynamic_cast<CMinister*>(old));
                delete old;
            }
            CMinister* m = Minister(given.id, given.post, given.category, given.start, given.ruling,
                                    given.untied ? &untied : nullptr);
            m->dormant = given.dormant ? 1 : 0;
            if (given.pooled)
                Pool(m, given.post);
        }
        // Written straight into the array, so that a holder can be placed who would not pass the
        // checks for an appointment.
        if (c.holder)
            country->ministers[3] = CObjectId(kMinisterKind, c.holder);
        country->dissent = 40.0f;
        country->ReviewCabinet(4.0f);
        EXPECT_EQ(Holder(c.post), c.expected);
        // An appointed minister's record stays in the pool, and a replaced holder gains one. In
        // the row where 10 replaces 20 the pool therefore grows from 1 to 2.
        EXPECT_EQ(country->minister_pool.GetCount(), c.poolAfter);
        // One appointment multiplies dissent by 0.95: 40 becomes 38. A review that appoints nobody
        // leaves it alone.
        EXPECT_EQ(country->dissent, c.dissentFalls ? 38.0f : 40.0f);
    }
}

// The two candidates differ in their personality's value and nothing else, so the result shows
// whether that value is used. The record of 10 is first in the pool and wins a tie.
TEST_F(GovernmentWorkTest, ThePersonalityValueDecidesWhenTheSwitchIsOnAndThreeAppointmentsCutDissent)
{
    MinisterPersonality plain, strong;
    plain.post = strong.post = 3;
    plain.value = 10;
    strong.value = 50;
    Pool(Minister(10, 3, 4, 1930, true, &plain), 3);
    Pool(Minister(11, 3, 4, 1930, true, &strong), 3);
    // The switch off: both count 4 - 10, the earlier wins.
    country->ReviewCabinet(4.0f);
    EXPECT_EQ(Holder(3), 10u);

    // The post is vacated first, so that 10 and 11 compete as candidates again and neither has a
    // holder's advantage.
    country->ministers[3] = kNullId;
    GlobalData.misc.diplomacy[3] = 1.0f;
    country->ReviewCabinet(4.0f);
    EXPECT_EQ(Holder(3), 11u);  // -50 x 1.6 beats -10 x 1.6

    // With the whole cabinet vacant, the review fills posts 3, 5 and 7, the three that have a pool
    // record.
    for (CObjectId& id : country->ministers)
        id = kNullId;
    Pool(Minister(12, 5, 4), 5);
    Pool(Minister(13, 7, 4), 7);
    country->dissent = 80.0f;
    country->ReviewCabinet(4.0f);
    // Each appointment cuts what the one before left: 80, 76, 72.2, 68.59. That is 0.95 three
    // times over, or 0.857375.
    EXPECT_FLOAT_EQ(country->dissent, 80.0f * 0.857375f);
}

// --- The modifier block ---

struct Effect {
    int32_t type, which, when;
    float value;
};
// Each row reads back a single value through field, so one row can show that an effect arrives and
// its neighbour that it does not spill over.
struct BlockCase {
    const char* name;
    std::vector<Effect> effects;
    int holders;  // ministers holding the personality
    std::function<float(const CCountry&)> field;
    float expected;
};

TEST_F(GovernmentWorkTest, TheModifierBlockIsRebuiltFromTheCabinet)
{
    // These type tables are global and are restored at the end of this body, not in TearDown. The
    // checks in between are EXPECTs for that reason: an ASSERT that failed would return early and
    // leave the small tables in place for later tests.
    const int32_t savedDivisions = DivisionTypeCount, savedBrigades = BrigadeTypeCount;
    int32_t savedBases[4], savedKinds[4];
    std::memcpy(savedBases, DivisionBaseTypes, sizeof savedBases);
    std::memcpy(savedKinds, BrigadeKinds, sizeof savedKinds);
    DivisionTypeCount = 4;
    // In the rows below, base 0 counts as land, 25 as navy and 140 as air.
    const int32_t bases[4] = {0, 13, 25, 140};
    std::memcpy(DivisionBaseTypes, bases, sizeof bases);
    BrigadeTypeCount = 4;
    // Kind 1 is air. Type 0 carries it too, so the row for type 0 shows that the type is left out
    // although its kind would match.
    const int32_t kinds[4] = {1, 0, 1, 2};  // type 0 is none, whatever its category
    std::memcpy(BrigadeKinds, kinds, sizeof kinds);

    enum { R = 0, U = 4, X = 5, DC = 6, IC = 9, IN = 11, PG = 17, ST = 19, PR = 2 };
    const int32_t none = 353, unset = 18;
    // Most effects add to a starting value: research time gives 1 + 0.6 + 0.6 = 2.2, and cost 1 -
    // 0.25 = 0.75, while attack starts at 0 and reads 0.5. National population growth multiplies
    // instead: 1.1 x 1.1 = 1.21. Limits come after: 1 - 1.5 would be -0.5 and becomes 0.01, and
    // 250 becomes 100.
    const BlockCase cases[] = {
        {"two +0.6 research time on all", {{R, 0, 9, 0.6f}}, 2,
         [](const CCountry& c) { return c.research_factors[5][0]; }, 2.2f},
        {"-1.5 research time clamps to 0.01", {{R, 0, 9, -1.5f}}, 1,
         [](const CCountry& c) { return c.research_factors[0][0]; }, 0.01f},
        {"research cost of armor", {{R, 40, 10, 0.5f}}, 1, [](const CCountry& c) { return c.research_factors[1][1]; },
         1.5f},
        {"extra on air brigades: an air type gains attack", {{X, 3, 13, 0.5f}}, 1,
         [](const CCountry& c) { return c.brigade_type_factors[2][4]; }, 0.5f},
        {"extra on air brigades: a land type does not", {{X, 3, 13, 0.5f}}, 1,
         [](const CCountry& c) { return c.brigade_type_factors[1][4]; }, 0.0f},
        {"extra on all never touches brigade type 0", {{X, 0, 13, 0.5f}}, 1,
         [](const CCountry& c) { return c.brigade_type_factors[0][4]; }, 0.0f},
        {"unit speed ignores which", {{U, 2, 15, 0.25f}}, 1, [](const CCountry& c) { return c.speed_factor; }, 1.25f},
        {"unit navy: base 25", {{U, 2, 13, 0.5f}}, 1, [](const CCountry& c) { return c.division_type_factors[2][4]; },
         0.5f},
        {"unit navy: not base 140", {{U, 2, 13, 0.5f}}, 1,
         [](const CCountry& c) { return c.division_type_factors[3][4]; }, 0.0f},
        {"unit air: base 140", {{U, 3, 13, 0.5f}}, 1, [](const CCountry& c) { return c.division_type_factors[3][4]; },
         0.5f},
        {"unit land cost", {{U, 1, 10, -0.25f}}, 1, [](const CCountry& c) { return c.division_type_factors[0][1]; },
         0.75f},
        {"national population growth 0.1 twice", {{PG, none, 7, 0.1f}}, 2,
         [](const CCountry& c) { return c.national_growth_factor; }, 1.21f},
        {"intelligence network all national: the rows", {{IN, 0, 7, 0.5f}}, 1,
         [](const CCountry& c) { return c.espionage_factors[10][0]; }, 0.5f},
        {"intelligence network all national: not the bonus", {{IN, 0, 7, 0.5f}}, 1,
         [](const CCountry& c) { return c.national_network_bonus; }, 0.0f},
        {"intelligence network without which: the bonus", {{IN, none, 7, 0.5f}}, 1,
         [](const CCountry& c) { return c.national_network_bonus; }, 0.5f},
        {"diplomacy chances of declare_war do nothing", {{DC, 315, 8, 5.0f}}, 1,
         [](const CCountry& c) {
             // Adds up the whole table, which starts at zero, so a change in a cell nobody thought
             // of would show as well.
             float sum = 0;
             for (const auto& row : c.diplomacy_factors)
                 for (float f : row)
                     sum += f;
             return sum;
         },
         0.0f},
        {"diplomacy chances of all do nothing", {{DC, 0, 8, 5.0f}}, 1,
         [](const CCountry& c) { return c.diplomacy_factors[18][8]; }, 0.0f},
        {"diplomacy chances of trade with democracies", {{DC, 331, 3, 10.0f}}, 1,
         [](const CCountry& c) { return c.diplomacy_factors[18][14]; }, 10.0f},
        {"an espionage cost of 250 clamps to 100", {{IC, 0, unset, 250.0f}}, 1,
         [](const CCountry& c) { return c.espionage_factors[4][0]; }, 100.0f},
        {"the foreign production bonus is never clamped", {{PR, 21, unset, 50.0f}}, 1,
         [](const CCountry& c) { return c.foreign_production_bonus; }, 50.0f},
        {"a war supply stockpile", {{ST, 22, 16, 1.2f}}, 1, [](const CCountry& c) { return c.war_supply_stockpile; },
         2.2f},
        {"the war supply stockpile leaves the peace one", {{ST, 22, 16, 1.2f}}, 1,
         [](const CCountry& c) { return c.peace_supply_stockpile; }, 1.0f},
        {"an effect type outside 0..19 does nothing", {{25, 0, 8, 3.0f}}, 1,
         [](const CCountry& c) { return c.leader_skill_factor; }, 1.0f},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        MinisterPersonality personality;
        for (const Effect& e : c.effects) {
            auto* command = new MinisterCommand;
            command->type = e.type;
            command->which = e.which;
            command->when = e.when;
            command->value = e.value;
            personality.commands.AddTail(command);
        }
        // Each holder takes a post of its own, counted from 0, and shares the one personality, so
        // two holders apply its effects twice. The id grows with made, which keeps it unique over
        // the rows.
        for (int h = 0; h < c.holders; ++h) {
            CMinister* m = Minister(100 + uint32_t(made.size()), uint32_t(h), 4, 1930, false, &personality);
            country->SetMinister(uint32_t(h), m->GetId());
        }
        EXPECT_FLOAT_EQ(c.field(*country), c.expected);
        // Vacating the posts brings the block back to its defaults for the next row. It has to
        // happen while personality still exists, since a later rebuild would read the commands of
        // whoever still held a post.
        for (uint32_t p = 0; p < 10; ++p)
            country->SetMinister(p, kNullId);
    }
    EXPECT_FLOAT_EQ(country->research_factors[0][0], 1.0f);  // back to the defaults

    DivisionTypeCount = savedDivisions;
    BrigadeTypeCount = savedBrigades;
    std::memcpy(DivisionBaseTypes, savedBases, sizeof savedBases);
    std::memcpy(BrigadeKinds, savedKinds, sizeof savedKinds);
}

// The reference is a second country that has had just the second minister. After the first one
// leaves, both blocks must match, which holds when the block is rebuilt from the remaining
// cabinet.
TEST_F(GovernmentWorkTest, ARemovedMinisterLeavesExactlyTheBlockOfTheOthers)
{
    MinisterPersonality first, second;
    auto command = [](MinisterPersonality& p, int32_t type, int32_t which, int32_t when, float v) {
        auto* c = new MinisterCommand;
        c->type = type;
        c->which = which;
        c->when = when;
        c->value = v;
        p.commands.AddTail(c);
    };
    command(first, 0, 0, 9, 0.3f);
    command(first, 13, 353, 18, -0.2f);
    command(second, 1, 19, 18, 0.1f);
    command(second, 0, 0, 9, -0.1f);
    CCountry alone(2);
    CMinister* a = Minister(30, 0, 4, 1930, false, &first);
    CMinister* b = Minister(31, 1, 4, 1930, false, &second);
    alone.SetMinister(1, b->GetId());
    country->SetMinister(0, a->GetId());
    country->SetMinister(1, b->GetId());
    // Both ministers act on this cell: 1 + 0.3 - 0.1 = 1.2.
    EXPECT_FLOAT_EQ(country->research_factors[0][0], 1.2f);
    country->SetMinister(0, kNullId);
    // Compared byte for byte and not within a tolerance. Adding 0.3 and taking it away again in
    // float can leave a rounding remainder, which would fail here.
    EXPECT_EQ(std::memcmp(country->research_factors, alone.research_factors, sizeof alone.research_factors), 0);
    EXPECT_EQ(std::memcmp(country->resource_factors, alone.resource_factors, sizeof alone.resource_factors), 0);
    EXPECT_EQ(country->dissent_factor, alone.dissent_factor);
    EXPECT_EQ(country->dissent_factor, 1.0f);
}

// --- Sliders and ministers' suitability ---

TEST_F(GovernmentWorkTest, SliderLimitsAndMinisterSuitability)
{
    struct SliderCase {
        const char* name;
        int32_t category, slider, now, to;
        bool open, freeReform, dateReached, expected;
    };
    // A limit is judged by the direction of the move. Category 0 may not raise slider 2 from 0 to
    // 3, but may lower it from 5 to 3, so a country outside its limits can still move towards
    // them. Positions run from 0 to 9. The free reform switch lifts the date and nothing else:
    // neither a closed slider nor a limit.
    const SliderCase sliders[] = {
        {"nazi FRE 0 -> 3", 0, 2, 0, 3, true, false, true, false},
        {"nazi FRE 5 -> 3 lowers it", 0, 2, 5, 3, true, false, true, true},
        {"social conservative FRM 5 -> 1", 3, 3, 5, 1, true, false, true, false},
        {"social conservative FRM 0 -> 1", 3, 3, 0, 1, true, false, true, true},
        {"a move to 10", 4, 0, 4, 10, true, false, true, false},
        {"a move to -1", 4, 0, 4, -1, true, false, true, false},
        {"a slider that may not move", 4, 5, 4, 5, false, true, true, false},
        {"before the change date", 4, 0, 4, 5, true, false, false, false},
        {"the free reform switch before the date", 4, 0, 4, 5, true, true, false, true},
        {"the free reform switch does not lift a limit", 0, 2, 0, 3, true, true, true, false},
    };
    for (const SliderCase& c : sliders) {
        SCOPED_TRACE(c.name);
        SetCategory(c.category);
        country->policy->sliders[c.slider] = uint32_t(c.now);
        // The rule table is global, so the row's change to open is undone before the next row
        // runs.
        const PolicySliderRuleFlags savedRule = PolicySliderRule[c.slider];
        PolicySliderRule[c.slider].open = c.open ? 1 : 0;
        PolicyFreedomSwitch = c.freeReform;
        // Against the current year 1936, a next change in 1935 is already due and one in 1937 is
        // not.
        country->policy->nextChange = c.dateReached ? CGameDate(0, 0, 0, 1935) : CGameDate(0, 0, 0, 1937);
        EXPECT_EQ(country->CanSetPolicySlider(c.slider, c.to), c.expected);
        PolicySliderRule[c.slider] = savedRule;
        PolicyFreedomSwitch = false;
    }

    MinisterPersonality untied;
    struct ServeCase {
        const char* name;
        int32_t countryCategory, ministerCategory;
        uint32_t post;
        int32_t start;
        bool expected;
    };
    // The answer depends on the post as well as the gap. For head of state, a country of category
    // 6 accepts 7 and refuses 8, and one of category 3 accepts 2 and refuses 1, while post 5 still
    // takes a minister 3 categories away. The last row has a perfect match and fails on the start
    // year alone.
    const ServeCase serve[] = {
        {"social democrat as foreign minister of a paternal autocrat", 2, 6, 2, 1930, false},
        {"social democrat for post 5 of a social conservative", 3, 6, 5, 1930, true},
        {"left-wing radical head of state of a social democrat", 6, 7, 0, 1930, true},
        {"leninist head of state of a social democrat", 6, 8, 0, 1930, false},
        {"paternal autocrat head of state of a social conservative", 3, 2, 0, 1930, true},
        {"fascist head of state of a social conservative", 3, 1, 0, 1930, false},
        {"centre minister under a leninist country", 8, 6, 0, 1930, false},
        {"nazi minister in a centre country", 4, 0, 7, 1930, false},
        {"a minister starting next year", 4, 4, 8, 1937, false},
    };
    uint32_t id = 40;
    for (const ServeCase& c : serve) {
        SCOPED_TRACE(c.name);
        SetCategory(c.countryCategory);
        CMinister* m = Minister(id++, c.post, uint32_t(c.ministerCategory), c.start);
        EXPECT_EQ(country->CanMinisterServe(m, c.post), c.expected);
    }

    SetCategory(4);
    CMinister* roamer = Minister(60, 3, 4, 1930, false, &untied);
    Pool(roamer, 3);
    // The record is for post 3 and the question is about post 5, so the record's post does not
    // matter for this minister.
    EXPECT_TRUE(country->CanMinisterStay(roamer, 5));  // any record does when untied
    country->ministers[3] = roamer->GetId();
    EXPECT_FALSE(country->CanMinisterServe(roamer, 3));  // untied and holding a post
    CMinister* tied = Minister(61, 4, 4);
    EXPECT_FALSE(country->CanMinisterStay(tied, 4));  // no record
    Pool(tied, 4);
    EXPECT_TRUE(country->CanMinisterStay(tied, 4));
    // A minister tied to a post needs a record for exactly that post. The one for 4 does not carry
    // over to 5.
    EXPECT_FALSE(country->CanMinisterStay(tied, 5));
    country->dissent = 0;
}

// --- Government and budget events ---

CKVEvent26B ChangeMinister(uint32_t post, const CObjectId& minister, uint8_t dissent)
{
    return CKVEvent26B(_CKVEVT_CHANGE_MINISTER_, CObjectId(3, 1), post, minister, dissent);
}

TEST_F(GovernmentWorkTest, GovernmentEventsChangeThePostsThePoolAndTheDissent)
{
    CMinister* a = Minister(70, 2, 4);
    CMinister* b = Minister(71, 2, 4);
    // A vacant post appends nothing; an occupied one appends its holder once.
    auto first = ChangeMinister(2, a->GetId(), 0);
    // The handler returns 3 for an event it has consumed, which includes those further down that
    // change nothing.
    EXPECT_EQ(country->HandleEvent(&first), 3);
    EXPECT_EQ(country->minister_pool.GetCount(), 0);
    auto second = ChangeMinister(2, b->GetId(), 0);
    country->HandleEvent(&second);
    ASSERT_EQ(country->minister_pool.GetCount(), 1);
    EXPECT_EQ(country->minister_pool.head->value->minister, a->GetId());
    auto back = ChangeMinister(2, a->GetId(), 0);
    country->HandleEvent(&back);
    auto again = ChangeMinister(2, b->GetId(), 0);
    country->HandleEvent(&again);
    EXPECT_EQ(country->minister_pool.GetCount(), 2);  // b joined once, a not again

    struct DissentCase {
        int32_t category;
        uint32_t post;
        float before, after;
    };
    // At category 4 a change costs 2 at post 2 and 1 at post 6, while at category 1 it costs 1 at
    // either. The last row would reach 101.5 and stops at 100. It also leaves the country at
    // category 4 for the steps after the loop.
    const DissentCase rises[] = {{4, 2, 10.0f, 12.0f}, {4, 6, 10.0f, 11.0f}, {1, 2, 10.0f, 11.0f},
                                 {1, 6, 10.0f, 11.0f}, {4, 2, 99.5f, 100.0f}};
    for (const DissentCase& c : rises) {
        SetCategory(c.category);
        country->dissent = c.before;
        auto change = ChangeMinister(c.post, a->GetId(), 1);
        country->HandleEvent(&change);
        EXPECT_EQ(country->dissent, c.after) << c.category << " " << c.post;
    }
    // An unknown new minister is stored; the post reads vacant.
    auto unknown = ChangeMinister(4, CObjectId(kMinisterKind, 999), 0);
    country->HandleEvent(&unknown);
    const uint32_t stored = country->ministers[4].id;  // a packed field: read by value
    EXPECT_EQ(stored, 999u);
    EXPECT_EQ(country->GetMinister(4), nullptr);

    // Initial appointments: not for a post that is held, nor for a minister of next year.
    CMinister* later = Minister(72, 5, 4, 1937);
    // Post 5 is vacant, so the start year 1937 is the sole reason for refusal. The same post
    // accepts minister 73 below.
    CKVEvent26B initLater(_CKVEVT_INIT_MINISTER_, CObjectId(3, 1), 5, later->GetId(), 0);
    country->HandleEvent(&initLater);
    EXPECT_TRUE(country->ministers[5].IsNull());
    CKVEvent26B initHeld(_CKVEVT_INIT_MINISTER_, CObjectId(3, 1), 2, b->GetId(), 0);
    country->HandleEvent(&initHeld);
    EXPECT_EQ(country->ministers[2], a->GetId());
    CMinister* ready = Minister(73, 5, 4);
    CKVEvent26B initReady(_CKVEVT_INIT_MINISTER_, CObjectId(3, 1), 5, ready->GetId(), 0);
    country->HandleEvent(&initReady);
    EXPECT_EQ(country->ministers[5], ready->GetId());

    // Add: once per minister. Shadow: no check for repeats.
    const int32_t pooled = country->minister_pool.GetCount();
    CKVEvent26B add(_CKVEVT_ADD_MINISTER_, CObjectId(3, 1), 5, ready->GetId(), 0);
    country->HandleEvent(&add);
    country->HandleEvent(&add);
    EXPECT_EQ(country->minister_pool.GetCount(), pooled + 1);
    // The post is at byte 14, the minister's id at 18 and the index of the shadow list at 24. The
    // same event object is sent again later with another index.
    CKVEvent28 shadow(_CKVEVT_SHADOW_MINISTER_, CObjectId(3, 1));
    shadow.SetU32(14, 5);
    shadow.SetId(18, ready->GetId());
    shadow.SetU32(24, 4);
    country->HandleEvent(&shadow);
    country->HandleEvent(&shadow);
    EXPECT_EQ(country->shadow_ministers[4].GetCount(), 2);

    // Post 10, slider 7 and shadow list 7 change nothing and are consumed.
    const CObjectId before[10] = {country->ministers[0], country->ministers[1], country->ministers[2],
                                  country->ministers[3], country->ministers[4], country->ministers[5],
                                  country->ministers[6], country->ministers[7], country->ministers[8],
                                  country->ministers[9]};
    const int32_t poolBefore = country->minister_pool.GetCount();
    country->dissent = 50.0f;
    auto post10 = ChangeMinister(10, b->GetId(), 1);
    EXPECT_EQ(country->HandleEvent(&post10), 3);
    CKVEvent26B add10(_CKVEVT_ADD_MINISTER_, CObjectId(3, 1), 10, b->GetId(), 0);
    country->HandleEvent(&add10);
    shadow.SetU32(24, 7);
    EXPECT_EQ(country->HandleEvent(&shadow), 3);
    CKVEvent28 slider7(_CKVEVT_EXEC_CHANGE_POLICY_, CObjectId(3, 1));
    slider7.SetU32(14, 7);
    slider7.SetI32(18, 2);
    EXPECT_EQ(country->HandleEvent(&slider7), 3);
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(country->ministers[p], before[p]);
    EXPECT_EQ(country->minister_pool.GetCount(), poolBefore);
    EXPECT_EQ(country->shadow_ministers[4].GetCount(), 2);
    EXPECT_EQ(country->dissent, 50.0f);
    // The lists hold plain pointers, so the records are deleted first and the nodes dropped after.
    for (auto& list : country->shadow_ministers)
        for (CLinkedListNode<CMinisterRecord*>* n = list.head; n; n = n->next)
            delete n->value;
    for (auto& list : country->shadow_ministers)
        list.RemoveAll();
}

TEST_F(GovernmentWorkTest, PolicyEventsClampReviewAndDateTheNextChange)
{
    // Sets how far ahead the next change is put: with 30 it falls in month 1 of 1936, months
    // counting from 0.
    GlobalData.misc.diplomacy[1] = 30.0f;
    struct PolicyCase {
        uint32_t slider;
        int32_t value;
        uint8_t freeFlag;
        uint32_t stored;
        bool reviews, dated;
    };
    // Values are clamped to the slider's range, 12 to 9 and -3 to 0. Sliders 0 and 1 bring on a
    // cabinet review and slider 2 does not. The free flag leaves the date of the next change alone
    // but does not hold back the review.
    const PolicyCase cases[] = {
        {2, 12, 0, 9, false, true}, {2, -3, 0, 0, false, true}, {0, 5, 1, 5, true, false}, {1, 6, 0, 6, true, true}};
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.slider);
        // A year no case produces: if it is still there afterwards, no new date was set.
        country->policy->nextChange = CGameDate(0, 0, 0, 1900);
        for (CObjectId& id : country->ministers)
            id = kNullId;
        for (CLinkedListNode<CMinisterRecord*>* n = country->minister_pool.head; n; n = n->next)
            delete n->value;
        country->minister_pool.RemoveAll();
        // With the cabinet vacant and one suitable minister for post 3 in the pool, a review gives
        // itself away by filling that post.
        Pool(Minister(80 + uint32_t(made.size()), 3, 4), 3);
        CKVEvent28 event(_CKVEVT_EXEC_CHANGE_POLICY_, CObjectId(3, 1));
        event.SetU32(14, c.slider);
        event.SetI32(18, c.value);
        event.SetU8(26, c.freeFlag);
        EXPECT_EQ(country->HandleEvent(&event), 3);
        EXPECT_EQ(country->policy->sliders[c.slider], c.stored);
        EXPECT_EQ(!country->ministers[3].IsNull(), c.reviews);
        const CGameDate next = country->policy->nextChange;
        const int32_t year = next.year, month = next.month;
        EXPECT_EQ(year, c.dated ? 1936 : 1900);
        EXPECT_EQ(month, c.dated ? 1 : 0);
    }
    CKVEvent38 budget(_CKVEVT_INVESTMENT_CHANGE_, CObjectId(3, 1));
    // The shares add up to 1.5 and are stored as sent, without being scaled to 1. They lie 4 bytes
    // apart from byte 18 on.
    const float shares[5] = {0.5f, 0.5f, 0.5f, 0.0f, 0.0f};
    for (int i = 0; i < 5; ++i)
        budget.SetF32(18 + 4 * i, shares[i]);
    EXPECT_EQ(country->HandleEvent(&budget), 3);
    EXPECT_EQ(country->consumer, 0.5f);
    EXPECT_EQ(country->production, 0.5f);
    EXPECT_EQ(country->supply, 0.5f);
    EXPECT_EQ(country->reinforcement, 0.0f);
}

// --- Domestic events ---

TEST_F(GovernmentWorkTest, DomesticEventsChangeDissentLoyaltyElectionsAndBuildings)
{
    auto f32Event = [&](uint16_t type, float v) {
        CKVEvent18 e(type, CObjectId(3, 1));
        e.SetF32(14, v);
        return country->HandleEvent(&e);
    };
    struct DissentCase {
        uint16_t type;
        float dissent, nuclear, change, dissentAfter, nuclearAfter;
    };
    // Dissent stays within 0 and 100: 80 + 30 gives 100 and 20 - 30 gives 0. A nuclear change
    // moves both values, but a cut takes no more than the nuclear part: with 4 of it, -10 lowers
    // dissent from 20 to 16 and the nuclear part to 0.
    const DissentCase dissents[] = {
        {_CKVEVT_DISSENT_, 80, 0, 30, 100, 0},
        {_CKVEVT_DISSENT_, 20, 0, -30, 0, 0},
        {_CKVEVT_NUKEDISSENT_, 20, 4, -10, 16, 0},
        {_CKVEVT_NUKEDISSENT_, 20, 4, 5, 25, 9},
    };
    for (const DissentCase& c : dissents) {
        country->dissent = c.dissent;
        country->nuclear_dissent = c.nuclear;
        EXPECT_EQ(f32Event(c.type, c.change), 3);
        EXPECT_EQ(country->dissent, c.dissentAfter);
        EXPECT_EQ(country->nuclear_dissent, c.nuclearAfter);
    }

    CMinister* m = Minister(90, 3, 4);
    m->SetLoyalty(3);
    CKVEvent24 loyalty(_CKVEVT_SET_MINISTER_LOYALTY_, CObjectId(3, 1));
    loyalty.SetId(14, m->GetId());
    // The value is a change and not the new loyalty: 3 + 3 stops at 4, and 4 - 9 stops at 0.
    loyalty.SetI32(20, 3);
    country->HandleEvent(&loyalty);
    EXPECT_EQ(m->loyalty, 4u);
    loyalty.SetI32(20, -9);
    country->HandleEvent(&loyalty);
    EXPECT_EQ(m->loyalty, 0u);

    CKVEvent18 election(_CKVEVT_PAST_ELECTION_, CObjectId(3, 1));
    election.SetU32(14, 1936);
    country->HandleEvent(&election);
    // Sent twice for the same year, which is recorded once.
    country->HandleEvent(&election);
    EXPECT_EQ(country->past_elections.GetCount(), 1);

    CKVEvent14 doubled(_CKVEVT_DOUBLE_NUKE_PROD_, CObjectId(3, 1));
    EXPECT_EQ(country->HandleEvent(&doubled), 3);
    EXPECT_EQ(country->double_nuke_prod, 1);

    MakeProvinces(4);
    auto build = [&](uint32_t type, float amount, uint32_t province) {
        CKVEvent26 e(_CKVEVT_ADD_BUILDING_, CObjectId(3, 1));
        e.SetU32(14, type);
        e.SetF32(18, amount);
        e.SetU32(22, province);
        return country->HandleEvent(&e);
    };
    CProvince* p = GetProvince(2);
    // Infrastructure comes in percent, so 50 becomes a size of 0.5, whereas type 3 below takes 3.0
    // as it is.
    EXPECT_EQ(build(5, 50.0f, 2), 3);
    // EmptyBuilding is one shared object that stands for an empty slot. Slots are compared with
    // its address, and nothing may be written through it.
    ASSERT_NE(p->buildings[5], &EmptyBuilding);
    EXPECT_FLOAT_EQ(p->buildings[5]->size, 0.5f);
    EXPECT_FLOAT_EQ(p->buildings[5]->current_size, 0.5f);
    build(5, -100.0f, 2);
    ASSERT_NE(p->buildings[5], &EmptyBuilding);  // infrastructure stays at 0
    EXPECT_EQ(p->buildings[5]->size, 0.0f);
    // A reduction where nothing stands creates no building. Further down, 3 - 10 falls below zero
    // and the slot goes back to the shared empty one, unlike infrastructure.
    build(3, -5.0f, 2);
    EXPECT_EQ(p->buildings[3], &EmptyBuilding);
    build(3, 3.0f, 2);
    EXPECT_EQ(p->buildings[3]->size, 3.0f);
    build(3, -10.0f, 2);
    EXPECT_EQ(p->buildings[3], &EmptyBuilding);
    build(6, 20.0f, 2);
    ASSERT_TRUE(p->buildings[6]->IsAirBase());
    EXPECT_EQ(p->buildings[6]->size, 10.0f);  // the type's most
    build(7, 1.0f, 2);
    EXPECT_TRUE(p->buildings[7]->IsNavalBase());
    build(11, 1.0f, 2);
    build(0, 1.0f, 2);
    build(1, 1.0f, 9);  // off the map
    build(1, 1.0f, 0);  // no province
    // Slot 1 is still empty on province 0 and on province 2, so the two calls with unusable
    // provinces were not redirected to either.
    EXPECT_EQ(GetProvince(0)->buildings[1], &EmptyBuilding);
    EXPECT_EQ(p->buildings[1], &EmptyBuilding);
}

TEST_F(GovernmentWorkTest, APurgeTakesTheLeastLoyalAndLeavesNoReference)
{
    // The first number is how many ministers go and the second how many leaders, so each half can
    // be tried with the other at 0.
    auto purge = [&](int32_t ministersToGo, int32_t leadersToGo) {
        CKVEvent22 e(_CKVEVT_PURGE_, CObjectId(3, 1));
        e.SetI32(14, ministersToGo);
        e.SetI32(18, leadersToGo);
        return country->HandleEvent(&e);
    };
    EXPECT_EQ(purge(0, 0), 3);

    // Leaders: the leader list first, then the units' leaders; ties keep the first.
    auto* free = new CLeader(CObjectId(kKindLeader, 501));
    free->loyalty = 2;
    country->leaders.AddTail(free);
    auto* commanding = new CLeader(CObjectId(kKindLeader, 502));
    // Same loyalty as the free leader, so the order of the search decides who goes first.
    commanding->loyalty = 2;
    auto* unit = new CLandUnit(country);
    country->units.AddTail(unit);
    unit->SetLeader(commanding);
    commanding->unit = unit;
    GlobalData.leaders.AddTail(commanding);
    // The battle keeps its own pointer to the commander. That makes it one more place, besides the
    // unit and the global list, from which a purged leader has to disappear.
    Landcombat battle(nullptr, CObjectId());
    PutInBattle(battle, unit);
    ASSERT_EQ(battle.attacker->commander, commanding);
    purge(0, 1);
    EXPECT_EQ(FindLeaderById(CObjectId(kKindLeader, 501)), nullptr);
    EXPECT_TRUE(country->leaders.IsEmpty());
    EXPECT_EQ(unit->leader, commanding);
    purge(0, 1);
    EXPECT_EQ(unit->leader, nullptr);
    // From here on commanding serves as an address to compare with and is not read through,
    // because the leader has been purged.
    EXPECT_FALSE(GlobalData.leaders.Contains(commanding));
    EXPECT_NE(battle.attacker->commander, commanding);
    // The battle lives on this test's stack and the unit belongs to the country, which lasts until
    // TearDown. The links are cut on both sides before the battle goes out of scope.
    battle.attacker->GetUnits()->RemoveAll();
    unit->combats.RemoveAll();

    // Ministers: posts 2..9, then the pool; the two heads stay.
    CMinister* head = Minister(200, 0, 4);
    // The lowest loyalty of the three, so the head would be the first to go if posts 0 and 1 were
    // not exempt. Security has 1 and spare 2, which makes security the one purged.
    head->SetLoyalty(0);
    CMinister* security = Minister(201, 4, 4);
    security->SetLoyalty(1);
    CMinister* spare = Minister(202, 4, 4);
    spare->SetLoyalty(2);
    country->SetMinister(0, head->GetId());
    country->SetMinister(4, security->GetId());
    Pool(spare, 4);
    purge(1, 0);
    // The holder goes; the pool's first minister takes the post.
    EXPECT_EQ(FindDynamicObject(CObjectId(kMinisterKind, 201)), nullptr);
    EXPECT_EQ(country->ministers[4], spare->GetId());
    EXPECT_EQ(country->ministers[0], head->GetId());
    EXPECT_FALSE(GlobalData.ministers.Contains(security));

    // With an empty pool the post is handed the null minister and stays vacant.
    for (CLinkedListNode<CMinisterRecord*>* n = country->minister_pool.head; n; n = n->next)
        delete n->value;
    country->minister_pool.RemoveAll();
    purge(1, 0);
    EXPECT_TRUE(country->ministers[4].IsNull());
    EXPECT_EQ(FindDynamicObject(CObjectId(kMinisterKind, 202)), nullptr);
    EXPECT_EQ(country->GetMinister(4), nullptr);
    EXPECT_EQ(country->ministers[0], head->GetId());
    purge(3, 0);  // only the heads are left: nothing more goes
    EXPECT_EQ(country->ministers[0], head->GetId());
    // A peer's largest counts end as soon as nobody is left, not two billion turns later.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(purge(INT32_MAX, INT32_MAX), 3);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(country->ministers[0], head->GetId());
}

}  // namespace
