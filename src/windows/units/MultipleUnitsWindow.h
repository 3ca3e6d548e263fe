// Sidebar page 6: the selected units by province, and the orders for the whole selection: an
// offensive, reorganisation of two units, a merge and boarding the fleet in port. Leaving the page
// merges or disbands the player's units it left empty.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/ListBox.h"
#include "ui/SidebarWindow.h"

class CButton;
class CListBox;
class CUnit;
class CUnitList;

class CMultipleUnitsWindow : public CSidebarWindow {
public:
    explicit CMultipleUnitsWindow(CHumanCountry* owner);
    ~CMultipleUnitsWindow() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    void Activate() override;
    void Refill() override;
    bool TakesClickAt(int32_t px, int32_t py) override;
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;

    void RebuildRows();
    /** All in one province, the first a land unit, and that province has a port. */
    bool ShowsConvoy() const;
    /** The first fleet of the port that can take the whole selection aboard; null for none. */
    CUnit* FindConvoyFleet() const;

    static constexpr int32_t kMergeKey = 103;   // g
    static constexpr int32_t kConvoyKey = 108;  // l

    CListBox* list = nullptr;
    CVisual* separator = nullptr;
    CButton* offensive_button = nullptr;
    CButton* reorganise_button = nullptr;
    CButton* merge_button = nullptr;
    CButton* convoy_button = nullptr;

private:
    void SetButtonStates();
    int32_t OfferConvoy(CKVEvent* event);
    int32_t OfferMerge(CKVEvent* event);
    void DeleteRetiredRows();
    std::vector<CListItem*> retired_;
};

/** Page 6 for the game screen. */
void RegisterMultipleUnitsPage();
