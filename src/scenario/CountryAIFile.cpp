// The country's AI file: chosen by tag and year, looked up in the mod folder and the game folder,
// read into the country's preferences and announced to the players' copies of the country.
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "country/prefs/AIPrefs.h"
#include "country/prefs/AIPrefsReading.h"
#include "core/Log.h"
#include "core/ModFolder.h"
#include "core/ScriptLexer.h"
#include "core/StatementReader.h"
#include "country/Country.h"
#include "country/CountryPictures.h"
#include "country/CountryTable.h"
#include "database/MiscConstants.h"
#include "database/UnitDatabase.h"
#include "engine/EventClasses.h"
#include "engine/EventPosting.h"
#include "engine/EventTypes.h"
#include "engine/GameTimer.h"
#include "platform/Files.h"
#include "scenario/AIFileCache.h"
#include "scenario/GameSession.h"

namespace {

// mod position 4: AI files are handled on every machine, not only on the host.
bool MayHandleAIFiles() { return IsHost() || GameConstants.mod.on[4]; }

// What a look-up found at a path (kept while a game file is read, see AIFileCache.h).
struct AIFileText {
    bool found = false;
    /** The name the reader reports, and the file's bytes as the reader takes them. */
    std::string name;
    std::string bytes;
    bool read = false;
};

std::map<std::string, AIFileText>& AIFiles()
{
    static std::map<std::string, AIFileText> files;
    return files;
}

bool KeepingAIFiles = false;

// The countries' lists in those files look their tags up in one index of the tag table.
std::unique_ptr<aiprefs::TagIndexKept> KeptTagIndex;

bool CanOpenAIFile(const std::string& path)
{
    if (!KeepingAIFiles) {
        FILE* file = plat::OpenFile(path.c_str(), "r");
        if (!file)
            return false;
        std::fclose(file);
        return true;
    }
    auto [at, added] = AIFiles().try_emplace(path);
    if (added) {
        FILE* file = plat::OpenFile(path.c_str(), "r");
        at->second.found = file != nullptr;
        if (file)
            std::fclose(file);
    }
    return at->second.found;
}

// The bytes of a file the lookup found, read as the reader would open it (the mod folder's copy
// first); null when it cannot be read so.
const AIFileText* ReadAIFileText(const std::string& path)
{
    if (!KeepingAIFiles)
        return nullptr;
    AIFileText& text = AIFiles()[path];
    if (!text.read) {
        text.read = true;
        text.bytes.clear();
        CScriptLexer lexer(path.c_str(), "r");
        if (!lexer.file) {
            text.found = false;
            return nullptr;
        }
        text.found = true;
        text.name = lexer.fileName;
        char block[8192];
        size_t got = 0;
        while ((got = std::fread(block, 1, sizeof block, lexer.file)) > 0)
            text.bytes.append(block, got);
    }
    return text.found ? &text : nullptr;
}

/**
 * The mod folder's ai folder first, then the game's unless position 39 keeps to the mod. A plain
 * load without a mod folder always tries the game's. `path` ends as the place found or the last
 * one tried.
 */
bool LookUpAIFile(const char* name, bool loading, std::string& path)
{
    if (ModFolder[0]) {
        path = ModFolder;
        if (path.back() != '\\' && path.back() != '/')
            path += '\\';
        path += "ai\\";
        path += name;
        if (CanOpenAIFile(path))
            return true;
    }
    const bool modOnly = GameConstants.mod.on[39] != 0;
    if (!modOnly || (loading && !ModFolder[0])) {
        path = std::string("ai\\") + name;
        return CanOpenAIFile(path);
    }
    if (path.empty())
        path = std::string("ai\\") + name;
    return false;
}

bool TakesMajorDefault(uint32_t id)
{
    static const uint32_t kMajorIds[] = {1, 2, 3, 6, 7, 8, 10, 11, 12, 13, 44, 45, 46, 49, 52};
    for (uint32_t major : kMajorIds)
        if (id == major)
            return true;
    return false;
}

void SendUpgradePermission(CCountry& country, uint16_t type, int32_t index, uint8_t allowed)
{
    auto* event = new CCatalogueEvent(type, *country.GetObjectId());
    event->SetI32(14, index);
    event->SetU8(18, allowed);
    SendEventNow(event);
}

}  // namespace

CAIFilesReadOnce::CAIFilesReadOnce() : outermost_(!KeepingAIFiles)
{
    if (outermost_) {
        AIFiles().clear();
        KeptTagIndex = std::make_unique<aiprefs::TagIndexKept>();
    }
    KeepingAIFiles = true;
}

CAIFilesReadOnce::~CAIFilesReadOnce()
{
    if (!outermost_)
        return;
    KeepingAIFiles = false;
    AIFiles().clear();
    KeptTagIndex.reset();
}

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

    std::string path;
    if (!LookUpAIFile(ai_file, true, path)) {
        CriticalError("Can't open '%s'", path.c_str());
        return;
    }
    if (ValidationSwitch)
        LogDebug("AI File Load [ %s ] -> [ %s ]\n", GetName(), path.c_str());
    {
        // The kept bytes are read through a stream in memory, with the file's name.
        const AIFileText* text = ReadAIFileText(path);
        FILE* kept = text && !text->bytes.empty()
                         ? fmemopen(const_cast<char*>(text->bytes.data()), text->bytes.size(), "r")
                         : nullptr;
        std::unique_ptr<CStatementReader> opened;
        if (kept)
            opened = std::make_unique<CStatementReader>(kept, text->name.c_str());
        else
            opened = std::make_unique<CStatementReader>(path.c_str(), "r");
        CStatementReader& reader = *opened;
        const bool empty = reader.Peek().kind == kTokenEnd;
        ai_prefs.Read(reader);
        // The preferences keep their defaults where an empty or cut file gave none.
        if (reader.lexer && reader.lexer->depth > 0) {
            LogDebug("\tERROR : %s ends inside a block, line %d.\n", path.c_str(), reader.MessageLine());
            ++ExternalErrorCount;
        } else if (empty) {
            // Said with or without validation: the country plays on the defaults.
            LogDebug("\tWARNING : No preferences found in [%s]; the defaults are used!\n", path.c_str());
        }
        opened.reset();
        if (kept)
            std::fclose(kept);
    }

    const uint32_t id = GetIndex();
    const bool computerLed = id < uint32_t(kCountryTableSize) && CountryControllerKind[id] == kControllerComputer;
    if (computerLed && GameSession && GameSession->gameStarted) {
        for (int32_t i = 0; i < DivisionTypeCount && i < kAIUnitTypeSlots; ++i)
            SendUpgradePermission(*this, _CKVEVT_CAN_UPGRADE_UNIT_TYPE_, i, ai_prefs.upgrade.division_upgrades[i]);
        for (int32_t i = 0; i < BrigadeTypeCount && i < kAIUnitTypeSlots; ++i)
            SendUpgradePermission(*this, _CKVEVT_CAN_UPGRADE_BRIGADE_TYPE_, i, ai_prefs.upgrade.brigade_upgrades[i]);
    }
    if (GameConstants.mod.on[2])
        LogSwitchAI(" : [ %s ] -> [ %s ]", GetName(), path.c_str());
}

void CCountry::ChooseAIFile()
{
    if (!MayHandleAIFiles())
        return;
    std::string path;
    // Each name tried is kept, bounded by the field, as the country's file name.
    auto tryName = [&](const std::string& name) {
        std::snprintf(ai_file, sizeof ai_file, "%s", name.c_str());
        if (!LookUpAIFile(name.c_str(), false, path))
            return false;
        FindAIFile(name.c_str());
        return true;
    };
    const int32_t year = Today().year;
    for (int32_t y = year; y >= year - 9; --y)
        if (tryName(std::string(tag) + "_" + std::to_string(y) + ".ai"))
            return;
    if (tryName(std::string(tag) + ".ai"))
        return;
    FindAIFile(TakesMajorDefault(GetIndex()) ? "default.ai" : "minor_default.ai");
}
