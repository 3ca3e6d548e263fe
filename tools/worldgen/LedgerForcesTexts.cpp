// The headers and words of the ledger's force pages: the unit statistics, leaders, unit lists and
// the value tables. Short, as most columns are 40 pixels wide.
#include <utility>
#include <vector>

std::vector<std::pair<const char*, const char*>> LedgerForcesTextRows()
{
    return {
        // Unit statistics.
        {"EYRMODEL", "Model"},
        {"EYRBRIGADESHORT", "Brigade"},
        {"EYRSOFT", "Soft"},
        {"EYRHA", "HA"},
        {"EYRSA", "SA"},
        {"EYRAA", "AA"},
        {"EYRNA", "NA"},
        {"EYRSTR", "StA"},
        {"EYRDEF", "Def"},
        {"EYRTOU", "Tgh"},
        {"EYRAIRD", "AD"},
        {"EYRSEAD", "SeD"},
        {"EYRSD", "SuD"},
        {"EYRSUPP", "Sup"},
        {"EYRSPEED", "Spd"},
        {"EYRSUPPLY", "Sply"},
        {"EYRFUEL", "Fuel"},
        {"EYREXPS", "Exp"},
        {"EYRSEA", "Sea"},
        {"EYRSHO", "Shore"},
        {"EYRRANGE", "Range"},
        {"EYRSDC", "SDC"},
        {"EYRADC", "ADC"},
        {"EYRSUBDC", "SbDC"},
        {"EYRSUBA", "SbA"},
        {"EYRVIS", "Vis"},
        {"EYRFD", "Dist"},
        // The same three columns under the alternative defence rules.
        {"UIW_2_DEFENCE_SHORT", "Dfc"},
        {"UIW_2_TOUGHNESS_SHORT", "Tou"},
        {"UIW_2_AIRDEFENCE_SHORT", "ADf"},
        {"UIW_2_SEADEFENCE_SHORT", "SDf"},
        {"UIW_2_SURFACEDEFENCE_SHORT", "GDf"},
        // Leaders.
        {"EYRLNAME", "Name"},
        {"EYRLRANK", "Rank"},
        {"EYRLSKILL", "Skill"},
        {"EYRLEXP", "Next"},
        {"EYRLCOMMISION", "Commands"},
        {"EYRLTRAITS", "Traits"},
        // Unit lists.
        {"EYRBRIGADE", "Brigade"},
        {"EYRCAG", "Air group"},
        {"EYRUNIT", "Unit"},
        {"EYRAPROV", "Province"},
        {"EYRASTR2", "Str"},
        {"EYRAORG2", "Org"},
        {"EYRUPGRADE", "Upgrade"},
        {"EYRMISSION", "Mission"},
        {"EYR_REDPLOYING_TO", "Moving to"},
        {"EYRUNDEPLOYED", "Not deployed"},
        // Value tables.
        {"EYR_ACTION", "Action"},
        {"EYR_ATTACK", "Attack"},
        {"EYR_DEFENCE", "Defence"},
        {"EYR_MOVE", "Movement"},
    };
}
