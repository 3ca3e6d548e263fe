// The texts of the ledger's pages of the world: titles, column headers and the goods balance's rows
// (rows of config\new_text.csv).
#include <string>
#include <utility>
#include <vector>

std::vector<std::pair<const char*, const char*>> LedgerPageTextRows()
{
    return {
        {"EYRCOUNTRY", "Country"},
        {"EYR_WHO", "Country"},
        {"EYR_VP_HELD", "Held"},
        {"EYR_VP_OFF", "Events"},
        {"EYR_VP_TOTAL", "Total"},
        {"EYR_V_PROV", "Province"},
        {"EYR_V_VALUE", "Points"},
        {"EYR_NEUTRAL", "Neutral"},
        {"EYR_T_PROVINCE", "Province"},
        {"EYR_T_ENERGY", "Energy"},
        {"EYR_T_METAL", "Metal"},
        {"EYR_T_RARE_MATERIALS", "Rare"},
        {"EYR_T_OIL", "Oil"},
        {"EYR_T_MANPOWER", "MP"},
        {"PRODIW_LF", "LF"},
        {"PRODIW_CF", "CF"},
        {"PRODIW_IN", "Infra"},
        {"EYR_R_CATEGORY", "Category"},
        {"EYR_C_MONEY", "Money"},
        {"EYR_C_SUP", "Supplies"},
        {"EYR_RES_HP", "Home production"},
        {"EYR_RES_CH", "Convoyed home"},
        {"EYR_RES_CFP", "Convoyed from puppets"},
        {"EYR_RES_TA", "Traded away"},
        {"EYR_RES_TF", "Traded for"},
        {"EYR_RES_CO", "Converted"},
        {"EYR_RES_US", "Used by industry"},
        {"EYR_PUPPET", "From puppets"},
        {"EYR_OVERLORD", "To the overlord"},
        {"EYR_RES_UST", "Used by troops"},
        {"EYR_RES_USTA", "Used by allied troops"},
        {"EYR_RES_CNVOUT", "Convoyed away"},
        {"EYR_OVER_STOCKPILE_LIMIT_LOSS", "Lost over the stockpile limit"},
        {"EYR_C_FROM", "From"},
        {"EYR_C_TO", "To"},
        {"EYR_C_TRA", "Transports"},
        {"EYR_C_ESC", "Escorts"},
        {"EYR_C_ENERGY", "Energy"},
        {"EYR_C_METAL", "Metal"},
        {"EYR_C_RARE_MATERIALS", "Rare"},
        {"EYR_C_OIL", "Oil"},
        {"EYRANAME", "Name"},
        {"EYRTYPE", "Type"},
        {"EYRSUNKNAME", "Sunk by"},
        {"EYRBOMBERSFROM", "Bombers from"},
        {"EYR_NUKER", "Struck by"},
        {"EYR_NUKED", "Struck"},
        {"EYR_NUKE_DATE", "Date"},
        {"EYR_RESULT", "Result"},
        {"EYR_ROLE", "Role"},
        {"EYR_PROVINCE", "Place"},
        {"EYR_OURSIZE", "Ours"},
        {"EYR_THEIRSIZE", "Theirs"},
        {"EYR_STARTDATE", "Began"},
        {"EYR_ENDDATE", "Ended"},
        {"EYR_OURLOSSES", "Our losses"},
        {"EYR_THEIRLOSSES", "Their losses"},
        {"EYR_MOBILE", "Mobile"},
        {"EYR_ESCORTS", "Escorts"},
        {"EYR_BOMBERS", "Bombers"},
    };
}

std::string LedgerEyrBlock()
{
    // Submarines carry the navy's third column, which the list lacks: they count on no page.
    return "eyr = {\n\tarmy = \"EYR_INFANTRY\"\n\tarmy = \"EYR_MOBILE\"\n\tarmy = \"EYR_ARMOR\"\n"
           "\tnavy = \"EYR_SHIPS\"\n\tnavy = \"EYR_ESCORTS\"\n\tair = \"EYR_AIRCRAFT\"\n\tair = \"EYR_BOMBERS\"\n}\n";
}

std::string LedgerEyrColumn(const std::string& type)
{
    static const std::pair<const char*, int> kColumns[] = {
        {"infantry", 1},        {"cavalry", 1},          {"motorized", 2},       {"mechanized", 2},
        {"light_armor", 3},     {"armor", 3},            {"paratrooper", 1},     {"marine", 1},
        {"bergsjaeger", 1},     {"garrison", 1},         {"militia", 1},         {"multi_role", 1},
        {"interceptor", 1},     {"rocket_interceptor", 1}, {"strategic_bomber", 2}, {"tactical_bomber", 2},
        {"naval_bomber", 2},    {"cas", 2},              {"battleship", 1},      {"heavy_cruiser", 1},
        {"battlecruiser", 1},   {"carrier", 1},          {"escort_carrier", 1},  {"light_carrier", 1},
        {"light_cruiser", 2},   {"destroyer", 2},        {"submarine", 3},       {"nuclear_submarine", 3},
    };
    for (const auto& [name, column] : kColumns)
        if (type == name)
            return "\n\teyr = " + std::to_string(column);
    return "";
}

/** The ledger's share of the battles sample's global data: the three factions (U01 stays in none),
 *  a ship sunk by U00's bombers, two strikes on one province in one day, and losses of U06, a tag
 *  without a country in that world. */
std::string LedgerSampleGlobalData()
{
    return "\taxis = { participant = { U02 } }\n"
           "\tallies = { participant = { U00 } }\n"
           "\tcomintern = { participant = { U03 } }\n"
           "\tsunk = { id = { type = 4712 id = 2912 } name = \"Grey Escort\" type = destroyer country = U02 sunk_by_country = 165 }\n"
           "\tnuked = { country = U02 country = U00 province = 2 date = { year = 1936 month = january day = 0 hour = 3 } }\n"
           "\tnuked = { country = U02 country = U01 province = 2 date = { year = 1936 month = january day = 0 hour = 20 } }\n"
           "\tartillery = { U00 = 4 U06 = -4 }\n"
           "\tfighter = { U01 = -2 }\n";
}

/** The ledger's share of the battles sample's countries and provinces: points held in each faction
 *  and by a neutral, every building type in U00's province 6, away from the battles (the reactor at 0), and U01 giving U00
 *  military control. */
std::string LedgerSampleWorld()
{
    return "country = { tag = U01 control = U00 }\n"
           "province = { id = 7 points = 1 }\n"
           "province = { id = 8 points = 3 }\n"
           "province = { id = 10 points = 4 }\n"
           "province = { id = 6 anti_air = 2 coastalfort = 1 landfort = 2 radar_station = 1 rocket_test = 1 "
           "nuclear_reactor = 0 air_base = 2 }\n";
}
