// The map picture of a made world.
#pragma once
#include <cstdint>
#include <string>

/** map\lightmap1.tbl to map\lightmap4.tbl from map\id.tbl and the province records in memory. */
bool WriteLightMaps();
/** The 32 colour scales of map\colorscales.csv. */
std::string ColorScalesText();
/** The map's own colour of scale index 0 to 31 (the middle of the scale), as red, green, blue. */
void ScaleColour(int32_t index, uint8_t* rgb);
