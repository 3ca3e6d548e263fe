// The sample's additions for the unit pages: the division types' order of the plates.
#include <string>

std::string UnitPageUiPriority(const std::string& type)
{
    // Headquarters and infantry head a unit's plates, armour follows; the other types keep their
    // defaults (their place in the type list).
    if (type == "hq")
        return "\n\tui_prio = 40";
    if (type == "infantry")
        return "\n\tui_prio = 30";
    if (type == "armor")
        return "\n\tui_prio = 20";
    return "";
}
