/*
 * Carries out the platform's window, input, picture and dialog calls through SDL's video
 * subsystem, which is started at the first call that needs it. A window and its renderer are made
 * together by CreateWindow; SetDisplayMode then adds the texture that Present fills and draws.
 * Methods that enter SDL hold an SdlCall, and the destructor reads that count to decide whether it
 * may clean up.
 */
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

#include "platform/Display.h"
#include "platform/Input.h"

namespace plat {
namespace {
// Counts the backend's calls into SDL under way (they may nest).
class SdlCall {
public:
    explicit SdlCall(int& depth) : depth_(depth) { ++depth_; }
    ~SdlCall() { --depth_; }
    SdlCall(const SdlCall&) = delete;
    SdlCall& operator=(const SdlCall&) = delete;

private:
    int& depth_;
};

class SdlBackend : public IBackend {
public:
    ~SdlBackend() override
    {
        // Reached inside one of our SDL calls only when the display was lost there and Xlib ended
        // the program: SDL must not be entered again, its next wait on the display never ends.
        if (insideSdl_ > 0)
            return;
        DestroyWindow();
        if (initialised_)
            SDL_Quit();
    }

    BackendKind Kind() const override { return BackendKind::Sdl; }

    bool CreateWindow(const WindowDesc& desc, const std::string& title) override
    {
        const SdlCall call(insideSdl_);
        // A second window is refused while one is open.
        if (!Init() || window_)
            return false;
        Uint32 flags = SDL_WINDOW_SHOWN;
        int w = desc.width, h = desc.height;
        if (desc.fullScreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            GetDesktopSize(&w, &h);
        }
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, flags);
        if (!window_) {
            std::fprintf(stderr, "SDL: no window: %s\n", SDL_GetError());
            return false;
        }
        // The index -1 takes the first render driver that works. If none does, the window is
        // destroyed again, or the test above would refuse the next attempt.
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) {
            std::fprintf(stderr, "SDL: no renderer: %s\n", SDL_GetError());
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            return false;
        }
        // SDL delivers SDL_TEXTINPUT events only while text input is on.
        SDL_StartTextInput();
        return true;
    }

    void DestroyWindow() override
    {
        const SdlCall call(insideSdl_);
        // Release runs from the inside out: the texture belongs to the renderer, and the renderer
        // to the window. Destroying the renderer frees its textures, so the texture pointer must
        // be gone before that.
        ReleaseDisplay();
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        if (window_) {
            SDL_StopTextInput();
            SDL_DestroyWindow(window_);
        }
        window_ = nullptr;
    }

    void ShowSystemCursor(bool show) override
    {
        const SdlCall call(insideSdl_);
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }

    void PumpEvents(InputTranslator& input) override
    {
        const SdlCall call(insideSdl_);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            RawEvent r;
            r.timeMs = e.common.timestamp;
            switch (e.type) {
            case SDL_QUIT:
                r.kind = RawKind::Close;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    r.kind = RawKind::Close;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    r.kind = RawKind::FocusGained;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    r.kind = RawKind::FocusLost;
                else if (e.window.event == SDL_WINDOWEVENT_MOVED)
                    r.kind = RawKind::Moved;
                else
                    continue;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                r.kind = e.type == SDL_KEYDOWN ? RawKind::KeyDown : RawKind::KeyUp;
                // A scancode names the key's place on the keyboard, whatever the layout; typed
                // characters arrive apart, as text events.
                r.scancode = e.key.keysym.scancode;
                r.repeat = e.key.repeat != 0;
                break;
            case SDL_TEXTINPUT:
                r.kind = RawKind::Text;
                r.text = e.text.text;
                break;
            case SDL_MOUSEMOTION:
                r.kind = RawKind::MouseMove;
                // Once a logical size is set, SDL reports mouse positions in the game's
                // coordinates, not in window pixels.
                r.x = e.motion.x;
                r.y = e.motion.y;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                r.kind = e.type == SDL_MOUSEBUTTONDOWN ? RawKind::ButtonDown : RawKind::ButtonUp;
                r.button = e.button.button;  // 1 left, 2 middle, 3 right, as ours
                r.x = e.button.x;
                r.y = e.button.y;
                break;
            case SDL_MOUSEWHEEL:
                r.kind = RawKind::Wheel;
                // With flipped scrolling SDL reports the opposite sign; turning it back gives one
                // meaning to a positive value.
                r.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                break;
            default:
                // This continues the polling loop, so events without a counterpart never reach
                // Feed.
                continue;
            }
            input.Feed(r);
        }
    }

    void GetClientOrigin(int* x, int* y) override
    {
        const SdlCall call(insideSdl_);
        *x = *y = 0;
        // The desktop full-screen flag includes the plain full-screen bit, so the test catches
        // both kinds. Such a window keeps the origin (0, 0).
        if (window_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP))
            SDL_GetWindowPosition(window_, x, y);
    }

    void GetDesktopSize(int* width, int* height) override
    {
        const SdlCall call(insideSdl_);
        SDL_DisplayMode mode;
        // When SDL cannot start or tell the mode, the caller still gets a usable size from the
        // other branch.
        if (Init() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            *width = mode.w;
            *height = mode.h;
        } else {
            *width = 1024;
            *height = 768;
        }
    }

    bool SetDisplayMode(int width, int height, bool fullScreen) override
    {
        const SdlCall call(insideSdl_);
        if (!renderer_)
            return false;
        // The old texture has the old size. It goes first, so if a later step fails, Present
        // returns false until a mode is set successfully.
        ReleaseDisplay();
        if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            return false;
        // In full screen the window keeps the desktop's size and only the picture is scaled.
        if (!fullScreen)
            SDL_SetWindowSize(window_, width, height);
        // The hint is read when a texture is created, so it has to be set before that call.
        // Nearest sampling keeps scaled pixels sharp.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        // SDL scales this size to the window and keeps its proportions: 640 by 480 on a 1920 by
        // 1080 desktop becomes 1440 by 1080, with bars of 240 pixels left and right.
        if (SDL_RenderSetLogicalSize(renderer_, width, height) != 0)
            return false;
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!texture_) {
            std::fprintf(stderr, "SDL: no texture: %s\n", SDL_GetError());
            return false;
        }
        return true;
    }

    bool Present(const Surface& frame) override
    {
        const SdlCall call(insideSdl_);
        if (!texture_)
            return false;
        // The null rectangle means the whole texture, so the frame must hold at least the width
        // and height given to SetDisplayMode, as 5-6-5 pixels.
        if (SDL_UpdateTexture(texture_, nullptr, frame.Pixels(), frame.Pitch()) != 0)
            return false;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        // Clearing paints the bars black and covers the back buffer, whose contents are undefined
        // after a present.
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        return true;
    }

    void ReleaseDisplay() override
    {
        const SdlCall call(insideSdl_);
        if (texture_)
            SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }

    int ShowDialog(const char* caption, const char* text, const char* const* buttons, int count, bool error) override
    {
        const SdlCall call(insideSdl_);
        if (!Init())
            return -1;
        std::vector<SDL_MessageBoxButtonData> data(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            data[i].flags = 0;
            // The id is the button's index, so the value returned points into the caller's own
            // array.
            data[i].buttonid = i;
            data[i].text = buttons[i];
        }
        SDL_MessageBoxData box = {};
        box.flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        // This may be null; the box then has no parent, which lets dialogs appear before any
        // window exists.
        box.window = window_;
        box.title = caption;
        box.message = text;
        box.numbuttons = count;
        box.buttons = data.data();
        int chosen = -1;
        if (SDL_ShowMessageBox(&box, &chosen) != 0)
            return -1;
        return chosen;
    }

private:
    // The flag is set only on success, so a failed start is tried again at the next call.
    bool Init()
    {
        if (!initialised_) {
            if (SDL_Init(SDL_INIT_VIDEO) != 0) {
                std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
                return false;
            }
            initialised_ = true;
        }
        return true;
    }

    bool initialised_ = false;
    // A count and not a flag, because calls nest: CreateWindow in full screen calls
    // GetDesktopSize, which makes it 2, and the inner return must not bring it to zero.
    int insideSdl_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};
}  // namespace

IBackend* CreateSdlBackend() { return new SdlBackend(); }

}  // namespace plat
