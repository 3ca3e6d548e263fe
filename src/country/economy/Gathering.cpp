// The first economy step of the day: what the provinces produced reaches the national stocks
// through the capital's network, or piles up in the depots; IC supplies, manpower, the daily
// modifiers, a puppet's transfers to its master, consumer-goods money and the spy upkeep.
#include <algorithm>

#include "country/prefs/AIPrefsSections.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Diplomacy.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "map/Convoy.h"
#include "map/GraphComponent.h"
#include "map/GraphNode.h"
#include "map/Province.h"

namespace {

// Brings the day's output into the national stocks where a province shares the capital's land
// network, and into a depot province otherwise. GatherResources drives the step: it saves the old
// stocks, collects from the provinces, then runs ConsolidateDepots, adds the free resources and
// runs TransferToMaster, so a puppet's surplus is measured on stocks that already hold the day's
// production. The units' needs, money and spy upkeep come last. With the production rule off,
// there is no output, no depot merging and no transfer to a master.
constexpr int32_t kMostHomeSpies = 20;

CGraphComponent* GatherNetworkOf(const CGraphNode* node)
{
    CLandGraphNode* land = node ? const_cast<CGraphNode*>(node)->AsLandNode() : nullptr;
    return land ? land->component : nullptr;
}

// Gives null for 0, for negative ids and for ids off the map, so callers handle "no province" and
// "bad id" with a single test.
CProvince* GatherProvince(int32_t id) { return id >= 1 && IsProvinceIdInMap(id) ? GetProvince(uint32_t(id)) : nullptr; }

// The depot amounts in the order supplies, oil, metal, rare materials, energy.
void EmptyDepot(CProvince* p)
{
    p->supply_pool = p->oil_pool = p->metal_pool = p->rare_materials_pool = p->energy_pool = 0.0f;
}

// Oil and supplies share one limit; energy, metal and rare materials share another. The result is
// negative for a depot above its limit, which the caller has to test for, as the transfer to the
// master does.
float DepotRoom(const CProvince* p, int32_t good)
{
    const float* economy = GlobalData.misc.economy;
    switch (good) {
    case kResourceOil: return economy[58] - p->oil_pool;
    case kResourceSupplies: return economy[58] - p->supply_pool;
    case kResourceEnergy: return economy[57] - p->energy_pool;
    case kResourceMetal: return economy[57] - p->metal_pool;
    case kResourceRareMaterials: return economy[57] - p->rare_materials_pool;
    default: return 0.0f;
    }
}

void AddToDepot(CProvince* p, int32_t good, float amount, uint8_t record)
{
    switch (good) {
    case kResourceOil: p->AddOilPool(amount, record); break;
    case kResourceSupplies: p->AddSupplyPool(amount); break;
    case kResourceEnergy: p->AddEnergyPool(amount, record); break;
    case kResourceMetal: p->AddMetalPool(amount, record); break;
    case kResourceRareMaterials: p->AddRareMaterialsPool(amount, record); break;
    default: break;
    }
}

// Counts months as 30 days, which is enough because ConsolidateDepots looks just at the remainder.
// Year 1936, month 2, day 5 gives (1936 * 12 + 2) * 30 + 5 = 697025. Without a date it gives 0,
// which leaves no remainder for any period.
int32_t DayNumber()
{
    const CGameDate* now = GetCurrentGameDate();
    return now ? (int32_t(now->year) * 12 + now->month) * 30 + now->day : 0;
}

}  // namespace

// Tells whether the country has fewer spies at home than its AI preferences ask for. A date of its
// own still ahead, twenty spies already, or a missing preference entry each mean no.
// TransferToMaster uses the answer to let a computer-led puppet hold on to its money.
bool CCountry::WantsMoreHomeSpies() const
{
    const uint32_t self = GetIndex();
    if (self >= uint32_t(kCountryTableSize))
        return false;
    const CGameDate* now = GetCurrentGameDate();
    if (now && country_dates[self].IsAfter(*now))
        return false;
    if (spies[self] >= uint32_t(kMostHomeSpies))
        return false;
    const CAISpyPrefsEntry* entry = const_cast<CAISpyPrefs&>(ai_prefs.spyprefs).GetCountryEntry(self, true);
    if (!entry)
        return false;
    return float(spies[self]) < entry->number_of_spies;
}

void CCountry::GatherResources()
{
    const float* economy = GlobalData.misc.economy;
    const bool production = GameRuleSwitches[kRuleProduction] != 0;
    for (float& v : balance[kLineProduction])
        v = 0.0f;
    const float stocks[7] = {stockpile[kResourceOil], stockpile[kResourceMetal], stockpile[kResourceEnergy],
                             stockpile[kResourceRareMaterials], stockpile[kResourceSupplies],
                             stockpile[kResourceMoney], manpower};
    // Copied before this method adds anything to the stocks, so previous_stocks holds what the day
    // began with.
    std::copy(stocks, stocks + 7, previous_stocks);
    escort_pool += daily_escorts_increment;
    transport_pool += daily_transports_increment;

    const CProvince* capitalProvince = GatherProvince(GetEffectiveCapitalId());
    const CGraphNode* capitalNode = capitalProvince ? capitalProvince->graph_node : nullptr;

    // Shared by both branches because the right moment differs: with production it runs before
    // TransferToMaster, so that free resources count toward the surplus.
    auto addModifiers = [this] {
        AddSupplies(free_resources.supplies);
        AddOil(free_resources.oil);
        AddRareMaterials(free_resources.rare_materials);
        AddMetal(free_resources.metal);
        AddEnergy(free_resources.energy);
    };

    if (!production) {
        // Without production only the depots move toward their depot provinces.
        for (const CLinkedListNode<uint32_t>* n = controlled_provinces.head; n; n = n->next) {
            CProvince* p = GatherProvince(int32_t(n->value));
            if (!p || p->graph_node == capitalNode)
                continue;
            CProvince* d = GatherProvince(p->GetLocalSupplyEntry());
            // A province that is its own depot has nowhere to send its goods.
            if (!d || d == p)
                continue;
            // Copies are taken first so that the amount added to the depot and the amount taken
            // off here are the same.
            const float oil = p->oil_pool, energy = p->energy_pool, metal = p->metal_pool,
                        rare = p->rare_materials_pool, supplies = p->supply_pool;
            d->AddOilPool(oil, 0);
            p->AddOilPool(-oil, 0);
            d->AddEnergyPool(energy, 0);
            p->AddEnergyPool(-energy, 0);
            d->AddMetalPool(metal, 0);
            p->AddMetalPool(-metal, 0);
            d->AddRareMaterialsPool(rare, 0);
            p->AddRareMaterialsPool(-rare, 0);
            d->AddSupplyPool(supplies);
            p->AddSupplyPool(-supplies);
        }
        addModifiers();
    } else {
        // Supplies from IC.
        const float made = GetSuppliesFromIC(supply, true);
        AddSupplies(made);
        balance[kLineProduction][kResourceSupplies] += made;

        AddManpower(GetDailyManpowerGrowth());
        // The cap comes after the day's growth, so manpower does not end the step above the limit.
        if (manpower > economy[60])
            manpower = economy[60];

        float totals[4] = {};  // oil, metal, energy, rare materials
        const CGraphComponent* capitalNetwork = GatherNetworkOf(capitalNode);
        for (const CLinkedListNode<uint32_t>* n = controlled_provinces.head; n; n = n->next) {
            CProvince* p = GatherProvince(int32_t(n->value));
            if (!p)
                continue;
            const float o = p->GetOilOutput(), e = p->GetEnergyOutput(), m = p->GetMetalOutput(),
                        r = p->GetRareMaterialsOutput();
            const CGraphComponent* network = GatherNetworkOf(p->graph_node);
            // Two provinces without a land network would both yield null here; the null test keeps
            // them from counting as connected.
            if (p->graph_node && capitalNode && network && network == capitalNetwork) {
                AddOil(o);
                AddRareMaterials(r);
                AddEnergy(e);
                AddMetal(m);
                balance[kLineProduction][kResourceOil] += o;
                balance[kLineProduction][kResourceRareMaterials] += r;
                balance[kLineProduction][kResourceMetal] += m;
                balance[kLineProduction][kResourceEnergy] += e;
                // The depot is drained into the stocks too, which brings home goods that piled up
                // while the province was cut off. They are not booked as production, since the
                // balance takes just the day's output.
                AddSupplies(p->supply_pool);
                AddOil(p->oil_pool);
                AddMetal(p->metal_pool);
                AddRareMaterials(p->rare_materials_pool);
                AddEnergy(p->energy_pool);
                EmptyDepot(p);
            } else if (CProvince* d = GatherProvince(p->GetLocalSupplyEntry())) {
                // Output and older stock move on together to another depot; a province that is its
                // own depot keeps its stock and gains the output.
                if (d != p) {
                    d->AddOilPool(o + p->oil_pool, 0);
                    d->AddEnergyPool(e + p->energy_pool, 0);
                    d->AddMetalPool(m + p->metal_pool, 0);
                    d->AddRareMaterialsPool(r + p->rare_materials_pool, 0);
                    d->AddSupplyPool(p->supply_pool);
                    EmptyDepot(p);
                } else {
                    p->AddOilPool(o, 0);
                    p->AddEnergyPool(e, 0);
                    p->AddMetalPool(m, 0);
                    p->AddRareMaterialsPool(r, 0);
                }
            }
            // Counted whichever way the goods went, so the totals describe output and not
            // arrivals.
            totals[0] += o;
            totals[1] += m;
            totals[2] += e;
            totals[3] += r;
        }
        std::copy(totals, totals + 4, province_output_totals);

        ConsolidateDepots(capitalNode);
        addModifiers();
        TransferToMaster();
    }

    // The day's consumption as the units' supply code summed it.
    const float* oilSums = unit_consumption[0];
    const float* supplySums = unit_consumption[1];
    // The need is the larger of two sums for the same day: used by troops, or drawn from stocks.
    // Use of 30 by own and 10 by allied troops against draws of 25 and 5 gives 40.
    supplies_need = std::max(supplySums[kUsedByOwnTroops] + supplySums[kUsedByAlliedTroops],
                             supplySums[kDrawnFromHome] + supplySums[kDrawnFromDepots]);
    oil_need = std::max(oilSums[kUsedByOwnTroops] + oilSums[kUsedByAlliedTroops],
                        oilSums[kDrawnFromHome] + oilSums[kDrawnFromDepots]);
    supplies_usage = supplySums[kDrawnFromHome];
    oil_usage = oilSums[kDrawnFromHome];
    supplies_allied_usage = supplySums[kUsedByAlliedTroops];
    oil_allied_usage = oilSums[kUsedByAlliedTroops];

    if (production) {
        const float money = GetConsumerGoodsOutput(consumer);
        balance[kLineProduction][kResourceMoney] += money;
        AddMoney(money);
    }
    AddMoney(free_resources.money);

    if (GameRuleSwitches[kRuleDiplomacy]) {
        const float upkeep = GetSpyUpkeep();
        // Only strictly below the money: an upkeep equal to it stays unpaid.
        if (upkeep < stockpile[kResourceMoney]) {
            AddMoney(-upkeep);
            spies_paid = 1;
        } else {
            spies_paid = 0;
        }
    }
}

// Merges the local depot of each outlying node into the depot the wider search names, on days
// whose number divides evenly by the period. The period is cut to whole days, so 7.9 means every
// 7. One below 1 becomes 0 and switches the merging off, and that test has to come before the
// remainder, which would otherwise divide by zero.
void CCountry::ConsolidateDepots(const CGraphNode* capitalNode)
{
    const float period = GlobalData.misc.mod[6];
    const int32_t every = TruncateToInt(period);
    if (!(period > 0.0f) || every <= 0 || !capitalNode || graph_nodes.GetCount() <= 1 || DayNumber() % every != 0)
        return;
    const CGraphComponent* capitalNetwork = GatherNetworkOf(capitalNode);
    const bool onlyAcrossNetworks = GlobalData.misc.economy[84] >= 1.0f;
    for (const CLinkedListNode<CLandGraphNode*>* n = graph_nodes.head; n; n = n->next) {
        const CLandGraphNode* node = n->value;
        if (!node || node == capitalNode || !node->provinces.head)
            continue;
        const CProvince* first = node->provinces.head->value;
        CProvince* e = GatherProvince(first->GetSupplyEntryProvince(this));
        // The receiving province must be ours and must be its own supply entry; otherwise the
        // goods would be put in a place that is itself served from elsewhere.
        if (!e || e->controller != this || e->GetSupplyEntryProvince(this) != int32_t(e->identifier))
            continue;
        CProvince* d = GatherProvince(first->GetLocalSupplyEntry());
        if (!d || d == e)
            continue;
        // The depot is about to be emptied, so this country's convoys there are cancelled by
        // event. When onlyAcrossNetworks is set, convoys are spared if the node lies in the
        // capital's own network.
        if (d->convoys.head && (!onlyAcrossNetworks || GatherNetworkOf(node) != capitalNetwork)) {
            for (const CLinkedListNode<CConvoy*>* c = d->convoys.head; c; c = c->next) {
                if (!c->value || c->value->country != this)
                    continue;
                CKVEvent24B* cancel = new CKVEvent24B(_CKVEVT_CONVOY_CANCEL_, GetId());
                cancel->SetIdAt14(c->value->GetId());
                SendEventNowHostOrClient(cancel);
            }
        }
        e->AddSupplyPool(d->supply_pool);
        e->AddOilPool(d->oil_pool, 0);
        e->AddMetalPool(d->metal_pool, 0);
        e->AddRareMaterialsPool(d->rare_materials_pool, 0);
        e->AddEnergyPool(d->energy_pool, 0);
        // The needs move along with the goods, so the receiving depot carries the demand of both
        // places.
        e->oil_need += d->oil_need;
        e->supplies_need += d->supplies_need;
        EmptyDepot(d);
        d->oil_need = d->supplies_need = 0.0f;
    }
}

// Hands a puppet's surplus to its master. Money goes over directly, while goods also need a land
// network around the puppet's capital in which the master controls something. Every amount is
// booked in both countries' balances, negative here and positive there.
void CCountry::TransferToMaster()
{
    if (!StartupPeriodFlag || !diplomacy || diplomacy->GetMasterId() == 0)
        return;
    CCountry* master = GetCountry(diplomacy->GetMasterId());
    if (!master || master == this)
        return;
    const float* trade = GlobalData.misc.trade;
    const uint32_t self = GetIndex();
    const bool computerLed = self < uint32_t(kCountryTableSize) && CountryControllerKind[self] == kControllerComputer;

    const float kept = trade[19];
    // What exceeds the limit goes over: with a limit of 200 and 350 in stock, 150 moves. A limit
    // below 1 switches the transfer off, and a computer-led puppet that still wants spies keeps
    // its money.
    if (kept >= 1.0f && stockpile[kResourceMoney] > kept && !(computerLed && WantsMoreHomeSpies())) {
        const float x = stockpile[kResourceMoney] - kept;
        balance[kLineToMaster][kResourceMoney] -= x;
        AddMoney(-x);
        master->AddMoney(x);
        master->balance[kLineFromPuppets][kResourceMoney] += x;
    }

    // Where the surplus goes: the master's stock, or a depot of the master in the puppet's network.
    const CGraphComponent* network = GatherNetworkOf(GetCapitalGraphNode());
    if (!network || !network->HasController(master) || !network->head || !network->head->value ||
        !network->head->value->provinces.head)
        return;
    const int32_t v = network->head->value->provinces.head->value->GetSupplyEntryProvince(master);
    if (v == -1)
        return;
    CProvince* target = nullptr;
    CProvince* entry = GatherProvince(v);
    if (!entry || entry->controller != master) {
        // The entry is not the master's, so the master's depot with the most convoys in this
        // network takes the goods. Starting at -1 lets a depot without convoys be chosen, and on a
        // tie the first one found stays.
        int32_t most = -1;
        for (const CLinkedListNode<CLandGraphNode*>* n = network->head; n; n = n->next) {
            const CLandGraphNode* node = n->value;
            if (!node || !node->provinces.head || node->GetController() != master)
                continue;
            CProvince* depot = GatherProvince(node->provinces.head->value->GetLocalSupplyEntry());
            if (depot && depot->convoys.GetCount() > most) {
                most = depot->convoys.GetCount();
                target = depot;
            }
        }
        if (!target)
            return;
    } else if (v != master->GetEffectiveCapitalId()) {
        if (!entry->coastal)
            return;
        target = entry;
    }

    // Moves the part of a stock above the threshold. A depot takes no more than it has room for:
    // stock 500, threshold 300 and room 120 move 120. The national stock takes the full surplus,
    // but just when the master's balance shows no loss over the limit for that good.
    auto move = [&](int32_t good, float threshold) {
        float x = stockpile[good] - threshold;
        if (!(x > 0.0f))
            return;
        if (target) {
            x = std::min(x, DepotRoom(target, good));
            if (!(x > 0.0f))
                return;
            balance[kLineToMaster][good] -= x;
            AddToStockpile(good, -x);
            master->balance[kLinePuppetToDepots][good] += x;
            AddToDepot(target, good, x, 1);
        } else if (master->GetLine(kLineOverLimitLoss, good) == 0.0f) {
            balance[kLineToMaster][good] -= x;
            AddToStockpile(good, -x);
            master->balance[kLineFromPuppets][good] += x;
            master->AddToStockpile(good, x);
        }
    };
    for (int32_t good : {kResourceEnergy, kResourceOil, kResourceRareMaterials, kResourceMetal}) {
        // A setting of zero or more is a fixed amount to keep; a negative one is a multiple of the
        // critical stockpile. With a critical stockpile of 150, -2 keeps 300, while 100 keeps 100.
        const float t21 = trade[21];
        move(good, t21 < 0.0f ? GetLine(kLineCriticalStockpile, good) * -t21 : t21);
    }
    // Supplies are tied to the money limit: they move if that limit is above 0, and the threshold
    // is a multiple of the critical stockpile.
    if (kept > 0.0f)
        move(kResourceSupplies, trade[20] * GetLine(kLineCriticalStockpile, kResourceSupplies));
}
