// Answers one search asks again and again: the mover's kind, whether it may enter a province, and
// how the countries it meets stand toward its owner. Filled while a search runs and dropped at the start of the next one, so a
// change of war or friendship between two searches is always seen. Outside a search, and for
// any other owner, every question goes to the countries themselves.
#pragma once
#include <cstdint>
#include <vector>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "map/CountrySight.h"
#include "map/Province.h"
#include "units/Unit.h"

class CPathSearchCache {
public:
    /** The questions, one bit each; all about the search's owner O and a country C. */
    enum Question : uint8_t {
        kTheyAtWar = 1,      // C->IsAtWarWith(O)
        kTheyFriendly = 2,   // C->IsFriendly(O)
        kOwnerMayEnter = 4,  // O at war with, friendly to or with military access to C, in that order
    };

    void Begin(CUnit* searchMover)
    {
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
            sightStamp_ = 0;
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

    /** The owner sees the province (map/CountrySight.h): each province asked is worked out once a search. */
    bool InSight(const CCountry* owner, const CProvince* p)
    {
        const auto id = static_cast<int32_t>(p->identifier);
        if (!active_ || owner != owner_)
            return IsProvinceInSightOf(*owner, id);
        if (sightStamp_ != serial_) {
            sightStamp_ = serial_;
            sight_.Begin(*owner);
        }
        return sight_.Sees(id);
    }

private:
    static bool Compute(const CCountry* owner, const CCountry* country, Question question)
    {
        switch (question) {
        case kTheyAtWar:
            return country->IsAtWarWith(owner->GetIndex());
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
    };
    static constexpr uint8_t kMemoCanMove = 1;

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
    uint32_t serial_ = 0;
    CCountrySightProbe sight_;
    uint32_t sightStamp_ = 0;
    bool active_ = false;
    bool moverIsLand_ = false;
    CUnit* mover_ = nullptr;
    const CCountry* owner_ = nullptr;
};

/** The one cache, as there is one open list: searches never run inside each other. */
extern CPathSearchCache PathSearchCache;
