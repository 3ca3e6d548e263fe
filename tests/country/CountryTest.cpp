/*
 * Tests country objects: the class the factory picks, their pictures, deletion, relations,
 * capitals and the economy queries. Make gives a country that other code can find through
 * CountryTable and CountryList, while tests of plain values and sums use a country on the stack.
 * Much of the behaviour is steered by globals such as CountryControllerKind, GlobalData and
 * IdeologyMatrix, so a test sets them before the call and in several places puts them back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "CountryFixture.h"
#include "ai/AICountry.h"
#include "country/CountryPictures.h"
#include "country/RebelCountry.h"
#include "country/diplomacy/Treaty.h"
#include "database/DomesticPolicy.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Visual.h"
#include <cstring>
#include "gamescreen/tutorial/TutorialCountry.h"
#include "map/Building.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "platform/Files.h"
#include "scenario/GameSession.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

class Countries : public qvtest::CountryFixture {};

// In this open session, kind 0 gives a computer country on the host and a plain one elsewhere.
// Kinds 4 and 5 give the same class on both sides, and the unlisted kind 9 falls back to a plain
// country.
TEST_F(Countries, FactoryClassesByControllerKind)
{
    struct Case {
        int32_t kind;
        bool host;
        const std::type_info& type;
    };
    const Case cases[] = {
        {0, true, typeid(CAICountry)}, {0, false, typeid(CCountry)},     {1, true, typeid(CHumanCountry)},
        {2, true, typeid(CCountry)},   {3, true, typeid(CCountry)},      {4, true, typeid(CRegroupingCountry)},
        {4, false, typeid(CRegroupingCountry)}, {5, true, typeid(CAIEndlessWarCountry)},
        {5, false, typeid(CAIEndlessWarCountry)}, {9, true, typeid(CCountry)},
    };
    CDirectPlaySession session;
    CNetworkInterface* savedInterface = NetworkInterface;
    for (const Case& c : cases) {
        // The session is open with two players, so that isHost has a say in the class chosen.
        session.isOpen = 1;
        session.playerCount = 2;
        session.isHost = c.host ? 1 : 0;
        DirectPlaySession = &session;
        NetworkInterface = reinterpret_cast<CNetworkInterface*>(&session);  // only tested for null
        CountryControllerKind[10] = c.kind;
        CCountry* country = Make(10);
        // Both globals are put back before the checks, because a failed ASSERT_ leaves the test at
        // once and would leave them pointing at a local object.
        DirectPlaySession = nullptr;
        NetworkInterface = savedInterface;
        ASSERT_NE(country, nullptr);
        EXPECT_EQ(typeid(*country), c.type) << c.kind << " " << c.host;
        const bool computer = c.type == typeid(CAICountry) || c.type == typeid(CAIEndlessWarCountry);
        EXPECT_EQ(country->IsAI(), computer);
        EXPECT_EQ(country->HasKing(), computer);
        // The destructor clears the country's entry in CountryTable, but the list entry is taken
        // out by hand first. The next round can then use slot 10 again.
        CountryList.Remove(country);
        delete country;
        EXPECT_EQ(CountryTable[10], nullptr);
    }
    // The fixed slots after a reset, and the tutorial.
    CCountry* const regrouping = Make(343);
    // These two ids get their special class without this test setting a controller kind for them.
    CCountry* const endlessWar = Make(163);
    EXPECT_EQ(typeid(*regrouping), typeid(CRegroupingCountry));
    EXPECT_EQ(typeid(*endlessWar), typeid(CAIEndlessWarCountry));
    CGameSession game;
    game.tutorialGame = 1;
    // Has to be set before Make, since the tutorial flag is what turns a kind 1 country into the
    // tutorial one. It is cleared right after, as the session is a local object.
    GameSession = &game;
    CountryControllerKind[3] = 1;
    CCountry* tutorial = Make(3);
    GameSession = nullptr;
    ASSERT_EQ(typeid(*tutorial), typeid(CTutorialCountry));
    EXPECT_EQ(static_cast<CTutorialCountry*>(tutorial)->tutorialFile, "db\\tutorial.csv");
    // One past the last slot, 343: no country is made.
    EXPECT_EQ(Make(344), nullptr);
    // A program without the game screen: a plain country stands in for the player's.
    RegisterPlayerCountryMaker(nullptr);
    CountryControllerKind[4] = 1;
    CCountry* const plain = Make(4);
    // Puts the usual maker back before the checks, so that a failure here does not affect later
    // tests.
    RegisterPlayerCountry();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(typeid(*plain), typeid(CCountry));
}

// A start names each country's shield twice: within its lookup batch the picture held is kept,
// in the state a fresh load leaves; outside one the file is read again.
TEST_F(Countries, AStartReadsAShieldOnceAndLaterCallsReadItAgain)
{
    CCountry* ger = Make(3);
    ASSERT_TRUE(ger && ger->shield_pictures);
    CSprite& shield = ger->shield_pictures->first;
    ASSERT_NE(shield.image, nullptr);
    const int32_t width = shield.image->width;
    {
        // The batch lasts as long as this object, so the end of the block ends it.
        const plat::LookupBatch start;
        CSharedImage* held = shield.image;
        held->width = width + 400;  // what a second reading would put right
        ger->LoadShieldImage(3);
        EXPECT_EQ(shield.image, held);
        EXPECT_EQ(shield.image->width, width + 400);
        EXPECT_EQ(shield.frame_count, 4);
        EXPECT_EQ(shield.current_frame, 0);
        EXPECT_EQ(shield.GetPalette(), GetPalette("shield palette.bmp"));
        // Another name is read at once.
        EXPECT_TRUE(ger->SetFlagSuffix("_x"));
        ger->LoadShieldImage(3);
        EXPECT_STREQ(shield.image->key, "gfx\\map\\shields\\shield_GER_x.bmp");
        EXPECT_EQ(shield.image->width, width);
        // Made wrong again for the call after the batch: the name is the same, so a corrected
        // width can come only from reading the file again.
        shield.image->width = width + 400;
    }
    ger->LoadShieldImage(3);
    EXPECT_EQ(shield.image->width, width);
    EXPECT_EQ(shield.frame_count, 4);
}

TEST_F(Countries, PicturePathsAndCreationOrder)
{
    // Made in the order 3, 6, 1, so the check on CountryList below can tell the order of creation
    // from the order of ids.
    CCountry* ger = Make(3);
    CCountry* ita = Make(6);
    CCountry* eng = Make(1);
    EXPECT_STREQ(GetCountryFlagFile(3), "gfx\\map\\flags\\flag_GER.bmp");
    EXPECT_STREQ(GetCountryShieldFile(6), "gfx\\map\\shields\\shield_ITA.bmp");
    EXPECT_STREQ(GetCountryIconFile(400), "gfx\\map\\flags\\icon_MIN.bmp");
    EXPECT_TRUE(ger->SetFlagSuffix("_x"));
    EXPECT_STREQ(GetCountryFlagFile(3), "gfx\\map\\flags\\flag_GER_x.bmp");
    // Folder separators, a colon and ".." are refused, and the suffix set before stays in place.
    for (const char* bad : {"..\\x", "a/b", "c:d", "..", "x\\y"})
        EXPECT_FALSE(ger->SetFlagSuffix(bad)) << bad;
    EXPECT_STREQ(ger->flag_ext, "_x");
    // Written straight into the field, past the check in SetFlagSuffix. The path is checked again
    // when it is built, and the bad suffix is dropped from it.
    std::strcpy(ger->flag_ext, "..\\..\\etc");  // as a bad file could leave it
    EXPECT_STREQ(GetCountryFlagFile(3), "gfx\\map\\flags\\flag_GER.bmp");
    // Headless: the pictures are the dummy picture, the counter palette stays "counter.bmp".
    EXPECT_STREQ(ger->tag, "GER");
    EXPECT_TRUE(ger->flag_visual->image->IsDummy());
    EXPECT_EQ(ger->flag_visual->frame_count, 25);
    EXPECT_STREQ(ger->counter_palette->name, "counter.bmp");
    EXPECT_EQ(ger->shield_pictures->first.frame_count, 4);
    // The broadcast walks from the tail: the order of creation.
    std::vector<CCountry*> order;
    // New countries go in at the head, so the tail is the oldest and the walk follows prev.
    for (CLinkedListNode<CCountry*>* n = CountryList.tail; n; n = n->prev)
        order.push_back(n->value);
    EXPECT_EQ(order, (std::vector<CCountry*>{ger, ita, eng}));
    EXPECT_EQ(GetCountryColor(3), 0x000000u);
    CountryTagRegistry[3].Color = 9;
    EXPECT_EQ(GetCountryColor(3), 0x00FFFFu);
    CountryTagRegistry[3].Color = 27;
    // The three parts are packed into one number with the last in the low byte: 96, 192 and 255
    // make 0x60C0FF.
    EXPECT_EQ(GetCountryColor(3), 96u << 16 | 192u << 8 | 255u);
}

// A unit that notes, while it is being destroyed, what CountryTable holds for country 3. The field
// is static because the unit is gone by the time the test looks.
struct CWatchedUnit : CLandUnit {
    using CLandUnit::CLandUnit;
    ~CWatchedUnit() override { seen = CountryTable[3]; }
    static CCountry* seen;
};
// Starts as a made-up address that is never followed, so a null afterwards proves that the
// destructor ran and found the slot empty.
CCountry* CWatchedUnit::seen = reinterpret_cast<CCountry*>(1);

TEST_F(Countries, DestructorLeavesTheTableBeforeTheUnits)
{
    CCountry* ger = Make(3);
    // The unit is handed over to the country: deleting the country deletes it too, which is when
    // the note is taken.
    ger->units.AddTail(new CWatchedUnit(ger));
    CountryList.Remove(ger);
    delete ger;
    EXPECT_EQ(CWatchedUnit::seen, nullptr);
}

TEST_F(Countries, Defaults)
{
    CCountry c;
    EXPECT_EQ(c.capital, 0);
    for (const CObjectId& m : c.ministers)
        EXPECT_TRUE(m.IsNull());
    EXPECT_FLOAT_EQ(c.manpower, 10.0f);
    // Consumer, production and supply start at 0.4 + 0.2 + 0.4 = 1, which leaves nothing for
    // reinforcement and upgrading.
    EXPECT_FLOAT_EQ(c.consumer, 0.4f);
    EXPECT_FLOAT_EQ(c.production, 0.2f);
    EXPECT_FLOAT_EQ(c.supply, 0.4f);
    EXPECT_EQ(c.reinforcement, 0.0f);
    EXPECT_EQ(c.upgrading, 0.0f);
    for (float cap : c.strength_cap)
        EXPECT_EQ(cap, 100.0f);
    EXPECT_EQ(c.unit_factor_a, 1.0f);
    EXPECT_EQ(c.unit_factor_c, 1.0f);
    EXPECT_STREQ(c.ai_file, "minor_default.ai");
    EXPECT_EQ(c.GetLatestDivisionModel(0), -1);  // no unit types loaded
    EXPECT_EQ(c.division_type_modifiers[0], nullptr);
    c.unit_factor_b = 3.0f;
    c.monthly_tally = 5.0f;
    c.ResetUnitFactors();
    c.ResetMonthlyTally();
    EXPECT_EQ(c.unit_factor_b, 1.0f);
    EXPECT_EQ(c.monthly_tally, 0.0f);
    // 10 - 20 would be -10; the pool stops at zero.
    c.AddManpower(-20.0f);
    EXPECT_EQ(c.manpower, 0.0f);
}

TEST_F(Countries, RelationsAndSpies)
{
    CCountry* ger = Make(3);
    CCountry* ita = Make(6);
    // The rebels have to exist for the next checks, since a country that does not exist is at war
    // with nobody. The war with them needs no at_war flag.
    Make(343);
    EXPECT_TRUE(ger->IsAtWarWith(343));
    EXPECT_TRUE(CountryTable[343]->IsAtWarWith(6));
    EXPECT_FALSE(ger->IsAtWarWith(3));
    EXPECT_FALSE(ger->IsAtWarWith(7));  // no such country
    ger->diplomacy->relations[6].at_war = 1;
    EXPECT_TRUE(ger->IsAtWarWith(6));
    // The pact outweighs the at_war flag set above: while it holds, the two do not count as being
    // at war.
    CTreaty* pact = new CTreaty;
    pact->type = kTreatyNonAggression;
    pact->countries[0] = 6;
    pact->countries[1] = 3;
    GlobalData.treaties.AddTail(pact);
    GlobalData.RebuildTreatyFlags();  // the pact's mark is what counts
    EXPECT_FALSE(ger->IsAtWarWith(6));
    // Takes the pact out of the list and frees it. The flags have to be rebuilt after a change to
    // the list, since the queries look at the flags.
    GlobalData.treaties.RemoveAndDelete(pact);
    GlobalData.RebuildTreatyFlags();
    ger->RebuildEnemyList();
    EXPECT_EQ(ger->enemies.GetCount(), 1);  // 6; the rebels are skipped
    // More than the limit on purpose: the count stops at 20, and AddSpy returns the count as it
    // then stands.
    for (int i = 0; i < 25; ++i)
        ger->AddSpy(6);
    EXPECT_EQ(ger->GetSpiesIn(6), 20u);
    EXPECT_EQ(ger->AddSpy(6), 20u);
    // Italy has no spies there, and the unsigned count stays at 0 without wrapping.
    EXPECT_EQ(ita->RemoveSpy(3), 0u);
}

TEST_F(Countries, IdeologyStartRelations)
{
    CCountry* a = Make(3);
    CCountry* b = Make(6);
    // Ideology = the matrix at the first two sliders; slider pairs (i, 0) give ideology i here.
    for (int i = 0; i < 10; ++i)
        IdeologyMatrix[i * 10] = i;
    // The second slider stays at 0 on both sides, so the first one alone picks the ideology.
    a->policy->SetSlider(1, 0);
    b->policy->SetSlider(1, 0);
    struct Case {
        int i, j;
        float value;
    };
    const Case cases[] = {{0, 5, -150}, {2, 8, -50}, {4, 0, -150}, {5, 7, -25}, {6, 9, -150},
                          {7, 1, -50},  {9, 4, -100}, {8, 8, 25},  {1, 2, 0},   {7, 9, 0}};
    for (const Case& c : cases) {
        // Both sides go back to exactly 0, because a relation with any other value is left alone.
        a->diplomacy->relations[6].SetValue(0);
        b->diplomacy->relations[3].SetValue(0);
        a->policy->SetSlider(0, c.i);
        b->policy->SetSlider(0, c.j);
        // One call from one side sets the relation in both directions.
        a->InitRelationFromIdeology(b);
        EXPECT_EQ(a->diplomacy->relations[6].GetValue(), c.value) << c.i << " " << c.j;
        EXPECT_EQ(b->diplomacy->relations[3].GetValue(), c.value) << c.i << " " << c.j;
    }
    a->diplomacy->relations[6].SetValue(10);  // not exactly 0: left alone
    a->InitRelationFromIdeology(b);
    EXPECT_EQ(a->diplomacy->relations[6].GetValue(), 10.0f);
    a->diplomacy->relations[6].SetValue(0);
    a->diplomacy->relations[6].at_war = 1;
    a->policy->SetSlider(0, 3);
    b->policy->SetSlider(0, 3);
    a->InitRelationFromIdeology(b);  // the same ideology even at war
    EXPECT_EQ(a->diplomacy->relations[6].GetValue(), 25.0f);
    // The matrix is a global, so it is cleared for the tests that follow.
    for (int32_t& v : IdeologyMatrix)
        v = 0;
}

TEST_F(Countries, CapitalChoices)
{
    MakeProvinces(8);
    // Provinces 1 to 3 are each unfit for a capital in a different way, so a country without land
    // of its own gets 4, the first one that will do.
    GetProvince(1)->terrain = TERRAIN_OCEAN;
    GetProvince(2)->ignored = 1;
    GetProvince(3)->terrain = TERRAIN_RIVER;
    CCountry* c = Make(3);
    c->EnsureCapital();
    EXPECT_EQ(c->capital, 4);
    EXPECT_EQ(c->fallback_capital, 4);
    CCountry* d = Make(6);
    // A province of its own goes before the first usable one on the map, so the choice is 7 and
    // not 4.
    d->owned_provinces.AddTail(7);
    d->EnsureCapital();
    EXPECT_EQ(d->capital, 7);

    // Equal scores: the first stays.
    CCountry* e = Make(7);
    e->capital = 5;
    for (uint32_t p : {6u, 7u}) {
        GetProvince(p)->controller = e;
        // Both provinces get the capital's first coordinate, so that neither scores better for its
        // place and the tie is real.
        GetProvince(p)->center_position[0] = GetProvince(5)->center_position[0];
        e->controlled_provinces.AddTail(p);
    }
    EXPECT_TRUE(e->ChooseFallbackCapital());
    EXPECT_EQ(e->fallback_capital, 6);
    GetProvince(7)->victory_points = 5;
    // Cleared because a fallback that the country still holds is not chosen again, as the last
    // check shows. With its victory points, province 7 now beats 6.
    e->fallback_capital = 0;
    EXPECT_TRUE(e->ChooseFallbackCapital());
    EXPECT_EQ(e->fallback_capital, 7);
    EXPECT_FALSE(e->ChooseFallbackCapital());  // the fallback is held
}

TEST_F(Countries, EconomyQueries)
{
    CCountry c;
    // The list is kept from the highest number down and without repeats: adding 3, 1, 2 and 2
    // gives 3, 2, 1.
    c.AddDivisionModel(4, 3);
    c.AddDivisionModel(4, 1);
    c.AddDivisionModel(4, 2);
    c.AddDivisionModel(4, 2);
    std::vector<uint16_t> order;
    for (CLinkedListNode<uint16_t>* n = c.division_models[4].head; n; n = n->next)
        order.push_back(n->value);
    EXPECT_EQ(order, (std::vector<uint16_t>{3, 2, 1}));
    EXPECT_EQ(c.GetLatestDivisionModel(4), 3);
    // The latest model is the highest one that is not also in the obsolete list, so with 3 marked
    // the answer drops to 2. With nothing left, as for the brigade below, it is -1.
    c.obsolete_division_models[4].AddTail(3);
    EXPECT_EQ(c.GetLatestDivisionModel(4), 2);
    c.AddBrigadeModel(2, 0);
    c.obsolete_brigade_models[2].AddTail(0);
    EXPECT_EQ(c.GetLatestBrigadeModel(2), -1);

    c.stockpile[kResourceEnergy] = 10;
    c.stockpile[kResourceMetal] = 10;
    c.stockpile[kResourceRareMaterials] = 1;
    EXPECT_DOUBLE_EQ(c.GetSupportableIC(), 2.0);
    EXPECT_TRUE(c.CanSupportIC(2.0f));
    EXPECT_FALSE(c.CanSupportIC(2.5f));
    // 1 - 5 leaves less than nothing, and the result stops at 0 instead of going negative.
    c.resource_statistics[8][kResourceRareMaterials] = 5;  // more set aside than there is
    EXPECT_DOUBLE_EQ(c.GetSupportableIC(), 0.0);

    // With no transport capacity the answer is 0.
    EXPECT_DOUBLE_EQ(c.GetTransportEfficiency(0), 0.0);
    // The capacity is twice the load, but the efficiency stops at 1.
    c.transport_capacity = 10;
    c.transport_load = 5;
    EXPECT_DOUBLE_EQ(c.GetTransportEfficiency(0), 1.0);

    c.ic = 10;
    CDevelopment big;
    big.cost = 50.0f;
    c.production_queue.AddTail(&big);
    c.reinforcement = 0.1f;
    EXPECT_EQ(c.GetAvailableIC(), 1);
    // The queue holds a pointer to a local object that is destroyed before the country, so it is
    // emptied by hand first.
    c.production_queue.RemoveAll();

    GlobalData.research_slot_limit = 5;
    // Slot 9 lies above the limit of 5, so the entry goes into slot 5 instead. The limit is a
    // global and is put back at the end.
    c.SetResearchSlot(9, CObjectId(17, 4));
    EXPECT_EQ(c.research_slots[5], CObjectId(17, 4));
    GlobalData.research_slot_limit = 49;
}

TEST_F(Countries, DivisionFactorModes)
{
    CCountry c;
    CDivision d;
    d.type = 1;
    d.brigade_types[0] = 2;
    d.brigade_types[1] = 3;
    c.division_type_factors[1][0] = 0.0f;
    c.brigade_type_factors[2][0] = 0.5f;
    c.brigade_type_factors[3][0] = 0.25f;
    c.division_type_factors[1][1] = 0.2f;
    c.brigade_type_factors[2][1] = -0.5f;
    c.brigade_type_factors[3][1] = 0.4f;
    struct Case {
        int mode;
        uint32_t k;
        double expected;
    };
    // For k = 1 the parts are 0.2, -0.5 and 0.4. Mode 3 adds them (1.1), mode 4 takes the lowest
    // (0.5) and mode 2 takes their mean (1.0333). For k = 0 the division's own part is 0 and is
    // not counted in the mean: (0.5 + 0.25) / 2 gives 1.375.
    const Case cases[] = {
        {1, 0, 1.5},  {2, 0, 1.375}, {3, 0, 1.75}, {4, 0, 1.0},  {5, 0, 1.0},
        {1, 1, 1.2},  {2, 1, 1.0333333333}, {3, 1, 1.1}, {4, 1, 0.5}, {5, 1, 1.4}, {0, 1, 1.2},
    };
    for (const Case& t : cases) {
        GlobalData.brigade_modifier_mode = t.mode;
        EXPECT_NEAR(c.GetDivisionFactor(&d, t.k), t.expected, 1e-6) << t.mode << " " << t.k;
    }
    // 1 - 5 would make the factor negative; it is held at 0.01. Without a division the factor is a
    // neutral 1.
    c.division_type_factors[1][2] = -5.0f;
    GlobalData.brigade_modifier_mode = 0;
    EXPECT_DOUBLE_EQ(c.GetDivisionFactor(&d, 2), 0.01);
    EXPECT_DOUBLE_EQ(c.GetDivisionFactor(nullptr, 0), 1.0);
}

}  // namespace
