// What the production page finds in the sample world beyond its play: rows of the description's
// form, read after tools/worldgen/sample-world.txt. Goods lie in depots of an own province and of
// the puppet U01's, so that the depot list shows the capital, an own and a puppet's province.
#include <string>
#include <vector>

std::vector<std::string> ProductionSampleRows()
{
    return {
        "provinceblock;3;supplypool = 200 oilpool = 50",
        "provinceblock;7;supplypool = 120 metalpool = 30",
    };
}
