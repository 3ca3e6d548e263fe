// The rows of the production page's lists: a queue item with its order buttons, a province's depot,
// a convoy, and a model to order. Each keeps its object's id and looks it up at every use, so a
// row whose object is gone draws nothing and takes no input until its list is rebuilt.
#pragma once
#include <cstdint>

#include "core/ObjectId.h"
#include "ui/ListBox.h"

class CButton;
class CCountry;
class CDevelopment;
class CProductionWindow;
class CVisual;

/** The light of a queue item by its production rate: 0 green, 1 yellow, 2 red. */
int32_t ProductionLight(float rate);
/** The step of a line's plus or minus by the keys held: 1, Shift 5, Ctrl 10, both 99. */
int32_t LineStep(bool shift, bool ctrl);
/** "%.0f", or "%.0fK" of the thousands above 9999. */
void FormatDepotAmount(char* out, size_t size, float amount);

class CDevelopmentRow : public CListItem {
public:
    CDevelopmentRow(CDevelopment& item, CProductionWindow* page);
    ~CDevelopmentRow() override;
    CDevelopmentRow(const CDevelopmentRow&) = delete;
    CDevelopmentRow& operator=(const CDevelopmentRow&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 48; }
    int32_t GetWidth() const override;
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;
    /** Null once delivered or cancelled. */
    CDevelopment* GetItem() const;
    /** The line controls' states by the item as it stands. */
    void ApplyLineRules(const CDevelopment& item);

    CObjectId item_id;
    CProductionWindow* page = nullptr;
    CButton* prio_up = nullptr;
    CButton* prio_top = nullptr;
    CButton* prio_down = nullptr;
    CButton* prio_bottom = nullptr;
    CButton* cancel_button = nullptr;
    CVisual* picture = nullptr;
    CVisual* lights[3] = {};
    CButton* unit_plate = nullptr;
    CButton* building_plate = nullptr;
    CVisual* brigade_icon = nullptr;
    CButton* line_toggle = nullptr;
    CButton* line_plus = nullptr;
    CButton* line_minus = nullptr;
    CVisual* org_meter = nullptr;
    CVisual* morale_meter = nullptr;
    CVisual* details_icon = nullptr;
    /** A convoy order's plus keeps the state it had when the row was built. */
    uint8_t convoy_plus_enabled = 1;

private:
    void PlaceButtons();
    /** The texts over the picture, the details icon, the value band and the brigade band; null
     *  elsewhere, or with `nothing` set where the point has no text at all. */
    const char* GetUnitPartText(const CDevelopment& item, int32_t px, int32_t py, bool longText, bool& nothing);
};

/** The seven combat values a division or brigade order shows, by the class of its model: 0 land,
 *  1 naval, 2 air; -1 for other orders or a model the country lacks. */
int32_t ProductionOrderValues(const CDevelopment& item, const CCountry* country, float out[7]);

class CDepotRow : public CListItem {
public:
    explicit CDepotRow(uint32_t province) : province_id(province) {}
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 48; }
    int32_t GetWidth() const override { return 200; }
    /** Oil, rare materials, energy, metal, supplies: the depot's, or the nation's at the capital. */
    void GetAmounts(float out[5]) const;

    uint32_t province_id = 0;
};

class CProductionConvoyRow : public CListItem {
public:
    explicit CProductionConvoyRow(const CObjectId& convoy) : convoy_id(convoy) {}
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 32; }
    int32_t GetWidth() const override { return 200; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;

    CObjectId convoy_id;
};

class CModelRow : public CListItem {
public:
    CModelRow(int32_t type, int32_t model, bool brigade, CListBox* list);
    ~CModelRow() override;
    CModelRow(const CModelRow&) = delete;
    CModelRow& operator=(const CModelRow&) = delete;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 16; }
    int32_t GetWidth() const override { return 200; }

    int32_t type = 0;
    int32_t model = 0;
    uint8_t brigade = 0;
    uint8_t flag = 1;
    CVisual* highlight = nullptr;
    CListBox* list = nullptr;
};
