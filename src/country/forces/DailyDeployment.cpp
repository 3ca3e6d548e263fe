// The daily pass's deployment steps: the host places the division pool, finished buildings go to
// their provinces, and production advances by the day's IC. Every change leaves as an event.
#include "core/Format.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "country/ProvinceDistance.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/GameMessages.h"
#include "engine/Scheduler.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "platform/CodePage.h"
#include "platform/Random.h"
#include "scenario/GameSession.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/Mission.h"
#include "units/Unit.h"

#include <string>
#include <vector>

namespace {

constexpr int32_t kTerrainOceanKind = 8;
constexpr int32_t kTerrainRiverKind = 9;
// Also the upper limit of the search: a province at this distance or beyond is never chosen.
constexpr double kUnreachableDistance = 999999.0;

// Gives null for 0, negative ids and ids off the map, so callers may pass stored location fields
// unchecked.
CProvince* DeploymentProvince(int32_t id)
{
    return id > 0 && IsProvinceIdInMap(id) ? GetProvince(uint32_t(id)) : nullptr;
}

// The passable province nearest to `from`: ids 1..count - 1, first of equal distances.
int32_t NearestPassableProvince(const CCountry& country, int32_t from)
{
    // 0 is no valid province here, so it doubles as the answer when nothing can be reached.
    int32_t best = 0;
    double bestDistance = kUnreachableDistance;
    for (int32_t id = 1; id < GetProvinceCount(); ++id) {
        const CProvince* p = GetProvince(uint32_t(id));
        if (!country.CanTraverseProvince(p, 0))
            continue;
        const double d = GetProvinceDistance(uint32_t(from), uint32_t(id));
        if (d < bestDistance) {
            bestDistance = d;
            best = id;
        }
    }
    return best;
}

void ReturnToForcePool(CDivision* d)
{
    // The division stays in the pool. With its target at 0, PlaceDivisionPool skips it until a new
    // target is set.
    d->redeploy_target = 0;
    d->location = 0;
    d->redeploy_id = kNullId;
    d->redeploy_leader = kNullId;
    d->redeploy_unit_name.clear();
    d->flags[kFlagCanUpgrade] = 1;
    d->flags[kFlagCanReinforce] = 1;
    d->flags[kFlagPrioritized] = 0;
}

bool UnitFitsDivision(const CUnit* u, const CDivision* d)
{
    // Only a land or air unit can refuse a division; any other kind of unit passes.
    if (u->IsLandUnit() && !d->IsLandDivision())
        return false;
    if (u->IsAirUnit() && !d->IsAirDivision())
        return false;
    return true;
}

void PostFinishedMessage(int32_t number, CCountry* country, int32_t count, const char* what, const char* where,
                         const CObjectId& target)
{
    char text[256];
    FormatText(text, sizeof text, "%d %s", count, what ? what : "");
    CGameMessages::PostSplit2WithIdTarget(number, country, text, where ? where : "", target);
}

}  // namespace

// Takes each pooled division with a target through four steps: choose a province, move an air
// division to an air base, find or create a unit, then send the division to it. A step that fails
// leaves the division in the pool, except when no province at all is left for it.
void CCountry::PlaceDivisionPool()
{
    const CGameDate now = Today();
    // The next node is read before any work, because the current one may leave the pool during the
    // pass.
    for (CLinkedListNode<CDivision*>* node = division_pool.head; node;) {
        CLinkedListNode<CDivision*>* next = node->next;
        CDivision* d = node->value;
        node = next;
        if (!d || d->redeploy_target <= 0)
            continue;
        CProvince* target = DeploymentProvince(d->redeploy_target);
        // The division waits only while its date lies ahead and the target can still be entered.
        // If the target is lost on the way, it is dealt with today, before its date.
        if (d->date.IsAfter(now) && target && CanTraverseProvince(target, 0))
            continue;

        int32_t place = 0;
        if (target && (target->controller == this || CanTraverseProvince(target, 0))) {
            place = d->redeploy_target;
        } else {
            // A division that is due tries the target's neighbours, from the last record to the
            // first, and takes the first passable land. One still under way goes back to where it
            // started, or to the passable province nearest to that.
            if (!d->date.IsAfter(now)) {
                if (target)
                    for (int32_t i = target->GetNeighbourCount() - 1; i >= 0 && place == 0; --i) {
                        const CProvince* n = DeploymentProvince(target->GetNeighbourRecord(i).id);
                        if (n && n->terrain != kTerrainOceanKind && n->terrain != kTerrainRiverKind && !n->ignored &&
                            CanTraverseProvince(n, 0))
                            place = int32_t(n->identifier);
                    }
            } else if (d->location > 0) {
                const CProvince* from = DeploymentProvince(d->location);
                if (from && CanTraverseProvince(from, 0))
                    place = d->location;
                else if (from)
                    place = NearestPassableProvince(*this, d->location);
            }
            // The capital is the last resort, and only while this country controls it. Otherwise
            // the division is taken out of the pool and destroyed.
            if (place == 0) {
                const CProvince* cap = DeploymentProvince(GetEffectiveCapitalId());
                if (cap && cap->controller == this)
                    place = int32_t(cap->identifier);
            }
            if (place == 0) {
                division_pool.Remove(d);
                delete d;
                continue;
            }
        }

        CProvince* p = GetProvince(uint32_t(place));
        // The nearest controlled air base is measured from the wanted target, not from the
        // province chosen above. The first base is accepted at any distance; with none, the
        // division goes back to waiting without a target.
        if (d->IsAirDivision() && !p->GetAirBase()) {
            int32_t base = 0;
            double bestDistance = 0.0;
            for (uint32_t id : GetAirBaseProvinces()) {
                const CProvince* b = DeploymentProvince(int32_t(id));
                if (!b || b->controller != this)
                    continue;
                const double dist = GetProvinceDistance(uint32_t(d->redeploy_target), id);
                if (base == 0 || dist < bestDistance) {
                    base = int32_t(id);
                    bestDistance = dist;
                }
            }
            if (base == 0) {
                ReturnToForcePool(d);
                continue;
            }
            p = GetProvince(uint32_t(base));
        }

        CUnit* unit = nullptr;
        // Kept so that the request can be restored below if the new unit does not exist yet.
        const CObjectId namedBefore = d->redeploy_id;
        if (!d->redeploy_id.IsNull()) {
            // There are three outcomes: a unit that fits is used; one that exists but has another
            // owner, place or kind makes the id void; an id that finds nothing is kept and given
            // to the new unit.
            auto* named = dynamic_cast<CUnit*>(FindDynamicObject(d->redeploy_id));
            if (named && named->GetOwner() == this && named->province == p->identifier && UnitFitsDivision(named, d))
                unit = named;
            else if (named)
                d->redeploy_id = kNullId;
        }
        // The search by name runs only when no id is left. It has no early exit, so the last unit
        // in the province that matches wins.
        if (!unit && d->redeploy_id.IsNull()) {
            for (CLinkedListNode<CUnit*>* u = p->units.head; u; u = u->next) {
                CUnit* c = u->value;
                if (!c || c->GetOwner() != this || !plat::Cp1252EqualNoCase(c->name, d->redeploy_unit_name))
                    continue;
                if ((d->IsLandDivision() && c->IsLandUnit()) || (d->IsAirDivision() && c->IsAirUnit()))
                    unit = c;
            }
        }
        bool made = false;
        if (!unit) {
            // A vanished unit's id is used again, so a later day finds the same unit.
            const CObjectId id = d->redeploy_id.IsNull() ? NewDynamicId() : d->redeploy_id;
            d->redeploy_id = id;
            if (d->IsAirDivision())
                SendCreateAir(id, p->identifier, d->redeploy_leader, d->redeploy_unit_name.c_str());
            else
                SendCreateArmy(id, p->identifier, d->redeploy_leader, d->redeploy_unit_name.c_str());
            unit = dynamic_cast<CUnit*>(FindDynamicObject(id));
            if (!unit) {
                // On a network host the army comes with the request's answer: the division keeps what
                // every machine knows, and a later day finds the new army by its name.
                d->redeploy_id = namedBefore;
                continue;
            }
            // The new unit takes over the division's settings. Only departures from the defaults
            // 1, 1 and 0 are sent.
            if (!d->flags[kFlagCanUpgrade])
                SendCanUpgradeUnit(unit);
            if (!d->flags[kFlagCanReinforce])
                SendCanReinforceUnit(unit);
            if (d->flags[kFlagPrioritized])
                SendPrioUnit(unit);
            made = unit->IsLandUnit();
        }

        // The request is cleared before the division is handed over. A target left above 0 would
        // make a later pass place it again.
        d->redeploy_target = 0;
        d->redeploy_leader = kNullId;
        d->redeploy_id = kNullId;
        d->redeploy_unit_name.clear();
        const CCountry* controller = unit->GetController();
        // Sent only when the original owner is known and is not already the unit's controller.
        if (d->original_owner != 0 && (!controller || controller->GetIndex() != d->original_owner))
            SendOriginalOwner(unit->GetId(), d->original_owner);
        // A new army takes this province as its previous one with the division, on every machine.
        if (made)
            SendDeployIntoNewArmy(d, unit);
        else
            SendAddDivisionById(d, unit);
        // A unit that already has a mission keeps it; only an idle one gets this order, at its own
        // province.
        if (unit->mission.GetKind() == MISSION_NONE && d->base_type == 9)
            CMission::Order(unit, 7, int32_t(unit->province), 1.0f, 1, 1, now, CGameDate(), 0, 0, 0, 0, 0, 0.0f, 0);
        d->flags[kFlagCanUpgrade] = 1;
        d->flags[kFlagCanReinforce] = 1;
        d->flags[kFlagPrioritized] = 0;
        d->original_owner = 0;
    }
}

namespace {
// The host's deliveries of finished orders reach a client after the day it takes from the host has
// run whole; the host delivers at that point too, so a new division draws supplies, and a finished
// building stops drawing on the budget, from the same hour on every machine.
void DeployAfterQueued(uint32_t countryId, CObjectId order, bool toPool, uint32_t province = 0)
{
    // The step runs later, so it holds ids and not pointers: the country is looked up again and
    // the step does nothing if it is gone.
    Scheduler.AddAfterQueued([countryId, order, toPool, province] {
        CCountry* country = GetCountry(countryId);
        if (!country)
            return;
        if (toPool)
            country->SendDeployToPool(order);
        else
            country->SendDeployDevelopment(order, kNullId, nullptr, province);
    });
}
}  // namespace

// Every machine completes the unit, but only the host schedules its delivery. If the chosen site
// cannot take the building, a computer country gets another site; for other countries nothing is
// sent.
void CCountry::DeliverBuildings()
{
    const bool host = IsHost();
    for (CLinkedListNode<CDevelopment*>* node = production_queue.head; node;) {
        CLinkedListNode<CDevelopment*>* next = node->next;
        CDevelopment* order = node->value;
        node = next;
        if (!order || !order->IsProvinceDevelopment())
            continue;
        auto* building = static_cast<CProvinceDevelopment*>(order);
        if (order->IsCurrentUnitDone()) {
            if (!order->IsUnitReady())
                continue;
            order->CompleteUnit();
            const int32_t where = int32_t(order->location);
            if (CanDeployItemAt(order, where, false)) {
                if (IsLocalHuman()) {
                    const CProvince* p = DeploymentProvince(where);
                    PostFinishedMessage(5, this, 1, GetProvinceBuildingText(building->building_type),
                                        p ? p->GetName() : "", p ? p->GetId() : kNullId);
                }
                if (host)
                    DeployAfterQueued(GetIndex(), order->GetId(), false, uint32_t(where));
            } else if (host && IsComputerControlled()) {
                std::vector<uint32_t> fits;
                for (CLinkedListNode<uint32_t>* p = controlled_provinces.head; p; p = p->next)
                    if (CanDeployItemAt(order, int32_t(p->value), false))
                        fits.push_back(p->value);
                // The host's draw; the province it picks travels in the deploy event.
                if (!fits.empty())
                    DeployAfterQueued(GetIndex(), order->GetId(), false,
                                      fits[size_t(uint32_t(plat::Random()) % fits.size())]);
            }
        } else if (order->ready > 0 && host && IsComputerControlled()) {
            // Buildings already in stock go to the first controlled province that can take them,
            // one per order in each pass.
            for (CLinkedListNode<uint32_t>* p = controlled_provinces.head; p; p = p->next)
                if (CanDeployItemAt(order, int32_t(p->value), false)) {
                    DeployAfterQueued(GetIndex(), order->GetId(), false, p->value);
                    break;
                }
        }
    }
}

// The order of steps matters: halted orders restart first so they can share in the day's IC, the
// IC is then spent down the queue, and only then are dates, finished units and lost sites handled.
void CCountry::AdvanceProduction()
{
    const bool host = IsHost();
    for (CLinkedListNode<CDevelopment*>* n = production_queue.head; n; n = n->next) {
        CDevelopment* o = n->value;
        // Manpower is paid at once, so earlier orders come first. With 10 available and halted
        // orders that need 6 and 5, the first restarts and leaves 4, and the second stays halted.
        if (o && !o->IsFinished() && o->halted && o->manpower <= manpower) {
            AddManpower(-o->manpower);
            o->halted = 0;
        }
    }
    // The player's automatic budget, switch 954, also balances the shares before each day's production.
    AutoBudget();
    // The host carried out its player's shares at once: a client takes them here too, before the budget.
    HourStepPoint();

    float budget = float(GetIC()) * production;
    // IC that the country cannot feed is not spent: the smaller of the two figures is the day's
    // budget.
    const float feedable = GetFeedableIC();
    if (feedable < budget)
        budget = feedable;
    for (CLinkedListNode<CDevelopment*>* n = production_queue.head; n; n = n->next) {
        CDevelopment* o = n->value;
        if (!o || o->IsFinished())
            continue;
        if (o->halted) {
            // A halted order still gets its daily call, with a share of 0.
            o->AddDailyProduction(0.0f);
            continue;
        }
        // Keeps the division below from a zero cost; written this way, the test also skips a cost
        // that is not a number.
        if (!(o->cost > 0.0f))
            continue;
        // Earlier orders are served in full before later ones. With a budget of 10 and costs of 6,
        // 8 and 5, the shares are 1.0, 0.5 and 0.
        float fraction = budget / o->cost;
        if (fraction > 1.0f)
            fraction = 1.0f;
        if (fraction < 0.0f)
            fraction = 0.0f;
        const float used = fraction * o->cost;
        // When resources cannot carry the share, the budget is left whole, so a cheaper order
        // further down may still be served today.
        if (CanSupportIC(used)) {
            ConsumeICResources(used);
            budget -= used;
            o->AddDailyProduction(fraction);
        } else {
            o->AddDailyProduction(0.0f);
        }
    }

    // Only ids are collected here. The cancel events are sent after the loop, because they run at
    // once and could change the queue under it.
    std::vector<CObjectId> lost;
    // A delivery on the host runs at once and may destroy the finished order: the next is taken first.
    for (CLinkedListNode<CDevelopment*>* node = production_queue.head; node;) {
        CLinkedListNode<CDevelopment*>* next = node->next;
        CDevelopment* o = node->value;
        node = next;
        if (!o)
            continue;
        o->RecalculateCompletionDate();
        // Computer countries have their open division orders raised to the newest models. A model
        // number only goes up, so a missing or older answer changes nothing.
        if (IsComputerControlled() && o->IsDivisionDevelopment() && o->new_model) {
            auto* div = static_cast<CDivisionDevelopment*>(o);
            const int32_t latest = GetLatestDivisionModel(div->division_type);
            if (latest > div->division_model)
                div->division_model = latest;
            // Type 0 stands for an empty brigade slot. The single brigade field and the four slots
            // of the array go through the same rule.
            const auto raise = [this](uint32_t type, int32_t& model) {
                if (type == 0)
                    return;
                const int32_t newest = GetLatestBrigadeModel(type);
                if (newest > model)
                    model = newest;
            };
            raise(div->brigade_type, div->brigade_model);
            for (int32_t b = 0; b < 4; ++b)
                raise(div->brigade_types[b], div->brigade_models[b]);
        }
        // An order with a site is entered in that province's list once. If another country
        // controls the province now, the order is marked for cancelling.
        if (o->IsProvinceDevelopment() && o->location != 0) {
            if (CProvince* p = DeploymentProvince(int32_t(o->location))) {
                if (!p->developments.Contains(o))
                    p->developments.AddTail(o);
                if (p->controller != this)
                    lost.push_back(o->GetId());
            }
        }
        // A finished building that has a site matches no branch below; DeliverBuildings completes
        // it.
        if (!o->IsUnitReady())
            continue;
        if (o->IsDivisionDevelopment() || o->IsBrigadeDevelopment()) {
            o->CompleteUnit();
            // Divisions and brigades go to the pool, where they wait for a target; convoys below
            // are deployed directly.
            if (host)
                DeployAfterQueued(GetIndex(), o->GetId(), true);
        } else if (o->IsConvoyDevelopment()) {
            o->CompleteUnit();
            if (IsLocalHuman() && IsInGame() && o->rate > 0.0f) {
                const auto* convoy = static_cast<CConvoyDevelopment*>(o);
                PostFinishedMessage(6, this, 1, GetConvoyKindText(ConvoyKind(convoy->convoy_kind)), "", GetId());
            }
            if (host)
                DeployAfterQueued(GetIndex(), o->GetId(), false);
        } else if (o->IsProvinceDevelopment() && o->location == 0) {
            o->CompleteUnit();
            // A building without a site goes into stock, from which DeliverBuildings supplies
            // computer countries. The tests stop both counters at the largest value instead of
            // letting them overflow.
            if (o->done < INT32_MAX)
                ++o->done;
            if (o->ready < INT32_MAX)
                ++o->ready;
            if (IsLocalHuman())
                PostFinishedMessage(4, this, 1,
                                    GetProvinceBuildingText(static_cast<CProvinceDevelopment*>(o)->building_type), "",
                                    GetId());
        }
    }
    for (const CObjectId& id : lost) {
        auto* event = new CKVEvent24(_CKVEVT_CANCEL_DEVELOPMENT_, GetId());
        event->SetId(14, id);
        event->SetU32(20, 0);
        SendEventNow(event);
    }
}
