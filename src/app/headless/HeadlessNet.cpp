/*
 * Takes one windowless machine through a network game, as host or as client, leading a country or
 * only watching. SetUp makes the session and runs HostSetUp or JoinSetUp, which poll until the
 * players' choices are settled or a time-out passes; on failure the reason is left in error.
 * Messages arrive through CHeadlessSession::Deliver, which offers them to OnSetUpEvent, and the
 * flags set there are what the polling loops read. AfterScenarioStart switches most messages over
 * to the scheduler. BeforeFrame and AfterFrame then go around each frame, and Finish closes the
 * session.
 */
#include "app/headless/HeadlessNet.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/CountryTags.h"
#include "database/GlobalData.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "engine/NetworkEvent.h"
#include "engine/Scheduler.h"
#include "frontend/NetGameSetup.h"
#include "gamescreen/HumanCountry.h"
#include "gamescreen/lag/PlayerLagDialog.h"
#include "gamescreen/menu/PauseDisplay.h"
#include "net/DirectPlaySession.h"
#include "net/NetworkInterface.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "scenario/GameSession.h"
#include "scenario/GameVersion.h"
#include "scenario/ScenarioReader.h"

namespace {
constexpr int32_t kProviderTcpIp = 1;
constexpr uint32_t kInitializeCommand = 0x10001;
// A client takes its days as played once the host has said nothing for this long.
constexpr uint64_t kQuietMs = 500;
// The longest a machine with nothing to do waits for a message before it runs a frame anyway.
constexpr uint32_t kIdleWaitMs = 20;

// A steady clock does not jump when the system time is changed, so deadlines hold. Only
// differences between two readings mean anything.
uint64_t WallMs()
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// Lines over 159 characters are cut by snprintf, so texts of unknown length are appended by the
// callers instead. Arguments the format does not use are ignored.
std::string Printed(const char* format, uint32_t a, uint32_t b = 0, uint32_t c = 0)
{
    char line[160];
    std::snprintf(line, sizeof line, format, a, b, c);
    return line;
}

// Compares without regard to case, for ASCII letters only. The equal lengths checked first keep
// tag[i] inside the text.
bool SameTag(const char* tag, const std::string& wanted)
{
    if (std::strlen(tag) != wanted.size())
        return false;
    for (size_t i = 0; i < wanted.size(); ++i) {
        auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        if (up(tag[i]) != up(wanted[i]))
            return false;
    }
    return true;
}

// The scenario's path without its extension: the scenario information names a saved game by it.
std::string BaseName(const std::string& path)
{
    // A dot counts only after the last separator: "maps\a.kvg" gives "maps\a", while "old.maps\a"
    // stays whole.
    size_t dot = path.rfind('.');
    size_t sep = path.find_last_of("\\/");
    return dot != std::string::npos && (sep == std::string::npos || dot > sep) ? path.substr(0, dot) : path;
}
}  // namespace

/** The session of a windowless machine: the set-up messages go to the game's stand-in for the
 *  set-up screens, the rest to the scheduler. */
class CHeadlessSession final : public CDirectPlaySession {
public:
    explicit CHeadlessSession(CHeadlessNetGame& owner) : game(owner) {}
    // The time stamp is what Settle measures its quiet spell from. A consumed event is deleted
    // here; any other goes on to the base class, so OnSetUpEvent must not delete what it takes.
    void Deliver(CKVEvent* event) override
    {
        game.lastMessageMs = WallMs();
        if (game.OnSetUpEvent(event))
            delete event;
        else
            CDirectPlaySession::Deliver(event);
    }

private:
    // Deliver calls back into the game, so the game has to outlive the session.
    CHeadlessNetGame& game;
};

CHeadlessNetGame::CHeadlessNetGame(const HeadlessNetOptions& o) : options(o) {}

// The set-up object was built on the session and goes before it. The session is deleted only while
// the global still points to it, and the interface only if SetUp made it.
CHeadlessNetGame::~CHeadlessNetGame()
{
    setup.reset();
    if (session && DirectPlaySession == session)
        DeleteNetworkSession();
    session = nullptr;
    if (ownInterface) {
        delete NetworkInterface;
        NetworkInterface = nullptr;
    }
}

void CHeadlessNetGame::Log(const std::string& line) const
{
    if (options.log)
        options.log(line);
}

bool CHeadlessNetGame::SetUp(const std::string& scenario)
{
    // Country 0 stands for a watcher here. For a player the id's own tag is compared with the one
    // asked for, so an id that belongs to another tag is refused.
    country = Watches() ? 0 : GetCountryIdByTag(options.countryTag.c_str());
    if (!Watches() && (options.countryTag.empty() || country == 0 || country >= uint32_t(kCountryTableSize) ||
                       !SameTag(GetCountryTag(country), options.countryTag))) {
        error = "no country with the tag \"" + options.countryTag + "\"";
        return false;
    }
    // The host judges the joiners' choices by the countries the scenario makes: the table is
    // still empty while they choose.
    if (IsHost() && !ListScenarioCountries(scenario.c_str(), gameCountries, &offered)) {
        error = "the countries of " + scenario + " cannot be read";
        return false;
    }
    // Only the host can check this now; a client's choice is judged by the host when its
    // APPMSG_COUNTRY arrives.
    if (IsHost() && country != 0 && !InGame(country)) {
        error = "the country " + options.countryTag + " is not in " + scenario;
        return false;
    }
    if (!NetworkInterface) {
        NetworkInterface = new CNetworkInterface(1);
        ownInterface = true;
    }
    // A fresh session, as a multiplayer screen starts one.
    DeleteNetworkSession();
    if (IsHost())
        plat::SetNetGamePort(options.port);
    session = new CHeadlessSession(*this);
    DirectPlaySession = session;
    session->databaseCheckSum = GameVersion.databaseSum;
    setup = std::make_unique<CNetGameSetup>(session);
    gameFile = BaseName(scenario);
    if (IsHost())
        session->hoursAhead = options.hoursAhead;
    session->EnumerateConnections();
    // A client stops here when the address fails. The host passes no address, and its failure is
    // reported by HostSession in HostSetUp.
    const bool initialised =
        session->InitializeConnection(kProviderTcpIp, kInitializeCommand, IsHost() ? nullptr : options.address.c_str());
    if (!IsHost() && !initialised) {
        error = "the address " + options.address + " cannot be used";
        return false;
    }
    if (!(IsHost() ? HostSetUp() : JoinSetUp()))
        return false;
    if (IsHost())
        AnnounceLoad(scenario);
    return true;
}

bool CHeadlessNetGame::InGame(uint32_t id) const
{
    return std::find(gameCountries.begin(), gameCountries.end(), id) != gameCountries.end();
}

// The player count includes the host, as its own enumeration lists it: with players at 3 it waits
// for itself and two others.
bool CHeadlessNetGame::AllChose() const { return session->playerCount >= options.players && setup->CanStart(); }

void CHeadlessNetGame::LogSetUpLine()
{
    if (!setup->lastLine.empty())
        Log(setup->lastLine);
    setup->lastLine.clear();
}

// Sends the client's choice once, when the file is ready and the host's table lists this player.
// Either can come last, so this is called after set-up events and after table updates alike.
void CHeadlessNetGame::SendCountryWhenReady()
{
    if (IsHost() || countrySent || !setup->fileReady || session->FindSlot(session->localPlayerId) < 0)
        return;
    session->players[session->localSlot].country = Choice();
    session->SendMyCountry();
    countrySent = true;
}

// On the wire a watcher is kWatchesNoCountry, not the 0 that country holds.
int32_t CHeadlessNetGame::Choice() const { return Watches() ? kWatchesNoCountry : static_cast<int32_t>(country); }

bool CHeadlessNetGame::HostSetUp()
{
    if (!session->HostSession(options.countryTag.c_str())) {
        error = Printed("cannot host a session on port %u", options.port);
        return false;
    }
    // The table starts empty: the host's own enumeration lists it first.
    session->ResetPlayers();
    Log(Printed("hosting on port %u", session->directPlay ? session->directPlay->BoundPort() : 0));
    setup->Announce(gameFile.c_str());
    const uint64_t deadline = WallMs() + options.timeoutMs;
    for (;;) {
        session->PollMessages();
        session->RefreshPlayers();
        // A localSlot of -1 is clamped to 0, which may be another player's slot; the playerId test
        // below keeps the host from writing its country there.
        CPlayerSlot& own = session->players[std::clamp(session->localSlot, 0, kSessionPlayerSlots - 1)];
        // Acting only on a difference means the table is sent when the host's entry changes, not
        // on every 10 ms turn.
        if (own.country != Choice() && own.playerId == session->localPlayerId) {
            own.country = Choice();
            for (int32_t i = 0; i < session->playerCount; ++i)
                session->SendPlayerData(i);
        }
        if (AllChose())
            break;
        // Tested after AllChose, so a last choice that arrives in the final turn still counts.
        if (WallMs() > deadline) {
            error = Printed("%u of %u players chose a country in time", static_cast<uint32_t>(session->playerCount),
                            static_cast<uint32_t>(options.players));
            return false;
        }
        plat::SleepMs(10);
    }
    for (int32_t i = 0; i < session->playerCount; ++i)
        Log("player " + std::to_string(i) + " " + session->players[i].name + " leads " +
            (session->players[i].country >= 0 ? GetCountryTag(static_cast<uint32_t>(session->players[i].country)) : "-"));
    session->CloseSessionToNewPlayers();
    return true;
}

bool CHeadlessNetGame::JoinSetUp()
{
    // Finding the session and waiting for the load each get the full time-out; the deadline is set
    // anew after the join.
    uint64_t deadline = WallMs() + options.timeoutMs;
    while (!session->isOpen) {
        // Zeroed before each search, so the count below belongs to this search alone.
        session->sessionsFound = 0;
        session->EnumerateSessions();
        if (session->sessionsFound > 0) {
            if (!session->sessions[0].selectable) {
                error = "the session at " + options.address + " has another database or version";
                return false;
            }
            if (session->JoinSession(options.countryTag.c_str(), 0) != 0 || !session->isOpen) {
                error = "the session at " + options.address + " refused the join";
                return false;
            }
            break;
        }
        if (WallMs() > deadline) {
            error = "no session answered at " + options.address;
            return false;
        }
        plat::SleepMs(100);
    }
    session->ResetPlayers();
    Log(Printed("joined as player %u", session->localPlayerId));
    deadline = WallMs() + options.timeoutMs;
    while (!loadAnnounced) {
        session->PollMessages();
        // Tested before sessionLost, so when one poll brings both, the error names the refusal,
        // which says more.
        if (!refusal.empty()) {
            error = "the host refused the country: " + refusal;
            return false;
        }
        if (sessionLost) {
            error = "the host closed the session before the load";
            return false;
        }
        if (WallMs() > deadline) {
            error = "the host announced no load in time";
            return false;
        }
        plat::SleepMs(10);
    }
    session->RefreshPlayers();
    // The host's table has the last word: if it does not show this player with its choice, the
    // client stops rather than load with a different country.
    const CPlayerSlot& own = session->players[std::clamp(session->localSlot, 0, kSessionPlayerSlots - 1)];
    if (own.playerId != session->localPlayerId || own.country != Choice()) {
        error = "the host's table does not give this player its country";
        return false;
    }
    session->AssignControllerKinds();
    return true;
}

// True means the event was consumed and Deliver will delete it. The loss of the session is noticed
// before the inGame test, as it matters during the game too; all other events pass through once
// the game runs.
bool CHeadlessNetGame::OnSetUpEvent(CKVEvent* event)
{
    const uint16_t type = event->GetType();
    if (type == _CKVEVT_SESSION_REMOVED_) {
        sessionLost = true;
        return true;
    }
    if (inGame)
        return false;
    if (setup->HandleEvent(event)) {
        LogSetUpLine();
        SendCountryWhenReady();
        return true;
    }
    switch (type) {
    case APPMSG_COUNTRY: {
        // A client drops a value outside the table. The host lets it go on to CountryChoiceFault,
        // so that the sender can be given a reason.
        const int32_t slot = session->FindSlot(event->GetU32(14));
        const int32_t chosen = event->GetI32(18);
        const bool inTable = chosen == kWatchesNoCountry || (chosen >= 0 && chosen < kCountryTableSize);
        if (slot < 0 || (!inTable && !IsHost()))
            return true;
        // Any number of players may watch.
        if (IsHost() && chosen != kWatchesNoCountry) {
            // One player to a country, and only one the scenario offers, as the windowed host judges.
            const char* why = CountryChoiceFault(*session, event->GetU32(14), chosen, gameCountries, offered, false);
            // The host's own country is its before the host's slot shows it.
            if (!why && country != 0 && uint32_t(chosen) == country && event->GetU32(14) != session->localPlayerId)
                why = "the country is taken";
            // The reason goes to the chooser alone, and its slot keeps the country it had.
            if (why) {
                Log(Printed("player %u may not lead country %u: ", event->GetU32(14), uint32_t(chosen)) + why);
                CKVTextEvent reason(why, session->localPlayerId, event->GetU32(14), 0);
                CNetworkEvent form(reason);
                session->SendEventToNetworkTo(&form, event->GetU32(14));
                return true;
            }
        }
        // The host passes every accepted choice on by sending all slots again, which is how
        // clients learn of each other's countries.
        session->players[slot].country = chosen;
        if (IsHost())
            for (int32_t i = 0; i < session->playerCount; ++i)
                session->SendPlayerData(i);
        return true;
    }
    case _CKVEVT_PLAYER_DATA_:
        session->ApplyPlayerData(*event);
        if (!IsHost()) {
            // A new table may be what an earlier announcement was waiting for, so it is tried
            // again before the country is sent.
            setup->RetryAnnouncement();
            LogSetUpLine();
            SendCountryWhenReady();
        }
        return true;
    case APPMSG_LOADGAME: loadAnnounced = true; return true;
    case APPMSG_CHATSTRING:
        // Before the game the host speaks to a joiner only to refuse its country.
        if (!IsHost() && event->GetU32(18) == session->localPlayerId)
            refusal = event->GetText(28, event->GetU16(26));
        return true;
    default: return false;
    }
}

void CHeadlessNetGame::AnnounceLoad(const std::string&)
{
    // Every player's country from the host once more, the controllers, the load.
    setup->Start();
    session->gameRunning = true;
}

// From here OnSetUpEvent leaves all but the loss of the session to the scheduler. Null for a
// watcher, or when the country is not a CHumanCountry.
CHumanCountry* CHeadlessNetGame::AfterScenarioStart()
{
    inGame = true;
    session->gameRunning = true;
    return Watches() ? nullptr : dynamic_cast<CHumanCountry*>(GetCountry(country));
}

bool CHeadlessNetGame::BeforeFrame()
{
    // Polling comes first, so a loss that arrives now already stops this frame.
    session->PollMessages();
    return !sessionLost;
}

void CHeadlessNetGame::AfterFrame()
{
    // The frame's messages went out before its pings, so the host, which waits for them before
    // its next hours, has every order this client gave up to the hour pinged.
    if (!IsHost() && inGame && GameTimer) {
        // One ping is owed for each game hour passed, even when a frame covers several. With the
        // start at hour 1000 and the clock at 1003, the first call sends three and pingedHours
        // ends at 1003. A negative pingedHours means that counting has not begun.
        const int32_t now = GameTimer->date.TotalHours();
        if (pingedHours < 0)
            pingedHours = GlobalData.startDate.TotalHours();
        // A negative day never falls silent. Day 2 begins 48 hours after the start date, and from
        // then on even hours still owed are not pinged.
        const bool silent = options.silentFromDay >= 0 &&
                            now >= GlobalData.startDate.TotalHours() + 24 * options.silentFromDay;
        if (silent && !silenceLogged) {
            silenceLogged = true;
            Log("silent from day " + std::to_string(options.silentFromDay) + ": no more pings to the host");
        }
        for (; pingedHours < now && !silent; ++pingedHours)
            NetSendPing();
    }
    if (startReported || !GameSession || !GameSession->gameStarted)
        return;
    // Set before the event is queued, so the start is reported once however many frames follow.
    startReported = true;
    const CGameDate* now = GetCurrentGameDate();
    Log("game started at hour " + std::to_string(now ? now->TotalHours() : 0));
    // As the scenario box does when it closes: the host tells itself, a client everyone.
    auto* start = new CCatalogueEvent(_CKVEVT_PLAYER_START_, kSystemReceiverId);
    // Without the lower bound a slot of -1 would be sent as 4294967295.
    start->SetU32(14, static_cast<uint32_t>(std::max(session->localSlot, 0)));
    if (IsHost())
        QueueEvent(start);
    else
        QueueEventBroadcast(start);
}

bool CHeadlessNetGame::HostHoldsHour() const
{
    // Any one of these holds the hour: no timer, a stopped clock, received events not yet handled,
    // or clients still behind. Always false on a client.
    return IsHost() && session && (!GameTimer || !GameTimer->running || !Scheduler.IsReceivedEmpty() ||
                                   session->NextHourWaitsForClients());
}

bool CHeadlessNetGame::ClockStandsForPlayers() const
{
    if (!inGame || !GameSession || !GameSession->gameStarted)
        return false;
    return g_playerLagDialog || (HumanCountry && HumanCountry->pause_display && HumanCountry->pause_display->IsPaused());
}

void CHeadlessNetGame::WaitBetweenFrames()
{
    // A standing clock waits for raw ticks, which pass with the frames.
    bool idle = startReported && inGame && GameTimer && Scheduler.IsReceivedEmpty() && !ClockStandsForPlayers();
    // A client is idle as soon as its queue is empty, but the host must also be held up by its
    // clients; otherwise its own clock has hours to play and a long wait would slow the game.
    if (idle && IsHost())
        idle = GameTimer->running && session->NextHourWaitsForClients();
    // An arriving message ends this wait early, which a plain sleep would not allow.
    if (idle && session->directPlay) {
        // Bounded, so the run's own time-outs still see a silent line.
        session->directPlay->WaitForMessage(kIdleWaitMs);
        return;
    }
    plat::SleepMs(1);
}

// Runs frames until no message has come for kQuietMs: after one at 1200 ms the loop goes on until
// at least 1700. Each new message extends that, up to the time-out.
void CHeadlessNetGame::Settle(const std::function<void()>& frame)
{
    const uint64_t deadline = WallMs() + options.timeoutMs;
    while (WallMs() - lastMessageMs < kQuietMs && WallMs() < deadline && !sessionLost) {
        session->PollMessages();
        frame();
        plat::SleepMs(1);
    }
}

void CHeadlessNetGame::Finish()
{
    // Makes a second call harmless, and leaves alone a session that has since replaced this one.
    if (!session || DirectPlaySession != session)
        return;
    // The host stays until the others have left, so that its closing does not cut them off; a
    // client, or a host whose game never began, closes at once.
    if (IsHost() && inGame) {
        const uint64_t deadline = WallMs() + options.timeoutMs;
        auto othersLeft = [this] {
            for (int32_t i = 0; i < std::min(session->playerCount, kSessionPlayerSlots); ++i)
                if (i != session->localSlot && !session->players[i].left)
                    return false;
            return true;
        };
        while (!othersLeft() && WallMs() < deadline) {
            session->PollMessages();
            plat::SleepMs(10);
        }
        Log(othersLeft() ? "every client left" : "a client did not leave in time");
    }
    // Same order as in the destructor, which then finds session null and does not delete it again.
    setup.reset();
    DeleteNetworkSession();
    session = nullptr;
}
