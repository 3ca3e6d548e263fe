// The SDL2 back end: a desktop window, its input, and a streaming texture that shows the frames.
#pragma once
#include "platform/Backend.h"

namespace plat {
IBackend* CreateSdlBackend();
}
