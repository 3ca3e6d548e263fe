// What the world asks of the computer opponent, which sits above it: ai/ fills the table at start-up.
// Before that, or in a program without the opponent, each call falls back as its line says.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"

class CCountry;
class CUnit;
class Combat;

struct CComputerOpponentHooks {
    /** A new country of a computer kind of the country file (0 on the host, 5); null for any other
     *  kind. Unfilled: the plain country, logged. */
    CCountry* (*newCountry)(int32_t kind) = nullptr;
    /** The id of the country's King while it runs; the null id without one (and unfilled). */
    CObjectId (*runningKing)(const CCountry* country) = nullptr;
    /** The country's King weighs the target country so; nothing without a King (and unfilled). */
    void (*setWarTarget)(CCountry* country, int32_t target, float weight) = nullptr;
    /** A computer country that splits in a civil war remembers it; unfilled, nothing. */
    void (*noteCivilWar)(CCountry* country) = nullptr;
    /** The unit's commanding agent would call it out of its battle; unfilled, false. */
    bool (*losingBattle)(const CUnit* unit) = nullptr;
    /** The Admirals look at a naval battle after its round; unfilled, nothing. */
    void (*afterNavalRound)(Combat* battle) = nullptr;
};
extern CComputerOpponentHooks ComputerOpponent;

/** The table's calls with their fallbacks. */
CCountry* NewComputerCountry(int32_t kind);
CObjectId RunningKingOf(const CCountry* country);
