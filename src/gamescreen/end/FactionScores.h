// The factions' victory points at the end of a game: what the host's end check compares and what
// the end-of-game and resume boxes show.
#pragma once
#include <cstdint>

class CAlliance;

/** Axis, Allies and Comintern, in the order the end check and the boxes take them. */
inline constexpr int32_t kFactionCount = 3;
/** The faction alliance of the index (0 Axis, 1 Allies, 2 Comintern); null outside or when absent. */
CAlliance* FactionAlliance(int32_t faction);
/** The points of every province (1 .. count - 1) above 0 whose controller is a member, then each
 *  member's own total, the sum truncated to a whole number after each member. */
int32_t FactionScore(const CAlliance* alliance);
/** The alliance counts at least one member. */
bool FactionHasMembers(const CAlliance* alliance);
