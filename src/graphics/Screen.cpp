#include "graphics/Screen.h"

#include <cstring>

#include "core/Log.h"
#include "engine/MainWindow.h"
#include "engine/StartupSettings.h"

CScreen* Screen = nullptr;
plat::Rect CScreen::windowRect;
bool CScreen::displayReady = false;
plat::Surface* CScreen::backBuffer = nullptr;

CScreen::CScreen(bool noDisplay) { displayReady = !noDisplay; }

CScreen::~CScreen() = default;

bool CScreen::SetVideoMode(int32_t width, int32_t height, int32_t bits, bool windowed)
{
    if (!displayReady) {
        LogDebug("DD Is not initialized properly.\n");
        return false;
    }
    LogDebug("Setting Mode.\n");
    if (!plat::SetDisplayMode(width, height, bits, !windowed))
        return false;
    // Earlier back buffers stay alive: what was drawn into them keeps its target.
    backBuffer = new plat::Surface(width, height);
    windowRect = plat::Rect{0, 0, width, height};
    LogDebug("Mode Set.\n");
    return true;
}

void CScreen::Release()
{
    plat::ReleaseDisplay();
    delete backBuffer;
    backBuffer = nullptr;
    displayReady = false;
}

void CScreen::SetWindowRect(const plat::Rect& rect) { windowRect = rect; }

void PresentFrame()
{
    if (!AppActive || !CScreen::backBuffer)
        return;
    plat::Surface* primary = plat::PrimarySurface();
    if (!primary)
        return;
    int32_t w = CScreen::backBuffer->Width(), h = CScreen::backBuffer->Height();
    plat::Rect window;
    if (WindowedMode && plat::GetWindowRect(&window)) {
        int32_t left = window.left + 4, top = window.top + plat::CaptionHeight() + plat::FixedFrameHeight();
        CScreen::windowRect = plat::Rect{left, top, left + w, top + h};
    } else {
        CScreen::windowRect = plat::Rect{0, 0, w, h};
    }
    // The primary surface is the window's client area, so the picture always lands at its origin.
    plat::BlitFast(*primary, 0, 0, *CScreen::backBuffer, plat::Rect{0, 0, w, h}, false);
    plat::PresentPrimary();
}

int32_t GetScreenWidth() { return CScreen::backBuffer ? CScreen::backBuffer->Width() : 0; }
int32_t GetScreenHeight() { return CScreen::backBuffer ? CScreen::backBuffer->Height() : 0; }
