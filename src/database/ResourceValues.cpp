// db\resource_values.csv: the common measure of the goods in a trade offer.
#include <strings.h>

#include "core/ExcelFile.h"
#include "core/ScriptKeywords.h"
#include "core/ScriptToken.h"
#include "country/ResourceIndex.h"
#include "database/GlobalData.h"

// The first line is skipped as a heading, which is why the loop runs one time less than there are
// lines. A name that is no good, or a line without a second field, changes nothing, and a later
// line for the same good overwrites the earlier value.
void CGlobalData::LoadResourceValues()
{
    BuildKeywordMap();
    CExcelFile file("db\\resource_values.csv");
    const int lines = file.CountLines();
    file.SkipLines(1);
    char field[CExcelFile::kFieldBufferSize];
    for (int line = 0; line < lines - 1; ++line) {
        if (!file.ReadString(field))
            break;
        if (strcasecmp(field, "#") == 0) {
            if (!file.FieldEndedLine())
                file.SkipLines(1);
            continue;
        }
        if (strcasecmp(field, "EOF") == 0)
            break;
        const int32_t keyword = LookupKeywordId(field);
        char value[CExcelFile::kFieldBufferSize] = {};
        const bool hasValue = !file.FieldEndedLine() && file.ReadString(value);
        const int good = ResourceOfKeyword(keyword);
        if (good >= 0 && hasValue)
            resourceValues[good] = static_cast<float>(file.FieldToReal(value));
        // Where the name itself ended the line, a skip would lose the next one.
        if (hasValue && !file.FieldEndedLine())
            file.SkipLines(1);
    }
}
