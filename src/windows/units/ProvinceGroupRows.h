// The rows that separate and head the province groups of the unit lists: a blank spacer, the
// compact province row of the army list, and the air and naval base rows with the base's size.
#pragma once
#include <cstdint>

#include "ui/ListBox.h"

class CButton;

class CSpacerRow : public CListItem {
public:
    explicit CSpacerRow(int32_t rowHeight) : height(rowHeight) {}
    int32_t GetHeight() const override { return height; }
    int32_t height = 0;
};

/** A province's heading: a plate with its name; a click selects and centres the province. The
 *  base rows add the size of the province's air or naval base and draw nothing without one. */
class CProvinceGroupRow : public CListItem {
public:
    enum class Base { None, Air, Naval };
    CProvinceGroupRow(int32_t provinceId, Base shownBase);
    ~CProvinceGroupRow() override;
    CProvinceGroupRow(const CProvinceGroupRow&) = delete;
    CProvinceGroupRow& operator=(const CProvinceGroupRow&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 20; }
    int32_t GetWidth() const override { return 224; }

    /** "7/10": the current size, then the size, whole numbers; empty without the base. */
    static void FormatBaseSize(float current, float size, char* out, size_t outSize);

    int32_t province = 0;
    Base base = Base::None;
    CButton* plate = nullptr;
};

class CAirBaseRow : public CProvinceGroupRow {
public:
    explicit CAirBaseRow(int32_t provinceId) : CProvinceGroupRow(provinceId, Base::Air) {}
};

class CNavalBaseRow : public CProvinceGroupRow {
public:
    explicit CNavalBaseRow(int32_t provinceId) : CProvinceGroupRow(provinceId, Base::Naval) {}
};
