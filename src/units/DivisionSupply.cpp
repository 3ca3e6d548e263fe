// What a division costs its country: supply efficiency, fuel and supply use, manpower and the
// cached production figures; and the value summary's shared record and worth.
#include <vector>

#include "core/Rounding.h"
#include "country/Country.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

DivisionValueSummary SharedValueSummary;

// A leader with trait bit 0 within its command limit eases supply and fuel.
bool HasLogisticsLeader(CUnit* unit)
{
    if (!unit)
        return false;
    CLeader* leader = unit->GetLeader();
    return leader && (leader->traits & 1u) && unit->divisions.GetCount() <= leader->GetCommandLimit();
}

bool StandsInPort(const CUnit* unit)
{
    const CProvince* p = ProvinceAt(static_cast<int32_t>(unit->province));
    return p && p->sea_zone > 0;
}

// An HQ unit of the owner among a province's units.
// A leader below rank 2 over a division of base type hq (10).
bool LeadsHQForSupply(CUnit* unit)
{
    if (unit->GetLeader()->rank >= 2)
        return false;
    for (CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
        if (n->value && n->value->base_type == 10)
            return true;
    return false;
}

bool HoldsHQDivision(const CUnit* unit)
{
    for (const CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
        if (n->value && n->value->base_type == 10)
            return true;
    return false;
}

// The change counts of every unit list, every division list and the hq types, as an answer kept
// from them was taken.
struct HQStamp {
    uint64_t units = 0;
    uint64_t divisions = 0;
    uint64_t hq = 0;
    static HQStamp Now()
    {
        return {CLinkedList<CUnit*>::changes, CLinkedList<CDivision*>::changes, CDivisionBaseType::HQChanges()};
    }
    bool operator==(const HQStamp&) const = default;
};

// The units of a province holding an hq division, in list order. Every unit of a crowded province
// asks for them each hour: they are taken again only once a unit list, a division list or an hq
// type changed anywhere since.
struct HQHolders {
    const CProvince* of = nullptr;
    HQStamp stamp;
    std::vector<CUnit*> units;
};

// By province identifier: asked some fifteen million times in a long game's year, a hash's search
// was most of the answer's cost. A record made for another province array is taken again.
std::vector<HQHolders> HQHoldersOfProvince;

const std::vector<CUnit*>& HQHoldersIn(const CProvince* p)
{
    const size_t at = p->identifier;
    if (at >= HQHoldersOfProvince.size())
        HQHoldersOfProvince.resize(at + 1);
    HQHolders& h = HQHoldersOfProvince[at];
    const HQStamp now = HQStamp::Now();
    if (h.of == p && h.stamp == now)
        return h.units;
    h.units.clear();
    for (CLinkedListNode<CUnit*>* n = p->units.head; n; n = n->next)
        if (n->value && HoldsHQDivision(n->value))
            h.units.push_back(n->value);
    h.of = p;
    h.stamp = now;
    return h.units;
}

// The owner and the leader's rank are asked anew each time: only the hq holders are kept.
bool HoldsHQUnitOf(const CProvince* p, const CCountry* owner)
{
    if (!p)
        return false;
    for (CUnit* unit : HQHoldersIn(p))
        if (unit->owner == owner && LeadsHQForSupply(unit))
            return true;
    return false;
}

// Whether a province or a neighbour of it holds any hq holder, kept as the holders are; most armies
// stand where none is near, and their question ends here rather than at each neighbour.
struct HQNeighbourhood {
    const CProvince* of = nullptr;
    HQStamp stamp;
    int32_t neighbours = -1;
    bool any = false;
};

std::vector<HQNeighbourhood> HQNeighbourhoodOfProvince;

bool AnyHQHolderNear(const CProvince* p)
{
    const size_t at = p->identifier;
    if (at >= HQNeighbourhoodOfProvince.size())
        HQNeighbourhoodOfProvince.resize(at + 1);
    HQNeighbourhood& h = HQNeighbourhoodOfProvince[at];
    const HQStamp now = HQStamp::Now();
    const int32_t neighbours = p->GetNeighbourCount();
    if (h.of == p && h.stamp == now && h.neighbours == neighbours)
        return h.any;
    bool any = !HQHoldersIn(p).empty();
    for (int32_t i = 0; i < neighbours && !any; ++i)
        if (const CProvince* n = NeighbourOf(p->GetNeighbourRecord(i)))
            any = !HQHoldersIn(n).empty();
    h.of = p;
    h.stamp = now;
    h.neighbours = neighbours;
    h.any = any;
    return any;
}

}  // namespace

bool CUnit::IsHQInReach()
{
    // Without an HQ division anywhere no unit leads one; the search below would find none.
    if (CDivisionBaseType::HQCount() == 0)
        return false;
    if (LeadsHQForSupply(this))
        return true;
    const CProvince* p = ProvinceAt(static_cast<int32_t>(province));
    if (!p || !AnyHQHolderNear(p))
        return false;
    if (HoldsHQUnitOf(p, owner))
        return true;
    for (int32_t i = 0; i < p->GetNeighbourCount(); ++i)
        if (HoldsHQUnitOf(NeighbourOf(p->GetNeighbourRecord(i)), owner))
            return true;
    return false;
}

float CDivision::GetSupplyEfficiency(bool atLocation) const
{
    const auto& c = GameConstants.combat.value;
    float e = owner ? static_cast<float>(owner->GetTransportEfficiency(0)) : 0.0f;
    const bool offensive = IsOnOffensive();
    if (offensive)
        e += c[161];
    if (!atLocation || !unit)
        return e;
    const CProvince* p = ProvinceAt(static_cast<int32_t>(unit->province));
    if (p && !p->IsWater())
        e = (p->GetInfrastructure() + (offensive ? c[161] : 0.0f) + e) * 0.5f;
    if (e < 1.0f && unit->IsLandUnit() && HasLogisticsLeader(unit)) {
        e += c[160];
        if (e > 1.0f)
            e = 1.0f;
    }
    if (flags[kFlagLand] && owner && unit->IsHQInReach())
        return e + owner->hq_supply_eff;
    return e;
}

float CDivision::GetFuelUse(bool countCombat) const
{
    if (!unit)
        return 0.0f;
    const auto& e = GameConstants.economy.value;
    float f = fuel_consumption * max_strength * 0.01f;
    const bool busy = countCombat && (!unit->combats.IsEmpty() || unit->currentCombat);
    const bool idle = unit->movePath.IsEmpty();
    if (flags[kFlagLand]) {
        if (unit->carrier && unit->carrier->IsNavalUnit())
            return 0.0f;
        f = max_strength > 0.0f ? f * strength / max_strength : 0.0f;
        if (busy)
            f *= e[65];
        else if (idle)
            f *= e[64];
        if (HasLogisticsLeader(unit))
            f *= 0.75f;
        return f;
    }
    if (flags[kFlagNaval]) {
        if (idle && StandsInPort(unit))
            return f * e[68];
        if (busy)
            return f * e[73];
        if (idle)
            return f * e[72];
        return f;
    }
    f = max_strength > 0.0f ? f * strength / max_strength : 0.0f;
    if (busy)
        return f * e[69];
    if (idle && unit->province == unit->base)
        return f * e[68];
    return f;
}

float CDivision::GetSupplyUse(bool countCombat) const
{
    const auto& e = GameConstants.economy.value;
    float u = supply_consumption * max_strength * 0.01f;
    if (owner)
        u *= owner->supply_consumption_factor;
    const bool fighting = unit && countCombat && !unit->combats.IsEmpty();
    const bool idle = unit && unit->movePath.IsEmpty();
    if (flags[kFlagNaval]) {
        if (!unit)
            return u * e[70];
        if (fighting)
            return u * e[71];
        if (idle && StandsInPort(unit))
            return u * e[70];
        return u;
    }
    if (flags[kFlagAir]) {
        u = max_strength > 0.0f ? u * strength / max_strength : 0.0f;
        if (!unit)
            return u * e[66];
        if (countCombat && (!unit->combats.IsEmpty() || unit->currentCombat))
            return u * e[67];
        if (idle && unit->province == unit->base)
            return u * e[66];
        return u;
    }
    u = max_strength > 0.0f ? u * strength / max_strength : 0.0f;
    if (!unit)
        return u * e[62];
    if (fighting)
        u *= e[63];
    else if (idle)
        u *= e[62];
    if (const CProvince* p = ProvinceAt(static_cast<int32_t>(unit->province))) {
        float k = 0.0f;
        if (p->terrain == 3)
            k = p->climate == 5 ? 1.25f : p->climate == 6 ? 1.5f : p->climate == 7 ? 2.0f : 0.0f;
        else if (p->terrain == 4 || p->terrain == 6)
            k = 1.25f;
        if (k != 0.0f) {
            if (fuel_consumption * max_strength * 0.01f > 0.0f)
                k *= 1.25f;
            u *= k;
        }
    }
    if (HasLogisticsLeader(unit))
        u *= 0.75f;
    return u;
}

float CDivision::GetManpowerValue() const
{
    const CCountry* c = GetController();
    if (!c)
        return 0.0f;
    const bool typed = type >= 0 && type < kUnitTypeSlots;
    const CDivisionModel* record = typed ? GlobalData.GetDivisionModel(static_cast<uint32_t>(type), model) : nullptr;
    const CDivisionModel* mods = typed ? c->GetDivisionTypeModifiers(static_cast<uint32_t>(type)) : nullptr;
    float v = (record ? record->manpower : 0.0f) + (mods ? mods->manpower : 0.0f);
    if (GameConstants.mod.on[49]) {
        for (int32_t i = 0; i < brigade_count && i < kBrigadeSlotCount; ++i) {
            const int32_t bt = brigade_types[i];
            if (bt <= 0 || bt >= kUnitTypeSlots)
                continue;
            const CDivisionModel* b = GlobalData.GetBrigadeModel(static_cast<uint32_t>(bt), brigade_models[i]);
            const CDivisionModel* bm = c->GetBrigadeTypeModifiers(static_cast<uint32_t>(bt));
            v += (b ? b->manpower : 0.0f) + (bm ? bm->manpower : 0.0f);
        }
    }
    const float factor = typed ? c->strength_cap[type] : 100.0f;
    return factor * v * 0.01f;
}

void CDivision::UpdateProductionFigures()
{
    if (!production_figures_stale || !owner)
        return;
    const auto& e = GameConstants.economy.value;
    const uint32_t t = static_cast<uint32_t>(type);
    const uint32_t bt = static_cast<uint32_t>(brigade_types[0]);
    const int32_t bm = brigade_models[0];
    float* f = production_figures;
    f[0] = owner->GetDivisionCostRate(t, bt, model, bm);
    f[1] = static_cast<float>(owner->GetDivisionBuildTime(t, bt, model, bm, 1));
    f[2] = owner->GetDivisionManpower(t, bt, model, bm);
    f[3] = f[0] * e[45] * owner->GetProductionScale();
    const float divisor = owner->GetProductionDivisor();
    f[4] = f[1] * e[52] * owner->GetProductionScale() / (divisor != 0.0f ? divisor : 1.0f);
    f[5] = f[2];
    production_figures_stale = 0;
}

float CDivision::GetBuildCostRate()
{
    UpdateProductionFigures();
    return production_figures[0];
}

float CDivision::GetBuildTime()
{
    UpdateProductionFigures();
    return production_figures[1];
}

// --- The value summary's shared record and worth, and the base kind's answers ---

DivisionValueSummary* ResetDivisionValueSummary()
{
    SharedValueSummary = DivisionValueSummary();
    return &SharedValueSummary;
}

const DivisionValueSummary* CDivision::GetValueSummary() { return ResetDivisionValueSummary(); }

float CDivision::GetSummaryWorth()
{
    if (!owner)
        return 0.0f;
    const CAIAirMarshalPrefs& prefs = owner->ai_prefs.air_marshal;
    UpdateProductionFigures();
    const float* f = strength < prefs.destructionriskthreashold ? production_figures : production_figures + 3;
    return (f[1] * prefs.icxdayscostfactor * f[0] + f[2] * prefs.manpowercostfactor) * 0.001f;
}
