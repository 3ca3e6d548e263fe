/*
 * Moves a member that isn't run by the computer to the head of an alliance, and finds alliances by
 * identifier.
 */
#include "country/Alliance.h"

#include "core/ObjectRegistry.h"
#include "database/GlobalData.h"

void CAlliance::ChooseNewLeader()
{
    for (CLinkedListNode<uint32_t>* n = members.head; n; n = n->next) {
        // Copied before the node is removed; the return below keeps the loop from following a
        // removed node.
        const uint32_t index = n->value;
        if (index < static_cast<uint32_t>(kCountryTableSize) && CountryControllerKind[index] != kControllerComputer) {
            members.RemoveNode(n);
            members.AddHead(index);
            return;
        }
    }
}

CAlliance* FindAlliance(const CObjectId& allianceId)
{
    // Also null when the identifier belongs to another kind of object.
    return dynamic_cast<CAlliance*>(FindDynamicObject(allianceId));
}
