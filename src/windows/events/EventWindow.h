// The window of an offered event: a sheet of paper 400 wide with the event's picture, title,
// description, an effect line and one button per available action (and cancel for a decision).
#pragma once
#include <cstddef>
#include <cstdint>

#include "ui/PopupWindow.h"

class CScriptedEvent;

class CEventWindow : public CEventPopup {
public:
    /** For the local player's country; a single-player game pauses while it is open. */
    explicit CEventWindow(CScriptedEvent* event);
    ~CEventWindow() override;
    CEventWindow(const CEventWindow&) = delete;
    CEventWindow& operator=(const CEventWindow&) = delete;

    int32_t HandleEvent(CKVEvent* event) override;
    void Relayout() override { Build(); }
    int32_t OnButton(int32_t id) override { return OnChoice(id); }
    bool IsButtonDisabled(int32_t id) override { return IsChoiceDisabled(id); }
    const char* GetButtonTooltip(int32_t id) override { return GetChoiceText(id); }

    /** Lays the window out once, right after it was made. */
    void Build();
    /** Posts the answer of the button (nothing for cancel, id -1); 1: the window goes. */
    int32_t OnChoice(int32_t id);
    bool IsChoiceDisabled(int32_t id) { return (void)id, false; }
    /** The descriptions of the action's applicable commands, a line each, in one buffer shared by
     *  every event window; "EE_NO_EFFECT" when none applies. */
    const char* GetChoiceText(int32_t id);

    static constexpr int32_t kWidth = 400;
    static constexpr size_t kTooltipSize = 16384;
    /** The paper picture's height for the height the window needs. */
    static int32_t PaperHeight(int32_t needed);
    /** "gfx\events_pics\<name>.bmp" for a plain name (letters, digits, '_', '-', ' '); else empty. */
    static void PictureFile(const char* name, char* out, size_t size);

    CScriptedEvent* event = nullptr;
    uint8_t requested_pause = 0;
    /** Where the layout put the event picture and the paper (window coordinates). */
    int32_t picture_x = 0, picture_y = 0, picture_width = 0, picture_height = 0;
    int32_t paper_height = 0;
};

/** Makes and lays out the window for the event; false when there is no window manager to show it. */
bool OpenEventWindow(CScriptedEvent* event);
