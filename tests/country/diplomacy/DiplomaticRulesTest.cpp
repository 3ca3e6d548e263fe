// The availability of the diplomatic actions, liberation and pending peace proposals.
#include <gtest/gtest.h>

#include <vector>

#include "country/CountryFixture.h"
#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "country/war/Peace.h"
#include "country/war/RevoltDefinition.h"
#include "country/war/War.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "support/ScriptBlock.h"

namespace {

// These ids index CountryTable, CountryControllerKind and RevoltDefinitions alike. SetUp makes no
// country for kHol, which serves here as the revolt definition that the liberation test fills in.
constexpr uint32_t kEng = 1, kFra = 2, kGer = 3, kIta = 6, kHol = 8;

// The rules under test read global tables, so the fixture gives each test four solvent countries
// with free actions and undoes its global changes afterwards. A test then switches on the one
// condition it wants to see refused.
class DiplomaticRules : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        ResetObjectRegistries(kNullId, 0);
        // A fatal failure inside the helper leaves SetUp at this point, so the GameTimer access
        // below is not reached.
        ASSERT_NO_FATAL_FAILURE(qvtest::StartStoppedClock());
        GameTimer->date = CGameDate(0, 1, 1, 1938);
        // The copy has to be taken before the first constant is changed, because TearDown writes
        // it back whole.
        saved = GameConstants;
        // The list holds one cost per action, in action order. Zero costs keep the money test from
        // deciding the outcome in tests about other rules.
        DiploCostList.RemoveAll();
        for (int i = 0; i < kDiploActionCount; ++i)
            DiploCostList.AddTail(0.0f);
        GameConstants.ai.value[17] = 1.0f;
        for (uint32_t id : {kEng, kFra, kGer, kIta}) {
            CCountry* c = Make(id);
            for (int row : {25, 26, 27})
                c->policy->effects[row] = 1.0f;
            // Row 32 acts as the relation value above which a plain war declaration is refused.
            // The war test lowers it to 40 against a relation of 50; 200 keeps it from interfering
            // elsewhere.
            c->policy->effects[32] = 200.0f;
            c->stockpile[kResourceMoney] = 1000.0f;
        }
    }
    // Countries and alliances point to each other, so the countries are detached before the
    // alliances are deleted. Otherwise the base TearDown would run with countries pointing to
    // freed memory.
    void TearDown() override
    {
        GlobalData.peaceOffers.DeleteAll();
        GlobalData.wars.DeleteAll();
        for (CCountry* c : CountryTable)
            if (c)
                c->SetAlliance(nullptr);
        for (CAlliance* a : made)
            delete a;
        DiploCostList.RemoveAll();
        GameConstants = saved;
        // RevoltDefinitions outlives the test, so the lists and dates set by the liberation test
        // are emptied here for the tests that follow.
        CRevoltDefinition& r = RevoltDefinitions[kHol];
        for (CLinkedList<int32_t>* l : {&r.minimum, &r.extra, &r.claims})
            l->RemoveAll();
        for (CLinkedList<uint32_t>* l : {&r.countries, &r.not_list, &r.no_list, &r.coup_list})
            l->RemoveAll();
        r.capital = 0;
        r.date = r.expiry_date = CGameDate();
        qvtest::EndStoppedClock();
        qvtest::CountryFixture::TearDown();
        FreeObjectRegistries();
    }
    // The result is used without a null check, so pass just the ids made in SetUp.
    static CCountry* C(uint32_t id) { return CountryTable[id]; }
    // A relation is a record of country a about country b. Rel(b, a) is a different record, so a
    // state meant to hold both ways must be set twice.
    static CRelation* Rel(uint32_t a, uint32_t b) { return C(a)->diplomacy->GetRelation(b); }
    // Links both directions, the member list and each country's own pointer. Order matters: the
    // first member is treated as the leader by the rules tested below. The fixture keeps ownership
    // through made.
    CAlliance* Ally(std::vector<uint32_t> members, bool faction = false)
    {
        CAlliance* a = faction ? new CAxisAlliance() : new CAlliance();
        made.push_back(a);
        for (uint32_t m : members) {
            a->members.AddTail(m);
            C(m)->SetAlliance(a);
        }
        return a;
    }

    CGameConstants saved;
    std::vector<CAlliance*> made;
};

// Money loses its fraction before it is compared: 99.7 counts as 99, which fails a cost of 100 but
// meets a cost of 99. A cost of 0 passes even with -5 in the treasury.
TEST_F(DiplomaticRules, CostTestTruncatesMoneyAndLetsFreeActionsPass)
{
    struct Case {
        float money, cost;
        bool available;
    };
    const Case cases[] = {{99.7f, 100.0f, false}, {99.7f, 99.0f, true}, {-5.0f, 0.0f, true}, {-5.0f, 1.0f, false}};
    CountryControllerKind[kGer] = kControllerLocalHuman;
    for (const Case& k : cases) {
        // Giving all actions the same cost makes the outcome independent of which entry the tested
        // action reads.
        DiploCostList.RemoveAll();
        for (int i = 0; i < kDiploActionCount; ++i)
            DiploCostList.AddTail(k.cost);
        C(kGer)->stockpile[kResourceMoney] = k.money;
        EXPECT_EQ(k.available, C(kGer)->CanPerformDiploAction(6, 0, kEng, kNullId)) << k.money << " " << k.cost;
    }
    // A target that is not there makes every action but liberation unavailable.
    EXPECT_FALSE(C(kGer)->CanPerformDiploAction(6, 0, 77, kNullId));
    // The last case still applies here, -5 money against a cost of 1, and action 28 is available
    // all the same.
    EXPECT_TRUE(C(kGer)->CanPerformDiploAction(28, 0, kEng, kNullId));
    // A treaty id that finds nothing.
    EXPECT_FALSE(C(kGer)->CanPerformDiploAction(23, 0, kEng, CObjectId(5, 12345)));
}

TEST_F(DiplomaticRules, WarDeclarationFollowsItsStepsInOrder)
{
    CCountry* ger = C(kGer);
    struct Case {
        const char* what;
        // Runs after the reset in the loop and sets up the one obstacle of its case. The lambdas
        // capture nothing, which lets them convert to this plain function pointer.
        void (*arrange)(CCountry* ger);
        float restriction;
        int32_t gerKind;
        // Expected results without and with the skip flag. A case that is false then true is an
        // obstacle the flag lifts; an ally or military access blocks both ways.
        bool plain, skipping;
    };
    const Case cases[] = {
        {"free to declare", [](CCountry*) {}, 0, 0, true, true},
        {"on an ally", [](CCountry*) { Rel(kGer, kEng)->allied = 1; }, 0, 0, false, false},
        {"through access", [](CCountry*) { Rel(kGer, kEng)->military_access = 1; }, 0, 0, false, false},
        {"pact skipped by the flag", [](CCountry*) { Rel(kGer, kEng)->non_aggression = 1; }, 0, 0, false, true},
        {"on one's puppet", [](CCountry*) { C(kEng)->diplomacy->puppet_master = kGer; }, 0, 0, false, true},
        {"relation 50 over 40", [](CCountry* g) { g->policy->effects[32] = 40; Rel(kGer, kEng)->value = 50; }, 0, 0, false, true},
        {"puppet, restriction 0", [](CCountry* g) { g->diplomacy->puppet_master = kIta; }, 0, 0, true, true},
        {"puppet, restriction 1, computer", [](CCountry* g) { g->diplomacy->puppet_master = kIta; }, 1, 0, false, true},
        {"puppet, restriction 1, player", [](CCountry* g) { g->diplomacy->puppet_master = kIta; }, 1, 2, true, true},
        {"puppet, restriction 2, player", [](CCountry* g) { g->diplomacy->puppet_master = kIta; }, 2, 1, false, true},
        {"target's master at peace", [](CCountry*) { C(kEng)->diplomacy->puppet_master = kFra; }, 1, 0, false, true},
        {"target's master at war", [](CCountry*) { C(kEng)->diplomacy->puppet_master = kFra; Rel(kGer, kFra)->at_war = 1; }, 1, 0, true, true},
        {"waiting date", [](CCountry* g) { g->diplomatic_dates[kEng] = CGameDate(0, 2, 1, 1938); }, 0, 0, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Cases leave their flags, masters and dates behind, so all of them are cleared first.
        // Without this, the allied flag of the second case would block the later ones.
        for (uint32_t a : {kEng, kFra, kGer, kIta})
            for (uint32_t b : {kEng, kFra, kGer, kIta}) {
                Rel(a, b)->allied = Rel(a, b)->military_access = Rel(a, b)->non_aggression = Rel(a, b)->at_war = 0;
                Rel(a, b)->value = 0;
            }
        for (uint32_t a : {kEng, kFra, kGer, kIta})
            C(a)->diplomacy->puppet_master = 0;
        ger->policy->effects[32] = 200;
        ger->diplomatic_dates[kEng] = CGameDate();
        k.arrange(ger);
        // The restriction level is spread over two switches: 0 sets neither, 1 sets on alone, and
        // 2 sets both. At level 1 a puppet is held back when run by the computer but not by a
        // player; at level 2 the player is held back too.
        GameConstants.ai.on[19] = k.restriction >= 1.0f;
        GameConstants.ai.on2[19] = k.restriction == 2.0f;
        CountryControllerKind[kGer] = k.gerKind;
        EXPECT_EQ(k.plain, ger->CanDeclareWarOn(kEng, false));
        EXPECT_EQ(k.skipping, ger->CanDeclareWarOn(kEng, true));
    }
    // Even with the skip flag, these ids and the country itself are refused as targets.
    EXPECT_FALSE(ger->CanDeclareWarOn(0, true));
    EXPECT_FALSE(ger->CanDeclareWarOn(343, true));
    EXPECT_FALSE(ger->CanDeclareWarOn(kGer, true));
}

// Germany and England have no pact of their own. The first check shows that alliance membership
// alone does not block; the pact between Italy and France, the first members, then does.
TEST_F(DiplomaticRules, PactBetweenAllianceLeadersBlocksUnderTheRestriction)
{
    Ally({kIta, kGer});
    Ally({kFra, kEng});
    GameConstants.ai.on[19] = 1;
    EXPECT_TRUE(C(kGer)->CanDeclareWarOn(kEng, false));
    Rel(kIta, kFra)->non_aggression = 1;
    EXPECT_FALSE(C(kGer)->CanDeclareWarOn(kEng, false));
}

TEST_F(DiplomaticRules, AlliancesPuppetsAndAnnexation)
{
    CAlliance* axis = Ally({kGer, kIta}, true);
    EXPECT_FALSE(C(kGer)->CanLeaveAlliance(axis));  // a faction's leader stays
    EXPECT_TRUE(C(kIta)->CanLeaveAlliance(axis));
    CAlliance* plain = Ally({kEng, kFra});
    plain->open_offers = 1;
    EXPECT_FALSE(C(kEng)->CanLeaveAlliance(plain));
    EXPECT_TRUE(C(kFra)->CanLeaveAlliance(plain));
    // At peace with alliance readiness 0.5: no offer, no joining.
    C(kGer)->policy->effects[0] = 0.5f;
    EXPECT_FALSE(C(kGer)->CanOfferAlliance(kEng));
    EXPECT_TRUE(C(kGer)->CanBanFromAlliance(axis, kIta));
    // Fighting on the same side is enough to count as an allied relation, without the allied flag,
    // and it also protects the member from a ban.
    Rel(kGer, kIta)->same_side = 1;
    EXPECT_FALSE(C(kGer)->CanBanFromAlliance(axis, kIta));
    EXPECT_TRUE(C(kGer)->HasAlliedRelation(kIta));
    // Actions cost nothing here and the treasury holds 1000, so the refusal does not come from the
    // money test.
    EXPECT_FALSE(C(kGer)->CanPerformDiploAction(5, 0, kIta, kNullId));

    MakeProvinces(6);
    CCountry* ger = C(kGer);
    CCountry* fra = C(kFra);
    fra->capital = 1;
    for (uint32_t p = 1; p <= 3; ++p) {
        fra->owned_provinces.AddTail(p);
        ProvinceArray[p].owner = fra;
        ProvinceArray[p].controller = fra;
    }
    // The points total 30 and are picked to fall on either side of the limit: with the capital
    // held, 10 + 9 = 19 is too few and 10 + 11 = 21 is enough.
    ProvinceArray[1].victory_points = 10;
    ProvinceArray[2].victory_points = 11;
    ProvinceArray[3].victory_points = 9;
    ProvinceArray[1].controller = ger;
    EXPECT_FALSE(ger->CanPuppet(kFra));  // 10 of 30 held
    ProvinceArray[2].controller = ger;
    EXPECT_TRUE(ger->CanPuppet(kFra));   // 21 of 30
    ProvinceArray[2].controller = fra;
    ProvinceArray[3].controller = ger;
    EXPECT_FALSE(ger->CanPuppet(kFra));  // 19 of 30
    ProvinceArray[3].controller = C(kIta);  // an alliance member holds it too
    ProvinceArray[2].controller = ger;
    EXPECT_TRUE(ger->CanPuppet(kFra));
    ProvinceArray[1].controller = fra;
    EXPECT_FALSE(ger->CanPuppet(kFra));  // the capital decides first

    ProvinceArray[1].controller = ger;
    Rel(kGer, kFra)->at_war = 1;
    // Annexation looks at the target's own list of controlled provinces, which setting
    // ProvinceArray controllers by hand does not update. A single point in province 4 turns the
    // answer around.
    fra->controlled_provinces.AddTail(4);
    EXPECT_TRUE(ger->CanAnnex(kFra));  // only provinces of 0 points left
    ProvinceArray[4].victory_points = 1;
    EXPECT_FALSE(ger->CanAnnex(kFra));
}

TEST_F(DiplomaticRules, LiberationShareCountsTheCapitalAndTheNotList)
{
    MakeProvinces(10);
    CCountry* ger = C(kGer);
    ger->capital = 9;
    CountryControllerKind[kGer] = kControllerLocalHuman;
    GameConstants.diplomacy.value[14] = 3;  // no filters
    CRevoltDefinition& r = RevoltDefinitions[kHol];
    r.date = CGameDate(0, 0, 0, 1930);
    r.expiry_date = CGameDate(0, 0, 0, 1950);
    // Each of the four minimum provinces is worth a quarter, so two ordinary ones give 0.5 and
    // just miss 0.51. Two provinces suffice once one of them is the capital, province 3.
    r.value = 0.51f;
    for (int32_t p : {1, 2, 3, 4})
        r.minimum.AddTail(p);
    r.capital = 3;
    ProvinceArray[1].controller = ger;
    ProvinceArray[2].controller = ger;
    EXPECT_FALSE(ger->CanLiberate());  // 0.5
    // The answer follows CanLiberate rather than the target: 400 is no country made here, yet the
    // same call succeeds below once the share is reached.
    EXPECT_FALSE(ger->CanPerformDiploAction(26, 0, 400, kNullId));
    ProvinceArray[2].controller = nullptr;
    ProvinceArray[3].controller = ger;
    EXPECT_TRUE(ger->CanLiberate());   // 0.25 + 0.25 for the capital
    EXPECT_TRUE(ger->CanPerformDiploAction(26, 0, 400, kNullId));
    // One listed country, here one that SetUp made, blocks liberation although the share is still
    // sufficient.
    r.not_list.AddTail(kEng);
    EXPECT_FALSE(ger->CanLiberate());
    r.not_list.RemoveAll();
    CountryControllerKind[kGer] = kControllerComputer;
    GameConstants.ai.integer[29] = 30;
    // Day 20 of month 0 is less than 30 days before the clock's day 1 of month 1. The human player
    // passed with the same provinces, as the waiting time binds the computer.
    ProvinceArray[3].control_date = CGameDate(0, 20, 0, 1938);
    EXPECT_FALSE(ger->CanLiberate());  // taken too lately for the computer
}

TEST_F(DiplomaticRules, PeacePointsAndPendingLookups)
{
    MakeProvinces(5);
    CPeace peace;
    peace.access_term = 0;
    peace.puppet_term = 1;
    EXPECT_TRUE(peace.AddProvince(9000, kGer));  // off the map: no points
    peace.ComputePoints();
    // All 70 points come from the puppet term, since access is off and the province adds none.
    EXPECT_EQ(70, peace.points);
    EXPECT_FALSE(peace.HasNoPoints());
    // Counting on from the present size fills the list exactly to its limit, so the next call is
    // the first one to be refused.
    for (int i = peace.GetProvinceCount(); i < kPeaceProvinceLimit; ++i)
        peace.AddProvince(1, kGer);
    EXPECT_FALSE(peace.AddProvince(1, kGer));

    // The sides must exist before members are added, and the id must be assigned before offers can
    // refer to the war. The global list takes the war over and TearDown deletes it.
    CWar* war = new CWar();
    war->AssignNewId();
    war->CreateSides();
    for (uint32_t a : {kGer, kIta})
        war->attackers->members.AddTail(a);
    for (uint32_t d : {kEng, kFra})
        war->defenders->members.AddTail(d);
    GlobalData.wars.AddTail(war);
    CAlliance* att = war->attackers;
    CAlliance* def = war->defenders;
    for (uint32_t a : {kGer, kIta})
        for (uint32_t d : {kEng, kFra})
            Rel(a, d)->at_war = Rel(d, a)->at_war = 1;

    // Zero for both countries asks about a peace between the whole sides. True means the proposal
    // is barred, which covers a caller who may not speak for the side as well as an offer already
    // under way.
    EXPECT_FALSE(C(kGer)->IsPeaceProposalPending(0, 0, att, def, war->GetId()));
    EXPECT_TRUE(C(kIta)->IsPeaceProposalPending(0, 0, att, def, war->GetId()));  // not the leader
    EXPECT_TRUE(C(kGer)->IsPeaceProposalPending(kIta, 0, att, def, war->GetId()));
    auto* offer = new CPeace();
    offer->war = war->GetId();
    offer->from = kIta;
    offer->to = kFra;
    offer->separate_from = offer->separate_to = 1;
    GlobalData.peaceOffers.AddTail(offer);
    // A separate offer is matched by both its ends: Italy to France is taken, while Italy to
    // England stays open. CanSueForPeace below gives the matching answers.
    EXPECT_TRUE(C(kIta)->IsPeaceProposalPending(kIta, kFra, att, def, war->GetId()));
    EXPECT_FALSE(C(kIta)->IsPeaceProposalPending(kIta, kEng, att, def, war->GetId()));
    EXPECT_TRUE(C(kGer)->IsPeaceProposalPending(0, 0, att, def, war->GetId()));  // a separate one of the side
    EXPECT_FALSE(C(kIta)->CanSueForPeace(kFra));
    EXPECT_TRUE(C(kIta)->CanSueForPeace(kEng));
    // The offer stays in the list and just its war id changes, which shows that offers are matched
    // by war as well as by country.
    offer->war = CObjectId(war->GetId().kind, war->GetId().id + 1);  // another war's offer
    EXPECT_FALSE(C(kGer)->IsPeaceProposalPending(0, 0, att, def, war->GetId()));
}

}  // namespace
