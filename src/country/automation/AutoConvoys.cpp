// The country's convoy tasks: supply convoys out to its overseas parts, resource convoys home
// from them and from its puppets, cancelling convoys that no longer make sense, and sharing the
// pool ships out among the convoys. Each only posts requests; the handlers change the convoys.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "core/ObjectRegistry.h"
#include "country/automation/AutomationOptions.h"
#include "country/Country.h"
#include "scenario/GameSession.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/MiscConstants.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/Convoy.h"
#include "map/GraphComponent.h"
#include "map/GraphNode.h"
#include "map/Province.h"

namespace {

// Under this model a part is overseas when its land component is not the capital's.
bool AcComponentModel() { return GameConstants.economy.on[84] != 0; }
// The home-port search may use nodes of the capital's component held by friends.
bool AcWidePortSearch() { return GameConstants.economy.on2[84] != 0; }
// With this rule, stocks lying in provinces justify a resource convoy, and supplies count as
// cargo.
bool AcStockRule() { return GameConstants.economy.on[85] != 0; }
// A part reached through a coastal entry of the country's own needs no convoy.
bool AcEntryRule() { return GameConstants.mod.on[6] != 0; }

// The stock a province keeps back before the rest counts as worth shipping: its need times two
// factors, capped by a fixed amount.
float AcReserve(float need)
{
    return std::min(need * GameConstants.economy.value[85] * GameConstants.economy.value[59],
                    GameConstants.economy.value[58]);
}

// Converts to a whole number with saturation, because casting a float outside the int32_t range is
// undefined behaviour.
int32_t AcTruncate(float value)
{
    // Written as a negated comparison so that NaN lands here too and becomes 0.
    if (!(value > -2147483648.0f))
        return value != value ? 0 : INT32_MIN;
    if (value >= 2147483647.0f)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

// Null for a null node, or for one that is not a land node, so callers can compare the results
// without checking first.
CGraphComponent* AcComponentOf(CGraphNode* node)
{
    CLandGraphNode* land = node ? node->AsLandNode() : nullptr;
    return land ? land->component : nullptr;
}

CGraphNode* AcNodeOf(int32_t provinceId)
{
    const CProvince* p = ProvinceAt(provinceId);
    return p ? p->graph_node : nullptr;
}

// Without the component model, every node other than the capital's counts as overseas, even one on
// the same land mass.
bool AcOverseas(const CCountry* country, CGraphNode* node)
{
    CGraphNode* capital = country->GetCapitalGraphNode();
    if (AcComponentModel())
        return AcComponentOf(node) != AcComponentOf(capital);
    return node != capital;
}

/** The province a province's goods gather at on its node. */
CProvince* AcNodePort(const CProvince* p) { return p ? ProvinceAt(p->GetLocalSupplyEntry()) : nullptr; }

// A missing province or one without a controller counts as unfriendly, which makes the cancelling
// passes drop convoys with a lost end.
bool AcFriendlyController(const CProvince* p, uint32_t countryId)
{
    return p && p->controller && p->controller->IsFriendly(countryId);
}

/** e is the country's own coastal entry; -1 and ids off the map give null. */
CProvince* AcOwnCoastalEntry(const CCountry* country, int32_t entry)
{
    CProvince* e = entry > 0 ? ProvinceAt(entry) : nullptr;
    return e && e->coastal && e->controller == country ? e : nullptr;
}

// True when the province is its own supply entry for the country, so goods are not passed on to
// another entry.
bool AcIsOwnEntry(const CCountry* country, const CProvince* e)
{
    return e->GetSupplyEntryProvince(country) == static_cast<int32_t>(e->identifier);
}

/** The country's home port for goods to or from the port; 0 when none. */
int32_t AcHomePort(CCountry* country, const CProvince* port)
{
    CGraphNode* capital = country->GetCapitalGraphNode();
    if (!capital || !port)
        return 0;
    // The simpler model leaves the search to the capital's node; the rest of this function is for
    // the component model.
    if (!AcComponentModel())
        return capital->FindNearestPort(country, static_cast<int32_t>(port->identifier));
    CGraphComponent* home = AcComponentOf(capital);
    if (!home)
        return 0;
    int32_t answer = 0;
    int32_t best = INT32_MAX;
    const bool wide = AcWidePortSearch();
    for (CLinkedListNode<CLandGraphNode*>* m = home->head; m; m = m->next) {
        // Unless the wide search is on, just the nodes the country itself controls may offer a
        // home port.
        if (!wide && m->value->GetController() != country)
            continue;
        for (CLinkedListNode<CProvince*>* n = m->value->provinces.head; n; n = n->next) {
            const CProvince* p = n->value;
            const CProvince* zone = p->port_units ? ProvinceAt(p->sea_zone) : nullptr;
            // A port qualifies only if the country can pass by sea from its sea zone to the zone
            // of the far port.
            if (!zone || !zone->IsSeaPassageOpen(country, port->sea_zone))
                continue;
            // Distances are compared as whole numbers and a later port must be strictly nearer, so
            // 120.2 and 120.9 tie and the first one met is kept.
            const int32_t d = AcTruncate(port->GetNavalDistance(static_cast<int32_t>(p->identifier)));
            if (d < best) {
                best = d;
                answer = static_cast<int32_t>(p->identifier);
            }
        }
    }
    return answer;
}

// Matches by node, not by province, so one outbound convoy to any province of the node stops a
// second from being requested.
bool AcHasOwnSupplyConvoyTo(const CCountry* country, const CGraphNode* node)
{
    for (const CLinkedListNode<CConvoy*>* c = country->convoys.head; c; c = c->next)
        if (AcNodeOf(c->value->end_province) == node && c->value->IsOutbound())
            return true;
    return false;
}

// A convoy that is not outbound is taken as a resource convoy; the same split is used throughout
// these tasks.
bool AcIsResourceConvoyFrom(const CConvoy* convoy, const CGraphNode* node)
{
    return AcNodeOf(convoy->start_province) == node && !convoy->IsOutbound();
}

bool AcHasOwnResourceConvoyFrom(const CCountry* country, const CGraphNode* node)
{
    for (const CLinkedListNode<CConvoy*>* c = country->convoys.head; c; c = c->next)
        if (AcIsResourceConvoyFrom(c->value, node))
            return true;
    return false;
}

// Looks through the convoys of every country, so goods already fetched by someone else are not
// claimed twice.
bool AcAnyResourceConvoyFrom(const CGraphNode* node)
{
    for (CCountry* owner : CountryTable)
        if (owner && AcHasOwnResourceConvoyFrom(owner, node))
            return true;
    return false;
}

// The request is sent by the convoy's own country, which need not be the one running the task; a
// convoy without a country is skipped.
void AcPostShips(uint16_t type, const CConvoy* convoy, int64_t count)
{
    if (convoy->country)
        convoy->country->SendConvoyShips(type, convoy->GetId(), count);
}

void AcPostCancel(const CConvoy* convoy)
{
    if (convoy->country)
        convoy->country->SendConvoyCancel(convoy->GetId());
}

// Days as the loss rules count them: 30 to a month, 12 months to a year.
int32_t AcDayNumber(const CGameDate& d) { return (int32_t(d.year) * 12 + d.month) * 30 + d.day; }

int32_t AcDaysSinceLosses(const CConvoy* convoy)
{
    // A convoy that never lost ships was hit long ago.
    if (convoy->last_attack.year <= 0)
        return INT32_MAX;
    const CGameDate* now = GetCurrentGameDate();
    // The 30-day month keeps this to plain subtraction: from day 20 of month 2 to day 5 of month 3
    // is 95 - 80 = 15 days. Without a current date the result is negative, which reads as a recent
    // loss.
    return (now ? AcDayNumber(*now) : 0) - AcDayNumber(convoy->last_attack);
}

/** Adds the node's province values to count, stopping once it is no longer 0. */
void AcAddProvinceValues(const CGraphNode* node, float& count)
{
    // The count serves as a yes or no answer: callers test it against zero, so the walk can stop
    // at the first province with something to ship.
    for (const CLinkedListNode<CProvince*>* n = node->provinces.head; n && count == 0.0f; n = n->next) {
        const CProvince* p = n->value;
        const CTradeOffer& r = p->resource_record;
        count += p->base_oil + p->base_rare_materials + p->base_energy + p->base_metal + r.supplies + r.oil +
                 r.energy + r.rare_materials + r.metal;
        // A province that produces nothing still counts under the stock rule if it holds supplies
        // and either its supplies or its oil exceed the reserve.
        if (count == 0.0f && AcStockRule() && p->supply_pool > 0.0f &&
            (p->supply_pool > AcReserve(p->supplies_need) || p->oil_pool > AcReserve(p->oil_need)))
            count = 1.0f;
    }
}

// Supplies count only under the stock rule, in step with AcAddProvinceValues, so that a convoy
// requested for a stock is not then judged empty.
bool AcHasCargo(const CConvoy* convoy)
{
    const CTradeOffer& g = convoy->cargo;
    return g.oil > 0.0f || g.metal > 0.0f || g.energy > 0.0f || g.rare_materials > 0.0f ||
           (AcStockRule() && g.supplies > 0.0f);
}

// A convoy as the balancing sees it: what it holds after the requests made so far this pass
// (on a client the requests change nothing until the host answers).
struct AcShips {
    CConvoy* convoy;
    int64_t transports;
    int64_t escorts;
};

}  // namespace

// Works in two passes: the first requests a convoy to each overseas node in need, the second
// cancels outbound convoys whose reason is gone. The tests of the two must stay in step, or a
// convoy would be created and cancelled in turn.
void CCountry::AutoSupplyConvoys()
{
    CGraphNode* capital = GetCapitalGraphNode();
    // A country in one piece has nowhere to send supplies, but if it still has convoys the second
    // pass must run to cancel them.
    if (!capital || (graph_nodes.GetCount() <= 1 && convoys.IsEmpty()))
        return;
    const uint32_t self = GetIndex();
    const bool entryRule = AcEntryRule();
    for (CLinkedListNode<CLandGraphNode*>* n = graph_nodes.head; n; n = n->next) {
        CLandGraphNode* node = n->value;
        if (!node->provinces.head || !AcOverseas(this, node))
            continue;
        // The first province stands for the whole node, since goods gather at one place on it.
        const CProvince* first = node->provinces.head->value;
        const CProvince* port = AcNodePort(first);
        if (!port || port->identifier == 0 || port->IsWater() || !port->port_units)
            continue;
        // If the node is supplied through another coastal entry of the country's own, a convoy to
        // this port would double that supply.
        if (entryRule) {
            const CProvince* e = AcOwnCoastalEntry(this, first->GetSupplyEntryProvince(this));
            if (e && e != port)
                continue;
        }
        if (port->supplies_need <= 0.0f && port->oil_need <= 0.0f)
            continue;
        if (AcHasOwnSupplyConvoyTo(this, node))
            continue;
        const CProvince* home = ProvinceAt(AcHomePort(this, port));
        if (home && port->coastal && home->coastal)
            SendCreateConvoy(NewDynamicId(), home->identifier, port->identifier, 0, 0, 1, self, self);
    }

    CGraphComponent* homeComponent = AcComponentOf(capital);
    for (CLinkedListNode<CConvoy*>* n = convoys.head; n; n = n->next) {
        CConvoy* convoy = n->value;
        if (!convoy->IsOutbound())
            continue;
        const CProvince* to = convoy->GetToProvince();
        const CProvince* from = convoy->GetFromProvince();
        // The tests below can only add reasons to cancel, so a convoy has to pass all of them to
        // stay.
        bool mark = !AcFriendlyController(to, self);
        const CProvince* depot = AcNodePort(to);
        // Without a gathering province, the need is read at the destination itself.
        if (!depot)
            depot = to;
        // Almost zero counts as no need, so rounding residue does not keep a convoy alive.
        if (depot->supplies_need < 0.00001f && depot->oil_need < 0.00001f) {
            mark = true;
        } else if (AcComponentModel()) {
            CGraphComponent* toComponent = AcComponentOf(to->graph_node);
            CGraphComponent* fromComponent = from ? AcComponentOf(from->graph_node) : nullptr;
            // A valid convoy starts in the capital's component and ends in a different one, and
            // the place where its goods gather must also lie outside the capital's.
            const bool across = AcComponentOf(depot->graph_node) != homeComponent && toComponent != fromComponent &&
                                fromComponent == homeComponent;
            if (!across)
                mark = true;
        } else if (depot->graph_node == capital || !from || to->graph_node == from->graph_node ||
                   from->graph_node != capital) {
            mark = true;
        }
        // The same rule as for creation: another own coastal entry serving the destination makes
        // this convoy redundant.
        if (entryRule) {
            const CProvince* e = AcOwnCoastalEntry(this, to->GetSupplyEntryProvince(this));
            if (e && e != to)
                mark = true;
        }
        if (mark)
            AcPostCancel(convoy);
    }
}

// Checks convoys of both directions for ends and partners that are still acceptable. Whether there
// is anything to carry is left to the other tasks.
void CCountry::CancelInvalidConvoys()
{
    const uint32_t self = GetIndex();
    const bool componentModel = AcComponentModel();
    for (CLinkedListNode<CConvoy*>* n = convoys.head; n; n = n->next) {
        CConvoy* convoy = n->value;
        const CProvince* to = convoy->GetToProvince();
        const CProvince* from = convoy->GetFromProvince();
        bool keep;
        if (componentModel) {
            const uint32_t owner = convoy->country ? convoy->country->GetIndex() : 0;
            const CCountry* sender = GetCountry(convoy->from_country);
            const CCountry* receiver = GetCountry(convoy->to_country);
            // The component model also requires that this country owns the convoy, that both
            // trading countries exist, that the sender is friendly to the receiver and that the
            // route is open. The null checks come before the call on sender.
            keep = convoy->country == this && AcFriendlyController(to, owner) && AcFriendlyController(from, owner) &&
                   sender && receiver && sender->IsFriendly(convoy->to_country) && !convoy->IsRouteBlocked();
        } else {
            // The simpler model looks just at who controls the two ends.
            keep = AcFriendlyController(to, self) && AcFriendlyController(from, self);
        }
        if (!keep)
            AcPostCancel(convoy);
    }
}

// Three passes: the country's own overseas nodes, then the capitals of its puppets, then
// cancelling. RequestResourceConvoy makes the final decision on whether there is anything to
// fetch.
void CCountry::AutoResourceConvoys()
{
    CGraphNode* capital = GetCapitalGraphNode();
    if (!capital || (graph_nodes.GetCount() <= 1 && convoys.IsEmpty()))
        return;
    const uint32_t self = GetIndex();
    const bool entryRule = AcEntryRule();
    const bool componentModel = AcComponentModel();

    for (CLinkedListNode<CLandGraphNode*>* n = graph_nodes.head; n; n = n->next) {
        CLandGraphNode* node = n->value;
        if (!node->provinces.head || !AcOverseas(this, node))
            continue;
        if (entryRule) {
            const CProvince* e = AcOwnCoastalEntry(this, node->provinces.head->value->GetSupplyEntryProvince(this));
            // The node is skipped when its goods leave through a working coastal entry on another
            // node. An entry that is the node's main port, or lies on the node itself, does not
            // stop the request.
            if (e && static_cast<int32_t>(e->identifier) != node->main_port && e->graph_node != node &&
                AcIsOwnEntry(this, e))
                continue;
        }
        const CProvince* port = ProvinceAt(node->main_port);
        if (!port || !port->port_units)
            continue;
        if (AcHasOwnResourceConvoyFrom(this, node))
            continue;
        RequestResourceConvoy(node, static_cast<int32_t>(self), static_cast<int32_t>(self));
    }

    CGraphComponent* homeComponent = AcComponentOf(capital);
    for (CCountry* puppet : CountryTable) {
        // Only existing countries whose master is this one are puppets here; the diplomacy pointer
        // is checked before it is used.
        if (!puppet || puppet == this || !puppet->diplomacy || puppet->diplomacy->GetMasterId() != self)
            continue;
        CGraphNode* puppetCapital = puppet->GetCapitalGraphNode();
        if (!puppetCapital)
            continue;
        CGraphComponent* puppetComponent = AcComponentOf(puppetCapital);
        // If the country holds ground in the puppet's component and the puppet's capital is
        // supplied through its own coastal entry, goods can already reach it there.
        if (entryRule && puppetComponent && puppetComponent->HasController(this)) {
            const CProvince* capitalProvince = ProvinceAt(puppet->capital);
            if (capitalProvince && AcOwnCoastalEntry(this, capitalProvince->GetSupplyEntryProvince(this)))
                continue;
        }
        // One resource convoy from the puppet's capital is enough, whoever owns it, and a puppet
        // on the same land mass as the home capital needs none.
        if (AcAnyResourceConvoyFrom(puppetCapital) || (homeComponent && puppetComponent == homeComponent))
            continue;
        // A land neighbour of the puppet's capital node controlled by this country also makes a
        // convoy unnecessary.
        bool landLink = false;
        for (CGraphEdgeList::Node* e = puppetCapital->edges.head; e; e = e->next) {
            CGraphNode* linked = e->value->target;
            if (linked->AsLandNode() && linked->GetController() == this)
                landLink = true;
            // The edge to the home capital has been tested by now, so the search can end there.
            if (linked == capital)
                break;
        }
        if (landLink)
            continue;
        // The puppet must own and still control at least one province with a port; one port is
        // enough to end the search.
        bool port = false;
        for (const CLinkedListNode<uint32_t>* o = puppet->owned_provinces.head; o && !port; o = o->next) {
            const CProvince* p = ProvinceAt(static_cast<int32_t>(o->value));
            port = p && p->controller == puppet && p->port_units;
        }
        // The puppet is the producer and this country the receiver, unlike above, where the
        // country is both.
        if (port)
            RequestResourceConvoy(puppetCapital, static_cast<int32_t>(puppet->GetIndex()), static_cast<int32_t>(self));
    }

    for (CLinkedListNode<CConvoy*>* n = convoys.head; n; n = n->next) {
        CConvoy* convoy = n->value;
        if (convoy->IsOutbound())
            continue;
        const CProvince* to = convoy->GetToProvince();
        const CProvince* from = convoy->GetFromProvince();
        // With either end missing the tests below would follow a null pointer, so the convoy is
        // cancelled at once.
        if (!to || !from) {
            AcPostCancel(convoy);
            continue;
        }
        bool mark = !AcFriendlyController(to, self) || !AcFriendlyController(from, self) ||
                    to->graph_node == from->graph_node;
        // A convoy has to load where its node's goods gather. If that place is not coastal, the
        // node's main port is the only accepted start, matching the choice made in
        // RequestResourceConvoy.
        const CProvince* loading = AcNodePort(from);
        if (loading && loading->coastal)
            mark = mark || loading != from;
        else
            mark = mark || !from->graph_node || static_cast<int32_t>(from->identifier) != from->graph_node->main_port;
        if (componentModel && AcComponentOf(to->graph_node) == AcComponentOf(from->graph_node))
            mark = true;
        if (entryRule) {
            const CProvince* e = AcOwnCoastalEntry(this, from->GetSupplyEntryProvince(this));
            // A different own entry that keeps its goods takes over the loading, so the convoy
            // from the old port is given up.
            if (e && e != from && AcIsOwnEntry(this, e))
                mark = true;
        }
        if (mark)
            AcPostCancel(convoy);
    }
}

// Checks first that the producer has something to ship, then picks the loading port and the
// receiver's home port. When any of these is missing it returns without a request.
void CCountry::RequestResourceConvoy(CGraphNode* node, int32_t producerId, int32_t receiverId)
{
    // Negative ids are refused here, before the conversion to unsigned would turn them into huge
    // country numbers.
    if (!node || !node->provinces.head || producerId < 0 || receiverId < 0)
        return;
    CCountry* producer = GetCountry(static_cast<uint32_t>(producerId));
    CCountry* receiver = GetCountry(static_cast<uint32_t>(receiverId));
    if (!receiver)
        return;
    float count = 0.0f;
    bool walked = false;
    if (AcComponentModel() && producer) {
        const int32_t entry = node->provinces.head->value->GetSupplyEntryProvince(producer);
        const CProvince* e = entry > 0 ? ProvinceAt(entry) : nullptr;
        CGraphComponent* component = AcComponentOf(node);
        // When the producer's goods flow through its own entry, the whole component feeds the
        // port, so every node of the producer there is examined and not just this one.
        if (e && e->controller == producer && AcIsOwnEntry(producer, e) && component) {
            walked = true;
            CGraphNode* producerCapital = producer->GetCapitalGraphNode();
            for (CLinkedListNode<CLandGraphNode*>* m = component->head; m && count == 0.0f; m = m->next) {
                if (m->value->GetController() != producer)
                    continue;
                // For a foreign receiver, the producer's capital is reason enough for a convoy,
                // even if its provinces yield nothing.
                if (producer != receiver && m->value == producerCapital)
                    count = 1.0f;
                AcAddProvinceValues(m->value, count);
            }
        }
    }
    // Without a shared entry only the goods on this node can reach the port.
    if (!walked)
        AcAddProvinceValues(node, count);
    if (count == 0.0f)
        return;

    const CProvince* port = ProvinceAt(node->main_port);
    if (!port)
        return;
    const CProvince* loading = AcNodePort(port);
    // Goods are loaded where they gather if ships can reach it, otherwise at the main port itself,
    // which must then be coastal.
    if (!loading || !loading->coastal)
        loading = port;
    if (!loading->coastal)
        return;
    const CProvince* home = ProvinceAt(AcHomePort(receiver, loading));
    if (home && home->coastal)
        SendCreateConvoy(NewDynamicId(), loading->identifier, home->identifier, 0, 0, 0,
                         static_cast<uint32_t>(producerId), static_cast<uint32_t>(receiverId));
}

// Sorts the convoys into idle, priority and low, takes ships back from those that can spare them,
// hands transports out again and finally spreads the escorts. Requests have no effect on the
// convoys during the pass, so local counts track what each one will hold; skipping them would
// spend the same ships twice.
void CCountry::BalanceConvoyShips()
{
    // Only the machine that runs the country asks for its ships: the host for a computer country,
    // the player's own machine for the player's.
    if (!IsLocalHuman() && !(IsAI() && IsHost()))
        return;
    convoy_transport_need = 0;
    int64_t transportNeed = 0;
    // Pools are fractional, and only whole ships can be handed out.
    int64_t freeTransports = AcTruncate(transport_pool);
    int64_t freeEscorts = AcTruncate(escort_pool);
    // Counts the escorts in the pool and on every convoy, as the ratio further down divides the
    // whole stock.
    int64_t totalEscorts = freeEscorts;
    for (const CLinkedListNode<CConvoy*>* n = convoys.head; n; n = n->next)
        totalEscorts += n->value->escorts;

    // Empty resource convoys are cancelled only if the resource task is on and the entry rule
    // applies; otherwise they are treated as idle and lose their ships.
    const bool cancelEmpty = GetAutomationOption(kOptAutoResourceConvoys) != 0 && AcEntryRule();
    std::vector<AcShips> all, idle, priority, low;
    int64_t deficit = 0;
    int64_t escortsWanted = 0;
    for (CLinkedListNode<CConvoy*>* n = convoys.head; n; n = n->next) {
        CConvoy* convoy = n->value;
        // A route needs at least two points. The cargo and the wanted ships are refreshed first
        // because the sorting below reads them.
        if (convoy->path.GetCount() >= 2) {
            convoy->GatherCargo();
            convoy->ComputeTransportsWanted();
            convoy->ComputeEscortsWanted();
        }
        const AcShips ships{convoy, convoy->transports, convoy->escorts};
        if (convoy->path.GetCount() >= 2 && !convoy->IsOutbound() && !AcHasCargo(convoy) && cancelEmpty) {
            AcPostCancel(convoy);
            // A cancelled convoy enters none of the lists, so no ship requests are made for it in
            // this pass.
            continue;
        }
        all.push_back(ships);
        if (convoy->path.GetCount() < 2) {
            idle.push_back(ships);
        } else if (convoy->IsOutbound()) {
            if (!convoy->NeedsOil() && !convoy->NeedsSupplies()) {
                idle.push_back(ships);
                continue;
            }
            // Each outbound convoy goes to the front, so the last one met is served first.
            priority.insert(priority.begin(), ships);
            // The deficit adds up what the outbound convoys lack, and convoys with enough ships do
            // not offset it. It decides later whether low convoys are stripped.
            deficit += std::max<int64_t>(0, int64_t(convoy->transports_wanted) - convoy->transports);
            escortsWanted += convoy->escorts_wanted;
        } else if (!AcHasCargo(convoy)) {
            idle.push_back(ships);
        } else {
            // An urgency of 100 or more goes to the front with the outbound convoys, one above 1
            // joins the end of the priority list, and the rest are low.
            const float urgency = convoy->GetCargoPriority();
            if (urgency >= 100.0f)
                priority.insert(priority.begin(), ships);
            else if (urgency > 1.0f)
                priority.push_back(ships);
            else
                low.push_back(ships);
            escortsWanted += convoy->escorts_wanted;
        }
    }

    // What each convoy holds now, by list order, for the escort step.
    // Every convoy of the lists below is in `all`.
    auto held = [&all](const CConvoy* convoy) -> AcShips& {
        // The result is dereferenced unchecked, so a convoy must be added to all before it is put
        // in another list.
        return *std::find_if(all.begin(), all.end(), [convoy](const AcShips& s) { return s.convoy == convoy; });
    };
    // Every transport taken goes to the free count and reduces the deficit, so the loops can stop
    // stripping once enough has been gathered.
    auto takeTransports = [&](const CConvoy* convoy, int64_t count) {
        if (count <= 0)
            return;
        AcPostShips(_CKVEVT_REM_TRANSPORTS_, convoy, count);
        held(convoy).transports -= count;
        freeTransports += count;
        deficit -= count;
    };
    auto takeEscorts = [&](const CConvoy* convoy, int64_t count) {
        if (count <= 0)
            return;
        AcPostShips(_CKVEVT_REM_ESCORTS_, convoy, count);
        held(convoy).escorts -= count;
        freeEscorts += count;
    };

    // Idle convoys give up everything, and this has to come before the deficit is set against the
    // free ships.
    for (const AcShips& s : idle) {
        AcPostShips(_CKVEVT_REM_TRANSPORTS_, s.convoy, s.transports);
        AcPostShips(_CKVEVT_REM_ESCORTS_, s.convoy, s.escorts);
        if (s.transports > 0) {
            freeTransports += s.transports;
            held(s.convoy).transports = 0;
        }
        if (s.escorts > 0) {
            freeEscorts += s.escorts;
            held(s.convoy).escorts = 0;
        }
    }
    // From here on a positive value means that free ships do not cover the outbound convoys: 30
    // lacking, 10 in the pool and 5 from idle convoys leave 15.
    deficit -= freeTransports;

    for (const AcShips& s : low) {
        const int64_t have = held(s.convoy).transports;
        int64_t surplus = have - s.convoy->transports_wanted;
        // While ships are lacking, a low convoy gives up all of them, and so does one with too few
        // to meet its need. With a deficit of 15, convoys holding 8 and 10 bring it to 7 and then
        // -3, after which the next gives only its surplus.
        if (deficit > 0 || have < s.convoy->GetTransportNeed())
            surplus = have;
        takeTransports(s.convoy, surplus);
        // Escorts are left in place for convoys hit within the last 14 days.
        if (AcDaysSinceLosses(s.convoy) > 14)
            takeEscorts(s.convoy, held(s.convoy).escorts);
    }
    for (const AcShips& s : priority) {
        // Priority convoys are relieved of just what exceeds their wanted number; a negative
        // difference takes nothing.
        takeTransports(s.convoy, held(s.convoy).transports - s.convoy->transports_wanted);
        const int64_t have = held(s.convoy).transports;
        // Too few ships to meet the need are returned to the pool, so that the filling can
        // complete convoys in list order instead of leaving several short.
        if (have > 0 && have < s.convoy->GetTransportNeed())
            takeTransports(s.convoy, have);
    }

    // Serves the list from front to back until the free transports run out. The wanted numbers are
    // summed even for convoys that get nothing, so the recorded need is the full one.
    auto fill = [&](const std::vector<AcShips>& list) {
        for (const AcShips& s : list) {
            transportNeed += s.convoy->transports_wanted;
            const int64_t give = std::min(s.convoy->transports_wanted - held(s.convoy).transports, freeTransports);
            if (give > 0) {
                AcPostShips(_CKVEVT_ADD_TRANSPORTS_, s.convoy, give);
                held(s.convoy).transports += give;
                freeTransports -= give;
            }
        }
    };
    if (!priority.empty())
        fill(priority);
    // Low convoys come last and share what the priority list left over.
    fill(low);
    convoy_transport_need = int32_t(std::clamp<int64_t>(transportNeed, INT32_MIN, INT32_MAX));

    if (all.empty())
        return;
    // If the escorts cannot cover all wishes, each convoy's target shrinks in proportion: 30
    // escorts for 60 wanted give 0.5, so a convoy wanting 10 and holding 2 is due 3 more. The
    // limit of 1 stops a surplus from raising targets above the wish.
    const float ratio =
        escortsWanted > 0 ? std::min(1.0f, static_cast<float>(totalEscorts) / static_cast<float>(escortsWanted)) : 1.0f;
    for (AcShips& s : all) {
        // Truncation goes towards zero, so a difference of less than one ship moves nothing either
        // way.
        const int32_t n =
            AcTruncate(static_cast<float>(s.convoy->escorts_wanted) * ratio - static_cast<float>(s.escorts));
        if (n > 0) {
            // New escorts go only to convoys that lost ships within the last 100 days; the others
            // keep what they have.
            if (AcDaysSinceLosses(s.convoy) >= 100)
                continue;
            const int64_t give = std::min<int64_t>(n, freeEscorts);
            if (give > 0) {
                AcPostShips(_CKVEVT_ADD_ESCORTS_, s.convoy, give);
                s.escorts += give;
                freeEscorts -= give;
            }
        } else if (n < 0) {
            // Widening before the negation avoids overflow if n is the smallest int32_t.
            AcPostShips(_CKVEVT_REM_ESCORTS_, s.convoy, -int64_t(n));
            s.escorts += n;
            // n is negative, so this returns the ships to the free count, where convoys later in
            // the list can still receive them.
            freeEscorts -= n;
        }
    }
}
