// Answers one search asks again and again: the mover's kind and how the countries it meets stand
// toward its owner. Filled while a search runs and dropped at the start of the next one, so a
// change of war or friendship between two searches is always seen. Outside a search, and for
// any other owner, every question goes to the countries themselves.
#pragma once
#include <cstdint>
#include <vector>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "map/Province.h"
#include "units/Unit.h"

class CPathSearchCache {
public:
    /** The questions, one bit each; all about the search's owner O and a country C. */
    enum Question : uint8_t {
        kTheyAtWar = 1,      // C->IsAtWarWith(O)
        kOwnerAtWar = 2,     // O->IsAtWarWith(C)
        kOwnerFriendly = 4,  // O->IsFriendly(C)
        kOwnerAccess = 8,    // O has military access to C
        kTheyFriendly = 16,  // C->IsFriendly(O)
        kOwnerMayEnter = 32, // O at war with, friendly to or with military access to C
    };

    void Begin(const void* searchFinder, CUnit* searchMover)
    {
        finder_ = searchFinder;
        mover_ = searchMover;
        if (provinces_.size() != static_cast<size_t>(GetProvinceCount()))
            provinces_.assign(static_cast<size_t>(GetProvinceCount()), ProvinceEntry{});
        owner_ = searchMover ? searchMover->GetOwner() : nullptr;
        moverIsLand_ = searchMover && searchMover->IsLandUnit();
        if (++serial_ == 0) {
            for (Entry& e : entries_)
                e.stamp = 0;
            for (ProvinceEntry& e : provinces_)
                e.stamp = 0;
            serial_ = 1;
        }
        active_ = true;
    }
    void End() { active_ = false; }

    bool IsLandMover(CUnit* mover) const
    {
        return active_ && mover == mover_ ? moverIsLand_ : mover->IsLandUnit();
    }

    /** mover->CanMoveTo(p), asked once per province in a search. */
    bool CanMoveTo(CUnit* mover, CProvince* p)
    {
        ProvinceEntry* e = Memo(mover, p);
        if (!e)
            return mover->CanMoveTo(p);
        if (!(e->known & kMemoCanMove)) {
            e->known |= kMemoCanMove;
            if (mover->CanMoveTo(p))
                e->value |= kMemoCanMove;
        }
        return (e->value & kMemoCanMove) != 0;
    }

    /** A step cost of one finder that depends only on the mover, the province entered and the
        kind class of the record (0 to 2); null when it cannot be kept. */
    float* StepCostSlot(const void* finder, CUnit* mover, const CProvince* p, int32_t kindClass)
    {
        if (finder != finder_)
            return nullptr;
        ProvinceEntry* e = Memo(mover, p);
        if (!e)
            return nullptr;
        const uint8_t bit = static_cast<uint8_t>(kMemoCost << kindClass);
        if (!(e->known & bit)) {
            e->known |= bit;
            e->cost[kindClass] = kNoCost;
        }
        return &e->cost[kindClass];
    }
    /** What a slot holds before its cost is known. */
    static constexpr float kNoCost = -1.0f;

    /** The answer for owner and country, both non-null. */
    bool Ask(const CCountry* owner, const CCountry* country, Question question)
    {
        const uint32_t index = country->GetIndex();
        if (!active_ || owner != owner_ || index >= static_cast<uint32_t>(kCountryTableSize) ||
            CountryTable[index] != country)
            return Compute(owner, country, question);
        Entry& e = entries_[index];
        if (e.stamp != serial_) {
            e.stamp = serial_;
            e.known = 0;
            e.value = 0;
        }
        if (!(e.known & question)) {
            e.known |= question;
            if (Compute(owner, country, question))
                e.value |= question;
        }
        return (e.value & question) != 0;
    }

private:
    static bool Compute(const CCountry* owner, const CCountry* country, Question question)
    {
        switch (question) {
        case kTheyAtWar:
            return country->IsAtWarWith(owner->GetIndex());
        case kOwnerAtWar:
            return owner->IsAtWarWith(country->GetIndex());
        case kOwnerFriendly:
            return owner->IsFriendly(country->GetIndex());
        case kOwnerAccess:
            return owner->diplomacy && owner->diplomacy->HasMilitaryAccess(country->GetIndex());
        case kTheyFriendly:
            return country->IsFriendly(owner->GetIndex());
        case kOwnerMayEnter: {
            const uint32_t id = country->GetIndex();
            return owner->IsAtWarWith(id) || owner->IsFriendly(id) ||
                   (owner->diplomacy && owner->diplomacy->HasMilitaryAccess(id));
        }
        }
        return false;
    }

    struct Entry {
        uint32_t stamp = 0;
        uint8_t known = 0;
        uint8_t value = 0;
    };
    struct ProvinceEntry {
        uint32_t stamp = 0;
        uint8_t known = 0;
        uint8_t value = 0;
        float cost[3] = {};
    };
    static constexpr uint8_t kMemoCanMove = 1;
    static constexpr uint8_t kMemoCost = 2;  // and the next two bits

    ProvinceEntry* Memo(CUnit* mover, const CProvince* p)
    {
        const uint32_t id = p->identifier;
        if (!active_ || mover != mover_ || id >= provinces_.size() || GetProvince(id) != p)
            return nullptr;
        ProvinceEntry& e = provinces_[id];
        if (e.stamp != serial_) {
            e.stamp = serial_;
            e.known = 0;
            e.value = 0;
        }
        return &e;
    }

    Entry entries_[kCountryTableSize];
    std::vector<ProvinceEntry> provinces_;
    const void* finder_ = nullptr;
    uint32_t serial_ = 0;
    bool active_ = false;
    bool moverIsLand_ = false;
    CUnit* mover_ = nullptr;
    const CCountry* owner_ = nullptr;
};

/** The one cache, as there is one open list: searches never run inside each other. */
extern CPathSearchCache PathSearchCache;
