// Game-path lookup over a case-sensitive file system, and the text-mode reader.
#include "platform/Files.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <linux/openat2.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace plat {
namespace {

struct DirEntry {
    std::string disk;  // the name as stored
    std::string game;  // its CP-1252 form
    bool isFolder = false;
};
using Listing = std::shared_ptr<const std::vector<DirEntry>>;

struct CachedListing {
    timespec mtime{};
    Listing entries;
};

std::mutex gCacheMutex;
std::map<std::pair<dev_t, ino_t>, CachedListing> gCache;

RefusedFileReporter gRefusalReporter = nullptr;

// The lookup batch under way (0: none), and how many batches are open.
std::atomic<uint64_t> gBatchNumber{0};
std::atomic<uint64_t> gLastBatchNumber{0};
std::atomic<int> gBatchDepth{0};

// Whether a record checked against the disk under that batch number may be taken unchecked now.
bool CheckedInThisBatch(uint64_t checked)
{
    const uint64_t batch = gBatchNumber.load();
    return batch != 0 && checked == batch;
}

// The current folder's real path, kept while "." stays the same folder: a start opens thousands of
// files, and finding it anew walks every folder above the game's.
std::string GameFolderRealPath(bool fresh)
{
    static std::mutex mutex;
    static dev_t dev = 0;
    static ino_t ino = 0;
    static std::string real;
    static uint64_t checked = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!fresh && !real.empty() && CheckedInThisBatch(checked))
            return real;
    }
    struct stat st;
    if (::stat(".", &st) != 0)
        return {};
    std::lock_guard<std::mutex> lock(mutex);
    checked = gBatchNumber.load();
    if (fresh || real.empty() || st.st_dev != dev || st.st_ino != ino) {
        char* found = ::realpath(".", nullptr);
        real = found ? found : "";
        std::free(found);
        dev = st.st_dev;
        ino = st.st_ino;
    }
    return real;
}

bool LiesUnder(const std::string& real, const std::string& folder)
{
    const size_t n = folder.size();
    return n > 0 && real.compare(0, n, folder) == 0 && (real[n] == '/' || (n == 1 && folder[0] == '/'));
}

// Whether a real path, links followed, lies under the current folder (the game folder). A folder
// renamed since its path was kept is looked up again before a file is refused.
bool RealPathInsideGameFolder(const std::string& real)
{
    if (real.empty())
        return false;
    return LiesUnder(real, GameFolderRealPath(false)) || LiesUnder(real, GameFolderRealPath(true));
}

bool InsideGameFolder(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    const bool inside = real && RealPathInsideGameFolder(real);
    std::free(real);
    return inside;
}

// The same for a file already open: the system's record of what was opened, so that a link
// changed between the lookup and the open cannot pass.
bool OpenFileInsideGameFolder(int fd, const std::string& path)
{
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char real[PATH_MAX];
    const ssize_t n = ::readlink(link, real, sizeof real - 1);
    if (n <= 0 || real[0] != '/')
        return InsideGameFolder(path);
    return RealPathInsideGameFolder(std::string(real, size_t(n)));
}

// Opens a path relative to the current folder (the game folder) only if it stays beneath it, links
// followed, in one call: `beneath` says the kernel saw to it. Where the kernel cannot (an older one,
// or an absolute link, which it refuses even when it leads back inside) the plain open is made and
// `beneath` stays false, for the caller to check the opened file.
int OpenBeneathGameFolder(const std::string& path, int flags, bool& beneath)
{
    static std::atomic<bool> unsupported{false};
    beneath = false;
    if (!unsupported.load()) {
        open_how how{};
        how.flags = uint64_t(flags);
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
        const long fd = ::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
        if (fd >= 0) {
            beneath = true;
            return int(fd);
        }
        if (errno == ENOSYS || errno == EPERM || errno == EINVAL || errno == E2BIG)
            unsupported = true;
        else if (errno != EXDEV && errno != ELOOP && errno != EAGAIN)
            return -1;
    }
    return ::open(path.c_str(), flags);
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

std::string Join(const std::string& base, const std::string& name)
{
    if (base.empty())
        return name;
    if (base.back() == '/')
        return base + name;
    return base + "/" + name;
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entries of a folder sorted by their CP-1252 bytes. A folder is cached only once its last
// change is old enough that a later change must show as a new modification time.
Listing ListFolder(const std::string& folder)
{
    const std::string dir = folder.empty() ? "." : folder;
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::make_shared<const std::vector<DirEntry>>();
    const std::pair<dev_t, ino_t> key{st.st_dev, st.st_ino};
    {
        std::lock_guard<std::mutex> lock(gCacheMutex);
        auto it = gCache.find(key);
        if (it != gCache.end() && SameTime(it->second.mtime, st.st_mtim))
            return it->second.entries;
    }

    auto entries = std::make_shared<std::vector<DirEntry>>();
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string disk = e->d_name;
            if (disk == "." || disk == "..")
                continue;
            DirEntry entry;
            if (!Utf8ToCp1252(disk, entry.game)) {
                if (IsValidUtf8(disk))
                    continue;  // a character CP-1252 lacks: no game path can name it
                entry.game = disk;  // not UTF-8: taken as CP-1252 bytes
            }
            if (e->d_type == DT_DIR)
                entry.isFolder = true;
            else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN)
                entry.isFolder = IsFolder(Join(dir, disk));
            entry.disk = std::move(disk);
            entries->push_back(std::move(entry));
        }
        ::closedir(d);
    }
    std::sort(entries->begin(), entries->end(), [](const DirEntry& a, const DirEntry& b) {
        return a.game != b.game ? a.game < b.game : a.disk < b.disk;
    });

    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec - st.st_mtim.tv_sec > 2) {
        std::lock_guard<std::mutex> lock(gCacheMutex);
        gCache[key] = CachedListing{st.st_mtim, entries};
    }
    return entries;
}

// The first entry (in byte order) whose name equals `name` ignoring case.
const DirEntry* FindNoCase(const std::vector<DirEntry>& entries, const std::string& name, bool folderOnly)
{
    for (const DirEntry& e : entries)
        if ((!folderOnly || e.isFolder) && Cp1252EqualNoCase(e.game, name))
            return &e;
    return nullptr;
}

bool PlainPart(const std::string& part) { return part != "." && part != ".."; }

std::vector<std::string> SplitGamePath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!part.empty())
                parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    // Windows drops the blanks and dots that end a file name; game paths rely on it
    // ("team_select.bmp ").
    if (!parts.empty() && PlainPart(parts.back())) {
        std::string& last = parts.back();
        size_t end = last.size();
        while (end > 0 && (last[end - 1] == ' ' || last[end - 1] == '.'))
            --end;
        if (end > 0)
            last.resize(end);
    }
    return parts;
}

// A game folder resolved before, with its listing, kept while the folder is the same one and
// unchanged: a lookup in it then costs one stat of the folder, not one of every folder on the way.
// An entry's change renews the folder's modification time; listings younger than that time's
// granularity are never kept (see ListFolder).
struct KnownFolder {
    std::string native;
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{};
    // The lookup batch in which the folder was last found unchanged.
    mutable std::atomic<uint64_t> checked{0};
    Listing entries;
    std::unordered_map<std::string, const DirEntry*> byDisk;    // the stored names
    std::unordered_map<std::string, const DirEntry*> byFolded;  // the first in byte order of each folded name
};
std::unordered_map<std::string, std::shared_ptr<const KnownFolder>> gKnownFolders;  // by game folder path

std::string FoldedName(const std::string& name)
{
    std::string folded = name;
    for (char& c : folded)
        c = static_cast<char>(FoldCp1252(static_cast<unsigned char>(c)));
    return folded;
}

std::string FolderKey(const std::vector<std::string>& parts)
{
    std::string key;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (i)
            key += '\\';
        key += parts[i];
    }
    return key;
}

// Keeps a folder a lookup walked to, once its listing is old enough to be kept.
void RememberFolder(const std::string& key, const std::string& native)
{
    struct stat st;
    if (::stat(native.empty() ? "." : native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec - st.st_mtim.tv_sec <= 2)
        return;
    auto known = std::make_shared<KnownFolder>();
    known->native = native;
    known->dev = st.st_dev;
    known->ino = st.st_ino;
    known->mtime = st.st_mtim;
    known->checked = gBatchNumber.load();
    known->entries = ListFolder(native);
    for (const DirEntry& e : *known->entries) {
        known->byDisk.emplace(e.disk, &e);
        known->byFolded.emplace(FoldedName(e.game), &e);  // sorted: the first one stays
    }
    std::lock_guard<std::mutex> lock(gCacheMutex);
    gKnownFolders[key] = std::move(known);
}

// The lookup of a path's last part in its known folder: false when the folder is not known or
// changed, and the walk must be made.
bool ResolveInKnownFolder(const std::vector<std::string>& parts, bool forWriting, std::string& out)
{
    for (const std::string& part : parts)
        if (!PlainPart(part))
            return false;
    const std::string key = FolderKey(parts);
    std::shared_ptr<const KnownFolder> known;
    {
        std::lock_guard<std::mutex> lock(gCacheMutex);
        auto it = gKnownFolders.find(key);
        if (it == gKnownFolders.end())
            return false;
        known = it->second;
    }
    if (!CheckedInThisBatch(known->checked.load())) {
        struct stat st;
        if (::stat(known->native.empty() ? "." : known->native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_dev != known->dev || st.st_ino != known->ino || !SameTime(st.st_mtim, known->mtime)) {
            std::lock_guard<std::mutex> lock(gCacheMutex);
            auto it = gKnownFolders.find(key);
            if (it != gKnownFolders.end() && it->second == known)
                gKnownFolders.erase(it);
            return false;
        }
        known->checked = gBatchNumber.load();
    }
    const std::string exact = Cp1252ToUtf8(parts.back());
    if (known->byDisk.count(exact)) {
        out = Join(known->native, exact);
        return true;
    }
    auto folded = known->byFolded.find(FoldedName(parts.back()));
    if (folded != known->byFolded.end())
        out = Join(known->native, folded->second->disk);
    else
        out = forWriting ? Join(known->native, exact) : std::string();
    return true;
}

// Resolves a game path to a native one; empty when it cannot (for reading: when nothing exists).
std::string Resolve(const char* gamePath, bool forWriting)
{
    if (!gamePath || !*gamePath)
        return {};
    if (gamePath[0] == '/') {
        std::string native = gamePath;
        return (forWriting || Exists(native)) ? native : std::string();
    }
    const std::vector<std::string> parts = SplitGamePath(gamePath);
    if (parts.empty())
        return {};
    std::string known;
    if (ResolveInKnownFolder(parts, forWriting, known))
        return known;

    std::string base;
    bool missing = false;  // a folder on the way does not exist: keep the given spelling
    bool plain = true;     // no "." or ".." so far
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const bool last = i + 1 == parts.size();
        if (last && plain && !missing && PlainPart(part))
            RememberFolder(FolderKey(parts), base);
        if (part == "." && !last) {
            plain = false;
            continue;
        }
        if (part == "." || part == "..") {
            plain = false;
            base = Join(base.empty() ? "." : base, part);
            continue;
        }
        const std::string exact = Join(base, Cp1252ToUtf8(part));
        if (missing) {
            base = exact;
            continue;
        }
        if (last ? Exists(exact) : IsFolder(exact)) {
            base = exact;
            continue;
        }
        Listing entries = ListFolder(base);
        if (const DirEntry* e = FindNoCase(*entries, part, !last)) {
            base = Join(base, e->disk);
            continue;
        }
        if (!forWriting)
            return {};
        missing = true;
        base = exact;
    }
    return base;
}

// Text-mode reading: CR LF arrives as LF; a lone CR stays. Positions count delivered bytes.
struct TextReader {
    FILE* raw = nullptr;
    off64_t pos = 0;
    int pending = -1;  // a byte read ahead after a CR
};

ssize_t TextRead(void* cookie, char* buf, size_t size)
{
    auto* t = static_cast<TextReader*>(cookie);
    size_t out = 0;
    while (out < size) {
        if (t->pending >= 0) {
            int ch = t->pending;
            t->pending = -1;
            if (ch == '\r') {
                const int next = getc_unlocked(t->raw);
                if (next == '\n')
                    ch = '\n';
                else if (next != EOF)
                    t->pending = next;
            }
            buf[out++] = static_cast<char>(ch);
            continue;
        }
        // The raw bytes come a block at a time and shrink in place; only a CR at the block's end
        // needs the byte after it from the file.
        const size_t want = size - out;
        const size_t got = std::fread(buf + out, 1, want, t->raw);
        if (got == 0)
            break;
        // Bytes before the first CR stay where they are.
        const char* r = static_cast<const char*>(std::memchr(buf + out, '\r', got));
        const char* const end = buf + out + got;
        if (!r)
            r = end;
        char* w = buf + (r - buf);
        for (; r != end; ++r) {
            char c = *r;
            if (c == '\r') {
                if (r + 1 != end) {
                    if (r[1] == '\n') {
                        c = '\n';
                        ++r;
                    }
                } else {
                    const int next = getc_unlocked(t->raw);
                    if (next == '\n')
                        c = '\n';
                    else if (next != EOF)
                        t->pending = next;
                }
            }
            *w++ = c;
        }
        out = static_cast<size_t>(w - buf);
        if (got < want && t->pending < 0)
            break;
    }
    if (out == 0 && ferror(t->raw))
        return -1;
    t->pos += static_cast<off64_t>(out);
    return static_cast<ssize_t>(out);
}

// Moves forward by up to `count` delivered bytes; stops at the end.
void TextSkip(TextReader* t, off64_t count)
{
    char scratch[4096];
    while (count > 0) {
        size_t want = count < static_cast<off64_t>(sizeof scratch) ? static_cast<size_t>(count) : sizeof scratch;
        ssize_t got = TextRead(t, scratch, want);
        if (got <= 0)
            return;
        count -= got;
    }
}

bool TextRewind(TextReader* t)
{
    if (std::fseek(t->raw, 0, SEEK_SET) != 0)
        return false;
    std::clearerr(t->raw);
    t->pos = 0;
    t->pending = -1;
    return true;
}

int TextSeek(void* cookie, off64_t* offset, int whence)
{
    auto* t = static_cast<TextReader*>(cookie);
    off64_t target;
    if (whence == SEEK_SET) {
        target = *offset;
    } else if (whence == SEEK_CUR) {
        target = t->pos + *offset;
    } else if (whence == SEEK_END) {
        TextSkip(t, INT64_MAX);
        target = t->pos + *offset;
    } else {
        errno = EINVAL;
        return -1;
    }
    if (target < 0) {
        errno = EINVAL;
        return -1;
    }
    if (target < t->pos && !TextRewind(t))
        return -1;
    TextSkip(t, target - t->pos);
    *offset = t->pos;
    return 0;
}

int TextClose(void* cookie)
{
    auto* t = static_cast<TextReader*>(cookie);
    int rc = std::fclose(t->raw);
    delete t;
    return rc;
}

FILE* OpenTextReader(FILE* raw)
{
    auto* t = new TextReader;
    t->raw = raw;
    cookie_io_functions_t io{};
    io.read = TextRead;
    io.seek = TextSeek;
    io.close = TextClose;
    FILE* f = ::fopencookie(t, "r", io);
    if (!f) {
        std::fclose(raw);
        delete t;
    }
    return f;
}

// Bytes that writes of a replacing file may still put out; negative: no limit (the test hook).
std::atomic<int64_t> gWriteBudget{-1};

// Writes everything or fails; a short write of the disk is retried, a refused one reported.
// A failure returns 0 with errno set, never -1: the C library adds a negative count to what it
// still has to write and then copies past the caller's buffer.
ssize_t ReplacingWrite(void* cookie, const char* buf, size_t size)
{
    const int fd = *static_cast<int*>(cookie);
    size_t done = 0;
    while (done < size) {
        size_t want = size - done;
        const int64_t budget = gWriteBudget.load();
        if (budget >= 0) {
            if (budget == 0) {
                errno = ENOSPC;
                return 0;
            }
            if (static_cast<uint64_t>(budget) < want)
                want = static_cast<size_t>(budget);
        }
        const ssize_t n = ::write(fd, buf + done, want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        if (n == 0) {
            errno = EIO;
            return 0;
        }
        if (budget >= 0)
            gWriteBudget.fetch_sub(n);
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(size);
}

// The descriptor stays open: Commit syncs it before closing it itself.
int ReplacingClose(void*) { return 0; }

std::string FolderOf(const std::string& path)
{
    const size_t cut = path.find_last_of('/');
    if (cut == std::string::npos)
        return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

}  // namespace

namespace {
// ".NAME.XXXXXX" files beside the target that a save killed before its end left: a save in
// progress holds a lock on its own, so one that can be locked has no writer any more.
int RemoveUnfinishedSaves(const std::string& folder, const std::string& name)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return 0;
    const std::string prefix = "." + name + ".";
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string found = entry->d_name;
        if (found.size() != prefix.size() + 6 || found.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string path = folder + found;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(path.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}
}  // namespace

ReplacingFile::ReplacingFile(const char* gamePath)
{
    // A file-size limit must fail the write (EFBIG) like a full disk, not kill the game mid-save.
    static std::once_flag ignoreSizeSignal;
    std::call_once(ignoreSizeSignal, [] { std::signal(SIGXFSZ, SIG_IGN); });
    target_ = Resolve(gamePath, true);
    if (target_.empty()) {
        Fail("no file name", ENOENT);
        return;
    }
    struct stat st;
    const bool existed = ::stat(target_.c_str(), &st) == 0;
    if (existed && !S_ISREG(st.st_mode)) {
        Fail("not a regular file", S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return;
    }
    const size_t cut = target_.find_last_of('/');
    const std::string name = cut == std::string::npos ? target_ : target_.substr(cut + 1);
    const std::string folder = cut == std::string::npos ? std::string() : target_.substr(0, cut + 1);
    removedLeftovers_ = RemoveUnfinishedSaves(folder, name);
    temp_ = folder + "." + name + ".XXXXXX";
    std::vector<char> pattern(temp_.begin(), temp_.end());
    pattern.push_back('\0');
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) {
        temp_.clear();
        Fail("cannot create a temporary file", errno);
        return;
    }
    temp_ = pattern.data();
    // Held until the file is closed, also when the process is killed: see RemoveUnfinishedSaves.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    // The saved file keeps the earlier one's permissions, or gets the usual ones for a new file.
    mode_t mode;
    if (existed) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd_, mode);
    cookie_io_functions_t io{};
    io.write = ReplacingWrite;
    io.close = ReplacingClose;
    stream_ = ::fopencookie(&fd_, "w", io);
    if (!stream_) {
        Fail("cannot open a stream", errno);
        Abandon();
        return;
    }
    std::setvbuf(stream_, nullptr, _IOFBF, 1 << 16);
    InvalidateLookupCache();
}

ReplacingFile::~ReplacingFile() { Abandon(); }

void ReplacingFile::Fail(const char* what, int err)
{
    if (!error_.empty())
        return;
    error_ = std::string(what) + " (" + std::strerror(err) + ")";
}

bool ReplacingFile::Commit()
{
    if (!stream_) {
        Fail("not open", EBADF);
        Abandon();
        return false;
    }
    bool ok = true;
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) {
        Fail("write failed", errno ? errno : EIO);
        ok = false;
    }
    std::fclose(stream_);
    stream_ = nullptr;
    if (ok && ::fsync(fd_) != 0) {
        Fail("fsync failed", errno);
        ok = false;
    }
    if (::close(fd_) != 0 && ok) {
        Fail("close failed", errno);
        ok = false;
    }
    fd_ = -1;
    if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) {
        Fail("rename failed", errno);
        ok = false;
    }
    if (!ok) {
        Abandon();
        return false;
    }
    temp_.clear();
    // The new name must survive a crash as well as the contents.
    const int dir = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    InvalidateLookupCache();
    return true;
}

void ReplacingFile::Abandon()
{
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
        InvalidateLookupCache();
    }
}

void FailWritesAfter(int64_t bytes) { gWriteBudget.store(bytes < 0 ? -1 : bytes); }

FILE* OpenFile(const char* gamePath, const char* mode)
{
    if (!mode || !*mode) {
        errno = EINVAL;
        return nullptr;
    }
    const bool writing = std::strchr(mode, 'w') || std::strchr(mode, 'a');
    const bool update = std::strchr(mode, '+') != nullptr;
    const bool binary = std::strchr(mode, 'b') != nullptr;
    const std::string path = Resolve(gamePath, writing);
    if (path.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    // The C runtime's text marker 't' means nothing here.
    std::string native;
    for (const char* c = mode; *c; ++c)
        if (*c != 't')
            native += *c;
    const bool textRead = mode[0] == 'r' && !update && !binary;
    if (mode[0] == 'r' && !update) {
        // Opened without blocking, so that a pipe without a writer is refused, not waited on.
        const bool gameRelative = gamePath[0] != '/';
        bool beneath = false;
        const int fd = gameRelative ? OpenBeneathGameFolder(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, beneath)
                                    : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        struct stat st;
        const char* refusal = nullptr;
        int why = EACCES;
        if (::fstat(fd, &st) != 0) {
            refusal = "cannot be examined";
        } else if (S_ISDIR(st.st_mode)) {
            refusal = "";  // folders were never files: no report
            why = EISDIR;
        } else if (!S_ISREG(st.st_mode)) {
            refusal = "not a regular file";
        } else if (gameRelative && !beneath && !OpenFileInsideGameFolder(fd, path)) {
            refusal = "a link out of the game folder";
        }
        if (refusal) {
            ::close(fd);
            if (*refusal && gRefusalReporter)
                gRefusalReporter(gamePath, refusal);
            errno = why;
            return nullptr;
        }
        // Not blocking means nothing to a regular file's reads: the flag stays.
        FILE* f = ::fdopen(fd, "rb");
        if (!f) {
            ::close(fd);
            return nullptr;
        }
        return textRead ? OpenTextReader(f) : f;
    }
    FILE* f = std::fopen(path.c_str(), native.c_str());
    if (writing)
        InvalidateLookupCache();
    if (!f)
        return nullptr;
    struct stat st;
    if (::fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f);
        errno = EISDIR;
        return nullptr;
    }
    return f;
}

std::string ResolvePath(const char* gamePath, bool forWriting) { return Resolve(gamePath, forWriting); }

MappedFile::~MappedFile() { Close(); }

bool MappedFile::Open(const char* gamePath, uint64_t expectedSize)
{
    Close();
    if (expectedSize == 0 || expectedSize > uint64_t(SIZE_MAX))
        return false;
    const std::string path = Resolve(gamePath, false);
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    void* at = MAP_FAILED;
    // The size is taken from the open file, so the mapping covers what was checked.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) == expectedSize)
        at = ::mmap(nullptr, size_t(expectedSize), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (at == MAP_FAILED)
        return false;
    data_ = static_cast<const uint8_t*>(at);
    size_ = expectedSize;
    return true;
}

void MappedFile::Close()
{
    if (data_)
        ::munmap(const_cast<uint8_t*>(data_), size_t(size_));
    data_ = nullptr;
    size_ = 0;
}

void SetRefusedFileReporter(RefusedFileReporter reporter) { gRefusalReporter = reporter; }

FileInfo GetFileInfo(const char* gamePath)
{
    FileInfo info;
    const std::string path = Resolve(gamePath, false);
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return info;
    info.exists = true;
    info.regular = S_ISREG(st.st_mode);
    info.size = info.regular ? static_cast<int64_t>(st.st_size) : 0;
    char* real = ::realpath(path.c_str(), nullptr);
    if (real)
        info.realPath = real;
    std::free(real);
    info.insideGameFolder = InsideGameFolder(path);
    return info;
}

bool MatchesPattern(const std::string& pattern, const std::string& name)
{
    size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || FoldCp1252(static_cast<unsigned char>(pattern[p])) ==
                                             FoldCp1252(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<FoundEntry> FindEntries(const char* gamePattern)
{
    std::vector<FoundEntry> found;
    if (!gamePattern || !*gamePattern)
        return found;
    const std::string full = gamePattern;
    const size_t cut = full.find_last_of("\\/");
    std::string pattern = cut == std::string::npos ? full : full.substr(cut + 1);
    if (pattern.empty())
        return found;
    if (pattern == "*.*")
        pattern = "*";  // the runtime's "every name", dot or not
    std::string folder;
    if (cut != std::string::npos) {
        folder = Resolve(full.substr(0, cut + 1).c_str(), false);
        if (folder.empty() || !IsFolder(folder))
            return found;
    }
    Listing entries = ListFolder(folder);
    for (const DirEntry& e : *entries)
        if (MatchesPattern(pattern, e.game))
            found.push_back(FoundEntry{e.game, e.isFolder});
    std::sort(found.begin(), found.end(),
              [](const FoundEntry& a, const FoundEntry& b) { return Cp1252LessNoCase(a.name, b.name); });
    return found;
}

std::vector<std::string> FindFiles(const char* gamePattern)
{
    std::vector<std::string> names;
    for (FoundEntry& e : FindEntries(gamePattern))
        if (!e.isFolder)
            names.push_back(std::move(e.name));
    return names;
}

bool CreateFolder(const char* gamePath)
{
    // Resolved for writing: the folders that exist keep their spelling, the missing ones are made.
    const std::string path = Resolve(gamePath, true);
    if (path.empty())
        return false;
    for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string part = at == std::string::npos ? path : path.substr(0, at);
        if (!part.empty() && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            break;
        if (at == std::string::npos)
            break;
    }
    InvalidateLookupCache();
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFile(const char* gamePath)
{
    const std::string path = Resolve(gamePath, false);
    if (path.empty())
        return false;
    const bool ok = ::unlink(path.c_str()) == 0;
    InvalidateLookupCache();
    return ok;
}

bool RenameFile(const char* fromGamePath, const char* toGamePath)
{
    const std::string from = Resolve(fromGamePath, false);
    const std::string to = Resolve(toGamePath, true);
    if (from.empty() || to.empty())
        return false;
    const bool ok = std::rename(from.c_str(), to.c_str()) == 0;
    InvalidateLookupCache();
    return ok;
}

void InvalidateLookupCache()
{
    std::lock_guard<std::mutex> lock(gCacheMutex);
    gCache.clear();
    gKnownFolders.clear();
    // What was checked before our own change is checked again.
    if (gBatchNumber.load() != 0)
        gBatchNumber = ++gLastBatchNumber;
}

LookupBatch::LookupBatch()
{
    std::lock_guard<std::mutex> lock(gCacheMutex);
    if (gBatchDepth++ == 0)
        gBatchNumber = ++gLastBatchNumber;
}

LookupBatch::~LookupBatch()
{
    std::lock_guard<std::mutex> lock(gCacheMutex);
    if (--gBatchDepth == 0)
        gBatchNumber = 0;
}

uint64_t LookupBatchNumber() { return gBatchNumber.load(); }

}  // namespace plat
