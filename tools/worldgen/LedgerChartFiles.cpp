// The ledger's part of the sample: the texts of the upkeep pages' charts (their titles and slice names;
// the page titles come with the book's) and what the saved game holds for the upkeep and history pages.
#include <string>
#include <utility>
#include <vector>

std::vector<std::pair<const char*, const char*>> LedgerChartTextRows()
{
    return {
        {"EYRNUMDIV", "Divisions"},
        {"EYRSUPPLYCOST", "Supplies a day"},
        {"EYROILCOST", "Oil a day"},
        {"EYRREINFCOST", "Manpower at full strength"},
        {"EYR_INF", "Infantry"},
        {"EYR_CAV", "Cavalry"},
        {"EYR_MOT", "Motorised"},
        {"EYR_MEC", "Mechanised"},
        {"EYR_LARM", "Light armour"},
        {"EYR_ARM", "Armour"},
        {"EYR_PAR", "Paratroopers"},
        {"EYR_MAR", "Marines"},
        {"EYR_BER", "Mountain troops"},
        {"EYR_GAR", "Garrison"},
        {"EYR_HQ", "Headquarters"},
        {"EYR_MIL", "Militia"},
        {"EYR_BAT", "Battleships"},
        {"EYR_LCRU", "Light cruisers"},
        {"EYR_HCRU", "Heavy cruisers"},
        {"EYR_BCRU", "Battlecruisers"},
        {"EYR_DES", "Destroyers"},
        {"EYR_CAR", "Carriers"},
        {"EYR_ECAR", "Escort carriers"},
        {"EYR_SUB", "Submarines"},
        {"EYR_NSUB", "Nuclear submarines"},
        {"EYR_TRA", "Transports"},
        {"EYR_MUL", "Multi-role"},
        {"EYR_INT", "Interceptors"},
        {"EYR_STR", "Strategic bombers"},
        {"EYR_TAC", "Tactical bombers"},
        {"EYR_NAV", "Naval bombers"},
        {"EYR_CAS", "Close support"},
        {"EYR_FBO", "Flying bombs"},
        {"EYR_ROC", "Rockets"},
    };
}

/** What the sample's saved game adds for the ledger: U00's force pool with a dormant division, a lone
 *  brigade and an air wing, a light carrier at sea, and the ledger's block with a history line that
 *  once held double quotes (saved as single ones) and an older ledger's air graphs. */
std::string LedgerSavedGameBlocks()
{
    return "country = {\n"
           "\ttag = U00\n"
           "\tlanddivision = { id = { type = 4712 id = 2951 } name = \"Sleeping Reserve Division\" type = infantry "
           "model = 0 dormant = yes }\n"
           "\tlanddivision = { id = { type = 4712 id = 2952 } name = \"Spare Engineers\" extra = engineer "
           "brigade_model = 0 }\n"
           "\tairdivision = { id = { type = 4712 id = 2953 } name = \"Reserve Fighter Wing\" type = interceptor "
           "model = 0 }\n"
           "\tnavalunit = { id = { type = 4712 id = 1951 } name = \"Baltic Carrier Group\" location = 3 base = 3 "
           "division = { id = { type = 4712 id = 2954 } name = \"1st Light Carrier\" type = light_carrier model = 0 } }\n"
           "}\n"
           "eyr = {\n"
           "\thistory = {\n"
           "\t\tname = \"1936-01-01: Valdmark's government takes office.\"\n"
           "\t\tname = \"1936-01-01: The king says 'not one step back'.\"\n"
           "\t}\n"
           "\tair = { U00 = { 1 2, 3 } U01 = { 4 } }\n"
           "}\n";
}
