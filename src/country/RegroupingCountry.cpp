// The regrouping country's monthly routine.
#include "country/RebelCountry.h"

#include <vector>

#include "country/CountryTable.h"
#include "country/war/RevoltDefinition.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "units/Mission.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {

bool IsNeighbourOf(const CProvince* p, int32_t id)
{
    for (const CNeighbourRecord& r : p->neighbours)
        if (r.id == id)
            return true;
    return false;
}

}  // namespace

// Tries three sources in turn: the ground wanted by a revolt candidate, then the neighbours, then
// the owner's capital. A province without an owner gives null at once.
CProvince* CRegroupingCountry::ChooseRegroupTarget(CProvince* from) const
{
    CCountry* owner = from ? from->owner : nullptr;
    if (!owner)
        return nullptr;
    // Ground of the same owner that this country does not hold yet.
    auto counts = [&](const CProvince* p) { return p && p->owner == owner && p->controller != this; };
    // A would-be country that does not exist yet names the ground it wants first.
    for (const CLinkedListNode<uint32_t>* n = from->revolt_candidates.head; n; n = n->next) {
        // Candidates outside the country table, or whose country already exists, are passed over.
        if (n->value >= uint32_t(kCountryTableSize) || GetCountry(n->value))
            continue;
        const CRevoltDefinition& wanted = RevoltDefinitions[n->value];
        CProvince* best = nullptr;
        int32_t bestScore = 0;
        // Keeps the best score over both calls, and the earlier province on a tie. An extra
        // province next door (1500) beats a distant minimum one (1000), but not a minimum one next
        // door (2000).
        auto weigh = [&](const CLinkedList<int32_t>& list, int32_t plain, int32_t near) {
            for (const CLinkedListNode<int32_t>* m = list.head; m; m = m->next) {
                CProvince* p = ProvinceAt(m->value);
                if (!counts(p))
                    continue;
                const int32_t score = IsNeighbourOf(from, m->value) ? near : plain;
                if (score > bestScore) {
                    bestScore = score;
                    best = p;
                }
            }
        };
        weigh(wanted.minimum, 1000, 2000);
        weigh(wanted.extra, 500, 1500);
        if (best)
            return best;
        // Only the first candidate that does not exist yet is weighed; if none of its ground
        // counts, the search goes on to the neighbours.
        break;
    }
    for (const CNeighbourRecord& r : from->neighbours) {
        CProvince* p = ProvinceAt(r.id);
        if (counts(p))
            return p;
    }
    // The capital is not put through `counts`, so it may be ground this country already holds.
    return ProvinceAt(owner->GetCapitalId());
}

void CRegroupingCountry::RegroupUnits()
{
    if (!IsHost())
        return;
    // The ids are copied first, so the loop does not walk the live list while merges and orders
    // are being issued.
    std::vector<uint32_t> held;
    for (const CLinkedListNode<uint32_t>* n = controlled_provinces.head; n; n = n->next)
        held.push_back(n->value);
    for (uint32_t id : held) {
        CProvince* province = ProvinceAt(static_cast<int32_t>(id));
        if (!province)
            continue;
        CUnitList own;
        for (const CLinkedListNode<CUnit*>* u = province->units.head; u; u = u->next)
            if (u->value && !u->removed && u->value->GetOwner() == this)
                own.AddTail(u->value);
        // The list is only a gathering: nothing stays selected, and a merged unit may be gone after.
        for (const CLinkedListNode<CUnit*>* u = own.head; u; u = u->next)
            u->value->Deselect();
        if (own.GetCount() >= 2) {
            // When the merge is not possible the units stay where they are; the move below is for
            // a lone unit only.
            if (CanMergeUnits(&own))
                SendRequestMerge(&own);
        } else if (own.GetCount() == 1 && province->controller == this) {
            CUnit* unit = own.head->value;
            // The target is searched for only if the unit can take orders; a null target leaves it
            // standing.
            CProvince* target = unit->CanTakeOrders() ? ChooseRegroupTarget(province) : nullptr;
            if (target && !unit->IsBusy())
                CMission::Order(unit, 1, static_cast<int32_t>(target->identifier), 1.0f, 1, 1, Today(), CGameDate(), 1, -1, 0,
                                1, 0, -1.0f, 1);
        }
    }
}
