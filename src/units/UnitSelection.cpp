// The player's selection rules and the group transport test of a unit list.
#include <cstdint>

#include "country/Country.h"
#include "engine/InputEvent.h"
#include "country/LocalPlayer.h"
#include "map/Province.h"
#include "units/Unit.h"
#include "units/UnitList.h"

// Called on the list of fleets. The first land unit without room ends the walk with false. Removed
// entries and units of other kinds in armies are passed over, so an empty list gives true.
bool CUnitList::HasFleetRoomForAll(const CUnitList& armies) const
{
    // Each army alone against the fleets' whole room: two of 4 fit one fleet of 5.
    for (const CLinkedListNode<CUnit*>* n = armies.head; n; n = n->next)
        if (n->value && !n->removed && n->value->IsLandUnit() && !HasFleetRoomFor(n->value))
            return false;
    return true;
}

// One air unit has to carry the whole unit, since capacities are not added up: two with room for 2
// each do not lift 3 divisions. A transport with enough room still fails unless it is idle at its
// base.
bool CUnitList::HasAirTransportFor(const CUnit* unit) const
{
    if (!unit)
        return false;
    const int32_t divisions = unit->divisions.GetCount();
    for (const CLinkedListNode<CUnit*>* n = head; n; n = n->next) {
        CUnit* u = n->removed ? nullptr : n->value;
        const CAirUnit* air = u ? u->AsAirUnit() : nullptr;
        if (air && air->GetFreeTransportCapacity() >= divisions && air->IsAtBaseIdle())
            return true;
    }
    return false;
}

bool CUnitList::HasFleetToCarry(CUnit* unit) const
{
    if (!unit || !unit->AsLandUnit())
        return false;
    for (const CLinkedListNode<CUnit*>* n = head; n; n = n->next) {
        CUnit* u = n->removed ? nullptr : n->value;
        const CNavalUnit* fleet = u ? u->AsNavalUnit() : nullptr;
        if (fleet && fleet->CanTakeAboard(unit))
            return true;
    }
    return false;
}

bool CUnitList::CanAllUnloadInto(uint32_t province) const
{
    // An id of INT32_MAX or more is turned away before the cast, which could otherwise make it
    // negative. A null land then fails each live unit below, while an empty list still gives true.
    const CProvince* land = province < static_cast<uint32_t>(INT32_MAX) ? ProvinceAt(static_cast<int32_t>(province)) : nullptr;
    for (const CLinkedListNode<CUnit*>* n = head; n; n = n->next) {
        CUnit* u = n->removed ? nullptr : n->value;
        if (!u)
            continue;
        // The callers pass fleets only; anything else cannot put cargo ashore.
        const CNavalUnit* fleet = u->AsNavalUnit();
        if (!fleet || !land || !fleet->CanUnloadInto(land))
            return false;
    }
    return true;
}

// Compares each live unit with the first live one. A list without live units gives false, so a
// true result also tells the caller that there is a unit.
bool CUnitList::AllInSameProvince() const
{
    const CUnit* first = nullptr;
    for (const CLinkedListNode<CUnit*>* n = head; n; n = n->next) {
        const CUnit* u = n->removed ? nullptr : n->value;
        if (!u)
            continue;
        if (!first)
            first = u;
        else if (u->province != first->province)
            return false;
    }
    return first != nullptr;
}

bool CUnitList::CanJoinSelection(const CUnit* unit) const
{
    // The cheat comes before the null test, so with it on even a null unit passes.
    if (cheatFullControl)
        return true;
    if (!unit)
        return false;
    const CCountry* player = LocalPlayerCountry();
    const CCountry* owner = unit->GetOwner();
    const uint32_t pid = player ? player->GetIndex() : kNoCountryId;
    // The range test guards the table index: without a local player pid is kNoCountryId, and
    // military_control must not be read with it. Control handed to the player counts like
    // ownership or being the unit's controller.
    const bool handed = owner && pid < static_cast<uint32_t>(kCountryTableSize) && owner->military_control[pid] != 0;
    if (!player || (owner != player && !handed && unit->GetController() != player))
        return false;
    if (IsEmpty())
        return true;
    // Without Shift or a running box selection the kinds are not compared: a fleet passes even
    // while an army is selected.
    if (!ShiftDown && !(LocalPlayerView() && LocalPlayerView()->IsBoxSelecting()))
        return true;
    const CUnit* first = head->value;
    if (!first)
        return true;
    if (first->IsNavalUnit() && unit->IsNavalUnit())
        return true;
    if (first->IsAirUnit() && unit->IsAirUnit())
        return true;
    // A fleet or air unit that gets here differs in kind from the first selected unit. Land units
    // join only when the first is a land unit too.
    if (!unit->IsLandUnit())
        return false;
    return first->IsLandUnit();
}

void CUnitList::SelectUnit(CUnit* unit)
{
    if (!unit)
        return;
    // Adding at the tail keeps the earliest selected unit at the head, and CanJoinSelection takes
    // the selection's kind from there.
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
