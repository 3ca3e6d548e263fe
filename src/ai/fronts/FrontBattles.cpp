// The front's battles under way: attacks that cannot succeed are called off, provinces under attack
// get support from their neighbours, and the defenders of a hopeless province are halted or pulled back.
#include "ai/fronts/FrontPlan.h"

#include "combat/Combat.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "units/Mission.h"
#include "units/Unit.h"

#include <vector>

namespace {

// Accepts null, so callers can pass list values straight in. The answer can change within one
// pass: an army whose battle has just ended fails on IsInBattle().
bool IsBattleEligible(const CUnit* u) { return u && u->IsLandUnit() && !u->retreating && u->IsInBattle() && !u->deleting; }

/** Ours: the country's own, or of a country that gave it military control; `noOwner` for none. */
bool IsOurs(const CUnit* u, const CCountry* country, bool noOwner)
{
    const CCountry* owner = u->GetOwner();
    if (!owner)
        return noOwner;
    if (owner == country)
        return true;
    const uint32_t us = country->GetIndex();
    // The index is tested against the table size first, because military_control is indexed with
    // it directly.
    return us < static_cast<uint32_t>(kCountryTableSize) && owner->military_control[us] != 0;
}

/** Halts an army of ours that cannot fight on; true when it was halted. */
bool CheckOrganisation(CUnit* u)
{
    // The limit itself passes: an army at exactly 0.2 fights on, one at 0.19 is halted.
    if (u->GetOrganisationRatio() >= 0.2f)
        return false;
    u->HaltInPlace();
    return true;
}

/** The battle-eligible attackers of every battle in the province, ours checked first. */
void CollectAttackers(const CProvince* p, CAIFrontProvince* record, const CCountry* country,
                      CLinkedList<uint32_t>* previous)
{
    // A province without a battle list leaves both the record and `previous` as they were.
    if (!p->combats)
        return;
    // Halting an attacker is routed at once and can end its battle, freeing the battle's lists:
    // the attackers are gathered first.
    std::vector<CUnit*> gathered;
    for (CLinkedListNode<Combat*>* b = p->combats->head; b; b = b->next) {
        Combat* battle = b->removed ? nullptr : b->value;
        const CUnitList* attackers = battle && battle->attacker ? battle->attacker->Units() : nullptr;
        if (!attackers)
            continue;
        for (const CLinkedListNode<CUnit*>* n = attackers->head; n; n = n->next)
            if (!n->removed && n->value)
                gathered.push_back(n->value);
    }
    {
        for (CUnit* u : gathered) {
            // Eligibility is tested here rather than while gathering, since halting an earlier
            // army in this loop may have ended the battle of a later one.
            if (!IsBattleEligible(u))
                continue;
            // Only armies with an owner, and ours, are checked for organisation. A halted one is
            // neither listed nor counted as an origin, while foreign and ownerless armies are
            // listed whatever their organisation.
            if (u->GetOwner() && IsOurs(u, country, false) && CheckOrganisation(u))
                continue;
            // An army fighting in two battles here is gathered twice, and this keeps it to one
            // entry.
            if (!record->attackers.Contains(u))
                record->attackers.AddTail(u);
            // Each origin province is noted once, however many armies came from it; 0 stands for
            // no previous province. Callers that need no origins pass null.
            if (previous && u->prevProvince != 0 && !previous->Contains(u->prevProvince))
                previous->AddTail(u->prevProvince);
        }
    }
}

/** Whether the unit stands on the given side of one of its battles. */
bool IsOnSide(const CUnit* u, bool attacking)
{
    for (const CLinkedListNode<Combat*>* b = u->combats.head; b; b = b->next) {
        const Combat* battle = b->removed ? nullptr : b->value;
        const CCombatSide* side = battle ? (attacking ? battle->attacker : battle->defender) : nullptr;
        const CUnitList* units = side ? side->Units() : nullptr;
        if (units && units->Contains(const_cast<CUnit*>(u)))
            return true;
    }
    return false;
}

// The defending side of the first battle in which the unit defends, or null when it only attacks
// or is in no battle.
CCombatSide* DefendingSideOf(const CUnit* u)
{
    for (const CLinkedListNode<Combat*>* b = u->combats.head; b; b = b->next) {
        Combat* battle = b->removed ? nullptr : b->value;
        const CUnitList* units = battle && battle->defender ? battle->defender->Units() : nullptr;
        if (units && units->Contains(const_cast<CUnit*>(u)))
            return battle->defender;
    }
    return nullptr;
}

}  // namespace

void CAIFrontPlan::ControlBattles()
{
    if (!country || country->IsMilitarilyControlledByHuman())
        return;
    const CAIFrontPrefs& prefs = country->ai_prefs.front;

    // Pass 1: attacks into enemy provinces.
    for (CLinkedListNode<CAIFrontProvince*>* n = enemyProvinces.head; n; n = n->next) {
        CAIFrontProvince* E = n->removed ? nullptr : n->value;
        const CProvince* P = E ? ProvinceAt(E->provinceId) : nullptr;
        if (!P)
            continue;
        if (P->HasCombat()) {
            CLinkedList<uint32_t> previous;
            CollectAttackers(P, E, country, &previous);
            // Each further province the attack comes from takes a tenth off the defence. With
            // three origins the factor is 1 - 0.1 * 2 = 0.8, so a strength of 100 counts as 80;
            // with no origin noted it is 1.1.
            const float defence = E->GetOccupierStrength(0) * (1.0f - 0.1f * static_cast<float>(previous.GetCount() - 1));
            const float odds = GetAttackOdds(E->GetAssignedStrength(1), defence, P);
            if (odds <= prefs.withdraw_odds)
                for (CLinkedListNode<CUnit*>* an = E->attackers.head; an; an = an->next)
                    if (!an->removed && an->value && IsOurs(an->value, country, true))
                        an->value->HaltInPlace();
        }
        // The list serves this pass only. Left filled, it would carry armies that have since
        // stopped attacking into the next call, as CollectAttackers only adds.
        E->attackers.RemoveAll();
    }

    // Pass 2: the front's own provinces.
    const int32_t capital = country->GetEffectiveCapitalId();
    for (CLinkedListNode<CAIFrontProvince*>* rn = head; rn; rn = rn->next) {
        CAIFrontProvince* R = rn->removed ? nullptr : rn->value;
        CProvince* P = R ? ProvinceAt(R->provinceId) : nullptr;
        // The capital and provinces with a land fort above level 3 are left to fight on: they get
        // no support orders here and no retreat. A fort of exactly 3 is still handled.
        if (!P || static_cast<int32_t>(P->identifier) == capital || P->GetLandFortLevel() > 3.0f || !P->HasCombat())
            continue;
        // 1. Support candidates from the neighbours.
        CUnitList candidates;
        for (const CNeighbourRecord& link : P->neighbours) {
            if (link.kind == kConnectionImpassable)
                continue;
            CProvince* N = NeighbourOf(link);
            const CCountry* holder = N ? N->controller : nullptr;
            if (!N || !N->IsLand() || !holder || (holder != country && !country->IsAlliedWith(holder->GetIndex())))
                continue;
            // Divisions already on support duty in this neighbour use up part of its cap, so
            // repeated calls do not drain it further. The count starts afresh for each neighbour.
            int32_t already = 0;
            for (CLinkedListNode<CUnit*>* un = N->units.head; un; un = un->next) {
                CUnit* u = un->removed ? nullptr : un->value;
                if (u && u->IsLandUnit() && u->mission.GetKind() == MISSION_SUPPORT_DEFENSE &&
                    BordersEnemy(static_cast<int32_t>(u->province)))
                    already += u->GetDivisionCount();
            }
            const CAIFrontProvince* NR = FindProvince(link.id);
            const int32_t assigned = NR ? NR->units.SumDivisionCounts() : 0;
            // The share is cut to whole divisions: 10 assigned at a proportion of 0.25 give 2.5,
            // so 2 may go. A neighbour without a record in this front has a cap of 0 and sends
            // nobody.
            const int32_t cap = TruncateToInt(static_cast<double>(assigned) * static_cast<double>(prefs.support_defense_prop));
            int32_t armies = 0;
            for (CLinkedListNode<CUnit*>* un = N->units.head; un; un = un->next)
                if (!un->removed && un->value && un->value->IsLandUnit())
                    ++armies;
            for (CLinkedListNode<CUnit*>* un = N->units.head; un && already < cap; un = un->next) {
                CUnit* u = un->removed ? nullptr : un->value;
                if (!u || !u->IsLandUnit() || u->IsInBattle() || u->IsMoving() || u->retreating || u->carrier)
                    continue;
                // Armies of other countries in an allied neighbour are passed over; one without an
                // owner may still be chosen.
                if (u->GetOwner() && u->GetOwner() != country)
                    continue;
                // An army too large for the rest of the cap is skipped, and a smaller one after it
                // may still fit: with a cap of 5 and 2 already sent, an army of 4 is refused and
                // one of 3 taken. A lone land army stays where it is.
                if (u->GetDivisionCount() + already <= cap && armies > 1) {
                    candidates.AddTail(u);
                    already += u->GetDivisionCount();
                }
            }
        }
        // 2.
        float ratio = GetAttackOdds(R->GetAssignedStrength(0), R->GetOccupierStrength(0), P);
        for (CLinkedListNode<CUnit*>* cn = candidates.head; cn && ratio < prefs.base_attack_odds; cn = cn->next) {
            CUnit* u = cn->value;
            R->units.AddTail(u);
            CMission::Order(u, MISSION_SUPPORT_DEFENSE, static_cast<int32_t>(P->identifier), 1.0f, 1, 1, Today(),
                            CGameDate(), 1, -1, 0, 1, 0, -1.0f, 1);
            // Taken again after each order, as the army has just joined the record's units, so
            // that no more candidates are sent once base_attack_odds is reached.
            ratio = GetAttackOdds(R->GetAssignedStrength(0), R->GetOccupierStrength(0), P);
        }
        // 3. Thresholds.
        const float H = 10.0f * country->GetOccupiedIndustryShare() + 0.1f * static_cast<float>(P->victory_points) + 2.0f;
        // The average includes the supporting armies just added.
        const float organisation = R->units.GetAverageOrganisation();
        bool retreat = ratio >= H || organisation <= 5.0f;
        const bool halt = ratio >= 0.5f * H || organisation <= 15.0f;
        // 4. An exposed province goes by its neighbours' battles.
        if (R->exposed) {
            // The verdict from the thresholds is dropped here, while `halt` keeps its value.
            // Without neighbouring records there is no retreat.
            retreat = !R->neighbours.IsEmpty();
            for (CLinkedListNode<CAIFrontProvince*>* nn = R->neighbours.head; nn; nn = nn->next) {
                CAIFrontProvince* N = nn->removed ? nullptr : nn->value;
                const CProvince* NP = N ? ProvinceAt(N->provinceId) : nullptr;
                if (!NP)
                    continue;
                if (!NP->HasCombat()) {
                    retreat = false;
                    continue;
                }
                // Besides filling the neighbour's list, this call halts our own attackers there
                // whose organisation is too low.
                CollectAttackers(NP, N, country, nullptr);
                retreat = GetAttackOdds(N->GetAssignedStrength(1), N->GetOccupierStrength(1), NP) > 1.5f;
                if (!N->attackers.IsEmpty())
                    N->attackers.RemoveNode(N->attackers.tail);
            }
        }
        // 5. A retreat is carried out at once and may destroy the army, whose node the front
        // then lets go of: the walk goes on from the node that followed it.
        for (CLinkedListNode<CUnit*>* un = R->units.head; un;) {
            CLinkedListNode<CUnit*>* const following = un->next;
            // Compared after the orders below to learn whether the list lost a node meanwhile.
            const uint32_t removals = R->units.removals;
            CUnit* u = un->removed ? nullptr : un->value;
            if (u && u->IsInBattle() && IsOurs(u, country, true)) {
                // Only armies attacking from here are halted; those that merely defend are left to
                // the retreat step.
                if (halt && IsOnSide(u, true))
                    u->HaltInPlace();
                if (retreat) {
                    const uint32_t to = u->FindRetreatProvince(true);
                    if (to > 0)
                        if (CCombatSide* side = DefendingSideOf(u)) {
                            // The mission is cancelled only once a destination and a defending
                            // side are both known, so an army with nowhere to go keeps its orders.
                            CMission::Cancel(u);
                            side->RequestRetreat(u, to);
                        }
                }
            }
            // With no removal the node is still listed. Otherwise it is searched for by address
            // alone, without reading it, since it may be gone.
            bool listed = R->units.removals == removals;
            for (const CLinkedListNode<CUnit*>* n = listed ? nullptr : R->units.head; n && !listed; n = n->next)
                listed = n == un;
            // A node still listed gives its present successor, which may differ from the one saved
            // before the orders.
            un = listed ? un->next : following;
        }
        R->attackers.RemoveAll();
    }
}
