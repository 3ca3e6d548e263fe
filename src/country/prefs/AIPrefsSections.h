// The sections of a country's AI preferences that read and write their own blocks.
#pragma once
#include <cstdint>

#include "country/prefs/AIPrefsEntries.h"
#include "core/LinkedList.h"
#include "core/GameDate.h"
#include "core/NamedObject.h"
#include "units/CombatValues.h"

class CAirDivision;
class CStatementReader;

/** The Admiral's fleets: when they go home, how many attack, where they fight and stay away. */
class CAIAdmiralPrefs : public CScriptWritable {
public:
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;

    float min_org = 100.0f;
    float min_dmg = 100.0f;
    float return_org = 25.0f;
    float return_dmg = 25.0f;
    int32_t min_core_attack_fleets = 0;
    int32_t num_attack_fleets = 0;
    /** Area indexes whose sea zones the fleets avoid. */
    CLinkedList<uint32_t> ignore;
    CEntryList<ProvinceValueEntry> target;
    CLinkedList<int32_t> base;
    CLinkedList<int32_t> core;

private:
    int32_t ReadTargets(CStatementReader& reader);
    void ReadIgnore(CStatementReader& reader);
};

/** Landings from the sea: whether, where and with which weights of the candidates. */
class CAIInvasionPrefs : public CScriptWritable {
public:
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;
    /** The first `target` entry's value; 0 when there is none. */
    int32_t GetTargetValue(int32_t province) const;
    /** Listed as a preferred staging province; an id outside the map counts as none. */
    bool IsStagingProvince(int32_t province) const;

    uint8_t invasion = 1;
    float base = 1.0f;
    float random = 1.0f;
    float coastal = 1.0f;
    float beach = 1.0f;
    float distance = 1.0f;
    float max_distance = 99999.0f;
    float max_staging_distance = 10.0f;
    float pocket = 1.0f;
    float island = 1.0f;
    float enemy = 1.0f;
    float adjacentenemy = 1.0f;
    float air_base = 0.1f;
    float naval_base = 0.1f;
    float air_support = 0.1f;
    uint8_t ignore = 0;
    uint8_t help_allies = 1;
    uint8_t province_priorities = 0;
    /** 0 priority, 1 nearest, 2 home. */
    int32_t redirect = 1;
    CEntryList<ProvinceValueEntry> target;
    CLinkedList<int32_t> staging_province;
};

/** Trade: embargoes, favoured partners and the worth of the goods. */
class CAITradePrefs : public CScriptWritable {
public:
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;
    int32_t GetFavoredValue(uint32_t country) const;

    CLinkedList<uint32_t> embargo;
    CEntryList<CountryListEntry> favored;
    float cancel_deal_threshold = 4.0f;
    /** Oil, energy, metal, rare materials, money, supplies; negative: the standard worth. */
    float goods[6] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
};

/** Technology sharing: embargoes, technologies kept back, favoured countries and wanted technologies. */
class CAITechSharingPrefs : public CScriptWritable {
public:
    ~CAITechSharingPrefs() override { Clear(); }
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;
    int32_t GetFavoredValue(uint32_t country) const;
    int32_t GetPrioritizedValue(int32_t technology) const;
    void Clear();

    CLinkedList<uint32_t> embargo;
    CLinkedList<int32_t> not_list;
    CEntryList<CountryListEntry> favored;
    /** The first field holds a technology id. */
    CEntryList<ProvinceValueEntry> prioritized;
};

/** Guarding the provinces: threats of neighbours, province priorities and the need multipliers. */
class CAIGarrisonPrefs : public CScriptWritable {
public:
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;
    void ClearLists();

    uint8_t defend_overseas_beaches = 0;
    float key_point_prio_mult = 0.0f;
    float revolt_risk_mult = 0.0f;
    int32_t reserves = 20;
    int32_t beach = 50;
    int32_t capital = 100;
    int32_t human_border = 200;
    int32_t war_target = 100;
    int32_t opposing_alliance = 100;
    int32_t claim_threat = 100;
    int32_t unstable_border = 50;
    CLinkedList<int32_t> ignore;
    CEntryList<CountryListEntry> country_priorities;
    CEntryList<ProvinceValueEntry> province_priorities;
    float war_zone_odds = 2.0f;
    float home_multiplier = 0.5f;
    float overseas_multiplier = 0.3333f;
    int32_t home_peace_cap = 10000;
    CEntryList<CAIProvincePriority> area_multiplier;
};

/** The land fronts' odds, factors, boldness and per-enemy and per-province settings. */
class CAIFrontPrefs : public CScriptWritable {
public:
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;

    int32_t enemy_reinf_days = 6;
    float strength = 1.0f;
    float organisation = 1.0f;
    float dig_in = 1.0f;
    float soft_attack = 1.0f;
    float hard_attack = 1.0f;
    float ground_defense = 1.0f;
    float river = 1.0f;
    float frozen_attack = 1.0f;
    float snow_attack = 1.0f;
    float blizzard_attack = 1.0f;
    float storm_attack = 1.0f;
    float muddy_attack = 1.0f;
    float largefort = 1.0f;
    float smallfort = 1.0f;
    float occupied = 0.8f;
    float owned = 0.5f;
    float jungle_attack = 1.0f;
    float mountain_attack = 1.0f;
    float swamp_attack = 1.0f;
    float forest_attack = 1.0f;
    float hill_attack = 1.0f;
    float urban_attack = 1.0f;
    float support_defense_prop = 0.33f;
    float reserve_prop = 0.2f;
    float panic_ratio_vs_ai = 3.0f;
    float panic_ratio_vs_human = 2.0f;
    float base_attack_odds = 2.5f;
    float min_attack_odds = 1.0f;
    float max_attack_odds = 3.0f;
    float reinforce_odds = 1.0f;
    float withdraw_odds = 0.5f;
    /** 0 to 3. */
    int32_t recklessness = 1;
    /** 0 even, 1 reactive, 2 defensive, 3 offensive, 4 op_defensive. */
    int32_t distrib_vs_ai = 4;
    int32_t distrib_vs_human = 4;
    CEntryList<CAIProvincePriority> province_priorities;
    CEntryList<CountryListEntry> enemy_handicap;
    CEntryList<CountryListEntry> passivity;
    /** Added to a country's score when the King picks who leads a shared front: its part holds
     *  the capital's node (home) or not (overseas). */
    int32_t front_leader_home = 5;
    int32_t front_leader_overseas = 0;
};

/** The obsolete `bomber` block: read so that older files load, then dropped. */
class CAIBomberPrefs : public CScriptWritable {
public:
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;

    float values[18] = {1.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 5.0f, 1.0f,
                        10.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 25.0f, 1.0f};
};

/** Leaders of the three highest ranks wanted per division, for the army, the navy and the air force. */
class CAILeaderRatioPrefs : public CScriptWritable {
public:
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;

    float land_field_marshal = 0.03f;
    float land_general = 0.05f;
    float land_lt_general = 0.2f;
    float sea_grand_admiral = 0.03f;
    float sea_admiral = 0.05f;
    float sea_vice_admiral = 0.2f;
    float air_marshal = 0.03f;
    float air_general = 0.05f;
    float air_lt_general = 0.2f;
};

/** The espionage settings toward one country, or those of the country's own defence. */
class CAISpyPrefsEntry : public CScriptWritable {
public:
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;

    uint32_t country = 0;
    float country_priorities = 0.0f;
    float number_of_spies = 0.0f;
    float min_number_of_spies = 0.0f;
    float steal_blueprint = 0.0f;
    float minister_assassination = 0.0f;
    float send_spy = 0.0f;
    float smear_campaign = 0.0f;
    float coup = 0.0f;
    float sabotage_industry = 0.0f;
    float nuclear_sabotage = 0.0f;
    float found_partisans = 0.0f;
    float massmedia = 0.0f;
    float disrupt_techteam = 0.0f;
    float counter_espionage = 0.0f;
    uint8_t home_defence = 0;
};

/** Money for spies and the settings per target country; also a human player's automatic espionage. */
class CAISpyPrefs : public CScriptWritable {
public:
    CAISpyPrefs() = default;
    ~CAISpyPrefs() override;
    CAISpyPrefs(const CAISpyPrefs&) = delete;
    CAISpyPrefs& operator=(const CAISpyPrefs&) = delete;

    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;
    /** The home-defence entry when asked for and there is one; else the first entry of the country. */
    CAISpyPrefsEntry* GetCountryEntry(uint32_t country, bool preferHome);
    /** The first entry of country 164, appended when there is none. */
    CAISpyPrefsEntry* GetTemplateEntry();

    CEntryList<CAISpyPrefsEntry> entries;
    float percentage_on_spies = 0.0f;
    float percentage_foreign_mission = 0.0f;
    CAISpyPrefsEntry* home_defence = nullptr;
};

/** What the production minister may build, how far and where. Settings: 0 yes, 1 no, 2 atwar,
 *  3 not_atwar. */
class CAIConstructionPrefs : public CScriptWritable {
public:
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;
    void ClearLists();

    float max_factor = 0.2f;
    int32_t transports = -1;
    int32_t escorts = -1;
    int32_t AA_batteries = 1;
    int32_t max_AA_level = 10;
    CLinkedList<int32_t> AA_provs;
    int32_t coastal_fort = 1;
    int32_t max_coastal_level = 5;
    CLinkedList<int32_t> coastal_fort_provs;
    int32_t radar_station = 1;
    int32_t max_radar = 5;
    CLinkedList<int32_t> radar_provs;
    int32_t air_base = 1;
    int32_t max_air_base = 5;
    CLinkedList<int32_t> air_base_provs;
    int32_t naval_base = 1;
    int32_t max_naval_base = 5;
    CLinkedList<int32_t> naval_base_provs;
    int32_t nuclear_reactor = 1;
    int32_t max_nuclear = 10;
    int32_t nuclear_reactor_prov = 0;
    int32_t rocket_test = 1;
    int32_t max_rocket = 10;
    int32_t rocket_test_prov = 0;
    int32_t land_fort = 1;
    CLinkedList<uint32_t> fort_borders;
    int32_t max_land_level = 5;
    CLinkedList<int32_t> fort_provs;
    uint8_t ic_at_war = 1;
    int32_t force_ic_until = 1900;
    int32_t ic_end_year = 1946;
    CLinkedList<int32_t> IC_provs;
};

inline constexpr int32_t kAIUnitTypeSlots = 140;

/** The wished mix of new divisions (percent by division type), brigade chances, batch limits and
 *  extra convoys. */
class CAIMilitaryPrefs : public CScriptWritable {
public:
    CAIMilitaryPrefs();
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;

    uint8_t relative_build_scheme = 1;
    int32_t max_batch_peace = 800;
    int32_t max_batch_war = 500;
    int32_t max_batch_home_front = 190;
    float extra_convoys_peace = 0.05f;
    float extra_convoys_war = 0.05f;
    float brigade_chances[kAIUnitTypeSlots] = {};
    float division_shares[kAIUnitTypeSlots] = {};

private:
    /** Cuts whole percents from the lowest types while the shares sum above 100 and tops infantry
     *  up below it. */
    void CheckSum(const CStatementReader& reader);
};

/** Whether the country may upgrade units of each brigade and division type. */
class CAIUpgradePrefs : public CScriptWritable {
public:
    /** Allows every type the unit database holds now. */
    CAIUpgradePrefs();
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;

    uint8_t brigade_upgrades[kAIUnitTypeSlots] = {};
    uint8_t division_upgrades[kAIUnitTypeSlots] = {};
};

/** One kind of air task force: its name, wished share, the weights that score an air division for
 *  it and the air plan types (68 to 83) its task forces may carry out. */
class CAIMissionTypePrefs : public CScriptWritable {
public:
    static constexpr int32_t kFirstPlanType = 68;
    static constexpr int32_t kPlanTypeCount = 16;
    static constexpr int32_t kNameSize = 80;

    CAIMissionTypePrefs() = default;
    CAIMissionTypePrefs(const CAIMissionTypePrefs& other) = default;
    CAIMissionTypePrefs& operator=(const CAIMissionTypePrefs& other) = delete;

    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;
    const char* GetName() const { return name; }
    /** How well a division with these values suits the type; range is the whole group's. The
     *  speed counts for nothing. */
    float Score(const CCombatValues& values, float range, float speed) const;
    /** The same for an air division's own values. */
    float Score(CAirDivision& division, float range, float speed) const;
    bool AllowsPlanType(int32_t planType) const
    {
        return planType >= kFirstPlanType && planType < kFirstPlanType + kPlanTypeCount &&
               allowed_plans[planType - kFirstPlanType];
    }

    float desiredratio = 0.0f;
    float rangeweight = 0.0f;
    float airkillpowerweight = 0.0f;
    float hardkillpowerweight = 0.0f;
    float softkillpowerweight = 0.0f;
    float navalkillpowerweight = 0.0f;
    float strategickillpowerweight = 0.0f;
    float transportcapacityweight = 0.0f;
    float airvulnurabilityweight = 0.0f;
    float surfacevulnurabilityweight = 0.0f;
    char name[kNameSize] = "Unnamed type";
    /** By plan type from 68; the nuclear strike (77) has no key and stays false. */
    uint8_t allowed_plans[kPlanTypeCount] = {};
};

/** What the computer weighs when it uses air power, and the kinds of air task forces. */
class CAIAirMarshalPrefs : public CScriptWritable {
public:
    /** With the six default task force types. */
    CAIAirMarshalPrefs();
    int32_t Read(CStatementReader& reader);
    CScriptNode* Write() override;

    float icxdayscostfactor = 10.0f;
    float manpowercostfactor = 100.0f;
    float destructionriskthreashold = 0.2f;
    float airsuperioritydesirability = 3.0f;
    float airsuperioritylosstolerance = 0.8f;
    float groundattacklosstolerance = 1.0f;
    float groundattackdesirability = 2.0f;
    float interdictionlosstolerance = 1.5f;
    float inderdictiondesirability = 1.0f;
    float logisticalstrikelosstolerance = 1.5f;
    float logisticalstrikeefficency = 0.01f;
    float logisticalstrikedesirability = 4.0f;
    float runwaycrateringlosstolerance = 1.0f;
    float runwaycrateringefficency = 0.01f;
    float runwaycrateringdesirability = 1.0f;
    float strategicstriketolerance = 1.0f;
    float strategicstrikeefficency = 0.01f;
    float strategicstrikedesirability = 5.0f;
    float nukestrikedesirability = 5.0f;
    float nukestriketolerance = 1.0f;
    float installationstriketolerance = 1.0f;
    float installationstrikeefficency = 0.01f;
    float installationstrikedesirability = 1.0f;
    float navalstriketolerance = 1.0f;
    float navalstrikedesirability = 10.0f;
    float portstriketolerance = 1.0f;
    float portstrikedesirability = 9.0f;
    float convoyraidtolerance = 1.0f;
    float convoyraiddesirability = 0.0f;
    /** In percent; the file holds the fraction. */
    float min_mission_strength_org = 50.0f;
    CEntryList<CAIMissionTypePrefs> types;
    /** The game date of the last `taskforcetype` read; the planner copies the types when it changes. */
    CGameDate change_date{0, 0, 0, 0};
};
