#include "frontend/UserConfig.h"

#include "platform/CodePage.h"

CUserConfig* UserConfig = nullptr;

CUserConfig::CUserConfig() : block(new uint8_t[kUserConfigSize]()) {}

CUserConfig::~CUserConfig() { delete[] block; }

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
