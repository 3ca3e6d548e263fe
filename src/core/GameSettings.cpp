/*
 * Holds the player's settings as one fixed-size byte block with words addressed by offset, plus a
 * separate list of scenario options looked up by tag. SetWord stores a word and passes the whole
 * block to onChange; option changes touch neither the block nor that callback. SaveAs writes the
 * block alone.
 */
#include "core/GameSettings.h"

#include <cstdio>

#include "core/BinaryFile.h"
#include "platform/CodePage.h"

CGameSettings* GameSettings = nullptr;

namespace {
uint32_t SettingsWord(const uint8_t* p)
{
    // Built byte by byte, so the order is little-endian on every host and offsets such as 866 need
    // no alignment.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void PutSettingsWord(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

CGameSettings::CGameSettings() : block(new uint8_t[kUserConfigSize]()) {}

CGameSettings::~CGameSettings()
{
    // Another settings object may be the current one by now; only a pointer to this one is
    // cleared.
    if (GameSettings == this)
        GameSettings = nullptr;
    delete[] block;
}

bool CGameSettings::SaveAs(const char* path)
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

int32_t CGameSettings::GetWord(int offset) const
{
    // The last word that fits starts at 1056; 1057 already yields 0.
    if (offset < 0 || offset + 4 > kUserConfigSize)
        return 0;
    return int32_t(SettingsWord(block + offset));
}

void CGameSettings::SetWord(int offset, int32_t value)
{
    if (offset < 0 || offset + 4 > kUserConfigSize)
        return;
    PutSettingsWord(block + offset, uint32_t(value));
    Changed();
}

void CGameSettings::Changed()
{
    if (onChange)
        onChange(block, size_t(kUserConfigSize));
}

bool CGameSettings::GetScenarioOptionStatus(const char* tag) const
{
    const CScenarioOption* option = const_cast<CGameSettings*>(this)->FindScenarioOption(tag);
    return option && option->status != 0;
}

// The pointer refers into the options vector, so adding or clearing options can invalidate it.
CScenarioOption* CGameSettings::FindScenarioOption(const char* tag)
{
    if (!tag)
        return nullptr;
    const std::string wanted(tag);
    for (CScenarioOption& option : options)
        if (plat::Cp1252EqualNoCase(option.tag, wanted))
            return &option;
    return nullptr;
}

void CGameSettings::SetScenarioOptionStatus(const char* tag, uint8_t status)
{
    if (CScenarioOption* option = FindScenarioOption(tag))
        option->status = status;
}

void CGameSettings::AddScenarioOption(const char* tag, const char* name, uint8_t status)
{
    if (FindScenarioOption(tag ? tag : ""))
        return;
    options.push_back({tag ? tag : "", name ? name : "", status});
}

void CGameSettings::ClearScenarioOptions() { options.clear(); }
