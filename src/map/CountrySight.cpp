/*
 * Answers which provinces a country sees, in two ways that must agree. ComputeCountrySight works
 * outwards: each friendly province and unit puts marks on its surroundings, and a last loop turns
 * the marks into 0 or 1. CCountrySightProbe works inwards from one province, asking in Work
 * whether any source would have marked it, and keeps each answer until the next Begin. Both take
 * friendship from CCountriesSeenThrough and share the small tests at the top, so a new source of
 * sight has to be added to the pass and to Work alike.
 */
#include "map/CountrySight.h"

#include <algorithm>
#include <iterator>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "map/Construction.h"
#include "map/Province.h"
#include "map/SeaGeographyEpoch.h"
#include "units/Unit.h"

namespace {

bool IsSeaZone(const CProvince& p) { return p.terrain == TERRAIN_OCEAN || p.terrain == TERRAIN_RIVER; }

// A lake counts as land for what is seen across it.
bool SeenOverLand(const CProvince& p) { return !IsSeaZone(p) || p.area == kLakeArea; }

// What the pass lights, kept apart from the provinces until its end: a province ends lit when
// anything lit it, or lit it only if it is seen over land and it is.
enum : uint8_t { kLit = 1, kLitOverLand = 2, kNeighboursLit = 4 };

// Marks are only ever added with OR, so a weak mark from one neighbour cannot undo a strong one
// from another. The vector must hold one byte for every province id.
void LightNeighbours(const CProvince& p, bool all, std::vector<uint8_t>& marks)
{
    const int32_t count = GetProvinceCount();
    const uint8_t mark = all ? kLit : kLitOverLand;
    for (const CNeighbourRecord& r : p.neighbours) {
        if (r.id <= 0 || r.id >= count)
            continue;
        marks[size_t(r.id)] |= mark;
    }
}

// A unit that fails this test still lights the province it stands in; it only adds nothing around
// it.
bool SeesNeighbours(const CUnit& u)
{
    const CNavalUnit* fleet = const_cast<CUnit&>(u).AsNavalUnit();
    if (fleet && fleet->IsSubmarineGroup())
        return false;
    return !u.HasOnlyFlyingBombs();
}

bool LightsWide(const CProvince& p)
{
    return p.GetAirBase() || p.GetNavalBase() || p.buildings[kBuildingRadarStation]->type == kBuildingRadarStation;
}

// Whether a country's provinces and units light the map for the viewer: its friends and those
// who gave it military control.
bool SeesThrough(const CCountry& viewer, const CCountry& c)
{
    const uint32_t me = viewer.GetIndex();
    // The index is checked before it reads the other country's array; a viewer outside the table
    // can still see through its friends.
    const bool controls = me < uint32_t(kCountryTableSize) && c.military_control[me] != 0;
    return viewer.IsFriendly(c.GetIndex()) || controls;
}

/** For each province, the provinces whose (leading) neighbour records name it; kept while the map stands. */
class ListedBy {
public:
    // Packs all rows into one array: count the entries per named id, sum the counts into row
    // starts, then place each lister. With four ids, where 1 names 2 and 3, and 3 names 2, start_
    // becomes 0,0,0,2,3 and from_ becomes 1,3,1: row 2 is {1,3} and row 3 is {1}.
    void Refresh()
    {
        const int32_t count = ProvinceArray ? GetProvinceCount() : 0;
        // The epoch catches a change that leaves the array's address and length as they were.
        if (built_ && array_ == ProvinceArray && count_ == count && epoch_ == SeaGeographyEpoch)
            return;
        built_ = true;
        array_ = ProvinceArray;
        count_ = count;
        epoch_ = SeaGeographyEpoch;
        // One element more than there are provinces, so that End can read start_[id + 1] for the
        // last id and back() exists even on an empty map.
        start_.assign(size_t(std::max(count, 0)) + 1, 0);
        for (int32_t i = 1; i < count; ++i)
            for (const CNeighbourRecord& r : ProvinceArray[i].neighbours)
                if (r.id > 0 && r.id < count)
                    ++start_[size_t(r.id) + 1];
        for (size_t i = 1; i < start_.size(); ++i)
            start_[i] += start_[i - 1];
        from_.assign(size_t(start_.back()), 0);
        // A copy serves as the write cursors, because start_ itself must keep the row starts.
        std::vector<int32_t> fill(start_.begin(), start_.end() - 1);
        for (int32_t i = 1; i < count; ++i)
            for (const CNeighbourRecord& r : ProvinceArray[i].neighbours)
                if (r.id > 0 && r.id < count)
                    from_[size_t(fill[size_t(r.id)]++)] = i;
    }
    const int32_t* Begin(int32_t id) const { return from_.data() + start_[size_t(id)]; }
    const int32_t* End(int32_t id) const { return from_.data() + start_[size_t(id) + 1]; }

private:
    bool built_ = false;
    const CProvince* array_ = nullptr;
    int32_t count_ = 0;
    uint32_t epoch_ = 0;
    std::vector<int32_t> start_;
    std::vector<int32_t> from_;
};

// One table serves every probe, since it depends on the map and not on the viewer.
ListedBy ListedByTable;

enum : uint8_t { kUnitHere = 1, kUnitSeesAround = 2 };

}  // namespace

void ComputeCountrySight(const CCountry& viewer, std::vector<uint8_t>& sight)
{
    const int32_t count = ProvinceArray ? GetProvinceCount() : 0;
    sight.assign(size_t(std::max(count, 0)), 0);
    if (count <= 0)
        return;
    // The marks live in the caller's vector itself; the last loop reads each byte before it
    // overwrites it, so no second buffer is needed.
    std::vector<uint8_t>& marks = sight;
    const uint32_t me = viewer.GetIndex();
    // Whether a country's provinces and units light the map for the viewer, asked once a pass.
    CCountriesSeenThrough seen;
    seen.Begin(viewer);
    // Provinces whose neighbours were lit already (at least those over land): lighting them again
    // for a unit there changes nothing, so the unit's own test is not made.
    for (int32_t i = 1; i < count; ++i) {
        const CProvince& p = ProvinceArray[i];
        if (seen.Sees(p.controller)) {
            LightNeighbours(p, LightsWide(p), marks);
            // kNeighboursLit is set even when the neighbours were lit over land only, since a unit
            // never lights them more strongly than that.
            marks[size_t(i)] |= kLit | kNeighboursLit;
        }
        for (auto* n = p.constructions.head; n; n = n->next)
            if (n->value && !n->removed && n->value->country == me)
                marks[size_t(i)] |= kLit;
    }
    for (int32_t c = 0; c < kCountryTableSize; ++c) {
        const CCountry* country = CountryTable[c];
        if (!seen.Sees(country))
            continue;
        for (auto* n = country->units.head; n; n = n->next) {
            // Removed nodes can still hang in the list, so each is checked before its value is
            // used.
            const CUnit* u = n->removed ? nullptr : n->value;
            if (!u || u->province == 0 || u->province >= uint32_t(count))
                continue;
            uint8_t& here = marks[u->province];
            here |= kLit;
            // A unit that sees nothing around it leaves the bit unset, so a later unit in the same
            // province still gets its turn.
            if (!(here & kNeighboursLit) && SeesNeighbours(*u)) {
                LightNeighbours(ProvinceArray[u->province], false, marks);
                marks[u->province] |= kNeighboursLit;
            }
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        const CProvince& p = ProvinceArray[i];
        const uint8_t mark = marks[size_t(i)];
        // A neighbour's weak mark (2) gives 1 on land or a lake but 0 on the ocean; with kLit
        // added (3) the ocean gives 1 too. An ignored province gives 0 whatever its marks.
        sight[size_t(i)] = !p.ignored && ((mark & kLit) || ((mark & kLitOverLand) && SeenOverLand(p))) ? 1 : 0;
    }
}

bool IsProvinceInSightOf(const CCountry& viewer, int32_t provinceId)
{
    // Static so that the probe's vectors keep their storage between calls; Begin on every call
    // drops the earlier answers.
    static CCountrySightProbe probe;
    probe.Begin(viewer);
    return probe.Sees(provinceId);
}

// Raising the serial makes every older stamp stale at once, without touching the vectors. The
// viewer is kept by pointer and must outlive the questions asked.
void CCountrySightProbe::Begin(const CCountry& viewer)
{
    viewer_ = &viewer;
    unitsMarked_ = false;
    seen_.Begin(viewer);
    const size_t count = size_t(std::max(ProvinceArray ? GetProvinceCount() : 0, 0));
    if (answers_.size() != count) {
        answers_.assign(count, Mark{});
        units_.assign(count, Mark{});
    }
    // When the counter wraps to 0, old stamps could match coming serials, so all are wiped.
    // Counting resumes at 1 because 0 is the stamp of a mark never written.
    if (++serial_ == 0) {
        std::fill(answers_.begin(), answers_.end(), Mark{});
        std::fill(units_.begin(), units_.end(), Mark{});
        serial_ = 1;
    }
}

bool CCountrySightProbe::Sees(int32_t provinceId)
{
    const int32_t count = ProvinceArray ? GetProvinceCount() : 0;
    // The size comparison refuses an answer when the province count has changed since Begin.
    if (!viewer_ || provinceId <= 0 || provinceId >= count || size_t(count) != answers_.size())
        return false;
    Mark& answer = answers_[size_t(provinceId)];
    if (answer.stamp != serial_) {
        answer.stamp = serial_;
        answer.bits = Work(provinceId) ? 1 : 0;
    }
    return answer.bits != 0;
}

void CCountriesSeenThrough::Begin(const CCountry& viewer)
{
    viewer_ = &viewer;
    // -1 means not asked yet; Sees replaces it with 0 or 1 at the first question.
    std::fill(std::begin(sees_), std::end(sees_), int8_t(-1));
}

bool CCountriesSeenThrough::Sees(const CCountry* c)
{
    if (!c || !viewer_)
        return false;
    const uint32_t index = c->GetIndex();
    // A country outside the table has no slot to remember it in, so it is worked out each time.
    if (index >= uint32_t(kCountryTableSize))
        return SeesThrough(*viewer_, *c);
    if (sees_[index] < 0)
        sees_[index] = SeesThrough(*viewer_, *c) ? 1 : 0;
    return sees_[index] != 0;
}

// Runs at most once per Begin, and only when a province is not settled by its controller or
// constructions, as walking all units is the costly part.
void CCountrySightProbe::MarkUnits()
{
    if (unitsMarked_)
        return;
    unitsMarked_ = true;
    const uint32_t count = uint32_t(answers_.size());
    for (int32_t c = 0; c < kCountryTableSize; ++c) {
        const CCountry* country = CountryTable[c];
        if (!seen_.Sees(country))
            continue;
        for (auto* n = country->units.head; n; n = n->next) {
            const CUnit* u = n->removed ? nullptr : n->value;
            if (!u || u->province == 0 || u->province >= count)
                continue;
            Mark& m = units_[u->province];
            // The first unit met here since Begin clears the bits left from an earlier serial.
            if (m.stamp != serial_) {
                m.stamp = serial_;
                m.bits = 0;
            }
            m.bits |= kUnitHere;
            if (!(m.bits & kUnitSeesAround) && SeesNeighbours(*u))
                m.bits |= kUnitSeesAround;
        }
    }
}

// The whole pass's marks for one province: lit (by its controller, a construction, a unit there,
// or a wide-seeing neighbour), or lit over land (by any other neighbour that lights around it).
bool CCountrySightProbe::Work(int32_t provinceId)
{
    const CProvince& x = ProvinceArray[provinceId];
    if (x.ignored)
        return false;
    if (seen_.Sees(x.controller))
        return true;
    const uint32_t me = viewer_->GetIndex();
    for (auto* n = x.constructions.head; n; n = n->next)
        if (n->value && !n->removed && n->value->country == me)
            return true;
    MarkUnits();
    const auto unitBits = [this](int32_t id) {
        const Mark& m = units_[size_t(id)];
        // A mark with an old stamp belongs to an earlier Begin and counts as no units.
        return m.stamp == serial_ ? m.bits : uint8_t(0);
    };
    if (unitBits(provinceId) & kUnitHere)
        return true;
    const bool overLand = SeenOverLand(x);
    ListedByTable.Refresh();
    for (const int32_t* from = ListedByTable.Begin(provinceId); from != ListedByTable.End(provinceId); ++from) {
        const CProvince& p = ProvinceArray[*from];
        // Units in a province whose controller is seen through need no look: the controller
        // already lights everything they could light around it.
        if (seen_.Sees(p.controller)) {
            if (overLand || LightsWide(p))
                return true;
        } else if (overLand && (unitBits(*from) & kUnitSeesAround)) {
            return true;
        }
    }
    return false;
}
