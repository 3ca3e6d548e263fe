// The player's settings: the 1060-byte block of "config.kv" and the scenario's option list.
#pragma once
#include <cstdint>

inline constexpr int kUserConfigSize = 1060;
inline constexpr int kUserConfigGameSpeedOffset = 874;   // u32, 0..7
inline constexpr int kUserConfigSoundVolumeOffset = 882; // u32
inline constexpr int kUserConfigCodePageOffset = 1058;   // u8, written by the text database
inline constexpr int kUserConfigNameOffset = 769;        // char[64]
inline constexpr int kUserConfigNameSize = 64;
inline constexpr uint32_t kUserConfigTag = 311;
inline constexpr uint32_t kUserConfigMessageCount = 251;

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
    /** The header words and the player's name (the computer's name, else "Player"); then Save. */
    void SetDefaults();

    uint8_t* block;  // the settings block, kUserConfigSize bytes, zeroed at construction
};

/** Held by start-up until shut-down; null before. */
extern CUserConfig* UserConfig;
