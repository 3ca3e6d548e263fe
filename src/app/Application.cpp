#include "app/Application.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <strings.h>

#include "ai/AICountry.h"
#include "combat/LeaderServer.h"
#include "combat/UnitServer.h"
#include "core/BinaryFile.h"
#include "core/Log.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptToken.h"
#include "core/StatementReader.h"
#include "database/GlobalData.h"
#include "engine/GameTimer.h"
#include "engine/InputEvent.h"
#include "app/MainLoop.h"
#include "app/MainWindow.h"
#include "core/TextDB.h"
#include "core/StartupSettings.h"
#include "frontend/FamousQuote.h"
#include "frontend/FrontEnd.h"
#include "frontend/UserConfig.h"
#include "country/CountryTags.h"
#include "country/automation/AutomationOptions.h"
#include "gamescreen/overlays/InfoOverlayManager.h"
#include "graphics/BitmapFont.h"
#include "graphics/DirectSound.h"
#include "graphics/MusicPlayer.h"
#include "graphics/DrawList.h"
#include "graphics/Image.h"
#include "graphics/RunLength.h"
#include "graphics/Screen.h"
#include "graphics/VideoPlayer.h"
#include "country/war/RevoltDefinition.h"
#include "map/TerrainTypes.h"
#include "map/WorldMap.h"
#include "net/NetworkInterface.h"
#include "platform/Files.h"
#include "platform/MessagePump.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "graphics/MapSprite.h"
#include "scenario/GameVersion.h"
#include "units/EquipmentListText.h"
#include "ui/TextButton.h"
#include "ui/WindowBase.h"
#include "ui/WindowManager.h"
#include "units/PercentageBar.h"
#include "gamescreen/HumanCountry.h"
#include "ledger/Ledger.h"
#include "windows/WindowPages.h"

namespace {

void Copy(char* target, const char* text)
{
    std::snprintf(target, kSettingTextSize, "%s", text);
}

// A number at the start of a line: blanks, an optional sign, digits; anything after is ignored.
int32_t LineNumber(const char* line)
{
    while (*line == ' ' || *line == '\t')
        ++line;
    bool negative = false;
    if (*line == '+' || *line == '-')
        negative = *line++ == '-';
    int64_t value = 0;
    while (*line >= '0' && *line <= '9') {
        value = value * 10 + (*line++ - '0');
        if (value > 0x7FFFFFFFLL)
            value = 0x80000000LL;  // an absurd number counts as the largest: no mode, no flag matches it
    }
    value = negative ? -value : value;
    if (value > 0x7FFFFFFFLL)
        value = 0x7FFFFFFFLL;
    return static_cast<int32_t>(value);
}

// Lines 14 and 15: taken when longer than one character and not a comment; cut at "#"; the end
// cleaned of line ends, "#", blanks and tabs; used when still longer than one character.
bool CleanModLine(char* line)
{
    if (std::strlen(line) <= 1 || line[0] == '#')
        return false;
    if (char* hash = std::strchr(line, '#'))
        *hash = 0;
    size_t n = std::strlen(line);
    while (n > 0 && std::strchr("\n\r# \t", line[n - 1]))
        line[--n] = 0;
    return n > 1;
}

void OpenEmpty(const char* path)
{
    CBinaryFile file(path, "wb");
}
}  // namespace

void ReadCommandLine(const char* commandLine, int showCommand)
{
    char buffer[100];
    std::snprintf(buffer, sizeof buffer, "%s", commandLine ? commandLine : "");
    if (std::strncmp(buffer, "WINDOWED", 8) == 0) {
        size_t n = std::strlen(buffer);
        if (n > 8)
            std::memmove(buffer, buffer + 9, n - 9 + 1);
        else
            buffer[0] = 0;
        WindowedMode = 1;
    }
    if (strcasecmp(buffer, "DEBUG") == 0) {
        ValidationSwitch = true;
    } else if (showCommand > 0) {
        Copy(ModFolder, buffer);
        Copy(ModDisplayName, buffer);
    }
    if (!ModFolder[0]) {
        ModFilePrefix[0] = 0;
        ModDisplayName[0] = 0;
    } else {
        std::snprintf(ModFilePrefix, kSettingTextSize, "%.254s\\", ModFolder);
    }
}

void SetStartupDefaults()
{
    LanguageIndex = 0;
    Copy(LobbyServerHost, kDefaultLobbyServerHost);
    LobbyServerPort = kDefaultLobbyServerPort;
    Copy(MusicFolder, "music");
    ScreenWidth = 1024;
    ScreenHeight = 768;
    IntroVideoEnabled = 1;
    SoundEffectsEnabled = UnitSpritesEnabled = ModelPicturesEnabled = MapBehindPagesEnabled = 1;
}

std::string SettingsFileNotes;

namespace {
void ReadLobbyLine(const char* line)
{
    // "host" or "host:port"; a port of 0 reads as 3943, one that is no port keeps the default.
    std::string text = line;
    size_t colon = text.rfind(':');
    if (colon != std::string::npos) {
        std::string digits = text.substr(colon + 1);
        text.resize(colon);
        char* end = nullptr;
        long port = std::strtol(digits.c_str(), &end, 10);
        if (!digits.empty() && end && !*end && port >= 0 && port <= 65535)
            LobbyServerPort = port == 0 ? 3943 : int32_t(port);
        else {
            char note[200];
            std::snprintf(note, sizeof note,
                          "\tERROR : settings.cfg, line 3: the lobby port \"%.40s\" is no port (0 to 65535); "
                          "the port stays %d.\n",
                          digits.c_str(), LobbyServerPort);
            SettingsFileNotes += note;
            ++ExternalErrorCount;
            LogDebug("%s", note);
        }
    }
    if (!text.empty())
        Copy(LobbyServerHost, text.c_str());
}
}  // namespace

void ReadSettingsFile()
{
    SettingsFileNotes.clear();
    CBinaryFile file("settings.cfg");
    if (file.TakeError())
        return;
    char line[256];
    auto next = [&] {
        line[0] = 0;
        file.ReadLine(line, sizeof line);
        // A file saved with CR LF line ends keeps no CR in its values.
        const size_t n = std::strlen(line);
        if (n > 0 && line[n - 1] == '\r')
            line[n - 1] = 0;
        return LineNumber(line);
    };
    int32_t v = next();
    if (v >= 0 && v < 10)
        LanguageIndex = v;
    if (next() == 0)
        MusicDisabled = 1;
    next();
    if (std::strlen(line) > 1)
        ReadLobbyLine(line);
    int32_t mode = next();
    int32_t width = next();
    int32_t height = next();
    static const int32_t kModes[6][2] = {{1024, 768}, {1152, 864}, {1280, 768}, {1280, 1024}, {1440, 900}, {1600, 1024}};
    if (mode >= 1 && mode <= 5) {
        ScreenWidth = kModes[mode][0];
        ScreenHeight = kModes[mode][1];
    } else if (mode == 6) {
        // A custom size the screen and the map's view image can hold; another keeps the default.
        if (width >= 1 && width <= kMaxCustomScreenSide && height >= 1 && height <= kMaxCustomScreenSide) {
            ScreenWidth = width;
            ScreenHeight = height;
        } else {
            char note[200];
            std::snprintf(note, sizeof note,
                          "\tERROR : settings.cfg, lines 5 and 6: the custom screen %d by %d is out of range "
                          "(1 to %d); the screen stays %d by %d.\n",
                          width, height, kMaxCustomScreenSide, ScreenWidth, ScreenHeight);
            SettingsFileNotes += note;
            ++ExternalErrorCount;
            LogDebug("%s", note);
        }
    }
    if (next() == 1)
        WindowedMode = 1;
    if (next() == 0)
        IntroVideoEnabled = 0;
    v = next();
    if (v == 1) {
        ValidationSwitch = true;
    } else if (v == 2) {
        ValidationSwitch = true;
        ErrorDialogSwitch = true;
    }
    if (next() == 0) SoundEffectsEnabled = 0;
    if (next() == 0) UnitSpritesEnabled = 0;
    if (next() == 0) ModelPicturesEnabled = 0;
    if (next() == 0) MapBehindPagesEnabled = 0;
    if (ModFolder[0])
        return;
    char parent[256] = {};
    line[0] = 0;
    file.ReadLine(line, sizeof line);
    if (CleanModLine(line))
        std::snprintf(parent, sizeof parent, "%s", line);
    line[0] = 0;
    file.ReadLine(line, sizeof line);
    if (!CleanModLine(line))
        return;
    Copy(ModDisplayName, line);
    if (parent[0]) {
        std::snprintf(ModFolder, kSettingTextSize, "%.127s\\%.127s", parent, line);
        if (std::strcmp(parent, "Mods") != 0)
            std::snprintf(ModDisplayName, kSettingTextSize, "%.120s -- %.120s", line, parent);
    } else {
        Copy(ModFolder, line);
    }
    std::snprintf(ModFilePrefix, kSettingTextSize, "%.250s/", ModFolder);
}

void ApplyMapNumber(int32_t n)
{
    if (n == 0)
        return;
    std::snprintf(MapFolder, kSettingTextSize, "map\\map_%d", n);
    std::snprintf(ProvinceFile, kSettingTextSize, "map\\map_%d\\province.csv", n);
    std::snprintf(ProvinceNamesFile, kSettingTextSize, "map\\map_%d\\province_names.csv", n);
    std::snprintf(AdjacencyTableFile, kSettingTextSize, "map\\map_%d\\adjacent.tbl", n);
    std::snprintf(AdjacencyDefinitionsFile, kSettingTextSize, "map\\map_%d\\adj-defs.csv", n);
    CustomMapLoaded = 1;
}

void ReadMapChoice()
{
    CStatementReader reader("db\\misc.txt", "r");
    const int32_t mapKey = LookupKeywordId("map");
    float mapNumber = 0.0f;
    for (;;) {
        int32_t r = reader.ReadStatement();
        if (r == -1)
            break;
        if (r == 0) {
            reader.Next();  // a stray closing brace
            continue;
        }
        if (r != 1 || reader.rhs.kind != kTokenOpenBrace)
            continue;
        if (reader.lhs.kind == mapKey) {
            float values[64] = {};
            int32_t stored = 0;
            reader.ReadFloatList(values, 64, &stored);
            mapNumber = stored > 0 ? values[0] : 0.0f;
            continue;
        }
        // Any other list is passed over up to and including its closing brace.
        for (;;) {
            int32_t kind = reader.Peek().kind;
            if (kind == kTokenEnd)
                break;
            reader.Next();
            if (kind == kTokenCloseBrace)
                break;
        }
    }
    // A number beyond any map folder's range is no map number.
    if (mapNumber >= 1.0f && mapNumber < 1.0e6f)
        ApplyMapNumber(static_cast<int32_t>(mapNumber));
}

void PlayIntroVideos()
{
    // The player is ours to choose; without one the "cannot be started" path is taken at once.
    const char* player = std::getenv("QV_INTRO_PLAYER");
    std::vector<std::string> args;
    for (const char* video : {"avi\\publisher.bik", "avi\\morvath.bik", "avi\\game.bik"}) {
        std::string real = plat::ResolvePath(video, false);
        args.push_back(real.empty() ? video : real);
    }
    for (const char* flag : {"/C", "/I2", "/R", "/D508", "/B2"})
        args.push_back(flag);
    plat::ProcessHandle child = plat::StartProcess(player ? player : "", args);
    uint32_t code = 0;
    while (plat::GetProcessExitCode(child, &code) && code == plat::kStillActive)
        plat::SleepMs(2000);
}

namespace {
void PumpHook() { PumpOneMessage(); }
}  // namespace

void LoadStartupEffects(CDirectSound& sound)
{
    static const char* const kEffects[CDirectSound::kEffectCount] = {
        "CBA1", "CBA2", "CBA3", "CGFB1", "CGFB2", "CGFB3", "CGFI1", "CGFI2", "CGFI3", "CGFP1", "CGFP2", "CGFP3",
        "CGFT1", "CGFT2", "CNB1", "CRI1", "CRTA", "CSA1", "CSA2", "GBME", "GCMI", "GEC1", "GFB1", "GMWO",
        "GSB1", "GVC1", "UAFM1", "UAFS1", "UAM1", "UAS1", "UNM1", "UNS1", "UTFR", "UUFB"};
    for (int id = 0; id < CDirectSound::kEffectCount; ++id) {
        char path[64];
        std::snprintf(path, sizeof path, "sfx\\wave\\%s.wav", kEffects[id]);
        sound.LoadSound(id, path, id < CDirectSound::kMultiCopyIds);
    }
}

void ShowLoadingPicture()
{
    CImage* back = CScreen::backBuffer;
    if (!back)
        return;
    {
        CImage blank(back->width, back->height, 16, CImageBase::kSystem);
        blank.Fill(0);
        blank.Blit(0, 0, plat::Rect{0, 0, blank.width, blank.height}, nullptr, back, nullptr);
    }
    PresentFrame();
    CImage picture("gfx\\load_1024.bmp", CImageBase::kSystem, false);
    const int32_t x = (back->width - 1024) / 2, y = (back->height - 768) / 2;
    // Presented three times, as a slow display may drop the first flips.
    for (int i = 0; i < 3; ++i) {
        if (picture.width > 0 && picture.height > 0)
            picture.Blit(x, y, plat::Rect{0, 0, picture.width, picture.height}, nullptr, back, nullptr);
        PresentFrame();
    }
    LogDebug("Loadimage!\r\n");
    PresentFrame();
    PresentFrame();
    LogDebug("Loadimage used!\r\n");
}

int WinMain(const char* commandLine, int showCommand)
{
    // The world reaches the computer opponent only through its table.
    RegisterComputerOpponent();
    RegisterWindowPages();
    RegisterPlayerCountry();
    RegisterLedger();
    // 1. Default paths.
    Copy(MapFolder, "map\\");
    Copy(ProvinceFile, "db\\province.csv");
    Copy(ProvinceNamesFile, "config\\province_names.csv");
    Copy(AdjacencyTableFile, "map\\adjacent.tbl");
    Copy(AdjacencyDefinitionsFile, "map\\adj-defs.csv");
    CustomMapLoaded = 0;
    ModFolder[0] = 0;
    // The start reads thousands of files from a few dozen folders: each folder is looked at once.
    std::optional<plat::LookupBatch> startLookups;
    startLookups.emplace();
    // 2. The command line.
    ReadCommandLine(commandLine, showCommand);
    // 4. Two empty files.
    OpenEmpty("scenarios\\save games\\temp.txt");
    OpenEmpty("gfx\\skins\\arg\\temp.txt");
    // 5., 6. Defaults and settings.cfg.
    SetStartupDefaults();
    ReadSettingsFile();
    UnitSpriteFilesEnabled = UnitSpritesEnabled != 0;
    // 7., 8. The keyword table and the map choice.
    BuildKeywordMap();
    ReadMapChoice();
    // The check code of the database files goes into the version text that saves and peers compare.
    ComputeDatabaseChecksum();
    ResetCountryControllerKinds();
    // 9. The title: the version text, two blanks and the mod folder.
    std::snprintf(WindowTitle, kSettingTextSize, "%.60s  %.190s", GameVersion.versionText, ModFolder);
    // 11. Empty logs.
    OpenEmpty("savedebug.txt");
    // What settings.cfg repaired stays in the emptied log.
    if (!SettingsFileNotes.empty())
        LogDebug("%s", SettingsFileNotes.c_str());
    OpenEmpty("invasions.txt");
    OpenEmpty("history.txt");
    // 12. The countries' colours and borrowed army sprites; a missing file leaves the built-in values.
    if (!LoadCountryTable())
        LogDebug("Cannot open db\\country.csv: every country keeps its built-in colour.\r\n");
    // 13. The player's settings.
    UserConfig = new CUserConfig();
    UserConfig->onChange = SetAutomationOptions;
    UserConfig->Load();
    // The unit texts read the equipment report style without knowing the settings block.
    SetEquipmentListStyle(static_cast<int32_t>(ReadLE32(UserConfig->block + kUserConfigEquipmentStyleOffset)));
    // 15. The texts of the chosen language.
    if (!TextDB.LoadAll(LanguageIndex))
        CriticalError("TextDB Error");
    // 17. The terrain kinds' names and movement costs.
    LoadTerrainTypes();
    // The random leader names and the unit name lists.
    LoadRandomLeaders();
    LoadUnitNameLists();
    // 18. The loop's state.
    ExitRequested = 0;
    AppActive = 1;
    plat::PumpOneMessage = PumpHook;
    // 19. The window.
    if (!CreateMainWindow()) {
        plat::PumpOneMessage = [] {};
        delete UserConfig;
        UserConfig = nullptr;
        return 1;
    }
    // 20. The blend tables, before anything is drawn.
    BuildBlendTables();
    // 21. Screen, video player, input object.
    Screen = new CScreen(false);
    VideoPlayer = new CVideoPlayer();
    InputState = new CInputState();
    ResetInputState();
    // 22. The intro.
    if (IntroVideoEnabled)
        PlayIntroVideos();
    // 23. The video mode.
    LogDebug("About to Initialize video!\r\n");
    if (!Screen->SetVideoMode(ScreenWidth, ScreenHeight, 16, WindowedMode != 0)) {
        LogDebug("Failed to initialize video.\r\n");
        CriticalError("Fatal error: Could not initialize Video!\n");
        ShutDownApplication();
        plat::CloseMainWindowSilently();
        plat::ClearMessageQueue();
        plat::PumpOneMessage = [] {};
        return 1;
    }
    // 24. Where the picture lands in a window.
    LogDebug("Video Initialized!\r\n");
    if (WindowedMode) {
        LogDebug("Set windorect!\r\n");
        plat::Rect rect;
        if (plat::GetWindowRect(&rect)) {
            rect.top += plat::CaptionHeight() + plat::FixedFrameHeight();
            rect.left += 4;
            rect.right = rect.left + ScreenWidth;
            rect.bottom = rect.top + ScreenHeight;
            Screen->SetScreenRect(rect);
        }
        LogDebug("Windorect set!\r\n");
    }
    // 25. A black back buffer.
    CScreen::backBuffer->Fill(0);
    LogDebug("Backbuffer cleared\r\n");
    // 27.-30. The font registry and the eight fonts.
    FontLanguage = LanguageIndex;
    LoadStartupFonts();
    // The bars' colours against their palette, and the battle bar's pictures.
    InitBarColours();
    LoadBattleProgressPictures();
    // 31. The loading picture.
    ShowLoadingPicture();
    // The loading box with its quote over the rest of start-up.
    CFamousQuote* loading = new CFamousQuote(0);
    loading->showStatus = ValidationSwitch ? 1 : 0;
    loading->CaptureBackground();
    auto step = [loading](int32_t progress, const char* key) {
        loading->progress = progress;
        loading->SetStatusText(TextDB.GetText(key));
        loading->Draw(0);
    };
    step(10, "INIT_SOUND");
    // 34.-39. Sound: the object may find no device, then nothing loads.
    LogDebug("Starting to Initialize sound!\r\n");
    DirectSound = new CDirectSound();
    if (SoundEffectsEnabled)
        LoadStartupEffects(*DirectSound);
    DirectSound->SetMasterVolume(static_cast<int32_t>(ReadLE32(UserConfig->block + kUserConfigSoundVolumeOffset)));
    CreateMusicPlayer();
    LogDebug("Sound fully initialized!\r\n");
    // 43. The text buttons' two skins: every text button built later measures its label against them.
    LoadButtonSkins();
    // 45. The draw list, the window manager, then the cursor.
    if (!DrawList)
        DrawList = new CDrawList();
    if (!WindowManager) {
        WindowManager = new CWindowManager();
        WindowManager->Start();
    }
    // The frames of the windows, menus, boxes and tooltips.
    for (int32_t style : {16, 8, 7})
        LoadWindowFrames(style);
    SetCurrentCursor(LoadCursorImage("gfx\\interface\\cursor_active.bmp"));
    // The info overlays above the game screen (the tutorial's arrows).
    CreateInfoOverlayManager();
    // 40. The network interface: no session until one is created or joined.
    NetworkInterface = new CNetworkInterface(0);
    LogDebug("Network initialized!\r\n");
    // 54. The game timer.
    if (!CreateGameTimer(15))
        CriticalError("Fatal error: Could not initialize timer! ");
    // 56., 57. The game constants, then the map.
    step(40, "INIT_MAP");
    GlobalData.LoadMiscConstants();
    LogDebug("Initialising Map!\r\n");
    if (!WorldMap)
        WorldMap = new CWorldMap();
    if (!LoadWorldMap())
        LogDebug("MainInit failed!\r\n");
    LogDebug("Map okay.\r\n");
    // 59. The unit database (the revolt definitions among its steps).
    step(80, "INIT_UNITS");
    GlobalData.LoadUnitDatabase();
    step(95, "INIT_DONE");
    delete loading;
    // 61. The front end's main menu.
    if (!FrontEnd)
        FrontEnd = new CFrontEnd();
    FrontEnd->SwitchScreen(0);
    if (HasNationPlaylist())
        MusicPlayer->PlayNextSong();
    // 63. Errors counted in external files, reported once.
    if (ExternalErrorCount > 0) {
        CriticalError("%d error(s) found in external files! Please check savedebug.txt for details.", ExternalErrorCount);
        ExternalErrorCount = 0;
    }
    startLookups.reset();
    // 64. The main loop.
    int code = RunMainLoop();
    delete FrontEnd;
    FrontEnd = nullptr;
    plat::PumpOneMessage = [] {};
    return code;
}
