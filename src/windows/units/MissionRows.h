// The rows of the unit mission menus: one mission kind in the kind list, one target (a province,
// an area or a region) in the target list.
#pragma once
#include <cstdint>

#include "ui/ListBox.h"

class CButton;
class CVisual;

class CMissionRow : public CListItem {
public:
    CMissionRow(int32_t missionKind, bool navalUnit);
    ~CMissionRow() override;
    CMissionRow(const CMissionRow&) = delete;
    CMissionRow& operator=(const CMissionRow&) = delete;

    /** The plate lights and presses; 0 always, so the list box goes on to select the row. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override;
    int32_t GetWidth() const override;
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    /** The kind's name; a fleet's attack reads "MISSION_MOVE". */
    const char* Text() const;

    CButton* plate = nullptr;
    uint8_t naval = 0;
    int32_t kind = 0;
};

class CMissionTargetRow : public CListItem {
public:
    enum class Scope { Province, Area, Region };
    CMissionTargetRow(Scope scope, int32_t index);
    ~CMissionTargetRow() override;
    CMissionTargetRow(const CMissionTargetRow&) = delete;
    CMissionTargetRow& operator=(const CMissionTargetRow&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override;
    int32_t GetWidth() const override;

    /** The province; for an area or region the first province of its list (0 for none). */
    int32_t GetTargetProvince() const;
    /** The province itself, or any province of the area or region. */
    bool MatchesProvince(int32_t provinceId) const;
    /** The name the list is sorted by: the target province's. */
    const char* SortName() const;
    /** The map's colour of the row's area or region as a screen pixel. */
    uint16_t SwatchColour() const;

    CButton* plate = nullptr;
    /** The area's or region's colour shown in a small picture filled anew from its clean template. */
    CVisual* swatch = nullptr;
    CVisual* swatch_template = nullptr;
    /** A province id above 0, 0 for an area row, -1 for a region row. */
    int32_t province = 0;
    int32_t area = 0;
    int32_t region = 0;
};
