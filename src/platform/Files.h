// Game paths on this system: Windows paths ('\' or '/', any letter case) resolved to real files.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

/**
 * Opens a game path with a C-runtime mode ("r", "rb", "w", "wb", "a", ...). Each path component
 * matches exactly, else case-insensitively (first in sorted order); for writing an existing
 * file's spelling is kept and missing folders are not created. Text-mode reads turn CR LF into LF.
 * Returns null when the file cannot be opened.
 */
FILE* OpenFile(const char* gamePath, const char* mode);

/** The real path that a game path resolves to (for reading: an existing file, else empty). */
std::string ResolvePath(const char* gamePath, bool forWriting);

/** Files of a folder matching a '*'/'?' pattern such as "gfx\\map\\units\\*.spr", sorted case-insensitively. */
std::vector<std::string> FindFiles(const char* gamePattern);

/** Removes or renames a game path, keeping the lookup cache right. */
bool RemoveFile(const char* gamePath);
bool RenameFile(const char* fromGamePath, const char* toGamePath);

}  // namespace plat
