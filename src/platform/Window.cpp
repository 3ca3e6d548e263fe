/*
 * Keeps the state of the single window and a first-in, first-out message queue at file scope.
 * PeekMessage pumps the back end and then hands out the head of the queue; DispatchMessage passes
 * it to the window procedure given at creation. Quit is a flag beside the queue, not an entry in
 * it. No lock guards any of this, so the calls belong on one thread.
 */
#include "platform/Window.h"

#include <deque>

#include "platform/Backend.h"
#include "platform/CodePage.h"
#include "platform/Input.h"

namespace plat {
namespace {
struct WindowState {
    bool exists = false;
    bool destroying = false;
    WindowProc proc = nullptr;
    int width = 0, height = 0;
};
WindowState window;
std::deque<Message> queue;
bool quitPosted = false;
int quitCode = 0;

bool HeldForMainLoop(uint32_t id) { return id == kMsgClose || id == kMsgDestroy || id == kMsgQuit; }
}  // namespace

bool CreateMainWindow(const WindowDesc& desc)
{
    if (window.exists || !desc.proc)
        return false;
    int w = desc.width, h = desc.height;
    if (desc.fullScreen)
        Backend().GetDesktopSize(&w, &h);
    if (!Backend().CreateWindow(desc, Cp1252ToUtf8(desc.title ? desc.title : "")))
        return false;
    // The state is filled in only after the back end succeeded, so a failed attempt still counts
    // as no window.
    window.exists = true;
    window.destroying = false;
    window.proc = desc.proc;
    window.width = w;
    window.height = h;
    Input().Reset();
    return true;
}

void DestroyMainWindow()
{
    if (!window.exists || window.destroying)
        return;
    // Set before the procedure runs, so a handler that calls DestroyMainWindow again returns at
    // once and does not recurse.
    window.destroying = true;
    window.proc(kMsgDestroy, 0, 0);
    CloseMainWindowSilently();
}

void CloseMainWindowSilently()
{
    if (!window.exists)
        return;
    Backend().DestroyWindow();
    window = WindowState{};
}

bool MainWindowExists() { return window.exists; }

void ShowSystemCursor(bool show)
{
    if (window.exists)
        Backend().ShowSystemCursor(show);
}

bool PeekMessage(Message* out, unsigned flags)
{
    if (window.exists)
        Backend().PumpEvents(Input());
    bool smallPump = (flags & kPeekSmallPump) != 0;
    if (!queue.empty()) {
        // A held message at the head blocks the small pump even when others wait behind it, which
        // keeps the order intact.
        if (smallPump && HeldForMainLoop(queue.front().id))
            return false;
        *out = queue.front();
        if (flags & kPeekRemove)
            queue.pop_front();
        return true;
    }
    if (quitPosted && !smallPump) {
        *out = Message{kMsgQuit, static_cast<uintptr_t>(quitCode), 0};
        if (flags & kPeekRemove)
            quitPosted = false;
        return true;
    }
    return false;
}

void TranslateMessage(const Message& message)
{
    if (message.id != kMsgKeyDown)
        return;
    switch (message.wParam) {
    case kVkTab:
    case kVkEscape:
    case kVkReturn:
    case kVkBack:
        // The key code serves as the character code unchanged. The character joins the end of the
        // queue, behind messages already waiting.
        PostMessage(kMsgChar, message.wParam, message.lParam);
        break;
    default:
        break;
    }
}

intptr_t DispatchMessage(const Message& message)
{
    // Without a window there is no procedure, so messages left over from a closed one are dropped
    // here.
    if (message.id == kMsgQuit || !window.proc)
        return 0;
    return window.proc(message.id, message.wParam, message.lParam);
}

intptr_t DefWindowProc(uint32_t message, uintptr_t, intptr_t)
{
    if (message == kMsgClose)
        DestroyMainWindow();
    return 0;
}

void PostMessage(uint32_t id, uintptr_t wParam, intptr_t lParam)
{
    if (id == kMsgQuit) {
        PostQuitMessage(static_cast<int>(wParam));
        return;
    }
    queue.push_back(Message{id, wParam, lParam});
}

void PostQuitMessage(int exitCode)
{
    quitPosted = true;
    quitCode = exitCode;
}

void ClearMessageQueue()
{
    queue.clear();
    quitPosted = false;
    quitCode = 0;
}

size_t QueuedMessageCount() { return queue.size() + (quitPosted ? 1 : 0); }

bool GetWindowRect(Rect* out)
{
    if (!window.exists)
        return false;
    int x = 0, y = 0;
    Backend().GetClientOrigin(&x, &y);
    // A 640 by 480 client area at (100, 50) gives left 96, top 50, right 740 and bottom 530.
    out->left = x - 4;
    out->top = y - CaptionHeight() - FixedFrameHeight();
    out->right = x + window.width;
    out->bottom = y + window.height;
    return true;
}

int CaptionHeight() { return 0; }
int FixedFrameHeight() { return 0; }

void GetDesktopSize(int* width, int* height) { Backend().GetDesktopSize(width, height); }

}  // namespace plat
