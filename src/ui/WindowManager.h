// The root of the game screen's interface: the movable windows, the interface buttons and the
// input listeners, the skin images; draws in three passes of the draw list and offers every input
// event in a fixed order, the world map last.
#pragma once
#include <cstdint>
#include <string>

#include "core/LinkedList.h"
#include "graphics/Drawable.h"
#include "graphics/Screen.h"
#include "graphics/Visual.h"

class CGotoBox;
class CImage;
class CInputListener;
class CKVEvent;
class CUnitMarkers;
class CWindowBase;

class CWindowManager : public CDrawable, public CScreen {
public:
    /** Empty lists, nothing attached, no skin: Start does the rest at start-up. */
    CWindowManager();
    ~CWindowManager() override;

    /** The skin, the three draw-list entries (1000/0, 2200/4, 2500/2), the spans and the cursors. */
    void Start();
    int32_t HandleEvent(CKVEvent* event) override;
    int32_t Draw(int32_t argument) override;
    virtual int32_t HandleInputEvent(CKVEvent* event);

    void LoadCursors();
    void SetCursor(int32_t n);
    void LoadSkin();
    /** The first skin file that exists among the six candidates (the last taken untested). */
    std::string FindSkinFile(CVisual* visual, const char* fileName);
    void DrawTopBar();

    void AddWindow(CWindowBase* window);
    /** Below every other window. */
    void AddWindowFront(CWindowBase* window);
    /** Unlinks without deleting. */
    void RemoveWindow(CWindowBase* window);
    void AddSecondWindow(CDrawable* button);
    void RemoveSecondWindow(CDrawable* button);
    void AddThirdWindow(CInputListener* listener);
    void RemoveThirdWindow(CInputListener* listener);
    /** -1 when no button is there. */
    int32_t GetButtonIdAt(int32_t x, int32_t y);
    const char* GetWindowTooltip1(const CPoint& point);
    const char* GetWindowTooltip2(const CPoint& point);

    /** Set each time the tick-loop event is routed; the first button or row that lights takes it. */
    uint8_t hover_token = 0;
    /** The first is the bottom window. Owned. */
    CVisualContainer windows;
    /** The interface buttons. Owned. */
    CVisualContainer buttons;
    /** Not owned. */
    CLinkedList<CInputListener*> listeners;
    CDrawable* attached = nullptr;
    CGotoBox* go_to_box = nullptr;
    /** The game's one set of unit markers (owned); the game screen makes it. */
    CUnitMarkers* unit_markers = nullptr;
    CVisual* top_bar_plate = nullptr;
    CVisual* top_bar = nullptr;
    CVisual* sidebar_background = nullptr;
    CVisual* fullscreen_background = nullptr;
    int32_t cursor_images[2] = {0, 0};
    uint8_t started = 0;

    /** The game-speed keys on the host (Ctrl and '+' or '-'). */
    void ChangeGameSpeed(int32_t key);
    /** On the host: the speed 0..7 becomes the setting and the clock's, told in the log and to
     *  the other players. */
    void SetGameSpeed(int32_t speed);
    /** The open chat entry takes the event; Enter sends its line and closes it. */
    int32_t OfferChatBox(CKVEvent* event);

private:
    bool ScreenIsTall();
    bool LogShown();
    int8_t tall_ = -1;
};

extern CWindowManager* WindowManager;
