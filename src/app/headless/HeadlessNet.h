// A network game without a window: what the multiplayer set-up screens do (host or join, the
// player table, the countries, the scenario information, the load and the start), and the waits of
// a running game, every one of them bounded.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class HeadlessNetRole : uint8_t { None, Host, Join };

/** A player-table country of a player who leads none and watches the computer's countries, as the
 *  single-player observer does: a choice made, which no request's country ever matches. */
inline constexpr int32_t kWatchesNoCountry = -2;

struct HeadlessNetOptions {
    HeadlessNetRole role = HeadlessNetRole::None;
    /** Hosting: the port to listen on, 0 for any free one. */
    uint16_t port = 0;
    /** Joining: "ADDRESS:PORT". */
    std::string address;
    /** The country this machine's player leads; "-" none (the player watches the computer's). */
    std::string countryTag;
    /** Hosting: the game starts once this many players chose their countries. */
    int32_t players = 2;
    /** Bound of every wait: for the others, for the next game hour, for the leaving. */
    uint32_t timeoutMs = 30000;
    /** Hosting: how many game hours the host may post that a client has not carried out yet. At
     *  1 the host posts an hour once every client pinged for the one before, so a client's order
     *  reaches the host at the hour it was given. */
    uint32_t hoursAhead = 1;
    /** A client: from this game day on it pings the host no more, as a machine that stopped
     *  answering (the host's lag dialog then opens); below 0 never. */
    int32_t silentFromDay = -1;
    /** Progress lines; the port the host listens on among them. */
    std::function<void(const std::string&)> log;
};

class CHeadlessSession;
class CNetGameSetup;
class CKVEvent;
class CHumanCountry;

/** One machine of the game; creates the network interface and the session, deletes both. */
class CHeadlessNetGame {
public:
    explicit CHeadlessNetGame(const HeadlessNetOptions& options);
    ~CHeadlessNetGame();
    CHeadlessNetGame(const CHeadlessNetGame&) = delete;
    CHeadlessNetGame& operator=(const CHeadlessNetGame&) = delete;

    /** Up to the announced load: every player in the table with a country, controllers assigned. */
    bool SetUp(const std::string& scenario);
    /** Once the scenario started: the local country, the human player of this machine. */
    CHumanCountry* AfterScenarioStart();
    /** Before each game frame: the session's messages; false once the session is lost. */
    bool BeforeFrame();
    /** After each game frame: reports the start once the game started (as the scenario box does);
     *  a client pings the host once for every game hour it carried out, after the frame's messages. */
    void AfterFrame();
    /** The host cannot post a game hour in the coming frame: its clock stands, a received message
     *  waits, or a client has not pinged for enough hours. */
    bool HostHoldsHour() const;
    /** This machine's clock stands for its players: a pause holds the game or the lag dialog is
     *  open. Its raw ticks (the pause's countdowns, the dialog's delay) must run on meanwhile. */
    bool ClockStandsForPlayers() const;
    /** Between frames that moved no hour: waits for the next message while nothing here can move
     *  before one comes (a client between the host's hours, a host waiting only for its clients'
     *  pings), else a millisecond. Frames run empty meanwhile cost each unit its tick for nothing. */
    void WaitBetweenFrames();
    /** A client, its days played: takes in what the host still sends until the line is quiet. */
    void Settle(const std::function<void()>& frame);
    /** After the save: the host waits until every client left; a client leaves. */
    void Finish();

    const HeadlessNetOptions& Options() const { return options; }
    /** The player leads no country. */
    bool Watches() const { return options.countryTag == "-"; }
    bool IsHost() const { return options.role == HeadlessNetRole::Host; }
    uint32_t country = 0;
    std::string error;

private:
    friend class CHeadlessSession;
    void Log(const std::string& line) const;
    /** True when the event was a set-up message and was taken here. */
    bool OnSetUpEvent(CKVEvent* event);
    bool HostSetUp();
    bool JoinSetUp();
    void AnnounceLoad(const std::string& scenario);
    bool AllChose() const;
    /** A client sends its country once its number is known and the announced file is here. */
    void SendCountryWhenReady();
    void LogSetUpLine();
    /** The choice this player sends: its country, or kWatchesNoCountry. */
    int32_t Choice() const;
    /** The scenario makes the country (known on the host only). */
    bool InGame(uint32_t id) const;

    HeadlessNetOptions options;
    CHeadlessSession* session = nullptr;
    /** The set-up the set-up pages drive too: the announcement, the file check and transfer, the
     *  options and the start. */
    std::unique_ptr<CNetGameSetup> setup;
    std::string gameFile;
    bool ownInterface = false;
    bool countrySent = false;
    bool loadAnnounced = false;
    bool sessionLost = false;
    std::string refusal;  // the host's reason for refusing this joiner's country
    std::vector<uint32_t> gameCountries;  // the host's: the countries the scenario makes
    std::vector<uint32_t> offered;        // the host's: the countries its header offers the players
    bool startReported = false;
    bool inGame = false;
    uint64_t lastMessageMs = 0;
    int32_t pingedHours = -1;  // a client's: the date, in hours, up to which it pinged
    bool silenceLogged = false;
};
