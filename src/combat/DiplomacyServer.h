// The diplomacy server (2, 9): diplomatic requests on the host; it keeps no state.
#pragma once
#include <cstdint>

class CKVEvent;

class CDiplomacyServer {
public:
    int32_t HandleEvent(CKVEvent* event);
};
