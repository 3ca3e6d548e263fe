// Binary data files and the settings file's lines, with the mod folder tried first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

/**
 * A thin wrapper over a C-runtime file keeping the path, the size, a position count and a sticky
 * error flag: after any failure every read and write does nothing until TakeError clears it.
 * Failure texts go only into errorText; callers test TakeError and report problems themselves.
 */
class CBinaryFile {
public:
    CBinaryFile(const char* path, const char* mode);
    explicit CBinaryFile(const char* path);  // mode "rb"
    virtual ~CBinaryFile();

    CBinaryFile(const CBinaryFile&) = delete;
    CBinaryFile& operator=(const CBinaryFile&) = delete;

    /** Closes the open file and opens the path with "rb"; returns the new error flag. */
    uint8_t Open(const char* path);
    /** Closes the open file and reads a copy of the bytes as the file of that name; returns the
     *  new error flag. */
    uint8_t OpenBytes(const void* bytes, size_t count, const char* name);

    bool Read(void* buffer, size_t n);
    bool ReadItems(void* buffer, size_t itemSize, size_t count);
    bool Write(const void* buffer, size_t n);
    bool WriteItems(const void* buffer, size_t itemSize, size_t count);

    bool Seek(int32_t offset);          // from the start
    bool SeekRelative(int32_t offset);  // from the current position
    bool SeekFromEnd(int32_t offset);   // relative to the end

    /** The C runtime's current position, or -1. */
    int32_t Tell();

    /** True when the error flag was set; clears it. */
    bool TakeError();

    /**
     * Reads bytes up to and including a zero byte and returns how many were attempted (the
     * terminator, or the failed byte, counted). At most bufferSize - 1 bytes are stored and the text
     * is always terminated; the rest of a longer text is read and dropped, so the file stays at the
     * next text. A null buffer (or bufferSize 0) skips the text.
     */
    int32_t ReadString(char* buffer, size_t bufferSize);

    /** As ReadString, ending at a line feed (stored as the terminator) or a zero byte; a CR before
     * the line feed stays in the text. */
    int32_t ReadLine(char* buffer, size_t bufferSize);

    /** A new heap copy (free with delete[]) of the path field, or null when it is empty. */
    char* GetPathCopy() const;

    int32_t position = 0;  // moved by every successful read, write and seek
    char path[100] = {};   // the path actually opened (the mod form or the plain path)
    FILE* file = nullptr;
    char errorText[200] = {};
    int32_t size = 0;   // measured when opened; -1 when measuring failed
    uint8_t error = 1;  // set from construction until a file is open, and after any failure

private:
    void OpenWith(const char* path, const char* mode);
    std::string bytes_;  // what a file opened from memory reads
    void SetError(const char* format);
    int32_t ReadUntil(char* buffer, size_t bufferSize, char end);
};

/** Whether a data file can be opened with "rb", in the mod folder first. */
bool FileExists(const char* path);
/** A data file opened in the mod folder first, then as it stands; null when neither opens. */
FILE* OpenModFirst(const char* path, const char* mode);

/** The largest file that a path given by another file may name. */
inline constexpr int64_t kGivenFileMaxBytes = int64_t(256) << 20;

/**
 * Whether a path that a file gives (an `include`, say) may be read: relative to the game folder
 * (and so to the mod folder), without a ".." component, and naming a regular file of at most
 * maxBytes in the mod folder and in the game folder wherever it exists. A path that names nothing
 * passes: opening it reports it. On refusal `why` says why.
 */
bool CheckGivenPath(const char* path, int64_t maxBytes, std::string* why);

/**
 * Writes a data file so that a failure never costs the earlier one: `write` fills a temporary file
 * in the target's folder (the mod folder's copy when that folder exists, else the plain path),
 * which replaces the target only when `write` and every write, flush, fsync and close succeeded.
 * On failure the earlier file stays, the temporary one is removed and the reason is put in `error`.
 */
bool SaveFileSafely(const char* path, const std::function<bool(FILE*)>& write, std::string* error = nullptr);
