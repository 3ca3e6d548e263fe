// The sample world's AI files: each reads with validation on without a counted error, and what
// U00's file sets comes back unchanged through a saved game's block.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "country/prefs/AIPrefs.h"
#include "core/Log.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "map/Geography.h"
#include "map/Province.h"
#include "support/ScriptBlock.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Loads the sample countries, provinces and unit database into the program's global tables, then
// runs AI preference files through the statement reader. One test reads each file of the two
// sample folders and expects no counted error; the other checks chosen values of U00, prints them
// as a saved block and reads that back. The tables must be loaded before a file is read, since the
// checks look up areas and countries by name or tag, and TearDown empties them for the next test.
class AISampleFilesTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        fs::copy(fs::path(QV_DATA_DIR) / "db", "db", fs::copy_options::recursive);
        fs::copy(fs::path(QV_DATA_DIR) / "gfx", "gfx", fs::copy_options::recursive);
        qvtest::StartValidatedLogs();
        ReportSwitch = false;
        ASSERT_TRUE(LoadCountryTable());
        ClearGeographyLists();
        CreateProvinceArray(21);
        ASSERT_TRUE(ReadProvinceDefinitions("db\\province.csv"));
        GlobalData.LoadUnitDatabase();
        // An error counted while the tables load stops the test here, so it cannot be mistaken for
        // one from an AI file.
        ASSERT_EQ(0, ExternalErrorCount) << qvtest::ReadFile("savedebug.txt");
        fs::remove("savedebug.txt");
    }
    void TearDown() override
    {
        GlobalData.FreeUnitDatabase();
        DestroyProvinceArray();
        ClearGeographyLists();
        ResetCountryTagRecords();
        // The flag is static and would otherwise carry over into the next test.
        CAIPrefs::nestedPrefs = false;
        qvtest::EndValidatedLogs();
        qvtest::TempDirTest::TearDown();
    }
    static std::string Printed(CAIPrefs& prefs) { return qvtest::Flat(qvtest::PrintedPair("ai", prefs.Write()), true); }
};

TEST_F(AISampleFilesTest, EveryFileReadsWithoutAnError)
{
    int files = 0;
    for (const fs::path& folder : {fs::path(QV_DATA_DIR) / "ai", fs::path(QV_DATA_DIR) / "SampleMod" / "ai"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            CAIPrefs prefs;
            CStatementReader reader(entry.path().string().c_str(), "r");
            ASSERT_NE(nullptr, reader.lexer);
            EXPECT_EQ(0, prefs.Read(reader));
            // The count is not reset between files, so after one bad file the later ones fail too;
            // the first path traced is the one to look at.
            EXPECT_EQ(0, ExternalErrorCount) << qvtest::ReadFile("savedebug.txt");
            ++files;
        }
    }
    // Without this total, empty folders would pass, as the loop would check nothing.
    EXPECT_EQ(8, files);
}

TEST_F(AISampleFilesTest, TheFileOfU00SetsItsSectionsAndComesBackUnchanged)
{
    CAIPrefs prefs;
    {
        CStatementReader reader((fs::path(QV_DATA_DIR) / "ai" / "U00.ai").string().c_str(), "r");
        ASSERT_EQ(0, prefs.Read(reader));
    }
    EXPECT_TRUE(prefs.admiral.ignore.Contains(uint32_t(GetAreaIndex("kattegat"))));
    EXPECT_EQ(8, prefs.front.front_leader_home);
    EXPECT_EQ(1, prefs.front.front_leader_overseas);
    EXPECT_EQ(2, prefs.air_marshal.types.GetCount());
    EXPECT_EQ(0, prefs.upgrade.division_upgrades[1]);
    EXPECT_EQ(3, prefs.GetCombatValue(GetCountryIdByTag("U02")));
    EXPECT_FLOAT_EQ(40.0f, prefs.military.division_shares[0]);

    const std::string written = Printed(prefs);
    // The list holds area indices, so the name printed comes from the geography tables.
    EXPECT_NE(std::string::npos, written.find("ignore = { \"Kattegat\" }")) << written;
    qvtest::WriteFile("save.txt", qvtest::PrintedPair("ai", prefs.Write()));
    CStatementReader reader("save.txt", "r");
    ASSERT_EQ(1, reader.ReadStatement());
    CAIPrefs again;
    // The saved text wraps the settings in "ai = { }", unlike the file read above. ReadStatement
    // has taken the key, and the flag is set only while the block is read.
    CAIPrefs::nestedPrefs = true;
    EXPECT_EQ(0, again.Read(reader));
    CAIPrefs::nestedPrefs = false;
    EXPECT_EQ(written, Printed(again));
    EXPECT_EQ(0, ExternalErrorCount) << qvtest::ReadFile("savedebug.txt");
}

}  // namespace
