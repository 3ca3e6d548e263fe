// Process-wide values filled once by start-up and read by many parts of the game.
#pragma once
#include <cstdint>

#include "core/ModFolder.h"

extern int32_t LanguageIndex;
extern char ModFilePrefix[kSettingTextSize];  // ModFolder and a path separator
extern char ModDisplayName[kSettingTextSize];
extern char MapFolder[kSettingTextSize];
extern char ProvinceFile[kSettingTextSize];
extern char AdjacencyTableFile[kSettingTextSize];
extern char AdjacencyDefinitionsFile[kSettingTextSize];
extern uint8_t CustomMapLoaded;  // db\misc.txt named a map number

extern uint8_t MusicDisabled;
extern char LobbyServerHost[kSettingTextSize];
extern int32_t LobbyServerPort;
extern char MusicFolder[kSettingTextSize];
extern int32_t ScreenWidth;
extern int32_t ScreenHeight;
extern int32_t WindowedMode;
extern uint8_t IntroVideoEnabled;
extern uint8_t SoundEffectsEnabled;
extern uint8_t UnitSpritesEnabled;
extern uint8_t ModelPicturesEnabled;
extern uint8_t MapBehindPagesEnabled;
/** The version text, two blanks and ModFolder: the window's title. */
extern char WindowTitle[kSettingTextSize];

/** The lobby's name server unless settings.cfg names another. */
inline constexpr const char* kDefaultLobbyServerHost = "lobby.quorvane.net";
inline constexpr int32_t kDefaultLobbyServerPort = 33943;
