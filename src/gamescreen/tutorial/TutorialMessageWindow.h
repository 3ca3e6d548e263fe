// A tutorial note: a framed pop-up with a title and a body that stays open beside the steps until a
// step removes it or the player's windows are all closed.
#pragma once
#include <cstdint>
#include <string>

#include "ui/PopupWindow.h"

class CTutorialCountry;

class CTutorialMessageWindow : public CEventPopup {
public:
    /** Opens in the window manager; Layout frames it. */
    CTutorialMessageWindow(CTutorialCountry* owner, const char* title, const char* body);
    /** Leaves the owner's list of notes, whoever deletes it. */
    ~CTutorialMessageWindow() override;
    /** 384 wide; the title, then the body below its lines; the height in steps of 16. */
    void Layout(int32_t alpha) override;

    static constexpr int32_t kWidth = 384;
    static constexpr int32_t kPaneSize = 320;
    CTutorialCountry* owner = nullptr;
    std::string title;
    std::string body;
};
