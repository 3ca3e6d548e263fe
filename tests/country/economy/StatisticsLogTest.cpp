// The country's statistics block in the country log; shields, flags and names by event.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <string>

#include "country/CountryFixture.h"
#include "core/LogClock.h"
#include "country/CountryPictures.h"
#include "database/DomesticPolicy.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Visual.h"
#include "map/Convoy.h"
#include "support/TempDir.h"

namespace {

// Day and month count from 0: day 4 of month 1 is printed as 1937-02-05.
CGameDate gLogDate(0, 4, 1, 1937);
// This hands out the address, not a copy, so a later change to gLogDate shows in the next log
// stamp.
CGameDate* LogDate() { return &gLogDate; }

void SetText(const char* tag, const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    TextDB.Set(tag, copy);
}

// Saves the misc constants and the log clock before each test and puts them back after it, so that
// a changed period or divisor does not reach the next test.
class StatisticsLogTest : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        CountryFixture::SetUp();
        misc_ = GlobalData.misc;
        clock_ = LogClockDate;
        LogClockDate = LogDate;
    }
    void TearDown() override
    {
        GlobalData.misc = misc_;
        LogClockDate = clock_;
        // These are the slots filled by the trade reset test, so the bound has to follow the
        // number of records made there. Deleting a null pointer does nothing, so slots left null
        // may pass through the loop.
        for (int32_t t = 0; t < 3; ++t) {
            delete DivisionTypeRecords[t];
            DivisionTypeRecords[t] = nullptr;
        }
        DivisionTypeCount = 0;
        CountryFixture::TearDown();
    }
    std::string Log()
    {
        detail::ResetLogState();
        return qvtest::ReadFile("LogCountry.csv");
    }
    // Builds an event whose text field starts at offset 14 and takes 64 bytes, so it ends at 14 +
    // 64 = 78, the size given to the block. The caller owns the event and keeps it until
    // HandleEvent has returned.
    static std::unique_ptr<CKVEventBlock> TextEvent(uint16_t type, const CCountry* to, const char* text)
    {
        auto e = std::make_unique<CKVEventBlock>(78, type, to->GetId());
        e->SetText(14, 64, text);
        return e;
    }

    CMiscBlocks misc_{};
    CGameDate* (*clock_)() = nullptr;
};

TEST_F(StatisticsLogTest, TheBlockAfterATradeReset)
{
    CCountry* c = Make(1);
    ASSERT_NE(c, nullptr);
    c->SetName("Testland");
    c->ic = 12;
    c->dissent = 2.5f;
    c->stockpile[kResourceEnergy] = 10.0f;
    // 7.125 is exact in binary and lies halfway between two printable values; the expected 7.12 is
    // the tie rounded to the even digit.
    c->stockpile[kResourceMoney] = 7.125f;
    // Trade out is stored positive and printed with a minus, whereas the line to the master is
    // stored with its sign. Both enter Current Income: metal shows -3.00, and oil shows -1.50 -
    // 2.00 = -3.50 once the free resource is added.
    c->balance[CCountry::kLineTradeOut][kResourceMetal] = 3.0f;
    c->balance[CCountry::kLineToMaster][kResourceOil] = -1.5f;
    c->free_resources.oil = -2.0f;
    // Oil is marked first, so that the reset has something to undo: the Stockpile row is expected
    // to read No for it.
    c->OnSetStockpile(kResourceOil, 1);
    c->OnAutoTradeReset();
    // The fraction of the pool is dropped before the convoy's ships are added: 2 + 3 = 5, in the
    // ConvoyT. field as well as from GetTotalTransports. Rounding 2.9 up would give 6.
    c->transport_pool = 2.9f;
    CConvoy* convoy = c->CreateConvoy(CObjectId(40, 1));
    convoy->transports = 3;
    c->transport_capacity = 15;
    c->transport_load = 4;
    DivisionTypeCount = 3;
    // Type 1 alone gets tallies below, so Inf is the one type with a row of its own; Mil and Cav,
    // with zero in both columns, are left out.
    for (int32_t t = 0; t < 3; ++t) {
        DivisionTypeRecords[t] = new UnitTypeRecord;
        DivisionTypeRecords[t]->short_name = strdup(t == 1 ? "Inf" : t == 0 ? "Mil" : "Cav");
    }
    c->division_tally_a[1] = 2;
    c->division_tally_b[1] = 1;
    c->WriteStatisticsLog();
    const std::string expected =
        "1937-02-05;Testland;IC: 12;Trade: No;Help Allies: No;Trade Panic: No;Dissent: 2.50;\n"
        "IC Distribution;CG: 0.40;Prod: 0.20;Sup.: 0.40;Reinf.: 0.00;Upgr.: 0.00;;\n"
        "Resource;Energy;Metal;Rares;Oil;Supplies;Money;\n"
        "Import;Yes;Yes;Yes;Yes;Yes;Yes;\n"
        "Export;Yes;Yes;Yes;Yes;Yes;Yes;\n"
        "Stockpile;No;No;No;No;No;No;\n"
        "Value;0.00;0.00;0.00;0.00;0.00;0.00;\n"
        "Current Stockpile;10.00;0.00;0.00;0.00;0.00;7.12;\n"
        "Desired Stockpile;0.00;0.00;0.00;0.00;0.00;0.00;\n"
        "Critical Stockpile;0.00;0.00;0.00;0.00;0.00;0.00;\n"
        "Max Stockpile;0.00;0.00;0.00;0.00;0.00;;\n"
        "Current Income;+0.00;-3.00;+0.00;-3.50;+0.00;+0.00;\n"
        "Desired Correction;+0.00;+0.00;+0.00;+0.00;+0.00;+0.00;\n"
        "Total Produced;0.00;0.00;0.00;0.00;;;\n"
        "Home Produced;0.00;0.00;0.00;0.00;0.00;0.00;\n"
        "Free Resource;+0.00;+0.00;+0.00;-2.00;+0.00;+0.00;\n"
        "Convoyed In;0.00;0.00;0.00;0.00;0.00;;\n"
        "Converted;0.00;0.00;0.00;0.00;0.00;0.00;\n"
        "Traded For;0.00;0.00;0.00;0.00;0.00;0.00;\n"
        "From Puppet;0.00;0.00;0.00;0.00;0.00;0.00;\n"
        "To depots from Puppet;0.00;0.00;0.00;0.00;0.00;0.00;\n"
        "Conv. from Puppet;0.00;0.00;0.00;0.00;0.00;0.00;\n"
        "To Master;+0.00;+0.00;+0.00;-1.50;+0.00;+0.00;\n"
        "Traded Away;-0.00;-3.00;-0.00;-0.00;-0.00;-0.00;\n"
        "Over stockpile loss;-0.00;-0.00;-0.00;-0.00;-0.00;;\n"
        "Convoyed Out;0.00;0.00;0.00;0.00;0.00;;\n"
        "Usage;0.00;0.00;0.00;0.00;0.00;0.00;\n"
        "Daily IC Need;0.00;0.00;0.00;;;;\n"
        "Max Daily Need;;;;0.00;0.00;;\n"
        "Home Usage;;;;0.00;0.00;;\n"
        "Allied Usage;;;;0.00;0.00;;\n"
        "Research;;;;;;+0.00;\n"
        "Intelligence;;;;;;+0.00;\n"
        "UsedByOwnTroops;;;;0.00;0.00;;\n"
        "UsedByAlliedTroops;;;;0.00;0.00;;\n"
        "UsedFromHome;;;;0.00;0.00;;\n"
        "UsedFromDepots;;;;0.00;0.00;;\n"
        "TotalUsed1;;;;0.00;0.00;;\n"
        "TotalUsed2;;;;0.00;0.00;;\n"
        "Trade Panic;No;No;No;No;No;No;\n"
        "1937-02-05;Units\n"
        "Type;Ready;In prod;\n"
        "Tot. Land;2;1;\n"
        "Tot. Air;0;0;\n"
        "Tot. Naval;0;0;\n"
        "Inf;2;1;\n"
        "ManPower: 10.00;ConvoyT.: 5;ConvoyE: 0;Total TC: 15;Used TC: 4;;\n"
        "Reinf IC N.: 0.00;Reinf MP N.: 0.00;Reinf MP Used: 0.00;Upgr. IC N.: 0.00;Upgr. Divs.: 0;Upgr. Brig.: 0;\n"
        "\n";
    const std::string log = Log();
    EXPECT_EQ(log, expected);
    // Every row of the statistics part has the same seven fields.
    size_t rowStart = log.find("Import;");
    const size_t end = log.find("1937-02-05;Units");
    // An empty cell still writes its separator. Research, for example, has its label, five empty
    // cells and the money value, which makes 7 semicolons.
    while (rowStart < end) {
        const size_t rowEnd = log.find('\n', rowStart);
        const std::string row = log.substr(rowStart, rowEnd - rowStart);
        EXPECT_EQ(std::count(row.begin(), row.end(), ';'), 7) << row;
        rowStart = rowEnd + 1;
    }
    EXPECT_EQ(GetTotalTransports(1), 5);
    EXPECT_EQ(GetTotalTransports(9), 0);
}

TEST_F(StatisticsLogTest, TheDailyCadenceOfTheLog)
{
    CCountry* c = Make(1);
    ASSERT_NE(c, nullptr);
    GameTimer = new CGameTimer;
    LogClockDate = LogDate;
    // The period goes into misc.mod[1]. Zero turns the daily write off, a positive value writes
    // when the day number divides by it, and -1 writes for controller kind 1 but not for kind 0.
    struct Case {
        float period;
        int32_t kind;
        int8_t day;
        bool writes;
    };
    // (1937 x 12 + 1) x 30 + 4 = 697354: divisible by 2, not by 30.
    for (const Case& k : {Case{0.0f, 1, 4, false}, Case{2.0f, 0, 4, true}, Case{30.0f, 0, 4, false},
                          Case{-1.0f, 0, 4, false}, Case{-1.0f, 1, 4, true}}) {
        SCOPED_TRACE(k.period);
        GlobalData.misc.mod[1] = k.period;
        CountryControllerKind[1] = k.kind;
        gLogDate.day = k.day;
        // The timer gets its copy after the day is set, so that the update and the log stamp work
        // from the same date.
        GameTimer->date = gLogDate;
        c->DailyEconomicUpdate();
        EXPECT_EQ(!Log().empty(), k.writes);
        // The file has to go between cases; otherwise a block left by one case would make the next
        // look as if it had written.
        std::remove("LogCountry.csv");
    }
    // Period 0 keeps the daily update from writing but does not stop a direct call.
    GlobalData.misc.mod[1] = 0.0f;
    c->WriteStatisticsLog();
    EXPECT_FALSE(Log().empty());
    delete GameTimer;
    GameTimer = nullptr;
}

TEST_F(StatisticsLogTest, AZeroDivisorFromDataCountsAsOneAndIsReportedOnce)
{
    CCountry* c = Make(1);
    ASSERT_NE(c, nullptr);
    GlobalData.misc.economy[2] = 0.0f;
    c->policy->effects[7] = 1.0f;
    ValidationSwitch = true;
    EXPECT_EQ(c->GetConsumerGoodsDemand(), 0.2f);
    // The second call must give the same result, while the search below allows one report line for
    // both calls together.
    EXPECT_EQ(c->GetConsumerGoodsDemand(), 0.2f);
    detail::ResetLogState();
    const std::string log = qvtest::ReadFile("savedebug.txt");
    const std::string line = "\tERROR : economy 2 (consumer goods demand) is 0; 1 is used in its place.\n";
    const size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(line, first + 1), std::string::npos);
    EXPECT_EQ(ExternalErrorCount, 1);
}

TEST_F(StatisticsLogTest, ShieldFlagAndNameEvents)
{
    CCountry* c = Make(1);
    ASSERT_NE(c, nullptr);
    const std::string tag = GetCountryTag(1);
    auto suffix = TextEvent(_CKVEVT_FLAG_NAME_EXT_, c, "_x");
    EXPECT_EQ(c->HandleEvent(suffix.get()), 0);
    EXPECT_STREQ(c->flag_ext, "_x");
    const CSprite& shield = c->shield_pictures->first;
    // The pictures are missing in the test folder: the path they were asked by tells.
    EXPECT_EQ(std::string(GetCountryShieldFile(1)), "gfx\\map\\shields\\shield_" + tag + "_x.bmp");
    ASSERT_NE(shield.image, nullptr);
    EXPECT_EQ(shield.frame_count, 4);
    EXPECT_EQ(shield.current_frame, 0);
    ASSERT_NE(shield.GetPalette(), nullptr);
    EXPECT_STREQ(shield.GetPalette()->name, "shield palette.bmp");
    EXPECT_EQ(std::string(GetCountryFlagFile(1)), "gfx\\map\\flags\\flag_" + tag + "_x.bmp");
    EXPECT_EQ(c->flag_visual->frame_count, 25);
    // The suffix becomes part of a file name. Text with a slash, a backslash or a space is
    // refused, and the suffix accepted earlier stays in force.
    for (const char* bad : {"..\\x", "a/b", "a b"}) {
        SCOPED_TRACE(bad);
        auto refused = TextEvent(_CKVEVT_FLAG_NAME_EXT_, c, bad);
        c->HandleEvent(refused.get());
        EXPECT_STREQ(c->flag_ext, "_x");
    }
    // Unlike the refused texts, an empty suffix is accepted: it clears the field, and the path
    // goes back to the plain tag.
    auto empty = TextEvent(_CKVEVT_FLAG_NAME_EXT_, c, "");
    c->HandleEvent(empty.get());
    EXPECT_STREQ(c->flag_ext, "");
    EXPECT_EQ(std::string(GetCountryShieldFile(1)), "gfx\\map\\shields\\shield_" + tag + ".bmp");

    // Names: a key without a text names the country by the key; an empty one returns the tag's name.
    SetText(tag.c_str(), "Tagland");
    // 600 characters would not fit the event's 64-byte field. The event carries the key, and the
    // country looks the text up, so a name may be longer than the field.
    const std::string longText(600, 'n');
    SetText("LONG_NAME", longText.c_str());
    struct NameCase {
        const char* key;
        std::string name;
    };
    // The empty key comes last, while the name is still the long text, so that a return to the
    // tag's name can be told from a name that never changed.
    for (const NameCase& k : {NameCase{"NO_SUCH_KEY", "NO_SUCH_KEY"}, NameCase{"LONG_NAME", longText},
                              NameCase{"", "Tagland"}}) {
        SCOPED_TRACE(k.key);
        auto name = TextEvent(_CKVEVT_CHANGE_COUNTRY_NAME_, c, k.key);
        EXPECT_EQ(c->HandleEvent(name.get()), 0);
        EXPECT_EQ(std::string(c->GetName()), k.name);
        EXPECT_STREQ(c->name_key, k.key);
    }
}

}  // namespace
