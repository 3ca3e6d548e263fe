// The leader server (2, 5): new and promoted leaders on the host.
#pragma once
#include <cstdint>

#include "core/RegisteredReceiver.h"

inline constexpr CObjectId kLeaderServerId{kKindGameServer, 5};

class CLeaderServer : public CRegisteredReceiver {
public:
    /** Kind 2 is not kept by the registry: the address is only stored. */
    CLeaderServer();
    int32_t HandleEvent(CKVEvent* event) override;
};
