// Runs a game without a window: the session starts from a scenario, game frames run on the virtual
// clock at the fastest speed for a number of game days, then a save is requested at a frame's end.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/GameDate.h"
#include "app/headless/HeadlessNet.h"
#include "platform/HeadlessInput.h"

class CUnit;

struct HeadlessSummary {
    bool started = false;
    bool saved = false;
    /** Why the game did not start. */
    std::string startError;
    /** What went wrong in the network game once it started; empty when nothing did. */
    std::string netError;
    CGameDate startDate;
    CGameDate dateReached;
    int32_t countries = 0;
    int32_t provinces = 0;
    uint64_t eventsRouted = 0;
    uint64_t frames = 0;
    double wallSeconds = 0.0;
    /** Of the game days alone, without the start and the end. */
    double daysWallSeconds = 0.0;
    // Tag change: the execute requests the event store took, the last one's event and country
    uint32_t scriptedTaken = 0;
    uint32_t lastScriptedEvent = 0;
    uint32_t lastScriptedCountry = 0;
    // The game's end, when a winner event came: its result kind, the winner's country and whether
    // the local player's country won (the victory page) or not (the defeat page).
    bool gameEnded = false;
    uint32_t endKind = 0;
    uint32_t winnerCountry = 0;
    uint32_t playerCountry = 0;
    bool playerWon = false;
    /** The game session ended the game (the end event of the lag dialog's save and quit). */
    bool endedBySession = false;
};

struct HeadlessOptions {
    std::string scenario = "scenarios\\sample.kvg";
    int32_t days = 30;
    /** Empty: no save at the end. */
    std::string saveName;
    /** Also saves NAME-YYYY-MM as each month ends (NAME the save name, YYYY-MM the month that
     *  ended): when the host's date event for the next month's second hour starts its way, so that
     *  every machine writes the world at the same point of the game. */
    bool monthlySaves = false;
    uint32_t seed = 1;
    /** Run on the started game after its days, before the save (benchmarks measure the game here). */
    std::function<void(const HeadlessSummary&)> afterDays;
    // Hooks of the scenario tests: the started game before its first frame, and after each frame.
    std::function<void(const HeadlessSummary&)> beforeDays;
    std::function<void()> afterFrame;
    /** A network game: the scenario starts once the players are set up, the host keeps the time. */
    HeadlessNetOptions net;
    /** Espionage requests this machine sends to the host, each once its day has come. */
    struct SpyRequest {
        int32_t day = 0;
        uint16_t type = 450;
        std::string actor;
        std::string target;
        uint8_t mission = 0;
        uint32_t extra = 0;
    };
    std::vector<SpyRequest> spyRequests;
    // Diplomatic orders this machine's player gives by the command builders, each once its day has come
    struct DiplomaticOrder {
        int32_t day = 0;
        std::string order;  // trade, accepttrade, pact, acceptpact, war, invite
        std::string actor;
        std::string target;
    };
    std::vector<DiplomaticOrder> diplomaticOrders;
    // Map orders of this machine's player: a unit (its id number or its name) to a province
    struct MoveOrder {
        int32_t day = 0;
        std::string unit;
        uint32_t province = 0;
        /** Given on the game screen: a left click on the unit's figure, a right click on the province. */
        bool byMouse = false;
    };
    std::vector<MoveOrder> moveOrders;
    // Peace offers without terms from the actor to the target it is at war with
    struct PeaceOrder {
        int32_t day = 0;
        std::string actor;
        std::string target;
    };
    std::vector<PeaceOrder> peaceOrders;
    /** A chat line this player writes to every other player on that game day. */
    struct ChatLine {
        int32_t day = 0;
        std::string text;
    };
    std::vector<ChatLine> chatLines;
    // Tag change: a TAG change a scripted command sends to all on that day, and a country's dated
    // check request for a scripted event the events files hold, scheduled at the start (the host's only)
    struct TagChange {
        int32_t day = 0;
        std::string from;
        std::string to;
    };
    std::vector<TagChange> tagChanges;
    struct DatedEvent {
        uint32_t number = 0;
        std::string tag;
        int32_t day = 0;
    };
    std::vector<DatedEvent> datedEvents;
    /** Words of the player's settings block (byte position, value), set once the game has started
     *  (a new game clears some automation options at its start). */
    std::vector<std::pair<int32_t, int32_t>> settingWords;
    /** The display mode of every game message type (1 off, 2 log, 3 box, 4 pause); 0 the defaults. */
    int32_t messageMode = 0;
    /** A network game: this player presses the pause button on that game day; below 0 never. */
    int32_t pauseDay = -1;
    /** A network game: while another player's pause holds the game, this player presses the pause
     *  button this many raw ticks into it, and again once its first 30 seconds are over; 0 never. */
    int32_t unpauseTicks = 0;
    /** The host: from this game day on, its frames that wait for its clients let their time count
     *  toward the clients' lag, as a real machine's waiting does; below 0 never. */
    int32_t lagFromDay = -1;
    /** The host's hand in its lag dialog: "wait", "drop" or "savequit"; the last two wait until the
     *  drop button may be used. */
    std::string lagAnswer;
    /** A person's mouse and keys (the lines of a QV_HEADLESS_INPUT file) on this player's game screen
     *  from that game day on, frame numbers counted from that day's first frame: the screen, its window
     *  manager and draw list are made for them and every frame is drawn. Below 0 none. */
    int32_t inputDay = -1;
    std::vector<plat::ScriptedInput> input;
};

/** The builder an order names, on the actor's country; false for an unknown order or country. */
bool SendHeadlessDiplomaticOrder(const HeadlessOptions::DiplomaticOrder& order);
/** A unit of any country by its id number (all digits) or else by its name; the first one found. */
CUnit* FindUnitByIdOrName(const std::string& text);
/** The player's map order for the unit; false for an unknown unit or province. */
bool SendHeadlessMoveOrder(const HeadlessOptions::MoveOrder& order);
/** The same order by the mouse on the player's game screen; false when a click found nothing or the
 *  move-order check did not take the right click. */
bool SendHeadlessMouseMoveOrder(const HeadlessOptions::MoveOrder& order);
/** A peace offer without terms in the war of the two; false when they are not at war. */
bool SendHeadlessPeaceOrder(const HeadlessOptions::PeaceOrder& order);
/** The line to every other player of the network game, with the writer's own copy. */
void SendHeadlessChatLine(const std::string& text);

/** Fills every table page of the local player's ledger and writes it: a line with the page's index,
 *  title and row count, then one line a row and one for the total row, the cells' texts without their
 *  colour, tab-separated; each page is cleared again. False without a player's ledger. */
bool WriteLedgerPages(std::FILE* out);

/** The game folder is the current folder. Leaves no game set up behind. */
HeadlessSummary RunHeadless(const HeadlessOptions& options);
