// Tech teams (object kind 10, in the dynamic registry) and the research projects they work on.
#pragma once
#include <cstdint>

#include "core/DynamicReceiver.h"
#include "core/NamedObject.h"
#include "database/Technology.h"

class CCountry;
class CTechProject;

inline constexpr uint16_t kKindTechTeam = 10;

class CTechTeam : public CNamedObject, public CDynamicReceiver, public CScriptWritable {
public:
    CTechTeam() = default;
    int32_t HandleEvent(CKVEvent* event) override { return CNamedObject::HandleEvent(event); }
    /** The `tech_team` block of a country: 0, or -2 after a key it does not know. */
    int32_t LoadFromScript(CStatementReader& reader) override;
    CScriptNode* Write() override;

    /** Not dormant, and startYear <= the game year < endYear. */
    bool IsAvailable() const;
    /** The cost of one day of research. */
    float GetSalary() const;
    /** Clamped to 1.0 .. the maximum team skill. */
    void SetSkill(float value);
    /** Kept when shorter than 64 characters. */
    void SetPicture(const char* text);
    bool IsInResearchSlot() const;
    bool HasResearchType(int32_t type) const
    {
        return type >= 0 && type < kResearchTypeCount && researchTypes[type] != 0;
    }

    float skill = 0.0f;
    uint8_t researchTypes[kResearchTypeCount] = {};
    char picture[kTechPictureSize] = {};
    int32_t country = 0;
    int32_t origin = 0;
    int32_t endYear = 1;
    int32_t startYear = 3001;
    CTechProject* project = nullptr;
    uint8_t dormant = 0;
};

/** A country's research on one technology. */
class CTechProject : public CNamedObject, public CDynamicReceiver, public CScriptWritable {
public:
    explicit CTechProject(CCountry* owner = nullptr) : country(owner) {}
    /** Frees its team for other work. */
    ~CTechProject() override;
    int32_t HandleEvent(CKVEvent* event) override { return CNamedObject::HandleEvent(event); }
    /** The project block of a country: 0, or -2 after an unknown key or the end of the file. */
    int32_t LoadFromScript(CStatementReader& reader) override;
    CScriptNode* Write() override;

    /** One day of the team's work on the current component. */
    void AdvanceDay();
    CCountry* GetCountry() const { return country; }
    /** The slot clamped to 0..6, cut to an integer. */
    int32_t GetProgress(int32_t index) const;
    void SetProgress(int32_t index, int32_t value);
    /** Espionage against the country: every component loses a tenth. */
    void ReduceProgress();
    float GetCompletion() const;
    bool IsComplete() const;
    /** 100, or 200 for a double-time component; 100 for an empty slot. */
    int32_t GetLimit(int32_t index) const;

    uint8_t funded = 1;
    CTechApplication* application = nullptr;
    CTechTeam* team = nullptr;
    CCountry* country = nullptr;
    float progress[kTechComponentSlots] = {};
    uint8_t ongoing = 0;
};

/** Reads every tech team file into the global team list. */
void LoadTechTeams();
/** The same, keeping only the files of that country's TAG; no header lines. */
void LoadTechTeamsForCountry(uint32_t countryId);
/** One team file; `filter` a country id, or -1 for every country. */
void ReadTechTeamFile(const char* path, int32_t filter);
