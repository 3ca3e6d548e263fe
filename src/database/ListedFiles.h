// The leader and minister files are found alike: through a list file in db (mod folder first), whose
// lines name files of the folder, or else by a search of the folder for every .csv.
#pragma once
#include <functional>
#include <string>

struct ListedFilesLog {
    const char* title;       // "Leaders": the opening line names the list after it
    const char* searchOpen;  // without a list
    const char* close;
    const char* noun;        // "Leader", "Minister": in the refusal of a name that is not plain
};

/** `folder` is "leaders" or "ministers": the list is db\<folder>.txt, the files db\<folder>\... */
void ForEachListedFile(const char* folder, bool logged, const ListedFilesLog& log,
                       const std::function<void(const std::string&)>& read);

/** A list line names a file inside its folder: no drive, no leading separator, no way up. */
bool IsPlainListedFileName(const char* name);
