/*
 * Turns a list file or a folder search into relative paths and passes them one at a time to the
 * caller's `read`. ForEachListedFile tries the mod's list, then the game's, and searches the
 * folder only when neither opens, so a list that opens decides alone, even if it names nothing.
 * Each list line must pass IsPlainListedFileName before it becomes a path.
 */
#include "database/ListedFiles.h"

#include <cstdio>
#include <cstring>

#include "core/Log.h"
#include "core/ModFolder.h"
#include "platform/Files.h"

namespace {
constexpr size_t kListedNameLimit = 256;
}

// Two dots in a row are refused wherever they stand, so `a..b.csv` fails too. The longest name
// accepted has 255 characters.
bool IsPlainListedFileName(const char* name)
{
    if (!name[0] || name[0] == '\\' || name[0] == '/' || std::strchr(name, ':') || std::strstr(name, ".."))
        return false;
    return std::strlen(name) < kListedNameLimit;
}

void ForEachListedFile(const char* folder, bool logged, const ListedFilesLog& log,
                       const std::function<void(const std::string&)>& read)
{
    const std::string listName = std::string("db\\") + folder + ".txt";
    const std::string prefix = std::string("db\\") + folder + "\\";
    FILE* list = nullptr;
    std::string listPath;
    if (ModFolder[0]) {
        listPath = std::string(ModFolder) + "\\" + listName;
        list = plat::OpenFile(listPath.c_str(), "r");
    }
    if (!list) {
        listPath = listName;
        list = plat::OpenFile(listPath.c_str(), "r");
    }
    if (list) {
        if (logged && ValidationSwitch)
            LogDebug("\n\nLoading %s (%s)\n{\n", log.title, listPath.c_str());
        char line[1024];
        while (std::fgets(line, sizeof line, list)) {
            // fgets keeps the line end and the length counts it: a carriage return and line feed
            // alone are 2 long and are skipped here.
            if (std::strlen(line) <= 2 || line[0] == '#')
                continue;
            size_t n = std::strlen(line);
            while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
                line[--n] = '\0';
            // The name becomes a path: a list from a mod must not reach outside the folder.
            if (!IsPlainListedFileName(line)) {
                LogDebug("\tERROR : %s list names no plain file [%.64s] in %s\n", log.noun, line, listPath.c_str());
                ++ExternalErrorCount;
                continue;
            }
            read(prefix + line);
        }
        std::fclose(list);
    } else {
        if (logged && ValidationSwitch)
            LogDebug("%s", log.searchOpen);
        // The game folder is the current folder: its prefix is empty.
        for (const std::string& name : plat::FindFiles((prefix + "*.csv").c_str()))
            read(prefix + name);
    }
    if (logged && ValidationSwitch)
        LogDebug("%s", log.close);
}
