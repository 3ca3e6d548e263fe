// A country's AI file: chosen by tag and year, from the mod folder or the game's, reported when
// missing, left alone on a client, and its upgrade permissions sent for a computer-led country.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ScenarioFixture.h"
#include "core/Log.h"
#include "core/ModFolder.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/prefs/AIPrefsReading.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "net/DirectPlaySession.h"
#include "platform/MessageBox.h"
#include "scenario/AIFileCache.h"
#include "support/ScriptBlock.h"
#include "support/TempDir.h"

namespace {

struct CHeardEvent {
    uint16_t type;
    int32_t index;
    uint8_t allowed;
};
std::vector<CHeardEvent> gHeard;

void HearUpgradePermission(const CKVEvent& event)
{
    const uint16_t type = event.GetType();
    if (type == _CKVEVT_CAN_UPGRADE_UNIT_TYPE_ || type == _CKVEVT_CAN_UPGRADE_BRIGADE_TYPE_)
        gHeard.push_back({type, int32_t(event.GetU32(14)), event.GetU8(18)});
}

class CountryAIFileTest : public qvtest::ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        qvtest::StartStoppedClock();
        savedMod = GameConstants.mod;
        GameConstants.mod = {};
        GameConstants.mod.on[2] = 1;  // every load logged, so the path read shows
        ModFolder[0] = 0;
        gHeard.clear();
        RouteObserver = HearUpgradePermission;
    }
    void TearDown() override
    {
        RouteObserver = nullptr;
        Scheduler.DeleteAll();
        DirectPlaySession = nullptr;
        ModFolder[0] = 0;
        GameConstants.mod = savedMod;
        qvtest::EndStoppedClock();
        ScenarioFixture::TearDown();
    }
    CCountry* Country(uint32_t id, const char* tag)
    {
        auto* c = new CCountry(id);
        CountryTable[id] = c;
        CountryList.AddHead(c);
        std::strcpy(c->tag, tag);
        std::strcpy(c->ai_file, "before.ai");
        return c;
    }
    decltype(GameConstants.mod) savedMod;
};

TEST_F(CountryAIFileTest, ChoiceByTagYearModFolderAndId)
{
    struct Case {
        const char* what;
        uint32_t id;
        const char* tag;
        int16_t year;
        std::vector<std::string> files;
        const char* mod;
        bool modOnly;
        const char* chosen;
        const char* pathRead;  // empty: none found, the dialog names the last path tried
    };
    const Case cases[] = {
        {"1941 takes the file two years back", 5, "GER", 1941, {"ai/GER_1939.ai", "ai/GER.ai"}, "", false,
         "GER_1939.ai", "ai\\GER_1939.ai"},
        {"1939 lies more than nine years before 1950", 5, "GER", 1950, {"ai/GER_1939.ai", "ai/GER.ai"}, "", false,
         "GER.ai", "ai\\GER.ai"},
        {"the game's year file beats the mod's plain one", 5, "GER", 1941, {"Mod/ai/GER.ai", "ai/GER_1941.ai"},
         "Mod", false, "GER_1941.ai", "ai\\GER_1941.ai"},
        {"mod only: the game folder is not looked at", 5, "GER", 1941, {"Mod/ai/GER.ai", "ai/GER_1941.ai"}, "Mod",
         true, "GER.ai", "Mod\\ai\\GER.ai"},
        {"the mod's own year file comes first", 5, "GER", 1941, {"Mod/ai/GER_1941.ai", "ai/GER_1941.ai"}, "Mod",
         false, "GER_1941.ai", "Mod\\ai\\GER_1941.ai"},
        {"id 6 without files: the major default, missing", 6, "FRA", 1936, {}, "", false, "default.ai", ""},
        {"id 4 without files: the minor default", 4, "ITA", 1936, {"ai/minor_default.ai"}, "", false,
         "minor_default.ai", "ai\\minor_default.ai"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("ai");
        std::filesystem::remove_all("Mod");
        for (const std::string& f : c.files)
            qvtest::WriteFile(f, "switch = no\n");
        std::strcpy(ModFolder, c.mod);
        GameConstants.mod.on[39] = c.modOnly ? 1 : 0;
        GameTimer->date = CGameDate(0, 0, 0, c.year);
        CCountry* country = Country(c.id, c.tag);
        detail::ResetLogState();
        std::filesystem::remove("SwitchAI.txt");
        plat::TakeShownMessageBoxes();
        country->ChooseAIFile();
        EXPECT_STREQ(c.chosen, country->ai_file);
        const std::vector<plat::MessageBoxRequest> shown = plat::TakeShownMessageBoxes();
        if (c.pathRead[0]) {
            EXPECT_TRUE(shown.empty());
            EXPECT_NE(std::string::npos, qvtest::ReadFile("SwitchAI.txt").find(std::string("] -> [ ") + c.pathRead + " ]"));
        } else {
            ASSERT_FALSE(shown.empty());
            EXPECT_NE(std::string::npos, shown[0].text.find("Can't open 'ai\\default.ai'"));
        }
        CountryTable[c.id] = nullptr;
        CountryList.Remove(country);
        delete country;
    }
}

TEST_F(CountryAIFileTest, AClientWithoutTheSwitchChangesNothing)
{
    qvtest::WriteFile("ai/GER.ai", "switch = no\n");
    CDirectPlaySession session;
    session.isOpen = 1;
    session.isHost = 0;
    DirectPlaySession = &session;
    CCountry* country = Country(5, "GER");
    country->ChooseAIFile();
    EXPECT_STREQ("before.ai", country->ai_file);
    country->FindAIFile("GER.ai");
    EXPECT_STREQ("before.ai", country->ai_file);

    GameConstants.mod.on[4] = 1;  // handled on every machine
    country->ChooseAIFile();
    EXPECT_STREQ("GER.ai", country->ai_file);
}

TEST_F(CountryAIFileTest, AMissingFileKeepsThePreferencesAndAComputerCountryHearsItsPermissions)
{
    qvtest::WriteFile("ai/GER.ai", "switch = yes\n");
    CCountry* country = Country(5, "GER");
    detail::ResetLogState();  // the country's own start-up dialogs answered
    country->FindAIFile("GER.ai");
    EXPECT_EQ(1, country->ai_prefs.switch_flag);
    EXPECT_TRUE(gHeard.empty()) << "no game has started";

    plat::TakeShownMessageBoxes();
    country->FindAIFile("gone.ai");
    EXPECT_STREQ("gone.ai", country->ai_file);
    EXPECT_EQ(1, country->ai_prefs.switch_flag);
    const std::vector<plat::MessageBoxRequest> shown = plat::TakeShownMessageBoxes();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(std::string::npos, shown[0].text.find("Can't open 'ai\\gone.ai'"));
    country->FindAIFile("..\\GER.ai");
    EXPECT_STREQ("gone.ai", country->ai_file) << "a name with a folder is refused";

    const int32_t savedDivisions = DivisionTypeCount, savedBrigades = BrigadeTypeCount;
    DivisionTypeCount = 2;
    BrigadeTypeCount = 3;
    GameSession = new CGameSession();
    GameSession->gameStarted = 1;
    country->FindAIFile("GER.ai");
    std::vector<CHeardEvent> heard = gHeard;
    gHeard.clear();
    CountryControllerKind[5] = kControllerLocalHuman;
    country->FindAIFile("GER.ai");
    DivisionTypeCount = savedDivisions;
    BrigadeTypeCount = savedBrigades;
    EXPECT_TRUE(gHeard.empty()) << "a human-led country hears nothing";
    ASSERT_EQ(5u, heard.size());
    for (size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(i < 2 ? _CKVEVT_CAN_UPGRADE_UNIT_TYPE_ : _CKVEVT_CAN_UPGRADE_BRIGADE_TYPE_, heard[i].type);
        EXPECT_EQ(int32_t(i < 2 ? i : i - 2), heard[i].index);
    }
}

// While a game file is read the countries share one reading of each AI file: a file changed or
// made meanwhile is not seen until the keeping ends. Each country still holds its own
// preferences, read as from the disk, and what one changes stays its own.
TEST_F(CountryAIFileTest, FilesAreReadOnceWhileKeptAndAnewAfter)
{
    // CR LF lines, a nested block and a list of countries: the kept bytes go through the reader
    // as the file's would.
    const std::string first =
        "war = 70\r\nswitch = yes\r\nneutrality = 15\r\ncombat = { ITA = 30 GER = 55 }\r\n"
        "invasion = { base = 2 redirect = home }\r\n";
    qvtest::WriteFile("ai/minor_default.ai", first);
    auto printed = [](CCountry* c) { return qvtest::PrintedPair("ai", c->ai_prefs.Write()); };
    std::vector<CCountry*> made;
    auto country = [&](uint32_t id, const char* tag) {
        CCountry* c = Country(id, tag);
        made.push_back(c);
        return c;
    };

    CCountry* direct = country(4, "ITA");
    direct->ChooseAIFile();  // not kept: from the disk
    EXPECT_EQ(70, direct->ai_prefs.war);
    const std::string fromDisk = printed(direct);
    {
        const CAIFilesReadOnce keep;
        CCountry* a = country(9, "ITA");
        a->ChooseAIFile();
        EXPECT_STREQ("minor_default.ai", a->ai_file);
        EXPECT_EQ(fromDisk, printed(a));

        qvtest::WriteFile("ai/minor_default.ai", "war = 20\n");
        qvtest::WriteFile("ai/ITA.ai", "war = 40\n");  // looked for before: still missing
        a->ai_prefs.war = 5;
        a->ai_prefs.combat.RemoveAll();
        {
            const CAIFilesReadOnce inner;  // nested: its end forgets nothing
        }
        CCountry* b = country(16, "ITA");
        b->ChooseAIFile();
        EXPECT_STREQ("minor_default.ai", b->ai_file);
        EXPECT_EQ(fromDisk, printed(b)) << "the first reading, untouched by the other country's changes";
        EXPECT_EQ(55, b->ai_prefs.GetCombatValue(GetCountryIdByTag("GER")));
        EXPECT_EQ(5, a->ai_prefs.war);

        // An empty file gives the defaults, kept or not.
        qvtest::WriteFile("ai/empty.ai", "");
        CCountry* e = country(14, "ROM");
        e->FindAIFile("empty.ai");
        CCountry* plain = country(15, "HUN");
        EXPECT_EQ(printed(plain), printed(e));
    }
    CCountry* c = country(17, "ITA");
    c->ChooseAIFile();
    EXPECT_STREQ("ITA.ai", c->ai_file) << "looked up anew";
    c->FindAIFile("minor_default.ai");
    EXPECT_EQ(20, c->ai_prefs.war) << "read anew";
    for (CCountry* m : made) {
        CountryTable[m->GetIndex()] = nullptr;
        CountryList.Remove(m);
        delete m;
    }
}

// While AI files are kept their country tags are answered from an index of the tag table: the same
// slot as the table's own search for every tag, in any letter case, the lowest of two slots with
// one tag, none for an unknown word; and a table changed between two readings is indexed anew.
TEST_F(CountryAIFileTest, KeptFilesFindTagsAsTheTagTableDoes)
{
    char savedLow[kCountryTagTextSize];
    char savedHigh[kCountryTagTextSize];
    std::memcpy(savedLow, CountryTagRegistry[300].Tag, sizeof savedLow);
    std::memcpy(savedHigh, CountryTagRegistry[301].Tag, sizeof savedHigh);
    std::snprintf(CountryTagRegistry[300].Tag, kCountryTagTextSize, "QqZ");
    std::snprintf(CountryTagRegistry[301].Tag, kCountryTagTextSize, "qqz");
    auto lower = [](std::string t) {
        for (char& ch : t)
            if (ch >= 'A' && ch <= 'Z')
                ch = char(ch - 'A' + 'a');
        return t;
    };
    std::vector<std::string> asked = {"", "XXX", "GE", "GERM", "ger", "gEr", "QQZ", "qqz", "QqZx", "\xc4GE"};
    for (uint32_t id = 0; id < uint32_t(kCountryTagSlots); ++id) {
        asked.push_back(CountryTagRegistry[id].Tag);
        asked.push_back(lower(CountryTagRegistry[id].Tag));
    }
    {
        const CAIFilesReadOnce keep;
        for (const std::string& tag : asked)
            EXPECT_EQ(aiprefs::TagCountry(tag.c_str()), GetCountryIdByTag(tag.c_str())) << "[" << tag << "]";
        EXPECT_EQ(aiprefs::TagCountry("qQz"), 300u);
        EXPECT_EQ(aiprefs::TagCountry(nullptr), 0u);
    }
    std::snprintf(CountryTagRegistry[300].Tag, kCountryTagTextSize, "QQY");
    {
        const CAIFilesReadOnce keep;
        EXPECT_EQ(aiprefs::TagCountry("qqz"), 301u);
        EXPECT_EQ(aiprefs::TagCountry("qqy"), 300u);
    }
    std::memcpy(CountryTagRegistry[300].Tag, savedLow, sizeof savedLow);
    std::memcpy(CountryTagRegistry[301].Tag, savedHigh, sizeof savedHigh);
}

}  // namespace
