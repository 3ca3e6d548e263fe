/*
 * Opens, reads, writes and replaces data files, trying the mod folder's form of a path before the
 * plain one. The CBinaryFile constructors and Open go through OpenWith, which measures the file
 * and puts it back at its start; OpenBytes serves a copy held in memory instead. Reads and writes
 * then share the error flag, which stops them after a failure. The free functions apply the same
 * mod-first order to plain C files, and SaveFileSafely writes through a temporary file.
 */
#include "core/BinaryFile.h"

#include "core/Log.h"
#include "core/ModFolder.h"
#include "platform/Files.h"
#include "platform/MessagePump.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Puts "%s\\%s" of the mod folder and the path into the buffer; false when it does not fit.
bool PutModForm(char* buffer, size_t size, const char* path)
{
    // snprintf returns the length the whole text needs, so n equal to size already means a cut
    // text: in the 100-byte path field 99 characters fit and 100 do not.
    const int n = std::snprintf(buffer, size, "%s\\%s", ModFolder, path);
    return n >= 0 && static_cast<size_t>(n) < size;
}

bool PutPlain(char* buffer, size_t size, const char* path)
{
    const size_t n = std::strlen(path);
    if (n >= size)
        return false;
    std::memcpy(buffer, path, n + 1);
    return true;
}

}  // namespace

CBinaryFile::CBinaryFile(const char* path, const char* mode) { OpenWith(path, mode); }

CBinaryFile::CBinaryFile(const char* path) { OpenWith(path, "rb"); }

CBinaryFile::~CBinaryFile()
{
    if (file)
        std::fclose(file);
    file = nullptr;
    plat::PumpOneMessage();
}

uint8_t CBinaryFile::Open(const char* newPath)
{
    // A file left open by an earlier failure is closed as well, so no handle leaks.
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    OpenWith(newPath, "rb");
    return error;
}

uint8_t CBinaryFile::OpenBytes(const void* bytes, size_t count, const char* name)
{
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    // The fields are put in the unopened state first, so each early return below reports error 1,
    // position 0 and size 0.
    error = 1;
    position = 0;
    size = 0;
    path[0] = '\0';
    if (!bytes || count == 0 || count > size_t(INT32_MAX) || !name || !PutPlain(path, sizeof path, name)) {
        path[0] = '\0';
        return error;
    }
    // fmemopen reads straight from this string's buffer, so bytes_ must stay unchanged while the
    // file is open. That is why the earlier file is closed above before the new bytes are
    // assigned.
    bytes_.assign(static_cast<const char*>(bytes), count);
    file = ::fmemopen(bytes_.data(), bytes_.size(), "rb");
    if (!file)
        return error;
    error = 0;
    size = static_cast<int32_t>(count);
    return error;
}

void CBinaryFile::SetError(const char* format)
{
    // The format needs exactly one %s, which takes path; a text too long for errorText is cut.
    std::snprintf(errorText, sizeof errorText, format, path);
    error = 1;
}

// Expects file to be null on entry: the plain path is tried only while it is null, so without a
// mod folder a handle left from before would pass for the new file.
void CBinaryFile::OpenWith(const char* newPath, const char* mode)
{
    error = 1;
    position = 0;
    size = 0;
    path[0] = '\0';
    if (!newPath || !mode)
        return;

    // A path that does not fit the field counts as a file that cannot be opened.
    if (ModFolder[0] && PutModForm(path, sizeof path, newPath))
        file = plat::OpenFile(path, mode);
    if (!file) {
        // The plain path replaces the mod form in path even if this open fails too, so path then
        // names the plain file.
        if (!PutPlain(path, sizeof path, newPath)) {
            path[0] = '\0';
            return;
        }
        file = plat::OpenFile(path, mode);
    }
    if (!file)
        return;

    // Cleared before measuring, so that a failure there sets it again and sticks. The file then
    // stays open, but reads refuse until TakeError.
    error = 0;
    if (std::fseek(file, 0, SEEK_END) != 0) {
        SetError(" Error seeking in file %s!\n");
    } else {
        const long end = std::ftell(file);
        // Size and position are 32-bit: a file of 2147483647 bytes is still measured, one byte
        // more is an error.
        if (end < 0 || end > INT32_MAX) {
            SetError("Could not return current file position in file %s!\n");
            size = -1;
        } else {
            size = static_cast<int32_t>(end);
        }
    }
    if (std::fseek(file, 0, SEEK_SET) != 0)
        SetError(" Error seeking in file %s!\n");
    position = 0;
}

bool CBinaryFile::Read(void* buffer, size_t n) { return ReadItems(buffer, 1, n); }

bool CBinaryFile::ReadItems(void* buffer, size_t itemSize, size_t count)
{
    if (error || !file)
        return false;
    // A short read fails as a whole. With 10 bytes left, Read of 16 fills part of the buffer, sets
    // the error and leaves position where it was, although the C file has moved on.
    if (std::fread(buffer, itemSize, count, file) != count) {
        SetError(" Error reading file %s!\n");
        return false;
    }
    position += static_cast<int32_t>(itemSize * count);
    return true;
}

bool CBinaryFile::Write(const void* buffer, size_t n) { return WriteItems(buffer, 1, n); }

bool CBinaryFile::WriteItems(const void* buffer, size_t itemSize, size_t count)
{
    if (error || !file)
        return false;
    if (std::fwrite(buffer, itemSize, count, file) != count) {
        SetError(" Error writing file %s!\n");
        return false;
    }
    position += static_cast<int32_t>(itemSize * count);
    return true;
}

bool CBinaryFile::Seek(int32_t offset)
{
    // Seeks do not test the error flag and a successful one does not clear it, so reading resumes
    // only after TakeError.
    if (!file || std::fseek(file, offset, SEEK_SET) != 0) {
        SetError(" Error seeking in file %s!\n");
        return false;
    }
    position = offset;
    return true;
}

bool CBinaryFile::SeekRelative(int32_t offset)
{
    if (!file || std::fseek(file, offset, SEEK_CUR) != 0) {
        SetError(" Error seeking in file %s!\n");
        return false;
    }
    position += offset;
    return true;
}

bool CBinaryFile::SeekFromEnd(int32_t offset)
{
    if (!file || std::fseek(file, offset, SEEK_END) != 0) {
        SetError(" Error seeking in file %s!\n");
        return false;
    }
    // Counts from the size measured at opening: size 1000 and offset -22 give position 978.
    position = size + offset;
    return true;
}

int32_t CBinaryFile::Tell()
{
    if (error || !file)
        return -1;
    const long at = std::ftell(file);
    if (at < 0 || at > INT32_MAX) {
        SetError("Could not return current file position in file %s!\n");
        return -1;
    }
    return static_cast<int32_t>(at);
}

bool CBinaryFile::TakeError()
{
    const bool was = error != 0;
    error = 0;
    return was;
}

int32_t CBinaryFile::ReadUntil(char* buffer, size_t bufferSize, char end)
{
    const bool store = buffer && bufferSize > 0;
    size_t stored = 0;  // never more than bufferSize - 1
    int32_t count = 0;
    for (;;) {
        ++count;
        char c = 0;
        const bool got = Read(&c, 1);
        // A last line without a line feed ends through the failed read: its text is still
        // delivered, but the error flag is then set and TakeError will report it.
        if (!got || c == end || c == '\0') {
            if (store)
                buffer[stored] = '\0';
            return count;
        }
        // One place is kept for the terminator. "ABC" and its zero byte read into a 3-byte buffer
        // store "AB" and return 4, with the file just past the zero.
        if (store && stored + 1 < bufferSize)
            buffer[stored++] = c;
    }
}

int32_t CBinaryFile::ReadString(char* buffer, size_t bufferSize) { return ReadUntil(buffer, bufferSize, '\0'); }

int32_t CBinaryFile::ReadLine(char* buffer, size_t bufferSize) { return ReadUntil(buffer, bufferSize, '\n'); }

char* CBinaryFile::GetPathCopy() const
{
    if (!path[0])
        return nullptr;
    const size_t n = std::strlen(path);
    char* copy = new char[n + 1];
    std::memcpy(copy, path, n + 1);
    return copy;
}

// Writing modes follow the same order, so the plain file is touched only when the mod form cannot
// be opened.
FILE* OpenModFirst(const char* path, const char* mode)
{
    FILE* f = nullptr;
    if (ModFolder[0])
        f = plat::OpenFile((std::string(ModFolder) + "\\" + path).c_str(), mode);
    if (!f)
        f = plat::OpenFile(path, mode);
    return f;
}

bool FileExists(const char* path)
{
    if (!path)
        return false;
    FILE* f = OpenModFirst(path, "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

bool SaveFileSafely(const char* path, const std::function<bool(FILE*)>& write, std::string* error)
{
    if (!path || !*path) {
        if (error)
            *error = "no file name";
        return false;
    }
    std::string modForm;
    if (ModFolder[0]) {
        modForm.append(ModFolder).append("\\").append(path);
        // The mod folder's copy only when the folder is there, as opening for writing does.
        const size_t cut = modForm.find_last_of("\\/");
        const std::string folder = plat::ResolvePath(modForm.substr(0, cut + 1).c_str(), false);
        struct stat st;
        if (folder.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            modForm.clear();
    }
    plat::ReplacingFile out(modForm.empty() ? path : modForm.c_str());
    if (out.RemovedLeftovers())
        LogDebug("\tINFO : Removed %d unfinished file(s) of %s that an interrupted save left.\n", out.RemovedLeftovers(),
                 path);
    if (!out.Stream()) {
        if (error)
            *error = out.Error();
        return false;
    }
    // Cleared so that a callback returning false for a reason of its own is not reported with an
    // old system error. The value is copied right after the call, before building the text can
    // change it.
    errno = 0;
    if (!write(out.Stream())) {
        const int err = errno;
        if (error)
            *error = err ? std::string("write failed (") + std::strerror(err) + ")" : std::string("write failed");
        return false;  // the temporary file goes with `out`
    }
    if (!out.Commit()) {
        if (error)
            *error = out.Error();
        return false;
    }
    return true;
}

bool CheckGivenPath(const char* path, int64_t maxBytes, std::string* why)
{
    auto refuse = [&](const char* reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!path || !*path)
        return refuse("no file name");
    // The colon test also catches drive forms without a slash, such as "C:units.csv".
    if (path[0] == '/' || path[0] == '\\' || (std::strlen(path) >= 2 && path[1] == ':'))
        return refuse("an absolute path");
    const char* part = path;
    for (const char* c = path;; ++c) {
        if (*c == '/' || *c == '\\' || *c == '\0') {
            // Only a component of exactly two dots is refused: "a/../b" and "a/.." fail, "a/..b"
            // passes. The terminating zero counts as a separator so that the last component is
            // tested too.
            if (c - part == 2 && part[0] == '.' && part[1] == '.')
                return refuse("a path out of the game folder");
            if (!*c)
                break;
            part = c + 1;
        }
    }
    std::vector<std::string> candidates;
    if (ModFolder[0])
        candidates.push_back(std::string(ModFolder) + "\\" + path);
    candidates.emplace_back(path);
    // Both forms are checked, though one will be read: if the mod copy fails to open, OpenModFirst
    // falls back to the plain file.
    for (const std::string& candidate : candidates) {
        const plat::FileInfo info = plat::GetFileInfo(candidate.c_str());
        if (!info.exists)
            continue;
        if (!info.regular)
            return refuse("not a regular file");
        if (!info.insideGameFolder)
            return refuse("a link out of the game folder");
        if (info.size > maxBytes)
            return refuse("too large");
    }
    return true;
}
