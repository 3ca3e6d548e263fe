// A block of mutually friendly land nodes, reachable from its first node through friendly territory.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"

class CCountry;
class CGraphNode;
class CLandGraphNode;
class CProvince;

class CGraphComponent : public CLinkedList<CLandGraphNode*> {
public:
    using CLinkedList<CLandGraphNode*>::RemoveNode;

    /** Takes in node and, depth first, every land node friendly with the first member that it touches. */
    void Flood(CLandGraphNode* node);
    /** The node leaves; a component left empty leaves every country's list and is deleted. */
    void RemoveNode(CLandGraphNode* node);
    /** Clears the members' links and the controllers' entries, then deletes the component. */
    void Destroy();

    void CollectProvinces(CLinkedList<CProvince*>& out) const;
    int32_t CountProvinces() const;
    bool BordersEnemy() const;
    bool HasController(const CCountry* country) const;
    /** The computer-controlled country that should lead the component's countries; country must be given. */
    uint32_t ChooseLeadCountry(const CCountry* country) const;
};
