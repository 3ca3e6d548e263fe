// The country's hourly pass with its hour-0 block, and the per-frame pass.
#include <cstdint>
#include <cstring>

#include "combat/EngagementPrefetch.h"
#include "country/automation/AutomationObserver.h"
#include "country/automation/AutomationOptions.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/economy/StockpileLimits.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/TechTeam.h"
#include "database/Technology.h"
#include "engine/GameMessages.h"
#include "engine/commands/CountryCommands.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/HostOnlySection.h"
#include "engine/KVEvent.h"
#include "map/Convoy.h"
#include "map/Province.h"
#include "map/ProvinceGraph.h"
#include "map/WorldMap.h"
#include "scenario/GameSession.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/OrganisationPrefetch.h"
#include "units/Unit.h"

namespace {

constexpr uint32_t kHourPassAnnexAction = 15;
constexpr uint32_t kHourPassAnnexParameter = 2;
constexpr int32_t kHourPassTechFinished = 8;

// An order answers for its kind: each kind says yes to its own question alone, as its cast would
// find it, and asking costs one call where a cast walks the type records, twice an hour per order.
CDivisionDevelopment* HourPassDivisionOrder(CDevelopment* order)
{
    return order && order->IsDivisionOrder() ? static_cast<CDivisionDevelopment*>(order) : nullptr;
}

// An order's days and daily IC by its kind; false for an order of no known kind.
bool HourPassOrderFigures(const CCountry& country, CDevelopment* order, int32_t& days, float& cost)
{
    if (CDivisionDevelopment* division = HourPassDivisionOrder(order)) {
        days = country.GetDivisionBuildTime(division->division_type, division->brigade_type, division->division_model,
                                            division->brigade_model, 1);
        cost = country.GetDivisionProductionCost(division->division_type, division->brigade_type,
                                                 division->division_model, division->brigade_model,
                                                 division->brigade_types, division->brigade_models, 1);
        return true;
    }
    if (order->IsBrigadeOrder()) {
        auto* brigade = static_cast<CBrigadeDevelopment*>(order);
        days = country.GetBrigadeBuildTime(brigade->brigade_type, brigade->brigade_model, 1);
        cost = country.GetBrigadeProductionCost(brigade->brigade_type, brigade->brigade_model);
        return true;
    }
    if (order->IsProvinceOrder()) {
        auto* building = static_cast<CProvinceDevelopment*>(order);
        days = country.GetBuildingBuildTime(building->building_type, 1);
        cost = country.GetBuildingBuildCost(building->building_type);
        return true;
    }
    if (order->IsConvoyOrder()) {
        auto* convoy = static_cast<CConvoyDevelopment*>(order);
        days = country.GetConvoyBuildTime(int32_t(convoy->convoy_kind), 1);
        cost = country.GetConvoyBuildCost(int32_t(convoy->convoy_kind));
        return true;
    }
    days = 999999;
    cost = 99999.0f;
    return false;
}

// What a division under construction uses a day: its type's modifier and its model's record, half
// for ships.
float HourPassBuildSupplies(const CCountry& country, const CDivisionDevelopment& order)
{
    float amount = 0.0f;
    if (const CDivisionModel* modifiers = country.GetDivisionTypeModifiers(order.division_type))
        amount += modifiers->supply_consumption;
    if (const CDivisionModel* model =
            country.GetDivisionModelRecord(order.division_type, int16_t(order.division_model)))
        amount += model->supply_consumption;
    if (order.IsNavalType())
        amount *= 0.5f;
    return amount;
}

void HourPassRequestPath(const CConvoy* convoy)
{
    auto* request = new CKVEvent24B(_CKVEVT_CONVOY_REQ_PATH_, kAllSubServersId);
    request->SetIdAt14(convoy->GetId());
    request->SetU32At20(1);
    QueueEventHostOrClient(request);
}

}  // namespace

void CCountry::PlanConvoys() { BalanceConvoyShips(); }

void CCountry::UpdateEffectiveCapital() { ChooseFallbackCapital(); }

void CCountry::RefreshProductionCosts()
{
    const bool computer = IsComputerControlled();
    for (CLinkedListNode<CDevelopment*>* node = production_queue.head; node;) {
        CLinkedListNode<CDevelopment*>* next = node->next;
        CDevelopment* order = node->value;
        if (order && !node->removed) {
            int32_t days = 0;
            float cost = 0.0f;
            HourPassOrderFigures(*this, order, days, cost);
            if (computer) {
                if (days < order->days_for_first)
                    order->days_for_first = days;
                if (cost < order->cost)
                    order->cost = cost;
            } else if (order->unitcost) {
                order->days_for_first = days;
                order->cost = cost;
            }
        }
        node = next;
    }
}

void CCountry::ApplyStockpileLimits()
{
    const bool industry = StockpileLimitOn(kResourceEnergy);
    const bool oilAndSupplies = StockpileLimitOn(kResourceOil);
    if (!StartupPeriodFlag || (!industry && !oilAndSupplies))
        return;
    for (float& loss : balance[kLineOverLimitLoss])
        loss = 0.0f;
    // The previous-day stocks are kept as oil, metal, energy, rare materials, supplies.
    struct Good {
        int32_t resource;
        int32_t previous;
    };
    const Good goods[5] = {{kResourceOil, 0}, {kResourceSupplies, 4}, {kResourceEnergy, 2}, {kResourceMetal, 1},
                           {kResourceRareMaterials, 3}};
    const float fraction = GameConstants.economy.value[56];
    for (const Good& good : goods) {
        if (!StockpileLimitOn(good.resource))
            continue;
        float& stock = stockpile[good.resource];
        const float limit = balance[kLineStockpileLimit][good.resource];
        // The plan's limits are at least 200: a line it never wrote (a country it has not planned
        // for yet) takes nothing.
        if (!(limit > 0.0f))
            continue;
        if (fraction == 0.0f) {
            const float yesterday = previous_stocks[good.previous];
            if (stock > limit && stock > yesterday) {
                const float kept = yesterday > limit ? yesterday : limit;
                balance[kLineOverLimitLoss][good.resource] = stock - kept;
                stock = kept;
            }
        } else if (stock > limit) {
            const float loss = (stock - limit) * fraction;
            stock -= loss;
            balance[kLineOverLimitLoss][good.resource] = loss;
        }
    }
}

// The hour: convoy planning, military control taken back, the units, the orders' figures; at hour
// 0 the once-a-day work that follows the daily pass.
int32_t CCountry::OnTimerHour(CKVEvent* event)
{
    HourStepPoint();
    // The peace and war dates follow the game hour: a client may run several of the host's hours in
    // one frame, so a date stamped by frames would stand hours apart on the two machines.
    if (const CGameDate* now = GetCurrentGameDate()) {
        if (diplomacy && diplomacy->at_war)
            lastwar = *now;
        else
            lastpeace = *now;
    }
    // Convoy ships are balanced by the machine that acts for the country: the host for a computer
    // country, the player's own for the player's (with its option on).
    const bool balances = IsLocalHuman() ? GetAutomationOption(kOptConvoyShipBalancing) != 0 : IsAI() && IsHost();
    // The first hour after creation balances the convoy ships once more.
    if (exists) {
        if (balances) {
            NoteAutomationTask(*this, "BalanceConvoyShips");
            BalanceConvoyShips();
        }
        exists = 0;
    }
    RunAutomation(false);

    if (convoy_replan) {
        if (balances) {
            NoteAutomationTask(*this, "PlanConvoys");
            PlanConvoys();
        }
        convoy_replan = 0;
    }

    // The marks are nearly always all zero: eight at a time are passed over while none is set.
    static_assert(kCountryTableSize % 8 == 0, "the marks are read eight at a time");
    for (uint32_t id = 0; id < uint32_t(kCountryTableSize); id += 8) {
        uint64_t eight = 0;
        std::memcpy(&eight, military_control + id, sizeof(eight));
        if (eight == 0)
            continue;
        for (uint32_t k = id; k < id + 8; ++k)
            if (military_control[k] && IsAtWarWith(k))
                military_control[k] = 0;
    }

    // A unit condemned during the walk is only marked; it leaves the list afterwards.
    const uint8_t outer = units.iterating;
    units.iterating = 1;
    OpenUnitHourCarry();
    // Each nearer step reads what the farther one asked for and asks for what that points to: the
    // unit's lines, then its province's lines and first division node, then the division and the
    // next node, and so on down the list. Inlined always: left outlined, a step of prefetches alone
    // looks without effect to the optimiser, which drops its calls.
    unit_nodes.Walk<8, 4, 2, 1>(
        units,
        [](const CUnit* v) { PrefetchUnitHourLines(v); },
        [](const CUnit* v, auto distance) __attribute__((always_inline)) {
            if constexpr (distance == 4) {
                PrefetchUnitHourInputs(*v);
            } else if constexpr (distance == 2) {
                PrefetchEngagementPath(*v);
                PrefetchDivisionChain(*v, 1);
                PrefetchOrganisationProvince(*v);
                PrefetchNeighbourRecords(*v);
            } else {
                PrefetchDivisionChain(*v, 2);
            }
        },
        [event](CLinkedListNode<CUnit*>* node) {
            if (node->value && !node->removed && !node->value->deleting)
                node->value->HourInWalk(event);
            return false;
        });
    CloseUnitHourCarry();
    units.iterating = outer;
    // Most hours no unit of the country left its list: the walk along every link is spared.
    if (!outer && int64_t(units.removals) != unit_marks_cleared_at) {
        units.RemoveMarkedNodes();
        unit_marks_cleared_at = units.removals;
    }

    // What the host's part of the units' hours sent (a unit on forbidden ground sent to the pool) a
    // client carries out before the pool draws.
    HourStepPoint();

    // Pool divisions and divisions under construction live off the capital's supplies: one run of
    // draws from one province, with nothing but draws between them (the amounts are only read).
    CProvince* capitalProvince = GetCapitalProvince();
    SupplyRoute route;
    for (CLinkedListNode<CDivision*>* node = division_pool.head; node;) {
        CLinkedListNode<CDivision*>* next = node->next;
        CDivision* division = node->value;
        if (division && !node->removed && !division->flags[kFlagDormant])
            DrawSuppliesOnRoute(division->GetSupplyUse(true), capitalProvince, route);
        node = next;
    }
    for (CLinkedListNode<CDevelopment*>* node = production_queue.head; node;) {
        CLinkedListNode<CDevelopment*>* next = node->next;
        CDivisionDevelopment* order = HourPassDivisionOrder(node->removed ? nullptr : node->value);
        if (order && !order->halted && order->total_progress > 0.0f)
            DrawSuppliesOnRoute(HourPassBuildSupplies(*this, *order), capitalProvince, route);
        node = next;
    }

    RefreshProductionCosts();
    if (stockpile[kResourceSupplies] < 0.0f)
        stockpile[kResourceSupplies] = 0.0f;
    RecountProvinceStatistics();

    const CGameDate* now = GetCurrentGameDate();
    if (now && now->hour == 0) {
        ApplyStockpileLimits();
        for (int32_t good = 0; good < kResourceCount; ++good) {
            balance[kLineConvoyIn][good] = 0.0f;
            balance[kLineConvoyOut][good] = 0.0f;
            balance[kLineConvoyedFromPuppets][good] = 0.0f;
        }
        const bool host = IsHost();
        for (CLinkedListNode<CConvoy*>* node = convoys.head; node;) {
            CLinkedListNode<CConvoy*>* next = node->next;
            CConvoy* convoy = node->value;
            if (convoy && !node->removed) {
                if (convoy->CanOperate()) {
                    convoy->GatherCargo();
                    convoy->Update();
                } else if (host && convoy->HasNoRoute()) {
                    HourPassRequestPath(convoy);
                }
                if (host && convoy->IsRouteBlocked())
                    HourPassRequestPath(convoy);
            }
            node = next;
        }
    }
    return 0;
}

// Before every hour (the world's tick, never a frame's): the effective capital, a puppet's
// belligerence, the end of a country without land, a lost capital moved, then the units until one
// answers. The peace and war dates moved to the hour.
int32_t CCountry::OnTimerTickLoop(CKVEvent* event)
{
    if (!IsWorldTick(event))
        return 0;
    UpdateEffectiveCapital();
    if (diplomacy && diplomacy->puppet_master != 0) {
        const uint32_t master = diplomacy->puppet_master;
        if (master < uint32_t(kCountryTableSize) && CountryTable[master])
            belligerence = CountryTable[master]->belligerence < 0.0f ? 0.0f : CountryTable[master]->belligerence;
    }

    const bool real = IsRealCountryId(GetIndex());
    if (owned_provinces.IsEmpty() && real) {
        if (IsHost() && IsValidProvinceId(capital)) {
            const CHostOnlySection hostOnly;
            CCountry* annexer = GetProvince(uint32_t(capital))->owner;
            if (annexer && annexer != this)
                annexer->SendDiplomaticAction(kHourPassAnnexAction, kHourPassAnnexParameter, GetIndex(), 0, 0,
                                              CObjectId());
        }
        return 0;
    }

    if (real && IsValidProvinceId(capital) && GetProvince(uint32_t(capital))->owner != this) {
        int32_t best = 0, chosen = 0;
        for (CLinkedListNode<uint32_t>* n = owned_provinces.head; n; n = n->next) {
            if (!IsValidProvinceId(int32_t(n->value)))
                continue;
            const CProvince* p = GetProvince(n->value);
            if (p->controller != this)
                continue;
            const int32_t score =
                int32_t(p->GetInfrastructureCurrent() * 0.1f + p->GetIndustrySize() + float(p->manpower));
            if (score > best) {
                best = score;
                chosen = int32_t(n->value);
            }
        }
        if (chosen != 0) {
            capital = chosen;
            fallback_capital = chosen;
        }
    }

    unit_nodes.Walk(
        units,
        [](const CUnit* v) {
            __builtin_prefetch(v);  // the table of its virtual functions
            __builtin_prefetch(&v->deleting);
            __builtin_prefetch(&v->combats);
            __builtin_prefetch(&v->pendingOwnerId);
            __builtin_prefetch(&v->movePath);
        },
        [event](CLinkedListNode<CUnit*>* node) {
            // Most armies stand still out of battle: their handler is not asked.
            return node->value && !node->removed && !node->value->TickLeavesAsItIs() &&
                   node->value->HandleEvent(event) != 0;
        });
    return 0;
}

// A day of research for every running project; a finished one becomes known and frees its team.
int32_t CCountry::OnTickProgress(CKVEvent*)
{
    for (CLinkedListNode<CTechProject*>* node = research_projects.head; node;) {
        CLinkedListNode<CTechProject*>* next = node->next;
        CTechProject* project = node->value;
        if (project && !node->removed) {
            project->ongoing = 1;
            project->AdvanceDay();
            if (project->IsComplete() && project->application) {
                const CObjectId tech = project->application->GetId();
                if (!known_technologies.Contains(tech))
                    known_technologies.AddTail(tech);
                if (project->team && IsHumanControlled())
                    CGameMessages::PostSplit3(kHourPassTechFinished, this, "", project->team->GetName(),
                                              project->application->GetName());
                if (CTechTeam* team = project->team) {
                    team->project = nullptr;
                    if (!team->IsAvailable())
                        for (CObjectId& slot : research_slots)
                            if (slot == team->GetId())
                                slot = CObjectId();
                }
                research_projects.Remove(project);
                delete project;
            }
        }
        node = next;
    }
    return 0;
}
