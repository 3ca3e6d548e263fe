// What the OK pages show behind their button when a game ends: the three factions' shares of all
// victory points, each with its emblem, total text and bar, or, when a scripted event ended the
// game, that event's name and description between two shields of its country.
#pragma once
#include <cstdint>

#include "graphics/Drawable.h"

class CProgressBar;
class CVisual;

enum EndGameFaction { kEndAxis, kEndAllies, kEndComintern, kEndFactionCount };

/** The factions' total texts and whether each had members, filled by the view's constructor. */
extern char EndGameTotalTexts[kEndFactionCount][256];
extern uint8_t EndGameFactionHasMembers[kEndFactionCount];

class CEndGameView : public CDrawable {
public:
    /** Reads the ending and counts the points once; the argument is not used. */
    explicit CEndGameView(int32_t argument);
    ~CEndGameView() override;
    CEndGameView(const CEndGameView&) = delete;
    CEndGameView& operator=(const CEndGameView&) = delete;

    int32_t HandleEvent(CKVEvent*) override { return 0; }
    int32_t Draw(int32_t argument) override;

    /** Points x 100 / total, truncated, within 0..100; 0 for a total of 0. */
    static uint32_t Percent(uint32_t points, uint32_t total);
    /** The background for an ending code; empty for codes without a picture. */
    static void BackgroundName(uint32_t code, char* out, uint32_t size);

    uint32_t points[kEndFactionCount] = {};
    uint32_t totalPoints = 0;
    CVisual* background = nullptr;
    char* eventName = nullptr;         // null unless an event ended the game
    char* eventDescription = nullptr;
    uint8_t eventEnding = 0;
    CVisual* emblems[kEndFactionCount] = {};
    CVisual* shield = nullptr;
    CProgressBar* bar = nullptr;
};
