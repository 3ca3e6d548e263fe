// The map tables that the world map loader reads once at start-up.
#pragma once

/** "%s\boundbox.tbl": 16 bytes per province into `bounding_box`; records the file lacks keep
 * their values (a short file is reported). */
bool LoadBoundingBoxes(const char* path);
/** The bounding boxes, the adjacency table (rebuilt from the raster when missing or unusable)
 * and the id grid, in the loader's order. */
void LoadWorldMapTables();
