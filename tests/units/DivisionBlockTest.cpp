// Division blocks: both written forms, the readers, and write -> read -> write giving the same text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ObjectRegistry.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/GameTimer.h"
#include "scenario/ScenarioInfo.h"
#include "support/ScriptBlock.h"
#include "units/Division.h"

namespace {

// Flattens a written block to one line of text, so the tests can search for fragments such as
// "brigade_model = 2" and compare two writes as plain strings.
std::string DivText(CScriptNode* node) { return qvtest::Flat(qvtest::PrintedPair("division", node), true); }

// Feeds a block through the real reader: the body goes to a file behind the key, ReadStatement
// takes the statement head, and Read parses the braces. Returns Read's own answer, 0 on success
// and -2 when the text ends early. The check on the statement is an EXPECT because ASSERT cannot
// be used in a function that returns a value.
int32_t ReadDivision(CDivision& d, const std::string& body)
{
    qvtest::WriteFile("in.txt", "division = " + body + "\n");
    CStatementReader reader("in.txt", "r");
    EXPECT_EQ(1, reader.ReadStatement());
    return d.Read(reader);
}

// Drops the leading key, since ReadDivision puts its own in front. The text must hold a brace:
// without one, find gives npos and substr throws.
std::string BodyOf(const std::string& printed) { return printed.substr(printed.find('{')); }

// Builds the same small world for each test: four division types, four brigade types, a clock and
// a saved-game scenario. Tests add models themselves and switch mod.on[41] to choose the form, 1
// for compact and 0 for keyed.
class DivisionBlockTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        qvtest::StartValidatedLogs();
        ResetObjectRegistries(CObjectId(), 0);
        GameConstants = CGameConstants();
        // Must follow the reset of GameConstants above, which would wipe it. Tests therefore start
        // in the compact form.
        GameConstants.mod.on[41] = 1;
        ClearUnitDatabase();
        DivisionTypeCount = 4;
        BrigadeTypeCount = 4;
        // Types 0 and 1 are used as land divisions, 2 as air and 3 as naval; the base types set by
        // hand in the tests (0, 13, 26) have to agree with this table.
        DivisionBaseTypes[0] = 0;
        DivisionBaseTypes[1] = 0;
        DivisionBaseTypes[2] = 13;
        DivisionBaseTypes[3] = 26;
        for (int t = 0; t <= 3; ++t)
            MaxAllowedBrigades[t] = 5;
        GameTimer = new CGameTimer;
        GameTimer->date = CGameDate(0, 10, 3, 1941);
        // Marks the scenario as a saved game, the case in which the readers rebuild what the keyed
        // form leaves out.
        scenario.saved = 1;
        GlobalData.scenario = &scenario;
    }
    void TearDown() override
    {
        // The scenario is a member of the fixture, so the global pointer is cleared before the
        // fixture is destroyed.
        GlobalData.scenario = nullptr;
        delete GameTimer;
        GameTimer = nullptr;
        ClearUnitDatabase();
        GameConstants = CGameConstants();
        FreeObjectRegistries();
        qvtest::EndValidatedLogs();
        qvtest::TempDirTest::TearDown();
    }
    ScenarioInfo scenario;
};

// The caller owns the result. The soft attack has a fraction on purpose: the compact form prints
// 3.7000 while the keyed form cuts it to 3, which tells the two apart.
CLandDivision* NewInfantry(uint32_t id)
{
    auto* d = new CLandDivision();
    d->SetId(CObjectId(kKindDynamicBase, id));
    d->type = 0;
    d->base_type = 0;
    d->name = "1st Infantry";
    d->soft_attack = 3.7f;
    return d;
}

TEST_F(DivisionBlockTest, WritersOfBothForms)
{
    std::unique_ptr<CLandDivision> d(NewInfantry(11));
    const std::string compact = DivText(d->Write());
    EXPECT_NE(compact.find("id = { type = 4712 id = 11 } name = \"1st Infantry\" flag = 2096 mod = {"),
              std::string::npos)
        << compact;
    EXPECT_EQ(compact.find("brig"), std::string::npos);
    EXPECT_NE(compact.find("all = {"), std::string::npos);
    // Whole numbers print bare and fractions with four decimals, so the expected text mixes 0 and
    // 3.7000.
    EXPECT_NE(compact.find("land = { 0 0 0 0 3.7000 0"), std::string::npos) << compact;

    struct Case {
        const char* what;
        float maxStrength;
        CGameDate date, offensive;
        const char* present;
        const char* absent;
    };
    const CGameDate today = Today();
    CGameDate dayLater = today;
    dayLater.AddDays(1);
    // Each row names one fragment that must appear and one that must not. A maximum strength of
    // 100 is left out but 99.5 is written; a date holding only an hour counts as no date; an
    // offensive is written only when it ends after today. The space after "softattack = 3 " keeps
    // 3.7000 from matching.
    const Case cases[] = {
        {"full strength", 100.0f, {}, {}, "softattack = 3 ", "max_strength"},
        {"99.5", 99.5f, {}, {}, "max_strength = 99.5000", "date"},
        {"hour-only date", 100.0f, CGameDate(5, 0, 0, 0), today, "strength = 100", "date ="},
        {"offensive a day ahead", 100.0f, {}, dayLater, "offensive = {", "max_strength"},
    };
    GameConstants.mod.on[41] = 0;
    for (const Case& c : cases) {
        d->max_strength = c.maxStrength;
        d->date = c.date;
        d->offensive_until = c.offensive;
        const std::string keyed = DivText(d->Write());
        EXPECT_NE(keyed.find(c.present), std::string::npos) << c.what << ": " << keyed;
        EXPECT_EQ(keyed.find(c.absent), std::string::npos) << c.what << ": " << keyed;
        // Only the row whose offensive ends this very hour gets here: an end equal to now is
        // already over and must leave no key.
        if (c.offensive.TotalHours() == today.TotalHours()) {
            EXPECT_EQ(keyed.find("offensive"), std::string::npos) << c.what;
        }
    }

    // Brigades: keyed land writes slot 1 only, naval every slot; a model 0 writes no model key.
    d->max_strength = 100.0f;
    d->brigade_types[0] = 1;
    d->brigade_models[0] = 2;
    d->brigade_types[1] = 3;
    d->brigade_count = 2;
    const std::string land = DivText(d->Write());
    EXPECT_NE(land.find("extra = "), std::string::npos) << land;
    EXPECT_NE(land.find("brigade_model = 2"), std::string::npos);
    EXPECT_EQ(land.find("extra2"), std::string::npos);
    CNavalDivision ship;
    ship.type = 3;
    ship.base_type = 26;
    ship.brigade_types[0] = 1;
    ship.brigade_types[1] = 3;
    ship.brigade_models[1] = 1;
    ship.brigade_count = 2;
    const std::string naval = DivText(ship.Write());
    EXPECT_NE(naval.find("extra1 = "), std::string::npos) << naval;
    // Keys count slots from 1, so array slot 0 is extra1. Its model is 0 and gets no key, while
    // slot 1 with model 1 gives brigade_model2 = 1.
    EXPECT_EQ(naval.find("brigade_model1"), std::string::npos);
    EXPECT_NE(naval.find("brigade_model2 = 1"), std::string::npos);
    GameConstants.mod.on[41] = 1;
    // The compact list holds five types and then five models: types 1 3 0 0 0, followed by model 2
    // for the first slot.
    EXPECT_NE(DivText(d->Write()).find("brig = { 1 3 0 0 0 2 0"), std::string::npos);
}

TEST_F(DivisionBlockTest, SavedBlocksReadBackToTheSameText)
{
    // Pass 0 runs the compact form and pass 1 the keyed one, with the same ids 21 to 23 in both,
    // so every division must have left the registry before the next pass.
    for (int form = 0; form < 2; ++form) {
        GameConstants.mod.on[41] = form == 0 ? 1 : 0;
        struct Made {
            std::unique_ptr<CDivision> div;
            std::unique_ptr<CDivision> copy;
        };
        Made made[3];
        made[0].div.reset(NewInfantry(21));
        made[0].div->brigade_types[0] = 2;
        made[0].div->brigade_models[0] = 1;
        made[0].div->brigade_count = 1;
        made[0].div->strength = 80.0f;
        made[0].div->max_strength = 99.5f;
        made[0].div->date = CGameDate(3, 4, 5, 1939);
        made[0].copy = std::make_unique<CLandDivision>();
        auto* ship = new CNavalDivision();
        ship->SetId(CObjectId(kKindDynamicBase, 22));
        ship->type = 3;
        ship->base_type = 26;
        ship->sea_attack = 12.25f;
        ship->distance = -0.5f;
        made[1].div.reset(ship);
        made[1].copy = std::make_unique<CNavalDivision>();
        auto* wing = new CAirDivision();
        wing->SetId(CObjectId(kKindDynamicBase, 23));
        wing->type = 2;
        wing->base_type = 13;
        wing->strategic_attack = 4.0f;
        wing->air_limit = 1200.0f;
        made[2].div.reset(wing);
        made[2].copy = std::make_unique<CAirDivision>();
        for (Made& m : made) {
            const std::string first = DivText(m.div->Write());
            // The copy reads the same id from the text, so the original gives it up first.
            m.div->Unregister();
            ASSERT_EQ(ReadDivision(*m.copy, BodyOf(first)), 0) << first;
            EXPECT_EQ(DivText(m.copy->Write()), first) << "form " << form;
            m.copy->Unregister();
        }
    }
}

// A saved game in the keyed form carries no flag word or lists: the reader takes the class, the
// type flags, the upgrade path and what the brigades give from the type, its model and the brigades,
// so that the division comes back as the compact form keeps it.
TEST_F(DivisionBlockTest, KeyedSavedFormKeepsUpgradePathsAndFlags)
{
    // Appends a model and numbers it by its place in the type's list, taken before the append.
    // Call order therefore fixes the numbers that upgrade targets refer to: the carrier model is 0
    // of type 3 and points to 1, the next one added to that type.
    auto model = [](int32_t type, int32_t upgradeType, int32_t upgradeModel) {
        auto* m = new CDivisionModel;
        m->type = type;
        m->model_number = DivisionModels[type].GetCount();
        m->upgrade_target_type = upgradeType;
        m->upgrade_target_model = upgradeModel;
        m->default_organisation = 30.0f;
        m->max_speed = 4.0f;
        DivisionModels[type].AddTail(m);
        return m;
    };
    model(0, 1, 0);  // infantry upgrades to the second land type, whose record gives the factors
    CDivisionModel* target = model(1, 140, -1);
    target->upgrade_time_factor = 0.5f;
    target->upgrade_cost_factor = 2.0f;
    CDivisionModel* carrier = model(3, 3, 1);
    carrier->on_upgrade = 1;  // its own record gives them
    carrier->upgrade_time_factor = 0.75f;
    carrier->upgrade_cost_factor = 1.5f;
    carrier->upgrade_time_boost = 0;
    model(3, 140, -1);
    // Fills number 0 of type 2, so that the wing below becomes model 1 and its target model 2.
    model(2, 140, -1);
    CDivisionModel* wing = model(2, 2, 2);
    wing->out_of_fuel_speed = 7.0f;  // the air reader alone applies its model in a saved game
    wing->no_fuel_combat_mod = -0.5f;
    model(2, 140, -1)->upgrade_time_factor = 1.25f;
    auto brigadeModel = [](int32_t type, float speedCap, float range) {
        auto* m = new CDivisionModel;
        m->type = type;
        m->speed_cap = speedCap;
        m->range = range;
        BrigadeModels[type].AddTail(m);
    };
    BrigadeKinds[1] = 0;
    BrigadeRoles[1] = 3;  // engineers
    brigadeModel(1, 6.0f, 0.0f);
    BrigadeKinds[2] = 1;
    BrigadeRoles[2] = 2;  // escort fighters
    brigadeModel(2, 0.0f, 800.0f);
    BrigadeKinds[3] = 2;
    BrigadeRoles[3] = 1;  // carrier air group
    brigadeModel(3, 0.0f, 0.0f);

    struct Case {
        const char* what;
        int32_t type;
        int32_t model;
        int32_t brigade;
        const char* flagAndMod;
        const char* factors;
    };
    // The mod list starts with type, base type, model, brigade count, upgrade type and upgrade
    // model: 3 26 0 1 3 1 is a type 3 carrier of model 0 with one brigade, upgrading to model 1 of
    // type 3. The factors end with cost, then time: infantry takes 2 and 0.5 from its target, the
    // carrier 1.5 and 0.75 from its own record, and the wing 1.25 for time from model 2.
    const Case cases[] = {
        {"infantry with engineers", 0, 0, 1, "flag = 34864 mod = { 0 0 0 1 1 0 0 0 0 }", " 2 0.5000 } "},
        {"carrier with its air group", 3, 0, 3, "flag = 8752 mod = { 3 26 0 1 3 1 0 0 0 }", " 1.5000 0.7500 } "},
        {"air wing with escorts", 2, 1, 2, "flag = 36912 mod = { 2 13 1 1 2 2 0 0 0 }", " 7 -0.5000 0 1 1.2500 } "},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CDivision> d, copy;
        if (c.type == 3) {
            d = std::make_unique<CNavalDivision>();
            copy = std::make_unique<CNavalDivision>();
        } else if (c.type == 2) {
            d = std::make_unique<CAirDivision>();
            copy = std::make_unique<CAirDivision>();
        } else {
            d = std::make_unique<CLandDivision>();
            copy = std::make_unique<CLandDivision>();
        }
        d->SetId(CObjectId(kKindDynamicBase, 30 + uint32_t(c.type)));
        d->name = c.what;
        d->ApplyModel(GlobalData.GetDivisionModel(uint32_t(c.type), c.model), true);
        ASSERT_TRUE(d->AttachBrigade(c.brigade, 0, 0)) << c.what;
        // The compact text is the reference. The division is then written keyed, read into a fresh
        // copy and written compact again, so anything the reader fails to rebuild shows up as a
        // difference.
        GameConstants.mod.on[41] = 1;
        const std::string compact = DivText(d->Write());
        EXPECT_NE(compact.find(c.flagAndMod), std::string::npos) << compact;
        EXPECT_NE(compact.find(c.factors), std::string::npos) << compact;
        GameConstants.mod.on[41] = 0;
        const std::string keyed = DivText(d->Write());
        d->Unregister();
        ASSERT_EQ(ReadDivision(*copy, BodyOf(keyed)), 0) << keyed;
        GameConstants.mod.on[41] = 1;
        EXPECT_EQ(DivText(copy->Write()), compact) << c.what << " from " << keyed;
        copy->Unregister();
    }
}

TEST_F(DivisionBlockTest, ReaderSoundForms)
{
    struct Case {
        const char* what;
        bool naval;
        const char* body;
        float strength;
        int32_t brigades;
        int32_t location;
    };
    // Strength is cut to the maximum when the maximum comes later, and on land also when it comes
    // first; at sea a later 90 stays above 80. In mod, the seventh number is the location and the
    // fourth the brigade count, where 9 becomes 5. A list of two numbers leaves the location 4
    // read before it untouched.
    const Case cases[] = {
        {"maximum after strength", false, "{ strength = 90 max_strength = 80 }", 80.0f, 0, 0},
        {"maximum first, land", false, "{ max_strength = 80 strength = 90 }", 80.0f, 0, 0},
        {"maximum first, sea", true, "{ max_strength = 80 strength = 90 }", 90.0f, 0, 0},
        {"twelve numbers in mod", false, "{ mod = { 1 0 0 0 140 -1 7 0 0 55 66 77 } }", 100.0f, 0, 7},
        {"brigade count clamped", false, "{ mod = { 1 0 0 9 } brig = { 1 1 1 1 1 } }", 100.0f, 5, 0},
        {"mod shorter keeps the rest", false, "{ location = 4 mod = { 1 0 } }", 100.0f, 0, 4},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CDivision> d;
        if (c.naval)
            d = std::make_unique<CNavalDivision>();
        else
            d = std::make_unique<CLandDivision>();
        ASSERT_EQ(ReadDivision(*d, c.body), 0) << c.what;
        EXPECT_FLOAT_EQ(d->strength, c.strength) << c.what;
        EXPECT_EQ(d->brigade_count, c.brigades) << c.what;
        EXPECT_EQ(d->location, c.location) << c.what;
        // None of these bodies has an id, yet the division must still end up with one of the
        // dynamic kind.
        EXPECT_EQ(d->GetId().kind, kKindDynamicBase) << c.what;
        d->Unregister();
    }

    // flag = 0 changes nothing; a bad brigade keyword is never stored; an early end answers -2.
    CLandDivision plain;
    // An unknown brigade keyword does not fail the read: the answer is still 0, and the error
    // count checked below records it.
    ASSERT_EQ(ReadDivision(plain, "{ flag = 0 extra = nonsense_brigade }"), 0);
    EXPECT_EQ(plain.flags[kFlagCanUpgrade], 1);
    EXPECT_EQ(plain.flags[kFlagLand], 1);
    EXPECT_EQ(plain.brigade_count, 0);
    EXPECT_EQ(plain.brigade_types[0], 0);
    EXPECT_GE(ExternalErrorCount, 1);
    plain.Unregister();
    CLandDivision cut;
    // Neither the mod list nor the division block is closed, so the text runs out inside the inner
    // list.
    qvtest::WriteFile("in.txt", "division = { strength = 50 mod = { 1 2\n");
    CStatementReader reader("in.txt", "r");
    ASSERT_EQ(1, reader.ReadStatement());
    EXPECT_EQ(cut.Read(reader), -2);
    cut.Unregister();
}

}  // namespace
