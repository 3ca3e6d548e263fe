// A country's industry, resource, research and unit-model queries.
#include <algorithm>
#include <cmath>

#include "core/ObjectRegistry.h"
#include "core/Rounding.h"
#include "country/Country.h"
#include "database/DomesticPolicy.h"
#include "database/GlobalData.h"
#include "database/TechTeam.h"
#include "map/Convoy.h"
#include "units/Development.h"
#include "units/Division.h"

namespace {

// Works out the country's idle IC, the IC its stocks could feed, its newest models, and the factor
// sums for divisions, diplomacy and espionage. Most methods here are plain queries;
// ConsumeICResources, CreateConvoy, SetResearchSlot and the two methods that add models change
// state. AddModel keeps each list in falling order without duplicates, and LatestModel reads it
// while skipping obsolete entries. The diplomacy sums compare ideologies in three groups: up to 2,
// 3 to 6, and 7 upward.
int32_t IdeologyGroup(int32_t ideology) { return ideology <= 2 ? 0 : (ideology <= 6 ? 1 : 2); }

// Scans the whole list instead of relying on its order, and gives -1 when the list is empty or
// each model in it is obsolete. With models 5, 3, 1 and 5 obsolete, the answer is 3.
int32_t LatestModel(const CLinkedList<uint16_t>& models, const CLinkedList<uint16_t>& obsolete)
{
    int32_t best = -1;
    for (const CLinkedListNode<uint16_t>* n = models.head; n; n = n->next)
        if (!obsolete.Contains(n->value) && int32_t(n->value) > best)
            best = n->value;
    return best;
}

// Inserts before the first smaller model: adding 4 to 5, 3, 1 stops at 3 and gives 5, 4, 3, 1. A
// model already listed, or one that does not fit in 16 bits, is dropped without a sign to the
// caller.
void AddModel(CLinkedList<uint16_t>& models, int32_t model)
{
    if (model < 0 || model > 0xFFFF)
        return;
    const uint16_t m = static_cast<uint16_t>(model);
    if (models.Contains(m))
        return;
    for (CLinkedListNode<uint16_t>* n = models.head; n; n = n->next)
        if (n->value < m) {
            models.InsertBefore(m, n);
            return;
        }
    models.AddTail(m);
}

}  // namespace

// Finished and halted entries may still sit in the queue, but they claim no IC.
float CCountry::GetProductionQueueIC() const
{
    float sum = 0.0f;
    for (const CLinkedListNode<CDevelopment*>* n = production_queue.head; n; n = n->next)
        if (n->value && !n->value->IsFinished() && !n->value->halted)
            sum += n->value->cost;
    return sum;
}

// Adds up what the three shares leave unused. Each is floored at zero by itself, so an overspent
// share does not eat another's surplus: with 100 IC, production 0.5 and a queue of 60 give 0,
// reinforcement 0.2 with 15 used gives 5, and the result is 5 plus whatever upgrading leaves.
int32_t CCountry::GetAvailableIC() const
{
    const float total = static_cast<float>(ic);
    float free = total * production - GetProductionQueueIC();
    if (free < 0.0f)
        free = 0.0f;
    const float reinforce = total * reinforcement - budget_used[0];
    if (reinforce > 0.0f)
        free += reinforce;
    const float upgrade = total * upgrading - budget_used[3];
    if (upgrade > 0.0f)
        free += upgrade;
    return RoundHalfEven(free);
}

// One IC takes 2 energy, 1 metal and 0.5 rare materials, the same rates ConsumeICResources
// charges, and the scarcest stock decides. Free stocks of 100 energy, 40 metal and 30 rare
// materials give the least of 50, 40 and 60, so 40.
double CCountry::GetSupportableIC() const
{
    // Resource indices: 1 energy, 2 metal, 3 rare materials; row 8 holds what is set aside.
    const double freeEnergy = double(stockpile[kResourceEnergy]) - resource_statistics[8][kResourceEnergy];
    const double freeMetal = double(stockpile[kResourceMetal]) - resource_statistics[8][kResourceMetal];
    const double freeRare = double(stockpile[kResourceRareMaterials]) - resource_statistics[8][kResourceRareMaterials];
    double least = freeEnergy * 0.5;
    if (freeMetal < least)
        least = freeMetal;
    if (freeRare * 2.0 < least)
        least = freeRare * 2.0;
    return least < 0.0 ? 0.0 : least;
}

// The supportable figure is cut to whole IC before the comparison, so 40.9 does not cover an
// amount of 40.5.
bool CCountry::CanSupportIC(float amount) const { return std::trunc(GetSupportableIC()) >= amount; }

// The slots of daily_expense do not follow the resource indices: 0 takes energy, 1 rare materials
// and 2 metal. The stocks are not tested here; CanSupportIC answers that question beforehand.
void CCountry::ConsumeICResources(float amount)
{
    daily_expense[0] += 2.0f * amount;
    daily_expense[2] += amount;
    daily_expense[1] += 0.5f * amount;
    AddEnergy(-2.0f * amount);
    AddMetal(-amount);
    AddRareMaterials(-0.5f * amount);
}


// The load is floored at 0.001 so that a country without load does not divide by zero, and spare
// capacity counts as no more than 1. Capacity 80 against a load of 90 with 10 extra gives 0.8.
double CCountry::GetTransportEfficiency(int32_t extraLoad) const
{
    double load = double(transport_load) + extraLoad;
    if (load < 0.001)
        load = 0.001;
    const double e = transport_capacity / load;
    return e > 1.0 ? 1.0 : e;
}

// The convoy gets its country, its id and a place at the list's tail; provinces, ships and the two
// countries are for the caller to fill in. OnConvoyCancel is the reverse path.
CConvoy* CCountry::CreateConvoy(const CObjectId& convoyId)
{
    CConvoy* convoy = new CConvoy(this);
    convoy->SetId(convoyId);
    convoys.AddTail(convoy);
    return convoy;
}

float CCountry::GetMaxPositioning(uint32_t divisionType) const
{
    return divisionType < uint32_t(kUnitTypeSlots) ? max_positioning[divisionType] : 0.0f;
}

float CCountry::GetMinPositioning(uint32_t divisionType) const
{
    return divisionType < uint32_t(kUnitTypeSlots) ? min_positioning[divisionType] : 0.0f;
}

namespace {

// A slot out of range is pulled to the nearest valid one, not refused: with a limit of 9, slot 12
// becomes 9 and slot -1 becomes 0. The limit is the highest index, not a count. A write past it
// therefore lands in the last slot.
int32_t ClampSlot(int32_t slot)
{
    int32_t limit = GlobalData.research_slot_limit;
    // The array has 50 slots whatever the constant says.
    if (limit > kResearchSlotCount - 1)
        limit = kResearchSlotCount - 1;
    if (limit < 0)
        limit = 0;
    return slot < 0 ? 0 : (slot > limit ? limit : slot);
}

}  // namespace

void CCountry::GetResearchSlot(CObjectId* out, int32_t slot) const
{
    if (out)
        *out = research_slots[ClampSlot(slot)];
}

void CCountry::SetResearchSlot(int32_t slot, const CObjectId& value) { research_slots[ClampSlot(slot)] = value; }

// Refuses a bad slot where ClampSlot would bend it, so it can be asked before SetResearchSlot. A
// null id passes in a valid slot, since it stands for no team; another id must belong to one of
// this country's teams whose list node is not marked removed.
bool CCountry::MayPutTeamInSlot(const CObjectId& team, uint32_t slot) const
{
    const int32_t slots = std::min(GetResearchSlotCount(), int32_t(kResearchSlotCount));
    if (slots <= 0 || slot >= uint32_t(slots))
        return false;
    if (team.IsNull())
        return true;
    for (const CLinkedListNode<CTechTeam*>* n = tech_teams.head; n; n = n->next)
        if (!n->removed && n->value && n->value->GetId() == team)
            return true;
    return false;
}

CDynamicReceiver* CCountry::GetMinister(uint32_t position) const
{
    if (position >= uint32_t(kMinisterPositions) || ministers[position].IsNull())
        return nullptr;
    return FindDynamicObject(ministers[position]);
}

int32_t CCountry::GetLatestDivisionModel(uint32_t type) const
{
    if (type >= uint32_t(kUnitTypeSlots))
        return -1;
    return LatestModel(division_models[type], obsolete_division_models[type]);
}

int32_t CCountry::GetLatestBrigadeModel(uint32_t type) const
{
    if (type >= uint32_t(kUnitTypeSlots))
        return -1;
    return LatestModel(brigade_models[type], obsolete_brigade_models[type]);
}

void CCountry::AddDivisionModel(uint32_t type, int32_t model)
{
    if (type < uint32_t(kUnitTypeSlots))
        AddModel(division_models[type], model);
}

void CCountry::AddBrigadeModel(uint32_t type, int32_t model)
{
    if (type < uint32_t(kUnitTypeSlots))
        AddModel(brigade_models[type], model);
}

CDivisionModel* CCountry::GetDivisionModelRecord(uint32_t type, int16_t model) const
{
    return GlobalData.GetDivisionModel(type, model);
}

// A model number of 65535 or more asks for the newest brigade model that is not obsolete. With
// none left, the -1 from GetLatestBrigadeModel is passed on to the lookup.
CDivisionModel* CCountry::GetBrigadeModelRecord(uint32_t type, int32_t model) const
{
    if (model >= 65535)
        model = GetLatestBrigadeModel(type);
    return GlobalData.GetBrigadeModel(type, model);
}

CDivisionModel* CCountry::GetDivisionTypeModifiers(uint32_t type) const
{
    return type < uint32_t(kUnitTypeSlots) ? division_type_modifiers[type] : nullptr;
}

CDivisionModel* CCountry::GetBrigadeTypeModifiers(uint32_t type) const
{
    return type < uint32_t(kUnitTypeSlots) ? brigade_type_modifiers[type] : nullptr;
}

// Merges a division's own factor v with those of its brigades. Mode 1 takes the largest positive
// brigade factor if v is 0, 2 averages the non-zero values, 3 adds all, and 4 and 5 take the
// lowest and highest non-zero value provided v is not 0. Other modes leave v alone. For v 0.1 and
// brigades 0.3 and 0, modes 1 to 5 give 0.1, 0.2, 0.4, 0.1 and 0.3.
double CCountry::CombineBrigadeFactors(int32_t mode, double v, const double* b, int32_t count)
{
    switch (mode) {
    case 1:
        if (v == 0.0)
            for (int32_t i = 0; i < count; ++i)
                if (b[i] > 0.0 && b[i] > v)
                    v = b[i];
        break;
    case 2: {
        double sum = v;
        int32_t n = v != 0.0 ? 1 : 0;
        for (int32_t i = 0; i < count; ++i)
            if (b[i] != 0.0) {
                sum += b[i];
                ++n;
            }
        v = n ? sum / n : 0.0;
        break;
    }
    case 3:
        for (int32_t i = 0; i < count; ++i)
            v += b[i];
        break;
    case 4:
        if (v != 0.0)
            for (int32_t i = 0; i < count; ++i)
                if (b[i] != 0.0 && b[i] < v)
                    v = b[i];
        break;
    case 5:
        if (v != 0.0)
            for (int32_t i = 0; i < count; ++i)
                if (b[i] != 0.0 && b[i] > v)
                    v = b[i];
        break;
    default:
        break;
    }
    return v;
}

// Factors are stored as differences from 1, so a combined 0.2 returns 1.2. The floor of 0.01 keeps
// a heavy penalty from making the multiplier zero or negative.
double CCountry::GetDivisionFactor(const CDivision* division, uint32_t k) const
{
    if (!division)
        return 1.0;
    if (k >= 6)
        return 1.0;
    double v = 0.0;
    if (division->type >= 0 && division->type < kUnitTypeSlots)
        v = division_type_factors[division->type][k];
    double b[5];
    int32_t count = 0;
    for (int32_t slot = 0; slot < 5; ++slot) {
        // Type 0 counts as an empty brigade slot. The filled slots are packed to the front of b,
        // so count may be smaller than 5.
        const int32_t t = division->brigade_types[slot];
        if (t > 0 && t < kUnitTypeSlots)
            b[count++] = brigade_type_factors[t][k];
    }
    v = CombineBrigadeFactors(GlobalData.brigade_modifier_mode, v, b, count);
    const double result = v + 1.0;
    return result < 0.01 ? 0.01 : result;
}

// Eight actions carry a bias and the others return 0. The sum draws on columns 8 to 14 of the
// action's row: a base, then the target's size, the ideology groups, the ideology distance and the
// target's own group.
double CCountry::GetDiplomaticActionBias(uint32_t action, uint32_t target) const
{
    const CCountry* t = GetCountry(target);
    if (!t || action >= 28)
        return 0.0;
    switch (action) {
    case 1:
    case 6:
    case 8:
    case 11:
    case 17:
    case 18:
    case 19:
    case 24:
        break;
    default:
        return 0.0;
    }
    const float* row = diplomacy_factors[action];
    double sum = (action == 11 ? 1.0 : 0.0) + row[8];
    // The halving is in whole numbers: with 7 provinces of our own, the target must hold 3 or
    // fewer.
    if (t->owned_provinces.GetCount() <= owned_provinces.GetCount() / 2)
        sum += row[9];
    const int32_t mine = GetIdeology(), theirs = t->GetIdeology();
    sum += IdeologyGroup(mine) == IdeologyGroup(theirs) ? row[10] : row[11];
    if (std::abs(mine - theirs) < 3)
        sum += row[12];
    sum += theirs >= 3 && theirs <= 6 ? row[14] : row[13];
    return sum;
}

// Built like GetDiplomaticActionBias, but on columns 0 to 6, starting from 1 and open to each
// action below 28. The target adds column 7 of its own row, and the floor of 0 keeps a cost from
// turning into a gain.
double CCountry::GetDiplomaticActionCostModifier(uint32_t action, uint32_t target) const
{
    const CCountry* t = GetCountry(target);
    if (!t || action >= 28)
        return 0.0;
    const float* row = diplomacy_factors[action];
    double sum = 1.0 + row[0] + t->diplomacy_factors[action][7];
    if (t->owned_provinces.GetCount() <= owned_provinces.GetCount() / 2)
        sum += row[1];
    const int32_t mine = GetIdeology(), theirs = t->GetIdeology();
    sum += IdeologyGroup(mine) == IdeologyGroup(theirs) ? row[2] : row[3];
    if (std::abs(mine - theirs) < 3)
        sum += row[4];
    sum += theirs >= 3 && theirs <= 6 ? row[6] : row[5];
    return sum < 0.0 ? 0.0 : sum;
}

// Modes below 2 return a multiplier around 1, floored at 0, from our column 0 and, for actions
// below 9, the target's column 1. Other modes return a plain sum of our column 2 and the target's
// column 3, which starts from 0 and may be negative.
double CCountry::GetEspionageModifier(uint32_t action, int32_t mode, uint32_t target) const
{
    if (action >= 12)
        return 0.0;
    const CCountry* t = GetCountry(target);
    if (mode < 2) {
        double value = espionage_factors[action][0] + 1.0;
        if (action < 9 && t)
            value += t->espionage_factors[action][1];
        return value < 0.0 ? 0.0 : value;
    }
    return espionage_factors[action][2] + (t ? t->espionage_factors[action][3] : 0.0);
}
