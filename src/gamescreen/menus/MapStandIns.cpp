// Until the map interaction brings its own: the province hit test, the selectable-unit test and
// the selection of one unit, as the menus need them.
#include "gamescreen/HumanCountry.h"

int32_t CHumanCountry::HitTestProvince(int32_t sx, int32_t sy) { return HitTestMap(sx, sy); }

bool CHumanCountry::IsUnitSelectable(const CUnit* unit) const { return MayCommandUnit(unit); }

void CHumanCountry::SelectUnit(CUnit* unit)
{
    if (unit && !selection.Contains(unit))
        selection.SelectUnit(unit);
}
