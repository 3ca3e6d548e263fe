/*
 * Runs the program without a desktop: window calls do nothing or answer from one shared settings
 * object, and the event pump feeds the input script with the count of frames presented so far.
 * Creating the back end copies the environment variables that are set over those settings and
 * loads the script. When the frame limit is reached the pump sends a close request, and releasing
 * the display can write the last frame to a file.
 */
#include "platform/HeadlessBackend.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Display.h"
#include "platform/HeadlessInput.h"
#include "platform/Input.h"

namespace plat {

HeadlessSettings& Headless()
{
    // Built on the first call, so tests can change the settings before a back end exists.
    static HeadlessSettings settings;
    return settings;
}

namespace {
class HeadlessBackend : public IBackend {
public:
    HeadlessBackend()
    {
        // Text that is not a number gives 0, which means no limit.
        if (const char* frames = std::getenv("QV_HEADLESS_FRAMES"))
            Headless().frameLimit = std::strtoull(frames, nullptr, 10);
        if (const char* file = std::getenv("QV_HEADLESS_FRAME_FILE"))
            Headless().frameFile = file;
        if (const char* file = std::getenv("QV_HEADLESS_INPUT"))
            LoadScript(file);
    }

    BackendKind Kind() const override { return BackendKind::Headless; }

    bool CreateWindow(const WindowDesc&, const std::string&) override
    {
        if (Headless().failWindow)
            return false;
        // A window created again can receive its own close request.
        closeSent_ = false;
        return true;
    }

    void DestroyWindow() override {}
    void ShowSystemCursor(bool) override {}

    void PumpEvents(InputTranslator& input) override
    {
        // The script goes first: lines due on the closing frame still run, and Delay() already
        // counts this frame's wait.
        script_.FeedFrame(PresentedFrameCount());
        // The limit counts the script's frames: those its waits held come on top.
        uint64_t limit = Headless().frameLimit;
        // With a limit of 100 and 20 frames held, the close comes at frame 120. While a wait
        // written before the limit holds, the delay grows with the frame count, so the close
        // cannot overtake it.
        if (limit && !closeSent_ && PresentedFrameCount() >= limit + script_.Delay()) {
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
    // A script that cannot be read or has a bad line stops the run: its frames would be wrong.
    void LoadScript(const char* file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        if (in.is_open())
            text << in.rdbuf();
        std::vector<ScriptedInput> lines;
        std::string error;
        // An empty error string means success from here on, so a parser failure without a message
        // gets a text of its own.
        if (!in.is_open())
            error = "cannot be read";
        else if (!ParseInputScript(text.str(), &lines, &error))
            error = error.empty() ? "bad line" : error;
        if (!error.empty()) {
            std::fprintf(stderr, "QV_HEADLESS_INPUT %s: %s\n", file, error.c_str());
            std::exit(2);
        }
        script_.Load(std::move(lines));
    }

    bool closeSent_ = false;
    InputScript script_;
};
}  // namespace

std::unique_ptr<IBackend> CreateHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace plat
