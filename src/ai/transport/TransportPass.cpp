// The transport pass: fleet upkeep, courses, invasion groups, gathering, launching and aborting,
// then the armies' legs, the transports' tally per sea zone, embarking and the surplus sent home.
#include "ai/transport/TransportMinister.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ai/AIKing.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/ProvinceDistance.h"
#include "engine/GameTimer.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {
namespace transport_pass {

constexpr double kWornShipLoss = 33.0;

/** The units of a list as they stood, each visited only while the list still holds it: the walk's
 *  own orders hand units on, merge fleets away and split new ones off. */
std::vector<std::pair<CUnit*, CObjectId>> Snapshot(const CUnitList& list)
{
    std::vector<std::pair<CUnit*, CObjectId>> out;
    for (const CLinkedListNode<CUnit*>* n = list.head; n; n = n->next)
        if (!n->removed && n->value)
            out.emplace_back(n->value, n->value->GetId());
    return out;
}

// Compares the pointer before reading the id through the list's own entry, so a unit destroyed
// since the snapshot is not dereferenced.
CUnit* StillListed(const CUnitList& list, const CUnit* unit, const CObjectId& id)
{
    for (const CLinkedListNode<CUnit*>* n = list.head; n; n = n->next)
        if (!n->removed && n->value == unit && n->value->GetId() == id)
            return n->value;
    return nullptr;
}

template <class Visit>
void ForEachArmy(CUnitList& list, Visit&& visit)
{
    // Units added to the list during the walk are not visited, and those removed by an earlier
    // visit are skipped. The visitor may therefore release, split or merge freely.
    for (const auto& [unit, id] : Snapshot(list))
        if (CUnit* live = StillListed(list, unit, id))
            if (CLandUnit* army = live->AsLandUnit())
                visit(army);
}

template <class Visit>
void ForEachFleet(CUnitList& list, Visit&& visit)
{
    // The recheck matters most for fleets: MergeIdleFleets on one can make a later entry of the
    // snapshot vanish.
    for (const auto& [unit, id] : Snapshot(list))
        if (CUnit* live = StillListed(list, unit, id))
            if (CNavalUnit* fleet = live->AsNavalUnit())
                visit(fleet);
}

/** An id from a saved game or an order beyond the map counts as none. */
int32_t Checked(int32_t provinceId) { return IsValidProvinceId(provinceId) ? provinceId : 0; }

// A fleet without a province counts as neither in port nor at sea.
bool InPort(const CUnit* fleet)
{
    const CProvince* p = fleet->GetProvince();
    return p && p->IsLand();
}

bool AtSea(const CUnit* fleet)
{
    const CProvince* p = fleet->GetProvince();
    return p && p->IsWater();
}

bool InOpenSea(const CUnit* fleet)
{
    const CProvince* p = fleet->GetProvince();
    return p && p->IsOcean();
}

// At sea the fleet's province is itself the zone; in port it is the sea zone the port opens on, or
// 0 if there is none.
int32_t SeaZoneOfFleet(const CUnit* fleet)
{
    if (AtSea(fleet))
        return int32_t(fleet->province);
    return AITransportMinister::PortSeaZoneOf(int32_t(fleet->province));
}

// Worn fleets are left out of an invasion's transport count, just as the launch refuses to load
// them.
bool IsWornInPort(const CUnit* fleet) { return InPort(fleet) && fleet->GetMeanStrengthLoss() > kWornShipLoss; }

int32_t Divisions(const CUnit* unit) { return unit->divisions.GetCount(); }

const char* NameOf(int32_t provinceId)
{
    const CProvince* p = ProvinceAt(provinceId);
    const char* name = p ? p->GetName() : nullptr;
    return name ? name : "";
}

// Returns -1 when the zone has no row, which callers must tell apart from a row with no
// transports.
int32_t FindTally(const std::vector<SeaZoneTally>& tallies, int32_t seaZone)
{
    for (size_t i = 0; i < tallies.size(); ++i)
        if (tallies[i].seaZone == seaZone)
            return int32_t(i);
    return -1;
}

// Adds an empty row when none exists. It returns an index rather than a reference because a later
// push_back may move the rows.
int32_t TallyIndex(std::vector<SeaZoneTally>& tallies, int32_t seaZone)
{
    int32_t i = FindTally(tallies, seaZone);
    if (i < 0) {
        tallies.push_back(SeaZoneTally{seaZone, 0, 0});
        i = int32_t(tallies.size()) - 1;
    }
    return i;
}

// Holds only references for the length of one pass. The working state is the minister's own
// tallies, groups and invasion provinces, which RunTransportPass clears beforehand.
class Pass {
public:
    explicit Pass(AITransportMinister& minister, CAIKing& king)
        : m(minister), king(king), country(*minister.country)
    {
    }

    void Run()
    {
        // Merging first means the later steps count and send the joined fleets.
        KeepFleetsUp();
        CheckCourses();
        // The groups must exist before escorts can be matched to them, and the escorts must be
        // matched before DecideGroups looks for new ones.
        FormGroups();
        AttachEscorts();
        DecideGroups();
        // Enters the waiting divisions per sea zone. TallyFleets compares its fleets against them,
        // so it has to follow.
        MoveArmiesOn();
        TallyFleets();
        // Needs both halves of the tally. Embark and SendSurplusHome then read the balance it
        // leaves.
        AllocateTransports();
        Embark();
        SendSurplusHome();
    }

private:
    bool Passage(int32_t from, int32_t to) const
    {
        const CProvince* p = ProvinceAt(from);
        return p && p->IsSeaPassageOpen(&country, to);
    }

    // False for a missing province or one without a controller, which makes ShouldAbort drop an
    // invasion of it.
    bool AtWarWithController(const CProvince* p) const
    {
        return p && p->controller && country.IsAtWarWith(p->controller->GetIndex());
    }

    /** The holder's own view: whether it counts itself at war with us. */
    bool ControllerAtWarWithUs(const CProvince* p) const
    {
        return p && p->controller && p->controller->IsAtWarWith(country.GetIndex());
    }

    /** An army of the minister marching to the fleet's sea province to board it. */
    bool IsBoarding(const CUnit* fleet) const
    {
        if (!InOpenSea(fleet))
            return false;
        for (const CLinkedListNode<CUnit*>* n = m.cargo_armies.head; n; n = n->next)
            if (!n->removed && n->value && n->value->IsMoving() && n->value->GetDestination() == fleet->province)
                return true;
        return false;
    }

    // An army that is aboard and moving is on its way off the ship, so the fleet must hold its
    // position.
    static bool HasArmyAboardMoving(const CNavalUnit* fleet)
    {
        for (const CLinkedListNode<CUnit*>* n = fleet->carriedLand.head; n; n = n->next)
            if (!n->removed && n->value && n->value->IsMoving())
                return true;
        return false;
    }

    /** The fleet stands in the staging port of a group whose armies are all there: it is theirs. */
    bool IsReservedForGroup(const CUnit* fleet) const
    {
        // A group with armies still on the road reserves nothing, so its port's transports can
        // serve others meanwhile.
        for (const InvasionGroup& g : m.invasion_groups)
            if (g.divisionsTotal == g.divisionsAtStaging && int32_t(fleet->province) == g.stagingProvince)
                return true;
        return false;
    }

    // The staging province alone decides who belongs to the group, so every cargo army assigned to
    // that port goes back.
    void GroupToKing(const InvasionGroup& g)
    {
        const int32_t staging = g.stagingProvince;
        ForEachArmy(m.cargo_armies, [&](CLandUnit* army) {
            if (army->stagingProvince == staging)
                m.ReturnArmyToKing(army);
        });
    }

    void KeepFleetsUp()
    {
        ForEachFleet(m.shipping_fleets, [&](CNavalUnit* fleet) {
            if (fleet->mission.type == MISSION_REBASE) {
                // A rebase is valid only while the fleet is really sailing for a land province.
                // One that has stopped or heads for water has its mission cancelled, which frees
                // it for new work.
                const CProvince* to = fleet->IsMoving() ? ProvinceAt(int32_t(fleet->GetDestination())) : nullptr;
                if (!to || !to->IsLand())
                    CMission::Cancel(fleet);
            }
            m.MergeIdleFleets(fleet);
        });
    }

    void CheckCourses()
    {
        ForEachFleet(m.shipping_fleets, [&](CNavalUnit* fleet) {
            int32_t cur = int32_t(fleet->province);
            if (InPort(fleet)) {
                // Passages run between sea zones, so a port is replaced by the waters it opens on.
                cur = AITransportMinister::PortSeaZoneOf(cur);
                // Troops aboard an idle fleet in port are still under way, so the fleet is put to
                // sea again.
                if (fleet->HasLandUnitsAboard() && !fleet->IsMoving())
                    m.SendFleetTo(fleet, cur);
            }
            int32_t next = 0;
            // The course just ordered counts too. For a fleet standing still, the first carried
            // army whose next leg has a port supplies the destination.
            if (fleet->IsMoving() && fleet->GetDestination() != 0) {
                next = int32_t(fleet->GetDestination());
            } else {
                for (const CLinkedListNode<CUnit*>* n = fleet->carriedLand.head; n && next == 0; n = n->next) {
                    const CLandUnit* army = n->removed || !n->value ? nullptr : n->value->AsLandUnit();
                    if (army)
                        next = AITransportMinister::PortSeaZoneOf(Checked(AITransportMinister::GetNextLeg(army)));
                }
            }
            // There is no passage to check when either end is unknown or the fleet is already
            // there.
            if (cur <= 0 || next <= 0 || next == cur)
                return;
            // A fleet may be bound for the port itself, so the destination is also turned into its
            // sea zone.
            if (const CProvince* to = ProvinceAt(next); to && to->IsLand())
                next = AITransportMinister::PortSeaZoneOf(next);
            if (!Passage(cur, next)) {
                // Read first: a fleet stopped in port puts its troops ashore.
                const auto aboard = Snapshot(fleet->carriedLand);
                // With the way closed, the fleet is stopped and its troops go back to the King,
                // who can give them other work.
                CAIAgent::StopUnit(fleet);
                // Each unit is looked up by id and compared with the saved pointer, so one that no
                // longer exists is skipped without being touched.
                for (const auto& [unit, id] : aboard)
                    if (CUnit* live = dynamic_cast<CUnit*>(FindDynamicObject(id)); live && live == unit)
                        if (CLandUnit* army = live->AsLandUnit())
                            m.ReturnArmyToKing(army);
            }
        });
    }

    void FormGroups()
    {
        ForEachArmy(m.cargo_armies, [&](CLandUnit* army) {
            const int32_t target = Checked(army->target);
            // An army without a valid target, or standing on it, has no journey left.
            if (target < 1 || int32_t(army->province) == target) {
                m.ReturnArmyToKing(army);
                return;
            }
            const int32_t staging = army->stagingProvince;
            // Armies without a staging province travel singly; they are handled by the leg and
            // embarking steps and join no group.
            if (staging <= 0)
                return;
            const int32_t divisions = Divisions(army);
            const bool there = int32_t(army->province) == staging;
            bool matched = false;
            // There is one group per staging port. An army of 3 in port and one of 2 still
            // marching give a total of 5 with 3 at staging.
            for (InvasionGroup& g : m.invasion_groups) {
                if (g.stagingProvince != staging)
                    continue;
                matched = true;
                g.divisionsTotal += divisions;
                if (there)
                    g.divisionsAtStaging += divisions;
            }
            if (!matched) {
                InvasionGroup g;
                g.stagingProvince = staging;
                // The first army found for a port sets the group's target; later ones add their
                // divisions without changing it.
                g.targetProvince = target;
                g.divisionsTotal = divisions;
                g.divisionsAtStaging = there ? divisions : 0;
                m.invasion_groups.push_back(g);
            }
        });
    }

    void AttachEscorts()
    {
        ForEachFleet(m.escort_fleets, [&](CNavalUnit* escort) {
            bool matched = false;
            for (InvasionGroup& g : m.invasion_groups) {
                // An escort belongs to a group whether it already lies in the staging port or is
                // still sailing there.
                if (g.stagingProvince == int32_t(escort->province) ||
                    g.stagingProvince == int32_t(escort->GetDestination())) {
                    g.escortFleet = escort;
                    matched = true;
                }
            }
            // An escort without a group keeps a running mission. This lets the shore bombardment
            // ordered by a launch go on after its group is gone; the fleet returns to the King
            // once the mission has expired.
            if (matched || (escort->mission.type != MISSION_NONE && !escort->mission.HasExpired()))
                return;
            CMission::Cancel(escort);
            king.AssignFleet(escort);
            m.escort_fleets.Remove(escort);
        });
    }

    bool ShouldAbort(const InvasionGroup& g, int32_t portSea, int32_t targetSea) const
    {
        CProvince* target = ProvinceAt(g.targetProvince);
        // With 6 divisions in the group, an estimate of 12 is still accepted and 13 aborts. A
        // closed passage, or a target whose holder we are not at war with, also ends the invasion.
        return king.EstimateRequiredDivisions(target) > 2 * g.divisionsTotal || !Passage(portSea, targetSea) ||
               !AtWarWithController(target);
    }

    // The attack fleet may be missing; the group then goes on without an escort.
    void TakeEscort(InvasionGroup& g, int32_t portSea)
    {
        CNavalUnit* escort = king.FindAttackFleetFor(portSea);
        if (!escort)
            return;
        m.AssignUnit(escort);
        // Moving the fleet from the shipping list to the escort list keeps it from being counted,
        // split or loaded as transport.
        m.shipping_fleets.Remove(escort);
        if (!m.escort_fleets.Contains(escort))
            m.escort_fleets.AddTail(escort);
        g.escortFleet = escort;
        CMission::Cancel(escort);
        // The old mission is cancelled just before this, so the voyage to the staging port is the
        // fleet's one order.
        m.SendUnit(escort, ProvinceAt(g.stagingProvince), 0);
    }

    // Adds to counters that begin at 0, since the groups are built anew in each pass; calling it
    // twice for a group would double them.
    void CountTransports(InvasionGroup& g)
    {
        for (const CLinkedListNode<CUnit*>* n = m.shipping_fleets.head; n; n = n->next) {
            const CNavalUnit* fleet = n->removed || !n->value ? nullptr : n->value->AsNavalUnit();
            if (!fleet || IsWornInPort(fleet))
                continue;
            const int32_t t = fleet->CountTransports();
            // Transports already in port count in both totals, those still sailing there only as
            // bound. The gap between the two tells Decide whether more are coming.
            if (int32_t(fleet->province) == g.stagingProvince) {
                g.transportsAtStaging += t;
                g.transportsBound += t;
            } else if (int32_t(fleet->GetDestination()) == g.stagingProvince) {
                g.transportsBound += t;
            }
        }
    }

    /** Brings the nearest free transports to the staging port; what could not come is `blocked`. */
    void Gather(InvasionGroup& g, int32_t portSea, int32_t& need, int32_t& blocked)
    {
        // Each round sends one fleet. The fleet count limits the rounds, so the loop ends even if
        // the need is not met.
        for (int32_t round = 0; need > 0 && round < m.shipping_fleets.GetCount(); ++round) {
            // Reset each round, so the caller gets the figure of the last round and not a sum over
            // all rounds.
            blocked = 0;
            CNavalUnit* best = nullptr;
            double bestDistance = 10000000.0;
            int32_t take = 0;
            for (const CLinkedListNode<CUnit*>* n = m.shipping_fleets.head; n; n = n->next) {
                CNavalUnit* fleet = n->removed || !n->value ? nullptr : n->value->AsNavalUnit();
                if (!fleet)
                    continue;
                // Transports behind a closed passage or reserved for a complete group cannot be
                // expected to come, so they are counted instead of waited for.
                if (!Passage(portSea, SeaZoneOfFleet(fleet)) || IsReservedForGroup(fleet)) {
                    blocked += fleet->CountTransports();
                    continue;
                }
                // Busy fleets are not counted as blocked, because they may be free by a later
                // pass.
                if (fleet->IsMoving() || IsBoarding(fleet) || fleet->HasLandUnitsAboard())
                    continue;
                const CProvince* at = fleet->GetProvince();
                const double d = at ? at->GetNavalDistance(g.stagingProvince) : 0.0;
                if (d < bestDistance) {
                    best = fleet;
                    bestDistance = d;
                    take = std::min(need, Divisions(fleet));
                }
            }
            if (!best)
                break;
            // With 4 still needed and 10 transports in the nearest fleet, 6 are split off and 4
            // sail.
            if (take < best->CountTransports())
                m.SplitTransports(best, best->CountTransports() - take);
            const int32_t t = best->CountTransports();
            g.transportsBound += t;
            need -= t;
            m.SendFleetTo(best, g.stagingProvince);
        }
    }

    /** True when the group is done with: launched or aborted. */
    bool Decide(InvasionGroup& g)
    {
        const int32_t portSea = AITransportMinister::PortSeaZoneOf(g.stagingProvince);
        const int32_t targetSea = AITransportMinister::PortSeaZoneOf(g.targetProvince);
        if (ShouldAbort(g, portSea, targetSea)) {
            GroupToKing(g);
            WriteInvasionLog("%s aborting invasion with %i divisions from %s", country.GetName(),
                             g.divisionsAtStaging, NameOf(g.stagingProvince));
            return true;
        }
        const int32_t atStaging = g.divisionsAtStaging;
        // A total of 30 may go with 29 present, as 29 exceeds 28. A total of 20 needs more than
        // 19, so up to that size everyone must be there.
        if (atStaging <= 0 || (atStaging != g.divisionsTotal && !(double(atStaging) > 0.9 * g.divisionsTotal + 1.0)))
            return false;
        // An escort is looked for only once the armies have gathered, so no attack fleet is tied
        // up for a group still on the march.
        if (!g.escortFleet)
            TakeEscort(g, portSea);
        CountTransports(g);
        // One transport carries one division; one group gets at most 80 percent of them and one.
        const int32_t all = m.shipping_fleets.CountTransports();
        // With 10 transports in all, a group may claim 9. If 12 divisions wait and 4 transports
        // are already bound, 5 more are needed.
        int32_t need = std::min(atStaging, int32_t(all * 0.8 + 1.0)) - g.transportsBound;
        int32_t blocked = 0;
        Gather(g, portSea, need, blocked);
        // A need of 5 with 2 blocked means 3 might still come, so the group waits. With 5 blocked,
        // waiting would bring nothing and the decision is made now.
        if (need - blocked >= 1)
            return false;
        const int32_t a = g.transportsAtStaging;
        const int32_t third = atStaging / 3;
        // Too few are in port, but others are on their way, so the group is kept for a later pass.
        if (g.transportsBound != a && a <= third)
            return false;
        // For 12 divisions the third is 4, so five transports in port are enough to launch and
        // four are not. Armies left without room get a landing for a later trip.
        if (a > third) {
            m.LaunchInvasion(g);
            WriteInvasionLog("%s launching invasion with %i (%i) divisions from %s", country.GetName(), atStaging, a,
                             NameOf(g.stagingProvince));
            return true;
        }
        // Too few transports are in port and none are coming, so the armies are freed.
        GroupToKing(g);
        WriteInvasionLog("%s aborting invasion with %i (%i) divisions from %s", country.GetName(), atStaging, a,
                         NameOf(g.stagingProvince));
        return true;
    }

    void DecideGroups()
    {
        // Finished groups are only marked while the others are decided. Removing them at once
        // would shift the indexes and leave references to groups pointing at the wrong entries.
        std::vector<uint8_t> finished(m.invasion_groups.size(), 0);
        for (size_t i = 0; i < m.invasion_groups.size(); ++i)
            finished[i] = Decide(m.invasion_groups[i]) ? 1 : 0;
        std::vector<InvasionGroup> kept;
        for (size_t i = 0; i < m.invasion_groups.size(); ++i)
            if (i >= finished.size() || !finished[i])
                kept.push_back(m.invasion_groups[i]);
        m.invasion_groups.swap(kept);
    }

    /** Enemy land divisions in the landing province, made stronger by its coastal fort. */
    float DefendersOf(const CProvince* p) const
    {
        int32_t enemies = 0;
        for (const CLinkedListNode<CUnit*>* n = p->units.head; n; n = n->next) {
            const CUnit* u = n->removed ? nullptr : n->value;
            if (u && u->IsLandUnit() && u->GetOwner() && country.IsAtWarWith(u->GetOwner()->GetIndex()))
                enemies += Divisions(u);
        }
        // Four enemy divisions behind a fort of level 5 count as 4 × 1.5 = 6.
        return float(enemies) * (1.0f + 0.1f * p->GetCoastalFortLevel());
    }

    /** The army and, in an invasion, every other army at sea bound for the same province. */
    int32_t LandingDivisions(const CLandUnit* army) const
    {
        int32_t own = Divisions(army);
        // Outside an invasion the army is judged on its own strength, even if others are bound for
        // the same place.
        if (!army->invasion)
            return own;
        for (const CLinkedListNode<CUnit*>* n = m.cargo_armies.head; n; n = n->next) {
            const CLandUnit* other = n->removed || !n->value ? nullptr : n->value->AsLandUnit();
            // The others need only be aboard some fleet; how far away they still are is not
            // considered.
            if (other && other != army && other->GetCarryingFleet() && other->target == army->target)
                own += Divisions(other);
        }
        return own;
    }

    void LegAboard(CLandUnit* army, CNavalUnit* fleet, int32_t leg)
    {
        // Nothing is ordered until the battle, the landing or the voyage under way has ended.
        if (army->IsInBattle() || army->IsMoving() || fleet->IsMoving())
            return;
        const int32_t sea = AITransportMinister::PortSeaZoneOf(leg);
        if (sea <= 0)
            return;
        if (int32_t(fleet->province) != sea) {
            // A fleet in open sea with an army just leaving it stays put, so that the landing is
            // not cut off.
            if (!(InOpenSea(fleet) && HasArmyAboardMoving(fleet)))
                m.SendFleetTo(fleet, sea);
            return;
        }
        CProvince* shore = ProvinceAt(leg);
        // If the fleet cannot unload there, the journey has failed and the army is handed back.
        if (!fleet->CanUnloadInto(shore)) {
            m.ReturnArmyToKing(army);
        } else if (ControllerAtWarWithUs(shore)) {
            // An army below 40 percent organisation is not sent against a hostile shore.
            if (army->GetOrganisationRatio() < 0.4f) {
                m.ReturnArmyToKing(army);
            } else if (DefendersOf(shore) < float(LandingDivisions(army))) {
                CMission::Order(army, MISSION_ATTACK, leg, 1.0f, 1, 1, Today(), CGameDate(), 1, -1, 0, 1, 0, -1.0f, 1);
            } else {
                m.ReturnArmyToKing(army);
            }
        } else {
            // A shore whose holder is not at war with us needs no attack, so the army simply walks
            // ashore.
            SendAddDestination(army, uint32_t(leg), 1, CGameDate(), true);
        }
    }

    /** The nearest port of the army's area or the land next to it from which the leg's waters can
     *  be reached; the army is sent there. 0 when the army went back to the King, -1 when none. */
    int32_t SearchPort(CLandUnit* army, int32_t leg)
    {
        const CProvince* at = army->GetProvince();
        // An army that cannot march, or has no province, cannot reach another port.
        if (army->HasImmobileDivision() || !at) {
            m.ReturnArmyToKing(army);
            return 0;
        }
        std::vector<const CGraphNode*> nodes;
        if (at->graph_node) {
            nodes.push_back(at->graph_node);
            for (const CLinkedListNode<CGraphEdge*>* e = at->graph_node->edges.head; e; e = e->next) {
                const CGraphNode* to = e->removed || !e->value ? nullptr : e->value->target;
                // The first province of a neighbouring node stands for the whole node when asking
                // whether the army may enter it.
                const CProvince* first = to && to->provinces.head ? to->provinces.head->value : nullptr;
                if (to && to->kind == kGraphNodeLand && first && army->CanMoveTo(const_cast<CProvince*>(first)))
                    nodes.push_back(to);
            }
        }
        const int32_t legSea = AITransportMinister::PortSeaZoneOf(leg);
        const CLinkedList<int32_t>& favoured = country.ai_prefs.invasion.staging_province;
        CProvince* best = nullptr;
        float bestDistance = 100000.0f;
        for (const CGraphNode* node : nodes) {
            for (const CLinkedListNode<CProvince*>* n = node->provinces.head; n; n = n->next) {
                CProvince* q = n->removed ? nullptr : n->value;
                if (!q)
                    continue;
                const int32_t qSea = AITransportMinister::PortSeaZoneOf(int32_t(q->identifier));
                // A port is of use only if its waters connect to those of the next leg.
                if (qSea <= 0 || !Passage(qSea, legSea))
                    continue;
                float d = float(GetProvinceDistance(army->province, q->identifier));
                // Ports on the country's staging list count as 5 nearer: one at distance 12 is
                // rated 7 and beats an unlisted one at 8.
                if (favoured.Contains(int32_t(q->identifier)))
                    d -= 5.0f;
                if (d < bestDistance) {
                    best = q;
                    bestDistance = d;
                }
            }
        }
        if (!best)
            return -1;
        // A result other than 0 is treated as a failed march, and the army goes back to the King.
        if (m.SendArmyAvoidingEnemies(army, best, 0) != 0) {
            m.ReturnArmyToKing(army);
            return 0;
        }
        return int32_t(best->identifier);
    }

    void LegAshore(CLandUnit* army, int32_t leg)
    {
        if (army->retreating) {
            m.ReturnArmyToKing(army);
            return;
        }
        // The army has reached its staging port and waits there for Decide to launch or abort its
        // group.
        if (army->stagingProvince > 0 && int32_t(army->province) == army->stagingProvince)
            return;
        const CProvince* at = army->GetProvince();
        const CProvince* to = ProvinceAt(leg);
        // If the next stop lies in the same graph node, the army is sent overland and needs no
        // ship.
        if (at && !army->IsMoving() && to && at->graph_node && at->graph_node == to->graph_node)
            m.SendArmyAvoidingEnemies(army, ProvinceAt(leg), 0);
        int32_t p = 0;
        // Read after the order above, so a march that has just begun is seen here too.
        if (army->IsMoving()) {
            p = int32_t(army->GetDestination());
            // A march to a place without a port needs no transport, so nothing is entered in the
            // tally.
            if (AITransportMinister::PortSeaZoneOf(p) <= 0)
                return;
        } else {
            const int32_t legSea = AITransportMinister::PortSeaZoneOf(leg);
            const int32_t hereSea = AITransportMinister::PortSeaZoneOf(int32_t(army->province));
            // The army waits where it stands if its own port reaches the leg's waters, or if the
            // leg has no port to search a way to.
            if (legSea <= 0 || (hereSea > 0 && Passage(hereSea, legSea))) {
                p = int32_t(army->province);
            } else {
                p = SearchPort(army, leg);
                // SearchPort has already returned the army to the King, so it must not be counted
                // as waiting.
                if (p == 0)
                    return;
                if (p < 0)
                    p = int32_t(army->province);
            }
        }
        // Counted at the port the army is heading for, not where it is now, so transports can be
        // sent ahead to meet it.
        const int32_t sea = AITransportMinister::PortSeaZoneOf(p);
        if (sea >= 1)
            m.sea_zone_tallies[size_t(TallyIndex(m.sea_zone_tallies, sea))].divisionsWaiting += Divisions(army);
        else
            m.ReturnArmyToKing(army);
    }

    void MoveArmiesOn()
    {
        ForEachArmy(m.cargo_armies, [&](CLandUnit* army) {
            const int32_t leg = Checked(AITransportMinister::GetNextLeg(army));
            // Provinces with an enemy army are noted once each, as the launch does for its
            // landings.
            if (leg >= 1 && m.HasEnemyArmyIn(leg) && !m.invasion_provinces.Contains(leg))
                m.invasion_provinces.AddTail(leg);
            // An ally that needs no help there is left alone.
            const CProvince* target = ProvinceAt(army->target);
            const CCountry* holder = target ? target->controller : nullptr;
            // A shortfall of -5 with an army of 3 gives -2, so the ally has enough without it. At
            // -2 the sum is 1 and the army sails on.
            if (holder && holder != &country && holder->IsAlliedWith(country.GetIndex()) &&
                (target->graph_node ? king.GetNodeShortfall(target->graph_node) : 0) + Divisions(army) <= 0) {
                m.ReturnArmyToKing(army);
                return;
            }
            if (CNavalUnit* fleet = army->GetCarryingFleet())
                LegAboard(army, fleet, leg);
            else
                LegAshore(army, leg);
        });
    }

    void TallyFleets()
    {
        ForEachFleet(m.shipping_fleets, [&](CNavalUnit* fleet) {
            if (fleet->IsInBattle())
                return;
            int32_t s = 0;
            // A sailing fleet counts where it will arrive, so the same need is not answered twice.
            if (fleet->IsMoving()) {
                s = int32_t(fleet->GetDestination());
            } else if (fleet->CountTransports() == 0) {
                m.SendFleetTo(fleet, m.FindGatheringPoint());
                return;
            } else {
                bool sent = false;
                if (InPort(fleet)) {
                    // Ships that need to rebase, are held for a group or carry troops are not
                    // offered to other armies.
                    if (m.NeedsRebase(fleet) || IsReservedForGroup(fleet) || fleet->HasLandUnitsAboard())
                        return;
                    const int32_t sea = AITransportMinister::PortSeaZoneOf(int32_t(fleet->province));
                    const int32_t i = sea > 0 ? FindTally(m.sea_zone_tallies, sea) : -1;
                    // Armies board at sea, so a fleet in port puts out once divisions are waiting
                    // in its waters.
                    if (i >= 0 && m.sea_zone_tallies[size_t(i)].divisionsWaiting > 0) {
                        m.SendFleetTo(fleet, sea);
                        sent = true;
                    }
                }
                // In port the rebase was asked already.
                if (!sent && !InPort(fleet) && m.NeedsRebase(fleet)) {
                    CMission::Order(fleet, MISSION_REBASE, m.ChooseBase(fleet), 1.0f, 1, 1, Today(), CGameDate(), 1,
                                    -1, 0, 1, 0, -1.0f, 1);
                    return;
                }
                // The fleet's own province is the key, so one lying idle in port is entered under
                // the port's id. AllocateTransports and SendSurplusHome look it up the same way.
                s = int32_t(fleet->province);
            }
            m.sea_zone_tallies[size_t(TallyIndex(m.sea_zone_tallies, s))].transports += fleet->CountTransports();
        });
    }

    void AllocateTransports()
    {
        for (size_t r = 0; r < m.sea_zone_tallies.size(); ++r) {
            // A copy of the row as it stood at the start of this round; the changes further down
            // go into the table itself.
            const SeaZoneTally wanting = m.sea_zone_tallies[r];
            // Only zones with more divisions waiting than transports need help.
            if (wanting.transports >= wanting.divisionsWaiting)
                continue;
            const int32_t need = wanting.divisionsWaiting - wanting.transports;
            CNavalUnit* best = nullptr;
            float bestDistance = 10000000.0f;
            int32_t take = 0;
            ForEachFleet(m.shipping_fleets, [&](CNavalUnit* fleet) {
                // Fleets that are busy, are about to be boarded or already lie in the wanting zone
                // cannot add anything to it.
                if (fleet->IsMoving() || IsBoarding(fleet) || fleet->HasLandUnitsAboard() ||
                    int32_t(fleet->province) == wanting.seaZone)
                    return;
                const int32_t i = FindTally(m.sea_zone_tallies, int32_t(fleet->province));
                if (i < 0 || m.NeedsRebase(fleet))
                    return;
                const SeaZoneTally& there = m.sea_zone_tallies[size_t(i)];
                // A fleet may leave only what its own zone does not need: 8 transports with 5
                // divisions waiting leave 3 to spare.
                const int32_t spare = there.transports - there.divisionsWaiting;
                if (spare <= 0 || !Passage(wanting.seaZone, SeaZoneOfFleet(fleet)))
                    return;
                const CProvince* at = fleet->GetProvince();
                float d = at ? at->GetNavalDistance(wanting.seaZone) : 0.0f;
                // A place that can cover the whole need counts as half as far, so one at 300 is
                // rated 150 and beats a partial helper at 200.
                if (spare >= need)
                    d *= 0.5f;
                if (d < bestDistance) {
                    best = fleet;
                    bestDistance = d;
                    take = std::min(spare, need);
                }
            });
            // One fleet is sent per zone and pass; what is still short is dealt with in a later
            // pass.
            if (!best)
                continue;
            if (take < best->CountTransports())
                m.SplitTransports(best, best->CountTransports() - take);
            const int32_t t = best->CountTransports();
            // Both rows are corrected at once, so the zones handled after this one do not count on
            // the same ships again.
            m.sea_zone_tallies[r].transports += t;
            const int32_t from = FindTally(m.sea_zone_tallies, int32_t(best->province));
            if (from >= 0)
                m.sea_zone_tallies[size_t(from)].transports -= t;
            m.SendFleetTo(best, wanting.seaZone);
        }
    }

    /** No other army boarding or aboard the fleet goes elsewhere. */
    bool SharesLeg(const CLandUnit* army, const CNavalUnit* fleet, int32_t sea) const
    {
        const int32_t leg = AITransportMinister::GetNextLeg(army);
        for (const CLinkedListNode<CUnit*>* n = m.cargo_armies.head; n; n = n->next) {
            const CLandUnit* other = n->removed || !n->value ? nullptr : n->value->AsLandUnit();
            if (!other || other == army)
                continue;
            // An army marching into the sea zone counts as boarding any fleet there, since its
            // march does not name one.
            const bool boarding = other->IsMoving() && int32_t(other->GetDestination()) == sea;
            if ((boarding || other->GetCarryingFleet() == fleet) && AITransportMinister::GetNextLeg(other) != leg)
                return false;
        }
        return true;
    }

    /** As many divisions as the transports there carry stay; the rest form a new army bound alike.
     *  On a network host the moves take effect only after this call: the count is kept here. */
    void SplitToFit(CLandUnit* army, int32_t keep)
    {
        const CObjectId id = m.CreateArmy(int32_t(army->province), army->GetController());
        // Without a new army there is nowhere to put the surplus, so the army stays whole.
        if (id.IsNull())
            return;
        CDynamicReceiver* made = FindDynamicObject(id);
        CUnit* unit = made ? dynamic_cast<CUnit*>(made) : nullptr;
        if (CLandUnit* split = unit ? unit->AsLandUnit() : nullptr)
            AITransportMinister::SetTransportFields(split, army->stagingProvince, army->target, army->invasion);
        std::vector<CDivision*> divisions;
        for (const CLinkedListNode<CDivision*>* n = army->divisions.head; n; n = n->next)
            if (!n->removed && n->value)
                divisions.push_back(n->value);
        // With 7 divisions and room for 4, the last three are sent off and the count stops at 4.
        for (size_t left = divisions.size(); left > size_t(keep);)
            country.SendAddDivision(id, divisions[--left]);
    }

    void Embark()
    {
        ForEachArmy(m.cargo_armies, [&](CLandUnit* army) {
            // An army that is marching, aboard, fighting or retreating is left alone in this step.
            if (army->IsMoving() || army->GetCarryingFleet() || army->IsInBattle() || army->IsInCombat() ||
                army->retreating)
                return;
            if (int32_t(army->province) == army->target) {
                m.ReturnArmyToKing(army);
                return;
            }
            if (army->stagingProvince > 0) {
                if (int32_t(army->province) == army->stagingProvince)
                    return;
                // On the way to its staging port, an army with an average organisation below 15 is
                // given up rather than shipped.
                if (army->GetAverageOrganisation() < 15.0f) {
                    m.ReturnArmyToKing(army);
                    return;
                }
            }
            const int32_t sea = AITransportMinister::PortSeaZoneOf(int32_t(army->province));
            // The army is standing still without a port, so no ship can fetch it here.
            if (sea < 1) {
                m.ReturnArmyToKing(army);
                return;
            }
            const int32_t i = FindTally(m.sea_zone_tallies, sea);
            const int32_t t = i >= 0 ? m.sea_zone_tallies[size_t(i)].transports : 0;
            // With 2 transports for 5 divisions the army is split, so that part of it can leave.
            if (t > 0 && t < Divisions(army))
                SplitToFit(army, t);
            // Counted again after the split. Where the division moves have not taken effect yet,
            // the army still looks too large and boards in a later pass.
            if (t < Divisions(army))
                return;
            for (const CLinkedListNode<CUnit*>* n = m.shipping_fleets.head; n; n = n->next) {
                const CNavalUnit* fleet = n->removed || !n->value ? nullptr : n->value->AsNavalUnit();
                // The fleet must lie still in the port's waters, have room for the army and carry
                // nobody bound elsewhere.
                if (fleet && !fleet->IsMoving() && int32_t(fleet->province) == sea && fleet->CanTakeAboard(army) &&
                    SharesLeg(army, fleet, sea)) {
                    // Boarding is a march into the sea province itself, which is also how
                    // IsBoarding recognises it.
                    m.SendArmyAvoidingEnemies(army, ProvinceAt(sea), 0);
                    return;
                }
            }
        });
    }

    void SendSurplusHome()
    {
        ForEachFleet(m.shipping_fleets, [&](CNavalUnit* fleet) {
            // A fleet that is fighting, sailing, being boarded, unloading or loaded still has work
            // to do.
            if (fleet->IsInBattle() || fleet->IsMoving() || m.IsBeingBoarded(fleet) || m.IsUnloading(fleet) ||
                fleet->HasLandUnitsAboard())
                return;
            const int32_t i = FindTally(m.sea_zone_tallies, int32_t(fleet->province));
            // A fleet without a row was left out of the tally on purpose or is handled elsewhere;
            // one that needs a rebase is dealt with in TallyFleets.
            if (i < 0 || m.NeedsRebase(fleet))
                return;
            const SeaZoneTally& r = m.sea_zone_tallies[size_t(i)];
            // Ships leave for a base only when their zone has more transports than divisions
            // waiting.
            if (r.transports > r.divisionsWaiting)
                m.SendUnit(fleet, ProvinceAt(m.ChooseBase(fleet)), 0);
        });
    }

    AITransportMinister& m;
    CAIKing& king;
    CCountry& country;
};

}  // namespace transport_pass
}  // namespace

void AITransportMinister::RunTransportPass()
{
    using namespace transport_pass;
    // Without any fleet no army can be carried, so they all go back and the rest of the pass is
    // skipped.
    if (shipping_fleets.IsEmpty()) {
        ForEachArmy(cargo_armies, [&](CLandUnit* army) { ReturnArmyToKing(army); });
        return;
    }
    // These three are rebuilt from nothing in each pass, because the counting steps only add to
    // them.
    sea_zone_tallies.clear();
    invasion_groups.clear();
    invasion_provinces.RemoveAll();
    CAIKing* king = KingOf(this);
    // Pass dereferences the country and the King, so both are checked here. A country whose forces
    // are under human control gets no orders from the minister.
    if (!IsActive() || !country || !king || country->IsMilitarilyControlledByHuman())
        return;
    Pass(*this, *king).Run();
}
