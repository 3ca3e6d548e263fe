#include "ai/ministers/EconomyMinister.h"

#include "country/Country.h"
#include "platform/Random.h"

void CAIEconomyMinister::Start()
{
    CAIAgent::Start();
    PostAITick(uint32_t(plat::Random() % 3 + 2), 0);
}

void CAIEconomyMinister::OnTimer(uint32_t)
{
    // The trade routine itself waits for the AI start flag.
    if (country)
        country->RunAITradeAutomation();
    if (country && country->trade_panic_any)
        PostAITick(2, 0);
    else
        PostAITick(uint32_t(plat::Random() % 5 + 3), 0);
}
