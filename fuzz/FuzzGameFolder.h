// A copy of the sample world for one fuzzing process to work in, removed when the process ends.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "core/Log.h"

#ifndef QV_DATA_DIR
// This file lies in fuzz/ beside data/.
#define QV_DATA_DIR (std::filesystem::path(__FILE__).parent_path().parent_path() / "data").string()
#endif

namespace qvfuzz {

inline std::string& FolderName()
{
    static std::string name;
    return name;
}

// The copy and its logs go at exit; the job logs of -jobs (fuzz-N.log) stay.
inline void RemoveFolder()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(FolderName(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("fuzz-", 0) != 0 || entry.path().extension() != ".log")
            std::filesystem::remove_all(entry.path(), error);
    }
    std::filesystem::remove(FolderName(), error);  // only when empty
}

/** Makes qv-<tag>-XXXXXX in the temporary folder (TMPDIR, else /tmp), fills it with the game folder
 *  (QV_FUZZ_DATA, else data/) when asked, and makes it the current folder. */
inline void EnterFolder(const char* tag, bool withGame)
{
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    std::string pattern = (temp / (std::string("qv-") + tag + "-XXXXXX")).string();
    if (error || !mkdtemp(pattern.data()))
        std::abort();
    FolderName() = pattern;
    std::atexit(RemoveFolder);
    if (withGame) {
        const char* source = std::getenv("QV_FUZZ_DATA");
        std::filesystem::copy(source ? std::string(source) : std::string(QV_DATA_DIR), pattern,
                              std::filesystem::copy_options::recursive, error);
    }
    if (error || chdir(pattern.c_str()) != 0) {
        std::fprintf(stderr, "cannot set up the folder %s\n", pattern.c_str());
        std::abort();
    }
}

/** Writes the input to a file of the current folder. */
inline bool WriteInput(const char* path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

/** Keeps the debug log small over many runs. */
inline void TrimLogEvery(unsigned runs)
{
    static unsigned count = 0;
    if (++count % runs == 0) {
        detail::ResetLogState();
        std::remove("savedebug.txt");
    }
}

}  // namespace qvfuzz
