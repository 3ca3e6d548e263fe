// Drawing a unit's supplies, from the national stock when the province reaches the capital, else
// from the pool of its supply entry; and the days a strategic redeployment takes.
#include <algorithm>
#include <cmath>

#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/ProvinceDistance.h"
#include "database/MiscConstants.h"
#include "engine/GameTimer.h"
#include "map/GraphComponent.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "scenario/GameSession.h"
#include "units/Unit.h"

namespace {

// Returned when the computed time is not finite or its magnitude passes 2.0e9, so the rounding to
// int32_t is not given a value it cannot hold. This return comes before the cap for computer-led
// countries, so they can receive it too.
constexpr int32_t kUncomputableDays = 100000;

// Ids of zero or below are turned away before the cast to unsigned. The result can be null, so
// each caller has to test it.
CProvince* ProvinceById(int32_t id)
{
    return id > 0 && IsProvinceIdInMap(id) ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
}

// A draw that leaves both values above every supply check's mark (0 and 0.01) turns no answer.
void CountThresholdDraw(float before, float after)
{
    // DrawSuppliesKept stores this counter beside a route it finds. A stock going from 5.0 to 4.9
    // leaves the counter alone, 0.02 to 0.005 raises it, and an unchanged value does not.
    if (before != after && !(before > 0.01f && after > 0.01f))
        ++CCountry::supplyThresholdDraws;
}

// Where the draws of p go: reads only, and none of what a draw on a stock changes. Both halves are
// inlined: the units' hour draws one by one, as often as it has divisions.
[[gnu::always_inline]] inline CCountry::SupplyRoute FindSupplyRoute(const CCountry& x, const CProvince* p)
{
    CCountry::SupplyRoute route;
    // Every early return below that leaves the kind alone therefore means the national stock pays.
    route.kind = CCountry::SupplyRoute::kOwnStock;
    if (p->IsWater() || !p->graph_node)
        return route;
    route.entryAsked = true;
    route.entryId = p->GetSupplyEntryProvince(&x);
    CProvince* e = ProvinceById(route.entryId);
    route.entry = e;
    // An entry without a controller has nobody to supply from. DrawAlong answers false for this
    // kind, with nothing booked and nothing taken.
    if (!e || !e->controller) {
        route.kind = CCountry::SupplyRoute::kNoEntry;
        return route;
    }
    const CGraphNode* capitalNode = x.GetCapitalGraphNode();
    if (e->graph_node && e->graph_node == capitalNode)
        return route;
    // An entry outside the capital's own node still leads to the national stock when entry,
    // province and capital share one component. A null land node ends the search at once, and the
    // entry's pool or a foreign stock is used instead.
    if (e != p && e->graph_node && capitalNode) {
        const CProvince* cap = x.GetCapitalProvince();
        CLandGraphNode* a = e->graph_node->AsLandNode();
        CLandGraphNode* b = p->graph_node->AsLandNode();
        CLandGraphNode* c = cap && cap->graph_node ? cap->graph_node->AsLandNode() : nullptr;
        // A land node is in the component whose list holds it, and in no other.
        for (const CLinkedListNode<CGraphComponent*>* n = x.graph_components.head; n && a && b && c; n = n->next)
            if (a->component == n->value && b->component == n->value && c->component == n->value)
                return route;
    }
    const CCountry* holder = e->controller;
    // Stays null when x does not control p, and DrawAlong then books the need at the entry alone.
    route.local = p->controller == &x ? ProvinceById(p->GetLocalSupplyEntry()) : nullptr;
    // If the entry is the effective capital of another country, that country's national stock
    // pays. In the remaining cases the pool of the entry province does.
    route.kind = holder != &x && holder->GetEffectiveCapitalId() == static_cast<int32_t>(e->identifier)
                     ? CCountry::SupplyRoute::kForeignStock
                     : CCountry::SupplyRoute::kEntryPool;
    return route;
}

// The draw once its route is found.
[[gnu::always_inline]] inline bool DrawAlong(CCountry& x, const CCountry::SupplyRoute& route, float dailyAmount, bool apply)
{
    // One hour's share, a twenty-fourth of the day: a daily amount of 24 draws 1.0 per call.
    const float h = dailyAmount * 0.041666668f;
    const CGameDate* now = GetCurrentGameDate();
    // The need is booked as the full daily amount, so it is recorded at hour 23 or under the start
    // flag. Booking it with each hourly draw would count it 24 times a day.
    const bool record = (now && now->hour == 23) || (GameSession && GameSession->startFlag);
    const bool book = apply && record;
    CProvince* e = route.entry;
    CProvince* local = route.local;
    switch (route.kind) {
    case CCountry::SupplyRoute::kOwnStock: {
        if (book)
            if (CProvince* cap = x.GetCapitalProvince())
                cap->supplies_need += dailyAmount;
        // Judged before the draw, because the subtraction below changes the stock. The own stock
        // is charged, and the expense recorded, even when this is false.
        const bool enough = x.GetStockpile(kResourceSupplies) >= h;
        if (apply) {
            x.daily_expense[9] += h;
            const float before = x.GetStockpile(kResourceSupplies);
            x.AddSupplies(-h);
            CountThresholdDraw(before, x.GetStockpile(kResourceSupplies));
        }
        return enough;
    }
    case CCountry::SupplyRoute::kForeignStock: {
        CCountry* c = e->controller;
        if (book) {
            e->supplies_need += dailyAmount;
            if (local)
                local->supplies_need += dailyAmount;
        }
        const bool enough = c->GetStockpile(kResourceSupplies) >= h;
        // Unlike the own stock, a foreign one is left untouched unless it covers the whole hour.
        if (apply && enough) {
            const float before = c->GetStockpile(kResourceSupplies);
            c->AddSupplies(-h);
            CountThresholdDraw(before, c->GetStockpile(kResourceSupplies));
        }
        return enough;
    }
    case CCountry::SupplyRoute::kEntryPool:
        if (book) {
            // The local entry gets its own booking only when another country controls the supply
            // entry.
            if (e->controller != &x && local)
                local->supplies_need += dailyAmount;
            e->supplies_need += dailyAmount;
        }
        // A pool of exactly h still passes. With h at 0.5, a pool of 0.3 falls to 0 and the answer
        // is false.
        if (e->supply_pool < h) {
            // Even a look without taking empties a pool too short for the hour.
            CountThresholdDraw(e->supply_pool, 0.0f);
            e->supply_pool = 0.0f;
            return false;
        }
        if (apply) {
            const float before = e->supply_pool;
            e->AddSupplyPool(-h);
            CountThresholdDraw(before, e->supply_pool);
        }
        return true;
    case CCountry::SupplyRoute::kNoEntry:
    case CCountry::SupplyRoute::kNone: break;
    }
    return false;
}

}  // namespace

bool CCountry::DrawSupplies(float dailyAmount, CProvince* p, bool apply)
{
    // With nothing to draw or nowhere to draw it, the unit counts as supplied. The negated
    // comparison also catches a NaN amount.
    if (!(dailyAmount > 0.0f) || !p || p->identifier == 0)
        return true;
    return DrawAlong(*this, FindSupplyRoute(*this, p), dailyAmount, apply);
}

bool CCountry::DrawSuppliesOnRoute(float dailyAmount, CProvince* p, SupplyRoute& route)
{
    if (!(dailyAmount > 0.0f) || !p || p->identifier == 0)
        return true;
    // The caller's route is reused for later draws when it leads to a national stock or to no
    // entry. An entry pool route is sought afresh each time.
    if (route.kind == SupplyRoute::kNone || route.kind == SupplyRoute::kEntryPool)
        route = FindSupplyRoute(*this, p);
    return DrawAlong(*this, route, dailyAmount, true);
}

bool CCountry::DrawSuppliesKept(float dailyAmount, CProvince* p, bool apply, CKeptSupplyRoute& kept)
{
    if (!(dailyAmount > 0.0f) || !p || p->identifier == 0)
        return true;
    if (!kept.Holds(this, p)) {
        kept.route = FindSupplyRoute(*this, p);
        kept.by = this;
        kept.at = p;
        // Stamped before the draw, so a draw that crosses a mark moves the counter past the value
        // kept here.
        kept.draws = supplyThresholdDraws;
    }
    return DrawAlong(*this, kept.route, dailyAmount, apply);
}

int32_t CCountry::GetStrategicRedeploymentTime(CUnit* unit, uint32_t targetProvince)
{
    if (!unit)
        return 0;
    const double d = GetProvinceDistance(unit->province, targetProvince);
    float n = static_cast<float>(unit->divisions.GetCount()) + static_cast<float>(transport_load);
    // Keeps the division below away from zero when there are no divisions and no load.
    if (n < 0.001f)
        n = 0.001f;
    // The share of the load that transport can carry. Capacity 10 for a load of 40 gives 0.25,
    // which makes the move four times as long; the floor of 0.05 limits the stretch to twenty
    // times.
    const float r = std::clamp(static_cast<float>(transport_capacity) / n, 0.05f, 1.0f);
    const float c0 = GameConstants.mission.value[8], c1 = GameConstants.mission.value[9];
    const double t = (c1 * d + c0) / r / mission_efficiency[3];
    if (!std::isfinite(t) || std::fabs(t) > 2.0e9)
        return kUncomputableDays;
    int32_t days = RoundHalfEven(t);
    // Computer-led is controller kind 0 on every machine alike.
    const uint32_t i = GetIndex();
    // The index is checked first because it addresses the controller table.
    const bool computer = i < static_cast<uint32_t>(kCountryTableSize) && CountryControllerKind[i] == kControllerComputer;
    const int32_t cap = GameConstants.ai.integer[25];
    // A cap of zero or below means no cap, and the cap can only shorten the time.
    if (computer && cap > 0)
        days = std::min(days, cap);
    return days;
}
