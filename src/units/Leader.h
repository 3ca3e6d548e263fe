// A leader of units (object kind 6, in the static registry).
#pragma once
#include <cstdint>
#include <string>

#include "core/LinkedList.h"
#include "core/RegisteredReceiver.h"
#include "units/LeaderInputs.h"

class CCountry;
class CBlockNode;
class CScriptNode;
class CStatementReader;
class CUnit;

/** A leader's portrait when none is set. */
inline constexpr const char* kDefaultLeaderPicture = "gfx\\interface\\pics\\unknown.bmp";
inline constexpr int32_t kLeaderTraitCount = 31;

class CLeader : public CRegisteredReceiver {
public:
    CLeader();
    explicit CLeader(const CObjectId& leaderId);
    ~CLeader() override;

    /** Bound to a unit always; else not before its start year or while dormant; else when it has a
     *  country and is not inactive. */
    bool IsActiveCommander() const;
    /** The country pointer and its id; a null country keeps the id. */
    void SetCountry(CCountry* holder);
    CCountry* GetCountry() const { return country; }
    void SetUnit(CUnit* commanded) { NoteLeaderInputs(this), unit = commanded, NoteLeaderInputs(this); }
    /** The built-in leader of a unit, or one the unit server made: ranks above 2 count as 3. */
    void SetPlaceholderRank(uint32_t countryId)
    {
        (void)countryId;
        rank = 25;
    }
    /** The built-in leader of a unit. */
    bool IsPlaceholder() const;
    bool CanCommand(const CUnit* candidate) const;
    /** 0..2 stored, anything else 0. */
    void SetCategory(int32_t value) { category = value >= 0 && value <= 2 ? value : 0, NoteLeaderInputs(this); }
    /** A plain relative path, bounded; anything else is reported and the old one kept. */
    bool SetPicture(const char* path);

    CCountry* country = nullptr;  // the country the leader serves, null while in the pool
    int32_t countryId = 0;
    /** The leader's home country (key `tag`); the country id when not given. */
    int32_t tagCountryId = 0;
    /** The unit it commands; a unit's built-in leader points to its unit. */
    CUnit* unit = nullptr;
    uint8_t dormant = 0;
    /** Takes no command although it has a country. */
    uint8_t inactive = 0;
    std::string name;
    std::string picture = kDefaultLeaderPicture;
    uint16_t location = 0;
    int32_t loyalty = 100;
    int32_t max_skill = 1;
    int32_t startyear = 1;
    int32_t endyear = 3000;
    /** Retirement year. */
    int32_t ry = 3000;
    uint8_t flag = 0;
    /** 0 the highest to 3; the year from which each rank may be held (`rank_year`). */
    int32_t rank = 3;
    int32_t rank_year[4] = {3000, 3000, 3000, 1};
    /** Takes the best rank whose year has come by the current year; a rank never gets worse. */
    void UpdateRankByYear();

    // Skill, experience and traits, and the short block that saves what a game changed in them.
    uint32_t traits = 0;  // bits 0 to 30
    /** 0 land, 1 sea, 2 air. */
    int32_t category = 0;
    /** Divisions it may command, by category and rank. */
    int32_t GetCommandLimit() const;
    int32_t skill = 0;    // 0 to 10
    float experience = 0.0f;
    /** Set by the leader distribution when the leader's years do not fit the game. */
    uint8_t excluded = 0;
    bool IsExcluded() const { return excluded != 0; }
    /** Clamped to 0..10; the experience is raised to the new level's threshold when below it. */
    void SetSkill(int32_t value);
    void GainExperience(float amount);
    /** 0..1 of the way from this level's threshold to the next. */
    float GetExperienceProgress();
    /** Skill and progress, times the country's leader factor. */
    float GetEffectiveSkill();
    /** One rank up; unless keepSkill, one skill level down keeping the fraction. */
    void Promote(bool keepSkill);
    /** Sets the bit; a new trait is announced to a human country when `notify`. */
    void AddTrait(int32_t trait, bool notify);
    const char* GetRankName() const;
    const char* GetCategoryName() const;
    /** Schedules _CKVEVT_KILL_LEADER_ for all players to its country. */
    void Kill();
    /** The text for windows, rebuilt on each call. */
    const std::string& GetTooltip();

    // Automatic promotion
    /** A leader without skill is never promoted automatically. */
    bool CanBePromoted() const { return skill > 0; }

    // Retirement of a leader left without a country
    /** Set by the retirement rule when its country is annexed and nobody takes it home. */
    uint8_t retired = 0;

    /** The full block up to and including its closing brace: 0; -3 when its `id` named an existing
     *  leader (the values went there; the caller deletes this one); -2 after an unexpected key. */
    int32_t LoadFromScript(CStatementReader& reader) { return LoadFromScript(reader, nullptr); }
    /** As above; on -3 `named` gets the existing leader that took the block's values. */
    int32_t LoadFromScript(CStatementReader& reader, CLeader** named);
    CScriptNode* Write() const;
    /** id, rank, skill, experience and trait (the whole set) up to and including the closing
     *  brace: -3 when the id named an existing object (the values went to that leader), 0
     *  otherwise, -2 after an unexpected key (reported), -1 at the end of input. */
    int32_t ReadChanges(CStatementReader& reader);
    /** id always; rank, skill, experience and trait when they differ from a new leader's. */
    CScriptNode* WriteChanges() const;

private:
    std::string tooltip;
};

/** The experience from which a leader holds the skill level (0 to 11; 11 is out of reach). */
float LeaderSkillThreshold(int32_t level);

/** Null when no leader has that identifier. */
CLeader* FindLeaderById(const CObjectId& leaderId);

const char* GetLeaderRankName(int32_t category, int32_t rank);
/** The localised name of a trait; empty outside 0..30. */
const char* GetLeaderTraitName(int32_t trait);
/** The keyword id of a trait (`engineer` above 30). */
int32_t TraitToToken(int32_t trait);
/** 13 (`spotter`) for a keyword that names no trait. */
int32_t TraitFromToken(int32_t token);
/** One draw 0..99 of the game's generator; the first index where the running subtraction of the
 *  weights goes below 0, else 0. Host-decided callers only. */
int32_t PickWeightedIndex(const int32_t weights[6]);

/** A list that owns its leaders. */
class LeaderTable : public CLinkedList<CLeader*> {
public:
    LeaderTable() = default;
    ~LeaderTable() override;
    LeaderTable(const LeaderTable&) = delete;
    LeaderTable& operator=(const LeaderTable&) = delete;
    /** The table block up to and including its closing brace: 0, -2 after an unexpected key. */
    int32_t Read(CStatementReader& reader);
    CBlockNode* Write() const;
    CLeader* FindByName(const char* text) const;
};
