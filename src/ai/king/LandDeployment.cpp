// The King's placing of new land divisions and its balance of armies between fronts and garrisons.
#include <algorithm>
#include <vector>

#include "ai/AIKing.h"
#include "ai/air/AirPlans.h"
#include "ai/fronts/FrontPlan.h"
#include "ai/garrison/GarrisonAI.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/ProvinceDistance.h"
#include "engine/GameTimer.h"
#include "map/GraphComponent.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Does nothing with its arguments, yet a call still evaluates them, so whatever is passed must be
// valid even though no text is produced.
template <class... Args>
void DeployTrace(const char*, const Args&...)
{
}

// Only the splitting of paratroopers out of a mixed army asks for this; sending off a whole
// paratrooper army tests retreating alone.
bool IsIdle(const CUnit* u) { return !u->IsMoving() && !u->IsInBattle() && !u->currentCombat && !u->retreating; }

/** A usable deployment-pool entry: a land division neither halted nor on its way already. */
bool IsUsable(const CDivision* d) { return d && d->flags[kFlagLand] && !d->flags[kFlagDormant] && !d->in_transit; }

// One division with a transport capability above zero is enough. List nodes marked removed stay
// linked for a while, so this walk, like the others here, has to skip them before using the value.
bool HasAirTransport(const CCountry* c)
{
    for (auto* n = c->units.head; n; n = n->next) {
        const CUnit* u = n->removed ? nullptr : n->value;
        if (!u || !u->IsAirUnit())
            continue;
        for (auto* d = u->divisions.head; d; d = d->next)
            if (!d->removed && d->value && d->value->transport_capability > 0.0f)
                return true;
    }
    return false;
}

// Any province of the node counts, whoever controls it.
bool NodeHasAirBase(const CGraphNode* node)
{
    for (auto* n = node->provinces.head; n; n = n->next)
        if (!n->removed && n->value && n->value->GetAirBase())
            return true;
    return false;
}

// Follows the edges of the first node for one step only, so the order of the arguments matters: an
// edge stored only on the other node is not found.
bool IsLinkedNode(const CGraphNode* from, const CGraphNode* to)
{
    for (auto* e = from->edges.head; e; e = e->next)
        if (!e->removed && e->value && e->value->target == to)
            return true;
    return false;
}

float FrontProvinceCount(CAIFrontPlan* f) { return static_cast<float>(f->GetCount()); }

/** The front's first province id; 0 without one. */
int32_t FirstProvinceId(CAIFrontPlan* f) { return f->head && f->head->value ? f->head->value->provinceId : 0; }

}  // namespace

// Counts by place rather than by roster: a unit adds its divisions only if it stands in one of the
// front's provinces or reserve provinces and this front commands it. A unit still marching in from
// elsewhere therefore adds nothing until it arrives.
int32_t CAIFrontPlan::CountStandingDivisions()
{
    // A province can be both a front and a reserve province, or be listed twice; remembering the
    // units already met keeps their divisions from being added again.
    std::vector<const CUnit*> counted;
    int32_t sum = 0;
    auto countIn = [&](int32_t provinceId) {
        const CProvince* p = ProvinceAt(provinceId);
        for (auto* n = p ? p->units.head : nullptr; n; n = n->next) {
            const CUnit* u = n->removed ? nullptr : n->value;
            if (!u || GetCommandingAgent(u) != this || std::find(counted.begin(), counted.end(), u) != counted.end())
                continue;
            counted.push_back(u);
            sum += u->GetDivisionCount();
        }
    };
    for (auto* r = head; r; r = r->next)
        if (!r->removed && r->value)
            countIn(r->value->provinceId);
    for (auto* r = reserveProvinceIds.head; r; r = r->next)
        if (!r->removed)
            countIn(r->value);
    return sum;
}

// Picks the enemy with the most passable links to the front. Links are counted, not provinces, so
// one enemy province touching two front provinces scores two. With two links to country 7 and
// three to country 9 the result is 9. Returns 0 when no link leads to a country at war with ours,
// and callers treat 0 as no enemy.
int32_t CAIFrontPlan::GetMainEnemyCountry()
{
    if (!country)
        return 0;
    std::vector<std::pair<uint32_t, int32_t>> points;
    for (auto* r = head; r; r = r->next) {
        const CProvince* p = !r->removed && r->value ? ProvinceAt(r->value->provinceId) : nullptr;
        if (!p)
            continue;
        for (const CNeighbourRecord& link : p->neighbours) {
            const CProvince* q = link.kind != kConnectionImpassable ? ProvinceAt(link.id) : nullptr;
            const CCountry* c = q ? q->controller : nullptr;
            if (!c || !country->IsAtWarWith(c->GetIndex()))
                continue;
            // The list holds one entry per country and is searched linearly, in the order the
            // countries were first met.
            auto it = std::find_if(points.begin(), points.end(), [&](const auto& e) { return e.first == c->GetIndex(); });
            if (it == points.end())
                points.emplace_back(c->GetIndex(), 1);
            else
                ++it->second;
        }
    }
    uint32_t best = 0;
    int32_t most = 0;
    // The strict comparison leaves a tie with the country met first.
    for (const auto& e : points)
        if (e.second > most) {
            most = e.second;
            best = e.first;
        }
    return static_cast<int32_t>(best);
}

// Searches only the starting province's own graph node, so the base can be reached without leaving
// it. The lowest score wins; null means an unknown province, one without a node, or no base in the
// node. The starting province itself can be the result.
CProvince* CAIKing::FindAirBaseNear(int32_t provinceId) const
{
    const CProvince* from = ProvinceAt(provinceId);
    const CGraphNode* node = from ? from->graph_node : nullptr;
    if (!node)
        return nullptr;
    CProvince* best = nullptr;
    float bestScore = 1000000.0f;
    for (auto* n = node->provinces.head; n; n = n->next) {
        CProvince* q = n->removed ? nullptr : n->value;
        if (!q || !q->GetAirBase())
            continue;
        float score = static_cast<float>(GetProvinceDistance(from->identifier, q->identifier));
        // The bonus of one lets a base in the starting province win a near tie.
        if (q == from)
            score -= 1.0f;
        // A base on the enemy border is pushed back by 15 but not ruled out: at distance 10 it
        // scores 25 and loses to an inner base at distance 20, yet it is still chosen if it is the
        // only one.
        if (q->BordersEnemyProvince(false))
            score += 15.0f;
        if (score < bestScore) {
            bestScore = score;
            best = q;
        }
    }
    return best;
}

// Works through one land mass at a time. The pass over its nodes sorts the King's loose armies,
// lists the fronts, places new divisions and adds up front and garrison strength; only then is the
// balance struck, because it rests on those sums. Without a country or a garrison plan nothing
// happens.
void CAIKing::DistributeLandForces()
{
    CCountry* c = country;
    CAIGarrisonAIPlan* garrison = GetGarrisonAI();
    if (!c || !garrison)
        return;
    const CAIPrefs& prefs = c->ai_prefs;
    CGraphNode* capitalNode = c->GetCapitalGraphNode();
    const bool airTransport = HasAirTransport(c);
    // The land masses are copied because orders are sent while looping. Contains then checks that
    // a mass is still listed before its pointer is used.
    std::vector<CGraphComponent*> masses;
    for (auto* n = c->graph_components.head; n; n = n->next)
        if (!n->removed && n->value)
            masses.push_back(n->value);
    for (CGraphComponent* C : masses) {
        if (!c->graph_components.Contains(C))
            continue;
        const uint32_t dominant = C->ChooseLeadCountry(c);
        std::vector<CAIFrontPlan*> massFronts;
        // Both lists belong to the land mass, not the node: a pending division that finds no army
        // in one node is offered again in the next. The bound ones already have a destination and
        // are only counted, never placed here.
        std::vector<CDivision*> pending, bound;
        float frontDivisions = 0.0f, garrisonDivisions = 0.0f;
        bool anyFacesHuman = false, atWar = false;
        std::vector<CLandGraphNode*> nodes;
        for (auto* n = C->head; n; n = n->next)
            if (!n->removed && n->value)
                nodes.push_back(n->value);
        for (CLandGraphNode* N : nodes) {
            // 1. The node's air base, the war, the pool.
            bool airBase = airTransport && NodeHasAirBase(N);
            if (N->BordersEnemy())
                atWar = true;
            const CGameDate now = Today();
            for (auto* d = c->division_pool.head; d; d = d->next) {
                CDivision* div = d->removed ? nullptr : d->value;
                if (!IsUsable(div))
                    continue;
                // A division with a target counts as bound only if that target lies in this node
                // and away from the enemy border, since it is later added to the garrison side of
                // the balance.
                if (div->redeploy_target > 0) {
                    const CProvince* t = ProvinceAt(div->redeploy_target);
                    if (t && t->graph_node == N && !t->BordersEnemyProvince(false) &&
                        std::find(bound.begin(), bound.end(), div) == bound.end())
                        bound.push_back(div);
                    continue;
                }
                // A division dated later than today is not ready yet. The search of the list is
                // needed because the pool is read again for each node, and a division can match
                // several linked nodes.
                if (div->date.IsAfter(now) || std::find(pending.begin(), pending.end(), div) != pending.end())
                    continue;
                const CProvince* at = div->location > 0 ? ProvinceAt(div->location) : nullptr;
                // A division with a location may be used in that location's node or in one this
                // node has an edge to. Without a location it can only appear in the capital's
                // node.
                const bool here = div->location > 0
                                      ? at && at->graph_node && (at->graph_node == N || IsLinkedNode(N, at->graph_node))
                                      : N == capitalNode;
                if (here)
                    pending.push_back(div);
            }

            // The King's armies in the node: paratroopers to the air base, the rest to a front or the garrisons.
            std::vector<CUnit*> own;
            // A copy is taken because handing armies to fronts and garrisons can change the King's
            // list during the loop. Units aboard a carrier are left alone.
            for (auto* n = armies.head; n; n = n->next) {
                CUnit* u = n->removed ? nullptr : n->value;
                const CProvince* at = u ? u->GetProvince() : nullptr;
                if (u && u->IsLandUnit() && !u->carrier && at && at->graph_node == N)
                    own.push_back(u);
            }
            // Each army of the copy is listed still while the list has lost no node since it was taken.
            const uint32_t removals = armies.removals;
            for (CUnit* U : own) {
                // The order of the tests matters: once the list has lost a node, membership is
                // checked first, so the deleting flag is not read from a unit that is no longer
                // listed.
                if ((armies.removals != removals && !armies.Contains(U)) || U->deleting)
                    continue;
                if (airBase) {
                    if (IsIdle(U))
                        for (auto* d = U->divisions.head; d && U->GetDivisionCount() > 1;) {
                            CDivision* div = d->removed ? nullptr : d->value;
                            // The step to the next node comes before the transfer, which may take
                            // the current node out of this list.
                            d = d->next;
                            if (!div || div->base_type != kParatrooperDivisionType)
                                continue;
                            // The id is drawn up first so that the new army can be looked up right
                            // after the order. If it cannot be found there is nothing to move the
                            // division into, and the splitting stops.
                            const CObjectId id = NewDynamicId();
                            c->SendCreateArmy(id, U->province, kNullId, "");
                            auto* made = dynamic_cast<CUnit*>(FindDynamicObject(id));
                            CLandUnit* detached = made ? made->AsLandUnit() : nullptr;
                            if (!detached)
                                break;
                            // The detached army is not in the copied list, so this pass does not
                            // go on to sort it into a front or garrison.
                            AssignArmy(detached);
                            c->SendAddDivisionById(div, detached);
                            if (CProvince* base = FindAirBaseNear(static_cast<int32_t>(detached->province)))
                                SendUnit(detached, base, 0);
                        }
                    if (IsParatrooperArmy(U)) {
                        const CProvince* at = U->GetProvince();
                        if (at && at->BordersEnemyProvince(false) && !U->retreating)
                            if (CProvince* base = FindAirBaseNear(static_cast<int32_t>(U->province)))
                                SendUnit(U, base, 0);
                        // Paratrooper armies skip the sorting below whether or not they were sent
                        // to a base, which keeps them out of fronts and garrisons while the node
                        // has an air base and the country has air transport.
                        continue;
                    }
                }
                CLandUnit* army = U->AsLandUnit();
                CAIFrontPlan* front = U->GetProvince() ? U->GetProvince()->ai_front : nullptr;
                // A front gets the army only if our country leads the land mass and the front of
                // the army's province is listed, active and not empty. An immobile division bars
                // it from the front but not from the garrisons. An army that is locked, or moving
                // without such a front, is left where it is.
                if (dominant == c->GetIndex() && !U->HasImmobileDivision() && !U->HasLockedDivision() && front &&
                    fronts.Contains(front) && front->IsActive() && !front->IsEmpty()) {
                    front->AssignArmy(army);
                } else if (!U->HasLockedDivision() && !U->IsMoving()) {
                    garrison->AssignArmy(army);
                }
            }

            // 1.4 The fronts of the land mass.
            for (auto* n = fronts.head; n; n = n->next) {
                CAIAgent* agent = n->removed ? nullptr : n->value;
                if (!agent || !agent->IsFront())
                    continue;
                auto* F = static_cast<CAIFrontPlan*>(agent);
                CGraphNode* node = F->GetGraphNode();
                CLandGraphNode* land = node ? node->AsLandNode() : nullptr;
                if (!land || !C->Contains(land) || F->IsEmpty() ||
                    std::find(massFronts.begin(), massFronts.end(), F) != massFronts.end())
                    continue;
                massFronts.push_back(F);
                frontDivisions += static_cast<float>(F->landUnits.SumDivisionCounts());
                anyFacesHuman = anyFacesHuman || F->facesHuman;
            }

            // 1.5 New divisions into garrison armies.
            if (N->GetController() != c)
                continue;
            CUnit* G = nullptr;
            double nearest = 0.0;
            const int32_t capitalId = c->GetEffectiveCapitalId();
            for (auto* n = garrison->armies.head; n; n = n->next) {
                CUnit* u = n->removed ? nullptr : n->value;
                const CProvince* at = u ? u->GetProvince() : nullptr;
                if (!u || !at || at->graph_node != N || !c->HasSupplyIn(at))
                    continue;
                // Strength is added before the tests that follow, because an army unfit to receive
                // new divisions still counts as garrison.
                garrisonDivisions += static_cast<float>(u->GetDivisionCount());
                if (pending.empty() || u->HasImmobileDivision() || u->GetController() != c)
                    continue;
                // A moving army is measured from where it is going, so new divisions join the one
                // that will end up nearest the capital.
                const uint32_t from = u->IsMoving() ? u->GetDestination() : u->province;
                const double d = GetProvinceDistance(from, static_cast<uint32_t>(capitalId > 0 ? capitalId : 0));
                if (!G || d < nearest) {
                    G = u;
                    nearest = d;
                }
            }
            const CProvince* capital = ProvinceAt(c->capital);
            const bool holdsCapital = capital && capital->controller == c;
            // The index advances only when a division is left over, since erasing moves the next
            // one into the same place.
            for (size_t i = 0; i < pending.size();) {
                CDivision* D = pending[i];
                // A garrison division asks for a new army even when one is at hand; others do so
                // only when there is none. The new army then becomes the receiver: a garrison
                // division followed by two others gives one new army holding all three. If none
                // can be made, an existing receiver is used.
                if (D->base_type == kGarrisonDivisionType || !G) {
                    const CProvince* first = nullptr;
                    for (auto* n = N->provinces.head; n && !first; n = n->next)
                        if (!n->removed)
                            first = n->value;
                    // In the capital's node new armies start in the capital while we hold it,
                    // otherwise in the first province listed for the node.
                    const CProvince* P0 = N == capitalNode && holdsCapital ? capital : first;
                    if (P0 && P0->identifier > 0 && c->controlled_provinces.Contains(P0->identifier) &&
                        c->HasSupplyIn(P0)) {
                        CObjectId id;
                        if (CLandUnit* made = garrison->CreateArmy(id, P0->identifier, nullptr))
                            G = made;
                    }
                }
                if (!G) {
                    ++i;
                    continue;
                }
                DeployTrace("%s deploys %s in province %d.", c->GetName(), D->name.c_str(), G->province);
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
                c->SendAddDivisionById(D, G);
                garrisonDivisions += 1.0f;
            }
        }

        // 2. and 3. Balance only where the land mass borders an enemy.
        const float total = frontDivisions + garrisonDivisions;
        // The test on the total also protects the divisions by it below.
        if (!atWar || total <= 0.0f)
            continue;
        float share = garrisonDivisions / total;
        const float w0 = prefs.GetMaxFrontRatio(0);

        // 4. Another country leads the land mass: expeditionary forces go to it.
        if (dominant != 0 && dominant != c->GetIndex()) {
            // The limit is a share of all land divisions: 40 divisions at a ratio of 0.25 allow
            // 10.
            const int32_t limit = RoundHalfEven(static_cast<float>(total_land_divisions) * prefs.exp_force_ratio);
            bool anyBorder = false;
            for (auto* n = c->graph_nodes.head; n && !anyBorder; n = n->next)
                anyBorder = !n->removed && n->value && n->value->BordersEnemy();
            // Copied because giving away control may change the country's unit list.
            std::vector<CUnit*> units;
            for (auto* n = c->units.head; n; n = n->next)
                if (!n->removed && n->value)
                    units.push_back(n->value);
            for (CUnit* U : units) {
                // The count runs on across land masses and is tested before a unit is given, not
                // after. With 9 of 10 used, an army of three divisions still goes and brings it to
                // 12.
                if (foreign_divisions >= limit)
                    break;
                const CProvince* at = U->GetProvince();
                CLandGraphNode* node = at && at->graph_node ? at->graph_node->AsLandNode() : nullptr;
                const CAIAgent* agent = GetCommandingAgent(U);
                // Only units commanded by nobody, by the garrisons or by the King may go; those
                // held by a front or another agent stay.
                if (!node || U->carrier || !U->IsLandUnit() || U->HasImmobileDivision() ||
                    (agent && agent != garrison && agent != this) || !C->Contains(node) ||
                    prefs.no_exp_forces_to.Contains(dominant))
                    continue;
                // Holds back units in a capital node away from the enemy. While some node of ours
                // borders an enemy, units leave only as long as the counter is negative: from -4,
                // an army of three raises it to -1, one of two to 1, and the next stays. With no
                // such border they leave freely.
                if (node == capitalNode && !node->BordersEnemy()) {
                    if (anyBorder && node->words[0] >= 0)
                        continue;
                    node->words[0] += U->GetDivisionCount();
                }
                foreign_divisions += U->GetDivisionCount();
                DeployTrace("%s turns '%s' over to %s", c->GetName(), U->GetName(), dominant);
                c->SendGiveUnitControl(U, dominant);
            }
            // A land mass led by another country gets no balance between our fronts and garrisons.
            continue;
        }

        // 5. Own land mass: fronts against garrisons.
        auto weightOf = [&](CAIFrontPlan* F) {
            float w = w0;
            const int32_t enemy = F->GetMainEnemyCountry();
            if (enemy != 0 && !F->facesHuman)
                w = prefs.GetMaxFrontRatio(static_cast<uint32_t>(enemy));
            if (anyFacesHuman)
                w *= F->facesHuman ? 1.25f : 0.5f;
            return w;
        };
        // The divisions a front calls for: the enemy's number or two more than its provinces,
        // whichever is larger. Four provinces against three enemy divisions need 6, against ten
        // they need 10. It is at least 1, so it can be divided by.
        auto needOf = [](CAIFrontPlan* F) {
            return std::max(1.0f, std::max(static_cast<float>(F->enemyDivisions), FrontProvinceCount(F) + 2.0f));
        };
        // The reference pass.
        float m = 0.0f, T = 1.0f;
        for (CAIFrontPlan* F : massFronts) {
            // Must come before needOf, which reads the enemy count.
            F->RecountEnemyDivisions();
            if (F->IsEmpty())
                continue;
            const float s = static_cast<float>(F->CountDivisionsWithPending()) / needOf(F) / weightOf(F);
            if (s < m) {
                m = s;
                T = static_cast<float>(F->CountDivisionsWithPending());
            }
        }
        // Moves the reference level halfway to 1, so 0 becomes 0.5 and 0.6 becomes 0.8.
        m = 1.0f - (1.0f - m) * 0.5f;
        if (T < 1.0f)
            T = 1.0f;
        // Bound divisions are not part of garrisonDivisions, so they are added separately where
        // they should weigh in.
        const float boundCount = static_cast<float>(bound.size());
        // Release from fronts above their fill.
        for (CAIFrontPlan* F : massFronts) {
            share = (boundCount + garrisonDivisions) / total;
            // A front with no more than one division per province gives nothing up.
            if (F->IsEmpty() || F->CountDivisionsWithPending() <= F->GetCount())
                continue;
            const float weight = weightOf(F), need = needOf(F);
            // With a weight of 1 and a level of 0.5 the threshold is 1.6: at a need of 6, ten
            // standing divisions (1.67) release an army and nine (1.5) do not. Standing divisions
            // are used so that units still on their way do not cause a release.
            while (static_cast<float>(F->CountStandingDivisions()) / need >= weight * m * 1.2f + 1.0f) {
                if (F->landUnits.GetCount() <= F->GetCount())
                    break;
                CLandUnit* A = F->PickUnitToRelease();
                if (!A || !garrison->AssignArmy(A))
                    break;
                const float divs = static_cast<float>(A->GetDivisionCount());
                garrisonDivisions += divs;
                share = garrisonDivisions / total;
                // Each release raises the level and so the threshold. Two divisions against a T of
                // 10 lift 0.5 to 0.7, and the threshold at weight 1 from 1.6 to 1.84. Level and T
                // carry over to the next front, so the order of the fronts affects the result.
                m += divs / T;
                T += divs;
                if (m > 1.0f)
                    m = 1.0f;
            }
        }
        // Reinforce fronts below theirs.
        for (CAIFrontPlan* F : massFronts) {
            if (F->IsEmpty())
                continue;
            const float weight = weightOf(F), need = needOf(F);
            const int32_t own = F->CountDivisionsWithPending();
            // The factor 0.95 leaves a gap below the release threshold, so a front that has just
            // given up an army is not at once refilled. With weight 1, level 0.5 and need 6, two
            // divisions (0.33) ask for help and three (0.5) do not.
            if (!(weight * m * 0.95f > static_cast<float>(own) / need))
                continue;
            const int32_t a = TruncateToInt(weight * need - static_cast<float>(own));
            const int32_t b = TruncateToInt((share - prefs.max_garrison_prop) * garrisonDivisions);
            const int32_t provinces = F->GetCount();
            // A front short of one division per province may draw on the whole garrison strength;
            // a fuller one gets only the surplus above the garrisons' maximum share. With 2
            // divisions, 4 provinces, need 6 and weight 1, the front lacks 4, but the province gap
            // limits the request to 2. A share of 0.75 against a maximum of 0.5 with 20 garrison
            // divisions gives a surplus of 5.
            const int32_t cc = own < provinces ? std::min(provinces - own, TruncateToInt(garrisonDivisions)) : b;
            const int32_t k = std::min(a, cc);
            if (k < 1)
                continue;
            CUnitList gathered;
            garrison->GatherDivisions(k, static_cast<uint32_t>(FirstProvinceId(F)), &gathered);
            for (auto* n = gathered.head; n; n = n->next) {
                CLandUnit* A = n->removed || !n->value ? nullptr : n->value->AsLandUnit();
                if (!A)
                    continue;
                // A random front province for each army spreads the reinforcements along the
                // front.
                int32_t index = static_cast<int32_t>(plat::Random() % static_cast<uint32_t>(F->GetCount()));
                CAIFrontProvince* record = nullptr;
                for (auto* r = F->head; r; r = r->next)
                    if (index-- == 0)
                        record = r->value;
                CProvince* P = record ? ProvinceAt(record->provinceId) : nullptr;
                garrisonDivisions -= static_cast<float>(A->GetDivisionCount());
                share = garrisonDivisions / total;
                // The assignment is tried first, so an army joins the front even when its province
                // cannot be found; it just gets no marching order.
                if (!F->AssignArmy(A) || !P)
                    continue;
                if (ShouldRedeployStrategically(A, static_cast<int32_t>(P->identifier))) {
                    if (CCountry* controller = A->GetController())
                        controller->SendRedeployUnit(A, P->identifier);
                } else {
                    SendUnit(A, P, 0);
                }
            }
        }
        // Keep the garrisons' minimum share.
        for (bool first = true;; first = false) {
            const float ratio = ((first ? boundCount : 0.0f) + garrisonDivisions) / total;
            if (!(ratio < prefs.min_garrison_prop))
                break;
            CAIFrontPlan* best = nullptr;
            float bestValue = 0.0f;
            for (CAIFrontPlan* F : massFronts) {
                // Uses the plain need, without the two extra divisions or the weight, so the best
                // filled front gives first. It is worked out anew for each release, since the
                // front just drawn on may no longer be the fullest.
                const float value =
                    static_cast<float>(F->CountDivisionsWithPending()) /
                    std::max(1.0f, std::max(static_cast<float>(F->enemyDivisions), FrontProvinceCount(F)));
                if (!best || value > bestValue) {
                    best = F;
                    bestValue = value;
                }
            }
            // Below three divisions for every four needed no front gives up more, even if the
            // garrisons remain under their minimum.
            if (!best || bestValue < 0.75f)
                break;
            CLandUnit* A = best->PickUnitToRelease();
            // Ending here when no army can be moved keeps the loop from repeating without
            // progress.
            if (!A || !garrison->AssignArmy(A))
                break;
            garrisonDivisions += static_cast<float>(A->GetDivisionCount());
        }
    }
}
