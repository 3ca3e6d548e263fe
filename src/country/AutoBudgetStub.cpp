// Stand-in until the budget and brigade automation lands.
#include "country/Country.h"

void CCountry::AutoBudget() {}
void CCountry::AutoAttachBrigades(bool, bool, bool) {}
