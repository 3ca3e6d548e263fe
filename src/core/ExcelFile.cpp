#include "core/ExcelFile.h"

#include <cstdlib>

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

void CExcelFile::Open(const char* path)
{
    endedLine = true;
    blockPos = blockEnd = 0;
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
    if (file) {
        for (;;) {
            int c = NextByte();
            if (c == EOF) {
                // A last field without a line end still counts when it holds a character.
                endedLine = true;
                ok = any;
                break;
            }
            any = true;
            if (c == ';' || c == '\n') {
                endedLine = c == '\n';
                ok = true;
                break;
            }
            if (buffer && kept + 1 < size)
                buffer[kept++] = static_cast<char>(c);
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
        endedLine = true;
    }
    return true;
}

bool CExcelFile::ReadInt(int32_t* value)
{
    char field[kFieldBufferSize];
    if (!ReadField(field, sizeof field))
        return false;
    *value = std::atoi(field);
    return true;
}

bool CExcelFile::ReadShort(int16_t* value)
{
    char field[kFieldBufferSize];
    if (!ReadField(field, sizeof field))
        return false;
    *value = static_cast<int16_t>(std::atoi(field));
    return true;
}

bool CExcelFile::ReadDouble(double* value)
{
    char field[kFieldBufferSize];
    if (!ReadField(field, sizeof field))
        return false;
    *value = TextToReal(field);  // never the process locale
    return true;
}

bool CExcelFile::ReadFloat(float* value)
{
    char field[kFieldBufferSize];
    if (!ReadField(field, sizeof field))
        return false;
    *value = static_cast<float>(TextToReal(field));
    return true;
}

bool CExcelFile::ReadString(char* buffer, size_t size) { return ReadField(buffer, size); }

bool CExcelFile::Rewind()
{
    endedLine = true;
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
