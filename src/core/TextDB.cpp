/*
 * Loads tagged texts from a fixed list of CSV files, keeps the column of one language and hands
 * the texts out by tag. LoadAll empties the tree and runs LoadTextFile over the list; a row's text
 * becomes a heap copy that goes in through Set, and GetText and TextOr read it back with Find.
 * With ValidationSwitch on, placeholders of the ten columns are counted and broken ones reported;
 * with ErrorDialogSwitch on as well, translations are compared with English. Findings are counted
 * in the global TextDB and in ExternalErrorCount.
 */
#include "core/TextDB.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "core/ExcelFile.h"
#include "core/Log.h"
#include "core/TextUtilities.h"
#include "core/ModFolder.h"
#include "platform/Files.h"

CTextDB TextDB;

namespace {

const char kUnknownText[] = "UNKNOWN STRING WANTED\n";
// Stands last in the list below, so its rows win over the other files. LoadTextFile knows it by
// this exact path and logs its replacements as information, not as errors.
const char kModsFile[] = "config\\mods.csv";

// The order decides which file wins for a tag defined twice.
const char* const kTextFiles[] = {
    "config\\quorvane.csv",     "config\\modtext.csv",     "config\\tutorial.csv",
    "config\\zerrimundtext.csv", "config\\Vantreltext.csv", "config\\extra_text.csv",
    "config\\new_text.csv",     "config\\scenario_text.csv", "config\\event_text.csv",
    "config\\models.csv",       "config\\unit_names.csv",  "config\\tech_names.csv",
    nullptr,  // the province names file that start-up chose
    "config\\world_names.csv",  "config\\text.csv",        "config\\messages.csv",
    kModsFile,
};

// Tries the path as given, then below ModFolder if one is set. The file is opened only to see
// whether that works and is closed at once.
bool FilePresent(const char* path)
{
    if (FILE* f = plat::OpenFile(path, "rb")) {
        std::fclose(f);
        return true;
    }
    if (ModFolder[0] == '\0')
        return false;
    char modPath[512];
    // snprintf returns the length it wanted, so a joined path of 512 characters or more counts as
    // absent instead of being opened cut short.
    int n = std::snprintf(modPath, sizeof modPath, "%s\\%s", ModFolder, path);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof modPath)
        return false;
    if (FILE* f = plat::OpenFile(modPath, "r")) {
        std::fclose(f);
        return true;
    }
    return false;
}

// A stored text: each backslash-n pair becomes CR LF (same length, so no bound is crossed).
char* StoredText(const char* field)
{
    size_t n = std::strlen(field);
    char* text = new char[n + 1];
    // Running to i == n copies the terminator too. field[i + 1] is read only after a backslash,
    // which is never the terminator, so the look ahead stays inside the text.
    for (size_t i = 0; i <= n; ++i) {
        if (field[i] == '\\' && field[i + 1] == 'n') {
            text[i] = '\r';
            text[i + 1] = '\n';
            // Steps over the 'n', which would otherwise overwrite the line feed just written.
            ++i;
        } else {
            text[i] = field[i];
        }
    }
    // Allocated with new[] to match the delete[] in CTextDB::FreeValue.
    return text;
}

// Reports once per broken placeholder, so a text with two broken floats raises both error counts
// by two.
void ReportBroken(const CPlaceholderCounts& c, int language, const char* tag, int line, const char* path)
{
    for (int i = 0; i < c.brokenFloats; ++i) {
        ++TextDB.possibleErrors;
        if (ErrorDialogSwitch)
            CriticalError("Broken float definition for language (%d) at tag %s (%d - %s)\n", language, tag, line, path);
        LogDebug("\tERROR : Broken float definition for language (%d) at tag %s (%d - %s)\n", language, tag, line, path);
        ++ExternalErrorCount;
    }
    for (int i = 0; i < c.brokenCodes; ++i) {
        ++TextDB.possibleErrors;
        if (ErrorDialogSwitch)
            CriticalError("Broken code definition for language (%d) at tag %s (%d - %s)\n", language, tag, line, path);
        LogDebug("\tERROR : Broken code definition for language (%d) at tag %s (%d - %s)\n", language, tag, line, path);
        ++ExternalErrorCount;
    }
}

void CompareWithEnglish(const CPlaceholderCounts& english, const CPlaceholderCounts& other, int language,
                        const char* englishText, const char* otherText, const char* tag, int line, const char* path)
{
    // An English text of one character or none needs no translation. A missing one counts as a
    // possible error but not in ExternalErrorCount, and the early return spares it the mismatch
    // reports that an empty text would bring.
    if (std::strlen(englishText) > 1 && otherText[0] == '\0') {
        ++TextDB.possibleErrors;
        LogDebug("\tWARNING : Language (%d) is missing translation for %s (%d - %s)\n", language, tag, line, path);
        return;
    }
    auto mismatch = [&](int32_t a, int32_t b, const char* kind) {
        if (a == b)
            return;
        ++TextDB.possibleErrors;
        ++ExternalErrorCount;
        LogDebug("\tERROR : Language (%d) got a %s mismatch at tag %s (%d - %s)\n", language, kind, tag, line, path);
    };
    mismatch(english.strings, other.strings, "String");
    mismatch(english.decimals, other.decimals, "Decimal");
    mismatch(english.floats, other.floats, "Float");
    mismatch(english.chars, other.chars, "Char");
    // The total also covers %t, %% and broken codes, which the four checks above don't see: "%s
    // %t" against "%s" agrees in strings but differs 2 to 1 here.
    if (english.total != other.total) {
        ++TextDB.possibleErrors;
        ++ExternalErrorCount;
        LogDebug("\tERROR : Language (%d) has mismatch in entries compared to English at tag %s (%d - %s)\n", language,
                 tag, line, path);
    }
}

void CompareReplacement(const CPlaceholderCounts& english, const char* stored, const char* tag, int line,
                        const char* path)
{
    // Counts aren't kept with a stored text, so the older text is counted again.
    CPlaceholderCounts old = CountPlaceholders(stored);
    auto mismatch = [&](int32_t a, int32_t b, const char* kind) {
        if (a == b)
            return;
        ++TextDB.possibleErrors;
        ++ExternalErrorCount;
        LogDebug("\tERROR : Text replacement %s at tag %s (%d - %s)\n", kind, tag, line, path);
    };
    mismatch(english.strings, old.strings, "string mismatch");
    mismatch(english.decimals, old.decimals, "decimal mismatch");
    mismatch(english.floats, old.floats, "float mismatch");
    mismatch(english.chars, old.chars, "char mismatch");
    mismatch(english.total, old.total, "mismatch in entries");
}

}  // namespace

// Walks the text once and sorts each '%' by the character after it. A null text gives all zeros.
CPlaceholderCounts CountPlaceholders(const char* text)
{
    CPlaceholderCounts c;
    if (!text)
        return c;
    size_t n = std::strlen(text);
    // Looks ahead only within the text: past its end there is no 'f'.
    auto isF = [&](size_t at) { return at < n && text[at] == 'f'; };
    for (size_t i = 0; i < n; ++i) {
        if (text[i] != '%')
            continue;
        ++c.total;
        // For a '%' at the very end this reads the terminator and falls to the default case, so
        // "100%" has one broken code.
        char next = text[i + 1];
        switch (next) {
        case 's': ++c.strings; break;
        case 'd': ++c.decimals; break;
        case 'f': ++c.floats; break;
        case 'c': ++c.chars; break;
        case '.':
            // Allows at most one character between the point and the 'f': "%.f" and "%.2f" are
            // floats, "%.10f" counts as broken.
            if (isF(i + 2) || isF(i + 3))
                ++c.floats;
            else
                ++c.brokenFloats;
            break;
        case '+':
            // One place further than above, to make room for the point: "%+.2f" has its 'f' at i +
            // 4. Without an 'f' in reach, as in "%+d", it is a broken code.
            if (isF(i + 2) || isF(i + 3) || isF(i + 4))
                ++c.floats;
            else
                ++c.brokenCodes;
            break;
        // Known to the loader but without a counter of its own, so it shows only in the total.
        case 't': break;
        // Skips the second '%', which would otherwise be taken as the start of another
        // placeholder.
        case '%': ++i; break;
        default:
            if (i > 0 && text[i - 1] == '\\')
                ++i;
            else
                ++c.brokenCodes;
            break;
        }
    }
    return c;
}

// Clearing has to happen here: once the base destructor runs, the virtual FreeValue no longer
// reaches this class's delete[].
CTextDB::~CTextDB() { Clear(); }

// Never returns null. The text stays owned by the database, so the pointer must not be kept across
// a reload or a replacement of the tag.
const char* CTextDB::GetText(const char* tag)
{
    const char* text = Find(tag);
    return text ? text : kUnknownText;
}

const char* CTextDB::TextOr(const char* tag, const char* fallback)
{
    const char* text = tag ? Find(tag) : nullptr;
    return text ? text : fallback;
}

bool CTextDB::LoadAll(int32_t language)
{
    if (language < 0 || language >= kTextLanguageCount)
        language = 0;  // a column that no file has: take English rather than read out of bounds
    Clear();
    if (ValidationSwitch) {
        // Starts a fresh count for this load; the helpers add to it while the files are read.
        possibleErrors = 0;
        LogDebug("{Strings format check for all languages\n");
    }
    // The null entry is filled in at load time, so the province names file must be chosen before
    // this call.
    for (const char* file : kTextFiles)
        LoadTextFile(file ? file : ProvinceNamesFile, language);
    if (language == 0 && StoreCodePageFlag) {
        // If column 0 doesn't hold exactly these two English words, it is taken to hold another
        // language and the flag that ToUpperText follows is set. A missing tag gives the unknown
        // text and so sets it too.
        bool other = std::strcmp(GetText("NO"), "No") != 0 || std::strcmp(GetText("JANUARY"), "January") != 0;
        StoreCodePageFlag(other ? 1 : 0);
    }
    if (ValidationSwitch) {
        if (possibleErrors == 0) {
            LogDebug("} Done. No possible errors found.\n");
        } else if (ErrorDialogSwitch) {
            LogDebug("} [%d] Possible errors found.\n\n", possibleErrors);
            CriticalError("There are %d possible errors detected in texts for non-English languages. Check savedebug.txt "
                          "for details.\n",
                          possibleErrors);
        }
    }
    return true;
}

// Reads row by row: a tag, then ten language fields. A null path or an absent file is skipped
// without a report.
void CTextDB::LoadTextFile(const char* path, int32_t language)
{
    if (!path || !FilePresent(path))
        return;
    if (language < 0 || language >= kTextLanguageCount)
        language = 0;
    CExcelFile table(path);
    // Ten fields of 8192 bytes make 81920 bytes, kept on the heap and reused for each row.
    std::vector<char> storage(static_cast<size_t>(kTextLanguageCount) * kTextFieldSize);
    char* fields[kTextLanguageCount];
    for (int i = 0; i < kTextLanguageCount; ++i)
        fields[i] = storage.data() + static_cast<size_t>(i) * kTextFieldSize;
    bool isMods = std::strcmp(path, kModsFile) == 0;
    char tag[kTextTagSize];
    // Used only in messages; it goes up by one per row, skipped rows included.
    int line = 1;
    for (;;) {
        if (!table.ReadString(tag, sizeof tag) || strcasecmp(tag, "#EOF") == 0)
            break;
        // Rows with an empty or one-character tag, or one starting with '#', hold no text. The
        // #EOF test has to come before this, or the end mark would pass as a comment.
        if (tag[0] == '\0' || tag[1] == '\0' || tag[0] == '#') {
            // A row that ended at its line end already used it up: skipping again would eat the next row.
            if (!table.FieldEndedLine())
                table.SkipLines(1);
            ++line;
            continue;
        }
        // Reports once per space, so "A B C" is reported twice; the row is still loaded.
        for (const char* p = tag; *p; ++p) {
            if (*p != ' ')
                continue;
            if (ErrorDialogSwitch)
                CriticalError("ERROR in language file, token '%s'\n", tag);
            LogDebug("\tERROR in language file (%s), token '%s'\n", path, tag);
            ++ExternalErrorCount;
        }
        for (char* field : fields)
            table.ReadString(field, kTextFieldSize);

        CPlaceholderCounts counts[kTextLanguageCount];
        if (ValidationSwitch) {
            for (int i = 0; i < kTextLanguageCount; ++i) {
                counts[i] = CountPlaceholders(fields[i]);
                ReportBroken(counts[i], i, tag, line, path);
            }
            // Columns 6, 8 and 9 are not compared with English, though their broken placeholders
            // were reported above.
            if (ErrorDialogSwitch)
                for (int i : {1, 2, 3, 4, 5, 7})
                    CompareWithEnglish(counts[0], counts[i], i, fields[0], fields[i], tag, line, path);
        }
        // From here the database's copy is separate from the row buffer, which the next row
        // overwrites.
        char* text = StoredText(fields[language]);
        // Must come before Set, after which Find would return the new text instead of the old one.
        if (ErrorDialogSwitch)
            if (const char* stored = Find(tag))
                CompareReplacement(counts[0], stored, tag, line, path);
        bool added = Set(tag, text);
        // Set answers false when the tag was already there. The new text is in place by now; this
        // only decides how the replacement is reported.
        if (!added && ValidationSwitch) {
            if (isMods) {
                LogDebug("\tINFO : Replaced text for tag %s. (%d - %s)\n", tag, line, path);
            } else {
                if (ErrorDialogSwitch)
                    CriticalError("Duplicated string ID [%s] in text database! (%d - %s)", tag, line, path);
                LogDebug("\tERROR : Replacement of text for tag %s detected! (%d - %s)\n", tag, line, path);
                ++ExternalErrorCount;
            }
        }
        // Drops columns after the tenth, but only if the last field left something of the line.
        if (!table.FieldEndedLine())
            table.SkipLines(1);
        ++line;
    }
}
