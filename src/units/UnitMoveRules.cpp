// What the unit server asks of units and unit lists before it sends a move: room aboard and
// the destinations a unit aboard may be given.
#include "country/Country.h"
#include "map/Province.h"
#include "units/Unit.h"
#include "units/UnitList.h"

bool CUnitList::IsLedLike(const CUnit* fleet, const CUnit* landUnit)
{
    if (!fleet || !landUnit)
        return false;
    if (fleet->ai_agent == landUnit->ai_agent)
        return true;
    const CCountry* owner = fleet->owner;
    return owner && (!owner->IsAI() || owner->IsMilitarilyControlledByHuman());
}

bool CUnitList::HasTransportRoomFor(const CUnit* landUnit) const
{
    if (!landUnit || !landUnit->IsLandUnit() || !landUnit->owner)
        return false;
    const CProvince* here = ProvinceAt(static_cast<int32_t>(landUnit->province));
    const int32_t needed = landUnit->divisions.GetCount();
    for (const CLinkedListNode<CUnit*>* n = head; n; n = n->next) {
        CUnit* unit = n->value;
        CNavalUnit* fleet = unit && !n->removed ? unit->AsNavalUnit() : nullptr;
        if (!fleet || fleet->owner != landUnit->owner || fleet->IsInBattle() || !IsLedLike(fleet, landUnit))
            continue;
        const bool near = fleet->province == landUnit->province ||
                          (here && static_cast<int32_t>(fleet->province) == here->sea_zone);
        if (near && fleet->CountTransports() - fleet->CountTransportedDivisions() >= needed)
            return true;
    }
    return false;
}

bool CUnit::IsValidDestination(uint32_t provinceId) const
{
    const CProvince* goal = ProvinceAt(static_cast<int32_t>(provinceId));
    if (!goal || !carrier)
        return false;
    // An army aboard goes ashore where its fleet can land it, or sails on with it.
    if (IsLandUnit()) {
        const CNavalUnit* fleet = GetCarryingFleet();
        if (!fleet)
            return goal->IsLand() && CanMoveTo(const_cast<CProvince*>(goal));
        return goal->IsOcean() || fleet->CanUnloadInto(goal);
    }
    // An air group on a carrier flies to ground it may stand on.
    return goal->IsLand() && CanMoveTo(const_cast<CProvince*>(goal));
}
