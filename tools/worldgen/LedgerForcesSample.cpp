// What the ledger's force pages find in scenarios\sample_battles.kvg beyond the world's own forces
// (an army aboard a fleet, brigades of model 0, divisions without a brigade, and U01's corps general
// who starts a year later): an army carried by U00's air transports, a locked division, and U01's
// air cadet marked killed. They stay out of the plain sample, whose year is pinned.
#include <string>

/** The battles sample's global data: the killed mark on U01's air cadet, the last of its four air leaders. */
std::string LedgerForcesSampleGlobalData() { return "\tdormant_leaders = { 5959 }\n"; }

/** U00's block: the air transport with its army aboard, and the army holding the locked division. */
std::string LedgerForcesSampleCountries()
{
    return "country = {\n"
           "\ttag = U00\n"
           "\tairunit = { id = { type = 4712 id = 1950 } name = \"2nd Air Transport Wing\" location = 6 base = 6 "
           "division = { id = { type = 4712 id = 2950 } name = \"2nd Transport Wing\" type = transport_plane model = 0 } "
           "landunit = { id = { type = 4712 id = 1951 } name = \"Air Landing Group\" location = 6 "
           "division = { id = { type = 4712 id = 2951 } name = \"2nd Parachute Division\" type = paratrooper model = 0 } } }\n"
           "\tlandunit = { id = { type = 4712 id = 1952 } name = \"Home Guard\" location = 4 home = 4 "
           "division = { id = { type = 4712 id = 2952 } name = \"Home Guard Division\" type = infantry model = 0 "
           "locked = yes extra = artillery brigade_model = 0 } }\n"
           "}\n";
}
