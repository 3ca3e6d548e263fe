/*
 * Keeps the graph whose nodes are connected provinces under one controller and whose edges count
 * the neighbour records that cross between two nodes. FloodProvinces fills a node and LinkEdges
 * counts its borders; Split and Merge later adjust both in place instead of rebuilding. A node's
 * province list and each province's graph_node describe the same membership and must be changed
 * together. Edges are one-way and owned by the node they start from, so a border between two nodes
 * takes an edge on each side. ChooseMainPort depends on the provinces and has to follow a change
 * to them.
 */
#include "map/GraphNode.h"

#include <cstddef>
#include <vector>

#include "country/diplomacy/Alliance.h"
#include "engine/AIEvents.h"
#include "map/Convoy.h"
#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/GlobalData.h"
#include "map/Building.h"
#include "map/GraphComponent.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"

namespace {

// An id that names no province counts as an open strait.
bool IsStraitClosed(int32_t strait, CCountry* country)
{
    return IsValidProvinceId(strait) && GetProvince(static_cast<uint32_t>(strait))->IsStraitClosedTo(country);
}

// Converting a double outside the int32 range is undefined, so such values are clamped first. The
// comparisons are negated so that NaN fails the first one and gives INT32_MAX.
int32_t Truncate(double value)
{
    if (!(value < 2147483647.0))
        return INT32_MAX;
    if (!(value > -2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

CGraphEdgeList::~CGraphEdgeList()
{
    FreeEdges();
}

void CGraphEdgeList::FindByTarget(Node*& out, const CGraphNode* node) const
{
    for (Node* n = head; n; n = n->next) {
        if (n->value->target == node) {
            out = n;
            return;
        }
    }
    out = nullptr;
}

// Deleting the edge leaves its list node standing until RemoveAll, so reading n->next afterwards
// is still valid.
void CGraphEdgeList::FreeEdges()
{
    for (Node* n = head; n; n = n->next)
        delete n->value;
    RemoveAll();
}

CGraphNode::~CGraphNode() = default;

// Only the list changes here; the caller sets the province's graph_node and chooses the main port.
void CGraphNode::AddProvince(CProvince* province)
{
    if (!provinces.Contains(province))
        provinces.AddTail(province);
}

// The main port is chosen again at once, since the province leaving may have been it. The
// province's graph_node is left to the caller.
bool CGraphNode::RemoveProvince(CProvince* province)
{
    bool removed = provinces.Remove(province);
    ChooseMainPort();
    return removed;
}

CCountry* CGraphNode::GetController() const
{
    // The first province speaks for all, which holds only while every province in the node has the
    // same controller.
    return provinces.head ? provinces.head->value->controller : nullptr;
}

// Changes this side only; callers make the matching call on the other node. The AI is told when an
// edge appears or vanishes, not when its weight merely changes: from 2, one step of -1 leaves 1 in
// silence, and the next deletes the edge and reports it.
void CGraphNode::AddEdgeWeight(CGraphNode* other, int32_t delta)
{
    if (other == this)
        return;
    CGraphEdgeList::Node* found = nullptr;
    edges.FindByTarget(found, other);
    if (!found) {
        // Lowering or adding zero to an edge that does not exist does nothing.
        if (delta > 0) {
            edges.AddTail(new CGraphEdge{other, delta});
            NotifyAISeaAccessGained(this, other);
        }
        return;
    }
    found->value->weight += delta;
    if (found->value->weight < 1) {
        delete found->value;
        edges.RemoveNode(found);
        NotifyAISeaAccessLost(this, other);
    }
}

// Drops the edge whatever its weight and, unlike AddEdgeWeight, sends the AI no notice. The
// target's edge back is not touched.
void CGraphNode::RemoveEdgeTo(CGraphNode* target)
{
    for (CGraphEdgeList::Node* n = edges.head; n;) {
        // Taken first, because RemoveNode may free the node being looked at.
        CGraphEdgeList::Node* next = n->next;
        if (n->value->target == target) {
            delete n->value;
            edges.RemoveNode(n);
        }
        n = next;
    }
}

void CGraphNode::LinkEdges()
{
    // The old edges go first, or every border would be counted twice.
    edges.FreeEdges();
    for (CLinkedListNode<CProvince*>* pn = provinces.head; pn; pn = pn->next) {
        for (const CNeighbourRecord& record : pn->value->neighbours) {
            CProvince* q = NeighbourOf(record);
            if (!q)
                continue;
            CGraphNode* m = q->graph_node;
            // Each crossing record adds one, so three records leading into m give weight 3.
            // Neighbours without a node are skipped, so all provinces need their nodes before this
            // runs.
            if (m && m != this)
                AddEdgeWeight(m, +1);
        }
    }
}

void CGraphNode::FloodProvinces(CProvince* province)
{
    // Depth first with an explicit stack of (province, next record): the order of the recursion.
    struct Frame {
        CProvince* province;
        size_t next;
    };
    std::vector<Frame> stack;
    CCountry* controller = province->controller;
    // Each province is taken once, while it has no node, so appending is what AddProvince would do.
    provinces.AddTail(province);
    province->graph_node = this;
    stack.push_back({province, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.province->neighbours.size()) {
            stack.pop_back();
            continue;
        }
        // Copied out of the frame because the push below may reallocate the stack; the record
        // index has also moved on by then.
        CProvince* p = top.province;
        CProvince* q = NeighbourOf(p->neighbours[top.next++]);
        // A province that already has a node is either visited or belongs elsewhere, so this test
        // also ends the walk.
        if (!q || q->controller != controller || q->graph_node)
            continue;
        bool joins = false;
        // Sea nodes stop where the sea group changes and lake nodes at the lake's shore; any other
        // kind takes whatever is not water.
        if (kind == kGraphNodeSea)
            joins = q->area > kLakeArea && q->GetSeaGroup() == p->GetSeaGroup();
        else if (kind == kGraphNodeLake)
            joins = q->area == kLakeArea;
        else
            joins = !q->IsWater();
        if (!joins)
            continue;
        provinces.AddTail(q);
        q->graph_node = this;
        stack.push_back({q, 0});
    }
    // The recursion chose the main port on the way back at every level; the last choice is the one that stays.
    ChooseMainPort();
}

void CGraphNode::DetachProvinces()
{
    for (CLinkedListNode<CProvince*>* pn = provinces.head; pn; pn = pn->next)
        if (pn->value->graph_node == this)
            pn->value->graph_node = nullptr;
    provinces.RemoveAll();
    edges.FreeEdges();
}

// Scores every province and keeps the best; the first province is the default, and a tie keeps the
// earlier one. Supply, convoys, forts and straits all feed the score, so the choice can change
// while the provinces stay the same.
void CGraphNode::ChooseMainPort()
{
    if (!provinces.head) {
        main_port = 0;
        return;
    }
    CCountry* controller = GetController();
    // Without a controller all three stay false, as if the straits were open.
    bool a = false, b = false, c = false;
    if (controller) {
        a = IsStraitClosed(2430, controller) && IsStraitClosed(2453, controller);
        b = IsStraitClosed(397, controller);
        c = IsStraitClosed(290, controller);
    }
    main_port = static_cast<int32_t>(provinces.head->value->identifier);
    int32_t best = 0;
    const bool transferScoring = GlobalData.node_transfer_interval > 0;
    for (CLinkedListNode<CProvince*>* pn = provinces.head; pn; pn = pn->next) {
        CProvince* p = pn->value;
        int32_t s;
        if (transferScoring) {
            if (!p->port_units) {
                s = 0;
            } else {
                const CBuilding* base = p->GetNavalBase();
                // With supplies in the pool, a naval base of size 4, a fort level of 2 and 5
                // victory points, the score is 10 + 40 + 2 + 5 = 57.
                s = Truncate((p->supply_pool > 0.0f ? 10.0 : 1.0) + 10.0 * (base ? base->current_size : 0.0f) +
                             p->GetCoastalFortLevel() + p->victory_points);
            }
        } else if (!p->port_units) {
            s = 1;
        } else {
            // The base of 20000 keeps a port ahead of a province without one, which scores 1, even
            // after the divisions below: 20365 divided by 1000 still gives 20. The sum is 64-bit
            // so that many convoys cannot overflow it.
            int64_t sum = Truncate(20000.0 + p->GetCoastalFortLevel() + p->GetIndustrySize());
            sum += p->victory_points;
            if (p->controller) {
                for (CLinkedListNode<CConvoy*>* cn = p->controller->convoys.head; cn; cn = cn->next) {
                    if (cn->value->start_province == static_cast<int32_t>(p->identifier))
                        sum += 250;
                    if (cn->value->end_province == static_cast<int32_t>(p->identifier))
                        sum += 50;
                }
            }
            s = Truncate(static_cast<double>(sum) + p->supply_pool);
        }
        if (p->port_units) {
            // A port without a valid sea zone gets -1 and keeps its full score.
            int32_t code = IsValidProvinceId(p->sea_zone) ? GetProvince(static_cast<uint32_t>(p->sea_zone))->GetSeaGroup() : -1;
            switch (code) {
            case 98:
                s = 0;
                break;
            case 99:
                // Integer division can bring a small score to 0, and 0 never beats the starting
                // best: 57 / 100 leaves nothing.
                s = (a || b) ? s / 1000 : s / 100;
                break;
            case 100:
                s = c ? s / 1000 : s / 10;
                break;
            case 101:
            case 102:
            case 103:
                s = a ? s / 1000 : s / 10;
                break;
            default:
                break;
            }
        }
        if (s > best) {
            best = s;
            main_port = static_cast<int32_t>(p->identifier);
        }
    }
}

// Falls back on the main port when no port can be reached; for an empty node ChooseMainPort has
// set that to 0.
int32_t CGraphNode::FindNearestPort(CCountry* country, int32_t provinceId) const
{
    bool straits = false;
    const int32_t port = FindNearestPortOrNone(country, provinceId, straits);
    return port < 0 ? main_port : port;
}

// Returns -1 when no port qualifies. The straits flag tells the caller that sailing to at least
// one port might ask about a strait, so the answer may change when a strait opens or closes.
int32_t CGraphNode::FindNearestPortOrNone(CCountry* country, int32_t provinceId, bool& straits) const
{
    straits = false;
    int32_t answer = -1;
    if (!IsValidProvinceId(provinceId))
        return answer;
    CProvince* p = GetProvince(static_cast<uint32_t>(provinceId));
    // Without a sea zone of its own the province reaches no port; the distance, a read far into
    // the naval table, is read only for a port whose passage is open.
    if (p->sea_zone <= 0)
        return answer;
    // Also a limit: a port at 100000 or farther is never chosen.
    int32_t best = 100000;
    for (CLinkedListNode<CProvince*>* pn = provinces.head; pn; pn = pn->next) {
        CProvince* q = pn->value;
        if (!q->port_units)
            continue;
        if (!IsValidProvinceId(q->sea_zone))
            continue;
        const CProvince* zone = GetProvince(static_cast<uint32_t>(q->sea_zone));
        // Asked before the passage test so that a port now closed off still raises the flag, and
        // asked from both ends of the route. Once raised, it is not asked again.
        if (!straits && (zone->SailingMayAskStraits(p->sea_zone) ||
                         (IsValidProvinceId(p->sea_zone) &&
                          GetProvince(static_cast<uint32_t>(p->sea_zone))->SailingMayAskStraits(q->sea_zone))))
            straits = true;
        if (!zone->IsSeaPassageOpen(country, p->sea_zone))
            continue;
        const int32_t d = Truncate(p->GetNavalDistance(static_cast<int32_t>(q->identifier)));
        // Distances are compared as whole numbers, so 12.2 and 12.9 tie and the port earlier in
        // the list stays.
        if (d < best) {
            best = d;
            answer = static_cast<int32_t>(q->identifier);
        }
    }
    return answer;
}

bool CGraphNode::HasEdgeToController(const CCountry* country) const
{
    for (CGraphEdgeList::Node* e = edges.head; e; e = e->next) {
        CGraphNode* t = e->value->target;
        if (t->AsLandNode() && t->GetController() == country)
            return true;
    }
    return false;
}

bool CGraphNode::BordersEnemy() const
{
    CCountry* c = GetController();
    // A country that is not at war cannot border an enemy, which spares the walk over the edges.
    if (!c || !c->diplomacy || !c->diplomacy->at_war)
        return false;
    const uint32_t cId = c->GetIndex();
    for (CGraphEdgeList::Node* e = edges.head; e; e = e->next) {
        CCountry* t = e->value->target->GetController();
        if (!t || !t->diplomacy)
            continue;
        // War is read from the neighbour's relation to this controller, not the other way round.
        if (t->diplomacy->relations[cId].at_war)
            return true;
    }
    return false;
}

bool CGraphNode::IsCapitalNode() const
{
    CCountry* c = GetController();
    return c && c->GetCapitalGraphNode() == this;
}

// Goes by the provinces' sea zones, not by port_units, which the port search tests.
bool CGraphNode::HasNoPort() const
{
    for (CLinkedListNode<CProvince*>* pn = provinces.head; pn; pn = pn->next)
        if (pn->value->sea_zone >= 1)
            return false;
    return true;
}

// Adds to the caller's list without emptying it, so the zones of several nodes can be gathered
// without repeats.
void CGraphNode::CollectPortSeaZones(CLinkedList<CProvince*>& out) const
{
    for (CLinkedListNode<CProvince*>* pn = provinces.head; pn; pn = pn->next) {
        int32_t zone = pn->value->sea_zone;
        if (zone < 1 || !IsValidProvinceId(zone))
            continue;
        CProvince* sea = GetProvince(static_cast<uint32_t>(zone));
        if (!out.Contains(sea))
            out.AddTail(sea);
    }
}

CLandGraphNode::~CLandGraphNode()
{
    // If this is the component's last node, the call also deletes the component.
    if (component)
        component->RemoveNode(this);
}

// Breaks the node up after its provinces have stopped being connected: one piece keeps this node
// and every other piece gets a new one. All pointers are cleared first, since an empty graph_node
// is how both searches recognise a province not yet reached.
void CLandGraphNode::Split(CProvince*, CCountry* old)
{
    for (CLinkedListNode<CProvince*>* pn = provinces.head; pn; pn = pn->next)
        pn->value->graph_node = nullptr;

    // The part joined to the first province keeps this node.
    std::vector<CProvince*> queue;
    size_t front = 0;
    if (provinces.head) {
        provinces.head->value->graph_node = this;
        queue.push_back(provinces.head->value);
    }
    while (front < queue.size()) {
        CProvince* x = queue[front++];
        for (const CNeighbourRecord& record : x->neighbours) {
            CProvince* y = NeighbourOf(record);
            if (y && y->controller == old && !y->graph_node) {
                y->graph_node = this;
                queue.push_back(y);
            }
        }
    }

    // The loop below takes provinces out of the list, so it walks a copy.
    std::vector<CProvince*> copy;
    copy.reserve(static_cast<size_t>(provinces.GetCount()));
    for (CLinkedListNode<CProvince*>* pn = provinces.head; pn; pn = pn->next)
        copy.push_back(pn->value);
    bool created = false;
    for (CProvince* p : copy) {
        if (p->graph_node)
            continue;
        CLandGraphNode* part = new CLandGraphNode;
        created = true;
        queue.clear();
        front = 0;
        p->graph_node = part;
        // The move takes three steps that belong together: the pointer, this list and the new
        // node's list.
        RemoveProvince(p);
        part->AddProvince(p);
        queue.push_back(p);
        while (front < queue.size()) {
            CProvince* x = queue[front++];
            for (const CNeighbourRecord& record : x->neighbours) {
                CProvince* y = NeighbourOf(record);
                if (!y)
                    continue;
                if (y->controller == old && !y->graph_node) {
                    y->graph_node = part;
                    RemoveProvince(y);
                    part->AddProvince(y);
                    queue.push_back(y);
                } else if (y->graph_node && y->graph_node != part) {
                    // Each record from a moved province shifts one unit of weight from this node
                    // to the new part, on both sides of the border. If m and this node shared
                    // weight 3 and two records belong to the part, m ends with 2 towards the part
                    // and 1 towards this node.
                    CGraphNode* m = y->graph_node;
                    m->AddEdgeWeight(part, +1);
                    part->AddEdgeWeight(m, +1);
                    m->AddEdgeWeight(this, -1);
                    AddEdgeWeight(m, -1);
                }
            }
        }
        // AddProvince does not choose a port, so the new part needs this once it is complete.
        part->ChooseMainPort();
        if (old)
            old->AddGraphNode(part);
    }
    if (created)
        for (CProvince* p : copy)
            p->RecomputeSupplyEntry();
}

// Takes over the other node's provinces and borders and leaves it empty but not deleted.
void CLandGraphNode::Merge(CLandGraphNode* other)
{
    for (CLinkedListNode<CProvince*>* pn = other->provinces.head; pn; pn = pn->next) {
        AddProvince(pn->value);
        pn->value->graph_node = this;
    }
    other->provinces.RemoveAll();
    for (CGraphEdgeList::Node* e = other->edges.head; e; e = e->next) {
        CGraphNode* t = e->value->target;
        // The border between the two nodes becomes internal, so it is not carried over as an edge.
        if (t == this)
            continue;
        AddEdgeWeight(t, e->value->weight);
        CGraphEdgeList::Node* back = nullptr;
        t->edges.FindByTarget(back, other);
        // The weight is read before the calls below, because taking it off in full deletes the
        // edge that back points to. If t had weight 2 with this node and 3 with the other, it ends
        // with 5 and none. A missing edge gives 0, and both calls then change nothing.
        int32_t w = back ? back->value->weight : 0;
        t->AddEdgeWeight(this, w);
        t->AddEdgeWeight(other, -w);
    }
    other->edges.FreeEdges();
    // With no provinces left, this sets the other node's main port to 0.
    other->ChooseMainPort();
}
