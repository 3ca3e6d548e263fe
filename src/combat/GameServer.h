// The game server (2, 1): one per running game. On the host it hands every event of kind 2 to
// the sub-server its id names; the broadcast id reaches them all.
#pragma once
#include <cstdint>

#include "core/EventReceiver.h"
#include "core/NamedObject.h"

class CGameServer : public CNamedObject, public CEventReceiver {
public:
    CGameServer();
    /** The dispatch: the sub-server's result for a single address, 0 otherwise and on a client. */
    int32_t HandleEvent(CKVEvent* event) override;
    /** The disband, merge, convoy and construction requests addressed to (2,1). */
    int32_t HandleUnitRequests(CKVEvent* event);
};

/** Null outside a game. */
extern CGameServer* GameServer;

