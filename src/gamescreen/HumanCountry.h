// The country of the local human player.
#pragma once
#include "core/LinkedList.h"
#include "country/Country.h"

class CScriptedEvent;

class CHumanCountry : public CCountry {
public:
    explicit CHumanCountry(uint32_t countryIndex) : CCountry(countryIndex) {}

    /** Scripted events whose triggers the human player's daily pass checks (not owned). */
    CLinkedList<CScriptedEvent*> eventsToCheck;
};

/** Null on a machine without a local player. */
extern CHumanCountry* HumanPlayer;
