// Program entry: picks the back end, then runs the application with the process's command line.
#include <string>

#include "app/Application.h"
#include "platform/Backend.h"
#include "platform/Process.h"
#ifdef QV_HAVE_SDL
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlBackend.h"
#endif

int main(int argc, char** argv)
{
    plat::RestartWithLargePages(argv);
#ifdef QV_HAVE_SDL
    plat::RegisterSdlBackend(plat::CreateSdlBackend);
    plat::audio::RegisterSdlSink(plat::audio::CreateSdlSink);
#endif
    if (!plat::InitBackend())
        return 2;
    // The game takes its command line as one text, as typed after the program's name.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    int code = WinMain(commandLine.c_str(), 1);
    plat::ShutdownBackend();
    return code;
}
