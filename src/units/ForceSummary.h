// What the computer opponent knows of the forces at a place: one record that adds up the fighting
// values of a unit's divisions, merged unit by unit when it weighs a target.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/GameDate.h"
#include "core/LinkedList.h"

class CCountry;
class CDivision;
class CUnit;

/** A plain record, copied by value; the air mission scores read and merge it. */
struct CForceSummary {
    /** Adds the other's sums and counts; the means are weighted by the counts (single precision). */
    CForceSummary& Add(const CForceSummary& other);
    uint32_t GetCountryId() const { return country_id; }
    const CGameDate& GetDate() const { return date; }

    // What a merge reads and writes comes first, in 64 bytes: in a line of its own where the record
    // starts one (CForceMemoryEntry).
    /** 164: not set; an accumulator takes the first country merged into it. */
    uint32_t country_id = 164;
    // Sums: air divisions' attacks, then the anti-air fire of land and naval divisions.
    float air_attack = 0.0f;
    float soft_attack = 0.0f;
    float hard_attack = 0.0f;
    float strategic_attack = 0.0f;
    float naval_attack = 0.0f;
    float anti_air_fire = 0.0f;
    // Means by the air count: what an air division costs when hit by aircraft or from the ground.
    float air_loss_value = 0.0f;
    float ground_fire_loss_value = 0.0f;
    // Means by the land count.
    float hard_loss_value = 0.0f;
    float soft_loss_value = 0.0f;
    // Mean by the naval count.
    float naval_loss_value = 0.0f;
    /** Sum over air divisions. */
    float transport_capacity = 0.0f;
    int32_t air_count = 0;
    int32_t land_count = 0;
    int32_t naval_count = 0;
    uint32_t province_id = 0;
    CGameDate date{};
};

/** One division's part of its unit's summary, by its class (a division of no class adds nothing). */
CForceSummary GetDivisionForceRecord(const CDivision& division);

/** The forces at a province as one country sees them: its allies' and its enemies'. */
struct CForceBalance {
    /** Own side for an ally of the country, enemy side for a country at war with it, else nothing. */
    CForceBalance& AddIfRelevant(const CForceSummary& summary);

    CCountry* country = nullptr;
    CForceSummary own;
    CForceSummary enemy;
};

/** The land-only pictures of provinces as one country sees them, kept while one choice asks the
 *  memory about the same provinces many times; Begin forgets them all. */
struct CForceBalanceCache {
    void Begin(CCountry* viewer, int32_t provinceCount);

    CCountry* country = nullptr;
    uint32_t stamp = 0;
    /** By province: the stamp of the choice its picture was taken for, apart from the pictures,
     *  so that asking whether one is kept reads little memory. */
    std::vector<uint32_t> stamps;
    std::vector<CForceBalance> balances;
};

/** The air records of one province, owned, oldest first. Side by side in memory: every question
 *  about the province draws once per record, and the walk is the hourly cost. */
class CAirSightings {
public:
    CAirSightings() = default;
    CAirSightings(const CAirSightings&) = delete;
    CAirSightings& operator=(const CAirSightings&) = delete;
    ~CAirSightings();

    bool IsEmpty() const { return first == records.size(); }
    int32_t GetCount() const { return static_cast<int32_t>(records.size() - first); }
    /** Takes the record; its date is read now, as it is not changed once recorded. */
    void AddTail(CForceSummary* record)
    {
        if (IsEmpty())
            oldestHours = record->date.TotalHours();
        records.push_back(record);
    }
    const CForceSummary* const* begin() const { return records.data() + first; }
    const CForceSummary* const* end() const { return records.data() + records.size(); }
    /** Deletes the oldest records while they are older than the hour. */
    void DropOlderThan(int32_t totalHours);

private:
    std::vector<CForceSummary*> records;
    /** The records before it are gone. */
    size_t first = 0;
    /** The hour of the record at first, when there is one: the hourly pruning of every province
     *  reads it instead of the record. */
    int32_t oldestHours = 0;
};

/** One province's memory: the air units seen over it in the last 100 hours and the land forces now.
 *  Two lines of its own: adding a land unit's record to the land summary, the hourly cost of
 *  every province a land unit stands in, touches the first only. */
struct alignas(64) CForceMemoryEntry {
    CForceSummary land;
    CAirSightings air;
};

/** An air record counts in a question about its province when the draw r (0 to 32767) made for it
 *  passes r / 32767 < 0.01 in single precision, that is when r is below this. */
inline constexpr int32_t kCountedSightingDrawBelow = 328;

/** The forces by province that the global game data keeps, one entry per province of the map. */
class CForceMemory {
public:
    explicit CForceMemory(int32_t provinceCount);
    CForceMemory(const CForceMemory&) = delete;
    CForceMemory& operator=(const CForceMemory&) = delete;
    ~CForceMemory();

    /** Air records older than 100 hours go, province after province; the land summaries of the
     *  entries written through EditEntry start empty. */
    void PruneAll();
    /** Every country's units in id and list order: air units away from their base, land units.
     *  A province's land summary is made again only when a unit came, went or changed there. */
    void RecordUnits();
    /** One draw per stored air record in list order, then the land summary. */
    CForceBalance Query(CCountry* country, int32_t provinceId);
    /** The same draws and result; a picture without air records comes from the cache when it
     *  holds the province for the same country, and `cached` tells so. */
    CForceBalance Query(CCountry* country, int32_t provinceId, CForceBalanceCache& cache, bool& cached);

    int32_t GetSize() const { return size; }
    /** Null outside the memory. */
    const CForceMemoryEntry* GetEntry(int32_t provinceId) const
    {
        return provinceId >= 0 && provinceId < size ? &entries[provinceId] : nullptr;
    }
    /** The entry to write (null outside the memory), marked for the next pruning: ask for it
     *  again after a pruning before writing it again. */
    CForceMemoryEntry* EditEntry(int32_t provinceId)
    {
        if (provinceId < 0 || provinceId >= size)
            return nullptr;
        Mark(provinceId);
        edited[size_t(provinceId) >> 6] |= uint64_t(1) << (provinceId & 63);
        return &entries[provinceId];
    }

private:
    /** A unit of a country's walk, and whether it is an air unit or a land unit (an object's
     *  kind is its class's). */
    struct WalkedUnit {
        CUnit* unit;
        bool air;
        bool land;
    };
    /** A land unit's divisions' records added up, and its division list's count and removals
     *  then: while they are the same, the list holds the same divisions in the same order, and
     *  while the unit's change mark is clear too, none of them changed an input of its record. */
    struct KeptSums {
        /** -1: none kept. */
        int32_t count = -1;
        uint32_t removals = 0;
        /** Where the last walk added the sums to a kept land summary (-1: nowhere), and as
         *  whose; beside the count, on the line the walk asks for first. */
        int32_t lastProvince = -1;
        uint32_t lastOwner = 0;
        CForceSummary sums;
    };
    /** A country's live units in list order, fleets left out, as its list stood when last walked. */
    struct CountryUnits {
        const CCountry* country = nullptr;
        uint64_t serial = 0;
        int32_t count = -1;
        uint32_t removals = 0;
        std::vector<WalkedUnit> units;
        /** By unit of `units`; an air unit's stays unused. */
        std::vector<KeptSums> sums;
    };
    /** A unit of the hour's walk: its country's record and its place there. */
    struct WalkStep {
        CUnit* unit;
        KeptSums* kept;
        bool air;
        bool land;
        /** Its kept sums stand: its divisions need not be read. */
        bool sumsStand;
        /** Set by the walk: the entry its land sums go to (-1: none), and as whose. */
        int32_t province = -1;
        uint32_t owner = 0;
    };
    /** The weights of the owners' air marshals that the records read, by country slot. */
    struct OwnerWeights {
        const CCountry* country = nullptr;
        uint64_t serial = 0;
        float manpower = 0.0f;
        float icxDays = 0.0f;
    };
    /** The last walk's units and kept sums of a country while its list is walked again; one for
     *  every country, kept to spare the allocations. */
    struct CarriedSums {
        std::vector<WalkedUnit> units;
        std::vector<KeptSums> sums;
    };
    /** How far past the last unit found the units walked before are searched for the next one. */
    static constexpr size_t kCarryAhead = 64;
    /** The country's units that may be recorded, walked again only when its list changed; the
     *  units still listed keep their kept sums. */
    const std::vector<WalkedUnit>& UnitsOf(const CCountry* country, CountryUnits& kept, CarriedSums& carried);
    /** The units of a country no longer walked leave the provinces they were added to. */
    void Forget(CountryUnits& kept);
    /** Marks with null a unit of the walk that is not recorded, and asks for what the recording
     *  of one that is reads first. */
    inline void CheckEligible(WalkStep& step);
    /** Records an air unit's summary in its province's entry; takes a land unit's sums, entry
     *  and owner, and marks the provinces whose land summary must be made again. */
    inline void Record(WalkStep& step);
    /** The rarer parts of the recording: an air unit's, and a land unit's divisions added up. */
    void RecordAir(CUnit* unit);
    static void AddUpDivisions(CUnit* unit, KeptSums& kept);
    /** Forgets every kept sum when they may no longer stand: another memory cleared change marks
     *  since this one's last walk, or an owner's weights changed. */
    void CheckKeptSums();

    // How many units of the walk ahead of the one recorded each stage works on.
    static constexpr std::ptrdiff_t kUnitAhead = 24;
    static constexpr std::ptrdiff_t kEligibleAhead = 16;
    static constexpr std::ptrdiff_t kDivisionsAhead = 8;
    void Mark(int32_t provinceId) { marked[size_t(provinceId) >> 6] |= uint64_t(1) << (provinceId & 63); }
    void MarkDirty(int32_t provinceId) { dirty[size_t(provinceId) >> 6] |= uint64_t(1) << (provinceId & 63); }
    bool IsDirty(int32_t provinceId) const { return (dirty[size_t(provinceId) >> 6] >> (provinceId & 63)) & 1u; }
    /** The provinces a pruning clears: those of the map, the others kept as they are. */
    int32_t PrunedCount() const;

    int32_t size;
    CForceMemoryEntry* entries;
    /** By province, a bit set when the entry may hold air records or was handed out since the
     *  pruning that last found it without: the entries without it are as a pruning leaves them
     *  (their land summary is the walk's), and it spares the pruning a walk of every entry. */
    std::vector<uint64_t> marked;
    /** By province, a bit set when its entry was handed out to be written since the last pruning,
     *  which clears its land summary; the walk's own writes leave it clear. */
    std::vector<uint64_t> edited;
    /** By province of the map, a bit set when its land summary must be made again at the next
     *  walk: a pruning cleared it, or a unit came, went or changed there. The others hold what
     *  the walk would add up again: the same sums of the same units in the same order. */
    std::vector<uint64_t> dirty;
    /** PrunedCount() as the walk under way found it. */
    int32_t mapped = 0;
    /** The marked provinces of a pruning, in order; kept to spare the allocation each hour. */
    std::vector<int32_t> pruned;
    /** The units of the hour's walk in its order; kept to spare the allocation each hour. */
    std::vector<WalkStep> walk;
    CarriedSums carried;
    /** By country slot. */
    std::vector<CountryUnits> countryUnits;
    std::vector<OwnerWeights> ownerWeights;
    /** The walk count of every memory when this one last walked. */
    uint64_t lastWalk = 0;
    static inline uint64_t walks = 0;
};
