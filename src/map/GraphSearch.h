// Chains of land nodes that a country may pass: a uniform-cost search over the province graph.
#pragma once

#include "core/LinkedList.h"

class CCountry;
class CGraphNode;

/** The cost of entering a node; negative: the node may not be entered. */
class CGraphCostFunctor {
public:
    explicit CGraphCostFunctor(CCountry* forCountry) : country(forCountry) {}
    virtual ~CGraphCostFunctor() = default;
    virtual float Cost(CGraphNode* node) = 0;

    CCountry* country;
};

/** 1 where the country may pass the node's first province, else refused. */
class CTraverseCostFunctor : public CGraphCostFunctor {
public:
    using CGraphCostFunctor::CGraphCostFunctor;
    float Cost(CGraphNode* node) override;
};

/** The computer opponent's: its own provinces held by others cost nothing. */
class CAITraverseCostFunctor : public CGraphCostFunctor {
public:
    using CGraphCostFunctor::CGraphCostFunctor;
    float Cost(CGraphNode* node) override;
};

/** On success the chain from the node after start up to goal is put at the head of out. */
bool SearchProvinceGraph(CGraphNode* start, CGraphNode* goal, CGraphCostFunctor& functor,
                         CLinkedList<CGraphNode*>& out);
