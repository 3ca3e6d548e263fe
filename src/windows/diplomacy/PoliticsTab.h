// The domestic policy sliders of the diplomacy page. For any country they show its values; on the
// own country a step asks the host to move a slider, the automatic buttons choose the move the
// hourly automation makes for the player, and a toggle keeps or quiets the hourly reminder.
#pragma once
#include <cstddef>
#include <cstdint>

class CButton;
class CCountry;
class CKVEvent;
class CSlider;

inline constexpr int kPoliticsSliders = 7;

class CPoliticsTab {
public:
    CPoliticsTab();
    ~CPoliticsTab();
    CPoliticsTab(const CPoliticsTab&) = delete;
    CPoliticsTab& operator=(const CPoliticsTab&) = delete;

    /** Slider i shows 9 - v of the country's value v; the knob only displays. */
    void ShowValues(const CCountry* shown);
    /** The rows; the buttons only on the own country, else parked off the page. */
    void Draw(const CCountry* shown, bool own);
    /** The own country's controls; r is the page's running result. True when a step was asked for,
     *  so the page rebuilds. */
    bool HandleEvent(CKVEvent* event, int32_t& r, CCountry* player);
    /** The first and second tooltip rules of the sliders; null when none holds. */
    const char* GetTooltip(int32_t px, int32_t py, const CCountry* shown);
    const char* GetSecondTooltip(int32_t px, int32_t py, const CCountry* shown);
    bool OnReminder(int32_t px, int32_t py) const;

    /** The settings words: 0 no automatic move, i + 1 slider i toward its left end, i + 8 toward
     *  its right end; the reminder 1 or 0. */
    static int32_t AutoMoveSetting();
    static int32_t ReminderSetting();

    static int32_t RowY(int32_t slider) { return 432 + 32 * slider; }

    CSlider* sliders[kPoliticsSliders] = {};
    CButton* left_buttons[kPoliticsSliders] = {};
    CButton* right_buttons[kPoliticsSliders] = {};
    CButton* auto_left[kPoliticsSliders] = {};
    CButton* auto_right[kPoliticsSliders] = {};
    CButton* reminder = nullptr;

private:
    void ShowValue(int32_t slider, const CCountry* shown);
    bool OverSlider(int32_t slider, int32_t px, int32_t py) const;
    /** DOMW_MODIFY with the end's name, then the effects of the step. */
    const char* ModifyText(char* out, size_t size, const CCountry& shown, int32_t slider, int32_t step);
};
