// Merging force summaries, and what one division adds to its unit's summary.
#include "units/ForceSummary.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <typeinfo>

#include "country/prefs/AIPrefsSections.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "engine/GameTimer.h"
#include "map/Province.h"
#include "platform/Random.h"
#include "platform/RandomSteps.h"
#include "database/GlobalData.h"
#include "units/Division.h"
#include "units/DivisionModel.h"
#include "units/Unit.h"

// A merge into an entry's land summary touches one line.
static_assert(offsetof(CForceSummary, province_id) == 64 && offsetof(CForceMemoryEntry, land) == 0);

namespace {

// The mean of two weighted values in the order the opponent has always computed it. Inline: a merge
// makes five of them, most ending at the first test, and the force memory merges every land unit
// each hour.
[[gnu::always_inline]] inline void ForceMergeMean(float& mine, float theirs, int32_t mineCount, int32_t total)
{
    if (total == 0)
        return;
    // The two ends need no division, and give the same bits: a weight of +0 (none of mine among
    // a positive total) turns the mean into 1 * theirs + 0 * mine, a weight of 1 (all of them
    // mine) into 0 * theirs + 1 * mine, and a product by one is the value itself.
    if (mineCount == 0 && total > 0) {
        mine = theirs + 0.0f * mine;
        return;
    }
    if (mineCount == total) {
        mine = 0.0f * theirs + mine;
        return;
    }
    const float w = static_cast<float>(mineCount) / static_cast<float>(total);
    mine = (1.0f - w) * theirs + w * mine;
}

// The body of a merge: inline where the force memory merges every land unit's record each hour.
[[gnu::always_inline]] inline void MergeSummary(CForceSummary& to, const CForceSummary& o)
{
    if (to.country_id == 164)
        to.country_id = o.country_id;
    to.air_attack += o.air_attack;
    to.soft_attack += o.soft_attack;
    to.hard_attack += o.hard_attack;
    to.strategic_attack += o.strategic_attack;
    to.naval_attack += o.naval_attack;
    to.anti_air_fire += o.anti_air_fire;
    to.transport_capacity += o.transport_capacity;
    int32_t n = to.air_count + o.air_count;
    ForceMergeMean(to.air_loss_value, o.air_loss_value, to.air_count, n);
    ForceMergeMean(to.ground_fire_loss_value, o.ground_fire_loss_value, to.air_count, n);
    to.air_count = n;
    n = to.land_count + o.land_count;
    ForceMergeMean(to.hard_loss_value, o.hard_loss_value, to.land_count, n);
    ForceMergeMean(to.soft_loss_value, o.soft_loss_value, to.land_count, n);
    to.land_count = n;
    n = to.naval_count + o.naval_count;
    ForceMergeMean(to.naval_loss_value, o.naval_loss_value, to.naval_count, n);
    to.naval_count = n;
}

const CAIAirMarshalPrefs& ForceMarshalOf(const CDivision& d)
{
    static const CAIAirMarshalPrefs defaults;
    return d.owner ? d.owner->ai_prefs.air_marshal : defaults;
}

// What losing the division costs: its manpower and the factory days it took, by the owner's
// weights, worth more the less it can defend itself.
float ForceLossValue(const CDivision& d, const CDivisionModel* model, float defence)
{
    if (!model)
        return 0.0f;
    const CAIAirMarshalPrefs& prefs = ForceMarshalOf(d);
    const float cost = model->manpower * prefs.manpowercostfactor +
                       model->cost * static_cast<float>(model->build_time) * prefs.icxdayscostfactor;
    // A negative defence from a file would divide by zero or turn the factor around.
    const float guard = defence > 0.0f ? defence : 0.0f;
    return cost * 0.001f * (1.0f + 1.0f / (1.0f + guard));
}

}  // namespace

CForceSummary& CForceSummary::Add(const CForceSummary& o)
{
    MergeSummary(*this, o);
    return *this;
}

CForceSummary GetDivisionForceRecord(const CDivision& d)
{
    CForceSummary r;
    const float f = d.GetStrengthFactor();
    const CDivisionModel* model = d.type >= 0 ? GlobalData.GetDivisionModel(uint32_t(d.type), d.model) : nullptr;
    if (d.IsAirDivision()) {
        r.air_attack = d.air_attack * f;
        // Air divisions keep only their air attack; the other attacks come from their model.
        if (model) {
            r.soft_attack = model->soft_attack * f;
            r.hard_attack = model->hard_attack * f;
            r.strategic_attack = model->strategic_attack * f;
            r.naval_attack = model->naval_attack * f;
        }
        const auto* plane = typeid(d) == typeid(CAirDivision) ? static_cast<const CAirDivision*>(&d)
                                                              : dynamic_cast<const CAirDivision*>(&d);
        r.air_loss_value = ForceLossValue(d, model, d.air_defence);
        r.ground_fire_loss_value = ForceLossValue(d, model, plane ? plane->surface_defence : 0.0f);
        r.transport_capacity = d.transport_capability;
        r.air_count = 1;
    } else if (d.IsLandDivision()) {
        const auto* land = typeid(d) == typeid(CLandDivision) ? static_cast<const CLandDivision*>(&d)
                                                              : dynamic_cast<const CLandDivision*>(&d);
        const float softness = land ? land->softness : 0.0f;
        const float loss = ForceLossValue(d, model, d.air_defence);
        r.anti_air_fire = d.air_attack * f;
        r.hard_loss_value = loss * (1.0f - softness / 100.0f);
        r.soft_loss_value = loss * softness / 100.0f;
        r.land_count = 1;
    } else if (d.IsNavalDivision()) {
        r.anti_air_fire = d.air_attack * f;
        r.naval_loss_value = ForceLossValue(d, model, d.air_defence);
        r.naval_count = 1;
    }
    return r;
}

CForceBalance& CForceBalance::AddIfRelevant(const CForceSummary& summary)
{
    if (!country)
        return *this;
    if (country->IsAlliedWith(summary.country_id))
        own.Add(summary);
    else if (country->IsAtWarWith(summary.country_id))
        enemy.Add(summary);
    return *this;
}

CAirSightings::~CAirSightings()
{
    for (size_t i = first; i < records.size(); ++i)
        delete records[i];
}

void CAirSightings::DropOlderThan(int32_t totalHours)
{
    while (first < records.size() && oldestHours < totalHours) {
        delete records[first];
        ++first;
        if (first < records.size())
            oldestHours = records[first]->date.TotalHours();
    }
    // Close the gap once it is half the list, so that the list keeps the size of what it holds.
    if (first == records.size()) {
        records.clear();
        first = 0;
    } else if (first > 0 && first * 2 >= records.size()) {
        records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(first));
        first = 0;
    }
}

CForceMemory::CForceMemory(int32_t provinceCount)
    : size(provinceCount > 0 ? provinceCount : 0), entries(new CForceMemoryEntry[size > 0 ? size : 1]),
      marked((size_t(size) + 63) / 64, 0), edited((size_t(size) + 63) / 64, 0), dirty((size_t(size) + 63) / 64, 0)
{
}

int32_t CForceMemory::PrunedCount() const { return GetProvinceCount() < size ? GetProvinceCount() : size; }

CForceMemory::~CForceMemory() { delete[] entries; }

void CForceMemory::PruneAll()
{
    CGameDate cutoff = Today();
    cutoff.AddHours(-100);
    const int32_t cutoffHours = cutoff.TotalHours();
    const int32_t n = PrunedCount();
    // Only the marked entries can hold anything to clear or drop; they are pruned in the order
    // of their provinces, as a walk of every entry prunes them, and those beyond the map's count
    // stay as they are. Scattered, they are asked for some entries ahead.
    pruned.clear();
    for (size_t w = 0; w < marked.size(); ++w)
        for (uint64_t bits = marked[w]; bits != 0; bits &= bits - 1) {
            const int32_t p = int32_t(w * 64) + __builtin_ctzll(bits);
            if (p < n)
                pruned.push_back(p);
        }
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < pruned.size(); ++i) {
        if (i + kAhead < pruned.size()) {
            const CForceMemoryEntry* ahead = &entries[pruned[i + kAhead]];
            __builtin_prefetch(&ahead->land, 1);
            __builtin_prefetch(&ahead->air, 1);
        }
        const int32_t p = pruned[i];
        CForceMemoryEntry& e = entries[p];
        // A land summary only the walk wrote stands until the walk makes it again.
        uint64_t& edit = edited[size_t(p) >> 6];
        if (edit >> (p & 63) & 1u) {
            e.land = CForceSummary();
            MarkDirty(p);
            edit &= ~(uint64_t(1) << (p & 63));
        }
        // An empty list holds no dropped slots either: the pruning that emptied it closed them.
        if (!e.air.IsEmpty())
            e.air.DropOlderThan(cutoffHours);
        if (e.air.IsEmpty())
            marked[size_t(p) >> 6] &= ~(uint64_t(1) << (p & 63));
    }
}

namespace {

bool IsRestingAtBase(const CUnit* air)
{
    return air->province == air->base && air->combats.IsEmpty() && !air->currentCombat && air->movePath.IsEmpty();
}

// The lines of a unit that the recording reads, and an air unit's record that it writes; only an
// air unit's path and battles are read, to tell whether it rests at its base.
void PrefetchUnit(const CUnit* unit, bool air)
{
    __builtin_prefetch(unit);
    // The division list's count and removals, and the change mark: a line past the first.
    __builtin_prefetch(&unit->divisions.removals);
    __builtin_prefetch(&unit->province);
    if (air) {
        __builtin_prefetch(&unit->movePath);
        __builtin_prefetch(&unit->currentCombat);
    }
    if (air) {
        __builtin_prefetch(&unit->force_summary, 1);
        __builtin_prefetch(&unit->force_summary_built, 1);
    }
}

// The draws made at a time.
constexpr size_t kDrawsAtATime = 8;

// Makes the draws of the air records from `at` on, one each in order as plat::Random() makes them,
// until one counts: returns it (its draw made), or `end` (all of theirs made). The draws are a
// copy of the generator's state stepped on and written back: eight states at a time from one,
// so the multiplications do not wait on one another; a draw is the state's bits 16 to 30.
const CForceSummary* const* DrawUntilCounted(const CForceSummary* const* at, const CForceSummary* const* end)
{
    // Most provinces asked about hold no air record.
    if (at == end)
        return end;
    constexpr uint32_t kBelow = uint32_t(kCountedSightingDrawBelow) << 16;
    uint32_t state = plat::RandomState();
    while (end - at >= std::ptrdiff_t(kDrawsAtATime)) {
        uint32_t next[kDrawsAtATime];
        uint32_t counted = 0;
        for (size_t k = 0; k < kDrawsAtATime; ++k) {
            next[k] = state * plat::kRandomSteps[k].mul + plat::kRandomSteps[k].add;
            counted |= uint32_t((next[k] & 0x7FFF0000u) < kBelow) << k;
        }
        if (counted != 0) {
            const int k = __builtin_ctz(counted);
            plat::SeedRandom(next[k]);
            return at + k;
        }
        state = next[kDrawsAtATime - 1];
        at += kDrawsAtATime;
    }
    for (; at != end; ++at) {
        state = state * plat::kRandomSteps[0].mul + plat::kRandomSteps[0].add;
        if ((state & 0x7FFF0000u) < kBelow)
            break;
    }
    plat::SeedRandom(state);
    return at;
}

// The lines of a division that its force record reads.
void PrefetchDivision(const CDivision* d)
{
    __builtin_prefetch(d);
    __builtin_prefetch(&d->air_attack);
    __builtin_prefetch(&d->model);
    __builtin_prefetch(&d->strength);
    __builtin_prefetch(&d->air_defence);
    // The first members of its kind: a land division's softness, an air division's defence.
    __builtin_prefetch(reinterpret_cast<const char*>(d) + sizeof(CDivision));
}

}  // namespace

void CForceMemory::CheckKeptSums()
{
    // Besides a division's own values, its record reads its model, which stays as read once the
    // memory is made (it is made after the models), and the weights of its owner's air marshal,
    // which may be any country's.
    bool stand = lastWalk == walks;
    if (ownerWeights.size() < size_t(kCountryTableSize))
        ownerWeights.resize(size_t(kCountryTableSize));
    for (uint32_t c = 0; c < uint32_t(kCountryTableSize); ++c) {
        OwnerWeights now;
        if (const CCountry* country = GetCountry(c)) {
            now.country = country;
            now.serial = country->serial;
            now.manpower = country->ai_prefs.air_marshal.manpowercostfactor;
            now.icxDays = country->ai_prefs.air_marshal.icxdayscostfactor;
        }
        // Bit for bit: a weight read as NaN compares unequal to itself.
        if (std::memcmp(&now.manpower, &ownerWeights[c].manpower, sizeof(float)) != 0 ||
            std::memcmp(&now.icxDays, &ownerWeights[c].icxDays, sizeof(float)) != 0 ||
            now.country != ownerWeights[c].country || now.serial != ownerWeights[c].serial) {
            stand = false;
            ownerWeights[c] = now;
        }
    }
    if (!stand)
        for (CountryUnits& kept : countryUnits)
            for (KeptSums& sums : kept.sums)
                sums.count = -1;
    lastWalk = ++walks;
}

void CForceMemory::RecordUnits()
{
    // The walk waits on memory, unit after unit and division after division. So the units of
    // the walk are gathered first, and each stage of a unit's recording asks for what the next
    // stage reads some units ahead: the unit, then its eligibility, its divisions' nodes (unless
    // its kept sums stand) and its entry, then its divisions. The stages before the recording
    // only read, and the recording writes only an air unit's own record, a unit's change mark
    // and kept sums and the memory's entries, which none of them reads: the units recorded,
    // their order and their sums are those of one walk.
    walk.clear();
    mapped = PrunedCount();
    if (countryUnits.size() < size_t(kCountryTableSize))
        countryUnits.resize(size_t(kCountryTableSize));
    CheckKeptSums();
    for (uint32_t c = 0; c < uint32_t(kCountryTableSize); ++c)
        if (CCountry* country = GetCountry(c)) {
            CountryUnits& kept = countryUnits[c];
            const std::vector<WalkedUnit>& units = UnitsOf(country, kept, carried);
            for (size_t k = 0; k < units.size(); ++k)
                walk.push_back(
                    {units[k].unit, units[k].air ? nullptr : &kept.sums[k], units[k].air, units[k].land, false});
        } else if (countryUnits[c].country) {
            Forget(countryUnits[c]);
        }
    // Held in locals: the recording's writes through pointers would otherwise make the vector's
    // bounds be read again for every stage.
    WalkStep* const steps = walk.data();
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(walk.size());
    for (std::ptrdiff_t i = -kUnitAhead; i < n; ++i) {
        if (const std::ptrdiff_t u = i + kUnitAhead; u < n) {
            PrefetchUnit(steps[u].unit, steps[u].air);
            if (steps[u].kept)
                __builtin_prefetch(steps[u].kept);
        }
        if (const std::ptrdiff_t e = i + kEligibleAhead; e >= 0 && e < n)
            CheckEligible(steps[e]);
        if (const std::ptrdiff_t d = i + kDivisionsAhead; d >= 0 && d < n)
            if (const CUnit* unit = steps[d].unit; unit && !steps[d].sumsStand)
                for (const CLinkedListNode<CDivision*>* node = unit->divisions.head; node; node = node->next) {
                    if (node->next)
                        __builtin_prefetch(node->next);
                    if (node->value)
                        PrefetchDivision(node->value);
                }
        if (i >= 0 && steps[i].unit)
            Record(steps[i]);
    }
    // The land summaries to make again, from the sums in the walk's order: a province left as it
    // was holds the same units' same sums, met in the same order (a list keeps its order and a
    // country its slot, and a unit that came or went marks it). Those past the map's provinces,
    // never cleared, take their units' sums every hour.
    for (size_t w = 0; w < dirty.size(); ++w)
        for (uint64_t bits = dirty[w]; bits != 0; bits &= bits - 1)
            entries[w * 64 + size_t(__builtin_ctzll(bits))].land = CForceSummary();
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        const WalkStep& step = steps[i];
        if (!step.unit || step.province < 0 || (step.province < mapped && !IsDirty(step.province)))
            continue;
        CForceSummary summary = step.kept->sums;
        summary.country_id = step.owner;
        MergeSummary(entries[step.province].land, summary);
    }
    for (uint64_t& bits : dirty)
        bits = 0;
}

void CForceMemory::Forget(CountryUnits& kept)
{
    for (const KeptSums& sums : kept.sums)
        if (sums.lastProvince >= 0)
            MarkDirty(sums.lastProvince);
    kept = CountryUnits();
}

const std::vector<CForceMemory::WalkedUnit>& CForceMemory::UnitsOf(const CCountry* country, CountryUnits& kept,
                                                                   CarriedSums& carried)
{
    // Every add to a list raises its count and every removal, a node marked during a walk
    // included, its removal count; no node of a unit list is relinked or given another unit. So
    // the same country object (its serial is its own for the run, unlike its address) whose list
    // has the count and removals it had holds the same units in the same order, and the walk of
    // its nodes, each a wait on memory, is spared. A fleet is never recorded and stays a fleet,
    // and an air unit stays one.
    const CUnitList& list = country->units;
    if (kept.country != country || kept.serial != country->serial || kept.count != list.count ||
        kept.removals != list.removals) {
        // A land unit's kept sums stand or fall by its own division list and change mark, wherever
        // it stands in the list: those of the units listed at the last walk go with them. An
        // object made since at a freed one's address has never been walked, and its mark is still
        // set (only a walk clears it, and another memory's walk forgets every kept sum). The units
        // still listed keep their order and new ones join at the end, so the last walk's list is
        // followed along, a few units ahead at most; a unit not found is added up again.
        const bool carry = kept.country == country && kept.serial == country->serial;
        // Copied, not swapped: swapped buffers would pass from country to country and each grow to
        // the largest country's list.
        carried.units = kept.units;
        carried.sums = kept.sums;
        kept.units.clear();
        for (const CLinkedListNode<CUnit*>* n = list.head; n; n = n->next)
            if (!n->removed && n->value && !n->value->IsNavalUnit())
                kept.units.push_back({n->value, n->value->IsAirUnit(), n->value->IsLandUnit()});
        kept.country = country;
        kept.serial = country->serial;
        kept.count = list.count;
        kept.removals = list.removals;
        kept.sums.assign(kept.units.size(), KeptSums());
        const size_t before = carry ? carried.units.size() : 0;
        size_t next = 0;
        for (size_t k = 0; k < kept.units.size() && next < before; ++k) {
            const CUnit* unit = kept.units[k].unit;
            const size_t last = std::min(before, next + kCarryAhead);
            for (size_t j = next; j < last; ++j)
                if (carried.units[j].unit == unit) {
                    if (!kept.units[k].air && !carried.units[j].air) {
                        kept.sums[k] = carried.sums[j];
                        carried.sums[j].lastProvince = -1;
                    }
                    next = j + 1;
                    break;
                }
        }
        // A unit gone, or not found again, leaves the province its sums were added to.
        for (const KeptSums& sums : carried.sums)
            if (sums.lastProvince >= 0)
                MarkDirty(sums.lastProvince);
    }
    return kept.units;
}

// Inline: a few tests, made for every unit of the hour's walk.
[[gnu::always_inline]] inline void CForceMemory::CheckEligible(WalkStep& step)
{
    // Null marks a unit that is not recorded: an air unit resting at its base (the walk holds
    // no fleet).
    CUnit* unit = step.unit;
    if (step.air && IsRestingAtBase(unit)) {
        step.unit = nullptr;
        return;
    }
    const KeptSums* kept = step.kept;
    step.sumsStand = kept && !unit->force_inputs_changed && kept->count == unit->divisions.count &&
                     kept->removals == unit->divisions.removals;
    if (!step.sumsStand && unit->divisions.head)
        __builtin_prefetch(unit->divisions.head);
}

void CForceMemory::RecordAir(CUnit* unit)
{
    const CForceSummary& summary = unit->GetForceSummary();
    const int32_t p = static_cast<int32_t>(summary.province_id);
    if (p < 0 || p >= size)
        return;
    Mark(p);
    entries[p].air.AddTail(new CForceSummary(summary));
}

void CForceMemory::AddUpDivisions(CUnit* unit, KeptSums& kept)
{
    kept.sums = CForceSummary();
    for (const CLinkedListNode<CDivision*>* n = unit->divisions.head; n; n = n->next)
        if (n->value)
            kept.sums.Add(GetDivisionForceRecord(*n->value));
    kept.count = unit->divisions.count;
    kept.removals = unit->divisions.removals;
    unit->force_inputs_changed = 0;
}

// Inline, its merge too: made for every land unit of the hour's walk.
[[gnu::always_inline]] inline void CForceMemory::Record(WalkStep& step)
{
    CUnit* unit = step.unit;
    if (step.air) {
        RecordAir(unit);
        return;
    }
    // A land unit's divisions are added up again only when its kept sums may not stand.
    KeptSums& kept = *step.kept;
    if (!step.sumsStand)
        AddUpDivisions(unit, kept);
    // Its record is read only where its province's sum takes it in (no other code asks a land
    // unit for its summary), so it is made from the unit's province and owner as they are now
    // rather than kept on the unit: the two lines of the unit it would be written to are not
    // touched. The sum reads neither its province nor its date.
    const int32_t province = static_cast<int32_t>(unit->province);
    const bool added = step.land && province >= 0 && province < size;
    const uint32_t owner = unit->owner ? unit->owner->GetIndex() : uint32_t(unit->ownerId);
    step.province = added ? province : -1;
    step.owner = owner;
    // Where its sums, province or owner changed, the summaries it left and joins are made again.
    const int32_t kept_at = added && province < mapped ? province : -1;
    // Written only then: most units' kept sums stay as they were, their lines only read.
    if (!step.sumsStand || kept.lastProvince != kept_at || (kept_at >= 0 && kept.lastOwner != owner)) {
        if (kept.lastProvince >= 0)
            MarkDirty(kept.lastProvince);
        if (kept_at >= 0)
            MarkDirty(kept_at);
        kept.lastProvince = kept_at;
        kept.lastOwner = owner;
    }
}

CForceBalance CForceMemory::Query(CCountry* country, int32_t provinceId)
{
    CForceBalance balance;
    balance.country = country;
    const CForceMemoryEntry* entry = GetEntry(provinceId);
    if (!entry)
        return balance;
    // A unit seen in each of the last 100 hours counts about once.
    const CForceSummary* const* const end = entry->air.end();
    for (const CForceSummary* const* at = entry->air.begin(); (at = DrawUntilCounted(at, end)) != end; ++at)
        balance.AddIfRelevant(**at);
    balance.AddIfRelevant(entry->land);
    return balance;
}

void CForceBalanceCache::Begin(CCountry* viewer, int32_t provinceCount)
{
    country = viewer;
    if (provinceCount > 0 && stamps.size() < size_t(provinceCount)) {
        stamps.resize(size_t(provinceCount));
        balances.resize(size_t(provinceCount));
    }
    if (++stamp == 0) {
        for (uint32_t& s : stamps)
            s = 0;
        stamp = 1;
    }
}

CForceBalance CForceMemory::Query(CCountry* country, int32_t provinceId, CForceBalanceCache& cache, bool& cached)
{
    cached = false;
    const CForceMemoryEntry* entry = GetEntry(provinceId);
    if (!entry || country != cache.country || size_t(provinceId) >= cache.stamps.size())
        return Query(country, provinceId);
    // The same draws, one per record in order; the picture is only made once a record is seen.
    const CForceSummary* const* const end = entry->air.end();
    const CForceSummary* const* record = DrawUntilCounted(entry->air.begin(), end);
    if (record != end) {
        CForceBalance balance;
        balance.country = country;
        balance.AddIfRelevant(**record);
        while ((record = DrawUntilCounted(record + 1, end)) != end)
            balance.AddIfRelevant(**record);
        balance.AddIfRelevant(entry->land);
        return balance;
    }
    const size_t slot = size_t(provinceId);
    CForceBalance& kept = cache.balances[slot];
    if (cache.stamps[slot] != cache.stamp) {
        kept = CForceBalance();
        kept.country = country;
        kept.AddIfRelevant(entry->land);
        cache.stamps[slot] = cache.stamp;
    }
    cached = true;
    return kept;
}
