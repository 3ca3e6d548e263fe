// The small dialog of a map order that asks for its mission: the kinds the first selected unit may
// take against the target, the date to start (moved by hours, days, months and years), the planned
// defence's threshold or, for an attack by several adjacent units, synchronised arrival. OK orders
// the mission for every selected unit that may take it.
#pragma once
#include <cstdint>

#include "core/GameDate.h"
#include "ui/WindowBase.h"

class CButton;
class CButtonGroup;
class CSlider;
class CTextButton;
class CVisual;

class CMissionSettingsWindow : public CWindowBase {
public:
    /** Joins the window manager; the caller keeps the pointer. */
    explicit CMissionSettingsWindow(int32_t targetProvince);
    ~CMissionSettingsWindow() override;
    CMissionSettingsWindow(const CMissionSettingsWindow&) = delete;
    CMissionSettingsWindow& operator=(const CMissionSettingsWindow&) = delete;

    /** 1 closes: OK, Cancel, an empty selection or the window's own close. */
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;

    /** Days of a strategic redeployment, else hours of the slowest mobile unit's step; 0 for none. */
    int32_t GetLongestTravelTime() const;
    void SendOrders();
    int32_t ChosenKind() const;
    /** Every selected unit stands next to the target. */
    bool AllAdjacent() const;
    /** The synchronised-arrival box applies: an attack by several adjacent units. */
    bool ShowsSyncBox() const;

    /** The run's chosen date and threshold: shared by every window, never saved. */
    static CGameDate& ChosenDate();
    static float& Threshold();

    static constexpr int32_t kWidth = 176;
    static constexpr int32_t kHeight = 272;

    int32_t target = 0;
    CTextButton* ok_button = nullptr;
    CTextButton* cancel_button = nullptr;
    CButtonGroup* kind_group = nullptr;
    CSlider* threshold_slider = nullptr;
    CButton* sync_box = nullptr;
    CVisual* backdrop = nullptr;
    CVisual* day_picture = nullptr;
    CVisual* night_picture = nullptr;
    /** Index 0 hour, 1 day, 2 month, 3 year. */
    CButton* plus[4] = {};
    CButton* minus[4] = {};
    CGameDate earliest;
};

/** Gives the game screen the maker of the window. */
void RegisterMissionSettingsWindow();
