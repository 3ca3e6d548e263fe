// The map picture of a made world.
#pragma once
#include <string>

/** map\lightmap1.tbl to map\lightmap4.tbl from map\id.tbl and the province records in memory. */
bool WriteLightMaps();
/** The 32 colour scales of map\colorscales.csv. */
std::string ColorScalesText();
