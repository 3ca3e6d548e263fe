// A fleet: its cargo of armies and air groups, its port, base, range and fighting rules.
#include <algorithm>
#include <string>
#include <vector>

#include "combat/Combat.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/TextDB.h"
#include "database/UnitDatabase.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/Difficulty.h"
#include "database/MiscConstants.h"
#include "engine/AIEvents.h"
#include "engine/EventClasses.h"
#include "engine/EventTypes.h"
#include "engine/GameMessages.h"
#include "engine/GameTimer.h"
#include "engine/HostOnlySection.h"
#include "map/Building.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Ids above the signed range would turn negative in the cast, so they give null before the lookup.
CProvince* FleetProvinceAt(uint32_t id)
{
    return id <= 0x7fffffffu ? ProvinceAt(static_cast<int32_t>(id)) : nullptr;
}

// Both bounds are included, so passing the same value twice counts a single base type. Empty list
// entries are skipped.
int32_t CountFleetBaseTypes(const CUnit& unit, int32_t low, int32_t high)
{
    int32_t count = 0;
    for (const CLinkedListNode<CDivision*>* n = unit.divisions.head; n; n = n->next)
        if (n->value && n->value->base_type >= low && n->value->base_type <= high)
            ++count;
    return count;
}

/** The mission reset a unit gets when it goes aboard: none, at the carrier's location. */
void FleetResetMissionAboard(CUnit* unit, uint32_t location)
{
    unit->mission.Set(MISSION_NONE, static_cast<int32_t>(location), 0.02f, 1, 0, CGameDate(), CGameDate(), -1, 0, 1, 0,
                      -1.0f, 1);
}

// The coordinates are widened before the subtraction, so large differences do not overflow. The
// result stays squared, which is enough for comparing distances.
int64_t FleetSquaredDistance(const int32_t (&a)[2], const int32_t (&b)[2])
{
    const int64_t dx = int64_t(a[0]) - b[0];
    const int64_t dy = int64_t(a[1]) - b[1];
    return dx * dx + dy * dy;
}

}  // namespace

// --- Construction ---

CNavalUnit::CNavalUnit(CCountry* unitOwner) : CUnit(unitOwner) {}

// The fleet leaves the port's list first, then destroys its cargo. Both loops work from the head
// and must shorten the list on each pass, or they would not end.
CNavalUnit::~CNavalUnit()
{
    if (CProvince* here = FleetProvinceAt(province))
        if (here->port_units)
            here->port_units->RemoveUnit(this);
    // Each cargo unit's own destructor unlinks it from this fleet.
    while (carriedLand.head) {
        CUnit* cargo = carriedLand.head->value;
        if (!cargo) {
            carriedLand.RemoveNode(carriedLand.head);
            continue;
        }
        // Cargo may belong to another country. That country's unit list has to drop it before the
        // delete, or it would keep a dangling pointer.
        if (cargo->owner && cargo->owner != owner)
            cargo->owner->units.Remove(cargo);
        RemoveLandUnit(cargo);
        delete cargo;
    }
    while (carriedAir.head) {
        CUnit* cargo = carriedAir.head->value;
        if (!cargo) {
            carriedAir.RemoveNode(carriedAir.head);
            continue;
        }
        if (CAirUnit* air = cargo->AsAirUnit())
            RemoveAirUnit(air);
        else
            carriedAir.Remove(cargo);
        delete cargo;
    }
}

// --- Events ---

int32_t CNavalUnit::HandleEvent(CKVEvent* event)
{
    // A fleet being deleted ignores all events. Otherwise the fleet does its own part first and
    // then passes the event on to CUnit.
    if (deleting || !event)
        return 0;
    const uint16_t type = event->GetType();
    // The attack delay runs from the last tick or hour at which an army aboard fought on the move.
    if (type == _CKVEVT_TIMER_TICK_LOOP_ || type == _CKVEVT_TIMER_HOUR_)
        for (const CLinkedListNode<CUnit*>* n = carriedLand.head; n; n = n->next)
            if (n->value && n->value->IsMoving() && !n->value->combats.IsEmpty()) {
                // IsReadyToAttack counts its delay from this date, so it keeps moving forward
                // while the fighting lasts. One such army is enough.
                navalAttackDate = Today();
                break;
            }
    switch (type) {
    case _CKVEVT_TIMER_TICK_LOOP_:
        if (IsHost() && IsRaidDue()) {
            const CHostOnlySection hostOnly;
            CGameDate next = Today();
            // The next raid comes about a day later, sooner under a skilled leader. A roll of 2
            // with skill 3 gives 24 + 2 - 3 = 23 hours.
            next.AddHours(24 + plat::Random() % 5 - GetLeader()->skill);
            raidTime = next;
            RaidConvoys();
        }
        // On a tick, a fleet without ships stops here and CUnit does not see the event.
        if (divisions.IsEmpty())
            return 0;
        break;
    case _CKVEVT_UNIT_UNLOADONARRIVAL_: remainOnBoard = 0; break;
    case _CKVEVT_UNIT_REMAINONBOARD_: remainOnBoard = 1; break;
    default: break;
    }
    return CUnit::HandleEvent(event);
}

// The fleet must be at sea, out of combat, past its raid time and under orders that allow raiding.
// The hour must be strictly later than raidTime; the same hour is still too early.
bool CNavalUnit::IsRaidDue() const
{
    if (!combats.IsEmpty() || currentCombat)
        return false;
    const CProvince* here = FleetProvinceAt(province);
    if (!here || !here->IsWater())
        return false;
    // A missing session does not hold the raid back; one that has not started does.
    if (GameSession && !GameSession->gameStarted)
        return false;
    if (Today().TotalHours() <= raidTime.TotalHours())
        return false;
    if (!mission.ac && mission.type != MISSION_CONVOY_RAIDING)
        return false;
    // At least one ship must be something other than a transport: three transports among four
    // ships may raid, three among three may not.
    return CountFleetBaseTypes(*this, kDivisionBaseTransport, kDivisionBaseTransport) < divisions.GetCount();
}

// --- Make-up ---

int32_t CNavalUnit::CountTransports() const
{
    return CountFleetBaseTypes(*this, kDivisionBaseTransport, kDivisionBaseTransport);
}

// Adds up the divisions of the armies aboard, not the armies. CanTakeAboard subtracts this from
// the number of transports to find the free room.
int32_t CNavalUnit::CountTransportedDivisions() const
{
    int32_t count = 0;
    for (const CLinkedListNode<CUnit*>* n = carriedLand.head; n; n = n->next)
        if (n->value)
            count += n->value->GetDivisionCount();
    return count;
}

bool CNavalUnit::HasCarrier() const
{
    return CountFleetBaseTypes(*this, 26, 27) > 0;
}

bool CNavalUnit::HasCarrierAirGroup() const
{
    // The cast gives null for empty entries and for divisions that are not ships, so both are
    // passed over.
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (const auto* ship = dynamic_cast<const CNavalDivision*>(n->value))
            if (ship->HasCarrierAirGroup())
                return true;
    return false;
}

// All ships must carry the submarine flag. An empty fleet does not qualify, and neither does one
// with an empty list entry.
bool CNavalUnit::IsSubmarineGroup() const
{
    if (divisions.IsEmpty())
        return false;
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (!n->value || !n->value->flags[kFlagSubmarine])
            return false;
    return true;
}

// Sorts the fleet into the class that CanAttackTarget compares. The order of tests decides between
// overlapping shares: two ships of type 25 and two of type 22 both reach half, and the fleet
// becomes class 25.
int32_t CNavalUnit::GetUnitClass() const
{
    const int32_t n = divisions.GetCount();
    // Without ships every share is undefined: a mixed group, which attacks only n >= m, never here.
    if (n == 0)
        return 140;
    const float count = static_cast<float>(n);
    // With four ships, three transports meet the limit of 0.75 * 4 = 3. This test comes first, so
    // escorts of up to a quarter do not change the class.
    if (static_cast<float>(CountTransports()) >= 0.75f * count)
        return 30;
    // Classes 26 and 28 need the whole fleet to be of that one type; a single other ship sends it
    // on to the share tests.
    if (CountFleetBaseTypes(*this, 26, 26) == n)
        return 26;
    if (CountFleetBaseTypes(*this, 28, 28) == n)
        return 28;
    if (static_cast<float>(CountFleetBaseTypes(*this, 25, 25)) >= 0.5f * count)
        return 25;
    if (static_cast<float>(CountFleetBaseTypes(*this, 21, 24)) >= 0.5f * count)
        return 21;
    return 140;
}

// Decides by class and number whether the fleet would take on an enemy. Here n is its own ship
// count, m the target's division count and k the target's class. Classes 26 and 30 fall to the
// default and do not attack.
bool CNavalUnit::CanAttackTarget(const CUnit* target) const
{
    if (!target || !target->owner || !owner || !target->owner->IsAtWarWith(owner->GetIndex()))
        return false;
    const int32_t n = divisions.GetCount();
    const int32_t m = target->GetDivisionCount();
    const int32_t k = target->GetUnitClass();
    switch (GetUnitClass()) {
    case 21:
        if (k == 30 || k == 26)
            return true;
        // Against class 25 half the numbers will do: three ships attack up to six. Against the
        // remaining classes at least equal numbers are needed.
        return k == 25 ? 2 * n >= m : n >= m;
    case 25:
        if (k == 30 || k == 28 || k == 26)
            return true;
        // Outside the classes named here the fleet needs twice the target's number, so four ships
        // attack two but not three.
        return k == 25 ? n >= m : n >= 2 * m;
    case 28:
        if (k == 30 || k == 26)
            return true;
        // Against other classes four ships are needed for each one of the target's.
        return k == 28 ? n >= m : n >= 4 * m;
    case 140: return n >= m;
    default: return false;
    }
}

// Tests the fleet as it would be after the change. Type 140 stands for no new division, and
// replaced, if given, is taken as one of this fleet's ships and left out.
bool CNavalUnit::CanTakeDivision(int32_t divisionType, const CDivision* replaced) const
{
    int32_t n = divisions.GetCount() - (replaced ? 1 : 0) + (divisionType != 140 ? 1 : 0);
    if (n == 0 || n > const_cast<CNavalUnit*>(this)->GetLeader()->GetCommandLimit())
        return false;
    int32_t capital = 0, cruisers = 0, carriers = 0;
    auto count = [&](int32_t baseType) {
        if (baseType == 21 || baseType == 24)
            ++capital;
        else if (baseType == 22 || baseType == 23)
            ++cruisers;
        else if (baseType == 26 || baseType == 27)
            ++carriers;
    };
    if (divisionType != 140)
        count(GetDivisionBaseType(divisionType));
    for (const CLinkedListNode<CDivision*>* d = divisions.head; d; d = d->next)
        if (d->value && d->value != replaced)
            count(d->value->base_type);
    // Other base types count toward the command limit above but not toward the shares. A fleet
    // with none of the three groups is refused here, which also prevents a division by zero.
    const int32_t total = capital + cruisers + carriers;
    if (total == 0)
        return false;
    const double k = double(carriers) / total, z = double(cruisers) / total, c = double(capital) / total;
    // Two capital ships, two cruisers and one carrier give shares of 0.4, 0.4 and 0.2, which pass.
    // The lower cruiser bound of 0.332 lets an even three-way split through, where each share is
    // about 0.333.
    return k >= 0.2 && k <= 0.4 && z > 0.332 && z <= 0.6 && c >= 0.2 && c <= 0.4;
}

float CNavalUnit::GetSpeed(CProvince*) const
{
    float slowest = 200.0f;
    bool any = false;
    // The fleet moves at the pace of its slowest ship. The first ship sets the value even if it is
    // faster than 200, which otherwise applies to a fleet without ships.
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value && (!any || n->value->max_speed < slowest)) {
            slowest = n->value->max_speed;
            any = true;
        }
    // The modifier is a fraction added to one: 0.1 makes a speed of 20 into 22.
    return static_cast<float>(slowest * (1.0 + GetDifficultyModifier(owner, kDifficultyMoveSpeed)));
}

bool CNavalUnit::IsReadyToAttack() const
{
    CGameDate ready = navalAttackDate;
    // The delay in hours is added to the date HandleEvent keeps for armies aboard that fight on
    // the move. The fleet is ready again in the very hour the delay runs out.
    ready.AddHours(GameConstants.combat.integer[56]);
    return Today().TotalHours() >= ready.TotalHours();
}

// Moves morale toward 1.0 by 0.3 without passing it: 0.5 becomes 0.8 and 1.2 becomes 1.0. At
// exactly 1.0 nothing changes and the result is false.
bool CNavalUnit::AdjustMorale()
{
    const float before = morale;
    if (morale >= 1.0f)
        morale = std::max(1.0f, morale - 0.3f);
    else
        morale = std::min(1.0f, morale + 0.3f);
    UpdateStatusBars();
    return morale != before;
}

// Returns the country passed in, not the former owner. The counter is redrawn only when there is a
// new owner to show.
CCountry* CNavalUnit::SetOwner(CCountry* country)
{
    CUnit::SetOwner(country);
    if (country)
        RefreshCounter();
    return country;
}

// In a land province with a port the fleet is listed with the port's units, elsewhere with the
// province's own. Without a province there is no list and the result is null.
CUnitList* CNavalUnit::GetStackList()
{
    CProvince* here = FleetProvinceAt(province);
    if (!here)
        return nullptr;
    if (here->IsLand() && here->port_units)
        return &here->port_units->units;
    return &here->units;
}

// --- Cargo ---

bool CNavalUnit::CanTakeAboard(const CUnit* landUnit) const
{
    if (!landUnit || !owner || !landUnit->owner || landUnit == this)
        return false;
    const CProvince* here = FleetProvinceAt(province);
    const CProvince* there = FleetProvinceAt(landUnit->province);
    if (!here || !there)
        return false;
    // Either both are in the same province or the army's province borders the fleet's.
    if (province != landUnit->province && !here->HasNeighbour(static_cast<int32_t>(landUnit->province)))
        return false;
    if (!landUnit->combats.IsEmpty())
        return false;
    if (!owner->IsFriendly(landUnit->owner->GetIndex()))
        return false;
    // From outside the province, bordering is not enough: the fleet must lie in the sea zone that
    // the army's province opens on.
    if (province != landUnit->province && static_cast<int32_t>(province) != there->sea_zone)
        return false;
    // Each transport holds one division. Five transports with three divisions aboard can take an
    // army of two, not of three.
    return landUnit->GetCountedDivisions() <= CountTransports() - CountTransportedDivisions();
}

// Takes the army off the map and into the fleet. Room and friendship are not tested here; that is
// the work of CanTakeAboard. An army already aboard counts as success and is left unchanged.
bool CNavalUnit::EmbarkLandUnit(CUnit* landUnit)
{
    if (!landUnit || landUnit == this || !landUnit->IsLandUnit())
        return false;
    if (carriedLand.Contains(landUnit))
        return true;
    // A unit stands in one carrier list only: off any other carrier first.
    if (CAirUnit* air = landUnit->GetCarryingAirUnit())
        air->carriedLand.Remove(landUnit);
    else if (CNavalUnit* other = landUnit->GetCarryingFleet())
        other->RemoveLandUnit(landUnit);
    landUnit->carrier = nullptr;
    carriedLand.AddTail(landUnit);
    landUnit->carrier = this;
    landUnit->prevProvince = 0;
    // The province must be read and its list cleaned before the army's province becomes 0.
    if (CProvince* was = FleetProvinceAt(landUnit->province))
        was->RemoveUnit(landUnit);
    landUnit->retreating = 0;
    landUnit->UpdateFlagSprite();
    // Province 0 marks a unit as being aboard; DisembarkAt relies on it to tell a landing from a
    // boarding.
    landUnit->province = 0;
    // Entrenchment stays behind on the shore.
    if (CLandUnit* army = landUnit->AsLandUnit())
        army->dig_in = 0.0f;
    FleetResetMissionAboard(landUnit, province);
    // Combats are left on the host alone. The loop relies on RemoveUnit to take the combat off the
    // army's own list, or the head would never change.
    if (IsHost())
        while (landUnit->combats.head)
            landUnit->combats.head->value->RemoveUnit(landUnit);
    return true;
}

// Unlinks the army but gives it no new place: its province remains as it was, so the caller has to
// put it somewhere or delete it.
void CNavalUnit::RemoveLandUnit(CUnit* landUnit)
{
    if (!landUnit)
        return;
    // The carrier is cleared only if it is this fleet, so a link to another carrier survives.
    if (landUnit->carrier == this)
        landUnit->carrier = nullptr;
    landUnit->prevProvince = 0;
    carriedLand.Remove(landUnit);
}

void CNavalUnit::EmbarkAirUnit(CAirUnit* airUnit)
{
    if (!airUnit || carriedAir.Contains(airUnit))
        return;
    // The other fleet must let go before the new carrier is set, since RemoveAirUnit clears the
    // carrier and the previous province.
    if (CNavalUnit* other = airUnit->GetCarryingFleet())
        other->RemoveAirUnit(airUnit);
    carriedAir.AddTail(airUnit);
    // The group's base is the fleet's own position. SetLocation updates it whenever the fleet
    // moves.
    airUnit->SetBase(province);
    airUnit->SetCarrierId(GetId());
    airUnit->carrier = this;
    airUnit->prevProvince = 0;
    if (CProvince* was = FleetProvinceAt(airUnit->province))
        was->RemoveUnit(airUnit);
    airUnit->retreating = 0;
    airUnit->UpdateFlagSprite();
    airUnit->province = 0;
}

void CNavalUnit::RemoveAirUnit(CAirUnit* airUnit)
{
    if (!airUnit)
        return;
    if (airUnit->carrier == this)
        airUnit->carrier = nullptr;
    airUnit->prevProvince = 0;
    carriedAir.Remove(airUnit);
}

// Landing needs a bordering land province with a port or a beach. Who controls it decides the
// rest: the owner's own or uncontrolled land is open, an enemy's needs a beach, and a friend's
// needs the fleet in its sea zone.
bool CNavalUnit::CanUnloadInto(const CProvince* land) const
{
    if (!land || land->IsWater() || carriedLand.IsEmpty() || !owner)
        return false;
    const CProvince* here = FleetProvinceAt(province);
    if (!here || !here->HasNeighbour(static_cast<int32_t>(land->identifier)))
        return false;
    if (!land->port_units && !land->beach)
        return false;
    const CCountry* holder = land->controller;
    if (!holder || holder == owner)
        return true;
    // A port alone does not let troops land against an enemy.
    if (holder->IsAtWarWith(owner->GetIndex()))
        return land->beach != 0;
    return owner->IsFriendly(holder->GetIndex()) && static_cast<int32_t>(province) == land->sea_zone;
}

bool CNavalUnit::CanUnloadNearby() const
{
    // A moving fleet does not unload; a standing one needs a single neighbour that CanUnloadInto
    // accepts.
    if (IsMoving())
        return false;
    const CProvince* here = FleetProvinceAt(province);
    if (!here)
        return false;
    for (const CNeighbourRecord& r : here->neighbours)
        if (const CProvince* n = NeighbourOf(r))
            if (n->IsLand() && CanUnloadInto(n))
                return true;
    return false;
}

/** Puts every army aboard ashore in the port, from the head of the list. */
static void PutCargoAshore(CNavalUnit& fleet, uint32_t port)
{
    // Entries that are empty or not armies are dropped, so each pass shortens the list.
    while (fleet.carriedLand.head) {
        CUnit* cargo = fleet.carriedLand.head->value;
        CLandUnit* army = cargo ? cargo->AsLandUnit() : nullptr;
        if (!army) {
            fleet.carriedLand.RemoveNode(fleet.carriedLand.head);
            continue;
        }
        army->DisembarkAt(port, &fleet);
        // Landing always leaves the list; a refused one must not loop.
        if (fleet.carriedLand.head && fleet.carriedLand.head->value == cargo)
            fleet.RemoveLandUnit(cargo);
    }
}

// A land province without a port is refused and the fleet stays as it is. Everything before the
// final call still needs the old province, which CUnit::SetLocation replaces.
void CNavalUnit::SetLocation(uint32_t provinceId)
{
    CProvince* to = FleetProvinceAt(provinceId);
    if (to && to->IsLand() && !to->port_units)
        return;
    for (const CLinkedListNode<CUnit*>* n = carriedAir.head; n; n = n->next)
        if (n->value)
            n->value->SetBase(provinceId);
    const uint32_t from = province;
    // In port the fleet lies at the port marker.
    if (CProvince* left = FleetProvinceAt(from))
        if (left->port_units)
            left->port_units->RemoveUnit(this);
    if (to && to->port_units)
        to->port_units->AddUnit(this);
    // Cargo lands when the fleet has stopped and really changed province; a fleet passing through
    // keeps its armies aboard. The fleet's province is still the old one here, and DisembarkAt
    // records it as the one the army came from.
    if (to && to->port_units && !IsMoving() && provinceId != from)
        PutCargoAshore(*this, provinceId);
    CUnit::SetLocation(provinceId);
}

void CNavalUnit::StopAllMovement()
{
    // A fleet that was still moving when it reached port kept its cargo in SetLocation. If it
    // stops there, the armies go ashore now.
    CProvince* here = FleetProvinceAt(province);
    if (here && here->port_units)
        PutCargoAshore(*this, province);
    CUnit::StopAllMovement();
}

// --- Where it may go ---

bool CNavalUnit::CanEnterProvince(uint32_t provinceId) const
{
    // The province must border the fleet's present one, so this judges a single step and not a
    // whole route.
    CProvince* p = FleetProvinceAt(provinceId);
    if (!p || !p->HasNeighbour(static_cast<int32_t>(province)))
        return false;
    if (p->IsStraitClosedTo(owner))
        return false;
    if (!CanMoveTo(p))
        return false;
    // Open ocean needs no further permission. Elsewhere there must be a port whose controller is
    // friendly or has granted military access, so a fleet without an owner is confined to the
    // ocean.
    if (p->IsOcean())
        return true;
    const CCountry* holder = p->controller;
    if (!p->port_units || !holder || !owner)
        return false;
    return holder->IsFriendly(owner->GetIndex()) ||
           (owner->GetDiplomacy() && owner->GetDiplomacy()->HasMilitaryAccess(holder->GetIndex()));
}

// Finds the neighbouring province that leads toward the best port under the owner's control. 0
// means there is nowhere to go, and it is also the answer on machines other than the host.
uint32_t CNavalUnit::FindRetreatProvince(bool)
{
    if (!IsHost())
        return 0;
    const CProvince* here = FleetProvinceAt(province);
    if (!here)
        return 0;
    std::vector<const CProvince*> open;
    for (const CNeighbourRecord& r : here->neighbours) {
        if (open.size() >= 50)
            break;
        const CProvince* n = NeighbourOf(r);
        if (n && CanEnterProvince(n->identifier))
            open.push_back(n);
    }
    if (open.empty())
        return 0;
    const CProvince* port = nullptr;
    double best = 0.0;
    if (owner)
        for (const CLinkedListNode<uint32_t>* n = owner->controlled_provinces.head; n; n = n->next) {
            const CProvince* p = FleetProvinceAt(n->value);
            if (!p || !p->port_units)
                continue;
            double d = static_cast<double>(FleetSquaredDistance(p->port_position, here->center_position));
            // A larger naval base makes a port seem nearer. A squared distance of 900 with size 10
            // gives 75 and beats 400 with size 2, which gives 100. A port without a naval base
            // keeps its full distance.
            if (const CBuilding* base = p->GetNavalBase())
                d /= base->size + 2.0;
            if (!port || d < best) {
                port = p;
                best = d;
            }
        }
    // With no port to head for, one of the open neighbours is drawn at random.
    if (!port)
        return open[static_cast<size_t>(plat::Random()) % open.size()]->identifier;
    const CProvince* answer = open[0];
    int64_t nearest = FleetSquaredDistance(open[0]->center_position, port->port_position);
    // The port was ranked by distance from the fleet; now the open neighbours are ranked by
    // distance from that port. On a tie the earlier neighbour stays.
    for (size_t i = 1; i < open.size(); ++i) {
        const int64_t d = FleetSquaredDistance(open[i]->center_position, port->port_position);
        if (d < nearest) {
            nearest = d;
            answer = open[i];
        }
    }
    return answer->identifier;
}

// --- Attrition ---

float CNavalUnit::GetAttrition() const
{
    return GetAttritionIn(FleetProvinceAt(province));
}

// Gives the share lost as a fraction. Ports, provinces bordering the owner's land and fleets with
// no counted divisions have none; the last test also keeps the division below from dividing by
// zero.
float CNavalUnit::GetAttritionIn(const CProvince* where) const
{
    const int32_t counted = GetCountedDivisions();
    if (!where || where->port_units || where->HasNeighbourOwnedBy(owner) || counted <= 0)
        return 0.0f;
    int32_t v = where->GetNavalAttrition(owner);
    // The cap is 100 divided by the counted divisions, in whole numbers. For four it is 25, so a
    // value of 40 becomes 25. A positive value below a tenth of the cap is raised to it: 1 becomes
    // 2.
    const int32_t c = 100 / counted;
    v = std::min(v, c);
    if (v > 0 && v < c / 10)
        v = c / 10;
    // A moving fleet loses at least one percent, even where the province itself causes no loss.
    if (IsMoving())
        v = std::max(v, 1);
    return static_cast<float>(v) * 0.01f;
}

float CNavalUnit::GetAttritionLoss() const
{
    const float r = GetAttrition();
    // Turns the share into a number of divisions: four counted divisions at 0.25 lose 1.0. For up
    // to 100 counted divisions the cap thus limits the loss to one.
    return r > 0.0f ? static_cast<float>(GetCountedDivisions()) * r : 0.0f;
}

const char* CNavalUnit::GetAttritionText() const
{
    static std::string text;
    text.clear();
    const CProvince* here = FleetProvinceAt(province);
    if (!here)
        return text.c_str();
    // The port and the nearby coast are tested in the same order as in GetAttritionIn, so the
    // reason shown agrees with the zero it returns.
    if (here->port_units) {
        text = TextDB.GetText("NU_ATTRITION_I7");
        return text.c_str();
    }
    if (here->HasNeighbourOwnedBy(owner)) {
        text = TextDB.GetText("NU_ATTRITION_I8");
        return text.c_str();
    }
    text = TextDB.GetText("NU_ATTRITION_I0");
    const int32_t counted = GetCountedDivisions();
    if (counted > 0) {
        text += here->GetNavalAttritionText(owner);
        // Shows by how much the province's value exceeds the cap. With five counted divisions and
        // a value of 30 the cap is 20 and the text reports 10.
        const int32_t over = here->GetNavalAttrition(owner) - 100 / counted;
        if (over > 0) {
            char line[512];
            FormatText(line, sizeof line, TextDB.GetText("NU_ATTRITION_I5"), over);
            text += line;
        }
    }
    return text.c_str();
}

const char* CNavalUnit::GetAttritionDescription() const
{
    return TextDB.GetText("NU_ATTRITION_D");
}

// --- Range and base ---

float CNavalUnit::GetRange(int32_t missionKind) const
{
    float r = 100000.0f;
    bool any = false;
    // The ship with the shortest range limits the fleet. Without ships the starting value remains,
    // which comes out as 1000 after the final scaling if nothing else reduces it.
    for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
        if (n->value && (!any || n->value->range[0] < r)) {
            r = n->value->range[0];
            any = true;
        }
    if (missionKind == MISSION_CONVOY_RAIDING)
        r *= GameConstants.mission.value[62];
    else if (missionKind == MISSION_SEA_TRANSPORT)
        r *= GameConstants.mission.value[75];
    else if (missionKind == MISSION_SNEAK_MOVE)
        r *= GameConstants.mission.value[85];
    if (GameConstants.combat.on[212] != 0) {
        const int32_t limit = GameConstants.combat.integer[212];
        const int32_t count = divisions.GetCount();
        if (count > limit)
            r *= std::max(1.0f - static_cast<float>(count - limit) * GameConstants.combat.value[211],
                          GameConstants.combat.value[213]);
    }
    return r * 0.01f;
}

bool CNavalUnit::IsInRangeFromBase(uint32_t provinceId, int32_t missionKind) const
{
    const CProvince* target = FleetProvinceAt(provinceId);
    const CProvince* home = FleetProvinceAt(base);
    // A negative naval_index rules the target out before a distance is asked for. Without a home
    // province the distance counts as 0.
    if (!target || target->naval_index < 0)
        return false;
    float d = home ? home->GetNavalDistance(static_cast<int32_t>(provinceId)) : 0.0f;
    const CProvince* here = FleetProvinceAt(province);
    // A fleet in combat may step into a neighbouring province on mission kind 1 however far its
    // base is.
    if (!combats.IsEmpty() && here && here->HasNeighbour(static_cast<int32_t>(provinceId)) && missionKind == 1)
        d = 0.0f;
    if (GetRange(missionKind) < d)
        return false;
    // Once the range is sufficient, a fleet whose home has no naval base needs no passage test.
    if (!home || !home->GetNavalBase())
        return true;
    int32_t h = 0;
    // The passage is checked from a sea province: the fleet's own if it lies at sea, otherwise the
    // sea zone its province opens on. The target is treated the same way below.
    if (here)
        h = here->area > kLakeArea ? static_cast<int32_t>(province) : here->sea_zone;
    if (h < 1)
        return true;
    if (target->area > kLakeArea)
        return target->IsSeaPassageOpen(owner, h);
    const CProvince* sea = ProvinceAt(target->sea_zone);
    return sea && sea->IsSeaPassageOpen(owner, h);
}

// Gives null when there is no home province, no naval base in it, or a building of another class.
CNavalBase* CNavalUnit::GetBaseNavalBase() const
{
    const CProvince* home = FleetProvinceAt(base);
    return home ? dynamic_cast<CNavalBase*>(home->GetNavalBase()) : nullptr;
}

void CNavalUnit::SetBase(uint32_t provinceId)
{
    // The old base's list first, so the fleet is never listed at two bases.
    if (CNavalBase* old = GetBaseNavalBase())
        old->based_units.Remove(GetId());
    // GetBaseNavalBase reads the base field, so it has to be called once before this line for the
    // old base and once after it for the new one.
    CUnit::SetBase(provinceId);
    if (CNavalBase* now = GetBaseNavalBase())
        if (!now->based_units.Contains(GetId()))
            now->based_units.AddTail(GetId());
}

void CNavalUnit::FindNewBase()
{
    // The present base is kept if it has a naval base, opens on a sea and is not held by a wartime
    // enemy. A home without a controller is kept as well.
    if (const CProvince* home = FleetProvinceAt(base))
        if (home->GetNavalBase() && home->sea_zone > 0 &&
            !(home->controller && owner && home->controller->IsAtWarWith(owner->GetIndex())))
            return;
    const CProvince* here = FleetProvinceAt(province);
    int32_t found = 0;
    double best = 99999.0;
    for (int32_t id = 1; id < GetProvinceCount(); ++id) {
        const CProvince* p = ::GetProvince(static_cast<uint32_t>(id));
        if (!p->GetNavalBase() || p->sea_zone <= 0 || !owner || !owner->CanTraverseProvince(p, 0))
            continue;
        // The fleet's own province counts as distance 0 and so wins if it qualifies. A fleet that
        // is nowhere gets 99999, which never beats the starting value, and its old base stays.
        const double d = static_cast<uint32_t>(id) == province ? 0.0 : here ? here->GetNavalDistance(id) : 99999.0;
        if (d < best) {
            best = d;
            found = id;
        }
    }
    if (found > 0)
        SetBase(static_cast<uint32_t>(found));
}

// --- An army landing from or going aboard a fleet ---

void CLandUnit::DisembarkAt(uint32_t provinceId, CNavalUnit* fleet)
{
    // Handles three cases: without a fleet the army is simply placed, with province 0 it lands
    // from the fleet, and otherwise it goes aboard or is taken off the list.
    CProvince* p = FleetProvinceAt(provinceId);
    if (!fleet) {
        // An army is never placed at sea without its fleet; it stays where it was.
        if (provinceId != 0 && (!p || p->IsWater())) {
            if (ValidationSwitch && p)
                LogDebug("Wrong province (%s #%d) for %s (%s)\n", p->GetName(), static_cast<int32_t>(provinceId),
                         GetName(), owner ? owner->GetName() : "");
            return;
        }
        if (prevProvince != 0)
            paratrooper = 0;
        SetLocation(provinceId);
        return;
    }
    if (province == 0) {
        if (!p || p->IsWater())
            return;
        prevProvince = fleet->province;
        // The army is unlinked by hand because RemoveLandUnit would reset the previous province
        // that was just recorded.
        fleet->carriedLand.Remove(this);
        if (carrier == fleet)
            carrier = nullptr;
        if (owner && owner->IsLocalHuman())
            CGameMessages::PostSplit3WithTarget(173, ownerId, "", GetName(), p->GetName(),
                                                CObjectId(kKindProvince, provinceId));
        paratrooper = 0;
        float fuel = 0.0f, supplies = 0.0f;
        for (const CLinkedListNode<CDivision*>* n = divisions.head; n; n = n->next)
            if (CDivision* d = n->value) {
                // Sums what the army brings ashore with it. A division with fuel consumption 2 and
                // maximum strength 100 adds 2 * 100 * 0.07 = 14.
                fuel += d->fuel_consumption * d->max_strength * 0.07f;
                supplies += d->supply_consumption * d->max_strength * 0.07f;
                // Landing costs organisation by a constant factor, except when the fleet is on an
                // amphibious assault.
                if (fleet->mission.type != MISSION_AMPHIBOUS_ASSAULT)
                    d->SetOrganisation(d->organisation * GameConstants.combat.value[228]);
            }
        if (owner) {
            // The amounts are limited to what the owner has in stock, then moved from the
            // stockpile to the province's pools. An army without an owner brings none.
            fuel = std::min(fuel, owner->GetStockpile(kResourceOil));
            supplies = std::min(supplies, owner->GetStockpile(kResourceSupplies));
            p->AddOilPool(fuel, 0);
            p->AddSupplyPool(supplies);
            owner->AddOil(-fuel);
            owner->AddSupplies(-supplies);
        }
        lastActiveDate = Today();
        // The position is set last; until then province 0 still marks the army as aboard.
        SetLocation(provinceId);
        return;
    }
    // An army on the fleet's list that already has a province of its own is just unlinked, with no
    // landing costs or supplies.
    if (fleet->carriedLand.Contains(this)) {
        fleet->RemoveLandUnit(this);
        return;
    }
    paratrooper = 0;
    prevProvince = province;
    fleet->EmbarkLandUnit(this);
    // Heard on the host alone, but a step of the hour on every machine.
    NotifyArmyMoved(this);
    if (owner && owner->IsLocalHuman())
        CGameMessages::PostSplit3WithTarget(172, ownerId, "", GetName(), p ? p->GetName() : "",
                                            CObjectId(kKindProvince, provinceId));
}
