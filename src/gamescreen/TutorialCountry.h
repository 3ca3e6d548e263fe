// The human player's country in a tutorial game.
#pragma once
#include <string>

#include "gamescreen/HumanCountry.h"

class CTutorialCountry : public CHumanCountry {
public:
    using CHumanCountry::CHumanCountry;

    /** An empty name means "db\tutorial.csv". */
    void LoadTutorial(const char* fileName)
    {
        tutorialFile = fileName && *fileName ? fileName : "db\\tutorial.csv";
    }

    std::string tutorialFile;

    // The step the player has reached, kept in saved games.
    void SetTutorialStep(int32_t step) { tutorialStep = step; }
    int32_t tutorialStep = 0;
    /** Set by the tutorial step that halts the computer's fronts and garrisons; never cleared. */
    uint8_t haltsComputer = 0;

    /** Interface buttons the current step keeps disabled, by id. */
    CLinkedList<int32_t> lockedButtons;
    /** The id of the interface button clicked last; -1 none. */
    int32_t lastPressedButton = -1;
};
