// Sidebar page 21: one division of a unit with its name, picture, brigades, statistics and upgrade
// path, and its orders: disband, to the convoy pool, detach and attach brigades (the attach pop-up
// lists the pool's lone brigades that fit), the ships it sank, the nuclear bomb. Forward and back
// step through the divisions of its unit.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/ObjectId.h"
#include "graphics/Visual.h"
#include "ui/ListBox.h"
#include "ui/SidebarWindow.h"

class CButton;
class CDivision;
class CDropDown;
class CEditBox;
class CTextButton;
class CUnitRow;
class CProvinceGroupRow;

/** "%.f" for a whole value, else "%.2f". */
void FormatDivisionNumber(float value, char* out, size_t size);
/** "%.f\%%" of a maximum of exactly 100, else "%.f/%.f\%%"; the backslash stays in the text. */
void FormatDivisionStrength(float strength, float maxStrength, char* out, size_t size);
/** The stored distance x 100, "%.f" when the stored value is whole, else "%.2f". */
void FormatFiringDistance(float distance, char* out, size_t size);

/** One division type's offer in the upgrade selector. */
struct UpgradePathEntry {
    float present = 0.0f;
    float target_model = -1.0f;
    float cost_factor = 1.0f;
    float time_factor = 1.0f;
    float boost = 0.0f;
};

/** Cost and time of upgrading a division of the player to type and model by the entry's factors. */
void UpgradePathCostAndTime(const CDivision& division, const CCountry& player, int32_t type,
                            const UpgradePathEntry& entry, float& cost, int32_t& time);

class CBrigadePicker : public CVisual {
public:
    explicit CBrigadePicker(CHumanCountry* owner);
    ~CBrigadePicker() override;
    CBrigadePicker(const CBrigadePicker&) = delete;
    CBrigadePicker& operator=(const CBrigadePicker&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    const char* GetTooltip(int32_t px, int32_t py);
    const char* GetTooltipDetails(int32_t px, int32_t py);

    CListBox list;
    CTextButton* close_button = nullptr;
    CHumanCountry* human = nullptr;
};

class CDivisionDetailsWindow : public CSidebarWindow {
public:
    static constexpr int32_t kEntryCount = 141;

    explicit CDivisionDetailsWindow(CHumanCountry* owner);
    ~CDivisionDetailsWindow() override;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    void Activate() override;
    void Refill() override;
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;
    bool HasNavigation() override { return true; }
    void OnForward() override { ShowNextItem(); }
    void OnBack() override { ShowPreviousItem(); }
    bool IsNavigationLocked() override;

    void ShowNextItem();
    void ShowPreviousItem();
    /** Null once gone. */
    CDivision* GetDivision() const;
    bool AlternativeLayout() const;
    /** The statistics rows of the division: labels (text keys) and values, in drawing order. */
    int32_t BuildStatistics(const CDivision& d, const char* labels[21], char values[21][64]) const;
    void RebuildUpgradeEntries();
    void RebuildSelector();
    void UpdateButtonStates();

    CButton* disband_button = nullptr;
    CButton* detach_button = nullptr;
    CButton* attach_button = nullptr;
    CButton* kills_button = nullptr;
    CButton* convoys_button = nullptr;
    CObjectId division_id;
    CButton* load_nuke_button = nullptr;
    CButton* unload_nuke_button = nullptr;
    CVisual* nuke_icon = nullptr;
    CEditBox* name_box = nullptr;
    CProvinceGroupRow* province_row = nullptr;
    CUnitRow* unit_row = nullptr;
    CBrigadePicker* picker = nullptr;
    CVisual* division_picture = nullptr;
    CVisual* brigade_pictures[5] = {};
    CVisual* background = nullptr;
    CVisual* brigades_box = nullptr;
    uint8_t can_send_to_convoys = 0;
    CDropDown* selector = nullptr;
    uint8_t available = 0;
    uint8_t own = 0;
    int32_t current_target_model = -1;
    int32_t current_target_type = 140;
    UpgradePathEntry entries[kEntryCount];
    CButton* brigade_buttons[5] = {};
    uint8_t selection_flags[5] = {};
    uint8_t any_selected = 0;
    int32_t single_detachable = -1;
    CVisual* details_icon = nullptr;

private:
    void SetUpBrigadeButtons(bool clearFlags);
    bool BelowStrengthShare(const CDivision& d) const;
    void ShowDivisionAt(int32_t step);
};

void RegisterDivisionDetailsPage();
