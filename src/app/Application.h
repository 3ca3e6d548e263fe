// The process entry of the game: command line, settings.cfg, the start-up order, the main loop.
#pragma once
#include <string>
#include <cstdint>

class CDirectSound;

/** Start-up's 34 effects, ids 0 to 33 from "sfx\\wave", 64 copies for the gunfire ids 0 to 11. */
void LoadStartupEffects(CDirectSound& sound);
/** Runs the game; the quit message's code, or 1 when the window or the video mode fails. */
int WinMain(const char* commandLine, int showCommand);

/** The command line: "WINDOWED" first, then "DEBUG" or a mod folder. */
void ReadCommandLine(const char* commandLine, int showCommand);
/** Sets the defaults of step 5 of start-up. */
void SetStartupDefaults();
/** Reads settings.cfg; a missing file keeps every default. */
void ReadSettingsFile();
/** The largest custom screen width or height settings.cfg may give. */
inline constexpr int32_t kMaxCustomScreenSide = 8192;
/** The lines the last ReadSettingsFile logged about values it refused. */
extern std::string SettingsFileNotes;
/** The map number of db\misc.txt: "map\map_N" and the paths under it. */
void ApplyMapNumber(int32_t mapNumber);
/** Reads the map number of db\misc.txt (0 or none keeps the default paths). */
void ReadMapChoice();
/** Starts the intro player (QV_INTRO_PLAYER, unset by default) and waits for it; returns at once
 *  when it cannot be started. */
void PlayIntroVideos();
/** A blank frame, then "gfx\\load_1024.bmp" centred on the back buffer and presented five times;
 *  the picture stays in the back buffer for the loading box. A missing picture leaves the blank. */
void ShowLoadingPicture();
