/*
 * Packs a saved game's ".kvg" file into a ".bz2" beside it and unpacks it again, calling bzip2
 * through function pointers that all instances share. Load must succeed first: it fills the
 * pointers through the current lookup, and CompressFile and DecompressFile return false on an
 * instance that has not loaded. Both turn the given name into a path in the save folder with
 * SaveGamePath, and an empty result ends the call before any file is touched.
 */
#include "core/Bzip2Library.h"

#include <bzlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "platform/Files.h"

namespace {
using VersionFn = const char* (*)();
using OpenFn = BZFILE* (*)(const char*, const char*);
using DopenFn = BZFILE* (*)(int, const char*);
using ReadFn = int (*)(BZFILE*, void*, int);
using WriteFn = int (*)(BZFILE*, void*, int);
using FlushFn = int (*)(BZFILE*);
using CloseFn = void (*)(BZFILE*);
using ErrorFn = const char* (*)(BZFILE*, int*);

// Shared by every instance, as the library's functions are.
VersionFn pBZ2_bzlibVersion;
OpenFn pBZ2_bzopen;
DopenFn pBZ2_bzdopen;
ReadFn pBZ2_bzread;
WriteFn pBZ2_bzwrite;
FlushFn pBZ2_bzflush;
CloseFn pBZ2_bzclose;
ErrorFn pBZ2_bzerror;

constexpr const char* kLibraryName = "libbz2.dll";
constexpr const char* kSaveFolder = "scenarios\\save games\\";

// Names must match exactly; an unknown one gives null, which makes Load fail. A further entry
// point needs its pointer, a row here and a Find in Load.
void* LinkedEntryPoint(const char* name)
{
    struct Entry { const char* name; void* fn; };
    static const Entry entries[] = {
        {"BZ2_bzlibVersion", reinterpret_cast<void*>(&BZ2_bzlibVersion)},
        {"BZ2_bzopen", reinterpret_cast<void*>(&BZ2_bzopen)},
        {"BZ2_bzdopen", reinterpret_cast<void*>(&BZ2_bzdopen)},
        {"BZ2_bzread", reinterpret_cast<void*>(&BZ2_bzread)},
        {"BZ2_bzwrite", reinterpret_cast<void*>(&BZ2_bzwrite)},
        {"BZ2_bzflush", reinterpret_cast<void*>(&BZ2_bzflush)},
        {"BZ2_bzclose", reinterpret_cast<void*>(&BZ2_bzclose)},
        {"BZ2_bzerror", reinterpret_cast<void*>(&BZ2_bzerror)},
    };
    for (const Entry& e : entries)
        if (std::strcmp(e.name, name) == 0)
            return e.fn;
    return nullptr;
}

CBzip2Library::EntryPointLookup lookup = LinkedEntryPoint;
uint64_t maxDecompressed = CBzip2Library::kDefaultMaxDecompressedSize;

template <typename T>
bool Find(T& target, const char* name)
{
    target = reinterpret_cast<T>(lookup(name));
    return target != nullptr;
}

void CantOpen(const std::string& name)
{
    std::printf("can't open [%s]\n", name.c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "reason: %s\n", std::strerror(errno));
}

// "Creation" of a file we wrote once: its last modification.
bool ModifiedTime(const std::string& realPath, timespec* out)
{
    struct stat st;
    if (realPath.empty() || stat(realPath.c_str(), &st) != 0)
        return false;
    *out = st.st_mtim;
    return true;
}

// Whole seconds decide first, since nanoseconds alone would mislead: packed at 101 s 100 ns is
// newer than plain at 100 s 900 ns. Equal times count as up to date, and a missing file on either
// side does not.
bool UpToDate(const std::string& plainGamePath, const std::string& packedGamePath)
{
    timespec plain, packed;
    if (!ModifiedTime(plat::ResolvePath(plainGamePath.c_str(), false), &plain) ||
        !ModifiedTime(plat::ResolvePath(packedGamePath.c_str(), false), &packed))
        return false;
    if (packed.tv_sec != plain.tv_sec)
        return packed.tv_sec > plain.tv_sec;
    return packed.tv_nsec >= plain.tv_nsec;
}
}  // namespace

CBzip2Library::CBzip2Library() : loaded(0), module(nullptr), level(9) {}

CBzip2Library::~CBzip2Library()
{
    if (loaded) {
        module = nullptr;
        loaded = 0;
    }
}

// Null restores the linked functions. An instance already loaded does not look anything up again,
// but the pointers are shared, so another instance's later Load replaces them for it as well.
void CBzip2Library::SetEntryPointLookup(EntryPointLookup fn) { lookup = fn ? fn : LinkedEntryPoint; }

void CBzip2Library::SetMaxDecompressedSize(uint64_t bytes) { maxDecompressed = bytes; }

std::string CBzip2Library::SaveGamePath(const char* baseName)
{
    if (!baseName)
        return {};
    std::string name = baseName;
    // Both spellings of the folder have 21 characters, so one length serves both. "Scenarios/Save
    // Games/spring" becomes "spring" and returns as "scenarios\save games\spring"; the folder
    // alone is not stripped and fails the separator test below.
    size_t prefix = std::strlen(kSaveFolder);
    if (name.size() > prefix && strncasecmp(name.c_str(), kSaveFolder, prefix) == 0)
        name = name.substr(prefix);
    else if (name.size() > prefix && strncasecmp(name.c_str(), "scenarios/save games/", prefix) == 0)
        name = name.substr(prefix);
    if (name.empty() || name == "." || name == ".." || name.find_first_of("\\/:") != std::string::npos)
        return {};
    // The unsigned type matters: as a signed char, a byte such as 0xE9 would be negative, fall
    // below 32 and get an accented name refused.
    for (unsigned char c : name)
        if (c < 32)
            return {};
    return kSaveFolder + name;
}

bool CBzip2Library::Load()
{
    if (loaded)
        return true;
    // The library is linked in; what is left of loading it is finding every entry point.
    bool all = Find(pBZ2_bzlibVersion, "BZ2_bzlibVersion");
    // Find stands left of && so that it still runs after an earlier name was missing; the other
    // way round, the remaining pointers would be skipped.
    all = Find(pBZ2_bzopen, "BZ2_bzopen") && all;
    all = Find(pBZ2_bzdopen, "BZ2_bzdopen") && all;
    all = Find(pBZ2_bzread, "BZ2_bzread") && all;
    all = Find(pBZ2_bzwrite, "BZ2_bzwrite") && all;
    all = Find(pBZ2_bzflush, "BZ2_bzflush") && all;
    all = Find(pBZ2_bzclose, "BZ2_bzclose") && all;
    all = Find(pBZ2_bzerror, "BZ2_bzerror") && all;
    if (!all) {
        std::fputs("GetProcAddress failed.\n", stderr);
        return false;
    }
    // No real handle: module points at the constant name, so it is non-null while loaded and the
    // destructor has nothing to free.
    module = reinterpret_cast<void*>(const_cast<char*>(kLibraryName));
    loaded = 1;
    return true;
}

bool CBzip2Library::CompressFile(const char* baseName, bool reuse)
{
    if (!loaded)
        return false;
    std::string base = SaveGamePath(baseName);
    if (base.empty()) {
        std::fprintf(stderr, "not a saved-game name: [%s]\n", baseName ? baseName : "");
        return false;
    }
    std::string plainName = base + ".kvg", packedName = base + ".bz2";
    if (reuse) {
        if (UpToDate(plainName, packedName))
            return true;
        plat::RemoveFile(packedName.c_str());
    }
    FILE* plain = plat::OpenFile(plainName.c_str(), "rb");
    if (!plain) {
        CantOpen(plainName);
        return false;
    }
    // Builds "w9" for level 9. The level has to be a single digit, as one character is all it
    // gets.
    char mode[3] = {'w', static_cast<char>('0' + level), 0};
    std::string packedReal = plat::ResolvePath(packedName.c_str(), true);
    BZFILE* stream = packedReal.empty() ? nullptr : pBZ2_bzopen(packedReal.c_str(), mode);
    if (!stream) {
        std::printf("can't bz2openstream\n");
        std::fflush(stdout);
        std::fclose(plain);
        return false;
    }
    char buffer[4096];
    bool ok = true;
    for (;;) {
        size_t n = std::fread(buffer, 1, sizeof buffer, plain);
        // fread gives 0 both at the end and on a read error; ferror tells them apart, so a partly
        // read game is not kept as a finished copy.
        if (n == 0) {
            ok = !std::ferror(plain);
            break;
        }
        int written = pBZ2_bzwrite(stream, buffer, static_cast<int>(n));
        int err = BZ_OK;
        pBZ2_bzerror(stream, &err);
        if (written != static_cast<int>(n) || err != BZ_OK) {
            ok = false;
            break;
        }
    }
    // The loop leaves by break, not return, so that success and failure both pass here and the two
    // files are closed before a failed copy is removed.
    int flushed = pBZ2_bzflush(stream);
    pBZ2_bzclose(stream);
    std::fclose(plain);
    if (!ok || flushed != 0) {
        // A half-written copy must never pass for an up-to-date one.
        plat::RemoveFile(packedName.c_str());
        std::fprintf(stderr, "compressing [%s] failed\n", plainName.c_str());
        return false;
    }
    return true;
}

bool CBzip2Library::DecompressFile(const char* baseName, uint64_t maxBytes)
{
    if (!loaded)
        return false;
    std::string base = SaveGamePath(baseName);
    if (base.empty()) {
        std::fprintf(stderr, "not a saved-game name: [%s]\n", baseName ? baseName : "");
        return false;
    }
    std::string plainName = base + ".kvg", packedName = base + ".bz2", tempName = base + ".kvg.part";
    // The stream first: a missing or unreadable ".bz2" must not truncate the saved game.
    std::string packedReal = plat::ResolvePath(packedName.c_str(), false);
    // Only a bzip2 stream is read: the library takes some other data for an empty stream.
    if (FILE* probe = packedReal.empty() ? nullptr : std::fopen(packedReal.c_str(), "rb")) {
        char magic[3] = {};
        // A file shorter than three bytes is refused here as well. One that cannot be opened skips
        // this test and is reported through the null stream below.
        const bool bzip2 = std::fread(magic, 1, 3, probe) == 3 && std::memcmp(magic, "BZh", 3) == 0;
        std::fclose(probe);
        if (!bzip2) {
            std::fprintf(stderr, "[%s] is no bzip2 stream\n", packedName.c_str());
            return false;
        }
    }
    // A caller can lower the general limit but not raise it: with a limit of 1000, maxBytes 200
    // gives 200, 5000 gives 1000, and 0 means no limit of its own, so 1000.
    const uint64_t cap = maxBytes && maxBytes < maxDecompressed ? maxBytes : maxDecompressed;
    BZFILE* stream = packedReal.empty() ? nullptr : pBZ2_bzopen(packedReal.c_str(), "rb");
    if (!stream) {
        std::printf("can't bz2openstream\n");
        std::fflush(stdout);
        return false;
    }
    // Created only once the packed stream is open, so the refusals above leave no temporary file
    // behind.
    FILE* temp = plat::OpenFile(tempName.c_str(), "wb");
    if (!temp) {
        CantOpen(tempName);
        pBZ2_bzclose(stream);
        return false;
    }
    char buffer[4096];
    uint64_t total = 0;
    bool ok = true;
    for (;;) {
        int n = pBZ2_bzread(stream, buffer, sizeof buffer);
        int err = BZ_OK;
        pBZ2_bzerror(stream, &err);
        // The stream's error report folds its end into BZ_OK; errors are negative.
        if (n < 0 || err < 0) {
            std::fprintf(stderr, "bzip2 error %d in [%s]\n", err, packedName.c_str());
            ok = false;
            break;
        }
        if (n == 0)
            break;  // a whole stream has been read: truncated data fails above
        total += static_cast<uint64_t>(n);
        // Tested before the write, so the temporary file never grows past the cap; exactly cap
        // bytes still pass. With a cap of 10000, full reads bring total to 4096, 8192 and 12288,
        // and the third is refused unwritten.
        if (total > cap) {
            std::fprintf(stderr, "[%s] unpacks to more than %llu bytes\n", packedName.c_str(),
                         static_cast<unsigned long long>(cap));
            ok = false;
            break;
        }
        if (std::fwrite(buffer, 1, static_cast<size_t>(n), temp) != static_cast<size_t>(n)) {
            ok = false;
            break;
        }
    }
    pBZ2_bzclose(stream);
    // Buffered data may reach the disk only at this close, so a full disk can first show here;
    // ignoring the result could let a cut file replace the saved game.
    if (std::fclose(temp) != 0)
        ok = false;
    if (!ok) {
        plat::RemoveFile(tempName.c_str());
        return false;
    }
    // The saved game itself is first touched here, after the whole stream was unpacked and the
    // temporary file closed; a failure before this leaves it as it was.
    if (!plat::RenameFile(tempName.c_str(), plainName.c_str())) {
        CantOpen(plainName);
        plat::RemoveFile(tempName.c_str());
        return false;
    }
    // Removed last, because until the rename has succeeded this is the copy from which unpacking
    // can be tried again.
    plat::RemoveFile(packedName.c_str());
    return true;
}
