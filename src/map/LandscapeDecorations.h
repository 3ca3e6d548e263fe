// The provinces' terrain decorations, placed by map\SpriteDB.csv once the provinces' terrain is read.
#pragma once
#include <cstdint>

class CLandscapeSprite;

/** Reads the placement table again (a game start); rows of unknown provinces are skipped. */
void LoadLandscapeDecorations();
void FreeLandscapeDecorations();
/** While the province is seen and the map shows decorations (display flag 2). */
void DrawLandscapeDecorations(int32_t provinceId);
int32_t CountLandscapeDecorations(int32_t provinceId);
CLandscapeSprite* GetLandscapeDecoration(int32_t provinceId, int32_t index);
