// The catalogue of event types: one row per type number 0..519.
#pragma once
#include <cstdint>

#include "engine/EventTypes.h"

enum class EventNet : uint8_t {
    No,    // local only; refused when received
    Yes,   // travels, built by this program
    Recv,  // travels, but only the receive side ever builds it
};

/** Who may send a type to us over the network. */
enum class EventSender : uint8_t {
    Anyone,   // any player of the session
    Host,     // only the host: executions, the clock, kills, game start and end, set-up
    Country,    // the host, or the player leading the country whose u32 stands at senderOffset
    Addressee,  // the host, or the player leading the country the event is addressed to
    Owner,      // the host, or the player leading the owner of the object whose id stands at senderOffset
    UnitOrder,  // the host, or a player who may order the unit whose id stands at senderOffset: its
                // owner, its controller, or the holder of the owner's military control
    AddressedOrder,  // the host, or a player who may order the addressed unit, or the division's unit
                     // (its owner while it has no unit); with a senderOffset, also the unit named
                     // there when the block holds one
    // Types whose forms carry the acting country at different places:
    Diplomatic,   // 137: the answers (+18 1 or 2) to trade (18), non-aggression (19) and TA (21) offers act at +26, the rest at +22
    AllianceJoin, // 197: the joining country at +24, or the leader of the alliance at +18 that admits it
    UnitControl,  // 136: the flag at +24 set: the country taking control at +20; clear: the unit's owner
    PlayerId,     // the host, or the player whose own session id stands at senderOffset
    PlayerSlot,   // the host, or the player whose own slot index stands at senderOffset
    // The host servers' requests:
    UnitPairOrder,  // the host, or a player who may order both units, at senderOffset and 6 bytes on
    // Alliance requests answered by the alliance's leader:
    AllianceLeader,  // the host, or the player leading the leader of the alliance whose id stands at senderOffset
    // 160: a request to the event engine (2, 7) as Country; an offer to a scripted event, the host's alone
    EventRequest,
};

/** textEnd of the chat text: the counted text at +28, its length (terminator included) at +26. */
inline constexpr uint8_t kTextEndsWithBlock = 255;
/** The chat entry takes at most this many characters; a longer line from a peer is refused. */
inline constexpr uint32_t kChatTextLimit = 256;

struct EventTypeInfo {
    const char* name;      // null for the 22 numbers without a name
    uint16_t size;         // data size, header included; for a counted type the size without entries; 0 not fixed
    uint8_t countOffset;   // counted types: offset of the u16 entry count
    uint8_t countFactor;   // counted types: bytes per entry; 0 for a fixed size
    EventNet net;
    uint16_t classFirst;   // lowest type number served by the same event class
    const char* record;    // the record class named for the type, or null
    uint8_t textEnd;       // a fixed text field ends just before this offset (forced to 0 on receipt); 0 none
    EventSender sender;
    uint8_t senderOffset;
};

extern const EventTypeInfo kEventCatalogue[kEventTypeCount];

/** The type's name; "Uknown event %d" in one shared buffer for unnamed and out-of-range numbers. */
const char* GetEventTypeName(int32_t type);

/** The data size the type's class reports for this block; 0 for an unknown type or a block too
 *  short to hold its count. */
uint32_t CataloguedDataSize(uint16_t type, const uint8_t* block, uint32_t blockSize);
