// The set-up of a network game, as the host's and the clients' set-up pages and the windowless
// machines drive it: the announced file and its check, the options, the transfer of a missing
// saved game, the players' nations and the start.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/SaveGameTransfer.h"

class CDirectPlaySession;
class CKVEvent;
class CUserConfig;

/** How many keys each of the options the host's message sets has, by its byte position. */
struct NetOptionTable {
    int offset;
    int32_t count;
};
extern const NetOptionTable kNetOptionTables[9];

/** The host's judgement of a player's choice of country at set-up: why it may not lead it, null
 *  when it may. A country of the table a player may lead, one the scenario makes (`inGame`), for a
 *  joiner one the scenario's header offers (`offered`), and another player's only when `mayShare`. */
const char* CountryChoiceFault(const CDirectPlaySession& session, uint32_t playerId, int32_t chosen,
                               const std::vector<uint32_t>& inGame, const std::vector<uint32_t>& offered,
                               bool mayShare);

class CNetGameSetup {
public:
    explicit CNetGameSetup(CDirectPlaySession* session = nullptr);
    ~CNetGameSetup();
    CNetGameSetup(const CNetGameSetup&) = delete;
    CNetGameSetup& operator=(const CNetGameSetup&) = delete;

    /** The host: announces the game file (a path without extension) with the seed, then the
     *  options and the scenario options' states. */
    void Announce(const char* file);
    /** The announcement again, as a joining player or a finished transfer asks for. */
    void AnnounceAgain();
    /** The transfers first, then the set-up messages of this side: 0 not taken, 3 taken. */
    int32_t HandleEvent(CKVEvent* event);
    /** The host may start: two players or more, each with a nation. */
    bool CanStart() const;
    /** The host: every player's nation from the host once more, the controllers, the load. */
    void Start();

    /** A client: checks the announced file once its player number is known; asks for it when it is
     *  missing or differs. The owner calls it after each player data message. */
    void RetryAnnouncement();
    /** A client: takes the host's options (bytes 866 to 1059), each clamped to its table. */
    void TakeOptions(const uint8_t* options, uint32_t size);

    std::string gameFile;          // the announced file, without extension; empty until then
    uint32_t seed = 0;             // the host's, taken over by the clients
    bool fileReady = false;        // a client: the announced file is here, checked
    uint32_t requests = 0;         // a client: how often it asked for the announced file
    static constexpr uint32_t kMaxRequests = 3;
    CUserConfig* config = nullptr; // the settings the options go to; the program's when null
    std::unique_ptr<CSaveGameSender> senders[32];
    CSaveGameReceiver receiver;
    char pendingName[320] = {};
    /** Progress lines for the windowless machines' logs. */
    std::string lastLine;

private:
    bool announced = false;
    bool asked = false;
    std::string announcedName;
    uint32_t announcedSize = 0;
    uint32_t announcedSum = 0;
    int32_t OfferTransfers(CKVEvent* event);
    void CheckAnnouncedFile(CKVEvent* event);
    CUserConfig* Config() const;
    CDirectPlaySession* session;
};
