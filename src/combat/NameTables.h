// Reading the ';'-separated name tables: one record a line, every field of it.
#pragma once
#include <string>
#include <vector>

#include "core/ExcelFile.h"

namespace nametables {

/** The fields of the next record, at most `limit` of them; the rest of its line is skipped. */
inline std::vector<std::string> ReadRecord(CExcelFile& file, size_t limit)
{
    std::vector<std::string> fields;
    char buffer[CExcelFile::kFieldBufferSize];
    for (;;) {
        buffer[0] = 0;
        if (!file.ReadString(buffer))
            break;
        if (fields.size() < limit)
            fields.emplace_back(buffer);
        if (file.FieldEndedLine())
            break;
    }
    return fields;
}

}  // namespace nametables
