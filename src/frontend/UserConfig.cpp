#include "frontend/UserConfig.h"

CUserConfig* UserConfig = nullptr;

CUserConfig::CUserConfig() : block(new uint8_t[kUserConfigSize]()) {}

CUserConfig::~CUserConfig() { delete[] block; }
