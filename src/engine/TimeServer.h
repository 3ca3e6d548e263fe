// The time server (8, 1): turns the host's date events into the clock's hours on every machine,
// hands scripted-event requests to the event store, ends the game on a winner and takes pings.
#pragma once
#include <cstdint>

#include "core/RegisteredReceiver.h"

class CTimeServer : public CRegisteredReceiver {
public:
    CTimeServer();
    /** Acts on the date, execute-event, winner and ping events; always answers 0. */
    int32_t HandleEvent(CKVEvent* event) override;

    /** The end kind of the last winner announcement: 0/1 quit, 3/4 Axis, 5/6 Allies, 7/8 Comintern. */
    uint32_t GetEndKind() const { return endKind; }
    /** A winner event has come (the game has ended on this machine), and its winner's country. */
    bool HasWinner() const { return winnerAnnounced != 0; }
    uint32_t GetWinnerCountry() const { return winnerCountry; }

private:
    void AdvanceClock(CKVEvent* event);
    void AnnounceWinner(CKVEvent* event);

    uint32_t endKind = 0;
    uint8_t winnerAnnounced = 0;
    uint32_t winnerCountry = 0;
};

/** Null while no time server exists; events for it are then dropped. */
extern CTimeServer* TimeServer;

/** What the time server asks of the game screen; filled by its owners at start-up, empty answers 0. */
struct CTimeServerScreens {
    uint32_t (*localPlayerCountry)() = nullptr;                 // the local player's country id
    void (*showEndOfGame)(uint32_t local, uint32_t winner) = nullptr;  // the end-of-game box
};
extern CTimeServerScreens TimeServerScreens;
