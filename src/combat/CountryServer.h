// The country server (2, 6): production, investment and policy orders on the host; it keeps no state.
#pragma once
#include <cstdint>

class CKVEvent;

class CCountryServer {
public:
    int32_t HandleEvent(CKVEvent* event);
};
