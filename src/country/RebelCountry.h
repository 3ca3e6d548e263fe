// Country 343, the rebels: every country is at war with it.
#pragma once
#include "country/Country.h"

class CRebelCountry : public CCountry {
public:
    using CCountry::CCountry;

    int32_t StartAI() override { return 0; }
    /** The rebels' monthly routine first, then the country's own. */
    int32_t OnTimerMonth(CKVEvent* event) override
    {
        RebelHook();
        return CCountry::OnTimerMonth(event);
    }
};
