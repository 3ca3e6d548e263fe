// The human player's interface buttons of the game screen, found by id (57 is "BUTTON_PAUSE").
#pragma once
#include <cstdint>
#include <vector>

class CButton;

class CInterfaceButtonSet {
public:
    static constexpr int32_t kPauseButton = 57;
    /** Null when none has that id. */
    CButton* GetButton(int32_t id) const;
    /** Not owned here. */
    std::vector<CButton*> buttons;
};
