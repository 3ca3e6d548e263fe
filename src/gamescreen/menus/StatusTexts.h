// The short texts of the game screen: large numbers in thousands and a unit stack's tooltip.
#pragma once
#include <cstdint>
#include <string>

class CUnitList;

/** Up to 99,999 as it stands, then in thousands rounded half up with the thousands sign; the
 *  text lives in one shared buffer until the next call. */
const char* FormatThousands(int32_t value);

/** Appends a line per unit of the list that the player owns or commands: name, leader, strength
 *  and organisation, the dig-in, and each division with its brigades. */
void BuildUnitStackText(const CUnitList* units, std::string& text);
