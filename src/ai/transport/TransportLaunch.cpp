// An invasion's launch: stacks of three, landing provinces, loading, the escort and the airdrop.
#include "ai/transport/TransportLaunch.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ai/AIKing.h"
#include "core/ObjectRegistry.h"
#include "ai/air/AirCommander.h"
#include "ai/transport/TransportMinister.h"
#include "combat/BattleModifiers.h"
#include "combat/UnitServer.h"
#include "country/Country.h"
#include "engine/GameTimer.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

int32_t PickLandingIndex(int32_t draw, int32_t count)
{
    // This guards the clamp below, which would return -1 for a count of 0.
    if (count < 1)
        return 0;
    // A draw of 16384 over 3 landings gives 49152 / 32767, cut to 1. The top draw of 32767 gives
    // exactly 3, one past the end, so the next line pulls it back to 2.
    const int64_t index = int64_t(draw) * int64_t(count) / int64_t(plat::kRandMax);
    return index > count - 1 ? count - 1 : int32_t(index);
}

namespace {
namespace transport_launch {

// Used twice: as the size an army is cut down to in FormStacks, and in Load as the number of
// divisions after which a landing takes no further army.
constexpr int32_t kStack = 3;
constexpr int32_t kMostLandings = 5;

int32_t Divisions(const CUnit* unit) { return unit->divisions.GetCount(); }

// A fleet at sea does not count as worn here, whatever its losses; in port the mean loss must be
// above 33, so exactly 33 still passes.
bool IsWornInPort(const CUnit* fleet)
{
    const CProvince* p = fleet->GetProvince();
    return p && p->IsLand() && fleet->GetMeanStrengthLoss() > 33.0;
}

// Falls back to an empty string for an unknown or unnamed province, so the log's %s gets a valid
// pointer.
const char* NameOf(int32_t provinceId)
{
    const CProvince* p = ProvinceAt(provinceId);
    const char* name = p ? p->GetName() : nullptr;
    return name ? name : "";
}

/** The army still serves the minister: the launch's own orders may have handed it on. */
bool StillCargo(const AITransportMinister& m, const CLandUnit* army, const CObjectId& id)
{
    // The pointer is compared before anything is read through it, so an army that has since been
    // destroyed is not touched. The id then tells the army apart from a new one placed at the same
    // address.
    for (const CLinkedListNode<CUnit*>* n = m.cargo_armies.head; n; n = n->next)
        if (!n->removed && n->value == army && n->value->GetId() == id)
            return true;
    return false;
}

// Gives null for a null id, an id that finds nothing, or an object that is not a land unit, so
// callers need a single test.
CLandUnit* LandUnitById(const CObjectId& id)
{
    CDynamicReceiver* found = id.IsNull() ? nullptr : FindDynamicObject(id);
    CUnit* unit = found ? dynamic_cast<CUnit*>(found) : nullptr;
    return unit ? unit->AsLandUnit() : nullptr;
}

/** The mean of the divisions' amphibious modifier, the one the land battle applies to a landing,
 *  negated: the armies that land best sort first. */
float LandingKey(const CLandUnit* army)
{
    // Modifiers of 0.2 and -0.1 have a mean of 0.05 and give the key -0.05, which sorts ahead of
    // an army with no bonus.
    float sum = 0.0f;
    int32_t count = 0;
    for (const CLinkedListNode<CDivision*>* n = army->divisions.head; n; n = n->next)
        if (!n->removed && n->value) {
            sum += n->value->combat_modifiers[kAmphibiousColumn];
            ++count;
        }
    // An army without divisions gets the neutral key 0, which also avoids dividing by zero.
    return count > 0 ? -sum / float(count) : 0.0f;
}

// The id is stored beside the pointer because the launch's orders can remove an army from the
// minister. StillCargo needs both before the pointer may be used again.
struct OrderEntry {
    float key;
    CLandUnit* army;
    CObjectId id;
};

// One object serves one launch. Its steps pass their results on through the fields at the bottom,
// so they work only in the order Run gives them. The constructor dereferences the minister's
// country, which must not be null.
class Launch {
public:
    Launch(AITransportMinister& minister, InvasionGroup& group)
        : m(minister), g(group), country(*minister.country)
    {
    }

    void Run()
    {
        // Fills `order` and `dest`. The number of landings, their scores and the loading sequence
        // depend on these, so it comes first.
        OrderArmies();
        FormStacks();
        ChooseLandings();
        Load();
        // LoadInto sets firstLanding when the first army is loaded, so a value above 0 means that
        // at least one army got a fleet.
        if (firstLanding > 0)
            Sail();
        else
            GiveUp();
    }

private:
    template <class Visit>
    void ForEachEntry(Visit&& visit)
    {
        // The check is repeated before each visit because the visitor may itself hand armies back
        // to the King.
        for (const OrderEntry& e : order)
            if (StillCargo(m, e.army, e.id))
                visit(e.army);
    }

    void OrderArmies()
    {
        // The armies are copied out first, since ReturnArmyToKing removes entries from
        // cargo_armies during the loop that follows.
        std::vector<std::pair<CUnit*, CObjectId>> armies;
        for (const CLinkedListNode<CUnit*>* n = m.cargo_armies.head; n; n = n->next)
            if (!n->removed && n->value && n->value->IsLandUnit())
                armies.emplace_back(n->value, n->value->GetId());
        for (const auto& [unit, id] : armies) {
            CLandUnit* army = unit->AsLandUnit();
            // The staging province is what ties an army to this group; armies of other groups or
            // without a staging province are passed over.
            if (!StillCargo(m, army, id) || army->stagingProvince != g.stagingProvince)
                continue;
            // An army still on its way to the port misses the launch and goes back to the King
            // instead of being waited for.
            if (int32_t(army->province) != g.stagingProvince) {
                m.ReturnArmyToKing(army);
                continue;
            }
            const float key = LandingKey(army);
            // Inserting at the upper bound keeps `order` sorted by rising key and leaves armies
            // with equal keys in list order.
            const auto at = std::upper_bound(order.begin(), order.end(), key,
                                             [](float k, const OrderEntry& e) { return k < e.key; });
            order.insert(at, OrderEntry{key, army, id});
            // Each accepted army overwrites this, so the launch aims at the target of the last one
            // in list order, not of the best one in `order`. It stays 0 if no army is accepted.
            dest = army->target;
        }
    }

    /** Stacks of three: the last divisions go to small armies beside it, then to new ones. The
     *  count is kept here: on a network host the moves take effect only after this call. */
    void FormStacks()
    {
        // With 8 divisions and a 2-division army beside it, one division fills the small army,
        // leaving 7. A new army then takes three and a second new one takes one, leaving 3 in the
        // original.
        ForEachEntry([&](CLandUnit* army) {
            // The divisions are copied because sending one may change the army's own list. They
            // are then given away from the back, with `left` marking how many remain.
            std::vector<CDivision*> divisions;
            for (const CLinkedListNode<CDivision*>* n = army->divisions.head; n; n = n->next)
                if (!n->removed && n->value)
                    divisions.push_back(n->value);
            size_t left = divisions.size();
            if (left <= size_t(kStack))
                return;
            std::vector<std::pair<CUnit*, CObjectId>> others;
            for (const CLinkedListNode<CUnit*>* n = m.cargo_armies.head; n; n = n->next)
                if (!n->removed && n->value && n->value != army && n->value->IsLandUnit())
                    others.emplace_back(n->value, n->value->GetId());
            for (const auto& [unit, id] : others) {
                CLandUnit* small = unit->AsLandUnit();
                if (left <= size_t(kStack))
                    break;
                // Divisions are handed over only within one province and under one controller.
                if (!StillCargo(m, small, id) || small->province != army->province ||
                    small->GetController() != army->GetController())
                    continue;
                for (int32_t size = Divisions(small); size < kStack && left > size_t(kStack); ++size)
                    country.SendAddDivisionById(divisions[--left], small);
            }
            while (left > size_t(kStack)) {
                // If no army can be created the surplus stays where it is, and this army remains
                // larger than three.
                const CObjectId id = m.CreateArmy(int32_t(army->province), army->GetController());
                if (id.IsNull())
                    return;
                // The new stack gets the same staging port, target and invasion flag as its
                // parent. It is not added to `order`, so Load and Sail do not handle it in this
                // launch.
                if (CLandUnit* stack = LandUnitById(id))
                    AITransportMinister::SetTransportFields(stack, army->stagingProvince, army->target,
                                                            army->invasion);
                for (int32_t size = 0; size < kStack && left > size_t(kStack); ++size)
                    country.SendAddDivision(id, divisions[--left]);
            }
        });
    }

    // Asks for the passage on behalf of the minister's country; an unknown starting province
    // counts as closed.
    bool Passage(int32_t from, int32_t to) const
    {
        const CProvince* p = ProvinceAt(from);
        return p && p->IsSeaPassageOpen(&country, to);
    }

    // Adds a bonus for position and subtracts half the combat value of the defenders. A defended
    // target with a total combat value of 240 scores 100 - 120 = -20, so an empty neighbour at 50
    // is preferred.
    float Score(const CProvince* q) const
    {
        const int32_t id = int32_t(q->identifier);
        float score = 0.0f;
        if (id == dest) {
            score = 100.0f;
        } else if (q->HasNeighbour(dest)) {
            score = 50.0f;
        } else {
            // The bonus for lying next to an earlier choice depends on `landings`, so a province's
            // score can rise from one round to the next.
            for (int32_t chosen : landings)
                if (q->HasNeighbour(chosen)) {
                    score = 25.0f;
                    break;
                }
        }
        // Without land divisions there is nothing to subtract, and the unit walk is skipped.
        if (q->units.CountLandDivisions(false) < 1)
            return score;
        // Every defender counts, the country's own included.
        for (const CLinkedListNode<CUnit*>* n = q->units.head; n; n = n->next) {
            const CUnit* u = n->removed ? nullptr : n->value;
            if (!u || !u->IsLandUnit())
                continue;
            for (const CLinkedListNode<CDivision*>* d = u->divisions.head; d; d = d->next)
                if (!d->removed && d->value)
                    score -= 0.5f * d->value->GetCombatValue(false, false, q->identifier, false);
        }
        return score;
    }

    void ChooseLandings()
    {
        // There is no use for more landings than armies, and five is the ceiling.
        const size_t wanted = std::min(order.size(), size_t(kMostLandings));
        const CProvince* d = ProvinceAt(dest);
        // Candidates come from the target's own graph node, so the landings stay in one area.
        // Without a node none is chosen, nothing is loaded and the launch is given up.
        const CGraphNode* node = d ? d->graph_node : nullptr;
        const int32_t stagingSea = AITransportMinister::PortSeaZoneOf(g.stagingProvince);
        // A greedy choice: every round takes the best remaining province and scores the others
        // afresh, because the last pick may have brought its neighbours a bonus.
        while (node && landings.size() < wanted) {
            const CProvince* best = nullptr;
            float bestScore = -100000.0f;
            for (const CLinkedListNode<CProvince*>* n = node->provinces.head; n; n = n->next) {
                const CProvince* q = n->removed ? nullptr : n->value;
                // A landing needs a coast and a beach value of at least 1.
                if (!q || !q->coastal || q->beach < 1)
                    continue;
                const int32_t id = int32_t(q->identifier);
                const int32_t sea = AITransportMinister::PortSeaZoneOf(id);
                // Skipping those already chosen is what moves each round on to a new province. The
                // rest must have a port sea zone, a target value that is not negative and an open
                // passage to the staging port's waters.
                if (std::find(landings.begin(), landings.end(), id) != landings.end() || sea <= 0 ||
                    country.ai_prefs.invasion.GetTargetValue(id) < 0 || !Passage(sea, stagingSea))
                    continue;
                const float score = Score(q);
                // The comparison is strict, so among equal scores the first in the node's list
                // wins.
                if (score > bestScore) {
                    best = q;
                    bestScore = score;
                }
            }
            // Fewer landings than wanted is acceptable; the launch goes on with those found.
            if (!best)
                return;
            landings.push_back(int32_t(best->identifier));
        }
    }

    /** The first inland province next to the landing held by the landing's controller. */
    void FindFollowUp(const CProvince* landing)
    {
        for (const CNeighbourRecord& r : landing->neighbours) {
            const CProvince* p = r.kind == kConnectionImpassable ? nullptr : NeighbourOf(r);
            // Inland here means having no port sea zone. The shared controller means the airdrop
            // falls behind the same defender the landing faces.
            if (p && p->identifier != 0 && p->controller && p->IsLand() && p->sea_zone <= 0 &&
                p->controller == landing->controller) {
                followUp = int32_t(p->identifier);
                return;
            }
        }
    }

    /** A fleet in the army's port with transports for it, its surplus split off first. */
    CNavalUnit* FleetFor(const CLandUnit* army)
    {
        // Copied first because SplitTransports can change shipping_fleets while the candidates are
        // being tried.
        std::vector<std::pair<CUnit*, CObjectId>> fleets;
        for (const CLinkedListNode<CUnit*>* n = m.shipping_fleets.head; n; n = n->next)
            if (!n->removed && n->value && n->value->IsNavalUnit())
                fleets.emplace_back(n->value, n->value->GetId());
        for (const auto& [unit, id] : fleets) {
            bool listed = false;
            // The fleet's id is read only after its pointer has been found in the list, so a fleet
            // merged away meanwhile is not dereferenced.
            for (const CLinkedListNode<CUnit*>* n = m.shipping_fleets.head; n && !listed; n = n->next)
                listed = !n->removed && n->value == unit && unit->GetId() == id;
            CNavalUnit* fleet = listed ? unit->AsNavalUnit() : nullptr;
            // The fleet must be in the army's own province, idle, empty, not badly worn and not
            // already given an army in this launch.
            if (!fleet || fleet->province != army->province || fleet->IsMoving() || fleet->HasLandUnitsAboard() ||
                IsWornInPort(fleet) || Loaded(loadedFleets, fleet))
                continue;
            const int32_t divisions = Divisions(army);
            // For an army of 3 divisions, a fleet with 7 transports splits off 4 and sails with 3.
            if (fleet->CountTransports() > divisions)
                m.SplitTransports(fleet, fleet->CountTransports() - divisions);
            // The count is read again after the split. A fleet with too few transports is passed
            // over, since an army is not divided between fleets.
            if (fleet->CountTransports() >= divisions)
                return fleet;
        }
        return nullptr;
    }

    /** Loaded in this launch: on a network host the army goes aboard only after this call. */
    static bool Loaded(const std::vector<CObjectId>& ids, const CUnit* unit)
    {
        return std::find(ids.begin(), ids.end(), unit->GetId()) != ids.end();
    }

    // Both tests are needed: the carrying fleet shows earlier loading, the id list shows loading
    // ordered in this launch that may not have taken effect.
    bool IsAboard(const CLandUnit* army) const { return army->GetCarryingFleet() || Loaded(loadedArmies, army); }

    void LoadInto(CLandUnit* army, CNavalUnit* fleet, int32_t landing)
    {
        country.SendLoadOnShipInto(fleet, army);
        loadedArmies.push_back(army->GetId());
        loadedFleets.push_back(fleet->GetId());
        // With the staging province set to 0, GetNextLeg returns the landing as the army's next
        // stop.
        AITransportMinister::SetTransportFields(army, 0, landing, 1);
        // The first landing to receive an army becomes the target of the bombardment and the
        // fallback for the airdrop.
        if (firstLanding == 0)
            firstLanding = landing;
        // Each landing is entered once, so the draw in Sail does not favour one that took several
        // armies.
        if (std::find(used.begin(), used.end(), landing) == used.end())
            used.push_back(landing);
        if (!m.invasion_provinces.Contains(landing) && m.HasEnemyArmyIn(landing))
            m.invasion_provinces.AddTail(landing);
        const int32_t sea = AITransportMinister::PortSeaZoneOf(landing);
        // Measured before the fleet is sent, and kept once it is nonzero, so the airdrop is timed
        // by an early fleet rather than the slowest.
        if (sailingHours == 0)
            sailingHours = UnitServer::GetMoveTime(fleet, fleet->province, uint32_t(sea));
        // The fleet goes to the sea zone off the landing; putting the army ashore is left to the
        // transport pass.
        m.SendFleetTo(fleet, sea);
    }

    void Load()
    {
        for (int32_t landing : landings) {
            const CProvince* p = ProvinceAt(landing);
            // The landings are walked best first, and the search stops at the first one that has a
            // suitable inland neighbour.
            if (followUp == 0 && p)
                FindFollowUp(p);
            int32_t loaded = 0;
            for (const OrderEntry& e : order) {
                // Tested before an army is added, so a landing can receive more than three
                // divisions: after an army of 2, an army of 3 brings it to 5.
                if (loaded >= kStack)
                    break;
                CLandUnit* army = e.army;
                // Armies with a headquarters division or already carried by an air unit are not
                // put aboard.
                if (!StillCargo(m, army, e.id) || IsAboard(army) || army->HasHQDivision() ||
                    army->GetCarryingAirUnit())
                    continue;
                if (CNavalUnit* fleet = FleetFor(army)) {
                    const int32_t divisions = Divisions(army);
                    LoadInto(army, fleet, landing);
                    loaded += divisions;
                }
            }
        }
    }

    void Sail()
    {
        CAIKing* king = KingOf(&m);
        if (CAIAirCommander* air = king ? king->GetAirCommander() : nullptr) {
            CGameDate wished = Today();
            // The drop is wished for two hours after the calculated sailing time.
            wished.AddHours(sailingHours + 2);
            air->AddAirdropRequest(uint32_t(followUp >= 1 ? followUp : firstLanding), wished);
        }
        // The escort is used only while the minister still lists it.
        if (CNavalUnit* escort = g.escortFleet; escort && m.escort_fleets.Contains(escort)) {
            CMission::Cancel(escort);
            CGameDate end = Today();
            end.AddDays(8);
            CMission::Order(escort, MISSION_SHORE_BOMBARDMENT, firstLanding, 0.2f, 1, 1, Today(), end, 1, -1, 0, 1,
                            0, -1.0f, 1);
        }
        // Those that found no room sail with a later trip, to one of the landings used.
        ForEachEntry([&](CLandUnit* army) {
            if (IsAboard(army))
                return;
            // `used` cannot be empty here: Sail runs only after LoadInto has set firstLanding, and
            // LoadInto adds that landing to `used`.
            const int32_t i = PickLandingIndex(plat::Random(), int32_t(used.size()));
            // Clearing the staging province keeps the army out of later invasion groups, so it
            // travels as a single army that waits in port for transports.
            AITransportMinister::SetTransportFields(army, 0, used[size_t(i)], 1);
        });
    }

    // Reached when no army was loaded in this launch, so the armies skipped here were already
    // aboard a fleet beforehand.
    void GiveUp()
    {
        ForEachEntry([&](CLandUnit* army) {
            if (!IsAboard(army))
                m.ReturnArmyToKing(army);
        });
        WriteInvasionLog("%s aborting launchinvasion from %s", country.GetName(), NameOf(g.stagingProvince));
    }

    AITransportMinister& m;
    InvasionGroup& g;
    CCountry& country;
    std::vector<OrderEntry> order;
    std::vector<int32_t> landings;
    // The landings that actually received an army, a subset of `landings`.
    std::vector<int32_t> used;
    std::vector<CObjectId> loadedArmies;
    std::vector<CObjectId> loadedFleets;
    int32_t dest = 0;
    int32_t firstLanding = 0;
    // Stays 0 when no landing has a suitable inland neighbour; Sail then drops on the first
    // landing.
    int32_t followUp = 0;
    int32_t sailingHours = 0;
};

}  // namespace transport_launch
}  // namespace

void AITransportMinister::LaunchInvasion(InvasionGroup& group)
{
    // Launch binds a reference to the country in its constructor, so the check has to come before
    // it.
    if (!country)
        return;
    transport_launch::Launch(*this, group).Run();
}
