// A running battle in a saved game: the `combat` block.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "combat/Combat.h"

class CBlockNode;
class CStatementReader;

/** The battle's `combat` block; the caller pairs it with its key. */
CBlockNode* WriteCombatBlock(const Combat& battle);
/** Reads a `combat` block whose opening brace was read and restarts its battle. False: the block
 *  was broken and the saved game does not load. A block whose battle was deleted again (no unit
 *  left on a side) still counts as read; `battle` then comes back null. */
bool ReadCombatBlock(CStatementReader& reader, Combat** battle = nullptr);
/** The tallies of one equipment kind; null when no record counts anything of it. */
CBlockNode* WriteEquipmentTally(const Combat& battle, int32_t kind);
/** One equipment kind's block of country tags and counts into the list: 0, or -2 for a bad tag. */
int32_t ReadEquipmentTally(CStatementReader& reader, int32_t kind, CLinkedList<Combat::EquipmentTally*>& tallies);
