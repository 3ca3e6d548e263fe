#include "frontend/UserConfig.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/BinaryFile.h"
#include "core/Log.h"
#include "core/ScriptLexer.h"
#include "core/TextUtilities.h"
#include "engine/GameTimer.h"
#include "engine/KVEvent.h"
#include "platform/Process.h"
#include "platform/CodePage.h"

CUserConfig* UserConfig = nullptr;

namespace {
// The clock reads the player's game speed from the settings block.
const bool kUserConfigHooked = [] {
    ClockHooks.gameSpeed = [] {
        if (!UserConfig || !UserConfig->block)
            return int32_t(0);
        const uint8_t* b = UserConfig->block + kUserConfigGameSpeedOffset;
        return static_cast<int32_t>(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                                    (uint32_t(b[3]) << 24));
    };
    return true;
}();
}  // namespace

namespace {
// The script lexer and the text routines sit below the settings: the settings hand them the
// option values and the code-page flag once, when the program starts.
const bool kSettingsHandedDown = [] {
    ScriptOptionValue = [](const char* tag) -> uint8_t { return UserConfig ? UserConfig->GetOption(tag) : 0; };
    ReadCodePageFlag = []() -> unsigned char { return UserConfig ? UserConfig->GetCodePageFlag() : 0; };
    StoreCodePageFlag = [](unsigned char flag) {
        if (UserConfig)
            UserConfig->SetCodePageFlag(flag);
    };
    return true;
}();
}  // namespace

CUserConfig::CUserConfig() : block(new uint8_t[kUserConfigSize]())
{
    WriteLE32(block, kUserConfigTag);
    WriteLE32(block + 4, kUserConfigSize);
    WriteLE32(block + 8, kUserConfigMessageCount);
}

CUserConfig::~CUserConfig() { delete[] block; }

void CUserConfig::Load()
{
    if (!FileExists("config.kv")) {
        SetDefaults();
        return;
    }
    CBinaryFile file("config.kv");
    uint8_t header[12] = {};
    if (file.Read(header, sizeof header) && ReadLE32(header) == kUserConfigTag &&
        ReadLE32(header + 4) == kUserConfigSize && ReadLE32(header + 8) == kUserConfigMessageCount) {
        uint8_t copy[kUserConfigSize];
        if (file.Seek(0) && file.Read(copy, sizeof copy)) {
            std::memcpy(block, copy, sizeof copy);
            Save();
            Changed();
            return;
        }
    }
    SetDefaults();
}

bool CUserConfig::Save()
{
    if (SaveAs("config.kv"))
        return true;
    LogDebug("\tERROR : Could not save config.kv: %s; the earlier file is kept.\n", lastError.c_str());
    return false;
}

bool CUserConfig::SaveAs(const char* path)
{
    lastError.clear();
    if (!path || !*path) {
        lastError = "no file name";
        return false;
    }
    return SaveFileSafely(
        path, [&](FILE* f) { return std::fwrite(block, 1, kUserConfigSize, f) == size_t(kUserConfigSize); },
        &lastError);
}

void CUserConfig::SetDefaults()
{
    WriteLE32(block, kUserConfigTag);
    WriteLE32(block + 4, kUserConfigSize);
    WriteLE32(block + 8, kUserConfigMessageCount);
    char* name = reinterpret_cast<char*>(block + kUserConfigNameOffset);
    std::memset(name, 0, kUserConfigNameSize + 32);  // the name and the network address
    std::string computer = plat::ComputerName();
    if (computer.empty())
        computer = "Player";
    std::strncpy(name, computer.c_str(), kUserConfigNameSize - 1);
    // Effects and music at full volume
    WriteLE32(block + kUserConfigSoundVolumeOffset, 100);
    WriteLE32(block + kUserConfigMusicVolumeOffset, 100);
    // Unit tooltips show their attributes and modifiers
    WriteLE32(block + kUserConfigAttributeTextOffset, 1);
    WriteLE32(block + kUserConfigModifierTextOffset, 1);
    Save();
    Changed();
}

void CUserConfig::SetWord(int offset, int32_t value)
{
    if (offset < 0 || offset + 4 > kUserConfigSize)
        return;
    WriteLE32(block + offset, uint32_t(value));
    Changed();
}

void CUserConfig::Changed()
{
    if (onChange)
        onChange(block, size_t(kUserConfigSize));
}
uint8_t CUserConfig::GetOption(const char* tag) const
{
    if (!tag)
        return 0;
    const std::string wanted(tag);
    for (const CScenarioOption& option : options)
        if (plat::Cp1252EqualNoCase(option.tag, wanted))
            return option.status;
    return 0;
}

void CUserConfig::AddOption(const char* tag, const char* name, uint8_t status)
{
    options.push_back({tag ? tag : "", name ? name : "", status});
}

void CUserConfig::ClearOptions() { options.clear(); }
