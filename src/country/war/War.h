// A war: two sides, each an alliance of the countries fighting on it, and the scores of each
// country against each enemy.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/DynamicReceiver.h"
#include "core/LinkedList.h"
#include "core/NamedObject.h"
#include "country/diplomacy/Alliance.h"
#include "core/GameDate.h"

class CStatementReader;
class CScriptNode;

inline constexpr uint8_t kWarScoreCeiling = 95;

/** One country's scores against every enemy id. */
class CWarScoreRecord {
public:
    void Clear();
    /** Stores at most 95. */
    void SetScore(uint32_t enemy, uint32_t value);
    /** Adds and stops at 95. */
    void AddScore(uint32_t enemy, uint32_t amount);
    uint8_t GetScore(uint32_t enemy) const { return enemy < static_cast<uint32_t>(kCountryTableSize) ? score[enemy] : 0; }
    /** The record block after its opening brace: 0, -1 at the end of input, -2 an illegal tag. */
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() const;

    uint8_t score[kCountryTableSize] = {};
};

/** The records of one side, made as a country is first scored: a war has a few countries, not
 *  the whole table. A record never made reads as all zeros. */
class CWarScoreTable {
public:
    /** Makes the record when it is missing. */
    CWarScoreRecord& operator[](uint32_t country);
    /** A missing record reads as the zero record. */
    const CWarScoreRecord& operator[](uint32_t country) const;
    /** Whether the country's record was made. */
    bool Has(uint32_t country) const { return country < slots.size() && slots[country]; }
    /** Every record back to zeros (the made ones are let go). */
    void ClearAll();
    /** Calls f on each made record, in country order: the missing ones hold only zeros. */
    template <typename F>
    void ForEachMade(F&& f)
    {
        for (std::unique_ptr<CWarScoreRecord>& slot : slots)
            if (slot)
                f(*slot);
    }

private:
    std::array<std::unique_ptr<CWarScoreRecord>, kCountryTableSize> slots;
};

/** The scores of one side's countries. */
class CWarSide {
public:
    /** The new id takes the old id's record, and every record's score against the old id. */
    void ReplaceCountry(uint32_t newId, uint32_t oldId);
    /** The side block after its opening brace. */
    int32_t Read(CStatementReader& reader);
    /** One record per participant of the side's alliance, in its order. */
    CScriptNode* Write() const;

    CWarScoreTable records;
    /** The same object as the war's side; not owned here. */
    CAlliance* alliance = nullptr;
};

class CWar : public CDynamicReceiver, public CScriptWritable {
public:
    CWar() = default;
    explicit CWar(const CObjectId& warId) : CDynamicReceiver(warId) {}
    /** Deletes the attackers, then the defenders. */
    ~CWar() override;
    CWar(const CWar&) = delete;
    CWar& operator=(const CWar&) = delete;

    /** Both countries fight, on opposite sides. */
    bool OnOppositeSides(uint32_t a, uint32_t b) const
    {
        return attackers && defenders &&
               ((attackers->IsMember(a) && defenders->IsMember(b)) || (attackers->IsMember(b) && defenders->IsMember(a)));
    }
    /** A new war side alliance for each missing side, tied to its score table. */
    void CreateSides();
    /** Replaces a side (the old one is deleted); the war owns the new one. */
    void SetAttackers(CAlliance* side);
    void SetDefenders(CAlliance* side);

    /** The country's record on its side: the attackers' when they count it, else the defenders'. */
    CWarScoreRecord& GetParticipantRecord(uint32_t countryIndex);
    /** From the first country's view, -100 to 100; the store flag keeps the breakdown. */
    int32_t ComputeWarScore(uint32_t country, uint32_t own, uint32_t enemy, uint8_t store);
    /** Five lines from the stored breakdown; the text lives until the next call. */
    const char* FormatScoreSummary(uint32_t country, uint32_t own, uint32_t enemy);

    /** The war block after its opening brace: 0 (also when a side is missing, after the critical
     *  error), -1 at the end of input, -2 after an unexpected key or tag (reported). */
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;
    bool HasBothSides() const { return attackers && defenders; }

    CGameDate start_date;
    /** The day of the last won battle. */
    CGameDate end_date;
    CAlliance* attackers = nullptr;
    CAlliance* defenders = nullptr;
    CWarSide attacker_scores;
    CWarSide defender_scores;
    /** Not saved. */
    CLinkedList<uint32_t> declarations;
    /** Enemy held value, enemy total value, own held value, own total value. */
    float breakdown_values[4] = {};
    /** Enemy held, enemy counted, own lost, own counted, own capitals lost, enemy capitals taken. */
    int32_t breakdown_counts[6] = {};
};

/** The war registered under the identifier, or null. */
CWar* FindWar(const CObjectId& warId);
