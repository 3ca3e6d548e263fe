// What a game's start asks of the screens above the world; the screens fill it when the program
// starts. Unfilled (a program without those screens), the start makes nothing of theirs.
#pragma once

struct CSessionScreens {
    void (*newConsole)() = nullptr;           // each game's new, empty console and its debug lines
    void (*newHistoryLog)() = nullptr;        // each game's empty, open history log
    bool (*openScenarioInfoBox)() = nullptr;  // true when the box opened: the clock waits for it
    bool (*frontEndActive)() = nullptr;       // the front end is showing
};
extern CSessionScreens SessionScreens;
