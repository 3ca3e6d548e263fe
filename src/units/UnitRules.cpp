// What a unit may enter, and whom it counts as hostile.
#include "country/Country.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {
// Looks from the first country towards the second; CanMoveTo passes the province's controller
// first, so the controller's view of the owner decides.
bool RelationAllied(const CCountry* from, const CCountry* toward)
{
    if (!from || !toward || !from->GetDiplomacy())
        return false;
    const CRelation* r = from->GetDiplomacy()->GetRelation(toward->GetIndex());
    return r && r->allied;
}
}  // namespace

// One fixed division holds the whole unit. The setting decides whether fixed means a top speed of
// 0 or base type 9. CanMoveTo carries the same test inside its own loop, so a change here has to
// be made there too.
bool CUnit::IsImmobile() const
{
    const bool bySpeed = GameConstants.mod.on[40] != 0;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (bySpeed ? n->value->max_speed == 0.0f : n->value->base_type == 9)
            return true;
    return false;
}

bool CUnit::IsLocked() const
{
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value->IsLocked())
            return true;
    return false;
}

// Compares both owners, then each controller where it differs from its owner, up to four pairs; a
// war in any pair makes the units hostile. A unit without an owner is hostile to nobody.
bool CUnit::IsHostileTo(const CUnit* other) const
{
    if (!other || !owner || !other->owner)
        return false;
    const CCountry* a = owner;
    const CCountry* a2 = GetController();
    const CCountry* b = other->owner;
    const CCountry* b2 = other->GetController();
    if (a->IsAtWarWith(b->GetIndex()))
        return true;
    if (b2 && b2 != b && b2->IsAtWarWith(a->GetIndex()))
        return true;
    if (a2 && a2 != a && a2->IsAtWarWith(b->GetIndex()))
        return true;
    return b2 && b2 != b && a2 && a2 != a && b2->IsAtWarWith(a2->GetIndex());
}

// Land without a controller is nobody's and so not enemy ground.
bool CUnit::IsEnemyProvince(const CProvince* p) const
{
    return p && owner && p->IsLand() && p->controller && p->controller->IsAtWarWith(owner->GetIndex());
}

// The holder must be the unit's owner or controller, a country granting military access, or an
// alliance partner. Land without an owner counts as held by friends.
bool CUnit::IsFriendlyGround(const CProvince* p) const
{
    if (!p || p->IsWater())
        return false;
    // Both tests only read: whose ground it is first, as the walk of the province's units cannot
    // make ground that is not ours friendly, and most ground an aircraft asks about is not.
    const bool held = [&] {
        // Land owned but not controlled is friendly only through its controller.
        if (!p->owner)
            return true;
        const CCountry* c = p->controller;
        if (!c)
            return false;
        if (c == owner || c == GetController())
            return true;
        if (owner && owner->GetDiplomacy() && owner->GetDiplomacy()->HasMilitaryAccess(c->GetIndex()))
            return true;
        // The null test comes first because two countries without an alliance would otherwise
        // compare as equal.
        return owner && owner->alliance && owner->alliance == c->alliance;
    }();
    if (!held)
        return false;
    // Fleets and aircraft also lose friendly ground while a hostile unit that isn't retreating
    // stands there; land units don't.
    if (!IsLandUnit())
        for (const CLinkedListNode<CUnit*>* n = p->units.head; n; n = n->next)
            if (n->value && n->value != this && !n->value->retreating && IsHostileTo(n->value))
                return false;
    return true;
}

bool CUnit::CanMoveToProvinceId(uint32_t provinceId) const
{
    // Ids above 0x7fffffff would turn negative in the cast, so they are refused before the lookup.
    CProvince* p = provinceId <= 0x7fffffffu ? ProvinceAt(static_cast<int32_t>(provinceId)) : nullptr;
    return p && CanMoveTo(p);
}

// Locked or fixed divisions refuse first. Ground that isn't friendly is then settled by war and
// control for land and air units, while fleets go on to the strait and port rules.
bool CUnit::CanMoveTo(CProvince* p) const
{
    if (!p)
        return false;
    // One walk of the divisions answers both tests; immobility counts only for land away from a
    // carrier, so it is read only then.
    {
        const bool askImmobile = province != 0 && p->IsLand();
        const bool bySpeed = GameConstants.mod.on[40] != 0;
        for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next) {
            const CDivision* d = n->value;
            if (d->IsLocked() || (askImmobile && (bySpeed ? d->max_speed == 0.0f : d->base_type == 9)))
                return false;
        }
    }
    if (!IsFriendlyGround(p) && !IsNavalUnit()) {
        const CCountry* c = p->controller;
        // Exiled units depend wholly on the controller being allied to their owner; the war rules
        // below don't reach them.
        if (exiled)
            return c && RelationAllied(c, owner);
        if (!owner)
            return c == nullptr;
        if (IsAirUnit() && c && owner->IsAtWarWith(c->GetIndex()))
            return true;
        if (!c)
            return true;
        // Ground of a country not at war with the owner is open just to a unit already standing in
        // a province of that same controller, for instance to move on through it or stay within
        // it.
        if (!c->IsAtWarWith(owner->GetIndex())) {
            const CProvince* here = province >= 1 ? GetProvince() : nullptr;
            return here && here->controller == c;
        }
        const CCountry* po = p->owner;
        if (po && po->IsAtWarWith(owner->GetIndex()))
            return true;
        // From here the controller is at war with the owner. If it is kHighestCountryId, war alone
        // isn't enough: the province's owner must be an enemy, as tested above, or be the unit's
        // owner or friendly to it.
        if (c->GetIndex() != kHighestCountryId)
            return true;
        if (po == owner)
            return true;
        return po && owner->IsFriendly(po->GetIndex());
    }
    if (IsNavalUnit()) {
        if (p->IsStraitClosedTo(owner))
            return false;
        // Port rights are asked just where there is a port and an owner; open sea falls through to
        // true once the strait is clear.
        if (p->port_units && p->owner) {
            const CCountry* c = p->controller;
            if (!c)
                return false;
            if (c == owner)
                return true;
            if (owner && owner->GetDiplomacy() && owner->GetDiplomacy()->HasMilitaryAccess(c->GetIndex()))
                return true;
            if (RelationAllied(c, owner))
                return true;
            // Partners on the same side of a war open their ports too.
            const CRelation* r = owner && c->GetDiplomacy() ? c->GetDiplomacy()->GetRelation(owner->GetIndex()) : nullptr;
            return r && r->same_side;
        }
    }
    return true;
}
