// Every country's unit totals, recounted each day: division counts by type, what is in production,
// nominal fuel and supply needs and the consumption split by supplier and place of supply.
#include "country/Country.h"
#include "country/CountryTable.h"
#include "database/GlobalData.h"
#include "database/UnitDatabase.h"
#include "map/Province.h"
#include "units/Development.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

namespace {

// Indexes into military_sums. Each consumption figure is booked twice, once in slots 0 to 3 as own
// or foreign and once in slots 4 to 7 as capital or other, so adding up all eight would count
// everything double.
enum UnitTotalSlot {
    kOwnSupply = 0,
    kOwnFuel,
    kForeignSupply,
    kForeignFuel,
    kCapitalSupply,
    kCapitalFuel,
    kOtherSupply,
    kOtherFuel,
};

// Guards the tally indexes. Both upper limits apply, so the smaller of the loaded type count and
// the slot count wins.
bool IsCountedDivisionType(int32_t type) { return type >= 0 && type < DivisionTypeCount && type < kUnitTypeSlots; }

// Count and nominal needs book to the division's controller.
void BookDivisionNeeds(CCountry& to, const CDivision& d, bool count)
{
    // Even when the division is not to be counted, its fuel and supply needs below are still
    // booked.
    if (count && IsCountedDivisionType(d.type))
        ++to.division_tally_a[d.type];
    // Strength is a percentage: a consumption of 2.0 at strength 50 adds 1.0.
    to.military_tally_a += d.fuel_consumption * d.GetStrength() * 0.01f;
    to.military_tally_b += d.supply_consumption * d.GetStrength() * 0.01f;
}

float ModelSupply(const CDivisionModel* model) { return model ? model->supply_consumption : 0.0f; }

float BrigadeSupplyTerm(const CCountry& c, uint32_t type, int32_t model)
{
    return ModelSupply(c.GetBrigadeModelRecord(type, model)) + ModelSupply(c.GetBrigadeTypeModifiers(type));
}

// Does two jobs: it adds the divisions still to be delivered to division_tally_b and returns the
// supply the order draws now.
float ProductionSupplyTerm(CCountry& c, const CDevelopment& order)
{
    const bool active = !order.halted && order.progress > 0.0f;
    if (order.IsDivisionOrder()) {
        const auto& o = static_cast<const CDivisionDevelopment&>(order);
        // A saved game may carry more delivered than ordered: nothing is then left to count.
        if (IsCountedDivisionType(int32_t(o.division_type)) && o.size > o.done)
            c.division_tally_b[o.division_type] += uint32_t(o.size - o.done);
        // This return comes after the tally, so a halted or unstarted order still shows as
        // outstanding but draws no supply.
        if (!active)
            return 0.0f;
        float term = ModelSupply(c.GetDivisionTypeModifiers(o.division_type)) +
                     ModelSupply(c.GetDivisionModelRecord(o.division_type, int16_t(o.division_model)));
        if (o.brigade_type != 0)
            term += BrigadeSupplyTerm(c, o.brigade_type, o.brigade_model);
        if (o.IsNavalType()) {
            for (int s = 0; s < 4; ++s)
                if (o.brigade_types[s] != 0)
                    term += BrigadeSupplyTerm(c, o.brigade_types[s], o.brigade_models[s]);
            // The half applies to the whole naval term, brigades included: 1.5 for the division
            // and 0.5 for its brigades give 1.0.
            term *= 0.5f;
        }
        return term;
    }
    if (order.IsBrigadeOrder() && active) {
        const auto& o = static_cast<const CBrigadeDevelopment&>(order);
        return BrigadeSupplyTerm(c, o.brigade_type, o.brigade_model);
    }
    return 0.0f;
}

// Up to three countries are involved: the list's owner, the controller, who gets the count and
// nominal needs, and the supplier, who gets the actual consumption.
void CountMapUnits(CCountry& c)
{
    for (const CLinkedListNode<CUnit*>* n = c.units.head; n; n = n->next) {
        const CUnit* unit = n->value;
        if (!unit)
            continue;
        CCountry* controller = unit->GetController();
        if (!controller)
            controller = &c;
        const uint32_t where = unit->IsLandUnit() ? unit->province : unit->base;
        CCountry* supplier = &c;
        // The default is supply from the owner's own capital, kept when the unit has no valid
        // location or supply entry.
        int32_t point = c.GetEffectiveCapitalId();
        if (IsValidProvinceId(int32_t(where))) {
            const int32_t entry = GetProvince(where)->GetSupplyEntryProvince(&c);
            // An entry nobody controls cannot supply: the unit books to its own country.
            if (IsValidProvinceId(entry) && GetProvince(uint32_t(entry))->controller) {
                // Supplier and point change together, because the capital test below compares the
                // point with this supplier's capital, not the owner's.
                supplier = GetProvince(uint32_t(entry))->controller;
                point = entry;
            }
        }
        const bool foreign = controller != supplier;
        const bool atCapital = point == supplier->GetEffectiveCapitalId();
        for (const CLinkedListNode<CDivision*>* dn = unit->divisions.head; dn; dn = dn->next) {
            const CDivision* d = dn->value;
            if (!d)
                continue;
            BookDivisionNeeds(*controller, *d, true);
            const float s = d->GetSupplyUse(false), f = d->GetFuelUse(false);
            supplier->military_sums[foreign ? kForeignSupply : kOwnSupply] += s;
            supplier->military_sums[foreign ? kForeignFuel : kOwnFuel] += f;
            supplier->military_sums[atCapital ? kCapitalSupply : kOtherSupply] += s;
            supplier->military_sums[atCapital ? kCapitalFuel : kOtherFuel] += f;
        }
    }
}

// Consumption stays with the pool's owner and counts as drawn at the capital; only the nominal
// needs move to the country named by the division.
void CountPoolDivisions(CCountry& c)
{
    for (const CLinkedListNode<CDivision*>* n = c.division_pool.head; n; n = n->next) {
        CDivision* d = n->value;
        if (!d || d->flags[kFlagDormant])
            continue;
        CCountry* holder = &c;
        if (d->country_id != 0) {
            // An id that matches no country is cleared in the division itself, so this recount
            // also changes game data.
            if (CCountry* named = GetCountry(d->country_id))
                holder = named;
            else
                d->country_id = 0;
        }
        const bool foreign = holder != &c;
        // A lone brigade waiting in the pool is no division of its own.
        BookDivisionNeeds(*holder, *d, !d->IsStandAloneBrigade());
        const float s = d->GetSupplyUse(false), f = d->GetFuelUse(false);
        c.military_sums[foreign ? kForeignSupply : kOwnSupply] += s;
        c.military_sums[foreign ? kForeignFuel : kOwnFuel] += f;
        c.military_sums[kCapitalSupply] += s;
        c.military_sums[kCapitalFuel] += f;
    }
}

// Orders add supply but no fuel, booked as the country's own and at its capital.
void CountProduction(CCountry& c)
{
    float sum = 0.0f;
    for (const CLinkedListNode<CDevelopment*>* n = c.production_queue.head; n; n = n->next)
        if (n->value)
            sum += ProductionSupplyTerm(c, *n->value);
    c.military_sums[kOwnSupply] += sum;
    c.military_sums[kCapitalSupply] += sum;
}

}  // namespace

void CGlobalData::UpdateCountryUnitTotals()
{
    // All tallies must be cleared before any counting starts. Counting one country can book into
    // another, so a reset inside the loop below would wipe figures already booked by lower ids.
    for (uint32_t id = 1; id <= 343; ++id)
        if (CCountry* c = GetCountry(id))
            c->ResetMilitaryTallies();
    // Country 343 holds no forces of its own; others' divisions may still book into it.
    for (uint32_t id = 1; id <= 342; ++id) {
        CCountry* c = GetCountry(id);
        if (!c)
            continue;
        CountMapUnits(*c);
        CountPoolDivisions(*c);
        CountProduction(*c);
    }
}
