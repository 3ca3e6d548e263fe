// The back end behind the window, input and display: chosen once at process start by the
// environment variable QV_BACKEND ("headless", the default, or "sdl").
#pragma once
#include <cstdint>
#include <string>

#include "platform/Display.h"
#include "platform/Window.h"

namespace plat {

class Surface;
class InputTranslator;

enum class BackendKind { Headless, Sdl };

class IBackend {
public:
    virtual ~IBackend() = default;
    virtual BackendKind Kind() const = 0;
    virtual bool CreateWindow(const WindowDesc& desc, const std::string& utf8Title) = 0;
    virtual void DestroyWindow() = 0;
    virtual void ShowSystemCursor(bool show) = 0;
    /** Turns pending desktop events into raw input for the translator (which posts messages). */
    virtual void PumpEvents(InputTranslator& input) = 0;
    /** Client-area origin on the desktop. */
    virtual void GetClientOrigin(int* x, int* y) = 0;
    virtual void GetDesktopSize(int* width, int* height) = 0;
    virtual bool SetDisplayMode(int width, int height, bool fullScreen) = 0;
    virtual bool Present(const Surface& frame) = 0;
    /** The 16-bit layout of the display's pixels. */
    virtual PixelFormat DisplayFormat() const { return PixelFormat{}; }
    virtual void ReleaseDisplay() = 0;
    /** A native dialog; returns the index of the chosen button, or -1 when none could be shown. */
    virtual int ShowDialog(const char* utf8Caption, const char* utf8Text, const char* const* buttons,
                           int buttonCount, bool error) = 0;
};

using BackendFactory = IBackend* (*)();

/** The program registers the SDL back end when it was built with it. */
void RegisterSdlBackend(BackendFactory factory);

/** Reads QV_BACKEND and creates the back end. False (with a line on stderr) for an unknown
 *  name or a back end this build lacks. Later calls return the first result. */
bool InitBackend();
/** The back end in use; the headless one when InitBackend was never called. */
IBackend& Backend();
BackendKind ActiveBackend();
/** Closes the window and the display without messages (end of process, tests). */
void ShutdownBackend();

/** The input translator shared by every back end. */
InputTranslator& Input();

}  // namespace plat
