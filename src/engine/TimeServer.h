// The time server (8, 1): turns the host's date events into the clock's hours on every machine.
#pragma once
#include <cstdint>

#include "core/RegisteredReceiver.h"

class CTimeServer : public CRegisteredReceiver {
public:
    CTimeServer();
    /** `_CKVEVT_TIMER_DATE_`: keeps the random number, then per hour advances the clock and routes
     *  the hour event. */
    int32_t HandleEvent(CKVEvent* event) override;

    uint32_t randomNumber = 0;  // the host's number from the last date event
};

/** Null before start-up creates it. */
extern CTimeServer* TimeServer;
