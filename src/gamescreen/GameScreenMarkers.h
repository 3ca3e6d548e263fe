// The game screen's visuals that the unit stacks draw: the selection marker, the label font and the
// cargo markers of fleets; loaded on first use.
#pragma once

class CBitmapFont;
class CSprite;

struct CGameScreenMarkers {
    CSprite* selectionMarker = nullptr;
    CSprite* landCargoMarker = nullptr;
    CSprite* airCargoMarker = nullptr;
    /** Oil, metal, rare materials, -, -, energy, industry. */
    CSprite* resourceIcons = nullptr;
    /** The start-up font of that name at the last call; never kept across calls. */
    CBitmapFont* labelFont = nullptr;
};

/** Never null; the pictures are loaded the first time. */
CGameScreenMarkers& GetGameScreenMarkers();
/** Shut-down. */
void FreeGameScreenMarkers();
