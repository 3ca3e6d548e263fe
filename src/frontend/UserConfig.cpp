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
#include "gamescreen/GameMessages.h"
#include "platform/Process.h"
#include "platform/CodePage.h"

CUserConfigHandle UserConfig;

CUserConfigHandle& CUserConfigHandle::operator=(CUserConfig* config)
{
    config_ = config;
    GameSettings = config;
    return *this;
}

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
    ScriptOptionValue = [](const char* tag) -> uint8_t { return UserConfig ? UserConfig->GetScenarioOptionStatus(tag) : 0; };
    ReadCodePageFlag = []() -> unsigned char { return UserConfig ? UserConfig->GetCodePageFlag() : 0; };
    StoreCodePageFlag = [](unsigned char flag) {
        if (UserConfig)
            UserConfig->SetCodePageFlag(flag);
    };
    return true;
}();
}  // namespace

CUserConfig::CUserConfig()
{
    WriteLE32(block, kUserConfigTag);
    WriteLE32(block + 4, kUserConfigSize);
    WriteLE32(block + 8, kUserConfigMessageCount);
}

// A settings object destroyed while it is still the program's leaves no dangling pointer behind.
CUserConfig::~CUserConfig()
{
    if (UserConfig == this)
        UserConfig = nullptr;
}

const UserConfigDefault kUserConfigDefaults[48] = {
    {866, 2},  {870, 2},  {874, 3},  {878, 0},  {882, 100}, {886, 100}, {890, 1},  {894, 1},
    {898, 1},  {902, 0},  {906, 1},  {910, 1},  {914, 1},   {918, 1},   {922, 0},  {926, 1},
    {930, 1},  {934, 1},  {938, 1},  {942, 1},  {946, 1},   {950, 80},  {954, 0},  {958, 0},
    {962, 0},  {966, 0},  {970, 0},  {974, 0},  {978, 0},   {982, 0},   {986, 0},  {990, 0},
    {994, 0},  {998, 1},  {1002, 1}, {1006, 0}, {1010, 0},  {1014, 0},  {1018, 0}, {1022, 0},
    {1026, 0}, {1030, 0}, {1034, 0}, {1038, 1}, {1042, 0},  {1046, 0},  {1050, 1}, {1054, 1}};

namespace {
bool HeaderIsOurs(const uint8_t* header)
{
    return ReadLE32(header + kUserConfigTagOffset) == kUserConfigTag &&
           ReadLE32(header + kUserConfigSizeOffset) == uint32_t(kUserConfigSize) &&
           ReadLE32(header + kUserConfigCountOffset) == kUserConfigMessageCount;
}

// A whole block of ours from the file, or false: a short file with a good header is foreign too.
bool ReadWholeBlock(const char* path, uint8_t* out)
{
    CBinaryFile file(path);
    uint8_t header[12] = {};
    if (!file.Read(header, sizeof header) || !HeaderIsOurs(header))
        return false;
    return file.Seek(0) && file.Read(out, size_t(kUserConfigSize));
}

int32_t Clamped(const uint8_t* block, int offset, int32_t low, int32_t high)
{
    const int32_t v = static_cast<int32_t>(ReadLE32(block + offset));
    return v < low ? low : v > high ? high : v;
}
}  // namespace

void CUserConfig::Load()
{
    // The mod folder's copy first, then the game folder's (the file object tries both).
    uint8_t copy[kUserConfigSize];
    if (!FileExists("config.kv") || !ReadWholeBlock("config.kv", copy)) {
        SetDefaults();
        return;
    }
    std::memcpy(block, copy, sizeof copy);
    // The texts are read as NUL-terminated: a file without the ends gets them.
    block[kUserConfigNameOffset + kUserConfigNameSize - 1] = 0;
    block[kUserConfigAddressOffset + kUserConfigAddressSize - 1] = 0;
    CGameMessageDisplay::LoadDisplaySettings(*this);
    Save();
    Changed();
}

bool CUserConfig::LoadFrom(const char* path)
{
    if (!path || !*path || !FileExists(path))
        return false;
    uint8_t copy[kUserConfigSize];
    if (!ReadWholeBlock(path, copy))
        return false;
    std::memcpy(block, copy, sizeof copy);
    block[kUserConfigNameOffset + kUserConfigNameSize - 1] = 0;
    block[kUserConfigAddressOffset + kUserConfigAddressSize - 1] = 0;
    CGameMessageDisplay::LoadDisplaySettings(*this);
    Save();
    Changed();
    return true;
}

void CUserConfig::SetPlayerName(const char* text)
{
    char* field = reinterpret_cast<char*>(block + kUserConfigNameOffset);
    std::memset(field, 0, kUserConfigNameSize);
    // The zeroed field keeps the terminator: at most 63 bytes of the name go in.
    const char* name = text ? text : "";
    std::memcpy(field, name, strnlen(name, kUserConfigNameSize - 1));
}

void CUserConfig::SetNetworkAddress(const char* text)
{
    char* field = reinterpret_cast<char*>(block + kUserConfigAddressOffset);
    std::memset(field, 0, kUserConfigAddressSize);
    std::strncpy(field, text ? text : "", kUserConfigAddressSize - 1);
}

int32_t CUserConfig::GameSpeed() const { return Clamped(block, kUserConfigGameSpeedOffset, 0, 7); }
int32_t CUserConfig::SoundVolume() const { return Clamped(block, kUserConfigSoundVolumeOffset, 0, 100); }
int32_t CUserConfig::MusicVolume() const { return Clamped(block, kUserConfigMusicVolumeOffset, 0, 100); }

bool CUserConfig::Save()
{
    if (SaveAs("config.kv"))
        return true;
    LogDebug("\tERROR : Could not save config.kv: %s; the earlier file is kept.\n", lastError.c_str());
    return false;
}

bool CUserConfig::SaveAs(const char* path)
{
    // The message display flags live in the game-message table while the program runs.
    CGameMessageDisplay::StoreDisplaySettings(*this);
    return CGameSettings::SaveAs(path);
}

void CUserConfig::SetDefaults()
{
    WriteLE32(block + kUserConfigTagOffset, kUserConfigTag);
    WriteLE32(block + kUserConfigSizeOffset, kUserConfigSize);
    WriteLE32(block + kUserConfigCountOffset, kUserConfigMessageCount);
    std::memset(block + kUserConfigNameOffset, 0, kUserConfigNameSize + kUserConfigAddressSize);
    std::string computer = plat::ComputerName();
    if (computer.empty())
        computer = "Player";
    SetPlayerName(computer.c_str());
    // Bytes 12 to 15, 865, 1058 and 1059 keep their values.
    for (const UserConfigDefault& field : kUserConfigDefaults)
        WriteLE32(block + field.offset, uint32_t(field.value));
    Save();
    Changed();
}
