// Sidebar page 9: the provinces the player controls, one full province row each, sorted by name,
// land divisions, industry, resources or combat.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/SidebarWindow.h"

class CButton;
class CListBox;

enum ProvinceSortMode : int32_t {
    kSortByName = 0,
    kSortByUnits = 1,
    kSortByIndustry = 2,
    kSortByResources = 3,
    kSortByCombat = 4,
};

class CProvinceListWindow : public CSidebarWindow {
public:
    explicit CProvinceListWindow(CHumanCountry* owner);
    ~CProvinceListWindow() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    void Activate() override;
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;

    /** The rows anew from the controlled list, a stable insertion by the sort mode; the scroll
     *  ratio is kept. */
    void RefillProvinceRows();
    /** Whether the new province goes before the listed one under the mode. */
    static bool Beats(int32_t mode, uint32_t newProvince, uint32_t listedProvince);
    /** The listed provinces in order (for the page's readers and tests). */
    std::vector<uint32_t> ListedProvinces() const;

    int32_t sort_mode = kSortByName;
    CListBox* list = nullptr;
    CButton* sort_resources = nullptr;
    CButton* sort_name = nullptr;
    CButton* sort_units = nullptr;
    CButton* sort_industry = nullptr;
    CButton* sort_combat = nullptr;
    CVisual* header = nullptr;

private:
    void DeleteRows();
};

void RegisterProvinceListPage();
