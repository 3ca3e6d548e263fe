// The production minister's buildings and convoys: a daily IC budget from the production share,
// what the queue already holds, then records of wanted buildings picked at random until it is spent.
#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "ai/ministers/ProductionMinister.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/ResourceIndex.h"
#include "database/ConvoyCosts.h"
#include "engine/commands/CountryCommands.h"
#include "engine/GameTimer.h"
#include "map/Building.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "units/Development.h"

namespace {

// Turns a share of the country's IC into orders for buildings and convoys. PlanConstruction first
// charges the unfinished orders in the production queue against the budget and stops if nothing is
// left. It then collects building records for installations, industry and the remaining types,
// without spending anything yet. Convoy orders are sent before any building order, and the records
// compete for what remains. The local sum of spent cost links all these steps, so each order sent
// must be added to it.
struct CBuildingRecord {
    int32_t type;
    float amount;
    int32_t province;
};

// An empty list holds nothing, so a building type tied to a list of provinces is not ordered while
// that list is empty, unless the caller treats emptiness separately.
bool ListHolds(const CLinkedList<int32_t>& list, int32_t value)
{
    for (const CLinkedListNode<int32_t>* n = list.head; n; n = n->next)
        if (!n->removed && n->value == value)
            return true;
    return false;
}

bool ListHolds(const CLinkedList<uint32_t>& list, uint32_t value)
{
    for (const CLinkedListNode<uint32_t>* n = list.head; n; n = n->next)
        if (!n->removed && n->value == value)
            return true;
    return false;
}

/** 0 yes, 1 no, 2 atwar, 3 not_atwar; and the country's permission for the type. */
bool SettingAllows(const CCountry* c, int32_t setting, int32_t type)
{
    // War and peace are read now, so setting 2 turns a type off as soon as peace comes. Any
    // setting other than 0, 2 or 3 means no. The range test on type must come before the lookup in
    // allowed_buildings.
    const bool war = c->IsAtWar();
    const bool setOn = setting == 0 || (setting == 2 && war) || (setting == 3 && !war);
    return setOn && type > 0 && type < kBuildingSlotCount && c->allowed_buildings[type] != 0;
}

// Checks nothing: the province must exist and type must be a valid slot with a building in it.
// Callers test the province id against the map first.
float CurrentLevel(const CProvince* p, int32_t type) { return p->buildings[type]->current_size; }

/** Unfinished orders of the type for the province (province 0: every province). */
float QueuedSize(const CCountry* c, int32_t type, int32_t province, bool unfinishedOnly)
{
    // With unfinishedOnly, finished orders are skipped and only the remaining part counts;
    // otherwise every matching order counts at full size. An order of 5 with 2 done gives 3 or 5.
    float sum = 0.0f;
    for (const CLinkedListNode<CDevelopment*>* n = c->production_queue.head; n; n = n->next) {
        const auto* o = dynamic_cast<const CProvinceDevelopment*>(n->value);
        if (!o || n->removed || o->building_type != type || (unfinishedOnly && o->IsFinished()))
            continue;
        if (province == 0 || int32_t(o->location) == province)
            sum += float(o->size - (unfinishedOnly ? o->done : 0));
    }
    return sum;
}

// How many levels can be built one after another in a year of 360 days, at least 1: a build time
// of 100 gives 3, one of 400 gives 1.
int32_t PerYear(int32_t type)
{
    const int32_t t = BuildingCosts.buildtime[type];
    return std::max(1, t > 0 ? 360 / t : 1);
}

}  // namespace

// p is the share of IC to spend. Records live only for this call, so whatever is not ordered is
// worked out afresh next time.
void CAIProductionMinister::PlanConstruction(float p)
{
    CCountry* c = country;
    if (!c)
        return;
    const CAIConstructionPrefs& prefs = c->ai_prefs.construction;
    const CAIMilitaryPrefs& military = c->ai_prefs.military;
    const int32_t ic = c->GetIC();
    const bool war = c->IsAtWar();
    const int32_t year = Today().year;

    // A type without a build time or a cost would divide by zero: refused, reported once. Manpower 0
    // only lifts the manpower limit of industry (an infinite quotient).
    bool orderable[kBuildingSlotCount] = {};
    for (int32_t type = 1; type < kBuildingSlotCount; ++type) {
        orderable[type] = BuildingCosts.buildtime[type] > 0 && c->GetBuildingBuildCost(type) > 0.0f &&
                          GetBuildingManpower(type) >= 0.0f;
        if (!orderable[type] && !reportedBuilding[type]) {
            reportedBuilding[type] = 1;
            LogDebug("\tWARNING : %s orders no building of type %d: its build time or cost is 0\n",
                     c->GetName() ? c->GetName() : "", type);
        }
    }

    // With 100 IC, p = 0.25 and max_factor 0.5, the normal budget is 0.3 * 100 * 0.5 = 15; with
    // industryFirst it is 25, as neither the extra 0.05 nor max_factor applies.
    const float budget = industryFirst ? float(ic) * p : (p + 0.05f) * float(ic) * prefs.max_factor;
    float spent = 0.0f;
    float queuedCount[kBuildingSlotCount] = {};
    float queuedTransports = 0.0f, queuedEscorts = 0.0f;
    for (const CLinkedListNode<CDevelopment*>* n = c->production_queue.head; n; n = n->next) {
        const CDevelopment* o = n->value;
        if (!o || n->removed || o->IsFinished())
            continue;
        if (const auto* b = dynamic_cast<const CProvinceDevelopment*>(o)) {
            if (b->building_type > 0 && b->building_type < kBuildingSlotCount)
                queuedCount[b->building_type] += float(o->size - o->done);
            // An order is charged once whatever its size, the same way new orders are charged
            // further down.
            spent += o->cost;
        } else if (const auto* v = dynamic_cast<const CConvoyDevelopment*>(o)) {
            spent += o->cost;
            // Convoy orders count items, so the remaining items are multiplied by the ships per
            // item to compare with the country's ships. Kind 1 is escorts; anything else goes to
            // the transports.
            const int32_t slot = ConvoyCostSlot(int32_t(v->convoy_kind));
            const float ships = float(o->size - o->done) * float(ConvoyCosts.size[slot]);
            (v->convoy_kind == 1 ? queuedEscorts : queuedTransports) += ships;
        }
    }
    // Leaves before anything is collected, so a full queue also holds back convoys.
    if (budget - spent <= 0.0f)
        return;
    // Limits the levels per record for installations and industry by the size of the economy: 40
    // IC gives 1, 260 gives 5, and 500 or more gives 10.
    const int32_t k = std::clamp(ic / 50, 1, 10);
    std::vector<CBuildingRecord> records;

    // Nuclear reactor and rocket test site.
    struct Installation {
        int32_t type, setting, maximum, prefProvince;
        int32_t current;
        float size;
    };
    const Installation installations[2] = {
        {kBuildingNuclearReactor, prefs.nuclear_reactor, prefs.max_nuclear, prefs.nuclear_reactor_prov,
         c->GetNuclearReactorCurrent(), c->GetNuclearReactorSize()},
        {kBuildingRocketTestSite, prefs.rocket_test, prefs.max_rocket, prefs.rocket_test_prov,
         c->GetRocketTestSiteCurrent(), c->GetRocketTestSiteSize()},
    };
    for (const Installation& inst : installations) {
        const float maxLevel = GetBuildingMaxLevel(inst.type);
        // Pending levels count as if built, so the limits below hold once the queue is done.
        const float level = float(inst.current) + queuedCount[inst.type];
        const float free = std::min(maxLevel, float(inst.maximum)) - level;
        // One order at a time for each of the two types, wherever it is placed: any pending one
        // rules out another.
        if (!orderable[inst.type] || !SettingAllows(c, inst.setting, inst.type) || free <= 0.0f ||
            queuedCount[inst.type] > 0.0f || QueuedSize(c, inst.type, 0, true) > 0.0f)
            continue;
        int32_t site = inst.prefProvince;
        // Once an installation exists, it is extended where it stands, even if the preferred
        // province is a different one. The first owned province with a level above 0 is taken.
        if (inst.size > 0.0f) {
            for (const CLinkedListNode<uint32_t>* n = c->owned_provinces.head; n; n = n->next)
                if (IsProvinceIdInMap(int32_t(n->value)) && CurrentLevel(GetProvince(n->value), inst.type) > 0.0f) {
                    site = int32_t(n->value);
                    break;
                }
        }
        // A site from the file outside the map falls back to the capital too.
        if (site < 1 || site >= ProvinceCount)
            site = c->GetCapitalId();
        // The capital may itself be missing or off the map, in which case the installation is left
        // out.
        if (!IsProvinceIdInMap(site) || site == 0)
            continue;
        // The tightest limit wins: 3 a year, k = 5, 2 free under the preference and 4 free under
        // the type's maximum give 2.
        const float amount = std::min({float(PerYear(inst.type)), float(k), free, std::trunc(maxLevel - level)});
        if (amount > 0.0f)
            records.push_back({inst.type, amount, site});
    }

    // Industry.
    if (orderable[kBuildingIndustry]) {
        // Lets resource surpluses set the number of new levels: daily nets of 10 energy, 4 metal
        // and 3 rare materials give min(5, 4, 6) = 4. A shortage makes it zero or negative, and
        // then no industry is wanted. The rules below replace x in turn, so their order matters:
        // the end year comes last and overrides even the forced years.
        float x = std::min({std::trunc(0.5f * c->GetDailyNet(kResourceEnergy)), std::trunc(c->GetDailyNet(kResourceMetal)),
                            std::trunc(2.0f * c->GetDailyNet(kResourceRareMaterials))});
        if (industryFirst)
            x = float(std::max(1, ic / 10));
        const float unitCost = c->GetBuildingBuildCost(kBuildingIndustry);
        if (year < prefs.force_ic_until)
            x = std::max(1.0f, std::trunc(float(ic) / unitCost));
        if (year > prefs.ic_end_year)
            x = 0.0f;
        // Levels already in the queue count towards the goal, otherwise every call would order the
        // same surplus again.
        float want = x - queuedCount[kBuildingIndustry];
        if (!c->allowed_buildings[kBuildingIndustry])
            want = 0.0f;
        if (want > 0.0f && (!war || prefs.ic_at_war)) {
            struct Candidate {
                int32_t province;
                float score;
            };
            // Kept sorted from best to worst, equal scores in the order of the controlled
            // provinces.
            std::vector<Candidate> candidates;
            for (const CLinkedListNode<uint32_t>* n = c->controlled_provinces.head; n; n = n->next) {
                if (!IsProvinceIdInMap(int32_t(n->value)))
                    continue;
                const CProvince* pr = GetProvince(n->value);
                if (pr->GetInfrastructure() < 0.33f)
                    continue;
                // Less developed provinces come first. A core at level 4 scores 196; a province
                // that is no core stays below 0 unless it is listed, which makes it 500 minus its
                // level.
                float score = -CurrentLevel(pr, kBuildingIndustry);
                if (ListHolds(prefs.IC_provs, int32_t(n->value)))
                    score += 1000.0f;
                score += pr->IsCoreOf(c) ? 200.0f : -500.0f;
                // 1300 outweighs the most a province can gain, 1000 + 200, so one with industry
                // still pending always drops out.
                if (QueuedSize(c, kBuildingIndustry, int32_t(n->value), true) > 0.0f)
                    score -= 1300.0f;
                if (score <= 0.0f)
                    continue;
                auto at = std::find_if(candidates.begin(), candidates.end(),
                                       [score](const Candidate& other) { return other.score < score; });
                candidates.insert(at, {int32_t(n->value), score});
            }
            const int32_t n = std::min(PerYear(kBuildingIndustry), k);
            // Affordable levels by money and by manpower, whichever is less: 10 IC left at a cost
            // of 4 is 2.5, which rounds to the even 2.
            int32_t affordable = RoundHalfEven(double(
                std::min((budget - spent) / unitCost, c->manpower / GetBuildingManpower(kBuildingIndustry))));
            for (const Candidate& cand : candidates) {
                if (!(want > 0.0f) || affordable <= 0)
                    break;
                // Whole levels left below 100: at level 97.5 there is room for 2. The amount is
                // also held to n and to what is still wanted, so a large goal spreads over several
                // provinces.
                const float room = std::trunc(100.0f - CurrentLevel(GetProvince(uint32_t(cand.province)), kBuildingIndustry));
                const float amount = std::min({float(n), room, want});
                if (amount <= 0.0f)
                    continue;
                records.push_back({kBuildingIndustry, amount, cand.province});
                want -= amount;
                affordable = int32_t(std::trunc(float(affordable) - amount));
            }
        }
    }

    // Other buildings, province by province.
    struct Other {
        int32_t type, setting, maximum;
        const CLinkedList<int32_t>* list;
    };
    for (const CLinkedListNode<uint32_t>* n = c->controlled_provinces.head; n; n = n->next) {
        const int32_t id = int32_t(n->value);
        if (!IsProvinceIdInMap(id))
            continue;
        const CProvince* pr = GetProvince(uint32_t(id));
        auto consider = [&](int32_t type, int32_t maximum) {
            if (!orderable[type])
                return;
            // Dropping the fraction counts only full levels as present. At 2.6 built plus 1 queued
            // the level is 3, so a preferred maximum of 5 asks for 2, further limited to one
            // year's worth.
            const float level = std::trunc(CurrentLevel(pr, type) + QueuedSize(c, type, id, true));
            const float want = std::min(GetBuildingMaxLevel(type), float(maximum)) - level;
            if (want > 0.0f)
                records.push_back({type, std::min(want, float(PerYear(type))), id});
        };
        if (SettingAllows(c, prefs.AA_batteries, kBuildingAntiAir) && ListHolds(prefs.AA_provs, id))
            consider(kBuildingAntiAir, prefs.max_AA_level);
        // Stands after the anti-air test on purpose of order: a province with infrastructure of
        // size 0 can still get anti-air, but none of the types below.
        if (pr->buildings[kBuildingInfrastructure]->size == 0.0f)
            continue;
        if (SettingAllows(c, prefs.land_fort, kBuildingLandFort)) {
            // A province qualifies by being listed itself or by having one neighbour controlled by
            // a listed country; the search ends at the first such neighbour.
            bool border = ListHolds(prefs.fort_provs, id);
            for (const CNeighbourRecord& nb : pr->neighbours) {
                if (border)
                    break;
                if (!IsProvinceIdInMap(nb.id))
                    continue;
                const CCountry* holder = GetProvince(uint32_t(nb.id))->controller;
                border = holder && ListHolds(prefs.fort_borders, holder->GetIndex());
            }
            if (border)
                consider(kBuildingLandFort, prefs.max_land_level);
        }
        // An empty list has its own meaning here: every controlled coastal province with a beach
        // qualifies. As soon as the list has entries, only those count, beach or not.
        if (SettingAllows(c, prefs.coastal_fort, kBuildingCoastalFort) && pr->coastal &&
            (ListHolds(prefs.coastal_fort_provs, id) || (prefs.coastal_fort_provs.IsEmpty() && pr->beach)))
            consider(kBuildingCoastalFort, prefs.max_coastal_level);
        if (SettingAllows(c, prefs.radar_station, kBuildingRadarStation) && ListHolds(prefs.radar_provs, id))
            consider(kBuildingRadarStation, prefs.max_radar);
        if (SettingAllows(c, prefs.air_base, kBuildingAirBase) && ListHolds(prefs.air_base_provs, id))
            consider(kBuildingAirBase, prefs.max_air_base);
        if (SettingAllows(c, prefs.naval_base, kBuildingNavalBase) && ListHolds(prefs.naval_base_provs, id))
            consider(kBuildingNavalBase, prefs.max_naval_base);
    }

    // Convoys, when the capital's part of the map has a port and there is more than one node.
    int32_t ports = 0;
    // Without a capital node the port count stays 0 and the whole convoy part is skipped.
    const CGraphNode* capitalNode = c->GetCapitalGraphNode();
    if (capitalNode)
        for (const CLinkedListNode<CProvince*>* pn = capitalNode->provinces.head; pn; pn = pn->next)
            if (pn->value && pn->value->port_units && pn->value->controller == c)
                ++ports;
    if (ports > 0 && c->graph_nodes.GetCount() > 1) {
        bool convoyOK[2] = {};
        for (int32_t kind = 0; kind < 2; ++kind) {
            // The ships per item are a divisor below, so a kind that fails here gets a count of 0
            // instead of a division by zero. The other kind can still be ordered.
            convoyOK[kind] = ConvoyCosts.size[kind] > 0 && ConvoyCosts.buildtime[kind] > 0 &&
                             c->GetConvoyBuildCost(kind) > 0.0f && GetConvoyManpower(kind) >= 0.0f;
            if (!convoyOK[kind] && !reportedConvoy[kind]) {
                reportedConvoy[kind] = 1;
                LogDebug("\tWARNING : %s orders no convoy of kind %d: its ships per item, build time or cost is 0\n",
                         c->GetName() ? c->GetName() : "", kind);
            }
        }
        const float extra = war ? military.extra_convoys_war : military.extra_convoys_peace;
        // Both kinds are sized by the lack of transports. A need of 100 with extra 0.5 asks for
        // 150; 90 owned and 10 queued leave 50. At 10 ships per item that is 5 transport items and
        // 12.5 / 10, rounded to 1, escort item.
        const float shortfall = (extra + 1.0f) * float(c->convoy_transport_need) -
                                (float(GetTotalTransports(c->GetIndex())) + queuedTransports);
        const int32_t a = convoyOK[0] ? RoundHalfEven(double(shortfall / float(ConvoyCosts.size[0]))) : 0;
        const int32_t b = convoyOK[1] ? RoundHalfEven(double(0.25f * shortfall / float(ConvoyCosts.size[1]))) : 0;
        const int32_t maxDays = war ? military.max_batch_war : military.max_batch_peace;
        int32_t counts[2] = {a, b}, orders[2] = {1, 1};
        for (int32_t kind = 0; kind < 2; ++kind) {
            if (counts[kind] <= 0)
                continue;
            // Splits a batch that would take too long. If the batch needs 300 days, the limit is
            // 100 and one item takes 30, each order holds 100 / 31 = 3 items and there are 300 /
            // 100 = 3 orders. When a single item exceeds the limit the count becomes 0 and the
            // kind is not ordered.
            const int32_t first = c->GetConvoyBuildTime(kind, counts[kind]);
            if (first > maxDays) {
                counts[kind] = maxDays / (c->GetConvoyBuildTime(kind, 1) + 1);
                orders[kind] = std::max(1, first / std::max(maxDays, 1));
            }
        }
        // Reads counts by reference, so it sends the size left after the splitting above.
        auto sendConvoy = [&](int32_t kind) {
            CDevelopmentOrder order;
            order.item = NewDynamicId();
            order.division_type = uint8_t(kind);
            order.count = uint8_t(std::clamp(counts[kind], 0, 255));
            order.value106 = uint32_t(c->GetConvoyBuildTime(kind, counts[kind]));
            // The order's fields are integers that carry the raw bits of a float; a plain
            // conversion would cut off the fraction and change the bits.
            order.value110 = std::bit_cast<uint32_t>(c->GetConvoyBuildCost(kind));
            order.value114 = std::bit_cast<uint32_t>(GetConvoyManpower(kind));
            c->SendStartConvoyDevelopment(order);
            spent += c->GetConvoyBuildCost(kind);
        };
        if (counts[0] > 0 && a > 0 && queuedTransports < 50.0f) {
            while (spent < budget && orders[0] > 0 && queuedTransports < 50.0f) {
                sendConvoy(0);
                queuedTransports += float(counts[0]);
                --orders[0];
            }
        }
        if (counts[1] > 0 && b > 0 && queuedEscorts < 20.0f) {
            // With the budget gone there is nothing left for the building records either, so the
            // whole call ends here.
            if (spent >= budget)
                return;
            while (orders[1] > 0 && queuedEscorts < 50.0f) {
                sendConvoy(1);
                queuedEscorts += float(counts[1]);
                --orders[1];
                if (!(spent < budget))
                    break;
            }
            // Once escorts have been ordered the call ends, and the records collected above are
            // not used.
            return;
        }
    }

    // The records in random order until the budget is spent.
    while (spent < budget && !records.empty()) {
        // The picked record is erased before it is tested, so each is tried at most once and the
        // loop ends even if none can be ordered. The budget is checked before a pick, so the last
        // order may go beyond it.
        const size_t pick = size_t(plat::Random()) % records.size();
        const CBuildingRecord record = records[pick];
        records.erase(records.begin() + std::ptrdiff_t(pick));
        const CProvince* pr = GetProvince(uint32_t(record.province));
        // Checked again because several records or orders can concern one province. Here queued
        // orders count at full size: level 6, 2 wanted and an order of 3 make 11, which a maximum
        // of 10 rejects. A rejected record costs nothing.
        const float level = CurrentLevel(pr, record.type) + record.amount + QueuedSize(c, record.type, record.province, false);
        if (GetBuildingMaxLevel(record.type) < level)
            continue;
        const int32_t amount = int32_t(record.amount);
        CDevelopmentOrder order;
        order.item = NewDynamicId();
        order.division_type = uint8_t(record.type);
        order.value106 = uint32_t(c->GetBuildingBuildTime(record.type, amount));
        order.value110 = std::bit_cast<uint32_t>(c->GetBuildingBuildCost(record.type));
        order.value114 = std::bit_cast<uint32_t>(GetBuildingManpower(record.type));
        // The count travels in one byte, hence the limit of 255.
        c->SendStartDevelopment(order, uint32_t(record.province), uint8_t(std::clamp(amount, 1, 255)));
        spent += c->GetBuildingBuildCost(record.type);
    }
}
