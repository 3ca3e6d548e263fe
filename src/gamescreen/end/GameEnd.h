// What the host decides when the end date comes: the winning faction's first member and the kind
// of result (0 nobody, 3 Axis, 5 Allies, 7 Comintern).
#pragma once
#include <cstdint>

class CAlliance;

struct GameEndResult {
    uint32_t winner = 0;
    int32_t kind = 0;
};

/** Only factions with members compete; ties go to the Axis, then to the Comintern over the Allies. */
GameEndResult DecideGameEnd();

/** The faction of a result kind (3, 4 Axis; 5, 6 Allies; 7, 8 Comintern); null for the others. */
CAlliance* WinningFaction(uint32_t kind);
/** The country is a member of the result's winning faction: its player sees the victory page. */
bool IsGameEndWin(uint32_t kind, uint32_t country);
