/*
 * Checks how a country names its division and brigade models and picks their pictures. A name is
 * looked up under a key holding the country's tag, then under the plain key. A picture path is
 * chosen from up to four candidates, national before plain and mod folder before game folder, and
 * the picture is loaded when first asked for. The tests steer this through globals such as the
 * text table, the mod folder and the unit database counts, which have to be reset between tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/ModFolder.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "core/StartupSettings.h"
#include "graphics/ImageBase.h"
#include "graphics/Sprite.h"
#include "platform/Files.h"
#include "support/TempDir.h"
#include "country/CountryFixture.h"

namespace {

void SetText(const char* tag, const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    TextDB.Set(tag, copy);
}

// Gives each test a fresh country, which the fixture owns. The base class is set up first and torn
// down last, so its set-up still holds while the country and the globals are cleared.
class ModelNamesTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        ClearUnitDatabase();
        country = new CCountry(5);
        std::strcpy(country->model_names_tag, "GER");
        std::strcpy(country->icon_nationality_tag, "GER");
    }
    void TearDown() override
    {
        delete country;
        ClearUnitDatabase();
        TextDB.Clear();
        ModFolder[0] = '\0';
        ModelPicturesEnabled = 1;
        GameConstants.mod.on[37] = 0;
        plat::InvalidateLookupCache();
        qvtest::TempDirTest::TearDown();
    }
    CCountry* country = nullptr;
};

TEST_F(ModelNamesTest, NationalNamesCountFromTwoCharactersAndFallBackToThePlainKey)
{
    SetText("MODEL_0_3", "Rifles");
    SetText("BRIG_MODEL_1_0", "Guns");
    struct Case {
        const char* nationalKey;  // null: no national text
        const char* national;
        bool brigade;
        uint32_t type;
        int16_t model;
        const char* expected;
    };
    // A one-character national text counts as missing, so "A" gives "Rifles" while "Ab" is taken.
    // With neither key present the UNKNOWN STRING text comes back, not null.
    const Case cases[] = {
        {"MODEL_GER_0_3", "Ab", false, 0, 3, "Ab"},
        {"MODEL_GER_0_3", "A", false, 0, 3, "Rifles"},
        {"MODEL_GER_0_3", "", false, 0, 3, "Rifles"},
        {nullptr, nullptr, false, 0, 3, "Rifles"},
        {nullptr, nullptr, false, 0, 4, "UNKNOWN STRING WANTED\n"},
        {"BRIG_MODEL_GER_1_0", "Kanonen", true, 1, 0, "Kanonen"},
        {"BRIG_MODEL_GER_1_0", "K", true, 1, 0, "Guns"},
        {nullptr, nullptr, true, 2, 0, "UNKNOWN STRING WANTED\n"},
    };
    for (const Case& c : cases) {
        // Clearing makes the null cases real: the fourth finds no national entry at all, rather
        // than the empty one left by the third.
        TextDB.Clear();
        SetText("MODEL_0_3", "Rifles");
        SetText("BRIG_MODEL_1_0", "Guns");
        if (c.nationalKey)
            SetText(c.nationalKey, c.national);
        const char* got = c.brigade ? country->GetBrigadeModelName(c.type, c.model)
                                    : country->GetDivisionModelName(c.type, c.model);
        EXPECT_STREQ(c.expected, got) << (c.nationalKey ? c.nationalKey : "none") << " " << c.model;
    }
}

TEST_F(ModelNamesTest, AFullLengthTagBuildsItsKeyWithoutOverflow)
{
    SetText("MODEL_0_0", "Rifles");
    // This is the longest tag the field can hold with its terminator. It has no national text, so
    // the plain key must still be found.
    std::memset(country->model_names_tag, 'X', sizeof country->model_names_tag - 1);
    country->model_names_tag[sizeof country->model_names_tag - 1] = '\0';
    EXPECT_STREQ("Rifles", country->GetDivisionModelName(0, 0));
    EXPECT_STREQ("UNKNOWN STRING WANTED\n", country->GetBrigadeModelName(0, 0));
}

TEST_F(ModelNamesTest, PicturesFollowTheFourCasesInOrder)
{
    const std::string modPrefix = "Mod\\gfx\\interface\\models\\";
    const std::string gamePrefix = "gfx\\interface\\models\\";
    // Each candidate is one bit, so files can hold a set of them and expected just one.
    enum File : unsigned { kModNational = 1, kGameNational = 2, kModPlain = 4, kGamePlain = 8 };
    struct Case {
        bool mod;
        bool national;
        bool gameAllowed;
        unsigned files;
        unsigned expected;  // the candidate whose path is taken
    };
    // With a mod and gameAllowed off, both game candidates are closed, and the plain mod path is
    // the last resort. Without a mod the game folder is used even with that flag off, and mod
    // files are ignored. The last resort is returned without its file having to exist: the fourth
    // case writes none and gets the plain game path.
    const Case cases[] = {
        {true, true, true, kGamePlain | kModNational, kModNational},
        {true, true, true, kGameNational | kModPlain, kGameNational},
        {true, true, true, kModPlain, kModPlain},
        {true, true, true, 0, kGamePlain},
        {true, true, false, 0, kModPlain},
        {true, true, false, kGameNational | kGamePlain, kModPlain},
        {true, false, true, kModNational | kGameNational, kGamePlain},
        {true, false, true, kModPlain, kModPlain},
        {true, false, false, kGamePlain, kModPlain},
        {false, true, false, kGameNational, kGameNational},
        {false, true, true, kModNational | kModPlain, kGamePlain},
        {false, false, true, kGameNational, kGamePlain},
    };
    // Model m of type 0 belongs to case m: every file exists before the first look-up.
    auto path = [&](unsigned which, int model) {
        const std::string numbers = "0_" + std::to_string(model) + ".bmp";
        switch (which) {
        case kModNational: return modPrefix + "GER_MODEL_" + numbers;
        case kGameNational: return gamePrefix + "GER_MODEL_" + numbers;
        case kModPlain: return modPrefix + "MODEL_" + numbers;
        default: return gamePrefix + "MODEL_" + numbers;
        }
    };
    auto diskPath = [](std::string p) {
        for (char& ch : p)
            if (ch == '\\')
                ch = '/';
        return p;
    };
    for (int m = 0; m < int(std::size(cases)); ++m)
        for (unsigned f : {kModNational, kGameNational, kModPlain, kGamePlain})
            if (cases[m].files & f)
                qvtest::WriteFile(diskPath(path(f, m)), "BM");
    plat::InvalidateLookupCache();
    for (int m = 0; m < int(std::size(cases)); ++m) {
        const Case& c = cases[m];
        std::strcpy(ModFolder, c.mod ? "Mod" : "");
        ModelPicturesEnabled = c.national ? 1 : 0;
        GameConstants.mod.on[37] = c.gameAllowed ? 1 : 0;
        EXPECT_EQ(path(c.expected, m), country->ChooseModelPicturePath(0, m)) << "case " << m;
    }
}

TEST_F(ModelNamesTest, ATagThatIsNoPlainNameNeverEntersAPath)
{
    qvtest::WriteFile("gfx/interface/models/MODEL_0_0.bmp", "BM");
    std::strcpy(country->icon_nationality_tag, "..\\..\\secret");
    for (const char* mod : {"", "Mod"}) {
        std::strcpy(ModFolder, mod);
        // With a mod set, this switch opens the game folder; with it off the answer would be the
        // plain mod path.
        GameConstants.mod.on[37] = 1;
        const std::string chosen = country->ChooseModelPicturePath(0, 0);
        EXPECT_EQ(std::string::npos, chosen.find("secret")) << chosen;
        EXPECT_EQ("gfx\\interface\\models\\MODEL_0_0.bmp", chosen);
    }
}

TEST_F(ModelNamesTest, PicturesFillEveryModelEntryAndAChangeOfTagReplacesThem)
{
    // Models of all types lie one after another, so an entry is the type's first index plus the
    // model number: type 1, model 0 is 2 + 0 = 2.
    DivisionTypeCount = 2;
    DivisionModelCounts[0] = 2;
    DivisionModelCounts[1] = 1;
    DivisionFirstModels[0] = 0;
    DivisionFirstModels[1] = 2;
    DivisionModelTotal = 3;
    qvtest::WriteFile("gfx/interface/models/U00_MODEL_1_0.bmp", "BM");
    plat::InvalidateLookupCache();
    country->LoadModelPictures();
    ASSERT_EQ(3u, country->model_pictures.size());
    for (CSprite* s : country->model_pictures)
        EXPECT_EQ(nullptr, s) << "none is loaded before it is asked for";
    const std::pair<int32_t, int32_t> models[] = {{0, 0}, {0, 1}, {1, 0}};
    for (const auto& [type, model] : models) {
        CSprite* picture = country->ModelPicture(type, model);
        ASSERT_NE(nullptr, picture);
        EXPECT_EQ(picture, country->ModelPicture(type, model)) << "loaded once";
    }
    // No MODEL_1_0.bmp was written, yet the picture carries that path. The U00 file is passed over
    // because the tag is still GER.
    EXPECT_STREQ("gfx\\interface\\models\\MODEL_1_0.bmp", country->ModelPicture(1, 0)->image->key);
    EXPECT_EQ(country->model_pictures[2], country->ModelPicture(1, 0));
    // Index 0 + 2 would land on type 1's entry, so the model must be checked against its own
    // type's count, not the total.
    EXPECT_EQ(nullptr, country->ModelPicture(0, 2));
    EXPECT_EQ(nullptr, country->ModelPicture(2, 0));
    EXPECT_EQ(nullptr, country->ModelPicture(-1, 0));

    std::strcpy(country->icon_nationality_tag, "U00");
    // Entry 2 already holds the plain picture; this load has to drop it, or the next ask would
    // return it again.
    country->LoadModelPictures();
    ASSERT_EQ(3u, country->model_pictures.size());
    EXPECT_STREQ("gfx\\interface\\models\\U00_MODEL_1_0.bmp", country->ModelPicture(1, 0)->image->key);
    // The choice is made at the first ask: a picture added before it is taken.
    qvtest::WriteFile("gfx/interface/models/U00_MODEL_0_1.bmp", "BM");
    // Look-ups made earlier must be forgotten for the file just written to be found.
    plat::InvalidateLookupCache();
    EXPECT_STREQ("gfx\\interface\\models\\U00_MODEL_0_1.bmp", country->ModelPicture(0, 1)->image->key);
}

class ModelPicturesFactoryTest : public qvtest::CountryFixture {};

TEST_F(ModelPicturesFactoryTest, TheFactoryLoadsOnePicturePerModel)
{
    ClearUnitDatabase();
    // The counts must be in place before Make, since the picture list is sized from the model
    // total.
    DivisionTypeCount = 1;
    DivisionModelCounts[0] = 2;
    DivisionFirstModels[0] = 0;
    DivisionModelTotal = 2;
    CCountry* c = Make(4);
    ASSERT_NE(nullptr, c);
    ASSERT_EQ(2u, c->model_pictures.size());
    // This test writes no picture files, and a picture must still come back.
    EXPECT_NE(nullptr, c->ModelPicture(0, 0));
    EXPECT_NE(nullptr, c->ModelPicture(0, 1));
    ClearUnitDatabase();
}

}  // namespace
