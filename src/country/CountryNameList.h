// Lists of country names for texts shown to the player.
#pragma once
#include <cstdint>
#include <string>

#include "core/LinkedList.h"

/** Appends the names of the listed countries but the two excluded ids, separated by ", " with the
 *  localised "INVAND" between the last two. */
void AppendCountryNameList(std::string& text, const CLinkedList<uint32_t>& countries, uint32_t excluded,
                           uint32_t alsoExcluded);
