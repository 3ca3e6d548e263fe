// bzip2 for the saved games sent to network players: the stream functions, checked all at once,
// and whole-file compression of a saved game to its ".bz2" copy and back.
#pragma once
#include <cstdint>
#include <string>

class CBzip2Library {
public:
    /** Looks an entry point up by name; the default answers the linked library's functions. */
    using EntryPointLookup = void* (*)(const char* name);

    /** The decompressed size above which a stream is refused. */
    static constexpr uint64_t kDefaultMaxDecompressedSize = 256ull << 20;

    CBzip2Library();
    virtual ~CBzip2Library();
    CBzip2Library(const CBzip2Library&) = delete;
    CBzip2Library& operator=(const CBzip2Library&) = delete;

    /** Finds all eight entry points; false (and not loaded) when any is missing. */
    bool Load();
    /** Compresses "<name>.kvg" to "<name>.bz2"; with reuse an up-to-date ".bz2" is kept. */
    bool CompressFile(const char* baseName, bool reuse);
    /** Restores "<name>.kvg" from "<name>.bz2" and deletes the ".bz2"; false on any error,
     *  leaving both the ".bz2" and an existing ".kvg" as they were. A stream that does not start
     *  as bzip2 does, or unpacks to more than maxBytes (0: the size cap), fails. */
    bool DecompressFile(const char* baseName, uint64_t maxBytes = 0);

    bool IsLoaded() const { return loaded != 0; }

    /** Seams for tests: the entry-point lookup (null restores the default) and the size cap. */
    static void SetEntryPointLookup(EntryPointLookup lookup);
    static void SetMaxDecompressedSize(uint64_t bytes);

    /**
     * The game path of a saved game's base name: a plain file name, alone or after
     * "scenarios\save games\", becomes "scenarios\save games\<name>"; anything else (folders,
     * "..", an empty name) gives an empty text.
     */
    static std::string SaveGamePath(const char* baseName);

private:
    uint32_t loaded;
    void* module;
    int32_t level;
};
