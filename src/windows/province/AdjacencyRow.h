// One neighbour of the shown province or sea zone: its name, the kind of crossing and a battle
// mark; a click shows the neighbour's page.
#pragma once
#include <cstdint>

#include "ui/ListBox.h"

class CVisual;

class CAdjacencyRow : public CListItem {
public:
    CAdjacencyRow(int32_t provinceId, int32_t connectionKind);
    ~CAdjacencyRow() override;
    CAdjacencyRow(const CAdjacencyRow&) = delete;
    CAdjacencyRow& operator=(const CAdjacencyRow&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 14; }
    /** 196 on the sea zone page, else 76. */
    int32_t GetWidth() const override;
    const char* GetTooltipText1(int32_t px, int32_t py) override;

    /** The characters of the name drawn: 26 on the sea zone page, else 6. */
    static int32_t NameLength();
    static bool OnSeaZonePage();

    int32_t province_id = 0;
    int32_t connection_kind = 0;
    CVisual* connection_icon = nullptr;
    CVisual* combat_icon = nullptr;
};
