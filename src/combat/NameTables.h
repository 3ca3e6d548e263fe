// Reading the ';'-separated name tables: one record a line, every field of it.
#pragma once
#include <string>
#include <vector>

#include <cstdio>

#include "core/ExcelFile.h"
#include "core/Log.h"
#include "core/ModFolder.h"
#include "platform/Files.h"

namespace nametables {

/** Whether the table is there, in the mod folder or the game folder. A missing name table leaves
 *  its lists empty (every name numbered): worth a log line, not the critical-error dialog. */
inline bool TableExists(const char* path)
{
    FILE* file = nullptr;
    if (ModFolder[0] != '\0') {
        char modPath[512];
        const int n = std::snprintf(modPath, sizeof modPath, "%s\\%s", ModFolder, path);
        if (n > 0 && static_cast<size_t>(n) < sizeof modPath)
            file = plat::OpenFile(modPath, "r");
    }
    if (!file)
        file = plat::OpenFile(path, "r");
    if (!file) {
        LogDebug("\tWARNING : %s not found; its names are numbered.\n", path);
        return false;
    }
    std::fclose(file);
    return true;
}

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
