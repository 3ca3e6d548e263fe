// Provisional lookup until the full path layer lands: separators only, no case folding.
#include "platform/Files.h"

#include <cstdio>
#include <filesystem>

namespace plat {
namespace {
std::string Native(const char* gamePath)
{
    std::string p = gamePath ? gamePath : "";
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p;
}
}  // namespace

FILE* OpenFile(const char* gamePath, const char* mode) { return std::fopen(Native(gamePath).c_str(), mode); }

std::string ResolvePath(const char* gamePath, bool forWriting)
{
    std::string p = Native(gamePath);
    if (!forWriting && !std::filesystem::exists(p))
        return {};
    return p;
}

std::vector<std::string> FindFiles(const char*) { return {}; }

bool RemoveFile(const char* gamePath) { return std::remove(Native(gamePath).c_str()) == 0; }

bool RenameFile(const char* from, const char* to)
{
    return std::rename(Native(from).c_str(), Native(to).c_str()) == 0;
}

}  // namespace plat
