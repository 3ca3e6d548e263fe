// The player's selection rules and the group transport test of a unit list.
#include "country/Country.h"
#include "engine/app/InputEvent.h"
#include "gamescreen/HumanCountry.h"
#include "units/Unit.h"
#include "units/UnitList.h"

bool CUnitList::HasFleetRoomForAll(const CUnitList& armies) const
{
    // Each army alone against the fleets' whole room: two of 4 fit one fleet of 5.
    for (const CLinkedListNode<CUnit*>* n = armies.head; n; n = n->next)
        if (n->value && !n->removed && n->value->IsLandUnit() && !HasFleetRoomFor(n->value))
            return false;
    return true;
}

bool CUnitList::CanAddToSelection(const CUnit* unit) const
{
    if (ConsoleFullControl)
        return true;
    if (!unit)
        return false;
    const CCountry* player = HumanCountry;
    const CCountry* owner = unit->GetOwner();
    const uint32_t pid = player ? player->GetIndex() : kNoCountryId;
    const bool handed = owner && pid < static_cast<uint32_t>(kCountryTableSize) && owner->military_control[pid] != 0;
    if (!player || (owner != player && !handed && unit->GetController() != player))
        return false;
    if (IsEmpty())
        return true;
    if (!ShiftDown && !HumanCountry->IsDragSelecting())
        return true;
    const CUnit* first = head->value;
    if (!first)
        return true;
    if (first->IsNavalUnit() && unit->IsNavalUnit())
        return true;
    if (first->IsAirUnit() && unit->IsAirUnit())
        return true;
    if (!unit->IsLandUnit())
        return false;
    return first->IsLandUnit();
}

void CUnitList::SelectUnit(CUnit* unit)
{
    if (!unit)
        return;
    AddTail(unit);
    unit->Select();
}

void CUnitList::DeselectUnit(CUnit* unit)
{
    if (!unit)
        return;
    Remove(unit);
    unit->Deselect();
}
