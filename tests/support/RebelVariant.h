// The sample scenario with a rising in the Balkans: the rebels hold Albania, here U03's, and Bulgaria,
// the lands of U06, U03's variant that is absent at the start, with a rebel army in each.
#pragma once
#include <string>

#include "support/TempDir.h"

namespace qvtest {

/** Replaces the first `from` in `text` by `to`; the text is returned unchanged when it lacks it. */
inline std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

/** Writes scenarios/rebels.kvg and scenarios/rebels.inc beside the sample scenario of the current folder. */
inline void WriteRebelVariant()
{
    std::string world = ReadFile("scenarios/world.inc");
    // Albania passes from U00 to U03.
    for (const char* key : {"ownedprovinces", "controlledprovinces"})
        world = ReplaceOnce(world, std::string(key) + " = { 1 2 3 4 5 6 12 15 }", std::string(key) + " = { 1 2 3 4 5 6 15 }");
    // U00's cores hold Bohemia too.
    world = ReplaceOnce(world, "nationalprovinces = { 1 2 3 4 5 6 8 12 15 22 }", "nationalprovinces = { 1 2 3 4 5 6 8 15 22 }");
    world = ReplaceOnce(world, "ownedprovinces = { 10 11 13 }", "ownedprovinces = { 10 11 12 13 }");
    world = ReplaceOnce(world, "nationalprovinces = { 10 11 13 }", "nationalprovinces = { 10 11 12 13 }");
    world = ReplaceOnce(world, "controlledprovinces = { 10 13 }", "controlledprovinces = { 10 }");
    // U00's garrison leaves with the colony.
    world = ReplaceOnce(world,
                        "landunit = { id = { type = 4712 id = 1007 } name = \"Albanian Garrison\" location = 12 home = 12 "
                        "division = { id = { type = 4712 id = 2009 } name = \"4th Infantry Division\" type = infantry "
                        "model = 0 } } ",
                        "");
    // U03's garrison and armoured army in Bulgaria stand in Bosnia: the rising holds Bulgaria.
    for (const char* army : {"Sofia Garrison", "Balkan Armoured Army"})
        world = ReplaceOnce(world, std::string("name = \"") + army + "\" location = 13 home = 13",
                            std::string("name = \"") + army + "\" location = 10 home = 10");
    // The rebels stand in both provinces: an empty one goes back to its owner at the next check,
    // and the rising needs both.
    world += "country = { tag = REB controlledprovinces = { 12 13 } landunit = { id = { type = 4712 id = 1901 } "
             "name = \"Balkan Rising\" location = 12 home = 12 division = { id = { type = 4712 id = 2901 } "
             "name = \"1st Partisan Division\" type = infantry model = 0 } } landunit = { id = { type = 4712 "
             "id = 1902 } name = \"Sofia Rising\" location = 13 home = 13 division = { id = { type = 4712 id = 2902 } "
             "name = \"2nd Partisan Division\" type = infantry model = 0 } } }\n";
    WriteFile("scenarios/rebels.inc", world);
    std::string scenario = ReadFile("scenarios/sample.kvg");
    scenario = ReplaceOnce(scenario, "include = \"scenarios\\world.inc\"", "include = \"scenarios\\rebels.inc\"");
    WriteFile("scenarios/rebels.kvg", scenario);
}

}  // namespace qvtest
