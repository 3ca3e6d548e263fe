// The diplomacy server (2, 9): diplomatic requests on the host; it keeps no state.
#pragma once
#include <cstdint>

class CKVEvent;

class CDiplomacyServer {
public:
    int32_t HandleEvent(CKVEvent* event);
    // Joining an ally's wars, as the puppet regime calls it (host only)
    void JoinWarsOf(uint32_t joining, uint32_t other, bool regroup);
};
