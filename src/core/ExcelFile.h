// ';'-separated table files read field by field; the mod folder's copy is read first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

/**
 * A field runs to the next ';' or line end (both consumed, not stored); reading runs on from one
 * line into the next. A last field or line without a final line end is still read: the read
 * returns true, the following one false. Overlong fields are cut to their buffer and the rest of
 * the field is consumed.
 */
class CExcelFile {
public:
    explicit CExcelFile(const char* path);
    virtual ~CExcelFile();
    CExcelFile(const CExcelFile&) = delete;
    CExcelFile& operator=(const CExcelFile&) = delete;

    void Reopen(const char* path);
    bool SkipFields(int count);
    bool SkipLines(int count);
    bool ReadInt(int32_t* value);
    bool ReadShort(int16_t* value);
    bool ReadDouble(double* value);
    bool ReadFloat(float* value);
    /** Reads one field into buffer (size bytes, terminator included). */
    bool ReadString(char* buffer, size_t size);
    template <size_t N>
    bool ReadString(char (&buffer)[N])
    {
        return ReadString(buffer, N);
    }
    bool Rewind();
    /** Lines, a last line without a line end included; the position is at the start afterwards. */
    int CountLines();

    bool IsOpen() const { return file != nullptr; }
    /** Whether the last field read or skipped ended at a line end or the end of the file. */
    bool FieldEndedLine() const { return endedLine; }
    /** A field read as text converted as ReadInt and ReadDouble do, with their checks. */
    int32_t FieldToInt(const char* field);
    double FieldToReal(const char* field);
    /** Numeric fields read that held no number or one out of range (read as 0 or held at the
     *  end of the range); each is logged with the file and line, at most a few per file. */
    int32_t BadNumbers() const { return badNumbers; }
    /** The line (1 = the first) the last field read began on. */
    int32_t FieldLine() const { return fieldLine; }

    static constexpr size_t kFieldBufferSize = 1000;  // numeric fields: 999 characters

private:
    void Open(const char* path);
    /** Reads one field (at most size - 1 characters kept); false when no field is left. */
    bool ReadField(char* buffer, size_t size);

    /** The next byte of the file, or EOF; the file is read in blocks. */
    int NextByte()
    {
        if (blockPos == blockEnd && !FillBlock())
            return EOF;
        return static_cast<unsigned char>(block[blockPos++]);
    }
    bool FillBlock();
    /** Notes a numeric field that is not a number in range, and the value used. */
    void NoteBadNumber(const char* field, double used);

    static constexpr size_t kBlockSize = 65536;

    FILE* file = nullptr;
    bool endedLine = true;
    char name[260] = {};
    int32_t line = 1;       // of the next byte
    int32_t fieldLine = 1;  // where the last field began
    int32_t badNumbers = 0;
    char* block = nullptr;
    size_t blockPos = 0;
    size_t blockEnd = 0;
};
