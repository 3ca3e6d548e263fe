// The game's one window and its message queue, shaped after the desktop's message model:
// messages are posted, peeked, translated and dispatched to the window procedure.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

// Message numbers as the window procedure knows them.
enum : uint32_t {
    kMsgDestroy = 2,
    kMsgClose = 16,
    kMsgQuit = 18,
    kMsgEraseBackground = 20,
    kMsgActivateApp = 28,
    kMsgKeyDown = 256,
    kMsgKeyUp = 257,
    kMsgChar = 258,
    kMsgSysKeyDown = 260,
    kMsgSysKeyUp = 261,
    kMsgMouseMove = 512,
    kMsgLButtonDown = 513,
    kMsgLButtonUp = 514,
    kMsgLButtonDoubleClick = 515,
    kMsgRButtonDown = 516,
    kMsgRButtonUp = 517,
    kMsgRButtonDoubleClick = 518,
    kMsgMouseWheel = 522,
    kMsgMoving = 534,
};

struct Message {
    uint32_t id = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

using WindowProc = intptr_t (*)(uint32_t message, uintptr_t wParam, intptr_t lParam);

struct WindowDesc {
    const char* title = "";  // CP-1252; converted for the desktop
    int width = 0;           // client area in a window; ignored in full screen
    int height = 0;
    bool fullScreen = false;
    WindowProc proc = nullptr;
};

/** Creates the window (full screen: the desktop's size). False when none could be made. */
bool CreateMainWindow(const WindowDesc& desc);
/** Sends kMsgDestroy to the procedure, then closes the window. Does nothing without a window. */
void DestroyMainWindow();
bool MainWindowExists();
/** The desktop's own mouse cursor over the window (full screen draws the game's cursor instead). */
void ShowSystemCursor(bool show);
/** Closes the window without any message (end of process, tests). */
void CloseMainWindowSilently();

/** Peek flags. kPeekSmallPump: a pump that holds up the main loop (file closes, video) never
 *  takes quit, close or destroy messages: they stay queued until the main loop takes them. */
enum : unsigned { kPeekRemove = 1, kPeekSmallPump = 2 };

/** Collects the back end's pending input, then looks at the head of the queue. */
bool PeekMessage(Message* out, unsigned flags);
/** Key downs of Tab, Escape, Return and Backspace also post their character, as typed text does. */
void TranslateMessage(const Message& message);
/** Calls the window procedure; the quit message is never dispatched. */
intptr_t DispatchMessage(const Message& message);
/** The desktop's default handling: a close request destroys the window. */
intptr_t DefWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

void PostMessage(uint32_t id, uintptr_t wParam, intptr_t lParam);
/** The quit message comes out once no other message waits, and stays until the main loop takes it. */
void PostQuitMessage(int exitCode);
/** Drops every queued message and the quit request (tests, and a second window in one process). */
void ClearMessageQueue();
size_t QueuedMessageCount();

/**
 * The window's outer rectangle on the desktop. Our windows have no frame of their own: the client
 * area starts 4 pixels right of the left edge and CaptionHeight() + FixedFrameHeight() below the top,
 * which is where the display code expects it; both metrics are 0.
 */
bool GetWindowRect(Rect* out);
int CaptionHeight();
int FixedFrameHeight();
/** The desktop's size (full-screen windows take it). */
void GetDesktopSize(int* width, int* height);


}  // namespace plat
