// The address of every object that can receive engine events: an object kind and a number.
#pragma once
#include <cstdint>

class CIdNode;
class CStatementReader;

#pragma pack(push, 1)
/** {u16 kind, u32 id}, 6 bytes packed; equal when both fields are equal, no ordering. */
struct CObjectId {
    uint16_t kind = 0;
    uint32_t id = 0;

    constexpr CObjectId() = default;
    constexpr CObjectId(uint16_t k, uint32_t i) : kind(k), id(i) {}
    constexpr bool operator==(const CObjectId& o) const { return kind == o.kind && id == o.id; }
    constexpr bool operator!=(const CObjectId& o) const { return !(*this == o); }
    constexpr bool IsNull() const { return kind == 0 && id == 0; }

    /** A new node that writes this id into a script tree; null when out of memory. */
    CIdNode* MakeNode() const;
};
#pragma pack(pop)
static_assert(sizeof(CObjectId) == 6, "CObjectId travels and is saved as 6 bytes");

/**
 * Reads an id block ({ type = K id = N }) whose opening brace is consumed, up to and including
 * its closing brace: 0, -1 at the end of input, -2 for a key other than type and id. Fields the
 * block leaves out keep their values.
 */
int32_t ReadObjectId(CObjectId& id, CStatementReader& reader);
class CDynamicReceiver;
/** Whether an id read for an object of the file (a unit, a division, a minister, a team) is
 *  refused: a negative number names none of them, and with `self` given, an id that another
 *  dynamic object holds would make two of one. A refused one is logged with the file and line. */
bool RefuseReadId(const CObjectId& id, const CStatementReader& reader, const char* what,
                  const CDynamicReceiver* self = nullptr);

// Object kinds.
constexpr uint16_t kKindNone = 0;
constexpr uint16_t kKindSessionRemoved = 1;
constexpr uint16_t kKindGameServer = 2;
constexpr uint16_t kKindCountry = 3;
constexpr uint16_t kKindProvince = 4;
constexpr uint16_t kKindLeader = 6;
constexpr uint16_t kKindScriptedEvent = 7;
constexpr uint16_t kKindTimeServer = 8;
constexpr uint16_t kKindDatabaseObject = 17;
/** Objects numbered at run time by player n have kind kKindDynamicBase + n. */
constexpr uint16_t kKindDynamicBase = 4712;
/** A registered receiver that has left its registry. */
constexpr uint16_t kKindUnregistered = 0xFFFE;
constexpr uint16_t kKindSystem = 0xFFFF;

// Fixed ids.
constexpr CObjectId kNullId{0, 0};
/** Events to it are broadcast. */
constexpr CObjectId kSystemReceiverId{kKindSystem, 0xFFFFFFFF};
constexpr CObjectId kSessionRemovedReceiverId{kKindSessionRemoved, 0xFFFFFFFF};
/** Every sub-server of the game server is offered the event. */
constexpr CObjectId kAllSubServersId{kKindGameServer, 0xFFFFFFFF};
constexpr CObjectId kGameServerOwnId{kKindGameServer, 1};
constexpr CObjectId kBattleReportServerId{kKindGameServer, 2};
constexpr CObjectId kUnitServerId{kKindGameServer, 3};
constexpr CObjectId kBattleRequestServerId{kKindGameServer, 5};
/** Production, investment and policy requests, and province controller changes. */
constexpr CObjectId kCountryServerId{kKindGameServer, 6};
/** Requests to execute scripted events; delivered to the time server. */
constexpr CObjectId EventEngineAddress{kKindGameServer, 7};
constexpr CObjectId kDiplomacyServerId{kKindGameServer, 9};
constexpr CObjectId kGameWindowsServerId{kKindGameServer, 10};
constexpr CObjectId TimeServerAddress{kKindTimeServer, 1};
/** Used by the division-kill request. */
constexpr CObjectId kDivisionKillId{kKindNone, 3};
