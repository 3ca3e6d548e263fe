// The network game session: whether this machine has joined one and whether it hosts it.
#pragma once
#include <cstdint>

class CNetworkSession {
public:
    uint8_t joined = 0;
    uint8_t host = 0;
};

/** Null while no network interface exists. */
extern CNetworkSession* NetworkSession;
