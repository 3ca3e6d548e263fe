// The front's army distribution: free armies go to the front province that needs them most, an
// unguarded capital in the front gets a guard, and divisions flow from the nearest provinces with
// a surplus to the ones below their share.
#include "ai/fronts/FrontPlan.h"

#include <algorithm>
#include <vector>

#include "core/Rounding.h"
#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

// The ceiling is the larger of the leader's command limit and the record's capacity, and one
// division over it is accepted. With limits 12 and 9, an army of 3 fits where 10 already stand
// (13), but not where 11 do.
bool DistribFits(CUnit* u, CAIFrontProvince* r)
{
    int32_t limit = u->GetLeader()->GetCommandLimit();
    const int32_t recordLimit = r->GetCommandCapacity();
    if (recordLimit > limit)
        limit = recordLimit;
    return u->GetDivisionCount() + r->divisions <= limit + 1;
}

// An id without a province counts as having no infrastructure, so callers need no null check of
// their own.
bool DistribHasInfrastructure(int32_t provinceId)
{
    const CProvince* p = ProvinceAt(provinceId);
    return p && !p->HasZeroInfrastructure();
}

// Every enemy-held neighbour lacks infrastructure (and there is at least one).
bool DistribOnlyImpassableEnemies(const CProvince& p, const CCountry* country)
{
    bool any = false;
    for (const CNeighbourRecord& link : p.neighbours) {
        const CProvince* n = NeighbourOf(link);
        if (!n || !n->controller || !country->IsAtWarWith(n->controller->GetIndex()))
            continue;
        any = true;
        // Both figures must be nil. An enemy neighbour whose current infrastructure is 0 but whose
        // base figure is above 0 still counts as passable and ends the search.
        if (!(n->GetInfrastructure() == 0.0f && n->GetInfrastructureCurrent() < 0.01f))
            return false;
    }
    return any;
}

// Terrain preference of a division for the receiving province (sign 1) or the donor (sign -1).
float DistribTerrainScore(const CProvince& p, int32_t type, float sign)
{
    const bool armour = type == 3 || type == 4 || type == 5;
    if (p.IsHills() && type == 8)
        return 30.0f * sign;
    if (p.IsMountain() && type == 8)
        return 50.0f * sign;
    if ((p.IsMountain() || p.IsJungle() || p.IsMarsh()) && armour)
        return -60.0f * sign;
    if (p.terrain == TERRAIN_PLAINS && armour)
        return 50.0f * sign;
    return 0.0f;
}

// Movement is not part of this test; callers that need a standing unit check IsMoving separately.
bool DistribIsBusy(const CUnit* u) { return u->IsInBattle() || u->currentCombat || u->retreating; }

// Counts divisions of units that stand in the province, leaving out those moving or retreating.
// Units in battle are included, so the result can exceed what may be picked to leave.
int32_t DistribPresent(CUnitList& landUnits, int32_t provinceId)
{
    int32_t n = 0;
    for (CLinkedListNode<CUnit*>* un = landUnits.head; un; un = un->next) {
        const CUnit* u = un->removed ? nullptr : un->value;
        if (u && static_cast<int32_t>(u->province) == provinceId && !u->IsMoving() && !u->retreating)
            n += u->GetDivisionCount();
    }
    return n;
}

/** While one province's donors are collected, the divisions DistribPresent counts, by province id:
 *  the collection reads the units and moves none, so the front's list is walked once for all the
 *  provinces it visits, not once for each. Taken at the first question of a collection. One table
 *  for every front: a collection starts no other. */
struct PresentDivisions {
    const CUnitList* list = nullptr;
    bool open = false;
    bool taken = false;
    // A sum is valid only where its entry in stamps equals this number. Raising it by one
    // therefore empties the whole table without touching the vectors.
    uint32_t stamp = 0;
    std::vector<uint32_t> stamps;
    std::vector<int32_t> sums;
};
PresentDivisions& PresentDivisionsOfTheCollection()
{
    static PresentDivisions table;
    return table;
}

/** DistribPresent, read from the table while a collection of the list is open. */
int32_t DistribPresentKept(CUnitList& landUnits, int32_t provinceId)
{
    PresentDivisions& t = PresentDivisionsOfTheCollection();
    // Outside an open collection units may have moved since the table was filled, so the count is
    // taken afresh from the list.
    if (!t.open || t.list != &landUnits)
        return DistribPresent(landUnits, provinceId);
    if (!t.taken) {
        const size_t count = static_cast<size_t>(GetProvinceCount());
        // When the stamp wraps from 4294967295 to 0, marks of old collections could match again,
        // so everything is cleared and numbering restarts at 1. A changed province count takes the
        // same path, and the zeroed entries never equal a live stamp.
        if (t.stamps.size() != count || ++t.stamp == 0) {
            t.stamps.assign(count, 0);
            t.sums.assign(count, 0);
            t.stamp = 1;
        }
        for (CLinkedListNode<CUnit*>* un = landUnits.head; un; un = un->next) {
            const CUnit* u = un->removed ? nullptr : un->value;
            // The province id is used as an index below, so ids beyond the table are dropped here.
            if (!u || u->province >= count || u->IsMoving() || u->retreating)
                continue;
            if (t.stamps[u->province] != t.stamp) {
                t.stamps[u->province] = t.stamp;
                t.sums[u->province] = 0;
            }
            t.sums[u->province] += u->GetDivisionCount();
        }
        t.taken = true;
    }
    // A unit elsewhere than the table's provinces counts only for an id outside them.
    if (provinceId < 0 || static_cast<size_t>(provinceId) >= t.stamps.size())
        return DistribPresent(landUnits, provinceId);
    const size_t at = static_cast<size_t>(provinceId);
    // An outdated stamp means that no counted unit stood there in this collection, so the old sum
    // is ignored and the answer is 0.
    return t.stamps[at] == t.stamp ? t.sums[at] : 0;
}

/** Opens the table for one collection of the list's donors; closed again when it ends. */
class CPresentDivisionsOpen {
public:
    explicit CPresentDivisionsOpen(const CUnitList& list)
    {
        PresentDivisions& t = PresentDivisionsOfTheCollection();
        t.list = &list;
        t.open = true;
        // Forces the first question to rebuild the sums, even if the same list was used by the
        // previous collection.
        t.taken = false;
    }
    ~CPresentDivisionsOpen()
    {
        PresentDivisions& t = PresentDivisionsOfTheCollection();
        t.open = false;
        t.list = nullptr;
    }
    // A copy would close the shared table when destroyed, while the first object still relies on
    // it.
    CPresentDivisionsOpen(const CPresentDivisionsOpen&) = delete;
    CPresentDivisionsOpen& operator=(const CPresentDivisionsOpen&) = delete;
};

/** While one province's donors are collected, which of the front's records are on the two lists:
 *  each record on a list carries the collection's stamp, set and cleared with the list, so that
 *  asking walks neither list. One collection at a time, as above. */
struct DonorMarks {
    // The two addresses identify the collection: CollectDonors trusts the marks only when it was
    // passed exactly these lists, and otherwise searches the lists themselves.
    const CLinkedList<CAIFrontProvince*>* donors = nullptr;
    const CLinkedList<CAIFrontProvince*>* visited = nullptr;
    uint64_t stamp = 0;
    bool open = false;
};
DonorMarks& DonorMarksOfTheCollection()
{
    static DonorMarks marks;
    return marks;
}

/** Opens the marks for one collection into the two lists, marking what they already hold. */
class CDonorMarksOpen {
public:
    CDonorMarksOpen(const CLinkedList<CAIFrontProvince*>& donors, const CLinkedList<CAIFrontProvince*>& visited)
    {
        DonorMarks& m = DonorMarksOfTheCollection();
        m.donors = &donors;
        m.visited = &visited;
        // The counter is raised before use, so 0 is never handed out and CollectDonors can write 0
        // to mean that a record is on neither list.
        m.stamp = ++stamps;
        m.open = true;
        for (const CLinkedListNode<CAIFrontProvince*>* n = donors.head; n; n = n->next)
            if (n->value)
                n->value->donorMark = m.stamp;
        for (const CLinkedListNode<CAIFrontProvince*>* n = visited.head; n; n = n->next)
            if (n->value)
                n->value->visitMark = m.stamp;
    }
    ~CDonorMarksOpen()
    {
        DonorMarks& m = DonorMarksOfTheCollection();
        m.open = false;
        m.donors = m.visited = nullptr;
    }
    CDonorMarksOpen(const CDonorMarksOpen&) = delete;
    CDonorMarksOpen& operator=(const CDonorMarksOpen&) = delete;

private:
    /** Never given twice: a record keeps no stamp of a later collection. */
    static inline uint64_t stamps = 0;
};

}  // namespace

// The value depends on the province as well as on the divisions, so the same army can be worth
// different amounts at donor and receiver. An army without divisions gives 0.
float CAIFrontPlan::DefenceValueIn(const CUnit* unit, uint32_t provinceId)
{
    float sum = 0.0f;
    for (const CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
        if (n->value)
            sum += n->value->GetCombatValue(false, true, provinceId, false);
    return sum;
}

// Gives the fraction of the free divisions a province should hold. The denominator must be the
// total that belongs to the mode, as Redistribute chooses it. In mode 4, 3 friendly neighbours out
// of 12 links give 0.25; mode 3 is inverted, so a threat of 20 out of 100 gives 0.8. The donor
// flag matters in mode 3 alone.
float CAIFrontPlan::ShareOf(const CAIFrontProvince* r, int32_t mode, float denominator, float equal, bool donor) const
{
    float share = equal;
    switch (mode) {
        case 0: share = equal; break;
        case 1: share = r->weightedThreat / denominator; break;
        case 3: share = 1.0f - (donor ? r->weightedThreat : r->threat) / denominator; break;
        case 4: share = static_cast<float>(r->friendlyNeighbours) / denominator; break;
        default: share = r->value / denominator; break;
    }
    // Priorities apply on top of every mode, and several entries for one province multiply: 0.25
    // with entries 2 and 1.5 becomes 0.75. Shares of a front therefore need not add up to 1.
    for (const CLinkedListNode<CAIProvincePriority*>* e = country->ai_prefs.front.province_priorities.head; e;
         e = e->next)
        if (!e->removed && e->value && e->value->province == r->provinceId)
            share = share * e->value->value;
    return share;
}

// Armies are handled in list order, and each placement is booked on the chosen record at once so
// that the next army sees the fuller province. Armies in combat or retreating are left alone, as
// are those already standing on the line or heading for a province of this front.
void CAIFrontPlan::PlaceFreeArmies(CUnitList& freeArmies)
{
    const int32_t recklessness = country->ai_prefs.front.recklessness;
    for (CLinkedListNode<CUnit*>* fn = freeArmies.head; fn; fn = fn->next) {
        CUnit* U = fn->removed ? nullptr : fn->value;
        CProvince* at = U ? U->GetProvince() : nullptr;
        if (!U || !at || U->retreating || at->HasCombat() || U->IsInBattle() || U->currentCombat)
            continue;
        const bool onLine = BordersEnemy(static_cast<int32_t>(U->province));
        if (U->IsMoving()) {
            const int32_t destId = static_cast<int32_t>(U->GetDestination());
            if (FindProvince(destId))
                continue;
            const CProvince* dest = ProvinceAt(destId);
            if (dest && dest->controller && dest->controller->IsAtWarWith(country->GetIndex())) {
                const int32_t kind = U->mission.GetKind();
                if (kind == MISSION_ATTACK || kind == MISSION_SUPPORT_ATTACK)
                    continue;
                // A march into enemy land without an attack mission is turned into an attack on
                // the same destination if recklessness is above 0. Otherwise the army falls
                // through and is placed like any other.
                if (recklessness > 0) {
                    CMission::Order(U, MISSION_ATTACK, destId, 1.0f, 1, 1, Today(), CGameDate(), 1, -1, 0, 1, 0,
                                    -1.0f, 1);
                    continue;
                }
            }
        } else if (onLine) {
            continue;
        }

        // Placing U.
        CLinkedList<CAIFrontProvince*> candidates;
        for (const CNeighbourRecord& link : at->neighbours) {
            if (link.kind == 4)
                continue;
            CAIFrontProvince* r = FindProvince(link.id);
            if (r && DistribHasInfrastructure(link.id) && DistribFits(U, r))
                candidates.AddTail(r);
        }
        if (CAIFrontProvince* own = FindProvince(static_cast<int32_t>(U->province)))
            candidates.AddTail(own);
        // The whole front is considered only if neither a usable neighbour nor the army's own
        // province is in it. An own province that is too full still keeps the list non-empty; that
        // case ends at the first record below.
        if (candidates.IsEmpty())
            for (CLinkedListNode<CAIFrontProvince*>* rn = head; rn; rn = rn->next)
                if (!rn->removed && rn->value)
                    candidates.AddTail(rn->value);
        CAIFrontProvince* best = nullptr;
        // Need is negative where strength exceeds threat (40 - 100 = -60), so the starting value
        // lies far below zero. The strict comparison keeps the earlier candidate on a tie, which
        // puts neighbours ahead of the army's own province.
        float most = -100000.0f;
        for (CLinkedListNode<CAIFrontProvince*>* cn = candidates.head; cn; cn = cn->next) {
            CAIFrontProvince* r = cn->value;
            if (!DistribHasInfrastructure(r->provinceId) || !DistribFits(U, r))
                continue;
            const float need = r->threat - r->strength;
            if (need > most) {
                most = need;
                best = r;
            }
        }
        // The first record of the front is the last resort and is taken without the command limit
        // test. If it lacks infrastructure, the army stays unplaced.
        if (!best) {
            CAIFrontProvince* first = head && !head->removed ? head->value : nullptr;
            if (!first || !DistribHasInfrastructure(first->provinceId))
                continue;
            best = first;
        }
        if (best->provinceId == static_cast<int32_t>(U->province))
            StopUnit(U);
        else
            SendUnit(U, ProvinceAt(best->provinceId), 0);
        // DistribFits reads this count for the next army. The loop does not write strength, so a
        // needy province can go on attracting armies until the limit refuses them.
        best->divisions += U->GetDivisionCount();
        best->units.AddTail(U);
    }
}

// Acts only if the capital is in this front, its record lists no units and there are fewer free
// divisions than provinces: with 8 provinces, 7 divisions trigger it and 8 do not. At most one
// army is sent per call, the first in list order that qualifies.
void CAIFrontPlan::GuardCapital(CUnitList& freeArmies, int32_t freeDivisions)
{
    const int32_t capitalId = country->GetCapitalId();
    CAIFrontProvince* capital = FindProvince(capitalId);
    if (!capital || !capital->units.IsEmpty() || freeDivisions >= GetCount())
        return;
    for (CLinkedListNode<CUnit*>* fn = freeArmies.head; fn; fn = fn->next) {
        CUnit* U = fn->removed ? nullptr : fn->value;
        const CProvince* at = U ? U->GetProvince() : nullptr;
        if (!U || U->retreating || U->IsMoving() || U->IsInBattle() || !at)
            continue;
        bool enemy = false;
        for (const CLinkedListNode<CUnit*>* o = at->units.head; o && !enemy; o = o->next) {
            const CUnit* other = o->removed ? nullptr : o->value;
            const CCountry* owner = other ? other->GetOwner() : nullptr;
            const CRelation* r =
                owner && owner->GetDiplomacy() ? owner->GetDiplomacy()->GetRelation(country->GetIndex()) : nullptr;
            // An army sharing its province with a hostile land unit is not pulled out. An owner
            // without diplomacy or without a relation to this country counts as not hostile.
            enemy = other && other->IsLandUnit() && r && r->at_war;
        }
        if (enemy)
            continue;
        SendUnit(U, ProvinceAt(capitalId), 0);
        return;
    }
}

// For each province below its share, the shortage is computed, donors are collected by distance,
// and divisions are picked and sent until the shortage is met or donors run out. Counts and
// strengths are updated after each move, so later provinces in the loop work with the new state.
void CAIFrontPlan::Redistribute(CUnitList& freeArmies, int32_t freeDivisions, float totalThreat,
                                float totalWeightedThreat, float totalValue)
{
    // freeDivisions is a divisor throughout, so zero must not get past this point.
    if ((assessed && idleUpdates == 0) || freeDivisions <= 0)
        return;
    const CAIFrontPrefs& prefs = country->ai_prefs.front;
    const int32_t mode = facesHuman ? prefs.distrib_vs_human : prefs.distrib_vs_ai;
    float denominator = totalValue;
    if (mode == 1)
        denominator = totalWeightedThreat;
    else if (mode == 3)
        denominator = totalThreat;
    else if (mode == 4)
        denominator = static_cast<float>(friendlyLinks > 1 ? friendlyLinks : 1);
    const int32_t provinces = GetCount();
    const float equal = 1.0f / static_cast<float>(provinces);
    const float free = static_cast<float>(freeDivisions);
    const int32_t cap = GameConstants.combat.integer[50] * GameConstants.combat.integer[38];
    for (CLinkedListNode<CAIFrontProvince*>* rn = head; rn; rn = rn->next) {
        CAIFrontProvince* R = rn->removed ? nullptr : rn->value;
        CProvince* P = R ? ProvinceAt(R->provinceId) : nullptr;
        if (!P || P->HasZeroInfrastructure() || DistribOnlyImpassableEnemies(*P, country) || R->sealed)
            continue;
        const float share = ShareOf(R, mode, denominator, equal, false);
        const float have = static_cast<float>(R->divisions) / free;
        // Written this way, the test also skips a share that is not a number, as 0 divided by a
        // total of 0 gives.
        if (!(share > have))
            continue;
        // Shortages are cut down to whole divisions. With 40 free, a share of 0.25 against 5
        // divisions held (0.125) asks for 5.
        int32_t n = TruncateToInt(static_cast<double>((share - have) * free));
        if (n == 0) {
            // Under equal shares with fewer divisions than provinces, each shortage truncates to
            // 0: 10 divisions over 16 provinces is 0.625. An empty province then still asks for
            // one.
            if (R->divisions == 0 && mode == 0)
                n = 1;
            else
                continue;
        }
        // This can bring n to zero or below when the province is already at the cap; the donor
        // loop then does not run.
        if (n + R->divisions > cap)
            n = cap - R->divisions;

        // Donors, nearest first.
        CLinkedList<CAIFrontProvince*> donors, visited;
        // The receiver must be on the visited list before the marks are opened, because they mark
        // only what the lists hold at that moment. Otherwise the walk could return to it and offer
        // it as its own donor.
        visited.AddTail(R);
        {
            const CPresentDivisionsOpen present(landUnits);
            const CDonorMarksOpen marks(donors, visited);
            for (CLinkedListNode<CAIFrontProvince*>* nn = R->neighbours.head; nn; nn = nn->next)
                if (!nn->removed && nn->value)
                    CollectDonors(nn->value, donors, visited, denominator, freeDivisions, mode, equal, 1);
        }

        for (CLinkedListNode<CAIFrontProvince*>* dn = donors.head; dn && n > 0; dn = dn->next) {
            CAIFrontProvince* D = dn->removed ? nullptr : dn->value;
            CProvince* PD = D ? ProvinceAt(D->provinceId) : nullptr;
            if (!PD || PD->HasCombat())
                continue;
            const float shareD = ShareOf(D, mode, denominator, equal, true);
            // Counted afresh, since moves for earlier donors and receivers may have changed who
            // stands here.
            const int32_t present = DistribPresent(landUnits, D->provinceId);
            const int32_t available = D->friendlyDivisions < present ? D->friendlyDivisions : present;
            int32_t surplus = TruncateToInt(static_cast<double>((static_cast<float>(available) / free - shareD) * free));
            // With plenty of divisions only four fifths of a surplus is released. For 10 provinces
            // this starts at 20 free divisions: a surplus of 8 becomes 6, and a surplus of 1
            // becomes 0.
            if (static_cast<float>(provinces) * 1.4f + 5.0f < free)
                surplus = TruncateToInt(static_cast<double>(static_cast<float>(surplus) * 0.8f));
            // Divisions above the cap are released whatever the share says, and the reduction
            // above does not apply to them: with a cap of 12 and 15 held, at least 3 are on offer.
            if (D->divisions > cap && surplus < D->divisions - cap)
                surplus = D->divisions - cap;

            // Pick divisions.
            std::vector<CDivision*> picked;
            while (surplus > 0 && static_cast<int32_t>(picked.size()) < n) {
                CDivision* bestDiv = nullptr;
                // Scores of -1 or less are never picked. Armour at full organisation going from
                // plains to mountain gets 100 - 60 - 50 = -10 and stays.
                float bestScore = -1.0f;
                for (CLinkedListNode<CUnit*>* un = D->units.head; un; un = un->next) {
                    CUnit* u = un->removed ? nullptr : un->value;
                    // The record can also list armies sent here but not yet arrived, hence the
                    // check of the actual province.
                    if (!u || u->IsMoving() || DistribIsBusy(u) || static_cast<int32_t>(u->province) != D->provinceId)
                        continue;
                    for (CLinkedListNode<CDivision*>* d = u->divisions.head; d; d = d->next) {
                        CDivision* div = d->value;
                        if (!div || std::find(picked.begin(), picked.end(), div) != picked.end())
                            continue;
                        float score = 100.0f * div->organisation / div->GetMaxOrganisation();
                        score += DistribTerrainScore(*P, div->base_type, 1.0f);
                        score += DistribTerrainScore(*PD, div->base_type, -1.0f);
                        if (score > bestScore) {
                            bestScore = score;
                            bestDiv = div;
                        }
                    }
                }
                if (!bestDiv)
                    break;
                picked.push_back(bestDiv);
                --surplus;
            }
            // At least one division stays behind. Picks were made in falling order of score, so
            // the last one dropped is the least suited to go.
            if (!picked.empty() && static_cast<int32_t>(picked.size()) >= present)
                picked.pop_back();

            // Whole armies move; the rest are split off into new armies.
            std::vector<CUnit*> moving;
            for (CLinkedListNode<CUnit*>* un = D->units.head; un; un = un->next) {
                CUnit* u = un->removed ? nullptr : un->value;
                // An army without divisions would pass the test below, having none that is not
                // picked.
                if (!u || u->divisions.IsEmpty())
                    continue;
                bool all = true;
                for (CLinkedListNode<CDivision*>* d = u->divisions.head; d && all; d = d->next)
                    all = std::find(picked.begin(), picked.end(), d->value) != picked.end();
                if (!all)
                    continue;
                // Armies are gathered first and moved later, because moving takes them out of the
                // very list being walked.
                moving.push_back(u);
                for (CLinkedListNode<CDivision*>* d = u->divisions.head; d; d = d->next)
                    picked.erase(std::remove(picked.begin(), picked.end(), d->value), picked.end());
            }
            // Each pass handles the divisions of one source army and gives them one new army. The
            // first pick's group always leaves the list, so the loop ends even if no army could be
            // created; those divisions then stay where they are.
            while (!picked.empty()) {
                CUnit* source = picked.front()->unit;
                CCountry* controller = source ? source->GetController() : country;
                CObjectId id;
                CLandUnit* fresh = CreateArmyAt(id, D->provinceId, controller);
                std::vector<CDivision*> rest;
                for (CDivision* div : picked) {
                    if (div->unit == source && fresh)
                        country->SendAddDivisionById(div, fresh);
                    else if (div->unit != source)
                        rest.push_back(div);
                }
                picked.swap(rest);
                if (fresh) {
                    moving.push_back(fresh);
                    freeArmies.AddTail(fresh);
                }
            }
            for (CUnit* M : moving) {
                const int32_t divs = M->GetDivisionCount();
                D->divisions -= divs;
                // Strength is taken off at its value in the donor province and added at its value
                // in the receiving one, so the two amounts can differ.
                D->strength -= DefenceValueIn(M, PD->identifier);
                D->units.Remove(M);
                D->friendlyDivisions -= divs;
                n -= divs;
                R->divisions += divs;
                R->strength += DefenceValueIn(M, P->identifier);
                // A redeployed army is already counted in the receiver's divisions and strength
                // but does not join its unit list; only a marching one does.
                if (ShouldRedeployStrategically(M, R->provinceId)) {
                    DropReserveId(M->GetId());
                    if (CCountry* controller = M->GetController())
                        controller->SendRedeployUnit(M, P->identifier);
                } else {
                    SendUnit(M, P, 0);
                    R->units.AddTail(M);
                }
            }
        }
    }
}

// Walks the front depth first from a neighbour of the receiver, with depth as the number of steps
// away. The visited list stops cycles, and the donor list is kept sorted by depth, which gives
// Redistribute its nearest-first order.
void CAIFrontPlan::CollectDonors(CAIFrontProvince* X, CLinkedList<CAIFrontProvince*>& donors,
                                 CLinkedList<CAIFrontProvince*>& visited, float denominator, int32_t freeDivisions,
                                 int32_t mode, float equal, int32_t depth)
{
    if (!X)
        return;
    // The lists answer for themselves outside an open collection of these two.
    const DonorMarks& m = DonorMarksOfTheCollection();
    const bool marked = m.open && m.donors == &donors && m.visited == &visited;
    if (marked ? X->donorMark == m.stamp : donors.Contains(X)) {
        // A donor found again by a shorter way is taken off and judged anew. Found first at depth
        // 4 and then at 2, it moves forward in the list and its neighbours are tried again from
        // depth 3.
        if (depth >= X->depth)
            return;
        donors.Remove(X);
        visited.Remove(X);
        // Each list held the record once: it holds it no more.
        if (marked)
            X->donorMark = X->visitMark = 0;
    } else if (marked ? X->visitMark == m.stamp : visited.Contains(X)) {
        return;
    }
    const float shareX = ShareOf(X, mode, denominator, equal, true);
    const float free = static_cast<float>(freeDivisions);
    const int32_t present = DistribPresentKept(landUnits, X->provinceId);
    const int32_t available = X->friendlyDivisions < present ? X->friendlyDivisions : present;
    const float surplusShare = static_cast<float>(available) / free - shareX;
    const int32_t cap = GameConstants.combat.integer[50] * GameConstants.combat.integer[38];
    if (surplusShare > 0.0f && X->divisions > 0) {
        int32_t k = TruncateToInt(static_cast<double>(surplusShare * free));
        if (X->divisions > cap && k < X->divisions - cap)
            k = X->divisions - cap;
        // The amount only decides whether the record is listed; Redistribute works out the surplus
        // again before taking anything.
        if (k > 0) {
            // Depth is read only for records on the donor list, so a value left from an earlier
            // collection has no effect.
            X->depth = depth;
            CLinkedListNode<CAIFrontProvince*>* before = nullptr;
            // Inserting before the first deeper donor keeps equal depths in the order found: into
            // depths 1, 1, 3 a new 1 goes just before the 3.
            for (CLinkedListNode<CAIFrontProvince*>* n = donors.head; n; n = n->next)
                if (!n->removed && n->value->depth > depth) {
                    before = n;
                    break;
                }
            if (before)
                donors.InsertBefore(X, before);
            else
                donors.AddTail(X);
            if (marked)
                X->donorMark = m.stamp;
        }
    }
    // Marked before the recursion, or two neighbouring provinces would call each other without
    // end.
    visited.AddTail(X);
    if (marked)
        X->visitMark = m.stamp;
    // The walk continues through provinces with nothing to give, so a surplus behind them is still
    // reached.
    for (CLinkedListNode<CAIFrontProvince*>* n = X->neighbours.head; n; n = n->next)
        if (!n->removed && n->value)
            CollectDonors(n->value, donors, visited, denominator, freeDivisions, mode, equal, depth + 1);
}
