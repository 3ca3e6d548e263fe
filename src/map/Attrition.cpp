// What climate, terrain and weather take from the land divisions in a province.
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/Diplomacy.h"
#include "database/MiscConstants.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"
#include "core/ObjectRegistry.h"

namespace {

constexpr uint32_t kRebelCountry = 343;

const CUnit* UnitOf(const CDivision* division)
{
    return dynamic_cast<const CUnit*>(FindDynamicObject(division->unit_id));
}

bool LeaderQualifies(const CUnit* unit, uint32_t traitBit)
{
    const CLeader* leader = unit->leader;
    return leader && (leader->traits & traitBit) && unit->divisions.GetCount() <= leader->GetCommandLimit();
}

float AttritionOf(const CProvince& p, const CDivision* d, const CUnit* u)
{
    const CCountry* x = u ? u->owner : nullptr;
    if (!d || !u || !x || !u->IsLand() || !p.owner || u->carrier || p.IsWater() || p.area >= kLakeArea ||
        x->GetIndex() == kRebelCountry)
        return 0.0f;
    const uint32_t owner = p.owner->GetIndex();
    const bool friendly = p.owner == x || x->IsAlliedWith(owner) ||
                          (x->GetDiplomacy() && x->GetDiplomacy()->HasMilitaryAccess(owner));
    const float t = float(x->GetTransportEfficiency(0)) * p.GetInfrastructure();
    float c = 0.0f;
    if (p.terrain == TERRAIN_DESERT && p.climate >= 5 && p.climate <= 7) {
        static constexpr float kExtra[3] = {0.12f, 0.25f, 0.5f};
        c = 1.0f - t + kExtra[p.climate - 5];
    } else if (p.terrain == TERRAIN_JUNGLE) {
        c = (1.0f - t) * 0.2f;
        if (p.weather == 2)
            c += 0.02f;
        else if (p.weather == 4)
            c += 0.1f;
    }
    float w = 0.0f;
    if (p.weather == 1)
        w = (1.0f - t) * 0.1f;
    else if (p.weather == 3)
        w = (1.0f - t) * 0.2f;
    else if (p.weather == 5)
        w = 1.0f - t;
    if (LeaderQualifies(u, 8))
        w *= 0.25f;
    float r = c + w;
    if (LeaderQualifies(u, 1))
        r *= 0.5f;
    if (friendly) {
        if (!x->IsAtWar())
            return 0.0f;
        bool enemyNear = false;
        for (const CNeighbourRecord& record : p.neighbours) {
            CProvince* n = NeighbourOf(record);
            if (n && record.kind != kConnectionImpassable && n->IsLand() && n->controller &&
                x->IsAtWarWith(n->controller->GetIndex()) && u->CanMoveTo(n)) {
                enemyNear = true;
                break;
            }
        }
        if (!enemyNear)
            return 0.0f;
        r *= 0.1f;
    }
    if (d->fuel * d->max_strength * 0.01f == 0.0f)
        r *= 0.5f;
    // A modifier of 0 or below would divide by nothing: it counts as 1.
    const float mod = x->attrition_mod > 0.0f ? x->attrition_mod : 1.0f;
    r = r * (1.0f / mod) * GameConstants.combat.value[6];
    return r < 0.0f ? 0.0f : r;
}

}  // namespace

float CProvince::GetAttrition(const CDivision* division) const
{
    return division ? AttritionOf(*this, division, UnitOf(division)) : 0.0f;
}

float CProvince::GetUnitAttrition(const CUnit* unit) const
{
    if (!unit || !unit->IsLand() || unit->divisions.IsEmpty())
        return 0.0f;
    float sum = 0.0f;
    for (CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
        sum += AttritionOf(*this, n->value, unit);
    return sum / float(unit->divisions.GetCount());
}
