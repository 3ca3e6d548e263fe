// What the host does before it sends a minister's death: his successors' numbers.
#pragma once
#include <cstdint>

/** Reserves one number per government position in the host's kind; the first goes at +20 of the
 *  kill-minister event, and the k-th successor that event makes takes the first + k. */
uint32_t ReserveMinisterSuccessorIds();
