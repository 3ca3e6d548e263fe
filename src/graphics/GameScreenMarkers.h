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
    /** The registry's, as it is at the last GetGameScreenMarkers(); null while no fonts are loaded. */
    CBitmapFont* labelFont = nullptr;
};

/** Never null; the pictures are loaded the first time. */
CGameScreenMarkers& GetGameScreenMarkers();
/** Shut-down. */
void FreeGameScreenMarkers();
