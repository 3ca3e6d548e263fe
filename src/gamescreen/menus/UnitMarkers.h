// The blinking province dots of the locate commands: where the player's armies, fleets or air
// forces are, and, while the country is at war, the provinces whose owner and controller differ.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "graphics/Drawable.h"

class CCountry;
class CVisual;

class CUnitMarkers : public CDrawable {
public:
    explicit CUnitMarkers(CCountry* owner);
    ~CUnitMarkers() override;
    CUnitMarkers(const CUnitMarkers&) = delete;
    CUnitMarkers& operator=(const CUnitMarkers&) = delete;

    int32_t Draw(int32_t argument) override;
    /** A new list: 1 armies and fleets with troops aboard, 2 fleets, 3 air forces, any other none. */
    void SetMode(int32_t newMode);
    /** An entry: the province in the low 16 bits, the dot (0 red, 1 pink) in the high 16. */
    void AddProvince(int32_t entry);
    /** One dot centred on a map point. */
    void DrawDot(int32_t mapX, int32_t mapY, int32_t kind);
    /** Mode 0 again ten game days from now (the country's own event). */
    void ScheduleClear();

    int32_t mode = 0;
    uint8_t visible = 1;
    CCountry* country = nullptr;
    CVisual* red_dot = nullptr;
    CVisual* pink_dot = nullptr;
    CLinkedList<int32_t> marked;
};
