// The province graph's nodes: connected blocks of land held by one controller, stretches of sea
// of one sea group, and lakes; edges between touching nodes, weighted by how much they touch.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/GameDate.h"

class CCountry;
class CProvince;
class CGraphNode;
class CLandGraphNode;
class CSeaGraphNode;
class CLakeGraphNode;
class CGraphComponent;

struct CGraphEdge {
    CGraphNode* target;
    /** The neighbour records between the two nodes; the edge exists while it is at least 1. */
    int32_t weight;
};

/** Owns its edge records. */
class CGraphEdgeList : public CLinkedList<CGraphEdge*> {
public:
    ~CGraphEdgeList() override;
    /** The first edge whose target is node; null when there is none. */
    void FindByTarget(Node*& out, const CGraphNode* node) const;
    /** Frees every edge record and empties the list. */
    void FreeEdges();
};

enum GraphNodeKind : int32_t {
    kGraphNodeLand = 0,
    kGraphNodeLake = 1,
    kGraphNodeSea = 2,
};

class CGraphNode {
public:
    explicit CGraphNode(int32_t nodeKind) : kind(nodeKind) {}
    CGraphNode(const CGraphNode&) = delete;
    CGraphNode& operator=(const CGraphNode&) = delete;
    virtual ~CGraphNode();

    virtual CLandGraphNode* AsLandNode() { return nullptr; }
    virtual CSeaGraphNode* AsSeaNode() { return nullptr; }
    virtual CLakeGraphNode* AsLakeNode() { return nullptr; }
    /** Appends unless already there. */
    virtual void AddProvince(CProvince* province);
    /** Then chooses the main port again; true when the province was there. */
    virtual bool RemoveProvince(CProvince* province);

    /** The controller of the first province; null without provinces. */
    CCountry* GetController() const;
    void AddEdgeWeight(CGraphNode* other, int32_t delta);
    /** Rebuilds the edges from the provinces' neighbour records. */
    void LinkEdges();
    /** Takes in the province and every province joined to it under this node's rule. */
    void FloodProvinces(CProvince* province);
    /** Clears the node pointer of its provinces, empties its province list and frees its edges. */
    void DetachProvinces();
    void ChooseMainPort();
    int32_t FindNearestPort(CCountry* country, int32_t provinceId) const;
    /** FindNearestPort's port, or -1 where it answers the main port for want of one; with
     *  `straits` set where a passage asked may have read a strait (and so the country): otherwise
     *  the answer follows from the map alone. */
    int32_t FindNearestPortOrNone(CCountry* country, int32_t provinceId, bool& straits) const;
    /** Removes and frees every edge leading to target. */
    void RemoveEdgeTo(CGraphNode* target);

    bool HasEdgeToController(const CCountry* country) const;
    bool BordersEnemy() const;
    bool IsCapitalNode() const;
    bool HasNoPort() const;
    void CollectPortSeaZones(CLinkedList<CProvince*>& out) const;

    // Two lists that nothing fills yet; kept empty.
    CLinkedList<CGraphNode*> reserved_a;
    CLinkedList<CGraphNode*> reserved_b;
    CLinkedList<CProvince*> provinces;
    CGraphEdgeList edges;
    const int32_t kind;
    uint8_t mark = 0;
    /** Identifier of the province through which the node is best reached by sea; 0 without provinces. */
    int32_t main_port = 0;
    int32_t words[3] = {0, 0, 0};
    /** The node's own for the run, unlike its address, which a node made later may take. */
    static inline uint64_t last_serial = 0;
    const uint64_t serial = ++last_serial;
};

class CLandGraphNode : public CGraphNode {
public:
    CLandGraphNode() : CGraphNode(kGraphNodeLand) {}
    ~CLandGraphNode() override;
    CLandGraphNode* AsLandNode() override { return this; }

    /** The provinces of this node still held by old after one left: the part joined to the first keeps the node. */
    void Split(CProvince* province, CCountry* old);
    /** Takes over every province and edge of other, which is left empty. */
    void Merge(CLandGraphNode* other);

    float count = 0.0f;
    CGameDate date{};
    CGraphComponent* component = nullptr;
};

class CSeaGraphNode : public CGraphNode {
public:
    CSeaGraphNode() : CGraphNode(kGraphNodeSea) {}
    CSeaGraphNode* AsSeaNode() override { return this; }
};

class CLakeGraphNode : public CGraphNode {
public:
    CLakeGraphNode() : CGraphNode(kGraphNodeLake) {}
    CLakeGraphNode* AsLakeNode() override { return this; }
};
