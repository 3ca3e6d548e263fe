#include "map/PathFinders.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <typeinfo>
#include <unordered_map>

#include "country/prefs/AIPrefs.h"
#include "country/Country.h"
#include "country/ProvinceDistance.h"
#include "core/GameDate.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "map/PathFinderCache.h"
#include "map/PathFinderRules.h"
#include "map/PortUnitHolder.h"
#include "map/ProvinceOwners.h"
#include "map/Province.h"
#include "map/SeaGeographyEpoch.h"
#include "map/TerrainTypes.h"
#include "units/Unit.h"

namespace {

CCountry* OwnerOf(CUnit* mover)
{
    return mover ? mover->GetOwner() : nullptr;
}

bool AtWarWithOwner(const CCountry* c, const CCountry* owner)
{
    return c && owner && PathSearchCache.Ask(owner, c, CPathSearchCache::kTheyAtWar);
}

bool FriendlyWithOwner(const CCountry* c, const CCountry* owner)
{
    return c && owner && PathSearchCache.Ask(owner, c, CPathSearchCache::kTheyFriendly);
}

// Unit-dependent tests pass when there is no mover.
bool MoverCanMoveTo(CUnit* mover, CProvince* p)
{
    return !mover || PathSearchCache.CanMoveTo(mover, p);
}

float InfrastructureFactor(const CProvince* p)
{
    return static_cast<float>(1.0 + 2.5 * (1.0 - p->GetInfrastructure()));
}

// The war and enemy terms of the common step cost.
float AddWarTerms(float c, CUnit* mover, CProvince* nb)
{
    CCountry* owner = OwnerOf(mover);
    if (nb->controller && owner && PathSearchCache.IsLandMover(mover) &&
        PathSearchCache.Ask(owner, nb->controller, CPathSearchCache::kTheyAtWar)) {
        c = static_cast<float>(c + 0.1);
        if (nb->visible && mover->AsLandUnit()->IsEnemyInProvince(nb))
            return c + 10.0f;
    }
    return c;
}

bool IsSameProvince(const CProvince* a, const CProvince* b)
{
    return a->identifier == b->identifier;
}

bool NavalStep(CUnit* mover, CProvince* current, CProvince* nb)
{
    if (current->port_units && nb->port_units)
        return false;
    if (!MoverCanMoveTo(mover, nb))
        return false;
    if (current->IsOcean() && nb->IsOcean())
        return true;
    if (current->port_units && current->port_units->sea_zone == static_cast<int32_t>(nb->identifier))
        return true;
    return nb->port_units && nb->port_units->sea_zone == static_cast<int32_t>(current->identifier);
}

bool HasEnemyUnitsOnTheWay(CUnit* mover, CProvince* goal, CProvince* nb)
{
    CCountry* owner = OwnerOf(mover);
    return owner && !IsSameProvince(nb, goal) && nb->HasEnemyUnits(owner->GetIndex());
}

// A land move may end on a coastal sea zone (to embark) but on no other water.
bool LandRequest(CUnit* mover, CProvince* start, CProvince* goal)
{
    if (!pathrules::CommonIsValidRequest(mover, start, goal))
        return false;
    if (goal->IsOcean() && goal->touches_land)
        return true;
    if (goal->IsWater())
        return false;
    return MoverCanMoveTo(mover, goal);
}

// The common cost times the distance; the computer opponent avoids the sea areas it marked.
float NavalCost(CUnit* mover, CProvince* current, CProvince* nb, const CNeighbourRecord& record)
{
    // The neighbour's distance as GetProvinceDistance gives it, from the table of neighbour steps.
    float c = static_cast<float>(pathrules::CommonStepCost(mover, current, nb, record) *
                                 GetNeighbourStepDistance(current, nb, record));
    CCountry* owner = OwnerOf(mover);
    if (owner && owner->IsComputerControlled() &&
        owner->ai_prefs.admiral.ignore.Contains(static_cast<uint32_t>(nb->area)))
        c = static_cast<float>(c * 3.0);
    return c;
}

}  // namespace

// Land units.

bool CLandPathFinder::Search(CUnit* mover, CProvince* start, CProvince* goal)
{
    if (typeid(*this) == typeid(CLandPathFinder))
        return SearchAs<CLandPathFinder, true>(mover, start, goal);
    return CPathFinder::Search(mover, start, goal);
}

bool CLandPathFinder::IsValidRequest(CUnit* mover, CProvince* start, CProvince* goal)
{
    return LandRequest(mover, start, goal);
}

bool CLandPathFinder::AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                                 const CNeighbourRecord& record)
{
    // The tests have no side effects: the cheap water test first gives the same answer.
    const bool isGoal = IsSameProvince(nb, goal);
    if (!isGoal && nb->IsWater())
        return false;
    if (!pathrules::CommonAcceptStep(mover, goal, current, nb, record))
        return false;
    return isGoal || MoverCanMoveTo(mover, nb);
}

float CLandPathFinder::StepCost(CUnit* mover, CProvince*, CProvince* nb, const CNeighbourRecord& record)
{
    float c = static_cast<float>(GetTerrainMovementCost(nb->terrain) * InfrastructureFactor(nb));
    if (c <= 0.00001f)
        c = 1.0f;
    if (record.kind == kConnectionRiver)
        c = static_cast<float>(c + 0.1);
    else if (record.kind == kConnectionSea || record.kind == kConnectionCanal)
        c += 0.75f;
    return AddWarTerms(c, mover, nb);
}

bool CLandPathFinder::PathHasNoInfrastructure(int32_t ignored)
{
    for (CLinkedListNode<CProvince*>* n = head; n; n = n->next)
        if (n->value->HasZeroInfrastructure(ignored))
            return true;
    return false;
}

// Naval units.

bool CNavalPathFinder::Search(CUnit* mover, CProvince* start, CProvince* goal)
{
    if (typeid(*this) == typeid(CNavalPathFinder))
        return SearchAs<CNavalPathFinder, true>(mover, start, goal);
    return CPathFinder::Search(mover, start, goal);
}

bool CNavalPathFinder::IsValidRequest(CUnit* mover, CProvince* start, CProvince* goal)
{
    return pathrules::CommonIsValidRequest(mover, start, goal) && MoverCanMoveTo(mover, goal);
}

bool CNavalPathFinder::AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                                  const CNeighbourRecord& record)
{
    return pathrules::CommonAcceptStep(mover, goal, current, nb, record) && NavalStep(mover, current, nb);
}

float CNavalPathFinder::StepCost(CUnit* mover, CProvince* current, CProvince* nb, const CNeighbourRecord& record)
{
    return NavalCost(mover, current, nb, record);
}

bool CNavalAttackPathFinder::IsValidRequest(CUnit* mover, CProvince* start, CProvince* goal)
{
    if (!pathrules::CommonIsValidRequest(mover, start, goal))
        return false;
    if (MoverCanMoveTo(mover, goal))
        return true;
    return goal->port_units && AtWarWithOwner(goal->controller, OwnerOf(mover));
}

// Air units.

namespace {

/**
 * The proofs of failed air searches. A search that finds no path has reached a closed set of
 * provinces: it tested every step out of them and refused each. While every one of those steps is
 * still refused (tested again, now, for this mover), a search from the same start stays inside the
 * set, misses the goal again whatever its costs, and is answered without it. The step tests read
 * no search field but the parent, which lies inside the set.
 * The search would also leave no field behind when none was left before and each step costs more
 * than kNoPathKnown: every step's distance above twice that, and no anti-air level below 0 in a
 * province of the set at war with the owner, the only ones whose level a step's cost adds (the
 * estimates add distances, never below 0). Both are checked before an answer.
 * The set a failed search reached does not depend on its goal as long as the goal lies outside it:
 * the search from the start toward any other goal outside the set, with every step out of the set
 * refused for that goal, stays inside it just the same. So the last failure from a start answers a
 * request toward a new goal too, once its steps out are tested again with the new goal.
 * The sets are kept by province and record place, while the provinces, their records and the
 * distance tables stand.
 */
class AirFailureMemo {
public:
    struct Exit {
        uint32_t province;
        uint32_t record;
        uint32_t to;  // the record's province, which stands with the records
    };
    struct Failure {
        std::vector<uint32_t> reached;
        std::vector<Exit> exits;
    };

    /** The kept failure for the request, or null. */
    const Failure* Find(CUnit* mover, const CProvince* start, const CProvince* goal)
    {
        uint64_t key = 0;
        if (!Usable(mover, start, goal, key))
            return nullptr;
        const auto it = failures_.find(key);
        return it == failures_.end() ? nullptr : &it->second;
    }

    /** The last failure kept from the request's start whose set leaves the goal out, or null. */
    const Failure* FindFromStart(CUnit* mover, const CProvince* start, const CProvince* goal)
    {
        uint64_t key = 0;
        if (!Usable(mover, start, goal, key))
            return nullptr;
        const auto last = lastFromStart_.find(key >> kPlaceBits << kPlaceBits);
        if (last == lastFromStart_.end())
            return nullptr;
        const auto it = failures_.find(last->second);
        if (it == failures_.end())
            return nullptr;
        const std::vector<uint32_t>& reached = it->second.reached;
        const uint32_t place = uint32_t(key & ((uint64_t(1) << kPlaceBits) - 1));
        return std::binary_search(reached.begin(), reached.end(), place) ? nullptr : &it->second;
    }

    void Forget(CUnit* mover, const CProvince* start, const CProvince* goal)
    {
        uint64_t key = 0;
        if (Usable(mover, start, goal, key))
            failures_.erase(key);
    }

    void Keep(CUnit* mover, const CProvince* start, const CProvince* goal, const std::vector<CProvince*>& reached)
    {
        uint64_t key = 0;
        if (!Usable(mover, start, goal, key))
            return;
        // A bound on the memory; a search again gives the same answer.
        if (failures_.size() >= kMaxFailures || lastFromStart_.size() >= kMaxFailures)
            Clear();
        lastFromStart_[key >> kPlaceBits << kPlaceBits] = key;
        if (++stamp_ == 0) {
            std::fill(marks_.begin(), marks_.end(), 0u);
            stamp_ = 1;
        }
        Failure& f = failures_[key];
        f.reached.clear();
        f.exits.clear();
        for (const CProvince* p : reached) {
            const int64_t i = PlaceOf(p);
            if (i < 0) {
                failures_.erase(key);
                return;
            }
            if (marks_[size_t(i)] != stamp_) {
                marks_[size_t(i)] = stamp_;
                f.reached.push_back(uint32_t(i));
            }
        }
        // In the order of the array, the answer's tests walk it forward.
        std::sort(f.reached.begin(), f.reached.end());
        for (uint32_t i : f.reached) {
            const std::vector<CNeighbourRecord>& records = ProvinceArray[i].neighbours;
            for (size_t k = 0; k < records.size(); ++k) {
                const int32_t to = records[k].id;
                if (to >= 0 && to < ProvinceCount && marks_[size_t(to)] != stamp_)
                    f.exits.push_back({i, uint32_t(k), uint32_t(to)});
            }
        }
    }

    void Clear()
    {
        failures_.clear();
        lastFromStart_.clear();
    }

    /** Counts the changes of the tables the searches read that stand within a game: the province
     *  array, the sea geography and the distances. */
    uint64_t Epoch()
    {
        Refresh();
        return refreshes_;
    }

    /** Whether every record's step distance is above twice kNoPathKnown (so above 0). */
    bool StepsCostMore()
    {
        Refresh();
        return stepsCostMore_;
    }

private:
    static constexpr size_t kMaxFailures = 4096;
    // A key: the owner, then the start's and the goal's places of kPlaceBits each.
    static constexpr int kPlaceBits = 21;

    bool Usable(CUnit* mover, const CProvince* start, const CProvince* goal, uint64_t& key)
    {
        Refresh();
        if (!stepsCostMore_ || !ProvinceArray || ProvinceCount <= 0 || ProvinceCount >= (1 << kPlaceBits))
            return false;
        const int64_t s = PlaceOf(start);
        const int64_t g = PlaceOf(goal);
        if (s < 0 || g < 0)
            return false;
        // The proof holds for any mover (its steps are tested again); the owner only keeps the
        // countries' sets apart.
        const CCountry* owner = mover ? mover->GetOwner() : nullptr;
        const uint64_t who = !mover ? 0 : owner ? uint64_t(owner->GetIndex()) + 2 : 1;
        key = who << (2 * kPlaceBits) | uint64_t(s) << kPlaceBits | uint64_t(g);
        return true;
    }

    /** The province's place in the array, or -1 for one outside it. */
    static int64_t PlaceOf(const CProvince* p)
    {
        const uintptr_t at = reinterpret_cast<uintptr_t>(p);
        const uintptr_t first = reinterpret_cast<uintptr_t>(ProvinceArray);
        if (at < first || (at - first) % sizeof(CProvince) != 0)
            return -1;
        const uintptr_t place = (at - first) / sizeof(CProvince);
        return place < uintptr_t(ProvinceCount) ? int64_t(place) : -1;
    }

    void Refresh()
    {
        const bool air = GlobalData.HasAirDistances();
        if (array_ == ProvinceArray && count_ == ProvinceCount && epoch_ == SeaGeographyEpoch && air_ == air &&
            generation_ == GlobalData.airDistanceGeneration)
            return;
        Clear();
        ++refreshes_;
        array_ = ProvinceArray;
        count_ = ProvinceCount;
        epoch_ = SeaGeographyEpoch;
        air_ = air;
        generation_ = GlobalData.airDistanceGeneration;
        marks_.assign(size_t(count_ > 0 ? count_ : 0), 0u);
        stamp_ = 0;
        stepsCostMore_ = true;
        for (int32_t i = 0; i < count_ && stepsCostMore_; ++i) {
            const CProvince* p = &ProvinceArray[i];
            for (const CNeighbourRecord& record : p->neighbours)
                if (record.id >= 0 && record.id < count_ &&
                    !(GetNeighbourStepDistance(p, &ProvinceArray[record.id], record) > kLeastStep)) {
                    stepsCostMore_ = false;
                    break;
                }
        }
    }

    // Above it, a step's cost (the distance, 0.9 of it, or it plus 1.5 times an anti-air level
    // of at least 0) stays above kNoPathKnown.
    static constexpr float kLeastStep = static_cast<float>(2.0 * pathrules::kNoPathKnown);

    std::unordered_map<uint64_t, Failure> failures_;
    // By owner and start (the key without its goal): the key of the last failure kept from there.
    std::unordered_map<uint64_t, uint64_t> lastFromStart_;
    std::vector<uint32_t> marks_;
    uint32_t stamp_ = 0;
    const CProvince* array_ = nullptr;
    int32_t count_ = -1;
    uint32_t epoch_ = 0;
    bool air_ = false;
    uint32_t generation_ = 0;
    bool stepsCostMore_ = false;
    uint64_t refreshes_ = 0;
};

AirFailureMemo AirFailures;

// The same answer as testing every reached province and then every exit with AcceptStep, as the
// tests have no side effects; one pass in the set's order, each province's exits beside it and
// the provinces ahead fetched meanwhile. The records, and so each exit's province, stand while the
// memo does (every change of a record moves SeaGeographyEpoch, which clears it). Nearly every exit
// is closed by the common rules' refusal from the two controllers alone, so that is asked first
// (all three tests only read): the exit's province is read for its controller only, and its other
// fields and the record only for the few exits left.
bool FailureHolds(CAirPathFinder& finder, const AirFailureMemo::Failure& failed, CUnit* mover, CProvince* goal)
{
    // What the tests read is a miss per field: the provinces' controllers are asked for two rounds
    // ahead, their exits' one.
    constexpr size_t kAhead = 6;
    const size_t count = failed.reached.size();
    const std::vector<AirFailureMemo::Exit>& exits = failed.exits;
    const CCountry* owner = OwnerOf(mover);
    size_t e = 0;
    size_t eAhead = 0;
    auto exitRefused = [&](CProvince* from, const AirFailureMemo::Exit& exit) {
        if (!IsProvinceIdInMap(int32_t(exit.to)))
            return false;
        CProvince* nb = &ProvinceArray[exit.to];
        if (owner && pathrules::ControllersRefuseStep(owner, from->controller, nb->controller))
            return true;
        if (nb->identifier == 0 || nb->ignored)
            return true;
        const size_t k = exit.record;
        return k < from->neighbours.size() &&
               !finder.CAirPathFinder::AcceptStep(mover, goal, from, nb, from->neighbours[k]);
    };
    for (size_t r = 0; r < count; ++r) {
        if (r + 2 * kAhead < count)
            __builtin_prefetch(&ProvinceArray[failed.reached[r + 2 * kAhead]].controller);
        if (r + kAhead < count) {
            const uint32_t ahead = failed.reached[r + kAhead];
            while (eAhead < exits.size() && exits[eAhead].province < ahead)
                ++eAhead;
            for (; eAhead < exits.size() && exits[eAhead].province == ahead; ++eAhead)
                if (exits[eAhead].to < uint32_t(ProvinceCount))
                    __builtin_prefetch(&ProvinceArray[exits[eAhead].to].controller);
        }
        const uint32_t at = failed.reached[r];
        CProvince* from = &ProvinceArray[at];
        // An anti-air level enters a step's cost only into a province at war with the owner.
        if (owner && from->controller && AtWarWithOwner(from->controller, owner) && !(from->GetAALevel() >= 0.0f))
            return false;
        for (; e < exits.size() && exits[e].province == at; ++e)
            if (!exitRefused(from, exits[e]))
                return false;
    }
    // Exits of a province outside the set (none are kept so) would have been tested too.
    for (; e < exits.size(); ++e)
        if (!exitRefused(&ProvinceArray[exits[e].province], exits[e]))
            return false;
    return true;
}

/**
 * The paths of air searches that found one, each with the answers its search was given. A search
 * is a function of its questions' answers alone (its hooks have no side effects and the rest it
 * reads are the static records and distances): while every question it could have asked gets
 * the answer it got, a search from the same start to the same goal for the same mover would ask
 * the same questions in the same order and find the same path, and is answered without it. The
 * questions are those of the provinces it looked at (controller, ignored mark, river terrain,
 * the mover's entry and the anti-air level it read), of the crossings it tested (the units in the strait or
 * canal, the canal's controller), of the countries met (at war with, friendly to and open to the
 * owner) and of two controllers met across a step (at war). Every one is asked again, as the
 * search would, before an answer; the mover, its owner and the static tables are the same ones.
 * Without search fields left behind before and after, the skipped search leaves none either.
 * The paths of each mover's last requests, within bounds.
 */
class AirPathMemo {
public:
    // A province's flags: ignored, a river (the only terrain an air search asks for), the
    // mover's entry asked and its answer, the anti-air read.
    static constexpr uint8_t kIgnored = 1;
    static constexpr uint8_t kRiver = 2;
    static constexpr uint8_t kAskedMove = 4;
    static constexpr uint8_t kMayMove = 8;
    static constexpr uint8_t kReadAA = 16;
    static constexpr uint16_t kNoCountry = 0xffff;

    struct ProvinceAnswer {
        uint32_t province;
        uint16_t controller;  // its index, or kNoCountry
        uint8_t flags;
    };
    struct CountryAnswer {
        uint64_t serial;
        uint16_t index;
        uint8_t answers;  // the three questions' bits
    };
    struct PairAnswer {
        uint16_t from;
        uint16_t to;
        bool atWar;
    };
    struct CrossingAnswer {
        uint32_t through;
        bool canal;
        bool blocked;
    };
    struct Entry {
        const CUnit* mover = nullptr;
        uint64_t ownerSerial = 0;
        uint32_t start = 0;
        uint32_t goal = 0;
        uint64_t epoch = 0;
        uint64_t owners = 0;  // the owners' epoch, which also counts the neighbour records' changes
        std::vector<uint32_t> path;
        std::vector<ProvinceAnswer> provinces;
        std::vector<float> levels;  // the anti-air levels read, in the provinces' order
        std::vector<CountryAnswer> countries;
        std::vector<PairAnswer> pairs;
        std::vector<CrossingAnswer> crossings;
    };

    // Noting, while a search records.
    bool recording = false;
    void NoteProvince(const CProvince* p)
    {
        const size_t i = size_t(p - ProvinceArray);
        if (seen_[i] != stamp_) {
            seen_[i] = stamp_;
            flags_[i] = 0;
            noted_.push_back(uint32_t(i));
        }
    }
    void NoteMove(const CProvince* p, bool may)
    {
        const size_t i = size_t(p - ProvinceArray);
        flags_[i] |= uint8_t(kAskedMove | (may ? kMayMove : 0));
    }
    void NoteAA(const CProvince* p) { flags_[size_t(p - ProvinceArray)] |= kReadAA; }
    void NoteStep(const CProvince* current, const CProvince* nb, const CNeighbourRecord& record)
    {
        NoteProvince(nb);
        if ((record.kind == kConnectionRiver || record.kind == kConnectionSea || record.kind == kConnectionCanal) &&
            IsValidProvinceId(record.through))
            crossingsNoted_.push_back(uint32_t(record.through) << 1 | (record.kind == kConnectionCanal ? 1u : 0u));
        const CCountry* from = current->controller;
        const CCountry* to = nb->controller;
        if (from && to && from != to) {
            // The steps out of one province mostly meet the same pair again and again.
            const uint64_t pair = uint64_t(from->GetIndex()) << 32 | to->GetIndex();
            if (pairsNoted_.empty() || pairsNoted_.back() != pair)
                pairsNoted_.push_back(pair);
        }
    }

    /** Readies the noting for a search; false when nothing can be kept. */
    bool BeginRecording(CUnit* mover)
    {
        if (!mover || !mover->GetOwner() || !ProvinceArray || ProvinceCount <= 0)
            return false;
        if (seen_.size() != size_t(ProvinceCount)) {
            seen_.assign(size_t(ProvinceCount), 0u);
            flags_.assign(size_t(ProvinceCount), 0);
            stamp_ = 0;
        }
        if (++stamp_ == 0) {
            std::fill(seen_.begin(), seen_.end(), 0u);
            stamp_ = 1;
        }
        noted_.clear();
        crossingsNoted_.clear();
        pairsNoted_.clear();
        recording = true;
        return true;
    }

    /** Keeps the path the finder holds with the answers to the noted questions (as they stand
     *  after the search, which changes none of them). */
    void Keep(CUnit* mover, CProvince* start, CProvince* goal, const CLinkedList<CProvince*>& path, uint64_t epoch)
    {
        recording = false;
        const CCountry* owner = mover->GetOwner();
        // Built in the scratch entry, whose lists keep their room from one search to the next.
        Entry& fresh = scratch_;
        fresh.path.clear();
        fresh.provinces.clear();
        fresh.levels.clear();
        fresh.countries.clear();
        fresh.pairs.clear();
        fresh.crossings.clear();
        fresh.mover = mover;
        fresh.ownerSerial = owner->serial;
        fresh.start = start->identifier;
        fresh.goal = goal->identifier;
        fresh.epoch = epoch;
        fresh.owners = ProvinceOwnersEpoch;
        for (const CLinkedListNode<CProvince*>* n = path.head; n; n = n->next)
            fresh.path.push_back(uint32_t(n->value - ProvinceArray));
        std::vector<uint16_t>& countries = countriesNoted_;
        countries.clear();
        auto country = [&](const CCountry* c, uint16_t& index) {
            if (!c) {
                index = kNoCountry;
                return true;
            }
            const uint32_t i = c->GetIndex();
            if (i >= uint32_t(kCountryTableSize) || CountryTable[i] != c)
                return false;
            index = uint16_t(i);
            // Neighbours mostly share their controller: a repeat in a row is left to the sort's unique.
            if (countries.empty() || countries.back() != index)
                countries.push_back(index);
            return true;
        };
        fresh.provinces.reserve(noted_.size());
        for (uint32_t i : noted_) {
            const CProvince* p = &ProvinceArray[i];
            const uint8_t flags =
                uint8_t(flags_[i] | (p->ignored ? kIgnored : 0) | (p->terrain == TERRAIN_RIVER ? kRiver : 0));
            ProvinceAnswer a{i, kNoCountry, flags};
            if (!country(p->controller, a.controller))
                return;
            if (a.flags & kReadAA)
                fresh.levels.push_back(p->GetAALevel());
            fresh.provinces.push_back(a);
        }
        std::sort(crossingsNoted_.begin(), crossingsNoted_.end());
        crossingsNoted_.erase(std::unique(crossingsNoted_.begin(), crossingsNoted_.end()), crossingsNoted_.end());
        for (uint32_t c : crossingsNoted_) {
            const CrossingAnswer a{c >> 1, (c & 1u) != 0, false};
            uint16_t through = kNoCountry;
            if (a.canal && !country(ProvinceArray[a.through].controller, through))
                return;
            fresh.crossings.push_back({a.through, a.canal, Blocked(a, owner)});
        }
        std::sort(pairsNoted_.begin(), pairsNoted_.end());
        pairsNoted_.erase(std::unique(pairsNoted_.begin(), pairsNoted_.end()), pairsNoted_.end());
        for (uint64_t pair : pairsNoted_) {
            const uint32_t from = uint32_t(pair >> 32);
            const uint32_t to = uint32_t(pair);
            if (from >= uint32_t(kCountryTableSize) || to >= uint32_t(kCountryTableSize) || !CountryTable[from] ||
                !CountryTable[to])
                return;
            fresh.pairs.push_back({uint16_t(from), uint16_t(to), CountryTable[from]->IsAtWarWith(to)});
        }
        std::sort(countries.begin(), countries.end());
        countries.erase(std::unique(countries.begin(), countries.end()), countries.end());
        for (uint16_t i : countries)
            fresh.countries.push_back({CountryTable[i]->serial, i, Answers(owner, CountryTable[i])});
        // Bounds on the memory; a search again gives the same answer.
        const size_t size = Size(fresh);
        if (entries_.size() >= kMaxEntries || kept_ + size > kMaxKept) {
            entries_.clear();
            kept_ = 0;
        }
        // The request's own entry, else a new one, else the mover's oldest gives way.
        MoverPaths& mine = entries_[MoverKey(mover)];
        const uint64_t request = RequestKey(fresh.start, fresh.goal);
        size_t at = mine.Find(request);
        if (at == mine.keys.size()) {
            if (mine.keys.size() < kPathsPerMover) {
                mine.keys.push_back(request);
                mine.entries.emplace_back();
            } else {
                at = mine.oldest;
                mine.oldest = (mine.oldest + 1) % kPathsPerMover;
                mine.keys[at] = request;
            }
        }
        Entry* slot = &mine.entries[at];
        kept_ += size;
        kept_ -= std::min(kept_, Size(*slot));
        // A copy: the slot's lists take it in the room they have.
        *slot = fresh;
    }

    void StopRecording() { recording = false; }

    /** True with the kept path in the finder when every answer stands. */
    bool Answer(CUnit* mover, CProvince* start, CProvince* goal, CLinkedList<CProvince*>& finder, uint64_t epoch)
    {
        if (!mover || entries_.empty())
            return false;
        const auto it = entries_.find(MoverKey(mover));
        if (it == entries_.end())
            return false;
        const MoverPaths& mine = it->second;
        const size_t at = mine.Find(RequestKey(start->identifier, goal->identifier));
        if (at == mine.keys.size())
            return false;
        const Entry& e = mine.entries[at];
        const CCountry* owner = mover->GetOwner();
        if (e.mover != mover || !owner || e.ownerSerial != owner->serial || e.epoch != epoch ||
            e.owners != ProvinceOwnersEpoch)
            return false;
        for (const CountryAnswer& c : e.countries) {
            const CCountry* now = CountryTable[c.index];
            if (!now || now->serial != c.serial || Answers(owner, now) != c.answers)
                return false;
        }
        for (const PairAnswer& pair : e.pairs)
            if (CountryTable[pair.from]->IsAtWarWith(pair.to) != pair.atWar)
                return false;
        // Each province's answers are a miss per field: the provinces ahead are asked for meanwhile.
        constexpr size_t kAhead = 8;
        const size_t count = e.provinces.size();
        for (size_t i = 0; i < count && i < kAhead; ++i)
            Prefetch(ProvinceArray[e.provinces[i].province]);
        const float* level = e.levels.data();
        for (size_t i = 0; i < count; ++i) {
            if (i + kAhead < count)
                Prefetch(ProvinceArray[e.provinces[i + kAhead].province]);
            const ProvinceAnswer& a = e.provinces[i];
            const CProvince* p = &ProvinceArray[a.province];
            const CCountry* c = p->controller;
            if (c ? a.controller == kNoCountry || CountryTable[a.controller] != c : a.controller != kNoCountry)
                return false;
            if ((p->ignored != 0) != ((a.flags & kIgnored) != 0) ||
                (p->terrain == TERRAIN_RIVER) != ((a.flags & kRiver) != 0))
                return false;
            if ((a.flags & kReadAA) && !SameFloat(p->GetAALevel(), *level++))
                return false;
            if ((a.flags & kAskedMove) && mover->CanMoveTo(const_cast<CProvince*>(p)) != ((a.flags & kMayMove) != 0))
                return false;
        }
        for (const CrossingAnswer& a : e.crossings) {
            if (a.canal) {
                const CCountry* c = ProvinceArray[a.through].controller;
                if (c && (c->GetIndex() >= uint32_t(kCountryTableSize) || CountryTable[c->GetIndex()] != c))
                    return false;
            }
            if (Blocked(a, owner) != a.blocked)
                return false;
        }
        // The search builds the path from the goal back.
        for (auto p = e.path.rbegin(); p != e.path.rend(); ++p)
            finder.AddHead(&ProvinceArray[*p]);
        return true;
    }

    void Clear()
    {
        entries_.clear();
        kept_ = 0;
    }

private:
    // About a megabyte at most: the computer's air units search again within hours, and the
    // memory a game takes is counted.
    static constexpr size_t kMaxEntries = 4096;
    // A unit flies out to its targets and back to its base; a mission picks its target among the
    // provinces of a zone, so a unit comes back to a dozen or so before long. With 4 kept, two
    // in five of the computer's air searches at war were of a request pushed out meanwhile.
    static constexpr size_t kPathsPerMover = 16;
    static constexpr size_t kMaxKept = size_t(1) << 18;

    /** What an entry keeps, in 4-byte words. */
    static size_t Size(const Entry& e)
    {
        return e.provinces.size() * 2 + e.levels.size() + e.path.size() + e.countries.size() * 4 +
               e.pairs.size() * 2 + e.crossings.size() * 3;
    }

    static bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    static void Prefetch(const CProvince& p)
    {
        __builtin_prefetch(&p.controller);
        __builtin_prefetch(&p.ignored);
        __builtin_prefetch(&p.terrain);
    }

    /** The three questions of the search's cache about the owner and a country, as bits. */
    static uint8_t Answers(const CCountry* owner, const CCountry* c)
    {
        uint8_t bits = 0;
        for (const CPathSearchCache::Question q :
             {CPathSearchCache::kTheyAtWar, CPathSearchCache::kTheyFriendly, CPathSearchCache::kOwnerMayEnter})
            if (PathSearchCache.Ask(owner, c, q))
                bits |= q;
        return bits;
    }

    /** The crossing's refusal by its units (and a canal's by its controller), as the step test has it. */
    static bool Blocked(const CrossingAnswer& a, const CCountry* owner)
    {
        const CProvince* through = &ProvinceArray[a.through];
        if (!a.canal) {
            for (const CLinkedListNode<CUnit*>* n = through->units.head; n; n = n->next)
                if (pathrules::BlocksCrossing(n->value, owner))
                    return true;
            return false;
        }
        if (through->controller && PathSearchCache.Ask(owner, through->controller, CPathSearchCache::kTheyAtWar))
            return true;
        for (const CLinkedListNode<CUnit*>* n = through->units.head; n; n = n->next)
            if (pathrules::BlocksCanal(n->value, owner))
                return true;
        return false;
    }

    static uint64_t MoverKey(const CUnit* mover) { return mover->GetId().id | uint64_t(mover->GetId().kind) << 32; }

    static uint64_t RequestKey(uint32_t start, uint32_t goal) { return uint64_t(start) << 32 | goal; }

    /** A mover's paths of its last requests, one per start and goal, with their requests side by
     *  side (a look-up reads those alone); once full, each new request takes the oldest's place. */
    struct MoverPaths {
        std::vector<uint64_t> keys;
        std::vector<Entry> entries;
        size_t oldest = 0;
        size_t Find(uint64_t request) const
        {
            return size_t(std::find(keys.begin(), keys.end(), request) - keys.begin());
        }
    };
    /** By mover: the paths of its last requests. */
    std::unordered_map<uint64_t, MoverPaths> entries_;
    size_t kept_ = 0;
    std::vector<uint32_t> seen_;
    std::vector<uint8_t> flags_;
    uint32_t stamp_ = 0;
    std::vector<uint32_t> noted_;
    std::vector<uint32_t> crossingsNoted_;
    std::vector<uint64_t> pairsNoted_;
    std::vector<uint16_t> countriesNoted_;
    Entry scratch_;
};

AirPathMemo AirPaths;
uint64_t KeptPathAnswerCount = 0;
uint64_t KeptFailureAnswerCount = 0;

}  // namespace

bool CAirPathFinder::Search(CUnit* mover, CProvince* start, CProvince* goal)
{
    if (typeid(*this) != typeid(CAirPathFinder))
        return CPathFinder::Search(mover, start, goal);
    if (const AirFailureMemo::Failure* failed = AirFailures.Find(mover, start, goal); failed && SearchFieldsClear()) {
        if (FailureHolds(*this, *failed, mover, goal))
            return ++KeptFailureAnswerCount, false;
        AirFailures.Forget(mover, start, goal);
    }
    if (const AirFailureMemo::Failure* failed = AirFailures.FindFromStart(mover, start, goal);
        failed && SearchFieldsClear() && FailureHolds(*this, *failed, mover, goal))
        return ++KeptFailureAnswerCount, false;
    stepsAboveZero_ = AirFailures.StepsCostMore();
    const uint64_t epoch = AirFailures.Epoch();
    if (SearchFieldsClear() && AirPaths.Answer(mover, start, goal, *this, epoch)) {
        ++KeptPathAnswerCount;
        return true;
    }
    const bool record = SearchFieldsClear() && AirPaths.BeginRecording(mover);
    if (record)
        AirPaths.NoteProvince(start);
    const bool found = SearchAs<CAirPathFinder, true>(mover, start, goal);
    if (record && found && SearchFieldsClear())
        AirPaths.Keep(mover, start, goal, *this, epoch);
    AirPaths.StopRecording();
    return found;
}

// StepCost's three answers: the distance, 0.9 of it, or it plus 1.5 times the anti-air level of a
// province at war with the owner and not friendly to it. With every distance above 0 only the last
// can fall below 0, and only with a level below 0.
bool CAirPathFinder::StepIntoNeverNegative(CUnit* mover, CProvince* nb)
{
    if (!stepsAboveZero_)
        return false;
    if (AirPaths.recording)
        AirPaths.NoteProvince(nb);
    CCountry* owner = OwnerOf(mover);
    if (!owner || !nb->controller || FriendlyWithOwner(nb->controller, owner))
        return true;
    if (!AtWarWithOwner(nb->controller, owner))
        return true;
    if (AirPaths.recording)
        AirPaths.NoteAA(nb);
    return nb->GetAALevel() >= 0.0f;
}

void CAirPathFinder::KeepFailure(CUnit* mover, CProvince* start, CProvince* goal, const std::vector<CProvince*>& reached)
{
    // With fields left behind by an earlier search, a province may have seemed reached without
    // being so, and the set need not be closed.
    if (SearchFieldsClear())
        AirFailures.Keep(mover, start, goal, reached);
}

void CAirPathFinder::ForgetFailures()
{
    AirFailures.Clear();
    AirPaths.Clear();
}

uint64_t CAirPathFinder::KeptPathAnswers()
{
    return KeptPathAnswerCount;
}

uint64_t CAirPathFinder::KeptFailureAnswers()
{
    return KeptFailureAnswerCount;
}

bool CAirPathFinder::IsValidRequest(CUnit* mover, CProvince* start, CProvince* goal)
{
    return pathrules::CommonIsValidRequest(mover, start, goal) && goal->terrain != TERRAIN_RIVER;
}

bool CAirPathFinder::AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                                const CNeighbourRecord& record)
{
    if (AirPaths.recording)
        AirPaths.NoteStep(current, nb, record);
    if (!pathrules::CommonAcceptStep(mover, goal, current, nb, record))
        return false;
    if (IsSameProvince(nb, goal))
        return true;
    if (nb->terrain == TERRAIN_RIVER)
        return false;
    const bool mayMove = MoverCanMoveTo(mover, nb);
    if (AirPaths.recording && mover)
        AirPaths.NoteMove(nb, mayMove);
    if (mayMove)
        return true;
    // Aircraft fly over enemy territory.
    return AtWarWithOwner(nb->controller, OwnerOf(mover));
}

float CAirPathFinder::StepCost(CUnit* mover, CProvince* current, CProvince* nb, const CNeighbourRecord& record)
{
    float d = GetNeighbourStepDistance(current, nb, record);
    CCountry* owner = OwnerOf(mover);
    if (owner && nb->controller) {
        if (FriendlyWithOwner(nb->controller, owner))
            return static_cast<float>(d * 0.9);
        if (AtWarWithOwner(nb->controller, owner)) {
            if (AirPaths.recording)
                AirPaths.NoteAA(nb);
            return static_cast<float>(d + 1.5 * nb->GetAALevel());
        }
    }
    return d;
}

float CAirPathFinder::EstimateCost(CUnit*, CProvince* node, CProvince* goal)
{
    return static_cast<float>(static_cast<float>(GetProvinceDistance(node->identifier, goal->identifier)) * 0.9);
}

// Friendly territory.

bool CFriendlyLandPathFinder::IsValidRequest(CUnit* mover, CProvince* start, CProvince* goal)
{
    return LandRequest(mover, start, goal);
}

bool CFriendlyLandPathFinder::AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                                         const CNeighbourRecord& record)
{
    if (!pathrules::CommonAcceptStep(mover, goal, current, nb, record))
        return false;
    if (IsSameProvince(nb, goal))
        return true;
    if (nb->IsWater())
        return false;
    CCountry* owner = OwnerOf(mover);
    if (!owner)
        return true;
    // Land without a controller is no friendly territory.
    return FriendlyWithOwner(nb->controller, owner);
}

float CFriendlyLandPathFinder::StepCost(CUnit* mover, CProvince* current, CProvince* nb,
                                        const CNeighbourRecord& record)
{
    float c = pathrules::CommonStepCost(mover, current, nb, record);
    CCountry* owner = OwnerOf(mover);
    if (owner && nb->HasEnemyUnits(owner->GetIndex()))
        c += 3.0f;
    c = c * InfrastructureFactor(nb);
    if (nb->GetInfrastructure() < 0.34f)
        c = static_cast<float>(c * 3.0);
    return c;
}

// Sea routes of the countries.

bool CSeaRoutePathFinder::AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                                     const CNeighbourRecord& record)
{
    if (!IsSameProvince(nb, goal) && !nb->IsWater())
        return false;
    return pathrules::CommonAcceptStep(mover, goal, current, nb, record);
}

// The naval distance table.

namespace {

constexpr float kKeptPastTheEnd = std::numeric_limits<float>::infinity();

bool NavalDistanceStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb, const CNeighbourRecord& record)
{
    if (!pathrules::CommonAcceptStep(mover, goal, current, nb, record))
        return false;
    if (!current->IsWater() && !nb->IsWater())
        return false;
    if (!nb->IsWater() && nb->sea_zone <= 0)
        return false;
    return nb->area != kLakeArea;
}

}  // namespace

void CNavalDistancePathFinder::KeepFixedAnswers(int32_t navalCount)
{
    kept_ = false;
    keptSearchable_ = false;
    const int32_t count = GetProvinceCount() > 0 ? GetProvinceCount() : 0;
    firstStep_.assign(static_cast<size_t>(count) + 1, 0);
    stepCost_.clear();
    stepOpen_.clear();
    for (int32_t i = 0; i < count; ++i) {
        CProvince* current = GetProvince(static_cast<uint32_t>(i));
        firstStep_[static_cast<size_t>(i)] = stepCost_.size();
        // Outside a search no province has a parent; the step back to it is tested at each step.
        CProvince* parent = current->path_parent;
        current->path_parent = nullptr;
        for (const CNeighbourRecord& record : current->neighbours) {
            const bool inMap = record.id >= 0 && record.id < ProvinceCount;
            CProvince* nb = inMap ? &ProvinceArray[record.id] : nullptr;
            stepOpen_.push_back(inMap && NavalDistanceStep(nullptr, nullptr, current, nb, record) ? 1 : 0);
            stepCost_.push_back(inMap ? NavalCost(nullptr, current, nb, record) : 0.0f);
        }
        current->path_parent = parent;
    }
    firstStep_[static_cast<size_t>(count)] = stepCost_.size();

    // The estimates between naval provinces, when each naval index belongs to one province; a
    // goal's row is contiguous, as one search asks for one goal only.
    const size_t n = static_cast<size_t>(navalCount > 0 ? navalCount : 0);
    std::vector<CProvince*> provinceOf(n, nullptr);
    bool unique = true;
    for (int32_t i = 0; i < count && unique; ++i) {
        CProvince* p = GetProvince(static_cast<uint32_t>(i));
        if (p->naval_index < 0 || static_cast<size_t>(p->naval_index) >= n)
            continue;
        CProvince*& slot = provinceOf[static_cast<size_t>(p->naval_index)];
        unique = !slot;
        slot = p;
    }
    for (size_t k = 0; k < n && unique; ++k)
        unique = provinceOf[k] != nullptr;
    navalCount_ = unique ? static_cast<int32_t>(n) : 0;
    navalEstimate_.assign(unique ? n * n : 0, 0.0f);
    for (size_t goal = 0; goal < static_cast<size_t>(navalCount_); ++goal)
        for (size_t node = 0; node < n; ++node)
            navalEstimate_[goal * n + node] = pathrules::CommonEstimateCost(nullptr, provinceOf[node], provinceOf[goal]);
    kept_ = true;

    // The search on kept answers reads them by place in the array, so each province's identifier
    // must be its place; a step closed for good is left out.
    keptFirst_.assign(static_cast<size_t>(count) + 1, 0);
    keptSteps_.clear();
    keptNaval_.assign(static_cast<size_t>(count), -1);
    bool searchable = true;
    for (int32_t i = 0; i < count; ++i) {
        const CProvince* p = GetProvince(static_cast<uint32_t>(i));
        searchable = searchable && p->identifier == static_cast<uint32_t>(i);
        keptFirst_[static_cast<size_t>(i)] = static_cast<uint32_t>(keptSteps_.size());
        keptNaval_[static_cast<size_t>(i)] = KeptNavalIndex(p);
        for (size_t r = 0; r < p->neighbours.size(); ++r) {
            const size_t k = firstStep_[static_cast<size_t>(i)] + r;
            if (!stepOpen_[k])
                continue;
            keptSteps_.push_back({p->neighbours[r].id, stepCost_[k]});
            // The loop below leaves out the shared loop's test of a neighbour reached at no more,
            // which a step of no negative cost makes the same as the test of improvement.
            searchable = searchable && !(stepCost_[k] < 0.0f);
        }
    }
    keptFirst_[static_cast<size_t>(count)] = static_cast<uint32_t>(keptSteps_.size());
    keptNodes_.assign(static_cast<size_t>(count), KeptNode{0.0f, 0.0f});
    keptLinks_.assign(static_cast<size_t>(count), KeptLink{-1, 0});
    // Every slot a child of an entry can have, past the last entry holding a key no entry has.
    keptHeap_.assign(2 * static_cast<size_t>(count) + 2, KeptOpenEntry{kKeptPastTheEnd, 0});
    keptTouched_.clear();
    keptTouched_.reserve(static_cast<size_t>(count));
    keptArray_ = ProvinceArray;
    keptSearchable_ = searchable;
}

bool CNavalDistancePathFinder::KeptStepsFrom(int32_t province, const KeptStepTo*& begin, const KeptStepTo*& end) const
{
    const int32_t count = static_cast<int32_t>(keptNaval_.size());
    // Outside a search no province has a parent, when no search left its fields behind.
    if (!kept_ || !keptSearchable_ || ProvinceArray != keptArray_ || ProvinceCount != count || !SearchFieldsClear() ||
        province < 0 || province >= count)
        return false;
    begin = keptSteps_.data() + keptFirst_[static_cast<size_t>(province)];
    end = keptSteps_.data() + keptFirst_[static_cast<size_t>(province) + 1];
    return true;
}

int CNavalDistancePathFinder::KeptSearch(CProvince* start, CProvince* goal)
{
    const int32_t count = static_cast<int32_t>(keptNaval_.size());
    if (!keptSearchable_ || ProvinceArray != keptArray_ || ProvinceCount != count || !SearchFieldsClear())
        return -1;
    const int32_t s = static_cast<int32_t>(start->identifier);
    if (s < 0 || s >= count || &ProvinceArray[s] != start)
        return -1;
    // The goal test compares identifiers, and here an identifier is a place.
    const int64_t goalId = goal->identifier;
    const int32_t goalNaval = KeptNavalIndex(goal);
    const float* row = goalNaval >= 0 ? &navalEstimate_[static_cast<size_t>(goalNaval) * static_cast<size_t>(navalCount_)]
                                      : nullptr;
    const int32_t* const naval = keptNaval_.data();
    auto estimateOf = [&](int32_t id) {
        const int32_t a = naval[id];
        if (row && a >= 0) [[likely]]
            return row[a];
        return pathrules::CommonEstimateCost(nullptr, &ProvinceArray[id], goal);
    };

    KeptNode* const nodes = keptNodes_.data();
    KeptLink* const links = keptLinks_.data();
    KeptOpenEntry* const heap = keptHeap_.data();
    const KeptStepTo* const steps = keptSteps_.data();
    const uint32_t* const first = keptFirst_.data();
    int32_t open = 0;
    // The shared open list's steps and tie order (CBinaryHeap with CPathOpenList's order). Each
    // entry carries its province's estimate, kept equal to it, and each province its place. The
    // slots past the last entry hold an infinite key, above every key of an entry (each is
    // finite), so that a missing child is never earlier and no count need be tested.
    auto place = [&](int32_t i, KeptOpenEntry entry) {
        heap[i] = entry;
        links[entry.id].place = i;
    };
    auto push = [&](int32_t id, float key) {
        int32_t i = ++open;
        while (i > 1 && key < heap[i / 2].key) {
            place(i, heap[i / 2]);
            i /= 2;
        }
        place(i, KeptOpenEntry{key, id});
    };
    auto pop = [&]() {
        const int32_t top = heap[1].id;
        const KeptOpenEntry last = heap[open];
        heap[open--].key = kKeptPastTheEnd;
        int32_t i = 1;
        for (;;) {
            int32_t c = 2 * i;
            // The right child only when strictly earlier.
            c += static_cast<int32_t>(heap[c + 1].key < heap[c].key);
            if (last.key < heap[c].key)
                break;
            place(i, heap[c]);
            i = c;
        }
        place(i, last);
        links[top].place = 0;
        return top;
    };
    auto finish = [&](int result) {
        for (int32_t id : keptTouched_) {
            nodes[id] = KeptNode{0.0f, 0.0f};
            links[id] = KeptLink{-1, 0};
        }
        keptTouched_.clear();
        for (int32_t i = 1; i <= open; ++i)
            heap[i].key = kKeptPastTheEnd;
        return result;
    };

    keptTouched_.push_back(s);
    links[s].parent = -1;
    nodes[s].cost = 0.0f;
    nodes[s].estimate = estimateOf(s);
    if (!(nodes[s].estimate < kKeptPastTheEnd)) [[unlikely]]
        return finish(-1);
    push(s, nodes[s].estimate);
    while (open > 0) {
        const int32_t current = pop();
        KeptNode& at = nodes[current];
        const int32_t atParent = links[current].parent;
        if (current == goalId) {
            int32_t guard = GetProvinceCount();
            for (int32_t p = current; links[p].parent >= 0 && p != s && guard-- > 0; p = links[p].parent)
                AddHead(&ProvinceArray[p]);
            return finish(1);
        }
        for (uint32_t k = first[current]; k < first[current + 1]; ++k) {
            const int32_t nb = steps[k].to;
            KeptNode& next = nodes[nb];
            const bool known = next.estimate > pathrules::kNoPathKnown;
            const float g = at.cost + steps[k].cost;
            if (nb == atParent || (known && !(g < next.cost)))
                continue;
            if (!known)
                keptTouched_.push_back(nb);
            links[nb].parent = current;
            next.cost = g;
            const float f = g + estimateOf(nb);
            next.estimate = f;
            // Such a province makes the shared loop reset its fields by a walk of its own; an
            // infinite key has no place among the open list's.
            if ((!(f > pathrules::kNoPathKnown) && nb != s) || !(f < kKeptPastTheEnd)) [[unlikely]]
                return finish(-1);
            // An entry already in the open list keeps its place, with the new estimate.
            if (const int32_t place = links[nb].place)
                heap[place].key = f;
            else
                push(nb, f);
        }
    }
    return finish(0);
}

int64_t CNavalDistancePathFinder::KeptStep(CUnit* mover, const CProvince* current, const CNeighbourRecord& record) const
{
    if (!kept_ || mover)
        return -1;
    const size_t id = current->identifier;
    if (id + 1 >= firstStep_.size())
        return -1;
    const CNeighbourRecord* first = current->neighbours.data();
    if (&record < first || &record >= first + current->neighbours.size())
        return -1;
    const size_t k = firstStep_[id] + static_cast<size_t>(&record - first);
    // Records added since the answers were kept.
    if (k >= firstStep_[id + 1] || firstStep_[id + 1] - firstStep_[id] != current->neighbours.size())
        return -1;
    return static_cast<int64_t>(k);
}

int32_t CNavalDistancePathFinder::KeptNavalIndex(const CProvince* p) const
{
    return p->naval_index >= 0 && p->naval_index < navalCount_ ? p->naval_index : -1;
}

bool CNavalDistancePathFinder::Search(CUnit* mover, CProvince* start, CProvince* goal)
{
    if (typeid(*this) == typeid(CNavalDistancePathFinder)) {
        if (kept_search && kept_ && !mover) {
            const int found = KeptSearch(start, goal);
            if (found >= 0)
                return found == 1;
        }
        return SearchAs<CNavalDistancePathFinder, true>(mover, start, goal);
    }
    return CPathFinder::Search(mover, start, goal);
}

bool CNavalDistancePathFinder::IsValidRequest(CUnit* mover, CProvince* start, CProvince* goal)
{
    if (!pathrules::CommonIsValidRequest(mover, start, goal))
        return false;
    return goal->IsWater() || goal->sea_zone > 0;
}

bool CNavalDistancePathFinder::AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                                          const CNeighbourRecord& record)
{
    const int64_t k = KeptStep(mover, current, record);
    if (k >= 0)
        return stepOpen_[static_cast<size_t>(k)] && nb != current->path_parent;
    return NavalDistanceStep(mover, goal, current, nb, record);
}

float CNavalDistancePathFinder::StepCost(CUnit* mover, CProvince* current, CProvince* nb,
                                         const CNeighbourRecord& record)
{
    const int64_t k = KeptStep(mover, current, record);
    if (k >= 0)
        return stepCost_[static_cast<size_t>(k)];
    return NavalCost(mover, current, nb, record);
}

float CNavalDistancePathFinder::EstimateCost(CUnit* mover, CProvince* node, CProvince* goal)
{
    const int32_t a = kept_ && !mover ? KeptNavalIndex(node) : -1;
    const int32_t b = a >= 0 ? KeptNavalIndex(goal) : -1;
    if (b < 0)
        return pathrules::CommonEstimateCost(mover, node, goal);
    return navalEstimate_[static_cast<size_t>(b) * static_cast<size_t>(navalCount_) + static_cast<size_t>(a)];
}

// Convoy routes.

bool CConvoyPathFinder::AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                                   const CNeighbourRecord& record)
{
    if (!IsSameProvince(nb, goal) && !nb->IsWater())
        return false;
    if (!pathrules::CommonAcceptStep(mover, goal, current, nb, record))
        return false;
    // A goal without a controller sets no limits of its own.
    return !goal->controller || goal->controller->CanTraverseProvince(nb, 0);
}

float CConvoyPathFinder::StepCost(CUnit*, CProvince*, CProvince* nb, const CNeighbourRecord&)
{
    float risk = 1.0f;
    for (CLinkedListNode<CUnit*>* n = nb->units.head; n; n = n->next) {
        const CUnit* unit = n->value;
        const CCountry* owner = unit->GetOwner();
        if (unit->IsNavalUnit() && owner && owner->IsAtWarWith(country) && unit->mission.type == MISSION_CONVOY_RAIDING)
            risk += static_cast<float>(unit->divisions.GetCount());
    }
    // The days left of a fortnight since the last convoy fight in the sea zone.
    static const CGameDate kNoClock{};
    const CGameDate* today = GetCurrentGameDate();
    if (!today)
        today = &kNoClock;
    const CGameDate& last = nb->convoy_date;
    int32_t days = (last.year - today->year) * 360 + (last.month - today->month) * 30 + (last.day - today->day) + 14;
    if (days >= 1)
        return static_cast<float>(5.0 * days + risk);
    return risk;
}

// The computer opponent.

bool CAILandPathFinder::AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                                   const CNeighbourRecord& record)
{
    return CLandPathFinder::AcceptStep(mover, goal, current, nb, record) && !HasEnemyUnitsOnTheWay(mover, goal, nb);
}

bool CAINavalPathFinder::AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                                    const CNeighbourRecord& record)
{
    return CNavalPathFinder::AcceptStep(mover, goal, current, nb, record) && !HasEnemyUnitsOnTheWay(mover, goal, nb);
}

bool CAITransportPathFinder::IsValidRequest(CUnit* mover, CProvince* start, CProvince* goal)
{
    if (!pathrules::CommonIsValidRequest(mover, start, goal))
        return false;
    if (goal->IsWater())
        return false;
    CCountry* owner = OwnerOf(mover);
    if (!owner)
        return true;
    return owner->CanTraverseProvince(goal, 0) || !goal->controller || AtWarWithOwner(goal->controller, owner);
}

bool CAITransportPathFinder::AcceptStep(CUnit* mover, CProvince* goal, CProvince* current, CProvince* nb,
                                        const CNeighbourRecord& record)
{
    if (!pathrules::CommonAcceptStep(mover, goal, current, nb, record))
        return false;
    if (nb->area == kLakeArea)
        return false;
    if (IsSameProvince(nb, goal))
        return true;
    CCountry* owner = OwnerOf(mover);
    if (current->IsOcean() && !nb->IsWater() && !nb->beach && AtWarWithOwner(nb->controller, owner))
        return false;
    // A transport lands once.
    if (!current->IsWater() && current->path_by_sea && nb->IsOcean())
        return false;
    return MoverCanMoveTo(mover, nb);
}

float CAITransportPathFinder::StepCost(CUnit* mover, CProvince* current, CProvince* nb,
                                       const CNeighbourRecord& record)
{
    float c = pathrules::CommonStepCost(mover, current, nb, record);
    if (nb->IsOcean())
        return static_cast<float>(c * 0.05);
    if (AtWarWithOwner(nb->controller, OwnerOf(mover)))
        return static_cast<float>(c * 3.0);
    return c;
}

float CAITransportPathFinder::EstimateCost(CUnit* mover, CProvince* node, CProvince* goal)
{
    float e = pathrules::CommonEstimateCost(mover, node, goal);
    if (!node->IsWater() && !node->path_by_sea)
        return static_cast<float>(e * (AtWarWithOwner(node->controller, OwnerOf(mover)) ? 5.0 : 0.1));
    if (node->IsOcean())
        return static_cast<float>(e * 0.6666667);
    return e;
}

void CAITransportPathFinder::OnNodeReached(CProvince* node)
{
    if (node->IsOcean() || (node->path_parent && node->path_parent->path_by_sea))
        node->path_by_sea = 1;
}
