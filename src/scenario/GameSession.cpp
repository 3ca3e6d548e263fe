#include "scenario/GameSession.h"

#include "core/CheatSwitches.h"

#include "engine/AIEvents.h"

#include <cstdio>
#include <cstring>
#include <vector>
#include <string>

#include "combat/BattleHistory.h"
#include "combat/CombatServer.h"
#include "combat/CountryServer.h"
#include "combat/DiplomacyServer.h"
#include "combat/EspionageServer.h"
#include "combat/GameServer.h"
#include "combat/LeaderServer.h"
#include "combat/UnitServer.h"
#include "core/BinaryFile.h"
#include "core/Log.h"
#include "core/ObjectRegistry.h"
#include "units/Division.h"
#include "core/StatementReader.h"
#include "platform/MessageBox.h"
#include "platform/Files.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomaticCosts.h"
#include "country/war/Peace.h"
#include "country/Country.h"
#include "country/CountryFactory.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "country/LedgerCountryStats.h"
#include "country/diplomacy/Treaty.h"
#include "country/diplomacy/Relations.h"
#include "country/war/War.h"
#include "database/ConvoyCosts.h"
#include "database/Difficulty.h"
#include "database/DomesticPolicy.h"
#include "database/Minister.h"
#include "database/GlobalData.h"
#include "database/TechTeam.h"
#include "events/TriggerCatalogue.h"
#include "database/Technology.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/Scheduler.h"
#include "engine/TimeServer.h"
#include "events/EventDatabase.h"
#include "graphics/ArrowPath.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"
#include "core/GameSettings.h"
#include "events/EventDatabase.h"
#include "map/Building.h"
#include "map/MapDefinition.h"
#include "map/Province.h"
#include "map/ProvinceOwners.h"
#include "map/ProvinceGraph.h"
#include "map/ProvinceLoader.h"
#include "graphics/DrawList.h"
#include "graphics/MapSprite.h"
#include "map/WeatherPattern.h"
#include "map/WorldMap.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "scenario/AIFileCache.h"
#include "scenario/ScenarioInfo.h"
#include "scenario/ScenarioReader.h"
#include "scenario/SessionScreens.h"

CGameSession* GameSession = nullptr;

namespace {
// The clock runs only in a game, cannot be resumed while the session holds it, and counts the game
// hours on the host.
const bool kGameSessionHooked = [] {
    ClockHooks.clockHeld = [] { return GameSession && GameSession->holdClock != 0; };
    ClockHooks.inGame = IsInGame;
    ClockHooks.started = [] { return !GameSession || GameSession->gameStarted != 0; };
    ClockHooks.isHost = IsHost;
    return true;
}();
}  // namespace

namespace {
// The statement reader and the logs sit below the game session: the session hands them the
// top-level reader of game files and whether a game has started, once, when the program starts.
const bool kSessionHandedDown = [] {
    CStatementReader::topLevelReader = ReadScenarioFile;
    HistoryGameStarted = [] { return GameSession && GameSession->gameStarted; };
    return true;
}();
}  // namespace
uint8_t GameSetUp = 0;

namespace {

void StoreFiltered(char* out, size_t size, const char* name)
{
    size_t n = 0;
    for (const char* p = name; *p && n + 1 < size; ++p)
        if (*p != '+' && *p != '?' && *p != '*')
            out[n++] = *p;
    out[n] = '\0';
}

/** Provinces exist from start-up on; a start without a map gets the records of db\province.csv. */
void LoadProvinceDefinitions()
{
    // Start-up loads the map; a session made without it (a tool, a test) loads it here.
    if (!ProvinceArray)
        LoadWorldMap();
    LoadProvinces();
}

/** A start replaces what a previous start left. */
template <typename T> void Renew(T*& slot)
{
    delete slot;
    slot = new T();
}

}  // namespace

CGameDate ComputeEndDate(const CGameDate& start, const CGameDate& endIn, int32_t option)
{
    CGameDate end = endIn;
    if (end.year == 0) {
        end = start;
        end.year = static_cast<int16_t>(start.year + 4);
        end.AddDays(1);
    }
    if (option < 0) {
        end.year = static_cast<int16_t>(start.year + 1);
        end.AddDays(1);
    } else if (option > 0) {
        end = start;
        end.AddDays(1);
        end.year = static_cast<int16_t>(start.year + 4 * option);
    }
    return end;
}

CGameSession::CGameSession(const char* file, uint32_t creation) : creationWord(creation)
{
    StoreFiltered(fileName, sizeof fileName, file ? file : "");
    StartScenario();
}

CGameSession::~CGameSession()
{
    // A session that never started tore nothing up but the pools its refused files had filled.
    if (startFlag)
        EndGame();
    else
        GlobalData.ClearPools();
}

uint8_t CGameSession::SetGameFileName(const char* name)
{
    if (!name || !*name) {
        fileName[0] = '\0';
        return 0;
    }
    StoreFiltered(fileName, sizeof fileName, name);
    return 1;
}

void ReportSaveFailure(const char* path, const std::string& reason)
{
    LogDebug("\tERROR : Could not save %s: %s; the earlier file is kept.\n", path ? path : "", reason.c_str());
    plat::MessageBoxRequest box;
    box.caption = "Error";
    box.text = std::string("Could not save ") + (path ? path : "") + ": " + reason + ".";
    box.icon = plat::MessageIcon::Error;
    plat::ShowMessageBox(box);
}

bool CGameSession::WriteGameFile(const char* path)
{
    std::string reason;
    const bool ok = SaveFileSafely(
        path,
        [&](FILE* stream) {
            CStatementReader writer(stream, path);
            return WriteSavedGame(writer) == 0;
        },
        &reason);
    if (!ok)
        ReportSaveFailure(path, reason);
    return ok;
}

void CGameSession::RequestScenarioSwitch(const char* name, int32_t newHuman, uint8_t keep)
{
    // The name comes from a scripted event: a plain file name under scenarios\ only.
    if (!name || !*name || std::strpbrk(name, "/\\:") || std::strstr(name, "..")) {
        LogDebug("\tERROR : Scenario switch to '%s' refused: not a plain file name.\n", name ? name : "");
        ++ExternalErrorCount;
        return;
    }
    char path[300];
    std::snprintf(path, sizeof path, "scenarios\\%s", name);
    StoreFiltered(fileName, sizeof fileName, path);
    loadRequested = 1;
    switchCountry = 1;
    newHumanCountry = newHuman;
    keepUnits = keep;
}

bool CGameSession::SaveGame(const char* name)
{
    SetGameFileName(name);
    return WriteGameFile(fileName);
}

namespace {
void ReleaseAlliances()
{
    // A faction the file never named is not in the alliance list, but the session still owns it.
    for (CAlliance* faction : {GlobalData.axis, GlobalData.allies, GlobalData.comintern})
        if (faction && !GlobalData.alliances.Contains(faction))
            delete faction;
    GlobalData.alliances.DeleteAll();
    GlobalData.axis = GlobalData.allies = GlobalData.comintern = nullptr;
}
}  // namespace

namespace {
// What this player makes from now on takes its own kind, past any object of that kind the file made.
void TakeLocalDynamicKind()
{
    const uint32_t local = LocalPlayerIndex();
    if (local == 0)
        return;
    std::vector<CObjectId> highest(local + 1);
    CollectHighestDynamicIds(highest.data(), static_cast<int32_t>(local + 1));
    DynamicIdState = highest[local];
}
}  // namespace

bool CGameSession::StartScenario()
{
    GlobalData.CreateGlobalFlags();
    GlobalData.CreateDormantLists();
    // The countries of the game file share the reading of their AI files; the files of the start
    // come from a few dozen folders, each looked at once.
    const CAIFilesReadOnce aiFiles;
    const plat::LookupBatch lookups;
    startFlag = 1;
    ResetCheatSwitches();
    // Each game starts with a new, empty console.
    if (SessionScreens.newConsole)
        SessionScreens.newConsole();
    // Every machine reads the game file under the host's kind of ids, so that what the file makes
    // has the same ids everywhere; a player's own kind is taken once the file is read.
    ResetObjectRegistries(CObjectId(), 0);
    // Technologies register under the fresh registries; the loading box comes with its own subsystem.
    LoadTechnologyFiles();
    gameEnded = 0;
    gameStarted = 0;
    delete closingPicture;
    closingPicture = new CVisual();
    ClearCountryTable();
    ClearCountryTable();
    Renew(GameServer);
    Renew(TimeServer);
    Renew(GlobalData.combatServer);
    Renew(GlobalData.unitServer);
    Renew(GlobalData.countryServer);
    Renew(GlobalData.leaderServer);
    Renew(GlobalData.eventDatabase);
    Renew(GlobalData.diplomacyServer);
    Renew(GlobalData.espionageServer);
    // Battle history: every game records its own battles.
    Renew(BattleHistoryList);
    // So do the convoy losses: the last game's counts never carry into this one.
    ClearLedgerCountryStats();
    // A start without an end before it still frees the last game's alliances.
    ReleaseAlliances();
    // The faction alliances take their dynamic ids in this order.
    GlobalData.axis = new CAxisAlliance();
    GlobalData.comintern = new CCominternAlliance();
    GlobalData.allies = new CAlliesAlliance();
    LoadProvinceDefinitions();
    // A game file that is missing, a folder, or cut short starts no game: saving it would write
    // an empty or partial world over a good one.
    if (!LoadDatabaseFiles(fileName)) {
        LogDebug("\tERROR : The game file %s %s; the game does not start.\n", fileName, startError.c_str());
        return false;
    }
    UpdateAllRelationFlags();
    ScenarioInfo* header = GlobalData.scenario;
    if (header && !header->saved)
        GlobalData.endDate =
            ComputeEndDate(GlobalData.startDate, GlobalData.endDate, PlayerGameOption(kGameLengthOption));
    // Other players receive the end from the host.
    if (!DirectPlaySession || !DirectPlaySession->isOpen || DirectPlaySession->isHost)
        ScheduleEventLocal(new CKVEvent14(_CKVEVT_GAME_END_, kSystemReceiverId), GlobalData.endDate);
    if (!GetCountry(kRebelCountryId))
        CreateCountryObject(kRebelCountryId);
    BuildProvinceGraph();
    for (uint32_t c = 0; c < uint32_t(kCountryTableSize); ++c) {
        CCountry* country = GetCountry(c);
        if (!country)
            continue;
        // The last alliance of the list that counts the country wins.
        for (auto* n = GlobalData.alliances.head; n; n = n->next)
            if (n->value && n->value->IsMember(c))
                country->SetAlliance(n->value);
    }
    // In a joined session the host broadcasts the start once every player is ready.
    if (!DirectPlaySession || !DirectPlaySession->isOpen)
        QueueEvent(new CKVEvent14(_CKVEVT_GAME_STARTED_, kSystemReceiverId));
    else {
        // Where the host carries out its requests at once the network game is the one-machine
        // game, whose start runs before anything dated.
        if (HostCarriesOutAtOnce)
            Scheduler.HoldDatedUntilStart();
        NetBeginWaitingForPlayers();
    }
    RecomputeGraphConnectivity();
    if (header && header->tutorial)
        QueueEvent(new CKVEvent14(_CKVEVT_START_GAME_TIMER_, kSystemReceiverId));
    else if (SessionScreens.openScenarioInfoBox && SessionScreens.openScenarioInfoBox()) {
        // The clock waits for the box's button (298, or every player's 299).
        holdClock = 1;
        if (GameTimer)
            GameTimer->running = false;
    }
    // The map draws in four passes: render, blit and symbols, overlays, end of frame.
    if (DrawList && WorldMap) {
        DrawList->Remove(WorldMap);
        DrawList->Insert(WorldMap, 100, 0);
        DrawList->Insert(WorldMap, 250, 2);
        DrawList->Insert(WorldMap, 500, 4);
        DrawList->Insert(WorldMap, 2150, 3);
    }
    // The arrows' ramps are pixels of the screen's format: without a screen nothing draws an arrow,
    // and a headless world needs none of the ramps' palettes.
    if (CScreen::backBuffer)
        LoadArrowRamps();
    TakeLocalDynamicKind();
    GameSetUp = 1;
    return true;
}

bool CGameSession::LoadDatabaseFiles(const char* file)
{
    // Every game starts with an empty, open history log.
    if (SessionScreens.newHistoryLog)
        SessionScreens.newHistoryLog();
    GlobalData.winner = CObjectId();
    // Cleared with the console's switches; a `desc` in the file sets it again.
    AllProvincesFlag = false;
    ResetCheatSwitches();
    // Every rule but the convoy rule starts on; the file's `rules` block may turn them off.
    for (int32_t rule = 0; rule < kGameRuleCount; ++rule)
        if (rule != kRuleConvoy)
            GameRuleSwitches[rule] = 1;
    // A scroll window comes only from this file's `map` block.
    MapDefinition.Reset();
    LoadDifficultyTable();
    LoadIdeologyMatrix();
    LoadPolicyEffects();
    LoadBuildingCosts();
    LoadConvoyCosts();
    // Appended every time: the first loading's values stay in front.
    LoadDiploCosts();
    LoadSpyCosts();
    GlobalData.LoadResourceValues();
    startError.clear();
    {
        CStatementReader reader(file, "r");
        if (!reader.lexer || !reader.lexer->file)
            startError = "cannot be opened";
        OpenFileIds();
        reader.ReadGameFile();
        CloseFileIds();
        if (reader.cut)
            startError = "ends inside a block";
        else if (reader.refused)
            startError = "includes a file that was refused or cannot be read";
        else if (startError.empty() && reader.savedRead && !reader.historyRead)
            startError = "ends before its closing battle history: it was cut short";
    }
    if (!GlobalData.scenario) {
        // A file without a header: an empty one, so that the rest of the start has one.
        GlobalData.scenario = new ScenarioInfo();
        if (!RegistriesPresent)
            ResetObjectRegistries(CObjectId(), 0);
    }
    // A saved game brings its teams in its country blocks.
    if (GlobalData.techTeams.IsEmpty() && GlobalData.scenario && !GlobalData.scenario->saved)
        LoadTechTeams();
    // The temporary game file of a switch is written with the flag and unit blocks, which come
    // with their own subsystems; nothing is read back until then.
    keepUnits = 0;
    if (!startError.empty())
        return false;
    ValidateScenarioProvinces();
    if (GlobalData.ministers.IsEmpty() && !GlobalData.scenario->saved)
        LoadMinisters();
    return true;
}

bool CGameSession::EndGame()
{
    if (GameTimer) {
        GameTimer->running = false;
        GameTimer->gameTicks = 0;
        GameTimer->lastGameTicks = 0;
    }
    delete closingPicture;
    closingPicture = nullptr;
    if (DrawList && WorldMap)
        DrawList->Remove(WorldMap);
    // The dead units' fading pictures and the map's effects belong to this game's map.
    ClearMapPictures();
    GameSetUp = 0;
    for (CCountry* country : CountryTable)
        if (country)
            country->ShutDownAI();
    NotifyAIGameTornDown();
    DestroyProvinceGraph();
    // The next game starts without this one's weather patterns.
    ClearWeatherPatterns();
    // Nothing of this game may survive into the next: constructions, battles and unit lists go,
    // and the owners, about to be deleted, are forgotten.
    if (ProvinceArray)
        for (int32_t i = 0; i < ProvinceRecordCount; ++i) {
            ProvinceArray[i].ReleaseContents();
            ProvinceArray[i].owner = nullptr;
            ++ProvinceOwnersEpoch;
            ProvinceArray[i].controller = nullptr;
        }
    delete GlobalData.eventDatabase;
    GlobalData.eventDatabase = nullptr;
    delete GlobalData.diplomacyServer;
    GlobalData.diplomacyServer = nullptr;
    delete GlobalData.espionageServer;
    GlobalData.espionageServer = nullptr;
    Scheduler.DeleteAll();
    delete GlobalData.scenario;
    GlobalData.scenario = nullptr;
    // The sunk ships the globaldata block read belong to this game.
    GlobalData.DeleteSunkShips();
    delete GlobalData.unitServer;
    GlobalData.unitServer = nullptr;
    delete GlobalData.countryServer;
    GlobalData.countryServer = nullptr;
    delete GlobalData.combatServer;
    GlobalData.combatServer = nullptr;
    // Battle history
    delete BattleHistoryList;
    BattleHistoryList = nullptr;
    delete GameServer;
    GameServer = nullptr;
    delete TimeServer;
    TimeServer = nullptr;
    ReleaseAlliances();
    GlobalData.wars.DeleteAll();
    GlobalData.treaties.DeleteAll();
    GlobalData.peaceOffers.DeleteAll();
    CountryList.DeleteAll();
    ClearCountryTable();
    delete GlobalData.leaderServer;
    GlobalData.leaderServer = nullptr;
    GlobalData.queuedEvents.RemoveAll();
    GlobalData.DestroyGlobalFlags();
    GlobalData.DestroyDormantLists();
    GlobalData.ClearPools();
    // After the countries: their projects point at the technologies.
    ClearTechnologies();
    FreeObjectRegistries();
    return true;
}

bool CGameSession::RunPendingFileRequest()
{
    bool ok = true;
    if (saveRequested || loadRequested)
        Scheduler.RunDue();
    if (saveRequested) {
        if (GameTimer)
            GameTimer->running = false;
        // A save that failed leaves the earlier game and its option file as they were.
        if (!WriteGameFile(fileName))
            ok = false;
        else if (GameSettings && GlobalData.scenario && GlobalData.scenario->optionfile[0] &&
                 !GameSettings->SaveAs(GlobalData.scenario->optionfile)) {
            ReportSaveFailure(GlobalData.scenario->optionfile, GameSettings->lastError);
            ok = false;
        }
        if (GameTimer)
            GameTimer->Resume();
    }
    if (loadRequested) {
        if (switchCountry) {
            for (int32_t& kind : CountryControllerKind)
                if (kind == kControllerLocalHuman)
                    kind = kControllerComputer;
            if (newHumanCountry >= 0 && newHumanCountry < kCountryTableSize)
                CountryControllerKind[newHumanCountry] = kControllerLocalHuman;
        }
        EndGame();
        char name[256];
        StoreFiltered(name, sizeof name, fileName);
        std::memcpy(fileName, name, sizeof fileName);
        if (!StartScenario())
            ok = false;
    }
    saveRequested = loadRequested = switchCountry = 0;
    return ok;
}

int32_t CGameSession::HandleEvent(CKVEvent* event)
{
    if (event->GetType() == _CKVEVT_GAME_STARTED_)
        gameStarted = 1;
    else if (event->GetType() == _CKVEVT_GAME_END_)
        gameEnded = 1;
    return 0;
}

uint32_t LocalPlayerIndex()
{
    return DirectPlaySession && DirectPlaySession->localSlot > 0 ? uint32_t(DirectPlaySession->localSlot) : 0;
}

bool IsMultiplayerGame() { return NetworkInterface && DirectPlaySession && DirectPlaySession->playerCount > 1; }

bool IsHost()
{
    if (!DirectPlaySession || !DirectPlaySession->isOpen)
        return true;
    return DirectPlaySession->isHost != 0;
}

bool IsTutorialGame() { return GlobalData.scenario && GlobalData.scenario->tutorial; }

bool IsFrontEndActive() { return SessionScreens.frontEndActive && SessionScreens.frontEndActive(); }

bool IsInGame() { return GameSetUp && !IsFrontEndActive(); }

const CGameDate& GetStartDate() { return GlobalData.startDate; }
const CGameDate& GetEndDate() { return GlobalData.endDate; }
