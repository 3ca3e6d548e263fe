// The regrouping country (controller kind 4, the rebels among them): a plain country whose units,
// once a month on the host, gather where they stand and move on into their owner's lost ground.
#pragma once
#include "country/Country.h"

class CRegroupingCountry : public CCountry {
public:
    using CCountry::CCountry;

    int32_t StartAI() override { return 0; }
    int32_t OnProvChangeControl(CKVEvent* event) override
    {
        CCountry::OnProvChangeControl(event);
        return 3;
    }
    /** The monthly regrouping first, then the country's own. */
    int32_t OnTimerMonth(CKVEvent* event) override
    {
        RegroupUnits();
        return CCountry::OnTimerMonth(event);
    }
    /** Host only: own units standing together in a controlled province merge; a lone one moves on. */
    void RegroupUnits() override;
    /** The province a lone unit standing in `from` heads for; null when there is none. */
    CProvince* ChooseRegroupTarget(CProvince* from) const;
};
