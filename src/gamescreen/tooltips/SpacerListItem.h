// A row that only keeps a gap: between the tooltip's title and its delayed text.
#pragma once
#include <cstdint>

#include "ui/ListBox.h"

class CSpacerListItem : public CListItem {
public:
    CSpacerListItem(int32_t gapHeight, int32_t gapWidth) : height_(gapHeight), width_(gapWidth) {}
    int32_t GetHeight() const override { return height_; }
    int32_t GetWidth() const override { return width_; }
    void Highlight(int32_t) override {}
    bool ContainsPoint(int32_t, int32_t) const override { return false; }

private:
    int32_t height_;
    int32_t width_;
};
