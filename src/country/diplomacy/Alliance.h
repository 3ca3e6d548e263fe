// An alliance: its members by country index, the first leading it. Wars use alliances as sides.
#pragma once
#include <cstdint>

#include "core/DynamicReceiver.h"
#include "core/LinkedList.h"
#include "core/NamedObject.h"
#include "country/CountryTable.h"

class CStatementReader;

inline constexpr int kAllianceTextSize = 256;

class CAlliance : public CDynamicReceiver, public CScriptWritable {
public:
    CAlliance() = default;
    explicit CAlliance(const CObjectId& allianceId) : CDynamicReceiver(allianceId) {}

    /** Drops members that no longer exist; dissolves an ordinary alliance left with fewer than two
     *  and answers 1 (delete me) after leaving the game data's alliance list; else 0. */
    int32_t HandleEvent(CKVEvent* event) override;
    /** The alliance block after its opening brace, up to and including the closing brace: 0, -1 at
     *  the end of input, -2 after an illegal tag or key (reported). Without an id it takes a new one. */
    virtual int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;
    /** Empty lists, counters and texts; the war side flag stays. */
    virtual void InitDefaults();

    /** The first member's index; 0 without members. */
    uint32_t GetLeader() const { return members.head ? members.head->value : 0; }
    CLinkedList<uint32_t>& GetParticipantList() { return members; }
    /** A war side, an open offer, two members or a faction. */
    bool IsValid() const;
    /** Only in a valid alliance: a lone member of an ordinary one is no member. */
    bool IsMember(uint32_t countryIndex) const { return IsValid() && members.Contains(countryIndex); }
    /** The first member not led by the computer moves to the head; without one the order stays. */
    void ChooseNewLeader();
    /** The first member whose country exists moves to the head. */
    void PromoteFirstPresentMember();
    /** Moves a member to the head, and in every war side the old leader led that holds it. */
    void SetLeader(uint32_t countryIndex);
    /** Stores the name and derives the picture path and the three text keys from it. */
    void SetKeys(const char* allianceName);
    /** Members lose their alliance (unless this is a war side); the list empties; flags rebuilt. */
    void Dissolve();

    const char* GetDisplayName() const;
    const char* GetVictoryText() const;
    const char* GetTotalText() const;

    virtual bool IsAxis() const { return false; }
    virtual bool IsAllies() const { return false; }
    virtual bool IsComintern() const { return false; }
    bool IsFaction() const { return IsAxis() || IsAllies() || IsComintern(); }

    /** Set when the object is one side of a war. */
    uint8_t war_side = 0;
    /** Alliance offers still awaiting an answer. */
    uint32_t open_offers = 0;
    uint8_t defensive = 0;
    uint8_t dissolved = 0;
    uint32_t exception = 0;
    /** The participants in order; the first leads. */
    CLinkedList<uint32_t> members;
    /** While it is not empty the alliance does not dissolve itself. */
    CLinkedList<uint32_t> second_countries;
    char name[kAllianceTextSize] = {};
    char ledger_picture[kAllianceTextSize] = {};
    char victory_key[kAllianceTextSize] = {};
    char name_key[kAllianceTextSize] = {};
    char total_key[kAllianceTextSize] = {};
    uint8_t open = 0;
    /** As a war side: one mark per country index still fighting on it. */
    uint8_t war_table[kCountryTableSize] = {};
};

/** The alliance registered under the identifier, or null. */
CAlliance* FindAlliance(const CObjectId& allianceId);

/** The faction alliances each take two dynamic ids at creation, in the order Axis, Comintern, Allies. */
class CAxisAlliance : public CAlliance {
public:
    CAxisAlliance();
    bool IsAxis() const override { return true; }
    void InitDefaults() override;
};
class CCominternAlliance : public CAlliance {
public:
    CCominternAlliance();
    bool IsComintern() const override { return true; }
    void InitDefaults() override;
};
class CAlliesAlliance : public CAlliance {
public:
    CAlliesAlliance();
    bool IsAllies() const override { return true; }
    void InitDefaults() override;
};
