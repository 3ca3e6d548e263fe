// The country's AI file name. Reading the file into the preferences belongs to the preference
// reader; here the name is chosen and kept.
#include <cstring>

#include "core/Log.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "database/MiscConstants.h"
#include "scenario/GameSession.h"

namespace {

// mod position 4: AI files are handled on every machine, not only on the host.
bool MayHandleAIFiles() { return IsHost() || GameConstants.mod.on[4]; }

}  // namespace

void CCountry::FindAIFile(const char* fileName)
{
    if (!MayHandleAIFiles())
        return;
    if (!fileName || !fileName[0]) {
        ChooseAIFile();
        return;
    }
    // The name may come from a peer or a mod's event: it must stay a file inside the ai folder.
    if (!IsPlainNamePart(fileName, sizeof ai_file - 1)) {
        LogDebug("\tWARNING : AI file name of %s is not a plain file name; it is ignored.\n", GetName());
        return;
    }
    std::strncpy(ai_file, fileName, sizeof ai_file - 1);
    ai_file[sizeof ai_file - 1] = 0;
}

void CCountry::ChooseAIFile()
{
    if (!MayHandleAIFiles())
        return;
    static const uint32_t kMajorIds[] = {1, 2, 3, 6, 7, 8, 10, 11, 12, 13, 44, 45, 46, 49, 52};
    bool major = false;
    for (uint32_t id : kMajorIds)
        major = major || GetIndex() == id;
    FindAIFile(major ? "default.ai" : "minor_default.ai");
}
