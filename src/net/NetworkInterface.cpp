#include "net/NetworkInterface.h"

CNetworkInterface* NetworkInterface = nullptr;

CNetworkInterface::CNetworkInterface(int32_t) {}

CNetworkInterface::~CNetworkInterface() = default;

void CNetworkInterface::StepBootup(int32_t) {}

bool CNetworkInterface::UpdateLag(int32_t, int32_t) { return false; }

void CNetworkInterface::DestroySession() {}
