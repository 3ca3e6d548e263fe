// The combat server (2, 2): opens, joins and ends battles on the host.
#pragma once
#include <cstdint>

#include "core/EventReceiver.h"
#include "core/NamedObject.h"

inline constexpr CObjectId kCombatServerId{kKindGameServer, 2};

class CCombatServer : public CNamedObject, public CEventReceiver {
public:
    CCombatServer();
    /** Both bases' handler; the game server's dispatch calls it for (2,2) and every broadcast. */
    int32_t HandleEvent(CKVEvent* event) override;
};
