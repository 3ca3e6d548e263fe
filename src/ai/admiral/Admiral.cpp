// The Admiral's life cycle, its two wake-up chains, fleet roles, home ports and returns.
#include "ai/admiral/Admiral.h"
#include "ai/admiral/AdmiralHelpers.h"

#include <vector>

#include "ai/AIHub.h"
#include "ai/AIKing.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/ProvinceDistance.h"
#include "map/Building.h"
#include "map/Geography.h"
#include "map/GraphNode.h"
#include "map/PathFinders.h"
#include "map/PortUnitHolder.h"
#include "map/Province.h"
#include "map/SeaGeographyEpoch.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

using admiral::IsSea;
using admiral::ShipsInPort;
using admiral::Snapshot;

// A null fleet counts as one without transports, so callers need no check of their own.
bool HasTransport(const CNavalUnit* fleet) { return fleet && fleet->CountTransports() > 0; }

}  // namespace

bool CAIAdmiral::IsUsableProvince(int32_t provinceId) { return IsValidProvinceId(provinceId); }

bool CAIAdmiral::IsUnderHumanControl() const { return country && country->IsMilitarilyControlledByHuman(); }

// Sets the pace of both wake-up chains in OnTimer: the listed countries get a delay of 1 or 2 on
// the day chain instead of 3 to 8, and keep the hour chain at 1 or 2 hours in peace too.
bool CAIAdmiral::IsNavalPower() const
{
    switch (GetCountryId()) {
    case 1: case 2: case 3: case 4: case 6: case 11: case 44: case 45: case 46: case 49:
        return true;
    default:
        return false;
    }
}

// A null fleet or a province off the map gives 2 before any path is searched.
int32_t CAIAdmiral::MoveBySea(CUnit* fleet, int32_t provinceId)
{
    CProvince* to = ProvinceAt(provinceId);
    if (!fleet || !to)
        return 2;
    CNavalPathFinder finder;
    return MoveAlongPath(fleet, to, finder, 0);
}

int32_t CAIAdmiral::MoveTo(CUnit* fleet, int32_t provinceId)
{
    CProvince* to = ProvinceAt(provinceId);
    return fleet && to ? SendUnit(fleet, to, 0) : 2;
}

bool CAIAdmiral::AssignArmy(CLandUnit* army)
{
    // An agent that is its own owner would call itself here without end, so that case is refused
    // with false, like a missing owner.
    CAIAgent* king = GetOwner();
    return king && king != this ? king->AssignArmy(army) : false;
}

// The order matters: ComputeFleetTargets counts the home ports and the sea area candidates, so
// both lists must be filled before it runs. The two posts at the end start one chain each, and
// OnTimer renews a chain with the param it was woken with.
void CAIAdmiral::Start()
{
    CAIAgent::Start();
    attackFleetSize = 1;
    spareShips = attackFleetsWanted = aswPatrolsWanted = homePortCountPlusOne = 0;
    mergingFleet = nullptr;
    ChooseHomePorts();
    ConsiderAllSeaAreas();
    ComputeFleetTargets();
    Subscribe(kAIHubFleetMoved, false);
    Subscribe(kAIHubConvoyRaided, false);
    PostAITickHours(1, 0);
    PostAITickHours(1, 1);
}

void CAIAdmiral::Stop()
{
    Unsubscribe(kAIHubFleetMoved);
    Unsubscribe(kAIHubConvoyRaided);
    CAIAgent::Stop();
}

// Rebuilds the candidates from nothing at each call. Without a country or a capital node the list
// stays empty, and ComputeFleetTargets then still asks for one patrol (0 / 2 + 1).
void CAIAdmiral::ConsiderAllSeaAreas()
{
    seaAreaCandidates.RemoveAll();
    if (!country || !country->GetCapitalGraphNode())
        return;
    for (int32_t a = kFirstSeaArea; a <= kLastSeaArea; ++a)
        if (!country->ai_prefs.admiral.ignore.Contains(static_cast<uint32_t>(a)) && !AreaProvinces[a].IsEmpty())
            ConsiderSeaArea(a);
}

// Each wake-up posts at most one successor with its own param, so the two chains never multiply.
// An inactive agent or one without a country posts nothing, which ends the chain until Start
// begins it again.
void CAIAdmiral::OnTimer(uint32_t param)
{
    if (!IsActive() || !country)
        return;
    // Under human control no fleet is touched, not even an empty one; the chain only looks again
    // after 24 to 71 hours, so the Admiral resumes by itself once control returns.
    if (IsUnderHumanControl()) {
        PostAITickHours(plat::Random() % 48 + 24, param);
        return;
    }
    // Here empty fleets are still disbanded, but no port is chosen and no order is given; the next
    // look comes after 48 to 247 hours.
    if (country->province_counters[1] < 1) {
        PostAITickHours(plat::Random() % 200 + 48, param);
        DisbandEmptyFleets();
        return;
    }
    // Both chains renew the ports first, because FreeStrandedFleets and the steps after it send
    // fleets to the ports on this list.
    ChooseHomePorts();
    FreeStrandedFleets();
    // The day chain goes from counting to ordering: candidates, then targets, then the fleets
    // shaped by those targets, as ManageBaseFleets compares fleets with the attackFleetSize just
    // computed. ReturnFleets comes last and takes only fleets standing still at sea outside
    // battle.
    if (param == 0) {
        if (!homePorts.IsEmpty()) {
            CheckNavalBattles();
            ConsiderAllSeaAreas();
            ComputeFleetTargets();
            ManageBaseFleets();
            ManageWolfpacks();
            StartASWPatrols();
            RecallASWFleets();
            ManageAttackFleets();
            DirectAttackFleets();
            ReturnFleets();
        }
        // Asked again after the steps above, so that an agent no longer active does not keep its
        // chain alive.
        if (IsActive())
            PostAITick(IsNavalPower() ? plat::Random() % 2 + 1 : plat::Random() % 6 + 3, 0);
    } else {
        ManageWolfpacks();
        StartASWPatrols();
        DirectAttackFleets();
        CheckNavalBattles();
        if (IsActive())
            PostAITickHours(IsNavalPower() || country->IsAtWar() ? plat::Random() % 2 + 1 : plat::Random() % 200 + 48,
                            param);
    }
    DisbandEmptyFleets();
}

// Empty fleets at sea go whatever their role. On land, empty base and submarine fleets are kept: a
// base fleet gets its role while empty and waits in port for ships.
void CAIAdmiral::DisbandEmptyFleets()
{
    if (!country)
        return;
    // The fleets are gathered first and the requests made afterwards, so that a request which
    // changes the list cannot disturb the walk over it.
    std::vector<CUnit*> empty;
    for (CLinkedListNode<CUnit*>* n = fleets.head; n; n = n->next) {
        CUnit* f = n->removed ? nullptr : n->value;
        if (!f || f->GetDivisionCount() > 0 || f->deleting)
            continue;
        const CProvince* at = f->GetProvince();
        if (IsSea(at) || (at && !baseFleets.Contains(f) && !subFleets.Contains(f)))
            empty.push_back(f);
    }
    for (CUnit* f : empty)
        country->SendRequestDisbandUnit(f);
}

// --- Roles ---

bool CAIAdmiral::AssignFleet(CNavalUnit* fleet)
{
    if (!IsActive() || !fleet)
        return false;
    // Must be read before AssignUnit, which puts the fleet on the list; afterwards a newcomer
    // could not be told from a fleet already there.
    const bool listed = fleets.Contains(fleet);
    AssignUnit(fleet);
    // The agent base puts a newcomer first; the Admiral keeps its fleets in order of arrival.
    if (!listed && fleets.Remove(fleet))
        fleets.AddTail(fleet);
    // When another agent holds the command after AssignUnit, the fleet gets no role here, yet the
    // call still counts as done.
    if (GetCommandingAgent(fleet) != this)
        return true;
    // A fleet handed over again (its set-up finished, say) keeps the role it has: a second one
    // would put it in two lists.
    for (const CUnitList* role : {&subFleets, &baseFleets, &attackFleets, &aswFleets, &transportFleets})
        if (role->Contains(fleet))
            return true;
    // Looks for a base fleet already standing in the same province, since a port needs only one.
    const int32_t at = static_cast<int32_t>(fleet->province);
    bool baseHere = false;
    for (CLinkedListNode<CUnit*>* n = baseFleets.head; n && !baseHere; n = n->next)
        baseHere = !n->removed && n->value && static_cast<int32_t>(n->value->province) == at;
    // The first match decides. An empty fleet in home port 21 becomes its base fleet; a second one
    // arriving there becomes an attack fleet, unless its mission is ASW, where transports aboard
    // decide between the last two lists.
    if (fleet->IsSubmarineGroup())
        subFleets.AddTail(fleet);
    else if (homePorts.Contains(at) && !baseHere && fleet->GetDivisionCount() == 0)
        baseFleets.AddTail(fleet);
    else if (fleet->mission.GetKind() != MISSION_ASW)
        attackFleets.AddTail(fleet);
    else if (HasTransport(fleet))
        transportFleets.AddTail(fleet);
    else
        aswFleets.AddTail(fleet);
    return true;
}

void CAIAdmiral::ReleaseFleet(CNavalUnit* fleet)
{
    // A fleet's role is known only by the list that holds it, so every role list is tried.
    fleets.Remove(fleet);
    subFleets.Remove(fleet);
    attackFleets.Remove(fleet);
    baseFleets.Remove(fleet);
    aswFleets.Remove(fleet);
    transportFleets.Remove(fleet);
    if (mergingFleet == fleet)
        mergingFleet = nullptr;
}

// Needs homePorts and seaAreaCandidates already filled. Ends with attackFleetSize between 5 and
// 30.
void CAIAdmiral::ComputeFleetTargets()
{
    if (!country)
        return;
    const int32_t id = static_cast<int32_t>(GetCountryId());
    attackFleetsWanted = country->ai_prefs.admiral.num_attack_fleets;
    // The fallback also keeps the number above zero, which the division by it below relies on.
    if (attackFleetsWanted <= 0)
        attackFleetsWanted = (id == 1 || id == 49) ? 3 : id == 11 ? 2 : 1;
    homePortCountPlusOne = homePorts.GetCount() + 1;
    aswPatrolsWanted = seaAreaCandidates.GetCount() / 2 + 1;
    attackFleetSize = 5;
    int32_t capitals = 0;
    for (CLinkedListNode<CUnit*>* n = fleets.head; n; n = n->next)
        if (!n->removed && n->value)
            for (CLinkedListNode<CDivision*>* d = n->value->divisions.head; d; d = d->next)
                if (d->value && d->value->GetNavalRole() == 0)
                    ++capitals;
    // Whole-number division: 24 such ships for 3 fleets give 8 each and a size of 16, while 15
    // ships give 5 each and leave the size at 5. The doubling leaves room for as many other ships.
    const int32_t perFleet = capitals / attackFleetsWanted;
    if (5 < perFleet)
        attackFleetSize = 2 * perFleet;
    // In war the size grows to match the largest fleet of any country at war with this one:
    // against a fleet of 22 ships, a size of 16 becomes 22.
    if (country->IsAtWar())
        for (uint32_t c = 0; c < kCountryTableSize; ++c) {
            CCountry* enemy = ::GetCountry(c);
            if (!enemy || enemy == country || !enemy->IsAtWarWith(country->GetIndex()))
                continue;
            for (CLinkedListNode<CUnit*>* n = enemy->units.head; n; n = n->next) {
                const CUnit* u = n->removed ? nullptr : n->value;
                if (u && u->IsNavalUnit() && u->GetDivisionCount() > attackFleetSize)
                    attackFleetSize = u->GetDivisionCount();
            }
        }
    // The cap holds for both sources: 48 ships for 3 fleets would give 32 and end at 30, as would
    // an enemy fleet of 40.
    if (attackFleetSize > 30)
        attackFleetSize = 30;
}

// --- Home ports ---

void CAIAdmiral::ChooseHomePorts()
{
    // Returns before the list is cleared, so the ports chosen earlier stay in place.
    if (!country || country->province_counters[0] < 1)
        return;
    homePorts.RemoveAll();
    const int32_t id = static_cast<int32_t>(GetCountryId());
    // A value below 2 is what allows the capital's port as a last resort further down. Countries
    // 1, 2 and 49 never take it, so their list can end up empty, and the day chain then skips its
    // steps.
    const int32_t most = (id == 1 || id == 49) ? 3 : id == 2 ? 2 : 1;
    const CLinkedList<int32_t>& base = country->ai_prefs.admiral.base;
    // A filled preference list replaces the built-in ports altogether: if the country controls
    // none of its provinces, only the capital's port is left to try.
    if (!base.IsEmpty()) {
        // An id outside the map stays in the preferences but names no port.
        for (const CLinkedListNode<int32_t>* n = base.head; n; n = n->next) {
            const CProvince* p = ProvinceAt(n->value);
            if (p && p->controller == country)
                homePorts.AddTail(n->value);
        }
    } else {
        static const int32_t kPorts1[] = {5, 21, 906, 1353};
        static const int32_t kPorts2[] = {32, 365};
        static const int32_t kPorts49[] = {633, 765, 663};
        const int32_t* ports = nullptr;
        int32_t count = 0;
        if (id == 1)
            ports = kPorts1, count = 4;
        else if (id == 2)
            ports = kPorts2, count = 2;
        else if (id == 49)
            ports = kPorts49, count = 3;
        for (int32_t i = 0; i < count; ++i) {
            // A built-in port in other hands is replaced by the country's own best port near it;
            // 0, meaning none was found, must not enter the list.
            const int32_t port = NearestOwnPort(ports[i]);
            if (IsUsableProvince(port))
                homePorts.AddTail(port);
        }
    }
    const CGraphNode* capital = country->GetCapitalGraphNode();
    // Scores each port around the capital and keeps the best. Only a score above 0 can win, and on
    // a tie the earlier province stays.
    if (most < 2 && homePorts.IsEmpty() && capital) {
        int32_t best = 0;
        int32_t chosen = 0;
        // The node's provinces in order, only those with a port: the others are passed over.
        for (const CProvince* p : CapitalPorts(capital)) {
            // Asked at each call because the kept list records only that the province has a port,
            // not the state of its naval base.
            if (!p->GetNavalBase())
                continue;
            const float aa = p->buildings[kBuildingAntiAir] ? p->buildings[kBuildingAntiAir]->size : 0.0f;
            const float naval = p->GetNavalBase()->current_size;
            // The naval base outweighs the rest: a current size of 5 with industry 12 gives 512;
            // with 8 ships in port and anti-air of size 2 the score is 20 + 8 + 512 = 540.
            const int32_t inner = static_cast<int32_t>(naval * 100.0f + static_cast<float>(static_cast<int32_t>(p->GetIndustryCurrent())));
            const int32_t score = static_cast<int32_t>(aa * 10.0f + static_cast<float>(ShipsInPort(p) + inner));
            if (score > best) {
                best = score;
                chosen = static_cast<int32_t>(p->identifier);
            }
        }
        if (chosen)
            homePorts.AddTail(chosen);
    }
}

// The reference points into the member itself, so the next call may refill the list under a caller
// that still holds it.
const std::vector<const CProvince*>& CAIAdmiral::CapitalPorts(const CGraphNode* capital)
{
    CCapitalPorts& kept = capitalPorts;
    const CLinkedList<CLandGraphNode*>& nodes = country->graph_nodes;
    // Count and removals are compared together because one addition and one removal could leave a
    // count unchanged. The array's address and length are part of the key since the kept pointers
    // lead into that array.
    if (kept.node == capital && kept.nodesCount == nodes.count && kept.nodesRemovals == nodes.removals &&
        kept.provincesCount == capital->provinces.count && kept.provincesRemovals == capital->provinces.removals &&
        kept.epoch == SeaGeographyEpoch && kept.array == ProvinceArray && kept.arrayCount == ProvinceCount)
        return kept.ports;
    kept.ports.clear();
    for (const CLinkedListNode<CProvince*>* n = capital->provinces.head; n; n = n->next) {
        const CProvince* p = n->removed ? nullptr : n->value;
        if (p && p->port_units)
            kept.ports.push_back(p);
    }
    // A node off the country's list could be freed unseen: its ports are taken anew each time.
    bool listed = false;
    for (const CLinkedListNode<CLandGraphNode*>* n = nodes.head; n && !listed; n = n->next)
        listed = !n->removed && n->value == capital;
    // Null never equals the capital asked for, which the caller has checked, so the comparison at
    // the top fails next time and the list is rebuilt.
    kept.node = listed ? capital : nullptr;
    kept.nodesCount = nodes.count;
    kept.nodesRemovals = nodes.removals;
    kept.provincesCount = capital->provinces.count;
    kept.provincesRemovals = capital->provinces.removals;
    kept.epoch = SeaGeographyEpoch;
    kept.array = ProvinceArray;
    kept.arrayCount = ProvinceCount;
    return kept.ports;
}

// Tries the province itself, then the best controlled port near it, then the capital node's main
// port; 0 means that there is not even a capital. A province off the map goes straight to the
// capital.
int32_t CAIAdmiral::NearestOwnPort(int32_t provinceId) const
{
    const CProvince* target = ProvinceAt(provinceId);
    // A built-in port beyond this map is not controlled.
    if (target && target->controller == country)
        return provinceId;
    int32_t best = 99999999;
    int32_t chosen = 0;
    if (country && target)
        for (const CLinkedListNode<uint32_t>* n = country->controlled_provinces.head; n; n = n->next) {
            const CProvince* p = n->removed ? nullptr : ProvinceAt(static_cast<int32_t>(n->value));
            if (!p || p->controller != country || !p->port_units || !p->GetNavalBase())
                continue;
            // Ships in port make a port seem nearer: at distance 300 with 20 ships it counts as
            // 300 / (0.05 * 20 + 1) = 150 and beats an empty port at 200.
            const double d = GetProvinceDistance(static_cast<uint32_t>(provinceId), p->identifier) /
                             (0.05 * ShipsInPort(p) + 1.0);
            const int32_t v = static_cast<int32_t>(d);
            if (v < best) {
                best = v;
                chosen = static_cast<int32_t>(p->identifier);
            }
        }
    if (chosen)
        return chosen;
    const CGraphNode* capital = country ? country->GetCapitalGraphNode() : nullptr;
    return capital ? capital->main_port : 0;
}

// True for a province on the core list or directly beside one that is. The list is asked first, so
// a listed id counts even when it names no province of the map.
bool CAIAdmiral::IsNearCoreSea(int32_t provinceId) const
{
    if (!country)
        return false;
    const CLinkedList<int32_t>& core = country->ai_prefs.admiral.core;
    if (core.Contains(provinceId))
        return true;
    const CProvince* p = ProvinceAt(provinceId);
    if (!p)
        return false;
    for (const CNeighbourRecord& r : p->neighbours)
        if (IsValidProvinceId(r.id) && core.Contains(r.id))
            return true;
    return false;
}

// Always names some port. An empty list gives 1, which is no sign of failure, so a caller must
// check homePorts itself, as FreeStrandedFleets does.
int32_t CAIAdmiral::NearestHomePort(const CNavalUnit* fleet, bool coreOnly) const
{
    if (homePorts.IsEmpty())
        return 1;
    // A single home port is returned whatever coreOnly says.
    if (homePorts.GetCount() == 1)
        return homePorts.head->value;
    // The first port stands in when the fleet is null or coreOnly rules out every port.
    int32_t chosen = homePorts.head->value;
    int32_t best = 999999;
    for (const CLinkedListNode<int32_t>* n = homePorts.head; n; n = n->next) {
        const CProvince* port = ProvinceAt(n->value);
        if (!port || !fleet)
            continue;
        // Only a port with a valid sea zone can be ruled out; one without is still considered.
        if (coreOnly && IsValidProvinceId(port->sea_zone) && !IsNearCoreSea(port->sea_zone))
            continue;
        const int32_t d = static_cast<int32_t>(GetProvinceDistance(fleet->province, port->identifier));
        if (d < best) {
            best = d;
            chosen = n->value;
        }
    }
    return chosen;
}

// Weighs plain distance, without the bonus for ships in port that NearestOwnPort gives. When
// nothing qualifies the capital node's main port is taken, and the result is null without a
// capital, so callers must check it.
CProvince* CAIAdmiral::NearestControlledProvince(int32_t provinceId, bool coreOnly) const
{
    CProvince* chosen = nullptr;
    if (country && IsValidProvinceId(provinceId)) {
        double best = 1.0e9;
        for (const CLinkedListNode<uint32_t>* n = country->controlled_provinces.head; n; n = n->next) {
            CProvince* p = n->removed ? nullptr : ProvinceAt(static_cast<int32_t>(n->value));
            if (!p || p->controller != country)
                continue;
            if (coreOnly && IsValidProvinceId(p->sea_zone) && !IsNearCoreSea(p->sea_zone))
                continue;
            const double d = GetProvinceDistance(static_cast<uint32_t>(provinceId), p->identifier);
            if (d < best) {
                best = d;
                chosen = p;
            }
        }
    }
    if (chosen)
        return chosen;
    const CGraphNode* capital = country ? country->GetCapitalGraphNode() : nullptr;
    return capital ? ProvinceAt(capital->main_port) : nullptr;
}

// --- Base fleets, repair and returns ---

CNavalUnit* CAIAdmiral::FindBaseFleetAt(int32_t provinceId) const
{
    CNavalUnit* any = nullptr;
    for (const CLinkedListNode<CUnit*>* n = baseFleets.head; n; n = n->next) {
        CUnit* f = n->removed ? nullptr : n->value;
        if (!f || static_cast<int32_t>(f->province) != provinceId)
            continue;
        // A fleet with ships wins at once; an empty one is only remembered, and returned when no
        // other stands there.
        if (f->GetDivisionCount() > 0)
            return f->AsNavalUnit();
        if (!any)
            any = f->AsNavalUnit();
    }
    return any;
}

void CAIAdmiral::ManageBaseFleets()
{
    spareShips = 0;
    // A fleet created here is empty and stands in a home port without a base fleet, which are the
    // conditions under which AssignFleet gives it that role.
    for (CLinkedListNode<int32_t>* n = homePorts.head; n; n = n->next)
        if (!FindBaseFleetAt(n->value))
            if (CNavalUnit* created = CreateFleetAt(n->value))
                AssignFleet(created);
    // Spare ships are those above the wanted size in attack fleets plus all in base fleets: with a
    // size of 10, attack fleets of 14 and 8 and a base fleet of 6 give 4 + 0 + 6 = 10.
    for (CLinkedListNode<CUnit*>* n = attackFleets.head; n; n = n->next)
        if (!n->removed && n->value && n->value->GetDivisionCount() > attackFleetSize)
            spareShips += n->value->GetDivisionCount() - attackFleetSize;
    for (CLinkedListNode<CUnit*>* n = baseFleets.head; n; n = n->next)
        if (!n->removed && n->value)
            spareShips += n->value->GetDivisionCount();
    ManageTransportFleets();
    ManageASWFleets();
    ManageSubmarineFleets();
}

bool CAIAdmiral::NeedsRepair(const CNavalUnit* fleet) const
{
    if (!fleet || !country)
        return false;
    const CAIAdmiralPrefs& prefs = country->ai_prefs.admiral;
    for (const CLinkedListNode<CDivision*>* n = fleet->divisions.head; n; n = n->next) {
        const CDivision* d = n->value;
        if (!d)
            continue;
        // The preferences are percentages: with return_org 40 and a maximum organisation of 50, a
        // ship below 20 is enough to send the whole fleet home.
        if (d->organisation < d->GetMaxOrganisation() * prefs.return_org * 0.01f ||
            d->strength < d->max_strength * prefs.return_dmg * 0.01f)
            return true;
    }
    return false;
}

void CAIAdmiral::ReturnFleets()
{
    if (!country || country->province_counters[0] < 1)
        return;
    // The walk goes over a copy, as the move orders may change the fleet list.
    std::vector<CUnit*> all;
    for (CLinkedListNode<CUnit*>* n = fleets.head; n; n = n->next)
        if (!n->removed && n->value)
            all.push_back(n->value);
    for (CUnit* u : all) {
        CNavalUnit* f = u->AsNavalUnit();
        if (!f || !fleets.Contains(u) || f->IsMoving() || f->IsInBattle() || !IsSea(f->GetProvince()))
            continue;
        // The first reason that applies decides the destination. Damaged fleets go to a home port;
        // those whose ships average under 80 strength, such as 5 ships totalling less than 400, go
        // to the nearest controlled province; sound ones go home only with transports or troops
        // aboard. An empty fleet never passes the strength test, since 0 is not below 0.
        if (NeedsRepair(f))
            MoveBySea(f, NearestHomePort(f, false));
        else if (f->GetTotalStrength() < 80.0f * static_cast<float>(f->GetDivisionCount())) {
            if (CProvince* p = NearestControlledProvince(static_cast<int32_t>(f->province), false))
                MoveBySea(f, static_cast<int32_t>(p->identifier));
        } else if (HasTransport(f) || f->HasLandUnitsAboard())
            MoveBySea(f, NearestHomePort(f, false));
    }
}

void CAIAdmiral::FreeStrandedFleets()
{
    if (homePorts.IsEmpty())
        return;
    std::vector<CUnit*> stranded;
    for (CLinkedListNode<CUnit*>* n = fleets.head; n; n = n->next) {
        CUnit* f = n->removed ? nullptr : n->value;
        CProvince* at = f ? f->GetProvince() : nullptr;
        // Stranded means standing still on land, in a province with a controller, that the fleet
        // would not be allowed to enter now.
        if (f && !f->IsMoving() && at && !IsSea(at) && at->controller && !f->CanMoveTo(at))
            stranded.push_back(f);
    }
    for (CUnit* f : stranded) {
        const int32_t port = NearestHomePort(f->AsNavalUnit(), false);
        // Zero names no province, so no order is made for it.
        if (port != 0)
            MoveTo(f, port);
    }
}
