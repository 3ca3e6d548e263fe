#include "platform/HeadlessBackend.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Display.h"
#include "platform/Input.h"

namespace plat {

HeadlessSettings& Headless()
{
    static HeadlessSettings settings;
    return settings;
}

namespace {
class HeadlessBackend : public IBackend {
public:
    HeadlessBackend()
    {
        if (const char* frames = std::getenv("QV_HEADLESS_FRAMES"))
            Headless().frameLimit = std::strtoull(frames, nullptr, 10);
        if (const char* file = std::getenv("QV_HEADLESS_FRAME_FILE"))
            Headless().frameFile = file;
    }

    BackendKind Kind() const override { return BackendKind::Headless; }

    bool CreateWindow(const WindowDesc&, const std::string&) override
    {
        if (Headless().failWindow)
            return false;
        closeSent_ = false;
        return true;
    }

    void DestroyWindow() override {}
    void ShowSystemCursor(bool) override {}

    void PumpEvents(InputTranslator& input) override
    {
        uint64_t limit = Headless().frameLimit;
        if (limit && !closeSent_ && PresentedFrameCount() >= limit) {
            closeSent_ = true;
            RawEvent close;
            close.kind = RawKind::Close;
            input.Feed(close);
        }
    }

    void GetClientOrigin(int* x, int* y) override { *x = *y = 0; }

    void GetDesktopSize(int* width, int* height) override
    {
        *width = Headless().desktopWidth;
        *height = Headless().desktopHeight;
    }

    bool SetDisplayMode(int, int, bool) override { return !Headless().failDisplayMode; }

    bool Present(const Surface&) override { return true; }
    PixelFormat DisplayFormat() const override { return Headless().format; }

    void ReleaseDisplay() override
    {
        if (!Headless().frameFile.empty() && LastPresentedFrame()) {
            if (SaveLastFrame(Headless().frameFile.c_str()))
                std::fprintf(stderr, "last frame written to %s\n", Headless().frameFile.c_str());
            else
                std::fprintf(stderr, "could not write the last frame to %s\n", Headless().frameFile.c_str());
        }
    }

    int ShowDialog(const char*, const char*, const char* const*, int, bool) override { return -1; }

private:
    bool closeSent_ = false;
};
}  // namespace

std::unique_ptr<IBackend> CreateHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace plat
