// The espionage server (2, 10): on the host it checks a spy request, rolls it, relays the result
// to the target and dates the actor's next action.
#pragma once
#include <cstdint>

class CCountry;
class CKVEvent;
struct CSpyAction;

class CEspionageServer {
public:
    int32_t HandleEvent(CKVEvent* event);

    /** The host's roll of a request, in place: success at +22, undetected at +23. */
    void Roll(CSpyAction& request, const CCountry& actor);

private:
    // The counter-espionage cost (463) repeats the roll of the 455 just before it.
    uint32_t lastCounterActor = 0xFFFFFFFFu;
    uint32_t lastCounterTarget = 0xFFFFFFFFu;
    uint8_t lastCounterSuccess = 0;
    uint8_t lastCounterUndetected = 0;
};
