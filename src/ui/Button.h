// The image button of the whole interface: four frames side by side (normal, highlighted,
// pressed, disabled); lights, presses, repeats, toggles and answers its shortcut. Owners offer it
// events and read its clicked flag and press pulse.
#pragma once
#include <cstdint>

#include "graphics/Visual.h"
#include "ui/InputListener.h"

class CBitmapFont;
class CMapSprite;

class CButton : public CVisual, public CInputListener {
public:
    /** The dummy picture, id 0, shortcut 0. */
    CButton();
    CButton(const char* imageName, int32_t id, int32_t shortcut);
    /** The caption drawn into a private copy of the image, frame 0 in the text colour. */
    CButton(const char* imageName, const char* text, CBitmapFont* font, int32_t id, int32_t shortcut,
            uint16_t textColour);
    /** An own blank image. */
    CButton(int32_t width, int32_t height, int32_t bits);

    int32_t HandleEvent(CKVEvent* event) override;
    int32_t HandleInput(CKVEvent* event) override { return HandleEvent(event); }

    virtual void OnReleased() {}
    virtual void OnPressed() {}
    virtual void Enable();
    virtual void ShowNormal() { SetFrame(0); }
    virtual void ShowPressed() { SetFrame(2); }
    virtual void ShowHighlighted() { SetFrame(1); }
    virtual void ShowDisabled() { SetFrame(3); }

    /** The text in each frame: the colour in frame 0, white in 1 and 2, grey in 3. */
    void RenderCaption(const char* text, CBitmapFont* font, uint16_t colour);
    bool IsDown() const { return state == 1; }
    bool IsUp() const { return state == 0; }
    /** No hook is called. */
    void SetUp();
    void SetDown();
    /** Disables and shows frame 3. */
    void Disable()
    {
        disabled = 1;
        ShowDisabled();
    }

    int32_t state = 0;
    uint8_t disabled = 0;
    /** Compared with key-release codes; -1 none. */
    int32_t shortcut = -1;
    int32_t id = 0;
    uint8_t clicked = 0;
    /** An effect id played at the press and at the click's release; -1 none. */
    int32_t own_sound = -1;
    uint8_t own_sound_played = 0;
    uint8_t press_pulse = 0;
    int32_t next_repeat = 0;
    /** 1 a push button, 0 a toggle button. */
    uint8_t springs_back = 1;
    int32_t repeat_interval = 16;
    uint8_t hovered = 0;

    /** The click of every button. */
    static constexpr int32_t kClickEffect = 25;

private:
    void InitButton();
    bool Over(int32_t px, int32_t py) { return HitTestPixel(px, py); }
};

/** What ties a map unit to the map: its province and its sprite. */
class CMapLocation {
public:
    CMapLocation();
    virtual ~CMapLocation();
    CMapLocation(const CMapLocation&) = delete;
    CMapLocation& operator=(const CMapLocation&) = delete;
    virtual int32_t SetProvinceId(int32_t newId)
    {
        province_id = newId;
        return newId;
    }

    int32_t province_id = 0;
    CMapSprite* sprite = nullptr;
};
