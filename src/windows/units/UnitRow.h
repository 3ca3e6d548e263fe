// The list row of one map unit: its plate by composition, commander, bars, type icons, name,
// division count, mission line and status icons. Every list of units builds its rows from it.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/ObjectId.h"
#include "ui/ListBox.h"

class CButton;
class CLeader;
class CPopupMenu;
class CUnit;
class CVisual;

/** What a row's pictures are chosen from: the unit's arm and its divisions counted by base type. */
struct UnitComposition {
    static constexpr int32_t kTypes = 33;
    enum Arm : int32_t { Land, Air, Naval };
    Arm arm = Land;
    std::array<int32_t, kTypes> count{};
    /** All divisions, those of types no rule names too. */
    int32_t divisions = 0;
    bool escorted = false;
    bool engineers = false;
    /** An HQ under a commander of rank 0 or 1. */
    bool hqActive = false;
    /** A fleet carrying divisions, an air unit carrying units. */
    bool loaded = false;

    static UnitComposition Of(CUnit& unit);
};

/** The file names (in gfx\interface\) and the icon codes the tooltips go by. */
struct UnitRowPictures {
    std::string plate, mainIcon, secondIcon, engineerIcon;
    int32_t mainCode = 0;
    int32_t secondCode = 0;
};

/** The composition rules of each arm in order, the first match winning. */
UnitRowPictures ChooseUnitRowPictures(const UnitComposition& c);

/** A bar's frame for a value 0..100: value x 0.26 (single precision), truncated, within 0..25. */
int32_t UnitBarFrame(double value);

class CUnitRow : public CListItem {
public:
    static constexpr int32_t kKind = 4711;
    static constexpr int32_t kWidth = 224;

    /** The unit must exist; it is read once for the pictures. The list box is not owned. */
    CUnitRow(CUnit* unit, CListBox* ownerList);
    ~CUnitRow() override;
    CUnitRow(const CUnitRow&) = delete;
    CUnitRow& operator=(const CUnitRow&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    int32_t GetHeight() const override;
    int32_t GetWidth() const override { return kWidth; }
    int32_t GetKind() const override { return kKind; }
    const char* GetTooltipText1(int32_t px, int32_t py) override;
    const char* GetTooltipText2(int32_t px, int32_t py) override;

    /** The unit behind the row, looked up by its id; null once it is gone. */
    CUnit* GetUnit() const;
    /** Whether the mission plate takes clicks now (set at each event). */
    bool MissionPlateEnabled() const;

    const UnitRowPictures& Pictures() const { return pictures_; }
    CButton* mission_plate = nullptr;
    CButton* plate = nullptr;
    /** The unit's mission menu while it is open; owned. */
    CPopupMenu* menu = nullptr;

private:
    void RebuildPortrait(CUnit& unit);
    void PlaceOffScreen(CVisual* v);

    CObjectId unit_id_;
    CListBox* owner_list_ = nullptr;
    CLeader* leader_ = nullptr;
    UnitRowPictures pictures_;
    int32_t ownership_ = 0;
    CButton* portrait_ = nullptr;
    CVisual* org_bar_ = nullptr;
    CVisual* str_bar_ = nullptr;
    CVisual* combat_icon_ = nullptr;
    CVisual* not_ready_icon_ = nullptr;
    CVisual* locked_icon_ = nullptr;
    CVisual* offensive_icon_ = nullptr;
    CVisual* prioritized_icon_ = nullptr;
    CVisual* upgrade_icon_ = nullptr;
    CVisual* reinforce_icon_ = nullptr;
    CVisual* rank_ = nullptr;
    CVisual* second_icon_ = nullptr;
    CVisual* main_icon_ = nullptr;
    CVisual* engineer_icon_ = nullptr;
    CVisual* flag_icon_ = nullptr;
    CVisual* flag_shade_ = nullptr;
};
