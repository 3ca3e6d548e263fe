#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/TextDB.h"
#include "country/Country.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "frontend/UserConfig.h"
#include "support/TempDir.h"
#include "units/Division.h"
#include "units/DivisionModel.h"

namespace {

void PutText(const char* tag, const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    TextDB.Set(tag, copy);
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

constexpr uint32_t kNone = 140;
constexpr uint32_t kArtillery = 1, kAirWing = 2, kLandPlain = 3;
constexpr uint32_t kLand = 0, kAir = 13;

/** Land type 0 (speed 6, artillery cap 4), air type 13 (range 1000), artillery brigade type 1,
 *  air brigade type 2 (range 600) and a second land brigade type 3. */
class ModelTextsTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        ClearUnitDatabase();
        DivisionTypeCount = 14;
        BrigadeTypeCount = 4;
        DivisionBaseTypes[kLand] = 0;
        DivisionBaseTypes[kAir] = 13;
        auto* land = new LandDivision;
        land->default_organisation = 30.0f;
        land->max_speed = 6.0f;
        land->speed_cap_art = 4.0f;
        land->softness = 80.0f;
        land->defensiveness = 12.5f;
        land->toughness = 12.0f;
        DivisionModels[kLand].AddTail(land);
        auto* air = new AirDivision;
        air->default_organisation = 20.0f;
        air->range = 1000.0f;
        DivisionModels[kAir].AddTail(air);
        auto* artillery = new LandDivision;
        artillery->soft_attack = 3.0f;
        BrigadeModels[kArtillery].AddTail(artillery);
        auto* wing = new AirDivision;
        wing->range = 600.0f;
        BrigadeModels[kAirWing].AddTail(wing);
        auto* second = new LandDivision;
        BrigadeModels[kLandPlain].AddTail(second);
        BrigadeKinds[kArtillery] = 0;
        BrigadeKinds[kAirWing] = 1;
        BrigadeKinds[kLandPlain] = 0;
        country = new CCountry(9);
        country->division_upgrade_templates.Clear();
        country->brigade_upgrade_templates.Clear();
        country->AddBrigadeModel(kArtillery, 0);
        country->AddBrigadeModel(kAirWing, 0);
        country->AddBrigadeModel(kLandPlain, 0);
        GameConstants.combat.on[262] = 1;
        PutText("MODIFIERS_HEADER_3", "[land]");
        PutText("MODIFIERS_HEADER_2", "[air]");
        PutText("MODIFIERS_LINE_1", "%.2f %s|");
        PutText("MODIFIERS_LINE_2", "%.2f/%.2f %s|");
        PutText("MODIFIERS_LINE_3", "%.2f/%.2f/%.2f %s|");
        PutText("UNIT_ATTRIBUTES_HEADER", "[attr]");
        PutText("UNIT_ATTRIBUTES_LINE", "%s=%s|");
        for (const char* key : {"BINFO_ORG", "EE_SPEED", "BINFO_MS", "BINFO_DD", "UIW_2_DEFENCE", "BINFO_TD",
                                "BINFO_RANGE", "BINFO_SO", "BINFO_SA", "EYR_CLEAR", "EYR_FOREST", "EYR_RIVER_ATTACK"})
            PutText(key, key);
    }
    void TearDown() override
    {
        delete UserConfig;
        UserConfig = nullptr;
        delete country;
        ClearUnitDatabase();
        TextDB.Clear();
        GameConstants.combat.on[262] = 0;
        GameConstants.combat.value[226] = 0.0f;
        GlobalData.brigade_modifier_mode = 0;
        qvtest::TempDirTest::TearDown();
    }
    std::string Attributes(uint32_t type, const uint32_t (&brigades)[5])
    {
        const int32_t models[5] = {-1, -1, -1, -1, -1};
        return country->GetUnitAttributeText(nullptr, type, 0, brigades, models);
    }
    CCountry* country = nullptr;
};

TEST(ModelTextIndexTest, WeatherAndTerrainFindTheirPlaceAndAnyOtherGives51)
{
    const uint32_t weatherAttack[7] = {0, 3, 4, 2, 5, 1, 6};
    const uint32_t weatherMove[7] = {35, 38, 39, 37, 40, 36, 41};
    for (uint32_t w = 0; w < 7; ++w) {
        EXPECT_EQ(weatherAttack[w], CCountry::GetWeatherCombatModifierIndex(w, 1)) << w;
        EXPECT_EQ(weatherAttack[w], CCountry::GetWeatherCombatModifierIndex(w, 200)) << w;
        EXPECT_EQ(weatherAttack[w] + 19, CCountry::GetWeatherCombatModifierIndex(w, 0)) << w;
        EXPECT_EQ(weatherMove[w], CCountry::GetWeatherMoveModifierIndex(int32_t(w))) << w;
    }
    const uint32_t terrainAttack[8] = {8, 12, 10, 9, 14, 11, 13, 15};
    const uint32_t terrainMove[8] = {43, 47, 45, 44, 49, 46, 48, 50};
    for (uint32_t t = 0; t < 8; ++t) {
        EXPECT_EQ(terrainAttack[t], CCountry::GetTerrainCombatModifierIndex(t, 1)) << t;
        EXPECT_EQ(terrainAttack[t] + 19, CCountry::GetTerrainCombatModifierIndex(t, 0)) << t;
        EXPECT_EQ(terrainMove[t], CCountry::GetTerrainMoveModifierIndex(int32_t(t))) << t;
    }
    for (uint8_t attacking : {uint8_t(0), uint8_t(1)}) {
        EXPECT_EQ(51u, CCountry::GetWeatherCombatModifierIndex(7, attacking));
        EXPECT_EQ(51u, CCountry::GetWeatherCombatModifierIndex(0xFFFFFFFFu, attacking));
        EXPECT_EQ(51u, CCountry::GetTerrainCombatModifierIndex(8, attacking));
    }
    EXPECT_EQ(51u, CCountry::GetTerrainMoveModifierIndex(8));
    EXPECT_EQ(51u, CCountry::GetTerrainMoveModifierIndex(-1));
    EXPECT_EQ(51u, CCountry::GetWeatherMoveModifierIndex(7));
    EXPECT_EQ(51u, CCountry::GetWeatherMoveModifierIndex(-1));
}

TEST_F(ModelTextsTest, ModifierRowsOfATypeAndOfABrigadeAlone)
{
    const uint32_t none[5] = {};
    // A type without brigades and an all-0 row: every land line, each at 1.
    const std::string all = country->GetUnitModifierText(nullptr, kLand, none);
    EXPECT_EQ(0u, all.find("[land]"));
    EXPECT_EQ(16u, Occurrences(all, "1.00/1.00/1.00 "));
    EXPECT_NE(std::string::npos, all.find("1.00/1.00/1.00 EYR_CLEAR|"));
    EXPECT_EQ(3u, Occurrences(all, "|") - 16u);
    // Air: eight weather rows, then nine attack rows.
    const std::string air = country->GetUnitModifierText(nullptr, kAir, none);
    EXPECT_EQ(0u, air.find("[air]"));
    EXPECT_EQ(8u, Occurrences(air, "1.00/1.00 "));
    EXPECT_EQ(17u, Occurrences(air, "|"));

    // A brigade alone with an all-0 row has no text; with one value only its row is written.
    const uint32_t artillery[5] = {kArtillery, 0, 0, 0, 0};
    EXPECT_EQ("", country->GetUnitModifierText(nullptr, kNone, artillery));
    const uint32_t empty[5] = {};
    EXPECT_EQ("", country->GetUnitModifierText(nullptr, kNone, empty));
    country->brigade_upgrade_templates[kArtillery][16] = 25;  // river attack
    EXPECT_EQ("[land]1.25 EYR_RIVER_ATTACK|", country->GetUnitModifierText(nullptr, kNone, artillery));

    // A type adds its brigades' rows; attack, defence and movement of forest come from 12, 31, 47.
    country->division_upgrade_templates[kLand][12] = -10;
    country->brigade_upgrade_templates[kArtillery][31] = 50;
    country->brigade_upgrade_templates[kArtillery][47] = -100;
    const std::string forest = country->GetUnitModifierText(nullptr, kLand, artillery);
    EXPECT_NE(std::string::npos, forest.find("0.90/1.50/0.00 EYR_FOREST|")) << forest;
    EXPECT_NE(std::string::npos, forest.find("1.25 EYR_RIVER_ATTACK|"));

    // A division's own modifiers are fractions.
    CLandDivision d;
    d.combat_modifiers[0] = 0.2f;
    const std::string own = country->GetUnitModifierText(&d, kLand, none);
    EXPECT_NE(std::string::npos, own.find("1.20/1.00/1.00 EYR_CLEAR|")) << own;
}

TEST_F(ModelTextsTest, AttributesOfALandTypeWithArtillery)
{
    const uint32_t artillery[5] = {kArtillery, 0, 0, 0, 0};
    const std::string text = Attributes(kLand, artillery);
    EXPECT_EQ(0u, text.find("[attr]"));
    // The artillery cap of 4 holds the speed of 6 down and leaves no speed-cap line.
    EXPECT_NE(std::string::npos, text.find("|EE_SPEED=4|")) << text;
    EXPECT_EQ(std::string::npos, text.find("BINFO_MS"));
    // 12.5 is written with two places, 12 with none; the combat modifiers of 1 have no line.
    EXPECT_NE(std::string::npos, text.find("BINFO_DD=12.50|"));
    EXPECT_NE(std::string::npos, text.find("BINFO_TD=12|"));
    EXPECT_EQ(std::string::npos, text.find("EE_OUT_OF_FUEL_COMBAT_MOD"));
    EXPECT_EQ(std::string::npos, text.find("EE_WEIGHT"));

    // Without artillery the speed stays; another land brigade does not bring the artillery cap.
    const uint32_t plain[5] = {kLandPlain, 0, 0, 0, 0};
    EXPECT_NE(std::string::npos, Attributes(kLand, plain).find("|EE_SPEED=6|"));

    float v[22];
    const int32_t models[5] = {-1, -1, -1, -1, -1};
    country->ComputeUnitAttributes(v, 0, nullptr, kLand, 0, artillery, models);
    EXPECT_FLOAT_EQ(4.0f, v[10]);
    EXPECT_FLOAT_EQ(0.0f, v[12]);
    EXPECT_FLOAT_EQ(3.0f, v[4]);   // the brigade's soft attack
    EXPECT_FLOAT_EQ(1.0f, v[20]);  // + 1
    EXPECT_FLOAT_EQ(30.0f, v[0]);

    // Softness is raised to combat value 226; organisation takes the type's factor and the policy's.
    GameConstants.combat.value[226] = 90.0f;
    country->division_type_factors[kLand][2] = 0.5f;
    country->policy->effects[5] = 0.8f;
    country->ComputeUnitAttributes(v, 0, nullptr, kLand, 0, artillery, models);
    EXPECT_FLOAT_EQ(90.0f, v[2]);
    EXPECT_FLOAT_EQ(36.0f, v[0]);
    // Mode 4 takes the smallest non-zero brigade factor, with no floor: -1 leaves nothing.
    GlobalData.brigade_modifier_mode = 4;
    country->brigade_type_factors[kArtillery][2] = -1.0f;
    country->ComputeUnitAttributes(v, 0, nullptr, kLand, 0, artillery, models);
    EXPECT_FLOAT_EQ(0.0f, v[0]);
}

TEST_F(ModelTextsTest, AirRangeIsTheSmallestNonZeroOfTheTypeAndItsWings)
{
    const uint32_t wings[5] = {kAirWing, kArtillery, 0, 0, 0};
    float v[22];  // room for the land rows: kind 0 is asked below too
    const int32_t models[5] = {-1, -1, -1, -1, -1};
    country->ComputeUnitAttributes(v, 1, nullptr, kAir, 0, wings, models);
    EXPECT_FLOAT_EQ(600.0f, v[12]);
    const uint32_t none[5] = {};
    country->ComputeUnitAttributes(v, 1, nullptr, kAir, 0, none, models);
    EXPECT_FLOAT_EQ(1000.0f, v[12]);
    // A kind that does not match the type leaves the values at 0.
    country->ComputeUnitAttributes(v, 0, nullptr, kAir, 0, none, models);
    EXPECT_FLOAT_EQ(0.0f, v[0]);
}

TEST_F(ModelTextsTest, ABrigadeAloneShowsOnlyItsNonZeroValues)
{
    const uint32_t artillery[5] = {kArtillery, 0, 0, 0, 0};
    EXPECT_EQ("[attr]BINFO_SA=3|", Attributes(kNone, artillery));
    const uint32_t plain[5] = {kLandPlain, 0, 0, 0, 0};
    EXPECT_EQ("", Attributes(kNone, plain));
}

TEST_F(ModelTextsTest, SwitchesStylesAndFormats)
{
    const uint32_t none[5] = {};
    const int32_t models[5] = {};
    UserConfig = new CUserConfig;  // a block of zeros: both switches off
    EXPECT_EQ("", country->GetUnitModifierText(nullptr, kLand, none));
    EXPECT_EQ("", country->GetUnitAttributeText(nullptr, kLand, 0, none, models));
    UserConfig->block[kUserConfigAttributeTextOffset] = 1;
    const std::string attributes = country->GetUnitAttributeText(nullptr, kLand, 0, none, models);
    EXPECT_NE("", attributes);
    EXPECT_EQ(attributes, country->GetDivisionTypeTooltip(kLand, 0, 2));
    UserConfig->block[kUserConfigModifierTextOffset] = 1;
    const std::string modifiers = country->GetUnitModifierText(nullptr, kLand, none);
    EXPECT_EQ(attributes + modifiers, country->GetDivisionTypeTooltip(kLand, 0, 2));
    EXPECT_EQ(modifiers, country->GetDivisionTypeTooltip(kLand, 0, 1));
    EXPECT_EQ("", country->GetDivisionTypeTooltip(kLand, 0, 10));
    EXPECT_EQ("", country->GetDivisionTypeTooltip(kNone, 0, 0));
    EXPECT_EQ("", country->GetBrigadeTypeTooltip(0, 0, 0));
    EXPECT_EQ("", country->GetDivisionTooltip(nullptr, 0));
    EXPECT_EQ("", country->GetBrigadeTypeTooltip(kArtillery, 0, 10));

    // While combat value 262 is off the older keys name the defence values.
    GameConstants.combat.on[262] = 0;
    EXPECT_NE(std::string::npos,
              country->GetUnitAttributeText(nullptr, kLand, 0, none, models).find("UIW_2_DEFENCE=12.50|"));

    // A conversion that does not fit its argument is written as it stands.
    PutText("UNIT_ATTRIBUTES_LINE", "%d:%s|");
    const std::string odd = country->GetUnitAttributeText(nullptr, kLand, 0, none, models);
    EXPECT_NE(std::string::npos, odd.find("%d:12.50|")) << odd;
}

TEST_F(ModelTextsTest, ADivisionShowsItsOwnValuesOfItsKind)
{
    CLandDivision d;
    d.default_organisation = 40.0f;
    d.max_speed = 5.0f;
    d.brigade_speed_cap = 7.0f;  // not below the speed: no cap
    d.supply_consumption = 2.0f;
    d.strength = 50.0f;
    d.no_fuel_combat_factor = -0.5f;
    float v[22];
    country->ComputeUnitAttributes(v, 0, &d, kLand, 0, nullptr, nullptr);
    EXPECT_FLOAT_EQ(40.0f, v[0]);
    EXPECT_FLOAT_EQ(5.0f, v[10]);
    EXPECT_FLOAT_EQ(0.0f, v[12]);
    EXPECT_FLOAT_EQ(1.0f, v[18]);
    EXPECT_FLOAT_EQ(0.5f, v[20]);
    // The current speed already holds the brigades' cap, so the cap never shows as its own line.
    d.brigade_speed_cap = 3.0f;
    country->ComputeUnitAttributes(v, 0, &d, kLand, 0, nullptr, nullptr);
    EXPECT_FLOAT_EQ(3.0f, v[10]);
    EXPECT_FLOAT_EQ(0.0f, v[12]);
    // Another kind than the division's leaves every value at 0.
    float air[18];
    country->ComputeUnitAttributes(air, 1, &d, kLand, 0, nullptr, nullptr);
    EXPECT_FLOAT_EQ(0.0f, air[0]);
    const std::string text = country->GetUnitAttributeText(&d, kLand, 0, nullptr, nullptr);
    EXPECT_NE(std::string::npos, text.find("BINFO_ORG=40|")) << text;
    EXPECT_EQ(std::string::npos, text.find("BINFO_MS"));
    EXPECT_EQ(text, country->GetDivisionTooltip(&d, 0));
}

}  // namespace
