// Sidebar page 8: the commander of the selected unit, with promotion and removal, and the
// available leaders of the unit's controller who may command its kind, filtered by trait and
// rank and sorted; a listed leader's portrait gives that leader the command.
#pragma once
#include <cstdint>
#include <vector>

#include "core/ObjectId.h"
#include "ui/ListBox.h"
#include "ui/SidebarWindow.h"

class CButton;
class CDropDown;
class CLeader;
class CListBox;
class CTextButton;
class CUnit;

/** The page's categories (0 land, 1 air, 2 naval) and the leaders' (0 army, 1 navy, 2 air). */
int32_t LeaderPageCategoryOf(int32_t leaderCategory);
int32_t LeaderCategoryOfPage(int32_t pageCategory);
/** Sort modes 0 rank up, 1 skill down (hundredths, truncated), 2 name (letters folded); the
 *  sort is stable, so leaders equal by the key keep their list order. */
void SortLeaders(std::vector<CLeader*>& leaders, int32_t mode);

class CLeaderRow : public CListItem {
public:
    CLeaderRow(CLeader* leader, const CObjectId& referenceUnit);
    ~CLeaderRow() override;
    CLeaderRow(const CLeaderRow&) = delete;
    CLeaderRow& operator=(const CLeaderRow&) = delete;
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override { return 64; }
    int32_t GetWidth() const override { return 200; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    CLeader* GetLeader() const;

    CButton* portrait = nullptr;
    CVisual* background = nullptr;
    CObjectId leader_id;
    CObjectId unit_id;
};

class CLeaderWindow : public CSidebarWindow {
public:
    explicit CLeaderWindow(CHumanCountry* owner);
    ~CLeaderWindow() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    void Activate() override;
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;

    void SetReferenceLeader(const CObjectId& leader) { reference_leader = leader; }
    void RefillLeaderList();
    void OpenHistory(CLeader* leader);
    void CloseHistory();
    CLeader* GetReferenceLeader() const;
    /** The country whose leaders are listed: the reference unit's controller, else the leader's. */
    CCountry* ListedCountry() const;

    CVisual* leader_background = nullptr;
    CListBox* list = nullptr;
    int32_t sort_mode = 0;
    CObjectId reference_leader;
    CObjectId reference_unit;
    CTextButton* back_button_text = nullptr;
    CTextButton* promote_button = nullptr;
    CTextButton* remove_button = nullptr;
    CButton* portrait = nullptr;
    CButton* sort_rank = nullptr;
    CButton* sort_name = nullptr;
    CButton* sort_skill = nullptr;
    CVisual* separator = nullptr;
    CButton* auto_promotion = nullptr;
    CButton* auto_assignment = nullptr;
    uint8_t history_open = 0;
    CButton* history_button = nullptr;
    CListBox* history = nullptr;
    CDropDown* filter = nullptr;
    int32_t selected_entry = 0;
    CButton* rank_toggles[4] = {};
    std::vector<CLeader*> shown;

    // Kept for the run (there is one leader page).
    int32_t category = 0;
    int32_t saved_filter[3] = {31, 31, 31};
    int32_t current_filter = 31;
    uint8_t rank_enabled[3][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    int32_t entry_traits[3][33] = {};

private:
    void DeleteRows();
    int32_t CategoryOfUnit(const CUnit* unit) const;
};
