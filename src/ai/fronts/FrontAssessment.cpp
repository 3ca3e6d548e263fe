// The front's assessment: who stands where along the front, how strong both sides are, what each
// province is worth and how exposed it is; then the reserve, merging, panic, placement and the
// regrouping decision.
#include "ai/fronts/FrontPlan.h"

#include "ai/AIKing.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "map/GraphComponent.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

// The relation's own at-war mark, not the placeholder rule of IsAtWarWith.
bool FrontRelationAtWar(const CCountry* country, const CCountry* other)
{
    if (!country || !other || !country->GetDiplomacy())
        return false;
    const CRelation* r = country->GetDiplomacy()->GetRelation(other->GetIndex());
    return r && r->at_war != 0;
}

// The bonus is in percentage points and is added to five points per land fort level. A level 4
// fort in hills gives 20 + 20 = 40, so the threat to that province is later divided by 1.4.
float FrontTerrainBonus(const CProvince& p)
{
    switch (p.terrain) {
        case TERRAIN_FOREST: return 25.0f;
        case TERRAIN_MOUNTAIN: return 45.0f;
        case TERRAIN_MARSH: return 40.0f;
        case TERRAIN_HILLS: return 20.0f;
        case TERRAIN_JUNGLE: return 50.0f;
        default: return 0.0f;
    }
}

bool FrontIsAllyOf(const CCountry* country, const CCountry* other)
{
    return country && other && country->GetDiplomacy() && country->GetDiplomacy()->IsAlliedWith(other->GetIndex());
}

template <typename... Args>
void AssessTrace(const char*, Args...)
{
}

}  // namespace

// Rebuilds the front's picture from the units and provinces as they stand now. The order of the
// steps matters: the reserve is settled while the previous enemy records still exist, the province
// pass fills the totals, and the later steps read them. Without a country nothing is touched.
void CAIFrontPlan::Assess()
{
    if (!country)
        return;
    // 1. Reset.
    updating = 1;
    friendlyLinks = 0;
    enemyDivisions = 0;
    regrouping = 0;
    facesHuman = 0;

    // 2. Reserve.
    if (enemyProvinces.IsEmpty() && assessed)
        reserveUnitIds.RemoveAll();
    else
        ManageReserves();

    // 3. Free armies.
    CUnitList freeArmies;
    // The reserve must be settled before this loop, because IsReserve decides which armies stay
    // out of the list that placement and redistribution work on.
    for (CLinkedListNode<CUnit*>* n = landUnits.head; n; n = n->next) {
        CUnit* u = n->removed ? nullptr : n->value;
        if (u && u->GetOwner() == country && !IsReserve(u))
            freeArmies.AddTail(u);
    }

    // 4. Clear the enemy records.
    for (CLinkedListNode<CAIFrontProvince*>* n = enemyProvinces.head; n; n = n->next)
        if (!n->removed)
            delete n->value;
    // The list owns its records, so they are deleted before the pointers go. The front's own
    // province records stay and are reset one by one in the pass below.
    enemyProvinces.RemoveAll();

    // 5. Own provinces.
    const int32_t provinceCount = GetCount();
    float totalThreat = 0.0f, totalWeightedThreat = 0.0f, totalValue = 0.0f;
    // An enemy province may touch several of ours. This list lets it get one record and be counted
    // once in enemyDivisions, while its armies still add to the threat of each province of ours
    // that they border.
    CLinkedList<int32_t> recorded;
    const float river = country->ai_prefs.front.river;
    for (CLinkedListNode<CAIFrontProvince*>* rn = head; rn; rn = rn->next) {
        CAIFrontProvince* R = rn->removed ? nullptr : rn->value;
        CProvince* P = R ? ProvinceAt(R->provinceId) : nullptr;
        if (!P)
            continue;
        const uint32_t pid = P->identifier;
        float friendlyStrength = 0.0f;
        int32_t friendlyCount = 0;
        int32_t neighbourCount = 0;
        // Holds until an enemy neighbour with some infrastructure is found, so a province without
        // enemy neighbours stays sealed as well.
        bool sealed = true;
        R->Reset();
        float defence = 5.0f * P->GetLandFortLevel() + FrontTerrainBonus(*P);
        float pendingStrength = 0.0f;
        // Pool divisions bound for this province count as if they were present, in the division
        // count as well as in the strength.
        for (CLinkedListNode<CDivision*>* d = country->division_pool.head; d; d = d->next)
            if (!d->removed && d->value && d->value->redeploy_target == R->provinceId) {
                ++R->divisions;
                pendingStrength += d->value->GetCombatValue(false, true, pid, false);
            }
        for (CLinkedListNode<CUnit*>* un = P->units.head; un; un = un->next) {
            CUnit* U = un->removed ? nullptr : un->value;
            if (!U)
                continue;
            const CCountry* owner = U->GetOwner();
            const int32_t divs = U->GetDivisionCount();
            if (U->ai_agent == GetId() && owner == country && U->IsLandUnit()) {
                if (IsReserve(U))
                    continue;
                friendlyStrength += DefenceValueIn(U, pid);
                const int32_t kind = U->mission.GetKind();
                // An army merely changing place is listed at its destination when that lies on
                // this front, while its strength still counts where it stands. An army moving on
                // another mission, such as an attack, stays listed in the province it is leaving.
                if (U->IsMoving() && (kind == MISSION_NONE || kind == MISSION_SUPPORT_DEFENSE)) {
                    if (CAIFrontProvince* D = FindProvince(static_cast<int32_t>(U->GetDestination()))) {
                        D->divisions += divs;
                        D->units.AddTail(U);
                    }
                } else {
                    R->units.AddTail(U);
                    R->divisions += divs;
                }
            } else if (U->IsLandUnit() && FrontRelationAtWar(country, owner)) {
                enemyDivisions += divs;
            } else if (owner != country && FrontIsAllyOf(country, owner) && !U->IsMoving() && !U->retreating) {
                friendlyStrength += DefenceValueIn(U, pid);
            }
            if ((owner == country || FrontIsAllyOf(country, owner)) && !U->retreating &&
                (!U->IsMoving() || U->mission.GetKind() == MISSION_SUPPORT_ATTACK))
                friendlyCount += divs;
        }
        R->friendlyDivisions = friendlyCount;
        R->strength = friendlyStrength + pendingStrength;

        bool safeRear = false;
        CLinkedList<int32_t> counted;
        for (const CNeighbourRecord& link : P->neighbours) {
            if (link.kind == 4)
                continue;
            CProvince* N = NeighbourOf(link);
            CCountry* C = N ? N->controller : nullptr;
            if (!C)
                continue;
            if (country->IsAtWarWith(C->GetIndex())) {
                // Should two links lead to the same neighbour, this check keeps its armies from
                // being added to the threat twice.
                if (counted.Contains(link.id))
                    continue;
                counted.AddTail(link.id);
                CAIFrontProvince* E = nullptr;
                if (!recorded.Contains(link.id)) {
                    recorded.AddTail(link.id);
                    E = new CAIFrontProvince();
                }
                // A crossing counts twice: it is passed into the combat value, and the result is
                // then multiplied by the river preference for our threat. The enemy record leaves
                // out that second factor. With river at 0.5, a strength of 40 adds 20 to the
                // threat and 40 to the record.
                const bool crossing = P->HasRiverOrSeaCrossingTo(link.id);
                float enemyStrength = 0.0f;
                int32_t enemyCount = 0;
                for (CLinkedListNode<CUnit*>* vn = N->units.head; vn; vn = vn->next) {
                    CUnit* V = vn->removed ? nullptr : vn->value;
                    const CCountry* vc = V ? V->GetController() : nullptr;
                    if (!V || !V->IsLandUnit() || !vc || !country->IsAtWarWith(vc->GetIndex()))
                        continue;
                    float s = 0.0f;
                    for (const CLinkedListNode<CDivision*>* d = V->divisions.head; d; d = d->next)
                        if (d->value)
                            s += d->value->GetCombatValue(true, true, pid, crossing);
                    enemyStrength += s;
                    R->threat += crossing ? s * river : s;
                    if (E)
                        E->units.AddTail(V);
                    enemyCount += V->GetDivisionCount();
                }
                if (!N->HasZeroInfrastructure())
                    sealed = false;
                if (E) {
                    E->strength = enemyStrength;
                    E->divisions = enemyCount;
                    E->provinceId = link.id;
                    enemyProvinces.AddTail(E);
                    enemyDivisions += enemyCount;
                    if (CountryControllerKind[C->GetIndex()] != 0)
                        facesHuman = 1;
                }
            } else if (C == country || C->IsAlliedWith(country->GetIndex())) {
                ++neighbourCount;
                if (CAIFrontProvince* rec = FindProvince(link.id); rec && !R->neighbours.Contains(rec))
                    R->neighbours.AddTail(rec);
                safeRear = true;
                for (const CNeighbourRecord& far : N->neighbours) {
                    if (far.kind == 4)
                        continue;
                    const CProvince* F = NeighbourOf(far);
                    if (F && F->controller && FrontRelationAtWar(country, F->controller))
                        safeRear = false;
                }
            }
        }
        friendlyLinks += neighbourCount;
        R->friendlyNeighbours = neighbourCount;
        if (neighbourCount < 2 && !safeRear)
            R->exposed = 1;
        if (sealed)
            R->sealed = 1;
        R->defence = defence;

        // A core province with 5 victory points starts at 50 + 100 + 20 = 170, and a capital adds
        // 50 more. The base of 100 keeps a province without points or resources from counting as
        // worthless.
        float value = 10.0f * static_cast<float>(P->victory_points) + 100.0f;
        if (P->IsCoreOf(P->controller))
            value += 20.0f;
        value += P->GetIndustryCurrent() + 0.5f * P->base_oil + 0.5f * P->base_rare_materials +
                 0.2f * P->base_metal + 0.1f * P->base_energy;
        if (P->IsCapital())
            value += 50.0f;
        // The doubling for a capital goes into the weighted figure and the totals, while R->threat
        // keeps the plain sum. A threat of 60 on defence 50 gives 60 / 1.5 = 40, or 80 for the
        // capital.
        float t = R->threat;
        if (P->IsCapital())
            t = t * 2.0f;
        totalThreat += t;
        R->weightedThreat = t / (R->defence * 0.01f + 1.0f);
        totalWeightedThreat += R->weightedThreat;
        R->value = value;
        totalValue += value;
        MergeArmies(R);
    }

    // 6. Flanks.
    bool largeArea = false;
    if (CGraphNode* node = GetGraphNode())
        if (CLandGraphNode* land = node->AsLandNode(); land && land->component)
            largeArea = land->component->CountProvinces() > 3;
    for (CLinkedListNode<CAIFrontProvince*>* rn = head; rn; rn = rn->next) {
        CAIFrontProvince* R = rn->removed ? nullptr : rn->value;
        if (!R)
            continue;
        // This needs a second pass, since a neighbour's exposed mark may be set after R itself was
        // assessed. The doubling applies once per exposed neighbour, so two of them make the
        // weighted threat four times as large.
        for (CLinkedListNode<CAIFrontProvince*>* nn = R->neighbours.head; nn; nn = nn->next)
            if (!nn->removed && nn->value && nn->value->exposed && largeArea) {
                R->weightedThreat = R->weightedThreat * 2.0f;
                R->flanked = 1;
            }
    }

    // 7. Front size.
    int32_t totalDivisions = landUnits.SumDivisionCounts();
    int32_t pendingAll = 0;
    for (CLinkedListNode<CDivision*>* d = country->division_pool.head; d; d = d->next)
        if (!d->removed && d->value && d->value->redeploy_target > 0 && HasProvince(d->value->redeploy_target))
            ++pendingAll;
    totalDivisions += pendingAll;

    // 8. Panic.
    if (updateCount > 10 && (assessed || facesHuman)) {
        const float threshold =
            facesHuman ? country->ai_prefs.front.panic_ratio_vs_human : country->ai_prefs.front.panic_ratio_vs_ai;
        // A front with no divisions is never calm, and testing that first also avoids a division
        // by zero. With 30 enemy divisions against 20 the ratio is 1.5, and calm needs a threshold
        // above that.
        const bool calm = totalDivisions != 0 &&
                          static_cast<float>(enemyDivisions) / static_cast<float>(totalDivisions) < threshold;
        if (calm) {
            panicWait = 0;
        } else {
            // Asks for a quarter more, at least two, and at least enough for one division per
            // province. With 20 divisions the request is 5. With 6 divisions on 10 provinces the
            // quarter gives 2, which would reach only 8, so 4 are requested.
            int32_t request = RoundHalfEven(static_cast<double>(static_cast<float>(totalDivisions) * 0.25f));
            if (request < 2)
                request = 2;
            if (totalDivisions + request < provinceCount)
                request = provinceCount - totalDivisions;
            // Against AI opponents the first assessment that is not calm only raises the wait, and
            // the next one may send the request. Against a human there is no wait.
            if (panicWait < 1 && !facesHuman) {
                ++panicWait;
            } else {
                // Reinforcements go to the province with the highest infrastructure. If none has
                // any, nothing is sent and panicWait is kept, so the next assessment that is not
                // calm tries again.
                CAIFrontProvince* target = nullptr;
                float best = 0.0f;
                for (CLinkedListNode<CAIFrontProvince*>* rn = head; rn; rn = rn->next) {
                    CAIFrontProvince* R = rn->removed ? nullptr : rn->value;
                    const CProvince* p = R ? ProvinceAt(R->provinceId) : nullptr;
                    if (!p || p->HasZeroInfrastructure())
                        continue;
                    const float infra = p->GetInfrastructureCurrent();
                    if (!target || infra > best) {
                        target = R;
                        best = infra;
                    }
                }
                if (target) {
                    AssessTrace("%s: Front %s, with %d divisions, panics and requests more divisions!",
                                country->GetName(), GetName(), totalDivisions);
                    if (owner && owner->IsKing())
                        static_cast<CAIKing*>(owner)->RequestDivisions(request, this, target->provinceId);
                    panicWait = 0;
                }
            }
        }
    }

    // 9. Placement and redistribution.
    int32_t freeDivisions = freeArmies.SumDivisionCounts() + pendingAll;
    // The three calls work on the same list of free armies, from which the reserves were kept out.
    // freeDivisions also includes the pool divisions still on their way, so it can exceed the sum
    // over the list.
    PlaceFreeArmies(freeArmies);
    GuardCapital(freeArmies, freeDivisions);
    Redistribute(freeArmies, freeDivisions, totalThreat, totalWeightedThreat, totalValue);

    // 10. Regrouping.
    int32_t moving = 0;
    for (CLinkedListNode<CUnit*>* n = freeArmies.head; n; n = n->next)
        if (!n->removed && n->value && n->value->IsMoving() && !IsReserve(n->value))
            ++moving;
    const int32_t provinces = GetCount();
    // On 10 provinces this takes at least 16 free divisions, two free armies on the move and four
    // enemy provinces. The test for at least one province also guards the division below.
    if (enemyProvinces.GetCount() > 3 && freeArmies.SumDivisionCounts() > provinces + 5 && moving > 1 &&
        provinces >= 1 && idleUpdates < 7) {
        int32_t empty = 0;
        CIdleArmyCounts idle(landUnits);
        for (CLinkedListNode<CAIFrontProvince*>* rn = head; rn; rn = rn->next)
            if (!rn->removed && rn->value && idle.In(rn->value->provinceId) == 0)
                ++empty;
        // Recklessness sets how many gaps are tolerated. At 2 the share is 0.3, so 4 of 10
        // provinces without an idle army start a regrouping and 2 do not.
        if (static_cast<float>(empty) / static_cast<float>(provinces) >
            static_cast<float>(country->ai_prefs.front.recklessness) * 0.15f)
            regrouping = 1;
    }

    // 11. End.
    assessed = 1;
    // assessed is set at the very end, so the first run manages the reserve even without enemy
    // records, and a panic in that run needs a human opponent.
    updating = 0;
}
