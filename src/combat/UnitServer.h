// The unit server (2, 3): moves units along their paths on the host.
#pragma once
#include <cstdint>

#include "core/EventReceiver.h"

class UnitServer : public CEventReceiver {
public:
    UnitServer();
    int32_t HandleEvent(CKVEvent* event) override;
};
