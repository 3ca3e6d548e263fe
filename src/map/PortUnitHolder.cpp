/*
 * Keeps a port's fleets in arrival order and a registry that leads from a fleet list's address
 * back to its port. A port enters the registry in its constructor and leaves it in its destructor,
 * so OfList finds live ports only. The sprite level follows the list: the first arrival sets 1,
 * and a removal that leaves the list empty sets 2.
 */
#include "map/PortUnitHolder.h"

#include <unordered_map>

#include "country/Country.h"
#include "country/LocalPlayer.h"
#include "units/Unit.h"

namespace {
/** The live ports by the address of their fleet list. Never freed: a port may go after the statics
 *  at exit. */
std::unordered_map<const CUnitList*, CPortUnitHolder*>& LivePorts()
{
    static auto* ports = new std::unordered_map<const CUnitList*, CPortUnitHolder*>;
    return *ports;
}
}  // namespace

CPortUnitHolder::CPortUnitHolder(int32_t seaZone) : sea_zone(seaZone)
{
    ConvoyListsTouched = true;
    SetLevel(2);
    LivePorts()[&units] = this;
}

CPortUnitHolder::~CPortUnitHolder()
{
    ConvoyListsTouched = true;
    LivePorts().erase(&units);
}

CPortUnitHolder* CPortUnitHolder::OfList(const CUnitList* list)
{
    // Only the address is compared and the list is never read, so the pointer may belong to a list
    // that is already gone.
    const auto& ports = LivePorts();
    const auto at = ports.find(list);
    return at == ports.end() ? nullptr : at->second;
}

void CPortUnitHolder::AddUnit(CUnit* unit)
{
    if (!unit || units.Contains(unit))
        return;
    if (units.IsEmpty())
        SetLevel(1);
    units.AddTail(unit);
}

void CPortUnitHolder::ListShownOrder(CUnitList& out) const
{
    auto leads = [](const CUnit* u) {
        const CCountry* owner = u->GetOwner();
        return (owner && owner->IsLocalHuman()) || (LocalPlayerView() && LocalPlayerView()->ChecksUnit(u));
    };
    for (int pass = 0; pass < 2; ++pass)
        for (const CLinkedListNode<CUnit*>* n = units.head; n; n = n->next)
            if (n->value && !n->removed && leads(n->value) == (pass == 0))
                out.AddTail(n->value);
}

void CPortUnitHolder::RemoveUnit(CUnit* unit)
{
    units.Remove(unit);
    // Tested even when the unit was not in the list, so a call on an empty port sets level 2
    // again.
    if (units.IsEmpty())
        SetLevel(2);
}

int32_t CPortUnitHolder::Draw(int32_t pass)
{
    if (GetAction() != 4)
        SetAction(4);
    if (highlight && sprite && sprite->shade == 0)
        sprite->shade = 2;
    if (shown)
        CMapSprite::Draw(pass);
    highlight = 0;
    return 0;
}
