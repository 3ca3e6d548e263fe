// What a convoy carries and delivers each hour, and how many ships it wants.
#include <algorithm>
#include <cmath>

#include "country/Country.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "map/Construction.h"
#include "map/Convoy.h"
#include "map/GraphComponent.h"
#include "map/GraphNode.h"
#include "map/Province.h"

namespace {

// A shortfall counts only once it passes this small margin, so rounding dust in the float pools
// does not read as need. A depot filled exactly to capacity gives 0, which is above the limit, and
// is not in need.
constexpr float kNeedEpsilon = -0.00001f;

const CMiscBlocks& Misc() { return GlobalData.misc; }
float DepotCap() { return Misc().economy[58]; }
float NeedFactor() { return Misc().economy[59]; }
float CargoUnit() { return Misc().economy[61]; }
// A negative value switches the depot rules off. While they are on, KeepFactor is at least 1,
// since it adds 1 to the same entry: 0.5 gives 1.5.
bool DepotSwitch() { return Misc().economy[85] >= 0.0f; }
float KeepFactor() { return Misc().economy[85] + 1.0f; }
bool RegionalSwitch() { return Misc().mod[9] > 0.0f; }

// Null for a missing node and for a node that is not land, so callers must test the result before
// comparing components.
CGraphComponent* ComponentOf(CGraphNode* node)
{
    CLandGraphNode* land = node ? node->AsLandNode() : nullptr;
    return land ? land->component : nullptr;
}

bool InHomeArea(const CCountry* country, int32_t provinceId)
{
    CProvince* p = ProvinceAt(provinceId);
    if (!country || !p)
        return false;
    CGraphComponent* home = ComponentOf(country->GetCapitalGraphNode());
    // Testing home first keeps two null components from comparing equal, which would put a
    // province without land in the home area of a country without a capital node.
    return home && ComponentOf(p->graph_node) == home;
}

// Stricter than InHomeArea: the province must share the capital's own node, not just its land
// component.
bool OnCapitalNode(const CCountry* country, int32_t provinceId)
{
    const CProvince* p = ProvinceAt(provinceId);
    return country && p && p->graph_node && p->graph_node == country->GetCapitalGraphNode();
}

/** The destination depot of the end province: its depot, or the end province itself. */
CProvince* EndDepot(int32_t endProvince)
{
    CProvince* end = ProvinceAt(endProvince);
    if (!end)
        return nullptr;
    CProvince* depot = ProvinceAt(end->GetLocalSupplyEntry());
    return depot ? depot : end;
}

// The five goods in the delivery's order.
struct Amounts {
    float oil = 0.0f, supplies = 0.0f, energy = 0.0f, metal = 0.0f, rare = 0.0f;
};

// What s can hand to t: its stock of each good above a reserve. An amount comes out negative when
// the stock is below the reserve, so callers have to clamp it.
Amounts TributeAmounts(const CCountry* s, const CCountry* t)
{
    Amounts a;
    if (!GlobalData.tribute_switch)
        return a;
    const float rawR = Misc().trade[21];
    // The sign of the setting picks the kind of reserve. At -2 with a low mark of 100 for metal,
    // the reserve is 200 and a stock of 250 leaves 50; at +2 the reserve is a flat 2 and 248 are
    // left. Oil and supplies scale their mark by q instead of r.
    const bool relative = rawR < 0.0f;
    const float r = std::fabs(rawR);
    const float q = Misc().trade[20];
    auto take = [&](int32_t good, float factor) {
        // The test is for exactly zero, so a surplus of either sign in a good stops the tribute of
        // that good.
        if (t->hourly_surplus[good] != 0.0f)
            return 0.0f;
        const float reserve = relative ? s->stock_mark_low[good] * factor : r;
        return s->GetStockpile(good) - reserve;
    };
    a.oil = take(kResourceOil, q);
    a.supplies = take(kResourceSupplies, q);
    a.energy = take(kResourceEnergy, r);
    a.metal = take(kResourceMetal, r);
    a.rare = take(kResourceRareMaterials, r);
    return a;
}

/** The province the country uses for a convoy end: its depot when it controls the end, else its entry. */
CProvince* ControlledEnd(const CCountry* c, int32_t provinceId)
{
    CProvince* p = ProvinceAt(provinceId);
    if (!c || !p)
        return nullptr;
    int32_t candidate = p->controller == c ? p->GetLocalSupplyEntry() : p->GetSupplyEntryProvince(c);
    // An entry id of 0 means no separate depot, and the end itself is tried. A negative id gives
    // null.
    if (candidate == 0)
        candidate = provinceId;
    CProvince* chosen = candidate > 0 ? ProvinceAt(candidate) : nullptr;
    // The depot may be held by someone else even when the end is not, so control is tested again
    // on the province finally chosen.
    return chosen && chosen->controller == c ? chosen : nullptr;
}

}  // namespace

// Rebuilds the cargo from zero on each call. For an outbound convoy it describes what the land
// around the destination yields, which NeedsOil and IsDestinationSupplied then count towards
// filling the end depot; for other convoys it describes the goods waiting at the start.
void CConvoy::GatherCargo()
{
    cargo.oil = cargo.rare_materials = cargo.energy = cargo.metal = cargo.supplies = 0.0f;
    const bool outbound = IsOutbound();
    // Without the regional rule, just the provinces on one graph node count, with their base
    // output unscaled. Supplies stay at 0 here.
    if (!RegionalSwitch()) {
        const CProvince* from = ProvinceAt(outbound ? end_province : start_province);
        if (from && from->graph_node)
            for (const CLinkedListNode<CProvince*>* n = from->graph_node->provinces.head; n; n = n->next) {
                const CProvince* p = n->value;
                cargo.oil += p->base_oil + p->resource_record.oil;
                cargo.rare_materials += p->base_rare_materials + p->resource_record.rare_materials;
                cargo.energy += p->base_energy + p->resource_record.energy;
                cargo.metal += p->base_metal + p->resource_record.metal;
            }
    } else {
        const int32_t sourceId = outbound ? end_province : start_province;
        const CCountry* source = GetCountry(outbound ? to_country : from_country);
        CProvince* sourceProvince = ProvinceAt(sourceId);
        CGraphComponent* component = sourceProvince ? ComponentOf(sourceProvince->graph_node) : nullptr;
        if (source && component) {
            float oil = 0.0f, rare = 0.0f, energy = 0.0f, metal = 0.0f;
            // The regional rule walks the whole land component but skips nodes the source country
            // does not control.
            for (CLinkedListNode<CLandGraphNode*>* m = component->head; m; m = m->next) {
                if (m->value->GetController() != source)
                    continue;
                for (const CLinkedListNode<CProvince*>* n = m->value->provinces.head; n; n = n->next) {
                    const CProvince* p = n->value;
                    // Recorded amounts go straight into the cargo, while base output is summed
                    // apart because the country's modifiers apply to it alone. A base of 10 with
                    // output factor 0.5, oil modifier 1.2, war factor 0.9 and policy factor 1 adds
                    // 5.4.
                    cargo.oil += p->resource_record.oil;
                    cargo.rare_materials += p->resource_record.rare_materials;
                    cargo.energy += p->resource_record.energy;
                    cargo.metal += p->resource_record.metal;
                    cargo.supplies += p->resource_record.supplies;
                    oil += p->base_oil * p->output_factor;
                    rare += p->base_rare_materials * p->output_factor;
                    energy += p->base_energy * p->output_factor;
                    metal += p->base_metal * p->output_factor;
                }
            }
            const float state = (source->IsAtWar() ? source->war_factor : source->peace_factor) * source->policy_factor;
            cargo.oil += oil * source->resource_modifiers[kResourceOil] * state;
            cargo.rare_materials += rare * source->resource_modifiers[kResourceRareMaterials] * state;
            cargo.energy += energy * source->resource_modifiers[kResourceEnergy] * state;
            cargo.metal += metal * source->resource_modifiers[kResourceMetal] * state;
        }
    }
    if (outbound || !DepotSwitch())
        return;
    const CProvince* start = ProvinceAt(start_province);
    const CProvince* depot = start ? ProvinceAt(start->GetLocalSupplyEntry()) : nullptr;
    // Pool stock is counted only while the sending country itself controls the depot.
    if (!depot || !depot->controller || depot->controller->GetIndex() != from_country)
        return;
    const float k = KeepFactor(), f = NeedFactor(), m = DepotCap();
    if (depot->oil_pool > 0.0f) {
        // The depot keeps its scaled need, limited by the cap, and the rest is cargo. With need 2,
        // k 1.5, f 30 and a cap of 60, the target of 90 is cut to 60, so a pool of 100 adds 40.
        const float excess = depot->oil_pool - std::min(depot->oil_need * k * f, m);
        if (excess > 0.0f)
            cargo.oil += excess;
    }
    if (depot->supply_pool > 0.0f) {
        const float excess = depot->supply_pool - std::min(depot->supplies_need * k * f, m);
        if (excess > 0.0f)
            cargo.supplies += excess;
    }
}

// Weighs the cargo by how badly the owner needs it. Supplies have no part in it.
float CConvoy::GetCargoPriority() const
{
    if (!country)
        return 0.0f;
    const int32_t goods[] = {kResourceOil, kResourceEnergy, kResourceMetal, kResourceRareMaterials};
    float sum = 0.0f;
    bool shortage = false;
    for (int32_t good : goods) {
        const float amount = cargo.GetResource(good);
        if (amount <= 0.0f)
            continue;
        const float stock = country->GetStockpile(good);
        if (stock < country->stock_mark_low[good]) {
            sum += amount * 0.1f;
            shortage = true;
        } else if (stock < country->stock_mark_high[good]) {
            sum += amount * 0.05f;
        }
    }
    // Goods between the two marks count only alongside a real shortage. 20 oil below its low mark
    // and 40 metal between its marks give 2 + 2 = 4; the same metal without the oil shortage gives
    // 0.
    return shortage ? sum : 0.0f;
}

bool CConvoy::NeedsOil() const
{
    if (!carry_oil)
        return false;
    // An end on the capital's node takes oil however full its depot is.
    if (OnCapitalNode(country, end_province))
        return true;
    const CProvince* e = EndDepot(end_province);
    // Uses the cargo as GatherCargo last left it, so stale cargo gives a stale answer.
    return e && e->oil_pool + cargo.oil - OilCapacity(e) <= kNeedEpsilon;
}

bool CConvoy::NeedsSupplies() const
{
    if (!carry_supplies)
        return false;
    const CProvince* e = EndDepot(end_province);
    return e && e->supply_pool - SuppliesCapacity(e) <= kNeedEpsilon;
}

// Not the plain opposite of NeedsOil and NeedsSupplies: a convoy that is not outbound, or whose
// end is off the map, is reported as not supplied. The shortage tests repeat those of the two
// methods, so a change to one belongs in the other as well.
bool CConvoy::IsDestinationSupplied() const
{
    if (!IsOutbound())
        return false;
    const CProvince* e = EndDepot(end_province);
    if (!e)
        return false;
    if (carry_oil &&
        (OnCapitalNode(country, end_province) || e->oil_pool + cargo.oil - OilCapacity(e) <= kNeedEpsilon))
        return false;
    if (carry_supplies && e->supply_pool - SuppliesCapacity(e) <= kNeedEpsilon)
        return false;
    return true;
}

// Estimates x, the largest amount of a single good waiting to be moved, and turns it into ships on
// top of the route's basic need. The result is at least one above that need. Cargo figures come
// from the last GatherCargo.
void CConvoy::ComputeTransportsWanted()
{
    const int32_t need = GetTransportNeed();
    transports_wanted = need;
    const float f = NeedFactor(), m = DepotCap();
    CProvince* start = ProvinceAt(start_province);
    CProvince* end = ProvinceAt(end_province);
    const CCountry* s = GetCountry(from_country);
    const CCountry* t = GetCountry(to_country);
    float x = 0.0f;
    if (IsOutbound() && end) {
        CProvince* e = end->graph_node ? ProvinceAt(end->graph_node->main_port) : nullptr;
        if (!e)
            e = end;
        // When the node's main port is another province, the needs and pools of both are joined.
        // When they are the same, the additions stay 0 so that nothing is counted twice.
        const bool other = e != end;
        const float addSupNeed = other ? end->supplies_need : 0.0f, addOilNeed = other ? end->oil_need : 0.0f;
        const float addSup = other ? end->supply_pool : 0.0f, addOil = other ? end->oil_pool : 0.0f;
        // With needs 2 + 1, f 30 and a cap of 60, the target is 60, and pools of 10 + 5 leave a
        // gap of 45.
        const float supGap = std::min((e->supplies_need + addSupNeed) * f, m) - (e->supply_pool + addSup);
        const float oilGap = std::min(f * (e->oil_need + addOilNeed), m) - (e->oil_pool + addOil);
        x = std::max(supGap, oilGap);
        // Without a controller at the start there is nothing to draw on: 0 available.
        const CCountry* startController = start ? start->controller : nullptr;
        const CCountry* sender = s ? s : startController;
        float a1 = sender ? sender->GetStockpile(kResourceSupplies) - 1.5f * sender->daily_supplies_expense : 0.0f;
        a1 = std::max(a1, 0.0f);
        float a2 = startController ? startController->GetStockpile(kResourceOil) -
                                         1.5f * startController->home_daily_supplies_use
                                   : 0.0f;
        a2 = std::max(a2, 0.0f);
        // Ships are not asked for beyond what the sending side could actually load.
        x = std::min(x, std::max(a1, a2));
    } else if (GlobalData.tribute_switch && from_country != to_country && s && t && start && start->graph_node &&
               ComponentOf(start->graph_node) && s->GetCapitalGraphNode() &&
               ComponentOf(start->graph_node)->Contains(s->GetCapitalGraphNode()->AsLandNode())) {
        // The largest good alone sets the size, because Update applies the ship capacity to each
        // good separately.
        const Amounts a = TributeAmounts(s, t);
        x = std::max({a.oil, a.supplies, a.energy, a.metal, a.rare});
    } else if (DepotSwitch()) {
        x = std::max(cargo.oil, cargo.supplies);
        if (start)
            x = std::max({x, start->rare_materials_pool, start->metal_pool, start->energy_pool});
    } else if (start) {
        // With the depot rules off, just a tenth of the oil above the depot's capacity counts,
        // while the other pools count in full.
        x = 0.1f * std::max(start->oil_pool - OilCapacity(start), 0.0f);
        x = std::max({x, start->rare_materials_pool, start->metal_pool, start->energy_pool});
    }
    const float u = CargoUnit();
    // A cargo unit of 0 in db\misc.txt would divide by zero: no cargo-driven extra ships then.
    float extra = (u != 0.0f ? x / u : 0.0f) * 0.5f - 5.0f;
    // Ships already beyond the need raise the wish and missing ones lower it. With x 400, u 10, 8
    // transports and need 5: 20 - 5 + 3 = 18, halved plus 1 is 10, so 15 are wanted.
    if (transports > 0)
        extra += static_cast<float>(transports - need);
    extra = extra * 0.5f + 1.0f;
    extra = std::clamp(extra, 1.0f, 1000000.0f);  // NaN and huge demands stay inside an int
    // std::clamp hands NaN back unchanged, and converting NaN to an integer is undefined, so it
    // has to be replaced before the cast.
    if (std::isnan(extra))
        extra = 1.0f;
    transports_wanted = need + static_cast<int32_t>(std::ceil(extra));
}

// Peace wants no escorts. At war, 12 transports with a need of 15 and an attack 5 days ago give 7
// + 3 + 4 + 2 = 16.
int32_t CConvoy::ComputeEscortsWanted()
{
    int32_t e = 0;
    if (country && country->IsAtWar()) {
        e = transports / 2 + 1;
        if (transports < GetTransportNeed())
            e += 3;
        if (transports > 10)
            e += 4;
        const CGameDate* now = GetCurrentGameDate();
        const int32_t d = WholeDaysBetween(last_attack, now ? *now : CGameDate());
        // The three steps add up: an attack under 3 days old brings 4 extra escorts, under 7 days
        // 2, and under 15 days 1.
        if (d < 3)
            e += 2;
        if (d < 7)
            e += 1;
        if (d < 15)
            e += 1;
    }
    escorts_wanted = e;
    return e;
}

// Picks a source and a destination, limits each good by flag, ship capacity, depot room and the
// stock to be kept, then moves the goods and books them.
void CConvoy::Update()
{
    // A convoy that cannot operate keeps the delivered figures of its last run.
    if (!CanOperate())
        return;
    CCountry* s = GetCountry(from_country);
    CCountry* t = GetCountry(to_country);
    // Country 0 is ruled out so that a sender whose puppet_master is 0 does not count as paying
    // tribute.
    const bool tribute = s->diplomacy && to_country != 0 && s->diplomacy->puppet_master == to_country;
    const bool fromHome = InHomeArea(s, start_province);
    const bool toHome = InHomeArea(t, end_province);

    const int32_t n = transports - GetTransportNeed();
    const float u = CargoUnit();
    // Capacity comes from the transports beyond the basic need: 4 spare ships at u 10 carry (8 +
    // 5) * 10 = 130 of each good, and none spare carry nothing.
    const float c = n > 0 ? static_cast<float>(2 * n + 5) * u : static_cast<float>(n);

    // An end joined by land to the receiver's capital delivers to the national stock; elsewhere
    // the goods go into a depot the receiver controls, or nowhere when this is null.
    CProvince* destination = toHome ? ProvinceAt(t->capital) : ControlledEnd(t, end_province);
    CProvince* source = nullptr;
    Amounts a;
    if (fromHome) {
        source = ProvinceAt(s->capital);
        if (tribute) {
            a = TributeAmounts(s, t);
        } else {
            // One and a half times the daily home use of oil and supplies is held back; the other
            // three goods are offered whole.
            a.oil = s->GetStockpile(kResourceOil) - 1.5f * s->home_daily_oil_use;
            a.supplies = s->GetStockpile(kResourceSupplies) - 1.5f * s->home_daily_supplies_use;
            a.energy = s->GetStockpile(kResourceEnergy);
            a.metal = s->GetStockpile(kResourceMetal);
            a.rare = s->GetStockpile(kResourceRareMaterials);
        }
    } else {
        source = ControlledEnd(s, start_province);
        // Without a controlled source the amounts stay 0.
        if (source) {
            a.oil = source->oil_pool;
            a.supplies = source->supply_pool;
            a.rare = source->rare_materials_pool;
            a.metal = source->metal_pool;
            a.energy = source->energy_pool;
        }
    }

    auto carried = [c](float amount, uint8_t flag) { return std::min(flag && amount >= 0.0f ? amount : 0.0f, c); };
    a.energy = carried(a.energy, carry_energy);
    a.rare = carried(a.rare, carry_rare_materials);
    a.metal = carried(a.metal, carry_metal);
    a.oil = carried(a.oil, carry_oil);
    a.supplies = std::min(std::max(a.supplies, 0.0f), c);

    const bool depotSwitch = DepotSwitch();
    const float k = KeepFactor(), m = DepotCap();
    if (a.oil > 0.0f) {
        if (!toHome && destination) {
            const float room = OilCapacity(destination);
            // An overfull depot makes this negative, for example 100 - 130 = -30, and the clamp
            // below turns it into 0.
            if (destination->oil_pool + a.oil > room)
                a.oil = room - destination->oil_pool;
        }
        if (toHome && !tribute && source) {
            float keep = OilCapacity(source);
            // For a home run the amount is worked out afresh from the source's pool. With a
            // capacity of 40, k 1.5 and a cap of 50, the source keeps 50, and a pool of 70 ships
            // 20.
            if (depotSwitch)
                keep = std::min(keep * k, m);
            a.oil = source->oil_pool > keep ? source->oil_pool - keep : 0.0f;
        }
        a.oil = std::min(std::max(a.oil, 0.0f), c);
    }
    if (!toHome) {
        if (destination && destination->controller == t) {
            const float room = SuppliesCapacity(destination);
            if (destination->supply_pool + a.supplies > room)
                a.supplies = room - destination->supply_pool;
        }
    } else if (!carry_supplies && !tribute && !depotSwitch) {
        a.supplies = 0.0f;
    } else if (!tribute && source) {
        float keep = SuppliesCapacity(source);
        if (depotSwitch)
            keep = std::min(keep * k, m);
        a.supplies = source->supply_pool > keep ? source->supply_pool - keep : 0.0f;
    }
    // The branches above may have replaced the amount or pushed it below zero, so the ship
    // capacity and the floor of 0 are applied again.
    a.supplies = std::min(std::max(a.supplies, 0.0f), c);

    // Both ends must exist before anything is drawn, or goods would leave one side without
    // reaching the other.
    if (source && destination) {
        if (fromHome) {
            s->AddOil(-a.oil);
            s->AddSupplies(-a.supplies);
            s->AddEnergy(-a.energy);
            s->AddRareMaterials(-a.rare);
            s->AddMetal(-a.metal);
        } else {
            source->AddOilPool(-a.oil, 0);
            source->AddSupplyPool(-a.supplies);
            source->AddEnergyPool(-a.energy, 0);
            source->AddRareMaterialsPool(-a.rare, 0);
            source->AddMetalPool(-a.metal, 0);
            // GatherCargo adds these records to the cargo, so they are cleared once the depot has
            // been drawn on.
            source->resource_record.supplies = source->resource_record.oil = source->resource_record.energy = 0.0f;
            source->resource_record.rare_materials = source->resource_record.metal = 0.0f;
        }
        if (toHome) {
            t->AddOil(a.oil);
            t->AddSupplies(a.supplies);
            t->AddEnergy(a.energy);
            t->AddRareMaterials(a.rare);
            t->AddMetal(a.metal);
        } else {
            destination->AddOilPool(a.oil, 0);
            destination->AddSupplyPool(a.supplies);
            destination->AddEnergyPool(a.energy, 0);
            destination->AddRareMaterialsPool(a.rare, 0);
            destination->AddMetalPool(a.metal, 0);
        }
        // The order must match the good index of the balance tables. The slot holding 0 is a
        // resource convoys do not move.
        const float goods[kResourceCount] = {a.oil, a.energy, a.metal, a.rare, 0.0f, a.supplies};
        for (int32_t g = 0; g < kResourceCount; ++g) {
            // Tribute is booked for both countries, a home run for the receiver alone, and other
            // deliveries for the sender alone.
            if (tribute) {
                s->balance[CCountry::kLineToMaster][g] -= goods[g];
                t->balance[CCountry::kLineConvoyedFromPuppets][g] += goods[g];
            } else if (toHome) {
                t->balance[CCountry::kLineConvoyIn][g] += goods[g];
            } else {
                s->balance[CCountry::kLineConvoyOut][g] += goods[g];
            }
        }
    }
    delivered_oil = a.oil;
    delivered_supplies = a.supplies;
    delivered_energy = a.energy;
    delivered_metal = a.metal;
    delivered_rare_materials = a.rare;
}
