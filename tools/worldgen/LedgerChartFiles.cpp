// The texts of the ledger's upkeep pages: their titles, the four charts' titles and the slice names.
#include <utility>
#include <vector>

std::vector<std::pair<const char*, const char*>> LedgerChartTextRows()
{
    return {
        {"EYRMAINTANCE", "Upkeep of the forces"},
        {"EYRARMYMAINTANCE", "Upkeep of the army"},
        {"EYRNAVYMAINTANCE", "Upkeep of the navy"},
        {"EYRAIRMAINTANCE", "Upkeep of the air force"},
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
