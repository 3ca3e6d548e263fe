// A small world for the AI preference readers: three country tags, land provinces 1 to 9, sea
// zones 10 to 14, and the preferences read from text and printed back.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "country/prefs/AIPrefs.h"
#include "core/CountryTagHooks.h"
#include "core/Log.h"
#include "core/StatementReader.h"
#include "database/UnitDatabase.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "support/ScriptBlock.h"
#include "support/TempDir.h"

namespace qvtest {

inline uint32_t FixtureIdOfTag(const char* tag)
{
    static const char* const tags[] = {"AAA", "BBB", "CCC"};
    for (uint32_t i = 0; i < 3; ++i)
        if (std::strcmp(tag, tags[i]) == 0)
            return i + 1;
    return 0;
}

inline const char* FixtureTagOfId(uint32_t id)
{
    static const char* const tags[] = {"MIN", "AAA", "BBB", "CCC"};
    return id < 4 ? tags[id] : "MIN";
}

class AIPrefsFixture : public TempDirTest {
protected:
    static constexpr int32_t kProvinces = 15;
    static constexpr int32_t kDivisionTypes = 31;
    uint32_t (*savedIdOfTag_)(const char*) = nullptr;
    const char* (*savedTagOfId_)(uint32_t) = nullptr;

    void SetUp() override
    {
        TempDirTest::SetUp();
        StartValidatedLogs();
        savedIdOfTag_ = CountryIdOfTag;
        savedTagOfId_ = CountryTagOfId;
        CountryIdOfTag = FixtureIdOfTag;
        CountryTagOfId = FixtureTagOfId;
        CreateProvinceArray(kProvinces);
        for (int32_t i = 1; i < kProvinces; ++i) {
            CProvince* p = GetProvince(uint32_t(i));
            p->SetName(("P" + std::to_string(i)).c_str());
            p->terrain = i < 10 ? TERRAIN_PLAINS : TERRAIN_OCEAN;
        }
        GetProvince(2)->SetPort(10);
        GetProvince(3)->sea_zone = 10;  // on the coast, without a port
        GetProvince(3)->beach = 1;
        // Division types up to transports (30), so that the default mix sums to 100; three brigade
        // types: none, artillery, sp_artillery.
        const char* const names[] = {"Infantry", "Cavalry", "Motorized", "Mechanized", "Light Armor", "Armor"};
        for (int32_t t = 0; t < kDivisionTypes; ++t) {
            DivisionTypeRecords[t] = new UnitTypeRecord();
            DivisionTypeRecords[t]->name = strdup(t < 6 ? names[t] : ("Type " + std::to_string(t)).c_str());
        }
        DivisionTypeCount = kDivisionTypes;
        BrigadeTypeCount = 3;
    }
    void TearDown() override
    {
        ClearUnitDatabase();
        DestroyProvinceArray();
        // The country table installs its hooks once per process: they are given back.
        CountryIdOfTag = savedIdOfTag_;
        CountryTagOfId = savedTagOfId_;
        CAIPrefs::nestedPrefs = false;
        EndValidatedLogs();
        TempDirTest::TearDown();
    }

    /** Validation on, no errors counted, an empty debug log. */
    static void FreshLog()
    {
        StartValidatedLogs();
        std::remove("savedebug.txt");
    }
    /** Reads the text as an AI file into the preferences; Read's result. */
    static int32_t ReadText(CAIPrefs& prefs, const std::string& text)
    {
        WriteFile("test.ai", text);
        CStatementReader reader("test.ai", "r");
        return prefs.Read(reader);
    }
    /** The preferences as the writer prints them, blanks flattened. */
    static std::string Printed(CAIPrefs& prefs) { return Flat(PrintedPair("ai", prefs.Write()), true); }
    static std::string Printed(const char* key, CScriptNode* node) { return Flat(PrintedPair(key, node), true); }
    static std::string DebugLog() { return ReadFile("savedebug.txt"); }
    /** Write as a saved game's `ai` block, read that block into fresh preferences as a saved game
     *  does, write again: the second text. */
    static std::string RoundTrip(CAIPrefs& prefs)
    {
        WriteFile("round.ai", PrintedPair("ai", prefs.Write()));
        CAIPrefs again;
        CStatementReader reader("round.ai", "r");
        EXPECT_EQ(1, reader.ReadStatement());
        CAIPrefs::nestedPrefs = true;
        EXPECT_EQ(0, again.Read(reader));
        CAIPrefs::nestedPrefs = false;
        return Printed(again);
    }
};

}  // namespace qvtest
