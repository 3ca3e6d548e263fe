// The player's settings: the 1060-byte block of "config.kv" and the scenario's option list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr int kUserConfigSize = 1060;
inline constexpr int kUserConfigGameSpeedOffset = 874;   // u32, 0..7
inline constexpr int kUserConfigDifficultyOffset = 870;  // i32, 0..4
inline constexpr int kUserConfigSoundVolumeOffset = 882; // u32
inline constexpr int kUserConfigMusicVolumeOffset = 886; // i32, 0..100
inline constexpr int kUserConfigEquipmentStyleOffset = 1046;  // i32, 0..2
inline constexpr int kUserConfigCodePageOffset = 1058;   // u8, written by the text database
inline constexpr int kUserConfigNameOffset = 769;        // char[64]
inline constexpr int kUserConfigNameSize = 64;
inline constexpr uint32_t kUserConfigTag = 311;
inline constexpr uint32_t kUserConfigMessageCount = 251;
// Unit tooltips: the attribute and the modifier text switches (u32, on by default)
inline constexpr int kUserConfigAttributeTextOffset = 1050;
inline constexpr int kUserConfigModifierTextOffset = 1054;

/** One `option` block of a scenario header. */
struct CScenarioOption {
    std::string tag;   // the name directive lines look up
    std::string name;  // text key
    uint8_t status = 0;
};

class CUserConfig {
public:
    CUserConfig();
    ~CUserConfig();
    CUserConfig(const CUserConfig&) = delete;
    CUserConfig& operator=(const CUserConfig&) = delete;

    /** Set: the installed texts use the Cyrillic code page for upper-casing. */
    uint8_t GetCodePageFlag() const { return block[kUserConfigCodePageOffset]; }
    void SetCodePageFlag(uint8_t flag) { block[kUserConfigCodePageOffset] = flag; }
    /** Reads "config.kv" (the mod folder's copy first) when its header is ours, else the defaults. */
    void Load();
    /** Writes the block to "config.kv" (the mod folder's copy first). */
    bool Save();
    /** The 1060-byte block to that path. */
    bool SaveAs(const char* path);
    /** Why the last Save or SaveAs failed. */
    std::string lastError;
    /** The header words and the player's name (the computer's name, else "Player"); then Save. */
    void SetDefaults();
    /** The value stored for the option with that tag (letter case ignored); 0 when there is none. */
    uint8_t GetOption(const char* tag) const;
    /** Filled by the scenario header reader. */
    void AddOption(const char* tag, const char* name, uint8_t status);
    void ClearOptions();

    /** One signed word of the block, then the change is handed on. */
    void SetWord(int offset, int32_t value);
    /** Hands the block to `onChange`; Load and SetDefaults call it too. */
    void Changed();
    /** Set at start-up by the application: the game code's copy of the options follows the block. */
    std::function<void(const uint8_t* block, size_t size)> onChange;

    uint8_t* block;  // the settings block, kUserConfigSize bytes, zeroed at construction
    std::vector<CScenarioOption> options;
};

/** Held by start-up until shut-down; null before. */
extern CUserConfig* UserConfig;
