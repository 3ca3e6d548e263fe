#include "core/ExcelFile.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Log.h"
#include "core/ScriptToken.h"
#include "core/ModFolder.h"
#include "platform/Files.h"

CExcelFile::CExcelFile(const char* path) { Open(path); }

CExcelFile::~CExcelFile()
{
    if (file)
        std::fclose(file);
    delete[] block;
}

bool CExcelFile::FillBlock()
{
    blockPos = blockEnd = 0;
    if (!file)
        return false;
    if (!block)
        block = new char[kBlockSize];
    blockEnd = std::fread(block, 1, kBlockSize, file);
    return blockEnd > 0;
}

namespace {

constexpr int32_t kBadNumbersLogged = 10;  // per file: enough to find them, not a flood

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Whether a field is one number as a file writes it: blanks, a sign, digits with at most one
// point (none for an integer), an exponent for a real, blanks.
bool IsNumberText(const char* p, bool integer)
{
    while (Blank(*p))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        ++digits;
    if (!integer && *p == '.')
        for (++p; *p >= '0' && *p <= '9'; ++p)
            ++digits;
    if (digits == 0)
        return false;
    if (!integer && (*p == 'e' || *p == 'E')) {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (!(*p >= '0' && *p <= '9'))
            return false;
        while (*p >= '0' && *p <= '9')
            ++p;
    }
    while (Blank(*p))
        ++p;
    return *p == '\0';
}

bool IsEmptyField(const char* p)
{
    while (Blank(*p))
        ++p;
    return *p == '\0';
}

// The conversions of the script reader, without their report: a table says its own file and line.
struct QuietConversions {
    QuietConversions() : hook(NumberRepairedHook) { NumberRepairedHook = nullptr; }
    ~QuietConversions() { NumberRepairedHook = hook; }
    void (*hook)(const char*, double);
};

}  // namespace

void CExcelFile::NoteBadNumber(const char* field, double used)
{
    // Said with or without validation: a value the table did not mean changes the game.
    ++badNumbers;
    ++ExternalErrorCount;
    if (badNumbers <= kBadNumbersLogged)
        LogDebug("\tERROR : %s, line %d: '%.64s' is not a number in range; %.10g is used!\n", name, fieldLine, field,
                 used);
    else if (badNumbers == kBadNumbersLogged + 1)
        LogDebug("\tERROR : %s has more fields that are no number in range; they are not listed.\n", name);
}

void CExcelFile::Open(const char* path)
{
    endedLine = true;
    blockPos = blockEnd = 0;
    line = fieldLine = 1;
    badNumbers = 0;
    std::snprintf(name, sizeof name, "%s", path ? path : "");
    if (ModFolder[0] != '\0') {
        char modPath[512];
        int n = std::snprintf(modPath, sizeof modPath, "%s\\%s", ModFolder, path);
        if (n > 0 && static_cast<size_t>(n) < sizeof modPath)
            file = plat::OpenFile(modPath, "r");
    }
    if (!file)
        file = plat::OpenFile(path, "r");
    if (!file)
        CriticalError("excel file not found\n");
}

void CExcelFile::Reopen(const char* path)
{
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    Open(path);
}

bool CExcelFile::ReadField(char* buffer, size_t size)
{
    size_t kept = 0;
    bool any = false;
    bool ok = false;
    fieldLine = line;
    if (file) {
        // The field's bytes are found a run at a time in the block, and copied as far as they fit.
        for (;;) {
            if (blockPos == blockEnd && !FillBlock()) {
                // A last field without a line end still counts when it holds a character.
                endedLine = true;
                ok = any;
                break;
            }
            const char* const start = block + blockPos;
            const char* const end = block + blockEnd;
            const char* p = start;
            while (p != end && *p != ';' && *p != '\n')
                ++p;
            const size_t run = size_t(p - start);
            if (run > 0) {
                any = true;
                if (buffer && kept + 1 < size) {
                    const size_t n = run < size - 1 - kept ? run : size - 1 - kept;
                    std::memcpy(buffer + kept, start, n);
                    kept += n;
                }
            }
            blockPos += run;
            if (p != end) {
                any = true;
                ++blockPos;
                endedLine = *p == '\n';
                line += endedLine ? 1 : 0;
                ok = true;
                break;
            }
        }
    }
    if (buffer && size > 0)
        buffer[kept] = '\0';
    return ok;
}

bool CExcelFile::SkipFields(int count)
{
    for (int i = 0; i < count; ++i)
        if (!ReadField(nullptr, 0))
            return false;
    return true;
}

bool CExcelFile::SkipLines(int count)
{
    for (int i = 0; i < count; ++i) {
        if (!file)
            return false;
        int c = NextByte();
        if (c == EOF)
            return false;
        while (c != '\n') {
            c = NextByte();
            if (c == EOF)
                break;  // a last line without a line end is still a line
        }
        line += c == '\n' ? 1 : 0;
        endedLine = true;
    }
    return true;
}

bool CExcelFile::ReadInt(int32_t* value)
{
    char field[kFieldBufferSize];
    if (!ReadField(field, sizeof field))
        return false;
    *value = FieldToInt(field);
    return true;
}

int32_t CExcelFile::FieldToInt(const char* field)
{
    // An empty field is 0 by the tables' own rule; a word, or a number no 32-bit field holds,
    // is said (the value as atoi took it, held at the range's ends).
    const QuietConversions quiet;
    const int32_t value = TextToInt(field);
    if (!IsEmptyField(field) && (!IsNumberText(field, true) || value == INT32_MAX || value == INT32_MIN)) {
        if (!IsNumberText(field, true) || std::strtod(field, nullptr) != double(value))
            NoteBadNumber(field, value);
    }
    return value;
}

double CExcelFile::FieldToReal(const char* field)
{
    const QuietConversions quiet;
    const double value = TextToReal(field);  // never the process locale
    if (!IsEmptyField(field) && (!IsNumberText(field, false) || (value == 0.0 && std::strtod(field, nullptr) != 0.0)))
        NoteBadNumber(field, value);
    return value;
}

bool CExcelFile::ReadShort(int16_t* value)
{
    int32_t wide = 0;
    if (!ReadInt(&wide))
        return false;
    *value = static_cast<int16_t>(wide);  // the low 16 bits, as the C library's conversion gives
    return true;
}

bool CExcelFile::ReadDouble(double* value)
{
    char field[kFieldBufferSize];
    if (!ReadField(field, sizeof field))
        return false;
    *value = FieldToReal(field);
    return true;
}

bool CExcelFile::ReadFloat(float* value)
{
    char field[kFieldBufferSize];
    if (!ReadField(field, sizeof field))
        return false;
    *value = static_cast<float>(FieldToReal(field));
    return true;
}

bool CExcelFile::ReadString(char* buffer, size_t size) { return ReadField(buffer, size); }

bool CExcelFile::Rewind()
{
    endedLine = true;
    line = fieldLine = 1;
    blockPos = blockEnd = 0;
    return file && std::fseek(file, 0, SEEK_SET) == 0;
}

int CExcelFile::CountLines()
{
    if (!Rewind())
        return 0;
    int count = 0;
    while (SkipLines(1))
        ++count;
    Rewind();
    return count;
}
