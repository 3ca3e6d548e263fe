#include "platform/Backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/HeadlessBackend.h"
#include "platform/Display.h"
#include "platform/Input.h"

namespace plat {
namespace {
BackendFactory sdlFactory = nullptr;
std::unique_ptr<IBackend> backend;
int initResult = -1;  // -1 not yet, 0 failed, 1 ready
}  // namespace

void RegisterSdlBackend(BackendFactory factory) { sdlFactory = factory; }

bool InitBackend()
{
    if (initResult >= 0)
        return initResult == 1;
    const char* name = std::getenv("QV_BACKEND");
    initResult = 0;
    if (!name || !*name || std::strcmp(name, "headless") == 0) {
        backend = CreateHeadlessBackend();
    } else if (std::strcmp(name, "sdl") == 0) {
        if (!sdlFactory) {
            std::fprintf(stderr, "QV_BACKEND=sdl: this build has no SDL back end\n");
            return false;
        }
        backend.reset(sdlFactory());
    } else {
        std::fprintf(stderr, "QV_BACKEND=%s: unknown back end (headless or sdl)\n", name);
        return false;
    }
    initResult = 1;
    return true;
}

IBackend& Backend()
{
    if (!backend)
        backend = CreateHeadlessBackend();
    return *backend;
}

BackendKind ActiveBackend() { return Backend().Kind(); }

InputTranslator& Input()
{
    static InputTranslator translator;
    return translator;
}

void ShutdownBackend()
{
    if (!backend)
        return;
    ReleaseDisplay();
    CloseMainWindowSilently();
}

}  // namespace plat
