// The sample scenario's units and province blocks: written, read back as a saved game and written
// again give the same text, in both division forms and under a German locale; a year's run saves,
// loads and saves its province blocks unchanged.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/ScriptKeywords.h"
#include "core/ScriptNode.h"
#include "core/StatementReader.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "app/headless/HeadlessRun.h"
#include "map/Construction.h"
#include "map/Province.h"
#include "scenario/ScenarioInfo.h"
#include "scenario/ScriptHelpers.h"
#include "scenario/ScriptWriter.h"
#include "support/TempDir.h"
#include "units/Unit.h"

namespace {

class SampleBlocksRoundTripTest : public qvtest::TempDirTest {
protected:
    void SetUp() override
    {
        qvtest::TempDirTest::SetUp();
        std::filesystem::copy(QV_DATA_DIR, ".", std::filesystem::copy_options::recursive);
    }
};

std::string PrintBlock(CScriptNode* tree)
{
    {
        CStatementReader writer("block.txt", "w");
        PrintNodeTree(writer, tree);
    }
    delete tree;
    return qvtest::ReadFile("block.txt");
}

CUnit* MakeUnit(int32_t key, CCountry* owner)
{
    if (key == QV_KW("navalunit"))
        return new CNavalUnit(owner);
    return new CLandUnit(owner);
}

/** A unit's block read from the text (its statements and closing brace) as a saved game, written again. */
std::string ReadAsSavedAndWrite(int32_t key, CCountry* owner, const std::string& block)
{
    qvtest::WriteFile("again.txt", "x = " + block);
    CStatementReader reader("again.txt", "r");
    if (reader.ReadStatement() != 1)
        return "unreadable";
    const uint8_t wasSaved = GlobalData.scenario->saved;
    GlobalData.scenario->saved = 1;
    CUnit* unit = MakeUnit(key, owner);
    const int32_t r = unit->Read(reader);
    GlobalData.scenario->saved = wasSaved;
    std::string text = PrintBlock(unit->Write());
    delete unit;
    return r == 0 ? text : "read failed";
}

struct UnitTexts {
    std::string tag, first, second;
};

/** Every land and naval unit of world.inc's country blocks, read by the unit readers as the scenario gives them. */
std::vector<UnitTexts> RoundTripUnits()
{
    std::vector<UnitTexts> out;
    CStatementReader reader("scenarios\\world.inc", "r");
    for (;;) {
        const int32_t r = reader.ReadStatement();
        if (r == -1)
            break;
        if (r == 0) {
            reader.Next();
            continue;
        }
        if (r != 1 || !ValueIsBlock(reader))
            continue;
        if (reader.lhs.kind != QV_KW("country")) {
            SkipScriptBlock(reader);
            continue;
        }
        CCountry* owner = nullptr;
        std::string tag;
        while (NextInBlock(reader) == 1) {
            const int32_t key = reader.lhs.kind;
            if (key == QV_KW("tag")) {
                tag = reader.rhs.text;
                owner = GetCountry(GetCountryIdByTag(reader.rhs.text));
            } else if (key == QV_KW("landunit") || key == QV_KW("navalunit")) {
                CUnit* unit = MakeUnit(key, owner);
                EXPECT_EQ(unit->Read(reader), 0) << tag;
                const std::string first = PrintBlock(unit->Write());
                delete unit;
                out.push_back({tag, first, ReadAsSavedAndWrite(key, owner, first)});
            } else if (ValueIsBlock(reader)) {
                SkipScriptBlock(reader);
            }
        }
    }
    return out;
}

/** Each province that a saved game writes: its block, and the block after reading it back. */
std::map<int32_t, std::pair<std::string, std::string>> RoundTripProvinces()
{
    std::map<int32_t, std::pair<std::string, std::string>> out;
    for (int32_t id = 0; id < ProvinceCount; ++id) {
        CProvince* p = GetProvince(static_cast<uint32_t>(id));
        if (!p->NeedsSaving())
            continue;
        const std::string first = PrintBlock(p->Write());
        // The orders are read again: the old ones go first so that the list is not doubled.
        for (CLinkedListNode<CConstruction*>* n = p->constructions.head; n; n = n->next)
            delete n->value;
        p->constructions.RemoveAll();
        const size_t afterId = first.find("id = ") + 5;
        qvtest::WriteFile("again.txt", first.substr(first.find_first_not_of("0123456789", afterId)));
        CStatementReader reader("again.txt", "r");
        EXPECT_EQ(p->LoadFromScript(reader), 0) << first;
        out[id] = {first, PrintBlock(p->Write())};
    }
    return out;
}

/** de_DE compiled into a folder of its own: no machine need have it installed. */
bool EnterGermanLocale()
{
    if (std::setlocale(LC_ALL, "de_DE.UTF-8"))
        return true;
    std::filesystem::create_directories("locales");
    if (std::system("localedef -i de_DE -f UTF-8 locales/de_DE.UTF-8 > /dev/null 2>&1") != 0)
        return false;
    setenv("LOCPATH", (std::filesystem::current_path() / "locales").c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

TEST_F(SampleBlocksRoundTripTest, UnitsAndProvincesWriteReadWriteInBothDivisionFormsAndLocales)
{
    HeadlessOptions options;
    options.scenario = "scenarios\\sample.kvg";
    options.days = 1;
    bool german = false;
    std::map<std::string, std::vector<UnitTexts>> units;
    std::map<int32_t, std::pair<std::string, std::string>> provinces;
    options.afterDays = [&](const HeadlessSummary&) {
        const uint8_t form = GameConstants.mod.on[41];
        for (uint8_t compact : {0, 1}) {
            GameConstants.mod.on[41] = compact;
            units[compact ? "compact" : "keyed"] = RoundTripUnits();
        }
        provinces = RoundTripProvinces();
        german = EnterGermanLocale();
        if (german) {
            units["keyed, German"] = (GameConstants.mod.on[41] = 0, RoundTripUnits());
            units["compact, German"] = (GameConstants.mod.on[41] = 1, RoundTripUnits());
            // A year's figures as the locale would print them must not reach the files.
            EXPECT_EQ(RoundTripProvinces(), provinces);
            std::setlocale(LC_ALL, "C");
        }
        GameConstants.mod.on[41] = form;
    };
    ASSERT_TRUE(RunHeadless(options).started);

    for (const auto& [form, list] : units) {
        // The land and naval units: U00's seven armies and six fleets, U01's army, headquarters and
        // corps, U02's three armies and three fleets, U03's three armies, and U07's army and flotilla.
        EXPECT_EQ(list.size(), 27u) << form;
        for (const UnitTexts& u : list)
            EXPECT_EQ(u.first, u.second) << form << ", " << u.tag;
    }
    const std::vector<UnitTexts>& keyed = units["keyed"];
    ASSERT_EQ(keyed.size(), 27u);
    EXPECT_NE(keyed[0].first.find("extra = artillery"), std::string::npos) << keyed[0].first;
    EXPECT_NE(keyed[1].first.find("movement = { 2 }"), std::string::npos) << keyed[1].first;
    EXPECT_NE(keyed[2].first.find("landunit = {"), std::string::npos) << keyed[2].first;
    EXPECT_NE(units["compact"][0].first.find("mod = {"), std::string::npos);
    if (german) {
        for (size_t i = 0; i < keyed.size(); ++i)
            EXPECT_EQ(units["keyed, German"][i].first, keyed[i].first);
    } else {
        std::printf("de_DE could not be made here: the German pass was left out\n");
    }

    for (const auto& [id, texts] : provinces)
        EXPECT_EQ(texts.first, texts.second) << id;
    ASSERT_TRUE(provinces.count(4) && provinces.count(1) && provinces.count(2) && provinces.count(5) &&
                provinces.count(11));
    // The scenario's province blocks took effect: damaged industry, a new building, an order, a name.
    EXPECT_NE(provinces[4].first.find("ic = { size = 6 current_size = 4."), std::string::npos) << provinces[4].first;
    EXPECT_NE(provinces[2].first.find("radar_station = { size = 1 current_size = 1 }"), std::string::npos)
        << provinces[2].first;
    EXPECT_NE(provinces[1].first.find("construction = {"), std::string::npos) << provinces[1].first;
    EXPECT_NE(provinces[5].first.find("name = \"AREA_SILESIA\""), std::string::npos) << provinces[5].first;
}

/** The top-level province blocks of a saved game, in file order. */
std::vector<std::string> ProvinceBlocks(const std::string& text)
{
    std::vector<std::string> blocks;
    for (size_t at = text.find("\nprovince = "); at != std::string::npos; at = text.find("\nprovince = ", at + 1)) {
        const size_t end = text.find("\n\n", at + 1);
        blocks.push_back(text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
    }
    return blocks;
}

/** The province blocks of `save`, and those of the save its load writes again at once. */
std::pair<std::vector<std::string>, std::vector<std::string>> ProvinceBlocksLoadedAgain(const std::string& save)
{
    HeadlessOptions options;
    options.scenario = "scenarios\\" + save;
    options.days = 0;
    options.saveName = "scenarios\\again.kvg";
    EXPECT_TRUE(RunHeadless(options).saved) << save;
    return {ProvinceBlocks(qvtest::ReadFile("scenarios/" + save)), ProvinceBlocks(qvtest::ReadFile("scenarios/again.kvg"))};
}

TEST_F(SampleBlocksRoundTripTest, AYearsRunSavesLoadsAndSavesTheSameProvinceBlocks)
{
    HeadlessOptions options;
    options.scenario = "scenarios\\sample.kvg";
    options.days = 360;
    options.saveName = "scenarios\\a.kvg";
    options.monthlySaves = true;
    ASSERT_TRUE(RunHeadless(options).saved);
    EXPECT_EQ(CScriptNodeBatch::LiveRecords(), 0);  // no tree of the twelve saves outlived them
    const auto [a, b] = ProvinceBlocksLoadedAgain("a.kvg");
    ASSERT_GE(a.size(), 5u);
    EXPECT_EQ(a, b);
    // A year repairs the Rhineland; the radar station stays. U00 took Memel from U07 on February's
    // twenty-fourth day: the province's block keeps that change of control, as Bosnia's keeps its
    // return to U03 at the end of U02's war on December's fourteenth. Bavaria stays U00's all year,
    // so the factory order (due in March 1937) is still building there as the year ends.
    std::string all, memel, bosnia;
    for (const std::string& block : a) {
        all += block + "\n";
        if (block.rfind("province = { \n\tid = 22 \n", 0) == 0)
            memel = block;
        if (block.rfind("province = { \n\tid = 10 \n", 0) == 0)
            bosnia = block;
    }
    EXPECT_NE(all.find("radar_station = { size = 1 current_size = 1 }"), std::string::npos) << all;
    EXPECT_NE(all.find("name = \"AREA_SILESIA\""), std::string::npos) << all;
    ASSERT_EQ(a[0].rfind("province = { \n\tid = 1 \n", 0), 0u) << a[0];
    EXPECT_EQ(a[0].find("\tcontrol = { "), std::string::npos) << a[0];
    EXPECT_NE(a[0].find("\tconstruction = { \n\t\tid = { type = 4712 id = 3001 } "), std::string::npos) << a[0];
    EXPECT_NE(memel.find("\tcontrol = { \n\t\tyear = 1936 \n\t\tmonth = february \n\t\tday = 23 "), std::string::npos) << memel;
    EXPECT_EQ(bosnia.rfind("province = { \n\tid = 10 \n\tcontrol = { \n\t\tyear = 1936 \n\t\tmonth = december \n\t\tday = 14 ", 0), 0u)
        << bosnia;
    // The order, still building at April's end, comes back from that month's save as it went.
    const auto [april, aprilAgain] = ProvinceBlocksLoadedAgain("a.kvg-1936-04");
    EXPECT_EQ(april, aprilAgain);
    std::string bavaria;
    for (const std::string& block : april)
        if (block.rfind("province = { \n\tid = 1 \n", 0) == 0)
            bavaria = block;
    EXPECT_NE(bavaria.find("\tconstruction = { \n\t\tid = { type = 4712 id = 3001 } "), std::string::npos) << bavaria;
}

}  // namespace
