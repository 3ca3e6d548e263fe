// A plain plate for the deploy page's division and production-item previews until the military
// windows' division and item rows take their place: the name on the page's background.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"
#include "ui/ListBox.h"

class CDivisionPreviewStandIn : public CListItem {
public:
    explicit CDivisionPreviewStandIn(const CObjectId& division, const CObjectId& item = CObjectId{0, 0})
        : division_id(division), item_id(item)
    {
    }
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 50; }
    int32_t GetWidth() const override { return 220; }

    CObjectId division_id;
    CObjectId item_id;
};
