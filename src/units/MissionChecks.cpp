/*
 * Answers yes or no to whether a unit may take a mission of a given kind toward a target province.
 * IsMissionAllowed runs a few stricter tests on the target and then hands over to
 * CheckMissionOrder, which filters on kind, the country's permission byte, missile state and
 * province, packs the facts into a CCheckContext and lets CheckByKind decide. A target of 0 means
 * that none was given; many cases then skip their target tests and judge just the unit. The small
 * helpers at the top walk the unit's division list and supply the capability, fuel and supply
 * answers used by the cases.
 */
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "map/Building.h"
#include "map/Province.h"
#include "map/TerrainTypes.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {
constexpr int32_t kCheckFlyingBomb = 19;
constexpr int32_t kCheckFlyingRocket = 20;
constexpr uint32_t kCheckPartisans = 343;

bool IsMissileDivision(const CDivision* d)
{
    return d->base_type == kCheckFlyingBomb || d->base_type == kCheckFlyingRocket;
}

bool AnyMissile(const CUnit* u)
{
    for (auto* n = u->divisions.head; n; n = n->next)
        if (n->value && IsMissileDivision(n->value))
            return true;
    return false;
}

bool AllMissile(const CUnit* u)
{
    // Without this test an empty unit would fall through the loop and count as all missiles, which
    // would bar it from rebasing and let it pass the unit test of strategic redeployment.
    if (u->divisions.IsEmpty())
        return false;
    // A null entry fails the unit here, while the other list walks skip such entries.
    for (auto* n = u->divisions.head; n; n = n->next)
        if (!n->value || !IsMissileDivision(n->value))
            return false;
    return true;
}

// One division short of fuel is enough to hold back the whole unit.
bool OutOfFuel(const CUnit* u)
{
    for (auto* n = u->divisions.head; n; n = n->next)
        if (n->value && n->value->LacksFuel())
            return true;
    return false;
}

// One flagged division marks the whole unit as unsupplied, except that units owned by
// kCheckPartisans are exempt whatever their flags say.
bool OutOfSupply(const CUnit* u)
{
    if (u->ownerId == kCheckPartisans)
        return false;
    for (auto* n = u->divisions.head; n; n = n->next)
        if (n->value && n->value->flags[kFlagNoSupplies])
            return true;
    return false;
}

enum CheckedValue { kAirAttack, kSoftAttack, kHardAttack, kStrategicAttack, kNavalAttack, kTransport,
                    kSurfaceDetection, kSeaAttack, kSubAttack, kShoreBombardment };

// Reads a value through the division's own class, so the kind test must come before each
// static_cast. A value that does not belong to the branch gives 0: kNavalAttack asked of a naval
// division is 0, as is any value asked of a division that is neither air nor naval.
float ValueOf(const CDivision* d, CheckedValue which)
{
    if (d->IsAirDivision()) {
        const auto* a = static_cast<const CAirDivision*>(d);
        switch (which) {
        case kAirAttack: return a->air_attack;
        case kSoftAttack: return a->soft_attack;
        case kHardAttack: return a->hard_attack;
        case kStrategicAttack: return a->strategic_attack;
        case kNavalAttack: return a->naval_attack;
        case kTransport: return a->transport_capability;
        default: return 0.0f;
        }
    }
    if (d->IsNavalDivision()) {
        const auto* s = static_cast<const CNavalDivision*>(d);
        switch (which) {
        case kSurfaceDetection: return s->surface_detection;
        case kSeaAttack: return s->sea_attack;
        case kSubAttack: return s->sub_attack;
        case kShoreBombardment: return s->shore_bombardment;
        default: return 0.0f;
        }
    }
    return 0.0f;
}

// True as soon as one division exceeds the floor; values are not summed. The comparison is strict,
// so with a floor of 0 the 0 that ValueOf returns for an unsuitable division never counts.
bool HasValueAbove(const CUnit* u, CheckedValue which, float floor)
{
    for (auto* n = u->divisions.head; n; n = n->next)
        if (n->value && ValueOf(n->value, which) > floor)
            return true;
    return false;
}

bool HasValue(const CUnit* u, CheckedValue which) { return HasValueAbove(u, which, 0.0f); }

// Every air division with transport capability must be within 0.01 of its maximum organisation: at
// a maximum of 100, 99.995 passes and 99.5 fails. A unit without such divisions passes, so callers
// must test separately that something is carried.
bool TransportsReady(const CUnit* u)
{
    for (auto* n = u->divisions.head; n; n = n->next) {
        const CDivision* d = n->value;
        if (d && d->IsAirDivision() && d->transport_capability > 0.0f &&
            d->GetMaxOrganisation() - d->organisation > 0.01f)
            return false;
    }
    return true;
}

// Facts for one check, built by CheckMissionOrder. The owner is not null, and when t is not 0, p
// is a province on the map and not ignored; cases rely on this to use p after testing Given(). The
// controller c can still be null.
struct CCheckContext {
    CUnit* unit;
    CCountry* owner;
    int32_t kind;
    int32_t t;
    CProvince* p;
    CCountry* c;

    bool Given() const { return t != 0; }
    // Rivers count as sea here, and a missing province does not.
    bool Sea() const { return p && (p->terrain == TERRAIN_OCEAN || p->terrain == TERRAIN_RIVER); }
    // A target without a controller is neither at war nor friendly.
    bool CAtWar() const { return c && c->IsAtWarWith(owner->GetIndex()); }
    bool CFriendly() const { return c && c->IsFriendly(owner->GetIndex()); }
    // An uncontrolled province allows entry, although CFriendly is false for it. Testing c first
    // also keeps the access lookup from reading a null controller.
    bool CAllows() const
    {
        return !c || CFriendly() ||
               (owner->GetDiplomacy() && owner->GetDiplomacy()->HasMilitaryAccess(c->GetIndex()));
    }
    bool Nuclear() const { return unit->IsAirUnit() && unit->CarriesNuclearBomb(); }
    bool InAirRange() const { return unit->IsAirUnit() && unit->AsAirUnit()->IsInRange(static_cast<uint32_t>(t)); }
    bool InNavalRange(int32_t mode) const
    {
        return unit->IsNavalUnit() && unit->AsNavalUnit()->IsInRangeFromBase(static_cast<uint32_t>(t), mode);
    }
    bool AtLocation() const { return t == static_cast<int32_t>(unit->province); }
    // Tells whether a fleet or air unit has land units aboard; for any other unit the answer is
    // false.
    bool Carried() const
    {
        if (CNavalUnit* fleet = unit->AsNavalUnit())
            return fleet->HasLandUnitsAboard();
        if (CAirUnit* air = unit->AsAirUnit())
            return !air->carriedLand.IsEmpty();
        return false;
    }
    bool HasAirBase() const { return p && p->GetAirBase(); }
    bool HasNavalBase() const { return p && p->GetNavalBase(); }
};

// Shared condition for support attack, both defence missions and reserves: a land unit, free to
// move, out of combat and standing in a province.
bool CheckLandDefence(const CCheckContext& x)
{
    CUnit* u = x.unit;
    return u->IsLandUnit() && !u->retreating && u->combats.IsEmpty() && !u->IsImmobile() && !u->IsLocked() &&
           u->province != 0;
}

// Expects a context whose target was already validated. In the conditions below, the given test
// stands before uses of x.p so that a missing target never leads to reading through a null
// province. Kinds without a case are accepted.
bool CheckByKind(const CCheckContext& x)
{
    CUnit* u = x.unit;
    const bool given = x.Given();
    switch (x.kind) {
    case MISSION_ATTACK:
        if (given && x.AtLocation())
            return false;
        if (u->IsAirUnit())
            return false;
        // A fleet needs a target for this mission, whereas a land unit that is not aboard a fleet
        // can pass without one.
        if (u->IsNavalUnit() && (!given || !u->CanMoveTo(x.p) || !x.InNavalRange(1)))
            return false;
        if (u->IsImmobile() || u->IsLocked())
            return false;
        if (u->IsLandUnit()) {
            // A land unit aboard a fleet can go only to a province with a friendly controller
            // whose sea_zone is the province the fleet is in. An uncontrolled province fails,
            // since CFriendly is then false.
            if (CNavalUnit* fleet = u->GetCarryingFleet())
                if (!given || !x.CFriendly() || x.p->sea_zone != static_cast<int32_t>(fleet->province))
                    return false;
        }
        return true;
    case MISSION_REBASE:
        if (u->IsLandUnit() || AllMissile(u))
            return false;
        if (u->IsAirUnit())
            return (!given || (x.HasAirBase() && x.CAllows())) && !x.Carried();
        if (u->IsNavalUnit()) {
            if (given && !(x.HasNavalBase() && x.CAllows()))
                return false;
            // Only a loaded fleet has its range tested; an empty one needs just the naval base and
            // access checked above.
            return !x.Carried() || !given || x.InNavalRange(28);
        }
        return true;
    case MISSION_STRAT_REDEPLOY:
        if (given && x.AtLocation())
            return false;
        if (!(u->IsLandUnit() || AllMissile(u)) || u->retreating || !u->combats.IsEmpty() || u->IsLocked() ||
            u->province == 0 || OutOfSupply(u))
            return false;
        if (!given)
            return true;
        if (x.Sea())
            return false;
        // Land units need neither base nor access here; a unit made up of missiles needs an air
        // base in a province that allows entry.
        return u->IsLandUnit() || (x.HasAirBase() && x.CAllows());
    case MISSION_SUPPORT_ATTACK: {
        if (given) {
            const CProvince* here = u->GetProvince();
            if (x.AtLocation() || !here || !here->HasNeighbour(x.t))
                return false;
        }
        if (!CheckLandDefence(x))
            return false;
        // A controlled target must belong to a country at war with the owner; an uncontrolled one
        // is accepted.
        return !given || !x.c || x.CAtWar();
    }
    case MISSION_SUPPORT_DEFENSE:
    case MISSION_PLANNED_DEFENSE: {
        if (given) {
            const CProvince* here = u->GetProvince();
            // Defence asks for a passable connection, not mere adjacency as support attack does,
            // and for a province that allows entry.
            if (x.AtLocation() || !x.CAllows() || !here || !here->HasPassableConnectionTo(x.t))
                return false;
        }
        return CheckLandDefence(x);
    }
    case MISSION_RESERVES:
        if (given && !x.AtLocation())
            return false;
        return CheckLandDefence(x);
    case MISSION_ANTI_PARTISAN_DUTY:
        if (given && !x.AtLocation())
            return false;
        // Same as CheckLandDefence but without the IsImmobile test, so immobile land units can
        // take this duty.
        return u->IsLandUnit() && !u->retreating && u->combats.IsEmpty() && !u->IsLocked() && u->province != 0;
    case MISSION_AIR_SUPERIORITY:
    case MISSION_AIR_SCRAMBLE: {
        if (x.Nuclear() || !u->IsAirUnit() || (given && !x.InAirRange()) || OutOfFuel(u))
            return false;
        // A scramble reaches no further than the unit's own base province and its direct
        // neighbours, even if the air range is greater.
        if (x.kind == MISSION_AIR_SCRAMBLE && given && x.t != static_cast<int32_t>(u->base)) {
            const CProvince* base = IsProvinceIdInMap(static_cast<int32_t>(u->base)) ? GetProvince(u->base) : nullptr;
            if (!base || !base->HasNeighbour(x.t))
                return false;
        }
        const float floor = x.kind == MISSION_AIR_SUPERIORITY ? GameConstants.mission.value[27]
                                                               : GameConstants.mission.value[59];
        if (!HasValueAbove(u, kAirAttack, floor))
            return false;
        if (!given || x.Sea() || !x.c || x.CAtWar())
            return true;
        // Reached only with a land target whose controller is not at war with the owner, so it
        // takes friendship or military access to pass.
        return x.CAllows();
    }
    case MISSION_GROUND_ATTACK:
    case MISSION_INTERDICTION:
        if (x.Nuclear())
            return false;
        // Accepts targets that are uncontrolled, hostile or friendly; a country that is neither at
        // war nor friendly is refused. The bombing kinds below leave out the friendly case.
        if (given && (x.Sea() || !(!x.c || x.CAtWar() || x.CFriendly())))
            return false;
        if (!u->IsAirUnit() || (given && !x.InAirRange()) || OutOfFuel(u))
            return false;
        return HasValue(u, kSoftAttack) || HasValue(u, kHardAttack);
    case MISSION_STRATEGIC_BOMBARDMENT:
    case MISSION_LOGISTICAL_STRIKE:
    case MISSION_RUNWAY_CRATERING:
    case MISSION_INSTALLATION_STRIKE:
        if (OutOfFuel(u) || x.Nuclear() || !u->IsAirUnit())
            return false;
        if (given && (x.Sea() || !(!x.c || x.CAtWar()) || !x.InAirRange()))
            return false;
        return HasValue(u, kStrategicAttack);
    case MISSION_NAVAL_STRIKE:
        if (x.Nuclear() || (given && !x.Sea()) || !u->IsAirUnit() || (given && !x.InAirRange()) || OutOfFuel(u))
            return false;
        return HasValue(u, kNavalAttack);
    case MISSION_PORT_STRIKE:
        if (x.Nuclear())
            return false;
        // The target must be a land province with units in port, so port_units is read only after
        // a target is known to exist.
        if (given && (x.Sea() || !x.p->port_units || !(!x.c || x.CAtWar())))
            return false;
        if (!u->IsAirUnit() || (given && !x.InAirRange()) || OutOfFuel(u))
            return false;
        return HasValue(u, kNavalAttack);
    case MISSION_CONVOY_AIR_RAIDING:
        if (x.Nuclear() || !u->IsAirUnit() || (given && !x.Sea()) || OutOfFuel(u) || (given && !x.InAirRange()))
            return false;
        return HasValue(u, kNavalAttack);
    case MISSION_AIR_SUPPLY:
        if (x.Nuclear() || !u->IsAirUnit())
            return false;
        if (given && (x.Sea() || !(!x.c || x.CFriendly()) || !x.InAirRange()))
            return false;
        // Supply flights need transport capability but an empty hold, the reverse of the airborne
        // assault below.
        return !OutOfFuel(u) && HasValue(u, kTransport) && !x.Carried();
    case MISSION_AIRBORNE_ASSAULT:
        // One missile in the unit is enough to refuse, as is one transport short of organisation.
        if (x.Nuclear() || (given && x.Sea()) || !u->IsAirUnit() || !x.Carried() || !TransportsReady(u) ||
            AnyMissile(u))
            return false;
        if (!given)
            return true;
        if (!x.InAirRange())
            return false;
        return !x.c || x.CAtWar() || x.CFriendly();
    case MISSION_NUKE:
        // The only air case that demands a nuclear bomb aboard; the other combat and supply
        // flights refuse a unit that carries one.
        if (!x.Nuclear() || !u->IsAirUnit() || OutOfFuel(u))
            return false;
        if (!given)
            return true;
        return !x.Sea() && (!x.c || x.CAtWar()) && x.InAirRange();
    case MISSION_CONVOY_RAIDING:
        // Unlike the two naval missions after it, raiding also requires the owner to be at war
        // with someone, even when no target is given.
        if (!u->IsNavalUnit() || (given && (!x.Sea() || !x.InNavalRange(23))) || !x.owner->IsAtWar())
            return false;
        return HasValue(u, kSurfaceDetection);
    case MISSION_ASW:
        if (!u->IsNavalUnit() || (given && (!x.Sea() || !x.InNavalRange(24))))
            return false;
        return HasValue(u, kSubAttack);
    case MISSION_NAVAL_INTERDICTION:
        if (!u->IsNavalUnit() || (given && (!x.Sea() || !x.InNavalRange(25))))
            return false;
        return HasValue(u, kSeaAttack);
    case MISSION_SHORE_BOMBARDMENT:
        if (!u->IsNavalUnit() || (given && !x.InNavalRange(26)) || !HasValue(u, kShoreBombardment))
            return false;
        if (!given || !x.c || x.CAtWar())
            return true;
        return x.CFriendly();
    case MISSION_AMPHIBOUS_ASSAULT: {
        if (given && (x.Sea() || x.p->beach < 1 || !(!x.c || x.CAtWar())))
            return false;
        if (!u->IsNavalUnit() || !x.Carried())
            return false;
        CNavalUnit* fleet = u->AsNavalUnit();
        // A single immobile land unit aboard stops the whole fleet from landing.
        for (auto* n = fleet->carriedLand.head; n; n = n->next)
            if (n->value && n->value->IsImmobile())
                return false;
        if (!given)
            return true;
        if (!x.InNavalRange(27))
            return false;
        // If the fleet's base has a naval base, the country controlling that building's province
        // must itself be at war with the target's controller. A fleet in an ally's port is
        // therefore refused while that ally is at peace with the defender, even if the fleet's
        // owner is at war. Without a naval base this test is skipped and the landing is allowed.
        const CProvince* base = IsProvinceIdInMap(static_cast<int32_t>(u->base)) ? GetProvince(u->base) : nullptr;
        const CBuilding* navalBase = base ? base->GetNavalBase() : nullptr;
        if (!navalBase)
            return true;
        const CProvince* at = IsProvinceIdInMap(navalBase->location) ? GetProvince(static_cast<uint32_t>(navalBase->location)) : nullptr;
        // Without a second country the war test cannot hold.
        if (!at || !at->controller || !x.c)
            return false;
        return at->controller->IsAtWarWith(x.c->GetIndex());
    }
    case MISSION_SEA_TRANSPORT:
        if ((given && x.Sea()) || !u->IsNavalUnit() || !x.Carried())
            return false;
        if (!given)
            return true;
        // War with the controller rules this out, which leaves landings on hostile shores to the
        // amphibious case.
        return !x.CAtWar() && u->CanMoveTo(x.p) && x.InNavalRange(28);
    case MISSION_NAVAL_PORT_STRIKE:
    case MISSION_NAVAL_AIRBASE_STRIKE: {
        if (!u->IsNavalUnit() || (given && x.Sea()) || !u->AsNavalUnit()->HasCarrierAirGroup())
            return false;
        if (!given)
            return true;
        if (!(!x.c || x.CAtWar()) || !x.InNavalRange(x.kind))
            return false;
        if (x.kind == MISSION_NAVAL_PORT_STRIKE)
            return x.p->port_units != nullptr;
        const CBuilding* airBase = x.p->GetAirBase();
        // An air base of size 0 is no target.
        return airBase && airBase->size != 0.0f;
    }
    case MISSION_SNEAK_MOVE:
        if (!u->IsNavalUnit())
            return false;
        if (!given)
            return true;
        return x.InNavalRange(32) && x.CAllows();
    case MISSION_NAVAL_SCRAMBLE: {
        if (!u->IsNavalUnit() || !HasValue(u, kSeaAttack))
            return false;
        if (!given)
            return true;
        // Tests the terrain directly instead of using Sea(), so river provinces are refused.
        if (!x.InNavalRange(33) || x.p->terrain != TERRAIN_OCEAN || u->base == 0 ||
            !IsProvinceIdInMap(static_cast<int32_t>(u->base)))
            return false;
        const CProvince* base = GetProvince(u->base);
        // The target need not touch the base: it is enough that some ocean neighbour of the base
        // shares the target's area. With an ocean neighbour in area 5, any ocean target of area 5
        // within range passes.
        for (const CNeighbourRecord& record : base->neighbours) {
            if (!IsProvinceIdInMap(record.id))
                continue;
            const CProvince* n = GetProvince(static_cast<uint32_t>(record.id));
            if (n->terrain == TERRAIN_OCEAN && !n->ignored && n->area == x.p->area)
                return true;
        }
        return false;
    }
    default:
        return true;
    }
}

uint8_t PermissionOf(const CCountry* owner, int32_t kind)
{
    // The range test guards the array read; a kind outside the table counts as permitted.
    return kind >= 0 && kind < kMissionKindCount ? owner->mission_allowed[kind] : 1;
}
}  // namespace

bool CheckMissionOrder(CUnit* unit, int32_t kind, int32_t target)
{
    if (!unit || !unit->GetOwner())
        return false;
    CCountry* owner = unit->GetOwner();
    // Above the last kind yes, below 0 no: the range goes before the permission byte.
    if (kind > 33)
        return true;
    if (kind < 0)
        return false;
    if (!PermissionOf(owner, kind))
        return false;
    const int32_t current = unit->mission.type;
    // A unit with any missile that is already on a mission outside 9 to 21 accepts no new order: 8
    // and 22 refuse, 9 and 21 go on. Because this stands before the next test, it refuses
    // MISSION_NONE as well.
    if (AnyMissile(unit) && current != MISSION_NONE && !(current >= 9 && current <= 21))
        return false;
    // No mission is always open, also toward a province out of play.
    if (kind == MISSION_NONE)
        return true;
    CProvince* p = IsProvinceIdInMap(target) ? GetProvince(static_cast<uint32_t>(target)) : nullptr;
    // Target 0 passes without a province. Any other target must be on the map and in play, which
    // is what lets CheckByKind use x.p freely once a target is given.
    if (target != 0 && (!p || p->ignored))
        return false;
    // Aggregate initialisation: the values must stay in the order of the CCheckContext fields.
    const CCheckContext context{unit, owner, kind, target, p, p ? p->controller : nullptr};
    return CheckByKind(context);
}

// Stricter than CheckMissionOrder for some kinds, mainly about the target. A unit in province 120
// asking for reserves with target 0 is refused here, while CheckMissionOrder would go on to judge
// the unit; with target 120 both go on.
bool IsMissionAllowed(CUnit* unit, int32_t kind, int32_t target)
{
    if (!unit || !unit->GetOwner())
        return false;
    CCountry* owner = unit->GetOwner();
    if (kind > 33)
        return true;
    if (kind < 0 || !PermissionOf(owner, kind))
        return false;
    // The province may be null or ignored at this point; CheckMissionOrder does the refusing for
    // kinds that pass the switch.
    CProvince* p = IsProvinceIdInMap(target) ? GetProvince(static_cast<uint32_t>(target)) : nullptr;
    const CCountry* c = p ? p->controller : nullptr;
    const bool atLocation = target == static_cast<int32_t>(unit->province);
    switch (kind) {
    case MISSION_REBASE:
        // A non-null controller implies a non-null province, so CanMoveTo is never asked about a
        // missing one.
        if (!c || !unit->CanMoveTo(p) || c->IsAtWarWith(owner->GetIndex()))
            return false;
        break;
    case MISSION_SUPPORT_ATTACK:
    case MISSION_SUPPORT_DEFENSE:
    case MISSION_PLANNED_DEFENSE:
        if (atLocation)
            return false;
        break;
    case MISSION_RESERVES:
    case MISSION_ANTI_PARTISAN_DUTY:
        if (!atLocation)
            return false;
        break;
    case MISSION_STRATEGIC_BOMBARDMENT:
        // Refuses uncontrolled provinces, which CheckByKind would accept for bombing, and the
        // owner's own.
        if (!c || c == owner)
            return false;
        break;
    default:
        break;
    }
    return CheckMissionOrder(unit, kind, target);
}
