// What a country sees of the map: the provinces its friends (and those who gave it military
// control) hold and their neighbours, its own construction sites, and what its friends' units see.
// The shared world's rules (a land path's enemy term, the air hunt) ask it of the acting unit's
// owner, from shared state alone, so that every machine plays them alike. The player's screen draws
// the same sight for its own country as its fog of war; only the screen's flags (`visible`,
// `map_lit`) know whose machine it is.
#pragma once
#include <cstdint>
#include <vector>

class CCountry;

/** One byte per province id, 1 in the viewer's sight. A province off the map is never in sight. */
void ComputeCountrySight(const CCountry& viewer, std::vector<uint8_t>& sight);
/** The same for one province: the whole sight worked out, so callers with many ask for it once. */
bool IsProvinceInSightOf(const CCountry& viewer, int32_t provinceId);
