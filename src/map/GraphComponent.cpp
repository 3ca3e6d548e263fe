/*
 * Gathers land nodes under friendly controllers into one component, which is itself the list of
 * its nodes. Membership is held in three places that must change together: this list, each node's
 * component pointer and the controllers' own lists of components. Flood sets them, while
 * RemoveNode and Destroy undo them and may delete the object; the other methods only walk the
 * nodes.
 */
#include "map/GraphComponent.h"

#include <vector>

#include "country/prefs/AIPrefs.h"
#include "country/diplomacy/Alliance.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "map/GraphNode.h"
#include "map/Province.h"

void CGraphComponent::Flood(CLandGraphNode* node)
{
    // Depth first with an explicit stack of (node, next edge): the order of the recursion.
    struct Frame {
        CLandGraphNode* node;
        CGraphEdgeList::Node* next;
    };
    // The component pointer doubles as the visited mark, so it is set before a node's edges are
    // followed; otherwise a ring of nodes would never end.
    auto take = [this](CLandGraphNode* n) {
        n->component = this;
        if (CCountry* c = n->GetController())
            c->AddGraphComponent(this);
        AddTail(n);
    };
    std::vector<Frame> stack;
    take(node);
    stack.push_back({node, node->edges.head});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (!top.next) {
            stack.pop_back();
            continue;
        }
        CGraphNode* target = top.next->value->target;
        // The frame moves on before the push below, which may reallocate the stack and leave top
        // dangling.
        top.next = top.next->next;
        CLandGraphNode* t = target->AsLandNode();
        if (!t || t->component)
            continue;
        // Friendship is measured against the first member, not the node the edge came from: if A
        // is friendly with B and C, C joins through B even when B and C are not friends.
        CCountry* first = head->value->GetController();
        CCountry* tc = t->GetController();
        if (!first || !tc || !first->IsFriendly(tc->GetIndex()))
            continue;
        take(t);
        stack.push_back({t, t->edges.head});
    }
}

// May delete this object, so a caller must not use the component afterwards.
void CGraphComponent::RemoveNode(CLandGraphNode* node)
{
    Remove(node);
    node->component = nullptr;
    if (!IsEmpty())
        return;
    // All countries are asked, because an empty component has no node left to name them.
    for (int32_t i = 0; i < kCountryTableSize; ++i)
        if (CCountry* c = CountryTable[i])
            c->RemoveGraphComponent(this);
    delete this;
}

void CGraphComponent::Destroy()
{
    for (Node* n = head; n; n = n->next) {
        if (CCountry* c = n->value->GetController())
            c->RemoveGraphComponent(this);
        // Cleared before the deletion, since a node's destructor calls into whatever component it
        // still points at.
        n->value->component = nullptr;
    }
    RemoveAll();
    delete this;
}

void CGraphComponent::CollectProvinces(CLinkedList<CProvince*>& out) const
{
    // Whatever the caller's list held before is dropped.
    out.RemoveAll();
    for (Node* n = head; n; n = n->next)
        for (CLinkedListNode<CProvince*>* pn = n->value->provinces.head; pn; pn = pn->next)
            out.AddTail(pn->value);
}

int32_t CGraphComponent::CountProvinces() const
{
    int32_t total = 0;
    for (Node* n = head; n; n = n->next)
        total += n->value->provinces.GetCount();
    return total;
}

bool CGraphComponent::BordersEnemy() const
{
    for (Node* n = head; n; n = n->next)
        if (n->value->BordersEnemy())
            return true;
    return false;
}

bool CGraphComponent::HasController(const CCountry* country) const
{
    for (Node* n = head; n; n = n->next)
        if (n->value->GetController() == country)
            return true;
    return false;
}

uint32_t CGraphComponent::ChooseLeadCountry(const CCountry* country) const
{
    // The given country is the answer when no node qualifies.
    uint32_t result = country->GetIndex();
    int32_t best = 0;
    for (Node* n = head; n; n = n->next) {
        CLandGraphNode* node = n->value;
        if (node->provinces.IsEmpty())
            continue;
        CCountry* c = node->GetController();
        if (!c || c->IsUnderMilitaryControl() || country->IsAtWarWith(c->GetIndex()) || !c->IsComputerControlled())
            continue;
        // Each node competes alone; a country's nodes are not added up. With 12 provinces, a home
        // preference of, say, 10, an enemy border and a major power, the score is 12 + 10 + 7 + 5
        // = 34.
        int32_t score = node->provinces.GetCount();
        const CAIFrontPrefs& front = c->ai_prefs.front;
        score += c->GetCapitalGraphNode() == node ? front.front_leader_home : front.front_leader_overseas;
        if (node->BordersEnemy())
            score += 7;
        if (c->IsMajorPower())
            score += 5;
        if (c->alliance && c->alliance->GetLeader() == c->GetIndex())
            score += 5;
        // A tie goes to the higher country index: at 20 points each, 30 beats 14 in whichever
        // order the nodes come.
        if (score > best || (score == best && result < c->GetIndex())) {
            best = score;
            result = c->GetIndex();
        }
    }
    return result;
}
