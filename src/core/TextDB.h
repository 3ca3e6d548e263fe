// The localised text database: every text the player sees, looked up by a tag.
#pragma once
#include <cstdint>

#include "core/NameTree.h"

inline constexpr int kTextTagSize = 256;      // 255 characters and the terminator
inline constexpr int kTextFieldSize = 8192;   // 8191 characters and the terminator
inline constexpr int kTextLanguageCount = 10;

/** Placeholder counts of one text, by the loader's own rules. */
struct CPlaceholderCounts {
    int32_t total = 0;
    int32_t strings = 0;
    int32_t decimals = 0;
    int32_t floats = 0;
    int32_t chars = 0;
    int32_t brokenFloats = 0;
    int32_t brokenCodes = 0;
};
CPlaceholderCounts CountPlaceholders(const char* text);

/** Tags to heap texts owned by the database; a later row with the same tag replaces the text. */
class CTextDB : public CNameTree<char> {
public:
    CTextDB() = default;
    ~CTextDB() override;

    /** The text of the tag, or "UNKNOWN STRING WANTED\n". */
    const char* GetText(const char* tag);
    /** The text of the tag, or the fallback when no file gives the tag a text. */
    const char* TextOr(const char* tag, const char* fallback);
    /** Empties the database and loads the column of the language (0..9) from every text file. */
    bool LoadAll(int32_t language);
    void LoadTextFile(const char* path, int32_t language);

    void FreeValue(char* value) override { delete[] value; }

    int32_t possibleErrors = 0;
};

extern CTextDB TextDB;
