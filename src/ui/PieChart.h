// A pie chart painted into its own image: coloured slices clockwise from 12 o'clock, outside the
// disc transparent, an optional overlay picture over it. The owner appends slices and renders.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "graphics/Visual.h"

struct CPieSlice {
    uint16_t colour = 0;
    float value = 0.0f;
};

class CPieChart : public CVisual {
public:
    /** Overlay image name or null. */
    CPieChart(int32_t width, int32_t height, const char* overlayImage);
    ~CPieChart() override;
    CPieChart(const CPieChart&) = delete;
    CPieChart& operator=(const CPieChart&) = delete;

    /** Repaints the image from the slices. */
    void Render();
    void AddSlice(uint16_t colour, float sliceValue) { slices.AddTail(new CPieSlice{colour, sliceValue}); }

    /** Owned. */
    CLinkedList<CPieSlice*> slices;
    CVisual* overlay = nullptr;
};
