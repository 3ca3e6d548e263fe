#include "platform/Window.h"

#include <deque>

#include "platform/Backend.h"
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
        PostMessage(kMsgChar, message.wParam, message.lParam);
        break;
    default:
        break;
    }
}

intptr_t DispatchMessage(const Message& message)
{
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
    out->left = x - 4;
    out->top = y - CaptionHeight() - FixedFrameHeight();
    out->right = x + window.width;
    out->bottom = y + window.height;
    return true;
}

int CaptionHeight() { return 0; }
int FixedFrameHeight() { return 0; }

void GetDesktopSize(int* width, int* height) { Backend().GetDesktopSize(width, height); }

namespace {
// CP-1252 0x80..0x9F; 0 marks the five unassigned bytes.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

std::string Cp1252ToUtf8(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        uint32_t cp = c;
        if (c >= 0x80 && c < 0xA0)
            cp = kHighControls[c - 0x80] ? kHighControls[c - 0x80] : 0xFFFD;
        AppendUtf8(out, cp);
    }
    return out;
}

uint8_t CodePointToCp1252(uint32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<uint8_t>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] && kHighControls[i] == cp)
            return static_cast<uint8_t>(0x80 + i);
    return 0;
}

}  // namespace plat
