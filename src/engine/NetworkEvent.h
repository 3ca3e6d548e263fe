// The network form of an engine event: a 16-bit length (data size + 2) and the data block,
// padded to a multiple of 4 bytes; and the receive side that turns a message back into an event.
#pragma once
#include <cstdint>

#include "engine/EventTypes.h"
#include "engine/KVEvent.h"
#include "platform/Thread.h"

class CNetworkEvent : public CKVEvent {
public:
    /** The outgoing form of an event: one allocation, one copy of its data block. */
    explicit CNetworkEvent(const CKVEvent& event);
    /** A received message of `received` bytes; never reads past them. */
    CNetworkEvent(const uint8_t* message, uint32_t received);
    ~CNetworkEvent() override;

    /** The length word minus 2. */
    uint16_t GetDataSize() const override;
    /** Sends the message to all players when a session is open; never delivers locally. */
    int32_t Route() override;

    uint16_t GetLength() const { return ReadLE16(buffer); }
    /** The message as it travels: P = the length rounded up to 4 bytes. */
    const uint8_t* GetMessage() const { return buffer; }
    uint32_t GetMessageSize() const { return (GetLength() + 3u) & ~3u; }
    /** Bytes that arrived (0 for an outgoing form). */
    uint32_t ReceivedSize() const { return received; }

    /** A player id: the message goes to that player alone (0: to every player). */
    uint32_t onlyTo = 0;

private:
    uint8_t* buffer;
    uint32_t received = 0;
    uint32_t bufferSize = 0;
};

/**
 * True when the outgoing message holds the bytes its type writes: the catalogue's size, or for a
 * counted type the size its count asks for; a type outside the catalogue passes. Otherwise an
 * error line naming the type goes to the debug log and the message is not sent: a block cut short
 * would reach the others as a different event, and the receivers drop one of another size.
 * `quiet`: no log line (the check made ahead of the send).
 */
bool OutgoingMessageIsWhole(const CNetworkEvent& message, bool quiet = false);

/** Who sent a received message, as the session knows it. */
struct CNetworkSender {
    bool fromHost = false;
    int32_t countryId = -1;  // the country the sending player leads; -1 none
    uint32_t playerId = 0;   // the session id the host stamped on the message
    int32_t slot = -1;       // the sender's slot in the player table; -1 none
};

/**
 * The one place where a received message becomes an event. Null (and a rate-limited log line,
 * never a dialog) unless 16 <= length <= bytes received, the type travels, the length matches
 * the data size of the type's class, and the sender may send the type. Fixed text fields are
 * terminated. The network form is not changed; the caller owns the event. On a client, another
 * client's order to a game object or request to the host's servers is null without a word: the
 * host carries it out and sends what follows. On the host, a client's ids for new objects are
 * the host's to give. A country choice that names no country sets `refusal` to the reason the
 * host tells the joiner.
 */
CKVEvent* CreateEventFromNetwork(const CNetworkEvent& form, const CNetworkSender& sender,
                                 const char** refusal = nullptr);

/**
 * The scripted events' word, on the host, on a client's request to the event engine (160) and its
 * answer to an offer (132): null to take it, else why it is refused. Filled once by the events; while
 * empty, a client's request and answer are refused.
 */
extern const char* (*ClientEventMessageFault)(uint16_t type, const CObjectId& event, uint32_t country);

/**
 * True for an event a client of a running network game sends to every machine: the client leaves
 * it to the host, which carries it out in its own order and sends it to every client (see
 * CreateEventFromNetwork), so every machine carries it out at the same point of the game.
 */
bool ClientLeavesBroadcastToHost(const CKVEvent& event);

/**
 * The sub-server of the game server (kind 2) that decides a type whose result keeps the request's
 * number; 0 for every other type. A client may send such a type only to that server (or to all).
 */
uint32_t DecidingServer(uint16_t type);

/** Traffic counters of the sends, for the whole run (received messages are not counted). */
struct CNetworkTraffic {
    uint32_t totalBytes = 0;
    uint32_t bytesByType[kEventTypeCount] = {};
    uint32_t messagesByType[kEventTypeCount] = {};
    bool fileWritten = false;
};
extern CNetworkTraffic NetworkTraffic;
/** "Netlog Mutex": the sends, the counters and the building of received events. */
extern plat::Mutex NetlogMutex;
/** Messages dropped by the receive side so far. */
extern uint32_t DroppedNetworkMessages;

/** Writes traffic.csv from the counters: one line per type "%s;%d;%d\n". */
bool WriteTrafficFile(const CNetworkTraffic& traffic);
