// The player's settings: the 1060-byte block of "config.kv" and the scenario's option list.
#pragma once
#include <cstdint>
#include <string>

#include "core/GameSettings.h"

/** One option field and the value the defaults give it. */
struct UserConfigDefault {
    int offset;
    int32_t value;
};
/** Every option field from 866 on, in block order. */
extern const UserConfigDefault kUserConfigDefaults[48];

class CUserConfig : public CGameSettings {
public:
    CUserConfig();
    ~CUserConfig() override;

    /** Reads "config.kv" (the mod folder's copy first) when its header is ours, else the defaults. */
    void Load();
    /** Writes the block to "config.kv" (the mod folder's copy first). */
    bool Save();
    /** The message display flags first, then the 1060-byte block to that path. */
    bool SaveAs(const char* path) override;
    /** The header words and the player's name (the computer's name, else "Player"); then Save. */
    void SetDefaults();
    /** Reads a saved game's settings file and makes it the player's (then "config.kv" is written);
     *  a missing or foreign file changes nothing. */
    bool LoadFrom(const char* path);
    /** Copies at most 63 characters into the name, 31 into the address. */
    void SetPlayerName(const char* text);
    void SetNetworkAddress(const char* text);
    uint8_t* GetBlock() { return block; }
    /** Game speed 0..7 and the volumes 0..100 as they are used; the stored bytes stay as they are. */
    int32_t GameSpeed() const;
    int32_t SoundVolume() const;
    int32_t MusicVolume() const;
};

/** The start-up's settings. Setting it sets `GameSettings` to the same object, so the world
 *  below the front end always reads the block the player's screens change. */
class CUserConfigHandle {
public:
    CUserConfigHandle& operator=(CUserConfig* config);
    operator CUserConfig*() const { return config_; }
    CUserConfig* operator->() const { return config_; }
    CUserConfig& operator*() const { return *config_; }

private:
    CUserConfig* config_ = nullptr;
};

/** Held by start-up until shut-down; null before. */
extern CUserConfigHandle UserConfig;
