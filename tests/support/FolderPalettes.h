// Palettes stay registered for the whole test program: one an earlier test asked for in a folder
// without it keeps black colours. A test that draws reads the registered ones again from its own
// folder's files, as a fresh start would.
#pragma once
#include <filesystem>

#include "graphics/Palette.h"

namespace qvtest {

/** Every registered palette whose file the current folder's gfx/palette holds, read again. */
inline void ReloadFolderPalettes()
{
    ForEachPalette(
        [](CPalette* palette, void*) {
            if (std::filesystem::is_regular_file(std::filesystem::path("gfx/palette") / palette->name))
                palette->Load(palette->name);
        },
        nullptr);
}

}  // namespace qvtest
