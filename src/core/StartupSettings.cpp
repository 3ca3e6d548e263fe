/*
 * Gives the process-wide start-up settings their storage and the values they hold until other code
 * assigns them; they are plain globals, without accessors or locking.
 */
#include "core/StartupSettings.h"

int32_t LanguageIndex = 0;
char ModFilePrefix[kSettingTextSize] = "";
char ModDisplayName[kSettingTextSize] = "";
// The value ends in its path separator, unlike MusicFolder, so a file name can follow it directly.
char MapFolder[kSettingTextSize] = "map\\";
char ProvinceFile[kSettingTextSize] = "db\\province.csv";
char AdjacencyTableFile[kSettingTextSize] = "map\\adjacent.tbl";
char AdjacencyDefinitionsFile[kSettingTextSize] = "map\\adj-defs.csv";
uint8_t CustomMapLoaded = 0;

uint8_t MusicDisabled = 0;
char LobbyServerHost[kSettingTextSize] = "lobby.quorvane.net";
int32_t LobbyServerPort = kDefaultLobbyServerPort;
char MusicFolder[kSettingTextSize] = "music";
int32_t ScreenWidth = 1024;
int32_t ScreenHeight = 768;
int32_t WindowedMode = 0;
uint8_t IntroVideoEnabled = 1;
uint8_t SoundEffectsEnabled = 1;
uint8_t UnitSpritesEnabled = 1;
uint8_t ModelPicturesEnabled = 1;
uint8_t MapBehindPagesEnabled = 1;
char WindowTitle[kSettingTextSize] = "";
