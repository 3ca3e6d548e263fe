// Stand-in until the trade automation lands.
#include "country/Country.h"

void CCountry::AutoCancelTradeAgreements() {}
void CCountry::AutoOfferTradeAgreement() {}
void CCountry::AutoHelpAllies() {}
void CCountry::AutoGiveBlueprints() {}
void CCountry::RunAITradeAutomation() {}
