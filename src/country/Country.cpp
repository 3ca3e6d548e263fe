/*
 * Builds a country with its defaults, takes it apart again, and answers questions about its units,
 * redeployment and offensives. The constructor copies starting values from the loaded unit and
 * game tables and creates the owned helper objects; setting the id then passes the country's index
 * on to the diplomacy object. The destructor depends on its order: the country leaves the country
 * table, leaders are handed over or made dormant, units go, and then the remaining owned records.
 * The redeployment checks combine unit state with diplomacy and supply access, and both offensive
 * needs share one cost formula.
 */
#include "country/Country.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ObjectRegistry.h"
#include "country/diplomacy/Alliance.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/StrategicRedeployment.h"
#include "country/diplomacy/Diplomacy.h"
#include "country/trade/TradeRoutes.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/MiscConstants.h"
#include "database/TechTeam.h"
#include "engine/AIEvents.h"
#include "engine/GameTimer.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Visual.h"
#include "map/Convoy.h"
#include "database/Minister.h"
#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "map/Province.h"
#include "map/ProvinceOwners.h"
#include "scenario/GameSession.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/Leader.h"
#include "units/Unit.h"

namespace {

// Only for lists that own their objects: each pointee is deleted, then the nodes are dropped. Null
// entries do no harm.
template <class T>
void DeleteAll(CLinkedList<T*>& list)
{
    for (CLinkedListNode<T*>* n = list.head; n; n = n->next)
        delete n->value;
    list.RemoveAll();
}

}  // namespace

// Read when a country is constructed with an index and copied into that country's slot below;
// HasStrategicRedeployment looks at the slot, not at this switch.
uint8_t StrategicRedeploymentSwitch = 1;
uint8_t CountryStrategicRedeployment[kCountryTableSize] = {};

CCountry::CCountry()
{
    // The arrays filled from here to min_positioning have no initialisers in the class, so these
    // loops alone give them defined values. Keep a loop for each when adding another such array.
    for (float& cap : strength_cap)
        cap = 100.0f;
    for (uint8_t& v : can_upgrade_brigade_type)
        v = 1;
    for (uint8_t& v : can_upgrade_division_type)
        v = 1;
    for (float& f : country_factor)
        f = 1.0f;
    for (float& f : building_prod_mod)
        f = 1.0f;
    for (float& f : mission_efficiency)
        f = 1.0f;
    for (float& f : max_positioning)
        f = 1.0f;
    for (float& f : min_positioning)
        f = 0.0f;
    for (int32_t i = 0; i < kMissionValueCount; ++i)
        mission_values[i] = GlobalData.mission_initial_values[i];
    mission_allowed[0] = 1;
    for (int32_t i = 1; i < kMissionKindCount; ++i)
        mission_allowed[i] = 1;
    // Without a current game date lastpeace keeps its empty default.
    if (const CGameDate* today = GetCurrentGameDate())
        lastpeace = *today;
    flag_visual = new CVisual;

    BuildTypeModifierRecords();
    id_pair_list = new CLinkedList<CObjectId>;
    leader_table = new LeaderTable;
    base_vp.owner = this;
    capital = 0;

    // The clamp to 0 matters because a negative count cast to size_t would ask for an enormous
    // reservation.
    brigade_upgrade_templates.Reserve(size_t(std::max(BrigadeTypeCount, 0)));
    division_upgrade_templates.Reserve(size_t(std::max(DivisionTypeCount, 0)));
    // Model 0 is listed for each type from the start. The templates are copied out of the shared
    // table, so a later change to this country's copy leaves the other countries alone. The second
    // bound protects the fixed per-type arrays when the database holds more types than slots.
    for (int32_t t = 0; t < BrigadeTypeCount && t < kUnitTypeSlots; ++t) {
        brigade_models[t].AddTail(0);
        std::memcpy(brigade_upgrade_templates[t], BrigadeModifiers[t].slots, sizeof brigade_upgrade_templates[t]);
    }
    for (int32_t t = 0; t < DivisionTypeCount && t < kUnitTypeSlots; ++t) {
        division_models[t].AddTail(0);
        std::memcpy(division_upgrade_templates[t], DivisionModifiers[t].slots, sizeof division_upgrade_templates[t]);
    }

    policy = new CDomesticPolicy(this);
    // Created with 0 as a placeholder; SetId later passes the real index on, which works only once
    // this object exists.
    diplomacy = new CDiplomacy(0);
    InitShieldImages();
    counter_palette = GetPalette("counter.bmp");

    // Per resource: may export, wants imports; no stockpile flags.
    for (int i = 0; i < 6; ++i) {
        export_allowed[i] = 1;
        import_wanted[i] = 1;
        stockpile_flags[i] = 0;
    }

    ResetMinisterModifiers();

    // One null slot for each division model; a negative total gives an empty list.
    model_pictures.assign(size_t(DivisionModelTotal > 0 ? DivisionModelTotal : 0),
                          nullptr);
}

// Delegating first completes the defaults, so SetId finds the diplomacy object. Being called
// during construction, it runs this class's version of SetId even when a derived country is being
// built.
CCountry::CCountry(uint32_t countryIndex) : CCountry()
{
    SetId(CObjectId(kKindCountry, countryIndex));
    if (countryIndex < static_cast<uint32_t>(kCountryTableSize))
        CountryStrategicRedeployment[countryIndex] = StrategicRedeploymentSwitch;
}

// Gives each loaded type its own modifier record, of the class that fits its branch. Slots past
// the loaded types stay null, which the destructor can delete without a test. Brigade types start
// out disallowed, while division types take their flag from the database.
void CCountry::BuildTypeModifierRecords()
{
    for (int32_t t = 0; t < BrigadeTypeCount && t < kUnitTypeSlots; ++t) {
        allowed_brigades[t] = 0;
        const int32_t kind = BrigadeKinds[t];
        // Kind 0 is land and 1 is air; any other value becomes naval.
        if (kind == 0)
            brigade_type_modifiers[t] = new LandDivision;
        else if (kind == 1)
            brigade_type_modifiers[t] = new AirDivision;
        else
            brigade_type_modifiers[t] = new NavalDivision;
    }
    for (int32_t t = 0; t < DivisionTypeCount && t < kUnitTypeSlots; ++t) {
        allowed_divisions[t] = DivisionProductionFlags[t];
        const int32_t base = DivisionBaseTypes[t];
        CDivisionModel* record;
        if (IsLandBaseType(base))
            record = new LandDivision;
        else if (IsNavalBaseType(base))
            record = new NavalDivision;
        else
            record = new AirDivision;
        // These values are added to a model's own figures, so zero means no change. Only division
        // records are set explicitly here; brigade records keep what their constructor gives them.
        record->type = t;
        record->cost = 0.0f;
        record->build_time = 0;
        record->manpower = 0.0f;
        division_type_modifiers[t] = record;
    }
}

CCountry::~CCountry()
{
    delete flag_visual;
    flag_visual = nullptr;
    delete id_pair_list;
    id_pair_list = nullptr;
    // Out of the table first: whatever the unit deletions look up no longer finds this country.
    const uint32_t self = GetIndex();
    // The slot is cleared only while it still holds this object, so a country that has already
    // taken the same index stays in the table.
    if (self < uint32_t(kCountryTableSize) && CountryTable[self] == this)
        CountryTable[self] = nullptr;
    // The recount keys hold the owners' epoch, so moving it keeps results worked out before this
    // deletion from being taken as current.
    ++ProvinceOwnersEpoch;
    ++LeaderInputsWorld;

    delete leader_table;
    leader_table = nullptr;
    delete diplomacy;
    diplomacy = nullptr;
    FreeShieldImages();

    // Leaders held for this country go to the countries they serve now.
    for (int32_t i = 0; i < kCountryTableSize; ++i) {
        // Matches leaders by the stored country index, not by pointer, in each other country still
        // in the table.
        CCountry* other = CountryTable[i];
        if (!other || other == this)
            continue;
        for (CLinkedListNode<CLeader*>* n = other->leaders.head; n; n = n->next)
            if (n->value && n->value->countryId == int32_t(self))
                n->value->countryId = int32_t(other->GetIndex());
    }

    // Commanders outlive their units as dormant leaders, as the leaders of the pool do below.
    for (CLinkedListNode<CUnit*>* n = units.head; n; n = n->next) {
        // Has to run before the units are deleted, since it reads their leader pointers. A leader
        // whose own link does not point back to this unit is left alone.
        CUnit* u = n->value;
        if (u && u->leader && u->leader->unit == u) {
            GlobalData.AddDormantLeader(u->leader);
            u->leader->dormant = 1;
        }
    }

    // Land units first, then air units, then the rest.
    CLinkedList<CUnit*> land, air, rest;
    // The units are sorted into local lists so that the country's own list can be emptied before
    // the first deletion. Air units can carry land units, so putting land first removes this
    // country's passengers before their carriers.
    for (CLinkedListNode<CUnit*>* n = units.head; n; n = n->next) {
        CUnit* u = n->value;
        if (!u)
            continue;
        if (u->IsLandUnit())
            land.AddTail(u);
        else if (u->IsAirUnit())
            air.AddTail(u);
        else
            rest.AddTail(u);
    }
    units.RemoveAll();
    for (CLinkedList<CUnit*>* group : {&land, &air, &rest})
        for (CLinkedListNode<CUnit*>* n = group->head; n; n = n->next) {
            // Set before the delete so that code reached from the unit's destructor can see that
            // the unit is going away.
            n->value->deleting = 1;
            delete n->value;
        }

    DeleteAll(minister_pool);
    for (auto& list : shadow_ministers)
        DeleteAll(list);
    DeleteAll(division_pool);
    DeleteAll(convoys);
    DeleteAll(production_queue);
    DeleteAll(research_projects);
    // Teams also listed in the game data belong there and outlive the country; only the others are
    // deleted here.
    for (CLinkedListNode<CTechTeam*>* n = tech_teams.head; n; n = n->next)
        if (!GlobalData.techTeams.Contains(n->value))
            delete n->value;
    tech_teams.RemoveAll();
    DeleteAll(trade_refusals);

    for (CDivisionModel*& r : division_type_modifiers) {
        delete r;
        r = nullptr;
    }
    for (CDivisionModel*& r : brigade_type_modifiers) {
        delete r;
        r = nullptr;
    }
    for (CSprite* s : model_pictures)
        delete s;
    model_pictures.clear();
    delete policy;
    policy = nullptr;

    // Leaders survive as dormant leaders.
    for (CLinkedListNode<CLeader*>* n = leaders.head; n; n = n->next)
        if (n->value) {
            // The leader objects are handed to the game data and the list is only emptied; calling
            // DeleteAll here would leave the dormant list with dangling pointers.
            GlobalData.AddDormantLeader(n->value);
            n->value->dormant = 1;
        }
    leaders.RemoveAll();
}

bool CCountry::SetId(const CObjectId& objectId)
{
    // The diplomacy object keeps its own copy of the owner, so both must change together. ClearId
    // does not tell it.
    id = objectId;
    if (diplomacy)
        diplomacy->SetOwner(objectId.id);
    return true;
}

bool CCountry::ClearId()
{
    id = kNullId;
    return true;
}

const char* CCountry::GetName() const
{
    return name && name[0] ? name : GetCountryTag(GetIndex());
}



int32_t CCountry::StartAI() { return 0; }

// Clears the agent links on the units directly, whereas ReleaseUnitsFromAI goes through
// ReleaseUnitFromAI for each unit.
int32_t CCountry::ShutDownAI()
{
    for (CLinkedListNode<CUnit*>* n = units.head; n; n = n->next)
        if (n->value) {
            n->value->ai_watchers.RemoveAll();
            n->value->ai_agent = kNullId;
        }
    return 0;
}

void CCountry::ReleaseUnitsFromAI()
{
    for (CLinkedListNode<CUnit*>* n = units.head; n; n = n->next)
        if (n->value)
            ReleaseUnitFromAI(n->value);
}

bool CCountry::IsMilitarilyControlledByHuman() const
{
    // Asked by every agent at every wake-up, and nearly always all zero: the whole table is or-ed
    // without a branch first, and only a mark found is looked at entry by entry.
    static_assert(kCountryTableSize % 8 == 0, "the marks are read eight at a time");
    uint64_t any = 0;
    for (int32_t id = 0; id < kCountryTableSize; id += 8) {
        uint64_t eight = 0;
        // Copying with memcpy reads eight byte marks as one integer without alignment or aliasing
        // trouble.
        std::memcpy(&eight, military_control + id, sizeof(eight));
        any |= eight;
    }
    if (any == 0)
        return false;
    // The lowest marked id alone decides. With marks at 5 and 9, a controller kind of 0 for
    // country 5 gives false, whatever country 9 is.
    for (int32_t id = 0; id < kCountryTableSize; ++id)
        if (military_control[id])
            return id == 0 || CountryControllerKind[id] != 0;
    return false;
}

bool CCountry::IsAI() const { return false; }
void CCountry::OnControllerAttached() {}
void CCountry::ControllerHookSecond() {}

void CCountry::AddManpower(float amount)
{
    // An overdraw is lost, not carried as debt: 3 minus 5 leaves 0, and a later gain of 4 gives 4.
    manpower += amount;
    if (manpower < 0.0f)
        manpower = 0.0f;
}

// Appends without looking for duplicates, unlike the secondary list below, so callers must not add
// a node twice.
void CCountry::AddGraphNode(CLandGraphNode* node) { graph_nodes.AddTail(node); }
void CCountry::RemoveGraphNode(CLandGraphNode* node) { graph_nodes.Remove(node); }

void CCountry::AddSecondaryGraphNode(CGraphComponent* component)
{
    if (!graph_components.Contains(component))
        graph_components.AddTail(component);
}

void CCountry::RemoveSecondaryGraphNode(CGraphComponent* component) { graph_components.Remove(component); }

bool CCountry::AlwaysFalseHook(uint32_t) { return false; }
void CCountry::SendSetSendDate() {}
void CCountry::EmptyHookA(CUnit*) {}
void CCountry::RefreshInterfaceHook() {}
void CCountry::ShowDiplomaticChange() {}
void CCountry::RegroupUnits() {}


// --- Orders, government and shared accessors ---

int32_t CCountry::OnDigInMaxLevel(CKVEvent* event)
{
    // A null event counts as 0, so it resets the level instead of leaving it unchanged.
    const float value = event ? event->GetF32(14) : 0.0f;
    max_dig_in_level = value < 0.0f ? 0.0f : value;
    return 0;
}

int32_t CCountry::OnDigInDailyIncrease(CKVEvent* event)
{
    const float value = event ? event->GetF32(14) : 0.0f;
    daily_dig_in_increase = value < 0.0f ? 0.0f : value;
    return 0;
}

void CCountry::SetMinister(uint32_t position, const CObjectId& minister)
{
    // A position out of range changes nothing and skips the recalculation; a valid one rebuilds
    // the modifiers at once, so they match the new cabinet.
    if (position >= 10)
        return;
    ministers[position] = minister;
    RecalculateMinisterModifiers();
}

bool CCountry::CanRedeployUnit(const CUnit* unit) const
{
    // The unit must have divisions, be controlled by this country, and be neither retreating nor
    // tied to a combat.
    if (!unit || unit->divisions.IsEmpty() || unit->retreating || unit->IsInBattle() || unit->GetController() != this ||
        unit->currentCombat)
        return false;
    // Fleets never go by strategic redeployment, nor an air unit with troops on board.
    if (unit->IsNavalUnit() || (unit->IsAirUnit() && !const_cast<CUnit*>(unit)->AsAirUnit()->carriedLand.IsEmpty()))
        return false;
    const CProvince* province = unit->GetProvince();
    if (!province)
        return false;
    // A province with no controller passes this step at the start of the journey, but
    // CanRedeployUnitTo refuses one as a destination. Otherwise the holder must be friendly or
    // grant military access.
    if (const CCountry* holder = province->controller)
        if (!holder->IsFriendly(GetIndex()) && !(diplomacy && diplomacy->HasMilitaryAccess(holder->GetIndex())))
            return false;
    // Supply entry ids start at 1, so a lower answer means that no entry serves this country
    // there.
    return province->GetSupplyEntryProvince(this) >= 1;
}

bool CCountry::CanRedeployUnitTo(const CUnit* unit, int32_t provinceId) const
{
    // The starting point is tested first with all its unit conditions; only then is the
    // destination judged.
    if (!CanRedeployUnit(unit))
        return false;
    const CProvince* target = ProvinceAt(provinceId);
    const CCountry* holder = target ? target->controller : nullptr;
    if (!holder)
        return false;
    if (!holder->IsFriendly(GetIndex()) && !(diplomacy && diplomacy->HasMilitaryAccess(holder->GetIndex())))
        return false;
    return target->GetSupplyEntryProvince(this) >= 1;
}

bool HasStrategicRedeployment(const CCountry& country)
{
    const uint32_t i = country.GetIndex();
    return i < static_cast<uint32_t>(kCountryTableSize) && CountryStrategicRedeployment[i] != 0;
}

int32_t CountUnitsRedeploying(const CCountry& country)
{
    // A redeployed unit's divisions name it; each unit counts once.
    std::vector<CObjectId> seen;
    // Nodes marked as removed can still be linked in the pool, so they are skipped before their
    // value is used.
    for (const CLinkedListNode<CDivision*>* n = country.division_pool.head; n; n = n->next) {
        const CDivision* d = n->removed ? nullptr : n->value;
        if (!d || d->redeploy_target <= 0)
            continue;
        // Three pool divisions with redeploy ids A, A and B give a count of 2.
        if (std::find(seen.begin(), seen.end(), d->redeploy_id) == seen.end())
            seen.push_back(d->redeploy_id);
    }
    return static_cast<int32_t>(seen.size());
}

bool CCountry::HasAlliedRelation(uint32_t countryIndex) const
{
    // The second of the two allied marks: both on one side of a war.
    if (!GetCountry(countryIndex) || !diplomacy)
        return false;
    const CRelation* r = diplomacy->GetRelation(countryIndex);
    return r && r->same_side;
}

namespace {
/** The division's supply delivery efficiency with its bonuses at its unit's location. */
float OffensiveSupplyEfficiency(const CDivision* d) { return d->GetSupplyEfficiency(true); }

// Sums each division's need divided by its supply efficiency, so poorly supplied divisions cost
// more, then scales the total. Needs of 10 at efficiency 0.5 and 6 at 1.0 sum to 26; with a game
// constant of 1 the result is 52.
template <typename Need>
float OffensiveCost(const CLinkedList<CUnit*>* unitList, Need need)
{
    if (!unitList)
        return 0.0f;
    float sum = 0.0f;
    for (CLinkedListNode<CUnit*>* u = unitList->head; u; u = u->next) {
        if (!u->value)
            continue;
        for (CLinkedListNode<CDivision*>* d = u->value->divisions.head; d; d = d->next) {
            // An efficiency of 0 from data adds nothing rather than infinity.
            const float efficiency = OffensiveSupplyEfficiency(d->value);
            if (efficiency != 0.0f)
                sum += need(d->value) / efficiency;
        }
    }
    return 2.0f * float(GameConstants.combat.integer[162]) * sum;
}
}  // namespace

float CCountry::GetOffensiveSuppliesNeed(const CLinkedList<CUnit*>* unitList) const
{
    // Uses the full supply consumption whatever the division's strength, unlike the oil need
    // below.
    return OffensiveCost(unitList, [](const CDivision* d) { return d->supply_consumption; });
}

float CCountry::GetOffensiveOilNeed(const CLinkedList<CUnit*>* unitList) const
{
    return OffensiveCost(unitList, [](const CDivision* d) {
        // Guards the division by max_strength below; such a division adds no oil need.
        if (d->max_strength <= 0.0f)
            return 0.0f;
        // The maximum cancels out, leaving fuel use times strength as a percentage: strength 50 of
        // 100 with a fuel consumption of 4 gives 0.5 x 4 x 100 x 0.01 = 2.
        return d->strength / d->max_strength * d->fuel_consumption * d->max_strength * 0.01f;
    });
}
