// What the peace, deal and intelligence windows find in the sample world beyond its play: rows of
// the description's form, read after tools/worldgen/sample-world.txt ("replace" rows change one of
// its rows in place).
#include <string>
#include <vector>

std::vector<std::string> PeaceAndSpySampleRows()
{
    return {
        // Oil stocks on both sides of a deal: Denmark's small one, Bohemia's above what one deal may move.
        "replace;countrynumber;U01;oil;1200",
        "replace;countrynumber;U02;oil;8000",
        // The spies' target U02: a nuclear bomb to sabotage.
        "countrynumber;U02;nuke;1",
    };
}
