// Automatic brigade attachment: stand-alone brigades waiting in the pool join divisions with a free
// slot, the most valuable brigades first and into the most valuable divisions first.
#include <vector>

#include "country/automation/AutomationOptions.h"
#include "country/automation/BrigadeCandidates.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

using RankedList = std::vector<CCountry::RankedDivision>;

// These values index the per-kind arrays below and are compared with the entries of BrigadeKinds,
// so their numbers matter.
enum BrigadeKind { kBrigadeKindLand = 0, kBrigadeKindAir = 1, kBrigadeKindNaval = 2, kBrigadeKindCount = 3 };

bool IsKnownUnitType(int32_t type) { return type >= 0 && type < kUnitTypeSlots; }

// Value 3 and model 2 give 302, so with models below 100 the model only decides between brigades
// whose values are less than a point apart.
float PoolBrigadeKey(const CDivision& brigade)
{
    const int32_t type = brigade.brigade_types[0];
    const float value = IsKnownUnitType(type) ? BrigadeMilitaryValues[type] : 0.0f;
    return value * 100.0f + float(brigade.brigade_models[0]);
}

// Priority is worth ten points of value: a prioritized division of value 5 and model 1 scores 1501
// and goes ahead of an ordinary one of value 14 and model 0, at 1400.
float TargetDivisionKey(const CDivision& division, bool prioritize)
{
    const int32_t base = division.base_type;
    const float value = IsKnownUnitType(base) ? DivisionMilitaryValues[base] : 0.0f;
    float key = value * 100.0f + float(division.model);
    if (prioritize && division.unit && division.unit->prioritized)
        key += 1000.0f;
    return key;
}

/** Before the first element with a strictly smaller key: equal keys keep their order of arrival. */
void InsertRanked(RankedList& list, CDivision* division, float key)
{
    // A new 300 put into 500, 300, 200 lands in third place, behind the 300 already there.
    auto at = list.begin();
    while (at != list.end() && !(at->key < key))
        ++at;
    list.insert(at, CCountry::RankedDivision{division, key});
}

bool HasFreeBrigadeSlot(const CDivision& division)
{
    return division.CountBrigades() < GlobalData.GetMaxBrigades(uint32_t(division.type));
}

bool IsDormant(const CDivision& division) { return division.flags[kFlagDormant] != 0; }

/** 0 land, 1 air, 2 naval; -1 for a unit of no kind. */
int32_t UnitBrigadeKind(const CUnit& unit)
{
    if (unit.IsLandUnit())
        return kBrigadeKindLand;
    if (unit.IsAirUnit())
        return kBrigadeKindAir;
    if (unit.IsNavalUnit())
        return kBrigadeKindNaval;
    return -1;
}

}  // namespace

// Takes a division only if it has a free slot and belongs to a unit that is out of combat and
// stands in an owned province. Divisions on the offensive, flagged as without supplies or dormant
// are left out.
void AddBrigadeTargetCandidate(CDivision* division, RankedList& list, bool prioritize)
{
    if (!division || !HasFreeBrigadeSlot(*division))
        return;
    const CUnit* unit = division->unit;
    if (!unit || unit->IsInBattle() || unit->currentCombat || division->IsOnOffensive())
        return;
    const CProvince* at = unit->GetProvince();
    if (!at || !at->owner || division->flags[kFlagNoSupplies] || IsDormant(*division))
        return;
    InsertRanked(list, division, TargetDivisionKey(*division, prioritize));
}

// Accepts an entry holding exactly one brigade, with its type in the first slot, and controlled by
// this country.
void CCountry::AddPoolBrigadeCandidate(CDivision* entry, RankedList& list) const
{
    if (!entry || !entry->IsStandAloneBrigade() || entry->brigade_types[0] == 0 || entry->CountBrigades() != 1)
        return;
    if (entry->GetController() != this)
        return;
    const CGameDate* now = GetCurrentGameDate();
    // An entry dated later than today is not available yet; one dated today is.
    if ((now && entry->date.IsAfter(*now)) || IsDormant(*entry))
        return;
    InsertRanked(list, entry, PoolBrigadeKey(*entry));
}

// Ranks the waiting brigades by kind, then the divisions that could take them, and finally pairs
// the two lists from the top. Land, air and naval never mix.
void CCountry::AutoAttachBrigades(bool naval, bool land, bool air)
{
    if (!naval && !land && !air)
        return;
    // The order here is that of BrigadeKind, not that of the parameters.
    const bool wanted[kBrigadeKindCount] = {land, air, naval};
    RankedList brigades[kBrigadeKindCount];
    RankedList divisions[kBrigadeKindCount];

    for (const CLinkedListNode<CDivision*>* n = division_pool.head; n; n = n->next) {
        CDivision* entry = n->value;
        if (!entry || !entry->IsStandAloneBrigade() || IsDormant(*entry))
            continue;
        const int32_t type = entry->brigade_types[0];
        // The type indexes BrigadeKinds, so it has to be in range before the lookup.
        if (!IsKnownUnitType(type))
            continue;
        const int32_t kind = BrigadeKinds[type];
        if (kind >= 0 && kind < kBrigadeKindCount && wanted[kind])
            AddPoolBrigadeCandidate(entry, brigades[kind]);
    }
    // With no brigade waiting there is nothing to attach, and the walk over all units is spared.
    if (brigades[kBrigadeKindLand].empty() && brigades[kBrigadeKindAir].empty() &&
        brigades[kBrigadeKindNaval].empty())
        return;

    // The priority bonus applies only to the local human player's country, and only with the
    // option on.
    const bool prioritize = IsLocalHuman() && GetAutomationOption(kOptBrigadePriority) > 0;

    auto offer = [&](CDivision* division, const CUnit& unit) {
        const int32_t kind = UnitBrigadeKind(unit);
        // Divisions of a kind with no brigade waiting are not ranked at all.
        if (kind >= 0 && !brigades[kind].empty() && HasFreeBrigadeSlot(*division))
            AddBrigadeTargetCandidate(division, divisions[kind], prioritize);
    };
    for (const CLinkedListNode<CUnit*>* n = units.head; n; n = n->next) {
        const CUnit* unit = n->value;
        // Units in this country's list but under another's control are not offered.
        if (!unit || unit->GetController() != this)
            continue;
        for (const CLinkedListNode<CDivision*>* d = unit->divisions.head; d; d = d->next)
            if (d->value)
                offer(d->value, *unit);
    }
    // Friends' land and air units under this country's control; their fleets are not gathered and
    // their pool divisions, having no unit, are passed over.
    CLinkedList<CDivision*> foreign;
    CollectControlledForeignDivisions(foreign, false);
    for (const CLinkedListNode<CDivision*>* n = foreign.head; n; n = n->next) {
        CDivision* division = n->value;
        if (division && division->unit && division->unit->GetController() == this)
            offer(division, *division->unit);
    }
    foreign.RemoveAll();

    for (int32_t kind = kBrigadeKindLand; kind < kBrigadeKindCount; ++kind) {
        if (brigades[kind].empty() || divisions[kind].empty())
            continue;
        for (const CCountry::RankedDivision& waiting : brigades[kind]) {
            CDivision* brigade = waiting.division;
            // This order serves only as a description for CanAttachBrigade; what is sent is the
            // pool entry itself.
            CBrigadeDevelopment order;
            order.brigade_type = uint32_t(brigade->brigade_types[0]);
            order.brigade_model = brigade->brigade_models[0];
            order.target_province = brigade->location;
            for (const CCountry::RankedDivision& target : divisions[kind]) {
                CDivision* division = target.division;
                // The free slot is checked again because earlier brigades in this loop may have
                // filled it. A division with one free slot takes the best brigade that fits and is
                // passed over for the next.
                if (!HasFreeBrigadeSlot(*division) || !CanAttachBrigade(division, &order))
                    continue;
                // Carried out at once: the handler attaches the brigade and deletes the pool entry,
                // so `brigade` is not touched again.
                SendAddBrigade(division->GetId(), brigade);
                // One brigade goes to one division, and going on would read the deleted entry. A
                // brigade that finds no division simply stays in the pool.
                break;
            }
        }
    }
}
