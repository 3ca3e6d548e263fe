// The air commander's planner upkeep and its mission type query.
#include "ai/air/AirCommander.h"

#include <typeinfo>

#include "ai/AIAirPlan.h"
#include "ai/AICountry.h"
#include "ai/AIKing.h"
#include "ai/air/AirPlans.h"
#include "ai/air/TaskForcePlanner.h"
#include "ai/fronts/FrontPlan.h"
#include "ai/transport/TransportMinister.h"
#include "combat/Combat.h"
#include "core/ObjectRegistry.h"
#include "country/Country.h"
#include "engine/GameTimer.h"
#include "country/CountryTable.h"
#include "country/diplomacy/Alliance.h"
#include "map/Building.h"
#include "map/GraphNode.h"
#include "map/Province.h"
#include "units/Mission.h"
#include "units/Unit.h"

namespace {

// The sign is tested before the cast, as a negative id turned into size_t would be a huge number.
// A size of 0 refuses every id.
bool InProvinceTable(size_t size, int32_t provinceId) { return provinceId >= 0 && size_t(provinceId) < size; }

size_t MapProvinceCount() { return GetProvinceCount() > 0 ? size_t(GetProvinceCount()) : 0; }

// A table is made the first time one of its entries is set: most Kings never set one, and a
// large map's tables for every King would cost megabytes.
template <typename T>
bool SetInProvinceTable(std::vector<T>& table, int32_t provinceId, T value)
{
    const size_t count = MapProvinceCount();
    // An empty table is checked against the map's count, the size it is about to get, and a filled
    // one against its own size. A refused id therefore returns before any table is made.
    if (!InProvinceTable(table.empty() ? count : table.size(), provinceId))
        return false;
    if (table.empty())
        table.assign(count, T{});
    table[size_t(provinceId)] = value;
    return true;
}

}  // namespace

CAIAirCommander::CAIAirCommander(CAIAgent* king) : CAIPeon(king) { ResetProvinceTables(); }

void CAIAirCommander::ResetProvinceTables()
{
    naval_strike_modifiers = CProvinceWeights();
    air_superiority_modifiers = CProvinceWeights();
    // Swapping with a temporary gives the memory back, where clear() would keep the capacity. The
    // size falls to 0, so the next setter or refresh makes the table anew.
    std::vector<uint8_t>().swap(support_targets);
    touched_provinces.clear();
    naval_strike_set = air_superiority_set = support_set = false;
}

CAIScoreWeight CAIAirCommander::GetNavalStrikeModifier(int32_t provinceId) const
{
    // While the flag is false the entries are not searched, and the answer is the default weight,
    // multiplier 1.0 and addend 0.0, which leaves a score as it was.
    return naval_strike_set ? naval_strike_modifiers.Get(provinceId) : CAIScoreWeight{};
}

CAIScoreWeight CAIAirCommander::GetAirSuperiorityModifier(int32_t provinceId) const
{
    return air_superiority_set ? air_superiority_modifiers.Get(provinceId) : CAIScoreWeight{};
}

const CProvinceWeights& CAIAirCommander::GetAirSuperiorityWeights() const
{
    // The function returns a reference, so the empty table has to outlive the call. In the other
    // case the caller sees the live member, which the next refresh clears.
    static const CProvinceWeights untouched;
    return air_superiority_set ? air_superiority_modifiers : untouched;
}

uint32_t CAIAirCommander::IsSupportTarget(int32_t provinceId) const
{
    if (!support_set)
        return 0;
    return InProvinceTable(support_targets.size(), provinceId) ? support_targets[size_t(provinceId)] : 0;
}

bool CAIAirCommander::SetNavalStrikeModifier(int32_t provinceId, CAIScoreWeight weight)
{
    // Edit adds an entry for whatever id it is given, so the range has to be tested here first.
    if (!InProvinceTable(MapProvinceCount(), provinceId))
        return false;
    // This replaces the weight, where timed weights combine with what is there. It lasts until the
    // next RefreshProvinceTables, which clears the table and fills it from the timed records
    // alone.
    naval_strike_modifiers.Edit(provinceId) = weight;
    naval_strike_set = true;
    return true;
}

bool CAIAirCommander::SetAirSuperiorityModifier(int32_t provinceId, CAIScoreWeight weight)
{
    if (!InProvinceTable(MapProvinceCount(), provinceId))
        return false;
    air_superiority_modifiers.Edit(provinceId) = weight;
    air_superiority_set = true;
    return true;
}

bool CAIAirCommander::SetSupportTarget(int32_t provinceId, uint32_t flag)
{
    if (!SetInProvinceTable(support_targets, provinceId, uint8_t(flag != 0 ? 1 : 0)))
        return false;
    support_set = true;
    // The province is noted even when the flag written is 0. A province noted twice does no harm,
    // since the refresh merely writes 0 to it again.
    return Touch(provinceId);
}

bool CAIAirCommander::Touch(int32_t provinceId)
{
    touched_provinces.push_back(provinceId);
    return true;
}

CAIAirCommander::~CAIAirCommander()
{
    delete planner;
    // Unstopped, an airborne plan may still hold its request: it must not look at it once freed.
    for (CLinkedListNode<AirdropRequest*>* n = airdrop_requests.head; n; n = n->next)
        if (n->value && n->value->plan)
            n->value->plan->ForgetAirdropRequest();
    DeleteElements(airdrop_requests);
    DeleteElements(naval_strike_records);
    DeleteElements(air_superiority_records);
    air_forces.RemoveAll();
}

void CAIAirCommander::Start()
{
    // A second start without a stop between replaces the planner instead of leaking the first one.
    // Deleting null does nothing.
    delete planner;
    planner = new CAITaskForcePlanner(country);
    planner->Rebuild(country);
    CAIPeon::Start();
    // This posts only the first wake-up; OnTimer posts each following one itself.
    PostAITickHours(1, 0);
}

void CAIAirCommander::AbortAirdropPlan(AirdropRequest* request)
{
    // The cast gives null both for no plan and for a plan of another type. In either case only the
    // request's side of the link is cut and no order is given.
    auto* plan = request ? dynamic_cast<CAIAirborneAssaultPlan*>(request->plan) : nullptr;
    if (request)
        request->ClearPlan();
    if (!plan)
        return;
    // The rebase order goes to the plan's first unit. A plan without units gets no order but still
    // loses its request and moves to drop state 5.
    if (CAirUnit* u = plan->GetFirstUnit())
        CMission::Order(u, MISSION_REBASE, plan->GetBaseProvinceId(), 0.0f, 1, 1, CGameDate(0, 0, 0, 0),
                        CGameDate(0, 0, 0, 0), 1, -1, 0, 1, 0, -1.0f, 0);
    // ClearPlan above cut the link from request to plan; this cuts the one from plan to request.
    // Both are needed because the callers delete the request right afterwards.
    plan->ForgetAirdropRequest();
    plan->drop_state = 5;
}

void CAIAirCommander::Stop()
{
    delete planner;
    planner = nullptr;
    // The plans must let go of their requests before DeleteElements frees them below.
    for (CLinkedListNode<AirdropRequest*>* n = airdrop_requests.head; n; n = n->next)
        if (n->value && n->value->plan)
            AbortAirdropPlan(n->value);
    DeleteElements(airdrop_requests);
    DeleteElements(naval_strike_records);
    DeleteElements(air_superiority_records);
    // The plans name this commander as their parent: none may outlive it.
    if (country)
        for (CLinkedListNode<CUnit*>* n = country->units.head; n; n = n->next)
            if (CAirUnit* air = n->removed || !n->value ? nullptr : n->value->AsAirUnit())
                DisposeAirPlansOf(air);
    CAIPeon::Stop();
    air_forces.RemoveAll();
}

void CAIAirCommander::AddAirdropRequest(uint32_t provinceId, const CGameDate& wished)
{
    // Removing first keeps at most one request per province. Filing again for a province aborts
    // the plan that served the old request, and the new one joins the tail with no plan.
    RemoveAirdropRequest(provinceId);
    auto* request = new AirdropRequest;
    request->province = provinceId;
    request->wished = wished;
    airdrop_requests.AddTail(request);
}

void CAIAirCommander::RemoveAirdropRequest(uint32_t provinceId)
{
    // The walk runs on to the end, so the last match wins if several requests name the province.
    CLinkedListNode<AirdropRequest*>* last = nullptr;
    for (CLinkedListNode<AirdropRequest*>* n = airdrop_requests.head; n; n = n->next)
        if (!n->removed && n->value && n->value->province == provinceId)
            last = n;
    if (!last)
        return;
    AirdropRequest* request = last->value;
    // The order matters: the plan is released while the request can still be read, then the node
    // is unlinked, and only then is the request freed.
    AbortAirdropPlan(request);
    airdrop_requests.RemoveNode(last);
    delete request;
}

AirdropRequest* CAIAirCommander::FirstFreeAirdropRequest() const
{
    // The walk starts at the head and new requests join the tail, so the longest-waiting free
    // request is served first.
    for (const CLinkedListNode<AirdropRequest*>* n = airdrop_requests.head; n; n = n->next)
        if (!n->removed && n->value && !n->value->plan)
            return n->value;
    return nullptr;
}

namespace {

void AddProvinceModifier(CLinkedList<ProvinceModifier*>& records, uint32_t provinceId, const CGameDate& start,
                         const CGameDate& end, float multiplier, float addend)
{
    auto* record = new ProvinceModifier{provinceId, start, end, multiplier, addend};
    records.AddTail(record);
    // With a limit of 20, the 21st record pushes out the one at the head, even if that one is
    // still in force. Age here means the order of adding, not the start date.
    while (records.GetCount() > kMaxProvinceModifiers && records.head) {
        ProvinceModifier* oldest = records.head->value;
        records.RemoveNode(records.head);
        delete oldest;
    }
}

/** True when it applied a weight to an entry; a province outside the map's count is passed over. */
bool ApplyProvinceModifiers(CLinkedList<ProvinceModifier*>& records, CProvinceWeights& table, size_t count,
                            int32_t today)
{
    bool applied = false;
    for (CLinkedListNode<ProvinceModifier*>* n = records.head; n;) {
        // The next node is read first because the branches below may remove the current one.
        CLinkedListNode<ProvinceModifier*>* next = n->next;
        ProvinceModifier* m = n->value;
        if (!m) {
            records.RemoveNode(n);
        } else if (m->end.TotalDays() < today) {
            // Whole days are compared and the end day still counts: a record ending today applies
            // today and is deleted tomorrow. One that starts later matches neither branch and
            // stays in the list.
            records.RemoveNode(n);
            delete m;
        } else if (m->start.TotalDays() <= today && m->province < count) {
            // Records for one province combine in any order: multipliers multiply and addends add
            // up. With 1.5 and +10, then 2.0 and +5, the entry becomes 3.0 and +15, so a base
            // score of 100 gives 315.
            CAIScoreWeight& weight = table.Edit(int32_t(m->province));
            weight.multiplier *= m->multiplier;
            weight.addend += m->addend;
            applied = true;
        }
        n = next;
    }
    return applied;
}

/** The agent as a front, told by its type without the cast's search of the bases; null for another. */
const CAIFrontPlan* AsFront(const CAIAgent* agent)
{
    // Null is tested first because typeid on a dereferenced null pointer throws. A class derived
    // from CAIFrontPlan fails the exact match but is still found by the dynamic cast, so the
    // shortcut does not change the answer.
    if (agent && typeid(*agent) == typeid(CAIFrontPlan))
        return static_cast<const CAIFrontPlan*>(agent);
    return dynamic_cast<const CAIFrontPlan*>(agent);
}

/** True when it marked one. */
bool MarkSupportTarget(std::vector<uint8_t>& flags, int32_t provinceId, std::vector<int32_t>& touched)
{
    // Ids outside the table are skipped without a note, so every id noted here is a valid index
    // when the refresh clears the flags.
    if (provinceId >= 0 && size_t(provinceId) < flags.size()) {
        flags[size_t(provinceId)] = 1;
        touched.push_back(provinceId);
        return true;
    }
    return false;
}

bool AnyUnit(const CUnitList& units, bool (*test)(const CUnit*, const CProvince*, const CCountry*),
             const CProvince* at, const CCountry* country)
{
    for (const CLinkedListNode<CUnit*>* n = units.head; n; n = n->next)
        if (!n->removed && n->value && test(n->value, at, country))
            return true;
    return false;
}

bool EnemyMarchingOn(const CUnit* u, const CProvince* at, const CCountry* country)
{
    // The owner is tested for null before its index is asked for. An enemy standing still, or
    // marching elsewhere, does not count.
    return u->IsLandUnit() && u->IsMoving() && u->GetNextProvince() == at->identifier && u->GetOwner() &&
           country->IsAtWarWith(u->GetOwner()->GetIndex());
}

bool EnemyLandingOn(const CUnit* u, const CProvince* at, const CCountry* country)
{
    // Only a fleet lying still counts, and only if a land unit it carries is itself moving to the
    // province. An enemy fleet with idle troops aboard is no landing.
    if (!u->IsNavalUnit() || u->IsMoving() || !u->GetOwner() || !country->IsAtWarWith(u->GetOwner()->GetIndex()))
        return false;
    const CNavalUnit* fleet = const_cast<CUnit*>(u)->AsNavalUnit();
    for (const CLinkedListNode<CUnit*>* n = fleet ? fleet->carriedLand.head : nullptr; n; n = n->next)
        if (n->value && n->value->IsMoving() && n->value->GetNextProvince() == at->identifier)
            return true;
    return false;
}

bool IsLandUnitThere(const CUnit* u, const CProvince*, const CCountry*) { return u->IsLandUnit(); }

// Three checks run in turn, and the first two can only answer true: a land battle in the province,
// enemies heading for it, then its supply. Without a threat from the first two, the supply check
// decides.
bool IsBaseThreatened(const CProvince* p, CCountry* country)
{
    if (p->combats)
        for (const CLinkedListNode<Combat*>* n = p->combats->head; n; n = n->next)
            if (!n->removed && n->value && n->value->kind == kCombatLand && n->value->GetBalance() > 0.8f)
                return true;
    // Any land unit standing in the province, whoever owns it, switches the neighbour check off;
    // the test ignores the province and country it is handed.
    if (!AnyUnit(p->units, &IsLandUnitThere, p, country))
        for (const CNeighbourRecord& r : p->neighbours) {
            const CProvince* q = ProvinceAt(r.id);
            if (!q)
                continue;
            // A water neighbour must have an area above 453 and is searched for landings, while a
            // land neighbour is searched for marches. A smaller water province is passed over.
            if (q->IsWater() ? q->area > 453 && AnyUnit(q->units, &EnemyLandingOn, p, country)
                             : AnyUnit(q->units, &EnemyMarchingOn, p, country))
                return true;
        }
    const CProvince* s = ProvinceAt(p->GetSupplyEntryProvince(country));
    if (!s || s->identifier == 0)
        return true;
    const CCountry* holder = s->controller;
    // Supply entering at the node of its controller's capital is enough, whatever the pools hold.
    // The node is tested for null first, so that two missing nodes do not count as a match.
    if (holder && s->graph_node && s->graph_node == holder->GetCapitalGraphNode())
        return false;
    // Both pools must reach 10: a supply of 12 with oil of 9 still leaves the base threatened.
    return !(s->supply_pool >= 10.0f && s->oil_pool >= 10.0f);
}

}  // namespace

void CAIAirCommander::AddNavalStrikeModifier(uint32_t provinceId, const CGameDate& start, const CGameDate& end,
                                             float multiplier, float addend)
{
    AddProvinceModifier(naval_strike_records, provinceId, start, end, multiplier, addend);
}

void CAIAirCommander::AddAirSuperiorityModifier(uint32_t provinceId, const CGameDate& start, const CGameDate& end,
                                                float multiplier, float addend)
{
    AddProvinceModifier(air_superiority_records, provinceId, start, end, multiplier, addend);
}

void CAIAirCommander::RefreshProvinceTables()
{
    const size_t count = MapProvinceCount();
    // Only the flags set since the last refresh can differ from the untouched ones: those are put
    // back, unless the table is not of the map's size, which is then made anew.
    if (support_targets.size() == count) {
        // The ids index the table unchecked. That holds because each was accepted against the
        // table's own size when noted, and the list is cleared only after this loop.
        for (const int32_t id : touched_provinces)
            support_targets[size_t(id)] = 0;
    } else {
        support_targets.assign(count, 0);
    }
    naval_strike_modifiers.Clear();
    air_superiority_modifiers.Clear();
    touched_provinces.clear();
    naval_strike_set = air_superiority_set = support_set = false;
    if (CAIAgent* king = GetOwner(); king && king->IsKing()) {
        auto* k = static_cast<CAIKing*>(king);
        // In the marking below, the call stands left of the "or", so each target is marked even
        // once support_set is true. The other way round, marking would stop after the first
        // success.
        for (const CLinkedListNode<CAIAgent*>* n = k->GetFronts().head; n; n = n->next)
            if (const CAIFrontPlan* front = n->removed ? nullptr : AsFront(n->value))
                for (const CLinkedListNode<int32_t>* t = front->targetProvinceIds.head; t; t = t->next)
                    support_set = MarkSupportTarget(support_targets, t->value, touched_provinces) || support_set;
        if (const AITransportMinister* minister = k->GetTransportMinister())
            for (const CLinkedListNode<int32_t>* t = minister->invasion_provinces.head; t; t = t->next)
                support_set = MarkSupportTarget(support_targets, t->value, touched_provinces) || support_set;
    }
    const int32_t today = Today().TotalDays();
    // These overwrite the flags instead of adding to them: a table stays flagged only if some
    // record was in force today on a valid province.
    naval_strike_set = ApplyProvinceModifiers(naval_strike_records, naval_strike_modifiers, count, today);
    air_superiority_set = ApplyProvinceModifiers(air_superiority_records, air_superiority_modifiers, count, today);
}

CHeldAirCommander::CHeldAirCommander(CCountry* country)
{
    auto* ai = dynamic_cast<CAICountry*>(country);
    // Holds do not nest. An inner scope finds the commander already held and leaves its own
    // pointer null, so its destructor does not end the outer scope's hold.
    if (ai && !ai->IsAirCommanderHeld()) {
        ai->HoldAirCommander(true);
        held = ai;
    }
}

CHeldAirCommander::~CHeldAirCommander()
{
    if (held)
        held->HoldAirCommander(false);
}

namespace {

/** Calls `visit` with each air base of the country's controlled provinces, in province order. */
template <typename Visit>
void ForEachCountryAirBase(CCountry* country, Visit visit)
{
    if (!country)
        return;
    for (const CLinkedListNode<uint32_t>* n = country->controlled_provinces.head; n; n = n->next) {
        const CProvince* p = n->removed ? nullptr : ProvinceAt(int32_t(n->value));
        CBuilding* building = p ? p->GetAirBase() : nullptr;
        // An air base is told by its type without the cast's search of the bases.
        auto* b = building && typeid(*building) == typeid(CAirBase) ? static_cast<CAirBase*>(building)
                                                                     : dynamic_cast<CAirBase*>(building);
        if (b)
            visit(b);
    }
}

}  // namespace

std::vector<CAirBase*> GetCountryAirBases(CCountry* country)
{
    std::vector<CAirBase*> bases;
    ForEachCountryAirBase(country, [&](CAirBase* b) { bases.push_back(b); });
    return bases;
}

const std::vector<CAirBase*>& KeptCountryAirBases(CCountry* country)
{
    /** A country's air bases as the walk of its controlled provinces found them, and the state of
     *  the list and of the bases they were found at. */
    struct Kept {
        uint64_t country = 0;  // the country object's serial: an address may be reused
        uint32_t removals = 0;
        // No list has a count of -1, so a fresh entry fails the comparison and is walked on first
        // use.
        int32_t provinces = -1;
        uint64_t changes = 0;
        std::vector<CAirBase*> bases;
    };
    // By country slot; one walk serves every commander of an alliance.
    thread_local std::vector<Kept> byCountry = std::vector<Kept>(size_t(kCountryTableSize));
    // One list serves every country whose slot lies outside the table, so a call for one
    // overwrites the bases returned for another.
    thread_local std::vector<CAirBase*> outside;
    static const std::vector<CAirBase*> none;
    if (!country)
        return none;
    const size_t slot = country->GetIndex();
    if (slot >= byCountry.size()) {
        outside = GetCountryAirBases(country);
        return outside;
    }
    Kept& kept = byCountry[slot];
    // The walk finds the same bases in the same order while the controlled provinces' list holds
    // the same nodes (it gains none without its count growing and loses none without a removal
    // counted) and no air base was made, ended, retyped or put in a slot.
    const CLinkedList<uint32_t>& provinces = country->controlled_provinces;
    // All four values must match for the kept list to be used. The serial catches a new country in
    // the slot, removals and count catch changes of the province list, and the change counter
    // covers the air bases.
    if (kept.country != country->serial || kept.removals != provinces.removals ||
        kept.provinces != provinces.count || kept.changes != CBuilding::air_base_changes) {
        kept.bases.clear();
        ForEachCountryAirBase(country, [&](CAirBase* b) { kept.bases.push_back(b); });
        kept.country = country->serial;
        kept.removals = provinces.removals;
        kept.provinces = provinces.count;
        kept.changes = CBuilding::air_base_changes;
    }
    return kept.bases;
}

void CAIAirCommander::AssessAirBaseThreats()
{
    if (!country)
        return;
    // Weighing a base's threats reads no base's flag and changes no controller or building, so
    // each base is weighed in the walk's order.
    for (CAirBase* b : KeptCountryAirBases(country)) {
        // A base whose location gives no province is marked as not threatened.
        const CProvince* p = ProvinceAt(b->location);
        b->threatened = p && IsBaseThreatened(p, country) ? 1 : 0;
    }
}

bool CAIAirCommander::IsAirBaseThreatened(CAirBase* base) const { return base && base->IsThreatened(); }

std::vector<CAirBase*> CAIAirCommander::GetAlliedAirBases() const
{
    std::vector<CAirBase*> bases;
    if (!country)
        return bases;
    std::vector<uint32_t> members;
    // Without a valid alliance the country itself is the only member, so its own bases are still
    // offered.
    if (CAlliance* a = country->GetAlliance(); a && a->IsValid()) {
        for (const CLinkedListNode<uint32_t>* n = a->GetParticipantList().head; n; n = n->next)
            if (!n->removed)
                members.push_back(n->value);
    } else {
        members.push_back(country->GetIndex());
    }
    for (uint32_t id : members) {
        CCountry* member = ::GetCountry(id);
        // Empty country slots are skipped, and so are members this country's preferences list
        // under no_exp_forces_to.
        if (!member || country->ai_prefs.no_exp_forces_to.Contains(id))
            continue;
        // The flags are read as the last assessment left them; none is made here. The pointers are
        // copied out because the kept list may be rebuilt by a later call.
        for (CAirBase* b : KeptCountryAirBases(member))
            if (!b->IsThreatened())
                bases.push_back(b);
    }
    return bases;
}

void CAIAirCommander::OnTimer(uint32_t)
{
    // The next wake-up is posted before anything can return, or one early return would end the
    // hourly chain.
    PostAITickHours(1, 0);
    if (!country)
        return;
    const int32_t hours = Today().TotalHours();
    const bool atWar = country->IsAtWar();
    // The index gives each country its own hour of the 168-hour week at peace. Country 5 has its
    // full pass when hours % 168 is 163, as 5 + 163 = 168. At war every hour is a full pass.
    const bool fullPass = atWar || (int64_t(country->GetIndex()) + hours) % 168 == 0;
    if (fullPass)
        AssessAirBaseThreats();
    // The threat flags above are still kept up for a country whose military a human controls; the
    // planner and the plans are left alone.
    if (country->IsMilitarilyControlledByHuman())
        return;
    RefreshPlanner();
    if (first_wake) {
        first_wake = 0;
        return;
    }
    bool anyDivisions = false;
    air_unit_nodes.ForEach(country, [&](CLinkedListNode<CUnit*>* n) {
        CAirUnit* air = n->removed || !n->value || n->value->deleting ? nullptr : n->value->AsAirUnit();
        if (!air)
            return;
        // Units still under the King are taken over here, before the passes, so that the reserve
        // pass can find them this same hour.
        if (KingCommands(air))
            AssignAirUnit(air);
        anyDivisions = anyDivisions || !air->divisions.IsEmpty();
    });
    if (!anyDivisions)
        return;
    // Both passes share this flag, so the province tables are refreshed at most once per wake-up,
    // and only if some unit gets far enough to need them.
    bool refreshed = false;
    if (fullPass && !air_forces.IsEmpty())
        ReservePass(hours, atWar, fullPass, refreshed);
    ReviewPass(hours, fullPass, refreshed);
}

bool CAIAirCommander::KingCommands(CAirUnit* air) const
{
    // GetCommandingAgent's answer, without its cast where the object found is this commander or
    // one of the unit's plans, none of which is a King.
    const CObjectId& id = air->ai_agent;
    if (id.IsNull() || id.kind < kKindDynamicBase)
        return false;
    const CRegisteredReceiver* found = FindRegisteredObject(id);
    if (!found)
        return false;
    if (found == static_cast<const CRegisteredReceiver*>(this))
        return false;
    for (const CAIAirPlan* plan : {air->GetActiveAirPlan(), air->GetMissionAgent()})
        if (plan && found == static_cast<const CRegisteredReceiver*>(plan))
            return false;
    // The two shortcuts above can only answer false, so any other commanding object still goes
    // through the full lookup.
    const CAIAgent* agent = GetCommandingAgent(air);
    return agent && agent->IsKing();
}

void CAIAirCommander::ReservePass(int32_t hours, bool atWar, bool, bool& refreshed)
{
    air_forces.iterating = 1;
    for (CLinkedListNode<CUnit*>* n = air_forces.head; n; n = n->next) {
        CAirUnit* u = n->removed || !n->value || n->value->deleting ? nullptr : n->value->AsAirUnit();
        if (!u || u->divisions.IsEmpty() || IsInAnyCombat(u))
            continue;
        if (!refreshed) {
            RefreshProvinceTables();
            refreshed = true;
        }
        // At war each unit has one hour a day, set by its id: id 30 is handled when hours % 24 is
        // 18, as 30 + 18 = 48. At peace the weekly pass takes all units at once.
        if (atWar && (int64_t(u->GetId().id) + hours) % 24 != 0)
            continue;
        // A plan that ReviewPass left waiting goes first; a new one is chosen only when there is
        // none.
        CAIAirPlan* plan = u->GetMissionAgent();
        if (!plan) {
            CAIUnitTaskForce group(u);
            plan = ChoosePlan(group);
        }
        if (!plan)
            continue;
        plan->SetParent(this);
        plan->Start();
        plan->AssignAirUnit(u);
        // The slot is read again after the plan has started. It may hold this very plan, which
        // must not be disposed of, only moved to the active slot.
        if (CAIAirPlan* waiting = u->GetMissionAgent()) {
            if (waiting != plan)
                DisposeAirPlan(waiting);
            u->SetMissionAgent(nullptr);
        }
        if (CAIAirPlan* old = u->GetActiveAirPlan(); old && old != plan) {
            // The unit leaves the old plan's list before that plan is disposed of.
            old->air_units.Remove(u);
            DisposeAirPlan(old);
        }
        u->SetActiveAirPlan(plan);
        // The mark makes this hour's ReviewPass skip the unit, so a plan just started is not
        // weighed again at once.
        u->ai_mark = kJustPlannedMark;
    }
    air_forces.iterating = 0;
    // Marked nodes are dropped only now, when the loop no longer follows their links.
    air_forces.RemoveMarkedNodes();
}

void CAIAirCommander::ReviewPass(int32_t hours, bool fullPass, bool& refreshed)
{
    // This walks all the country's air units, not only those in air_forces as ReservePass does.
    air_unit_nodes.ForEach(country, [&](CLinkedListNode<CUnit*>* n) {
        CAirUnit* u = n->removed || !n->value || n->value->deleting ? nullptr : n->value->AsAirUnit();
        if (!u || u->divisions.IsEmpty())
            return;
        if (u->ai_mark == kJustPlannedMark) {
            u->ai_mark = 0.0f;
            return;
        }
        if (IsInAnyCombat(u))
            return;
        CAirBase* home = u->GetBaseAirBase();
        const bool threatened = home && home->IsThreatened();
        CAIAirPlan* active = u->GetActiveAirPlan();
        if (!threatened) {
            // A unit whose home base is not threatened is reviewed only in a full pass and only if
            // it has an active plan. One with a threatened base can be reviewed in any hour.
            if (!fullPass || !active)
                return;
            // The tick sets the rhythm: idle plans are reviewed every 8 hours, others daily if
            // their value is under 10, else weekly. Tick 48 is a daily review, tick 168 a weekly
            // one whatever the value, and tick 50 none.
            const int64_t tick = int64_t(u->GetId().id) + hours;
            if (active->GetPlanType() == kAirPlanIdle) {
                if (tick % 8 != 0)
                    return;
            } else if (tick % 24 != 0 || tick % 168 == 0) {
                // A value under 10 reviews daily, else weekly: off the day's hour both skip and on
                // the week's both review, so the value is not needed, only the draws it makes.
                if (!active->SkipValue()) {
                    const CHeldAirCommander held(country);
                    active->GetValue();
                }
                if (tick % 24 != 0)
                    return;
            } else if (const CHeldAirCommander held(country); !(active->GetValue() < 10.0f)) {
                return;
            }
        } else if (active && active->GetPlanType() == kAirPlanIdle && active->GetAirBase() &&
                   !active->GetAirBase()->IsThreatened()) {
            // An idle plan that already names an unthreatened base is answer enough to the threat
            // at home.
            return;
        }
        if (!refreshed) {
            RefreshProvinceTables();
            refreshed = true;
        }
        CAIUnitTaskForce group(u);
        CAIAirPlan* candidate = ChoosePlan(group);
        if (!candidate)
            return;
        bool better = false;
        {
            // One hold covers both values, so the commander is looked up once for the comparison.
            const CHeldAirCommander held(country);
            const float current = active ? active->GetValue() : 0.0f;
            // The candidate must win by more than 1: against a current value of 12.0, 13.0 is
            // refused and 13.5 accepted. A unit without an active plan counts as 0.
            better = current + 1.0f < candidate->GetValue();
        }
        if (better) {
            if (CAIAirPlan* waiting = u->GetMissionAgent(); waiting && waiting != active)
                DisposeAirPlan(waiting);
            // The candidate is only stored here, not started. ReservePass starts it when the
            // unit's turn comes, and until then the active plan goes on.
            u->SetMissionAgent(candidate);
        } else {
            // ChoosePlan built this plan for the comparison and no unit took it, so it is disposed
            // of here.
            DisposeAirPlan(candidate);
        }
    });
}

int32_t CAIAirCommander::RefreshPlanner()
{
    if (!planner)
        planner = new CAITaskForcePlanner(country);
    // The update also runs right after a planner is created, so a new one is never left unfilled
    // by this call.
    planner->Update(country);
    return 0;
}

CAIMissionTypePrefs* CAIAirCommander::PickMissionType(CAirUnit* unit)
{
    return planner ? planner->BestTypeFor(unit) : nullptr;
}

bool CAIAirCommander::AssignAirUnit(CAirUnit* air)
{
    if (!air || air->deleting || !IsActive())
        return false;
    AssignUnit(air);
    return true;
}

void CAIAirCommander::ReleaseAirUnit(CAirUnit* air) { air_forces.Remove(air); }
