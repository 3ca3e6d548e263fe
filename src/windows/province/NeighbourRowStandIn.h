// A plain neighbour row for the sea zone page until the province page's adjacency row takes its
// place: the neighbour's name cut to a number of characters; a click selects the neighbour.
#pragma once
#include <cstdint>

#include "ui/ListBox.h"

class CNeighbourRowStandIn : public CListItem {
public:
    CNeighbourRowStandIn(int32_t neighbourId, int32_t connectionKind, int32_t rowWidth, int32_t nameLength);

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 20; }
    int32_t GetWidth() const override { return width; }

    int32_t province = 0;
    int32_t kind = 0;
    int32_t width = 0;
    int32_t name_length = 0;
};
