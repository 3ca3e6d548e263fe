// The diplomacy server (2, 9): diplomatic requests on the host; it keeps no state.
#pragma once
#include <cstdint>

class CKVEvent;

class CDiplomacyServer {
public:
    int32_t HandleEvent(CKVEvent* event);
    // Alliance, peace and war requests (186, 196 to 207).
    /** Checks one such request and posts its execution events; a failed check drops it, logged. 0. */
    int32_t HandleAllianceRequest(CKVEvent* event);
    /** Brings the joining country into the other's wars (with regroup, out of the separate ones). */
    static void JoinWarsOf(uint32_t joining, uint32_t other, bool regroup);
};
