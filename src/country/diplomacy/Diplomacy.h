// A country's diplomacy record: its relation toward every country, its wars and its puppet master.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"
#include "country/CountryTable.h"
#include "core/GameDate.h"

class CAlliance;
class CKVEvent;
class CScriptNode;
class CStatementReader;
class CWar;

class CRelation {
public:
    /** Toward that id, value and frustration 0; flags and dates stay. */
    void Reset(uint32_t id)
    {
        other_country = id;
        value = frustration = 0.0f;
    }
    /** Read values are stored raw, so both getters clamp again. */
    float GetValue() const { return Clamp(value); }
    void SetValue(float v) { value = Clamp(v); }
    float GetFrustration() const { return Clamp(frustration); }
    void SetFrustration(float v) { frustration = Clamp(v); }
    void SetAccess(uint8_t on) { military_access = on ? 1 : 0; }
    /** The guarantee is less than 60 months old. */
    bool IsGuaranteed() const { return DateCounts(date); }
    /** Every field but the owner. */
    void CopyFrom(const CRelation& other);

    /** A relation block after its opening brace, up to and including the closing brace: 0, or -1
     *  when the input ended inside it. */
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() const;

    /** Months + 12 x years of the span from the date to today stay below 60. */
    static bool DateCounts(const CGameDate& since);

    uint32_t other_country = 0;
    CGameDate warned_date;
    /** The date from which the owner guarantees the other country's independence. */
    CGameDate date;
    /** The country holding the record. */
    uint32_t owner = 0;
    float frustration = 0.0f;
    float value = 0.0f;
    uint8_t at_war = 0;
    uint8_t refuse_trade = 0;
    uint8_t allied = 0;
    /** Both on the same side of a war. */
    uint8_t same_side = 0;
    uint8_t peace_proposal = 0;
    /** A trade agreement joins the two. */
    uint8_t trade = 0;
    uint8_t non_aggression = 0;
    uint8_t military_access = 0;
    // War and alliance bookkeeping, not saved.
    /** Set by a declaration before the war exists. */
    uint8_t pre_war_flag = 0;
    /** An alliance invitation or request toward the other country awaits its answer. */
    uint8_t invitation_pending = 0;
    // The war-declared mark of the war set-up request.
    void SetWarDeclaredMark() { pre_war_flag = 1; }

private:
    static float Clamp(float v) { return v < -200.0f ? -200.0f : (v > 200.0f ? 200.0f : v); }
};

class CDiplomacy {
public:
    explicit CDiplomacy(uint32_t ownerIndex) : owner(ownerIndex) { Init(); }
    virtual ~CDiplomacy() = default;
    CDiplomacy(const CDiplomacy&) = delete;
    CDiplomacy& operator=(const CDiplomacy&) = delete;
    /** Acts on the game start alone (the at-war flag and the start drift); answers 0. */
    virtual int32_t HandleEvent(CKVEvent* event);
    /** The diplomacy block after its opening brace; 0. */
    virtual int32_t Read(CStatementReader& reader);
    virtual CScriptNode* Write() const;

    /** No master; every record reset toward its own id with this owner. */
    void Init();
    /** The owning country's id, in the object and in every record. */
    void SetOwner(uint32_t ownerIndex);

    /** The owner's alliance when the other country is one of its members; null otherwise. */
    CAlliance* GetAllianceIfMember(uint32_t countryIndex) const;
    bool IsInAlliance() const;
    CObjectId GetAllianceId() const;
    bool HasMilitaryAccess(uint32_t countryIndex) const;
    bool HasNonAggressionPact(uint32_t countryIndex) const;
    bool IsAlliedWith(uint32_t countryIndex) const;
    bool HasGuarantee(uint32_t countryIndex) const;
    /** At war with somebody: some existing country carries the at-war mark. */
    void UpdateAtWarFlag();

    /** The relation toward a country; null for an index outside the table. */
    CRelation* GetRelation(uint32_t countryIndex)
    {
        return countryIndex < static_cast<uint32_t>(kCountryTableSize) ? &relations[countryIndex] : nullptr;
    }

    /** Whole money: 0 without a target; a computer-led owner pays nothing for 17, 18, 21 and 22. */
    int32_t GetDiploActionCost(uint32_t action, uint32_t ignored, uint32_t target) const;
    float GetSpyActionCost(uint32_t action, uint32_t ignored, uint32_t target) const;

    uint32_t owner;
    CRelation relations[kCountryTableSize];
    uint8_t at_war = 0;
    /** 0 when the owner is nobody's puppet. */
    uint32_t puppet_master = 0;
    /** The country the owner means to act against; 0 for none. */
    uint32_t remembered_target = 0;
    uint32_t GetMasterId() const { return puppet_master; }
    // Puppet test of the war set-up request.
    bool IsPuppet() const { return puppet_master != 0; }
    /** The first war of the game data with the owner on one side and that country on the other, or null. */
    CWar* FindWarWith(uint32_t countryIndex) const;
    /** The id of that war, or the null id. */
    CObjectId GetWarIdWith(uint32_t countryIndex) const;

    uint8_t master_flag = 0;  // read by the puppet rule

private:
    /** The game-start drift of the owner's records toward their targets. */
    void RunStartDrift();
};

/** After a pair's at-war marks changed: both records recount whether they are at war. */
void UpdatePairRelationState(uint32_t a, uint32_t b);

class CCountry;
/** The id of the country's puppet master; 0 for a free country (or none). */
uint32_t MasterIdOf(const CCountry* country);
/** The puppet master itself; null for a free country or a master not in the table. */
CCountry* MasterOf(const CCountry* country);
