// The espionage server (2, 10): intelligence missions on the host; it keeps no state.
#pragma once
#include <cstdint>

class CKVEvent;

class CEspionageServer {
public:
    int32_t HandleEvent(CKVEvent* event);
};
