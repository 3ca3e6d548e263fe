// The economy minister of a computer-led country: wakes every few days, more often in trade panic,
// and runs the country's trade routine.
#pragma once
#include <cstdint>

#include "ai/AIAgent.h"

class CAIEconomyMinister : public CAIPeon {
public:
    explicit CAIEconomyMinister(CAIAgent* ownerAgent) : CAIPeon(ownerAgent) {}

    void Start() override;
    void Stop() override { CAIAgent::Stop(); }
    void OnTimer(uint32_t param) override;
    const char* GetTypeName() const override { return "EconomyMinister"; }
};
