// The settings block the world reads: the 1060-byte player's block and the scenario's option list.
// The front end owns and fills it; the world and the rooms below read the same bytes through
// `GameSettings`, which follows the front end's settings as they are set.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The settings block's fields, at their offsets in "config.kv" (packed, little-endian, i32 unless said).
inline constexpr int kUserConfigSize = 1060;
inline constexpr uint32_t kUserConfigTag = 311;
inline constexpr uint32_t kUserConfigMessageCount = 251;
inline constexpr int kUserConfigTagOffset = 0;            // u32 311
inline constexpr int kUserConfigSizeOffset = 4;           // u32 1060
inline constexpr int kUserConfigCountOffset = 8;          // u32 251
inline constexpr int kUserConfigMessageShownOffset = 16;  // u8[251]
inline constexpr int kUserConfigMessageBoxOffset = 267;   // u8[251]
inline constexpr int kUserConfigMessagePauseOffset = 518; // u8[251]
inline constexpr int kUserConfigNameOffset = 769;         // char[64]
inline constexpr int kUserConfigNameSize = 64;
inline constexpr int kUserConfigAddressOffset = 833;      // char[32]
inline constexpr int kUserConfigAddressSize = 32;
/** The game options from here to the end are also the host's options message. */
inline constexpr int kUserConfigOptionsOffset = 866;
inline constexpr int kUserConfigOptionsSize = kUserConfigSize - kUserConfigOptionsOffset;
inline constexpr int kUserConfigAiAggressionOffset = 866;
inline constexpr int kUserConfigDifficultyOffset = 870;   // 0..4
inline constexpr int kUserConfigGameSpeedOffset = 874;    // 0..7
inline constexpr int kUserConfigSharedCountriesOffset = 878;
inline constexpr int kUserConfigSoundVolumeOffset = 882;  // 0..100
inline constexpr int kUserConfigMusicVolumeOffset = 886;  // 0..100
inline constexpr int kUserConfigAutosaveOffset = 890;
inline constexpr int kUserConfigHintsAtStartOffset = 894;
inline constexpr int kUserConfigNextHintOffset = 898;
inline constexpr int kUserConfigCountersOffset = 902;
inline constexpr int kUserConfigResourceConvoysOffset = 906;
inline constexpr int kUserConfigSupplyConvoysOffset = 910;
inline constexpr int kUserConfigConvoyUpkeepOffset = 914;
inline constexpr int kUserConfigLeaderAssignOffset = 918;
inline constexpr int kUserConfigPromotionOffset = 922;
inline constexpr int kUserConfigTradeAnswerOffset = 926;
inline constexpr int kUserConfigTradeSingleOffset = 930;
inline constexpr int kUserConfigTradeCreateOffset = 934;
inline constexpr int kUserConfigTradeCancelOffset = 938;
inline constexpr int kUserConfigTradeHelpAlliesOffset = 942;
inline constexpr int kUserConfigTradeBlueprintsOffset = 946;
inline constexpr int kUserConfigTradeThresholdOffset = 950;
inline constexpr int kUserConfigBudgetSlidersOffset = 954;
inline constexpr int kUserConfigPriorityConsumerOffset = 958;
inline constexpr int kUserConfigPrioritySupplyOffset = 962;
inline constexpr int kUserConfigPriorityProductionOffset = 966;
inline constexpr int kUserConfigPriorityUpgradeOffset = 970;
inline constexpr int kUserConfigPriorityReinforceOffset = 974;
inline constexpr int kUserConfigNavalBrigadesOffset = 978;
inline constexpr int kUserConfigLandBrigadesOffset = 982;
inline constexpr int kUserConfigAirBrigadesOffset = 986;
inline constexpr int kUserConfigBrigadePriorityOffset = 990;
inline constexpr int kUserConfigPolicyTargetOffset = 994;
inline constexpr int kUserConfigPolicyReminderOffset = 998;
inline constexpr int kUserConfigEnergyToOilOffset = 1002;
inline constexpr int kUserConfigSpyOffset = 1006;
inline constexpr int kUserConfigSpyApplyOffset = 1010;
inline constexpr int kUserConfigSpyEditOffset = 1014;
inline constexpr int kUserConfigDemocracyWarOffset = 1018;
inline constexpr int kUserConfigEndDateOffset = 1022;
inline constexpr int kUserConfigIcTakeoverOffset = 1026;
inline constexpr int kUserConfigTeamTakeoverOffset = 1030;
inline constexpr int kUserConfigWeatherShownOffset = 1034;
inline constexpr int kUserConfigIconsShownOffset = 1038;
inline constexpr int kUserConfigCasualtiesStyleOffset = 1042;
inline constexpr int kUserConfigEquipmentStyleOffset = 1046;  // 0..2
// Unit tooltips: the unit details and the modifier details switches
inline constexpr int kUserConfigAttributeTextOffset = 1050;
inline constexpr int kUserConfigModifierTextOffset = 1054;
inline constexpr int kUserConfigCodePageOffset = 1058;    // u8, written by the text database

/** One `option` block of a scenario header. */
struct CScenarioOption {
    std::string tag;   // the name directive lines look up
    std::string name;  // text key
    uint8_t status = 0;
};

class CGameSettings {
public:
    CGameSettings();
    virtual ~CGameSettings();
    CGameSettings(const CGameSettings&) = delete;
    CGameSettings& operator=(const CGameSettings&) = delete;

    /** Set: the installed texts use the Cyrillic code page for upper-casing. */
    uint8_t GetCodePageFlag() const { return block[kUserConfigCodePageOffset]; }
    void SetCodePageFlag(uint8_t flag) { block[kUserConfigCodePageOffset] = flag; }
    /** The 1060-byte block to that path. */
    virtual bool SaveAs(const char* path);
    /** Why the last Save or SaveAs failed. */
    std::string lastError;

    /** The status of the first option with that tag (letter case ignored); false when there is none. */
    bool GetScenarioOptionStatus(const char* tag) const;
    /** The first option with that tag, or null. */
    CScenarioOption* FindScenarioOption(const char* tag);
    /** No effect when no option has the tag. */
    void SetScenarioOptionStatus(const char* tag, uint8_t status);
    /** Filled by the scenario header reader; the first declaration of a tag wins. */
    void AddScenarioOption(const char* tag, const char* name, uint8_t status);
    void ClearScenarioOptions();

    /** One signed word of the block (0 outside it). */
    int32_t GetWord(int offset) const;
    /** One signed word of the block, then the change is handed on. */
    void SetWord(int offset, int32_t value);
    /** Hands the block to `onChange`; the owner's loads call it too. */
    void Changed();
    /** Set at start-up by the application: the game code's copy of the options follows the block. */
    std::function<void(const uint8_t* block, size_t size)> onChange;

    uint8_t* block;  // the settings block, kUserConfigSize bytes, zeroed at construction
    std::vector<CScenarioOption> options;
};

/** The settings the program runs by (the front end's, set with them); null before start-up. */
extern CGameSettings* GameSettings;
