// Game paths on this system: Windows paths ('\' or '/', any letter case) resolved to real files.
//
// A game path is CP-1252 text relative to the current folder (the game folder). Each component
// matches a folder entry exactly, else ignoring letter case (ASCII and CP-1252 letters); among
// several such entries the first in byte order wins. Repeated separators count as one. A path
// starting with '/' is a native absolute path and is used as it stands. On disk, names are UTF-8.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

/**
 * Opens a game path with a C-runtime mode ("r", "rb", "w", "wb", "a", ...). For writing, an
 * existing file's spelling (and the existing folders' spellings) is kept and missing folders are
 * not created. Text-mode reads ("r" or "rt") turn CR LF into LF; seeking still works. Folders
 * are never opened; for reading, neither is a device, pipe or socket, nor a game path (not a
 * native one) whose links lead out of the game folder: those are told to the reporter below.
 * Returns null when the file cannot be opened.
 */
FILE* OpenFile(const char* gamePath, const char* mode);

/** Told of each file that OpenFile refuses to read, with why ("not a regular file", ...). */
using RefusedFileReporter = void (*)(const char* gamePath, const char* why);
void SetRefusedFileReporter(RefusedFileReporter reporter);

/** What a game path names, following links. */
struct FileInfo {
    bool exists = false;
    bool regular = false;  // a plain file: not a folder, device, pipe or socket
    int64_t size = 0;
    bool insideGameFolder = false;  // its real path, links followed, lies under the current folder
    std::string realPath;           // absolute, links followed
};
FileInfo GetFileInfo(const char* gamePath);

/** The real path that a game path resolves to (for reading: an existing entry, else empty). */
std::string ResolvePath(const char* gamePath, bool forWriting);

/** One entry of a folder search; the name is CP-1252. */
struct FoundEntry {
    std::string name;
    bool isFolder = false;
};

/**
 * Entries of a folder matching a '*'/'?' pattern such as "gfx\\map\\units\\*.spr" (letter case
 * ignored, "*.*" matches every name), without "." and "..", sorted case-insensitively with ties
 * in byte order: the same order on every machine.
 */
std::vector<FoundEntry> FindEntries(const char* gamePattern);

/** The names of the files (not folders) that FindEntries returns. */
std::vector<std::string> FindFiles(const char* gamePattern);

/** Creates the folder of a game path and the missing folders above it; true when it exists after. */
bool CreateFolder(const char* gamePath);

/** Removes or renames a game path, keeping the lookup cache right. */
bool RemoveFile(const char* gamePath);
bool RenameFile(const char* fromGamePath, const char* toGamePath);

/**
 * A file written under a temporary name in its target's folder and put in place by a rename only
 * when every write, the flush, fsync and close succeeded, so that a failed, full or interrupted
 * save never touches the earlier file. Whatever is not committed is removed.
 */
class ReplacingFile {
public:
    /** Opens a temporary file beside the game path's target for binary writing. */
    explicit ReplacingFile(const char* gamePath);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    /** The stream to write to; null when the temporary file could not be made. */
    FILE* Stream() const { return stream_; }
    /** Flushes, syncs and closes the stream and renames it over the target; false (the earlier
     *  file kept, the temporary one gone) when anything failed. */
    bool Commit();
    /** Closes and removes the temporary file. */
    void Abandon();
    /** What failed, with the system's reason; empty while nothing has. */
    const std::string& Error() const { return error_; }
    /** How many unfinished temporary files of earlier, killed saves of the target were removed. */
    int RemovedLeftovers() const { return removedLeftovers_; }

private:
    void Fail(const char* what, int err);

    int removedLeftovers_ = 0;
    FILE* stream_ = nullptr;
    int fd_ = -1;
    std::string target_;
    std::string temp_;
    std::string error_;
};

/**
 * A game path's file mapped read-only: its pages are read from the disk when first touched, so a
 * large table that is read here and there costs memory only for the parts that are read. Writers
 * of such files replace them (ReplacingFile), so a mapping keeps the bytes it was opened on.
 */
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    /** Maps a plain file of exactly `expectedSize` bytes (more than 0); false, and nothing mapped,
     *  when it cannot be opened, is not a plain file, has another size or cannot be mapped. */
    bool Open(const char* gamePath, uint64_t expectedSize);
    void Close();
    const uint8_t* Data() const { return data_; }
    uint64_t Size() const { return size_; }

private:
    const uint8_t* data_ = nullptr;
    uint64_t size_ = 0;
};

/**
 * Test hook: writes through ReplacingFile fail as a full disk does (ENOSPC) once this many bytes
 * went out since the call; a negative count turns the hook off.
 */
void FailWritesAfter(int64_t bytes);

/** Whether a '*'/'?' pattern matches a CP-1252 name, ignoring letter case. */
bool MatchesPattern(const std::string& pattern, const std::string& name);

/** Forgets every cached folder listing (our own creates, removes and renames call it). */
void InvalidateLookupCache();

/**
 * While one is alive, a folder a lookup found unchanged on the disk once is taken as unchanged
 * until the last one ends: a start looks thousands of names up in a few dozen folders, each of
 * which otherwise costs a look at the folder. Our own writes, creates, removes and renames still
 * count (the folders are looked at again after them); others' changes show after the batch.
 * Batches nest; the outermost one counts.
 */
class LookupBatch {
public:
    LookupBatch();
    ~LookupBatch();
    LookupBatch(const LookupBatch&) = delete;
    LookupBatch& operator=(const LookupBatch&) = delete;
};

/**
 * The batch under way, 0 outside one. It changes with each of our own changes to the files: a
 * record of a file checked under the same non-zero number may be taken as it is.
 */
uint64_t LookupBatchNumber();

}  // namespace plat
