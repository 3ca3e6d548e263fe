// The King's front building: which provinces of the country form fronts and which armies serve them.
#include "ai/AIKing.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ai/fronts/FrontPlan.h"
#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "map/GraphComponent.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "units/Unit.h"

namespace {

template <typename... Args>
void BuildTrace(const char*, Args...)
{
}

CAIFrontPlan* AsFrontPlan(CAIAgent* agent) { return dynamic_cast<CAIFrontPlan*>(agent); }

bool IsEligibleForFront(CUnit* unit, const CCountry* country)
{
    if (!unit || !unit->IsLandUnit() || unit->HasImmobileDivision() || unit->HasLockedDivision())
        return false;
    if (unit->GetOwner() != country || unit->HasAnyParatrooperDivision())
        return false;
    CAIAgent* agent = GetCommandingAgent(unit);
    return !agent || !agent->IsFront();
}

// A land province with infrastructure held by an enemy at war with the country, not an ally. A
// country's province with infrastructure is under threat from such a neighbour across any link but
// one of kind 4.
bool ThreatensCountry(const CProvince* n, const CCountry* country)
{
    if (!n || n->IsWater())
        return false;
    const CCountry* c = n->controller;
    if (!c || c == country)
        return false;
    if (country->GetDiplomacy() && country->GetDiplomacy()->IsAlliedWith(c->GetIndex()))
        return false;
    if (!country->IsAtWarWith(c->GetIndex()))
        return false;
    return !n->HasZeroInfrastructure();
}

bool IsDominatedBy(const CGraphComponent* mass, const CCountry* country)
{
    return mass && mass->ChooseLeadCountry(country) == country->GetIndex();
}

}  // namespace

void CAIKing::BuildFronts()
{
    CCountry* c = country;
    if (!c)
        return;
    auto createFront = [this]() {
        auto* front = new CAIFrontPlan(this);
        front->SetParent(this);
        front->Start();
        fronts.AddTail(front);
        return front;
    };
    auto dissolve = [this](CAIFrontPlan* front) {
        OfferUnitsTo(this, front->landUnits);
        fronts.Remove(front);
        front->Cancel();
    };

    // Step 0: command links. Each army is looked for in its commander's list, read from copies
    // kept from one pass to the next.
    c->ChooseFallbackCapital();
    commander_lists.BeginWalk();
    for (CLinkedListNode<CUnit*>* n = c->units.head; n;) {
        CLinkedListNode<CUnit*>* next = n->next;
        CUnit* unit = n->removed ? nullptr : n->value;
        CAIAgent* agent = unit && unit->IsLandUnit() ? GetCommandingAgent(unit) : nullptr;
        if (agent) {
            if (agent->IsCancelled() || !agent->IsActive()) {
                AssignArmy(unit->AsLandUnit());
            } else if (CUnitList* list = agent->GetArmyList(); list && !commander_lists.Contains(*agent, *list, unit)) {
                list->AddTail(unit);
                commander_lists.NoteAddedAtTail(*agent, *list, unit);
            }
        }
        n = next;
    }

    // Step 1.
    if (c->IsMilitarilyControlledByHuman())
        return;

    // Whether the country leads each land mass, asked once a pass: the lead reads the masses' nodes,
    // controllers, wars, alliances, capitals and military control, and the steps below move only
    // records, armies and fronts.
    std::vector<std::pair<const CGraphComponent*, bool>> leads;
    auto dominated = [&leads, c](const CGraphComponent* mass) {
        for (const auto& [known, lead] : leads)
            if (known == mass)
                return lead;
        const bool lead = IsDominatedBy(mass, c);
        leads.emplace_back(mass, lead);
        return lead;
    };

    // Step 2: checking the fronts.
    // The last of the country's land masses that holds each land node, taken at the first record:
    // the step moves records, armies and fronts, never a node between masses.
    std::unordered_map<const CLandGraphNode*, CGraphComponent*> lastMassOf;
    bool massesTaken = false;
    auto lastLandMassWith = [&](const CGraphNode* node) -> CGraphComponent* {
        CLandGraphNode* land = node ? const_cast<CGraphNode*>(node)->AsLandNode() : nullptr;
        if (!land)
            return nullptr;
        if (!massesTaken) {
            for (const CLinkedListNode<CGraphComponent*>* n = c->graph_components.head; n; n = n->next)
                if (!n->removed && n->value)
                    for (const CLinkedListNode<CLandGraphNode*>* m = n->value->head; m; m = m->next)
                        lastMassOf[m->value] = n->value;
            massesTaken = true;
        }
        const auto found = lastMassOf.find(land);
        return found != lastMassOf.end() ? found->second : nullptr;
    };
    for (CLinkedListNode<CAIAgent*>* fn = fronts.head; fn;) {
        CLinkedListNode<CAIAgent*>* nextFront = fn->next;
        CAIFrontPlan* F = fn->removed ? nullptr : AsFrontPlan(fn->value);
        fn = nextFront;
        if (!F)
            continue;
        if (F->updating)
            return;
        if (F->IsEmpty() || F->updateCount > CAIFrontPlan::kMaxUpdates) {
            dissolve(F);
            continue;
        }
        CLinkedList<CAIFrontPlan*> splits;
        bool dissolved = false;
        for (CLinkedListNode<CAIFrontProvince*>* en = F->head; en && !dissolved;) {
            CLinkedListNode<CAIFrontProvince*>* nextRecord = en->next;
            CAIFrontProvince* E = en->removed ? nullptr : en->value;
            CProvince* P = E ? ProvinceAt(E->provinceId) : nullptr;
            if (!E) {
                en = nextRecord;
                continue;
            }
            CGraphComponent* mass = P ? lastLandMassWith(P->graph_node) : nullptr;
            if (!mass) {
                if (P && P->ai_front == F)
                    P->ai_front = nullptr;
                F->CLinkedList<CAIFrontProvince*>::RemoveNode(en);
                delete E;
                if (F->IsEmpty()) {
                    dissolve(F);
                    dissolved = true;
                }
                en = nextRecord;
                continue;
            }
            if (!dominated(mass)) {
                dissolve(F);
                dissolved = true;
                continue;
            }
            CGraphNode* node = F->GetGraphNode();
            CLandGraphNode* land = node ? node->AsLandNode() : nullptr;
            if (land && mass->Contains(land)) {
                en = nextRecord;
                continue;
            }
            CAIFrontPlan* G = nullptr;
            for (CLinkedListNode<CAIFrontPlan*>* s = splits.head; s && !G; s = s->next)
                if (!s->removed && s->value->GetGraphNode() == P->graph_node)
                    G = s->value;
            if (!G) {
                G = createFront();
                BuildTrace("%s creates a new front from splintered front.", c->GetName());
                splits.AddTail(G);
            }
            G->AddTail(E);
            F->CLinkedList<CAIFrontProvince*>::RemoveNode(en);
            P->ai_front = G;
            for (CLinkedListNode<CUnit*>* un = F->landUnits.head; un;) {
                CLinkedListNode<CUnit*>* nextUnit = un->next;
                CUnit* u = un->removed ? nullptr : un->value;
                if (u && u->province == P->identifier && u->IsLandUnit())
                    G->AssignArmy(u->AsLandUnit());
                un = nextUnit;
            }
            en = nextRecord;
        }
    }

    // Step 3: the province pass.
    // The provinces that may have a record in one of the fronts: a calm province outside them leaves
    // no front, so its walk over every front's records is spared. Records are laid only by this pass
    // (marked here as they are) and moved by a join (both fronts' records are marked first); dropped
    // records may stay marked, which costs only the walk.
    std::vector<uint8_t> mayBeListed(static_cast<size_t>(ProvinceCount > 0 ? ProvinceCount : 0), 0);
    auto markRecords = [&mayBeListed](const CAIFrontPlan* front) {
        for (const CLinkedListNode<CAIFrontProvince*>* r = front->head; r; r = r->next)
            if (!r->removed && r->value && IsProvinceIdInMap(r->value->provinceId))
                mayBeListed[static_cast<size_t>(r->value->provinceId)] = 1;
    };
    for (CLinkedListNode<CAIAgent*>* fn = fronts.head; fn; fn = fn->next)
        if (CAIFrontPlan* F = fn->removed ? nullptr : AsFrontPlan(fn->value))
            markRecords(F);
    // Whether a province threatens the country, by id: 0 not asked yet, 1 yes, 2 no. Most provinces
    // are the neighbour of several: each is asked once. The pass makes, joins and dissolves fronts and
    // hands armies over: it changes no controller, terrain, building, alliance or war, so an answer
    // holds to the pass's end.
    std::vector<uint8_t> threatens(mayBeListed.size(), 0);
    auto neighbourThreatens = [&threatens, c](const CNeighbourRecord& link) {
        const CProvince* N = NeighbourOf(link);
        if (!N)
            return false;
        uint8_t& known = threatens[static_cast<size_t>(link.id)];
        if (known == 0)
            known = ThreatensCountry(N, c) ? 1 : 2;
        return known == 1;
    };
    // A copy of the land mass's provinces as the pass found them (the members' lists whole).
    std::vector<CProvince*> massProvinces;
    for (CLinkedListNode<CGraphComponent*>* cn = c->graph_components.head; cn; cn = cn->next) {
        CGraphComponent* mass = cn->removed ? nullptr : cn->value;
        if (!mass || !dominated(mass))
            continue;
        massProvinces.clear();
        for (const CLinkedListNode<CLandGraphNode*>* mn = mass->head; mn; mn = mn->next)
            for (const CLinkedListNode<CProvince*>* pn = mn->value->provinces.head; pn; pn = pn->next)
                massProvinces.push_back(pn->value);
        for (CProvince* P : massProvinces) {
            if (!P)
                continue;
            // 1. Foreign front.
            if (CAIFrontPlan* F0 = P->ai_front) {
                if (F0->IsCancelled()) {
                    P->ai_front = nullptr;
                } else if (F0->GetOwner() != this) {
                    if (F0->updating)
                        continue;
                    for (CLinkedListNode<CAIFrontProvince*>* r = F0->head; r; r = r->next)
                        if (!r->removed && r->value && r->value->provinceId == static_cast<int32_t>(P->identifier)) {
                            CAIFrontProvince* record = r->value;
                            F0->CLinkedList<CAIFrontProvince*>::RemoveNode(r);
                            delete record;
                            break;
                        }
                    P->ai_front = nullptr;
                }
            }
            // 2. Neighbour scan: a threat first, the neighbouring fronts only for a new front province.
            bool threatened = false;
            for (const CNeighbourRecord& link : P->neighbours)
                if (link.kind != 4 && neighbourThreatens(link)) {
                    threatened = !P->HasZeroInfrastructure();
                    break;
                }
            const bool calm = !threatened;
            const bool isNew = threatened && !P->ai_front;
            CAIFrontPlan* first = nullptr;
            CAIFrontPlan* second = nullptr;
            CAIFrontPlan* third = nullptr;
            bool merge = false;
            if (isNew)
                for (const CNeighbourRecord& link : P->neighbours) {
                    const CProvince* N = NeighbourOf(link);
                    if (!N || N->IsWater() || link.kind == 4)
                        continue;
                    CAIFrontPlan* nf = N->ai_front;
                    if (nf && nf->IsActive() && nf->GetOwner() == this) {
                        if (!first) {
                            first = nf;
                        } else if (!second && nf != first) {
                            second = nf;
                            merge = true;
                        } else if (!third && nf != first && nf != second) {
                            third = nf;
                        }
                    }
                }
            if (isNew) {
                // 3. A new front province.
                CAIFrontPlan* F = first;
                if (!F) {
                    F = createFront();
                    BuildTrace("%s creates a new front.", c->GetName());
                }
                auto* record = new CAIFrontProvince();
                record->provinceId = static_cast<int32_t>(P->identifier);
                F->AddTail(record);
                if (P->identifier < mayBeListed.size())
                    mayBeListed[P->identifier] = 1;
                P->ai_front = F;
                BuildTrace("%s adds province %s to a front.", c->GetName(), P->GetName());
                if (dominated(mass)) {
                    auto assign = [&](CProvince* where) {
                        for (CLinkedListNode<CUnit*>* un = where->units.head; un;) {
                            CLinkedListNode<CUnit*>* nextUnit = un->next;
                            CUnit* u = un->removed ? nullptr : un->value;
                            if (IsEligibleForFront(u, c)) {
                                F->AssignArmy(u->AsLandUnit());
                                BuildTrace("%s assigns unit %s to a front.", c->GetName(), u->GetName());
                            }
                            un = nextUnit;
                        }
                    };
                    assign(P);
                    for (const CNeighbourRecord& link : P->neighbours)
                        if (CProvince* N = link.kind == 4 ? nullptr : NeighbourOf(link))
                            assign(N);
                }
                auto joinPair = [this, &markRecords](CAIFrontPlan* f, CAIFrontPlan* other) {
                    markRecords(f);
                    markRecords(other);
                    // The front with fewer divisions joins the other; on a tie f does.
                    if (f->landUnits.SumDivisionCounts() <= other->landUnits.SumDivisionCounts()) {
                        fronts.Remove(f);
                        other->Join(f);
                        return other;
                    }
                    fronts.Remove(other);
                    f->Join(other);
                    return f;
                };
                if (merge && second)
                    F = joinPair(F, second);
                if (third)
                    F = joinPair(F, third);
            } else if (calm && (P->identifier >= mayBeListed.size() || mayBeListed[P->identifier])) {
                // 4. A calm province leaves every front.
                for (CLinkedListNode<CAIAgent*>* fn = fronts.head; fn;) {
                    CLinkedListNode<CAIAgent*>* nextFront = fn->next;
                    CAIFrontPlan* F2 = fn->removed ? nullptr : AsFrontPlan(fn->value);
                    fn = nextFront;
                    if (!F2)
                        continue;
                    CLinkedListNode<CAIFrontProvince*>* r = F2->head;
                    for (; r; r = r->next)
                        if (!r->removed && r->value && r->value->provinceId == static_cast<int32_t>(P->identifier))
                            break;
                    if (!r)
                        continue;
                    CAIFrontProvince* record = r->value;
                    F2->CLinkedList<CAIFrontProvince*>::RemoveNode(r);
                    delete record;
                    P->ai_front = nullptr;
                    BuildTrace("%s: Province %s is no longer in the front.", c->GetName(), P->GetName());
                    if (F2->IsEmpty()) {
                        fronts.Remove(F2);
                        BuildTrace("\t\tFront is now of 0 size and is deleted.");
                        BuildTrace("\t\t%d armies are returned to the King.", F2->landUnits.GetCount());
                        OfferUnitsTo(this, F2->landUnits);
                        F2->Cancel();
                    }
                }
            }
        }
    }
}
