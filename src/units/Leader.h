// A leader of units (object kind 6, in the static registry).
#pragma once
#include <cstdint>
#include <string>

#include "core/RegisteredReceiver.h"

class CCountry;
class CScriptNode;
class CStatementReader;
class CUnit;

class CLeader : public CRegisteredReceiver {
public:
    CLeader() = default;
    explicit CLeader(const CObjectId& leaderId) : CRegisteredReceiver(leaderId) {}

    /** A placeholder always commands; else not before its first year, while dormant, without a
     *  country or once retired. */
    bool IsActiveCommander() const;
    /** The country whose leader list holds it (null for none), and that country's index. */
    void SetUnit(CCountry* holder);
    void SetPlaceholderOwner(CUnit* unit) { placeholder_owner = unit; }

    CCountry* owner = nullptr;   // the country the leader serves, null while in the pool
    uint8_t commands_unit = 0;   // set while a unit holds the leader
    uint8_t dormant = 0;
    std::string name;
    int32_t first_year = 0;
    /** Retires in the yearly pass of this year. */
    int32_t last_year = 9999;
    uint8_t retired = 0;
    uint32_t country_index = 0;
    /** The unit for which it stands in when that unit has no leader. */
    CUnit* placeholder_owner = nullptr;
    /** 0 the highest to 3; the year from which each rank may be held (`rank_year`). */
    int32_t rank = 3;
    int32_t rank_year[4] = {9999, 9999, 9999, 9999};
    /** Takes the best rank whose year has come by the current year; a rank never gets worse. */
    void PromoteByYear();

    // Skill, experience and traits, and the short block that saves what a game changed in them.
    uint32_t traits = 0;  // bits 0 to 30
    /** 0 land, 1 sea, 2 air. */
    int32_t category = 0;
    /** Divisions it may command, by category and rank. */
    int32_t GetCommandLimit() const;
    int32_t skill = 0;    // 0 to 10
    /** Never below 0; the purge takes the least loyal first. */
    int32_t loyalty = 0;
    float experience = 0.0f;
    /** Set by the leader distribution when the leader's years do not fit the game. */
    uint8_t excluded = 0;
    bool IsExcluded() const { return excluded != 0; }
    /** Clamped to 0..10; the experience is raised to the new level's threshold when below it. */
    void SetSkill(int32_t value);
    /** id, rank, skill, experience and trait (the whole set) up to and including the closing
     *  brace: -3 when the id named an existing object (the values went to that leader), 0
     *  otherwise, -2 after an unexpected key (reported), -1 at the end of input. */
    int32_t ReadChanges(CStatementReader& reader);
    /** id always; rank, skill, experience and trait when they differ from a new leader's. */
    CScriptNode* WriteChanges() const;
};

/** The experience from which a leader holds the skill level (0 to 11; 11 is out of reach). */
float LeaderSkillThreshold(int32_t level);

/** Null when no leader has that identifier. */
CLeader* FindLeaderById(const CObjectId& leaderId);

/** A country's table of leaders by rank. */
class CLeaderTable {
public:
    virtual ~CLeaderTable() = default;
};
