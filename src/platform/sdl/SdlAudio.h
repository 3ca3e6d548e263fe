// SDL's audio device as the mixer's sink: 48 kHz stereo 16-bit, mixed in SDL's callback.
#pragma once
#include "platform/Audio.h"

namespace plat::audio {
std::unique_ptr<Sink> CreateSdlSink();
}
