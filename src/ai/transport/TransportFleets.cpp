// The transport fleets' moves, splits, merges and rebasing, shared by the tracking, the transport
// pass and the invasion launch.
#include <vector>

#include "ai/transport/TransportMinister.h"
#include "ai/transport/TransportRules.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Unit.h"

namespace {

// Percentage of strength lost, used both for a fleet's mean and for a single ship. Both tests are
// strict, so a loss of exactly 33 does not count as damaged.
constexpr float kDamagedShipLossPercent = 33.0f;

/** The units of a list as they stand now, so that a walk may hand them on. */
std::vector<CUnit*> StandingUnitsOf(const CUnitList& list)
{
    std::vector<CUnit*> out;
    for (const CLinkedListNode<CUnit*>* n = list.head; n; n = n->next)
        if (!n->removed && n->value)
            out.push_back(n->value);
    return out;
}

bool IsDamagedFleetInPort(const CUnit* fleet)
{
    return transport::StandsInPort(fleet) && fleet->GetMeanStrengthLoss() > double(kDamagedShipLossPercent);
}

/** Some unit of the list moves toward the province. */
bool HasCargoBoundFor(const CUnitList& list, uint32_t provinceId)
{
    for (const CLinkedListNode<CUnit*>* n = list.head; n; n = n->next) {
        const CUnit* u = n->removed ? nullptr : n->value;
        if (u && u->IsMoving() && u->GetDestination() == provinceId)
            return true;
    }
    return false;
}

bool HasMovingCargo(const CUnitList& list)
{
    for (const CLinkedListNode<CUnit*>* n = list.head; n; n = n->next)
        if (!n->removed && n->value && n->value->IsMoving())
            return true;
    return false;
}

// Null both when no object has this id yet and when the object is not a fleet.
CNavalUnit* FindNewFleet(const CObjectId& id)
{
    auto* unit = dynamic_cast<CUnit*>(FindDynamicObject(id));
    return unit ? unit->AsNavalUnit() : nullptr;
}

}  // namespace

// Returns 2 for a null fleet and 3 for one whose troops are going ashore, which must not be pulled
// away. Otherwise the result of the sending is passed on, and any value but 0 counts as a failure
// that gives the armies aboard back to the King.
int32_t AITransportMinister::SendFleetTo(CNavalUnit* fleet, int32_t provinceId)
{
    if (!fleet)
        return 2;
    if (IsUnloading(fleet))
        return 3;
    const int32_t result = SendFleetAvoidingEnemies(fleet, ProvinceAt(provinceId), 0);
    if (result != 0 && fleet->HasLandUnitsAboard())
        // The King takes over the landing.
        for (CUnit* u : StandingUnitsOf(fleet->carriedLand))
            if (CLandUnit* army = u->AsLandUnit())
                ReturnArmyToKing(army);
    return result;
}

// Splits off up to count transports with a proportional share of the other ships. At war the count
// is first cut by 2, so a request for 2 or fewer yields nothing.
CNavalUnit* AITransportMinister::SplitTransports(CNavalUnit* fleet, int32_t count)
{
    if (!fleet || !country)
        return nullptr;
    int32_t n = count;
    // A fleet at war keeps two spare transports.
    if (country->IsAtWar())
        n -= 2;
    const int32_t transports = fleet->CountTransports();
    if (n <= 0 || transports < 1)
        return nullptr;
    const int32_t others = fleet->GetDivisionCount() - transports;
    // The escort share is rounded down: moving 2 of 4 transports from a fleet with 5 other ships
    // gives 2 / 4 * 5 = 2.5, so 2 escorts go along.
    int32_t escorts = TruncateToInt(double(float(n) / float(transports) * float(others)));
    std::vector<CDivision*> moved;
    // Divisions are picked in list order until both quotas are used up. They are gathered before
    // any order is sent, so the walk does not depend on a list that the orders may change.
    for (CLinkedListNode<CDivision*>* d = fleet->divisions.head; d && (escorts > 0 || n > 0); d = d->next) {
        CDivision* division = d->removed ? nullptr : d->value;
        if (!division)
            continue;
        if (int32_t(division->base_type) != kDivisionBaseTransport) {
            if (escorts > 0) {
                --escorts;
                moved.push_back(division);
            }
        } else if (n > 0) {
            --n;
            moved.push_back(division);
        }
    }
    const CObjectId id = transport::SendNewFleetAt(country, fleet->province);
    for (CDivision* division : moved)
        country->SendAddDivision(id, division);
    // On a network host the new fleet comes later; the King then hands it back with its transports.
    CNavalUnit* split = FindNewFleet(id);
    // A null result here does not mean that nothing was split: the orders are already sent, and
    // only the new fleet is not yet known.
    if (split)
        AssignFleet(split);
    return split;
}

// Gathers the other standing shipping fleets of the same province into this one. Escort fleets
// stay apart, as do damaged fleets in port, and nothing is merged while there is combat in the
// province.
void AITransportMinister::MergeIdleFleets(CNavalUnit* fleet)
{
    if (!fleet || IsDamagedFleetInPort(fleet) || fleet->IsMoving() || escort_fleets.Contains(fleet))
        return;
    const CProvince* at = fleet->GetProvince();
    if (!at || at->HasCombat())
        return;
    const bool loaded = fleet->HasLandUnitsAboard();
    CUnitList merging;
    for (CUnit* u : StandingUnitsOf(shipping_fleets)) {
        CNavalUnit* other = u->AsNavalUnit();
        if (!other || other == fleet || other->province != fleet->province || other->IsMoving())
            continue;
        // Only one side of a merge may carry troops: a loaded fleet takes in empty ones, but two
        // loaded fleets stay separate.
        if (IsDamagedFleetInPort(other) || (loaded && other->HasLandUnitsAboard()) || escort_fleets.Contains(other))
            continue;
        merging.AddTail(other);
        // Released from this minister before the merge, so its lists do not keep fleets that are
        // about to be absorbed. The walk runs over a copy, which this removal leaves intact.
        ReleaseFleet(other);
    }
    if (!merging.IsEmpty())
        MergeUnits(fleet, &merging);
}

// Decides by a chain of early answers, so the order of the tests matters: supply, then waiting
// cargo, troops aboard, troops on their way, and last the state of the ships and the nearby coast.
// It is not a pure query, since it may return a worn army to the King.
bool AITransportMinister::NeedsRebase(CNavalUnit* fleet)
{
    if (!fleet)
        return false;
    const CCountry* owner = fleet->GetOwner() ? fleet->GetOwner() : country;
    const bool inPort = transport::StandsInPort(fleet);
    const bool atSea = transport::StandsAtSea(fleet);
    const bool openSea = transport::StandsInOpenSea(fleet);
    if (inPort && (!owner || !owner->HasSupplyIn(fleet->GetProvince())))
        return false;
    if (cargo_armies.IsEmpty())
        return true;
    if (fleet->HasLandUnitsAboard()) {
        for (const CLinkedListNode<CUnit*>* n = fleet->carriedLand.head; n; n = n->next) {
            const CUnit* u = n->removed ? nullptr : n->value;
            // One carried unit fighting or moving holds the fleet in place, as the landing is
            // under way.
            if (u && (u->IsInBattle() || u->IsMoving()))
                return false;
        }
        for (CUnit* u : StandingUnitsOf(fleet->carriedLand)) {
            CLandUnit* army = u->AsLandUnit();
            if (!army || !cargo_armies.Contains(army))
                continue;
            const int32_t leg = GetNextLeg(army);
            // Only an army whose next leg is a province with a port sea zone is considered for the
            // return to the King.
            if (leg < 1 || PortSeaZoneOf(leg) <= 0)
                continue;
            // Worn invasion troops are better landed by the King than sent ashore.
            if (army->invasion && army->GetAverageOrganisation() < 15.0f) {
                ReturnArmyToKing(army);
                return true;
            }
        }
        return false;
    }
    // True when a cargo army is marching into the fleet's own province, that is, coming to board.
    const bool awaited = HasCargoBoundFor(cargo_armies, fleet->province);
    if (!(openSea && awaited)) {
        bool ashore = false;
        // An army without a carrying fleet is still ashore and may need this one. If all cargo is
        // already afloat, the fleet can go.
        for (const CLinkedListNode<CUnit*>* n = cargo_armies.head; n && !ashore; n = n->next)
            ashore = !n->removed && n->value && !n->value->GetCarryingFleet();
        if (!ashore)
            return true;  // nothing to wait for
    }
    if (fleet->CountTransports() > 0 && atSea && awaited)
        return false;
    // A single worn ship sends the whole fleet to base. In port anything noticeably below full
    // organisation counts, the 0.01 absorbing rounding; at sea the limit is 66 percent, so a ship
    // with a maximum of 60 counts below 39.6.
    for (const CLinkedListNode<CDivision*>* n = fleet->divisions.head; n; n = n->next) {
        const CDivision* d = n->removed ? nullptr : n->value;
        if (!d)
            continue;
        if (transport::StrengthLossPercent(d) > kDamagedShipLossPercent)
            return true;
        const float most = d->GetMaxOrganisation();
        if (inPort && d->organisation + 0.01f < most)
            return true;
        if (atSea && d->organisation < 0.66f * most)
            return true;
    }
    if (openSea && country) {
        const CProvince* at = fleet->GetProvince();
        const uint32_t us = country->GetIndex();
        // Waiting in open sea is given up when a neighbouring coast is held by a country at war
        // with us and none by a holder in our alliance.
        bool enemy = false, friendly = false;
        for (int32_t i = 0; i < at->GetNeighbourCount(); ++i) {
            const CProvince* land = ProvinceAt(at->neighbours[size_t(i)].id);
            const CCountry* holder = land && land->IsLand() ? land->controller : nullptr;
            if (!holder)
                continue;
            const CRelation* toUs = holder->GetDiplomacy() ? holder->GetDiplomacy()->GetRelation(us) : nullptr;
            enemy = enemy || (toUs && toUs->at_war);
            friendly = friendly || holder->GetAlliance() == country->GetAlliance();
        }
        if (enemy && !friendly)
            return true;
    }
    return false;
}

// Picks the nearest usable naval base among the country's own and its allies' provinces. A fleet
// already on land held by its owner or an ally stays where it is. Returns 0 when not even the
// fallback gives a port.
int32_t AITransportMinister::ChooseBase(CNavalUnit* fleet)
{
    if (!fleet || !country)
        return 0;
    const CCountry* owner = fleet->GetOwner() ? fleet->GetOwner() : country;
    const CProvince* at = fleet->GetProvince();
    if (at && at->IsLand() && at->controller &&
        (at->controller == owner || at->controller->IsAlliedWith(owner->GetIndex())))
        return int32_t(at->identifier);
    const int32_t here = int32_t(fleet->province);
    // Distances are measured between sea zones, so a fleet in port starts from the zone its port
    // opens on.
    const int32_t seaZone = transport::StandsAtSea(fleet) ? here : PortSeaZoneOf(here);
    const bool skipsSeaGroup31 = country->GetIndex() == 6;
    int32_t best = 0;
    int32_t bestDistance = 99999999;
    for (uint32_t id = 1; id < uint32_t(kCountryTableSize); ++id) {
        const CCountry* candidate = ::GetCountry(id);
        if (!candidate || (candidate != country && !country->IsAlliedWith(id)))
            continue;
        for (const CLinkedListNode<uint32_t>* n = candidate->controlled_provinces.head; n; n = n->next) {
            const CProvince* q = n->removed ? nullptr : ProvinceAt(int32_t(n->value));
            const CProvince* harbour = q ? ProvinceAt(PortSeaZoneOf(int32_t(q->identifier))) : nullptr;
            if (!harbour || !q->GetNavalBase() || !country->HasSupplyIn(q))
                continue;
            // The sea passage must be open to the country. For the country with index 6, bases in
            // sea group 31 are passed over as well.
            if (!harbour->IsSeaPassageOpen(country, seaZone) || (skipsSeaGroup31 && q->GetSeaGroup() == 31))
                continue;
            const int32_t distance = TruncateToInt(double(q->GetNavalDistance(seaZone)));
            // Distances are cut to whole numbers and compared strictly, so among equals the first
            // base found wins.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = int32_t(q->identifier);
            }
        }
    }
    if (best > 0)
        return best;
    // The capital's main port is the last resort and is taken without the supply, passage or sea
    // group tests above.
    const CGraphNode* capital = country->GetCapitalGraphNode();
    return capital && capital->main_port > 0 ? capital->main_port : 0;
}

// Gives the province of the first standing fleet made up of transports alone, or else of the first
// standing fleet with any transport; 0 when there is none. The integer division makes 3 transports
// in 3 divisions rate 1 and 4 in 5 rate 0.
int32_t AITransportMinister::FindGatheringPoint()
{
    int32_t best = 0;
    float bestRatio = -10000.0f;
    for (const CLinkedListNode<CUnit*>* n = shipping_fleets.head; n; n = n->next) {
        CNavalUnit* fleet = n->removed || !n->value ? nullptr : n->value->AsNavalUnit();
        const int32_t transports = fleet ? fleet->CountTransports() : 0;
        if (transports < 1 || fleet->IsMoving() || fleet->GetDivisionCount() < 1)
            continue;
        // 1 only for a fleet of transports alone.
        const float ratio = float(transports / fleet->GetDivisionCount());
        if (ratio > bestRatio) {
            bestRatio = ratio;
            best = int32_t(fleet->province);
        }
    }
    return best;
}

bool AITransportMinister::IsBeingBoarded(CNavalUnit* fleet) const
{
    return fleet && transport::StandsInOpenSea(fleet) && HasCargoBoundFor(cargo_armies, fleet->province);
}

// Troops aboard that are moving are going ashore. SendFleetTo refuses to move the fleet during
// that time.
bool AITransportMinister::IsUnloading(CNavalUnit* fleet) const
{
    return fleet && transport::StandsInOpenSea(fleet) && HasMovingCargo(fleet->carriedLand);
}

// The id is drawn first, so the creation and the later owner message can both name the army before
// it exists. A returned id therefore does not prove that the army is there yet; kNullId means no
// country or no such province.
CObjectId AITransportMinister::CreateArmy(int32_t provinceId, CCountry* controller)
{
    if (!country || !ProvinceAt(provinceId))
        return kNullId;
    const CObjectId id = NewDynamicId();
    country->SendCreateArmy(id, uint32_t(provinceId), kNullId, "");
    // On a network host the army comes only after this call: the King then collects it.
    auto* unit = dynamic_cast<CUnit*>(FindDynamicObject(id));
    if (CLandUnit* army = unit ? unit->AsLandUnit() : nullptr)
        AssignArmy(army);
    // Addressed to the army, it follows the creation wherever that waits.
    if (controller && controller != country)
        country->SendOriginalOwner(id, controller->GetIndex());
    return id;
}

// Only land units with an owner at war with the country count, so fleets and ownerless units are
// passed over. An unknown province gives false.
bool AITransportMinister::HasEnemyArmyIn(int32_t provinceId) const
{
    const CProvince* at = ProvinceAt(provinceId);
    if (!at || !country)
        return false;
    for (const CLinkedListNode<CUnit*>* n = at->units.head; n; n = n->next) {
        const CUnit* u = n->removed ? nullptr : n->value;
        if (u && u->IsLandUnit() && u->GetOwner() && country->IsAtWarWith(u->GetOwner()->GetIndex()))
            return true;
    }
    return false;
}
