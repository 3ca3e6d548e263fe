// Program entry. The application shell replaces this stub.
#include <cstdio>

#include "platform/Backend.h"
#ifdef QV_HAVE_SDL
#include "platform/sdl/SdlBackend.h"
#endif

int main()
{
#ifdef QV_HAVE_SDL
    plat::RegisterSdlBackend(plat::CreateSdlBackend);
#endif
    if (!plat::InitBackend())
        return 2;
    std::puts("Quorvane: the application shell is not built yet.");
    plat::ShutdownBackend();
    return 0;
}
