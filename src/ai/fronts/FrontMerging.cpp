// Merging and splitting the front's armies in one front province: disorganised divisions split
// off, small compatible armies merge while the front has more armies than provinces, and an army
// over its command limit tops up the others or gives a division to a new army.
#include "ai/fronts/FrontPlan.h"

#include <cstdlib>

#include "core/Rounding.h"
#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

// Ownership decides here, not control: the first land unit whose owner has an at-war relation with
// the country ends the scan. Units without an owner are passed over, and a country without a
// diplomacy object meets no enemy.
bool MergeEnemyArmyIn(const CProvince* p, const CCountry* country)
{
    if (!country->GetDiplomacy())
        return false;
    for (const CLinkedListNode<CUnit*>* n = p->units.head; n; n = n->next) {
        const CUnit* u = n->removed ? nullptr : n->value;
        const CCountry* owner = u ? u->GetOwner() : nullptr;
        if (!u || !u->IsLandUnit() || !owner)
            continue;
        const CRelation* r = country->GetDiplomacy()->GetRelation(owner->GetIndex());
        if (r && r->at_war)
            return true;
    }
    return false;
}

// One of these four states is enough to keep an army from being split, merged into or topped up
// from in this pass of MergeArmies.
bool MergeIsBusy(const CUnit* u) { return u->IsInBattle() || u->IsMoving() || u->currentCombat || u->retreating; }

// MergeArmies uses this class in two ways. A merge only asks that both armies or neither be class
// 2, so 0 and 1 may merge; filling asks for equal classes, so 0 gives nothing to 1.
int32_t MergeGarrisonClass(CUnit* u)
{
    CLandUnit* army = u->AsLandUnit();
    return army ? army->GetLandArmourClass() : 0;
}

// Loss is measured against the division's own maximum, so divisions with different maxima compare:
// 45 left of 60 gives 15 * 100 / 60 = 25.
float MergeDivisionLoss(const CDivision* d)
{
    const float most = d->GetMaxOrganisation();
    return (most - d->organisation) * 100.0f / most;
}

}  // namespace

// The result speaks of enemy presence only: true does not mean that an army was merged or split,
// and it is also the answer for a null record or an unknown province. Each army that is not busy
// first sheds disorganised divisions, then either absorbs others or, failing that, gives divisions
// away.
bool CAIFrontPlan::MergeArmies(CAIFrontProvince* record)
{
    if (!record || !country)
        return true;
    CProvince* p = ProvinceAt(record->provinceId);
    if (record->provinceId != 0 && p && MergeEnemyArmyIn(p, country))
        return false;
    if (!p)
        return true;
    // This count covers the whole front, not the one province, and is kept up by hand as armies
    // are made and merged. With 8 armies on 6 provinces, two merges bring it to 6 and merging
    // stops.
    int32_t landArmies = landUnits.GetCount();
    const int32_t provinces = GetCount();
    // CreateArmyAt appends a new army to the front's record of the province, so when that is this
    // record the walk comes to the new army too.
    for (CLinkedListNode<CUnit*>* un = record->units.head; un; un = un->next) {
        CUnit* U = un->removed ? nullptr : un->value;
        if (!U || MergeIsBusy(U))
            continue;
        // 1. Split-off.
        double avg = U->GetMeanDisorganisation();
        // The next node is read before a division can leave the list, and the count test keeps at
        // least one division in the army.
        for (CLinkedListNode<CDivision*>* dn = U->divisions.head; dn && U->GetDivisionCount() > 1;) {
            CLinkedListNode<CDivision*>* next = dn->next;
            CDivision* d = dn->removed ? nullptr : dn->value;
            // With a mean of 20, a division at 55 leaves (35 above) and one at 50 stays, since
            // exactly 30 is not enough.
            if (d && static_cast<double>(MergeDivisionLoss(d)) - avg > 30.0) {
                CObjectId id;
                if (CLandUnit* fresh = CreateArmyAt(id, record->provinceId, U->GetController())) {
                    country->SendAddDivisionById(d, fresh);
                    // The mean changes once a division has left, so the remaining ones are judged
                    // against the new figure, as are the merge candidates below.
                    avg = U->GetMeanDisorganisation();
                    // Reserve status hangs on the unit id, so the new army must be listed itself
                    // or SelectOffensiveUnits could pick it.
                    if (IsReserve(U))
                        reserveUnitIds.AddTail(id);
                    ++landArmies;
                }
            }
            dn = next;
        }
        // 2.
        const bool canTake = U->CanTakeDivision(140, nullptr);
        // Negative when the army is over its limit, which sends it past the merge to the fill and
        // split steps.
        int32_t room = U->GetLeader()->GetCommandLimit() - U->GetDivisionCount();
        if (room > 0 && landArmies > provinces) {
            // 3. Merge into U.
            CUnitList merged;
            // Partners are only collected here and merged after the loop, so the list being walked
            // stays unchanged. Room and army count are adjusted at once, but speed, armour and
            // losses are compared with U as it stands, not with the group gathered so far.
            for (CLinkedListNode<CUnit*>* vn = record->units.head; vn && room > 0 && landArmies > provinces;
                 vn = vn->next) {
                CUnit* V = vn->removed ? nullptr : vn->value;
                if (!V || V == U || !V->IsLandUnit() || V->IsMoving() || V->IsInBattle() || V->currentCombat)
                    continue;
                if (V->GetDivisionCount() > room || V->GetController() != U->GetController())
                    continue;
                if (U->HasHQDivision() || V->HasHQDivision())
                    continue;
                if ((MergeGarrisonClass(U) == 2) != (MergeGarrisonClass(V) == 2))
                    continue;
                if (std::abs(TruncateToInt(static_cast<double>(U->GetAverageSpeed() - V->GetAverageSpeed()))) > 2)
                    continue;
                // If either army passes the CanTakeDivision test, the pair must also form an
                // armour mix; if neither does, the mix is not asked for.
                if ((canTake || V->CanTakeDivision(140, nullptr)) && !IsArmourMix(U, V))
                    continue;
                if (std::abs(TruncateToInt(avg - V->GetMeanDisorganisation())) >= 25 ||
                    std::abs(TruncateToInt(U->GetMeanStrengthLoss() - V->GetMeanStrengthLoss())) >= 60)
                    continue;
                merged.AddTail(V);
                room -= V->GetDivisionCount();
                --landArmies;
            }
            if (!merged.IsEmpty())
                MergeUnits(U, &merged);
            continue;
        }
        // 4a. Fill.
        const int32_t limit = U->GetLeader()->GetCommandLimit();
        // Three divisions or fewer are never too many here, even for a leader whose limit is 2.
        if (U->GetDivisionCount() > 3 && U->GetDivisionCount() > limit) {
            for (CLinkedListNode<CUnit*>* vn = record->units.head;
                 vn && U->GetDivisionCount() > 3 && U->GetDivisionCount() > limit; vn = vn->next) {
                CUnit* V = vn->removed ? nullptr : vn->value;
                if (!V || V == U || !V->IsLandUnit() || V->IsMoving() || V->IsInBattle() || V->currentCombat ||
                    V->GetController() != U->GetController() || V->HasHQDivision() ||
                    MergeGarrisonClass(V) != MergeGarrisonClass(U))
                    continue;
                // A receiver above three divisions stops one short of its limit: with a limit of 9
                // it still takes one at 7 and stops at 8.
                while (V->GetDivisionCount() <= 3 || V->GetDivisionCount() < V->GetLeader()->GetCommandLimit() - 1) {
                    CDivision* d = U->GetCombinedArmsSurplusDivision();
                    if (!d)
                        break;
                    // A receiver that passes this test accepts only the type it asks for; on
                    // another type the walk moves on to the next army.
                    if (V->CanTakeDivision(140, nullptr) && V->GetCombinedArmsAddType() != d->base_type)
                        break;
                    const int32_t before = V->GetDivisionCount();
                    country->SendAddDivisionById(d, V);
                    // A refused move would never end the filling.
                    if (V->GetDivisionCount() == before)
                        break;
                    if (!(U->GetDivisionCount() > 3 && U->GetDivisionCount() > limit))
                        break;
                }
            }
        }
        // 4b. Split.
        if ((U->GetDivisionCount() > 3 && U->GetDivisionCount() > limit) ||
            (landArmies < provinces && U->GetDivisionCount() > 1)) {
            // One division at most leaves by this step in a pass, so an army still far over its
            // limit needs later passes. The step also serves a front with fewer armies than
            // provinces, for example 5 armies on 7.
            if (CDivision* d = U->GetCombinedArmsSurplusDivision()) {
                CObjectId id;
                if (CLandUnit* fresh = CreateArmyAt(id, record->provinceId, U->GetController())) {
                    country->SendAddDivisionById(d, fresh);
                    if (IsReserve(U))
                        reserveUnitIds.AddTail(id);
                    ++landArmies;
                }
            }
        }
    }
    return true;
}
