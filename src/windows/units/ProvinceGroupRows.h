// The rows that separate and head the province groups of the unit lists: a blank spacer, the
// province row (compact as the army list's heading, full in the province list), and the air and
// naval base rows with the base's size.
#pragma once
#include <cstdint>

#include "ui/ListBox.h"

class CButton;
class CProvince;
class CVisual;

class CSpacerRow : public CListItem {
public:
    explicit CSpacerRow(int32_t rowHeight) : height(rowHeight) {}
    int32_t GetHeight() const override { return height; }
    int32_t height = 0;
};

/** A province's heading: a plate with its name; a click selects and centres the province. The
 *  base rows add the size of the province's air or naval base and draw nothing without one. The
 *  full form adds the owner mark, combat and construction, industry, resources and divisions. */
class CProvinceGroupRow : public CListItem {
public:
    enum class Base { None, Air, Naval };
    CProvinceGroupRow(int32_t provinceId, Base shownBase);
    /** The full form (224 x 24) of the province list and the convoy windows. */
    static CProvinceGroupRow* MakeFull(int32_t provinceId);
    ~CProvinceGroupRow() override;
    CProvinceGroupRow(const CProvinceGroupRow&) = delete;
    CProvinceGroupRow& operator=(const CProvinceGroupRow&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return compact ? 20 : 24; }
    int32_t GetWidth() const override { return 224; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;

    /** "7/10": the current size, then the size, whole numbers; empty without the base. */
    static void FormatBaseSize(float current, float size, char* out, size_t outSize);

    int32_t province = 0;
    Base base = Base::None;
    CButton* plate = nullptr;
    uint8_t compact = 1;
    // The full form's icons; null in the compact form.
    CVisual* owner_icon = nullptr;
    CVisual* combat_icon = nullptr;
    CVisual* construction_icon = nullptr;
    CVisual* metal_icon = nullptr;
    CVisual* energy_icon = nullptr;
    CVisual* oil_icon = nullptr;
    CVisual* rare_materials_icon = nullptr;

private:
    int32_t DrawFull(const CProvince& p);
};

/** The one province row class, by the name the province pages use. */
using CProvinceRow = CProvinceGroupRow;

class CAirBaseRow : public CProvinceGroupRow {
public:
    explicit CAirBaseRow(int32_t provinceId) : CProvinceGroupRow(provinceId, Base::Air) {}
};

class CNavalBaseRow : public CProvinceGroupRow {
public:
    explicit CNavalBaseRow(int32_t provinceId) : CProvinceGroupRow(provinceId, Base::Naval) {}
};
