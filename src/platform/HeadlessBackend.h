// The back end without a desktop: a window that exists only in memory, no input but what tests
// feed, and a display that keeps the last presented frame.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/Display.h"

namespace plat {

struct HeadlessSettings {
    bool failWindow = false;       // CreateWindow fails (tests of the start-up failure paths)
    bool failDisplayMode = false;  // SetDisplayMode fails
    int desktopWidth = 1024, desktopHeight = 768;
    /** The display's pixel format: 5-6-5 unless a test asks for 5-5-5 or an unknown one. */
    PixelFormat format{};
    /** After this many presented frames a close request is queued, as if the player closed the
     *  window (QV_HEADLESS_FRAMES); 0 for none. */
    uint64_t frameLimit = 0;
    /** Written with the last presented frame when the display is released (QV_HEADLESS_FRAME_FILE). */
    std::string frameFile;
};

/** The headless back end's settings; read from the environment when the back end is created. */
HeadlessSettings& Headless();

std::unique_ptr<IBackend> CreateHeadlessBackend();

}  // namespace plat
