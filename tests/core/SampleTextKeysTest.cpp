// The sample's texts give every key the game looks up by a name fixed in its code, so no screen
// shows the missing-text marker, and each text takes exactly the arguments its site formats into
// it (a missing one would print as it stands, an extra one would never show).
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "country/BaseVictoryPoints.h"
#include "core/Format.h"
#include "core/ScriptKeywords.h"
#include "core/TextDB.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "frontend/TutorialChaptersScreen.h"
#include "support/SampleTexts.h"
#include "ui/SidebarWindow.h"
#include "units/Development.h"
#include "units/Equipment.h"
#include "units/Leader.h"
#include "units/Mission.h"
#include "units/MissionTexts.h"
#include "units/UnitTypeTokens.h"

namespace {

// A key and what its site passes: 's' a text, 'd' an integer, 'f' a double; "" shown as it stands.
struct KeyUse {
    const char* key;
    const char* args;
};

// Keys named whole at their sites.
constexpr KeyUse kFixedKeys[] = {
    // Units: attachments, production series, convoys, naval attrition, supply, the leader's tooltip.
    {"ATTACHTHIS", ""}, {"ATTACHTOTHIS", ""}, {"NOPOSSBRIGADE", ""}, {"NEXTPART", "s"}, {"SERIESFINISHED", "s"},
    {"CURR_GEARINGBONUS", "ff"}, {"CIW_TRANSPORTS", ""}, {"CIW_ESCORTS", ""}, {"NU_ATTRITION_I7", ""},
    {"NU_ATTRITION_I8", ""}, {"NU_ATTRITION_I0", ""}, {"NU_ATTRITION_I5", "d"}, {"NU_ATTRITION_D", ""},
    {"ESE_SUPPLY_EFFICIENCY", "f"}, {"ESE_INFRA", "f"}, {"ESE_OFFENSIVE", "f"}, {"ESE_LW", "f"}, {"ESE_HQ", "f"},
    {"ESE_TOTAL_BASE", "ff"}, {"ESE_TOTAL_OFFENSIVE_BONUS", "f"}, {"ESE_TOTAL_LOGISTIC_WIZARD_BONUS", "f"},
    {"ESE_TOTAL_HQ_BONUS", "f"}, {"CANCOMMAND", "d"}, {"CANCOMMANDN", "d"}, {"CANCOMMANDA", "d"},
    {"LEADER_SKILL", "d"}, {"LEADER_EXP", "f"}, {"LEADER_RETIREMENT", "d"}, {"GENERAL", ""}, {"ADMIRAL", ""},
    {"COMMANDER", ""},
    // The mission panel and the composition seen through the fog.
    {"MISSION_RETREAT", ""}, {"MISSION_DEFEND", ""}, {"MISSION_MOVE", ""}, {"HAVE_NO_MISSION", ""},
    {"MISSION_TARGET", "s"}, {"MISSION_ALL", ""}, {"MISSION_NIGHTS", ""}, {"MISSION_DAYS", ""},
    {"MISSION_UNTIL_DEATH", ""}, {"MISSION_PERC", "f"}, {"MISSION_PERC_2", "ff"}, {"MISSION_NO_RETURN", ""},
    {"MISSION_RETURN", "s"}, {"MISSION_ATT_CONVOYS", ""}, {"MISSION_DISENGAGE_FROM_COMBAT", ""},
    {"MISSION_PERC_PD", "sf"}, {"MISSION_STARTED", ""}, {"MISSION_STARTAT", "s"}, {"MISSION_ENDAT", "s"},
    {"MISSION_SUBTASK", "s"}, {"UIW_ETA", "s"}, {"MISSION_BADWEATHER", ""}, {"T_CAPITAL_SHIP", ""},
    {"T_CAPITAL_SHIPS", ""}, {"T_SQUADRON", ""}, {"T_SQUADRONS", ""}, {"T_AIR_DIVISION", ""},
    {"T_AIR_DIVISIONS", ""}, {"T_AIR_WING", ""}, {"T_AIR_WINGS", ""}, {"T_ARMY_CORPS", ""}, {"T_DIVISION", ""},
    {"T_DIVISIONS", ""}, {"T_BOMBER", ""}, {"NAME_FIGHTER", ""}, {"CORE_SCREENS", "dd"},
    // Ownership losses: a header, then one line per equipment kind.
    {"LOSSES_TAKEN_HEADER", ""}, {"LOSSES_TAKEN_LINE", "sd"}, {"LOSSES_NEUTRAL_HEADER", ""},
    {"LOSSES_NEUTRAL_LINE", "sd"}, {"LOSSES_INFLICTED_HEADER", ""}, {"LOSSES_INFLICTED_LINE", "sd"},
    // Battle losses by report style.
    {"COMBAT_LOSSES_HEADER_STYLE_0", ""}, {"COMBAT_LOSSES_TEXT_STYLE_0", "sdd"},
    {"COMBAT_LOSSES_INFLICTED_STYLE_1", ""}, {"COMBAT_LOSSES_TAKEN_STYLE_1", ""},
    {"COMBAT_LOSSES_HEADER_STYLE_2", ""}, {"COMBAT_LOSSES_TEXT_STYLE_2", "sdd"},
    // Equipment lists by style: the counts grow with the style.
    {"EQUIPMENT_LIST_HEADER_STYLE_0", ""}, {"EQUIPMENT_LIST_TEXT_STYLE_0", "sd"},
    {"EQUIPMENT_LIST_HEADER_STYLE_1", ""}, {"EQUIPMENT_LIST_TEXT_STYLE_1", "sdd"},
    {"EQUIPMENT_LIST_HEADER_STYLE_2", ""}, {"EQUIPMENT_LIST_TEXT_STYLE_2", "sddd"},
    // The province tooltip: attrition and partisans.
    {"ATTR_CLIMATE", "f"}, {"ATTR_JUNGLE", "f"}, {"ATTR_WINTER", "f"}, {"ATTR_WINTER_L", "f"}, {"ATTR_LOGIST", "f"},
    {"ATTR_FRIEND", "f"}, {"ATTR_FUEL", "f"}, {"ATTR_TECH", "f"}, {"ATTR_MOD", "f"}, {"PARTISAN_EXPL", "dd"},
    // Minister personalities' effects: the judgement word comes before the value.
    {"TECH_NAVAL_NAME", ""}, {"TECH_AIRCRAFT_NAME", ""}, {"TECH_INDUSTRY_NAME", ""}, {"TECH_LD_NAME", ""},
    {"TECH_SW_NAME", ""}, {"TECH_ND_NAME", ""}, {"TECH_AD_NAME", ""}, {"TECH_INFANTRY_NAME", ""},
    {"TECH_ARMOR_NAME", ""}, {"T_IC", ""}, {"SUPPLY_IRO", ""}, {"PRODUCTION_REINFORCEMENT", ""},
    {"PRODUCTION_UPGRADE", ""}, {"MIN_PROVINCE_CONSTRUCTIONS", ""}, {"MIN_ALL_BRIGADES_STRING", ""},
    {"MIN_ALLIANCE_STRING", ""}, {"MIN_SPY_DAILY_MAINTENANCE", ""}, {"EPERSONALITY_BIGGER_COUNTRY", ""},
    {"EPERSONALITY_SAME_GOV", ""}, {"EPERSONALITY_OTHER_GOV", ""}, {"MIN_DIPLO_DICTATORSHIPS", ""},
    {"MIN_DIPLO_CLOSE_IDEOLOGY", ""}, {"MIN_DIPLO_HOME_COUNTRY", ""}, {"PRODUCTION_IRO", ""},
    {"MIN_RESEARCH_COST_ALL", "sf"}, {"MIN_RESEARCH_TIME_ONE", "ssf"}, {"MIN_RESEARCH_COST_ONE", "ssf"},
    {"MIN_RESOURCE_ALL", "sf"}, {"MIN_FOREIGN_IC", "sf"}, {"MIN_CONSTRUCTION_TIME_AND_COST", "ssf"},
    {"MIN_CONSTRUCTION_TIME", "ssf"}, {"MIN_MORALE_BONUS", "ssf"}, {"MIN_LAND_UNIT_SPEED", "sf"},
    {"MIN_DIPLO_COST_ALL", "sf"}, {"MIN_SPY_ALL_AGAINST_US", "ssf"}, {"MIN_SPY_STEAL_BLUEPRINT_US", "ssf"},
    {"MIN_SPY_MINISTER_ASSASSINATION_US", "ssf"}, {"MIN_SPY_SMEAR_CAMPAIGN_US", "ssf"}, {"MIN_SPY_COUP_US", "ssf"},
    {"MIN_SPY_SABOTAGE_INDUSTRY_US", "ssf"}, {"MIN_SPY_NUCLEAR_SABOTAGE_US", "ssf"},
    {"MIN_SPY_FUND_PARTISANS_US", "ssf"}, {"MIN_SPY_MASSMEDIA_US", "ssf"}, {"MIN_SPY_DISRUPT_TECHTEAM_US", "ssf"},
    {"MIN_SPY_SINGLE", "sssf"}, {"MIN_SPY_INTELLIGENCE_REPORTS", "sf"}, {"MIN_SPY_INTELLIGENCE_REPORT", "ssf"},
    {"MIN_SPY_COST_HOME_ALL", "sf"}, {"MIN_SPY_FOREIGN_INTELLIGENCE", "sf"}, {"MIN_SPY_COUNTER_INTELLIGENCE", "sf"},
    {"MIN_SPY_INTELLIGENCE", "sf"}, {"MIN_LEADER_SKILL_EFF", "sf"}, {"MIN_TC_BONUS", "sf"},
    {"MIN_UNITS_DETECTION", "sf"}, {"MIN_NAVAL_DETECTION", "sf"}, {"MIN_CONVOY_DETECTION", "sf"},
    {"MIN_WAR_BELLIGERENCE", "sf"}, {"MIN_DOW_BELLIGERENCE", "sf"}, {"MIN_NATIONAL_MP_GROWTH", "sf"},
    {"MIN_FOREIGN_MP_USE", "sf"}, {"MIN_SUPPLY_CONSUMPTION", "sf"},
    // Event conditions that are not a trigger's two forms, and the names they stand in for.
    {"TC_AND", ""}, {"TC_OR", ""}, {"TC_MAJOR", ""}, {"TC_NOT_MAJOR", ""}, {"TC_US", ""}, {"TC_HOSTILE", ""},
    {"TC_FRIENDLY", ""}, {"MIN", ""}, {"TC_NUKED_PROVINCE", "s"}, {"TC_NUKED_AGAINST", "s"},
    {"TC_ALLIANCE_LEADER_ANY", ""}, {"TC_ALLIANCE_LEADER_MINOR", ""}, {"TC_AUTOTRADE_OPTIONS", "sss"},
    {"AUTO_TRADE_STOCKPILE", ""}, {"AUTO_TRADE_IMPORT", ""}, {"AUTO_TRADE_EXPORT", ""}, {"OIL", ""},
    {"ENERGY", ""}, {"METAL", ""}, {"RARE_MATERIALS", ""}, {"MONEY", ""}, {"SUPPLIES", ""}, {"ALIGN_C", ""},
    {"ALIGN_D", ""}, {"ALIGN_F", ""},
    // The screen, sound and war declaration.
    {"WAITING_FOR_PLAYERS", ""}, {"ERROR_SOUND_NAME", ""}, {"ERROR_SOUND_DESC", ""},
};

// Keys the code numbers: a stem with "%d", the first and the last number it builds.
struct StemUse {
    const char* format;
    int32_t first;
    int32_t last;
    const char* args;
};
constexpr StemUse kNumberedKeys[] = {
    // A war declared on us: the outburst is passed whole as an argument of the box, never a format.
    {"MESS_BADWORDS%d", 1, 4, ""},
    {"MESS_MASTERCALL%d", 1, 6, ""},
    {"GAMESPEED%d", 0, 7, ""},
    {"RCDM_CASUALTIES_REP_STYLE_%d", 0, 2, ""},
    {"RCDM_EQUIPMENT_REP_STYLE_%d", 0, 2, ""},
    {"EQUIPMENT_LIST_HEADER_STYLE_%d", 0, 2, ""},
    {"POLICYDESC_%d", 0, 6, ""},
    {"FETUTORIAL_%d", 1, CTutorialChaptersScreen::kButtonCount, ""},
};

// Triggers' keys: each is looked up as "TC_" + key and, negated or failing, "TCNOT_" + key.
constexpr KeyUse kTriggerKeys[] = {
    {"LEADER_EXISTS", "s"}, {"MINISTER_EXISTS", "s"}, {"HEAD_OF_STATE", "s"}, {"HEAD_OF_GOV", "s"},
    {"IN_CABINET", "ss"}, {"FLAG", "ss"}, {"LOCAL_FLAG", "ss"}, {"EVENT_OCCURRED", "s"},
    {"EVENT_OCCURRED_DAYS", "sd"}, {"RANDOM_CHANCE", "d"}, {"LOST_VP", "ds"}, {"LOST_NATIONAL", "ds"},
    {"LOST_IC", "ds"}, {"TECH_KNOWN", "s"}, {"OTHER_TECH_KNOWN", "ss"}, {"TECH_ACTIVE", "s"}, {"DIVISION", "ds"},
    {"OTHER_DIVISION", "sds"}, {"DISSENT", "d"}, {"MANPOWER", "d"}, {"YEAR", "d"}, {"DAY", "d"}, {"MONTH", "d"},
    {"IDEOLOGY", "s"}, {"GOV_TYPE", "s"}, {"IS_PUPPET", "s"}, {"COUNTRY_EXISTS", "s"}, {"CONTINENT", "s"},
    {"COUNTRY_AT_WAR", "s"}, {"AT_WAR", ""}, {"OIL", "d"}, {"ENERGY", "d"}, {"METAL", "d"},
    {"RARE_MATERIALS", "d"}, {"MONEY", "d"}, {"SUPPLIES", "d"}, {"CONVOY_POOL", "d"}, {"ESCORT_POOL", "d"},
    {"DIFFICULTY", "s"}, {"VP", "d"}, {"VP_RANGE", "dd"}, {"ALLIES_VP", "d"}, {"AXIS_VP", "d"},
    {"COMINTERN_VP", "d"}, {"ARMY_SIZE", "d"}, {"NAVY_SIZE", "d"}, {"AIR_SIZE", "d"}, {"ALLIED", "ss"},
    {"WAR", "ss"}, {"ACCESS", "ss"}, {"NON_AGGRESSION", "ss"}, {"GUARANTEE", "ss"}, {"TRADE", "ss"},
    {"PUPPET", "ss"}, {"UNDER_ATTACK", "s"}, {"ATTACK", "s"}, {"INTEL_DIFF", "d"}, {"CONTROLLED", "ss"},
    {"OWNED", "ss"}, {"GARRISON_BY", "sds"}, {"GARRISON_NAV_BY", "sds"}, {"GARRISON", "ds"},
    {"GARRISON_NAV", "ds"}, {"ARMYPER_BY", "fs"}, {"AIRPER_BY", "fs"}, {"NAVALPER_BY", "fs"},
    {"DIVISION_EXISTS", "dd"}, {"DIVISION_EXISTS_2", "s"}, {"DIVISION_IN_PROV", "dds"},
    {"DIVISION_IN_PROV_2", "ss"}, {"LOSSES_TAKEN", "ssd"}, {"LOSSES_INFLICTED", "ssd"}, {"LOSSES_DIFF", "ssd"},
    {"NUKES", "d"}, {"NUKE", "sdss"}, {"NUKED", "sds"}, {"IS_COUNTRY", "s"}, {"DOMESTIC", "sd"},
    {"CANCHANGEPOLICY", "sd"}, {"POLICY", "ssd"}, {"BELLIGERENCE_OF", "sd"}, {"BELLIGERENCE", "d"},
    {"RELATION", "sd"}, {"IN_ALLIANCE", "s"}, {"ALLIANCE_LEADER", "ss"}, {"EMBARGO", "ss"},
    {"MILITARY_CONTROL", "ss"}, {"RESEARCH_MOD", "f"}, {"TECH_TEAM", "d"}, {"CAPITAL", "ss"}, {"CORE", "ss"},
    {"CLAIM", "ss"}, {"AREA_OWN", "s"}, {"AREA_CONTROL", "s"}, {"REGION_OWN", "s"}, {"REGION_CONTROL", "s"},
    {"REVOLTRISK", "sf"}, {"PROVINCE_BUILDING", "ssf"}, {"COUNTRY_IC", "sd"}, {"COUNTRY_NUCLEAR_REACTORS", "sf"},
    {"COUNTRY_ROCKET", "sf"}, {"TRADE_PANIC", "s"},
};

/** "%%" pairs: the counter takes each for one entry, the formatter prints it as '%'. */
int32_t PercentSigns(const char* text)
{
    int32_t n = 0;
    for (const char* p = text; *p; ++p)
        if (p[0] == '%' && p[1] == '%') {
            ++n;
            ++p;
        }
    return n;
}

class SampleTextKeysTest : public qvtest::SampleTextsTest {
protected:
    /** The key has a text that formats with exactly the arguments of its site. */
    void ExpectFits(const std::string& key, const char* args) const
    {
        const char* text = TextDB.GetText(key.c_str());
        if (text == unknown) {
            ADD_FAILURE() << key << " has no text";
            return;
        }
        std::vector<FormatArg> given;
        for (const char* a = args; *a; ++a)
            given.push_back(*a == 's' ? formatdetail::Make("x") : *a == 'd' ? formatdetail::Make(1) : formatdetail::Make(1.5));
        char out[2048];
        EXPECT_EQ(FormatTextArgs(out, sizeof out, text, given.data(), static_cast<int>(given.size())), 0)
            << key << ": " << text;
        // The font reads a bare '%' as the start of a colour code: a percent sign meant to show is
        // escaped by a backslash, or followed by a space.
        for (const char* p = out; (p = std::strchr(p, '%')) != nullptr; ++p) {
            const bool escaped = p > out && p[-1] == '\\';
            const bool colour = std::isdigit(static_cast<unsigned char>(p[1])) &&
                                std::isdigit(static_cast<unsigned char>(p[2])) &&
                                std::isdigit(static_cast<unsigned char>(p[3]));
            EXPECT_TRUE(escaped || colour || p[1] == ' ') << key << " hides its percent sign: " << out;
        }
        const CPlaceholderCounts c = CountPlaceholders(text);
        EXPECT_EQ(c.total - PercentSigns(text), static_cast<int32_t>(std::strlen(args))) << key << ": " << text;
    }
    /** A text the code fetched itself: present (not the marker) and without placeholders. */
    void ExpectPlain(const char* text, const std::string& what) const
    {
        ASSERT_NE(text, nullptr) << what;
        EXPECT_NE(text, unknown) << what << " has no text";
        EXPECT_EQ(std::strchr(text, '%'), nullptr) << what << ": " << text;
    }
};

TEST_F(SampleTextKeysTest, FixedKeysHaveTextsThatFitTheirSites)
{
    for (const KeyUse& use : kFixedKeys)
        ExpectFits(use.key, use.args);
}

TEST_F(SampleTextKeysTest, NumberedKeysHaveTextsOverTheirRange)
{
    for (const StemUse& use : kNumberedKeys)
        for (int32_t n = use.first; n <= use.last; ++n) {
            char key[64];
            FormatText(key, sizeof key, use.format, n);
            ExpectFits(key, use.args);
        }
}

TEST_F(SampleTextKeysTest, EveryTriggerHasBothForms)
{
    for (const KeyUse& use : kTriggerKeys) {
        ExpectFits(std::string("TC_") + use.key, use.args);
        ExpectFits(std::string("TCNOT_") + use.key, use.args);
    }
}

TEST_F(SampleTextKeysTest, NamesTheCodeBuildsFromItsTablesAreGiven)
{
    for (int32_t kind = 0; kind < kEquipmentKinds; ++kind) {
        ExpectPlain(GetEquipmentName(kind), EquipmentNameKey(kind));
        ExpectPlain(GetEquipmentLedgerName(kind), EquipmentLedgerKey(kind));
    }
    for (int32_t category = 0; category < 3; ++category)
        for (int32_t rank = 0; rank < 4; ++rank)
            ExpectPlain(GetLeaderRankName(category, rank), "rank " + std::to_string(category) + "/" + std::to_string(rank));
    for (int32_t trait = 0; trait < kLeaderTraitCount; ++trait)
        ExpectPlain(GetLeaderTraitName(trait), "trait " + std::to_string(trait));
    for (int32_t kind = 0; kind < kMissionKindCount; ++kind)
        ExpectPlain(GetMissionKindName(kind), GetMissionKindKey(kind));
    // Kinds 1 to 33 explain themselves; a rebase has a naval and an air form.
    for (int32_t kind = 1; kind < kMissionKindCount; ++kind)
        ExpectPlain(GetMissionDescription(kind, false), std::string("description of ") + GetMissionKindKey(kind));
    ExpectPlain(GetMissionDescription(MISSION_REBASE, true), "naval rebase");
    for (int32_t building = 1; building <= 10; ++building)
        ExpectPlain(GetProvinceBuildingText(building), "building " + std::to_string(building));
    for (int32_t slot = 0; slot < kModifierSlots; ++slot)
        ExpectPlain(GetUnitModifierName(slot), "modifier " + std::to_string(slot));
    for (uint32_t category = 0; category <= kBaseVictoryPointCategories; ++category)
        ExpectPlain(CBaseVictoryPoints::GetCategoryName(category), "victory points " + std::to_string(category));
}

TEST_F(SampleTextKeysTest, EveryUnitTypeDescribesItselfInItsPicturesTooltips)
{
    // The type files name their texts by the type's keyword; the loader stores the text of the key,
    // or the key itself when the table lacks it.
    std::filesystem::copy(std::filesystem::path(QV_DATA_DIR) / "db", "db", std::filesystem::copy_options::recursive);
    GlobalData.LoadUnitDatabase();
    auto keyOf = [](const char* prefix, int32_t token) {
        std::string key = prefix;
        for (const char* p = GetTokenText(token); *p; ++p)
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        return key;
    };
    // The short text heads the picture's tooltip, the model's line below it; the long one joins
    // the tooltip once the mouse rests and is wrapped there.
    auto expectDescribed = [&](const char* shortDesc, const char* desc, const std::string& shortKey,
                               const std::string& descKey) {
        ExpectPlain(shortDesc, shortKey);
        ExpectPlain(desc, descKey);
        if (!shortDesc || !desc)
            return;
        EXPECT_STREQ(shortDesc, TextDB.GetText(shortKey.c_str())) << shortKey << " is not in the text table";
        EXPECT_STREQ(desc, TextDB.GetText(descKey.c_str())) << descKey << " is not in the text table";
        EXPECT_EQ(std::strpbrk(shortDesc, "\n\xA7"), nullptr) << shortKey << ": " << shortDesc;
        EXPECT_EQ(std::strpbrk(desc, "\n\xA7"), nullptr) << descKey << ": " << desc;
        EXPECT_GT(std::strlen(desc), std::strlen(shortDesc)) << descKey << ": " << desc;
        EXPECT_EQ(desc[std::strlen(desc) - 1], '.') << descKey << ": " << desc;
    };
    ASSERT_GT(DivisionTypeCount, 30);
    for (int32_t t = 0; t < DivisionTypeCount; ++t)
        expectDescribed(GetDivisionTypeShortDesc(t), GetDivisionTypeDesc(t),
                        keyOf("SHORT_DESC_", DivisionTypeToken(uint32_t(t))), keyOf("DESC_", DivisionTypeToken(uint32_t(t))));
    // Brigade type 0 is the empty slot: no tooltip shows it.
    ASSERT_GT(BrigadeTypeCount, 30);
    for (int32_t b = 1; b < BrigadeTypeCount; ++b)
        expectDescribed(GetBrigadeTypeShortDesc(b), GetBrigadeTypeDesc(b),
                        keyOf("BRIG_SHORT_DESC_", BrigadeTypeToken(uint32_t(b))),
                        keyOf("BRIG_DESC_", BrigadeTypeToken(uint32_t(b))));
    GlobalData.FreeUnitDatabase();
}

TEST_F(SampleTextKeysTest, SpyEstimateTextsTakeTheReportsValuesInEveryBand)
{
    // Eleven kinds in the enum's order, four bands: below 5, 5 to 7, 8 and 9, 10 and above. The
    // report hands each its numbers; the stocks are seven of number, suffix and name.
    const char* const kArgs[11] = {"d", "d", "d", "d", "s", "d", "d", "ddd", "d", "dd",
                                   "dssdssdssdssdssdssdss"};
    for (int32_t kind = 0; kind <= static_cast<int32_t>(SpyEstimate::Resources); ++kind)
        for (int32_t level : {0, 5, 8, 10}) {
            char key[64];
            ExpectFits(CSidebarWindow::SpyEstimateKey(static_cast<SpyEstimate>(kind), level, key, sizeof key),
                       kArgs[kind]);
        }
}

}  // namespace
