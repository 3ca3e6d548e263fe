// The record of the game's battles and of its leaders' careers: the leader window's career text,
// the ledger's battle pages and the `battlehistory` block of saved games.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/GameDate.h"
#include "core/LinkedList.h"
#include "core/ObjectId.h"

class CBlockNode;
class CLeader;
class CStatementReader;
class CUnit;
class Combat;
struct CBattleRecord;

/** One side of a recorded battle. */
struct CBattleSideRecord {
    int32_t maxDivisions = 0;
    uint8_t winner = 0;
    CLinkedList<CObjectId> leaders;
    CLinkedList<CObjectId> unitLeaders;
    int32_t nation = 0;
    CBattleRecord* record = nullptr;
    /** The divisions and ships the side lost. */
    CLinkedList<CObjectId> sunk;
};

struct CBattleRecord {
    CBattleRecord()
    {
        attackers.record = this;
        defenders.record = this;
    }
    CBattleRecord(const CBattleRecord&) = delete;
    CBattleRecord& operator=(const CBattleRecord&) = delete;

    CBattleSideRecord attackers;
    CBattleSideRecord defenders;
    CGameDate startDate;
    /** Zero while the battle runs. */
    CGameDate endDate;
    float importance = 0.0f;
    CObjectId province;
    /** After a merge, the latest battle merged in. */
    CObjectId battleId;
    uint8_t stillActive = 0;
    /** Dropped at the end (air battles, strikes that hit nothing). */
    uint8_t toBeDeleted = 0;
    uint8_t isNaval = 0;
};

/** A promotion, skill or trait; the two it is not about hold -1. */
struct CLeaderEvent {
    CObjectId leader;
    CGameDate date;
    int32_t skill = -1;
    int32_t trait = -1;
    int32_t rank = -1;
};

/** Exactly one of the two is set. */
struct CBattleHistoryEntry {
    CLeaderEvent* leaderEvent = nullptr;
    CBattleRecord* battle = nullptr;
};

class CBattleHistory {
public:
    CBattleHistory() = default;
    CBattleHistory(const CBattleHistory&) = delete;
    CBattleHistory& operator=(const CBattleHistory&) = delete;
    /** Deletes every entry with its record. */
    virtual ~CBattleHistory();

    // Recording, from the battles and the leaders.
    void RecordUnitJoin(Combat* battle, CUnit* unit, bool isAttacker);
    void RecordCommander(Combat* battle, CLeader* leader, bool isAttacker);
    void RecordUnitLeave(Combat* battle, CUnit* unit, bool isAttacker);
    void OnBattleBegin(Combat* battle);
    void RecordBattleEnd(Combat* battle);
    void RecordSkill(CLeader* leader, int32_t skill);
    void RecordRank(CLeader* leader, int32_t rank);
    void RecordTrait(CLeader* leader, int32_t trait);

    // Queries.
    /** From the tail; a new active record dated today when the battle has none. */
    CBattleRecord* FindOrCreateRecord(Combat* battle);
    /** From the tail; null when the battle has none. */
    CBattleRecord* FindRecord(const Combat* battle) const;
    void RemoveRecord(CBattleRecord* record);
    /** The leader's events and the ended battles its units fought in (once per side that holds it). */
    void CollectLeaderEntries(const CLeader* leader, CLinkedList<CBattleHistoryEntry*>& list) const;
    /** The side records of ended battles whose nation is the country. */
    void CollectCountrySides(int32_t country, CLinkedList<CBattleSideRecord*>& list) const;
    /** The entry's line for the leader's career; valid until the next call. */
    const char* GetEntryText(const CLeader* leader, const CBattleHistoryEntry* entry, bool coloured);

    CBlockNode* Write() const;
    /** The block after its opening brace, up to and including its closing brace: 0, -1 at the end of input. */
    int32_t Read(CStatementReader& reader);

    void Clear();
    /** Changed only through the members above: they keep the index of the records in step. */
    CLinkedList<CBattleHistoryEntry*> entries;

private:
    using EntryNode = CLinkedListNode<CBattleHistoryEntry*>;
    // The history grows all game, so lookups by battle go through an index rather than a walk.
    // A record's node, and its place in the order of adding (the list's order: entries are only
    // added at the tail). Keyed by the record, which the history owns and unlists before it frees.
    struct RecordPlace {
        EntryNode* node = nullptr;
        uint64_t order = 0;
    };
    static uint64_t BattleKey(const CObjectId& id) { return (uint64_t(id.kind) << 32) | id.id; }
    void AppendRecordEntry(CBattleRecord* record);
    void IndexByBattle(CBattleRecord* record);
    void UnindexByBattle(CBattleRecord* record);

    void AppendLeaderEvent(CLeader* leader, int32_t skill, int32_t trait, int32_t rank);
    void AppendBattleText(std::string& out, const CLeader* leader, const CBattleRecord& record,
                          const CBattleSideRecord& side, bool coloured) const;
    std::string entryText_;
    std::unordered_map<const CBattleRecord*, RecordPlace> places_;
    // Every listed record under its battleId; more than one only from a save or during a merge.
    std::unordered_map<uint64_t, std::vector<CBattleRecord*>> byBattle_;
    uint64_t nextOrder_ = 0;
};

/** The game's battle history; null outside a game session. */
extern CBattleHistory* BattleHistoryList;
