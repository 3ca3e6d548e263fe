// Sums, counts and tests over a list of units.
#include "units/UnitList.h"

#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

using UnitListNode = CLinkedListNode<CUnit*>;

// Whether a ship can take part in a surface fight.
bool UnitListShipCanFight(const CDivision* d)
{
    return d->CanFight(0);
}

// The member pointer picks the test, so the land, air and naval counts share one loop. What is
// added up is each matching unit's counted divisions, not the number of units, and the float sum
// is cut back to an integer at the end.
int32_t UnitListCountKind(const CUnitList& list, bool controlledOnly, bool (CUnit::*isKind)() const)
{
    float sum = 0.0f;
    for (const UnitListNode* n = list.head; n; n = n->next) {
        const CUnit* u = n->value;
        if (!(u->*isKind)())
            continue;
        // With controlledOnly set, a unit whose controller differs from its owner is left out;
        // without it, who controls the unit makes no difference.
        if (controlledOnly && u->GetController() != u->GetOwner())
            continue;
        sum += static_cast<float>(u->GetCountedDivisions());
    }
    return static_cast<int32_t>(sum);
}

// Some human player holds military control of the country's forces.
bool UnitListUnderHumanControl(const CCountry* c)
{
    // The same index i is used for the country's military_control entry and for the controller
    // kind, so both follow the order of the country table. One slot that is set in both is enough.
    for (int32_t i = 0; i < kCountryTableSize; ++i)
        if (c->military_control[i] && CountryControllerKind[i] != 0)
            return true;
    return false;
}

}  // namespace

// Weight of one screen against one capital ship in GetScreeningRatio. The starting value of zero
// means that screens count one for one.
float ScreeningFactor = 0.0f;

// Returns a share from 0 to 1 when the factor is not negative. With factor 3, 8 capitals and 2
// screens give 6 / 8 = 0.75; a third screen makes it 9 against 8, which is capped at 1.
float CUnitList::GetScreeningRatio() const
{
    int32_t capitals = 0, screens = 0;
    for (const UnitListNode* n = head; n; n = n->next)
        for (const CLinkedListNode<CDivision*>* d = n->value->divisions.head; d; d = d->next) {
            // Transports are dropped before the role is read, so they neither need screening nor
            // provide it.
            if (d->value->base_type == kDivisionBaseTransport)
                continue;
            // Role 0 counts as a capital and role 2 as a screen; a division with another role
            // changes neither count.
            const int32_t role = d->value->GetNavalRole();
            if (role == 0)
                ++capitals;
            else if (role == 2)
                ++screens;
        }
    const float k = ScreeningFactor;
    const float c = static_cast<float>(capitals);
    // A zero factor is treated as unweighted. Multiplying by it would wipe out the screens and
    // report no screening at all.
    const float s = k != 0.0f ? k * static_cast<float>(screens) : static_cast<float>(screens);
    // This also settles a list without capitals, empty lists included: 0 >= 0 gives full screening
    // before c is used as a divisor.
    if (s >= c)
        return 1.0f;
    if (s == 0.0f)
        return 0.0f;
    return s / c;
}

// True for an empty list, since no unit fails the test; callers that need at least one submarine
// group must check for that themselves.
bool CUnitList::AreAllSubmarineGroups() const
{
    for (const UnitListNode* n = head; n; n = n->next)
        if (!n->value->IsSubmarineGroup())
            return false;
    return true;
}

// A single ship that can fight and lacks the submarine flag makes this false. An empty list gives
// true.
bool CUnitList::HasNoSurfaceCombatant() const
{
    for (const UnitListNode* n = head; n; n = n->next) {
        // A submarine group is passed over as a whole, so its ships are not looked at one by one.
        if (n->value->IsSubmarineGroup())
            continue;
        for (const CLinkedListNode<CDivision*>* d = n->value->divisions.head; d; d = d->next)
            if (UnitListShipCanFight(d->value) && !d->value->flags[kFlagSubmarine])
                return false;
    }
    return true;
}

bool CUnitList::HasImmobileUnit() const
{
    for (const UnitListNode* n = head; n; n = n->next)
        if (n->value->HasImmobileDivision())
            return true;
    return false;
}

bool CUnitList::HasLockedUnit() const
{
    for (const UnitListNode* n = head; n; n = n->next)
        if (n->value->HasLockedDivision())
            return true;
    return false;
}

int32_t CUnitList::CountLandDivisions(bool controlledOnly) const
{
    return UnitListCountKind(*this, controlledOnly, &CUnit::IsLandUnit);
}

int32_t CUnitList::CountAirDivisions(bool controlledOnly) const
{
    return UnitListCountKind(*this, controlledOnly, &CUnit::IsAirUnit);
}

int32_t CUnitList::CountNavalDivisions(bool controlledOnly) const
{
    return UnitListCountKind(*this, controlledOnly, &CUnit::IsNavalUnit);
}

// Differs from CountLandDivisions in that it finds land units by cast and never compares
// controller with owner.
int32_t CUnitList::CountStackingDivisions() const
{
    int32_t sum = 0;
    for (const UnitListNode* n = head; n; n = n->next)
        if (CLandUnit* land = n->value->AsLandUnit())
            sum += land->GetCountedDivisions();
    return sum;
}

int32_t CUnitList::GetDivisionCount() const
{
    int32_t sum = 0;
    for (const UnitListNode* n = head; n; n = n->next)
        sum += n->value->GetDivisionCount();
    return sum;
}

int32_t CUnitList::SumDivisionCounts() const
{
    int32_t sum = 0;
    for (const UnitListNode* n = head; n; n = n->next)
        sum += n->value->GetCountedDivisions();
    return sum;
}

// Adds the full length of each enemy unit's division list rather than its counted divisions. Units
// without an owner are skipped, and a null country gives 0.
int32_t CUnitList::CountDivisionsAtWarWith(const CCountry* country) const
{
    int32_t sum = 0;
    if (!country)
        return 0;
    for (const UnitListNode* n = head; n; n = n->next)
        if (n->value->GetOwner() && country->IsAtWarWith(n->value->GetOwner()->GetIndex()))
            sum += n->value->divisions.GetCount();
    return sum;
}

int32_t CUnitList::CountTransports() const
{
    int32_t sum = 0;
    for (const UnitListNode* n = head; n; n = n->next)
        if (const CNavalUnit* fleet = n->value->AsNavalUnit())
            sum += fleet->CountDivisionsOfBaseType(kDivisionBaseTransport);
    return sum;
}

// Works fleet by fleet on the country's own fleets: 5 transports with 2 divisions aboard add 3 to
// the total.
int32_t CUnitList::GetFreeTransportCapacity(const CCountry* country) const
{
    int32_t sum = 0;
    for (const UnitListNode* n = head; n; n = n->next) {
        const CNavalUnit* fleet = n->value->AsNavalUnit();
        if (fleet && fleet->GetOwner() == country)
            sum += fleet->CountDivisionsOfBaseType(kDivisionBaseTransport) - fleet->CountTransportedDivisions();
    }
    return sum;
}

// Reads the unit lists of the neighbouring land provinces, not this list, and adds the country's
// land units whose next step is the given province.
int32_t CUnitList::CountIncomingDivisions(const CCountry* country, const CProvince* province) const
{
    if (!province)
        return 0;
    int32_t sum = 0;
    for (const CNeighbourRecord& r : province->neighbours) {
        // Neighbour records can hold ids outside the map, so the id is checked before it is used
        // for the lookup.
        if (!IsProvinceIdInMap(r.id))
            continue;
        const CProvince* nb = ::GetProvince(static_cast<uint32_t>(r.id));
        if (nb->IsWater())
            continue;
        for (const UnitListNode* n = nb->units.head; n; n = n->next) {
            const CUnit* u = n->value;
            if (u->GetOwner() == country && u->IsLandUnit() && u->GetNextProvince() == province->identifier)
                sum += u->GetCountedDivisions();
        }
    }
    return sum;
}

// Each unit weighs the same whatever its size: units averaging 80 and 40 give 60, even if one has
// far more divisions. The early return keeps an empty list from dividing by zero.
float CUnitList::GetAverageOrganisation() const
{
    if (count == 0)
        return 0.0f;
    float sum = 0.0f;
    for (const UnitListNode* n = head; n; n = n->next)
        sum += n->value->GetAverageOrganisation();
    return sum / static_cast<float>(count);
}

float CUnitList::GetAverageSpeed() const
{
    if (count == 0)
        return 0.0f;
    float sum = 0.0f;
    for (const UnitListNode* n = head; n; n = n->next)
        sum += n->value->GetAverageSpeed();
    return sum / static_cast<float>(count);
}

float CUnitList::GetTotalStrength() const
{
    float sum = 0.0f;
    for (const UnitListNode* n = head; n; n = n->next)
        sum += n->value->GetTotalStrength();
    return sum;
}

float CUnitList::SumKindFactor2() const
{
    float sum = 0.0f;
    for (const UnitListNode* n = head; n; n = n->next)
        sum += n->value->GetKindFactor2();
    return sum;
}

// A lower rank value means a higher rank. Among leaders with ranks 3, 1 and 1 the first with 1 is
// returned, because a tie does not replace the current best.
CLeader* CUnitList::GetHighestRankingLeader(const CLeader* excluded) const
{
    CLeader* best = nullptr;
    for (const UnitListNode* n = head; n; n = n->next) {
        CLeader* l = n->value->GetLeader();
        if (l == excluded)
            continue;
        if (!best || l->rank < best->rank)
            best = l;
    }
    return best;
}

// Units in provinces 7, 7 and 7 give province 7; with 7, 7 and 9 the third unit ends the search
// with null.
CProvince* CUnitList::GetCommonProvince() const
{
    uint32_t common = 0;
    for (const UnitListNode* n = head; n; n = n->next) {
        const uint32_t at = n->value->province;
        // Zero stands for no province found yet, so the first nonzero id becomes the one that
        // later units must match.
        if (common == 0) {
            common = at;
            continue;
        }
        if (at != common)
            return nullptr;
    }
    // An empty list leaves common at 0 and ends here; an id outside the map is also stopped before
    // the lookup.
    if (common == 0 || !IsProvinceIdInMap(static_cast<int32_t>(common)))
        return nullptr;
    return ::GetProvince(common);
}

bool CUnitList::HasUnitOfCountry(const CCountry* country) const
{
    for (const UnitListNode* n = head; n; n = n->next)
        if (n->value->GetOwner() == country)
            return true;
    return false;
}

bool CUnitList::HasHQUnitOf(const CCountry* country) const
{
    for (const UnitListNode* n = head; n; n = n->next)
        if (n->value->GetOwner() == country && n->value->IsHQUnit())
            return true;
    return false;
}

bool CUnitList::HasUnitInCombat() const
{
    for (const UnitListNode* n = head; n; n = n->next)
        if (!n->value->combats.IsEmpty())
            return true;
    return false;
}

bool CUnitList::HasRetreatingUnit() const
{
    for (const UnitListNode* n = head; n; n = n->next)
        if (n->value->retreating == 1)
            return true;
    return false;
}

bool CUnitList::HasLandUnit() const
{
    for (const UnitListNode* n = head; n; n = n->next)
        if (n->value->IsLandUnit())
            return true;
    return false;
}

bool CUnitList::HasAirUnit() const
{
    for (const UnitListNode* n = head; n; n = n->next)
        if (n->value->IsAirUnit())
            return true;
    return false;
}

bool CUnitList::HasNavalUnit() const
{
    for (const UnitListNode* n = head; n; n = n->next)
        if (n->value->IsNavalUnit())
            return true;
    return false;
}

bool CUnitList::HasHostileUnit(const CUnit* unit) const
{
    if (!unit)
        return false;
    for (const UnitListNode* n = head; n; n = n->next)
        if (n->value->IsHostileTo(unit))
            return true;
    return false;
}

// Unlike AreAllSubmarineGroups, an empty list gives false here, as does a null unit.
bool CUnitList::CanAllEngage(const CUnit* unit, const Combat* combat) const
{
    if (!unit || count == 0)
        return false;
    for (const UnitListNode* n = head; n; n = n->next)
        if (!n->value->CanFight(unit, combat))
            return false;
    return true;
}

// One fleet must have room for the whole unit, as free space is not pooled: two fleets with 2 free
// transports each cannot take a unit of 3 divisions.
bool CUnitList::HasFleetRoomFor(const CUnit* landUnit) const
{
    // A land unit already carried by an air unit is refused outright.
    if (!landUnit || (landUnit->carrier && landUnit->carrier->IsAirUnit()))
        return false;
    const int32_t n = landUnit->GetCountedDivisions();
    const CProvince* at = landUnit->GetProvince();
    for (const UnitListNode* node = head; node; node = node->next) {
        const CNavalUnit* fleet = node->value->AsNavalUnit();
        if (!fleet || !fleet->combats.IsEmpty())
            continue;
        const CCountry* fo = fleet->GetOwner();
        const CCountry* lo = landUnit->GetOwner();
        if (!fo || !lo || fo->GetIndex() != lo->GetIndex())
            continue;
        // A different ai_agent rules a fleet out only when its owner is an AI country and no human
        // holds military control of it.
        if (!(fleet->ai_agent == landUnit->ai_agent) && fo->IsAI() && !UnitListUnderHumanControl(fo))
            continue;
        // The fleet may be in the unit's own province or in the sea zone next to it. A sea_zone of
        // 0 means there is none and must not match a fleet whose province is 0.
        const bool here = fleet->province == landUnit->province ||
                          (at && at->sea_zone != 0 && fleet->province == static_cast<uint32_t>(at->sea_zone));
        if (!here)
            continue;
        if (fleet->CountDivisionsOfBaseType(kDivisionBaseTransport) - fleet->CountTransportedDivisions() >= n)
            return true;
    }
    return false;
}

void CUnitList::OrderMission(int32_t kind, int32_t target, int32_t percentage, uint8_t day, uint8_t night,
                             const CGameDate& start, const CGameDate& end, uint8_t firstMove) const
{
    for (UnitListNode* n = head; n;) {
        // The next node is read before the order is given, so the walk can go on even if the order
        // takes this unit out of the list.
        UnitListNode* next = n->next;
        if (!n->value->retreating)
            CMission::Order(n->value, kind, target, static_cast<float>(percentage), day, night, start, end, firstMove,
                            -1, 0, 1, 0, -1.0f, 1);
        n = next;
    }
}

// Units with province 0 are left untouched. For the others exiled is cleared even while
// retreating, but the flag sprite is updated only when they are not.
void CUnitList::RefreshFlags()
{
    for (UnitListNode* n = head; n; n = n->next) {
        CUnit* u = n->value;
        if (u->province == 0)
            continue;
        u->exiled = 0;
        if (!u->retreating)
            u->UpdateFlagSprite();
    }
}

void CUnitList::RemoveUnit(CUnit* unit)
{
    Node* found = nullptr;
    Find(unit, found);
    RemoveNode(found);
}

// The units are told first and the list is emptied last, since Clear would leave no nodes to walk.
// The next node is saved in case Deselect unlinks the current one.
void CUnitList::DeselectAll()
{
    for (UnitListNode* n = head; n;) {
        UnitListNode* next = n->next;
        n->value->Deselect();
        n = next;
    }
    Clear();
}

// Province control changes: the fleets of a taken port
void CUnitList::AddMoveDestination(uint32_t province, const CGameDate& start, uint8_t replace) const
{
    // The requests may change the units' lists, not this one; a retreating unit is left out.
    for (const CLinkedListNode<CUnit*>* n = head; n; n = n->next)
        if (n->value && !n->removed && !n->value->retreating)
            SendAddDestination(n->value, province, replace, start, true);
}
