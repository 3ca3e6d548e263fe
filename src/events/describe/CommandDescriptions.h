// One localised line per event command, from the local player's point of view.
#pragma once
#include <cstddef>

class CEventCommand;

/** Writes the description of `command` into `out`: always a complete text, possibly empty, cut at `capacity`. */
void DescribeEventCommand(const CEventCommand& command, char* out, size_t capacity);
