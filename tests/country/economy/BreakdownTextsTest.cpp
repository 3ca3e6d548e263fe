// The resource bar's breakdown texts: which lines, in which order, with which arguments.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "country/CountryFixture.h"
#include "core/TextDB.h"
#include "country/ResourceIndex.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"

namespace {

// Each call hands TextDB its own heap copy of the text. The copy is not released here, so the
// stored pointer stays valid after the call and does not depend on the caller's string.
void SetBreakdownText(const char* tag, const char* text)
{
    // The extra byte holds the terminator, which strcpy writes after the last character.
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    TextDB.Set(tag, copy);
}

// Real texts are replaced by short codes that end in a bar, so one string comparison checks which
// lines appear, in which order and with which numbers. SetUp saves the globals it changes and
// TearDown puts them back. The order matters, because a SetUp run on changed globals would save
// the changed values.
class BreakdownTextsTest : public qvtest::CountryFixture {
protected:
    void SetUp() override
    {
        qvtest::CountryFixture::SetUp();
        savedConstants = GameConstants;
        savedStartup = StartupPeriodFlag;
        savedEconomy0 = GlobalData.misc.economy[0];
        StartupPeriodFlag = false;
        // Both switches start at -1, which clears their on flags, so a case that wants the limit
        // lines must turn its switch on after SetUp.
        SetLimitSwitch(54, -1.0f);
        SetLimitSwitch(55, -1.0f);
        // The letters name the line and the conversions show its arguments: "P%.1f|" with 10 gives
        // "P10.0|". The three stockpile formats take a level, a string and the difference between
        // stock and level. The ROL_IC formats mostly take an amount and its percentage of the
        // provinces' IC.
        const char* const texts[][2] = {
            {"RES_DRO", "D%.1f|"},
            {"RES_DRO_PROD", "P%.1f|"},
            {"RES_DRO_CONVOY_IN", "CI%.1f|"},
            {"RES_DRO_CONVOYED_FROM_PUPPETS", "CP%.1f|"},
            {"RES_DRO_PUPPET", "PU%.1f|"},
            {"RES_DRO_PUPPET_TO_PROVINCIAL_DEPOTS", "PD%.1f|"},
            {"RES_DRO_TRADE_IN", "TI%.1f|"},
            {"RES_DRO_CONVERTED", "CV%.1f|"},
            {"RES_DRO_TRADE_OUT", "TO%.1f|"},
            {"RES_DRO_CONVOY_OUT", "CO%.1f|"},
            {"RES_DRO_MASTER", "M%.1f|"},
            {"RES_DRO_USAGE", "U%.1f|"},
            {"RES_DRO_ALLIED_USAGE", "AU%.1f|"},
            {"RES_MONEY_ON_TECH", "T%.1f|"},
            {"RES_MONEY_ON_SPY", "S%.1f|"},
            {"RES_OFFMAP", "OFF%.1f|"},
            {"RES_DRO_OVER_STOCKPILE_LIMIT_LOSS", "L%.1f|"},
            {"STOCKPILE_LEVELS_LABEL", "Levels"},
            {"RES_DRO_CRITICAL_STOCKPILE", "CR%.1f%s%.1f|"},
            {"RES_DRO_DESIRED_STOCKPILE", "DE%.1f%s%.1f|"},
            {"RES_DRO_STOCKPILE_LIMIT", "LI%.1f%s%.1f|"},
            {"IC_DRO", "I%d/%d/%d|"},
            {"ROL_IC_MINISTER", "MI%.1f,%.1f|"},
            {"ROL_IC_DISSENT", "DI%.1f,%.1f|"},
            {"ROL_IC_POLICY", "PO%.1f,%.1f|"},
            {"ROL_IC_TECH", "TE%.1f,%.1f|"},
            {"ROL_IC_DIFF", "DF%.1f,%.1f|"},
            {"ROL_IC_WARTIME", "WA%.1f,%.1f|"},
            {"ROL_IC_PEACETIME", "PE%.1f,%.1f|"},
            {"ROL_IC_IS_PUPPET", "PP%.1f,%.1f|"},
            {"ROL_IC_RESOURCE", "RE%.1f,%.1f|"},
            {"ROL_FREE_IC", "FR%.1f|"},
            {"ROL_IC_SUM", "SUM%d|"},
            {"TC_DRO", "TC%.2f/%d/%d|"},
            {"ROL_TC_TECHMOD", "TM%.1f|"},
            {"ROL_TC_MINMOD", "MM%.1f|"},
            {"ROL_TC_SUPPLY", "SU%.1f|"},
            {"ROL_TC_OCCUPIED", "OC%.1f|"},
            {"ROL_TC_UNDEP", "UD%.1f|"},
            {"ROL_TC_PARTISANS", "PA%.1f|"},
            {"ROL_TC_BASES", "BA%.1f|"},
            {"ROL_TC_DEVS", "DV%.1f|"},
            {"ROL_TC_EFF", "EF%.1f|"},
            {"DAILY_DISSENT", "DD%.3f|"},
        };
        for (const auto& t : texts)
            SetBreakdownText(t[0], t[1]);
        // The off-map amounts are set to zero so that no OFF line and no hidden share of the D
        // total appears unless a case asks for it.
        c = Make(1);
        for (int g = 0; g < kResourceCount; ++g)
            c->free_resources.SetResource(g, 0.0f);
    }
    void TearDown() override
    {
        GameConstants = savedConstants;
        StartupPeriodFlag = savedStartup;
        GlobalData.misc.economy[0] = savedEconomy0;
        qvtest::CountryFixture::TearDown();
    }
    /** The switch as the constants' derivation sets it: on unless the value is -1. */
    static void SetLimitSwitch(int position, float value)
    {
        // The value and its flag are set together because they can disagree with what the text
        // shows: a value of 0 sets the flag to 1, yet the over-limit line stays hidden.
        GameConstants.economy.value[position] = value;
        GameConstants.economy.on[position] = value != -1.0f ? 1 : 0;
    }
    // Expected numbers go through the same printf rounding as the format under test. snprintf cuts
    // at 64 bytes and still terminates the string.
    static std::string Num(const char* format, double v)
    {
        char out[64];
        std::snprintf(out, sizeof out, format, v);
        return out;
    }

    // Assigned again by each SetUp, which the case loop also calls, so it points at a different
    // setup from one case to the next.
    CCountry* c = nullptr;
    CGameConstants savedConstants;
    bool savedStartup = false;
    float savedEconomy0 = 0.0f;
};

TEST_F(BreakdownTextsTest, ResourceLinesInOrderWithTheirSigns)
{
    struct Case {
        const char* what;
        int32_t good;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // they receive the country only after it has been made.
        void (*prepare)(CCountry&);
        float limit54, limit55;
        // Goes into StartupPeriodFlag, which brings the block of stockpile levels into the text.
        bool levels;
        // The heading literal is split after \xA7 because a hex escape takes in following hex
        // digits, and B is one of them. Written together, the two would form a single escape too
        // large for a char.
        const char* expected;
    };
    const Case cases[] = {
        {"oil without flows", kResourceOil, [](CCountry&) {}, -1, -1, false, "D0.0|"},
        {"money without flows", kResourceMoney, [](CCountry& k) { k.money_on_tech = 2.0f; }, -1, -1, false,
         "D-2.0|\nT-2.0|\nS-0.0|"},
        {"energy: expenses negated, the master's part positive", kResourceEnergy,
         [](CCountry& k) {
             // The total adds up as 10 - 3 - 2 - 1 - 4 - 5 - 1 = -6. The master's part lowers the
             // total although its own line shows it as a positive 4. The off-map loss counts too
             // and starts a new line, followed by the usage.
             k.SetLine(CCountry::kLineProduction, kResourceEnergy, 10.0f);
             k.SetLine(CCountry::kLineConverted, kResourceEnergy, -3.0f);
             k.SetLine(CCountry::kLineTradeOut, kResourceEnergy, 2.0f);
             k.SetLine(CCountry::kLineConvoyOut, kResourceEnergy, 1.0f);
             k.SetLine(CCountry::kLineToMaster, kResourceEnergy, -4.0f);
             k.daily_expense[0] = 5.0f;
             k.free_resources.SetResource(kResourceEnergy, -1.0f);
         },
         -1, -1, false, "D-6.0|P10.0|CV-3.0|TO-2.0|CO-1.0|M4.0|\nOFF-1.0|U-5.0|"},
        {"oil: incoming flows and usage", kResourceOil,
         [](CCountry& k) {
             // The total is 1 + 2 + 3 + 5 - 6 - 0.5 = 4.5. The 4 that went to the depots has its
             // own line but is left out of the total.
             k.SetLine(CCountry::kLineConvoyIn, kResourceOil, 1.0f);
             k.SetLine(CCountry::kLineConvoyedFromPuppets, kResourceOil, 2.0f);
             k.SetLine(CCountry::kLineFromPuppets, kResourceOil, 3.0f);
             k.SetLine(CCountry::kLinePuppetToDepots, kResourceOil, 4.0f);
             k.SetLine(CCountry::kLineTradeIn, kResourceOil, 5.0f);
             k.oil_usage = 6.0f;
             k.oil_allied_usage = 0.5f;
         },
         -1, -1, false, "D4.5|CI1.0|CP2.0|PU3.0|PD4.0|TI5.0|U-6.0|AU-0.5|"},
        {"both switches -1: no over-limit line", kResourceMetal,
         [](CCountry& k) { k.SetLine(CCountry::kLineOverLimitLoss, kResourceMetal, 2.0f); }, -1, -1, false, "D-2.0|"},
        {"switch 0 counts as off", kResourceMetal,
         [](CCountry& k) { k.SetLine(CCountry::kLineOverLimitLoss, kResourceMetal, 2.0f); }, 0, -1, false, "D-2.0|"},
        {"the industry switch on", kResourceMetal,
         [](CCountry& k) { k.SetLine(CCountry::kLineOverLimitLoss, kResourceMetal, 2.0f); }, 1, -1, false,
         "D-2.0|L-2.0|"},
        {"oil reads the other switch", kResourceOil,
         [](CCountry& k) { k.SetLine(CCountry::kLineOverLimitLoss, kResourceOil, 2.0f); }, 1, -1, false, "D-2.0|"},
        {"levels with the limit", kResourceMetal,
         [](CCountry& k) {
             // The second number is the stock minus the level: 50 - 80 = -30, 50 - 40 = +10 and 50
             // - 100 = -50.
             k.stockpile[kResourceMetal] = 50.0f;
             k.SetLine(CCountry::kLineCriticalStockpile, kResourceMetal, 80.0f);
             k.SetLine(CCountry::kLineDesiredStockpile, kResourceMetal, 40.0f);
             k.SetLine(CCountry::kLineStockpileLimit, kResourceMetal, 100.0f);
         },
         1, -1, true, "D0.0|\n\xA7" "BLevels\xA7\xA7\nCR80.0-30.0|DE40.0+10.0|LI100.0-50.0|"},
        {"levels without the limit", kResourceSupplies,
         [](CCountry& k) {
             // Stock equal to the level counts as +0.0, and a desired level of 0 still gets its
             // line. The limit of 100 is not shown, because supplies do not follow switch 54.
             k.stockpile[kResourceSupplies] = 10.0f;
             k.SetLine(CCountry::kLineCriticalStockpile, kResourceSupplies, 10.0f);
             k.SetLine(CCountry::kLineStockpileLimit, kResourceSupplies, 100.0f);
         },
         1, -1, true, "D0.0|\n\xA7" "BLevels\xA7\xA7\nCR10.0+0.0|DE0.0+10.0|"},
        {"money shows no levels", kResourceMoney, [](CCountry&) {}, 1, 1, true, "D0.0|\nT-0.0|\nS-0.0|"},
        {"no such good", 6, [](CCountry&) {}, -1, -1, false, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The flows set by one case would add to the next case's totals, so the fixture is rebuilt
        // each time. TearDown comes first because SetUp saves the globals again. The last SetUp is
        // matched by the framework's own TearDown.
        TearDown();
        SetUp();
        // The switches and the flag are set after SetUp, which would otherwise put them back to
        // off.
        SetLimitSwitch(54, k.limit54);
        SetLimitSwitch(55, k.limit55);
        StartupPeriodFlag = k.levels;
        k.prepare(*c);
        // The std::string on one side makes this compare characters. Two plain char pointers would
        // be compared by address.
        EXPECT_EQ(std::string(k.expected), c->GetResourceBreakdownText(k.good));
    }
}

TEST_F(BreakdownTextsTest, AMismatchedConversionIsWrittenAsItStands)
{
    // The line supplies a floating-point number, so %d has the wrong type and %s has no argument.
    // printf has no defined result for that; the text must come out unformatted, and the lines
    // after it must still be added.
    SetBreakdownText("RES_DRO", "D%d|%s|");
    c->SetLine(CCountry::kLineProduction, kResourceOil, 3.0f);
    EXPECT_EQ("D%d|%s|P3.0|", std::string(c->GetResourceBreakdownText(kResourceOil)));
}

TEST_F(BreakdownTextsTest, ICLines)
{
    c->ic = 40;
    c->base_ic = 40.0f;
    c->province_ic_sum = 50.0f;
    // The first number is asked of the country, so this test checks only how it is printed. The
    // other two come from ic and base_ic, both 40 here.
    const std::string drop = "I" + std::to_string(c->GetAvailableIC()) + "/40/40|";
    EXPECT_EQ(drop, c->GetICBreakdownText());  // no modifiers: the first line alone

    // A modifier's percentage is taken of the provinces' sum of 50, not of the IC of 40: 5 / 50 is
    // 10 %, -2.5 / 50 is -5 % and -10 / 50 is -20 %.
    c->ic_breakdown[CCountry::kICMinister] = 5.0f;
    c->ic_breakdown[CCountry::kICPeacetime] = -2.5f;
    c->ic_breakdown[CCountry::kICWartime] = 9.0f;  // not at war: not shown
    c->ic_breakdown[CCountry::kICPuppet] = 1.0f;   // no master: not shown
    c->ic_breakdown[CCountry::kICResource] = -10.0f;
    // SUM repeats the final IC of 40. It does not add up the printed modifiers, which come to
    // -7.5.
    EXPECT_EQ(drop + "MI5.0,10.0|PE-2.5,-5.0|RE-10.0,-20.0|SUM40|", std::string(c->GetICBreakdownText()));

    // A free IC alone brings the sum; the puppet line needs a master.
    for (float& b : c->ic_breakdown)
        b = 0.0f;
    // Free IC is printed as an amount without a percentage.
    c->ic_breakdown[CCountry::kICFree] = 3.0f;
    c->ic_breakdown[CCountry::kICPuppet] = 1.0f;
    c->diplomacy->puppet_master = 2;
    EXPECT_EQ(drop + "PP1.0,2.0|FR3.0|SUM40|", std::string(c->GetICBreakdownText()));
    c->diplomacy->puppet_master = 0;

    // No provinces' IC: every share is 0 %, never a division by zero.
    for (float& b : c->ic_breakdown)
        b = 0.0f;
    // With a sum of 0 the dissent share would be -4 / 0, which is infinite in floating point. The
    // text must give 0.0 instead.
    c->province_ic_sum = 0.0f;
    c->ic_breakdown[CCountry::kICDissent] = -4.0f;
    // Off-map IC uses the same RES_OFFMAP text as the resources and stands directly after the
    // first line, before the modifiers.
    c->offmap_ic = 2.0f;
    const std::string text = c->GetICBreakdownText();
    EXPECT_EQ(drop + "OFF2.0|DI-4.0,0.0|SUM40|", text);
    // The comparison above already covers these two searches; they make the cause plain when a
    // share turns out not to be finite.
    EXPECT_EQ(std::string::npos, text.find("nan"));
    EXPECT_EQ(std::string::npos, text.find("inf"));
}

TEST_F(BreakdownTextsTest, TransportAndDissentAndTheirOwnTexts)
{
    // This constant is the first number in the transport line, printed with two decimals.
    GlobalData.misc.economy[0] = 0.5f;
    c->transport_load = 30;
    c->transport_capacity = 80;
    // Both factors are shown as their distance from 1 in percent: 1.25 gives TM25.0 and 0.9 gives
    // MM-10.0.
    c->tc_mod = 1.25f;
    c->tc_minister_factor = 0.9f;
    for (float& part : c->tc_breakdown)
        part = 0.0f;
    // The load of the units appears under the ROL_TC_SUPPLY text, hence SU20.0 in the expected
    // line.
    c->tc_breakdown[CCountry::kLoadUnits] = 20.0f;
    c->tc_breakdown[CCountry::kLoadPartisans] = 4.0f;
    c->tc_breakdown[CCountry::kLoadBases] = -1.0f;  // not above 0: not shown
    // The efficiency is read from the country and scaled to percent, so the test does not repeat
    // its formula.
    const std::string efficiency = Num("EF%.1f|", c->GetTransportEfficiency(0) * 100.0);
    // The raw pointer is kept on purpose: it is read again after the dissent text has been built,
    // to show that the two do not share a buffer.
    const char* tc = c->GetTransportCapacityBreakdownText();
    EXPECT_EQ("TC0.50/30/80|TM25.0|MM-10.0|SU20.0|PA4.0|" + efficiency, std::string(tc));

    const std::string dissent = Num("DD%.3f|", double(c->GetDissentChangeForShare(c->consumer)));
    EXPECT_EQ(dissent, c->GetDailyDissentText());

    // Each kind keeps its own text; the next build of a kind overwrites it.
    EXPECT_EQ("TC0.50/30/80|TM25.0|MM-10.0|SU20.0|PA4.0|" + efficiency, std::string(tc));
    const char* first = c->GetResourceBreakdownText(kResourceOil);
    c->SetLine(CCountry::kLineProduction, kResourceOil, 1.0f);
    const char* second = c->GetResourceBreakdownText(kResourceOil);
    // Two char pointers compare by address here, so this proves that both calls return the same
    // buffer. A caller that needs the earlier text must copy it before asking for the next one.
    EXPECT_EQ(first, second);
    EXPECT_EQ("D1.0|P1.0|", std::string(second));
}

}  // namespace
