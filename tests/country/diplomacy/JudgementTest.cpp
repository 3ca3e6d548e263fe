// Military scores, the judgement of wars, the acceptance chances and the small country queries.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "country/CountryFixture.h"
#include "country/DiplomacyFixture.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "country/diplomacy/Alliance.h"
#include "country/espionage/Espionage.h"
#include "country/diplomacy/Treaty.h"
#include "country/war/War.h"
#include "database/DomesticPolicy.h"
#include "database/Minister.h"
#include "database/MinisterPersonality.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/GameTimer.h"
#include "platform/RandomSource.h"
#include "support/SampleArmy.h"
#include "support/ScriptBlock.h"
#include "units/Division.h"

namespace {

constexpr uint32_t kEng = 1, kFra = 2, kGer = 3, kIta = 6, kRebels = 343;

// Five countries and eight provinces at peace, on a stopped clock. Each test or table row arranges
// its situation on top of this. The tables call TearDown and SetUp themselves between rows, so
// both must work repeatedly within one test.
class Judgement : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        ResetObjectRegistries(kNullId, 0);
        ASSERT_NO_FATAL_FAILURE(qvtest::StartStoppedClock());
        GameTimer->date = CGameDate(0, 1, 4, 1938);  // May: the northern spring rule lets wars be
        // Taken before the first change, so that TearDown gives later tests the constants as they
        // were.
        saved = GameConstants;
        GameConstants.ai.value[17] = 1.0f;
        // The puppet cases use neutrality 10 and 30, one on each side of this 20.
        GameConstants.ai.value[20] = 20.0f;
        MakeProvinces(8);
        for (uint32_t id : {kEng, kFra, kGer, kIta, kRebels}) {
            CCountry* c = Make(id);
            ASSERT_NE(c, nullptr) << id;
            for (int row : {25, 26, 27})
                c->policy->effects[row] = 1.0f;
            c->policy->effects[32] = 200.0f;
        }
    }
    void TearDown() override
    {
        GlobalData.wars.DeleteAll();
        GlobalData.treaties.DeleteAll();
        // Countries let go of their alliances before these are deleted, otherwise they would reach
        // the base teardown with dangling pointers.
        for (CCountry* c : CountryTable)
            if (c)
                c->SetAlliance(nullptr);
        for (CAlliance* a : made)
            delete a;
        // TearDown can run many times in one test; without the clear, the next run would delete
        // the same alliances twice.
        made.clear();
        EspionageAcceptAll = 0;
        GameConstants = saved;
        qvtest::EndStoppedClock();
        qvtest::CountryFixture::TearDown();
        FreeObjectRegistries();
    }
public:
    static CCountry* C(uint32_t id) { return CountryTable[id]; }
    // This is the relation as a sees it. The view of b is a separate object, so a mutual state has
    // to be set on both.
    static CRelation* Rel(uint32_t a, uint32_t b) { return C(a)->diplomacy->GetRelation(b); }
    // Sets only the flags, on both relations and both countries. No CWar is created, so code that
    // walks GlobalData.wars finds nothing; use War for that.
    static void AtWar(uint32_t a, uint32_t b)
    {
        Rel(a, b)->at_war = Rel(b, a)->at_war = 1;
        C(a)->diplomacy->at_war = C(b)->diplomacy->at_war = 1;
    }
    // Creates a real war, owned by the global list, and sets the flags for every attacker and
    // defender pair. Countries on the same side get no allied flag from it.
    static CWar* War(std::vector<uint32_t> attackers, std::vector<uint32_t> defenders)
    {
        CWar* war = new CWar();
        war->AssignNewId();
        qvtest::FillWarSides(war, attackers, defenders);
        GlobalData.wars.AddTail(war);
        for (uint32_t a : attackers)
            for (uint32_t d : defenders)
                AtWar(a, d);
        return war;
    }
    // The fixture owns the alliance through made. The inner loop covers every ordered pair of
    // members, so both directions get the allied flag. Members must not already belong to another
    // alliance made here, since the old one would still list them.
    CAlliance* Ally(std::vector<uint32_t> members)
    {
        CAlliance* a = new CAlliance();
        made.push_back(a);
        for (uint32_t m : members) {
            a->members.AddTail(m);
            C(m)->SetAlliance(a);
            for (uint32_t o : members)
                Rel(m, o)->allied = 1;
        }
        return a;
    }
    /** The province under the country's control, in its owned and controlled lists. */
    static void Hold(uint32_t id, uint32_t province)
    {
        CProvince* p = GetProvince(province);
        p->owner = p->controller = C(id);
        C(id)->owned_provinces.AddTail(province);
        C(id)->controlled_provinces.AddTail(province);
    }

    CGameConstants saved;
    std::vector<CAlliance*> made;
};

TEST_F(Judgement, ScoresAddTheDivisionsValuesByKind)
{
    CCountry* ger = C(kGer);
    // Without any units each score is the base of 0.1, which the later sums include.
    ger->RecountMilitaryScores();
    EXPECT_FLOAT_EQ(ger->army_score, 0.1f);
    EXPECT_FLOAT_EQ(ger->naval_score, 0.1f);
    EXPECT_FLOAT_EQ(ger->air_score, 0.1f);

    // The value tables are global, so the originals are kept and put back before the day pass.
    const float keptDivision = DivisionMilitaryValues[0], keptBrigade = BrigadeMilitaryValues[5];
    DivisionMilitaryValues[0] = 2.0f;
    BrigadeMilitaryValues[5] = 1.0f;
    CLandUnit* army = qvtest::SampleArmy(ger, 1, 1, 100.0f);
    CDivision* d = army->divisions.head->value;
    d->model = 3;
    d->brigade_types[0] = 5;
    d->brigade_models[0] = 6;
    ger->RecountMilitaryScores();
    // The sum is 5.1: the base 0.1, 2 for the division type, 1 for the brigade type, and two terms
    // of 1 that stay the same when the table values change back.
    EXPECT_FLOAT_EQ(ger->army_score, 0.1f + 2.0f + 1.0f + 1.0f + 1.0f);
    EXPECT_FLOAT_EQ(ger->naval_score, 0.1f);
    DivisionMilitaryValues[0] = keptDivision;
    BrigadeMilitaryValues[5] = keptBrigade;

    // Every day: the day pass recounts what the week's first day left behind.
    ger->army_score = 9.0f;
    GameTimer->date = CGameDate(0, 8, 4, 1938);
    GlobalData.misc.economy[2] = 1.0f;  // keeps the once-a-run zero-divisor report unused
    ger->OnTimerDay(nullptr);
    GlobalData.misc.economy[2] = 0.0f;
    EXPECT_FLOAT_EQ(ger->army_score, 0.1f + float(DivisionMilitaryValues[0]) + 1.0f +
                                         float(BrigadeMilitaryValues[5]) + 1.0f);
}

TEST_F(Judgement, WarAssessmentAndChances)
{
    // One generator with a fixed seed serves all rows, so adding a row that draws shifts the draws
    // of the rows after it. Outcomes that depend on a draw are therefore given as a range.
    plat::COwnRandomSource rng(12345);
    // Rows with equal lo and hi demand an exact result. The measure function returns float so that
    // whole-number chances and the war desire fit one table. Arrange receives the fixture because
    // Ally is not static.
    struct Case {
        const char* what;
        std::function<void(Judgement&)> arrange;
        std::function<float(plat::CRandomSource&)> measure;
        float lo, hi;
    };
    // The ids are captured by value because the returned function runs long after this call has
    // ended.
    auto desire = [](uint32_t e, uint32_t t) {
        return [e, t](plat::CRandomSource& r) { return C(e)->GetWarDesire(t, r); };
    };
    // Without a land division the war desire is already -1. Rows that expect -1 for another reason
    // therefore need this army, or they would pass without testing their own rule.
    auto armed = [](Judgement&) { qvtest::SampleArmy(C(kGer), 1, 2, 100.0f); };
    const Case cases[] = {
        {"no wars: full confidence", [](Judgement&) { Hold(kGer, 1); C(kGer)->capital = 1; },
         [](plat::CRandomSource&) { return float(C(kGer)->GetWarConfidence()); }, 100, 100},
        {"no wars, capital held by another: half",
         [](Judgement&) { Hold(kGer, 1); C(kGer)->capital = 1; GetProvince(1)->controller = C(kEng); },
         [](plat::CRandomSource&) { return float(C(kGer)->GetWarConfidence()); }, 50, 50},
        {"no controlled province: none", [](Judgement&) {},
         [](plat::CRandomSource&) { return float(C(kGer)->GetWarConfidence()); }, 0, 0},
        {"one of four owned provinces with the rebels: 100 - round(100 / 3)",
         [](Judgement&) {
             // Germany owns four provinces but controls three once province 4 is taken off its
             // list. 100 / 3 rounds to 33, leaving 67. The capital is province 1 and stays in
             // German hands, so the halving of the earlier row does not apply.
             for (uint32_t p : {1u, 2u, 3u, 4u})
                 Hold(kGer, p);
             C(kGer)->capital = 1;
             GetProvince(4)->controller = C(kRebels);
             C(kGer)->controlled_provinces.Remove(4u);
         },
         [](plat::CRandomSource&) { return float(C(kGer)->GetWarConfidence()); }, 67, 67},
        {"most hated: equal scores go to the first id", [](Judgement&) {},
         [](plat::CRandomSource&) { return float(C(kGer)->GetMostHatedCountry()); }, float(kEng), float(kEng)},
        {"most hated: a worse relation decides", [](Judgement&) { Rel(kGer, kIta)->value = -1.0f; },
         [](plat::CRandomSource&) { return float(C(kGer)->GetMostHatedCountry()); }, float(kIta), float(kIta)},
        {"war desire toward another's puppet", [&](Judgement& j) { armed(j); C(kEng)->diplomacy->puppet_master = kFra; },
         desire(kGer, kEng), -1, -1},
        {"war desire under a standing peace treaty",
         [&](Judgement& j) {
             armed(j);
             auto* t = new CTreaty(kTreatyPeace);
             t->countries[0] = kEng;
             t->countries[1] = kGer;
             GlobalData.treaties.AddTail(t);
         },
         desire(kGer, kEng), -1, -1},
        {"war desire without a land division", [](Judgement&) {}, desire(kGer, kEng), -1, -1},
        {"puppet whose master fights the target, neutrality below the ai value",
         [&](Judgement& j) { armed(j); C(kGer)->diplomacy->puppet_master = kIta; AtWar(kEng, kIta);
             // 10 is below the limit of 20, so the puppet joins its master's war with certainty;
             // the next row, with 30, refuses.
             C(kGer)->ai_prefs.neutrality = 10.0f; },
         desire(kGer, kEng), 100, 100},
        {"the same puppet at neutrality 30",
         [&](Judgement& j) { armed(j); C(kGer)->diplomacy->puppet_master = kIta; AtWar(kEng, kIta);
             C(kGer)->ai_prefs.neutrality = 30.0f; },
         desire(kGer, kEng), -1, -1},
        {"alliance asked by the rebels", [](Judgement&) { Rel(kGer, kRebels)->value = 200.0f; },
         [](plat::CRandomSource& r) { return float(C(kGer)->GetAllianceInviteChance(kRebels, r)); }, 0, 0},
        {"invitation from a country at war with an ally",
         [&](Judgement& j) {
             armed(j);
             j.Ally({kGer, kIta});
             War({kEng}, {kIta});
             // The excellent relation shows that the 0 comes from the war against the ally and not
             // from dislike.
             Rel(kGer, kEng)->value = 200.0f;
             Rel(kGer, kFra)->value = -100.0f;
         },
         [](plat::CRandomSource& r) { return float(C(kGer)->GetAllianceInviteChance(kEng, r)); }, 0, 0},
        {"peace with the proposer's enemy 17 months ago",
         [&](Judgement& j) {
             armed(j);
             War({kEng}, {kFra});
             Rel(kGer, kEng)->value = 200.0f;
             Rel(kGer, kIta)->value = -100.0f;
             // Months count from zero, so this is 1 December 1936, 17 months before the fixture's
             // 1 May 1938.
             C(kGer)->war_dates[kFra] = CGameDate(0, 1, 11, 1936);
         },
         [](plat::CRandomSource& r) { return float(C(kGer)->GetAllianceInviteChance(kEng, r)); }, 0, 0},
        {"peace with the proposer's enemy 18 months ago",
         [&](Judgement& j) {
             armed(j);
             War({kEng}, {kFra});
             Rel(kGer, kEng)->value = 200.0f;
             Rel(kGer, kIta)->value = -100.0f;
             // 1 November 1936 is exactly 18 months back, the first date at which the old war no
             // longer forces a 0. The chance now depends on draws, hence the range from 1 to 100.
             C(kGer)->war_dates[kFra] = CGameDate(0, 1, 10, 1936);
         },
         [](plat::CRandomSource& r) { return float(C(kGer)->GetAllianceInviteChance(kEng, r)); }, 1, 100},
        {"access asked by the master", [](Judgement&) { C(kGer)->diplomacy->puppet_master = kIta; Rel(kGer, kIta)->value = -200.0f; },
         [](plat::CRandomSource&) { return float(C(kGer)->GetMilitaryAccessChance(kIta)); }, 100, 100},
        {"access asked by another while a puppet",
         [](Judgement&) { C(kGer)->diplomacy->puppet_master = kIta; Rel(kGer, kEng)->value = 200.0f; },
         [](plat::CRandomSource&) { return float(C(kGer)->GetMilitaryAccessChance(kEng)); }, 0, 0},
        {"access under acceptall from a player", [](Judgement&) { EspionageAcceptAll = 1; CountryControllerKind[kEng] = 1; },
         [](plat::CRandomSource&) { return float(C(kFra)->GetMilitaryAccessChance(kEng)); }, 100, 100},
        {"a demand for one of two provinces by a far stronger neighbour",
         [](Judgement&) {
             Hold(kEng, 1);
             Hold(kEng, 2);
             // One of England's two provinces is demanded, which gives 50. The border flag and the
             // score of 1000 against 0.1 make Germany the stronger neighbour.
             C(kGer)->core_provinces.AddTail(1u);
             C(kEng)->border_countries[kGer] = 1;
             C(kGer)->army_score = 1000.0f;
         },
         [](plat::CRandomSource&) { return float(C(kEng)->GetTerritoryDemandChance(kGer)); }, 50, 50},
        {"a demand for every province: at most 10",
         [](Judgement&) {
             Hold(kEng, 1);
             Hold(kEng, 2);
             // One province is demanded as a core and the other as a claim; together they are all
             // England owns, so the cap applies.
             C(kGer)->core_provinces.AddTail(1u);
             C(kGer)->claimed_provinces.AddTail(2u);
             C(kEng)->border_countries[kGer] = 1;
             C(kGer)->army_score = 1000.0f;
         },
         [](plat::CRandomSource&) { return float(C(kEng)->GetTerritoryDemandChance(kGer)); }, 10, 10},
        {"... and claim_acceptance comes on top",
         [](Judgement&) {
             Hold(kEng, 1);
             C(kGer)->core_provinces.AddTail(1u);
             C(kEng)->border_countries[kGer] = 1;
             C(kGer)->army_score = 1000.0f;
             // The only province is demanded, so the cap gives 10, and the 25 is added after it:
             // 35.
             C(kEng)->ai_prefs.claim_acceptance = 25;
         },
         [](plat::CRandomSource&) { return float(C(kEng)->GetTerritoryDemandChance(kGer)); }, 35, 35},
        {"influence on a leading, warring ally of others: far below 0",
         [&](Judgement& j) { j.Ally({kEng, kFra}); War({kEng}, {kIta}); },
         [](plat::CRandomSource&) { return float(C(kGer)->GetInfluenceChance(kEng)); }, -1000, -100},
        {"coup in a country that is not there", [](Judgement&) {},
         [](plat::CRandomSource&) { return float(C(kGer)->GetCoupChance(77)); }, 0, 0},
        {"pact asked by nobody", [](Judgement&) {},
         [](plat::CRandomSource&) { return float(C(kGer)->GetNonAggressionChance(400)); }, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Judgement& j = *this;
        // gtest has already run SetUp and will run TearDown after the body, so this order keeps
        // the calls paired. The countries are replaced each time: a row must look them up through
        // C when it runs and never hold a pointer from before.
        TearDown();
        SetUp();
        // Scores are counted before the row is arranged, so a score a row sets by hand, such as
        // 1000, is not overwritten here.
        for (uint32_t id : {kEng, kFra, kGer, kIta})
            C(id)->RecountMilitaryScores();
        k.arrange(j);
        const float v = k.measure(rng);
        EXPECT_GE(v, k.lo);
        EXPECT_LE(v, k.hi);
    }
}

TEST_F(Judgement, MasterOfAPuppetIsNoReasonForMinusOne)
{
    plat::COwnRandomSource rng(7);
    qvtest::SampleArmy(C(kGer), 1, 2, 100.0f);
    // The same puppet at neutrality 30 gets -1 toward England in the table above; here the target
    // is the master itself.
    C(kGer)->diplomacy->puppet_master = kIta;
    C(kGer)->ai_prefs.neutrality = 30.0f;
    C(kGer)->RecountMilitaryScores();
    // Toward its own master the puppet weighs the war like anyone: the draw decides, not the rule.
    EXPECT_NE(C(kGer)->GetWarDesire(kIta, rng), -1.0f);
    // The same seed gives the same answer: the caller's generator is the only source of draws.
    plat::COwnRandomSource a(99), b(99);
    EXPECT_EQ(C(kGer)->GetWarDesire(kIta, a), C(kGer)->GetWarDesire(kIta, b));
    // Equal states show that both calls also made the same number of draws.
    EXPECT_EQ(a.State(), b.State());
}

TEST_F(Judgement, SmallQueries)
{
    // The brackets make visible that each name goes through its own template, while the joining
    // words stay outside them.
    qvtest::PutText("PEACEPROV", "[%s]");
    qvtest::PutText("INVAND", " and ");
    // Province ids start at 1, so the first name is never used.
    const char* names[] = {"", "Alpha", "Beta", "Gamma", "Delta"};
    for (int p = 1; p <= 4; ++p)
        GetProvince(uint32_t(p))->SetName(names[p]);
    struct TextCase {
        std::vector<uint32_t> cores, claims;
        const char* text;
    };
    const TextCase texts[] = {
        {{1}, {}, "[Alpha]"},
        {{1, 2}, {}, "[Alpha] and [Beta]"},
        {{1, 2}, {3}, "[Alpha], [Beta] and [Gamma]"},
        {{2}, {2, 1}, "[Beta] and [Alpha]"},  // a claim that is also a core comes once
        {{4}, {}, ""},                        // not owned by the other country
    };
    for (uint32_t p : {1u, 2u, 3u})
        Hold(kEng, p);
    for (const TextCase& k : texts) {
        // The rows share Germany's lists, so both are emptied before each row is filled in.
        // Provinces 1 to 3 stay with England throughout.
        C(kGer)->core_provinces.RemoveAll();
        C(kGer)->claimed_provinces.RemoveAll();
        for (uint32_t p : k.cores)
            C(kGer)->core_provinces.AddTail(p);
        for (uint32_t p : k.claims)
            C(kGer)->claimed_provinces.AddTail(p);
        EXPECT_EQ(std::string(C(kGer)->GetDemandedProvincesText(kEng)), k.text);
    }
    EXPECT_STREQ(C(kGer)->GetDemandedProvincesText(77), "");

    // Without the equipment rules only the transports and escorts count.
    qvtest::SampleArmy(C(kGer), 1, 2, 100.0f);
    C(kGer)->army_score = 1.0f;
    for (CLinkedListNode<CDivision*>* d = C(kGer)->units.head->value->divisions.head; d; d = d->next)
        d->value->equipment[3] = 10;
    // The fraction is cut off, not rounded: 7.6 counts as 7 in slot 25.
    C(kGer)->transport_pool = 7.6f;
    C(kGer)->escort_pool = 2.0f;
    // Left uninitialised on purpose of the check below: the zeros it expects can come only from
    // the method filling all 37 slots.
    int32_t totals[37];
    GameConstants.mod.on2[7] = 0;
    C(kGer)->GetEquipmentTotals(totals, 1);
    for (int k = 0; k < 37; ++k)
        EXPECT_EQ(totals[k], k == 25 ? 7 : k == 26 ? 2 : 0) << k;
    GameConstants.mod.on2[7] = 1;
    C(kGer)->GetEquipmentTotals(totals, 1);
    // Both divisions of the sample army carry 10 of item 3.
    EXPECT_EQ(totals[3], 20);

    struct VisibleCase {
        const char* what;
        std::function<void()> arrange;
        uint32_t other;
        bool visible;
    };
    const VisibleCase visible[] = {
        {"nobody there", [] {}, 77, false},
        {"itself", [] {}, kGer, true},
        {"a stranger", [] {}, kEng, false},
        {"open policy", [] { C(kGer)->policy->effects[1] = 1.0f; }, kEng, true},
        {"at war", [] { AtWar(kGer, kEng); }, kEng, true},
        {"allied flag", [] { Rel(kGer, kEng)->allied = 1; }, kEng, true},
        {"same side only", [] { Rel(kGer, kEng)->same_side = 1; }, kEng, false},
        {"its master", [] { C(kGer)->diplomacy->puppet_master = kEng; }, kEng, true},
        {"its puppet", [] { C(kEng)->diplomacy->puppet_master = kGer; }, kEng, true},
    };
    for (const VisibleCase& k : visible) {
        SCOPED_TRACE(k.what);
        // Undoes the previous row on Germany's side. England's view of the relation and the
        // country-wide war flags from the war row stay set, and the later row with only same_side
        // is still not visible.
        C(kGer)->policy->effects[1] = 0.0f;
        *Rel(kGer, kEng) = CRelation();
        // The fresh relation also replaced the country id, so it has to be put back.
        Rel(kGer, kEng)->other_country = kEng;
        C(kGer)->diplomacy->puppet_master = C(kEng)->diplomacy->puppet_master = 0;
        k.arrange();
        EXPECT_EQ(C(kGer)->IsVisibleTo(k.other), k.visible);
    }

    // England is still Germany's puppet from the last visibility row, which does not bar the
    // demand.
    C(kGer)->policy->effects[2] = 1.0f;
    EXPECT_TRUE(C(kGer)->MayDemandTerritory(kEng));
    EXPECT_FALSE(C(kGer)->MayDemandTerritory(77));
    // Today's date in the relation stands for a guarantee; an empty date further down removes it,
    // so that the policy value of 0.5 is the only reason left for the refusal.
    Rel(kGer, kEng)->date = Today();
    EXPECT_FALSE(C(kGer)->MayDemandTerritory(kEng));  // it guarantees it
    C(kGer)->policy->effects[2] = 0.5f;
    Rel(kGer, kEng)->date = CGameDate();
    EXPECT_FALSE(C(kGer)->MayDemandTerritory(kEng));

    // Partisan areas: a non-core province of the target owned by the chooser first; excluded
    // continent and regions never.
    plat::COwnRandomSource rng(3);
    for (uint32_t p : {1u, 2u, 3u})
        C(kEng)->core_provinces.AddTail(p);  // its own cores never
    // The three areas become 50, 60 and 70, so the returned number tells which province was
    // chosen. Each following step rules out the current best one and exposes the next.
    for (uint32_t p : {5u, 6u, 7u}) {
        GetProvince(p)->controller = C(kEng);
        C(kEng)->controlled_provinces.AddTail(p);
        GetProvince(p)->area = int32_t(p * 10);
    }
    GetProvince(5)->owner = C(kEng);
    GetProvince(6)->owner = C(kFra);
    GetProvince(7)->owner = C(kGer);
    EXPECT_EQ(C(kGer)->ChooseAreaInCountry(kEng, rng), 70);
    GetProvince(7)->region = 59;
    EXPECT_EQ(C(kGer)->ChooseAreaInCountry(kEng, rng), 60);  // then a third country's
    GetProvince(6)->continent = 6;
    EXPECT_EQ(C(kGer)->ChooseAreaInCountry(kEng, rng), 50);  // then the target's own
    C(kEng)->core_provinces.AddTail(5u);
    // Once province 5 is a core of England as well, no candidate remains and the result is 0.
    EXPECT_EQ(C(kGer)->ChooseAreaInCountry(kEng, rng), 0);
    EXPECT_EQ(C(kGer)->ChooseAreaInCountry(77, rng), 0);

    // No minister in the first looked-at post: none chosen.
    EXPECT_EQ(C(kGer)->ChooseMinisterTarget(kEng, rng), 10);
    EXPECT_EQ(C(kGer)->ChooseMinisterTarget(77, rng), 10);

    EXPECT_TRUE(C(kGer)->MayAIProduce());
    EXPECT_FALSE(C(kGer)->IsKingHeld());
    EXPECT_FALSE(C(kGer)->AlwaysFalseHook(5));
}

TEST_F(Judgement, MinisterTargetTakesTheBestScoreOfTheFilledPosts)
{
    CCountry* eng = C(kEng);
    const uint32_t category = uint32_t(eng->GetIdeologyCategory());
    // This local list holds ministers and hides the fixture's member of the same name, which holds
    // alliances.
    std::vector<CMinister*> made;
    auto minister = [&](uint32_t id, uint32_t post, MinisterPersonality* personality) {
        auto* m = new CMinister;
        m->SetId(CObjectId(kKindMinisterObject, id));
        m->position = post;
        m->primary_category = category;
        m->start_year = 1930;
        m->personality = personality;
        made.push_back(m);
        return m;
    };
    MinisterPersonality strong, weak;
    // A holder's personality carries the worth of the post. The ministers keep pointers to these
    // locals, so a later change to strong.value takes effect at once.
    strong.post = 2;
    strong.value = 5;
    weak.post = 3;
    weak.value = 3;
    // Posts 0 and 1 are left unset, yet they do not end the search, which begins at post 2.
    eng->ministers[2] = minister(900, 2, &strong)->GetId();
    eng->ministers[3] = minister(901, 3, &weak)->GetId();
    // Post 4 is empty: the search stops there, whatever posts 5 to 9 hold.
    auto pool = [&](CMinister* m) { eng->minister_pool.AddTail(new CMinisterRecord{m->GetId(), m->position}); };
    pool(minister(902, 2, nullptr));
    pool(minister(903, 5, nullptr));

    plat::COwnRandomSource rng(41), copy(41);
    EXPECT_EQ(C(kGer)->ChooseMinisterTarget(kEng, rng), 2);
    // Post 3 has a holder but no candidate in the pool yet, so it costs no draw; advancing the
    // copy once must bring both generators level.
    copy.Next();
    EXPECT_EQ(rng.State(), copy.State()) << "one draw: only post 2 qualifies";

    pool(minister(904, 3, nullptr));
    for (uint32_t seed = 1; seed < 40; ++seed) {
        plat::COwnRandomSource r(seed), mirror(seed);
        // The score is the holder's worth plus a draw from 0 to 9, and post 2 draws first, so the
        // order of these two initialisers matters. Draws of 4 and 6 give 9 against 9, and the tie
        // stays with post 2; draws of 4 and 7 give 9 against 10, and post 3 wins.
        const int32_t two = 5 + mirror.Next() % 10, three = 3 + mirror.Next() % 10;
        EXPECT_EQ(C(kGer)->ChooseMinisterTarget(kEng, r), three > two ? 3 : 2) << seed;
    }
    strong.value = 0;  // a holder without worth ends the search before anything is chosen
    // 10 means no target, one past the last post. Post 3 would still qualify, but it is never
    // reached.
    EXPECT_EQ(C(kGer)->ChooseMinisterTarget(kEng, rng), 10);

    // The records and ministers belong to this test. RemoveAll drops only the list nodes, so the
    // records are deleted first, and the posts are emptied before the ministers they name are
    // freed.
    for (CLinkedListNode<CMinisterRecord*>* n = eng->minister_pool.head; n; n = n->next)
        delete n->value;
    eng->minister_pool.RemoveAll();
    for (uint32_t p = 0; p < 10; ++p)
        eng->ministers[p] = kNullId;
    for (CMinister* m : made)
        delete m;
}

TEST_F(Judgement, CoalitionsAndForeignForcesUnderCommand)
{
    for (uint32_t id : {kEng, kFra, kGer, kIta})
        C(id)->RecountMilitaryScores();
    CCountry* ger = C(kGer);
    // Army, navy and air scores of 0.1 each make 0.3 per country; with no enemy given, Germany
    // stands alone.
    EXPECT_FLOAT_EQ(ger->GetCoalitionStrength(false, nullptr), 0.3f);
    Rel(kFra, kGer)->date = Today();  // France guarantees Germany
    AtWar(kFra, kEng);
    AtWar(kIta, kEng);
    // The guarantor counts once, as guarantor; an ally never as a third country.
    EXPECT_FLOAT_EQ(ger->GetCoalitionStrength(false, C(kEng)), 0.9f);
    // With true the guarantee is not used, but France and Italy both fight England and each add
    // 0.3. In the next check there is no enemy to fight, so only Germany's own 0.3 remains.
    EXPECT_FLOAT_EQ(ger->GetCoalitionStrength(true, C(kEng)), 0.9f);  // France again, now as a fighter
    EXPECT_FLOAT_EQ(ger->GetCoalitionStrength(true, nullptr), 0.3f);
    Ally({kGer, kIta});
    EXPECT_FLOAT_EQ(ger->GetCoalitionStrength(true, C(kEng)), 0.9f);  // Italy now as a member

    // Italy's army under German command comes in; its fleet and a stranger's army do not.
    Rel(kIta, kGer)->allied = 1;
    CLandUnit* army = qvtest::SampleArmy(C(kIta), 1, 2, 100.0f);
    army->SetControllerId(kGer);
    CLandUnit* own = qvtest::SampleArmy(C(kIta), 1, 1, 100.0f);
    CLandUnit* stranger = qvtest::SampleArmy(C(kEng), 1, 1, 100.0f);
    stranger->SetControllerId(kGer);
    CLinkedList<CUnit*> unitsOut;
    // The list starts with a unit that does not belong in the result; a count of 1 afterwards
    // shows that the method empties the list before filling it.
    unitsOut.AddTail(own);
    ger->CollectControlledForeignUnits(unitsOut);
    ASSERT_EQ(unitsOut.count, 1);
    EXPECT_EQ(unitsOut.head->value, army);

    CLinkedList<CDivision*> divisions;
    ger->CollectControlledForeignDivisions(divisions, false);
    EXPECT_EQ(divisions.count, 2);
    // The list is reused: 3 rather than 5 shows that the earlier two divisions were replaced, not
    // added to.
    ger->CollectControlledForeignDivisions(divisions, true);
    EXPECT_EQ(divisions.count, 3);  // the stranger's division too
}

}  // namespace
