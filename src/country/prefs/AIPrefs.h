// A country's computer-opponent preferences: filled from AI files and the `ai` blocks of scenarios
// and saved games, always read into the same object, and written into every saved game.
#pragma once
#include <cstdint>

#include "country/prefs/AIPrefsEntries.h"
#include "country/prefs/AIPrefsSections.h"
#include "database/FlagSet.h"
#include "core/LinkedList.h"
#include "core/NamedObject.h"
#include "core/ObjectId.h"

class CStatementReader;

/** Research weights, indexed by technology category. */
enum AIResearchCategory : int32_t {
    kResearchInfantry,
    kResearchArmor,
    kResearchNaval,
    kResearchAircraft,
    kResearchIndustry,
    kResearchLandDoctrines,
    kResearchSecretWeapons,
    kResearchNavalDoctrines,
    kResearchAirDoctrines,
    kResearchCategoryCount
};

class CAIPrefs : public CScriptWritable {
public:
    CAIPrefs() = default;
    ~CAIPrefs() override;
    CAIPrefs(const CAIPrefs&) = delete;
    CAIPrefs& operator=(const CAIPrefs&) = delete;

    /** Set while a scenario's or saved game's `ai` block is read: its closing brace ends the
     *  block silently instead of being a stray brace of a file. */
    static bool nestedPrefs;

    /** Reads statements into this object up to the end of the file or the enclosing block's
     *  closing brace; 0, or -2 after an unexpected key or a parse error. Nothing is reset. */
    int32_t Read(CStatementReader& reader);
    /** A new block of every written key; the caller owns it. */
    CScriptNode* Write() override;
    CScriptNode* WriteTechnology();
    /** Empties the country lists, the targets, the ratio lists and the sections' lists. */
    void ClearLists();

    float GetMaxFrontRatio(uint32_t country) const;
    int32_t GetCombatValue(uint32_t country) const;
    int32_t GetResistanceValue(uint32_t country) const;
    int32_t GetBefriendValue(uint32_t country) const;
    int32_t GetProtectValue(uint32_t country) const;

    /** One entry of a country list; false once the list is finished. */
    bool ReadCountryListEntry(CStatementReader& reader, CEntryList<CountryListEntry>& list);
    int32_t ReadTechnology(CStatementReader& reader);

    float research_weights[kResearchCategoryCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    CLinkedList<uint32_t> liberate;
    CLinkedList<uint32_t> liberate_nation;
    /** The file's `flags` section: the country's own flag set. */
    CFlagSet flags;
    float reinforcement = 0.1f;
    float upgrading = 0.1f;
    float desperation = 0.3f;
    CLinkedList<CObjectId> endgoal;
    CLinkedList<CObjectId> preference;
    CLinkedList<CObjectId> ignore;
    uint8_t ferocity = 0;
    CLinkedList<uint32_t> no_exp_forces_to;
    /** The organisation share (percent) at which the computer's air missions return; no keyword
     *  reads it, so its missions fly until they are called back. */
    float air_mission_percentage = 0.0f;
    /** The file's `switch` key: the country picks its AI file again every new year. */
    uint8_t switch_flag = 0;
    int32_t war = 50;
    int32_t strat_redeploy_threshold = 5;
    float max_redeploying = 0.25f;
    float max_fuel_offensive = 100.0f;
    float neutrality = 0.0f;
    float max_front_ratio = 4.0f;
    float max_garrison_prop = 0.2f;
    float min_garrison_prop = 0.1f;
    uint8_t evac_islands = 1;
    uint8_t use_offensive_supply = 1;
    CAIInvasionPrefs invasion;
    CAIAdmiralPrefs admiral;
    CAITradePrefs trade;
    CAITechSharingPrefs tech_sharing;
    CAIAirMarshalPrefs air_marshal;
    CAIGarrisonPrefs garrison;
    CAIMilitaryPrefs military;
    /** Never written: a saved game's country starts again from every loaded type allowed. */
    CAIUpgradePrefs upgrade;
    CAIFrontPrefs front;
    CAIConstructionPrefs construction;
    CAILeaderRatioPrefs leader_ratio;
    CAISpyPrefs spyprefs;
    CEntryList<ProvinceValueEntry> target;
    CEntryList<CountryListEntry> combat;
    CEntryList<CountryListEntry> resistance;
    CEntryList<CountryListEntry> befriend;
    CEntryList<CountryListEntry> protect;
    CLinkedList<uint32_t> demand_claims;
    int32_t claim_acceptance = 0;
    float exp_force_ratio = 0.66f;
    CEntryList<CountryRatioEntry> exp_force_ratios;
    CEntryList<CountryRatioEntry> max_front_ratios;

private:
    /** A top-level block of province id = value or TAG = ratio statements; false when the file's
     *  reading ends with it. */
    bool ReadTargets(CStatementReader& reader);
    bool ReadRatios(CStatementReader& reader, CEntryList<CountryRatioEntry>& list, const char* key);
    void ReadTechList(CStatementReader& reader, CLinkedList<CObjectId>& list, const char* message);

    CCountryValueIndex combatIndex;
    CCountryValueIndex befriendIndex;
    CCountryValueIndex protectIndex;
};
