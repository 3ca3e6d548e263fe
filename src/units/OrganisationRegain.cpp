// A division's hourly upkeep: the hour's fuel and supplies drawn from its owner, and the
// organisation it regains (or loses) for the hour, by one of two rule sets.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/ProvinceDistance.h"
#include "country/ResourceIndex.h"
#include "database/Difficulty.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "engine/KVEvent.h"
#include "map/Building.h"
#include "map/ProvinceOwners.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

namespace {

enum class RegainKind { None, Land, Air, Naval };

RegainKind RegainKindOf(const CDivision& d)
{
    // The three classes themselves first, without the cast's walk of the hierarchy; first by the
    // type records' addresses, which one program shares, before the comparison of their names.
    const std::type_info& type = typeid(d);
    if (&type == &typeid(CLandDivision))
        return RegainKind::Land;
    if (&type == &typeid(CAirDivision))
        return RegainKind::Air;
    if (&type == &typeid(CNavalDivision))
        return RegainKind::Naval;
    if (type == typeid(CLandDivision))
        return RegainKind::Land;
    if (type == typeid(CAirDivision))
        return RegainKind::Air;
    if (type == typeid(CNavalDivision))
        return RegainKind::Naval;
    if (dynamic_cast<const CLandDivision*>(&d))
        return RegainKind::Land;
    if (dynamic_cast<const CAirDivision*>(&d))
        return RegainKind::Air;
    if (dynamic_cast<const CNavalDivision*>(&d))
        return RegainKind::Naval;
    return RegainKind::None;
}

// A carried unit has location 0: no province.
CProvince* RegainProvince(uint32_t id) { return ProvinceAt(static_cast<int32_t>(id)); }

bool RegainIsSea(const CProvince* p) { return p && p->IsWater(); }

// An air base's size over its full size, within 0.01 .. 1.
float RegainAirBaseShare(const CBuilding* base)
{
    const float full = std::max(base->size, 1.0f);
    return std::clamp(base->current_size / full, 0.01f, 1.0f);
}

bool RegainHasAccess(const CCountry* from, const CCountry* to)
{
    return from && to && from->GetDiplomacy() && from->GetDiplomacy()->HasMilitaryAccess(to->GetIndex());
}

// The hour's draws and the flags they set; a division's country pays. The supplies go by the route
// the unit's hour keeps, found again when it no longer holds.
class CRegainUpkeepDraw {
public:
    CRegainUpkeepDraw(CDivision& division, bool applyDraw, CUnitHourShared* hourShared)
        : d(division), payer(division.owner ? division.owner : division.unit->GetOwner()), apply(applyDraw),
          shared(hourShared)
    {
    }
    bool Fuel(CProvince* at) { return Fuel(d.GetFuelUse(true), at); }
    // With the division's fuel use already asked.
    bool Fuel(float use, CProvince* at)
    {
        const float f = d.fuel_consumption * d.max_strength * 0.01f;
        return !payer || payer->DrawFuel(use, f, at, apply);
    }
    bool Supplies(CProvince* at)
    {
        if (!payer)
            return true;
        return shared ? payer->DrawSuppliesKept(d.GetSupplyUse(true), at, apply, shared->G().supplyRoute)
                      : payer->DrawSupplies(d.GetSupplyUse(true), at, apply);
    }

private:
    CDivision& d;
    CCountry* payer;
    bool apply;
    CUnitHourShared* shared;
};

float RegainDifficulty(const CDivision& d, CUnitHourShared* shared)
{
    const CCountry* payer = d.owner ? d.owner : d.unit->GetOwner();
    if (!shared || !payer)
        return static_cast<float>(GetDifficultyModifier(payer, kDifficultyOrganisation));
    if (shared->difficultyCountry != payer) {
        shared->difficulty = static_cast<float>(GetDifficultyModifier(payer, kDifficultyOrganisation));
        shared->difficultyCountry = payer;
    }
    return shared->difficulty;
}

float RegainRatio(const CDivision& d)
{
    // A maximum of 0 from data counts as no organisation at all.
    const float maxOrg = d.GetMaxOrganisation();
    return maxOrg > 0.0f ? d.organisation / maxOrg : 0.0f;
}

bool RegainInBattle(const CUnit& u) { return !u.combats.IsEmpty() || (u.currentCombat && !u.retreating); }

float RegainFirstDivisionValue(const CUnit& u, CUnitHourShared* shared)
{
    if (!shared)
        return u.GetFirstDivisionValue();
    if (!shared->G().firstValueKnown) {
        shared->G().firstValue = u.GetFirstDivisionValue();
        shared->G().firstValueKnown = true;
        shared->NoteFirstValue(u);
    }
    return shared->G().firstValue;
}

float RegainSupplyDistanceFactor(CLandUnit& land, CUnitHourShared* shared)
{
    if (!shared)
        return land.GetSupplyDistanceFactor();
    if (!shared->G().distanceFactorKnown) {
        shared->G().distanceFactor = land.GetSupplyDistanceFactor();
        shared->G().distanceFactorKnown = true;
        shared->G().distanceProvince = land.province;
        shared->G().distanceHome = land.home;
        shared->G().distanceOwner = land.owner;
    }
    return shared->G().distanceFactor;
}

bool RegainInSupply(const CUnit& u, CUnitHourShared* shared)
{
    if (!shared)
        return u.IsInSupply();
    if (!shared->G().inSupplyKnown || shared->G().inSupplyDraws != CCountry::supplyThresholdDraws) {
        shared->G().inSupply = u.IsInSupply(&shared->G().supplyRoute);
        shared->G().inSupplyDraws = CCountry::supplyThresholdDraws;
        shared->G().inSupplyKnown = true;
        shared->G().inSupplyOwner = u.owner;
        shared->G().inSupplyOwnerId = u.ownerId;
        shared->G().inSupplyControllerId = u.controllerId;
        shared->G().inSupplyProvince = u.province;
    }
    return shared->G().inSupply;
}

// The controller's division factor of the regain for the division, the last few asked kept.
double RegainDivisionFactor(const CCountry& controller, const CDivision& d, CUnitHourShared* shared)
{
    if (!shared)
        return controller.GetDivisionFactor(&d, 3);
    using Answer = CUnitHourShared::CFactorAnswer;
    static_assert(sizeof(Answer::brigades) / sizeof(int32_t) <= kBrigadeSlotCount,
                  "the factor reads the first five brigade slots");
    const auto holds = [&](const Answer& a) {
        return a.known && a.controller == &controller && a.type == d.type &&
               std::memcmp(a.brigades, d.brigade_types, sizeof(a.brigades)) == 0;
    };
    // The last answer given first, then the others.
    if (holds(shared->factors[shared->factorLast]))
        return shared->factors[shared->factorLast].factor;
    for (int32_t i = 0; i < CUnitHourShared::kFactorAnswers; ++i)
        if (holds(shared->factors[i])) {
            shared->factorLast = i;
            return shared->factors[i].factor;
        }
    shared->factorLast = shared->factorNext;
    Answer& a = shared->factors[shared->factorNext];
    shared->factorNext = (shared->factorNext + 1) % CUnitHourShared::kFactorAnswers;
    a.factor = controller.GetDivisionFactor(&d, 3);
    a.known = true;
    a.controller = &controller;
    a.type = d.type;
    std::memcpy(a.brigades, d.brigade_types, sizeof(a.brigades));
    return a.factor;
}

// The multipliers of an army's regain met before its first division's value is known, in order.
struct CRegainFactors {
    float factors[6] = {};
    int32_t count = 0;
    // The province gave no regain: the value is 0 whatever the first division's is.
    bool zero = false;
    void Add(float f) { factors[count++] = f; }
};

// Bounds within which no product or sum below overflows or turns to NaN.
bool RegainWithin(float x, float most) { return x >= 0.0f && x <= most; }

// Whether the division, at its full organisation, keeps it whatever its first division's value:
// every term that value meets is finite and not negative, so the change is not negative (nor NaN),
// and the organisation stays at its full. That value is its first division's supply efficiency:
// its owner's transport efficiency (in 0 .. 1 while its transport capacity is not negative), the
// offensive bonus, its province's infrastructure, the logistics bonus and the HQ bonus added up and
// halved, each bounded here without asking which of them apply (the HQ reach among them).
bool RegainKeepsFullOrganisation(const CDivision& d, CUnit& u, const CProvince* p, const CRegainFactors& kept,
                                 CUnitHourShared* shared)
{
    constexpr float kBound = 1.0e6f;
    const auto& c = GameConstants.combat.value;
    if (!(d.morale >= 30.0f) || !(d.morale <= kBound))
        return false;
    for (int32_t i = 0; i < kept.count; ++i)
        if (!RegainWithin(kept.factors[i], kBound))
            return false;
    // The weather takes from the value: its sign would depend on the value's size.
    if (p && p->weather >= 3 && p->weather <= 6)
        return false;
    const CDivision* first = u.divisions.head ? u.divisions.head->value : nullptr;
    if (first && !shared->G().firstValueKnown) {
        if (!RegainWithin(c[161], kBound) || !RegainWithin(c[160], kBound))
            return false;
        if (const CCountry* owner = first->owner)
            if (owner->transport_capacity < 0 || !RegainWithin(owner->hq_supply_eff, kBound))
                return false;
        if (first->unit) {
            const CProvince* at = ProvinceAt(static_cast<int32_t>(first->unit->province));
            if (at && !at->IsWater() && !RegainWithin(at->GetInfrastructure(), kBound))
                return false;
        }
    } else if (first && !RegainWithin(shared->G().firstValue, 4.0f * kBound)) {
        return false;
    }
    // Out of supply the change is negative; in supply a positive value meets the division factor
    // (at least 0.01 unless NaN) and the difficulty's 1 + d, which is at least 0.01.
    if (!RegainInSupply(u, shared))
        return false;
    if (CCountry* controller = u.GetController())
        if (std::isnan(RegainDivisionFactor(*controller, d, shared)))
            return false;
    return true;
}

float RegainRuleSetA(CDivision& d, bool apply, CUnitHourShared* shared);
float RegainRuleSetB(CDivision& d, bool apply, CUnitHourShared* shared);

}  // namespace

namespace {

// The first division of an army whose first value reads no more than its carried key: one
// division, no commander of its own, a placeholder neither of logistics nor over an HQ division.
const CDivision* FirstValueCarrier(const CUnit& u)
{
    const CDivision* d = u.divisions.head && !u.divisions.head->next ? u.divisions.head->value : nullptr;
    if (!d || u.leader || (u.defaultLeader.traits & 1u) || (u.defaultLeader.rank < 2 && d->base_type == 10))
        return nullptr;
    return d;
}

}  // namespace

void CUnitHourShared::OpenCarry()
{
    Forget();
    carried = false;
    carryOpen = true;
}

void CUnitHourShared::CloseCarry()
{
    carryOpen = false;
    carried = false;
    Forget();
}

void CUnitHourShared::BeginUnit(const CUnit& u, bool carries)
{
    const bool stands = carryOpen && carried && carries && carriedRouted == RoutedEventCount &&
                        carriedOwners == ProvinceOwnersEpoch;
    if (!stands) {
        Forget();
        CGroundAnswers& g = G();
        g.used = carryOpen && carries;
        g.province = u.province;
        g.owner = u.owner;
        return;
    }
    // On other ground than the last army's: the answers kept for this one, where they still hold.
    const CCountry* owner = u.owner;
    if (!G().used || G().province != u.province || G().owner != owner) {
        G().routed = RoutedEventCount;
        G().owners = ProvinceOwnersEpoch;
        // Most often the army stands where the one before the last stood.
        const auto holds = [&](const CGroundAnswers& g) {
            return g.used && g.province == u.province && g.owner == owner;
        };
        int32_t found = holds(grounds[previousGround]) ? previousGround : -1;
        for (int32_t i = 0; i < kGrounds && found < 0; ++i)
            if (holds(grounds[i]))
                found = i;
        if (found >= 0 &&
            (grounds[found].routed != RoutedEventCount || grounds[found].owners != ProvinceOwnersEpoch)) {
            grounds[found].Forget();
        } else if (found < 0) {
            found = groundNext == ground ? (groundNext + 1) % kGrounds : groundNext;
            groundNext = (found + 1) % kGrounds;
            grounds[found].Forget();
            grounds[found].used = true;
            grounds[found].province = u.province;
            grounds[found].owner = owner;
        }
        previousGround = ground;
        ground = found;
    }
    CGroundAnswers& g = G();
    // The route is its own country's and province's, which it checks at each draw; the difficulty
    // is its payer's, checked at each ask. The distance factor and the first value are the last
    // army's where the new one matches what they read.
    // A home not found yet is found by the factor's question: asked again.
    g.distanceFactorKnown = g.distanceFactorKnown && u.home != 0 && u.home == g.distanceHome &&
                            u.province == g.distanceProvince && u.owner == g.distanceOwner;
    g.firstValueKnown = false;
    if (g.firstValueCarries) {
        const CDivision* d = FirstValueCarrier(u);
        g.firstValueKnown = d && d->owner == g.firstValueOwner && u.owner == g.firstValueUnitOwner &&
                            u.province == g.firstValueProvince && d->flags[kFlagLand] == g.firstValueLand &&
                            d->IsOnOffensive() == g.firstValueOffensive;
    }
    if (g.inSupplyOwner != u.owner || g.inSupplyOwnerId != u.ownerId ||
        g.inSupplyControllerId != u.controllerId || g.inSupplyProvince != u.province)
        g.inSupplyKnown = false;
}

void CUnitHourShared::NoteFirstValue(const CUnit& u)
{
    const CDivision* d = FirstValueCarrier(u);
    G().firstValueCarries = d != nullptr;
    if (!d)
        return;
    G().firstValueOwner = d->owner;
    G().firstValueUnitOwner = u.owner;
    G().firstValueProvince = u.province;
    G().firstValueOffensive = d->IsOnOffensive();
    G().firstValueLand = d->flags[kFlagLand];
}

void CUnitHourShared::EndUnit(bool carries)
{
    carried = carryOpen && carries;
    carriedRouted = RoutedEventCount;
    carriedOwners = ProvinceOwnersEpoch;
}

float CDivision::GetOrganisationChange(bool apply, CUnitHourShared* shared)
{
    if (!unit)
        return 0.0f;
    const bool ruleA = GameConstants.combat.on[166] != 0;
    if (GetOwnerIndex() == kHighestCountryId) {
        if (ruleA)
            flags[kFlagNoFuel] = flags[kFlagNoSupplies] = 0;
        return GameConstants.mod.value[20];
    }
    return ruleA ? RegainRuleSetA(*this, apply, shared) : RegainRuleSetB(*this, apply, shared);
}

namespace {

/** The second rule set's regain lost to the province's weather. */
void LoseRegainToWeather(float& v, const CProvince* p)
{
    if (!p)
        return;
    if (p->weather == 3 || p->weather == 4)
        v -= 0.2f;
    else if (p->weather == 5)
        v -= 0.4f;
    else if (p->weather == 6)
        v -= 0.3f;
}

float RegainRuleSetA(CDivision& d, bool apply, CUnitHourShared* shared)
{
    const auto& c = GameConstants.combat.value;
    CUnit& u = *d.unit;
    const RegainKind kind = RegainKindOf(d);
    CProvince* q = RegainProvince(u.province);
    CProvince* b = q;
    if (kind == RegainKind::Land && !q && u.carrier) {
        q = RegainProvince(u.carrier->province);
        b = RegainProvince(u.carrier->base);
    } else if (kind == RegainKind::Naval || kind == RegainKind::Air) {
        b = RegainProvince(u.base);
    }

    CRegainUpkeepDraw draw(d, apply, shared);
    const float f = d.fuel_consumption * d.max_strength * 0.01f;
    const float s = d.supply_consumption * d.max_strength * 0.01f;
    const bool noFuel = f > 0.0f && !draw.Fuel(b);
    const bool noSupplies = s > 0.0f && !draw.Supplies(b);
    d.flags[kFlagNoFuel] = noFuel ? 1 : 0;
    d.flags[kFlagNoSupplies] = noSupplies ? 1 : 0;
    if (RegainInBattle(u))
        return 0.0f;

    float v = (1.0f + d.morale * c[167]) * RegainFirstDivisionValue(u, shared);
    if (kind != RegainKind::None) {
        float e;
        if (kind == RegainKind::Naval) {
            v *= c[175];
            if (noFuel)
                v *= c[176];
            if (noSupplies)
                v *= c[177];
            e = c[178];
        } else if (kind == RegainKind::Air) {
            v *= c[181];
            if (noFuel)
                v *= c[182];
            if (noSupplies)
                v *= c[183];
            e = c[184];
        } else {
            v *= c[187];
            if (noFuel)
                v *= c[188];
            if (noSupplies) {
                if (c[189] < 0.0f)
                    return c[189];
                v *= c[189];
            }
            e = c[190];
        }
        if (v == 0.0f)
            return 0.0f;
        const float r = RegainRatio(d);
        if (e > 0.0f && r < 1.0f)
            v *= 1.0f + (1.0f - r) * e;

        if (kind == RegainKind::Naval) {
            if (u.IsNextStepDue() || RegainIsSea(q)) {
                v *= c[180];
            } else if (q && q->sea_zone != 0) {
                if (const CBuilding* base = q->GetNavalBase())
                    v *= 1.0f + base->current_size * c[179];
            }
        } else if (kind == RegainKind::Air) {
            CAirUnit* air = u.AsAirUnit();
            if (air && air->IsAtBaseIdle()) {
                if (const CBuilding* base = b ? b->GetAirBase() : nullptr)
                    v *= 1.0f + c[185] * RegainAirBaseShare(base);
            } else {
                v *= c[186];
            }
        } else {
            if (u.province == 0) {
                v *= c[192];
            } else if (q && !RegainIsSea(q) && q->owner) {
                const CCountry* own = u.owner;
                if ((own && own->IsFriendly(q->owner->GetIndex())) || RegainHasAccess(own, q->owner))
                    v *= c[191];
                else if (CLandUnit* land = u.AsLandUnit())
                    v *= RegainSupplyDistanceFactor(*land, shared);
            }
            if (u.IsNextStepDue()) {
                if (u.retreating)
                    v *= c[194];
                else if (c[193] < 0.0f)
                    return c[193];
                else
                    v *= c[193];
            }
        }
    }
    if (v > 0.0f) {
        if (q && q->weather >= 0 && q->weather <= 6)
            v *= c[168 + q->weather];
        if (CCountry* controller = u.GetController())
            v *= static_cast<float>(RegainDivisionFactor(*controller, d, shared));
        v = v * (1.0f + RegainDifficulty(d, shared)) / 24.0f;
    }
    return v;
}

float RegainRuleSetB(CDivision& d, bool apply, CUnitHourShared* shared)
{
    const auto& c = GameConstants.combat.value;
    CUnit& u = *d.unit;
    const RegainKind kind = RegainKindOf(d);
    CProvince* p = RegainProvince(u.province);
    if (kind == RegainKind::Land && u.carrier)
        p = RegainProvince(u.carrier->base);
    CRegainUpkeepDraw draw(d, apply, shared);
    auto setFlags = [&d](bool noFuel, bool noSupplies) {
        d.flags[kFlagNoFuel] = noFuel ? 1 : 0;
        d.flags[kFlagNoSupplies] = noSupplies ? 1 : 0;
    };

    if (RegainInBattle(u)) {
        CProvince* x = (kind == RegainKind::Naval || kind == RegainKind::Air) ? RegainProvince(u.base) : p;
        const bool noFuel = !draw.Fuel(x);
        const bool noSupplies = !draw.Supplies(x);
        setFlags(noFuel, noSupplies);
        return 0.0f;
    }

    // An army's or a wing's division at its full organisation gains nothing it can keep: where nothing
    // in its hour can make the change negative, its first division's value (the HQ reach, the supply
    // efficiency) is not worked out. The multipliers met before it is known are kept and applied in
    // their order.
    const bool atFull = shared && shared->atFullOrganisation &&
                        ((kind == RegainKind::Land && !u.carrier) || kind == RegainKind::Air);
    float v = 0.0f;
    bool addMorale = true;
    if (!atFull)
        v = (1.0f + (d.morale - 30.0f) * 0.01f) * RegainFirstDivisionValue(u, shared);
    if (kind == RegainKind::Naval) {
        if (p && p->sea_zone != 0) {
            v *= 0.5f;
            if (const CBuilding* base = p->GetNavalBase())
                v += 0.2f * base->current_size;
        } else {
            v = 0.0f;
        }
        CProvince* home = RegainProvince(u.base);
        const bool noFuel = !draw.Fuel(home);
        const bool noSupplies = !draw.Supplies(home);
        setFlags(noFuel, noSupplies);
        if (noSupplies) {
            v = -0.2f;
            addMorale = false;
        }
    } else if (kind == RegainKind::Land) {
        CRegainFactors kept;
        auto times = [&](float f) {
            if (atFull)
                kept.Add(f);
            else
                v *= f;
        };
        if (u.province != 0 && p && !RegainIsSea(p)) {
            const float infra = p->GetInfrastructure();
            const CCountry* pOwner = p->owner;
            const CCountry* own = d.owner ? d.owner : u.GetOwner();
            bool friendly = false;
            if (pOwner && own) {
                const CAlliance* a = own->GetAlliance();
                friendly = pOwner == own || pOwner == u.GetController() || a == pOwner->GetAlliance() ||
                           RegainHasAccess(own, pOwner);
            }
            times(friendly ? std::min(2.0f * infra + c[164], c[165]) : infra);
        } else {
            v = 0.0f;
            kept.zero = true;
        }
        if (d.reinforcing > 0)
            times(0.5f);
        bool noFuel = false;
        const float fuel = d.GetFuelUse(true);
        if (fuel > 0.0f && !draw.Fuel(fuel, p)) {
            times(0.5f);
            noFuel = true;
        }
        if (CLandUnit* land = u.AsLandUnit())
            times(RegainSupplyDistanceFactor(*land, shared));
        const float r = RegainRatio(d);
        if (r < 0.25f)
            times(3.0f);
        else if (r < 0.5f)
            times(2.0f);
        else if (!(r < 0.75f))
            times(0.5f);
        bool set = false;
        if (u.IsNextStepDue() && !u.retreating) {
            v = -0.2f;
            set = true;
        }
        const bool noSupplies = !draw.Supplies(p);
        setFlags(noFuel, noSupplies);
        if (noSupplies) {
            v = -0.5f;
            set = true;
            addMorale = false;
        }
        if (atFull && !set) {
            if (!kept.zero && RegainKeepsFullOrganisation(d, u, p, kept, shared))
                return 0.0f;
            // Worked out as the plain order does: the value, then each multiplier in turn.
            v = kept.zero ? 0.0f : (1.0f + (d.morale - 30.0f) * 0.01f) * RegainFirstDivisionValue(u, shared);
            for (int32_t i = 0; i < kept.count; ++i)
                v *= kept.factors[i];
        }
    } else if (kind == RegainKind::Air) {
        // At its full organisation the multipliers are kept: the base's share and the ground's roads
        // multiply in turn as they do at once (a product of floats is the same either way round).
        CRegainFactors kept;
        if (d.reinforcing > 0) {
            if (atFull)
                kept.Add(0.5f);
            else
                v *= 0.5f;
        }
        CAirUnit* air = u.AsAirUnit();
        if (air && air->IsAtBaseIdle()) {
            if (const CBuilding* base = p ? p->GetAirBase() : nullptr) {
                if (atFull) {
                    kept.Add(RegainAirBaseShare(base));
                    kept.Add(p->GetInfrastructure());
                } else {
                    v = RegainAirBaseShare(base) * v * p->GetInfrastructure();
                }
            }
        } else {
            v = 0.0f;
            kept.zero = true;
        }
        CProvince* home = RegainProvince(u.base);
        const bool noFuel = !draw.Fuel(home);
        const bool noSupplies = !draw.Supplies(home);
        setFlags(noFuel, noSupplies);
        if (noSupplies)
            v = 0.0f;
        if (atFull && !kept.zero && !noSupplies) {
            if (RegainKeepsFullOrganisation(d, u, p, kept, shared))
                return 0.0f;
            v = (1.0f + (d.morale - 30.0f) * 0.01f) * RegainFirstDivisionValue(u, shared);
            for (int32_t i = 0; i < kept.count; ++i)
                v *= kept.factors[i];
        }
    }
    if (addMorale && !(v < 0.0f))
        v += (d.morale - 30.0f) * 0.01f;
    LoseRegainToWeather(v, p);
    if (!RegainInSupply(u, shared)) {
        v = kind == RegainKind::Naval ? -0.1f : -0.5f;
    } else if (v > 0.0f) {
        if (CCountry* controller = u.GetController())
            v *= static_cast<float>(RegainDivisionFactor(*controller, d, shared));
    }
    const float diff = RegainDifficulty(d, shared);
    return v >= 0.0f ? v * (1.0f + diff) * 0.1f : v * (1.0f - diff) * 0.1f;
}

}  // namespace

float CDivision::GetQuietOrganisationChange(CUnitHourShared& shared)
{
    // Only the second rule set's land division at its full organisation is worked out here; every
    // other reaches the plain step, which answers it alike.
    if (!unit || !shared.atFullOrganisation || GameConstants.combat.on[166] != 0 ||
        &typeid(*this) != &typeid(CLandDivision) || GetOwnerIndex() == kHighestCountryId)
        return GetOrganisationChange(true, &shared);
    const auto& c = GameConstants.combat.value;
    CUnit& u = *unit;
    CProvince* p = RegainProvince(u.province);
    CRegainUpkeepDraw draw(*this, true, &shared);
    CRegainFactors kept;
    if (u.province != 0 && p && !RegainIsSea(p)) {
        const float infra = p->GetInfrastructure();
        const CCountry* pOwner = p->owner;
        const CCountry* own = owner ? owner : u.GetOwner();
        bool friendly = false;
        if (pOwner && own) {
            const CAlliance* a = own->GetAlliance();
            friendly = pOwner == own || pOwner == u.GetController() || a == pOwner->GetAlliance() ||
                       RegainHasAccess(own, pOwner);
        }
        kept.Add(friendly ? std::min(2.0f * infra + c[164], c[165]) : infra);
    } else {
        kept.zero = true;
    }
    if (reinforcing > 0)
        kept.Add(0.5f);
    bool noFuel = false;
    const float fuel = GetFuelUse(true);
    if (fuel > 0.0f && !draw.Fuel(fuel, p)) {
        kept.Add(0.5f);
        noFuel = true;
    }
    if (CLandUnit* land = u.AsLandUnit())
        kept.Add(RegainSupplyDistanceFactor(*land, &shared));
    const float r = RegainRatio(*this);
    if (r < 0.25f)
        kept.Add(3.0f);
    else if (r < 0.5f)
        kept.Add(2.0f);
    else if (!(r < 0.75f))
        kept.Add(0.5f);
    // Standing still, no step is due.
    const bool noSupplies = !draw.Supplies(p);
    flags[kFlagNoFuel] = noFuel ? 1 : 0;
    flags[kFlagNoSupplies] = noSupplies ? 1 : 0;
    float v = -0.5f;
    bool addMorale = false;
    if (!noSupplies) {
        if (!kept.zero && RegainKeepsFullOrganisation(*this, u, p, kept, &shared))
            return 0.0f;
        addMorale = true;
        v = kept.zero ? 0.0f : (1.0f + (morale - 30.0f) * 0.01f) * RegainFirstDivisionValue(u, &shared);
        for (int32_t i = 0; i < kept.count; ++i)
            v *= kept.factors[i];
    }
    if (addMorale && !(v < 0.0f))
        v += (morale - 30.0f) * 0.01f;
    LoseRegainToWeather(v, p);
    if (!RegainInSupply(u, &shared)) {
        v = -0.5f;
    } else if (v > 0.0f) {
        if (CCountry* controller = u.GetController())
            v *= static_cast<float>(RegainDivisionFactor(*controller, *this, &shared));
    }
    const float diff = RegainDifficulty(*this, &shared);
    return v >= 0.0f ? v * (1.0f + diff) * 0.1f : v * (1.0f - diff) * 0.1f;
}

// --- Stand-ins: minimal forms of figures and queries other parts of the unit code own ---

bool CCountry::DrawFuel(float dailyUse, float referenceAmount, CProvince* province, bool apply)
{
    (void)referenceAmount;
    if (!province || province->identifier == 0 || !(dailyUse > 0.0f))
        return true;
    const float h = dailyUse * 0.041666668f;
    const bool enough = GetStockpile(kResourceOil) >= h;
    if (apply)
        AddOil(-h);
    return enough;
}

float CUnit::GetFirstDivisionValue() const
{
    return divisions.head && divisions.head->value ? divisions.head->value->GetSupplyEfficiency(true) : 0.0f;
}

