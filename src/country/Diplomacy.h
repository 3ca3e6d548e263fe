// A country's diplomacy record: its relation toward every country, its wars and its puppet master.
#pragma once
#include <cstdint>

#include "country/CountryTable.h"
#include "engine/GameDate.h"

class CAlliance;
class CKVEvent;
class CWar;

class CRelation {
public:
    float GetValue() const { return Clamp(value); }
    void SetValue(float v) { value = Clamp(v); }
    void SetAccess(uint8_t on) { military_access = on ? 1 : 0; }

    uint8_t at_war = 0;
    uint8_t military_access = 0;
    uint8_t allied = 0;
    /** Both fight on the same side of a war; computed by the diplomatic records. */
    uint8_t same_side = 0;
    uint8_t related = 0;
    uint8_t trade = 0;
    uint8_t non_aggression = 0;
    float value = 0.0f;
    // --- Treaties and wars ---
    /** When the relation last changed its state (a declaration of war sets it 10 years back). */
    CGameDate date;

private:
    static float Clamp(float v) { return v < -200.0f ? -200.0f : (v > 200.0f ? 200.0f : v); }
};

class CDiplomacy {
public:
    explicit CDiplomacy(uint32_t ownerIndex) : owner(ownerIndex) {}
    virtual ~CDiplomacy() = default;
    CDiplomacy(const CDiplomacy&) = delete;
    CDiplomacy& operator=(const CDiplomacy&) = delete;
    /** The country hands it the events that none of its handlers took; answers 0. */
    virtual int32_t HandleEvent(CKVEvent* event)
    {
        (void)event;
        return 0;
    }

    /** The owner's alliance when the other country belongs to it too; null otherwise. */
    CAlliance* GetSharedAlliance(uint32_t countryIndex) const;
    bool HasMilitaryAccess(uint32_t countryIndex) const;
    bool HasNonAggressionPact(uint32_t countryIndex) const;
    /** At war with somebody: some existing country carries the at-war mark. */
    void UpdateAtWarFlag();

    /** The relation toward a country; null for an index outside the table. */
    CRelation* GetRelation(uint32_t countryIndex)
    {
        return countryIndex < static_cast<uint32_t>(kCountryTableSize) ? &relations[countryIndex] : nullptr;
    }

    uint32_t owner;
    CRelation relations[kCountryTableSize];
    uint8_t at_war = 0;
    /** 0 when the owner is nobody's puppet. */
    uint32_t puppet_master = 0;
    /** The country the owner means to act against; 0 for none. */
    uint32_t remembered_target = 0;
    uint32_t GetMasterId() const { return puppet_master; }
    /** The war of the game data in which the owner and that country are on opposite sides, or null. */
    CWar* FindWarWith(uint32_t countryIndex) const;

    uint8_t master_flag = 0;  // read by the puppet rule
};

/** After a pair's at-war marks changed: both records recount whether they are at war. */
void UpdatePairRelationState(uint32_t a, uint32_t b);
